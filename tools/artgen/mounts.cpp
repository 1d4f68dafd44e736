// The wall brackets under fixed parts, at their stock pixel sizes. Each is
// stretched to its bracket's size (a tenth or so of these pixels), so the
// drawings are bold: thick ink, big screws, a clear bevel.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double LINE = 13;  // ink width in pixels

// Lays the ink rim, the metal and the bevel of one steel piece. lit() gets the outline shrunk by
// LINE, so the bevel starts where the ink ends, and the same shade, so metal deeper than 22 px
// keeps its colour. y0 and y1 should span the piece, since the gradient stays flat beyond them.
void steel_part(const Pen& pen, const Shape& s, double y0, double y1, std::uint32_t seed) {
  Shade steel = brushed(linear({0, y0}, Rgba::hex(0xd7dedb), {0, y1}, Rgba::hex(0x8b9794)), 0.12, seed);
  pen.outlined(s, steel, INK, LINE);
  pen.lit(grown(s, -LINE), steel, 22, 0.5);
}

void angle(const Pen& pen) {
  Shape arm = rect(6, 6, 365, 112, 26);
  // Growing the web by 14 rounds its corners and lifts its top to 96 - 14 = 82, 30 px inside the
  // arm, which ends at 112. That is more than twice LINE; with less overlap the shrunk arm and web
  // would part and ink would cross the joint.
  Shape web = grown(polygon({{92, 96}, {279, 96}, {222, 297}, {149, 297}}), 14);
  Shape body = cut(unite(arm, web), circle({185.5, 176}, 30));
  steel_part(pen, body, 6, 311, 101);
  // The band straddles the hole's edge, from radius 25 to 35, so the see-through part keeps a
  // radius of 25.
  pen.fill(band(circle({185.5, 176}, 30), 10), INK);
  pen.fill(capsule({40, 100}, {331, 100}, 5), Rgba::hex(0x6d7a7c).alpha(0.7));  // the fold of the sheet
  screw(pen, {66, 56}, 27, 0.7);
  screw(pen, {305, 56}, 27, -0.5);
  screw(pen, {185.5, 252}, 26, 0.2);
}

void upright(const Pen& pen) {
  Shape post = rect(8, 8, 187, 353, 44);
  steel_part(pen, post, 8, 353, 102);
  pen.fill(capsule({97.5, 138}, {97.5, 224}, 15), INK);
  pen.fill(capsule({97.5, 144}, {97.5, 220}, 7), Rgba::hex(0x4b3a33));
  screw(pen, {97.5, 64}, 34, 0.6);
  screw(pen, {97.5, 297}, 34, -0.3);
}

void bar(const Pen& pen) {
  Shape b = rect(8, 12, 441, 125, 42);
  steel_part(pen, b, 12, 125, 103);
  pen.fill(capsule({130, 68.5}, {319, 68.5}, 9), INK.alpha(0.75));
  pen.fill(capsule({130, 76}, {319, 76}, 4), Rgba::hex(0xf3f7f4).alpha(0.6));
  screw(pen, {66, 68.5}, 31, 0.8);
  screw(pen, {383, 68.5}, 31, -0.4);
}

void shelf(const Pen& pen) {
  for (double side : {-1.0, 1.0}) {
    // Mirrors the brace about the middle of the 475 px sprite: v = 96 gives 141.5 on the left and
    // 333.5 on the right.
    auto x = [side](double v) { return 237.5 + side * v; };
    Shape brace = polygon({{x(96), 88}, {x(196), 88}, {x(196), 106}, {x(120), 238}, {x(96), 238}});
    if (side > 0) brace = polygon({{x(96), 88}, {x(96), 238}, {x(120), 238}, {x(196), 106}, {x(196), 88}});
    steel_part(pen, brace, 88, 238, 104 + (side > 0 ? 1 : 0));
    screw(pen, {x(108), 190}, 17, 0.4);
  }
  Shape plank = rect(6, 6, 469, 100, 16);
  Shade w = wood(Rgba::hex(0xe8b06c), Rgba::hex(0xa8642f), 9, 106);
  // Painted after the braces, whose tops start at y 88, so the plank, reaching down to 100, covers
  // their upper ends.
  pen.outlined(plank, w, INK, LINE);
  pen.lit(grown(plank, -LINE), w, 18, 0.35);
  pen.fill(capsule({30, 30}, {445, 30}, 4), Rgba::hex(0xffe2a8).alpha(0.5));
}

void axle(const Pen& pen) {
  Shape plate = rect(8, 40, 409, 264, 38);
  steel_part(pen, plate, 40, 264, 107);
  for (V c : {V{62, 94}, V{355, 94}, V{62, 210}, V{355, 210}}) screw(pen, c, 23, 0.5 + c.x * 0.01);
  const V pivot{208.5, 152};
  Shape boss = circle(pivot, 108);
  Shade dark = brushed(radial(pivot + V{-40, -50}, 190, Rgba::hex(0xd2dad7), Rgba::hex(0x6f7b79)), 0.1, 108);
  pen.outlined(boss, dark, INK, LINE);
  pen.lit(grown(boss, -LINE), dark, 24, 0.55);
  pen.fill(band(circle(pivot, 72), 8), INK.alpha(0.8));
  Shape hub = circle(pivot, 44);
  pen.outlined(hub, radial(pivot + V{-14, -16}, 60, Rgba::hex(0xf2f6f3), Rgba::hex(0x8f9b98)), INK, 10);
  pen.fill(circle(pivot, 17), INK);
  pen.fill(circle(pivot + V{-4, -5}, 6), Rgba::hex(0x9aa5a2));
}

void clamp(const Pen& pen) {
  const V c{232.5, 171};
  // The rectangle ends at the circles' centre line, y 171, which leaves the upper half of a ring
  // 52 px thick.
  Shape arch = intersect(cut(circle(c, 150), circle(c, 98)), rect(0, 0, 465, 171));
  Shape ears = unite(rect(8, 104, 168, 165, 22), rect(297, 104, 457, 165, 22));
  Shape strap = unite(arch, ears);
  steel_part(pen, strap, 20, 165, 109);
  pen.fill(intersect(band(circle(c, 124), 7), rect(0, 0, 465, 112)), Rgba::hex(0xf3f7f4).alpha(0.45));
  screw(pen, {72, 134.5}, 25, 0.7);
  screw(pen, {393, 134.5}, 25, -0.2);
}

Sprite sprite(const char* name, int w, int h, void (*paint)(const Pen&)) { return {name, w, h, 1, paint}; }

}  // namespace

Picture garage_mounts() {
  Picture p;
  p.file = "art/garage-mounts.png";
  p.symbol = "GARAGE_MOUNTS";
  p.comment = "The six wall brackets at their stock pixel sizes; each is stretched to its bracket.";
  p.row_width = 1400;
  // Centre lines in the drawings, such as 185.5 in angle(), are half these widths, so a new size
  // means new coordinates there.
  p.sprites = {
      sprite("angle", 371, 317, angle), sprite("upright", 195, 361, upright), sprite("bar", 449, 137, bar),
      sprite("shelf", 475, 246, shelf), sprite("axle", 417, 304, axle),   sprite("clamp", 465, 173, clamp),
  };
  return p;
}

}  // namespace cranklet::artgen
