// Collision layers, surfaces, contact and sensor events, contact reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <algorithm>
#include <utility>
#include <vector>

#include "physics/world.hpp"
#include "physics_fixture.hpp"

namespace cranklet::physics {
namespace {

using test::make_ball;
using test::make_box;
using test::make_static_box;
using test::run;

TEST(PhysicsLayers, OrRuleTable) {
  const std::uint32_t L1 = layer_bit(1), L12 = layer_bit(12), L13 = layer_bit(13), L16 = layer_bit(16),
                      L17 = layer_bit(17), L32 = layer_bit(32);
  struct Case {
    std::uint32_t la, ma, lb, mb;
    bool meet;
  };
  const Case cases[] = {
      {L1, L1, L1, L1, true},             // the default
      {L1, 0, L1, L1, true},              // a frame with an empty mask is still met
      {L1, 0, L1, 0, false},              // two empty masks never meet
      {L16, 0, L1, L1, false},            // the grille and a cargo without bit 16
      {L16, 0, L1, L1 | L16, true},       // the grille and a machine body
      {L12 | L1, L1 | L13, L13, L12, true},  // beam and stop
      {L13, L12, L1, L1, false},          // a stop and a cargo
      {L17, 0, L1, L1 | L17, true},       // spiral stop and a cube
      {L17, 0, L1, L1, false},            // spiral stop and a ball
      {L32, 0, L1, L32, true},            // the highest layer works
      {0, 0, L1, ALL_LAYERS, false},      // captured: no layer, no mask
  };
  for (const auto& c : cases) {
    EXPECT_EQ(World::layers_meet(c.la, c.ma, c.lb, c.mb), c.meet);
    EXPECT_EQ(World::layers_meet(c.lb, c.mb, c.la, c.ma), c.meet);
    // The same rule decides in the world: a ball on (lb, mb) dropped on a
    // floor on (la, ma) rests on it or falls through.
    World w;
    BodyId floor = make_static_box(w, {0, 20}, {200, 20});
    w.set_layer(floor, c.la);
    w.set_mask(floor, c.ma);
    BodyId ball = make_ball(w, {0, -5}, 10);
    w.set_layer(ball, c.lb);
    w.set_mask(ball, c.mb);
    run(w, 60);
    EXPECT_EQ(w.position(ball).y < 10.0, c.meet) << c.la << " " << c.ma << " " << c.lb << " " << c.mb;
  }
}

TEST(PhysicsLayers, ChangesRefilterExistingContacts) {
  World w;
  BodyId floor = make_static_box(w, {0, 20}, {200, 20});
  BodyId ball = make_ball(w, {0, -1}, 10);
  run(w, 30);
  ASSERT_NEAR(w.position(ball).y, -0.25, 0.5);
  // Captured: no layer, no mask. The resting contact goes at once.
  w.set_layer(ball, 0);
  w.set_mask(ball, 0);
  run(w, 30);
  EXPECT_GT(w.position(ball).y, 30.0);
  // Back on layer 1 below the floor: it stays below.
  w.set_layer(ball, layer_bit(1));
  w.set_mask(ball, layer_bit(1));
  EXPECT_TRUE(w.valid(floor));
}

TEST(PhysicsSurfaces, CombinationTable) {
  struct Case {
    Surface a, b;
    double friction, bounce;
  };
  const Case cases[] = {
      {{0.9, 0.0}, {0.3, 0.0}, 0.3, 0.0},                // neither rough: the lower
      {{0.9, 0.0, true}, {0.3, 0.0}, 0.9, 0.0},          // the rough side wins
      {{0.1, 0.0, true}, {0.8, 0.0}, 0.1, 0.0},          // even when it is lower
      {{0.4, 0.0, true}, {0.7, 0.0, true}, 0.7, 0.0},    // both rough: the higher
      {{0.5, 0.3}, {0.5, 0.2}, 0.5, 0.5},                // bounces sum
      {{0.5, 0.3}, {0.5, 0.2, false, true}, 0.5, 0.1},   // absorbent subtracts
      {{0.5, 0.1}, {0.5, 0.4, false, true}, 0.5, 0.0},   // never below 0
      {{0.5, 0.7}, {0.5, 0.8}, 0.5, MAX_BOUNCE},         // never 1 or more
  };
  for (const auto& c : cases) {
    for (bool swap : {false, true}) {
      const CombinedSurface k = swap ? combine(c.b, c.a) : combine(c.a, c.b);
      EXPECT_DOUBLE_EQ(k.friction, c.friction);
      EXPECT_DOUBLE_EQ(k.bounce, c.bounce);
    }
  }
}

// Rebound speed of a ball dropped on a floor at 300 units/s.
double rebound(const Surface& ball_surface, const Surface& floor_surface) {
  World w;
  w.set_gravity({0, 0});
  BodyId floor = make_static_box(w, {0, 20}, {400, 20});
  w.set_surface(floor, floor_surface);
  BodyId ball = make_ball(w, {0, -30}, 10);
  w.set_surface(ball, ball_surface);
  w.set_linear_damping(ball, 0.0);
  w.set_linear_velocity(ball, {0, 300});
  run(w, 30);
  return -w.linear_velocity(ball).y;
}

TEST(PhysicsSurfaces, ContactsUseTheRule) {
  // Sum, not the engine's own maximum.
  EXPECT_NEAR(rebound({0.5, 0.3}, {0.5, 0.3}), 0.6 * 300, 6.0);
  // An absorbent floor swallows the ball's bounce.
  EXPECT_NEAR(rebound({0.5, 0.5}, {0.5, 0.5, false, true}), 0.0, 1.0);
  EXPECT_NEAR(rebound({0.5, 0.5}, {0.5, 0.2, false, true}), 0.3 * 300, 6.0);

  // Friction: a box sliding on an icy floor keeps going unless a side is
  // rough (the engine's own mix, a geometric mean, would give 0 here too).
  auto slide = [](const Surface& box_surface) {
    World w;
    BodyId floor = make_static_box(w, {0, 20}, {4000, 20});
    w.set_surface(floor, {0.0, 0.0});
    BodyId box = make_box(w, {0, -0.5}, {20, 20});
    w.set_surface(box, box_surface);
    w.set_linear_damping(box, 0.0);
    w.set_linear_velocity(box, {200, 0});
    run(w, 60);
    return w.linear_velocity(box).x;
  };
  EXPECT_NEAR(slide({1.0, 0.0}), 200.0, 2.0);
  EXPECT_NEAR(slide({1.0, 0.0, true}), 0.0, 1.0);
}

TEST(PhysicsEvents, SensorEntersOncePerPair) {
  World w;
  w.set_gravity({0, 0});
  BodyDef sd;
  sd.sensor = true;
  sd.position = {0, 0};
  sd.layer = 0;
  sd.mask = layer_bit(1);
  BodyId sensor = w.create_body(sd);
  ASSERT_TRUE(w.add_shape(sensor, ShapeDesc::rectangle({40, 400})));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
  w.on_sensor_entered([&](BodyId s, BodyId b) { seen.emplace_back(s.value, b.value); });

  // A body of three shapes crosses: one event.
  BodyId star = make_ball(w, {-100, 0}, 9.5);
  w.add_shape(star, ShapeDesc::circle(3.8, {10, 0}), "spike");
  w.add_shape(star, ShapeDesc::circle(3.8, {-10, 0}), "spike");
  w.set_linear_velocity(star, {300, 0});
  w.set_linear_damping(star, 0.0);
  // A body off layer 1 is not watched.
  BodyId other = make_ball(w, {-100, 100}, 9.5);
  w.set_layer(other, layer_bit(2));
  w.set_mask(other, layer_bit(2));
  w.set_linear_velocity(other, {300, 0});
  run(w, 30);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, sensor.value);
  EXPECT_EQ(seen[0].second, star.value);
  // Back through it: the overlap count went to 0 in between, so it is a new
  // entry.
  w.set_linear_velocity(star, {-300, 0});
  run(w, 30);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(PhysicsEvents, ContactEnteredOncePerOtherBody) {
  World w;
  // One floor body of two shapes: the box touches both, one entry.
  BodyDef fd;
  BodyId floor = w.create_body(fd);
  w.add_shape(floor, ShapeDesc::rectangle({100, 20}, {-50, 20}));
  w.add_shape(floor, ShapeDesc::rectangle({100, 20}, {50, 20}));
  BodyId box = make_box(w, {0, -3}, {40, 20});
  w.set_contact_monitor(box, true);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
  w.on_contact_entered([&](BodyId self, BodyId other) { seen.emplace_back(self.value, other.value); });
  run(w, 30);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(box.value, floor.value));

