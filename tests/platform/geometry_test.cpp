/*
 * Runs the polygon, segment and curve functions over tables of outlines with known answers, then
 * over seeded random ones. The outlines declared first are shared by several tests, so moving one
 * point can change more than one expected result. Since y points down, a positive signed area
 * means clockwise on screen, and hulls and pieces are expected that way round. Decompositions are
 * mostly judged by broken_promise, which checks shape, area and sampled points instead of a fixed
 * list of pieces; it relies on is_convex, signed_area and point_in_polygon, which have their own
 * tables here.
 */
#include "platform/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace cranklet::geometry {
namespace {

using Outline = std::vector<Vec2>;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left.
const Outline kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Takes a copy, so the shared constant passed in stays as it is while the result has the opposite
// winding.
Outline reversed(Outline o) {
  std::reverse(o.begin(), o.end());
  return o;
}

// The angle grows from +x toward +y, which is clockwise on screen with y down, so the signed area
// is positive.
Outline regular(int n, double radius, Vec2 centre = {}) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    o.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return o;
}

// Outlines that obstacle models and level authors draw.
const Outline kHammer{{-43, -4}, {18, -4}, {18, -23}, {39, -23}, {43, -17},
                      {40, 7},   {43, 23}, {34, 23},  {28, 10},  {-43, 8}};
const Outline kWrench{{-45, -10}, {-36, -14}, {-35, -6}, {-27, -5}, {-24, -10}, {-29, -14}, {-19, -13},
                      {-12, -5},  {27, -5},   {33, -10}, {42, -10}, {45, -3},   {45, 4},    {40, 10},
                      {32, 10},   {26, 5},    {-12, 5},  {-19, 14}, {-33, 14},  {-42, 8},   {-45, 1}};
const Outline kScrewdriver{{-50, -6}, {-45, -10}, {-19, -10}, {-12, -5}, {-12, -3}, {45, -3}, {50, 0},
                           {45, 3},   {-12, 3},   {-12, 5},   {-19, 10}, {-45, 10}, {-50, 6}};
const Outline kSaw{{-56, -18}, {-32, -21}, {-19, -13}, {47, -12}, {56, -5},
                   {56, 3},    {-24, 18},  {-40, 21},  {-51, 14}, {-56, 2}};
