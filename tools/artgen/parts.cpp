// The parts atlas: the stock pictures of the machine parts, each at its own
// pixel size (the board fits, slices and tiles them by these proportions),
// and the planed wood strip the guide rails stretch along their walls. Every
// sprite is drawn in units of a quarter pixel-per-unit grid (4 px per unit).
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PX = 4;
constexpr double PI = 3.14159265358979;

const Rgba PLANK_LIGHT = Rgba::hex(0xe9b574);
const Rgba PLANK_DARK = Rgba::hex(0xa9652f);

// ---- plank: 342 x 80 px, caps of 70 px (17.5 units) at each end ----------
void plank(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 85.5 x 20
  Shape board = rect(0.6, 1.0, w - 0.6, h - 1.0, 2.4);
  Shade grain = wood(PLANK_LIGHT, PLANK_DARK, 2.6, 41);
  pen.outlined(board, grain, INK, 1.1);
  pen.lit(grown(board, -1.1), grain, 2.0, 0.4);
  // A shade line along the lower face, so the plank reads as thick.
  pen.fill(rect(1.8, h - 4.2, w - 1.8, h - 2.1), PLANK_DARK.darker(0.25).alpha(0.55));
  // The end caps: steel shoes bolted over each end (within 17.5 units).
  for (int side = 0; side < 2; ++side) {
    const double x0 = side == 0 ? 0.6 : w - 14.5, x1 = side == 0 ? 14.5 : w - 0.6;
    Shape shoe = rect(x0, 1.0, x1, h - 1.0, 2.4);
    pen.outlined(shoe, plate_steel({x0, 1}, {x1, h - 1}, 42 + side), INK, 1.0);
    pen.lit(grown(shoe, -1.0), plate_steel({x0, 1}, {x1, h - 1}, 42 + side), 1.6, 0.45);
    const double cx = (x0 + x1) / 2;
    screw(pen, {cx, h / 2}, 2.6, 0.4 + side);
    pen.fill(rect(side == 0 ? x1 - 0.6 : x0, 1.6, side == 0 ? x1 : x0 + 0.6, h - 1.6), INK.alpha(0.7));
  }
}

// ---- obstacle: the toolbox crate, 327 x 245 px ----------------------------
void toolbox(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 81.75 x 61.25
  // The handle arch over the lid.
  Shape handle = cut(rect(w / 2 - 17, 1, w / 2 + 17, 17, 6), rect(w / 2 - 12.5, 5.5, w / 2 + 12.5, 20, 2.5));
  pen.outlined(handle, chrome(1, 17, 51), INK, 1.1);
  Shade red = speckled(linear({0, 12}, Rgba::hex(0xd9553a), {0, h}, Rgba::hex(0x9b3322)), 0.08, 2, 52);
  Shape body = rect(1.2, 24, w - 1.2, h - 1.2, 3);
  pen.outlined(body, red, INK, 1.3);
  pen.lit(grown(body, -1.3), red, 2.4, 0.4);
  Shape lid = rect(0.6, 12.5, w - 0.6, 26, 3);
  pen.outlined(lid, red, INK, 1.3);
  pen.lit(grown(lid, -1.3), red, 2.0, 0.5);
  // Pressed ribs and the two latches.
  for (double y : {35.0, 47.0}) pen.fill(rect(6, y, w - 6, y + 1.3, 0.6), Rgba::hex(0x7c2417).alpha(0.7));
  for (double x : {16.0, w - 16.0}) {
    Shape latch = rect(x - 4.5, 21, x + 4.5, 32, 1.4);
    pen.outlined(latch, chrome(21, 32, 53), INK, 0.9);
    pen.fill(circle({x, 29.2}, 1.1), INK);
  }
  pen.fill(rect(w / 2 - 9, 39, w / 2 + 9, 45, 1), Rgba::hex(0xf1e3c4));
  pen.fill(band(rect(w / 2 - 9, 39, w / 2 + 9, 45, 1), 0.5), INK);
}

