/*
 * Plays one run of a level: begin checks the layout and builds its bodies, tick moves everything
 * forward, and resolved reports the outcome. A tick takes the mechanisms in a fixed order and then
 * steps the world, if the run owns it. World events come back through handlers, which put off
 * shape changes and spring impulses with defer. The maps keyed by part id describe the same bodies
 * and must be filled together. Credit spreads by touch from active bodies to the parts that drove
 * them, and the credited parts make up the score.
 */
#include "platform/portable_math.hpp"
#include "simulation/run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "model/surface_options.hpp"
#include "simulation/field_walls.hpp"
#include "kinds/material_gate_definition.hpp"

namespace cranklet {

using geometry::Vec2;
using physics::BodyId;
using physics::BodyType;
using physics::ShapeDesc;
using physics::layer_bit;

namespace {

bool is_cargo_kind(std::string_view kind) { return kind == "ball" || kind == "cube" || kind == "star"; }

// A material the options don't know weighs 1.0, so a cargo of it still gets a usable mass.
double material_density(std::string_view material) {
  const SurfaceOption* m = SurfaceOptions::find_material(material);
  return m ? m->density : 1.0;
}

physics::Surface surface_of(std::string_view material, std::string_view coating) {
  const PhysicsSurface s = Catalog::physical_material(material, coating);
  return physics::Surface{s.friction, s.bounce, s.rough, s.absorbent};
}

// A missing, non-text or empty material falls back to the default of the part's kind.
std::string part_material(const PartRecord& part) {
  const Json* m = json::find(part.data, "material");
  if (m && m->is_string() && !m->get<std::string>().empty()) return m->get<std::string>();
  return Catalog::default_material(part.kind());
}

ShapeDesc from_collision(const CollisionShape& shape) {
  if (shape.kind == CollisionShape::Kind::closed_chain) return ShapeDesc::chain(shape.points, true);
  return ShapeDesc::polygon(shape.points);
}

// The pattern may use up to two %lld, in the order a, b; an argument it doesn't use is ignored.
// Text beyond 255 bytes is cut off, and Cyrillic letters take two bytes each in UTF-8.
std::string format2(const char* pattern, long long a, long long b) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// splitmix64 step: mixes the run's own state into the world's digest.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  // The running hash takes part in each step, so the digest depends on the order of the values as
  // well as on the values.
  std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t mix_text(std::uint64_t h, std::string_view text) {
  for (unsigned char c : text) h = mix(h, c);
  // The length closes each text, which keeps neighbours apart: "ab" then "c" is not mixed like "a"
  // then "bc".
  return mix(h, text.size());
}
std::uint64_t mix_double(std::uint64_t h, double v) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  // The exact bits are hashed, so two runs agree only when their doubles match to the last bit;
  // 0.0 and -0.0 differ.
  std::memcpy(&bits, &v, sizeof bits);
  return mix(h, bits);
}

}  // namespace

// With no world given the run makes and owns one, and tick steps it. A given world is borrowed:
// its owner steps it, and it must outlive the run.
Run::Run(physics::World* world) {
  if (world) {
    _world = world;
  } else {
    _own_world = std::make_unique<physics::World>();
    _world = _own_world.get();
  }
  material_gates.attach(*_world);
  nets.attach(*_world);
  fractures.attach(*_world);
  // The rigging's bodies are the run's own: named by their part key and
  // taken out with the rest.
  rigging.bind(*_world, [this](const physics::BodyDef& def) {
    physics::BodyDef named = def;
    // Bodies of one part share a running count with those from _make_body. In a balance the beam
    // takes its number first, then the axle, the stops, the left cup and the right cup.
    if (!def.part_id.empty()) named.part_index = _body_counts.at(def.part_id)++;
    const BodyId body = _world->create_body(named);
    _built.push_back(body);
    return body;
  });
}

// Emits leaving once, however often it is called, since the destructor calls it again.
void Run::leave() {
  running = false;
  if (_left) return;
  _left = true;
  leaving.emit();
}

Run::~Run() {
  leave();
  *_alive = false;
  running = false;
  // An own world takes its bodies with it, so only a borrowed one has to be cleared by hand.
  if (!_own_world && _world && _begun) {
    // The world outlives the run: take out everything the run built.
    _world->on_contact_entered(nullptr);
    // Both handlers hold a pointer to this run, so they are dropped before any body is destroyed.
    // The bodies then go in reverse order, the last built first.
    _world->on_sensor_entered(nullptr);
    for (auto it = _built.rbegin(); it != _built.rend(); ++it) _world->destroy_body(*it);
  }
}

// ---- Building ----

ValidationResult Run::begin(const Json& level) {
  std::vector<PartRecord> parts;
  if (const Json* list = json::find(level, "parts"); list && list->is_array()) {
    for (const Json& p : *list) parts.emplace_back(p);
  }
  return begin(level, std::move(parts));
}

ValidationResult Run::begin(const LevelDocument& level) { return begin(level.data, level.parts); }

