#pragma once
// Plane geometry shared by every layer: field units, y growing downward.
// Pure C++ with no engine types, so the data model and the simulation can
// use it headless.
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/portable_math.hpp"

namespace cranklet::geometry {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(double k) { x *= k; y *= k; return *this; }
  constexpr Vec2& operator/=(double k) { x /= k; y /= k; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
  // z of the 3D cross product: positive when o lies clockwise of this on
  // screen (y down), counter-clockwise in y-up maths.
  constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
  constexpr double length_squared() const { return x * x + y * y; }
  double length() const { return portable::hypot(x, y); }
  // The unit vector of the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    const double l = length();
    return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // Turned by `radians` (positive turns +x toward +y, clockwise on screen).
  Vec2 rotated(double radians) const {
    const double c = portable::cos(radians), s = portable::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  // The vector turned a quarter toward +y: (x, y) -> (-y, x).
  constexpr Vec2 perpendicular() const { return {-y, x}; }
};

constexpr Vec2 operator*(double k, Vec2 v) { return v * k; }

constexpr double dot(Vec2 a, Vec2 b) { return a.dot(b); }
constexpr double cross(Vec2 a, Vec2 b) { return a.cross(b); }
inline double distance(Vec2 a, Vec2 b) { return (a - b).length(); }
constexpr Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }

// ---- Polygons ----
//
// A polygon is its points in order along the outline, the first point not
// repeated at the end. With y growing downward, a positive signed area means
// the outline runs clockwise on screen (it would be counter-clockwise in y-up
// maths); that is also the winding the physics engine expects of a convex
// shape, so every polygon this kit builds (hulls, pieces) is made that way.

// Coordinates beyond this size are refused like NaN: products of two of them
// (areas, turns) would no longer be finite. Field units never come near it.
inline constexpr double MAX_COORDINATE = 1e150;

// Why a polygon was refused. Checked in this order.
enum class PolygonFault {
  none,
  too_few_points,     // fewer than 3 points
  not_finite,         // a coordinate is NaN, infinite or beyond MAX_COORDINATE
  repeated_point,     // two points are equal (a repeated closing point too)
  collinear,          // every point lies on one line: no area
  self_intersecting,  // two edges cross or touch, or the outline doubles back;
                      // edges closer than 1e-9 of the outline's extent touch, and
                      // a turn back within a sine of 1e-8 doubles back, since
                      // rounding cannot tell those from the real thing
};

// A short English name for logs and tests ("too_few_points", ...).
std::string_view fault_name(PolygonFault fault);

// Shoelace area, positive for an outline that runs clockwise on screen.
// 0 for fewer than 3 points or a coordinate that is not finite (below, "not
// finite" always includes beyond MAX_COORDINATE).
double signed_area(std::span<const Vec2> polygon);
inline double area(std::span<const Vec2> polygon) { return std::abs(signed_area(polygon)); }

enum class Winding {
  clockwise,          // on screen (y down): positive signed area
  counter_clockwise,  // on screen: negative signed area
  none,               // no area, or not a polygon
};
Winding winding(std::span<const Vec2> polygon);

// Why the outline is not a simple polygon with area, or none.
PolygonFault polygon_fault(std::span<const Vec2> polygon);
inline bool is_simple(std::span<const Vec2> polygon) { return polygon_fault(polygon) == PolygonFault::none; }

// A strictly convex outline of either winding: at least 3 finite points,
// every turn (the cross product of one edge and the next) of one sign and
// larger than min_turn in magnitude (so no repeated points and no three
// consecutive points on a line), and the outline goes round exactly once (a
// star through every second corner of a pentagon is refused).
bool is_convex(std::span<const Vec2> polygon, double min_turn = 0.0);

// The convex hull, clockwise on screen, starting at the point of least x (then
// least y), without points on its edges and without a repeated closing point.
// Empty when the points span no area (fewer than 3 distinct, all on one line)
// or one is not finite.
std::vector<Vec2> convex_hull(std::span<const Vec2> points);

// Whether p lies inside the polygon or on its outline (even-odd rule for an
// outline that crosses itself). False for fewer than 3 points or a
// non-finite p.
bool point_in_polygon(std::span<const Vec2> polygon, Vec2 p);

// Where segments a-b and c-d meet: nowhere, at one point, or along a shared
// stretch from `point` to `end` (collinear overlap, in the direction of a-b).
// A segment whose ends coincide is treated as a point. Segments with a
// coordinate that is not finite meet nowhere.
struct SegmentHit {
  enum class Kind { none, point, overlap };
  Kind kind = Kind::none;
  Vec2 point;
  Vec2 end;  // the far end of an overlap; equals point otherwise
  bool hit() const { return kind != Kind::none; }
};
SegmentHit segment_intersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
// True when the segments share at least one point (touching counts).
bool segments_intersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

// The physics engine's limit of vertices in one convex shape.
inline constexpr std::size_t MAX_PIECE_VERTICES = 8;

struct Decomposition {
  std::vector<std::vector<Vec2>> pieces;  // each convex, clockwise on screen
  PolygonFault fault = PolygonFault::none;
  bool ok() const { return fault == PolygonFault::none; }
};

// Cuts a simple polygon (either winding) into convex pieces of at most
// max_vertices points (at least 3) that cover it exactly, without overlap.
// Points where the outline runs straight on are dropped first; every other
// point of every piece is one of the input points. The same input always
// gives the same pieces in the same order. A polygon that is already convex
// and small enough comes back as one piece. Refused (no pieces, a fault) for
// the faults of polygon_fault, and as self_intersecting for an outline of
// needles so thin (a sine below 1e-8) that no cut leaves pieces with width;
// outlines of whole numbers of field units never are.
Decomposition decompose_convex(std::span<const Vec2> polygon, std::size_t max_vertices = MAX_PIECE_VERTICES);

// ---- Curves ----

// The uniform Catmull-Rom spline between p1 (t = 0) and p2 (t = 1), with p0
// and p3 as the neighbours that set its tangents. t is held within 0..1.
Vec2 catmull_rom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t);