// ---- finish icon: funnel with its flag, 223 x 303 px ---------------------
void finish_icon(const Pen& pen) {
  const double w = pen.width();  // 55.75 x 75.75
  const double cx = w / 2;
  // Flag on a mast at the left of the rim.
  pen.fill(rect(cx - 19.5, 3, cx - 17.5, 40, 0.8), INK);
  Shape pennant = polygon({{cx - 17.5, 4}, {cx + 8, 9}, {cx - 17.5, 18}});
  Shade check = [](V p) {
    const int a = int(std::floor(p.x / 3.2)) + int(std::floor(p.y / 3.2));
    return (a & 1) ? Rgba::hex(0xfff4d9) : Rgba::hex(0x2f2a2c);
  };
  pen.outlined(pennant, check, INK, 0.9);
  // The hopper: a wide mouth narrowing to a spout.
  Shape cone = polygon({{1.5, 38}, {w - 1.5, 38}, {cx + 9, 62}, {cx + 7, 74}, {cx - 7, 74}, {cx - 9, 62}});
  Shade enamel = linear({0, 38}, Rgba::hex(0xf2b15e), {0, 74}, Rgba::hex(0xb8682b));
  pen.outlined(cone, enamel, INK, 1.2);
  pen.lit(grown(cone, -1.2), enamel, 2.5, 0.4);
  Shape rim = ellipse({cx, 38}, {cx - 1, 6});
  pen.outlined(rim, chrome(32, 44, 61), INK, 1.1);
  pen.fill(ellipse({cx, 38.6}, {cx - 6, 3.4}), Rgba::hex(0x292329));
}

// ---- domino, 127 x 240 px --------------------------------------------------
void domino(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 31.75 x 60
  Shape tile = rect(0.8, 0.8, w - 0.8, h - 0.8, 4.2);
  Shade ivory = linear({0, 0}, Rgba::hex(0xfff7e6), {w, h}, Rgba::hex(0xe3d2b1));
  pen.outlined(tile, ivory, INK, 1.2);
  pen.lit(grown(tile, -1.2), ivory, 2.4, 0.35);
  pen.fill(rect(4, h / 2 - 0.7, w - 4, h / 2 + 0.7, 0.5), INK);
  pen.fill(circle({w / 2, h / 2}, 1.4), Rgba::hex(0xc9a45a));
  const double px[] = {w * 0.28, w * 0.72};
  for (double x : px) {
    for (double y : {h * 0.1 + 3.5, h * 0.25, h * 0.4 - 3.5}) pen.fill(circle({x, y}, 2.4), INK);
  }
  for (double y : {h * 0.62, h * 0.75, h * 0.88}) pen.fill(circle({w / 2 + (y - h * 0.75) * 0.6, y}, 2.4), INK);
}

// ---- spring icon, 206 x 278 px --------------------------------------------
void spring_icon(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 51.5 x 69.5
  Shape base = rect(2, h - 9, w - 2, h - 1.5, 1.6);
  pen.outlined(base, plate_steel({0, h - 9}, {0, h}, 71), INK, 1.0);
  // The coil: five turns of thick wire, back halves darker.
  const double top = 11, bottom = h - 9;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 5; ++i) {
      const double y0 = top + (bottom - top) * i / 5.0, y1 = top + (bottom - top) * (i + 0.5) / 5.0,
                   y2 = top + (bottom - top) * (i + 1) / 5.0;
      if (pass == 0) pen.fill(capsule({w - 8, y1}, {8, y2}, 2.3), STEEL_DARK.darker(0.3));
      if (pass == 1) {
        pen.fill(capsule({8, y0}, {w - 8, y1}, 2.9), INK);
        pen.fill(capsule({8, y0}, {w - 8, y1}, 1.9), chrome(y0 - 3, y1 + 3, 72 + i));
      }
    }
  }
  Shape cap = rect(3, 3, w - 3, 12, 2);
  pen.outlined(cap, solid(Rgba::hex(0xd9553a)), INK, 1.1);
  pen.lit(grown(cap, -1.1), solid(Rgba::hex(0xd9553a)), 1.8, 0.45);
}

