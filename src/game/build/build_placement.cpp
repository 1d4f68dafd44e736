/*
 * Finds the free grid position nearest to a target, builds a check for edited copies of a part,
 * and tells which part lies under a point. The search and the check apply the same rules: the part
 * stays in the field, solid parts do not overlap, and neither the part's own rope nor one hanging
 * on it gets an issue. Rectangles sort out distant pairs before any exact test. Rope rules find
 * parts through an id table, into which the moved part is entered only while its hanging ropes are
 * tested. The hit test instead compares distances to outlines and takes the smallest.
 */
#include "game/build/build_placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "field/board.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/overlap.hpp"
#include "model/rope_preview.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

using Bounds = BuildPlacement::Bounds;
using IdTable = std::unordered_map<std::string, const PartRecord*>;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void grow(Bounds& b, Vec2 p) {
  b.lo.x = std::min(b.lo.x, p.x);
  b.lo.y = std::min(b.lo.y, p.y);
  b.hi.x = std::max(b.hi.x, p.x);
  b.hi.y = std::max(b.hi.y, p.y);
}

// Rectangles that only touch do not overlap.
bool bounds_overlap(const Bounds& a, const Bounds& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// Such a rope's path depends on the part, so moving the part can break a rope that itself stays
// put.
bool hangs_on(const PartRecord& rope, const std::string& id) {
  return json::string_or(rope.data, "attach", "") == id || json::string_or(rope.data, "attach_from", "") == id;
}

// The lookup refers to the table and does not copy it. The table must outlive it, and parts
// entered or erased later are seen, which the tests of hanging ropes rely on.
LevelData::PartLookup lookup_of(const IdTable& table) {
  return [&table](std::string_view id) -> const PartRecord* {
    auto it = table.find(std::string(id));
    return it == table.end() ? nullptr : it->second;
  };
}

void set_cell_position(PartRecord& part, double x, double y) {
  part.data["x"] = x;
  part.data["y"] = y;
}

// Zero inside the rectangle. For a rectangle from (0, 0) to (10, 10), the point (13, 14) gives dx
// 3 and dy 4, so 5.
double rect_distance(Vec2 p, Vec2 lo, Vec2 hi) {
  const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
  const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
  return std::sqrt(dx * dx + dy * dy);
}

double segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double len2 = ab.length_squared();
  // t is where the point projects onto the line, held to the segment's ends by the clamp below. A
  // segment of no length would divide by zero, so it counts as the point a.
  double t = len2 > 0 ? (p - a).dot(ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const Vec2 q = a + ab * t;
  return std::sqrt((p - q).length_squared());
}

// The search's spatial index: 48-unit cells over the field and one ring
// around it; whatever lies farther out is filed in the ring's cells (a
// lookup clamps the same way, and the rectangle test sorts it out).
class Buckets {
 public:
  // An extent of 480 gives 10 + 3 = 13 slots: slot 0 for the ring before the field, 1 to 11 for
  // cells 0 to 10, and 12 for the ring behind. The cap bounds the memory; anything past the last
  // slot is filed in it.
  explicit Buckets(Vec2 extent)
      : _nx(std::clamp<long long>((long long)std::floor(extent.x / BuildPlacement::BUCKET) + 3, 1, 4096)),
        _ny(std::clamp<long long>((long long)std::floor(extent.y / BuildPlacement::BUCKET) + 3, 1, 4096)),
        _cells(std::size_t(_nx * _ny)) {}
  struct Span {
    long long x0, x1, y0, y1;
  };
  Span span(const Bounds& b) const {
    return {cell(b.lo.x, _nx), cell(b.hi.x, _nx), cell(b.lo.y, _ny), cell(b.hi.y, _ny)};
  }
  // The index goes into each cell the rectangle touches, both ends included, so a lookup over
  // several cells can meet the same index more than once.
  void file(const Bounds& b, int index) {
    const Span s = span(b);
    for (long long y = s.y0; y <= s.y1; ++y)
      for (long long x = s.x0; x <= s.x1; ++x) _cells[std::size_t(y * _nx + x)].push_back(index);
  }
  const std::vector<int>& at(long long x, long long y) const { return _cells[std::size_t(y * _nx + x)]; }

 private:
  static long long cell(double v, long long n) {
    const double c = std::floor(v / BuildPlacement::BUCKET) + 1;  // cell -1 is slot 0
    // Written as a negation so that NaN also lands in slot 0. For example, 100 gives floor(2.08) +
    // 1 = 3, and -100 gives -2 and so slot 0.
    if (!(c > 0)) return 0;
    return std::min((long long)std::min(c, 1e9), n - 1);
  }
  long long _nx, _ny;
  std::vector<std::vector<int>> _cells;
};

// What the search needs of one solid part, worked out once. limits is filled only when boxes is
// set, that is when both parts are plain boxes; other pairs go through part and the full test.
struct Obstacle {
  Bounds bounds;
  const PartRecord* part = nullptr;
  Vec2 origin;
  bool boxes = false;
  BoxLimits limits{};
};

}  // namespace

