// The physics layer's step against the engine's bare step of the same dense
// world: 160 parts (100 fixed, 60 loose or pinned) and 24 cargo balls on a
// tall field. Both worlds hold the same bodies, shapes, masses, joints and
// continuous-collision flags; the layer adds its contact filter, surface
// rule, event buffering and contact monitoring on every moving body.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/world.hpp"

namespace {

using namespace cranklet::physics;

constexpr double U = UNITS_PER_METRE;

struct Item {
  bool rigid = false;
  bool circle = false;
  Vec2 at;
  double angle = 0.0;
  Vec2 size;      // rectangle
  double radius = 0.0;
  double mass = 1.0;
  bool pinned = false;  // pinned at its centre with limits
};

std::vector<Item> scene() {
  std::vector<Item> items;
  // 100 fixed parts: a floor, walls and 97 tilted ramps in a staggered grid.
  items.push_back({false, false, {240, 1546}, 0, {520, 20}});
  items.push_back({false, false, {-10, 768}, 0, {20, 1560}});
  items.push_back({false, false, {490, 768}, 0, {20, 1560}});
  for (int i = 0; i < 97; ++i) {
    const int row = i / 7;
    const int col = i % 7;
    const double x = 40.0 + col * 68.0 + (row % 2) * 30.0;
    const double y = 140.0 + row * 95.0;
    items.push_back({false, false, {x, y}, (row % 2 ? 0.35 : -0.35), {46, 8}});
  }
  // 60 moving parts: dominoes and weights resting on the ramps, and pinned
  // seesaws between them.
  for (int i = 0; i < 60; ++i) {
    const int row = i / 5;
    const double x = 60.0 + (i % 5) * 90.0;
    const double y = 100.0 + row * 115.0;
    Item it;
    it.rigid = true;
    it.at = {x, y};
    if (i % 3 == 0) {
      it.size = {60, 8};
      it.mass = 1.4;
      it.pinned = true;
    } else if (i % 3 == 1) {
      it.size = {8, 30};
      it.mass = 0.6;
    } else {
      it.size = {16, 16};
      it.mass = 3.0;
    }
    items.push_back(it);
  }
  // 24 cargo balls.
  for (int i = 0; i < 24; ++i) {
    Item it;
    it.rigid = true;
    it.circle = true;
    it.radius = 10.5;
    it.at = {30.0 + (i % 12) * 36.0, 20.0 + (i / 12) * 30.0};
    items.push_back(it);
  }
  return items;
}

struct LayerWorld {
  World world;
  explicit LayerWorld(const std::vector<Item>& items) {
    int entered = 0;
    world.on_contact_entered([entered](BodyId, BodyId) mutable { ++entered; });
    for (const Item& it : items) {
      BodyDef d;
      d.type = it.rigid ? BodyType::Rigid : BodyType::Static;
      d.position = it.at;
      d.angle = it.angle;
      d.part_id = "part";
      BodyId b = world.create_body(d);
      world.add_shape(b, it.circle ? ShapeDesc::circle(it.radius) : ShapeDesc::rectangle(it.size), "Collider");
      world.set_surface(b, Surface{0.6, 0.2});
      if (it.rigid) {
        world.set_mass(b, it.mass);
        world.set_contact_monitor(b, true);
        world.set_continuous(b, true);
        world.set_can_sleep(b, false);
      }
      if (it.pinned) {
        BodyDef ad;
        ad.position = it.at;
        BodyId anchor = world.create_body(ad);
        world.add_pin(anchor, b, it.at, AngleLimits{-0.56, 0.56});
      }
    }
  }
  void step() { world.step(TICK); }
};

struct BareWorld {
  b2World world{b2Vec2(0.0f, static_cast<float>(DEFAULT_GRAVITY / U))};
  explicit BareWorld(const std::vector<Item>& items) {
    for (const Item& it : items) {
      b2BodyDef bd;
      bd.type = it.rigid ? b2_dynamicBody : b2_staticBody;
      bd.position.Set(static_cast<float>(it.at.x / U), static_cast<float>(it.at.y / U));
      bd.angle = static_cast<float>(it.angle);
      bd.linearDamping = static_cast<float>(DEFAULT_LINEAR_DAMPING);
      bd.angularDamping = static_cast<float>(DEFAULT_ANGULAR_DAMPING);
      bd.bullet = it.rigid;
      bd.allowSleep = !it.rigid;
      b2Body* b = world.CreateBody(&bd);
      b2CircleShape circle;
      b2PolygonShape box;
      b2FixtureDef fd;
      double area;
      if (it.circle) {
        circle.m_radius = static_cast<float>(it.radius / U);
        fd.shape = &circle;
        area = 3.14159265358979 * (it.radius / U) * (it.radius / U);
      } else {
        box.SetAsBox(static_cast<float>(it.size.x / 2 / U), static_cast<float>(it.size.y / 2 / U));
        fd.shape = &box;
        area = (it.size.x / U) * (it.size.y / U);
      }
      fd.density = static_cast<float>(it.mass / area);
      fd.friction = 0.6f;
      fd.restitution = 0.4f;
      fd.restitutionThreshold = static_cast<float>(RESTITUTION_THRESHOLD / U);
      b->CreateFixture(&fd);
      if (it.pinned) {
        b2BodyDef ad;
        ad.position = bd.position;
        b2Body* anchor = world.CreateBody(&ad);
        b2RevoluteJointDef jd;
        jd.Initialize(anchor, b, bd.position);
        jd.enableLimit = true;
        jd.lowerAngle = -0.56f;
        jd.upperAngle = 0.56f;
        world.CreateJoint(&jd);
      }
    }
  }
  void step() { world.Step(static_cast<float>(TICK), 8, 3); }
};

// Each run covers the first ten seconds of the machine, rebuilt as often as
// needed, so both sides step the same sequence of states.
template <class W>
void run_steps(benchmark::State& state) {
  const auto items = scene();
  constexpr int kSpan = 600;
  std::unique_ptr<W> w;
  int n = kSpan;
  for (auto _ : state) {
    if (n == kSpan) {
      state.PauseTiming();
      w = std::make_unique<W>(items);
      n = 0;
      state.ResumeTiming();
    }
    w->step();
    ++n;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LayerStep(benchmark::State& state) { run_steps<LayerWorld>(state); }
void BM_BareEngineStep(benchmark::State& state) { run_steps<BareWorld>(state); }

BENCHMARK(BM_BareEngineStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The layer's motion test, as a fracture check runs it for a fast body.
void BM_MotionTest(benchmark::State& state) {
  LayerWorld w(scene());
  for (int i = 0; i < 120; ++i) w.step();
  const auto ids = w.world.bodies();
  const BodyId ball = ids.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.world.motion_test(ball, {0, 9}));
  }
}
BENCHMARK(BM_MotionTest)->Unit(benchmark::kMicrosecond);

}  // namespace
