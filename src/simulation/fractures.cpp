/*
 * Breaks fragile bodies when the closing speed at the point of impact reaches their breaking
 * speed. Each advance judges the current contacts with the velocity predicted on the previous
 * call, since a contact may already have changed the body's present velocity, and then sweeps
 * ahead for hits in the coming step. Both paths meet in _resolve_impact, which can break either
 * side, and _break_at records the break and emits the signal. The predictions are replaced as a
 * whole at the end of the walk.
 */
#include "simulation/fractures.hpp"

#include <algorithm>
#include <limits>

#include "model/surface_options.hpp"

namespace cranklet {

using physics::BodyId;
using physics::Vec2;

namespace {
constexpr double kSpeedRounding = 1e-3;  // units/s
}  // namespace

void Fractures::register_body(const std::string& id, BodyId body) {
  if (_world->valid(body) && _world->type(body) == physics::BodyType::Rigid) _moving.set(id, body);
}

void Fractures::set_material(const std::string& id, std::string_view material) {
  const std::optional<FractureSpec> spec = SurfaceOptions::fragility(material);
  // A broken id cannot be made fragile again while it stays in broken.
  if (spec && !broken.contains(id)) {
    _fragile.set(id, Fragile{spec->speed, spec->absorption, std::string(material)});
  } else {
    _fragile.erase(id);
  }
}

Vec2 Fractures::_point_velocity(BodyId body, Vec2 velocity, Vec2 point) const {
  const Vec2 r = point - _world->world_center_of_mass(body);
  const double w = _world->angular_velocity(body);
  // Adds the velocity due to spin: an arm of (2, 0) at 3 radians per second adds (0, 6).
  return velocity + Vec2{-r.y * w, r.x * w};
}

void Fractures::advance(double delta) {
  // Walks backwards so that erasing an entry does not skip the one after it.
  for (std::size_t i = effects.size(); i-- > 0;) {
    effects[i].age += delta;
    if (effects[i].age >= EFFECT_SECONDS) effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (_fragile.empty()) {
    // Old predictions must not be left to judge contacts once something becomes fragile again.
    _incoming.clear();
    return;
  }
  double lowest = std::numeric_limits<double>::infinity();
  for (const auto& [id, fragile] : _fragile) lowest = std::min(lowest, fragile.speed);
  // Spin aside, two bodies each moving below half the lowest breaking speed cannot close fast
  // enough to break anything. With limits of 200 and 300, bodies under 100 skip the motion test.
  const double sweep = lowest / 2.0;

  // Filled separately so that every contact check in this walk reads the last call's predictions,
  // whatever the order of the bodies. A body skipped below drops out and starts afresh.
  OrderedMap<Vec2> next;
  // A copy of the table: breaking a body (and the run's reaction to it) must
  // not change the walk.
  const std::vector<std::pair<std::string, BodyId>> moving(_moving.begin(), _moving.end());
  for (const auto& [id, body] : moving) {
    if (!_world->valid(body) || broken.contains(id)) continue;
    if (_world->frozen(body) || _world->sleeping(body) || _world->layer(body) == 0) continue;
    if (const Vec2* previous = _incoming.find(id)) {
      if (_check_contacts(id, body, *previous)) continue;
    }
    const Vec2 gravity = _world->gravity_of(body);
    const Vec2 prediction = _world->linear_velocity(body) + gravity * delta;
    if (prediction.length() < sweep) {
      // Still stored, because a faster body may strike this one.
      next.set(id, prediction);
      continue;
    }
    const physics::MotionHit hit = _world->motion_test(body, prediction * delta);
    if (hit.hit && _resolve_impact(id, body, hit.collider, hit.point, hit.normal, prediction, false)) continue;
    // Handlers of the signal run inside the call above, so the id is checked again before a
    // prediction is stored.
    if (broken.contains(id)) continue;
    // Read anew, because breaking through something may have slowed the body.
    next.set(id, _world->linear_velocity(body) + gravity * delta);
  }
  _incoming = std::move(next);
}

bool Fractures::_check_contacts(const std::string& id, BodyId body, Vec2 prediction) {
  for (const physics::ContactReport& contact : _world->contacts(body)) {
    const std::size_t before = broken.size();
    const bool self = _resolve_impact(id, body, contact.other, contact.point, contact.normal, prediction, true);
    if (self) return true;
    // Only the other side broke. Its break has changed this body's velocity, so the remaining
    // contacts are not judged with the old prediction.
    if (broken.size() != before) return false;
  }
  return false;
}

bool Fractures::_resolve_impact(const std::string& id, BodyId body, BodyId collider, Vec2 point, Vec2 normal,
                                Vec2 velocity, bool from_contact) {
  if (!collider || !_world->valid(collider) || _world->layer(collider) == 0) return false;
  const std::string other = _world->part_id(collider);
  if (other == id) return false;
  const Fragile* mine = _fragile.find(id);
  const Fragile* theirs = other.empty() ? nullptr : _fragile.find(other);
  if (!mine && !theirs) return false;

  Vec2 other_velocity;
  if (_world->type(collider) == physics::BodyType::Rigid && !_world->frozen(collider)) {
    Vec2 linear = _world->linear_velocity(collider);
    if (from_contact && !other.empty()) {
      // For a contact, the other body's velocity is also taken from before the hit where a
      // prediction exists.
      if (const Vec2* predicted = _incoming.find(other)) linear = *predicted;
    }
    other_velocity = _point_velocity(collider, linear, point);
  }
  const Vec2 own_velocity = _point_velocity(body, velocity, point);
  // The normal points from the collider towards the body, so approach is negative along it.
  // Falling at (0, 300) onto a static part with normal (0, -1) gives an impact of 300.
  const double impact = -(own_velocity - other_velocity).dot(normal);

  // Velocities come back from the engine in single precision: a strike at
  // exactly the breaking speed reads a hair below it.
  const bool self_breaks = mine && impact + kSpeedRounding >= mine->speed;
  const bool other_breaks = theirs && impact + kSpeedRounding >= theirs->speed;
  const double other_absorption = theirs ? theirs->absorption : 0.0;
  // Copies: breaking erases the fragile records these point into.
  const std::string own_material = mine ? mine->material : std::string();
  const std::string other_material = theirs ? theirs->material : std::string();
  if (self_breaks) _break_at(id, point, normal, other_velocity, own_material, other);
  if (other_breaks) _break_at(other, point, -normal, own_velocity, other_material, id);
  if (other_breaks && !self_breaks && _world->valid(body)) {
    // The body that broke through keeps its motion along the surface and loses a share of the
    // closing speed. With velocity (50, 300), normal (0, -1), impact 300 and absorption 0.4, the
    // normal part goes from -300 to -180, leaving (50, 180).
    const double incoming = velocity.dot(normal);
    const Vec2 along = velocity - normal * incoming;
    _world->set_linear_velocity(body, along + normal * (incoming + impact * other_absorption));
  }
  return self_breaks;
}

void Fractures::_break_at(const std::string& id, Vec2 point, Vec2 normal, Vec2 striker_velocity,
                          const std::string& material, const std::string& striker) {
  // All state is settled before the signal, so a handler already finds the part broken and no
  // longer fragile.
  _fragile.erase(id);
  broken.set(id, true);
  effects.push_back(FractureEffect{point, normal, striker_velocity, material, 0.0});
  // Local copies keep both ids valid even if a handler changes the tables that the references
  // point into.
  const std::string broken_id = id;
  const std::string striker_id = striker;
  fractured.emit(broken_id, striker_id);
}

}  // namespace cranklet