BuildPlacement::Bounds BuildPlacement::_bounds(const PartRecord& part) {
  const Vec2 at = Catalog::position(part);
  const double a = Catalog::angle_radians(part);
  const Vec2 half = Catalog::footprint(part) * 0.5;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // Half the size of the upright rectangle around the turned footprint: a half size of 20 by 10
  // turned by 90 degrees gives 10 by 20.
  const Vec2 ext{c * half.x + s * half.y, s * half.x + c * half.y};
  Bounds b{at - ext, at + ext};
  // A boat's picture may stick out of its footprint, so its four corners, turned about the hull's
  // position, are added.
  if (part.kind() == "boat") {
    const double k = Catalog::visual_scale(part);
    const Vec2 hull = Catalog::body_position(part);
    const auto& art = Catalog::BOAT_ART;
    const Vec2 lo = art.position * k, hi = (art.position + art.size) * k;
    for (Vec2 corner : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) grow(b, hull + corner.rotated(a));
  }
  // A box part's one region is its footprint (or the bowling ball's circle
  // inside it): nothing to add, and no polygons to build on every tap.
  if (_uses_box(part)) return b;
  for (const auto& region : PartOverlap::_world_regions(part))
    for (Vec2 p : region) grow(b, p);
  return b;
}

// _bounds uses this to skip the regions, and nearest to replace the full overlap test by
// precomputed limits. A part with its own asset never qualifies, whatever its kind.
bool BuildPlacement::_uses_box(const PartRecord& part) {
  return !PartOverlap::_has_compound_geometry(part.kind()) && Catalog::asset(part) == nullptr;
}

