// The page backgrounds, each covering the 480-wide column at least 920 tall
// at two pixels per unit: the journey map behind the menu (a road winding
// up through fields, woods, a river and hills from the garage at the
// bottom) and the workbench behind the other pages (a pegboard wall with
// hung tools over a wooden bench). Both keep their busy parts away from the
// edges so they read when the screen crops them.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double W = 960, H = 1840;
constexpr double LINE = 8;

const Rgba GRASS = Rgba::hex(0x8fbf62);
const Rgba GRASS_DARK = Rgba::hex(0x5f9a4a);
const Rgba ROAD = Rgba::hex(0xf1d39a);
const Rgba WATER = Rgba::hex(0x6cb6d6);
const Rgba CREAM = Rgba::hex(0xfff0c8);
const Rgba RUST = Rgba::hex(0xa44931);

std::vector<V> road_points() {
  std::vector<V> pts;
  for (int i = 0; i <= 28; ++i) {
    const double y = H + 40 - i * (H + 80) / 28.0;
    pts.push_back({W / 2 + 230 * std::sin(y / 260.0 + 0.6) * (0.55 + 0.45 * std::cos(y / 900.0)), y});
  }
  return pts;
}

Shape path_of(const std::vector<V>& pts, double r) {
  Shape s = circle(pts.front(), r);
  for (std::size_t i = 1; i < pts.size(); ++i) s = unite(s, capsule(pts[i - 1], pts[i], r));
  return s;
}

void tree(const Pen& pen, V at, double size, std::uint32_t seed) {
  pen.fill(ellipse(at + V{size * 0.2, size * 0.9}, {size * 0.9, size * 0.3}), INK.alpha(0.18));
  pen.outlined(rect(at.x - size * 0.14, at.y, at.x + size * 0.14, at.y + size * 0.9, 4), solid(WOOD_DARK), INK, LINE * 0.7);
  Shape crown = unite(circle(at + V{0, -size * 0.2}, size * 0.62),
                      unite(circle(at + V{-size * 0.42, size * 0.12}, size * 0.44), circle(at + V{size * 0.42, size * 0.12}, size * 0.44)));
  const Shade leaves = speckled(radial(at + V{-size * 0.3, -size * 0.5}, size * 1.4, GRASS.lighter(0.15), GRASS_DARK.darker(0.1)), 0.1, 5, seed);
  pen.outlined(crown, leaves, INK, LINE * 0.7);
}

void house(const Pen& pen, V at, Rgba wall, Rgba roof) {
  pen.fill(ellipse(at + V{20, 86}, {90, 20}), INK.alpha(0.18));
  pen.outlined(rect(at.x - 60, at.y, at.x + 60, at.y + 86, 6), solid(wall), INK, LINE);
  pen.outlined(polygon({at + V{-82, 8}, at + V{0, -64}, at + V{82, 8}}), solid(roof), INK, LINE);
  pen.outlined(rect(at.x - 16, at.y + 40, at.x + 16, at.y + 86, 4), solid(WOOD_DARK), INK, LINE * 0.7);
  pen.outlined(rect(at.x + 26, at.y + 22, at.x + 50, at.y + 46, 3), solid(Rgba::hex(0xffe08a)), INK, LINE * 0.6);
}

void flag(const Pen& pen, V at, Rgba color) {
  pen.fill(capsule(at, at + V{0, -90}, 5), INK);
  pen.outlined(polygon({at + V{4, -90}, at + V{64, -72}, at + V{4, -52}}), solid(color), INK, LINE * 0.7);
}

