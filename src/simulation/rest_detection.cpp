/*
 * Decides each tick whether a run is over, either at the time cap or after a full window without
 * motion that matters. check first rules out pending work, then asks observed_motion, which takes
 * the bodies from movers, drops hinged and roped ones that can no longer affect anything, and
 * compares the rest with their stored poses. Two pieces of state must survive between ticks:
 * _rest_poses in this object and rest_elapsed, which the caller owns.
 */
#include "simulation/rest_detection.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "model/catalog.hpp"
#include "simulation/run_gravity.hpp"

namespace cranklet {

using geometry::Vec2;
using physics::BodyId;

namespace {

// Null when the body's part id has no entry; callers then use defaults, such as the traveller's
// radius.
const PartRecord* part_of(const RestScene& s, BodyId body) {
  return s.entries ? s.entries->find(s.world->part_id(body)) : nullptr;
}

bool hinged_kind(const PartRecord& part) {
  const PartKindSpec* spec = Catalog::kind_spec(part.kind());
  return spec && spec->body == "hinged";
}

double half_diagonal(const PartRecord& part) { return Catalog::footprint(part).length() * 0.5; }

// The clamp keeps the nearest point between the ends; a segment of no length gives the distance to
// a.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double l2 = ab.length_squared();
  const double t = l2 > 0.0 ? std::clamp((p - a).dot(ab) / l2, 0.0, 1.0) : 0.0;
  return (a + ab * t - p).length();
}

bool on_intact_rope(const RestScene& s, BodyId body) {
  if (!s.ropes) return false;
  for (const auto& [id, rope] : *s.ropes) {
    if (!rope.broken && (rope.source == body || rope.target == body)) return true;
  }
  return false;
}

// Size of the turn without its sign, at most half a circle: angles 3.1 and -3.1 differ by 6.2,
// which folds to about 0.083.
double shortest_turn(double a, double b) {
  double d = std::fmod(a - b, 2.0 * std::numbers::pi);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return std::abs(d);
}

// A negative c selects the two-number patterns. The parameters are long long so that int counts
// match the %lld in the texts.
std::string format_counts(const char* pattern, long long a, long long b, long long c = -1) {
  char buf[256];
  if (c < 0) {
    std::snprintf(buf, sizeof buf, pattern, a, b);
  } else {
    std::snprintf(buf, sizeof buf, pattern, a, b, c);
  }
  return buf;
}

}  // namespace

// y grows downward, so a body below the field and not rising is lost, as is one past a side and
// not heading back. An intact rope overrides this, because it may still pull the body in.
bool RestDetection::can_reach_field(const RestScene& s, BodyId body) {
  if (on_intact_rope(s, body)) return true;
  const Vec2 p = s.world->position(body);
  const Vec2 v = s.world->linear_velocity(body);
  if (p.y > s.bounds_max.y && v.y >= 0.0) return false;
  if (p.x < s.bounds_min.x && v.x <= 0.0) return false;
  if (p.x > s.bounds_max.x && v.x >= 0.0) return false;
  return true;  // above the field it can still fall back
}

std::vector<BodyId> RestDetection::movers(const RestScene& s) {
  std::vector<BodyId> out;
  if (!s.children) return out;
  for (BodyId b : *s.children) {
    // Sleeping bodies stay in the list: they may not move, but others can still run into them.
    if (!s.world->valid(b) || s.world->type(b) != physics::BodyType::Rigid || s.world->frozen(b)) continue;
    if (s.world->layer(b) == 0) continue;
    if (!can_reach_field(s, b)) continue;
    out.push_back(b);
  }
  return out;
}

double RestDetection::body_radius(const RestScene& s, BodyId body) {
  const PartRecord* part = part_of(s, body);
  if (!part) return TRAVELLER_RADIUS;
  // A hinged body's origin circles its axle, so it can end up as far as twice the axle offset from
  // where it is now.
  return half_diagonal(*part) + 2.0 * Catalog::axle_offset(*part).length();
}