// Area 7: an arm of 4 by 1 and one of 1 by 3. The point {1, 1} is its one inward corner, enough to
// make it not convex.
const Outline kEll{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
// A comb: a spine along the top with five teeth hanging down.
const Outline kComb{{0, 0},  {11, 0}, {11, 6},  {10, 6}, {10, 2}, {9, 2}, {9, 6}, {8, 6}, {8, 2},
                    {7, 2},  {7, 6},  {6, 6},   {6, 2},  {5, 2},  {5, 6}, {4, 6}, {4, 2}, {3, 2},
                    {3, 6},  {2, 6},  {2, 2},   {1, 2},  {1, 6},  {0, 6}};

// The division is done in floating point on purpose: each coordinate is rounded by itself, which
// moves points slightly off the line they share on paper.
Outline scaled(std::initializer_list<Vec2> points, double divisor) {
  Outline o;
  for (Vec2 p : points) o.push_back(p / divisor);
  return o;
}

// Outlines that are degenerate in exact arithmetic but not after rounding:
// points on the line y = x - 1, divided by 37 so that no coordinate is exact.
// Two edges run along that line a rounding error apart ...
const Outline kHairApart =
    scaled({{0, 11}, {1547, 1546}, {522, 521}, {1545, -31224}, {520, 519}, {1543, 1542}, {518, 518}, {258, 258}}, 37);
// ... and here the outline runs out along it and back.
const Outline kNeedle = scaled(
    {{0, 11}, {1547, 2566}, {522, 521}, {1545, 1544}, {520, 519}, {1606, 1542}, {518, 517}, {1541, 1028}, {14595, 0}}, 37);

// Points alternate between the two radii, starting with an outer tip on the +x axis, so six tips
// give twelve points. The angle step is half of that between tips.
Outline star(int tips, double outer, double inner) {
  Outline o;
  for (int i = 0; i < 2 * tips; ++i) {
    const double a = std::numbers::pi * i / tips;
    o.push_back(Vec2{std::cos(a), std::sin(a)} * (i % 2 ? inner : outer));
  }
  return o;
}

TEST(GeometryVec2, Arithmetic) {
  constexpr Vec2 a{3, 4}, b{1, -2};
  // These checks run while compiling, so the operators must stay constexpr; a wrong result stops
  // the build instead of failing the test.
  static_assert(a + b == Vec2{4, 2});
  static_assert(a - b == Vec2{2, 6});
  static_assert(a * 2.0 == Vec2{6, 8} && 2.0 * a == Vec2{6, 8});
  static_assert(-a == Vec2{-3, -4});
  static_assert(dot(a, b) == -5.0 && cross(a, b) == -10.0);
  static_assert(Vec2{1, 0}.perpendicular() == Vec2{0, 1});  // a quarter turn toward +y
  EXPECT_DOUBLE_EQ(a.length(), 5.0);
  // The zero vector has no direction and must come back as zero, not as the NaN that dividing by
  // its length would give.
  EXPECT_EQ(Vec2{}.normalized(), Vec2{});
  EXPECT_DOUBLE_EQ(a.normalized().length(), 1.0);
  const Vec2 r = Vec2{1, 0}.rotated(std::numbers::pi / 2);
  // The cosine of the nearest double to a quarter turn is a tiny number and not zero, hence a
  // tolerance here.
  EXPECT_NEAR(r.x, 0.0, 1e-15);
  EXPECT_NEAR(r.y, 1.0, 1e-15);
  EXPECT_EQ(lerp(Vec2{0, 0}, Vec2{10, -10}, 0.25), (Vec2{2.5, -2.5}));
}

TEST(GeometryPolygon, SignedAreaAndWinding) {
  struct Case {
    const char* name;
    Outline points;
    double area;
    Winding winding;
  };
  // The far square guards against summing raw products: near 1e18 doubles lie 128 apart, so an
  // area of 4 would be lost unless coordinates are first taken relative to a nearby point.
  // Outlines with too few points or with coordinates that are not finite give zero and no winding,
  // never NaN.
  const Case cases[] = {
      {"clockwise on screen", kSquare, 100, Winding::clockwise},
      {"counter-clockwise on screen", reversed(kSquare), -100, Winding::counter_clockwise},
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6, Winding::clockwise},
      {"far from the origin", {{1e9, 1e9}, {1e9 + 2, 1e9}, {1e9 + 2, 1e9 + 2}, {1e9, 1e9 + 2}}, 4, Winding::clockwise},
      {"ell", kEll, 7, Winding::clockwise},
      {"two points", {{0, 0}, {1, 1}}, 0, Winding::none},
      {"empty", {}, 0, Winding::none},
      {"on one line", {{0, 0}, {1, 1}, {2, 2}}, 0, Winding::none},
      {"not a number", {{0, 0}, {kNan, 0}, {0, 1}}, 0, Winding::none},
      {"infinite", {{0, 0}, {kInf, 0}, {0, 1}}, 0, Winding::none},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(signed_area(c.points), c.area) << c.name;
    EXPECT_DOUBLE_EQ(area(c.points), std::abs(c.area)) << c.name;
    EXPECT_EQ(winding(c.points), c.winding) << c.name;
  }
}

