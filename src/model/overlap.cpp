/*
 * Decides whether two placed parts overlap by more than the tolerance. A pair with a compound part
 * is flattened into convex regions and tested region by region, a pair with a custom sprite is
 * tested as two polygons, and all other pairs use a cheaper test of two turned boxes. All three
 * look for one axis along which the parts overlap by no more than the tolerance, and finding one
 * settles the answer as apart.
 */
#include "model/overlap.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "kinds/cargo_dispenser_shapes.hpp"
#include "kinds/rigging_definition.hpp"
#include "kinds/waterway_shapes.hpp"
#include "platform/portable_math.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

// An edge this short has no direction to test along.
constexpr double MIN_EDGE_SQUARED = 1e-18;

// Starts inside out, so the first point sets both corners. Bounds that never get a point stay at
// infinities that bounds_apart reports as apart from everything, so a part without regions
// overlaps nothing.
struct Bounds {
  Vec2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  Vec2 hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

// The x and y axes are separating axes like any other: two regions whose
// bounds overlap by at most the tolerance along one of them cannot overlap
// by more along every edge normal, since the least overlap of two convex
// shapes over all directions lies along an edge normal. So this early out
// never changes the answer.
bool bounds_apart(const Bounds& a, const Bounds& b) {
  const double t = PartOverlap::TOLERANCE;
  // Reaching in by exactly the tolerance still counts as apart: a right side at 10 against a left
  // side at 8.5 gives 10 <= 8.5 + 1.5.
  return a.hi.x <= b.lo.x + t || b.hi.x <= a.lo.x + t || a.hi.y <= b.lo.y + t || b.hi.y <= a.lo.y + t;
}

Projection project(std::span<const Vec2> polygon, Vec2 axis) {
  Projection p{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (auto v : polygon) {
    const double d = v.dot(axis);
    p.min = std::min(p.min, d);
    p.max = std::max(p.max, d);
  }
  return p;
}

// Takes the test axes from one polygon's edges but projects both polygons on them. The first axis
// that separates them ends the search.
bool apart_along_edges(std::span<const Vec2> edges_of, std::span<const Vec2> a, std::span<const Vec2> b) {
  const std::size_t n = edges_of.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 edge = edges_of[(i + 1) % n] - edges_of[i];
    if (edge.length_squared() < MIN_EDGE_SQUARED) continue;
    // The axis must have unit length, or the projections would not be in field units and the
    // tolerance would change with the edge's length.
    const Vec2 axis = edge.perpendicular().normalized();
    const Projection pa = project(a, axis);
    const Projection pb = project(b, axis);
    if (pa.max <= pb.min + PartOverlap::TOLERANCE || pb.max <= pa.min + PartOverlap::TOLERANCE) return true;
  }
  return false;
}

bool spans_overlap(std::span<const Vec2> a, std::span<const Vec2> b) {
  if (a.empty() || b.empty()) return false;
  // Both polygons must supply axes, since the only separating direction may be normal to an edge
  // of either one. The answer holds for convex polygons only.
  return !apart_along_edges(a, a, b) && !apart_along_edges(b, a, b);
}

// A part's regions in one block of points, so that a rail's hundred quads
// cost no allocation each.
struct FlatRegions {
  std::vector<Vec2> points;
  std::vector<std::size_t> starts;  // region i is points[starts[i] .. starts[i + 1])
  std::vector<Bounds> bounds;
  // Encloses every closed region, so one comparison can dismiss a whole part.
  Bounds all;