// The target is in cells, like the record's x and y, while extent is in field units. The result is
// a copy of the item with only x and y changed, or nothing when no position fits. An entry of the
// layout with the item's own id is ignored, so a part does not block itself.
std::optional<PartRecord> BuildPlacement::nearest(const PartRecord& item, Vec2 target,
                                                  const std::vector<PartRecord>& layout, Vec2 extent) {
  if (!finite(target) || !finite(extent) || extent.x < 0 || extent.y < 0) return std::nullopt;
  PartRecord candidate = item;
  const std::string id = item.id();
  const bool solid = Catalog::solid(candidate.kind());
  const bool box = _uses_box(candidate);
  const bool rope = candidate.kind() == "rope";
  const Vec2 origin = Catalog::position(candidate);
  // Taken once at the item's present position and then only shifted, which holds because the
  // search changes neither angle nor size.
  const Bounds bounds = _bounds(candidate);

  IdTable table;
  std::vector<const PartRecord*> hanging;
  std::vector<Obstacle> obstacles;
  Buckets buckets(extent);
  for (const PartRecord& other : layout) {
    const std::string other_id = other.id();
    if (other_id == id) continue;
    table[other_id] = &other;
    if (other.kind() == "rope" && hangs_on(other, id)) hanging.push_back(&other);
    if (!solid || !Catalog::solid(other.kind())) continue;
    Obstacle o;
    o.bounds = _bounds(other);
    o.part = &other;
    o.origin = Catalog::position(other);
    o.boxes = box && _uses_box(other);
    // The limits depend on the pair and not on where the item is, so each tried position needs
    // just the offset between the two.
    if (o.boxes) o.limits = PartOverlap::_box_limits(candidate, other);
    const int index = int(obstacles.size());
    obstacles.push_back(o);
    buckets.file(o.bounds, index);
  }
  const auto lookup = lookup_of(table);
  // Each tried position gets a new stamp, so an obstacle found through several cells is tested
  // once and nothing has to be cleared between positions. Zero means not yet seen.
  std::vector<unsigned> seen(obstacles.size(), 0);
  unsigned stamp = 0;

  const long long last_x = (long long)std::floor(extent.x / GRID_UNITS);
  const long long last_y = (long long)std::floor(extent.y / GRID_UNITS);

  // On success the candidate is left standing at the tested position, and the callers copy it from
  // there. After a failure its position means nothing.
  auto fits = [&](long long ix, long long iy) {
    const double cx = double(ix) * GRID, cy = double(iy) * GRID;
    // The record is written only when a test needs the placed part.
    bool placed = false;
    auto place = [&] {
      if (!placed) set_cell_position(candidate, cx, cy);
      placed = true;
    };
    if (!obstacles.empty()) {
      const Vec2 at{cx * Catalog::CELL, cy * Catalog::CELL};  // Catalog::position of the placed part
      const Vec2 shift = at - origin;
      const Bounds moved{bounds.lo + shift, bounds.hi + shift};
      ++stamp;
      const Buckets::Span span = buckets.span(moved);
      for (long long y = span.y0; y <= span.y1; ++y) {
        for (long long x = span.x0; x <= span.x1; ++x) {
          for (int index : buckets.at(x, y)) {
            if (seen[index] == stamp) continue;
            seen[index] = stamp;
            const Obstacle& o = obstacles[index];
            if (!bounds_overlap(moved, o.bounds)) continue;
            bool overlap = false;
            if (o.boxes) {
              overlap = PartOverlap::_overlaps_box(o.origin - at, o.limits);
            } else {
              place();
              overlap = PartOverlap::intersects(candidate, *o.part);
            }
            if (overlap) return false;
          }
        }
      }
    }
    // The remaining tests read the record itself, so it must be written even if no overlap test
    // asked for it.
    place();
    if (!Catalog::in_field(candidate, FIELD_MARGIN, extent)) return false;
    if (rope && !LevelData::rope_issue(candidate, lookup).empty()) return false;
    if (!hanging.empty()) {
      // The hanging ropes must see the part at its new place. The entry is erased again before
      // either return, which is why the loop sets a flag instead of leaving at once.
      table[id] = &candidate;
      bool ok = true;
      for (const PartRecord* r : hanging)
        if (!LevelData::rope_issue(*r, lookup).empty()) {
          ok = false;
          break;
        }
      table.erase(id);
      if (!ok) return false;
    }
    return true;
  };

  const Vec2 t = target / GRID;
  // The rounded, clamped cell is as near as any in the field, so if it fits no search is needed. t
  // itself stays unclamped, and distances are measured to the real target.
  const long long sx = std::clamp((long long)std::round(t.x), 0LL, last_x);
  const long long sy = std::clamp((long long)std::round(t.y), 0LL, last_y);
  if (fits(sx, sy)) return candidate;

  std::optional<PartRecord> best;
  double best_d = std::numeric_limits<double>::infinity();
  long long best_x = 0, best_y = 0;
  auto visit = [&](long long x, long long y) {
    const double dx = double(x) - t.x, dy = double(y) - t.y;
    const double d = dx * dx + dy * dy;
    // Distance is compared before fits, which is the costly part. Equal distances go to the
    // smaller y, then the smaller x, so the result does not depend on the order of visits.
    if (d > best_d) return;
    if (best && d == best_d && !(y < best_y || (y == best_y && x < best_x))) return;
    if (!fits(x, y)) return;
    best = candidate;
    best_d = d;
    best_x = x;
    best_y = y;
  };
  const long long reach = std::max({sx, last_x - sx, sy, last_y - sy});
  for (long long r = 1; r <= reach; ++r) {
    // Walks the square ring r steps out, cut off at the field. The first and last rows are visited
    // in full, the rows between only at their ends: with sx 5 and r 2, one gives 3 to 7, the other
    // 3 and 7.
    for (long long y = std::max(0LL, sy - r); y <= std::min(last_y, sy + r); ++y) {
      if (std::llabs(y - sy) == r) {
        for (long long x = std::max(0LL, sx - r); x <= std::min(last_x, sx + r); ++x) visit(x, y);
      } else {
        if (sx - r >= 0) visit(sx - r, y);
        if (sx + r <= last_x) visit(sx + r, y);
      }
    }
    // The next ring is at least r + 0.5 steps from the target. The first hit may be a corner and
    // not the nearest: (3, 3) gives 18, and 3.5 squared is 12.25, so ring 4 is searched too, where
    // (4, 0) gives 16 and wins.
    const double stop = double(r) + 0.5;
    if (stop * stop > best_d) break;
  }
  return best;
}