TEST(GeometryPolygon, FaultsOfAnOutline) {
  struct Case {
    const char* name;
    Outline points;
    PolygonFault fault;
  };
  // Where an outline has several faults, the table also fixes which one is named: points on one
  // line are collinear even though their edges overlap. The closing edge is implied, so repeating
  // the first point at the end is a repeated neighbour. A straight point on an edge is no fault,
  // but an edge that turns back on itself is. The pinched outline keeps a gap of 1e-7, which must
  // still count as apart.
  const Case cases[] = {
      {"square", kSquare, PolygonFault::none},
      {"reversed square", reversed(kSquare), PolygonFault::none},
      {"hammer", kHammer, PolygonFault::none},
      {"comb", kComb, PolygonFault::none},
      {"straight point on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, PolygonFault::none},
      {"empty", {}, PolygonFault::too_few_points},
      {"two points", {{0, 0}, {1, 0}}, PolygonFault::too_few_points},
      {"not a number", {{0, 0}, {1, 0}, {1, kNan}}, PolygonFault::not_finite},
      {"infinite", {{0, 0}, {1, 0}, {-kInf, 1}}, PolygonFault::not_finite},
      {"too large to square", {{0, 0}, {1e200, 0}, {1e200, 1e200}}, PolygonFault::not_finite},
      {"repeated closing point", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, PolygonFault::repeated_point},
      {"repeated neighbour", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, PolygonFault::repeated_point},
      {"three in a line", {{0, 0}, {1, 1}, {3, 3}}, PolygonFault::collinear},
      {"five in a line", {{0, 0}, {4, 0}, {1, 0}, {3, 0}, {2, 0}}, PolygonFault::collinear},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, PolygonFault::self_intersecting},
      {"pentagram", {{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}}, PolygonFault::self_intersecting},
      {"spike back along an edge", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, PolygonFault::self_intersecting},
      {"vertex touching an edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, PolygonFault::self_intersecting},
      {"edges along one line a rounding error apart", kHairApart, PolygonFault::self_intersecting},
      {"a needle out and back along one line", kNeedle, PolygonFault::self_intersecting},
      {"pinched but apart", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2.0000001}}, PolygonFault::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(polygon_fault(c.points), c.fault)
        << c.name << ": " << fault_name(polygon_fault(c.points)) << " instead of " << fault_name(c.fault);
    // is_simple must agree with polygon_fault on every row, so code may use either as the gate.
    EXPECT_EQ(is_simple(c.points), c.fault == PolygonFault::none) << c.name;
  }
}

