#pragma once
// Plain descriptions of the collision shapes that the data model hands to a
// run, and the affine frame in which part-local points reach the field. No
// physics engine here: the run turns these into its own shapes.
#include <cmath>
#include <vector>

#include "platform/geometry.hpp"

namespace cranklet {

using Polygon = std::vector<geometry::Vec2>;

struct CollisionShape {
  enum class Kind {
    convex_polygon,  // a solid convex outline
    closed_chain,    // a hollow outline of segments, the last point back to the first
  };
  Kind kind = Kind::convex_polygon;
  Polygon points;  // in order along the outline, first point not repeated
};

// An axis-aligned rectangle: its top-left corner and its size.
struct Rect {
  geometry::Vec2 position;
  geometry::Vec2 size;
};

// An affine frame: a local point p lands at origin + x_axis * p.x + y_axis * p.y.
struct Basis {
  geometry::Vec2 x_axis{1.0, 0.0};
  geometry::Vec2 y_axis{0.0, 1.0};
  geometry::Vec2 origin{0.0, 0.0};

  // A rotation by `radians` (positive turns +x toward +y) about `origin`.
  static Basis rotation(double radians, geometry::Vec2 at = {0.0, 0.0}) {
    const double c = std::cos(radians), s = std::sin(radians);
    return Basis{{c, s}, {-s, c}, at};
  }
  geometry::Vec2 apply(geometry::Vec2 p) const {
    return {origin.x + x_axis.x * p.x + y_axis.x * p.y, origin.y + x_axis.y * p.x + y_axis.y * p.y};
  }
  // The linear part only (a direction or an offset).
  geometry::Vec2 turn(geometry::Vec2 p) const {
    return {x_axis.x * p.x + y_axis.x * p.y, x_axis.y * p.x + y_axis.y * p.y};
  }
};

inline Polygon transformed(const Polygon& points, const Basis& basis) {
  Polygon out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(basis.apply(p));
  return out;
}

}  // namespace cranklet
