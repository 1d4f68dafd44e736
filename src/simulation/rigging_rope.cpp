/*
 * Holds bodies on ropes and breaks the ropes by blade, flame or overload. setup builds the ropes,
 * axes and flames from the part records; advance then handles each intact rope in turn, first
 * cutting, then burning, and gathers the survivors into rows for a solver. The solver works on
 * copies of the body speeds, repeats itself whenever a rope snaps, and hands its impulses to the
 * world at the end. advance belongs before the physics step, because it counts in the gravity that
 * step will add. Hook points, blade points, heat and stress carry over from tick to tick.
 */
#include "platform/portable_math.hpp"
#include "simulation/rigging_rope.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/rope_preview.hpp"
#include "simulation/run_gravity.hpp"
#include "kinds/rope_geometry.hpp"

namespace cranklet {

namespace {

// Serves both as the zero of the cross products and as the least squared length of a span in
// blade_crosses.
constexpr double EPS = 0.00001;

bool hinged(const PartRecord& part) {
  const PartKindSpec* spec = Catalog::kind_spec(part.kind());
  return spec && spec->body == "hinged";
}

// Closest point to p on the segment a-b.
Vec2 closest_on_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double l2 = ab.length_squared();
  if (l2 <= 0.0) return a;
  const double t = std::clamp((p - a).dot(ab) / l2, 0.0, 1.0);
  return a + ab * t;
}

// Moves stress toward the tension by a share that depends on the time passed, so a brief spike
// counts for less than a lasting load. A delta equal to STRESS_RESPONSE closes about 63 percent of
// the gap.
double smoothed(double stress, double tension, double delta) {
  return stress + (tension - stress) * (1.0 - portable::exp(-delta / RiggingRope::STRESS_RESPONSE));
}

}  // namespace

// One end body's motion for this tick, shared by every rope on that body.
struct RiggingRope::Sample {
  BodyId body;
  Vec2 origin;
  Vec2 linear;
  double angular = 0.0;
  // Zero for an end that cannot be moved; a default Sample therefore acts as a fixed point.
  double inverse_mass = 0.0;
  double inverse_inertia = 0.0;
  // The speeds before any rope pulls, restored whenever the solver starts over.
  Vec2 start_linear;
  double start_angular = 0.0;
  double min_moment = 0.0;  // static stops of a hinged end
  double max_moment = 0.0;
};

struct RiggingRope::Row {
  std::string id;
  RopeState* rope = nullptr;
  Vec2 start, end;
  Sample* source = nullptr;
  Sample* target = nullptr;
  // Unit vector from the start to the end of the rope.
  Vec2 n;
  // Moment of n about each end's origin: how strongly a pull along the rope turns that end.
  double ja = 0.0, jb = 0.0;
  bool source_held = false, target_held = false;
  // Impulse needed to change the ends' separating speed by one unit.
  double weight = 0.0;
  // Greatest speed at which the ends may part this tick; negative when they must come closer.
  double limit = 0.0;
  // Impulse gathered over the passes, zero or more.
  double pull = 0.0;
};

std::string RiggingRope::part_of(BodyId body) const {
  return world_ && body && world_->valid(body) ? world_->part_id(body) : std::string();
}

Vec2 RiggingRope::local_hook(const PartRecord& rope, std::string_view key, const PartRecord* end) {
  return RopePreview::local_hook(rope, key, end);
}

std::array<Vec2, 3> RiggingRope::preview(const PartRecord& rope, const OrderedMap<PartRecord>& entries) {
  return RopePreview::preview(rope, [&](std::string_view id) { return entries.find(id); });
}

// The anchor stands in for a rope with no source body, or one whose source is gone.
Vec2 RiggingRope::start_point(const physics::World& world, const RopeState& rope) {
  if (!rope.source || !world.valid(rope.source)) return rope.anchor;
  return world.transform(rope.source).apply(rope.source_hook);
}

Vec2 RiggingRope::end_point(const physics::World& world, const RopeState& rope) {
  if (!world.valid(rope.target)) return rope.anchor;
  return world.transform(rope.target).apply(rope.hook);
}

std::array<Vec2, 3> RiggingRope::points(const physics::World& world, const RopeState& rope) {
  return RopeGeometry::span(start_point(world, rope), end_point(world, rope), rope.length);
}

Vec2 RiggingRope::flame_point(const PartRecord& candle) {
  return Catalog::position(candle) +
         (FLAME_OFFSET * Catalog::visual_scale(candle)).rotated(Catalog::angle_radians(candle));
}

