// Shape checks and the split of shapes into engine pieces. The engine
// quietly repairs what it cannot use (it welds near points, takes the hull of
// a concave outline and falls back to a unit box when an outline collapses),
// so every outline is checked here first and refused rather than changed.
#include "physics/shapes_internal.hpp"
#include "platform/portable_math.hpp"

#include <cmath>
#include <numbers>

namespace cranklet::physics {

namespace {

constexpr double kSlop = b2_linearSlop;  // metres
// The engine welds polygon points closer than half a slop.
constexpr double kWeld = 0.5 * b2_linearSlop;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Vec2 to_metres(Vec2 p) { return {p.x / UNITS_PER_METRE, p.y / UNITS_PER_METRE}; }

double signed_area(const std::vector<Vec2>& p) {
  double a = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5 * a;
}

// Convex, simple outline in metres: drops welded and collinear points, checks
// that every turn goes the same way and that the outline turns once round.
// Gives the outline wound with positive signed area (the engine's winding).
std::string convex_outline(const std::vector<Vec2>& input, std::vector<Vec2>& out) {
  std::vector<Vec2> pts;
  for (Vec2 p : input) {
    bool welded = false;
    for (Vec2 q : pts) {
      if (length(p - q) < kWeld) {
        welded = true;
        break;
      }
    }
    if (!welded) pts.push_back(p);
  }
  if (pts.size() < 3) return "polygon collapses: fewer than 3 distinct points";
  // Drop points on the line of their neighbours (repeat until stable).
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vec2 a = pts[(i + pts.size() - 1) % pts.size()];
      const Vec2 b = pts[i];
      const Vec2 c = pts[(i + 1) % pts.size()];
      const double len = length(c - a);
      // Distance of b from the chord a-c below the weld distance.
      const double dist = len > 0.0 ? std::abs(cross(c - a, b - a)) / len : length(b - a);
      if (dist < kWeld && dot(b - a, c - b) >= 0.0) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  if (pts.size() < 3) return "polygon collapses: its points lie on one line";
  double turning = 0.0;
  int sign = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec2 a = pts[i];
    const Vec2 b = pts[(i + 1) % pts.size()];
    const Vec2 c = pts[(i + 2) % pts.size()];
    const Vec2 e1 = b - a;
    const Vec2 e2 = c - b;
    const double cr = cross(e1, e2);
    const int s = cr > 0.0 ? 1 : (cr < 0.0 ? -1 : 0);
    if (s != 0) {
      if (sign != 0 && s != sign) return "polygon is not convex";
      sign = s;
    }
    turning += portable::atan2(cr, dot(e1, e2));
  }
  if (std::abs(std::abs(turning) - 2.0 * std::numbers::pi) > 1e-3) return "polygon is not simple";
  if (std::abs(signed_area(pts)) < kSlop * kSlop) return "polygon collapses: no area";
  if (signed_area(pts) < 0.0) std::reverse(pts.begin(), pts.end());
  out = std::move(pts);
  return {};
}

b2Vec2 b2v(Vec2 p) { return b2Vec2(static_cast<float>(p.x), static_cast<float>(p.y)); }

}  // namespace

