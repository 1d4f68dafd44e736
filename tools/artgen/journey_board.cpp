// The journey map's pictures: the four crate variants the levels stand on
// (a sheet of 2 x 2 cells, each the 160 x 64 crate body at two pixels per
// unit), the four workshop props at the sides of the garage pages, and the
// covered crate of the page that announces more levels.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double LINE = 3;

struct CrateWood {
  Rgba light, dark;
  std::uint32_t seed;
};

const CrateWood CRATE_WOODS[] = {
    {Rgba::hex(0xe8b676), Rgba::hex(0xb9793e), 1201},  // pine
    {Rgba::hex(0xd99a66), Rgba::hex(0x9c5a34), 1202},  // red deal
    {Rgba::hex(0xf0cf98), Rgba::hex(0xc29a60), 1203},  // birch
    {Rgba::hex(0xcf9a5c), Rgba::hex(0x8d5a2c), 1204},  // oak
};

void nail(const Pen& pen, V at) {
  pen.fill(circle(at, 1.5), INK);
  pen.fill(circle(at + V{-0.4, -0.4}, 0.7), STEEL_LIGHT);
}

// One crate filling a 160 x 64 cell, seen from the front, its front planks
// kept plain where the level number and the mark are drawn.
void crate(const Pen& pen, int variant) {
  const CrateWood& w = CRATE_WOODS[variant];
  const double x0 = 3, y0 = 5, x1 = 157, y1 = 61;
  const Shape body = rect(x0, y0, x1, y1, 4);
  pen.fill(grown(body, LINE), INK);
  pen.fill(body, wood(w.light, w.dark, 6, w.seed, 0.03));
  // Three planks with dark joints.
  for (double y : {y0 + 18.5, y0 + 37.5}) pen.fill(rect(x0, y - 1.1, x1, y + 1.1), INK.alpha(0.75));
  // The lid's lighter edge.
  pen.fill(rect(x0 + 1, y0 + 1, x1 - 1, y0 + 4, 2), w.light.lighter(0.35).alpha(0.8));
  // The end frames.
  for (double x : {x0, x1 - 15}) {
    const Shape frame = rect(x, y0, x + 15, y1, 3);
    pen.fill(frame, wood(w.dark.lighter(0.12), w.dark.darker(0.15), 4, w.seed + 10, 1.5708));
    pen.fill(band(frame, 1.6), INK.alpha(0.85));
  }
  switch (variant) {
    case 0:
      for (double x : {x0 + 7.5, x1 - 7.5})
        for (double y : {y0 + 8, y1 - 8}) nail(pen, {x, y});
      break;
    case 1:
      // Steel corner brackets.
      for (double sx : {0.0, 1.0}) {
        for (double sy : {0.0, 1.0}) {
          const double cx = sx ? x1 : x0, cy = sy ? y1 : y0;
          const double dx = sx ? -1 : 1, dy = sy ? -1 : 1;
          const Shape bracket = polygon({{cx, cy}, {cx + dx * 20, cy}, {cx + dx * 20, cy + dy * 5}, {cx + dx * 5, cy + dy * 5},
                                         {cx + dx * 5, cy + dy * 20}, {cx, cy + dy * 20}});
          pen.outlined(bracket, plate_steel({cx, cy}, {cx + dx * 20, cy + dy * 20}, 1210), INK, 1.4);
          screw(pen, {cx + dx * 3, cy + dy * 3}, 1.6, 0.6);
        }
      }
      break;
    case 2:
      // Rope handles on the ends.
      for (double x : {x0 + 7.5, x1 - 7.5}) {
        pen.fill(band(ellipse({x, y0 + 26}, {4.5, 7}), 2.6), INK);
        pen.fill(band(ellipse({x, y0 + 26}, {4.5, 7}), 1.5), Rgba::hex(0xe9d3a0));
      }
      break;
    default:
      // Two iron bands round the crate near its ends.
      for (double x : {x0 + 24, x1 - 28}) {
        pen.outlined(rect(x, y0 - 1, x + 4, y1 + 1, 1), chrome(y0, y1, 1220), INK, 1.2);
        nail(pen, {x + 2, y0 + 9});
        nail(pen, {x + 2, y1 - 9});
      }
      break;
  }
  // A little light from the upper left over the whole crate.
  pen.fill(body, linear({x0, y0}, Rgba::hex(0xffffff, 0.10), {x0, y1}, Rgba::hex(0x000000, 0.08)));
}

