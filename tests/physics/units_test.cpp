// Scale, units and the extremes the scale has to carry: the fastest cargo
// and the thinnest shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/world.hpp"
#include "physics_fixture.hpp"

namespace cranklet::physics {
namespace {

using test::make_ball;
using test::make_box;
using test::make_static_box;
using test::run;

TEST(PhysicsUnits, DefaultGravityIs980Downward) {
  World w;
  EXPECT_NEAR(w.gravity().x, 0.0, 1e-9);
  EXPECT_NEAR(w.gravity().y, 980.0, 1e-3);
  BodyId b = make_ball(w, {0, 0}, 10);
  EXPECT_NEAR(w.gravity_of(b).y, 980.0, 1e-3);
  w.set_gravity_scale(b, 0.5);
  EXPECT_NEAR(w.gravity_of(b).y, 490.0, 1e-3);
}

TEST(PhysicsUnits, FreeFallMatchesTheDrop) {
  World w;
  BodyId b = make_ball(w, {100, 0}, 10);
  w.set_linear_damping(b, 0.0);
  w.set_can_sleep(b, false);
  const int n = 60;
  run(w, n);
  const double h = TICK;
  // The integrator adds velocity before position, so after n steps the drop
  // is g h² n (n + 1) / 2; the analytic ½ g t² lies within one step of it.
  const double discrete = 980.0 * h * h * n * (n + 1) / 2.0;
  EXPECT_NEAR(w.position(b).y, discrete, 0.05);
  EXPECT_NEAR(w.position(b).y, 0.5 * 980.0 * 1.0, 0.02 * 490.0);
  EXPECT_NEAR(w.linear_velocity(b).y, 980.0, 0.05);
  EXPECT_NEAR(w.position(b).x, 100.0, 1e-4);
}

TEST(PhysicsUnits, PositiveAngleTurnsClockwiseOnScreen) {
  World w;
  w.set_gravity({0, 0});
  BodyId b = make_box(w, {0, 0}, {40, 10});
  w.set_angular_damping(b, 0.0);
  w.apply_torque(b, 5000.0);
  w.step();
  EXPECT_GT(w.angular_velocity(b), 0.0);
  EXPECT_GT(w.angle(b), 0.0);
  // The right end of the box dips toward +y, which is down on screen.
  const Vec2 tip = w.transform(b).apply({20, 0});
  EXPECT_GT(tip.y, 0.0);
  Transform t{{0, 0}, std::numbers::pi / 2};
  EXPECT_NEAR(t.apply({1, 0}).y, 1.0, 1e-12);

  // A ball rolling to the right on a floor spins clockwise.
  World f;
  make_static_box(f, {0, 110}, {2000, 20});
  BodyId ball = make_ball(f, {0, 89.5}, 10);
  f.set_linear_velocity(ball, {200, 0});
  run(f, 30);
  EXPECT_GT(f.angular_velocity(ball), 0.0);
  EXPECT_NEAR(f.angular_velocity(ball) * 10.0, f.linear_velocity(ball).x, 0.1 * f.linear_velocity(ball).x);
}

TEST(PhysicsUnits, FastRollingCargoSpinsFreely) {
  // The engine also caps turning per step (a quarter turn, 94 rad/s at 60
  // Hz); a marble rolling at 510 units/s turns 49 rad/s, well below it.
  World w;
  w.set_gravity({0, 0});
  BodyId b = make_ball(w, {0, 0}, 10.5);
  w.set_angular_damping(b, 0.0);
  w.set_angular_velocity(b, 510.0 / 10.5);
  w.step();
  EXPECT_NEAR(w.angle(b), 510.0 / 10.5 * TICK, 1e-4);
}

TEST(PhysicsUnits, FastCargoIsNotCappedPerStep) {
  // The engine limits travel per step; at this scale the cap lies far above
  // the fastest speed of the game (510 units/s) and well above it.
  for (double speed : {510.0, 1530.0, 5000.0}) {
    World w;
    w.set_gravity({0, 0});
    BodyId b = make_ball(w, {0, 0}, 10.5);
    w.set_linear_damping(b, 0.0);
    w.set_linear_velocity(b, {speed, 0});
    w.step();
    EXPECT_NEAR(w.position(b).x, speed * TICK, 1e-3 * speed * TICK) << speed;
    EXPECT_NEAR(w.linear_velocity(b).x, speed, 1e-3 * speed) << speed;
  }
}

struct TunnelCase {
  const char* name;
  double radius;      // of the moving ball
  double wall;        // wall thickness
  bool wall_moves;    // the wall is a rigid plank instead of static
  bool with_spikes;   // the ball carries eight 3.8-unit spikes
};

TEST(PhysicsUnits, NoTunnellingAtTheExtremes) {
  const TunnelCase cases[] = {
      {"spike-sized ball, static wall 1 unit", 3.8, 1.0, false, false},
      {"spike-sized ball, static wall 4 units", 3.8, 4.0, false, false},
      {"cargo ball, static wall 1 unit", 10.5, 1.0, false, false},
      {"star with spikes, static wall 2 units", 9.5, 2.0, false, true},
      {"spike-sized bullet, moving plank 2 units", 3.8, 2.0, true, false},
  };
  for (const auto& c : cases) {
    World w;
    w.set_gravity({0, 0});
    BodyId wall;
    if (c.wall_moves) {
      wall = make_box(w, {200, 0}, {c.wall, 200}, 50.0);
      w.set_continuous(wall, false);
    } else {
      wall = make_static_box(w, {200, 0}, {c.wall, 200});
    }
    BodyId ball = make_ball(w, {0, 0}, c.radius);
    if (c.with_spikes) {
      for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        ASSERT_TRUE(w.add_shape(ball, ShapeDesc::circle(3.8, {10.2 * std::cos(a), 10.2 * std::sin(a)}), "spike"));
      }
    }
    w.set_continuous(ball, true);
    w.set_linear_damping(ball, 0.0);
    w.set_linear_velocity(ball, {510.0, 0});
    bool crossed = false;
    for (int i = 0; i < 60; ++i) {
      w.step();
      if (w.position(ball).x > w.position(wall).x) crossed = true;
    }
    EXPECT_FALSE(crossed) << c.name;
    EXPECT_LT(w.linear_velocity(ball).x, 510.0) << c.name;
  }
}

TEST(PhysicsUnits, RestitutionThresholdAtThisScale) {
  // Bounce shows from 40 units/s of approach on; slower touches stay put.
  auto rebound = [](double speed) {
    World w;
    w.set_gravity({0, 0});
    BodyId floor = make_static_box(w, {0, 20}, {400, 20});
    w.set_surface(floor, Surface{0.5, 0.45});
    BodyId ball = make_ball(w, {0, -1}, 10);
    w.set_surface(ball, Surface{0.5, 0.45});
    w.set_linear_damping(ball, 0.0);
    w.set_linear_velocity(ball, {0, speed});
    run(w, 30);
    return -w.linear_velocity(ball).y;
  };
  EXPECT_NEAR(rebound(30.0), 0.0, 1.0);
  EXPECT_NEAR(rebound(200.0), 0.9 * 200.0, 10.0);
}

}  // namespace
}  // namespace cranklet::physics