TEST(GeometryPolygon, Convexity) {
  struct Case {
    const char* name;
    Outline points;
    bool convex;
  };
  // Convex is meant strictly: a straight or repeated point is enough to refuse. The pentagram
  // turns the same way at each point but goes round twice, so looking at the signs of the turns
  // alone would accept it.
  const Case cases[] = {
      {"square", kSquare, true},
      {"reversed square", reversed(kSquare), true},
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true},
      {"regular 20-gon", regular(20, 15), true},
      {"ell", kEll, false},
      {"three points on one line", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"repeated point", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"pentagram, every turn of one sign", {{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}}, false},
      {"two points", {{0, 0}, {1, 0}}, false},
      {"not a number", {{0, 0}, {1, 0}, {kNan, 1}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_convex(c.points), c.convex) << c.name;
  // A limit on the turn refuses an outline that is nearly straight at a point.
  const Outline nearly_straight{{0, 0}, {5, -0.000001}, {10, 0}, {10, 10}, {0, 10}};
  // The second point sticks out by a millionth, a bend of about 4e-7 radians. That passes without
  // a limit, in both windings, and fails once a limit of 0.00005 is given.
  EXPECT_TRUE(is_convex(nearly_straight));
  EXPECT_TRUE(is_convex(reversed(nearly_straight)));
  EXPECT_FALSE(is_convex(nearly_straight, 0.00005));
}

TEST(GeometryPolygon, ConvexHull) {
  struct Case {
    const char* name;
    Outline points;
    Outline hull;
  };
  // Expected hulls are compared point by point, so the starting point and direction are part of
  // the contract, and the corners must be the input's own values. Points inside or along an edge
  // are left out. Input with no area, or with a coordinate that is not finite or is too large,
  // gives an empty hull.
  const Case cases[] = {
      {"square with inner and edge points",
       {{5, 5}, {10, 10}, {0, 0}, {5, 0}, {10, 0}, {0, 10}, {2, 3}, {0, 5}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"reversed square", reversed(kSquare), kSquare},
      {"repeats kept once", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {0, 3}, {0, 0}}, {{0, 0}, {4, 0}, {0, 3}}},
      {"starts at least x, then least y", {{3, 1}, {1, 2}, {1, -2}, {-1, 0}}, {{-1, 0}, {1, -2}, {3, 1}, {1, 2}}},
      {"on one line", {{0, 0}, {1, 1}, {2, 2}, {5, 5}}, {}},
      {"one point many times", {{1, 1}, {1, 1}, {1, 1}}, {}},
      {"two points", {{0, 0}, {1, 0}}, {}},
      {"empty", {}, {}},
      {"not a number", {{0, 0}, {4, 0}, {0, 3}, {kNan, 1}}, {}},
      {"too large", {{0, 0}, {4, 0}, {0, 3}, {-1e151, 1}}, {}},
  };
  for (const Case& c : cases) {
    const Outline hull = convex_hull(c.points);
    EXPECT_EQ(hull, c.hull) << c.name;
    // An empty hull is a valid answer for the degenerate rows, but has no area or winding to
    // check.
    if (!hull.empty()) {
      EXPECT_GT(signed_area(hull), 0.0) << c.name;
      EXPECT_TRUE(is_convex(hull)) << c.name;
    }
  }
  // Every input point lies in the hull of a wild outline.
  const Outline hull = convex_hull(kWrench);
  EXPECT_TRUE(is_convex(hull));
  // This holds for the hull's own corners as well, because points on the boundary count as inside.
  for (Vec2 p : kWrench) EXPECT_TRUE(point_in_polygon(hull, p));
}

TEST(GeometryPolygon, PointInPolygon) {
  struct Case {
    const char* name;
    // A reference, so the outlines must outlive the table; that is why the triangle and the
    // reversed square are named variables.
    const Outline& polygon;
    Vec2 p;
    bool inside;
  };
  const Outline tri{{0, 0}, {4, 0}, {0, 4}};
  const Outline cw_square = reversed(kSquare);
  // The boundary belongs to the polygon. The rows level with a corner matter because a sideways
  // ray from such a point meets a vertex or runs along an edge, where careless counting of
  // crossings gives the wrong side.
  const Case cases[] = {
      {"centre", kSquare, {5, 5}, true},
      {"centre of the reversed outline", cw_square, {5, 5}, true},
      {"outside", kSquare, {11, 5}, false},
      {"on an edge", kSquare, {10, 5}, true},
      {"on a corner", kSquare, {0, 0}, true},
      {"level with a corner, outside", kSquare, {-1, 0}, false},
      {"level with a corner, inside", tri, {1, 0}, true},
      {"in the ell's notch", kEll, {3, 3}, false},
      {"in the ell's arm", kEll, {0.5, 3}, true},
      {"between two comb teeth", kComb, {1.5, 4}, false},
      {"in a comb tooth", kComb, {2.5, 4}, true},
      {"not a number", kSquare, {kNan, 5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(point_in_polygon(c.polygon, c.p), c.inside) << c.name;
  // With fewer than three points nothing is inside, not even one of the outline's own points.
  EXPECT_FALSE(point_in_polygon(Outline{{0, 0}, {1, 1}}, {0, 0}));
}

TEST(GeometrySegments, Intersections) {
  using K = SegmentHit::Kind;
  struct Case {
    const char* name;
    Vec2 a, b, c, d;
    K kind;
    // A single hit has the same value in both fields; for an overlap they are the two ends of the
    // shared stretch.
    Vec2 point, end;
  };
  // An overlap is given in the direction from a to b, whatever the direction of the other segment:
  // with a at {4, 0} and b at {0, 0} it runs from {4, 0} to {2, 0}. Collinear segments that share
  // just one end count as a point, and a segment of zero length acts as a point.
  const Case cases[] = {
      {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, K::point, {5, 5}, {5, 5}},
      {"touching at an end", {0, 0}, {5, 5}, {5, 5}, {10, 0}, K::point, {5, 5}, {5, 5}},
      {"T junction", {0, 0}, {10, 0}, {5, -5}, {5, 0}, K::point, {5, 0}, {5, 0}},
      {"apart", {0, 0}, {4, 4}, {0, 10}, {10, 0}, K::none, {}, {}},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, K::none, {}, {}},
      {"one line, apart", {0, 0}, {2, 0}, {3, 0}, {5, 0}, K::none, {}, {}},
      {"one line, end to end", {0, 0}, {3, 0}, {3, 0}, {5, 0}, K::point, {3, 0}, {3, 0}},
      {"one line, overlapping", {0, 0}, {4, 0}, {2, 0}, {6, 0}, K::overlap, {2, 0}, {4, 0}},
      {"overlap follows a to b", {4, 0}, {0, 0}, {2, 0}, {6, 0}, K::overlap, {4, 0}, {2, 0}},
      {"one inside the other, vertical", {0, 0}, {0, 10}, {0, 7}, {0, 3}, K::overlap, {0, 3}, {0, 7}},
      {"a point on a segment", {2, 2}, {2, 2}, {0, 0}, {4, 4}, K::point, {2, 2}, {2, 2}},
      {"a point off a segment", {2, 3}, {2, 3}, {0, 0}, {4, 4}, K::none, {}, {}},
      {"not a number", {0, 0}, {kNan, 10}, {0, 10}, {10, 0}, K::none, {}, {}},
      // Products of such coordinates overflow; the answer is no hit, not NaN.
      {"too large", {0, 0}, {-4e274, 1e-300}, {-4e274, -4e274}, {1e-314, 1e-300}, K::none, {}, {}},
  };
  for (const Case& c : cases) {
    const SegmentHit hit = segment_intersection(c.a, c.b, c.c, c.d);
    EXPECT_EQ(hit.kind, c.kind) << c.name;
    EXPECT_EQ(segments_intersect(c.a, c.b, c.c, c.d), c.kind != K::none) << c.name;
    // Without a hit the coordinates are not checked, so callers should look at the kind first.
    if (c.kind != K::none) {
      EXPECT_NEAR(hit.point.x, c.point.x, 1e-12) << c.name;
      EXPECT_NEAR(hit.point.y, c.point.y, 1e-12) << c.name;
      EXPECT_NEAR(hit.end.x, c.end.x, 1e-12) << c.name;
      EXPECT_NEAR(hit.end.y, c.end.y, 1e-12) << c.name;
    }
  }
}

// Checks everything a decomposition promises and returns a description of
// the first broken promise, or "".
std::string broken_promise(const Outline& polygon, const Decomposition& d, std::size_t max_vertices = 8) {
  // A refusal is itself a broken promise here, so this helper is for outlines that are expected to
  // be accepted.
  if (!d.ok()) return std::string("refused: ") + std::string(fault_name(d.fault));
  if (d.pieces.empty()) return "no pieces";
  double total = 0.0;
  // Reading the first point needs a polygon that is not empty; the two returns above are passed
  // only by an accepted outline with pieces.
  double min_x = polygon[0].x, max_x = min_x, min_y = polygon[0].y, max_y = min_y;
  for (Vec2 p : polygon) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  for (const Outline& piece : d.pieces) {
    if (piece.size() < 3 || piece.size() > max_vertices) return "a piece of " + std::to_string(piece.size()) + " points";
    if (!is_convex(piece)) return "a piece that is not convex";
    // Written as a negated comparison so that a NaN area fails too.
    if (!(signed_area(piece) > 0.0)) return "a piece not clockwise on screen";
    // Exact equality is intended: pieces may only reuse points of the outline. New or recomputed
    // points could leave hairline gaps between neighbouring pieces.
    for (Vec2 p : piece)
      if (std::find(polygon.begin(), polygon.end(), p) == polygon.end()) return "a piece point not of the outline";
    total += signed_area(piece);
  }
  // The tolerance grows with the area but never drops below 1e-9, so a tiny outline is not held to
  // less than rounding allows.
  if (std::abs(total - area(polygon)) > 1e-9 * std::max(1.0, area(polygon))) return "pieces do not add up to the area";
  // Sample points off every grid line: inside the outline means inside
  // exactly one piece, outside means in none.
  const int steps = 25;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      // The odd offsets keep samples away from likely edges and cuts. A point on a cut shared by
      // two pieces would be inside both, since the boundary counts as inside, and would be
      // reported wrongly.
      const Vec2 p{min_x + (max_x - min_x) * (i + 0.37139) / steps, min_y + (max_y - min_y) * (j + 0.61803) / steps};
      int count = 0;
      for (const Outline& piece : d.pieces) count += point_in_polygon(piece, p);
      // This finds what the area sum cannot: an overlap and a gap of equal size cancel in the
      // total, but a sample in one is counted twice and in the other not at all.
      if (count != (point_in_polygon(polygon, p) ? 1 : 0))
        return "point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") in " + std::to_string(count) +
               " pieces";
    }
  }
  return "";
}