void crates_picture(const Pen& pen) {
  for (int v = 0; v < 4; ++v) crate(pen.sub(160.0 * (v % 2), 64.0 * (v / 2), 160, 64, 1), v);
}

// Props on a 90 x 90 cell, standing on its lower edge.
void oil_can(const Pen& pen) {
  pen.outlined(rect(20, 30, 62, 84, 6), linear({20, 0}, Rgba::hex(0xd84a32), {62, 0}, Rgba::hex(0x8f2a1e)), INK, LINE);
  pen.fill(rect(22, 46, 60, 64, 2), Rgba::hex(0xffe08a));
  pen.fill(rect(22, 52, 60, 56), INK.alpha(0.6));
  pen.outlined(polygon({{30, 30}, {52, 30}, {46, 18}, {36, 18}}), plate_steel({30, 18}, {52, 30}, 1230), INK, LINE);
  pen.outlined(capsule({46, 20}, {76, 8}, 2.4), chrome(6, 22, 1231), INK, 1.6);
  pen.fill(band(rect(8, 40, 22, 70, 6), 3), INK);
}

void tire(const Pen& pen) {
  for (int k = 0; k < 2; ++k) {
    const V c{45, 70 - k * 22.0};
    pen.fill(ellipse(c, {38, 15}), INK);
    pen.fill(ellipse(c + V{0, -1}, {35, 12.5}), linear(c - V{0, 12}, Rgba::hex(0x5a5a5a), c + V{0, 12}, Rgba::hex(0x2c2c2c)));
    pen.fill(ellipse(c + V{0, -2}, {18, 5.5}), INK);
    for (int t = 0; t < 9; ++t) {
      const double x = c.x - 30 + t * 7.5;
      pen.fill(capsule({x, c.y + 5}, {x + 2, c.y + 10}, 0.9), Rgba::hex(0x777777));
    }
  }
}

void toolbox(const Pen& pen) {
  pen.outlined(rect(8, 44, 82, 84, 5), linear({0, 44}, Rgba::hex(0x4f9a8a), {0, 84}, Rgba::hex(0x2f6b60)), INK, LINE);
  pen.fill(rect(10, 54, 80, 57), INK.alpha(0.55));
  pen.outlined(rect(38, 58, 52, 66, 2), plate_steel({38, 58}, {52, 66}, 1240), INK, 1.4);
  pen.fill(band(rect(30, 30, 60, 48, 6), 4), INK);
  pen.fill(band(rect(30, 30, 60, 48, 6), 2.2), chrome(28, 48, 1241));
  screw(pen, {14, 50}, 2, 0.3);
  screw(pen, {76, 50}, 2, 1.1);
}

void bucket(const Pen& pen) {
  pen.outlined(polygon({{18, 40}, {72, 40}, {66, 84}, {24, 84}}), plate_steel({18, 40}, {72, 84}, 1250), INK, LINE);
  pen.fill(ellipse({45, 40}, {27, 6}), INK);
  pen.fill(ellipse({45, 40}, {24, 4.2}), Rgba::hex(0x438477));
  pen.fill(polygon({{22, 44}, {30, 44}, {29, 60}, {24, 58}}), Rgba::hex(0x438477));
  // The brush leaning in it.
  pen.outlined(capsule({52, 38}, {70, 8}, 2.6), wood(WOOD_LIGHT, WOOD_DARK, 3, 1251, 1.0), INK, 1.6);
  pen.outlined(rect(40, 30, 54, 40, 2), plate_steel({40, 30}, {54, 40}, 1252), INK, 1.4);
}

void props_picture(const Pen& pen) {
  oil_can(pen.sub(0, 0, 90, 90, 1));
  tire(pen.sub(90, 0, 90, 90, 1));
  toolbox(pen.sub(0, 90, 90, 90, 1));
  bucket(pen.sub(90, 90, 90, 90, 1));
}

