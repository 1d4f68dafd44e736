/*
 * Takes a picture of a run in progress and puts it back onto a run whose parts may have been
 * edited since. Bodies are saved under part id and index rather than by handle, so that a pose
 * finds its body again after a rebuild. Restoring mostly fills in records that already exist, and
 * the previous part records show what was moved or retuned. The order counts: dispensed cargo
 * comes first so that its id is known, moves are measured before poses are written, and shapes
 * follow the poses.
 */
#include "simulation/run_state.hpp"

#include <cmath>
#include <optional>

#include "model/catalog.hpp"
#include "model/surface_options.hpp"

namespace cranklet {

namespace {

using physics::BodyId;
using physics::BodyType;
using physics::Transform;
using physics::Vec2;

// a after b: first b, then a.
Transform compose(const Transform& a, const Transform& b) { return {a.apply(b.origin), a.angle + b.angle}; }

// Composing a transform with this gives the identity, which is how the restore measures one pose
// against an earlier one.
Transform inverse(const Transform& t) { return {(-t.origin).rotated(-t.angle), -t.angle}; }

Transform placement(const PartRecord& part) { return {Catalog::body_position(part), Catalog::angle_radians(part)}; }

// A missing, non-text or empty entry stands for the default of the part's kind, so writing that
// default out explicitly does not count as a retune.
std::string record_material(const PartRecord& part) {
  const Json* m = json::find(part.data, "material");
  if (m && m->is_string() && !m->get<std::string>().empty()) return m->get<std::string>();
  return Catalog::default_material(part.kind());
}

// Whether an id still names something of the run (a part, the traveller or
// a dispensed cargo); ids of parts deleted while paused do not.
bool known(const Run& run, const std::string& id) {
  return id == Run::TRAVELLER || run.entries.contains(id) || run.bodies.contains(id);
}

// Dispensed cargo is known only once it has been built, so the restore filters its sets after that
// step.
OrderedSet known_only(const Run& run, const OrderedSet& ids) {
  OrderedSet out;
  for (const auto& [id, yes] : ids) {
    if (known(run, id)) out.set(id, yes);
  }
  return out;
}

// The run's bodies that belong to one of its parts, with their keys, in
// creation order.
std::vector<std::pair<BodyKey, BodyId>> keyed_bodies(const Run& run) {
  std::vector<std::pair<BodyKey, BodyId>> out;
  const physics::World& world = run.world();
  for (BodyId body : world.bodies()) {
    const std::string& id = world.part_id(body);
    if (id.empty() || !known(run, id)) continue;
    out.push_back({BodyKey{id, world.part_index(body)}, body});
  }
  return out;
}

}  // namespace

RunSnapshot RunState::capture(const Run& run) {
  RunSnapshot s;
  const physics::World& world = run.world();
  // 1. Poses by body key.
  for (const auto& [key, body] : keyed_bodies(run)) {
    BodyPose pose;
    // Layer and mask are saved for every listed body, since captured or broken ones get them back;
    // the motion fields are filled for rigid bodies only.
    pose.layer = world.layer(body);
    pose.mask = world.mask(body);
    if (world.type(body) == BodyType::Rigid) {
      const physics::BodyState st = world.state(body);
      pose.rigid = true;
      pose.transform = {st.position, st.angle};
      pose.linear_velocity = st.linear_velocity;
      pose.angular_velocity = st.angular_velocity;
      pose.frozen = st.frozen;
      pose.sleeping = st.sleeping;
    }
    s.poses.emplace(key, pose);
  }
  // 2. Spawned cargo.
  for (const auto& [id, body] : run.spawned_cargo) {
    // The record is kept because the restore builds the cargo anew from it.
    if (const PartRecord* record = run.entries.find(id)) s.spawned.set(id, *record);
  }
  // 3. The lists.
  s.run.used = run.used;
  s.run.active = run.active;
  s.run.received = run.received;
  s.run.captures = run.captures;
  s.run.elapsed = run.elapsed;
  s.run.time_limit = run.time_limit;
  s.run.funnel_feedback = run.funnel_feedback;
  s.run._funnel_feedback_time = run._funnel_feedback_time;
  s.run._switched = run._switched;
  s.run._spent_springs = run._spent_springs;
  s.run._drivers = run._drivers;
  s.run._goal_reached = run._goal_reached;
  s.run._previous_loose = run._previous_loose;
  s.run._rest_elapsed = run._rest_elapsed;
  s.run.candle_ignitions = run.candle_ignitions;

  s.circuit._powered = run.circuit._powered;
  s.circuit._pressed = run.circuit._pressed;
  s.circuit._remaining = run.circuit._remaining;
  s.circuit._finished = run.circuit._finished;
  s.circuit._timer_sources = run.circuit._timer_sources;
  s.circuit._origins = run.circuit._origins;

  s.dispenser._queued = run.cargo_dispenser._queued;
  s.dispenser._released = run.cargo_dispenser._released;

  s.fractures.broken = run.fractures.broken;
  s.fractures.effects = run.fractures.effects;
  s.fractures._fragile = run.fractures._fragile;
  s.fractures._incoming = run.fractures._incoming;

  // The mass per density is not saved; the restore uses the one held by the run it writes to.
  for (const auto& [id, cargo] : run.material_gates._cargo) {
    s.cargo.set(id, RunSnapshot::CargoFields{cargo.previous, cargo.material, cargo.passages, cargo.spent});
  }
  for (const auto& [id, boat] : run.waterway._boats) {
    s.boats.set(id, RunSnapshot::BoatFields{boat.previous, boat.cargo, boat.candidate, boat.bank, boat.afloat});
  }
  for (const auto& [id, rope] : run.rigging.ropes) {
    s.ropes.set(id, RunSnapshot::RopeFields{rope.broken, rope.tension, rope.stress, rope.break_reason, rope.heat,
                                            rope.hot_spot, rope.burn_age, rope.before});
  }
  for (const auto& [id, axe] : run.rigging._links._axes) s.axes.set(id, RunSnapshot::AxeFields{axe.before, axe.after});
  s.springs = run.rigging._spring_contacts;
  s.heating = run.rigging._links.heating;
  s.water_frames = run.waterway._frames;
  // The watch keys its poses by handle, which need not name the same body after a rebuild, so they
  // are saved by body key. Handles of removed bodies are skipped.
  for (const auto& [handle, pose] : run._rest._rest_poses) {
    const BodyId body{handle};
    if (!world.valid(body)) continue;
    const std::string& id = world.part_id(body);
    if (id.empty() || !known(run, id)) continue;
    s.rest_poses.emplace(BodyKey{id, world.part_index(body)}, pose);
  }
  s.net_prev = run.nets._previous;
  for (const auto& [id, net] : run.nets._nets) s.nets.set(id, net.compression);

  s.forms = run.forms;
  // The restore takes this as the material the traveller started with, to tell whether a gate has
  // converted it.
  s.inlet_material = run.test_inlet_material;
  return s;
}

// Call it on a newly built run before its first tick, because step 10 reads the bodies' start
// poses from the world. The previous records are the parts as they stood before the edits; a part
// absent there is treated as new.
void RunState::restore(Run& run, const RunSnapshot& s, const OrderedMap<PartRecord>& previous) {
  physics::World& world = run.world();

  // 1. Cargo the dispensers had released by then.
  for (const auto& [id, record] : s.spawned) {
    // Cargo already present is left alone, so no second body is built under its id.
    if (run.spawned_cargo.contains(id)) continue;
    const PartRecord& stored = run.entries.set(id, record);
    const BodyId body = run._add_body(stored);
    // Taking the entry back keeps a cargo without a body from being treated as known in the steps
    // below.
    if (!body) {
      run.entries.erase(id);
      continue;
    }
    run.spawned_cargo.set(id, body);
  }

  // 2. The run, its circuit and its dispenser. Ids of parts deleted while
  // paused are dropped, so crediting, scoring and the driver graph never
  // meet them.
  run.used = known_only(run, s.run.used);
  run.active = known_only(run, s.run.active);
  run.received = known_only(run, s.run.received);
  run.captures = s.run.captures;
  run.elapsed = s.run.elapsed;
  run.time_limit = s.run.time_limit;
  run.funnel_feedback = s.run.funnel_feedback;
  run._funnel_feedback_time = s.run._funnel_feedback_time;
  run._switched = s.run._switched;
  run._spent_springs = s.run._spent_springs;
  run._drivers.clear();
  // A target keeps its entry even if all its sources are gone, since the sources are filtered
  // separately.
  for (const auto& [target, sources] : s.run._drivers) {
    if (!known(run, target)) continue;
    run._drivers.set(target, known_only(run, sources));
  }
  run._goal_reached = s.run._goal_reached;
  run._previous_loose = s.run._previous_loose;
  run._rest_elapsed = s.run._rest_elapsed;
  run.candle_ignitions = s.run.candle_ignitions;

  Electrical& circuit = run.circuit;
  circuit._powered = known_only(run, s.circuit._powered);
  circuit._pressed = known_only(run, s.circuit._pressed);
  circuit._remaining = s.circuit._remaining;
  circuit._finished = s.circuit._finished;
  circuit._timer_sources = s.circuit._timer_sources;
  circuit._origins.clear();
  for (const auto& [device, origins] : s.circuit._origins) {
    if (!known(run, device)) continue;
    std::vector<std::string> kept;
    for (const std::string& origin : origins) {
      if (known(run, origin)) kept.push_back(origin);
    }
    circuit._origins.set(device, std::move(kept));
  }
  run.cargo_dispenser._queued = s.dispenser._queued;
  run.cargo_dispenser._released = s.dispenser._released;

  // 3. A countdown toward a target that is gone (in the rebuilt wiring)
  // would fire into nothing: it stops.
  for (const std::string& timer : circuit._remaining.keys()) {
    const std::string target = circuit.target(timer);
    // The same test drops a timer that was itself deleted.
    if (!run.entries.contains(timer) || target.empty() || !run.entries.contains(target)) {
      circuit._remaining.erase(timer);
    }
  }

  // 4. Fractures; parts retuned while paused take their new fragility.
  run.fractures.broken = s.fractures.broken;
  run.fractures.effects = s.fractures.effects;
  run.fractures._fragile = s.fractures._fragile;
  run.fractures._incoming = s.fractures._incoming;
  for (const auto& [id, part] : run.entries) {
    const PartRecord* before = previous.find(id);
    if (!before || run.fractures.broken.contains(id)) continue;
    const std::string now = record_material(part);
    if (now != record_material(*before)) run.fractures.set_material(id, now);
  }

  // 5. Records of parts present on both sides.
  for (const auto& [id, fields] : s.cargo) {
    // Saved fields without a record here are dropped. The material is not set yet, because mass,
    // surface and fragility go with it and step 12 changes them together.
    MaterialGateSimulation::Cargo* cargo = run.material_gates._cargo.find(id);
    if (!cargo) continue;
    cargo->previous = fields.previous;
    cargo->passages = fields.passages;
    cargo->spent = fields.spent;
  }
  for (const auto& [id, fields] : s.boats) {
    BoatState* boat = run.waterway._boats.find(id);
    if (!boat) continue;
    boat->previous = fields.previous;
    boat->cargo = fields.cargo;
    boat->candidate = fields.candidate;
    boat->bank = fields.bank;
    boat->afloat = fields.afloat;
  }
  // A rope with no saved fields stays as built. The saved points may still be replaced in step 13.
  for (const auto& [id, fields] : s.ropes) {
    RopeState* rope = run.rigging.ropes.find(id);
    if (!rope) continue;
    rope->broken = fields.broken;
    rope->tension = fields.tension;
    rope->stress = fields.stress;
    rope->break_reason = fields.break_reason;
    rope->heat = fields.heat;
    rope->hot_spot = fields.hot_spot;
    rope->burn_age = fields.burn_age;
    rope->before = fields.before;
  }
  for (const auto& [id, fields] : s.axes) {
    if (AxeState* axe = run.rigging._links._axes.find(id)) {
      axe->before = fields.before;
      axe->after = fields.after;
    }
  }
  for (const auto& [id, compression] : s.nets) {
    if (BrakeNet::Net* net = run.nets._nets.find(id)) net->compression = compression;
  }

  // 6. Copies.
  run.rigging._spring_contacts = s.springs;
  run.rigging._links.heating = s.heating;
  run.waterway._frames = s.water_frames;
  run.nets._previous = s.net_prev;

  // 7. Candles: those burning in the picture burn again; an electric candle
  // it does not name stays dark.
  for (const auto& [id, at] : run.candle_ignitions) {
    if (const PartRecord* candle = run.entries.find(id)) run.rigging.ignite_candle(*candle);
  }
  for (const auto& [id, part] : run.entries) {
    if (part.kind() == "electric_candle" && !run.candle_ignitions.contains(id)) run.rigging._links._flames.erase(id);
  }

  // 8. Releases queued for dispensers that are gone.
  for (const std::string& device : run.cargo_dispenser._queued.keys()) {
    if (!run.entries.contains(device)) run.cargo_dispenser._queued.erase(device);
  }

  // 9. Boat cargo that is no longer a loose body of the run.
  for (auto& [id, boat] : run.waterway._boats) {
    if (!boat.cargo.empty() && !run.loose_bodies.contains(boat.cargo)) boat.cargo.clear();
    if (!boat.candidate.empty() && !run.loose_bodies.contains(boat.candidate)) boat.candidate.clear();
  }

  // 10. Moves: the change of each part's placement since the snapshot.
  OrderedMap<Transform> changes;
  for (const auto& [id, part] : run.entries) {
    const PartRecord* before = previous.find(id);
    if (!before || before->kind() != part.kind()) continue;
    // The change carries the old placement onto the new one and is applied to wherever a body had
    // got to. A part shifted from (100, 200) to (130, 200) gives (30, 0), so a body left at (140,
    // 260) resumes at (170, 260), unless the case below applies.
    Transform change = compose(placement(part), inverse(placement(*before)));
    // Rounding alone must not count as a move, because bodies with a change are woken and have
    // their sweep records reset.
    if (std::abs(change.angle) < 1e-12 && std::abs(change.origin.x) < 1e-9 && std::abs(change.origin.y) < 1e-9) {
      continue;
    }
    // A ball placed at (100, 50) that had fallen to (100, 300) and is now placed at (150, 50)
    // gives a change of (50, -250) and resumes at (150, 50). Other bodies of the part take the
    // same change and keep their arrangement around the first. This holds only while the world
    // still has the start poses.
    const BodyId* first = run.bodies.find(id);
    const auto pose = s.poses.find(BodyKey{id, 0});
    if (first && world.valid(*first) && world.type(*first) == BodyType::Rigid && pose != s.poses.end() &&
        pose->second.rigid) {
      // The first body lands exactly at the part's new start pose.
      change = compose(world.transform(*first), inverse(pose->second.transform));
    }
    changes.set(id, change);
  }

  // 11. Poses.
  for (const auto& [key, body] : keyed_bodies(run)) {
    const auto found = s.poses.find(key);
    if (found == s.poses.end()) continue;
    const BodyPose& pose = found->second;
    const std::string& id = key.part_id;
    // A rebuilt body collides as new, so one that was captured or broken needs its saved layer and
    // mask back. The others keep those of the rebuild.
    if (run.received.contains(id) || run.fractures.broken.contains(id)) {
      world.set_layer(body, pose.layer);
      world.set_mask(body, pose.mask);
    }
    if (!pose.rigid || world.type(body) != BodyType::Rigid) continue;
    const Transform* change = changes.find(id);
    const Transform at = change ? compose(*change, pose.transform) : pose.transform;
    physics::BodyState st;
    st.position = at.origin;
    st.angle = at.angle;
    st.linear_velocity = pose.linear_velocity;
    st.angular_velocity = pose.angular_velocity;
    st.frozen = pose.frozen;
    // A moved body is left awake, since whatever it rested on may not be at the new place.
    st.sleeping = pose.sleeping && !change;
    st.layer = world.layer(body);
    st.mask = world.mask(body);
    world.set_state(body, st);
    // The records below exist once per part and follow its first body. They are overwritten where
    // present, never added.
    if (change && key.n == 0) {
      // No crossing is detected across the jump.
      if (run._previous_loose.contains(id)) run._previous_loose.set(id, at.origin);
      if (run.nets._previous.contains(id)) run.nets._previous.set(id, at.origin);
      if (run.waterway._frames.contains(id)) run.waterway._frames.set(id, at.origin);
      if (MaterialGateSimulation::Cargo* cargo = run.material_gates._cargo.find(id)) cargo->previous = at;
      if (BoatState* boat = run.waterway._boats.find(id)) boat->previous = at;
    }
  }

  // 12. Loose bodies: previous positions, materials and forms.
  for (const auto& [id, body] : run.loose_bodies) {
    // A body without a saved position starts from where it is now, so its first check sees no
    // jump.
    if (!run._previous_loose.contains(id)) run._previous_loose.set(id, world.position(body));
  }
  for (const auto& [id, body] : run.loose_bodies) {
    const PartRecord* before = previous.find(id);
    std::string old_material = before ? json::string_or(before->data, "material", "wood") : std::string("wood");
    if (id == Run::TRAVELLER) old_material = s.inlet_material.empty() ? run.traveller_material : s.inlet_material;
    const RunSnapshot::CargoFields* fields = s.cargo.find(id);
    // A saved material that differs from the one the cargo started with means a gate changed it.
    // Wood converted to metal and then edited to glass comes back as metal; wood that was not
    // converted and is edited to glass stays glass.
    const std::string material = fields ? fields->material : old_material;
    MaterialGateSimulation::Cargo* cargo = run.material_gates._cargo.find(id);
    if (material != old_material && cargo) {
      // A gate had converted this cargo: its material wins over an edit.
      const SurfaceOption* row = SurfaceOptions::find_material(material);
      // A material that is unknown or has no density gives no usable mass, so the built one stays.
      // With 0.5 mass per density and density 8 the mass becomes 4.
      if (row && row->density > 0.0) {
        cargo->material = material;
        world.set_mass(body, cargo->mass_per_density * row->density);
        const PhysicsSurface surface = Catalog::physical_material(material);
        world.set_surface(body, physics::Surface{surface.friction, surface.bounce, surface.rough, surface.absorbent});
        run.fractures.set_material(id, material);
        if (id == Run::TRAVELLER) run.traveller_material = material;
      }
    }
    const std::string* now = run.forms.find(id);
    const std::string* then = s.forms.find(id);
    // The form in the picture wins over the built one. The old collider goes first, or both shapes
    // would collide, and the spikes and the outline the gates measure have to follow the form.
    if (now && then && *now != *then) {
      const PartRecord* entry = run.entries.find(id);
      const double factor = id == Run::TRAVELLER || !entry ? 1.0 : Catalog::cargo_scale(*entry);
      world.remove_shapes(body, "Collider");
      world.add_shape(body, Run::_form_shape(*then, factor), "Collider");
      // A captured or broken body keeps the empty layer and mask its pose
      // gave it: a cube's spiral-stop bit must not come back with its shape.
      if (!run.received.contains(id) && !run.fractures.broken.contains(id)) run._set_form_collision(body, *then);
      run._update_spikes(body, *then, factor);
      run.material_gates.set_shapes(id, Run::_form_shapes(*then, factor));
      run.forms.set(id, *then);
      if (id == Run::TRAVELLER) run.form = *then;
    }
  }

  // The rest watch's poses go back onto the bodies of the same key.
  run._rest._rest_poses.clear();
  for (const auto& [key, body] : keyed_bodies(run)) {
    const auto found = s.rest_poses.find(key);
    if (found != s.rest_poses.end()) run._rest._rest_poses[body.value] = found->second;
  }

  // 13. A rope whose part was retuned, or whose ends moved, starts its axe
  // test from where it now is: no sweep across the jump.
  for (auto& [id, rope] : run.rigging.ropes) {
    const PartRecord* part = run.entries.find(id);
    const PartRecord* before = previous.find(id);
    // A new rope, or one whose record differs, counts as jumped. Otherwise the parts at its ends
    // decide, and only those given a change in step 10 count as moved.
    bool jumped = !part || !before || !(*part == *before);
    if (part && !jumped) {
      for (const char* end : {"attach", "attach_from"}) {
        const std::string other = json::string_or(part->data, end, "");
        if (!other.empty() && changes.contains(other)) jumped = true;
      }
    }
    // The points are read after the poses have been written, so they match the restored bodies.
    if (jumped) rope.before = RiggingRope::points(world, rope);
  }
}

}  // namespace cranklet