bool RestDetection::live_switch_within(const RestScene& s, Vec2 center, double radius) {
  if (!s.entries || !s.can_still_press) return false;
  for (const auto& [id, part] : *s.entries) {
    if (part.kind() != "pressure_switch" || !s.can_still_press(id)) continue;
    if ((Catalog::position(part) - center).length() <= radius + half_diagonal(part)) return true;
  }
  return false;
}

bool RestDetection::hinge_can_reach(const RestScene& s, BodyId body, const PartRecord& part,
                                    const std::vector<BodyId>& movers) {
  const Vec2 axle = Catalog::axle_offset(part);
  const Vec2 pivot = Catalog::body_position(part) + axle.rotated(Catalog::angle_radians(part));
  double radius = half_diagonal(part) + axle.length();
  if (part.kind() == "balance_scale") {
    // Widened to the body's present distance from the pivot plus half the part's width, so the
    // circle also covers a body that sits away from the pivot.
    radius = std::max(radius, (s.world->position(body) - pivot).length() + Catalog::footprint(part).x * 0.5);
  }
  const std::string& own = s.world->part_id(body);
  for (BodyId m : movers) {
    if (m == body || s.world->part_id(m) == own) continue;
    // REST_TRAVEL is added because the other body can drift almost that far without being counted
    // as moved.
    if ((s.world->position(m) - pivot).length() <= radius + body_radius(s, m) + REST_TRAVEL) return true;
  }
  if (live_switch_within(s, pivot, radius)) return true;
  if (on_intact_rope(s, body)) return true;
  // An axe also matters while an intact rope passes within its swing, even if no body is near.
  if (part.kind() == "axe" && s.ropes) {
    for (const auto& [id, rope] : *s.ropes) {
      if (rope.broken) continue;
      const auto pts = RiggingRope::points(*s.world, rope);
      for (int k = 0; k < 2; ++k) {
        if (distance_to_segment(pivot, pts[k], pts[k + 1]) <= radius) return true;
      }
    }
  }
  return false;
}

// True when the body hangs on the run's single rope and nothing lies within its swing that it
// could hit, press, burn at or pull loose. A second rope in the table, even a broken one, makes
// the answer false.
bool RestDetection::isolated_tether(const RestScene& s, BodyId body, const std::vector<BodyId>& movers) {
  if (!s.ropes || s.ropes->size() != 1) return false;
  const RopeState& rope = s.ropes->begin()->second;
  if (rope.broken || rope.target != body) return false;
  const physics::World& w = *s.world;
  const bool sourced = rope.source && w.valid(rope.source);
  if (sourced && !w.sleeping(rope.source)) return false;
  const Vec2 start = RiggingRope::start_point(w, rope);
  Vec2 center = start;
  if (sourced) {
    // A source without a pivot is free to move, so its swing has no fixed centre to measure from.
    if (!rope.source_pivot) return false;
    center = w.transform(rope.source).apply(*rope.source_pivot);
  }
  // The farthest the body can get from the centre: a rope of 100, a hook 30 from the pivot and a
  // body radius of 16 give 146.
  const double reach = rope.length + (center - start).length() + body_radius(s, body);
  for (BodyId m : movers) {
    if (m == body || (sourced && m == rope.source)) continue;
    if ((w.position(m) - center).length() <= reach + body_radius(s, m)) return false;
  }
  if (live_switch_within(s, center, reach)) return false;
  if (s.entries) {
    // An electric candle that is off still counts as a flame while its kind can be powered later.
    const bool electric_live = s.can_still_power && s.can_still_power(Catalog::ELECTRIC_CANDLE);
    for (const auto& [id, part] : *s.entries) {
      const std::string kind = part.kind();
      const bool flame = kind == "candle" ||
                         (kind == Catalog::ELECTRIC_CANDLE && (electric_live || (s.is_powered && s.is_powered(id))));
      if (!flame) continue;
      if ((Catalog::position(part) - center).length() <= reach + Catalog::footprint(part).length()) return false;
    }
  }
  // The swing may not snap the rope: the fastest it can get is at the
  // bottom of its reach.
  const double g = w.gravity_of(body).length();
  const Vec2 end = RiggingRope::end_point(w, rope);
  const double drop = std::max(0.0, start.y + rope.length - end.y);
  // Speed squared at the bottom, from the present speed and the height still to fall. Let go at
  // rest, level with the hook, on a rope of 100 with g = 1000, it gives 200000; the tension is
  // then mass times (1000 + 2000), three times the weight.
  const double top_speed2 = w.linear_velocity(body).length_squared() + 2.0 * g * drop;
  const double top_tension = w.mass(body) * (g + top_speed2 / std::max(1.0, rope.length));
  // Against the very threshold the rope solver breaks ropes at.
  return std::max(top_tension, rope.stress) < rope.material.limit * RunGravity::magnitude(w);
}

