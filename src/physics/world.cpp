/*
 * Runs the 2D simulation on Box2D behind integer handles: each World method looks up a record by
 * id, converts between field units and the engine's metres, and forwards to the engine body or
 * joint. During a step the engine calls back into Impl, which counts touching fixture pairs and
 * queues events; step() hands those to the handlers once the engine has finished, then runs the
 * deferred calls. Engine fixtures point at records owned by the body record, so records have to
 * outlive their fixtures. Engine calls that reset a body's mass are followed by apply_mass, which
 * restores the set one. The queries at the end order their results by ids, not by the engine's
 * internal order.
 */
#include "physics/world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "physics/shapes_internal.hpp"

namespace cranklet::physics {

namespace {

// Lengths, velocities, forces and linear impulses cross the engine boundary with one factor of U;
// torque, angular impulse and inertia hold length twice and need U * U. Angles and masses cross
// unscaled.
constexpr double U = UNITS_PER_METRE;
// Solver passes per step. Changing either count changes how contacts and joints converge, and so
// the path that a simulation takes.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Narrows to float after the division, so a value written and read back through from_b2 can differ
// slightly from the one given.
b2Vec2 to_b2(Vec2 p) { return b2Vec2(static_cast<float>(p.x / U), static_cast<float>(p.y / U)); }
Vec2 from_b2(const b2Vec2& p) { return {static_cast<double>(p.x) * U, static_cast<double>(p.y) * U}; }
// Vectors of other dimensions (forces, impulses) scale like lengths.
b2Vec2 scaled_to_b2(Vec2 v) { return to_b2(v); }

// part_id returns a reference, so an unknown id needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

struct BodyRec;

// Engine user data of one fixture: the collision layer, mask and surface
// live here, copied from the body, so the filter and PreSolve read them
// without a lookup.
struct FixtureRec {
  // A plain back pointer. It stays good while World::Impl::bodies grows, because each BodyRec sits
  // on the heap behind a unique_ptr and only the pointers move.
  BodyRec* body = nullptr;
  int shape = 0;  // serial of the shape within its body
  bool sensor = false;
  std::uint32_t layer = 0;
  std::uint32_t mask = 0;
  Surface surface;
};

// One add_shape call. It can hold several fixtures under one serial and tag: an open chain of 4
// distinct points becomes 3 edge fixtures. The fixture records are held by unique_ptr because the
// engine stores their addresses.
struct ShapeRec {
  int serial = 0;
  std::string tag;
  std::vector<std::pair<b2Fixture*, std::unique_ptr<FixtureRec>>> fixtures;
};

struct BodyRec {
  // Slot in Impl::bodies plus one, which leaves 0 free to mean no body.
  std::uint32_t id = 0;
  // Owned by the engine world; destroy_body frees it before the record goes.
  b2Body* b = nullptr;
  BodyType type = BodyType::Static;
  // Overrides type while set: the engine sees a static body, and type keeps what to return to.
  bool frozen = false;
  bool sensor = false;
  std::string part_id;
  int part_index = -1;
  double mass = 1.0;                 // as set, kept through every change
  std::optional<double> inertia;     // field units, about the centre of mass
  std::optional<b2Vec2> center;      // metres, body frame
  std::uint32_t layer = 0;
  std::uint32_t mask = 0;
  Surface surface;
  bool monitor = false;
  // Only counts up, so a removed shape's serial is not given to a later shape of the same body.
  int next_shape = 0;
  std::vector<std::unique_ptr<ShapeRec>> shapes;
  // Other body id -> touching (or, for a sensor, overlapping) fixture pairs.
  std::vector<std::pair<std::uint32_t, int>> touching;
  // Holds at most MAX_TRACKED_CONTACTS ids. A body that arrives when the list is full is still
  // counted in touching but gives no event, and gets none later unless it leaves and touches
  // again.
  std::vector<std::uint32_t> tracked;  // others whose entry was reported
};

// An entry waiting for step() to deliver it. `a` is the sensor or the monitored body, `b` the one
// that came. Ids are kept rather than pointers because a handler may destroy either body before
// its event is reached.
struct Event {
  bool sensor = false;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
};

// Relies on add_shape being the only place that creates fixtures, as it sets this pointer on each
// one.
FixtureRec* rec_of(const b2Fixture* f) {
  return reinterpret_cast<FixtureRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Holds the world's state and is itself the engine's filter and listener. The engine keeps raw
// pointers to it, so it must stay at one address; World holds it by unique_ptr.
struct World::Impl : b2ContactFilter, b2ContactListener, b2DestructionListener {
  std::unique_ptr<b2World> world;
  // Destroyed bodies leave a null slot and the vector does not shrink, so an old BodyId reads as
  // invalid instead of naming a newer body.
  std::vector<std::unique_ptr<BodyRec>> bodies;  // slot = id - 1
  std::size_t alive = 0;
  // Entries turn null through destroy_joint, or through SayGoodbye when an attached body is
  // destroyed.
  std::vector<b2Joint*> joints;                  // slot = id - 1
  std::vector<Event> events;
  std::vector<std::function<void()>> deferred;
  std::function<void(BodyId, BodyId)> contact_handler;
  std::function<void(BodyId, BodyId)> sensor_handler;
  double last_step = TICK;
  std::uint64_t step_count = 0;

  Impl() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, static_cast<float>(DEFAULT_GRAVITY / U)));
    world->SetContactFilter(this);
    world->SetContactListener(this);
    world->SetDestructionListener(this);
  }
  ~Impl() override {
    // The engine frees its bodies without calling back, so nothing below
    // reaches the records while they go.
    world.reset();
  }

  // The one gate for body handles: null for id 0, for an id not yet given out and for a destroyed
  // body. Callers turn null into a default value or do nothing.
  BodyRec* get(BodyId id) const {
    if (id.value == 0 || id.value > bodies.size()) return nullptr;
    return bodies[id.value - 1].get();
  }
  b2Joint* joint(JointId id) const {
    if (id.value == 0 || id.value > joints.size()) return nullptr;
    return joints[id.value - 1];
  }

