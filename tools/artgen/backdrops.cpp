// The story backdrops, each covering the 480-wide column at least 920 tall
// at two pixels per unit: the yard by the shed (also the union page's
// picture), the inside of the garage and the blueprint on the drawing desk
// (also the journey's scenery in the two themes). Stories lay the speech
// bubble over the lower third and the portraits over the middle, so the
// detail stands in the upper half and round the edges, and the lower part
// stays calm.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double W = 960, H = 1840;
constexpr double LINE = 8;

const Rgba CREAM = Rgba::hex(0xfff0c8);
const Rgba RUST = Rgba::hex(0xa44931);
const Rgba TEAL = Rgba::hex(0x438477);
const Rgba GOLD = Rgba::hex(0xffc052);
const Rgba GRASS = Rgba::hex(0x8fbf62);
const Rgba GRASS_DARK = Rgba::hex(0x5f9a4a);
const Rgba LAMP = Rgba::hex(0xffe08a);

// A soft darkening toward the edges, so the story's bubble and the page's
// panels stand out.
void vignette(const Pen& pen, double from, double strength) {
  pen.fill(rect(0, 0, W, H), [from, strength](V p) {
    const double dx = std::abs(p.x - W / 2) / (W / 2), dy = std::abs(p.y - H / 2) / (H / 2);
    const double d = std::max(0.0, std::max(dx, dy) - from) / (1 - from);
    return INK.alpha(strength * d * d);
  });
}

// Vertical boards, each a little different, with dark seams.
Shade planks(double x0, double width, Rgba light, Rgba dark, std::uint32_t seed) {
  return [=](V p) {
    const double k = std::floor((p.x - x0) / width);
    const double within = p.x - x0 - k * width;
    if (within < 4) return INK.mix(dark, 0.35);
    const double tone = noise(k * 3.1, 0.5, seed);
    Rgba base = light.mix(dark, 0.2 + 0.45 * tone);
    const double grain = fbm(p.x / 30, p.y / 260, seed + std::uint32_t(k) + 7, 3);
    return base.darker(0.16 * (grain - 0.3));
  };
}

void crate(const Pen& pen, double x, double y, double size, std::uint32_t seed) {
  pen.fill(ellipse({x + size * 0.55, y + size}, {size * 0.7, size * 0.14}), INK.alpha(0.2));
  pen.outlined(rect(x, y, x + size, y + size, 6), wood(WOOD_LIGHT, WOOD_DARK, 7, seed, 1.5708), INK, LINE * 0.8);
  pen.fill(band(rect(x + 14, y + 14, x + size - 14, y + size - 14, 3), 7), INK.alpha(0.5));
  const V a{x + 18, y + 18}, b{x + size - 18, y + size - 18};
  pen.fill(capsule(a, b, 8), WOOD_DARK.mix(INK, 0.2));
}

void flag_line(const Pen& pen, V from, V to, double sag, int flags) {
  auto at = [&](double t) { return from * (1 - t) + to * t + V{0, sag * 4 * t * (1 - t)}; };
  for (int i = 0; i < 24; ++i) pen.fill(capsule(at(i / 24.0), at((i + 1) / 24.0), 3), INK);
  const Rgba colors[] = {GOLD, TEAL, RUST, CREAM};
  for (int i = 1; i <= flags; ++i) {
    const double t = i / (flags + 1.0);
    const V p = at(t), q = at(t + 0.5 / (flags + 1));
    const V mid = (p + q) * 0.5 + V{0, 46};
    pen.outlined(polygon({p, q, mid}), solid(colors[i % 4]), INK, 5);
  }
}