// Runs through the whole list instead of stopping at the first mover, since each body that moved
// needs its stored pose renewed.
bool RestDetection::observed_motion(const RestScene& s) {
  const physics::World& w = *s.world;
  const std::vector<BodyId> all = movers(s);
  bool moved_any = false;
  for (BodyId b : all) {
    if (w.sleeping(b)) {
      // Forgetting the pose makes a body count as moving on the first tick after it wakes.
      _rest_poses.erase(b.value);
      continue;
    }
    const std::string& id = w.part_id(b);
    const PartRecord* part = part_of(s, b);
    if (part && hinged_kind(*part) && !hinge_can_reach(s, b, *part, all)) continue;
    const std::string* form = s.forms ? s.forms->find(id) : nullptr;
    // The rope test is for bodies without a form; cargo on a rope is judged by its motion.
    if (!form && isolated_tether(s, b, all)) continue;
    const physics::Transform now = w.transform(b);
    auto it = _rest_poses.find(b.value);
    bool moved = it == _rest_poses.end();
    if (!moved) {
      const physics::Transform& was = it->second;
      // Measured from the stored pose, not from the last tick, so slow creep adds up: at 0.5 a
      // tick the third tick reaches 1.5. Turning is ignored for a ball, which looks the same at
      // any angle.
      moved = (now.origin - was.origin).length() >= REST_TRAVEL ||
              ((!form || *form != "ball") && shortest_turn(now.angle, was.angle) >= REST_TURN);
    }
    if (moved) {
      _rest_poses[b.value] = now;
      moved_any = true;
    }
  }
  return moved_any;
}

RestVerdict RestDetection::check(const RestScene& s, double delta, double& rest_elapsed) {
  if (!s.world) return {};
  // Tested before pending work, so endless work cannot hold a run open past the cap.
  if (s.elapsed >= RUN_CAP) {
    return {true, format_counts("Машина не остановилась за %lld секунд. Финиш принял %lld из %lld.",
                                static_cast<long long>(RUN_CAP), s.received, s.required)};
  }
  if (s.work_pending) {
    rest_elapsed = 0.0;
    return {};
  }
  bool cargo_in_play = false;
  if (s.forms && s.bodies) {
    for (const auto& [id, form] : *s.forms) {
      if (s.unavailable && s.unavailable(id)) continue;
      const BodyId* b = s.bodies->find(id);
      if (b && s.world->valid(*b) && can_reach_field(s, *b)) {
        cargo_in_play = true;
        break;
      }
    }
  }
  const bool dispenser_live = s.can_still_power && s.can_still_power("cargo_dispenser");
  // With no cargo in play and no dispenser that can still be powered, motion is not looked at and
  // the window simply runs down.
  if ((cargo_in_play || dispenser_live) && observed_motion(s)) {
    rest_elapsed = 0.0;
    return {};
  }
  // A zero, negative or non-finite delta adds nothing, which keeps the sum usable.
  if (delta > 0.0 && std::isfinite(delta)) rest_elapsed += delta;
  // Ticks summed to the window fall a rounding short of it.
  if (rest_elapsed >= REST_WINDOW - 1e-9) {
    return {true, format_counts("Машина остановилась. Финиш принял %lld из %lld.", s.received, s.required)};
  }
  return {};
}

}  // namespace cranklet