  // ---- engine callbacks: record only, never change the world ----

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    // Replaces the engine's own category filter. It reads the copies in the fixture records, so a
    // change of a body's layer or mask has no effect until refilter has copied it down.
    const FixtureRec* a = rec_of(fa);
    const FixtureRec* b = rec_of(fb);
    return World::layers_meet(a->layer, a->mask, b->layer, b->mask);
  }

  // Counts fixture pairs so that one body entering gives one event. A box landing on two edges of
  // a floor adds (floor, 1) with an event, then raises it to 2 silently; leaving takes it to 1,
  // then 0, and only a touch after that counts as a new entry.
  static void count_up(BodyRec& self, std::uint32_t other, std::vector<Event>& events, bool sensor) {
    for (auto& [id, n] : self.touching) {
      if (id == other) {
        ++n;
        return;
      }
    }
    self.touching.emplace_back(other, 1);
    // Sensor entries have no cap; solid contacts are reported only while tracked has room.
    if (sensor) {
      events.push_back({true, self.id, other});
    } else if (self.tracked.size() < static_cast<std::size_t>(MAX_TRACKED_CONTACTS)) {
      self.tracked.push_back(other);
      events.push_back({false, self.id, other});
    }
  }

  // Undoes one count_up. The entry goes when the last fixture pair parts, which also frees its
  // place in tracked. An id that is not listed is ignored.
  static void count_down(BodyRec& self, std::uint32_t other) {
    for (std::size_t i = 0; i < self.touching.size(); ++i) {
      if (self.touching[i].first != other) continue;
      if (--self.touching[i].second <= 0) {
        self.touching.erase(self.touching.begin() + static_cast<std::ptrdiff_t>(i));
        auto t = std::find(self.tracked.begin(), self.tracked.end(), other);
        if (t != self.tracked.end()) self.tracked.erase(t);
      }
      return;
    }
  }

  void BeginContact(b2Contact* c) override {
    FixtureRec* a = rec_of(c->GetFixtureA());
    FixtureRec* b = rec_of(c->GetFixtureB());
    // Two sensors do not notice each other. With one sensor, only its side counts, whether or not
    // either body is monitored.
    if (a->sensor || b->sensor) {
      if (a->sensor && b->sensor) return;
      FixtureRec* s = a->sensor ? a : b;
      FixtureRec* o = a->sensor ? b : a;
      count_up(*s->body, o->body->id, events, true);
      return;
    }
    // The sides are independent: if both bodies are monitored, one touch queues two events, each
    // with its own body first.
    if (a->body->monitor) count_up(*a->body, b->body->id, events, false);
    if (b->body->monitor) count_up(*b->body, a->body->id, events, false);
  }

  // Must sort pairs by the same tests as BeginContact, or the counts would drift. The engine also
  // calls this when it destroys a touching contact, as when a fixture is removed or the body's
  // type changes, not just when shapes move apart.
  void EndContact(b2Contact* c) override {
    FixtureRec* a = rec_of(c->GetFixtureA());
    FixtureRec* b = rec_of(c->GetFixtureB());
    if (a->sensor || b->sensor) {
      if (a->sensor && b->sensor) return;
      FixtureRec* s = a->sensor ? a : b;
      FixtureRec* o = a->sensor ? b : a;
      count_down(*s->body, o->body->id);
      return;
    }
    if (a->body->monitor) count_down(*a->body, b->body->id);
    if (b->body->monitor) count_down(*b->body, a->body->id);
  }

  // Runs before a touching solid contact is solved and overrides the engine's own mixing of
  // friction and restitution. A plain surface with friction 0.62 and bounce 0.035 against a rough
  // one with 0.97 and 0.42 gets friction 0.97 and bounce 0.455, before the clamp to MAX_BOUNCE.
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    const CombinedSurface k = combine(rec_of(c->GetFixtureA())->surface, rec_of(c->GetFixtureB())->surface);
    c->SetFriction(static_cast<float>(k.friction));
    c->SetRestitution(static_cast<float>(k.bounce));
  }

  // The engine calls this for joints it destroys along with an attached body. Clearing the slot
  // keeps later joint calls from using the freed pointer. The id comes from the user data set in
  // add_pin and add_groove.
  void SayGoodbye(b2Joint* j) override {
    const std::uintptr_t id = j->GetUserData().pointer;
    if (id != 0 && id <= joints.size()) joints[id - 1] = nullptr;
  }
  // Nothing to do here: the fixture records go with their BodyRec, which destroy_body drops after
  // the engine body.
  void SayGoodbye(b2Fixture*) override {}

  // ---- mass ----

  // The mass data the body gets: the set mass, the centre of mass of its
  // solid shapes (or the one set), and the shapes' inertia scaled to the set
  // mass (or the one set).
  b2MassData mass_data(const BodyRec& r) const {
    // With density 1, each shape's mass is its area, so these sums give the centroid and the
    // distribution, which are then scaled to the set mass. Edges have no mass in the engine: a
    // body made only of them keeps m0 at 0, its centre at the origin and no inertia of its own.
    double m0 = 0.0;
    b2Vec2 c0(0.0f, 0.0f);
    double i0 = 0.0;  // about the body origin, density 1
    for (const auto& s : r.shapes) {
      for (const auto& [f, fr] : s->fixtures) {
        if (f->IsSensor()) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        m0 += md.mass;
        c0 += md.mass * md.center;
        i0 += md.I;
      }
    }
    double ic = 0.0;  // about the centroid, for the set mass
    // Moves the inertia from the body origin to the centroid (parallel axis), then scales it. A 2
    // by 1 metre box centred on the origin has m0 = 2 and i0 = 2 * (4 + 1) / 12 = 0.833; with a
    // set mass of 6, ic = 0.833 * 3 = 2.5.
    if (m0 > 0.0) {
      c0 = (1.0f / static_cast<float>(m0)) * c0;
      ic = (i0 - m0 * b2Dot(c0, c0)) * (r.mass / m0);
    }
    const b2Vec2 c = r.center.value_or(c0);
    if (r.inertia) {
      // A set inertia is already about the centre of mass in use, so it is not shifted for a set
      // centre as the shapes' inertia is below.
      ic = *r.inertia / (U * U);
    } else if (m0 > 0.0 && r.center) {
      // The body turns about the chosen centre rather than the centroid, which adds mass times the
      // squared distance between them.
      const b2Vec2 d = c - c0;
      ic += r.mass * b2Dot(d, d);
    }
    b2MassData md;
    md.mass = static_cast<float>(r.mass);
    md.center = c;
    // SetMassData expects the inertia about the body origin and subtracts this same term itself.
    md.I = static_cast<float>(ic + r.mass * b2Dot(c, c));
    return md;
  }

  // Has to follow each engine call that recomputes mass from the fixtures' densities: creating or
  // destroying a fixture, SetType and SetFixedRotation. Otherwise the body would weigh its area
  // instead of its set mass. Other body types have no mass in the engine; their set values wait in
  // the record.
  void apply_mass(BodyRec& r) {
    if (r.b->GetType() != b2_dynamicBody) return;
    const b2MassData md = mass_data(r);
    r.b->SetMassData(&md);
  }

  b2BodyType engine_type(const BodyRec& r) const {
    if (r.frozen) return b2_staticBody;
    switch (r.type) {
      case BodyType::Static: return b2_staticBody;
      case BodyType::Rigid: return b2_dynamicBody;
      case BodyType::Kinematic: return b2_kinematicBody;
    }
    return b2_staticBody;
  }

  // A real change of type makes the engine drop the body's contacts, so its neighbours are counted
  // out and enter again if they touch later. Mass comes last because SetType resets it.
  void set_engine_type(BodyRec& r) {
    const b2BodyType t = engine_type(r);
    if (r.b->GetType() != t) r.b->SetType(t);
    apply_mass(r);
  }

  // Refilter only flags the existing contacts. ShouldCollide judges them again in the next step,
  // and a pair that is no longer allowed ends there.
  void refilter(BodyRec& r) {
    for (auto& s : r.shapes) {
      for (auto& [f, fr] : s->fixtures) {
        fr->layer = r.layer;
        fr->mask = r.mask;
        f->Refilter();
      }
    }
  }

  // Counts current touching contacts without reporting them (monitoring
  // switched on while bodies already touch).
  void recount(BodyRec& r) {
    // Starts from nothing and fills both lists from the engine's contacts, so that bodies already
    // touching do not count as entering when another of their fixtures makes contact.
    r.touching.clear();
    r.tracked.clear();
    for (b2ContactEdge* e = r.b->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
      // Which fixture of a contact is A is the engine's choice, so the other body has to be picked
      // out by comparison.
      const b2Fixture* of = c->GetFixtureA()->GetBody() == r.b ? c->GetFixtureB() : c->GetFixtureA();
      const std::uint32_t other = rec_of(of)->body->id;
      bool found = false;
      for (auto& [id, n] : r.touching) {
        if (id == other) {
          ++n;
          found = true;
        }
      }
      if (!found) {
        r.touching.emplace_back(other, 1);
        if (r.tracked.size() < static_cast<std::size_t>(MAX_TRACKED_CONTACTS)) r.tracked.push_back(other);
      }
    }
  }
};

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

