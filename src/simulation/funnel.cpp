/*
 * Derives a funnel's mouth, outlet and cargo filter from its part record, and tests whether a move
 * enters the mouth. The mouth and outlet are in part space, and spawn_point takes the outlet to
 * the world through basis. The points given to crossing must share the frame of its opening.
 */
#include "simulation/funnel.hpp"

#include <algorithm>
#include <cmath>

#include "model/catalog.hpp"

namespace cranklet {

physics::Transform Funnel::basis(const PartRecord& part) {
  return physics::Transform{Catalog::position(part), Catalog::angle_radians(part)};
}

geometry::Vec2 Funnel::mouth(const PartRecord& part) {
  const Polygon outline = Catalog::collision_polygon(part);
  if (outline.empty()) {
    const double scale = Catalog::visual_scale(part);
    return {HALF_OPENING * scale, LIP_Y * scale};
  }
  double left = outline.front().x, right = left, top = outline.front().y, bottom = top;
  for (const auto& p : outline) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // x is a half width and y a height: an outline from -50 to 50 across and -40 to 60 down gives
  // (42, -16).
  return {(right - left) * 0.42, top + (bottom - top) * 0.24};
}

geometry::Vec2 Funnel::outlet(const PartRecord& part) {
  return Catalog::anchor(part, "outlet", INLET_EXIT * Catalog::visual_scale(part));
}

geometry::Vec2 Funnel::spawn_point(const PartRecord& part) { return basis(part).apply(outlet(part)); }

bool Funnel::accepts(const PartRecord& part, std::string_view shape, std::string_view material) {
  const std::string form = json::string_or(part.settings(), "form", "any");
  const std::string wanted = json::string_or(part.settings(), "material", "any");
  return (form == "any" || form == shape) && (wanted == "any" || wanted == material);
}

std::optional<geometry::Vec2> Funnel::crossing(geometry::Vec2 before, geometry::Vec2 after,
                                               geometry::Vec2 opening, double radius) {
  // Only downward moves count, and the strict first test keeps the divisor below above zero.
  if (!(before.y < opening.y) || !(after.y >= opening.y)) return std::nullopt;
  const double t = (opening.y - before.y) / (after.y - before.y);
  const geometry::Vec2 hit{before.x + (after.x - before.x) * t, opening.y};
  // An opening of 42 and a radius of 20 leave 31 either side of the centre; a body too large for
  // the opening is refused.
  const double clearance = opening.x - 0.55 * radius;
  if (!(clearance > 0.0) || std::abs(hit.x) > clearance) return std::nullopt;
  return hit;
}

}  // namespace cranklet