// Each run begins once. A layout refused for its starts and finishes leaves _begun unset, so begin
// can be called again with another one.
ValidationResult Run::begin(const Json& level, std::vector<PartRecord> parts) {
  if (_begun) return ValidationResult::failure("Запуск уже начат.");

  // Checks first, so that a refused layout builds nothing.
  int starts = 0, finishes = 0;
  for (const PartRecord& part : parts) {
    const std::string kind = part.kind();
    if (kind == "start") ++starts;
    if (kind == "finish") ++finishes;
  }
  if (starts != 1 || finishes != 1) {
    return ValidationResult::failure("Для запуска нужны ровно один старт и один финиш.");
  }

  _begun = true;
  // 1. The field's extent.
  _field_extent = Catalog::world_size(level);
  // 2. The run's sound.
  _audio = std::make_unique<RunAudio>(*_world);
  // 3. The circuit's devices reach the run's handler before the dispenser's queue.
  circuit.energized.connect([this](const std::string& id) { _device_energized(id); });
  _world->on_contact_entered([this](BodyId self, BodyId other) { _on_world_contact(self, other); });
  _world->on_sensor_entered([this](BodyId sensor, BodyId body) { _on_world_sensor(sensor, body); });
  // 4. The walls round the field.
  if (json::bool_or(level, "field_walls", false)) _built.push_back(FieldWalls::add_to(*_world, _field_extent));
  // 5. The contact mechanisms report to the run.
  material_gates.converted.connect([this](const std::string& cargo, const std::string& gate, const std::string& m) {
    _material_converted(cargo, gate, m);
  });
  nets.slowed.connect([this](const std::string& cargo, const std::string& net) { _remember_driver(cargo, net); });
  fractures.fractured.connect([this](const std::string& id, const std::string& striker) {
    _remove_fractured(id, striker);
  });

  // 6. Every part in array order.
  std::vector<std::string> order;
  // All records are stored before anything is built, and the building reads them back from
  // entries, because the vector holds only moved-from records by then.
  for (PartRecord& part : parts) {
    const std::string id = part.id();
    entries.set(id, std::move(part));
    order.push_back(id);
  }
  for (const std::string& id : order) {
    const PartRecord& part = *entries.find(id);
    const std::string kind = part.kind();
    // The body and the kind's extra equipment are separate steps: a solid spring gets its body
    // here and its sensor and cap below.
    if (Catalog::solid(kind)) _add_body(part);
    if (kind == "start") {
      _build_traveller(part, level);
    } else if (kind == "finish") {
      _funnel = part;
      _funnel_space = Funnel::basis(part);
      _opening = Funnel::mouth(part);
    } else if (kind == "gate") {
      _add_sensor(part);
    } else if (kind == "spring") {
      _add_sensor(part);
      rigging.add_spring(part);
    } else if (kind == MaterialGateDefinition::KIND) {
      const MaterialGateSimulation::Gate& gate = material_gates.add_gate(part);
      // The gate mechanism makes these two bodies itself. Listing them lets the destructor and
      // _remove_fractured find them, and the count of 2 keeps later numbers for this part from
      // clashing.
      _built.push_back(gate.frame);
      _built.push_back(gate.grille);
      _body_counts.set(id, 2);
    } else if (kind == BrakeNet::ID) {
      nets.register_net(part, physics::Transform{Catalog::position(part), Catalog::angle_radians(part)},
                        Catalog::footprint(part).x);
    }
  }
  // 7. The ropes, once every end body exists.
  rigging.setup_ropes(entries, bodies);
  // 8. The traveller is what the chain starts from.
  active.set(TRAVELLER, true);
  // 9. The circuit, then the dispenser (boats and fans join after them).
  const Json* wires = json::find(level, "connections");
  const Json connections = wires && wires->is_array() ? *wires : Json::array();
  circuit.setup(&entries, connections);
  cargo_dispenser.setup(&entries, connections, &circuit);
  waterway.setup(
      *_world, entries, bodies, [this](const std::string& target, const std::string& source) { _remember_driver(target, source); },
      [this](std::string_view device) { return circuit.is_powered(device); });
  // 10. Every loose body's starting point, for the funnel check.
  for (const auto& [id, body] : loose_bodies) _previous_loose.set(id, _world->position(body));
  // 11. The nets learn where every loose body starts.
  nets.prime(loose_bodies);
  running = true;
  return ValidationResult::success(Json::object());
}

// An empty part id makes a nameless body, such as a pivot anchor. Contacts with it are ignored, as
// _contact stops at an empty id.
BodyId Run::_make_body(const std::string& part_id, BodyType type, Vec2 at, double angle) {
  physics::BodyDef def;
  def.type = type;
  def.position = at;
  def.angle = angle;
  if (!part_id.empty()) {
    int& n = _body_counts.at(part_id);
    def.part_id = part_id;
    def.part_index = n++;
  }
  BodyId body = _world->create_body(def);
  _built.push_back(body);
  return body;
}

// Pass no shape when the caller adds its own. The "Collider" tag matters for cargo, because
// _apply_form removes shapes by that tag. Only rigid bodies report contacts and use continuous
// collision.
void Run::_register(BodyId body, const std::string& id, std::optional<ShapeDesc> shape) {
  if (shape) _world->add_shape(body, *shape, "Collider");
  if (_world->type(body) == BodyType::Rigid) {
    _world->set_contact_monitor(body, true);
    _world->set_continuous(body, true);
  }
  bodies.set(id, body);
  fractures.register_body(id, body);
}