// One willing side is enough. Layer 1 with mask 2 meets layer 2 with mask 0, because 2 & 2 is not
// zero, although the second body looks for nothing.
bool World::layers_meet(std::uint32_t layer_a, std::uint32_t mask_a, std::uint32_t layer_b,
                        std::uint32_t mask_b) {
  return (mask_a & layer_b) != 0 || (mask_b & layer_a) != 0;
}

// Does not wake sleeping bodies; they feel the new gravity once something else wakes them.
void World::set_gravity(Vec2 g) { impl_->world->SetGravity(to_b2(g)); }
Vec2 World::gravity() const { return from_b2(impl_->world->GetGravity()); }

void World::step(double h) {
  Impl& w = *impl_;
  // Written as !(h > 0.0) so that NaN is refused too. A refused step delivers no events and runs
  // no deferred calls.
  if (!(h > 0.0) || !std::isfinite(h)) return;
  w.last_step = h;
  w.world->Step(static_cast<float>(h), kVelocityIterations, kPositionIterations);
  ++w.step_count;
  std::vector<Event> events;
  // Takes the queue out before any handler runs, so handlers can change the world while this loop
  // walks a list that nothing else touches.
  events.swap(w.events);
  for (const Event& e : events) {
    // A handler earlier in this loop may have destroyed one of the two bodies.
    if (!valid(BodyId{e.a}) || !valid(BodyId{e.b})) continue;
    if (e.sensor) {
      if (w.sensor_handler) w.sensor_handler(BodyId{e.a}, BodyId{e.b});
    } else if (w.contact_handler) {
      w.contact_handler(BodyId{e.a}, BodyId{e.b});
    }
  }
  // Handlers may defer further calls; those run in this same flush.
  for (std::size_t i = 0; i < w.deferred.size(); ++i) {
    // Moved out before the call because the call may itself defer: that push_back can reallocate
    // the vector, which would pull the running function away. The index loop then reaches the new
    // entry as well.
    std::function<void()> call = std::move(w.deferred[i]);
    if (call) call();
  }
  w.deferred.clear();
}

double World::step_length() const { return impl_->last_step; }
std::uint64_t World::steps() const { return impl_->step_count; }

// Replaces the previous handler; an empty function turns delivery off, and the events are then
// dropped.
void World::on_contact_entered(std::function<void(BodyId, BodyId)> handler) {
  impl_->contact_handler = std::move(handler);
}
void World::on_sensor_entered(std::function<void(BodyId, BodyId)> handler) {
  impl_->sensor_handler = std::move(handler);
}
// The call runs at the end of the current step, or of the next one if no step is running, after
// the contact and sensor handlers.
void World::defer(std::function<void()> call) { impl_->deferred.push_back(std::move(call)); }

// ---- bodies ----

BodyId World::create_body(const BodyDef& def) {
  Impl& w = *impl_;
  auto rec = std::make_unique<BodyRec>();
  // Has to match the slot that push_back fills below, since get() finds a record by id - 1.
  rec->id = static_cast<std::uint32_t>(w.bodies.size() + 1);
  rec->type = def.type;
  rec->sensor = def.sensor;
  rec->part_id = def.part_id;
  rec->part_index = def.part_index;
  rec->layer = def.layer;
  rec->mask = def.mask;
  b2BodyDef bd;
  bd.type = w.engine_type(*rec);
  bd.position = to_b2(def.position);
  bd.angle = static_cast<float>(std::isfinite(def.angle) ? def.angle : 0.0);
  bd.linearDamping = static_cast<float>(DEFAULT_LINEAR_DAMPING);
  bd.angularDamping = static_cast<float>(DEFAULT_ANGULAR_DAMPING);
  bd.userData.pointer = rec->id;
  rec->b = w.world->CreateBody(&bd);
  // Gives a dynamic body its default mass of 1 before it has any shape.
  w.apply_mass(*rec);
  w.bodies.push_back(std::move(rec));
  ++w.alive;
  // The record has been moved into the list, and the new size equals its id.
  return BodyId{static_cast<std::uint32_t>(w.bodies.size())};
}

bool World::destroy_body(BodyId id) {
  Impl& w = *impl_;
  BodyRec* r = w.get(id);
  if (!r) return false;
  // The engine reports the end of every contact and joint on the way; the
  // records are still there to receive it.
  w.world->DestroyBody(r->b);
  // Only after DestroyBody has returned, since EndContact reads this record during that call. The
  // slot itself stays, so later ids keep their places.
  w.bodies[id.value - 1].reset();
  --w.alive;
  return true;
}

