/*
 * Brakes loose bodies by comparing where each stood on the previous tick with where it stands now,
 * and pushing back when that path passes down through a net's curve. Nets must be registered
 * before prime, which does nothing while there are none; prime then stores the starting positions
 * that the first advance compares against. Each advance eases the extra sag, tests the moves and
 * replaces the stored positions.
 */
#include "platform/portable_math.hpp"
#include "simulation/brake_net.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cranklet {

namespace {
constexpr double kDefaultDamping = 3.0;
constexpr double kMovedEpsilon = 1e-6;
}  // namespace

// A width of 100 gives 44; a width of 20 would give 4 and is held at 8.
double BrakeNet::half_span(double width) { return std::max(8.0, width / 2.0 - ANCHOR_WIDTH); }

double BrakeNet::curve_y(double x, double half_span, double sag) {
  if (half_span <= 0.0) return 0.0;
  // With a half span of 44 and a sag of 6, x = 22 gives u = 0.5 and y = 4.5.
  const double u = std::clamp(x, -half_span, half_span) / half_span;
  return sag * (1.0 - u * u);
}

double BrakeNet::lower_edge_drop(double fraction) {
  return 10.0 * portable::sin(fraction * std::numbers::pi) + 1.0;
}

void BrakeNet::register_net(const PartRecord& part, const physics::Transform& frame, double width) {
  const Json* damping = part.setting("damping");
  const double d = damping && damping->is_number() ? damping->get<double>() : kDefaultDamping;
  Net net;
  net.inverse = frame;
  net.normal = physics::Vec2{0.0, 1.0}.rotated(frame.angle);
  net.half_width = half_span(width);
  // The default damping of 3 takes 0.52 of the speed along the normal, before the mass weighting.
  net.absorption = 0.22 + 0.1 * d;
  _nets.set(part.id(), net);
}

void BrakeNet::prime(const OrderedMap<physics::BodyId>& loose_bodies) {
  if (_nets.empty()) return;
  for (const auto& [id, body] : loose_bodies) {
    if (_world->valid(body)) _previous.set(id, _world->position(body));
  }
}

double BrakeNet::compression(std::string_view net_id) const {
  const Net* net = _nets.find(net_id);
  return net ? net->compression : 0.0;
}

bool BrakeNet::_crossed(const Net& net, physics::Vec2 before_world, physics::Vec2 after_world) const {
  const physics::Vec2 before = net.inverse.apply_inverse(before_world);
  const physics::Vec2 after = net.inverse.apply_inverse(after_world);
  const double d_before = before.y - curve_y(before.x, net.half_width, REST_SAG);
  const double d_after = after.y - curve_y(after.x, net.half_width, REST_SAG);
  // A body that lands exactly on the line counts now and starts the next tick at 0, so it is not
  // counted twice. The line tested is the resting one, whatever the current compression.
  if (!(d_before < 0.0 && d_after >= 0.0)) return false;
  const double t = d_before / (d_before - d_after);
  const double x = before.x + (after.x - before.x) * t;
  return std::abs(x) <= net.half_width;
}

void BrakeNet::advance(const OrderedMap<physics::BodyId>& loose_bodies, const OrderedSet& received,
                       double delta) {
  if (_nets.empty()) return;
  for (auto& [id, net] : _nets) net.compression = std::max(0.0, net.compression - RELAX_SPEED * delta);
  for (const auto& [id, body] : loose_bodies) {
    if (!_world->valid(body)) continue;
    const physics::Vec2 after = _world->position(body);
    const physics::Vec2* stored = _previous.find(id);
    const physics::Vec2 before = stored ? *stored : after;
    // Stored before the skips below, so a body that is received or frozen for a while does not
    // later show one long jump across a net.
    _previous.set(id, after);
    if (received.contains(id) || _world->frozen(body)) continue;
    if ((after - before).length() <= kMovedEpsilon) continue;
    const physics::Vec2 velocity = _world->linear_velocity(body);
    const double mass = _world->mass(body);
    // Full braking up to a mass of 1.8, then less: a mass of 7.2 gives 0.5.
    const double weight = mass > 0.0 ? std::min(1.0, std::sqrt(1.8 / mass)) : 1.0;
    physics::Vec2 v = velocity;
    bool changed = false;
    for (auto& [net_id, net] : _nets) {
      // Uses the speed left by the nets before this one.
      const double speed = v.dot(net.normal);
      if (speed <= 0.0 || !_crossed(net, before, after)) continue;
      v -= net.normal * (speed * net.absorption * weight);
      changed = true;
      net.compression = std::max(net.compression, std::clamp(speed * mass * 0.018, 5.0, 23.0));
      slowed.emit(id, net_id);
    }
    if (changed) _world->apply_central_impulse(body, (v - velocity) * mass);
  }
}

}  // namespace cranklet