// ---- seesaw: lever beam, 346 x 84 px; caps 27, hub 66 px in the middle ----
void seesaw(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 86.5 x 21
  Shape beam = rect(0.6, 3.2, w - 0.6, h - 3.2, 2.2);
  Shade grain = wood(Rgba::hex(0xf0c07e), Rgba::hex(0xad6c34), 2.2, 81);
  pen.outlined(beam, grain, INK, 1.1);
  pen.lit(grown(beam, -1.1), grain, 1.8, 0.4);
  // Rubber bumpers at the ends (the 27 px caps).
  for (double x0 : {0.6, w - 6.15}) {
    Shape end = rect(x0, 3.2, x0 + 5.55, h - 3.2, 2);
    pen.outlined(end, solid(Rgba::hex(0x3b3a3c)), INK, 0.8);
  }
  // The hub: a steel boss round the axle, 16.5 units across.
  const V c{w / 2, h / 2};
  pen.outlined(circle(c, 8.0), chrome(c.y - 8, c.y + 8, 82), INK, 1.1);
  pen.lit(circle(c, 6.6), chrome(c.y - 8, c.y + 8, 82), 1.5, 0.5);
  pen.fill(circle(c, 3.0), INK);
  pen.fill(circle(c + V{-0.7, -0.7}, 1.3), STEEL_LIGHT);
}

// ---- gate: the form-gate arch, 304 x 288 px --------------------------------
void gate(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 76 x 72
  Shape outer = unite(rect(3, 22, w - 3, h - 1.5, 2), ellipse({w / 2, 26}, {w / 2 - 3, 24}));
  Shape inner = unite(rect(18, 38, w - 18, h + 4, 1), ellipse({w / 2, 40}, {w / 2 - 18, 12}));
  Shape arch = cut(outer, inner);
  Shade paint = speckled(linear({0, 0}, Rgba::hex(0x5aa79a), {0, h}, Rgba::hex(0x2f6f66)), 0.1, 2, 91);
  pen.outlined(arch, paint, INK, 1.3);
  pen.lit(grown(arch, -1.3), paint, 2.4, 0.45);
  // The lintel plate the painter writes the forms on.
  Shape plate = rect(w / 2 - 24, 7, w / 2 + 24, 23, 3);
  pen.outlined(plate, solid(Rgba::hex(0xfff0c8)), INK, 1.0);
  for (V s : {V{8, h - 8}, V{w - 8, h - 8}, V{8, 34}, V{w - 8, 34}}) screw(pen, s, 2.2, 0.5);
  // Hazard stripes down the inner jambs.
  Shade hazard = [](V p) { return std::fmod(p.x + p.y + 200, 6.0) < 3 ? Rgba::hex(0xf2c14e) : Rgba::hex(0x3a2e27); };
  pen.fill(rect(14.5, 44, 17.5, h - 3), hazard);
  pen.fill(rect(w - 17.5, 44, w - 14.5, h - 3), hazard);
}

// ---- fan housing, 295 x 281 px, with the rotor's hub -----------------------
void fan(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 73.75 x 70.25
  const V c{w / 2, h / 2};
  Shape housing = rect(1.5, 1.5, w - 1.5, h - 1.5, 9);
  Shade paint = speckled(linear({0, 0}, Rgba::hex(0x7fb8c9), {0, h}, Rgba::hex(0x3f7386)), 0.1, 2, 101);
  pen.outlined(housing, paint, INK, 1.3);
  pen.lit(grown(housing, -1.3), paint, 2.6, 0.45);
  // The round duct and its dark throat.
  pen.outlined(circle(c, 30), chrome(c.y - 30, c.y + 30, 102), INK, 1.1);
  pen.fill(circle(c, 26), Rgba::hex(0x1f2426));
  // Grille rings and spokes over the throat.
  for (double r : {9.0, 17.0, 24.5}) pen.fill(band(circle(c, r), 0.9), STEEL.alpha(0.8));
  for (int i = 0; i < 6; ++i) {
    const V d = V{25, 0}.rotated(i * PI / 3 + 0.2);
    pen.fill(capsule(c, c + d, 0.55), STEEL.alpha(0.8));
  }
  // The rotor's hub.
  pen.outlined(circle(c, 5.5), chrome(c.y - 5.5, c.y + 5.5, 103), INK, 1.0);
  pen.fill(circle(c, 1.6), INK);
  for (V s : {V{7, 7}, V{w - 7, 7}, V{w - 7, h - 7}}) screw(pen, s, 2.3, 0.7);
  // The lamp's bezel at the lower left (the painter lights it).
  pen.fill(circle({7, h - 7}, 3.4), INK);
}