// The returned check owns copies of the other parts and so may outlive the layout. Id and solidity
// are taken from item, so the copies tested later must keep its id and kind. Copies of the check
// share one state, which a call changes for a moment, so calls must not run at the same time.
BuildPlacement::Check BuildPlacement::edit_check(const PartRecord& item, const std::vector<PartRecord>& layout,
                                                 Vec2 extent) {
  struct State {
    std::string id;
    std::vector<PartRecord> others;
    std::vector<std::size_t> ropes;      // indices into others
    std::vector<std::size_t> obstacles;  // indices into others
    std::vector<Bounds> obstacle_bounds;
    Vec2 extent;
    IdTable table;
  };
  auto state = std::make_shared<State>();
  state->id = item.id();
  state->extent = extent;
  const bool solid = Catalog::solid(item.kind());
  for (const PartRecord& other : layout) {
    if (other.id() == state->id) continue;
    state->others.push_back(other);
  }
  // A second loop, because the table points into others: pointers taken while that vector still
  // grew would dangle after it moved its contents.
  for (std::size_t i = 0; i < state->others.size(); ++i) {
    const PartRecord& other = state->others[i];
    state->table[other.id()] = &other;
    if (other.kind() == "rope" && hangs_on(other, state->id)) state->ropes.push_back(i);
    if (solid && Catalog::solid(other.kind())) {
      state->obstacles.push_back(i);
      state->obstacle_bounds.push_back(_bounds(other));
    }
  }
  return [state](const PartRecord& copy) {
    if (!finite(state->extent) || !Catalog::in_field(copy, FIELD_MARGIN, state->extent)) return false;
    if (!state->obstacles.empty()) {
      // An edit may turn or resize the part, so its rectangle is computed anew here and not
      // shifted as in nearest.
      const Bounds b = _bounds(copy);
      for (std::size_t k = 0; k < state->obstacles.size(); ++k) {
        if (!bounds_overlap(b, state->obstacle_bounds[k])) continue;
        if (PartOverlap::intersects(copy, state->others[state->obstacles[k]])) return false;
      }
    }
    const auto lookup = lookup_of(state->table);
    if (copy.kind() == "rope" && !LevelData::rope_issue(copy, lookup).empty()) return false;
    if (state->ropes.empty()) return true;
    state->table[state->id] = &copy;
    bool ok = true;
    for (std::size_t i : state->ropes)
      if (!LevelData::rope_issue(state->others[i], lookup).empty()) {
        ok = false;
        break;
      }
    // copy belongs to the caller; its address must not stay in the table after this call.
    state->table.erase(state->id);
    return ok;
  };
}

double BuildPlacement::_outline_distance(const PartRecord& part, Vec2 point, bool tray) {
  const std::string kind = part.kind();
  const Vec2 size = Catalog::footprint(part);
  const Vec2 half = size * 0.5;
  const double k = Catalog::visual_scale(part);
  // The point is moved and turned back into the part's own frame, where the simple shapes below
  // are upright.
  const Vec2 local = (point - Catalog::position(part)).rotated(-Catalog::angle_radians(part));
  const bool own_sprite = Catalog::asset(part) != nullptr;
  if (!own_sprite) {
    if (kind == "boat") {
      // The tray form measures the plain footprint; otherwise the boat is its picture, at its
      // start offset.
      if (tray) return rect_distance(local, -half, half);
      const Vec2 p = local - Catalog::boat_start_offset(part);
      const auto& art = Catalog::BOAT_ART;
      return rect_distance(p, art.position * k, (art.position + art.size) * k);
    }
    if (kind == "candle" || kind == "electric_candle") {
      const double flame = std::max(0.0, (local - Catalog::CANDLE_FLAME * k).length() - 6.0);
      return std::min(flame, rect_distance(local, -half, half));
    }
    if (kind == "ball" || kind == "bowling_ball") return std::max(0.0, local.length() - half.x);
    if (kind == "ramp" || kind == "short_ramp") {
      const Vec2 lo = -half;
      // A thin ramp keeps its edge at lo.y and is widened to 26 * k on the other side: with k 1
      // and a height of 10 it reaches from -5 to 21.
      return rect_distance(local, lo, {lo.x + size.x, lo.y + std::max(size.y, 26.0 * k)});
    }
    if (kind == "rope") return std::max(0.0, local.length() - 7.0 * k);
  }
  // Stays infinite for a part without regions, which no tolerance can reach.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& region : PartOverlap::_world_regions(part)) {
    if (region.size() >= 3 && geometry::point_in_polygon(region, point)) return 0.0;
    for (std::size_t i = 0; i < region.size(); ++i)
      best = std::min(best, segment_distance(point, region[i], region[(i + 1) % region.size()]));
  }
  return best;
}