// Keeps a pointer to the world, which must outlive the calls that follow. Bodies have to exist and
// stand in their starting poses, as the hooks, blades and default lengths are read from them.
void RiggingRope::setup(physics::World& world, const OrderedMap<PartRecord>& entries,
                        const OrderedMap<BodyId>& bodies) {
  world_ = &world;
  ropes.clear();
  _axes.clear();
  _flames.clear();
  heating = false;
  // An end that is missing, invalid or not rigid becomes a null id. For the target that drops the
  // rope; for the source it leaves a fixed anchor in the world.
  auto rigid = [&](std::string_view id) -> BodyId {
    const BodyId* b = bodies.find(id);
    if (!b || !world.valid(*b) || world.type(*b) != physics::BodyType::Rigid) return {};
    return *b;
  };
  for (const auto& [id, part] : entries) {
    const std::string kind = part.kind();
    if (kind == "axe") {
      const BodyId body = rigid(id);
      if (!body) continue;
      const double scale = Catalog::visual_scale(part);
      const Vec2 blade = Catalog::anchor(part, "blade", {Catalog::footprint(part).x * 0.5 - 5.0 * scale, 0.0});
      const Vec2 at = world.transform(body).apply(blade);
      // Both blade points start at the present position, so the first tick does not sweep from
      // somewhere else.
      _axes.set(id, AxeState{body, blade, at, at});
    } else if (kind == "candle") {
      _flames.set(id, flame_point(part));
    } else if (kind == "rope") {
      const std::string target_id = json::string_or(part.data, "attach", "");
      const PartRecord* target_part = entries.find(target_id);
      const BodyId target = target_part ? rigid(target_id) : BodyId{};
      if (!target) continue;
      RopeState rope;
      rope.target = target;
      rope.hook = local_hook(part, "hook_to", target_part);
      // The pivot tells advance to treat this end as turning about its axle instead of moving
      // freely.
      if (hinged(*target_part)) rope.target_pivot = Catalog::axle_offset(*target_part);
      const std::string source_id = json::string_or(part.data, "attach_from", "");
      if (const PartRecord* source_part = source_id.empty() ? nullptr : entries.find(source_id)) {
        rope.source_hook = local_hook(part, "hook_from", source_part);
        rope.source = rigid(source_id);
        if (rope.source && hinged(*source_part)) rope.source_pivot = Catalog::axle_offset(*source_part);
        rope.anchor = rope.source ? world.transform(rope.source).apply(rope.source_hook)
                                  : RopePreview::world_hook(part, "hook_from", *source_part);
      } else {
        rope.anchor = Catalog::world_anchor(part, "hook");
      }
      const Vec2 end = world.transform(target).apply(rope.hook);
      // Without a stored length the rope is exactly as long as its ends are apart now, so it
      // starts straight with no slack.
      rope.length = json::number_or(part.data, "length", (end - rope.anchor).length());
      const RopeFibre* fibre = Catalog::rope_fibre(json::string_or(part.settings(), "material", "thread"));
      rope.material = fibre ? *fibre : Catalog::ROPE[0];
      // Needs the hooks and the length set above; the first blade test compares against these
      // points.
      rope.before = points(world, rope);
      ropes.set(id, std::move(rope));
    }
  }
}

void RiggingRope::ignite_candle(const PartRecord& candle) { _flames.set(candle.id(), flame_point(candle)); }

bool RiggingRope::has_pending_release() const { return heating; }

void RiggingRope::break_rope(const std::string&, RopeState& rope, std::string_view reason) {
  rope.broken = true;
  rope.break_reason = std::string(reason);
  rope.tension = 0.0;
  if (!world_) return;
  // A body hanging asleep has to be woken, or it would stay in the air after its rope is gone.
  for (BodyId b : {rope.source, rope.target}) {
    if (b && world_->valid(b) && !world_->frozen(b)) world_->set_sleeping(b, false);
  }
}

void RiggingRope::credit(const RopeState& rope, const std::string& driver,
                         const DriverRecorder& remember_driver) const {
  if (!remember_driver) return;
  for (BodyId b : {rope.source, rope.target}) {
    const std::string part = part_of(b);
    if (!part.empty()) remember_driver(part, driver);
  }
}

void RiggingRope::release(BodyId body) {
  if (!body) return;
  for (auto& [id, rope] : ropes) {
    if (!rope.broken && (rope.source == body || rope.target == body)) break_rope(id, rope, "capture");
  }
}