void journey_picture(const Pen& pen) {
  // Fields, lighter toward the top where the hills fade.
  pen.fill(rect(0, 0, W, H), speckled(linear({0, 0}, Rgba::hex(0xb9d98a), {0, H}, GRASS), 0.06, 24, 801));
  // Patches of darker meadow.
  for (int i = 0; i < 9; ++i) {
    const V c{(i % 3) * 360.0 + 120 + 60 * std::sin(i * 1.7), 200 + i * 190.0};
    pen.fill(ellipse(c, {170, 90}), GRASS_DARK.alpha(0.28));
  }
  // Hills at the top.
  for (int i = 0; i < 4; ++i) {
    const V c{i * 320.0 + 40, 250.0 + 30 * (i % 2)};
    pen.outlined(ellipse(c, {260, 200}), speckled(linear(c - V{0, 200}, Rgba::hex(0x8cc07a), c + V{0, 200}, Rgba::hex(0x5f9a60)), 0.05, 10, 810 + i), INK, LINE);
  }
  pen.fill(rect(0, 300, W, 360), Rgba::hex(0xb9d98a).alpha(0.0));
  // A river across the lower middle, with a lake.
  std::vector<V> river;
  for (int i = 0; i <= 12; ++i) river.push_back({-40 + i * (W + 80) / 12.0, 1120 + 80 * std::sin(i * 0.9)});
  Shape water = unite(path_of(river, 44), ellipse({190, 1000}, {150, 90}));
  pen.fill(grown(water, LINE), INK);
  pen.fill(water, speckled(linear({0, 950}, WATER.lighter(0.2), {0, 1200}, WATER.darker(0.1)), 0.05, 8, 820));
  for (int i = 0; i < 7; ++i) pen.fill(capsule({120.0 + i * 120, 1110.0 + 70 * std::sin(i * 1.3)}, {160.0 + i * 120, 1110.0 + 70 * std::sin(i * 1.3)}, 4), CREAM.alpha(0.7));
  // The road, with its dashed middle line.
  const std::vector<V> road = road_points();
  pen.fill(path_of(road, 46), INK);
  pen.fill(path_of(road, 38), speckled(solid(ROAD), 0.06, 6, 830));
  for (std::size_t i = 1; i < road.size(); i += 2) pen.fill(capsule(road[i - 1] * 0.65 + road[i] * 0.35, road[i - 1] * 0.35 + road[i] * 0.65, 5), Rgba::hex(0xd6ad6a));
  // A bridge where the road crosses the river.
  for (std::size_t i = 1; i < road.size(); ++i) {
    if ((road[i - 1].y - 1120) * (road[i].y - 1120) <= 0) {
      const V m = (road[i - 1] + road[i]) * 0.5;
      pen.outlined(rect(m.x - 70, m.y - 60, m.x + 70, m.y + 60, 10), wood(WOOD_LIGHT, WOOD_DARK, 5, 840, 1.5708), INK, LINE);
      for (double x : {-58.0, 58.0}) pen.fill(rect(m.x + x - 6, m.y - 66, m.x + x + 6, m.y + 66, 4), INK);
    }
  }
  // Woods and a few houses beside the road, then the garage at the start.
  const V trees[] = {{110, 520}, {200, 600}, {820, 560}, {760, 700}, {120, 820}, {850, 900}, {90, 1320}, {180, 1420},
                     {840, 1300}, {760, 1420}, {870, 1560}, {110, 1640}, {300, 430}, {660, 470}};
  std::uint32_t seed = 850;
  for (V t : trees) tree(pen, t, 44 + (seed % 3) * 8, seed), ++seed;
  house(pen, {760, 1000}, CREAM, RUST);
  house(pen, {200, 760}, Rgba::hex(0xf9dca6), Rgba::hex(0x438477));
  const V garage{480, 1720};
  pen.fill(ellipse(garage + V{30, 110}, {200, 36}), INK.alpha(0.2));
  pen.outlined(rect(garage.x - 150, garage.y - 10, garage.x + 150, garage.y + 110, 8), solid(Rgba::hex(0xd8c8a8)), INK, LINE);
  pen.outlined(polygon({garage + V{-176, 0}, garage + V{0, -90}, garage + V{176, 0}}), solid(RUST), INK, LINE);
  Shade door = [garage](V p) { return std::fmod(p.y - garage.y + 100, 18.0) < 3 ? STEEL_DARK : STEEL; };
  pen.outlined(rect(garage.x - 90, garage.y + 20, garage.x + 90, garage.y + 110, 4), door, INK, LINE * 0.8);
  // Milestone flags along the road.
  const Rgba colors[] = {Rgba::hex(0xffc052), Rgba::hex(0x438477), RUST, Rgba::hex(0xffc052)};
  for (int k = 0; k < 4; ++k) {
    const V p = road[5 + k * 6];
    flag(pen, p + V{60, 0}, colors[k]);
  }
  // A soft darkening at the edges, so the page's panels stand out.
  Shade vignette = [](V p) {
    const double dx = std::abs(p.x - W / 2) / (W / 2), dy = std::abs(p.y - H / 2) / (H / 2);
    const double d = std::max(0.0, std::max(dx, dy) - 0.75) / 0.25;
    return INK.alpha(0.28 * d * d);
  };
  pen.fill(rect(0, 0, W, H), vignette);
}