// Sets the mass and surface first, then the shapes by kind, then whatever makes the part loose or
// hinged. Cargo forms leave early with their own registration. A kind without a spec gives an
// empty id, which the dispenser checks for.
BodyId Run::_add_body(const PartRecord& part) {
  const std::string id = part.id();
  const std::string kind = part.kind();
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  if (!spec) return {};
  const std::string material = part_material(part);
  const std::string coating = SurfaceOptions::modifier(part.data);
  const bool rigid = spec->body == "loose" || spec->body == "hinged";
  const Vec2 footprint = Catalog::footprint(part);
  const Polygon authored = Catalog::collision_polygon(part);
  const std::optional<ShapeDesc> authored_shape =
      authored.empty() ? std::nullopt : std::optional<ShapeDesc>(ShapeDesc::polygon(authored));

  const BodyId body = _make_body(id, rigid ? BodyType::Rigid : BodyType::Static, Catalog::body_position(part),
                                 Catalog::angle_radians(part));
  _world->set_surface(body, surface_of(material, coating));
  if (rigid) {
    double mass = 0.0;
    // A mass set on the part wins, but only when its kind offers that setting.
    if (const Json* setting = part.setting("mass"); setting && spec->setting("mass")) {
      mass = json::as_number(*setting).value_or(1.0);
    } else if (is_cargo_kind(kind)) {
      // A cargo weighs its material's density whatever its size, like the
      // traveller.
      mass = material_density(material);
    } else {
      // Other parts scale by area: a footprint twice the nominal width at the nominal height
      // weighs twice the density. A nominal side of 0 is left out of the product.
      const Vec2 nominal = Catalog::nominal_size(part);
      double relative = 1.0;
      if (nominal.x > 0.0) relative *= footprint.x / nominal.x;
      if (nominal.y > 0.0) relative *= footprint.y / nominal.y;
      mass = material_density(material) * relative;
    }
    // A mass of zero or less is replaced by 1.
    _world->set_mass(body, mass > 0.0 ? mass : 1.0);
  }

  const std::string form = Catalog::cargo_form(kind);
  if (!form.empty()) {
    const double factor = Catalog::cargo_scale(part);
    _set_form_collision(body, form);
    // An authored outline takes the place of the form's shape, and an authored star gets no spikes
    // below.
    _register(body, id, authored_shape ? authored_shape : std::optional<ShapeDesc>(_form_shape(form, factor)));
    forms.set(id, form);
    loose_bodies.set(id, body);
    // Added in the same step as loose_bodies, since _check_mouth looks up both by the same
    // position.
    _loose_info.set(id, LooseInfo{footprint.x / 2.0, factor, is_cargo_kind(kind)});
    if (form == "star" && !authored_shape) _update_spikes(body, form, factor);
    if (json::find(part.data, "material")) fractures.set_material(id, material);
    material_gates.register_cargo(id, body, material,
                                  authored_shape ? std::vector<ShapeDesc>{*authored_shape} : _form_shapes(form, factor));
    return body;
  }

  if (kind == "obstacle") {
    if (authored_shape) {
      _register(body, id, authored_shape);
    } else {
      // The body is registered without a shape, because a model may need several, each added on
      // its own.
      _register(body, id, std::nullopt);
      const std::string model = json::string_or(part.settings(), "model", std::string(ObstacleModels::DEFAULT));
      for (const CollisionShape& s : ObstacleModels::shapes(model, footprint)) {
        _world->add_shape(body, from_collision(s), "Collider");
      }
    }
  } else if (GuideRails::contains(kind)) {
    _register(body, id, std::nullopt);
    for (const CollisionShape& s : GuideRails::shapes(part, footprint)) {
      _world->add_shape(body, from_collision(s), "Collider");
    }
    if (kind == GuideRails::SPIRAL) _add_spiral_stop(part, body);
  } else if (kind == CargoDispenser::KIND) {
    _register(body, id, std::nullopt);
    for (const Polygon& piece : CargoDispenser::housing_shapes()) _world->add_shape(body, ShapeDesc::polygon(piece));
  } else if (kind == RiggingDefinition::CRADLE) {
    _register(body, id, std::nullopt);
    RiggingSimulation::add_cradle(*_world, body, footprint);
  } else if (kind == RiggingDefinition::BALANCE) {
    _register(body, id, std::nullopt);
    // The beam is a machine: material-gate grilles stop it.
    material_gates.register_machine_body(body);
    // Cups come back empty when the beam could not be used, so each is checked. They take the
    // beam's surface.
    for (const BodyId cup : rigging.add_balance(part, body, footprint)) {
      if (cup) _world->set_surface(cup, surface_of(material, coating));
    }
  } else if (kind == "boat") {
    if (authored_shape) {
      _register(body, id, authored_shape);
    } else {
      _register(body, id, std::nullopt);
      const double s = Catalog::visual_scale(part);
      for (const Polygon& piece : Waterway::hull_shapes({s, s})) _world->add_shape(body, ShapeDesc::polygon(piece));
    }
  } else if (kind == "spring") {
    // Without an authored outline a spring collides as a plate 12 high across its width; the
    // sensor above it does the kicking.
    _register(body, id, authored_shape ? authored_shape : std::optional<ShapeDesc>(ShapeDesc::rectangle({footprint.x, 12.0})));
  } else {
    // Ramps, bumpers, switches, timers, dominoes, weights, seesaws, axes.
    _register(body, id, authored_shape ? authored_shape : std::optional<ShapeDesc>(ShapeDesc::rectangle(footprint)));
  }

  if (json::find(part.data, "material")) fractures.set_material(id, material);
  // Dominoes and weights are loose but not cargo: they keep a run going while on the field, yet
  // the funnel turns them away.
  if (kind == "domino" || kind == "weight") {
    loose_bodies.set(id, body);
    _loose_info.set(id, LooseInfo{footprint.x / 2.0, 1.0, false});
    material_gates.register_cargo(id, body, material,
                                  {authored_shape ? *authored_shape : ShapeDesc::rectangle(footprint)});
  }
  if (kind == "boat") {
    loose_bodies.set(id, body);
    _loose_info.set(id, LooseInfo{footprint.x / 2.0, 1.0, false});
    std::vector<ShapeDesc> hull;
    if (authored_shape) {
      hull.push_back(*authored_shape);
    } else {
      const double s = Catalog::visual_scale(part);
      for (const Polygon& piece : Waterway::hull_shapes({s, s})) hull.push_back(ShapeDesc::polygon(piece));
    }
    material_gates.register_cargo(id, body, material, hull);
  }
  // Both swing on a nameless fixed anchor at the axle. The axle offset is turned by the part's
  // angle first, so the pivot stays on the axle of a tilted part.
  if (kind == "seesaw" || kind == "axe") {
    material_gates.register_machine_body(body);
    const Vec2 pivot = Catalog::body_position(part) + Catalog::axle_offset(part).rotated(Catalog::angle_radians(part));
    const BodyId anchor = _make_body("", BodyType::Static, pivot, 0.0);
    std::optional<physics::AngleLimits> limits;
    if (kind == "seesaw") {
      // A seesaw may tilt 32 degrees either way from where it was built. An axe keeps empty limits
      // and swings freely.
      const double limit = 32.0 * std::numbers::pi / 180.0;
      limits = physics::AngleLimits{-limit, limit};
      // A lever: on its own layer as well, so that spring caps push it.
      _world->set_layer(body, layer_bit(LAYER_DEFAULT) | layer_bit(LAYER_SEESAW));
      _world->set_mask(body, _world->mask(body) | layer_bit(LAYER_SPRING_CAP));
      // Called after set_layer, which replaces the whole layer value; add_lever then only adds its
      // bits.
      rigging.add_lever(body);
    }
    _world->add_pin(anchor, body, pivot, limits);
  }
  return body;
}

