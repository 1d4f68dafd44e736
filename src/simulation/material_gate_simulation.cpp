/*
 * Swaps a body's material when its path crosses a gate from one edge to the other with its outline
 * inside the opening. advance compares the pose kept from its last look at a cargo with the
 * present one, _crossing turns that motion into the start, loss or completion of a passage, and
 * _convert applies the new mass, inertia and surface and then emits the signal. The grille works
 * through mask bits alone: cargo has the MACHINE_LAYER bit cleared, machine bodies have it set.
 * Machine bodies may be registered before the first gate, as they wait in a queue that add_gate
 * empties.
 */
#include "simulation/material_gate_simulation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/catalog.hpp"
#include "model/surface_options.hpp"
#include "kinds/material_gate_definition.hpp"

namespace cranklet {

namespace {

using physics::Transform;
using physics::Vec2;

// Gate-space travel in x below this counts as standing still; _crossing divides by that travel, so
// it skips the edge tests then.
constexpr double kMovedEpsilon = 1e-9;

// Zero stands for an unknown material: _convert then leaves the body as it is, and register_cargo
// falls back to the plain mass.
double density_of(std::string_view material) {
  const SurfaceOption* row = SurfaceOptions::find_material(material);
  return row ? row->density : 0.0;
}

physics::Surface surface_of(std::string_view material) {
  const PhysicsSurface s = Catalog::physical_material(material);
  return physics::Surface{s.friction, s.bounce, s.rough, s.absorbent};
}

// The shortest signed turn from a to b.
double turn_between(double a, double b) {
  // remainder gives a turn within half a circle either way: from 3.0 to -3.0 the raw difference is
  // -6, and the result is about 0.283. A non-finite angle counts as no turn.
  double d = std::remainder(b - a, 2.0 * std::numbers::pi);
  if (!std::isfinite(d)) d = 0.0;
  return d;
}

Transform interpolate(const Transform& a, const Transform& b, double t) {
  return Transform{a.origin + (b.origin - a.origin) * t, a.angle + turn_between(a.angle, b.angle) * t};
}

// The pose in gate space.
Transform to_gate(const Transform& gate, const Transform& pose) {
  return Transform{gate.apply_inverse(pose.origin), pose.angle - gate.angle};
}

}  // namespace

// The returned reference points into the table's vector, so adding a gate with a new id later can
// invalidate it.
const MaterialGateSimulation::Gate& MaterialGateSimulation::add_gate(const PartRecord& part) {
  const Vec2 size = Catalog::footprint(part);
  // The opening keeps its share of the height: a footprint twice as tall as the kind's own size
  // gets an opening twice as tall.
  const double opening = MaterialGateDefinition::OPENING_HALF_HEIGHT * size.y / MaterialGateDefinition::SIZE.y;
  Gate gate;
  gate.id = part.id();
  gate.inverse = Transform{Catalog::position(part), Catalog::angle_radians(part)};
  const Json* target = part.setting(MaterialGateDefinition::TARGET);
  gate.target = target && target->is_string() ? target->get<std::string>()
                                              : std::string(MaterialGateDefinition::DEFAULT_TARGET);
  gate.edge = size.x / 2.0;
  gate.opening = opening;

  physics::BodyDef frame_def;
  frame_def.type = physics::BodyType::Static;
  frame_def.position = gate.inverse.origin;
  frame_def.angle = gate.inverse.angle;
  frame_def.part_id = gate.id;
  frame_def.part_index = 0;
  frame_def.layer = physics::layer_bit(1);
  frame_def.mask = 0;
  gate.frame = _world->create_body(frame_def);
  _world->set_surface(gate.frame, surface_of("metal"));
  // What the opening leaves of the half height becomes one bar above and one below. With a height
  // of 100 and an opening of 20, each bar is 30 thick and centred at 35, so it covers 20 to 50. An
  // opening as tall as the part leaves no bars.
  const double bar = size.y / 2.0 - opening;
  if (bar > 0.0) {
    const double centre = opening + bar / 2.0;
    _world->add_shape(gate.frame, physics::ShapeDesc::rectangle({size.x, bar}, {0.0, -centre}));
    _world->add_shape(gate.frame, physics::ShapeDesc::rectangle({size.x, bar}, {0.0, centre}));
  }

  physics::BodyDef grille_def = frame_def;
  grille_def.part_index = 1;
  grille_def.layer = physics::layer_bit(MACHINE_LAYER);
  // The grille names no layer itself; the bit in the other body's mask, set by
  // _give_grille_collision, is what pairs the two.
  grille_def.mask = 0;
  gate.grille = _world->create_body(grille_def);
  _world->set_surface(gate.grille, surface_of("rubber"));
  // Two units taller than the opening, so that it runs one unit into each bar and leaves no gap at
  // its ends.
  _world->add_shape(gate.grille,
                   physics::ShapeDesc::rectangle({size.x * 10.0 / 64.0, 2.0 * opening + 2.0}));

  // Copied first because the gate, with its id, is moved into the table by the very call that
  // needs the key.
  const std::string id = gate.id;
  const Gate& stored = _gates.set(id, std::move(gate));
  const auto pending = std::move(_pending_machines);
  _pending_machines.clear();
  for (physics::BodyId body : pending) _give_grille_collision(body);
  return stored;
}

void MaterialGateSimulation::register_cargo(const std::string& id, physics::BodyId body,
                                            const std::string& material,
                                            std::vector<physics::ShapeDesc> shapes) {
  // Without clearing this bit the grille could stop the cargo that is meant to pass.
  _world->set_mask(body, _world->mask(body) & ~physics::layer_bit(MACHINE_LAYER));
  Cargo cargo;
  cargo.body = body;
  cargo.previous = _world->transform(body);
  cargo.material = material;
  const double density = density_of(material);
  // Mass with the density divided out, so repeated conversions start from the same figure and do
  // not drift. A mass of 6 at density 2 stores 3, and a later density of 5 gives 15. An unknown
  // material is treated as density 1.
  cargo.mass_per_density = density > 0.0 ? _world->mass(body) / density : _world->mass(body);
  cargo.shapes = std::move(shapes);
  _cargo.set(id, std::move(cargo));
}

void MaterialGateSimulation::set_shapes(std::string_view id, std::vector<physics::ShapeDesc> shapes) {
  if (Cargo* cargo = _cargo.find(id)) cargo->shapes = std::move(shapes);
}

void MaterialGateSimulation::register_machine_body(physics::BodyId body) {
  if (_gates.empty()) {
    _pending_machines.push_back(body);
    return;
  }
  _give_grille_collision(body);
}

void MaterialGateSimulation::_give_grille_collision(physics::BodyId body) {
  // A queued body may have been destroyed before the first gate was added.
  if (!_world->valid(body)) return;
  _world->set_mask(body, _world->mask(body) | physics::layer_bit(MACHINE_LAYER));
  // Swept against the grille too, so a fast lever cannot tunnel through it.
  _world->set_continuous(body, true);
}

std::string MaterialGateSimulation::material_for(std::string_view id, std::string_view fallback) const {
  const Cargo* cargo = _cargo.find(id);
  return cargo ? cargo->material : std::string(fallback);
}

void MaterialGateSimulation::advance(const OrderedSet& received) {
  if (_gates.empty()) return;
  std::vector<std::string> gone;
  // Keys are walked from a copy: a listener of `converted` may register
  // more cargo while the walk is under way.
  for (const std::string& id : _cargo.keys()) {
    Cargo* cargo = _cargo.find(id);
    if (!cargo) continue;
    if (!_world->valid(cargo->body)) {
      gone.push_back(id);
      continue;
    }
    // Received cargo is passed over but keeps its entry, so material_for still answers for it.
    if (received.contains(id)) continue;
    const Transform pose = _world->transform(cargo->body);
    struct Hit {
      double fraction;
      std::string gate;
    };
    std::vector<Hit> hits;
    for (const auto& [gate_id, gate] : _gates) {
      // A gate handles a body once; after a completed passage, going back through changes nothing.
      if (cargo->spent.contains(gate_id)) continue;
      const int* under_way = cargo->passages.find(gate_id);
      int direction = under_way ? *under_way : 0;
      const double fraction = _crossing(*cargo, gate, cargo->previous, pose, direction);
      // The table holds passages under way and nothing else; a missing entry reads as direction 0.
      if (direction != 0) {
        cargo->passages.set(gate_id, direction);
      } else {
        cargo->passages.erase(gate_id);
      }
      if (fraction >= 0.0) hits.push_back({fraction, gate_id});
    }
    // Stored before the conversions, because a listener that registers cargo can move the table's
    // storage and leave this pointer stale. The same risk is why both entries are looked up again
    // for each hit.
    cargo->previous = pose;
    // Gates crossed within one tick convert in the order of travel, so the last one crossed
    // decides the final material. Equal fractions go by gate id to keep the order fixed.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
      return a.fraction != b.fraction ? a.fraction < b.fraction : a.gate < b.gate;
    });
    for (const Hit& hit : hits) {
      Cargo* current = _cargo.find(id);
      const Gate* gate = _gates.find(hit.gate);
      if (current && gate) _convert(id, *current, *gate);
    }
  }
  // Dropped only after the walk, so the walk never loses its place.
  for (const std::string& id : gone) _cargo.erase(id);
}