bool World::valid(BodyId id) const { return impl_->get(id) != nullptr; }

// In ascending id order, which is the order of creation.
std::vector<BodyId> World::bodies() const {
  std::vector<BodyId> out;
  out.reserve(impl_->alive);
  for (const auto& r : impl_->bodies) {
    if (r) out.push_back(BodyId{r->id});
  }
  return out;
}

std::size_t World::body_count() const { return impl_->alive; }

// The reference lasts only until the body is destroyed or set_part changes the text.
const std::string& World::part_id(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->part_id : kEmpty;
}
int World::part_index(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->part_index : -1;
}
void World::set_part(BodyId id, std::string part_id, int part_index) {
  if (BodyRec* r = impl_->get(id)) {
    r->part_id = std::move(part_id);
    r->part_index = part_index;
  }
}

bool World::add_shape(BodyId id, const ShapeDesc& shape, const std::string& tag) {
  Impl& w = *impl_;
  BodyRec* r = w.get(id);
  if (!r) return false;
  std::vector<Piece> pieces;
  // The pieces are checked before the body is touched, so a refused shape leaves it unchanged.
  if (!build_pieces(shape, pieces).empty()) return false;
  auto s = std::make_unique<ShapeRec>();
  s->serial = r->next_shape++;
  s->tag = tag;
  for (Piece& p : pieces) {
    auto fr = std::make_unique<FixtureRec>();
    fr->body = r;
    fr->shape = s->serial;
    fr->sensor = r->sensor;
    fr->layer = r->layer;
    fr->mask = r->mask;
    fr->surface = r->surface;
    b2FixtureDef fd;
    // Declared outside the switch because fd.shape points at it until CreateFixture has made its
    // own copy.
    b2ChainShape chain;
    switch (p.kind) {
      case Piece::Kind::Circle: fd.shape = &p.circle; break;
      case Piece::Kind::Polygon: fd.shape = &p.polygon; break;
      case Piece::Kind::Edge: fd.shape = &p.edge; break;
      case Piece::Kind::Loop:
        chain.CreateLoop(p.chain.data(), static_cast<int32>(p.chain.size()));
        fd.shape = &chain;
        break;
    }
    fd.density = 1.0f;  // only the distribution counts: the mass is set
    fd.isSensor = r->sensor;
    fd.friction = static_cast<float>(r->surface.friction);
    fd.restitution = static_cast<float>(std::clamp(r->surface.bounce, 0.0, MAX_BOUNCE));
    // Impacts with a normal speed below this do not bounce, which lets bodies come to rest.
    fd.restitutionThreshold = static_cast<float>(RESTITUTION_THRESHOLD / U);
    // The address of the record itself, which stays the same when the unique_ptr moves into the
    // list below.
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(fr.get());
    b2Fixture* f = r->b->CreateFixture(&fd);
    s->fixtures.emplace_back(f, std::move(fr));
  }
  r->shapes.push_back(std::move(s));
  // Once after all pieces, because each CreateFixture with a density reset the mass to one
  // computed from the fixtures.
  w.apply_mass(*r);
  return true;
}

// Removes every shape with the tag and returns the number of shapes, not of fixtures: an open
// chain of three edges counts as 1.
int World::remove_shapes(BodyId id, const std::string& tag) {
  Impl& w = *impl_;
  BodyRec* r = w.get(id);
  if (!r) return 0;
  int removed = 0;
  for (std::size_t i = 0; i < r->shapes.size();) {
    if (r->shapes[i]->tag != tag) {
      ++i;
      continue;
    }
    // Destroying a fixture ends its contacts, and EndContact reads the fixture record, so the
    // shape record is erased only afterwards.
    for (auto& [f, fr] : r->shapes[i]->fixtures) r->b->DestroyFixture(f);
    r->shapes.erase(r->shapes.begin() + static_cast<std::ptrdiff_t>(i));
    ++removed;
  }
  if (removed > 0) w.apply_mass(*r);
  return removed;
}

int World::shape_count(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? static_cast<int>(r->shapes.size()) : 0;
}

// The type as set; a frozen rigid body still reads as Rigid.
BodyType World::type(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->type : BodyType::Static;
}

void World::set_type(BodyId id, BodyType type) {
  if (BodyRec* r = impl_->get(id)) {
    r->type = type;
    impl_->set_engine_type(*r);
  }
}

// The engine clears the velocities of a body that becomes static, so unfreezing lets it start from
// rest.
void World::set_frozen(BodyId id, bool frozen) {
  if (BodyRec* r = impl_->get(id)) {
    if (r->frozen == frozen) return;
    r->frozen = frozen;
    impl_->set_engine_type(*r);
  }
}

bool World::frozen(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r && r->frozen;
}

void World::set_mass(BodyId id, double mass) {
  BodyRec* r = impl_->get(id);
  // Zero, negative, infinite and NaN masses leave the old one in place. A static or frozen body
  // keeps the new mass in its record until it becomes dynamic.
  if (!r || !(mass > 0.0) || !std::isfinite(mass)) return;
  r->mass = mass;
  impl_->apply_mass(*r);
}

double World::mass(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->mass : 0.0;
}

// An empty value goes back to the inertia worked out from the shapes; a negative or non-finite one
// is ignored.
void World::set_inertia(BodyId id, std::optional<double> inertia) {
  BodyRec* r = impl_->get(id);
  if (!r) return;
  if (inertia && (!(*inertia >= 0.0) || !std::isfinite(*inertia))) return;
  r->inertia = inertia;
  impl_->apply_mass(*r);
}

// Computed from the record instead of read from the engine, so static and frozen bodies give the
// value they would have when dynamic. The subtraction takes the inertia from the body origin back
// to the centre of mass.
double World::inertia(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  if (!r) return 0.0;
  const b2MassData md = impl_->mass_data(*r);
  return (md.I - md.mass * b2Dot(md.center, md.center)) * U * U;
}

// An empty value returns to the centroid of the solid shapes.
void World::set_center_of_mass(BodyId id, std::optional<Vec2> local) {
  BodyRec* r = impl_->get(id);
  if (!r) return;
  if (local) {
    if (!std::isfinite(local->x) || !std::isfinite(local->y)) return;
    r->center = to_b2(*local);
  } else {
    r->center.reset();
  }
  impl_->apply_mass(*r);
}

Vec2 World::local_center_of_mass(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? from_b2(impl_->mass_data(*r).center) : Vec2{};
}

