#include "platform/geometry.hpp"
#include "platform/portable_math.hpp"

#include <algorithm>
#include <numbers>

namespace cranklet::geometry {

namespace {

// Positive when c lies to the clockwise-on-screen side of a -> b (the inside
// of a positively wound outline).
double orient(Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - a); }

int sign(double v) { return (v > 0.0) - (v < 0.0); }

// Finite and small enough that products of coordinates stay finite; false
// for NaN too.
bool finite(Vec2 p) { return std::abs(p.x) <= MAX_COORDINATE && std::abs(p.y) <= MAX_COORDINATE; }

bool all_finite(std::span<const Vec2> points) {
  return std::all_of(points.begin(), points.end(), [](Vec2 p) { return finite(p); });
}

// Whether q, known to lie on the line through a and b, lies within their box.
bool within_box(Vec2 a, Vec2 b, Vec2 q) {
  return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
         q.y <= std::max(a.y, b.y);
}

bool on_segment(Vec2 a, Vec2 b, Vec2 q) { return orient(a, b, q) == 0.0 && within_box(a, b, q); }

// A copy to work on. (Built by appending: the range constructor from span
// iterators trips a false free-nonheap-object warning of GCC 12 at -O3.)
std::vector<Vec2> copy_of(std::span<const Vec2> points) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(p);
  return out;
}

bool has_repeat(std::span<const Vec2> points) {
  std::vector<Vec2> sorted = copy_of(points);
  std::sort(sorted.begin(), sorted.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// No area to speak of: every point within rounding of the line through the
// first two (which differ, repeats having been refused before).
bool all_collinear(std::span<const Vec2> points) {
  double scale = 0.0;
  for (Vec2 p : points) scale = std::max(scale, (p - points[0]).length_squared());
  const Vec2 axis = points[1] - points[0];
  for (Vec2 p : points) {
    const double c = cross(axis, p - points[0]);
    // |c| is |axis| times the distance of p from the line; compare that
    // distance with the spread of the points.
    if (c * c > 1e-24 * axis.length_squared() * scale) return false;
  }
  return true;
}

// Turn at b of the path a -> b -> c.
double turn(Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - b); }

// The sine of a turn below which the decomposition treats the outline as
// running straight on. Rounding of ordinary coordinates stays far below it,
// and a sliver piece thinner than this would mean nothing to the physics.
constexpr double kFlat = 1e-8;
// Edges of one outline closer than this fraction of its extent touch.
constexpr double kTouch = 1e-9;

// A left-over point on a straight run: the outline goes on in (nearly) the
// same direction. A turn back (a spike) is not straight.
bool straight(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 e1 = b - a, e2 = c - b;
  return dot(e1, e2) > 0.0 && std::abs(cross(e1, e2)) <= kFlat * std::sqrt(e1.length_squared() * e2.length_squared());
}

// The outline turns back on itself at b, within the sine of kFlat.
bool doubles_back(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 e1 = b - a, e2 = c - b;
  return dot(e1, e2) < 0.0 && std::abs(cross(e1, e2)) <= kFlat * std::sqrt(e1.length_squared() * e2.length_squared());
}

double point_segment_distance_squared(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double l = ab.length_squared();
  const double t = l > 0.0 ? std::clamp(dot(p - a, ab) / l, 0.0, 1.0) : 0.0;
  return (a + ab * t - p).length_squared();
}

// Squared distance between two segments that do not intersect.
double segment_gap_squared(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  return std::min({point_segment_distance_squared(a, c, d), point_segment_distance_squared(b, c, d),
                   point_segment_distance_squared(c, a, b), point_segment_distance_squared(d, a, b)});
}

// A corner that turns clockwise on screen by more than the given sine.
bool convex_corner(Vec2 a, Vec2 b, Vec2 c, double min_sine) {
  const Vec2 e1 = b - a, e2 = c - b;
  const double t = cross(e1, e2);
  return t > 0.0 && t > min_sine * std::sqrt(e1.length_squared() * e2.length_squared());
}

}  // namespace

std::string_view fault_name(PolygonFault fault) {
  switch (fault) {
    case PolygonFault::none: return "none";
    case PolygonFault::too_few_points: return "too_few_points";
    case PolygonFault::not_finite: return "not_finite";
    case PolygonFault::repeated_point: return "repeated_point";
    case PolygonFault::collinear: return "collinear";
    case PolygonFault::self_intersecting: return "self_intersecting";
  }
  return "unknown";
}

