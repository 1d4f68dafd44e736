#pragma once
// Plain descriptions of the collision shapes that the data model hands to a
// run, and the affine frame in which part-local points reach the field. No
// physics engine here: the run turns these into its own shapes.
#include <cmath>
#include <vector>

#include "platform/geometry.hpp"

namespace cranklet {

using geometry::Basis;
using geometry::Polygon;
using geometry::Rect;
using geometry::transformed;

struct CollisionShape {
  enum class Kind {
    convex_polygon,  // a solid convex outline
    closed_chain,    // a hollow outline of segments, the last point back to the first
  };
  Kind kind = Kind::convex_polygon;
  Polygon points;  // in order along the outline, first point not repeated
};

}  // namespace cranklet
