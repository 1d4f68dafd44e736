// Mass, state, joints, motion tests and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "physics/world.hpp"
#include "physics_fixture.hpp"

namespace cranklet::physics {
namespace {

using test::make_ball;
using test::make_box;
using test::make_static_box;
using test::run;

constexpr double kDeg = std::numbers::pi / 180.0;

TEST(PhysicsMass, KeptThroughShapeTypeAndRotationChanges) {
  World w;
  w.set_gravity({0, 0});
  BodyDef d;
  d.type = BodyType::Rigid;
  BodyId b = w.create_body(d);
  EXPECT_DOUBLE_EQ(w.mass(b), 1.0);
  w.set_mass(b, 2.5);
  ASSERT_TRUE(w.add_shape(b, ShapeDesc::circle(10)));
  EXPECT_DOUBLE_EQ(w.mass(b), 2.5);
  EXPECT_NEAR(w.inverse_mass(b), 0.4, 1e-6);
  // A disc's inertia for the set mass: m r² / 2.
  EXPECT_NEAR(w.inertia(b), 2.5 * 100 / 2, 0.01);
  ASSERT_TRUE(w.add_shape(b, ShapeDesc::circle(3.8, {10.2, 0}), "spike"));
  EXPECT_NEAR(w.inverse_mass(b), 0.4, 1e-6);
  w.set_type(b, BodyType::Static);
  EXPECT_EQ(w.inverse_mass(b), 0.0);
  w.set_type(b, BodyType::Rigid);
  EXPECT_NEAR(w.inverse_mass(b), 0.4, 1e-6);
  w.set_fixed_rotation(b, true);
  EXPECT_NEAR(w.inverse_mass(b), 0.4, 1e-6);
  EXPECT_EQ(w.inverse_inertia(b), 0.0);
  w.set_fixed_rotation(b, false);
  w.set_frozen(b, true);
  EXPECT_EQ(w.inverse_mass(b), 0.0);
  w.set_frozen(b, false);
  EXPECT_NEAR(w.inverse_mass(b), 0.4, 1e-6);
  w.remove_shapes(b, "spike");
  EXPECT_NEAR(w.inertia(b), 2.5 * 100 / 2, 0.01);
  // The engine really uses it: an impulse J changes the speed by J / m.
  w.apply_central_impulse(b, {100, 0});
  EXPECT_NEAR(w.linear_velocity(b).x, 40.0, 1e-3);
}

TEST(PhysicsMass, CentreOfMassAndInertiaOverrides) {
  World w;
  BodyId beam = make_box(w, {100, 100}, {139, 8}, 1.2);
  EXPECT_NEAR(w.local_center_of_mass(beam).y, 0.0, 1e-4);
  w.set_center_of_mass(beam, Vec2{0, 6});
  EXPECT_NEAR(w.local_center_of_mass(beam).y, 6.0, 1e-4);
  EXPECT_NEAR(w.world_center_of_mass(beam).y, 106.0, 1e-3);
  EXPECT_DOUBLE_EQ(w.mass(beam), 1.2);
  w.set_inertia(beam, 500.0);
  EXPECT_NEAR(w.inertia(beam), 500.0, 0.05);
  EXPECT_NEAR(w.inverse_inertia(beam), 1.0 / 500.0, 1e-6);
  // The override survives a new shape.
  w.add_shape(beam, ShapeDesc::circle(4, {60, 0}));
  EXPECT_NEAR(w.inertia(beam), 500.0, 0.05);
  EXPECT_NEAR(w.local_center_of_mass(beam).y, 6.0, 1e-4);
}

TEST(PhysicsBodies, StateRoundTrip) {
  World w;
  make_static_box(w, {0, 200}, {800, 20});
  BodyId a = make_ball(w, {0, 0}, 10);
  w.set_linear_velocity(a, {120, -40});
  run(w, 10);
  const BodyState s = w.state(a);
  run(w, 50);
  w.set_state(a, s);
  const BodyState t = w.state(a);
  EXPECT_NEAR(t.position.x, s.position.x, 1e-3);
  EXPECT_NEAR(t.position.y, s.position.y, 1e-3);
  EXPECT_NEAR(t.angle, s.angle, 1e-6);
  EXPECT_NEAR(t.linear_velocity.x, s.linear_velocity.x, 1e-3);
  EXPECT_NEAR(t.linear_velocity.y, s.linear_velocity.y, 1e-3);
  EXPECT_NEAR(t.angular_velocity, s.angular_velocity, 1e-6);
  // Frozen with no layers, as a captured body is.
  BodyState captured = s;
  captured.frozen = true;
  captured.layer = 0;
  captured.mask = 0;
  w.set_state(a, captured);
  EXPECT_TRUE(w.frozen(a));
  EXPECT_EQ(w.layer(a), 0u);
  run(w, 10);
  EXPECT_NEAR(w.position(a).y, s.position.y, 1e-3);
  // Sleeping.
  BodyState asleep = s;
  asleep.sleeping = true;
  asleep.linear_velocity = {};
  asleep.angular_velocity = 0;
  w.set_state(a, asleep);
  EXPECT_TRUE(w.sleeping(a));
  w.set_can_sleep(a, false);
  w.set_sleeping(a, false);
  EXPECT_FALSE(w.sleeping(a));
}

TEST(PhysicsBodies, CreationOrderAndUserData) {
  World w;
  BodyDef d;
  d.part_id = "seesaw_1";
  d.part_index = 0;
  BodyId first = w.create_body(d);
  d.part_id = "@traveller";
  BodyId second = w.create_body(d);
  d.part_id = "ramp_2";
  BodyId third = w.create_body(d);
  w.destroy_body(second);
  const auto ids = w.bodies();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], first);
  EXPECT_EQ(ids[1], third);
  EXPECT_EQ(w.part_id(first), "seesaw_1");
  EXPECT_EQ(w.part_index(first), 0);
  EXPECT_EQ(w.part_id(second), "");
  EXPECT_FALSE(w.valid(second));
  BodyId fourth = w.create_body(d);
  EXPECT_LT(third, fourth);
}