// The stop sits on a layer that _set_form_collision puts into the mask of cubes alone, so a cube
// is held where a ball or star rolls on. Its own mask is 0, so it looks for nothing itself.
void Run::_add_spiral_stop(const PartRecord& part, BodyId rail) {
  const physics::Transform t = _world->transform(rail);
  const BodyId stop = _make_body(part.id(), BodyType::Static, t.origin, t.angle);
  _world->set_layer(stop, layer_bit(LAYER_SPIRAL_STOP));
  _world->set_mask(stop, 0);
  _world->add_shape(stop, ShapeDesc::polygon(GuideRails::spiral_stop(part, Catalog::footprint(part))));
}

// The area is known by its handle in _sensors and carries no part id. It lies on no layer and
// watches only the default one, so a body taken off its layers no longer sets it off.
void Run::_add_sensor(const PartRecord& part) {
  physics::BodyDef def;
  def.type = BodyType::Static;
  def.position = Catalog::position(part);
  def.angle = Catalog::angle_radians(part);
  def.sensor = true;
  def.layer = 0;
  def.mask = layer_bit(LAYER_DEFAULT);
  const BodyId area = _world->create_body(def);
  _built.push_back(area);
  Polygon authored = Catalog::collision_polygon(part);
  if (part.kind() == "spring") {
    // The area's frame is the spring's own; "above" is toward its top.
    if (authored.empty()) {
      _world->add_shape(area, ShapeDesc::rectangle(SPRING_SENSOR_SIZE, {0.0, -SPRING_SENSOR_LIFT}));
    } else {
      // Up is negative y in the spring's frame, so this lifts the outline above the plate.
      for (Vec2& p : authored) p.y -= SPRING_POLYGON_LIFT;
      _world->add_shape(area, ShapeDesc::polygon(std::move(authored)));
    }
  } else {
    _world->add_shape(area, authored.empty() ? ShapeDesc::rectangle(Catalog::footprint(part)) : ShapeDesc::polygon(authored));
  }
  _sensors[area.value] = part.id();
}

void Run::_build_traveller(const PartRecord& start, const Json& level) {
  form = json::string_or(start.settings(), "form", "ball");
  // The material comes from the start part, then from the level, then falls back to wood.
  traveller_material = json::string_or(start.settings(), "material", "");
  if (traveller_material.empty()) traveller_material = json::string_or(level, "traveller_material", "");
  if (traveller_material.empty()) traveller_material = "wood";
  test_inlet_material = traveller_material;
  const BodyId body = _make_body(std::string(TRAVELLER), BodyType::Rigid, Funnel::spawn_point(start), 0.0);
  _world->set_surface(body, surface_of(traveller_material, SurfaceOptions::NONE));
  _world->set_mass(body, material_density(traveller_material));
  _set_form_collision(body, form);
  _register(body, std::string(TRAVELLER), _form_shape(form, 1.0));
  traveller = body;
  forms.set(TRAVELLER, form);
  loose_bodies.set(TRAVELLER, body);
  _loose_info.set(TRAVELLER, LooseInfo{BALL_RADIUS, 1.0, true});
  _update_spikes(body, form, 1.0);
  fractures.set_material(std::string(TRAVELLER), traveller_material);
  material_gates.register_cargo(std::string(TRAVELLER), body, traveller_material, _form_shapes(form, 1.0));
}

// The shapes handed to the material gates. They must match what _form_shape and _update_spikes
// give the real body, or a gate would judge a different outline. The spikes stand 45 degrees
// apart: number 2 lies at (0, SPIKE_DISTANCE * factor).
std::vector<ShapeDesc> Run::_form_shapes(std::string_view kind, double factor) {
  std::vector<ShapeDesc> shapes{_form_shape(kind, factor)};
  if (kind == "star") {
    for (int i = 0; i < 8; ++i) {
      const double a = i * std::numbers::pi / 4.0;
      const Vec2 c{portable::cos(a) * SPIKE_DISTANCE * factor, portable::sin(a) * SPIKE_DISTANCE * factor};
      shapes.push_back(ShapeDesc::circle(SPIKE_RADIUS * factor, c));
    }
  }
  return shapes;
}

// Any kind other than cube or star is treated as a ball.
ShapeDesc Run::_form_shape(std::string_view kind, double factor) {
  if (kind == "cube") return ShapeDesc::rectangle({CUBE_SIDE * factor, CUBE_SIDE * factor});
  if (kind == "star") return ShapeDesc::circle(STAR_RADIUS * factor);
  return ShapeDesc::circle(BALL_RADIUS * factor);
}

// Only the spiral stop's bit changes, so it works on a body of any mask. It is needed again after
// every change of form.
void Run::_set_form_collision(BodyId body, std::string_view kind) {
  const std::uint32_t stop = layer_bit(LAYER_SPIRAL_STOP);
  const std::uint32_t mask = _world->mask(body);
  _world->set_mask(body, kind == "cube" ? (mask | stop) : (mask & ~stop));
}

// Old spikes go first, so a star turned into a cube loses them and a second call doesn't double
// them. Their own tag keeps them apart from the main shape.
void Run::_update_spikes(BodyId body, std::string_view kind, double factor) {
  _world->remove_shapes(body, "spike");
  if (kind != "star") return;
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4.0;
    const Vec2 c{portable::cos(a) * SPIKE_DISTANCE * factor, portable::sin(a) * SPIKE_DISTANCE * factor};
    _world->add_shape(body, ShapeDesc::circle(SPIKE_RADIUS * factor, c), "spike");
  }
}

// The traveller's material is kept by the run itself and updated by _material_converted.
std::string Run::cargo_material(std::string_view id) const {
  if (id == TRAVELLER) return traveller_material;
  const PartRecord* entry = entries.find(id);
  return material_gates.material_for(id, entry ? json::string_or(entry->data, "material", "wood") : std::string("wood"));
}