double signed_area(std::span<const Vec2> polygon) {
  if (polygon.size() < 3 || !all_finite(polygon)) return 0.0;
  // Relative to the first point, which keeps the sum exact for outlines far
  // from the origin as long as it can be.
  const Vec2 o = polygon[0];
  double twice = 0.0;
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) twice += cross(polygon[i] - o, polygon[i + 1] - o);
  const double a = twice * 0.5;
  return std::isfinite(a) ? a : 0.0;
}

Winding winding(std::span<const Vec2> polygon) {
  const double a = signed_area(polygon);
  if (a > 0.0) return Winding::clockwise;
  if (a < 0.0) return Winding::counter_clockwise;
  return Winding::none;
}

PolygonFault polygon_fault(std::span<const Vec2> polygon) {
  const std::size_t n = polygon.size();
  if (n < 3) return PolygonFault::too_few_points;
  if (!all_finite(polygon)) return PolygonFault::not_finite;
  if (has_repeat(polygon)) return PolygonFault::repeated_point;
  if (all_collinear(polygon)) return PolygonFault::collinear;
  // Edges closer than rounding can tell apart count as touching; otherwise
  // two edges along one line a hair apart would pass as a simple outline.
  double min_x = polygon[0].x, max_x = min_x, min_y = polygon[0].y, max_y = min_y;
  for (Vec2 p : polygon) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  const double extent_squared = Vec2{max_x - min_x, max_y - min_y}.length_squared();
  const double touch_squared = kTouch * kTouch * extent_squared;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    // Neighbouring edges share a point; they must not run back over each
    // other, nor so nearly that only rounding keeps them apart.
    const Vec2 c = polygon[(i + 2) % n];
    if (doubles_back(a, b, c)) return PolygonFault::self_intersecting;
    // Edges that are not neighbours must not meet at all.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const Vec2 c2 = polygon[j], d2 = polygon[(j + 1) % n];
      if (segments_intersect(a, b, c2, d2) || segment_gap_squared(a, b, c2, d2) <= touch_squared)
        return PolygonFault::self_intersecting;
    }
  }
  return PolygonFault::none;
}

bool is_convex(std::span<const Vec2> polygon, double min_turn) {
  const std::size_t n = polygon.size();
  if (n < 3 || !all_finite(polygon)) return false;
  const double limit = std::max(min_turn, 0.0);
  int first_sign = 0;
  double turned = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
    const double t = turn(a, b, c);
    if (!(std::abs(t) > limit)) return false;
    if (first_sign == 0) first_sign = sign(t);
    if (sign(t) != first_sign) return false;
    turned += portable::atan2(t, dot(b - a, c - b));
  }
  // A convex outline turns once around; a star that winds twice turns 4 pi.
  return std::abs(std::abs(turned) - 2.0 * std::numbers::pi) < 1e-6;
}

std::vector<Vec2> convex_hull(std::span<const Vec2> points) {
  if (!all_finite(points)) return {};
  std::vector<Vec2> p = copy_of(points);
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return {};
  // Andrew's monotone chain; popping on a turn of zero drops points on edges.
  std::vector<Vec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && orient(hull[k - 2], hull[k - 1], p[i]) <= 0.0) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && orient(hull[k - 2], hull[k - 1], p[i]) <= 0.0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k - 1);  // the last point is the first again
  if (hull.size() < 3 || !(signed_area(hull) > 0.0)) return {};
  return hull;
}

