// Arbitrary outlines through the geometry kit: nothing crashes or yields a
// NaN, and a decomposition that succeeds keeps its promises (convex pieces
// of at most 8 points, clockwise on screen, made of the outline's points,
// adding up to its area without overlapping).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/geometry.hpp"

namespace {

using cranklet::geometry::Vec2;
namespace geometry = cranklet::geometry;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "geometry_fuzz: %s\n", what);
  std::abort();
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Vec2 centroid(const std::vector<Vec2>& piece) {
  Vec2 sum;
  for (Vec2 p : piece) sum += p;
  return sum / static_cast<double>(piece.size());
}

// How strictly the promises are checked: `exact` for small whole numbers,
// where every computation is exact; `fractional` for ordinary field
// coordinates; `raw` for arbitrary doubles (subnormals next to 1e140), where
// only safety is promised: no crash, no NaN, pieces of the outline's points.
enum class Mode { exact, fractional, raw };

void check_decomposition(const std::vector<Vec2>& outline, Mode mode) {
  const bool exact = mode == Mode::exact;
  const geometry::Decomposition d = geometry::decompose_convex(outline);
  const geometry::PolygonFault fault = geometry::polygon_fault(outline);
  if (fault != geometry::PolygonFault::none) require(d.fault == fault, "fault disagrees");
  // Only needles thinner than rounding can refuse an outline that is simple.
  if (fault == geometry::PolygonFault::none && !d.ok())
    require(!exact && d.fault == geometry::PolygonFault::self_intersecting, "a simple outline refused");
  if (!d.ok()) {
    require(d.pieces.empty(), "pieces of a refused outline");
    return;
  }
  require(!d.pieces.empty(), "no pieces");
  double total = 0.0;
  for (const auto& piece : d.pieces) {
    require(piece.size() >= 3 && piece.size() <= geometry::MAX_PIECE_VERTICES, "piece size");
    for (Vec2 p : piece) {
      require(finite(p), "a piece point is not finite");
      require(std::find(outline.begin(), outline.end(), p) != outline.end(), "a piece point not of the outline");
    }
    if (mode != Mode::raw) require(geometry::signed_area(piece) > 0.0, "a piece not clockwise on screen");
    if (exact) require(geometry::is_convex(piece), "a piece that is not convex");
    total += geometry::signed_area(piece);
  }
  if (mode == Mode::raw) return;
  // Far from the origin the area of a thin outline is the small difference
  // of large products, so rounding is measured against their size.
  double reach = 1.0;
  for (Vec2 p : outline) reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
  const double area = geometry::area(outline);
  const double tolerance = 1e-9 * std::max(area, reach * reach);
  require(std::abs(total - area) <= tolerance, "pieces do not add up to the area");
  if (!exact) return;
  for (std::size_t i = 0; i < d.pieces.size(); ++i) {
    const Vec2 c = centroid(d.pieces[i]);
    require(geometry::point_in_polygon(outline, c), "a piece outside the outline");
    for (std::size_t j = 0; j < d.pieces.size(); ++j)
      if (j != i) require(!geometry::point_in_polygon(d.pieces[j], c), "two pieces overlap");
  }
  // Same input, same pieces.
  require(geometry::decompose_convex(outline).pieces == d.pieces, "not deterministic");
}

void check_hull(const std::vector<Vec2>& points, Mode mode) {
  const bool exact = mode == Mode::exact;
  const std::vector<Vec2> hull = geometry::convex_hull(points);
  if (hull.empty()) return;
  require(hull.size() >= 3, "hull of fewer than 3 points");
  for (Vec2 p : hull) require(finite(p), "a hull point is not finite");
  if (mode != Mode::raw) require(geometry::signed_area(hull) > 0.0, "hull not clockwise on screen");
  if (!exact) return;
  require(geometry::is_convex(hull), "hull not convex");
  for (Vec2 p : points) require(geometry::point_in_polygon(hull, p), "a point outside its hull");
}

void check_segments(const std::vector<Vec2>& p) {
  if (p.size() < 4) return;
  const auto hit = geometry::segment_intersection(p[0], p[1], p[2], p[3]);
  require(hit.hit() == geometry::segments_intersect(p[2], p[3], p[0], p[1]), "intersection not symmetric");
  if (hit.hit()) require(finite(hit.point) && finite(hit.end), "intersection point not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Mostly small whole numbers, which give many exact degeneracies.
  const Mode mode = data[0] % 4 == 0 ? Mode::raw : data[0] % 4 == 1 ? Mode::fractional : Mode::exact;
  ++data;
  --size;
  std::vector<Vec2> points;
  if (mode == Mode::exact) {
    for (std::size_t i = 0; i + 1 < size && points.size() < 64; i += 2)
      points.push_back({static_cast<double>(static_cast<std::int8_t>(data[i]) % 24),
                        static_cast<double>(static_cast<std::int8_t>(data[i + 1]) % 24)});
  } else if (mode == Mode::fractional) {
    for (std::size_t i = 0; i + 3 < size && points.size() < 64; i += 4) {
      std::int16_t x, y;
      std::memcpy(&x, data + i, 2);
      std::memcpy(&y, data + i + 2, 2);
      points.push_back({x / 37.0, y / 37.0});
    }
  } else {
    for (std::size_t i = 0; i + 16 <= size && points.size() < 64; i += 16) {
      double x, y;
      std::memcpy(&x, data + i, 8);
      std::memcpy(&y, data + i + 8, 8);
      points.push_back({x, y});
    }
  }
  check_decomposition(points, mode);
  check_hull(points, mode);
  check_segments(points);
  (void)geometry::winding(points);
  require(std::isfinite(geometry::signed_area(points)), "area not finite");
  (void)geometry::is_convex(points);
  if (points.size() >= 4) {
    const Vec2 c = geometry::catmull_rom(points[0], points[1], points[2], points[3], 0.5);
    if (mode != Mode::raw) require(finite(c), "spline point not finite");
  }
  return 0;
}