std::string Run::_sound_material(BodyId body) const {
  const std::string& id = _world->part_id(body);
  if (id == TRAVELLER) return traveller_material;
  const PartRecord* entry = id.empty() ? nullptr : entries.find(id);
  if (!entry) return "stone";  // the field walls
  // The frame and grille of a material gate share one part id, so the layer tells them apart.
  if (entry->kind() == MaterialGateDefinition::KIND) {
    return (_world->layer(body) & layer_bit(LAYER_GATE_GRILLE)) ? "rubber" : "metal";
  }
  // A cap carries its spring's part id, so this has to come before the lookup by entry, which
  // would give it the spring's material.
  if (!rigging.spring_of_cap(body).empty()) return "metal";
  return material_gates.material_for(id, part_material(*entry));
}

// ---- Ticking ----

void Run::tick(double delta) {
  // Remembered before the advance, so the tick that ends the run still emits test_tick.
  const bool was_running = running;
  if (running) _advance_run(delta);
  // Contacts and sensor events of this step, then the deferred form changes
  // and spring kicks, all before tick returns: nothing is pending between
  // ticks.
  if (_own_world) _world->step(delta);
  if (testing && was_running) test_tick.emit(delta);
}

bool Run::_broken(std::string_view id) const { return fractures.broken.contains(id); }

// Asks the live sets, so a body captured or broken earlier in the same tick already counts. The
// set built in _advance_run is a snapshot from the start of its mechanisms.
bool Run::_unavailable(std::string_view id) const { return received.contains(id) || _broken(id); }

bool Run::_time_reached() const {
  // Whole ticks against whole ticks: summing 1/60 s 2,400 times falls a hair
  // short of 40 s and would give one tick more.
  const long long ticks = std::llround(elapsed * physics::TICK_RATE);
  // The small allowance keeps rounding from adding a tick: a product a hair above 2400 still gives
  // 2400, while 2400.5 gives 2401.
  const long long limit = static_cast<long long>(std::ceil(time_limit * physics::TICK_RATE - 1e-6));
  return ticks >= limit;
}

void Run::_advance_run(double delta) {
  // 1. Capture animations.
  std::vector<std::string> done;
  // Finished captures are collected first and erased afterwards, so the map doesn't change while
  // it is being walked.
  for (auto& [id, capture] : captures) {
    capture.age += delta;
    if (capture.age >= Funnel::CAPTURE_SECONDS) done.push_back(id);
  }
  for (const std::string& id : done) captures.erase(id);
  // 2. The funnel's verdict fades.
  if (_funnel_feedback_time > 0.0) {
    _funnel_feedback_time -= delta;
    // 0.45 s is 27 ticks; the summed deltas may leave a hair above zero.
    if (_funnel_feedback_time <= 1e-9) {
      _funnel_feedback_time = 0.0;
      funnel_feedback.clear();
    }
  }
  // 3. Success once the last capture animation is over.
  if (_goal_reached) {
    // Once the goal is reached only the captures and the funnel's verdict still advance. Time
    // stands still, so the time limit can't overtake a success.
    if (captures.empty()) {
      const long long needed = _funnel ? json::int_or(_funnel->settings(), "count", 1) : 1;
      _finish(true, format2("Финиш — %lld из %lld.", static_cast<long long>(received.size()), needed));
    }
    return;
  }
  // 4.-8. The contact mechanisms, with the received and broken bodies.
  OrderedSet unavailable;
  // Built once for all the mechanisms of this tick. A body received in _check_mouth below enters
  // it only on the next tick.
  for (const auto& [id, yes] : received) unavailable.set(id, true);
  for (const auto& [id, yes] : fractures.broken) unavailable.set(id, true);
  material_gates.advance(unavailable);
  if (_audio) {
    _audio->advance(bodies, forms, unavailable, [this](BodyId body) { return _sound_material(body); }, delta);
  }
  nets.advance(loose_bodies, unavailable, delta);
  fractures.advance(delta);
  // 9. The funnel.
  _check_mouth();
  // The last needed capture skips the rest of the tick, so no loss can be declared after it.
  if (_goal_reached) return;
  // 10.-12. Time, the circuit, the dispensers.
  elapsed += delta;
  // The time has already moved on, so a candle lit during this call is stamped with the new time.
  circuit.advance(delta);
  _release_dispenser_cargo();
  // 13.-14. Boats and fans, then rigged parts and ropes.
  waterway.advance(loose_bodies, forms, unavailable);
  rigging.advance(delta, [this](const std::string& target, const std::string& source) { _remember_driver(target, source); });
  // 15. The field grown by a margin on every side.
  const Vec2 low{-FIELD_MARGIN, -FIELD_MARGIN};
  const Vec2 high = _field_extent + Vec2{FIELD_MARGIN, FIELD_MARGIN};
  // 16. A run that ends by rest ends by nothing else.
  if (finish_on_rest) {
    // The set above is passed on, so the rest check skips the same bodies as the mechanisms did.
    _check_rest(delta, low, high, unavailable);
    return;
  }
  // 17. Field exit and time limit.
  bool finisher = false;
  // One available loose body inside the grown field is enough, edges included. Boats, dominoes and
  // weights count too.
  for (const auto& [id, body] : loose_bodies) {
    if (_unavailable(id)) continue;
    const Vec2 p = _world->position(body);
    if (p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y) {
      finisher = true;
      break;
    }
  }
  const bool pending_release = cargo_dispenser.has_pending_release();
  // An empty field is a loss only when nothing can still happen: no capture running, no fracture
  // effect, no cargo waiting in a dispenser. The time limit below also waits for captures and
  // dispensers, but not for fracture effects.
  if (!finisher && captures.empty() && fractures.effects.empty() && !pending_release) {
    _finish(false, "Все оставшиеся предметы покинули поле.");
  } else if (_time_reached() && captures.empty() && !pending_release) {
    _finish(false, format2("За %lld секунд финиш принял %lld предметов.", static_cast<long long>(time_limit),
                           static_cast<long long>(received.size())));
  }
}

