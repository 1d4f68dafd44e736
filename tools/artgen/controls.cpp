// The electric controls: the pressure switch released and pressed (drawn in
// the same frame, so they swap in place) and the timer, which leaves a
// display window below its middle for the seconds the painter writes.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PX = 4;  // pixels per part unit
constexpr double PI = 3.14159265358979;

// Switch art units: 42 x 26, the part's footprint 36 x 14 at (3, 3).
void pressure_switch(const Pen& pen, bool pressed) {
  // Base flange with its screws, then the housing.
  Shape flange = rect(0.8, 20, 41.2, 25.4, 1.6);
  pen.outlined(flange, plate_steel({0, 20}, {0, 25.4}, 201), INK, 0.9);
  screw(pen, {4.6, 22.7}, 1.6, 0.6);
  screw(pen, {37.4, 22.7}, 1.6, -0.4);
  const double plate_top = pressed ? 6.6 : 2.4;
  // The plunger posts show while the plate is up.
  if (!pressed) {
    for (double x : {11.0, 31.0}) pen.outlined(rect(x - 1.6, 7, x + 1.6, 12, 0.6), chrome(7, 12, 202), INK, 0.6);
  }
  Shape housing = rect(4, 10.5, 38, 21.5, 2.2);
  Shade teal = speckled(linear({0, 10.5}, Rgba::hex(0x5f8f88), {0, 21.5}, Rgba::hex(0x35554f)), 0.1, 1.5, 203);
  pen.outlined(housing, teal, INK, 0.9);
  pen.lit(grown(housing, -0.9), teal, 1.4, 0.4);
  // The indicator lamp.
  const V lamp{21, 16.2};
  pen.fill(circle(lamp, 2.5), INK);
  if (pressed) {
    pen.fill(circle(lamp, 4.6), Rgba::hex(0xd6ff8a).alpha(0.25));
    pen.fill(circle(lamp, 1.8), radial(lamp + V{-0.5, -0.6}, 2.2, Rgba::hex(0xf4ffd2), Rgba::hex(0x8fd64a)));
  } else {
    pen.fill(circle(lamp, 1.8), radial(lamp + V{-0.5, -0.6}, 2.2, Rgba::hex(0x9b5a4a), Rgba::hex(0x55261d)));
  }
  for (double x : {9.0, 33.0}) pen.fill(capsule({x, 13.4}, {x, 18.8}, 0.55), Rgba::hex(0x24403b));
  // The pressure plate with its tread.
  Shape plate = rect(5, plate_top, 37, plate_top + 5.4, 1.8);
  Shade red = linear({0, plate_top}, Rgba::hex(0xf2704f), {0, plate_top + 5.4}, Rgba::hex(0xb8392a));
  pen.outlined(plate, red, INK, 0.9);
  pen.lit(grown(plate, -0.9), red, 1.2, 0.45);
  for (int i = 0; i < 7; ++i) {
    double x = 9 + i * 4;
    pen.fill(capsule({x, plate_top + 1.7}, {x, plate_top + 3.6}, 0.45), Rgba::hex(0x8f2a1f).alpha(0.8));
  }
}

// Timer art units: 40 x 34; the number's baseline is at y 27.2, centred on x 20.
void timer(const Pen& pen) {
  // Stop button and bell on top.
  pen.outlined(rect(16.5, 0.6, 23.5, 4.8, 1.2), chrome(0.6, 4.8, 211), INK, 0.8);
  Shape body = rect(2, 3.6, 38, 33.4, 4.5);
  Shade ochre = speckled(linear({0, 3.6}, Rgba::hex(0xf0b64f), {0, 33.4}, Rgba::hex(0xbf7a2a)), 0.1, 1.6, 212);
  pen.outlined(body, ochre, INK, 1.0);
  pen.lit(grown(body, -1.0), ochre, 1.8, 0.4);
  // The dial.
  const V c{20, 10.6};
  pen.fill(circle(c, 6.6), INK);
  pen.fill(circle(c, 5.7), radial(c + V{-1.5, -1.8}, 7, Rgba::hex(0xfffaf0), Rgba::hex(0xe8dcc2)));
  for (int i = 0; i < 12; ++i) {
    V d = V{0, -1}.rotated(i * PI / 6);
    double inner = i % 3 == 0 ? 3.7 : 4.4;
    pen.fill(capsule(c + d * inner, c + d * 5.0, i % 3 == 0 ? 0.38 : 0.25), INK);
  }
  pen.fill(polygon({c, c + V{0, -4.6}.rotated(0.7) + V{0.6, 0}, c + V{0, -4.6}.rotated(0.7) - V{0.3, 0.4}}), Rgba::hex(0xc9452f));
  pen.fill(capsule(c, c + V{0, -4.6}.rotated(0.7), 0.4), Rgba::hex(0xc9452f));
  pen.fill(capsule(c, c + V{3.1, 0}.rotated(-0.4), 0.45), INK);
  pen.fill(circle(c, 0.9), INK);
  // The display window the painter writes the seconds in.
  Shape window = rect(9, 18.2, 31, 31, 1.6);
  pen.fill(grown(window, 0.9), INK);
  pen.fill(window, linear({0, 18.2}, Rgba::hex(0xe3f4cf), {0, 31}, Rgba::hex(0xb9d9a4)));
  pen.fill(rect(10.2, 19.2, 29.8, 20.4, 0.5), Rgba::hex(0xffffff).alpha(0.55));
  for (double x : {4.8, 35.2}) screw(pen, {x, 30.6}, 1.35, 0.6);
  for (double x : {4.8, 35.2}) screw(pen, {x, 7.2}, 1.35, -0.3);
}

}  // namespace

Picture garage_controls() {
  Picture p;
  p.file = "art/garage-controls.png";
  p.symbol = "GARAGE_CONTROLS";
  p.comment = "The pressure switch released and pressed (one size, 42:26) and the timer (40:34), four pixels per unit.";
  p.row_width = 520;
  const int sw = int(42 * PX), sh = int(26 * PX);
  p.sprites = {
      {"switch_off", sw, sh, PX, [](const Pen& pen) { pressure_switch(pen, false); }},
      {"switch_on", sw, sh, PX, [](const Pen& pen) { pressure_switch(pen, true); }},
      {"timer", int(40 * PX), int(34 * PX), PX, timer},
  };
  return p;
}

}  // namespace cranklet::artgen