TEST(PhysicsJoints, PinLimitsHold) {
  World w;
  BodyDef ad;
  ad.position = {0, 0};
  BodyId anchor = w.create_body(ad);
  BodyId seesaw = make_box(w, {0, 0}, {116, 10}, 1.0);
  JointId pin = w.add_pin(anchor, seesaw, {0, 0}, AngleLimits{-32 * kDeg, 32 * kDeg});
  ASSERT_TRUE(w.valid(pin));
  // A heavy weight set on the right end tips it to the stop.
  BodyId weight = make_box(w, {50, -14}, {16, 16}, 5.0);
  double lowest = 0, highest = 0;
  for (int i = 0; i < 180; ++i) {
    w.step();
    lowest = std::min(lowest, w.joint_angle(pin));
    highest = std::max(highest, w.joint_angle(pin));
  }
  // Clockwise: the right end went down. The engine lets a limit give by its
  // angular slop (2 degrees) at most.
  EXPECT_GT(highest, 31 * kDeg);
  EXPECT_LT(highest, 34 * kDeg);
  EXPECT_GT(lowest, -1 * kDeg);
  // Struck hard on the other end, it does not pass the other stop.
  w.set_transform(weight, {-50, -60}, 0);
  w.set_linear_velocity(weight, {0, 600});
  for (int i = 0; i < 120; ++i) {
    w.step();
    lowest = std::min(lowest, w.joint_angle(pin));
  }
  EXPECT_GT(lowest, -34 * kDeg);
  EXPECT_LT(lowest, -30 * kDeg);
  EXPECT_TRUE(w.valid(weight));

  // Without limits the part swings freely about its axle.
  World f;
  BodyId a2 = f.create_body(ad);
  BodyId axe = make_box(f, {40, 0}, {100, 8}, 2.0);
  JointId free = f.add_pin(a2, axe, {-3.8, 0});
  run(f, 60);
  EXPECT_GT(std::abs(f.joint_angle(free)), 60 * kDeg);
  // Destroying a body takes its joints with it.
  f.destroy_body(axe);
  EXPECT_FALSE(f.valid(free));
}