// Compares each body's last and present positions, so a fast body that jumps past the lip within
// one tick is still caught. Every available body's position is stored before any test can skip it.
void Run::_check_mouth() {
  if (!_funnel) return;
  // The previous positions and the loose facts are filled in step with
  // loose_bodies, so the walk reads them by position, not by search. Funnel
  // space is the inverse of the funnel's basis, with its turn worked out
  // once for the whole walk.
  const double c = portable::cos(-_funnel_space.angle), s = portable::sin(-_funnel_space.angle);
  const auto to_funnel = [&](Vec2 world) {
    const Vec2 d = world - _funnel_space.origin;
    return Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  };
  std::size_t index = 0;
  for (const auto& [id, body] : loose_bodies) {
    const std::size_t at = index++;
    if (_unavailable(id)) continue;
    const Vec2 now = _world->position(body);
    Vec2* previous = _previous_loose.find_at(id, at);
    // A body without a stored position starts from where it is now, so it can't cross on its first
    // check.
    const Vec2 before = previous ? *previous : now;
    if (previous) {
      *previous = now;
    } else {
      _previous_loose.set(id, now);
    }
    const Vec2 from = to_funnel(before);
    const Vec2 to = to_funnel(now);
    // The lip itself belongs to the inside, so one passage counts once. With the lip at y 100,
    // moving from 98 to 100 crosses, and going on from 100 to 103 does not. Written as negations,
    // the test also skips NaN positions.
    if (!(from.y < _opening.y) || !(to.y >= _opening.y)) continue;  // no downward crossing of the lip

    const std::string* shape = forms.find(id);
    const bool star = shape && *shape == "star";
    const LooseInfo* info = _loose_info.find_at(id, at);
    double radius = BALL_RADIUS;
    if (id == TRAVELLER) {
      // The fit uses the body's real size: a star takes the star radius times its scale, others
      // half their width. The traveller has scale 1.
      radius = star ? STAR_MOUTH_RADIUS : BALL_RADIUS;
    } else if (info) {
      radius = star ? STAR_MOUTH_RADIUS * info->cargo_scale : info->half_width;
    }
    const auto hit = Funnel::crossing(from, to, _opening, radius);
    if (!hit) continue;
    const bool cargo = info && info->cargo;
    // Something that isn't cargo is refused whatever its form, but the funnel still shows the
    // rejection.
    const bool valid = cargo && Funnel::accepts(*_funnel, shape ? *shape : "", cargo_material(id));
    funnel_feedback = valid ? "accepted" : "rejected";
    _funnel_feedback_time = FEEDBACK_SECONDS;
    // A refused body stays in play and is judged again only if it rises above the lip and comes
    // down through it once more.
    if (!valid) continue;
    _capture(id, body, *hit, radius);
    if (_goal_reached) break;
  }
}

// Takes the body out of play without destroying it: frozen, on no layer, off its ropes. The record
// kept in captures lets the animation go on.
void Run::_capture(const std::string& id, BodyId body, Vec2 hit, double radius) {
  received.set(id, true);
  // Has to come before the freeze, because _engage makes only unfrozen rigid bodies active.
  _engage(id);
  _world->set_frozen(body, true);
  _world->set_layer(body, 0);
  _world->set_mask(body, 0);
  rigging.release(body);
  CaptureRecord record;
  // Kept in funnel space and raised by half the radius: a hit at (30, 100) with radius 16 is
  // recorded at (30, 92).
  record.at = Vec2{hit.x, hit.y - 0.5 * radius};
  record.angle = _world->angle(body) - _funnel_space.angle;
  const std::string* shape = forms.find(id);
  record.shape = shape ? *shape : "";
  record.material = cargo_material(id);
  const PartRecord* entry = entries.find(id);
  record.scale = id == TRAVELLER || !entry ? 1.0 : Catalog::cargo_scale(*entry);
  captures.set(id, record);
  const long long needed = json::int_or(_funnel->settings(), "count", 1);
  if (static_cast<long long>(received.size()) >= needed) {
    // Only marks the goal. _advance_run reports success once the captures are over.
    _goal_reached = true;
    if (_audio) _audio->halt();
  }
  goal_progress.emit(static_cast<int>(received.size()), static_cast<int>(needed));
}

void Run::_release_dispenser_cargo() {
  for (const PartRecord& dispenser : cargo_dispenser.take_releases()) {
    const std::string device = dispenser.id();
    const std::string id = CargoDispenser::cargo_id(device);
    // The id depends on the device alone, so each dispenser gives out one cargo in a run and a
    // repeated release is skipped.
    if (entries.contains(id)) continue;
    const double angle = Catalog::angle_radians(dispenser);
    const Vec2 spawn = CargoDispenser::spawn_position(Catalog::position(dispenser), angle);
    const std::string cargo_form = json::string_or(dispenser.settings(), "form", "ball");
    PartRecord cargo = Catalog::entry(id, cargo_form, spawn / Catalog::CELL,
                                      json::number_or(dispenser.data, "angle", 0.0));
    // With the scope "level" the cargo never scores points itself, though _credit may still count
    // the dispenser that released it.
    cargo.data["scope"] = "level";
    cargo.data["material"] = json::string_or(dispenser.settings(), "material", "wood");
    const PartRecord& stored = entries.set(id, std::move(cargo));
    const BodyId body = _add_body(stored);
    if (!body) continue;
    _world->set_linear_velocity(body, CargoDispenser::exit_velocity(angle));
    // Set right after _add_body has extended loose_bodies, which keeps both maps in the same order
    // for _check_mouth. The first check then measures from the spawn point.
    _previous_loose.set(id, spawn);
    spawned_cargo.set(id, body);
    active.set(id, true);
    _remember_driver(id, device);
    // Gives late cargo time to reach the funnel. The limit only grows, never shrinks.
    time_limit = std::max(time_limit, elapsed + CargoDispenser::EXIT_GRACE_SECONDS);
  }
}

// ---- Events ----

void Run::_on_world_contact(BodyId self, BodyId other) {
  // Comes before the filter below because it knows seesaws and caps by body, not by part id.
  if (running) rigging.lever_contact(self, other);
  const std::string& id = _world->part_id(self);
  if (id.empty() || !bodies.contains(id)) return;
  _contact(other, id);
}

void Run::_on_world_sensor(BodyId sensor, BodyId body) {
  auto it = _sensors.find(sensor.value);
  if (it == _sensors.end()) return;
  _entered(body, it->second);
}