// Entry and exit may fall in one tick. With an edge of 10 and travel from x = -12 to 15, the body
// enters at 2/27 and leaves at 22/27 of the tick, and the outline is tested at both poses. In a
// slower passage `direction` carries the state from tick to tick.
double MaterialGateSimulation::_crossing(const Cargo& cargo, const Gate& gate, const Transform& before_world,
                                         const Transform& after_world, int& direction) const {
  const Transform before = to_gate(gate.inverse, before_world);
  const Transform after = to_gate(gate.inverse, after_world);
  const double edge = gate.edge;
  if ((before.origin.x <= -edge && after.origin.x <= -edge) ||
      (before.origin.x >= edge && after.origin.x >= edge)) {
    direction = 0;
    return -1.0;
  }
  const double dx = after.origin.x - before.origin.x;
  auto pose_at = [&](double x) {
    return interpolate(before_world, after_world, (x - before.origin.x) / dx);
  };
  if (std::abs(dx) > kMovedEpsilon) {
    const int travel = dx > 0.0 ? 1 : -1;
    // Multiplying by travel mirrors leftward motion, so one test serves both ways. A body exactly
    // on the inlet edge still counts as outside, and one exactly on the outlet edge as already
    // through.
    if (before.origin.x * travel <= -edge && after.origin.x * travel > -edge) {
      direction = _fits(cargo, gate, pose_at(-edge * travel)) ? travel : 0;
    }
    if (before.origin.x * travel < edge && after.origin.x * travel >= edge) {
      const double fraction = (edge * travel - before.origin.x) / dx;
      // Backing out through the inlet arrives here with travel opposed to the stored direction, so
      // it ends the passage without a conversion.
      const bool clean = direction == travel && _fits(cargo, gate, pose_at(edge * travel));
      direction = 0;
      return clean ? fraction : -1.0;
    }
  }
  // A brush against the clearance at the end of a tick cancels the passage for good: direction is
  // set at an edge, so the body must leave and enter again.
  if (direction != 0 && !_fits(cargo, gate, after_world)) direction = 0;
  return -1.0;
}