bool point_in_polygon(std::span<const Vec2> polygon, Vec2 p) {
  const std::size_t n = polygon.size();
  if (n < 3 || !finite(p) || !all_finite(polygon)) return false;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = polygon[j], b = polygon[i];
    if (on_segment(a, b, p)) return true;
    // Half-open rule on y so a vertex at p's height is counted once.
    if ((b.y > p.y) != (a.y > p.y)) {
      const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

SegmentHit segment_intersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  SegmentHit hit;
  if (!finite(a) || !finite(b) || !finite(c) || !finite(d)) return hit;
  const double d1 = orient(c, d, a), d2 = orient(c, d, b);
  const double d3 = orient(a, b, c), d4 = orient(a, b, d);
  if (d1 == 0.0 && d2 == 0.0 && d3 == 0.0 && d4 == 0.0) {
    // On one line (or points): order the four ends along the line's longer
    // extent and see whether the two ranges share anything.
    const Vec2 span_all = Vec2{std::max({a.x, b.x, c.x, d.x}) - std::min({a.x, b.x, c.x, d.x}),
                               std::max({a.y, b.y, c.y, d.y}) - std::min({a.y, b.y, c.y, d.y})};
    const bool along_x = span_all.x >= span_all.y;
    auto key = [&](Vec2 p) { return along_x ? p.x : p.y; };
    Vec2 lo1 = a, hi1 = b, lo2 = c, hi2 = d;
    if (key(lo1) > key(hi1)) std::swap(lo1, hi1);
    if (key(lo2) > key(hi2)) std::swap(lo2, hi2);
    const Vec2 from = key(lo1) >= key(lo2) ? lo1 : lo2;
    const Vec2 to = key(hi1) <= key(hi2) ? hi1 : hi2;
    if (key(from) > key(to)) return hit;
    if (from == to) {
      hit.kind = SegmentHit::Kind::point;
      hit.point = hit.end = from;
      return hit;
    }
    hit.kind = SegmentHit::Kind::overlap;
    // In the direction of a -> b.
    const bool forward = key(a) <= key(b);
    hit.point = forward ? from : to;
    hit.end = forward ? to : from;
    return hit;
  }
  if (sign(d1) * sign(d2) > 0 || sign(d3) * sign(d4) > 0) return hit;
  hit.kind = SegmentHit::Kind::point;
  if (d1 == 0.0) hit.point = a;
  else if (d2 == 0.0) hit.point = b;
  else if (d3 == 0.0) hit.point = c;
  else if (d4 == 0.0) hit.point = d;
  else hit.point = a + (b - a) * (d1 / (d1 - d2));
  hit.end = hit.point;
  return hit;
}

bool segments_intersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) { return segment_intersection(a, b, c, d).hit(); }