void Run::_contact(BodyId other, const std::string& id) {
  if (!running || _broken(id)) return;
  const std::string other_id = _world->part_id(other);
  if (other_id.empty()) return;
  // A body resting on top of a switch plate presses it.
  const PartRecord* other_entry = entries.find(other_id);
  const BodyId* self = bodies.find(id);
  if (self && other_entry && !received.contains(id) && other_entry->kind() == "pressure_switch") {
    // Measured in the plate's own frame, so a tilted switch works too. For a plate 40 by 10, the
    // body's centre must lie above y -4 and within 20 of the middle; touching a side or the
    // underside doesn't press it.
    const Vec2 local = _world->transform(other).apply_inverse(_world->position(*self));
    const Vec2 half = Catalog::footprint(*other_entry) / 2.0;
    if (local.y < -half.y + 1.0 && std::abs(local.x) <= half.x) {
      if (circuit.press(other_id) && _audio) _audio->play_switch();
    }
  }
  // Activity passes on in both directions, whichever of the two bodies reported the contact.
  if (active.contains(id)) _engage(other_id);
  if (active.contains(other_id)) _engage(id);
}

void Run::_entered(BodyId body, const std::string& part_id) {
  if (!running || _goal_reached || _broken(part_id)) return;
  if (!_world->valid(body) || _world->type(body) != BodyType::Rigid) return;
  const std::string id = _world->part_id(body);
  if (id.empty() || _unavailable(id)) return;
  const PartRecord* part = entries.find(part_id);
  if (!part) return;
  if (part->kind() == "gate") {
    const std::string* current = forms.find(id);
    if (!current) return;
    // The pair is written as a JSON array, so two different pairs of ids can't run together into
    // one key.
    const std::string key = json::dump_compact(Json::array({part_id, id}));
    // A gate changes each body once. A body with a change already waiting is turned away without
    // using up the gate.
    if (_switched.contains(key) || _pending_forms.contains(id)) return;
    const std::string from = json::string_or(part->settings(), "from", "any");
    if (from != "any" && from != *current) return;
    // Marked only after all refusals, so a body whose form didn't match may still be changed on a
    // later entry.
    _switched.set(key, true);
    const std::string to = json::string_or(part->settings(), "to", "cube");
    _pending_forms.set(id, to);
    std::weak_ptr<bool> alive = _alive;
    // The shapes are replaced outside the sensor event. The run may be gone by then, so the call
    // checks the shared flag before it touches this.
    _world->defer([this, alive, id, part_id, to] {
      if (alive.expired() || !*alive.lock()) return;
      _apply_form(id, part_id, to);
    });
  }
  if (part->kind() == "spring") {
    const PartRecord* entry = entries.find(id);
    // Seesaws are pushed by the cap riding on the spring, so they get no kick as well.
    if (entry && entry->kind() == "seesaw") return;
    _kick(part_id, id);
  }
}

void Run::_apply_form(const std::string& id, const std::string& gate_id, const std::string& to) {
  if (!running) return;
  // Dropped before the checks that may cancel the change; a leftover entry would block the body at
  // every gate and count as unfinished work for the rest check.
  _pending_forms.erase(id);
  const BodyId* body = bodies.find(id);
  const std::string* current = forms.find(id);
  if (!body || !current || _unavailable(id) || *current == to) return;
  _rest_elapsed = 0.0;
  const PartRecord* entry = entries.find(id);
  const double factor = id == TRAVELLER || !entry ? 1.0 : Catalog::cargo_scale(*entry);
  // Replaces the main shape, the spiral stop's bit, the spikes, the gates' copy and the stored
  // form together. Leaving one out would let the body collide as one form and be judged as
  // another.
  _world->remove_shapes(*body, "Collider");
  _world->add_shape(*body, _form_shape(to, factor), "Collider");
  _set_form_collision(*body, to);
  _update_spikes(*body, to, factor);
  material_gates.set_shapes(id, _form_shapes(to, factor));
  forms.set(id, to);
  if (id == TRAVELLER) form = to;
  _remember_driver(id, gate_id);
}

void Run::_kick(const std::string& spring_id, const std::string& id) {
  // Once per (spring, body): the impulse is applied by a deferred call,
  // never inside the sensor event. The pending count always drops again,
  // but the impulse lands only on a body of a run that still goes.
  const PartRecord* spring = entries.find(spring_id);
  const BodyId* body = bodies.find(id);
  if (!spring || !body) return;
  const std::string key = json::dump_compact(Json::array({spring_id, id}));
  if (_spent_springs.contains(key)) return;
  // Spent at once, not when the impulse lands, so a second sensor event before the deferred call
  // can't add another kick.
  _spent_springs.set(key, true);
  // Keeps _check_rest from ending the run while the kick is still on its way.
  ++_pending_springs;
  const double angle = Catalog::angle_radians(*spring);
  const double power = json::number_or(spring->settings(), "power", 3.0);
  // Points out of the spring's top and turns with it: power 3 gives 160 + 75 * 3 = 385.
  const Vec2 impulse = Vec2{0.0, -(160.0 + 75.0 * power)}.rotated(angle);
  std::weak_ptr<bool> alive = _alive;
  _world->defer([this, alive, id, impulse] {
    if (alive.expired() || !*alive.lock()) return;
    _pending_springs = std::max(0, _pending_springs - 1);
    _rest_elapsed = 0.0;
    // Everything is looked up again, because the body may have been captured or broken since the
    // sensor event.
    const BodyId* target = bodies.find(id);
    if (!running || !target || !_world->valid(*target) || _unavailable(id)) return;
    _world->apply_central_impulse(*target, impulse);
  });
  _remember_driver(id, spring_id);
  if (_audio) _audio->play_spring(power);
  // Turned back into the spring's frame; its x tells listeners how far from the middle the body
  // hit.
  const Vec2 local = (_world->position(*body) - Catalog::position(*spring)).rotated(-angle);
  spring_fired.emit(spring_id, local.x);
}