// ---- boat: a sailboat, 315 x 305 px; hull at the bottom --------------------
void boat(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 78.75 x 76.25
  auto at = [w, h](double fx, double fy) { return V{fx * w, fy * h}; };
  // Mast and sails above the hull.
  pen.fill(rect(w * 0.5 - 1.1, 3, w * 0.5 + 1.1, h * 0.64, 0.6), INK);
  pen.fill(rect(w * 0.5 - 0.5, 3.5, w * 0.5 + 0.3, h * 0.63, 0.3), Rgba::hex(0xb07a45));
  Shape main_sail = polygon({at(0.47, 0.06), at(0.47, 0.56), at(0.08, 0.56)});
  Shade canvas_cloth = linear(at(0.1, 0.1), Rgba::hex(0xfffaf0), at(0.45, 0.56), Rgba::hex(0xe7dac0));
  pen.outlined(main_sail, canvas_cloth, INK, 1.1);
  for (double f : {0.25, 0.4}) pen.fill(capsule(at(0.47 - (f - 0.06) * 0.78, f), at(0.47, f), 0.35), INK.alpha(0.35));
  Shape jib = polygon({at(0.53, 0.12), at(0.92, 0.56), at(0.53, 0.56)});
  Shade red = linear(at(0.5, 0.1), Rgba::hex(0xe0674a), at(0.9, 0.56), Rgba::hex(0xa9382a));
  pen.outlined(jib, red, INK, 1.1);
  pen.fill(polygon({at(0.5, 0.02), at(0.62, 0.05), at(0.5, 0.08)}), Rgba::hex(0xf2c14e));
  // The hull: its deck line from 0.6 of the height, its near side below the
  // rim curve (0.62 to 0.73 of the height) down to the keel.
  Shape hull = polygon({at(0.0, 0.6), at(0.5, 0.64), at(1.0, 0.58), at(0.9, 0.93), at(0.75, 0.99), at(0.25, 0.99),
                        at(0.1, 0.93)});
  Shade planks = [w, h](V p) {
    Rgba base = Rgba::hex(0x2f6f9a).mix(Rgba::hex(0x1d4767), (p.y / h - 0.6) / 0.4);
    const double stripe = std::fmod(p.y, 4.2);
    return stripe < 0.5 ? base.darker(0.3) : base;
  };
  pen.outlined(hull, planks, INK, 1.3);
  pen.lit(grown(hull, -1.3), planks, 2.2, 0.4);
  // The gunwale: a wooden rail along the deck line, and a white band below it.
  pen.fill(capsule(at(0.02, 0.605), at(0.5, 0.645), 1.3), Rgba::hex(0xd59a5a));
  pen.fill(capsule(at(0.5, 0.645), at(0.98, 0.59), 1.3), Rgba::hex(0xd59a5a));
  pen.fill(polygon({at(0.05, 0.71), at(0.5, 0.745), at(0.95, 0.69), at(0.94, 0.73), at(0.5, 0.785), at(0.06, 0.75)}),
           Rgba::hex(0xfff0d4));
  for (double f : {0.3, 0.5, 0.7}) {
    pen.fill(circle(at(f, 0.84), 2.2), INK);
    pen.fill(circle(at(f, 0.84), 1.4), Rgba::hex(0xbfe3ef));
  }
}