// Samples the spline through every station: for each segment from station i
// to i + 1 (neighbours station max(i - 1, 0) and min(i + 2, last)) the points
// at t = k / samples_per_segment for k = 0 .. samples_per_segment - 1, then
// the last station. 11 stations at 5 samples give 51 points.
std::vector<Vec2> catmull_rom_path(std::span<const Vec2> stations, int samples_per_segment);

// The cubic Bezier curve from p0 (t = 0) to p3 (t = 1) with control points p1
// and p2. t is held within 0..1.
Vec2 cubic_bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t);

// An outline: points in order, the first not repeated at the end.
using Polygon = std::vector<Vec2>;

// An axis-aligned rectangle: its top-left corner and its size.
struct Rect {
  Vec2 position;
  Vec2 size;
};

// An affine frame: a local point p lands at origin + x_axis * p.x + y_axis * p.y.
struct Basis {
  Vec2 x_axis{1.0, 0.0};
  Vec2 y_axis{0.0, 1.0};
  Vec2 origin{0.0, 0.0};

  // A rotation by `radians` (positive turns +x toward +y) about `origin`.
  static Basis rotation(double radians, Vec2 at = {0.0, 0.0}) {
    const double c = portable::cos(radians), s = portable::sin(radians);
    return Basis{{c, s}, {-s, c}, at};
  }
  Vec2 apply(Vec2 p) const {
    return {origin.x + x_axis.x * p.x + y_axis.x * p.y, origin.y + x_axis.y * p.x + y_axis.y * p.y};
  }
  // The linear part only (a direction or an offset).
  Vec2 turn(Vec2 p) const {
    return {x_axis.x * p.x + y_axis.x * p.y, x_axis.y * p.x + y_axis.y * p.y};
  }
};

inline Polygon transformed(const Polygon& points, const Basis& basis) {
  Polygon out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(basis.apply(p));
  return out;
}

}  // namespace cranklet::geometry