  // Both monitored: each side hears of the other.
  BodyId ball = make_ball(w, {0, -40}, 8);
  w.set_contact_monitor(ball, true);
  seen.clear();
  run(w, 60);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first + seen[1].first, box.value + ball.value);
}

TEST(PhysicsEvents, AtMostEightBodiesTracked) {
  World w;
  w.set_gravity({0, 0});
  BodyId hub = make_ball(w, {0, 0}, 20);
  w.set_contact_monitor(hub, true);
  std::vector<std::uint32_t> others;
  w.on_contact_entered([&](BodyId self, BodyId other) {
    if (self == hub) others.push_back(other.value);
  });
  // Ten static pegs touching the hub all round.
  for (int k = 0; k < 10; ++k) {
    const double a = k * 2 * 3.14159265358979 / 10;
    BodyDef d;
    d.position = {24.5 * std::cos(a), 24.5 * std::sin(a)};
    BodyId peg = w.create_body(d);
    w.add_shape(peg, ShapeDesc::circle(5));
  }
  run(w, 2);
  EXPECT_EQ(others.size(), static_cast<std::size_t>(MAX_TRACKED_CONTACTS));
}

TEST(PhysicsEvents, HandlersRunAfterTheStepAndMayChangeTheWorld) {
  World w;
  make_static_box(w, {0, 20}, {200, 20});
  BodyId a = make_ball(w, {-30, -3}, 10);
  BodyId b = make_ball(w, {30, -3}, 10);
  w.set_contact_monitor(a, true);
  w.set_contact_monitor(b, true);
  std::vector<std::string> order;
  w.on_contact_entered([&](BodyId self, BodyId) {
    order.push_back("contact " + std::to_string(self.value));
    // Freezing and destroying inside the handler is safe: the step is over.
    if (self == a) w.set_frozen(a, true);
    if (self == b) w.destroy_body(b);
    w.defer([&order] { order.push_back("deferred"); });
  });
  for (int i = 0; i < 30 && order.empty(); ++i) w.step();
  ASSERT_EQ(order.size(), 4u);
  // Both contacts first (in the engine's order), then the deferred calls.
  EXPECT_EQ(std::min(order[0], order[1]), "contact " + std::to_string(a.value));
  EXPECT_EQ(std::max(order[0], order[1]), "contact " + std::to_string(b.value));
  EXPECT_EQ(order[2], "deferred");
  EXPECT_EQ(order[3], "deferred");
  EXPECT_TRUE(w.frozen(a));
  EXPECT_FALSE(w.valid(b));
  run(w, 5);
  EXPECT_EQ(order.size(), 4u);
}