void yard_picture(const Pen& pen) {
  const double ground = 980;
  // Sky, warm toward the horizon, and two clouds.
  pen.fill(rect(0, 0, W, ground), linear({0, 0}, Rgba::hex(0x8fc7e0), {0, ground}, Rgba::hex(0xf5e2b5)));
  for (V c : {V{190, 190}, V{700, 300}}) {
    const Shape cloud = unite(ellipse(c, {110, 44}), unite(circle(c + V{-40, -24}, 46), circle(c + V{36, -34}, 56)));
    pen.fill(cloud, CREAM.alpha(0.85));
  }
  // Hills behind the fence.
  pen.outlined(ellipse({160, ground + 40}, {420, 230}), speckled(solid(Rgba::hex(0x9cc77c)), 0.05, 12, 1101), INK, LINE);
  pen.outlined(ellipse({820, ground + 60}, {380, 200}), speckled(solid(Rgba::hex(0x86b96c)), 0.05, 12, 1102), INK, LINE);
  // The yard's grass with a trodden path to the shed's door.
  pen.fill(rect(0, ground - 60, W, H), speckled(linear({0, ground}, GRASS, {0, H}, GRASS_DARK), 0.07, 18, 1103));
  pen.fill(polygon({{400, 1030}, {560, 1030}, {700, H}, {260, H}}), speckled(solid(Rgba::hex(0xe4c48e)), 0.08, 8, 1104));
  // The fence along the back of the yard.
  for (double x = -20; x < W + 40; x += 72) {
    pen.outlined(polygon({{x, ground - 10}, {x + 26, ground - 44}, {x + 52, ground - 10}, {x + 52, ground + 90}, {x, ground + 90}}),
                 wood(Rgba::hex(0xe9c79a), Rgba::hex(0xc39a6a), 6, 1110 + std::uint32_t(x + 20), 1.5708), INK, LINE * 0.7);
  }
  pen.outlined(rect(-10, ground + 20, W + 10, ground + 44, 4), solid(Rgba::hex(0xc39a6a)), INK, LINE * 0.7);
  // The shed: plank walls, a rust roof, open doors with the lit workshop.
  const double sx0 = 190, sx1 = 770, top = 560, base = 1060;
  pen.shadow(rect(sx0 + 20, top + 40, sx1 + 30, base + 20, 10), INK.alpha(0.35), 24);
  pen.outlined(rect(sx0, top, sx1, base, 6), planks(sx0, 58, Rgba::hex(0xc0603f), Rgba::hex(0x8f3d29), 1120), INK, LINE);
  pen.outlined(polygon({{sx0 - 50, top + 20}, {480, top - 190}, {sx1 + 50, top + 20}}),
               speckled(linear({0, top - 190}, RUST.lighter(0.15), {0, top + 20}, RUST.darker(0.2)), 0.08, 10, 1121), INK, LINE);
  pen.outlined(circle({480, top - 60}, 44), solid(LAMP), INK, LINE * 0.8);
  pen.fill(capsule({480, top - 100}, {480, top - 20}, 4), INK);
  pen.fill(capsule({440, top - 60}, {520, top - 60}, 4), INK);
  const double dx0 = 370, dx1 = 590, dtop = 760;
  pen.fill(rect(dx0, dtop, dx1, base, 4), radial({480, base - 80}, 300, LAMP, Rgba::hex(0xa86c3a)));
  // Inside: a shelf and a hanging lamp's glow.
  pen.fill(rect(dx0 + 20, dtop + 90, dx1 - 20, dtop + 104, 3), WOOD_DARK);
  for (int k = 0; k < 3; ++k) {
    const double x = dx0 + 40 + k * 56;
    pen.outlined(rect(x, dtop + 50, x + 36, dtop + 90, 5), solid(k == 1 ? TEAL : GOLD), INK, 4);
  }
  pen.fill(band(rect(dx0, dtop, dx1, base, 4), LINE), INK);
  // The doors, swung open.
  pen.outlined(polygon({{dx0, dtop}, {dx0 - 120, dtop + 30}, {dx0 - 120, base + 24}, {dx0, base}}),
               planks(dx0 - 120, 40, Rgba::hex(0xd9a46a), Rgba::hex(0xad7440), 1122), INK, LINE);
  pen.outlined(polygon({{dx1, dtop}, {dx1 + 120, dtop + 30}, {dx1 + 120, base + 24}, {dx1, base}}),
               planks(dx1, 40, Rgba::hex(0xd9a46a), Rgba::hex(0xad7440), 1123), INK, LINE);
  // A window with its cross.
  for (double wx : {250.0, 640.0}) {
    pen.outlined(rect(wx, 680, wx + 80, 770, 6), linear({wx, 680}, Rgba::hex(0xcfe8f0), {wx + 80, 770}, Rgba::hex(0x8fb7c4)), INK, LINE * 0.8);
    pen.fill(rect(wx + 36, 680, wx + 44, 770), INK);
    pen.fill(rect(wx, 721, wx + 80, 729), INK);
  }
  // A tree at the left and the flags strung from it to the shed's roof.
  pen.outlined(rect(44, 500, 96, 1090, 10), wood(WOOD_LIGHT, WOOD_DARK, 9, 1130, 1.5708), INK, LINE);
  const Shape crown = unite(circle({70, 360}, 170), unite(circle({-40, 470}, 120), circle({190, 460}, 120)));
  pen.outlined(crown, speckled(radial({20, 280}, 360, GRASS.lighter(0.2), GRASS_DARK.darker(0.15)), 0.1, 6, 1131), INK, LINE);
  flag_line(pen, {150, 520}, {470, 400}, 70, 5);
  flag_line(pen, {490, 400}, {W + 20, 470}, 70, 5);
  // Crates, a wheel and a watering can about the yard, away from the middle.
  crate(pen, 700, 1090, 120, 1140);
  crate(pen, 780, 980, 96, 1141);
  crate(pen, 60, 1130, 110, 1142);
  const V wheel{150, 1060};
  pen.outlined(circle(wheel, 64), solid(Rgba::hex(0x4a3b33)), INK, LINE);
  pen.outlined(circle(wheel, 30), chrome(wheel.y - 30, wheel.y + 30, 1143), INK, LINE * 0.7);
  // Flowers along the fence.
  for (int i = 0; i < 12; ++i) {
    const V c{40.0 + i * 80 + 18 * std::sin(i * 2.1), ground + 120 + 14 * std::cos(i * 1.3)};
    if (c.x > 330 && c.x < 630) continue;
    pen.fill(capsule(c, c + V{0, 36}, 3), GRASS_DARK.darker(0.3));
    pen.outlined(circle(c, 12), solid(i % 3 == 0 ? GOLD : (i % 3 == 1 ? CREAM : RUST.lighter(0.3))), INK, 4);
  }
  vignette(pen, 0.72, 0.3);
}

