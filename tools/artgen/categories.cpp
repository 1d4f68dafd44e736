// The six category pictures of the part picker's radial menu, one 128-pixel
// tile each, three to a row: rails, cargo, motion; gates, devices, field.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PI = 3.14159265358979;
// The tile painters below use fixed coordinates within 0 to 128, so a change here would move the
// tiles but leave the drawings at their size.
constexpr int TILE = 128;

const Rgba TEAL = Rgba::hex(0x438477);
const Rgba GOLD = Rgba::hex(0xffc052);
const Rgba CREAM = Rgba::hex(0xfff0c8);

// The last argument is the angle from a to b, so a post from {26, 28} to {26, 108} gives about
// 1.5708.
Shade plank(V a, V b, std::uint32_t seed) { return wood(WOOD_LIGHT, WOOD_DARK, 9, seed, std::atan2(b.y - a.y, b.x - a.x)); }

void ball(const Pen& pen, V c, double r, Rgba light, Rgba dark) {
  pen.shadow(circle(c + V{2, 4}, r), Rgba::hex(0x1c120c, 0.35), 3);
  pen.outlined(circle(c, r), radial(c + V{-r * 0.35, -r * 0.4}, r * 1.3, light, dark), INK, 3);
  pen.fill(circle(c + V{-r * 0.35, -r * 0.4}, r * 0.22), Rgba::hex(0xffffff, 0.55));
}

// Two ramps falling left to right, a ball on the upper one.
void rails(const Pen& pen) {
  const V a{16, 40}, b{92, 62}, c{40, 92}, d{114, 76};
  // The lower ramp is passed as d, c, from its high right end at y 76 to its low left end at y 92,
  // since y grows downward.
  for (auto [p, q, seed] : {std::tuple{a, b, 301u}, std::tuple{d, c, 302u}}) {
    pen.shadow(capsule(p + V{2, 5}, q + V{2, 5}, 7), Rgba::hex(0x1c120c, 0.3), 3);
    pen.outlined(capsule(p, q, 7), plank(p, q, seed), INK, 3);
  }
  // The centre lies about 15.7 from the ramp's axis, less than 12 + 7, so ball and ramp overlap by
  // about 3 and no gap shows.
  ball(pen, {38, 30}, 12, Rgba::hex(0xf7d27a), Rgba::hex(0xc7762d));
}

// A ball, a cube and a star.
void cargo(const Pen& pen) {
  ball(pen, {36, 84}, 20, Rgba::hex(0x9fd0ee), Rgba::hex(0x3e7fb0));
  Shape cube = turned_rect({88, 80}, {19, 19}, -0.2, 4);
  pen.shadow(moved(cube, {2, 4}), Rgba::hex(0x1c120c, 0.35), 3);
  pen.outlined(cube, linear({70, 60}, Rgba::hex(0xf59a7a), {106, 100}, Rgba::hex(0xc2503a)), INK, 3);
  std::vector<V> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up, alternate between the radii 22 and 9.5
    // and so make five points. The first is {64, 14}, where the gradient starts.
    const double ang = -PI / 2 + i * PI / 5, r = i % 2 ? 9.5 : 22;
    star.push_back(V{64, 36} + V{std::cos(ang), std::sin(ang)} * r);
  }
  Shape s = polygon(star);
  pen.shadow(moved(s, {2, 4}), Rgba::hex(0x1c120c, 0.35), 3);
  pen.outlined(s, linear({64, 14}, Rgba::hex(0xffe08a), {64, 58}, Rgba::hex(0xe9a126)), INK, 3);
}

// A lever on its pivot over a coiled spring.
void motion(const Pen& pen) {
  const V p{64, 66};
  const V l = p + V{-50, 0}.rotated(-0.28), r = p + V{50, 0}.rotated(-0.28);
  pen.outlined(capsule(l, r, 6), plank(l, r, 311), INK, 3);
  pen.outlined(polygon({{64, 66}, {48, 96}, {80, 96}}), solid(TEAL), INK, 3);
  pen.fill(circle(p, 4), INK);
  // The spring under the lever's raised end.
  for (int i = 0; i < 5; ++i) {
    // From y 98 the coils climb in steps of 7 to 70; the base plate comes after them and covers
    // the lowest one's edge.
    const double y = 98 - i * 7;
    pen.outlined(capsule({92, y}, {112, y - 3}, 2.6), chrome(y - 4, y + 2, 312 + i), INK, 1.6);
  }
  pen.outlined(rect(86, 100, 118, 108, 2), plate_steel({86, 100}, {118, 108}, 318), INK, 2);
}