// ---- axe, 336 x 175 px: handle to 179 px, the 157 px head after -------------
void axe(const Pen& pen) {
  const double h = pen.height();  // 84 x 43.75
  const double split = 179 / PX;  // 44.75
  // The handle: a hickory shaft, thicker at the far end, with a wrap.
  Shape handle = polygon({{0.8, h / 2 - 4.6}, {split + 4, h / 2 - 3.4}, {split + 4, h / 2 + 3.4}, {0.8, h / 2 + 5.2}});
  Shade hickory = wood(Rgba::hex(0xe8b777), Rgba::hex(0xa7672f), 1.8, 111);
  pen.outlined(handle, hickory, INK, 1.1);
  pen.lit(grown(handle, -1.1), hickory, 1.6, 0.35);
  for (double x = 4; x < 16; x += 2.4) pen.fill(capsule({x, h / 2 - 4.3}, {x + 1.6, h / 2 + 4.6}, 0.5), Rgba::hex(0x2f2a2c));
  // The head, from the split on: an eye round the handle and a flared blade.
  const double x0 = split + 0.5;
  Shape cheeks = polygon({{x0, h / 2 - 8}, {x0 + 13, h / 2 - 8}, {x0 + 24, 2.5}, {x0 + 30, 1.2}, {x0 + 30, h - 1.2},
                          {x0 + 24, h - 2.5}, {x0 + 13, h / 2 + 8}, {x0, h / 2 + 8}});
  // The bit: a curved cutting edge bulging out to the head's right end.
  Shape bit = intersect(circle({x0 + 10, h / 2}, 28.5), rect(x0 + 24, 1.2, x0 + 39, h - 1.2));
  Shape head = unite(cheeks, bit);
  Shade steel = brushed(linear({x0, 0}, STEEL_DARK, {x0 + 39, 0}, STEEL_LIGHT), 0.14, 112, 1.5708);
  pen.outlined(head, steel, INK, 1.3);
  pen.lit(grown(head, -1.3), steel, 2.2, 0.45);
  // The honed edge along the curve.
  pen.fill(intersect(band(circle({x0 + 10, h / 2}, 27), 2.2), head), STEEL_LIGHT.alpha(0.9));
  pen.fill(rect(x0 + 1.5, h / 2 - 7, x0 + 5, h / 2 + 7, 1), RED);
}

// ---- weight, 217 x 259 px ---------------------------------------------------
void weight(const Pen& pen) {
  const double w = pen.width(), h = pen.height();  // 54.25 x 64.75
  // A cast-iron weight: a ring handle over a flat-topped bell.
  Shape ring = cut(ellipse({w / 2, 15}, {15, 13.5}), ellipse({w / 2, 15}, {9, 8}));
  Shade iron = speckled(linear({0, 0}, Rgba::hex(0x6f7479), {w, h}, Rgba::hex(0x2e3134)), 0.12, 1.2, 121);
  pen.outlined(ring, iron, INK, 1.2);
  Shape bell = polygon({{w / 2 - 15, 23}, {w / 2 + 15, 23}, {w - 2, 46}, {w - 3.5, h - 1.5}, {3.5, h - 1.5}, {2, 46}});
  pen.outlined(bell, iron, INK, 1.3);
  pen.lit(grown(bell, -1.3), iron, 3, 0.5);
  Shape label = rect(w / 2 - 12, 40, w / 2 + 12, 54, 2);
  pen.outlined(label, solid(Rgba::hex(0xf2c14e)), INK, 0.9);
  // "KG" plate marks: three bars.
  for (int i = 0; i < 3; ++i) pen.fill(rect(w / 2 - 7 + 5 * i, 44, w / 2 - 4.5 + 5 * i, 50, 0.5), INK);
}

// ---- the planed wood strip of the rails, 208 x 33 px ------------------------
void wood_strip(const Pen& pen) {
  const double w = pen.width(), h = pen.height();
  Shade grain = wood(Rgba::hex(0xf6d7a4), Rgba::hex(0xc18a55), 1.6, 131);
  pen.fill(rect(-1, -1, w + 1, h + 1), grain);
}

}  // namespace

Picture garage_parts() {
  Picture p;
  p.file = "art/garage-parts.png";
  p.symbol = "GARAGE_PARTS";
  p.comment = "The stock part pictures at their own pixel sizes, and the rails' planed wood strip at (78, 189).";
  // Laid out by hand: the wood strip sits at a fixed place that the rail
  // painter reads, with nothing else over it.
  p.sprites = {
      {"plank", 342, 80, PX, plank, 2, 2},
      {"seesaw", 346, 84, PX, seesaw, 2, 88},
      {"wood", 208, 33, PX, wood_strip, 78, 189, false},
      {"axe", 336, 175, PX, axe, 2, 228},
      {"weight", 217, 259, PX, weight, 2, 407},
      {"domino", 127, 240, PX, domino, 223, 407},
      {"obstacle", 327, 245, PX, toolbox, 352, 2},
      {"finish", 223, 303, PX, finish_icon, 683, 2},
      {"spring", 206, 278, PX, spring_icon, 910, 2},
      {"gate", 304, 288, PX, gate, 352, 310},
      {"fan", 295, 281, PX, fan, 660, 310},
      {"boat", 315, 305, PX, boat, 959, 310},
  };
  return p;
}

}  // namespace cranklet::artgen