// Tests height alone, over the whole outline, even for parts still outside the gate. With an
// opening of 20 the clearance is 20.6: a circle of radius 12 centred at y = 8 reaches 20 and fits,
// at y = 9 it reaches 21 and does not.
bool MaterialGateSimulation::_fits(const Cargo& cargo, const Gate& gate, const Transform& world_pose) const {
  const Transform pose = to_gate(gate.inverse, world_pose);
  const double clearance = gate.opening + CLEARANCE_TOLERANCE;
  auto y_of = [&](Vec2 local) { return pose.apply(local).y; };
  if (std::abs(pose.origin.y) > clearance) return false;
  for (const physics::ShapeDesc& shape : cargo.shapes) {
    switch (shape.kind) {
      case physics::ShapeDesc::Kind::Circle:
        if (std::abs(y_of(shape.center)) + shape.radius > clearance) return false;
        break;
      case physics::ShapeDesc::Kind::Rectangle: {
        const Vec2 h = shape.size * 0.5;
        for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
          if (std::abs(y_of(shape.center + corner.rotated(shape.angle))) > clearance) return false;
        }
        break;
      }
      case physics::ShapeDesc::Kind::Polygon:
      case physics::ShapeDesc::Kind::Chain:
        // The points are enough, since a straight edge lies between the heights of its two ends.
        for (Vec2 p : shape.points) {
          if (std::abs(y_of(p)) > clearance) return false;
        }
        break;
    }
  }
  return true;
}

void MaterialGateSimulation::_convert(const std::string& id, Cargo& cargo, const Gate& gate) {
  // Marked before the early returns, so a gate whose material the body already has is used up as
  // well, without a signal.
  cargo.spent.set(gate.id, true);
  cargo.passages.erase(gate.id);
  if (cargo.material == gate.target) return;
  const double density = density_of(gate.target);
  // A target outside the material table converts nothing.
  if (density <= 0.0) return;
  const physics::BodyId body = cargo.body;
  const double old_mass = _world->mass(body);
  const double old_inertia = _world->inertia(body);
  const double mass = cargo.mass_per_density * density;
  _world->set_mass(body, mass);
  // Inertia must follow the mass: one that was set explicitly stays put
  // otherwise, and a heavier body would spin like the old one. (Within the
  // engine's float rounding the layer has already rescaled it.)
  if (old_mass > 0.0 && old_inertia > 0.0) {
    // Inertia scales with mass: from mass 2 to 6, an inertia of 10 should become 30. It is written
    // only when the world's value is off by more than 0.01 percent.
    const double expected = old_inertia * mass / old_mass;
    if (std::abs(_world->inertia(body) - expected) > 1e-4 * expected) {
      _world->set_inertia(body, expected);
    }
  }
  _world->set_surface(body, surface_of(gate.target));
  cargo.material = gate.target;
  // Copies, since a listener may change the tables these references point into. The emit stays
  // last for the same reason: nothing may touch `cargo` after it.
  const std::string cargo_id = id;
  const std::string gate_id = gate.id;
  const std::string material = gate.target;
  converted.emit(cargo_id, gate_id, material);
}

}  // namespace cranklet