namespace cranklet::physics {
namespace {

TEST(PhysicsUnits, ForcesLastOneStepImpulsesActAtOnce) {
  World w;
  w.set_gravity({0, 0});
  BodyId b = test::make_ball(w, {0, 0}, 10, 2.0);
  w.set_linear_damping(b, 0.0);
  w.set_angular_damping(b, 0.0);
  // F = 120 on mass 2 for one step of 1/60 s: Δv = 1.
  w.apply_central_force(b, {120, 0});
  w.step();
  EXPECT_NEAR(w.linear_velocity(b).x, 1.0, 1e-4);
  w.step();
  EXPECT_NEAR(w.linear_velocity(b).x, 1.0, 1e-4);
  w.apply_central_impulse(b, {0, -10});
  EXPECT_NEAR(w.linear_velocity(b).y, -5.0, 1e-4);
  // An impulse off the centre also spins the body: clockwise for a push
  // down on its right side.
  w.apply_impulse(b, {0, 10}, w.position(b) + Vec2{10, 0});
  EXPECT_GT(w.angular_velocity(b), 0.0);
  EXPECT_NEAR(w.velocity_at(b, w.position(b)).y, 0.0, 1e-3);
}

TEST(PhysicsUnits, KinematicBodiesCarryOthers) {
  World w;
  BodyDef d;
  d.type = BodyType::Kinematic;
  d.position = {0, 20};
  BodyId lift = w.create_body(d);
  w.add_shape(lift, ShapeDesc::rectangle({200, 20}));
  w.set_linear_velocity(lift, {0, -60});
  BodyId box = test::make_box(w, {0, -1}, {20, 20});
  test::run(w, 60);
  // The lift rose 60 units and took the box with it; gravity does not move it.
  EXPECT_NEAR(w.position(lift).y, -40.0, 0.1);
  EXPECT_NEAR(w.position(box).y, -61.0, 1.5);
  EXPECT_EQ(w.inverse_mass(lift), 0.0);
}

}  // namespace
}  // namespace cranklet::physics
