#pragma once
// The garage look shared by every picture family: ink, steel, paint and
// wood, and the small parts (screws) that recur.
#include "paint.hpp"

namespace cranklet::artgen::garage {

inline const Rgba INK = Rgba::hex(0x392b24);
inline const Rgba STEEL_LIGHT = Rgba::hex(0xe9f0ee);
inline const Rgba STEEL = Rgba::hex(0xaeb9b8);
inline const Rgba STEEL_DARK = Rgba::hex(0x6d7a7c);
inline const Rgba BRASS = Rgba::hex(0xe0b15a);
inline const Rgba RED = Rgba::hex(0xc9452f);
inline const Rgba WOOD_LIGHT = Rgba::hex(0xe2a862);
inline const Rgba WOOD_DARK = Rgba::hex(0xa5622d);

// Polished steel across a band from y0 (top, lit) to y1.
inline Shade chrome(double y0, double y1, std::uint32_t seed) {
  Shade base = [y0, y1](V p) {
    double t = (p.y - y0) / (y1 - y0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // A bright streak a third of the way down, as polished bars show.
    if (t < 0.32) return STEEL_LIGHT.mix(STEEL, t / 0.32 * 0.55);
    return STEEL.mix(STEEL_DARK, (t - 0.32) / 0.68);
  };
  return brushed(base, 0.16, seed);
}

// Matte steel plate, lit from the upper left.
inline Shade plate_steel(V from, V to, std::uint32_t seed) {
  return speckled(linear(from, Rgba::hex(0xc9d1cd), to, Rgba::hex(0x8e9996)), 0.12, 6, seed);
}

// A slotted screw head.
inline void screw(const Pen& pen, V c, double r, double slot_angle, Rgba face = STEEL) {
  pen.fill(circle(c, r), INK);
  pen.lit(circle(c, r * 0.76), radial(c + V{-r * 0.3, -r * 0.3}, r, face.lighter(0.45), face.darker(0.25)), r * 0.35, 0.4);
  V d = V{r * 0.5, 0}.rotated(slot_angle);
  pen.fill(capsule(c - d, c + d, r * 0.12), INK);
}

}  // namespace cranklet::artgen::garage