TEST(GeometryDecomposition, DrawnOutlines) {
  struct Case {
    const char* name;
    Outline polygon;
    std::size_t pieces;  // 0: any count
  };
  // The counts follow from the default limit of eight points. A piece of eight points covers six
  // triangles, and an outline of n points has n - 2: the octagon fits in one piece, the 9-gon with
  // 7 triangles needs two, and the 20-gon with 18 needs three. Concave shapes other than the ell
  // leave the count open, so a different but valid split does not fail.
  const Case cases[] = {
      {"square", kSquare, 1},
      {"reversed square", reversed(kSquare), 1},
      {"regular octagon", regular(8, 10), 1},
      {"regular 9-gon", regular(9, 10), 2},
      {"regular 20-gon", regular(20, 10), 3},
      {"ell", kEll, 2},
      {"hammer", kHammer, 0},
      {"wrench", kWrench, 0},
      {"screwdriver", kScrewdriver, 0},
      {"saw", kSaw, 0},
      {"comb", kComb, 0},
      {"six-pointed star", star(6, 10, 4), 0},
      {"reversed star", reversed(star(7, 10, 3)), 0},
      {"straight points dropped", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, 1},
  };
  for (const Case& c : cases) {
    const Decomposition d = decompose_convex(c.polygon);
    EXPECT_EQ(broken_promise(c.polygon, d), "") << c.name;
    if (c.pieces) {
      EXPECT_EQ(d.pieces.size(), c.pieces) << c.name;
    }
  }
  // The straight points do not reach the piece.
  const Decomposition flat = decompose_convex(Outline{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}});
  // Must stop here on failure, because the next line reads the first piece.
  ASSERT_EQ(flat.pieces.size(), 1u);
  // Of the six points, {5, 0} and {10, 5} lie on straight edges; keeping either would make the
  // piece fail the strict convexity test.
  EXPECT_EQ(flat.pieces[0].size(), 4u);
}

