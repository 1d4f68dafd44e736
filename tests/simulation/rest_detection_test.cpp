/*
 * Checks when a machine counts as stopped, by running small physics scenes tick by tick. RestRig
 * owns the world, parts, bodies, cargo forms and ropes; scene() lends them to
 * RestDetection::check, which run_until_end calls after each physics step. State carries over
 * between ticks in the rig, so one rig serves one run and its calls continue each other. The run
 * ends when nothing that matters has moved for REST_WINDOW, or at RUN_CAP, and the tests vary what
 * matters: cargo, reach, ropes, form and pending work.
 */
#include "simulation/rest_detection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/catalog.hpp"

namespace cranklet {
namespace {

using physics::BodyDef;
using physics::BodyId;
using physics::BodyType;
using physics::ShapeDesc;
using physics::World;

constexpr double DT = physics::TICK;

// A small run-like scene: parts, their bodies, cargo forms, ropes.
struct RestRig {
  World world;
  OrderedMap<PartRecord> entries;
  OrderedMap<BodyId> bodies;
  OrderedMap<std::string> forms;
  std::vector<BodyId> children;
  RiggingRope rigging;
  RestDetection rest;
  double rest_elapsed = 0.0;
  double elapsed = 0.0;
  OrderedSet gone;

  RestRig() {
    world.set_gravity({0.0, 980.0});
    // A floor along the bottom of the field.
    BodyDef d;
    d.position = {240, 760};
    // The top face is at 752. A ball of radius 10.5 at y 741 ends at 751.5, half a unit above it,
    // so it starts almost at rest.
    const BodyId floor = world.create_body(d);
    world.add_shape(floor, ShapeDesc::rectangle({480, 16}));
  }

  PartRecord& part(const std::string& id, const std::string& kind, Vec2 at) {
    return entries.set(id, Catalog::entry(id, kind, at / Catalog::CELL));
  }
  BodyId rigid(const std::string& id, Vec2 at, const ShapeDesc& shape, double mass = 1.0) {
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = at;
    d.part_id = id;
    const BodyId b = world.create_body(d);
    world.add_shape(b, shape);
    world.set_mass(b, mass);
    // The engine must not put bodies to sleep: stillness is to be judged by the check alone.
    world.set_can_sleep(b, false);
    bodies.set(id, b);
    children.push_back(b);
    return b;
  }
  BodyId ball(const std::string& id, Vec2 at) {
    part(id, "ball", at);
    forms.set(id, "ball");
    return rigid(id, at, ShapeDesc::circle(10.5));
  }
  BodyId weight(const std::string& id, Vec2 at) {
    part(id, "weight", at);
    const BodyId b = rigid(id, at, ShapeDesc::rectangle({26, 26}));
    world.set_linear_damping(b, 0.0);
    world.set_angular_damping(b, 0.0);
    return b;
  }
  // A seesaw on its axle, spinning freely without loss.
  BodyId seesaw(const std::string& id, Vec2 at, double spin) {
    const PartRecord& p = part(id, "seesaw", at);
    const BodyId b = rigid(id, Catalog::body_position(p), ShapeDesc::rectangle(Catalog::footprint(p)));
    world.set_layer(b, physics::layer_bit(14));
    world.set_mask(b, physics::layer_bit(1));
    // The anchor is static and has no shape, so it holds the pin, collides with nothing and stays
    // out of `children`.
    BodyDef anchor_def;
    anchor_def.position = Catalog::body_position(p) + Catalog::axle_offset(p);
    const BodyId anchor = world.create_body(anchor_def);
    world.add_pin(anchor, b, anchor_def.position);
    world.set_angular_damping(b, 0.0);
    world.set_angular_velocity(b, spin);
    return b;
  }
  RopeState& rope(const std::string& id, Vec2 at, const std::string& to, double length) {
    PartRecord& r = part(id, "rope", at);
    r.data["attach"] = to;
    r.data["length"] = length;
    r.data["settings"]["material"] = "braid";
    // The rigging is set up again over all entries at each call, so the body named by `to` has to
    // exist by now. Don't rely on a reference returned by an earlier call.
    rigging.setup(world, entries, bodies);
    return *rigging.ropes.find(id);
  }