std::string build_pieces(const ShapeDesc& shape, std::vector<Piece>& pieces) {
  pieces.clear();
  switch (shape.kind) {
    case ShapeDesc::Kind::Circle: {
      if (!finite(shape.center) || !std::isfinite(shape.radius)) return "circle is not finite";
      if (shape.radius / UNITS_PER_METRE < kSlop) return "circle is too small";
      Piece p;
      p.kind = Piece::Kind::Circle;
      p.circle.m_radius = static_cast<float>(shape.radius / UNITS_PER_METRE);
      p.circle.m_p = b2v(to_metres(shape.center));
      pieces.push_back(std::move(p));
      return {};
    }
    case ShapeDesc::Kind::Rectangle: {
      if (!finite(shape.center) || !finite(shape.size) || !std::isfinite(shape.angle)) {
        return "rectangle is not finite";
      }
      if (shape.size.x / UNITS_PER_METRE < kSlop || shape.size.y / UNITS_PER_METRE < kSlop) {
        return "rectangle is too thin";
      }
      Piece p;
      p.kind = Piece::Kind::Polygon;
      p.polygon.SetAsBox(static_cast<float>(0.5 * shape.size.x / UNITS_PER_METRE),
                         static_cast<float>(0.5 * shape.size.y / UNITS_PER_METRE),
                         b2v(to_metres(shape.center)), static_cast<float>(shape.angle));
      pieces.push_back(std::move(p));
      return {};
    }
    case ShapeDesc::Kind::Polygon: {
      std::vector<Vec2> m;
      m.reserve(shape.points.size());
      for (Vec2 q : shape.points) {
        if (!finite(q)) return "polygon is not finite";
        m.push_back(to_metres(q));
      }
      std::vector<Vec2> outline;
      std::vector<std::vector<Vec2>> parts;
      const std::string problem = convex_outline(m, outline);
      if (problem.empty()) {
        // A convex outline of more points is cut into a fan of pieces that
        // share the first point, each within the engine's vertex limit.
        const std::size_t n = outline.size();
        if (n <= static_cast<std::size_t>(MAX_POLYGON_VERTICES)) {
          parts.push_back(outline);
        } else {
          std::size_t start = 1;
          while (start < n - 1) {
            const std::size_t end = std::min(start + MAX_POLYGON_VERTICES - 2, n - 1);
            std::vector<Vec2> part{outline[0]};
            for (std::size_t i = start; i <= end; ++i) part.push_back(outline[i]);
            parts.push_back(std::move(part));
            start = end;
          }
        }
      } else {
        // Concave (or wound oddly): the geometry kit cuts a simple outline
        // into convex pieces; each piece must pass the same checks.
        const geometry::Decomposition d =
            geometry::decompose_convex(shape.points, static_cast<std::size_t>(MAX_POLYGON_VERTICES));
        if (!d.ok() || d.pieces.empty()) {
          return d.ok() ? problem : "polygon refused: " + std::string(geometry::fault_name(d.fault));
        }
        for (const auto& piece : d.pieces) {
          std::vector<Vec2> pm;
          for (Vec2 q : piece) pm.push_back(to_metres(q));
          std::vector<Vec2> convex;
          const std::string piece_problem = convex_outline(pm, convex);
          if (!piece_problem.empty()) return piece_problem;
          if (convex.size() > static_cast<std::size_t>(MAX_POLYGON_VERTICES)) return "polygon piece has too many points";
          parts.push_back(std::move(convex));
        }
      }
      for (const auto& part : parts) {
        if (signed_area(part) < kSlop * kSlop) return "polygon collapses: a piece has no area";
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < part.size(); ++i) v[i] = b2v(part[i]);
        Piece p;
        p.kind = Piece::Kind::Polygon;
        p.polygon.Set(v, static_cast<int32>(part.size()));
        // The engine may still drop a point it finds on a line; what it must
        // not do is put its fallback box in the outline's place.
        for (int32 i = 0; i < p.polygon.m_count; ++i) {
          bool own = false;
          for (std::size_t j = 0; j < part.size(); ++j) own = own || p.polygon.m_vertices[i] == v[j];
          if (!own) return "polygon collapses in the engine";
        }
        if (p.polygon.m_count < 3) return "polygon collapses in the engine";
        pieces.push_back(std::move(p));
      }
      return {};
    }
    case ShapeDesc::Kind::Chain: {
      std::vector<Vec2> pts;
      for (Vec2 q : shape.points) {
        if (!finite(q)) return "chain is not finite";
        const Vec2 mq = to_metres(q);
        // The engine needs consecutive points further apart than a slop.
        if (!pts.empty() && length(mq - pts.back()) <= kSlop) continue;
        pts.push_back(mq);
      }
      if (shape.closed) {
        while (pts.size() > 1 && length(pts.front() - pts.back()) <= kSlop) pts.pop_back();
        if (pts.size() < 3) return "chain collapses: fewer than 3 distinct points";
        const double area = signed_area(pts);
        if (std::abs(area) < kSlop * kSlop) return "chain collapses: no area";
        // Segments collide on their right-hand side in engine terms; a loop of
        // positive area then faces outward.
        if (area < 0.0) std::reverse(pts.begin(), pts.end());
        Piece p;
        p.kind = Piece::Kind::Loop;
        for (Vec2 q : pts) p.chain.push_back(b2v(q));
        pieces.push_back(std::move(p));
        return {};
      }
      if (pts.size() < 2) return "chain collapses: fewer than 2 distinct points";
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Piece p;
        p.kind = Piece::Kind::Edge;
        p.edge.SetTwoSided(b2v(pts[i]), b2v(pts[i + 1]));
        pieces.push_back(std::move(p));
      }
      return {};
    }
  }
  return "unknown shape";
}

std::string shape_problem(const ShapeDesc& shape) {
  std::vector<Piece> pieces;
  return build_pieces(shape, pieces);
}

ShapeDesc ShapeDesc::circle(double radius, Vec2 center) {
  ShapeDesc s;
  s.kind = Kind::Circle;
  s.radius = radius;
  s.center = center;
  return s;
}

ShapeDesc ShapeDesc::rectangle(Vec2 size, Vec2 center, double angle) {
  ShapeDesc s;
  s.kind = Kind::Rectangle;
  s.size = size;
  s.center = center;
  s.angle = angle;
  return s;
}

ShapeDesc ShapeDesc::polygon(std::vector<Vec2> points) {
  ShapeDesc s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  return s;
}

ShapeDesc ShapeDesc::chain(std::vector<Vec2> points, bool closed) {
  ShapeDesc s;
  s.kind = Kind::Chain;
  s.points = std::move(points);
  s.closed = closed;
  return s;
}

Vec2 Transform::apply(Vec2 local) const { return origin + rotated(local, angle); }
Vec2 Transform::apply_inverse(Vec2 world) const { return rotated(world - origin, -angle); }

CombinedSurface combine(const Surface& a, const Surface& b) {
  CombinedSurface k;
  if (a.rough && b.rough) {
    k.friction = std::max(a.friction, b.friction);
  } else if (a.rough) {
    k.friction = a.friction;
  } else if (b.rough) {
    k.friction = b.friction;
  } else {
    k.friction = std::min(a.friction, b.friction);
  }
  const double bounce = (a.absorbent ? -a.bounce : a.bounce) + (b.absorbent ? -b.bounce : b.bounce);
  k.bounce = std::clamp(bounce, 0.0, MAX_BOUNCE);
  return k;
}

}  // namespace cranklet::physics