Vec2 World::world_center_of_mass(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  if (!r) return {};
  return from_b2(b2Mul(r->b->GetTransform(), impl_->mass_data(*r).center));
}

// Zero stands for a body that contacts and forces cannot move: static, kinematic or frozen.
double World::inverse_mass(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  if (!r || r->b->GetType() != b2_dynamicBody) return 0.0;
  return 1.0 / r->mass;
}

double World::inverse_inertia(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  if (!r || r->b->GetType() != b2_dynamicBody || r->b->IsFixedRotation()) return 0.0;
  const double i = inertia(id);
  return i > 0.0 ? 1.0 / i : 0.0;
}

void World::set_fixed_rotation(BodyId id, bool fixed) {
  if (BodyRec* r = impl_->get(id)) {
    // The engine recomputes the mass from the fixtures here, so the set mass has to be applied
    // again.
    r->b->SetFixedRotation(fixed);
    impl_->apply_mass(*r);
  }
}

bool World::fixed_rotation(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r && r->b->IsFixedRotation();
}

void World::set_linear_damping(BodyId id, double d) {
  if (BodyRec* r = impl_->get(id)) r->b->SetLinearDamping(static_cast<float>(d));
}
double World::linear_damping(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->b->GetLinearDamping() : 0.0;
}
void World::set_angular_damping(BodyId id, double d) {
  if (BodyRec* r = impl_->get(id)) r->b->SetAngularDamping(static_cast<float>(d));
}
double World::angular_damping(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->b->GetAngularDamping() : 0.0;
}
void World::set_gravity_scale(BodyId id, double s) {
  if (BodyRec* r = impl_->get(id)) r->b->SetGravityScale(static_cast<float>(s));
}
double World::gravity_scale(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->b->GetGravityScale() : 0.0;
}
Vec2 World::gravity_of(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  if (!r || r->b->GetType() != b2_dynamicBody) return {};
  return gravity() * static_cast<double>(r->b->GetGravityScale());
}
void World::set_can_sleep(BodyId id, bool can_sleep) {
  if (BodyRec* r = impl_->get(id)) r->b->SetSleepingAllowed(can_sleep);
}
// Sleep also clears the body's velocities and pending forces in the engine, so waking it does not
// resume the old motion.
void World::set_sleeping(BodyId id, bool sleeping) {
  if (BodyRec* r = impl_->get(id)) {
    if (r->b->GetType() != b2_staticBody) r->b->SetAwake(!sleeping);
  }
}
bool World::sleeping(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r && r->b->GetType() != b2_staticBody && !r->b->IsAwake();
}
// Adds swept collision against other moving bodies; the engine already sweeps dynamic bodies
// against static ones.
void World::set_continuous(BodyId id, bool on) {
  if (BodyRec* r = impl_->get(id)) r->b->SetBullet(on);
}
bool World::continuous(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r && r->b->IsBullet();
}

// The body's origin, which need not be its centre of mass.
Vec2 World::position(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? from_b2(r->b->GetPosition()) : Vec2{};
}
double World::angle(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->b->GetAngle() : 0.0;
}
Transform World::transform(BodyId id) const { return {position(id), angle(id)}; }
// A jump: nothing on the way is hit, contacts are brought up to date in the next step, and a
// sleeping body stays asleep.
void World::set_transform(BodyId id, Vec2 p, double a) {
  BodyRec* r = impl_->get(id);
  if (!r || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) return;
  r->b->SetTransform(to_b2(p), static_cast<float>(a));
}
// The velocity of the centre of mass; velocity_at gives that of any other point on a turning body.
Vec2 World::linear_velocity(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? from_b2(r->b->GetLinearVelocity()) : Vec2{};
}
void World::set_linear_velocity(BodyId id, Vec2 v) {
  if (BodyRec* r = impl_->get(id)) r->b->SetLinearVelocity(to_b2(v));
}
double World::angular_velocity(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->b->GetAngularVelocity() : 0.0;
}
void World::set_angular_velocity(BodyId id, double w) {
  if (BodyRec* r = impl_->get(id)) r->b->SetAngularVelocity(static_cast<float>(w));
}
Vec2 World::velocity_at(BodyId id, Vec2 p) const {
  const BodyRec* r = impl_->get(id);
  return r ? from_b2(r->b->GetLinearVelocityFromWorldPoint(to_b2(p))) : Vec2{};
}

// Takes a world point, and off the centre of mass the force also turns the body. The engine clears
// forces after each step, so a lasting push has to be applied before every one. The `true` here
// and in the calls below wakes the body.
void World::apply_force(BodyId id, Vec2 f, Vec2 p) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyForce(scaled_to_b2(f), to_b2(p), true);
}
void World::apply_central_force(BodyId id, Vec2 f) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyForceToCenter(scaled_to_b2(f), true);
}
void World::apply_torque(BodyId id, double t) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyTorque(static_cast<float>(t / (U * U)), true);
}
// Changes the velocity at once, unlike a force, which acts over the next step.
void World::apply_impulse(BodyId id, Vec2 i, Vec2 p) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyLinearImpulse(scaled_to_b2(i), to_b2(p), true);
}
void World::apply_central_impulse(BodyId id, Vec2 i) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyLinearImpulseToCenter(scaled_to_b2(i), true);
}
void World::apply_angular_impulse(BodyId id, double i) {
  if (BodyRec* r = impl_->get(id)) r->b->ApplyAngularImpulse(static_cast<float>(i / (U * U)), true);
}

void World::set_layer(BodyId id, std::uint32_t layer) {
  if (BodyRec* r = impl_->get(id)) {
    r->layer = layer;
    impl_->refilter(*r);
  }
}
std::uint32_t World::layer(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->layer : 0;
}
void World::set_mask(BodyId id, std::uint32_t mask) {
  if (BodyRec* r = impl_->get(id)) {
    r->mask = mask;
    impl_->refilter(*r);
  }
}
std::uint32_t World::mask(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->mask : 0;
}

// Updating the records is enough: PreSolve combines them afresh before a contact is solved, so
// contacts that already exist change too.
void World::set_surface(BodyId id, const Surface& surface) {
  BodyRec* r = impl_->get(id);
  if (!r) return;
  r->surface = surface;
  for (auto& s : r->shapes) {
    for (auto& [f, fr] : s->fixtures) fr->surface = surface;
  }
}
Surface World::surface(BodyId id) const {
  const BodyRec* r = impl_->get(id);
  return r ? r->surface : Surface{};
}