// Solves for the moment the moving blade tip lies on the moving rope line, with the rope's start
// as origin. For a still rope from (0,0) to (10,0) and a tip going from (5,-2) to (5,2), a = 0, b
// = 40 and c = -20, so t = 0.5; the tip is then at (5,0), between the ends, and the rope is cut.
bool RiggingRope::blade_crosses(Vec2 s0, Vec2 e0, Vec2 s1, Vec2 e1, Vec2 b0, Vec2 b1) {
  const Vec2 span = e0 - s0;
  const Vec2 shift = (e1 - s1) - span;
  const Vec2 tip = b0 - s0;
  const Vec2 step = (b1 - s1) - tip;
  auto zero = [](double v) { return std::abs(v) < EPS; };
  double a = shift.cross(step);
  double b = span.cross(step) + shift.cross(tip);
  double c = span.cross(tip);
  // Flattening tiny values keeps rounding noise from becoming a divisor. If a and b both vanish
  // there are no roots, so a tip that stays on the rope's line does not cut.
  if (zero(a)) a = 0.0;
  if (zero(b)) b = 0.0;
  if (zero(c)) c = 0.0;
  std::vector<double> roots;
  if (a == 0.0) {
    if (b != 0.0) roots.push_back(-c / b);
  } else {
    const double disc = b * b - 4.0 * a * c;
    if (disc > 0.0) {
      const double r = std::sqrt(disc);
      roots.push_back((-b - r) / (2.0 * a));
      roots.push_back((-b + r) / (2.0 * a));
    }
  }
  for (double t : roots) {
    // Written as a negation so that a NaN root is rejected too.
    if (!(t >= 0.0 && t <= 1.0)) continue;
    const Vec2 seg = span + shift * t;
    const double l2 = seg.length_squared();
    if (l2 <= EPS) continue;
    // The projection lies between 0 and the squared length exactly when the tip is between the
    // rope's ends.
    const double proj = (tip + step * t).dot(seg);
    if (proj >= 0.0 && proj <= l2) return true;
  }
  return false;
}