namespace {

double rope_distance(const PartRecord& rope, Vec2 point, const IdTable& table) {
  const std::string attach = json::string_or(rope.data, "attach", "");
  // A rope that is not attached, or whose part is not among the items, has no path to measure and
  // counts as its own small circle.
  if (attach.empty() || !table.count(attach)) return BuildPlacement::_outline_distance(rope, point);
  const auto points = RopePreview::preview(rope, lookup_of(table));
  double d = std::min(segment_distance(point, points[0], points[1]), segment_distance(point, points[1], points[2]));
  if (!json::find(rope.data, "attach_from")) d = std::min(d, (point - points[0]).length() - 4.0);
  // 2.5 is allowed for the rope's thickness. The floor of 0.01 keeps a rope from reaching 0, so a
  // part that contains the point wins over a rope crossing it.
  return std::max(d - 2.5, 0.01);
}

IdTable table_of(const std::vector<PartRecord>& items) {
  IdTable table;
  for (const PartRecord& p : items) table.emplace(p.id(), &p);
  return table;
}

}  // namespace

double BuildPlacement::_rope_distance(const PartRecord& rope, Vec2 point, const std::vector<PartRecord>& items) {
  return rope_distance(rope, point, table_of(items));
}

std::string BuildPlacement::hit(const std::vector<PartRecord>& items, Vec2 point, double tolerance, bool pick_ropes) {
  if (!finite(point) || !std::isfinite(tolerance)) return "";
  const double reach = tolerance + 12.0;
  // Made when the first rope is met: most taps meet none.
  std::optional<IdTable> table;
  auto pass = [&](bool boats) -> std::string {
    // The comparison below is strict, so this small addition lets a part at exactly the tolerance
    // count. It also leaves a tie with the part met first, which is the later one in items.
    double best = tolerance + 0.001;
    std::string found;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const PartRecord& part = *it;
      const std::string kind = part.kind();
      if (kind == "start" || kind == "finish") continue;
      if (boats && kind != "boat") continue;
      double d = 0;
      if (kind == "rope") {
        if (!pick_ropes) continue;
        if (!table) table = table_of(items);
        d = rope_distance(part, point, *table);
      } else {
        const Bounds b = _bounds(part);
        // The rectangle is widened by 12 more than the tolerance because an outline, such as a
        // widened ramp or a flame, may reach beyond _bounds.
        if (point.x < b.lo.x - reach || point.x > b.hi.x + reach || point.y < b.lo.y - reach || point.y > b.hi.y + reach)
          continue;
        d = _outline_distance(part, point, boats);
      }
      if (d < best) {
        best = d;
        found = part.id();
      }
    }
    return found;
  };
  std::string first = pass(false);
  // The boat's footprint is tried only when nothing was hit directly, so it does not take taps
  // meant for parts near or inside it.
  return first.empty() ? pass(true) : first;
}

std::vector<gfx::Rect> BuildPlacement::funnel_badges(field::Board& board) {
  std::vector<gfx::Rect> out;
  for (const auto& badge : board._visible_funnel_badges()) out.push_back(badge.rect);
  return out;
}

// Edges count as inside here, unlike in the overlap test of parts.
bool BuildPlacement::on_badge(gfx::Vec2 point, const std::vector<gfx::Rect>& areas) {
  for (const gfx::Rect& r : areas)
    if (point.x >= r.x && point.x <= r.x + r.w && point.y >= r.y && point.y <= r.y + r.h) return true;
  return false;
}

}  // namespace cranklet