  RestScene scene() {
    // Most of this is pointers, so a scene sees later changes to the rig, but `elapsed` is copied
    // and needs a new scene each tick. The bounds are the 480 by 768 field with 60 units more on
    // each side.
    RestScene s;
    s.world = &world;
    s.entries = &entries;
    s.forms = &forms;
    s.bodies = &bodies;
    s.ropes = &rigging.ropes;
    s.children = &children;
    s.unavailable = [this](std::string_view id) { return gone.contains(id); };
    s.bounds_min = {-60, -60};
    s.bounds_max = {540, 828};
    s.elapsed = elapsed;
    s.received = 0;
    s.required = 1;
    return s;
  }
  // Ticks until the run ends (or `limit` seconds); the run time at the end.
  RestVerdict run_until_end(double limit, bool pending = false) {
    // `limit` is run time since the rig began, not a duration: a call with 5 after one with 3 adds
    // about 2 seconds at most. Time is added after the step and before the check, so the verdict
    // belongs to the tick just done.
    while (elapsed < limit) {
      rigging.advance(DT, nullptr);
      world.step(DT);
      elapsed += DT;
      RestScene s = scene();
      s.work_pending = pending;
      RestVerdict v = rest.check(s, DT, rest_elapsed);
      if (v.ended) return v;
    }
    return {};
  }
};

TEST(RestDetectionTest, StillMachineFailsAfterTheWindowWithTheCounts) {
  RestRig rig;
  rig.ball("b", {240, 741});  // on the floor
  const RestVerdict v = rig.run_until_end(5.0);
  ASSERT_TRUE(v.ended);
  EXPECT_EQ(v.message, "Машина остановилась. Финиш принял 0 из 1.");
  // Seen moving on the first tick (first sighting), then 0.85 s at rest.
  EXPECT_NEAR(rig.elapsed, DT + RestDetection::REST_WINDOW, 1e-9);
}

TEST(RestDetectionTest, PendingWorkKeepsResettingTheRestTime) {
  RestRig rig;
  rig.ball("b", {240, 741});
  EXPECT_FALSE(rig.run_until_end(3.0, /*pending=*/true).ended);
  EXPECT_EQ(rig.rest_elapsed, 0.0);
  // The same rig goes on from 3 s. No rest was gathered while work was pending, but a full window
  // still fits before 5 s.
  EXPECT_TRUE(rig.run_until_end(5.0).ended);
}

TEST(RestDetectionTest, LoneRockingSeesawFailsAfterTheLastOtherMotion) {
  RestRig rig;
  rig.seesaw("s", {120, 300}, 3.0);
  const BodyId ball = rig.ball("b", {400, 600});  // falls to the floor far away, then rests
  double last_ball_move = 0.0;
  Vec2 seen = rig.world.position(ball);
  RestVerdict v;
  while (rig.elapsed < 10.0 && !v.ended) {
    // Half a tick of limit lets the loop inside run exactly once, so the ball can be measured
    // after each tick.
    v = rig.run_until_end(rig.elapsed + DT / 2);
    // Measured from the last marked place, not from the last tick, so slow creeping still adds up
    // to a move.
    if ((rig.world.position(ball) - seen).length() >= RestDetection::REST_TRAVEL) {
      seen = rig.world.position(ball);
      last_ball_move = rig.elapsed;
    }
  }
  ASSERT_TRUE(v.ended);
  EXPECT_GT(std::abs(rig.world.angular_velocity(rig.bodies.find("s") ? *rig.bodies.find("s") : BodyId{})), 2.0);
  // The ball's bounces may fall below the travel mark a little before the
  // last measured move; the seesaw never counts.
  EXPECT_LT(rig.elapsed, last_ball_move + RestDetection::REST_WINDOW + 2 * DT);
  EXPECT_LT(rig.elapsed, 3.0);
}

TEST(RestDetectionTest, SeesawWithinReachOfCargoKeepsTheRunAlive) {
  RestRig rig;
  const BodyId s = rig.seesaw("s", {240, 700}, 3.0);
  rig.world.set_mask(s, 0);  // passes through the ball: it only needs to be near
  const BodyId ball = rig.ball("b", {240, 741});
  EXPECT_FALSE(rig.run_until_end(3.0).ended);
  EXPECT_NEAR(rig.world.position(ball).x, 240.0, 1.0);
}

TEST(RestDetectionTest, OneRopePendulumDoesNotKeepTheRunAliveTwoRopesDo) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second);
    RestRig rig;
    rig.ball("b", {400, 741});
    // The rope is 60 long and the weight starts 60 to the side, so it is taut and level and swings
    // down from there.
    const BodyId w = rig.weight("w", {160, 200});  // swings from (100, 200)
    rig.rope("r", {100, 200}, "w", 60.0);
    if (second) {
      // This weight starts straight below its rope's end at full length, so it hardly moves. The
      // second rope keeps the run alive, not a second swing.
      rig.weight("w2", {440, 300});
      rig.rope("r2", {440, 200}, "w2", 100.0);
    }
    const RestVerdict v = rig.run_until_end(3.0);
    EXPECT_EQ(v.ended, !second);
    EXPECT_FALSE(rig.rigging.ropes.find("r")->broken);
    EXPECT_GT(rig.world.linear_velocity(w).length(), 50.0);  // still swinging at the end
  }
}