TEST(PhysicsContacts, ReportNormalImpulseAndOtherVelocity) {
  World w;
  // A kinematic belt moving right, a ball resting on it.
  BodyDef bd;
  bd.type = BodyType::Kinematic;
  bd.position = {0, 20};
  BodyId belt = w.create_body(bd);
  w.add_shape(belt, ShapeDesc::rectangle({4000, 20}));
  w.set_linear_velocity(belt, {50, 0});
  BodyId ball = make_ball(w, {0, -1}, 10, 2.0);
  w.set_contact_monitor(ball, true);
  run(w, 60);
  const auto reports = w.contacts(ball);
  ASSERT_EQ(reports.size(), 1u);
  const ContactReport& r = reports[0];
  EXPECT_EQ(r.other, belt);
  // From the belt up into the ball (y down: up is -y).
  EXPECT_NEAR(r.normal.x, 0.0, 1e-4);
  EXPECT_NEAR(r.normal.y, -1.0, 1e-4);
  EXPECT_GT(r.normal_impulse, 0.0);
  EXPECT_LT(r.impulse.y, 0.0);
  // At rest the push carries the weight for one step: m g h.
  EXPECT_NEAR(r.normal_impulse, 2.0 * 980.0 * TICK, 0.05 * 2.0 * 980.0 * TICK);
  EXPECT_NEAR(r.point.y, 10.0, 0.6);
  EXPECT_NEAR(r.other_velocity.x, 50.0, 1e-3);
  EXPECT_NEAR(r.other_velocity.y, 0.0, 1e-3);

  // An unmonitored body reports nothing.
  EXPECT_TRUE(w.contacts(belt).empty());
}

TEST(PhysicsContacts, ReportsAreCappedAndOrdered) {
  World w;
  BodyId box = make_box(w, {0, -0.5}, {200, 20}, 5.0);
  w.set_contact_monitor(box, true);
  std::vector<BodyId> pegs;
  for (int k = 0; k < 6; ++k) {
    BodyDef d;
    d.position = {-75.0 + 30.0 * k, 20};
    BodyId peg = w.create_body(d);
    w.add_shape(peg, ShapeDesc::rectangle({20, 20}));
    pegs.push_back(peg);
  }
  run(w, 30);
  const auto reports = w.contacts(box);
  ASSERT_EQ(reports.size(), static_cast<std::size_t>(MAX_CONTACT_REPORTS));
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].other.value, reports[i].other.value);
  EXPECT_EQ(reports.front().other, pegs[0]);
  EXPECT_EQ(reports.back().other, pegs[3]);
}

}  // namespace
}  // namespace cranklet::physics
