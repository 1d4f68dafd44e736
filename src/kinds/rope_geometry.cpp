/*
 * Works out a rope's hook and its three-point span in closed form, with no iteration. Ends and
 * length go in, and the slack alone decides how far the middle drops.
 */
#include "kinds/rope_geometry.hpp"

#include <cmath>

#include "platform/portable_math.hpp"

namespace cranklet {

geometry::Vec2 RopeGeometry::default_hook(std::string_view kind, double footprint_width, double visual_scale) {
  if (kind == "seesaw") return {footprint_width * 0.5 - 4.0 * visual_scale, 0.0};
  if (kind == "balance_scale") return {66.0 * footprint_width / 184.0, 0.0};
  return {0.0, 0.0};
}

std::array<geometry::Vec2, 3> RopeGeometry::span(geometry::Vec2 start, geometry::Vec2 end, double length) {
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double d = portable::hypot(dx, dy);
  geometry::Vec2 middle{(start.x + end.x) * 0.5, (start.y + end.y) * 0.5};
  if (std::isfinite(d) && std::isfinite(length) && d + 0.001 < length) {
    double ux = 1.0, uy = 0.0;
    if (d > 0.001) {
      ux = dx / d;
      uy = dy / d;
    }
    // The middle lies on the ellipse whose foci are the ends, so both halves add up to length:
    // level ends 6 apart with length 10 sag 4.
    const double a = 2.0 * std::abs(uy) / length;
    const double b = 2.0 * std::abs(ux) / std::sqrt(length * length - d * d);
    const double sag = 1.0 / portable::hypot(a, b);
    if (std::isfinite(sag)) middle.y += sag;
  }
  return {start, middle, end};
}

}  // namespace cranklet