TEST(RestDetectionTest, BallSpinningInPlaceIsAtRestOtherFormsAreNot) {
  for (const std::string form : {"ball", "cube"}) {
    SCOPED_TRACE(form);
    RestRig rig;
    const BodyId b = rig.ball("b", {240, 300});
    // Only the form name changes; the body is a circle in both rounds, so the verdict depends on
    // the name alone.
    rig.forms.set("b", form);
    BodyDef d;
    d.position = {240, 300};
    const BodyId axle = rig.world.create_body(d);
    rig.world.add_pin(axle, b, {240, 300});
    rig.world.set_angular_damping(b, 0.0);
    rig.world.set_angular_velocity(b, 5.0);
    EXPECT_EQ(rig.run_until_end(3.0).ended, form == "ball");
  }
}

TEST(RestDetectionTest, CargoOutOfReachIsNotInPlay) {
  RestRig rig;
  const BodyId b = rig.ball("b", {240, 300});
  // One scene serves all the cases because it points to the live bodies and ropes, including the
  // rope added at the end.
  RestScene s = rig.scene();
  struct Case {
    Vec2 at, velocity;
    bool reach;
  };
  const Case cases[] = {
      {{240, 900}, {0, 10}, false},   // below, falling
      {{240, 900}, {0, -10}, true},   // below, coming up
      {{-100, 300}, {0, 0}, false},   // left, not coming back
      {{-100, 300}, {5, 0}, true},
      {{600, 300}, {0, 0}, false},    // right
      {{600, 300}, {-5, 0}, true},
      {{240, -500}, {0, -100}, true},  // above: it can fall back
  };
  for (const Case& c : cases) {
    rig.world.set_transform(b, c.at, 0.0);
    rig.world.set_linear_velocity(b, c.velocity);
    EXPECT_EQ(RestDetection::can_reach_field(s, b), c.reach) << c.at.x << "," << c.at.y;
  }
  // Hanging on a rope, it can always come back.
  rig.rope("r", {240, 250}, "b", 60.0);
  rig.world.set_transform(b, {240, 900}, 0.0);
  rig.world.set_linear_velocity(b, {0, 10});
  EXPECT_TRUE(RestDetection::can_reach_field(s, b));
}

TEST(RestDetectionTest, CargoGoneMeansRestEvenWhileThingsMove) {
  RestRig rig;
  rig.ball("b", {240, 300});  // falling: it would be motion
  rig.gone.set("b", true);
  const RestVerdict v = rig.run_until_end(3.0);
  ASSERT_TRUE(v.ended);
  // One tick shorter than for the ball on the floor: cargo that is gone is not looked at, so no
  // first sighting counts as motion.
  EXPECT_NEAR(rig.elapsed, RestDetection::REST_WINDOW, 1e-9);
  // ...unless a dispenser can still be powered.
  RestRig live;
  live.ball("b", {240, 100});
  live.gone.set("b", true);
  const BodyId w = live.weight("w", {240, 300});
  // The thrown weight supplies the motion: against a gravity of 980, a speed of 400 upward takes
  // about 0.41 s to reach its top.
  live.world.set_linear_velocity(w, {0, -400});
  RestScene base = live.scene();
  base.can_still_power = [](std::string_view kind) { return kind == "cargo_dispenser"; };
  for (int i = 0; i < 30; ++i) {
    live.world.step(DT);
    RestScene s = base;
    EXPECT_FALSE(live.rest.check(s, DT, live.rest_elapsed).ended);
  }
}

// Without loss a pendulum never stops: the run still ends, as a failure.
TEST(RestDetectionTest, UndampedPendulumHitsTheRunCap) {
  RestRig rig;
  const BodyId b = rig.ball("b", {300, 200});
  rig.world.set_linear_damping(b, 0.0);
  rig.world.set_angular_damping(b, 0.0);
  BodyDef d;
  d.position = {240, 200};
  const BodyId axle = rig.world.create_body(d);
  rig.world.add_pin(axle, b, {240, 200});
  // The limit lies beyond the 120 s cap, so the end has to come from the check and not from the
  // loop running out.
  const RestVerdict v = rig.run_until_end(200.0);
  ASSERT_TRUE(v.ended);
  EXPECT_EQ(v.message, "Машина не остановилась за 120 секунд. Финиш принял 0 из 1.");
  EXPECT_NEAR(rig.elapsed, RestDetection::RUN_CAP, 2 * DT);
}

}  // namespace
}  // namespace cranklet