TEST(PhysicsJoints, GrooveLimitsHold) {
  World w;
  w.set_gravity({0, 0});
  BodyDef gd;
  gd.position = {0, 0};
  gd.layer = 0;
  gd.mask = 0;
  BodyId guide = w.create_body(gd);
  BodyDef cd;
  cd.type = BodyType::Rigid;
  cd.position = {0, 0};
  BodyId cap = w.create_body(cd);
  w.add_shape(cap, ShapeDesc::rectangle({50, 5}));
  w.set_mass(cap, 0.5);
  w.set_fixed_rotation(cap, true);
  JointId groove = w.add_groove(guide, cap, {0, 0}, {0, 1}, 0.0, 11.0);
  ASSERT_TRUE(w.valid(groove));
  double lo = 0, hi = 0;
  for (int i = 0; i < 60; ++i) {
    w.apply_central_force(cap, {300, 5000});
    w.step();
    lo = std::min(lo, w.joint_translation(groove));
    hi = std::max(hi, w.joint_translation(groove));
  }
  EXPECT_NEAR(hi, 11.0, 0.3);
  EXPECT_NEAR(w.position(cap).x, 0.0, 0.05);  // only along the groove
  for (int i = 0; i < 60; ++i) {
    w.apply_central_force(cap, {0, -5000});
    w.step();
    lo = std::min(lo, w.joint_translation(groove));
  }
  EXPECT_NEAR(lo, 0.0, 0.3);
  EXPECT_NEAR(w.joint_translation(groove), 0.0, 0.3);
}

TEST(PhysicsMotion, NearestHitAndInitialOverlap) {
  World w;
  BodyId far_wall = make_static_box(w, {200, 0}, {10, 100});
  BodyId near_wall = make_static_box(w, {100, 0}, {10, 100});
  BodyId ghost = make_static_box(w, {50, 0}, {10, 100});
  w.set_layer(ghost, layer_bit(3));
  w.set_mask(ghost, 0);
  BodyId ball = make_ball(w, {0, 0}, 10);

  MotionHit hit = w.motion_test(ball, {300, 0});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.collider, near_wall);
  EXPECT_FALSE(hit.initial_overlap);
  // Contact when the ball's edge meets the wall's face at x = 95.
  EXPECT_NEAR(hit.fraction * 300, 85.0, 1.0);
  EXPECT_NEAR(hit.normal.x, -1.0, 1e-3);
  EXPECT_NEAR(hit.point.x, 95.0, 1.0);
  EXPECT_NE(hit.collider, far_wall);

  // Too short a motion: no hit. Moving away: no hit.
  EXPECT_FALSE(w.motion_test(ball, {50, 0}).hit);
  EXPECT_FALSE(w.motion_test(ball, {-300, 0}).hit);

  // Starting inside the near wall's face: fraction 0, flagged, and the
  // normal pushes the ball back out toward -x.
  w.set_transform(ball, {88, 0}, 0);
  hit = w.motion_test(ball, {30, 0});
  ASSERT_TRUE(hit.hit);
  EXPECT_TRUE(hit.initial_overlap);
  EXPECT_EQ(hit.collider, near_wall);
  EXPECT_EQ(hit.fraction, 0.0);
  EXPECT_LT(hit.normal.x, -0.9);

  // Deep inside (centre within the wall): still found, normal from the wall.
  w.set_transform(ball, {99, 0}, 0);
  hit = w.motion_test(ball, {0, 10});
  ASSERT_TRUE(hit.hit);
  EXPECT_TRUE(hit.initial_overlap);
  EXPECT_NEAR(length(hit.normal), 1.0, 1e-3);
}

TEST(PhysicsQueries, PointAndShape) {
  World w;
  BodyId a = make_static_box(w, {0, 0}, {40, 40});
  BodyId b = make_ball(w, {30, 0}, 15);
  BodyDef sd;
  sd.sensor = true;
  sd.layer = 0;
  BodyId s = w.create_body(sd);
  w.add_shape(s, ShapeDesc::rectangle({200, 200}));
  auto hits = w.point_query({18, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], a);
  EXPECT_EQ(hits[1], b);
  EXPECT_EQ(w.point_query({90, 90}, ALL_LAYERS, true).size(), 0u);
  EXPECT_EQ(w.point_query({0, 0}, ALL_LAYERS, false).size(), 1u);
  auto over = w.shape_query(ShapeDesc::circle(5), {{60, 0}, 0});
  EXPECT_TRUE(over.empty());
  over = w.shape_query(ShapeDesc::circle(5), {{48, 0}, 0});
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0], b);
  EXPECT_TRUE(w.shape_query(ShapeDesc::circle(5), {{48, 0}, 0}, layer_bit(2)).empty());
}