TEST(GeometryDecomposition, NeverFillsANotchAtTheEdgeOfRounding) {
  // Found by fuzzing: a notch of 0.03 units beside a spike 800 units long.
  // The pieces once covered the notch (their areas summed 12 units more
  // than the outline's); now they tile it exactly or the outline is refused.
  const Outline o = {{256 / 37.0, 2816 / 37.0},  {2566 / 37.0, 1538 / 37.0}, {2314 / 37.0, -30462 / 37.0},
                     {1 / 37.0, 0},               {0, -1 / 37.0},            {-1 / 37.0, -1 / 37.0},
                     {1279 / 37.0, 1280 / 37.0},  {513 / 37.0, 256 / 37.0},  {1541 / 37.0, 1536 / 37.0}};
  // Passing polygon_fault does not guarantee a decomposition: the split may still refuse this
  // outline, so callers have to check ok() even after this test.
  ASSERT_EQ(polygon_fault(o), PolygonFault::none);
  const Decomposition d = decompose_convex(o);
  // Both outcomes are accepted. On refusal the pieces must be empty, so that a caller cannot pick
  // up a partial result.
  if (!d.ok()) {
    EXPECT_EQ(d.fault, PolygonFault::self_intersecting);
    EXPECT_TRUE(d.pieces.empty());
    return;
  }
  double total = 0.0;
  for (const auto& piece : d.pieces) total += signed_area(piece);
  EXPECT_NEAR(total, area(o), 1e-6);
}