namespace {

using Piece = std::vector<std::size_t>;  // indices into the cleaned outline

// Ear clipping of a positively wound simple outline without straight points,
// cutting only ears whose corner turns by more than min_sine. Empty when no
// such ear can be found.
std::vector<Piece> triangulate(const std::vector<Vec2>& v, double min_sine) {
  std::vector<std::size_t> left(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) left[i] = i;
  std::vector<Piece> triangles;
  std::size_t start = 0;
  while (left.size() > 3) {
    const std::size_t m = left.size();
    bool clipped = false;
    for (std::size_t step = 0; step < m && !clipped; ++step) {
      const std::size_t k = (start + step) % m;
      const std::size_t ip = left[(k + m - 1) % m], ic = left[k], in = left[(k + 1) % m];
      const Vec2 a = v[ip], b = v[ic], c = v[in];
      if (!convex_corner(a, b, c, min_sine)) continue;
      bool blocked = false;
      for (std::size_t other : left) {
        if (other == ip || other == ic || other == in) continue;
        const Vec2 q = v[other];
        // Inside or on the border of the ear: the diagonal a-c is not free.
        if (orient(a, b, q) >= 0.0 && orient(b, c, q) >= 0.0 && orient(c, a, q) >= 0.0) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push_back({ip, ic, in});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      // Go on from the vertex after the ear, which keeps the cuts fanning
      // round the outline and the result easy to merge.
      start = k % left.size();
      clipped = true;
    }
    if (!clipped) return {};
  }
  if (turn(v[left[0]], v[left[1]], v[left[2]]) > 0.0) triangles.push_back({left[0], left[1], left[2]});
  return triangles;
}

// Corners of a piece that are not straight.
std::size_t corner_count(const Piece& piece, const std::vector<Vec2>& v) {
  std::size_t count = 0;
  const std::size_t n = piece.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!straight(v[piece[(i + n - 1) % n]], v[piece[i]], v[piece[(i + 1) % n]])) ++count;
  return count;
}

bool convex_piece(const Piece& piece, const std::vector<Vec2>& v) {
  const std::size_t n = piece.size();
  for (std::size_t i = 0; i < n; ++i)
    if (turn(v[piece[(i + n - 1) % n]], v[piece[i]], v[piece[(i + 1) % n]]) < 0.0) return false;
  return true;
}

// The outline of two pieces joined along their shared edge i -> j of a (j -> i
// of b), starting at j.
Piece joined(const Piece& a, std::size_t at_a, const Piece& b, std::size_t at_b) {
  Piece out;
  out.reserve(a.size() + b.size() - 2);
  for (std::size_t s = 0; s < a.size(); ++s) out.push_back(a[(at_a + 1 + s) % a.size()]);
  for (std::size_t s = 2; s < b.size(); ++s) out.push_back(b[(at_b + s) % b.size()]);
  return out;
}

// Greedy merging of neighbouring pieces while the union stays convex and
// within the vertex limit (Hertel-Mehlhorn). Each piece in turn swallows later
// neighbours until none fits. A pair that does not fit never fits later:
// growing either side only widens the angles at the ends of the shared edge
// and adds vertices, so one pass in order is enough.
void merge(std::vector<Piece>& pieces, const std::vector<Vec2>& v, std::size_t max_vertices) {
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    bool merged = true;
    while (merged) {
      merged = false;
      for (std::size_t e = 0; e < pieces[p].size() && !merged; ++e) {
        const std::size_t i = pieces[p][e], j = pieces[p][(e + 1) % pieces[p].size()];
        for (std::size_t q = p + 1; q < pieces.size() && !merged; ++q) {
          const Piece& other = pieces[q];
          for (std::size_t f = 0; f < other.size(); ++f) {
            if (other[f] != j || other[(f + 1) % other.size()] != i) continue;
            Piece candidate = joined(pieces[p], e, other, f);
            if (convex_piece(candidate, v) && corner_count(candidate, v) <= max_vertices) {
              pieces[p] = std::move(candidate);
              pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(q));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
}

// Removes points where the outline runs straight on, never going below three
// points.
void drop_straight_points(std::vector<Vec2>& v) {
  for (std::size_t i = 0; i < v.size() && v.size() > 3;) {
    const std::size_t n = v.size();
    if (straight(v[(i + n - 1) % n], v[i], v[(i + 1) % n])) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      i = i == 0 ? 0 : i - 1;  // the previous point may now run straight
    } else {
      ++i;
    }
  }
}

}  // namespace

Decomposition decompose_convex(std::span<const Vec2> polygon, std::size_t max_vertices) {
  Decomposition result;
  result.fault = polygon_fault(polygon);
  if (!result.ok()) return result;
  max_vertices = std::max<std::size_t>(max_vertices, 3);

  std::vector<Vec2> v = copy_of(polygon);
  if (signed_area(v) < 0.0) std::reverse(v.begin(), v.end());
  // Points where the outline runs straight on add nothing and would leave
  // flat triangles behind.
  drop_straight_points(v);

  std::vector<Piece> pieces;
  if (is_convex(v) && v.size() <= max_vertices) {
    Piece whole(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) whole[i] = i;
    pieces.push_back(std::move(whole));
  } else {
    // Cutting an ear sharper than kFlat would leave a sliver with no width
    // to speak of; an outline that offers no other ear is refused. Outlines
    // of whole numbers, and any without such needles, always have one.
    pieces = triangulate(v, kFlat);
    if (pieces.empty()) {
      result.fault = PolygonFault::self_intersecting;
      return result;
    }
    merge(pieces, v, max_vertices);
  }

  for (const Piece& piece : pieces) {
    std::vector<Vec2> points;
    for (std::size_t i : piece) points.push_back(v[i]);
    // Merging can leave a point where the piece runs straight on. A triangle
    // keeps all three points even when rounding makes one turn look flat.
    drop_straight_points(points);
    result.pieces.push_back(std::move(points));
  }
  // Last word on outlines whose needles sit at the edge of rounding: the
  // pieces must tile the outline exactly. Pieces that overlap or leave a
  // notch filled would make the physics collide where the outline is open,
  // so such an outline is refused like a self-touching one.
  double reach = 0.0;
  for (Vec2 p : v) reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
  double total = 0.0;
  bool wound = true;
  for (const auto& piece : result.pieces) {
    const double a = signed_area(piece);
    wound = wound && a > 0.0;
    total += a;
  }
  const double whole = signed_area(v);
  if (!wound || std::abs(total - whole) > 1e-9 * std::max(whole, reach * reach)) {
    result.pieces.clear();
    result.fault = PolygonFault::self_intersecting;
  }
  return result;
}

Vec2 catmull_rom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2 +
          (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3) *
         0.5;
}

std::vector<Vec2> catmull_rom_path(std::span<const Vec2> stations, int samples_per_segment) {
  std::vector<Vec2> out;
  if (stations.empty()) return out;
  const int samples = std::max(samples_per_segment, 1);
  const std::size_t last = stations.size() - 1;
  out.reserve(last * static_cast<std::size_t>(samples) + 1);
  for (std::size_t i = 0; i < last; ++i) {
    const Vec2 p0 = stations[i == 0 ? 0 : i - 1], p1 = stations[i], p2 = stations[i + 1],
               p3 = stations[std::min(i + 2, last)];
    for (int k = 0; k < samples; ++k) out.push_back(catmull_rom(p0, p1, p2, p3, double(k) / samples));
  }
  out.push_back(stations[last]);
  return out;
}

Vec2 cubic_bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double u = 1.0 - t;
  return p0 * (u * u * u) + p1 * (3.0 * u * u * t) + p2 * (3.0 * u * t * t) + p3 * (t * t * t);
}

}  // namespace cranklet::geometry