// A busy little machine: a ramp, a pinned lever, a groove, a sensor, a chain
// and a pile of mixed bodies, with events that change the world.
std::uint64_t scenario_hash(int steps) {
  World w;
  make_static_box(w, {240, 760}, {480, 20});
  make_static_box(w, {150, 300}, {260, 10}, 0.3);
  BodyDef rd;
  BodyId rail = w.create_body(rd);
  w.add_shape(rail, ShapeDesc::chain({{300, 500}, {460, 560}, {460, 600}, {300, 540}}));
  BodyDef ad;
  ad.position = {360, 650};
  BodyId anchor = w.create_body(ad);
  BodyId lever = make_box(w, {360, 650}, {140, 10}, 1.4);
  w.add_pin(anchor, lever, {360, 650}, AngleLimits{-0.5, 0.5});
  BodyDef sd;
  sd.sensor = true;
  sd.layer = 0;
  sd.position = {200, 600};
  BodyId sensor = w.create_body(sd);
  w.add_shape(sensor, ShapeDesc::rectangle({80, 40}));
  std::vector<BodyId> movers;
  for (int i = 0; i < 24; ++i) {
    const Vec2 at{40.0 + 17.0 * (i % 8), 60.0 + 30.0 * (i / 8)};
    BodyId b = (i % 3 == 0) ? make_box(w, at, {14, 14}, 1.0 + 0.1 * i) : make_ball(w, at, 6 + i % 4, 0.5 + 0.05 * i);
    w.set_contact_monitor(b, true);
    w.set_continuous(b, i % 2 == 0);
    movers.push_back(b);
  }
  int kicks = 0;
  w.on_sensor_entered([&](BodyId, BodyId body) {
    w.defer([&w, body, &kicks] {
      if (w.valid(body)) w.apply_central_impulse(body, {0, -300.0 * w.mass(body)});
      ++kicks;
    });
  });
  w.on_contact_entered([&](BodyId self, BodyId other) {
    if (other == lever) w.set_surface(self, Surface{0.2, 0.3});
  });
  for (int i = 0; i < steps; ++i) w.step();
  (void)sensor;
  return w.state_hash() ^ (static_cast<std::uint64_t>(kicks) << 56);
}

TEST(PhysicsDeterminism, SameCallsSameStateInOneProcess) {
  const std::uint64_t a = scenario_hash(240);
  const std::uint64_t b = scenario_hash(240);
  EXPECT_EQ(a, b);
  EXPECT_NE(scenario_hash(239), a);
}

// Started again by the cross-process check below, the program prints the
// scenario's hash and leaves before any test runs.
const bool kPrintHashOnly = [] {
  if (!std::getenv("CRANKLET_PHYSICS_PRINT_HASH")) return false;
  std::printf("scenario-hash %llu\n", static_cast<unsigned long long>(scenario_hash(240)));
  std::fflush(stdout);
  std::_Exit(0);
}();

TEST(PhysicsDeterminism, SameStateInAnotherProcess) {
  // Runs this very test program again (its own path, no outside input).
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  ASSERT_FALSE(ec);
  ASSERT_EQ(self.find('\''), std::string::npos);
  const std::string cmd = "CRANKLET_PHYSICS_PRINT_HASH=1 '" + self + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512];
  unsigned long long other = 0;
  bool found = false;
  while (std::fgets(line, sizeof line, p)) {
    if (std::sscanf(line, "scenario-hash %llu", &other) == 1) found = true;
  }
  pclose(p);
  ASSERT_TRUE(found);
  EXPECT_FALSE(kPrintHashOnly);
  EXPECT_EQ(other, scenario_hash(240));
}

}  // namespace
}  // namespace cranklet::physics