// A gate: two posts and a lintel over a striped bar.
void gates(const Pen& pen) {
  for (double x : {26.0, 102.0}) pen.outlined(rect(x - 7, 28, x + 7, 108, 3), plank({x, 28}, {x, 108}, 321), INK, 3);
  pen.outlined(rect(14, 20, 114, 34, 4), solid(TEAL), INK, 3);
  // The bar fills the gap between the posts exactly, from 26 + 7 = 33 to 102 - 7 = 95.
  Shape bar = rect(33, 62, 95, 74, 3);
  pen.outlined(bar, solid(CREAM), INK, 3);
  for (int i = 0; i < 4; ++i) {
    const double x = 38 + i * 15;
    // The last stripe starts at 83 and would reach 96 at the top, past the bar's end at 95, so
    // each is cut to the bar shrunk by 1.5.
    pen.fill(intersect(polygon({{x, 74}, {x + 7, 62}, {x + 13, 62}, {x + 6, 74}}), grown(bar, -1.5)), RED);
  }
  pen.fill(circle({64, 46}, 6), GOLD);
}

// A fan: a ring with four blades and a hub.
void devices(const Pen& pen) {
  const V c{64, 64};
  pen.shadow(circle(c + V{2, 4}, 46), Rgba::hex(0x1c120c, 0.35), 4);
  pen.outlined(circle(c, 46), plate_steel({20, 20}, {108, 108}, 331), INK, 3);
  pen.fill(circle(c, 39), Rgba::hex(0x2f3d3a));
  for (int i = 0; i < 4; ++i) {
    const double a = 0.3 + i * PI / 2;
    Shape blade = turned_rect(c + V{std::cos(a), std::sin(a)} * 20, {17, 8}, a + 0.35, 6);
    pen.outlined(blade, linear(c, Rgba::hex(0x8fd1c4), c + V{std::cos(a), std::sin(a)} * 38, TEAL), INK, 2);
  }
  // Drawn last to cover the blades' inner ends near the centre.
  pen.outlined(circle(c, 9), solid(GOLD), INK, 2.5);
}

// A crate of planks with its cross brace.
void field_tile(const Pen& pen) {
  Shape crate = rect(20, 24, 108, 108, 5);
  pen.shadow(moved(crate, {3, 5}), Rgba::hex(0x1c120c, 0.35), 4);
  pen.outlined(crate, plank({20, 24}, {108, 24}, 341), INK, 3);
  // Seams at 52 and 80 split the height from 24 to 108 into three boards of 28.
  for (double y : {52.0, 80.0}) pen.fill(rect(22, y - 1.2, 106, y + 1.2), INK.alpha(0.55));
  pen.outlined(capsule({30, 98}, {98, 34}, 5), plank({30, 98}, {98, 34}, 342), INK, 2.5);
  for (V s : {V{29, 33}, V{99, 33}, V{29, 99}, V{99, 99}}) screw(pen, s, 3.5, 0.5);
}

void sheet(const Pen& pen) {
  using Paint = void (*)(const Pen&);
  // The order must match the names in part_categories(), which marks tile i by the same column and
  // row: i = 4 is column 1, row 1, at {128, 128}.
  const Paint tiles[6] = {rails, cargo, motion, gates, devices, field_tile};
  for (int i = 0; i < 6; ++i) tiles[i](pen.sub(TILE * (i % 3), TILE * (i / 3), TILE, TILE, 1));
}

}  // namespace

Picture part_categories() {
  Picture p;
  p.file = "art/part-categories.png";
  p.symbol = "PART_CATEGORIES";
  p.comment = "The part picker's category pictures in 128-pixel tiles: rails, cargo, motion; gates, devices, field.";
  p.whole = true;
  p.reduce = 1;
  p.sprites = {{"categories", TILE * 3, TILE * 2, 1, sheet}};
  const char* names[] = {"rails", "cargo", "motion", "gates", "devices", "field"};
  // The region table gets these six names, not the single sprite's, because a whole picture is
  // listed by its marks.
  for (int i = 0; i < 6; ++i) p.marks.push_back({names[i], TILE * (i % 3), TILE * (i / 3), TILE, TILE});
  return p;
}

}  // namespace cranklet::artgen