TEST(GeometryDecomposition, VertexLimit) {
  const Outline ring = regular(30, 20);
  // The limit is passed to the checker as well, which would otherwise allow eight points a piece.
  // At a limit of three the 30-gon can only be cut into triangles, 28 of them.
  for (std::size_t limit : {3u, 4u, 5u, 8u}) {
    const Decomposition d = decompose_convex(ring, limit);
    EXPECT_EQ(broken_promise(ring, d, limit), "") << limit;
  }
  // A limit below a triangle still gives triangles.
  const Decomposition d = decompose_convex(kEll, 0);
  // The checker gets 3 and not 0, since no piece can have fewer points than a triangle.
  EXPECT_EQ(broken_promise(kEll, d, 3), "");
}

TEST(GeometryDecomposition, SameInputSamePieces) {
  for (const Outline& polygon : {kWrench, kComb, kSaw, star(9, 12, 5)}) {
    const Decomposition first = decompose_convex(polygon);
    const Decomposition again = decompose_convex(polygon);
    // Compares the order of the pieces and of the points within them, not just the shapes, so the
    // algorithm must not depend on anything that varies between calls.
    EXPECT_EQ(first.pieces, again.pieces);
    // The winding of the input does not change the answer.
    EXPECT_EQ(decompose_convex(reversed(polygon)).pieces, first.pieces);
  }
}

TEST(GeometryDecomposition, DegenerateInputIsRefused) {
  struct Case {
    const char* name;
    Outline polygon;
    PolygonFault fault;
  };
  // The same faults as polygon_fault names are expected, which lets a caller report the reason
  // straight from the decomposition.
  const Case cases[] = {
      {"empty", {}, PolygonFault::too_few_points},
      {"two points", {{0, 0}, {3, 4}}, PolygonFault::too_few_points},
      {"not a number", {{0, 0}, {10, 0}, {kNan, kNan}, {0, 10}}, PolygonFault::not_finite},
      {"repeated closing point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, PolygonFault::repeated_point},
      {"all on one line", {{0, 0}, {1, 2}, {2, 4}, {3, 6}}, PolygonFault::collinear},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, PolygonFault::self_intersecting},
      {"pentagram", {{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}}, PolygonFault::self_intersecting},
      {"spike", {{0, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 10}}, PolygonFault::self_intersecting},
      {"edges a rounding error apart", kHairApart, PolygonFault::self_intersecting},
      {"needle", kNeedle, PolygonFault::self_intersecting},
  };
  for (const Case& c : cases) {
    const Decomposition d = decompose_convex(c.polygon);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_EQ(d.fault, c.fault) << c.name << ": " << fault_name(d.fault);
    EXPECT_TRUE(d.pieces.empty()) << c.name;
  }
}

// Random simple outlines: star-shaped ones (points at sorted angles around a
// centre) and ragged ones, from a fixed seed so a failure repeats.
TEST(GeometryDecomposition, RandomOutlinesKeepEveryPromise) {
  // The generator gives the same sequence everywhere, but distributions may differ between
  // standard libraries, so a failing round number is sure to repeat only with the same library.
  std::mt19937 rng(20260101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 60; ++round) {
    // Between 3 and 42 points, since the distribution stays below 1.
    const int n = 3 + static_cast<int>(unit(rng) * 40);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(unit(rng) * 2.0 * std::numbers::pi);
    // Joining points in order of angle keeps the edges in separate sectors around the centre, so
    // they cannot cross unless a gap between neighbours exceeds half a turn.
    std::sort(angles.begin(), angles.end());
    Outline polygon;
    const bool integer = round % 3 == 0;  // grid points give exact straight runs
    for (double a : angles) {
      const double r = 5.0 + unit(rng) * 45.0;
      Vec2 p{std::cos(a) * r, std::sin(a) * r};
      if (integer) p = {std::round(p.x), std::round(p.y)};
      polygon.push_back(p);
    }
    // Rounding to whole numbers can make neighbours equal, and a gap of over half a turn can let
    // the closing edge cross others. Such outlines are outside the promise and skipped.
    if (polygon_fault(polygon) != PolygonFault::none) continue;  // rounding may fold it
    const Decomposition d = decompose_convex(polygon);
    ASSERT_EQ(broken_promise(polygon, d), "") << "round " << round;
  }
}

