/*
 * Floats boats in trays of liquid, takes loose bodies aboard, lets them go again and has fans push
 * the hulls. `setup` collects the boats and fans; `advance` then has to run once per physics tick,
 * since its forces hold for one step. For each boat it decides whether the hull floats, applies
 * the liquid's forces, passes the resulting dock value to `carry`, and adds the wind. Boarding
 * compares this tick with the last, so hull and body positions are stored only after they have
 * been used.
 */
#include "simulation/waterway.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/boat_liquids.hpp"
#include "model/catalog.hpp"
#include "simulation/run_gravity.hpp"

namespace cranklet {

using geometry::Vec2;
using physics::BodyId;

namespace {

double sign_of(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

double smoothstep(double a, double b, double x) {
  const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

// The result lies in (-pi, pi]. `fmod` keeps the sign of its argument, so both ends need folding:
// from 350 to 10 degrees gives -340, which becomes +20.
double shortest_signed(double from, double to) {
  double d = std::fmod(to - from, 2.0 * std::numbers::pi);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return d;
}

// A world vector in a frame turned by `angle`.
Vec2 into(const physics::Transform& frame, Vec2 v) { return v.rotated(-frame.angle); }

}  // namespace

double Waterway::airflow_angle(const PartRecord& fan) {
  const double angle = Catalog::angle_radians(fan);
  return json::string_or(fan.settings(), "airflow", "forward") == "reverse" ? angle + std::numbers::pi : angle;
}

void Waterway::setup(physics::World& world, const OrderedMap<PartRecord>& entries,
                     const OrderedMap<BodyId>& bodies, DriverRecorder driver, PoweredTest powered) {
  _world = &world;
  _driver = std::move(driver);
  _powered = std::move(powered);
  _gravity = RunGravity::of(world);
  _boats.clear();
  _fans.clear();
  _frames.clear();
  for (const auto& [id, part] : entries) {
    const std::string kind = part.kind();
    if (kind == "fan") {
      // Cut to a whole number, so 2.7 counts as 2 and anything below 1 leaves the fan out.
      const int rpm = static_cast<int>(std::clamp(json::number_or(part.settings(), "rpm", 3.0), 0.0, 5.0));
      if (rpm <= 0) continue;
      const double angle = airflow_angle(part);
      _fans.push_back(FanState{id, Vec2{1.0, 0.0}.rotated(angle), physics::Transform{Catalog::position(part), angle}, rpm});
    } else if (kind == "boat") {
      const BodyId* body = bodies.find(id);
      if (!body || !world.valid(*body)) continue;
      BoatState boat;
      boat.body = *body;
      boat.previous = world.transform(*body);
      // The tray stays where the layout put it while the hull moves inside it, hence the part's
      // position and not the body's.
      boat.tray.basis = physics::Transform{Catalog::position(part), Catalog::angle_radians(part)};
      boat.tray.half = Catalog::footprint(part) * 0.5;
      const SurfaceOption& liquid = BoatLiquids::spec(json::string_or(part.settings(), "liquid", BoatLiquids::DEFAULT));
      boat.tray.density = liquid.density;
      boat.tray.viscosity = liquid.viscosity;
      const double s = Catalog::visual_scale(part);
      boat.scale = {s, s};
      boat.facing = Catalog::boat_direction(part);
      _boats.set(id, std::move(boat));
    }
  }
}

std::string Waterway::cargo_on(std::string_view boat_id) const {
  const BoatState* boat = _boats.find(boat_id);
  return boat ? boat->cargo : std::string();
}

bool Waterway::aboard_any(std::string_view cargo) const {
  for (const auto& [id, boat] : _boats) {
    if (boat.cargo == cargo) return true;
  }
  return false;
}

void Waterway::leave(const std::string& id, BoatState& boat, bool at_bank) {
  if (boat.cargo.empty()) return;
  const std::string cargo = boat.cargo;
  // Emptied before the signal, so a listener that asks `cargo_on` finds the boat free.
  boat.cargo.clear();
  boat.bank = 0.0;
  released.emit(id, cargo, at_bank);
}

double Waterway::float_forces(BoatState& boat) {
  physics::World& w = *_world;
  const TrayFrame& tray = boat.tray;
  const Vec2 p = tray.basis.apply_inverse(w.position(boat.body));
  const Vec2 v = into(tray.basis, w.linear_velocity(boat.body));
  const double b = sign_of(p.x);
  const double hx = tray.half.x, hy = tray.half.y;
  const double rho = tray.density, mu = tray.viscosity;
  const double mass = w.mass(boat.body);
  const double s = boat.scale.x;

  // The bank latches: once a loaded boat is within 14 of a side and moves outward faster than 3,
  // that side's sign stays in `bank` until the cargo leaves.
  if (boat.bank == 0.0 && !boat.cargo.empty() && std::abs(p.x) >= hx - 14.0 && b * v.x > 3.0) boat.bank = b;

  const double drag = (boat.bank != 0.0 ? 6.8 : 3.6) * mu;
  const double outward = std::max(0.0, b * v.x);
  const double contact = std::max(0.0, std::abs(p.x) - hx + 5.0);
  const double overshoot = std::max(0.0, std::abs(p.x) - hx + 10.0);
  // An acceleration, like `normal`; mass comes in when the force is applied. With `hx` 100, `p.x`
  // 97 and `v.x` 20, contact is 2 and overshoot 7, so the side adds 20 * 2 * 5 + 7 * 88 = 816
  // against the motion, besides the drag.
  const double along = -v.x * drag - b * (outward * contact * 5.0 + overshoot * 88.0);

  const double yd = (WATERLINE_Y + BoatLiquids::draft_offset(mass / (s * s), rho)) * s;
  const double m = std::sqrt(mu);
  const double compression = std::max(0.0, p.y - hy * 0.5);
  const double bottom = std::min(compression * 5.0, 36.0);
  const Vec2 down = Vec2{0.0, 1.0}.rotated(tray.basis.angle);
  // Gravity along the tray's normal is cancelled first, so the spring settles the hull at `yd`.
  // The compression terms add a stiff floor below a quarter of the tray's height, and its extra
  // damping resists sinking only.
  const double normal = -_gravity.dot(down) - (p.y - yd) * 118.0 * rho - v.y * 12.0 * m - compression * 350.0 -
                        std::max(0.0, v.y) * bottom;
  // Forces last one step: they are given anew every tick.
  w.apply_central_force(boat.body, Vec2{along, normal}.rotated(tray.basis.angle) * mass);

  const double target = tray.basis.angle + boat.bank * BANK_TILT;
  const double error = shortest_signed(w.angle(boat.body), target);
  const double k = 89000.0 * mass;
  const double d = 5600.0 * m * mass;
  const double h = physics::TICK;
  const double response = (2.0 * d + k * h) * w.inverse_inertia(boat.body) * h;
  // Weakens spring and damper together when one step would answer too strongly: a response of 7.7
  // halves the torque, one of 2 leaves it whole. Without this a hull with little inertia could
  // swing harder with each tick.
  const double gain = 3.85 / std::max(3.85, response);
  w.apply_torque(boat.body, (error * k - w.angular_velocity(boat.body) * d) * gain);
  return std::abs(boat.bank);
}

void Waterway::carry(const std::string& id, BoatState& boat, double dock, const OrderedMap<BodyId>& loose,
                     const OrderedMap<std::string>& forms, const OrderedSet& unavailable) {
  physics::World& w = *_world;
  const physics::Transform hull = w.transform(boat.body);
  const double s = boat.scale.x;
  const double half = HULL_HALF_WIDTH * s;
  const double deck = DECK_Y * s;
  const Vec2 x_axis = Vec2{1.0, 0.0}.rotated(hull.angle);
  const Vec2 y_axis = Vec2{0.0, 1.0}.rotated(hull.angle);

  if (!boat.cargo.empty()) {
    const BodyId* cargo = loose.find(boat.cargo);
    if (unavailable.contains(boat.cargo) || !cargo || !w.valid(*cargo)) {
      leave(id, boat, boat.bank != 0.0);
      return;
    }
    const Vec2 at = hull.apply_inverse(w.position(*cargo));
    if (std::abs(at.x) > half + 3.0 || at.y > deck + 7.0 || at.y < BOARDING_Y - 11.0) {
      leave(id, boat, boat.bank != 0.0);
      return;
    }
    const double r = (w.linear_velocity(*cargo) - w.linear_velocity(boat.body)).dot(x_axis);
    // Pulls the cargo to the middle of the deck: at equal speed, 10 off centre gives -560 and 20
    // off is held at -860. At a bank `dock` is 1 and the pull fades to zero, so the cargo can
    // slide off the tilted deck. The hull takes the opposite force.
    const double a = std::clamp(-at.x * 56.0 - r * 9.0, -860.0, 860.0);
    const Vec2 support = x_axis * (w.mass(*cargo) * a * (1.0 - smoothstep(0.12, 0.5, dock)));
    w.apply_central_force(*cargo, support);
    w.apply_central_force(boat.body, -support);
    return;
  }

  if (!boat.afloat || dock > 0.37) {
    boat.candidate.clear();
    return;
  }
  const double line = BOARDING_Y * s;
  for (const auto& [cargo_id, shape] : forms) {
    if (unavailable.contains(cargo_id) || aboard_any(cargo_id)) continue;
    const BodyId* cargo = loose.find(cargo_id);
    if (!cargo || !w.valid(*cargo)) continue;
    const Vec2 now_world = w.position(*cargo);
    const Vec2* was_world = _frames.find(cargo_id);
    // Each position is read in the hull frame of its own tick, so a boat rising under a still body
    // counts as a crossing too.
    const Vec2 was = boat.previous.apply_inverse(was_world ? *was_world : now_world);
    const Vec2 at = hull.apply_inverse(now_world);
    if (was.y < line && at.y >= line) {
      const double down = (w.linear_velocity(*cargo) - w.linear_velocity(boat.body)).dot(y_axis);
      // The divisor is above zero, as `was.y` is less than `line` and `at.y` is not. With the line
      // at -10, `was` (20, -14) and `at` (30, -6) give t = 0.5 and a crossing at x = 25.
      const double t = (line - was.y) / (at.y - was.y);
      const double cross_x = was.x + (at.x - was.x) * t;
      if (down > 0.0 && std::abs(cross_x) <= half - 5.0) boat.candidate = cargo_id;
    }
    if (boat.candidate != cargo_id) continue;
    if (std::abs(at.x) > half || at.y < line - 5.0 || at.y > deck + 4.0) {
      boat.candidate.clear();
      continue;
    }
    // Crossing the line only made it a candidate; it becomes cargo once its centre is down near
    // the deck.
    if (at.y >= deck - (shape == "star" ? 16.0 : 13.0)) {
      boat.cargo = cargo_id;
      boat.candidate.clear();
      if (_driver) _driver(cargo_id, id);
      boarded.emit(id, cargo_id);
      return;
    }
  }
}

void Waterway::advance(const OrderedMap<BodyId>& loose_bodies, const OrderedMap<std::string>& forms,
                       const OrderedSet& unavailable) {
  if (_boats.empty() || !_world) return;
  physics::World& w = *_world;
  for (auto& [id, boat] : _boats) {
    if (!w.valid(boat.body)) continue;
    if (unavailable.contains(id)) {
      leave(id, boat, false);
      continue;
    }
    const Vec2 p = boat.tray.basis.apply_inverse(w.position(boat.body));
    const Vec2 h = boat.tray.half;
    // Starting to float needs a height above `h.y + 8`, staying afloat does not: with `h.y` 40, a
    // hull at 50 goes on floating but would not begin to.
    boat.afloat = std::abs(p.x) < h.x + 25.0 && p.y > -h.y - 9.0 && (boat.afloat || p.y < h.y + 8.0);
    const double dock = boat.afloat ? float_forces(boat) : 0.0;
    carry(id, boat, dock, loose_bodies, forms, unavailable);

    const Vec2 sail = w.transform(boat.body).apply(Vec2{SAIL.x * boat.facing, SAIL.y} * boat.scale.x);
    for (const FanState& fan : _fans) {
      if (!_powered || !_powered(fan.id)) continue;
      const Vec2 q = fan.frame.apply_inverse(sail);
      if (q.x > FAN_START && q.x < FAN_REACH && std::abs(q.y) < cone_half_width(q.x)) {
        // The push falls with distance, to 0.6 at half of `FAN_REACH` and 0.2 at its end. It is
        // not scaled by mass, so a heavier boat picks up speed more slowly.
        w.apply_central_force(boat.body, fan.axis * ((1.0 - q.x / (1.25 * FAN_REACH)) * FAN_PUSH * fan.rpm));
        if (_driver) _driver(id, fan.id);
      }
    }
    boat.previous = w.transform(boat.body);
  }
  // Stored after the loop, so that each boat compares against the same earlier positions.
  for (const auto& [id, shape] : forms) {
    if (unavailable.contains(id)) continue;
    if (const BodyId* b = loose_bodies.find(id); b && w.valid(*b)) _frames.set(id, w.position(*b));
  }
}

}  // namespace cranklet
