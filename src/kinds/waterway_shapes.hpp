#pragma once
// The sailboat's hull shapes and picture box, shared by the catalog, the
// overlap test and the run's waterway.
#include <vector>

#include "kinds/collision_shape.hpp"

namespace cranklet {

struct WaterwayShapes {
  // Hull and sail picture box around the hull's origin.
  static constexpr Rect BOAT_ART{{-23.0, -35.0}, {46.0, 47.0}};
  // The liquid surface relative to the tray's centre.
  static constexpr double WATERLINE_Y = -6.0;
  // Half the hull's width at deck height.
  static constexpr double HULL_HALF_WIDTH = 21.0;

  // The hull as three convex polygons (deck, starboard side, port side) in
  // the hull's own frame, every point multiplied by `scale`.
  static std::vector<Polygon> hull_shapes(geometry::Vec2 scale);
};

}  // namespace cranklet