void workbench_picture(const Pen& pen) {
  const double bench = 1230;
  // The pegboard: warm hardboard with rows of holes.
  Shade board = [](V p) {
    const double gx = std::fmod(p.x, 48.0) - 24, gy = std::fmod(p.y, 48.0) - 24;
    const double n = noise(p.x / 40, p.y / 40, 901) * 0.06;
    Rgba base = Rgba::hex(0xc99a66).mix(Rgba::hex(0xb5844f), p.y / 1230).lighter(n);
    const double d = std::hypot(gx, gy);
    if (d < 5.5) return Rgba::hex(0x5c3b25);
    if (d < 7) return base.darker(0.18);
    return base;
  };
  pen.fill(rect(0, 0, W, bench), board);
  // Tools hung on the board, drawn faint so the pages read over them.
  const Rgba shade = Rgba::hex(0x7d5332).alpha(0.32);
  pen.fill(unite(capsule({180, 180}, {180, 520}, 20), cut(circle({180, 150}, 56), rect(160, 70, 200, 150))), shade);
  pen.fill(unite(capsule({760, 170}, {760, 560}, 18), rect(690, 130, 830, 200, 16)), shade);
  pen.fill(unite(rect(350, 720, 620, 800, 8), rect(300, 700, 380, 820, 24)), shade);
  pen.fill(band(circle({480, 330}, 110), 22), shade);
  for (double x : {110.0, 300.0, 650.0, 850.0}) pen.fill(capsule({x, 980}, {x, 1060}, 9), shade);
  // A shelf with jars and tins.
  pen.outlined(rect(60, 1000, 900, 1040, 6), wood(WOOD_LIGHT, WOOD_DARK, 9, 910), INK, 6);
  const Rgba tins[] = {Rgba::hex(0x438477), Rgba::hex(0xffc052), Rgba::hex(0xa44931), Rgba::hex(0x6c8ea6)};
  for (int k = 0; k < 4; ++k) {
    const double x = 140 + k * 200;
    pen.outlined(rect(x, 900, x + 90, 1000, 10), linear({x, 0}, tins[k].lighter(0.25), {x + 90, 0}, tins[k].darker(0.2)), INK, 6);
    pen.fill(rect(x + 12, 930, x + 78, 960, 4), CREAM.alpha(0.8));
  }
  // The bench top and its front edge.
  pen.fill(rect(0, bench - 24, W, bench), INK.alpha(0.35));
  Shade planks = [](V p) {
    const double row = std::floor((p.y - 1230) / 150);
    Rgba base = Rgba::hex(0xd29152).mix(Rgba::hex(0xb4763d), std::fmod(row * 0.37, 1.0));
    const double grain = std::sin(p.x / 37 + 3 * noise(p.x / 180, p.y / 40, 920 + int(row)) + row) * 0.5 + 0.5;
    base = base.darker(0.08 * grain);
    if (std::fmod(p.y - 1230, 150) < 5) return Rgba::hex(0x6e4324);
    return base;
  };
  pen.fill(rect(0, bench, W, H), planks);
  pen.fill(rect(0, bench, W, bench + 10), Rgba::hex(0xf3c17e));
  // A vise at the right and a few screws on the bench.
  pen.outlined(rect(700, bench + 60, 900, bench + 200, 14), chrome(bench + 60, bench + 200, 930), INK, 8);
  pen.outlined(rect(740, bench + 20, 860, bench + 70, 8), chrome(bench + 20, bench + 70, 931), INK, 8);
  pen.fill(capsule({620, bench + 130}, {700, bench + 130}, 10), INK);
  for (V s : {V{160, 1400}, V{220, 1440}, V{380, 1660}, V{560, 1500}}) screw(pen, s, 16, s.x * 0.01);
  Shade vignette = [](V p) {
    const double dx = std::abs(p.x - W / 2) / (W / 2), dy = std::abs(p.y - H / 2) / (H / 2);
    const double d = std::max(0.0, std::max(dx, dy) - 0.7) / 0.3;
    return INK.alpha(0.32 * d * d);
  };
  pen.fill(rect(0, 0, W, H), vignette);
}

}  // namespace

Picture journey() {
  Picture p;
  p.file = "art/journey.png";
  p.symbol = "JOURNEY";
  p.comment = "The journey map behind the menu, two pixels per unit of the 480-wide column.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"journey", int(W), int(H), 1, journey_picture}};
  p.marks = {{"page", 0, 0, int(W), int(H)}};
  return p;
}

Picture workbench() {
  Picture p;
  p.file = "art/workbench.png";
  p.symbol = "WORKBENCH";
  p.comment = "The workbench behind the other pages, two pixels per unit of the 480-wide column.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"workbench", int(W), int(H), 1, workbench_picture}};
  p.marks = {{"page", 0, 0, int(W), int(H)}};
  return p;
}

}  // namespace cranklet::artgen