void Run::_device_energized(const std::string& device_id) {
  // A newly powered device can set things moving, so the wait for rest starts over.
  _rest_elapsed = 0.0;
  const PartRecord* device = entries.find(device_id);
  if (device && device->kind() == "fan" && _audio) _audio->start_fan(json::number_or(device->settings(), "rpm", 0.0));
  if (device && device->kind() == Catalog::ELECTRIC_CANDLE) {
    candle_ignitions.set(device_id, elapsed);
    rigging.ignite_candle(*device);
  }
  // The dispenser queues itself through its own listener.
}

// Gathers pointers and callbacks into a scene for the rest checker. Some of them refer to locals
// of this call and of _advance_run, so the scene must not be kept beyond the check.
void Run::_check_rest(double delta, Vec2 low, Vec2 high, const OrderedSet& unavailable) {
  RestScene scene;
  scene.world = _world;
  scene.entries = &entries;
  scene.forms = &forms;
  scene.bodies = &bodies;
  scene.ropes = &rigging.ropes;
  scene.children = &_built;
  scene.unavailable = [&unavailable](std::string_view id) { return unavailable.contains(id); };
  scene.can_still_press = [this](std::string_view id) { return circuit.can_still_press(id); };
  scene.can_still_power = [this](std::string_view kind) { return circuit.can_still_power(kind); };
  scene.is_powered = [this](std::string_view id) { return circuit.is_powered(id); };
  scene.bounds_min = low;
  scene.bounds_max = high;
  // Lists everything that could still move a scene that looks still, from waiting form changes to
  // a rope heating in a flame. A new kind of delayed work has to be added here, or a run could end
  // before it happens.
  scene.work_pending = !captures.empty() || !fractures.effects.empty() || !_pending_forms.empty() ||
                       _pending_springs > 0 || circuit.has_pending_signal() || cargo_dispenser.has_pending_release() ||
                       rigging.has_pending_release();
  scene.elapsed = elapsed;
  scene.received = static_cast<int>(received.size());
  scene.required = _funnel ? static_cast<int>(json::int_or(_funnel->settings(), "count", 1)) : 1;
  const RestVerdict verdict = _rest.check(scene, delta, _rest_elapsed);
  if (verdict.ended) _finish(false, verdict.message);
}

// The new material has to reach the breakage rules as well as the traveller's own record, which
// cargo_material and the funnel read.
void Run::_material_converted(const std::string& cargo, const std::string& gate, const std::string& material) {
  _rest_elapsed = 0.0;
  if (cargo == TRAVELLER) traveller_material = material;
  fractures.set_material(cargo, material);
  _remember_driver(cargo, gate);
}

void Run::_remove_fractured(const std::string& id, const std::string& striker) {
  _rest_elapsed = 0.0;
  // Credit goes both ways: to the striker when the broken part was active, and to the broken part
  // when the striker was.
  if (entries.contains(striker) && active.contains(id)) _credit(striker);
  if (active.contains(striker) && entries.contains(id)) _credit(id);
  // Walks all built bodies, because one part can own several, as a balance does. They stay in the
  // world on no layer, so ids and maps remain valid until the run is destroyed.
  for (BodyId body : _built) {
    if (!_world->valid(body) || _world->part_id(body) != id) continue;
    _world->set_layer(body, 0);
    _world->set_mask(body, 0);
    if (_world->type(body) == BodyType::Rigid) {
      _world->set_frozen(body, true);
      rigging.release(body);
    }
  }
}

// ---- Crediting ----

void Run::_engage(const std::string& id) {
  // Ids without an entry are ignored. The traveller needs no entry, as begin makes it active
  // directly.
  if (!entries.contains(id)) return;
  _credit(id);
  const BodyId* body = bodies.find(id);
  if (body && _world->type(*body) == BodyType::Rigid && !_world->frozen(*body)) active.set(id, true);
  // Pays credit that was waiting: a spring that kicked a weight before the weight became active is
  // credited now.
  if (const OrderedSet* drivers = _drivers.find(id)) {
    for (const std::string& source : drivers->keys()) _credit(source);
  }
}

// The counterpart of the loop in _engage: the link is always stored, but the source is credited at
// once only if the target is already active.
void Run::_remember_driver(const std::string& target, const std::string& source) {
  _drivers.at(target).set(source, true);
  if (active.contains(target)) _credit(source);
}

void Run::_credit(const std::string& id) {
  const PartRecord* entry = entries.find(id);
  if (!entry) return;
  // Parts that belong to the level or are worth nothing don't enter used, but the circuit behind
  // them is still credited below.
  if (json::string_or(entry->data, "scope", "") != "level" && Catalog::points(*entry) > 0) used.set(id, true);
  if (Catalog::is_electrical(entry->kind())) {
    for (const std::string& origin : circuit.origins(id)) {
      // The origins may include the part itself; skipping it stops an endless recursion.
      if (origin != id) _credit(origin);
    }
  }
}

// Each part in used counts once, however often it was credited.
int Run::score() const {
  long long total = 0;
  for (const auto& [id, yes] : used) {
    if (const PartRecord* entry = entries.find(id)) total += Catalog::points(*entry);
  }
  return static_cast<int>(total);
}

void Run::_finish(bool success, const std::string& message) {
  if (!running) return;
  // Cleared before the signal, so the first verdict stands and a listener that calls back finds
  // the run already over. Points are given only for a success.
  running = false;
  if (_audio) _audio->halt();
  const int points = success ? score() : 0;
  resolved.emit(success, points, message);
}

std::uint64_t Run::state_hash() const {
  std::uint64_t h = _world->state_hash();
  h = mix(h, running ? 1 : 0);
  h = mix_double(h, elapsed);
  h = mix_double(h, time_limit);
  for (const auto& [id, yes] : used) h = mix_text(h, id);
  // Markers between the lists keep their borders apart: without them, an id moved from the end of
  // used to the start of active would hash the same.
  h = mix(h, 0xa1);
  for (const auto& [id, yes] : active) h = mix_text(h, id);
  h = mix(h, 0xa2);
  for (const auto& [id, yes] : received) h = mix_text(h, id);
  h = mix(h, 0xa3);
  for (const auto& [id, shape] : forms) h = mix_text(mix_text(h, id), shape);
  h = mix_text(h, funnel_feedback);
  return h;
}

}  // namespace cranklet