TEST(GeometryCurves, CatmullRom) {
  const Vec2 p0{0, 0}, p1{1, 2}, p2{3, 3}, p3{4, 0};
  // Exact equality at both ends, so that neighbouring curve segments meet without a gap.
  EXPECT_EQ(catmull_rom(p0, p1, p2, p3, 0.0), p1);
  EXPECT_EQ(catmull_rom(p0, p1, p2, p3, 1.0), p2);
  EXPECT_EQ(catmull_rom(p0, p1, p2, p3, -1.0), p1);  // held within 0..1
  EXPECT_EQ(catmull_rom(p0, p1, p2, p3, 7.0), p2);
  // Evenly spaced stations on a line give even steps along it.
  const Vec2 mid = catmull_rom({0, 0}, {1, 1}, {2, 2}, {3, 3}, 0.25);
  EXPECT_DOUBLE_EQ(mid.x, 1.25);
  EXPECT_DOUBLE_EQ(mid.y, 1.25);
  // The tangent at p1 is half of p2 - p0.
  const Vec2 t = (catmull_rom(p0, p1, p2, p3, 1e-6) - p1) / 1e-6;
  // Half of p2 - p0 is (3 - 0) / 2 = 1.5 on both axes. The slope is taken over a step of 1e-6, so
  // the tolerance leaves room for the curve's own bend.
  EXPECT_NEAR(t.x, 1.5, 1e-4);
  EXPECT_NEAR(t.y, 1.5, 1e-4);
}

TEST(GeometryCurves, CatmullRomPath) {
  Outline stations;
  for (int i = 0; i <= 10; ++i) stations.push_back({std::sin(i * 0.7) * 30.0, i * 17.0});
  const Outline path = catmull_rom_path(stations, 5);
  // Ten segments of five samples make 50 points, and the last station adds one.
  ASSERT_EQ(path.size(), 51u);
  // Station k sits at index 5k unchanged, so a caller can find the stations again in the path.
  for (std::size_t k = 0; k < stations.size(); ++k) EXPECT_EQ(path[k * 5], stations[k]) << k;
  // The first segment's missing neighbour is the first station itself.
  EXPECT_EQ(path[2], catmull_rom(stations[0], stations[0], stations[1], stations[2], 0.4));
  // Index 47 is 9 * 5 + 2, two fifths into the last segment; there the last station is used twice
  // in place of the missing neighbour.
  EXPECT_EQ(path[47], catmull_rom(stations[8], stations[9], stations[10], stations[10], 0.4));
  EXPECT_TRUE(catmull_rom_path({}, 5).empty());
  EXPECT_EQ(catmull_rom_path(Outline{{2, 3}}, 5), (Outline{{2, 3}}));
  EXPECT_EQ(catmull_rom_path(Outline{{0, 0}, {1, 0}}, 0).size(), 2u);  // at least one sample a segment
}

TEST(GeometryCurves, CubicBezier) {
  const Vec2 p0{6, -47}, p1{28, -56}, p2{44, -32}, p3{64, -37};
  EXPECT_EQ(cubic_bezier(p0, p1, p2, p3, 0.0), p0);
  EXPECT_EQ(cubic_bezier(p0, p1, p2, p3, 1.0), p3);
  const Vec2 half = cubic_bezier(p0, p1, p2, p3, 0.5);
  // At the middle the four points weigh 1, 3, 3 and 1 eighths: x is (6 + 84 + 132 + 64) / 8 =
  // 35.75 and y is -43.5.
  EXPECT_DOUBLE_EQ(half.x, (6 + 3 * 28 + 3 * 44 + 64) / 8.0);
  EXPECT_DOUBLE_EQ(half.y, (-47 - 3 * 56 - 3 * 32 - 37) / 8.0);
  // A parameter above one is held at the end point, so the curve is not extended past p3.
  EXPECT_EQ(cubic_bezier(p0, p1, p2, p3, 2.0), p3);
}

}  // namespace
}  // namespace cranklet::geometry
