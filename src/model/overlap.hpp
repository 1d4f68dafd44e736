#pragma once
// Whether two placed parts overlap on the field: the separating-axis test on
// convex shapes in field units, with a tolerance, so that parts which touch
// or overlap by at most 1.5 units along some axis do not overlap. Level
// validation refuses overlapping solid parts; the build screens and the
// workshop run the same test while parts are dragged, turned, resized or
// dropped, and call the helpers below directly.
//
// Three ways of shaping a part are chosen per pair: compound parts as
// several convex regions (guide rails, boats, obstacles, ball cradles, pan
// balances, cargo dispensers); parts with a custom sprite by its collision
// outline; every other part by its turned footprint rectangle.
#include <array>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "platform/geometry.hpp"
#include "kinds/collision_shape.hpp"

namespace cranklet {

struct BoxLimit {
  geometry::Vec2 axis;  // unit axis of one of the two boxes
  double limit = 0.0;   // the two boxes' combined half extent along it
};
// One entry per axis: the first part's x and y, then the second part's.
using BoxLimits = std::array<BoxLimit, 4>;

struct Projection {
  double min = 0.0;
  double max = 0.0;
};

struct PartOverlap {
  static constexpr double TOLERANCE = 1.5;

  static bool intersects(const PartRecord& first, const PartRecord& second);
  static bool _has_compound_geometry(std::string_view kind);
  // The box test of the two parts where they stand.
  static bool _boxes_overlap(const PartRecord& first, const PartRecord& second);
  // Depends on the two angles and footprints only, so a caller moving one
  // part computes it once and tests each position with _overlaps_box.
  static BoxLimits _box_limits(const PartRecord& first, const PartRecord& second);
  // `offset` runs from the first part's centre to the second's.
  static bool _overlaps_box(geometry::Vec2 offset, const BoxLimits& limits);
  // The part's single polygon in field coordinates.
  static Polygon _world_polygon(const PartRecord& part);
  // The part's convex regions in field coordinates, for every kind.
  static std::vector<Polygon> _world_regions(const PartRecord& part);
  // The part's frame: turned by its angle about its position.
  static Basis _frame(const PartRecord& part);
  static Polygon _transformed(const Polygon& polygon, const Basis& frame);
  // The tolerant separating-axis test of two convex polygons.
  static bool _polygon_overlap(const Polygon& a, const Polygon& b);
  static Projection _projection(const Polygon& polygon, geometry::Vec2 axis);
};

}  // namespace cranklet