void RiggingRope::advance(double delta, const DriverRecorder& remember_driver) {
  heating = false;
  // A tick of no length moves nothing and would divide slack and pull by 0.
  if (ropes.empty() || !world_ || !(delta > 0.0) || !std::isfinite(delta)) return;
  physics::World& world = *world_;

  // Each axe's blade momentum this tick (its travel times its mass), once
  // for all the ropes it is tried against.
  std::vector<double> sweep;
  sweep.reserve(_axes.size());
  for (auto& [id, axe] : _axes) {
    const bool valid = world.valid(axe.body);
    if (valid) axe.after = world.transform(axe.body).apply(axe.blade);
    // An axe without a valid body still gets an entry, because the cutting loop matches this list
    // to _axes by position.
    sweep.push_back(valid ? (axe.after - axe.before).length() * world.mass(axe.body) : 0.0);
  }

  // Samples live in a vector reserved for the worst case, so row pointers stay put.
  std::vector<Sample> cached;
  cached.reserve(ropes.size() * 2);
  std::vector<Sample> fixed;
  fixed.reserve(ropes.size() * 2);
  const double g = RunGravity::magnitude(world);

  // Ropes on the same body share one Sample, so within the solver each feels what the others do to
  // it. An end that cannot move gets a blank entry of its own.
  auto sample = [&](BodyId body, const std::optional<Vec2>& pivot) -> Sample* {
    if (!body || !world.valid(body) || world.frozen(body) || world.type(body) != physics::BodyType::Rigid) {
      fixed.push_back(Sample{});
      return &fixed.back();
    }
    for (Sample& s : cached) {
      if (s.body == body) return &s;
    }
    Sample s;
    s.body = body;
    const Vec2 com = world.world_center_of_mass(body);
    const Vec2 grav = world.gravity_of(body);  // what the coming step will add
    if (!pivot) {
      s.origin = com;
      // Gravity is added ahead of the step so the rope can cancel it now, rather than after the
      // body has already dropped.
      s.linear = world.linear_velocity(body) + grav * delta;
      s.angular = world.angular_velocity(body);
      s.inverse_mass = world.inverse_mass(body);
      s.inverse_inertia = world.inverse_inertia(body);
    } else {
      // Linear speed and inverse mass stay zero here, so a hinged end can answer a pull by turning
      // alone.
      s.origin = world.transform(body).apply(*pivot);
      s.angular = world.angular_velocity(body);
      const double inv_i = world.inverse_inertia(body);
      if (inv_i > 0.0) {
        const double mass = world.mass(body);
        const double r2 = (com - s.origin).length_squared();
        // Moves the inertia from the centre of mass to the pivot: an inertia of 4 with mass 2 at
        // distance 3 becomes 4 + 18 = 22.
        s.inverse_inertia = 1.0 / (1.0 / inv_i + mass * r2);
        s.angular += (com - s.origin).cross(grav * mass) * s.inverse_inertia * delta;
      }
      for (const physics::ContactReport& c : world.contacts(body)) {
        if (!world.valid(c.other) || world.type(c.other) != physics::BodyType::Static) continue;
        const double moment = (c.point - s.origin).cross(c.normal);
        s.min_moment = std::min(s.min_moment, moment);
        s.max_moment = std::max(s.max_moment, moment);
      }
    }
    s.start_linear = s.linear;
    s.start_angular = s.angular;
    cached.push_back(s);
    return &cached.back();
  };

  std::vector<Row> rows;
  rows.reserve(ropes.size());
  for (auto& [id, rope] : ropes) {
    rope.tension = 0.0;
    if (rope.broken) {
      // Counts time since the break, whatever the reason for it was.
      rope.burn_age += delta;
      continue;
    }
    const std::array<Vec2, 3> now = points(world, rope);

    std::string cutter;
    std::size_t axe_index = 0;
    for (const auto& [axe_id, axe] : _axes) {
      // Both sides are scaled by the tick, so the test is on speed times mass. With a cut value of
      // 500 and a delta of 0.01 the blade needs 5: a mass of 2 has to travel 2.5. The index
      // advances even for axes that are skipped.
      if (sweep[axe_index++] < rope.material.cut * delta) continue;
      for (int k = 0; k < 2 && cutter.empty(); ++k) {
        if (blade_crosses(rope.before[k], rope.before[k + 1], now[k], now[k + 1], axe.before, axe.after)) {
          cutter = axe_id;
        }
      }
      if (!cutter.empty()) break;
    }
    // Updated after the blade test, which needs the old points, and before any break leaves the
    // loop body.
    rope.before = now;
    if (!cutter.empty()) {
      break_rope(id, rope, "cut");
      credit(rope, id, remember_driver);
      credit(rope, cutter, remember_driver);
      continue;
    }

    const std::string* flame_id = nullptr;
    // Starting at the squared radius makes the loop find the nearest flame in range, the radius
    // included. Several flames heat a rope no faster than one.
    double best = FLAME_RADIUS * FLAME_RADIUS;
    Vec2 spot;
    for (const auto& [candle, flame] : _flames) {
      for (int k = 0; k < 2; ++k) {
        const Vec2 p = closest_on_segment(flame, now[k], now[k + 1]);
        const double d2 = (p - flame).length_squared();
        if (d2 <= best) {
          best = d2;
          spot = p;
          flame_id = &candle;
        }
      }
    }
    if (!flame_id) {
      // Heat fades away from flames instead of vanishing, so short exposures close together still
      // add up.
      rope.heat = std::max(0.0, rope.heat - COOLING_RATE * delta);
    } else {
      rope.hot_spot = spot;
      rope.heat += delta;
      heating = true;
      // Exposure summed tick by tick falls a rounding short of whole seconds.
      if (rope.heat >= rope.material.burn_seconds - 1e-9) {
        break_rope(id, rope, "burn");
        credit(rope, id, remember_driver);
        credit(rope, *flame_id, remember_driver);
        continue;
      }
    }

    const Vec2 p = now[0];  // the span's ends are the hooks
    const Vec2 q = now[2];
    const double d = (q - p).length();
    bool made = false;
    // Ends this close give no usable direction; the rope then takes no part in the solve and its
    // stress relaxes toward zero.
    if (d >= 0.001) {
      Row row;
      row.id = id;
      row.rope = &rope;
      row.start = p;
      row.end = q;
      row.n = (q - p) / d;
      row.source = sample(rope.source, rope.source_pivot);
      row.target = sample(rope.target, rope.target_pivot);
      row.ja = (p - row.source->origin).cross(row.n);
      row.jb = (q - row.target->origin).cross(row.n);
      // A held end is one the pull would turn against a static contact. A pull turns the source
      // with the sign of ja and the target against the sign of jb, which is why the two tests
      // mirror each other. Its moment is then zeroed, and no impulse is applied to it later.
      row.source_held = (row.ja > 0.0 && row.source->min_moment < -2.0) ||
                        (row.ja < 0.0 && row.source->max_moment > 2.0);
      row.target_held = (row.jb < 0.0 && row.target->min_moment < -2.0) ||
                        (row.jb > 0.0 && row.target->max_moment > 2.0);
      if (row.source_held) row.ja = 0.0;
      if (row.target_held) row.jb = 0.0;
      // How easily the two ends give way along the rope. Zero means neither can, so there is
      // nothing to solve and no row is made.
      const double k = row.source->inverse_mass + row.target->inverse_mass +
                       row.ja * row.ja * row.source->inverse_inertia + row.jb * row.jb * row.target->inverse_inertia;
      if (k > 0.0) {
        row.weight = 1.0 / k;
        const double slack = rope.length - d;
        // A slack of 2 at a delta of 0.01 lets the ends part at 200 per second, just enough to
        // straighten the rope. An overstretched rope gets a negative limit that takes back a share
        // of the excess beyond SLOP, capped so it does not jerk.
        row.limit = slack >= 0.0 ? slack / delta
                                 : -std::min(MAX_CORRECTION_SPEED,
                                             std::max(0.0, -slack - SLOP) * CORRECTION_SHARE / delta);
        rows.push_back(std::move(row));
        made = true;
      }
    }
    if (!made) rope.stress = smoothed(rope.stress, 0.0, delta);
  }

  // Done after the rope loop, since each rope is tested against the same blade sweep.
  for (auto& [id, axe] : _axes) axe.before = axe.after;

  // A snapped rope leaves its load to the others, so everything is solved again without it. The
  // loop ends because each repeat has at least one row fewer.
  while (true) {
    for (Sample& s : cached) {
      s.linear = s.start_linear;
      s.angular = s.start_angular;
    }
    for (Row& row : rows) row.pull = 0.0;
    for (int pass = 0; pass < SOLVER_PASSES; ++pass) {
      for (Row& row : rows) {
        Sample& a = *row.source;
        Sample& b = *row.target;
        const double v = (b.linear - a.linear).dot(row.n) + b.angular * row.jb - a.angular * row.ja;
        // The total is clamped, not the step: a rope may give back pull from an earlier pass but
        // cannot push. From a pull of 4, a correction of -6 gives 0 and a change of -4.
        const double pull = std::max(0.0, row.pull + (v - row.limit) * row.weight);
        const double change = pull - row.pull;
        row.pull = pull;
        // Applied at once, so the next row in the same pass already sees the new speeds.
        a.linear += row.n * (change * a.inverse_mass);
        b.linear -= row.n * (change * b.inverse_mass);
        a.angular += change * row.ja * a.inverse_inertia;
        b.angular -= change * row.jb * b.inverse_inertia;
      }
    }
    bool snapped = false;
    // Walked backwards, so erasing a row does not shift those still to be checked.
    for (std::size_t i = rows.size(); i-- > 0;) {
      RopeState& rope = *rows[i].rope;
      // Tries the stress this pull would lead to without storing it; otherwise each repeat of the
      // solve would smooth the same tick again.
      if (smoothed(rope.stress, rows[i].pull / delta, delta) > rope.material.limit * g * OVERLOAD_MARGIN) {
        break_rope(rows[i].id, rope, "overload");
        credit(rope, rows[i].id, remember_driver);
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        snapped = true;
      }
    }
    if (!snapped) break;
  }

  for (Row& row : rows) {
    RopeState& rope = *row.rope;
    rope.stress = smoothed(rope.stress, row.pull / delta, delta);
    // A negligible pull leaves both bodies untouched and the tension at the zero set earlier in
    // the tick.
    if (row.pull <= 0.001) continue;
    const Vec2 impulse = row.n * row.pull;
    // The two ends get equal and opposite impulses at their hooks. This is where the solver's
    // result first reaches the world.
    if (rope.source && world.valid(rope.source) && !world.frozen(rope.source) && !row.source_held) {
      world.apply_impulse(rope.source, impulse, row.start);
    }
    if (world.valid(rope.target) && !world.frozen(rope.target) && !row.target_held) {
      world.apply_impulse(rope.target, -impulse, row.end);
    }
    // Impulse over time: the mean force in the rope during this tick.
    rope.tension = row.pull / delta;
    credit(rope, row.id, remember_driver);
  }
}

}  // namespace cranklet