void World::set_contact_monitor(BodyId id, bool on) {
  BodyRec* r = impl_->get(id);
  // Sensor bodies are refused because their touching list already counts overlaps, and switching
  // would clear it.
  if (!r || r->sensor || r->monitor == on) return;
  r->monitor = on;
  if (on) {
    impl_->recount(*r);
  } else {
    r->touching.clear();
    r->tracked.clear();
  }
}

std::vector<ContactReport> World::contacts(BodyId id) const {
  std::vector<ContactReport> out;
  const BodyRec* r = impl_->get(id);
  if (!r || !r->monitor) return out;
  std::vector<std::tuple<std::uint32_t, int, int, int, ContactReport>> all;
  for (const b2ContactEdge* e = r->b->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    const FixtureRec* fa = rec_of(c->GetFixtureA());
    const FixtureRec* fb = rec_of(c->GetFixtureB());
    if (fa->sensor || fb->sensor) continue;
    const bool self_is_a = fa->body == r;
    const FixtureRec* mine = self_is_a ? fa : fb;
    const FixtureRec* theirs = self_is_a ? fb : fa;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    const b2Manifold* m = c->GetManifold();
    // The engine's normal points from A to B.
    const b2Vec2 n = self_is_a ? -wm.normal : wm.normal;
    // One report for each manifold point, so a box lying flat on an edge gives two.
    for (int i = 0; i < m->pointCount; ++i) {
      ContactReport rep;
      rep.other = BodyId{theirs->body->id};
      rep.point = from_b2(wm.points[i]);
      // Points from the other body towards this one: for a body resting on a floor, out of the
      // floor.
      rep.normal = {n.x, n.y};
      // The impulse found by the last solve. It is scaled as a length, like the impulses passed to
      // apply_impulse.
      rep.normal_impulse = static_cast<double>(m->points[i].normalImpulse) * U;
      rep.impulse = rep.normal * rep.normal_impulse;
      rep.other_velocity = from_b2(theirs->body->b->GetLinearVelocityFromWorldPoint(wm.points[i]));
      rep.shape = mine->shape;
      rep.other_shape = theirs->shape;
      all.emplace_back(theirs->body->id, mine->shape, theirs->shape, i, rep);
    }
  }
  // The engine's contact list follows the history of contacts. Sorting by body, own shape, other
  // shape and point fixes the order, and also which reports the cap below leaves out: those with
  // the highest keys.
  std::sort(all.begin(), all.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x), std::get<2>(x), std::get<3>(x)) <
           std::tie(std::get<0>(y), std::get<1>(y), std::get<2>(y), std::get<3>(y));
  });
  for (const auto& t : all) {
    if (out.size() >= static_cast<std::size_t>(MAX_CONTACT_REPORTS)) break;
    out.push_back(std::get<4>(t));
  }
  return out;
}

BodyState World::state(BodyId id) const {
  BodyState s;
  const BodyRec* r = impl_->get(id);
  if (!r) return s;
  s.position = position(id);
  s.angle = angle(id);
  s.linear_velocity = linear_velocity(id);
  s.angular_velocity = angular_velocity(id);
  s.sleeping = sleeping(id);
  s.frozen = r->frozen;
  s.layer = r->layer;
  s.mask = r->mask;
  return s;
}

void World::set_state(BodyId id, const BodyState& s) {
  BodyRec* r = impl_->get(id);
  if (!r) return;
  // Freezing comes first because it decides the engine type: a change to static would wipe
  // velocities set before it.
  set_frozen(id, s.frozen);
  if (r->layer != s.layer || r->mask != s.mask) {
    // Both fields are set before the single refilter, so the fixtures do not pass through a mixed
    // pair of layer and mask.
    r->layer = s.layer;
    r->mask = s.mask;
    impl_->refilter(*r);
  }
  set_transform(id, s.position, s.angle);
  if (r->b->GetType() == b2_staticBody) return;
  r->b->SetAwake(true);
  r->b->SetLinearVelocity(to_b2(s.linear_velocity));
  r->b->SetAngularVelocity(static_cast<float>(s.angular_velocity));
  // Last, since setting a nonzero velocity wakes the body. Falling asleep clears the velocities
  // just set, so a sleeping state is restored at rest.
  if (s.sleeping) r->b->SetAwake(false);
}

// ---- joints ----

JointId World::add_pin(BodyId a, BodyId b, Vec2 anchor, std::optional<AngleLimits> limits) {
  // The anchor is a world point at the bodies' present poses, and the angle limits are measured
  // from the relative angle they have now. By the engine's default, the two joined bodies stop
  // colliding with each other.
  Impl& w = *impl_;
  BodyRec* ra = w.get(a);
  BodyRec* rb = w.get(b);
  if (!ra || !rb || ra == rb) return {};
  b2RevoluteJointDef jd;
  jd.Initialize(ra->b, rb->b, to_b2(anchor));
  if (limits) {
    // Written so that NaN limits are refused as well as reversed ones.
    if (!(limits->lower <= limits->upper)) return {};
    jd.enableLimit = true;
    jd.lowerAngle = static_cast<float>(limits->lower);
    jd.upperAngle = static_cast<float>(limits->upper);
  }
  // The slot this joint is about to take, plus one; SayGoodbye uses it to find the entry.
  jd.userData.pointer = w.joints.size() + 1;
  w.joints.push_back(w.world->CreateJoint(&jd));
  return JointId{static_cast<std::uint32_t>(w.joints.size())};
}

JointId World::add_groove(BodyId a, BodyId b, Vec2 anchor, Vec2 axis, double lower, double upper) {
  Impl& w = *impl_;
  BodyRec* ra = w.get(a);
  BodyRec* rb = w.get(b);
  const double len = length(axis);
  // A zero axis has no direction to slide along and could not be normalised below.
  if (!ra || !rb || ra == rb || !(len > 0.0) || !(lower <= upper)) return {};
  b2PrismaticJointDef jd;
  jd.Initialize(ra->b, rb->b, to_b2(anchor),
                b2Vec2(static_cast<float>(axis.x / len), static_cast<float>(axis.y / len)));
  jd.enableLimit = true;
  // Travel of b relative to a along the axis, counted from 0 at the present poses. Limits that
  // leave out 0 make the joint pull the bodies into range.
  jd.lowerTranslation = static_cast<float>(lower / U);
  jd.upperTranslation = static_cast<float>(upper / U);
  jd.userData.pointer = w.joints.size() + 1;
  w.joints.push_back(w.world->CreateJoint(&jd));
  return JointId{static_cast<std::uint32_t>(w.joints.size())};
}

bool World::destroy_joint(JointId id) {
  b2Joint* j = impl_->joint(id);
  if (!j) return false;
  impl_->world->DestroyJoint(j);
  // The engine calls SayGoodbye only for joints that go with a body, so an explicit destroy clears
  // its own slot.
  impl_->joints[id.value - 1] = nullptr;
  return true;
}