void garage_picture(const Pen& pen) {
  const double bench = 1240;
  // The back wall: whitewashed brick.
  pen.fill(rect(0, 0, W, bench), [](V p) {
    const double row = std::floor(p.y / 56);
    const double shift = std::fmod(row, 2.0) * 60;
    const double bx = std::fmod(p.x + shift, 120.0), by = std::fmod(p.y, 56.0);
    const double n = noise(std::floor((p.x + shift) / 120) * 1.7, row * 1.3, 1201);
    Rgba brick = Rgba::hex(0xd8c3a8).mix(Rgba::hex(0xbfa386), n).darker(0.12 * fbm(p.x / 24, p.y / 24, 1202, 2));
    if (bx < 7 || by < 7) return Rgba::hex(0x9d8670);
    return brick;
  });
  // A window high on the left with the sky outside.
  pen.outlined(rect(70, 150, 370, 440, 8), linear({70, 150}, Rgba::hex(0xbfe3f0), {370, 440}, Rgba::hex(0x88b9cc)), INK, LINE);
  pen.fill(polygon({{120, 440}, {250, 150}, {300, 150}, {170, 440}}), CREAM.alpha(0.35));
  pen.fill(rect(214, 150, 226, 440), INK);
  pen.fill(rect(70, 289, 370, 301), INK);
  pen.outlined(rect(50, 440, 390, 470, 6), wood(WOOD_LIGHT, WOOD_DARK, 8, 1203), INK, LINE * 0.8);
  // The hanging lamp and its light.
  pen.fill(capsule({600, 0}, {600, 150}, 4), INK);
  pen.fill(circle({600, 210}, 300), LAMP.alpha(0.16));
  pen.outlined(polygon({{540, 200}, {660, 200}, {630, 150}, {570, 150}}), solid(TEAL), INK, LINE * 0.8);
  pen.outlined(circle({600, 206}, 20), solid(LAMP), INK, 5);
  // Shelves with tins and a coil of rope on the right.
  for (double y : {420.0, 640.0}) pen.outlined(rect(500, y, 900, y + 30, 6), wood(WOOD_LIGHT, WOOD_DARK, 8, 1204 + std::uint32_t(y)), INK, LINE * 0.8);
  const Rgba tins[] = {TEAL, GOLD, RUST, Rgba::hex(0x6c8ea6)};
  for (int k = 0; k < 4; ++k) {
    const double x = 520 + k * 95;
    pen.outlined(rect(x, 330, x + 70, 420, 10), linear({x, 0}, tins[k].lighter(0.25), {x + 70, 0}, tins[k].darker(0.2)), INK, 6);
    pen.fill(rect(x + 10, 356, x + 60, 384, 4), CREAM.alpha(0.8));
  }
  pen.outlined(band(circle({600, 585}, 42), 18), solid(Rgba::hex(0xd8b77a)), INK, 5);
  pen.outlined(rect(700, 560, 860, 640, 8), solid(Rgba::hex(0xc0603f)), INK, 6);  // a toolbox
  pen.outlined(rect(750, 540, 810, 560, 6), solid(STEEL), INK, 5);
  // A pegboard panel with a few tools in the middle of the wall.
  pen.outlined(rect(120, 600, 440, 900, 8), [](V p) {
    const double d = std::hypot(std::fmod(p.x, 40.0) - 20, std::fmod(p.y, 40.0) - 20);
    return d < 5 ? Rgba::hex(0x5c3b25) : Rgba::hex(0xc99a66);
  }, INK, LINE * 0.8);
  pen.outlined(unite(capsule({180, 660}, {180, 840}, 12), cut(circle({180, 650}, 34), rect(168, 600, 192, 650))), chrome(620, 860, 1205), INK, 5);
  pen.outlined(unite(capsule({280, 680}, {280, 860}, 11), rect(240, 650, 320, 690, 10)), solid(Rgba::hex(0xa5622d)), INK, 5);
  pen.outlined(unite(capsule({380, 660}, {380, 850}, 9), circle({380, 650}, 20)), solid(STEEL), INK, 5);
  // Tyres stacked at the right, a can of oil at the left.
  for (int k = 0; k < 3; ++k) {
    const double y = bench - 30 - k * 74;
    pen.outlined(rect(720, y - 70, 900, y, 30), solid(Rgba::hex(0x3d3430)), INK, LINE);
    pen.fill(rect(744, y - 46, 876, y - 24, 10), Rgba::hex(0x2a2320));
  }
  // The bench top, its front edge and the concrete floor below.
  pen.fill(rect(0, bench - 24, W, bench), INK.alpha(0.35));
  pen.fill(rect(0, bench, W, H), speckled(linear({0, bench}, Rgba::hex(0xb8b2a7), {0, H}, Rgba::hex(0x8f897f)), 0.08, 5, 1206));
  pen.outlined(rect(-10, bench, W + 10, bench + 90, 0), wood(Rgba::hex(0xd29152), Rgba::hex(0xb4763d), 12, 1207), INK, LINE);
  pen.fill(rect(0, bench + 90, W, bench + 110), INK.alpha(0.25));
  pen.fill(ellipse({300, 1660}, {170, 50}), Rgba::hex(0x4a4540).alpha(0.35));
  for (double y : {1450.0, 1700.0}) pen.fill(rect(0, y, W, y + 5), Rgba::hex(0x7a746b));
  vignette(pen, 0.7, 0.32);
}