  std::size_t size() const { return bounds.size(); }
  std::span<const Vec2> region(std::size_t i) const {
    // The last region has no following start and runs to the end of the points.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : points.size();
    return std::span<const Vec2>(points).subspan(starts[i], end - starts[i]);
  }
  // Call after pushing the region's start and then its points; it reads from the last start to the
  // end of the points and widens the overall bounds.
  void close_region() {
    Bounds b;
    for (std::size_t k = starts.back(); k < points.size(); ++k) {
      b.lo = {std::min(b.lo.x, points[k].x), std::min(b.lo.y, points[k].y)};
      b.hi = {std::max(b.hi.x, points[k].x), std::max(b.hi.y, points[k].y)};
    }
    bounds.push_back(b);
    all.lo = {std::min(all.lo.x, b.lo.x), std::min(all.lo.y, b.lo.y)};
    all.hi = {std::max(all.hi.x, b.hi.x), std::max(all.hi.y, b.hi.y)};
  }
};

// The same regions as _world_regions, in the same order.
FlatRegions flat_regions(const PartRecord& part) {
  FlatRegions flat;
  if (GuideRails::contains(part.kind())) {
    const Basis frame = PartOverlap::_frame(part);
    for (const auto& strip : GuideRails::strips(part, Catalog::footprint(part))) {
      // A quad needs a point pair from both sides, so the shorter side sets the count. Writing i +
      // 1 < n keeps an empty strip from wrapping below zero.
      const std::size_t n = std::min(strip.inside.size(), strip.outside.size());
      for (std::size_t i = 0; i + 1 < n; ++i) {
        flat.starts.push_back(flat.points.size());
        // Goes forward along the inside and back along the outside, so the four corners follow the
        // quad's border instead of crossing it.
        for (Vec2 v : {strip.inside[i], strip.inside[i + 1], strip.outside[i + 1], strip.outside[i]}) {
          flat.points.push_back(frame.apply(v));
        }
        flat.close_region();
      }
    }
    return flat;
  }
  for (const auto& region : PartOverlap::_world_regions(part)) {
    flat.starts.push_back(flat.points.size());
    flat.points.insert(flat.points.end(), region.begin(), region.end());
    flat.close_region();
  }
  return flat;
}

Polygon rectangle(Vec2 size) {
  const Vec2 h = size * 0.5;
  return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

}  // namespace

// A kind given its own branch in _world_regions must be listed here as well, or a pair of such
// parts would be tested as single polygons or boxes.
bool PartOverlap::_has_compound_geometry(std::string_view kind) {
  return GuideRails::contains(kind) || kind == "boat" || kind == "obstacle" || kind == RiggingDefinition::CRADLE ||
         kind == RiggingDefinition::BALANCE || kind == CargoDispenserShapes::KIND;
}

bool PartOverlap::intersects(const PartRecord& first, const PartRecord& second) {
  // One compound part is enough to take this path; a simple partner then comes through as a single
  // region.
  if (_has_compound_geometry(first.kind()) || _has_compound_geometry(second.kind())) {
    const FlatRegions a = flat_regions(first);
    const FlatRegions b = flat_regions(second);
    if (bounds_apart(a.all, b.all)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Bounds are compared from coarse to fine, part against part, region against part, then
      // region against region, so the edge test runs only on regions that lie close together.
      if (bounds_apart(a.bounds[i], b.all)) continue;
      for (std::size_t j = 0; j < b.size(); ++j) {
        if (bounds_apart(a.bounds[i], b.bounds[j])) continue;
        if (spans_overlap(a.region(i), b.region(j))) return true;
      }
    }
    return false;
  }
  if (Catalog::asset(first) || Catalog::asset(second)) {
    return _polygon_overlap(_world_polygon(first), _world_polygon(second));
  }
  return _boxes_overlap(first, second);
}

BoxLimits PartOverlap::_box_limits(const PartRecord& first, const PartRecord& second) {
  const Vec2 hf = Catalog::footprint(first) * 0.5, hs = Catalog::footprint(second) * 0.5;
  const double af = Catalog::angle_radians(first), as = Catalog::angle_radians(second);
  const Vec2 fx{portable::cos(af), portable::sin(af)}, fy = fx.perpendicular();
  const Vec2 sx{portable::cos(as), portable::sin(as)}, sy = sx.perpendicular();
  BoxLimits limits;
  const Vec2 axes[4] = {fx, fy, sx, sy};
  for (int i = 0; i < 4; ++i) {
    const Vec2 u = axes[i];
    // Sums the half extents of both boxes as seen along the axis. Two unturned 120 by 68 boxes
    // give 60 + 60 = 120 along x and 34 + 34 = 68 along y.
    limits[i] = {u, std::abs(u.dot(fx)) * hf.x + std::abs(u.dot(fy)) * hf.y + std::abs(u.dot(sx)) * hs.x +
                        std::abs(u.dot(sy)) * hs.y};
  }
  return limits;
}

bool PartOverlap::_overlaps_box(Vec2 offset, const BoxLimits& limits) {
  for (const auto& [axis, limit] : limits) {
    // With a limit of 120, centres 118.5 apart along the axis are clear, since 118.5 + 1.5 reaches
    // it, while 118 apart still overlaps there. Overlap needs all four axes to fail this way.
    if (std::abs(offset.dot(axis)) + TOLERANCE >= limit) return false;
  }
  return true;
}

bool PartOverlap::_boxes_overlap(const PartRecord& first, const PartRecord& second) {
  return _overlaps_box(Catalog::position(second) - Catalog::position(first), _box_limits(first, second));
}

Basis PartOverlap::_frame(const PartRecord& part) {
  return Basis::rotation(Catalog::angle_radians(part), Catalog::position(part));
}

Polygon PartOverlap::_transformed(const Polygon& polygon, const Basis& frame) { return transformed(polygon, frame); }

// A collision outline from the catalog comes first; without one the part is its footprint
// rectangle, or a polygon standing in for a circle for the bowling kind.
Polygon PartOverlap::_world_polygon(const PartRecord& part) {
  Polygon local = Catalog::collision_polygon(part);
  if (local.empty()) {
    const Vec2 size = Catalog::footprint(part);
    if (part.kind() == RiggingDefinition::BOWLING) {
      const double r = size.x / 2.0;
      // The 20 corners lie on the circle, so the flat sides fall inside it by at most about 1.2
      // percent of the radius. The radius comes from the footprint's width alone.
      for (int i = 0; i < 20; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 20.0;
        local.push_back({r * portable::cos(a), r * portable::sin(a)});
      }
    } else {
      local = rectangle(size);
    }
  }
  return _transformed(local, _frame(part));
}

std::vector<Polygon> PartOverlap::_world_regions(const PartRecord& part) {
  const std::string kind = part.kind();
  const Basis frame = _frame(part);
  std::vector<Polygon> out;
  // Takes the regions by value so the points can be turned in place and each polygon moved into
  // the result.
  auto add_all = [&](std::vector<Polygon> local, const Basis& basis) {
    for (auto& p : local) {
      for (auto& v : p) v = basis.apply(v);
      out.push_back(std::move(p));
    }
  };
  // This helper receives the frame itself, so its regions skip add_all, which would apply the
  // frame a second time.
  if (kind == RiggingDefinition::BALANCE) return RiggingDefinition::balance_regions(frame, Catalog::footprint(part));
  if (kind == RiggingDefinition::CRADLE) {
    add_all(RiggingDefinition::regions(kind, Catalog::footprint(part)), frame);
  } else if (kind == CargoDispenserShapes::KIND) {
    add_all(CargoDispenserShapes::housing_shapes(), frame);
  } else if (GuideRails::contains(kind)) {
    for (const auto& strip : GuideRails::strips(part, Catalog::footprint(part))) {
      add_all(GuideRails::regions(strip), frame);
    }
  } else if (kind == "obstacle" && !Catalog::asset(part)) {
    add_all(ObstacleModels::regions(json::string_or(part.settings(), "model", ObstacleModels::DEFAULT),
                                    Catalog::footprint(part)),
            frame);
  } else if (kind == "boat") {
    // The hull is scaled equally on both axes and placed at the body position, not at the part
    // position that the shared frame uses.
    const double s = Catalog::visual_scale(part);
    add_all(WaterwayShapes::hull_shapes({s, s}),
            Basis::rotation(Catalog::angle_radians(part), Catalog::body_position(part)));
  } else {
    out.push_back(_world_polygon(part));
  }
  return out;
}

Projection PartOverlap::_projection(const Polygon& polygon, Vec2 axis) {
  // An empty polygon gives 0 to 0 here, where project would return infinities.
  if (polygon.empty()) return {};
  return project(polygon, axis);
}

bool PartOverlap::_polygon_overlap(const Polygon& a, const Polygon& b) { return spans_overlap(a, b); }

}  // namespace cranklet