bool World::valid(JointId id) const { return impl_->joint(id) != nullptr; }

double World::joint_angle(JointId id) const {
  b2Joint* j = impl_->joint(id);
  // Guards the cast below: an id of the other joint kind gives 0 instead of being read as the
  // wrong type.
  if (!j || j->GetType() != e_revoluteJoint) return 0.0;
  return static_cast<b2RevoluteJoint*>(j)->GetJointAngle();
}

double World::joint_translation(JointId id) const {
  b2Joint* j = impl_->joint(id);
  if (!j || j->GetType() != e_prismaticJoint) return 0.0;
  return static_cast<b2PrismaticJoint*>(j)->GetJointTranslation() * U;
}

// ---- queries ----

namespace {

// Gathers candidates only: the engine compares enlarged bounding boxes, so callers still need an
// exact test. A chain fixture is reported once for each child whose box is met and can appear
// several times.
struct Collect : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// The engine keeps such pairs from colliding while simulating; motion_test has to leave them out
// itself.
bool joined_without_collision(const b2Body* a, const b2Body* b) {
  for (const b2JointEdge* je = a->GetJointList(); je; je = je->next) {
    if (je->other == b && !je->joint->GetCollideConnected()) return true;
  }
  return false;
}

// Normal (from A into B) of two overlapping shapes, from the engine's
// narrow phase; false when it finds no contact.
bool overlap_normal(const b2Shape* a, int ca, const b2Transform& xa, const b2Shape* b, int cb,
                    const b2Transform& xb, b2Vec2& normal, b2Vec2& point) {
  b2Manifold m;
  m.pointCount = 0;
  const b2Shape* sa = a;
  const b2Shape* sb = b;
  b2Transform ta = xa;
  b2Transform tb = xb;
  bool flipped = false;
  b2EdgeShape edge;
  // The narrow phase takes (edge|polygon|circle) first by rank; order the
  // pair so that the higher-ranked shape comes first.
  auto rank = [](const b2Shape* s) {
    switch (s->GetType()) {
      case b2Shape::e_chain:
      case b2Shape::e_edge: return 3;
      case b2Shape::e_polygon: return 2;
      default: return 1;
    }
  };
  int ia = ca;
  int ib = cb;
  // A circle (rank 1) against a polygon (rank 2) is swapped to polygon first; the normal then
  // comes out reversed and is negated at the end.
  if (rank(sb) > rank(sa)) {
    std::swap(sa, sb);
    std::swap(ta, tb);
    std::swap(ia, ib);
    flipped = true;
  }
  // The second shape ranks no higher than the first, so a line here means that both are lines, and
  // the engine has no contact between two lines.
  if (sb->GetType() == b2Shape::e_chain || sb->GetType() == b2Shape::e_edge) return false;
  if (sa->GetType() == b2Shape::e_chain) {
    // The narrow phase takes single edges. The edge lives at function scope because sa points at
    // it until the end.
    static_cast<const b2ChainShape*>(sa)->GetChildEdge(&edge, ia);
    sa = &edge;
  }
  if (sa->GetType() == b2Shape::e_edge) {
    if (sb->GetType() == b2Shape::e_polygon) {
      b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(sa), ta,
                              static_cast<const b2PolygonShape*>(sb), tb);
    } else {
      b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(sa), ta,
                             static_cast<const b2CircleShape*>(sb), tb);
    }
  } else if (sa->GetType() == b2Shape::e_polygon) {
    if (sb->GetType() == b2Shape::e_polygon) {
      b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), ta,
                        static_cast<const b2PolygonShape*>(sb), tb);
    } else {
      b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), ta,
                                static_cast<const b2CircleShape*>(sb), tb);
    }
  } else {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), ta,
                     static_cast<const b2CircleShape*>(sb), tb);
  }
  if (m.pointCount == 0) return false;
  b2WorldManifold wm;
  wm.Initialize(&m, ta, sa->m_radius, tb, sb->m_radius);
  normal = flipped ? -wm.normal : wm.normal;
  point = wm.points[0];
  return true;
}

}  // namespace