void blueprint_picture(const Pen& pen) {
  // The desk: dark boards under the sheet.
  pen.fill(rect(0, 0, W, H), wood(Rgba::hex(0x9a6a43), Rgba::hex(0x6e4528), 22, 1301));
  // The sheet, pinned at its corners, with its shadow.
  const double x0 = 60, y0 = 90, x1 = 900, y1 = 1750;
  pen.shadow(rect(x0 + 14, y0 + 20, x1 + 14, y1 + 20, 4), INK.alpha(0.5), 20);
  const Rgba paper = Rgba::hex(0x2f6fa8), deep = Rgba::hex(0x24578a), chalk = Rgba::hex(0xe6f1fb);
  pen.fill(rect(x0, y0, x1, y1, 4), [=](V p) {
    Rgba base = paper.mix(deep, 0.5 * fbm(p.x / 300, p.y / 300, 1302, 3));
    const double gx = std::fmod(p.x - x0, 48.0), gy = std::fmod(p.y - y0, 48.0);
    if (gx < 2 || gy < 2) base = base.mix(chalk, 0.22);
    const double mx = std::fmod(p.x - x0, 240.0), my = std::fmod(p.y - y0, 240.0);
    if (mx < 3 || my < 3) base = base.mix(chalk, 0.3);
    return base;
  });
  pen.fill(band(rect(x0 + 30, y0 + 30, x1 - 30, y1 - 30), 5), chalk.alpha(0.8));
  // The title block in the lower right corner.
  pen.fill(band(rect(560, 1560, x1 - 30, y1 - 30), 4), chalk.alpha(0.8));
  pen.fill(rect(560, 1630, x1 - 30, 1634), chalk.alpha(0.8));
  for (int k = 0; k < 3; ++k) pen.fill(capsule({590.0, 1596.0 + k * 0.0}, {760.0 - k * 40, 1596.0}, 4), chalk.alpha(0.6 - k * 0.15));
  pen.fill(capsule({590, 1670}, {800, 1670}, 4), chalk.alpha(0.55));
  // The drawing: a ramp, a wheel and a lever, with dimension lines.
  const Rgba line = chalk.alpha(0.9);
  pen.fill(band(polygon({{180, 420}, {640, 620}, {640, 660}, {180, 460}}), 6), line);
  pen.fill(band(circle({700, 380}, 110), 6), line);
  pen.fill(band(circle({700, 380}, 30), 5), line);
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    pen.fill(capsule(V{700, 380} + V{std::cos(a), std::sin(a)} * 34, V{700, 380} + V{std::cos(a), std::sin(a)} * 104, 3), line);
  }
  pen.fill(band(polygon({{220, 860}, {700, 780}, {704, 806}, {224, 886}}), 6), line);
  pen.fill(band(polygon({{440, 840}, {500, 840}, {470, 940}}), 6), line);
  pen.fill(band(circle({250, 760}, 40), 6), line);
  for (V a : {V{180, 520}, V{640, 720}}) pen.fill(capsule(a, a + V{0, 40}, 2), line);
  pen.fill(capsule({180, 540}, {640, 740}, 2), line);
  pen.fill(capsule({820, 270}, {820, 490}, 2), line);
  for (double y : {270.0, 490.0}) pen.fill(capsule({800, y}, {840, y}, 2), line);
  // Dashed arcs of a cargo's flight.
  for (int k = 0; k < 10; ++k) {
    const double t0 = k / 10.0, t1 = t0 + 0.05;
    auto at = [](double t) { return V{640 + 160 * t, 660 + 300 * t * t - 180 * t}; };
    pen.fill(capsule(at(t0), at(t1), 3), chalk.alpha(0.7));
  }
  // Pins at the corners.
  for (V c : {V{x0 + 12, y0 + 12}, V{x1 - 12, y0 + 12}, V{x0 + 12, y1 - 12}, V{x1 - 12, y1 - 12}}) {
    pen.fill(circle(c + V{6, 8}, 20), INK.alpha(0.35));
    pen.lit(circle(c, 18), radial(c + V{-6, -6}, 22, RUST.lighter(0.4), RUST.darker(0.2)), 6, 0.4);
  }
  // A ruler along the top, a pencil and a compass at the side.
  pen.shadow(turned_rect({480, 1240}, {300, 34}, -0.08), INK.alpha(0.4), 12);
  pen.outlined(turned_rect({470, 1228}, {300, 34}, -0.08, 4), solid(Rgba::hex(0xf2dc9b)), INK, 6);
  for (int k = 0; k <= 30; ++k) {
    const V base = V{470, 1228} + V{-290 + k * 19.3, -30}.rotated(-0.08);
    const V tip = base + V{0, k % 5 == 0 ? 26.0 : 14.0}.rotated(-0.08);
    pen.fill(capsule(base, tip, 1.6), INK);
  }
  const V a{120, 1420}, b{420, 1330};
  pen.outlined(capsule(a, b, 18), linear(a, GOLD, b, Rgba::hex(0xc98a22)), INK, 6);
  pen.outlined(polygon({a + V{4, 18}, a + V{-4, -18}, a + V{-60, 16}}), solid(Rgba::hex(0xf3d3a3)), INK, 5);
  const V hinge{760, 1300};
  pen.outlined(capsule(hinge, hinge + V{-70, 220}, 10), chrome(1300, 1520, 1303), INK, 5);
  pen.outlined(capsule(hinge, hinge + V{80, 210}, 10), chrome(1300, 1510, 1304), INK, 5);
  pen.outlined(circle(hinge, 22), solid(STEEL_DARK), INK, 5);
  vignette(pen, 0.74, 0.35);
}

Picture backdrop(const char* file, const char* symbol, const char* comment, const char* name,
                 std::function<void(const Pen&)> paint) {
  Picture p;
  p.file = file;
  p.symbol = symbol;
  p.comment = comment;
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{name, int(W), int(H), 1, std::move(paint)}};
  p.marks = {{"page", 0, 0, int(W), int(H)}};
  return p;
}

}  // namespace

Picture alliance_yard() {
  return backdrop("art/alliance-yard.png", "ALLIANCE_YARD",
                  "The yard by the shed: a story backdrop and the union page's picture, two pixels per unit.", "yard",
                  yard_picture);
}

Picture garage_interior() {
  return backdrop("art/journey-board/garage-interior.webp", "GARAGE_INTERIOR",
                  "Inside the garage: a story backdrop and the scenery of the garage journey, two pixels per unit.",
                  "garage", garage_picture);
}

Picture blueprint_desk() {
  return backdrop("art/journey-board/blueprint-desk.webp", "BLUEPRINT_DESK",
                  "The blueprint on the drawing desk: a story backdrop and the scenery of the blueprint journey.",
                  "blueprint", blueprint_picture);
}

}  // namespace cranklet::artgen
