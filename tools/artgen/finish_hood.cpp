// Two single pictures: the finish hopper (its flag and the bowl above the
// rim; the board draws the rim and the spout area over the rest) and the
// material gate's hood, which is also the gate's icon.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;

// The finish's art box is 68 x 64 units at four pixels a unit; part-local
// point (x, y) is art point (x + 34, y + 60). The rim lies at y = -12.8.
V hop(double x, double y) { return {x + 34, y + 60}; }

void hopper(const Pen& pen) {
  // The flag on its mast, left of the mouth.
  pen.fill(rect(hop(-24.2, 0).x, hop(0, -58).y, hop(-22.2, 0).x, hop(0, -14).y, 0.8), INK);
  pen.fill(rect(hop(-23.7, 0).x, hop(0, -57.5).y, hop(-23.0, 0).x, hop(0, -14.5).y, 0.3), Rgba::hex(0xd8c3a0));
  pen.fill(circle(hop(-23.2, -58.4), 1.8), Rgba::hex(0xf2c14e));
  Shape pennant = polygon({hop(-22.2, -56), hop(1, -52.5), hop(-6, -47.5), hop(3, -42), hop(-22.2, -40)});
  Shade check = [](V p) {
    const int a = int(std::floor(p.x / 3.4)) + int(std::floor(p.y / 3.4));
    return (a & 1) ? Rgba::hex(0xfff4d9) : Rgba::hex(0x2f2a2c);
  };
  pen.outlined(pennant, check, INK, 0.9);
  // The bowl: its far wall rises above the rim, lit enamel outside, dark inside.
  Shape bowl = polygon({hop(-31.5, -12.8), hop(-29, -26), hop(-18, -33), hop(18, -33), hop(29, -26), hop(31.5, -12.8),
                        hop(20, 2), hop(-20, 2)});
  Shade enamel = linear(hop(0, -33), Rgba::hex(0xf2b15e), hop(0, 2), Rgba::hex(0xb8682b));
  pen.outlined(bowl, enamel, INK, 1.2);
  pen.lit(grown(bowl, -1.2), enamel, 2.6, 0.45);
  Shape inside = polygon({hop(-27, -14), hop(-25, -24), hop(-16, -29.5), hop(16, -29.5), hop(25, -24), hop(27, -14)});
  pen.fill(inside, linear(hop(0, -29.5), Rgba::hex(0x6b3a22), hop(0, -14), Rgba::hex(0x292329)));
  // Rivets along the far lip and a pressed band round the bowl.
  for (int i = 0; i < 5; ++i) pen.fill(circle(hop(-16 + 8 * i, -31.3), 0.8), Rgba::hex(0xffe0a8));
  pen.fill(band(polygon({hop(-29.5, -10), hop(29.5, -10), hop(18, 0), hop(-18, 0)}), 0.7), INK.alpha(0.5));
  // The spout below the rim.
  Shape spout = rect(hop(-9, 0).x, hop(0, 1).y, hop(9, 0).x, hop(0, 3.6).y, 1.2);
  pen.outlined(spout, chrome(hop(0, 1).y, hop(0, 3.6).y, 141), INK, 0.8);
}

// The hood spans 66 x 19.6 units at five pixels a unit.
void hood(const Pen& pen) {
  const double w = pen.width(), h = pen.height();
  Shape shell = unite(rect(1, 6, w - 1, h - 0.8, 2), ellipse({w / 2, 7.5}, {w / 2 - 6, 6.5}));
  Shade steel = speckled(linear({0, 0}, Rgba::hex(0xd46a4a), {0, h}, Rgba::hex(0x8d3523)), 0.1, 1.5, 151);
  pen.outlined(shell, steel, INK, 0.9);
  pen.lit(grown(shell, -0.9), steel, 1.8, 0.5);
  // Vent slots either side of the plate.
  for (int i = 0; i < 4; ++i) {
    pen.fill(capsule({6 + 2.6 * i, 9.5}, {6 + 2.6 * i, 15.5}, 0.55), INK.alpha(0.8));
    pen.fill(capsule({w - 6 - 2.6 * i, 9.5}, {w - 6 - 2.6 * i, 15.5}, 0.55), INK.alpha(0.8));
  }
  // The brass plate, with the socket window the sample sits in.
  Shape plate = rect(w / 2 - 14, 4.5, w / 2 + 14, 17, 1.6);
  pen.outlined(plate, linear({0, 4}, BRASS.lighter(0.3), {0, 17}, BRASS.darker(0.25)), INK, 0.7);
  pen.fill(circle({w / 2, 10.5}, 5.2), INK.alpha(0.85));
  for (double x : {w / 2 - 11.5, w / 2 + 11.5}) pen.fill(circle({x, 10.7}, 0.9), INK);
  // The lip along the bottom edge.
  pen.fill(rect(1.6, h - 2.6, w - 1.6, h - 1.2, 0.5), Rgba::hex(0x5a2216));
}

}  // namespace

Picture finish_hopper() {
  Picture p;
  p.file = "art/finish-hopper.png";
  p.symbol = "FINISH_HOPPER";
  p.comment = "The finish (68:64), four pixels per unit; its upper 63 %, flag and bowl above the rim, is drawn.";
  p.row_width = 400;
  p.sprites = {{"hopper", 272, 256, 4, hopper}};
  return p;
}

Picture material_gate_hood() {
  Picture p;
  p.file = "art/material-gate-hood.png";
  p.symbol = "MATERIAL_GATE_HOOD";
  p.comment = "The material gate's hood (66:19.6), five pixels per unit; also the gate's icon.";
  p.row_width = 400;
  p.sprites = {{"hood", 330, 98, 5, hood}};
  return p;
}

}  // namespace cranklet::artgen
