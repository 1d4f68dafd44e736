// The field's own pictures: the peg-board wall behind a garage level and
// the tutorial pointer's hand.
//
// The wall is painted for the standard 480 x 768 field. Its band just above
// the split row 815 repeats with the peg pitch of 86.6 pixels (every colour
// there is a function of x and of y modulo the pitch), so a taller field
// repeats that band as often as it needs; the top rail and the skirting
// board lie outside it.
#include <cmath>

#include "atlas.hpp"

namespace cranklet::artgen {

namespace {

constexpr double PI = 3.14159265358979;
constexpr int WALL_W = 991;
constexpr int WALL_H = 1586;
constexpr double SPLIT = 815;
constexpr double PITCH = 86.6;
constexpr double COLUMN = PITCH;  // eleven pegs across, centred
const Rgba INK = Rgba::hex(0x38241d);

// Noise that repeats every pitch down the wall: sampled on a circle in y.
double periodic_noise(double x, double y, double scale, std::uint32_t seed) {
  const double a = 2 * PI * y / PITCH;
  const double r = PITCH / (2 * PI) / scale;
  return fbm(x / scale, r * std::cos(a) + 31.7, seed, 3) * 0.7 + fbm(x / scale + 11.3, r * std::sin(a), seed + 7, 3) * 0.3;
}

Shade hardboard() {
  return [](V p) {
    const Rgba base = Rgba::hex(0xc0905c);
    // Fibres run across; the edges of the wall sit a little in shade.
    const double grain = periodic_noise(p.x * 0.25, p.y, 6, 901) - 0.5;
    const double speck = periodic_noise(p.x, p.y, 1.6, 902) - 0.5;
    const double edge = std::min(p.x, WALL_W - p.x) / 120.0;
    Rgba c = grain > 0 ? base.lighter(grain * 0.12) : base.darker(-grain * 0.14);
    c = speck > 0 ? c.lighter(speck * 0.1) : c.darker(-speck * 0.12);
    if (edge < 1) c = c.darker(0.14 * (1 - edge) * (1 - edge));
    return c;
  };
}

void peg_hole(const Pen& pen, V c) {
  // The hole's far rim catches the light, its near side falls into shadow.
  pen.fill(circle(c + V{1.4, 2.2}, 8.6), Rgba::hex(0xe2b984).alpha(0.75));
  pen.fill(circle(c, 8.2), Rgba::hex(0x6a4128));
  pen.fill(circle(c + V{-0.8, -1.2}, 6.4), radial(c + V{-1.5, -2}, 7, Rgba::hex(0x24140c), Rgba::hex(0x3d2516)));
}

void wall(const Pen& pen) {
  pen.fill(rect(0, 0, WALL_W, WALL_H), hardboard());
  // Holes on the pitch grid, rows at SPLIT + k * PITCH for every k.
  const int first = int(std::floor(-SPLIT / PITCH));
  for (int k = first; SPLIT + k * PITCH < WALL_H + PITCH; ++k) {
    const double y = SPLIT + k * PITCH;
    for (int i = 0; i < 11; ++i) peg_hole(pen, {WALL_W / 2.0 + (i - 5) * COLUMN, y});
  }
  // The top rail and its shadow, above the repeating band.
  pen.fill(rect(0, 0, WALL_W, 96), linear({0, 60}, Rgba::hex(0x2b170d, 0.4), {0, 96}, Rgba::hex(0x2b170d, 0)));
  Shade rail = wood(Rgba::hex(0xd49a5a), Rgba::hex(0x9a6132), 38, 903);
  pen.outlined(rect(-8, -8, WALL_W + 8, 58, 6), rail, INK, 4);
  pen.lit(rect(-8, -8, WALL_W + 8, 54, 6), rail, 8, 0.35);
  for (double x : {40.0, WALL_W / 2.0, WALL_W - 40.0}) {
    pen.fill(circle({x, 30}, 9), INK);
    pen.fill(circle({x, 30}, 7), radial({x - 2, 28}, 8, Rgba::hex(0xf1dcb0), Rgba::hex(0xa9895e)));
    pen.fill(capsule({x - 4, 32}, {x + 4, 28}, 1.3), INK);
  }
  // The skirting board, below the split's last rows.
  pen.fill(rect(0, 1440, WALL_W, 1490), linear({0, 1440}, Rgba::hex(0x2b170d, 0), {0, 1490}, Rgba::hex(0x2b170d, 0.42)));
  Shade skirting = wood(Rgba::hex(0xb8783f), Rgba::hex(0x7d4a24), 44, 904);
  pen.outlined(rect(-8, 1486, WALL_W + 8, WALL_H + 8, 4), skirting, INK, 4);
  pen.lit(rect(-8, 1490, WALL_W + 8, WALL_H + 8, 4), skirting, 10, 0.3);
}

// The hand, finger down, drawn in picture pixels; the region is 643 x 995
// at (250, 162) and the fingertip at (264.5, 984) of it.
void pointer_hand(const Pen& pen) {
  const Rgba skin = Rgba::hex(0xf6c796);
  const Rgba skin_dark = Rgba::hex(0xd99563);
  const double line = 13;
  Shade flesh = linear({480, 0}, skin, {900, 0}, skin_dark);
  // Sleeve and cuff at the top of the region.
  Shade sleeve = linear({0, 170}, Rgba::hex(0x5f9c91), {0, 420}, Rgba::hex(0x3f6f67));
  pen.shadow(rect(548, 200, 880, 470, 70), Rgba::hex(0x2b170d, 0.25), 24);
  pen.outlined(rect(530, 176, 870, 430, 60), sleeve, INK, line);
  pen.outlined(rect(510, 380, 884, 470, 36), linear({0, 380}, Rgba::hex(0xfff2c8), {0, 470}, Rgba::hex(0xe6cf9c)), INK, line);
  // The fist: palm, three curled fingers, then the pointing finger and the thumb over them.
  Shape palm = rect(470, 440, 860, 800, 120);
  pen.outlined(palm, flesh, INK, line);
  const V curls[3] = {{640, 770}, {735, 750}, {815, 715}};
  const double radii[3] = {74, 68, 58};
  for (int i = 2; i >= 0; --i) {
    pen.outlined(circle(curls[i], radii[i]), flesh, INK, line);
    pen.fill(capsule(curls[i] + V{-radii[i] * 0.45, radii[i] * 0.35}, curls[i] + V{radii[i] * 0.2, radii[i] * 0.55}, 4),
             skin_dark.darker(0.2));
  }
  const V tip{514.5, 1146};
  const double finger_r = 64;
  Shape finger = capsule({tip.x, 600}, {tip.x, tip.y - finger_r}, finger_r);
  pen.outlined(finger, linear({tip.x - finger_r, 0}, skin.lighter(0.1), {tip.x + finger_r, 0}, skin_dark), INK, line);
  pen.fill(rect(tip.x - 36, tip.y - 128, tip.x + 36, tip.y - 30, 30), Rgba::hex(0xffe3d0));
  pen.fill(band(rect(tip.x - 36, tip.y - 128, tip.x + 36, tip.y - 30, 30), 6), Rgba::hex(0xd99563));
  for (double y : {840.0, 900.0}) pen.fill(capsule({tip.x - 30, y}, {tip.x + 26, y + 4}, 4), skin_dark.darker(0.25));
  Shape thumb = capsule({845, 520}, {640, 640}, 56);
  pen.outlined(thumb, flesh, INK, line);
  pen.fill(capsule({700, 602}, {760, 570}, 4), skin_dark.darker(0.25));
}

}  // namespace

Picture garage_wall() {
  Picture p;
  p.file = "art/garage.png";
  p.symbol = "GARAGE_WALL";
  p.comment = "The peg-board wall for the standard field; the band above row 815 repeats every 86.6 rows.";
  p.whole = true;
  p.reduce = 1;
  p.sprites = {{"wall", WALL_W, WALL_H, 1, wall}};
  p.marks = {{"wall", 0, 0, WALL_W, WALL_H}};
  return p;
}

Picture tutorial_pointer() {
  Picture p;
  p.file = "art/tutorial-pointer.png";
  p.symbol = "TUTORIAL_POINTER";
  p.comment = "The pointing hand, finger down; the fingertip at (264.5, 984) of its region.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"hand", 893, 1157, 1, pointer_hand}};
  p.marks = {{"hand", 250, 162, 643, 995}};
  return p;
}

}  // namespace cranklet::artgen