// A crate under a tarp with a question mark, a gear and a few planks
// waiting beside it: more levels are on their way.
void next_levels_picture(const Pen& pen) {
  pen.fill(ellipse({190, 262}, {170, 16}), INK.alpha(0.22));
  pen.outlined(rect(70, 110, 310, 258, 10), wood(WOOD_LIGHT, WOOD_DARK, 8, 1260, 0.02), INK, 5);
  for (double y : {159.0, 208.0}) pen.fill(rect(72, y - 2, 308, y + 2), INK.alpha(0.7));
  // The tarp over its top, tied down at the corners.
  const Shape tarp = polygon({{58, 124}, {110, 70}, {190, 56}, {272, 72}, {322, 126}, {300, 150}, {250, 136},
                              {190, 146}, {130, 136}, {80, 150}});
  pen.outlined(tarp, linear({0, 56}, Rgba::hex(0x5d93a8), {0, 150}, Rgba::hex(0x3b6c80)), INK, 5);
  for (double x : {120.0, 190.0, 260.0}) pen.fill(capsule({x, 64 + std::abs(x - 190) * 0.1}, {x + 4, 138}, 1.6), INK.alpha(0.35));
  for (double x : {82.0, 298.0}) pen.fill(capsule({x, 146}, {x, 200}, 2.4), Rgba::hex(0xe9d3a0));
  // The question mark stencilled on the front.
  const Rgba paint = Rgba::hex(0xfff0c8);
  const V hook[] = {{172, 176}, {174, 163}, {183, 155}, {197, 155}, {207, 163}, {207, 176}, {199, 185}, {190, 192}, {190, 210}};
  for (double r : {8.5, 5.5})
    for (std::size_t i = 1; i < std::size(hook); ++i) pen.fill(capsule(hook[i - 1], hook[i], r), r > 6 ? INK : paint);
  pen.fill(circle({190, 232}, 8.5), INK);
  pen.fill(circle({190, 232}, 5), paint);
  // A gear and planks beside it.
  Shape gear = circle({340, 236}, 22);
  for (int k = 0; k < 8; ++k) gear = unite(gear, capsule(V{340, 236} + V{16, 0}.rotated(k * 0.785), V{340, 236} + V{29, 0}.rotated(k * 0.785), 4.5));
  pen.outlined(cut(gear, circle({340, 236}, 7)), chrome(210, 262, 1261), INK, 3);
  pen.outlined(rect(14, 238, 64, 258, 3), wood(WOOD_LIGHT, WOOD_DARK, 4, 1262), INK, 3);
  pen.outlined(rect(20, 220, 72, 238, 3), wood(WOOD_LIGHT, WOOD_DARK, 4, 1263), INK, 3);
}

}  // namespace

Picture journey_crates() {
  Picture p;
  p.file = "art/journey-board/workshop-crates.png";
  p.symbol = "JOURNEY_CRATES";
  p.comment = "The journey map's crates: four variants, two across and two down, each a 160 x 64 crate body.";
  p.whole = true;
  p.sprites = {{"crates", 640, 256, 2, crates_picture}};
  p.marks = {{"crate0", 0, 0, 320, 128}, {"crate1", 320, 0, 320, 128}, {"crate2", 0, 128, 320, 128},
             {"crate3", 320, 128, 320, 128}};
  return p;
}

Picture journey_props() {
  Picture p;
  p.file = "art/journey-board/workshop-props.png";
  p.symbol = "JOURNEY_PROPS";
  p.comment = "The garage pages' props: oil can, tyres, toolbox and paint bucket, two across and two down.";
  p.whole = true;
  p.sprites = {{"props", 360, 360, 2, props_picture}};
  p.marks = {{"prop0", 0, 0, 180, 180}, {"prop1", 180, 0, 180, 180}, {"prop2", 0, 180, 180, 180},
             {"prop3", 180, 180, 180, 180}};
  return p;
}

Picture journey_next_levels() {
  Picture p;
  p.file = "art/journey-next-levels.png";
  p.symbol = "JOURNEY_NEXT_LEVELS";
  p.comment = "The future page's covered crate, drawn at 380 x 285.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"next_levels", 760, 570, 2, next_levels_picture}};
  p.marks = {{"picture", 0, 0, 760, 570}};
  return p;
}

}  // namespace cranklet::artgen
