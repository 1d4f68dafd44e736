// The cargo dispenser's housing, also the kind's icon: a hopper with a round
// window (the board shows the cargo sample in it), a flange to the wall, the
// chute below and a bezel where the painter lights the lamp.
#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PX = 4;

// Art units are part units moved by (32, 27): the housing spans 64 x 54.
V at(double x, double y) { return {x + 32, y + 27}; }

void housing(const Pen& pen) {
  // The flange across the wall, behind the body.
  Shape flange = rect(at(-31.6, -9).x, at(0, -9).y, at(31.6, 0).x, at(0, 3).y, 2.2);
  pen.outlined(flange, plate_steel(at(0, -9), at(0, 3), 301), INK, 1.0);
  pen.lit(grown(flange, -1.0), plate_steel(at(0, -9), at(0, 3), 301), 1.5, 0.4);
  screw(pen, at(-28.2, -3), 1.9, 0.5);
  screw(pen, at(28.2, -3), 1.9, -0.6);
  // The chute walls and the dark throat between them.
  pen.fill(polygon({at(-16.5, 9.5), at(15.5, 9.5), at(15.5, 18), at(-16.5, 18)}),
           linear(at(0, 9.5), Rgba::hex(0x1f1a1c), at(0, 18), Rgba::hex(0x1f1a1c).alpha(0)));
  Shape left = polygon({at(-22, 9.5), at(-16.5, 9.5), at(-16.5, 25), at(-18, 25)});
  Shape right = polygon({at(15.5, 9.5), at(21, 9.5), at(17, 25), at(15.5, 25)});
  for (const Shape& wall : {left, right}) pen.outlined(wall, chrome(at(0, 9.5).y, at(0, 25).y, 302), INK, 0.9);
  // The hopper body, painted.
  Shape body = rect(at(-22, 0).x, at(0, -27).y + 0.4, at(21, 0).x, at(0, 10.2).y, 4.2);
  Shade paint = speckled(linear(at(0, -27), Rgba::hex(0x53a79a), at(0, 10), Rgba::hex(0x2f6f66)), 0.12, 1.6, 303);
  pen.outlined(body, paint, INK, 1.1);
  pen.lit(grown(body, -1.1), paint, 2.2, 0.45);
  // The intake lip on top, and a hazard band along the bottom.
  pen.outlined(rect(at(-19, 0).x, at(0, -26.4).y, at(18, 0).x, at(0, -22.4).y, 1.6), chrome(at(0, -26.4).y, at(0, -22.4).y, 304), INK, 0.8);
  Shape stripe_band = rect(at(-20.6, 0).x, at(0, 3.2).y, at(19.6, 0).x, at(0, 8.6).y, 1.2);
  Shade hazard = [](V p) {
    double s = std::fmod(p.x + p.y + 100, 5.0);
    return s < 2.5 ? Rgba::hex(0xf2c14e) : Rgba::hex(0x3a2e27);
  };
  pen.fill(grown(stripe_band, 0.7), INK);
  pen.fill(stripe_band, hazard);
  // The window for the sample: a steel bezel round dark glass.
  const V w = at(-0.5, -8);
  pen.fill(circle(w + V{0.5, 0.9}, 10.6), INK.alpha(0.3));
  pen.outlined(circle(w, 10.4), chrome(w.y - 10.4, w.y + 10.4, 305), INK, 0.9);
  pen.fill(circle(w, 8.2), INK);
  pen.fill(circle(w, 7.5), radial(w + V{-2, -2.5}, 10, Rgba::hex(0x50676a), Rgba::hex(0x223033)));
  pen.fill(intersect(band(circle(w, 5.9), 1.1), rect(w.x - 8, w.y - 8, w.x - 1, w.y - 1)), Rgba::hex(0xffffff).alpha(0.45));
  // Rivets on the body.
  for (V r : {at(-18.6, -18.5), at(17.6, -18.5), at(-18.6, -0.5), at(17.6, -0.5)}) {
    pen.fill(circle(r, 1.25), INK);
    pen.fill(circle(r - V{0.3, 0.35}, 0.7), Rgba::hex(0xcfe9e2));
  }
  // The lamp's bezel (the painter lights the lamp in it) and the wire socket.
  const V lamp = at(15, 5.5);
  pen.fill(circle(lamp, 3.9), INK);
  pen.fill(circle(lamp, 3.3), chrome(lamp.y - 3.3, lamp.y + 3.3, 306));
  const V socket = at(-24, 8.8);
  pen.outlined(rect(socket.x - 1.5, at(0, 3).y - 0.5, socket.x + 3.5, socket.y + 1, 1), plate_steel(socket, socket + V{0, 4}, 307), INK, 0.8);
  pen.fill(circle(socket, 2.6), INK);
  pen.fill(circle(socket, 1.8), radial(socket + V{-0.5, -0.6}, 2.4, Rgba::hex(0xffe1a0), Rgba::hex(0xb9822f)));
  pen.fill(circle(socket, 0.7), INK);
}

}  // namespace

Picture garage_dispenser() {
  Picture p;
  p.file = "art/garage-dispenser.png";
  p.symbol = "GARAGE_DISPENSER";
  p.comment = "The cargo dispenser's housing (64:54), four pixels per unit; also the kind's icon.";
  p.sprites = {{"housing", int(64 * PX), int(54 * PX), PX, housing}};
  return p;
}

}  // namespace cranklet::artgen