MotionHit World::motion_test(BodyId id, Vec2 motion) const {
  MotionHit best;
  const BodyRec* r = impl_->get(id);
  if (!r || !std::isfinite(motion.x) || !std::isfinite(motion.y)) return best;
  const b2Vec2 d = to_b2(motion);
  const b2Transform xf0 = r->b->GetTransform();
  b2Transform xf1 = xf0;
  xf1.p += d;
  // Best key: fraction, then body id, own shape, other shape, child.
  std::tuple<double, std::uint32_t, int, int, int> best_key{2.0, 0, 0, 0, 0};
  for (const auto& s : r->shapes) {
    for (const auto& [f, fr] : s->fixtures) {
      if (fr->sensor) continue;
      const b2Shape* shape = f->GetShape();
      for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB a0, a1, sweep;
        shape->ComputeAABB(&a0, xf0, child);
        shape->ComputeAABB(&a1, xf1, child);
        // The motion is a pure translation, so the box around the start and end poses covers
        // everything between.
        sweep.Combine(a0, a1);
        Collect q;
        impl_->world->QueryAABB(&q, sweep);
        b2DistanceProxy mine;
        mine.Set(shape, child);
        for (b2Fixture* of : q.found) {
          const FixtureRec* ofr = rec_of(of);
          if (ofr->body == r || ofr->sensor) continue;
          if (!layers_meet(fr->layer, fr->mask, ofr->layer, ofr->mask)) continue;
          const b2Body* ob = of->GetBody();
          if (joined_without_collision(r->b, ob)) continue;
          const b2Shape* oshape = of->GetShape();
          const b2Transform& oxf = ob->GetTransform();
          for (int oc = 0; oc < oshape->GetChildCount(); ++oc) {
            b2AABB oa;
            oshape->ComputeAABB(&oa, oxf, oc);
            // The query matched enlarged boxes, and a chain has children far from the path; this
            // skips them before the costlier distance test.
            if (!b2TestOverlap(oa, sweep)) continue;
            b2DistanceProxy theirs;
            theirs.Set(oshape, oc);
            // The cast gives no answer for shapes that already overlap, so
            // that case is found first with the distance of the cores.
            b2DistanceInput din;
            // The other shape is A and the moving one B, so directions from A to B point at the
            // moving body.
            din.proxyA = theirs;
            din.proxyB = mine;
            din.transformA = oxf;
            din.transformB = xf0;
            din.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput dout;
            b2Distance(&dout, &cache, &din);
            const float radius = std::max(theirs.m_radius, b2_polygonRadius) +
                                 std::max(mine.m_radius, b2_polygonRadius);
            // Follows the engine cast's own margin, so that the cast is used only where it can
            // answer. For two polygons, each with a radius of 2 slops, radius is 4 and sigma is 2,
            // so cores within 2.5 slops count as overlapping already.
            const float sigma = std::max(b2_polygonRadius, radius - b2_polygonRadius);
            MotionHit hit;
            double fraction = 2.0;
            if (dout.distance - sigma <= 0.5f * b2_linearSlop) {
              fraction = 0.0;
              hit.initial_overlap = true;
              b2Vec2 n(0.0f, 0.0f);
              b2Vec2 p = dout.pointA;
              // Cores that are still apart give a direction directly. Touching or crossing cores
              // do not, so the narrow phase is asked instead.
              if (dout.distance > b2_epsilon) {
                n = dout.pointB - dout.pointA;
                n.Normalize();
              } else if (!overlap_normal(oshape, oc, oxf, shape, child, xf0, n, p)) {
                // With no contact from the narrow phase either, the normal opposes the motion, or
                // is (0, -1) when there is no motion.
                n = -d;
                if (n.Normalize() == 0.0f) n.Set(0.0f, -1.0f);
              }
              hit.normal = {n.x, n.y};
              hit.point = from_b2(p);
            } else {
              b2ShapeCastInput in;
              in.proxyA = theirs;
              in.proxyB = mine;
              in.transformA = oxf;
              in.transformB = xf0;
              in.translationB = d;
              b2ShapeCastOutput out;
              if (!b2ShapeCast(&out, &in)) continue;
              // The share of the motion covered before contact: 0.25 means that a quarter of it is
              // free.
              fraction = out.lambda;
              b2Vec2 n = out.normal;
              // Whatever the cast's own sign, the normal reported faces the
              // moving body, against the motion.
              if (b2Dot(n, d) > 0.0f) n = -n;
              hit.normal = {n.x, n.y};
              hit.point = from_b2(out.point);
            }
            // Ids and serials break ties, so the winner does not depend on the order of the query:
            // of two bodies met at the same fraction, the lower id wins. The starting key of 2.0
            // loses to any real hit, whose fraction is at most 1.
            const auto key = std::make_tuple(fraction, ofr->body->id, fr->shape, ofr->shape, oc);
            if (key < best_key) {
              best_key = key;
              hit.hit = true;
              hit.collider = BodyId{ofr->body->id};
              hit.fraction = fraction;
              best = hit;
            }
          }
        }
      }
    }
  }
  return best;
}

std::vector<BodyId> World::point_query(Vec2 point, std::uint32_t mask, bool include_sensors) const {
  const b2Vec2 p = to_b2(point);
  b2AABB box;
  box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
  Collect q;
  impl_->world->QueryAABB(&q, box);
  std::vector<BodyId> out;
  for (b2Fixture* f : q.found) {
    const FixtureRec* fr = rec_of(f);
    // Only the body's layer is matched against the mask given; the body's own mask plays no part,
    // unlike in layers_meet.
    if ((fr->sensor && !include_sensors) || (fr->layer & mask) == 0) continue;
    // Edges and chains have no inside and fail this test, so bodies made only of them are not
    // found by a point.
    if (f->TestPoint(p)) out.push_back(BodyId{fr->body->id});
  }
  // A body with several fixtures at the point was added several times; unique needs equal ids side
  // by side.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<BodyId> World::shape_query(const ShapeDesc& shape, const Transform& at, std::uint32_t mask,
                                       bool include_sensors) const {
  std::vector<BodyId> out;
  std::vector<Piece> pieces;
  // A shape that build_pieces refuses gives an empty result, the same as finding nothing.
  if (!build_pieces(shape, pieces).empty()) return out;
  const b2Transform xf(to_b2(at.origin), b2Rot(static_cast<float>(at.angle)));
  for (Piece& p : pieces) {
    b2ChainShape chain;
    const b2Shape* s = nullptr;
    switch (p.kind) {
      case Piece::Kind::Circle: s = &p.circle; break;
      case Piece::Kind::Polygon: s = &p.polygon; break;
      case Piece::Kind::Edge: s = &p.edge; break;
      case Piece::Kind::Loop:
        chain.CreateLoop(p.chain.data(), static_cast<int32>(p.chain.size()));
        s = &chain;
        break;
    }
    // A closed chain is tested edge by edge, so a body wholly inside the loop that touches no edge
    // is not found.
    for (int child = 0; child < s->GetChildCount(); ++child) {
      b2AABB box;
      s->ComputeAABB(&box, xf, child);
      Collect q;
      impl_->world->QueryAABB(&q, box);
      for (b2Fixture* f : q.found) {
        const FixtureRec* fr = rec_of(f);
        if ((fr->sensor && !include_sensors) || (fr->layer & mask) == 0) continue;
        const b2Shape* os = f->GetShape();
        for (int oc = 0; oc < os->GetChildCount(); ++oc) {
          if (b2TestOverlap(s, child, os, oc, xf, f->GetBody()->GetTransform())) {
            out.push_back(BodyId{fr->body->id});
            break;
          }
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A fingerprint for comparing two runs. It covers pose, velocity, sleep, engine type, layer and
// mask; shapes, masses, surfaces and joints are left out, so equal hashes say nothing about those.
std::uint64_t World::state_hash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint32_t v) {
    // Takes the bytes from lowest to highest by shifting, so the result does not depend on the
    // machine's byte order: 0x01020304 goes in as 04, 03, 02, 01.
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  // Mixes the exact bits, so a difference in the last place shows, and 0.0 and -0.0 count as
  // different.
  auto mixf = [&mix](float f) { mix(std::bit_cast<std::uint32_t>(f)); };
  for (const auto& r : impl_->bodies) {
    if (!r) continue;
    const b2Body* b = r->b;
    // Destroyed slots are skipped, but the id is mixed in, so the same pose under another id gives
    // different input.
    mix(r->id);
    mixf(b->GetPosition().x);
    mixf(b->GetPosition().y);
    mixf(b->GetAngle());
    mixf(b->GetLinearVelocity().x);
    mixf(b->GetLinearVelocity().y);
    mixf(b->GetAngularVelocity());
    mix(b->IsAwake() ? 1u : 0u);
    mix(static_cast<std::uint32_t>(b->GetType()));
    mix(r->layer);
    mix(r->mask);
  }
  return h;
}

}  // namespace cranklet::physics
