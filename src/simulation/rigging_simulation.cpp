/*
 * Builds a run's rigged machines from plain bodies, pins and a groove, then drives the spring caps
 * with forces. Everything but the cradle needs the world given to bind; without one the building
 * calls leave things as they are. Seesaws must be registered through add_lever before their
 * contacts count. Contacts noted between two ticks are turned into driver credits by advance,
 * which clears them and passes the tick on to the ropes.
 */
#include "simulation/rigging_simulation.hpp"

#include <algorithm>

#include "model/catalog.hpp"

namespace cranklet {

using geometry::Vec2;
using physics::BodyDef;
using physics::BodyId;
using physics::BodyType;
using physics::ShapeDesc;
using physics::layer_bit;

void RiggingSimulation::bind(physics::World& world, BodyMaker maker) {
  _world = &world;
  _maker = std::move(maker);
}

// Goes through the run's maker when one is bound, so the run names the body and takes it out
// later. An empty id is returned but not listed in _built.
BodyId RiggingSimulation::make(const BodyDef& def) {
  const BodyId b = _maker ? _maker(def) : _world->create_body(def);
  if (b) _built.push_back(b);
  return b;
}

void RiggingSimulation::add_cradle(physics::World& world, BodyId body, Vec2 footprint) {
  for (const Polygon& region : RiggingDefinition::regions(RiggingDefinition::CRADLE, footprint)) {
    world.add_shape(body, ShapeDesc::polygon(region), "Collider");
  }
}

std::array<BodyId, 2> RiggingSimulation::add_balance(const PartRecord& part, BodyId beam, Vec2 footprint) {
  std::array<BodyId, 2> cups{};
  if (!_world || !_world->valid(beam)) return cups;
  physics::World& w = *_world;
  // One factor sizes the whole balance: a footprint 92 wide gives 92 / 184 = 0.5, so each cup
  // weighs 0.48 * 0.25 = 0.12.
  const double scale = footprint.x / BALANCE_WIDTH;
  const std::string id = part.id();

  const Rect rect = RiggingDefinition::beam_rect(scale);
  w.add_shape(beam, ShapeDesc::rectangle(rect.size, rect.position + rect.size * 0.5), "Collider");
  // Gravity on a centre of mass below the pivot turns the beam back to level. Moving it up to the
  // pivot would take that righting pull away.
  w.set_center_of_mass(beam, Vec2{0.0, BEAM_DROP * scale});
  w.set_angular_damping(beam, BEAM_DAMPING);
  // The bits are added, so the beam keeps the layer and mask it came with. The stops carry nothing
  // but their half of this pair.
  w.set_layer(beam, w.layer(beam) | layer_bit(BEAM_LAYER));
  w.set_mask(beam, w.mask(beam) | layer_bit(BALANCE_STOP_LAYER));

  const physics::Transform at = w.transform(beam);
  BodyDef axle_def;
  axle_def.type = BodyType::Static;
  axle_def.position = at.origin;
  axle_def.angle = at.angle;
  axle_def.part_id = id;
  const BodyId axle = make(axle_def);
  w.add_pin(axle, beam, at.origin);

  BodyDef stops_def = axle_def;
  stops_def.layer = layer_bit(BALANCE_STOP_LAYER);
  stops_def.mask = layer_bit(BEAM_LAYER);
  const BodyId stops = make(stops_def);
  const Vec2 stop = RiggingDefinition::STOP * scale;
  w.add_shape(stops, ShapeDesc::circle(RiggingDefinition::STOP_RADIUS * scale, {-stop.x, stop.y}));
  w.add_shape(stops, ShapeDesc::circle(RiggingDefinition::STOP_RADIUS * scale, {stop.x, stop.y}));

  for (int side = 0; side < 2; ++side) {
    const double arm = RiggingDefinition::ARM * scale * (side == 0 ? -1.0 : 1.0);
    // The pin point follows the beam's placed angle, while the drop to the cup is along world y,
    // so a cup starts straight below its arm's end.
    const Vec2 hang = at.apply({arm, 0.0});
    BodyDef cup_def;
    cup_def.type = BodyType::Rigid;
    cup_def.position = hang + Vec2{0.0, RiggingDefinition::CUP_DROP * scale};
    cup_def.part_id = id;
    const BodyId cup = make(cup_def);
    for (const Polygon& region : RiggingDefinition::cup_regions(scale)) w.add_shape(cup, ShapeDesc::polygon(region));
    w.set_mass(cup, CUP_MASS * scale * scale);
    w.set_angular_damping(cup, CUP_DAMPING);
    w.set_continuous(cup, true);
    w.add_pin(beam, cup, hang);
    cups[side] = cup;
  }
  balance_cups.set(id, cups);
  return cups;
}

void RiggingSimulation::add_lever(BodyId seesaw) {
  if (!_world || !_world->valid(seesaw)) return;
  _world->set_layer(seesaw, _world->layer(seesaw) | layer_bit(LEVER_LAYER));
  _world->set_mask(seesaw, _world->mask(seesaw) | layer_bit(SPRING_LAYER));
  _world->set_contact_monitor(seesaw, true);
  _levers.push_back(seesaw);
}

// The guide is a fixed frame whose +y is the spring's axis. The cap slides along it in a groove,
// from its rest point down to the full travel.
void RiggingSimulation::add_spring(const PartRecord& part) {
  if (!_world) return;
  physics::World& w = *_world;
  const Vec2 footprint = Catalog::footprint(part);
  const double scale = footprint.y / SPRING_HEIGHT;
  const double angle = Catalog::angle_radians(part);
  const Vec2 down = Vec2{0.0, 1.0}.rotated(angle);
  const Vec2 rest = Catalog::position(part) + down * (RiggingDefinition::SPRING_TOP * scale);
  const std::string id = part.id();

  BodyDef guide_def;
  guide_def.type = BodyType::Static;
  guide_def.position = rest;
  guide_def.angle = angle;
  guide_def.layer = 0;
  guide_def.mask = 0;
  const BodyId guide = make(guide_def);

  BodyDef cap_def;
  cap_def.type = BodyType::Rigid;
  cap_def.position = rest;
  cap_def.angle = angle;
  cap_def.part_id = id;
  cap_def.layer = layer_bit(SPRING_LAYER);
  cap_def.mask = layer_bit(LEVER_LAYER);
  const BodyId cap = make(cap_def);
  w.add_shape(cap, ShapeDesc::rectangle({footprint.x * CAP_WIDTH, CAP_HEIGHT * scale}));
  w.set_mass(cap, CAP_MASS * scale);
  w.set_fixed_rotation(cap, true);
  // Without gravity the cap rests at zero travel, and without sleep it stays ready for the force
  // that advance applies every tick.
  w.set_gravity_scale(cap, 0.0);
  w.set_linear_damping(cap, 0.0);
  w.set_can_sleep(cap, false);
  const PhysicsSurface metal = Catalog::physical_material("metal");
  w.set_surface(cap, physics::Surface{metal.friction, metal.bounce, metal.rough, metal.absorbent});
  w.add_groove(guide, cap, rest, down, 0.0, RiggingDefinition::SPRING_TRAVEL * scale);

  const double power = json::number_or(part.settings(), "power", 1.0);
  // The power is clamped before it is cut to a whole number: 2.9 becomes 2, and 7 becomes 5.
  _springs.set(id, SpringState{guide, cap, static_cast<int>(std::clamp(power, 1.0, 5.0))});
}

void RiggingSimulation::setup_ropes(const OrderedMap<PartRecord>& entries, const OrderedMap<BodyId>& bodies) {
  if (_world) _links.setup(*_world, entries, bodies);
}

std::string RiggingSimulation::spring_of_cap(BodyId body) const {
  for (const auto& [id, spring] : _springs) {
    if (spring.cap == body) return id;
  }
  return {};
}

void RiggingSimulation::lever_contact(BodyId seesaw, BodyId other) {
  // Only seesaws registered by add_lever earn spring contacts.
  if (!_world || std::find(_levers.begin(), _levers.end(), seesaw) == _levers.end()) return;
  const std::string spring = spring_of_cap(other);
  if (spring.empty()) return;
  // Every spring a seesaw touched keeps its credit, not only the last one.
  _spring_contacts.at(_world->part_id(seesaw)).set(spring, true);
}

double RiggingSimulation::spring_travel(std::string_view spring_id) const {
  const SpringState* s = _springs.find(spring_id);
  if (!s || !_world || !_world->valid(s->guide) || !_world->valid(s->cap)) return 0.0;
  // Travel is the cap's y in the guide's frame, so it holds at any spring angle. A cap above its
  // rest point counts as 0.
  return std::max(0.0, _world->transform(s->guide).apply_inverse(_world->position(s->cap)).y);
}

void RiggingSimulation::advance(double delta, const RiggingRope::DriverRecorder& remember_driver) {
  if (_world) {
    physics::World& w = *_world;
    // Forces last one step: the caps are pushed anew every tick.
    for (const auto& [id, spring] : _springs) {
      if (!w.valid(spring.cap) || !w.valid(spring.guide)) continue;
      const Vec2 a = Vec2{0.0, 1.0}.rotated(w.angle(spring.guide));
      const double v = w.linear_velocity(spring.cap).dot(a);
      // At power 3 the stiffness is 105 + 37 * 3 = 216, so a still cap pressed 4 units in is
      // pushed back with 864.
      const double k = SPRING_BASE + SPRING_PER_POWER * spring.power;
      w.apply_central_force(spring.cap, a * -(spring_travel(id) * k + v * SPRING_DAMPING));
    }
  }
  if (remember_driver) {
    for (const auto& [seesaw, springs] : _spring_contacts) {
      for (const auto& [spring, on] : springs) remember_driver(seesaw, spring);
    }
  }
  // Cleared even without a recorder, so old contacts are not credited on a later tick.
  _spring_contacts.clear();
  _links.advance(delta, remember_driver);
}

}  // namespace cranklet
