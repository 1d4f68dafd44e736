#include "simulation/rigging_rope.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace cranklet {
namespace {

using physics::BodyDef;
using physics::BodyType;
using physics::ShapeDesc;
using physics::World;

constexpr double DT = physics::TICK;

// A world with parts placed by field units and their bodies built directly.
struct RopeRig {
  World world;
  OrderedMap<PartRecord> entries;
  OrderedMap<BodyId> bodies;
  RiggingRope rigging;
  std::vector<std::pair<std::string, std::string>> drivers;

  explicit RopeRig(Vec2 gravity = {0.0, 980.0}) { world.set_gravity(gravity); }

  PartRecord& part(const std::string& id, const std::string& kind, Vec2 at) {
    return entries.set(id, Catalog::entry(id, kind, at / Catalog::CELL));
  }
  BodyId weight(const std::string& id, Vec2 at, double mass) {
    part(id, "weight", at);
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = at;
    d.part_id = id;
    const BodyId b = world.create_body(d);
    world.add_shape(b, ShapeDesc::rectangle({20.0, 20.0}));
    world.set_mass(b, mass);
    world.set_linear_damping(b, 0.0);
    bodies.set(id, b);
    return b;
  }
  // A rope hanging from its own position (or from `from`) to `to`.
  PartRecord& rope(const std::string& id, Vec2 at, const std::string& to, std::string fibre,
                   std::optional<double> length = std::nullopt, const std::string& from = "") {
    PartRecord& r = part(id, "rope", at);
    r.data["attach"] = to;
    if (!from.empty()) r.data["attach_from"] = from;
    if (length) r.data["length"] = *length;
    r.data["settings"]["material"] = std::move(fibre);
    return r;
  }
  void setup() { rigging.setup(world, entries, bodies); }
  void tick() {
    rigging.advance(DT, [&](const std::string& driven, const std::string& driver) {
      drivers.emplace_back(driven, driver);
    });
    world.step(DT);
  }
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) tick();
  }
  RopeState& state(const std::string& id) { return *rigging.ropes.find(id); }
};

TEST(RiggingRopeTest, HangsFromItsOwnPositionAndCreditsItselfWhilePulling) {
  RopeRig rig;
  const BodyId w = rig.weight("w", {200, 300}, 1.0);
  rig.rope("r", {200, 200}, "w", "cord", 100.0);
  rig.setup();
  ASSERT_EQ(rig.rigging.ropes.size(), 1u);
  rig.run(120);
  const RopeState& r = rig.state("r");
  EXPECT_FALSE(r.broken);
  EXPECT_EQ(RiggingRope::start_point(rig.world, r), (Vec2{200, 200}));
  EXPECT_NEAR(rig.world.position(w).y, 300.0, 1.0);  // held at its length
  EXPECT_NEAR(r.tension, 980.0, 20.0);
  EXPECT_NEAR(r.stress, 980.0, 20.0);
  ASSERT_FALSE(rig.drivers.empty());
  EXPECT_EQ(rig.drivers.back(), (std::pair<std::string, std::string>{"w", "r"}));
}

TEST(RiggingRopeTest, RopeOnAMissingOrStaticTargetIsNotSimulated) {
  RopeRig rig;
  rig.rope("r1", {100, 100}, "nobody", "thread", 50.0);
  rig.part("c", "candle", {150, 150});
  rig.rope("r2", {100, 100}, "c", "thread", 50.0);
  rig.setup();
  EXPECT_TRUE(rig.rigging.ropes.empty());
  EXPECT_EQ(rig.rigging._flames.size(), 1u);  // a plain candle burns from the start
}

// Rated load 2 g for thread: 2 x 980 x 1.02 = 1999.2 is still held.
TEST(RiggingRopeTest, ThreadBreaksJustAboveItsLimit) {
  struct Case {
    double mass;
    bool breaks;
  };
  for (const Case c : {Case{2.0, false}, Case{2.03, false}, Case{2.05, true}, Case{3.0, true}}) {
    SCOPED_TRACE(c.mass);
    RopeRig rig;
    rig.weight("w", {200, 300}, c.mass);
    rig.rope("r", {200, 200}, "w", "thread", 100.0);
    rig.setup();
    rig.run(90);
    EXPECT_EQ(rig.state("r").broken, c.breaks);
    EXPECT_EQ(rig.state("r").break_reason, c.breaks ? "overload" : "");
    if (c.breaks) {
      EXPECT_EQ(rig.state("r").tension, 0.0);
      EXPECT_GT(rig.state("r").burn_age, 0.0);
    }
  }
}

TEST(RiggingRopeTest, OverloadedRopeBreaksAndTheOthersAreSolvedAgainWithoutIt) {
  // A braid and a thread share 4.5 units of mass: the thread's half is over
  // its limit, the braid takes the whole load in the same tick.
  RopeRig rig;
  const BodyId w = rig.weight("w", {200, 300}, 4.5);
  rig.rope("thread", {190, 200}, "w", "thread", std::hypot(10.0, 100.0));
  rig.rope("braid", {210, 200}, "w", "braid", std::hypot(10.0, 100.0));
  rig.setup();
  rig.run(120);
  EXPECT_TRUE(rig.state("thread").broken);
  EXPECT_EQ(rig.state("thread").break_reason, "overload");
  EXPECT_FALSE(rig.state("braid").broken);
  EXPECT_GT(rig.state("braid").tension, 4000.0);
  EXPECT_LT(rig.world.position(w).y, 310.0);
}

TEST(RiggingRopeTest, TwoRopesOnOneBodyShareTheLoad) {
  RopeRig rig;
  rig.weight("w", {200, 300}, 1.0);
  const double l = std::hypot(30.0, 100.0);
  rig.rope("a", {170, 200}, "w", "cord", l);
  rig.rope("b", {230, 200}, "w", "cord", l);
  rig.setup();
  rig.run(120);
  const double ta = rig.state("a").tension, tb = rig.state("b").tension;
  EXPECT_NEAR(ta, tb, 30.0);
  // The vertical parts of both pulls carry the weight.
  EXPECT_NEAR((ta + tb) * 100.0 / l, 980.0, 30.0);
}

// Zero gravity: only the rope acts, so one solve shows its limits directly.
TEST(RiggingRopeTest, SlackAndOverstretch) {
  struct Case {
    const char* name;
    double distance;     // between the hooks
    double length;
    double away_speed;   // the target's speed away from the anchor
    double after_speed;  // its speed along the rope after one solve
  };
  const double slack_speed = 5.0 / DT;  // 300 px/s takes up 5 px of slack in a tick
  const Case cases[] = {
      {"slack and slower than the slack allows", 95.0, 100.0, 200.0, 200.0},
      {"slack and faster: held to the slack", 95.0, 100.0, 500.0, slack_speed},
      {"within the slop: only kept from separating", 100.3, 100.0, 40.0, 0.0},
      {"within the slop at rest: no pull", 100.3, 100.0, 0.0, 0.0},
      {"beyond the slop: drawn in by 22 %", 102.0, 100.0, 0.0, -(2.0 - 0.35) * 0.22 / DT},
      {"far beyond: drawn in at 60 px/s at most", 150.0, 100.0, 0.0, -60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RopeRig rig({0.0, 0.0});
    const BodyId w = rig.weight("w", {100.0 + c.distance, 100.0}, 1.0);
    rig.rope("r", {100, 100}, "w", "braid", c.length);
    rig.setup();
    rig.world.set_linear_velocity(w, {c.away_speed, 0.0});
    rig.rigging.advance(DT, nullptr);
    EXPECT_NEAR(rig.world.linear_velocity(w).x, c.after_speed, 1e-3);
    EXPECT_NEAR(rig.world.linear_velocity(w).y, 0.0, 1e-9);
    EXPECT_EQ(rig.state("r").tension > 0.0, c.after_speed != c.away_speed);
  }
}

TEST(RiggingRopeTest, ZeroLengthTickChangesNothing) {
  RopeRig rig;
  const BodyId w = rig.weight("w", {200, 300}, 1.0);
  rig.rope("r", {200, 200}, "w", "thread", 99.0);  // overstretched
  rig.setup();
  rig.world.set_linear_velocity(w, {0.0, 50.0});
  for (double delta : {0.0, -DT, std::nan("")}) {
    rig.rigging.advance(delta, nullptr);
    const RopeState& r = rig.state("r");
    EXPECT_FALSE(r.broken);
    EXPECT_EQ(r.tension, 0.0);
    EXPECT_TRUE(std::isfinite(r.stress));
    EXPECT_EQ(rig.world.linear_velocity(w), (Vec2{0.0, 50.0}));
  }
}

TEST(RiggingRopeTest, RopeBetweenTwoBodiesPullsBoth) {
  RopeRig rig({0.0, 0.0});
  const BodyId a = rig.weight("a", {100, 100}, 1.0);
  const BodyId b = rig.weight("b", {200, 100}, 1.0);
  rig.rope("r", {150, 100}, "b", "braid", 90.0, "a");
  rig.setup();
  rig.rigging.advance(DT, nullptr);
  // 10 px overstretch, shared by two equal masses.
  const double closing = 60.0;
  EXPECT_NEAR(rig.world.linear_velocity(a).x, closing / 2, 1e-3);
  EXPECT_NEAR(rig.world.linear_velocity(b).x, -closing / 2, 1e-3);
}

TEST(RiggingRopeTest, ReleaseBreaksEveryRopeOnTheBodyWithCapture) {
  RopeRig rig;
  const BodyId w = rig.weight("w", {200, 300}, 1.0);
  rig.weight("v", {300, 300}, 1.0);
  rig.rope("a", {200, 200}, "w", "cord", 100.0);
  rig.rope("b", {300, 200}, "v", "cord", 100.0);
  rig.setup();
  rig.run(5);
  rig.rigging.release(w);
  EXPECT_TRUE(rig.state("a").broken);
  EXPECT_EQ(rig.state("a").break_reason, "capture");
  EXPECT_FALSE(rig.state("b").broken);
  rig.run(3);
  EXPECT_NEAR(rig.state("a").burn_age, 3 * DT, 1e-9);
  EXPECT_EQ(rig.state("a").tension, 0.0);
}

// An axe body whose blade is moved across a vertical rope by hand, so the
// blade's speed is exact.
struct AxeRig : RopeRig {
  BodyId axe;
  Vec2 blade_offset;
  AxeRig() : RopeRig({0.0, 0.0}) {
    weight("w", {200, 300}, 1.0);
    rope("r", {200, 200}, "w", "thread", 100.0);  // thread: cut at 120
    part("axe", "axe", {150, 250});
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = {150, 250};
    d.part_id = "axe";
    axe = world.create_body(d);
    world.add_shape(axe, ShapeDesc::rectangle({76.0, 17.0}));
    world.set_mass(axe, 2.0);
    world.set_mask(axe, 0);
    world.set_layer(axe, 0);
    bodies.set("axe", axe);
    setup();
    blade_offset = rigging._axes.find("axe")->blade;
  }
  // Puts the blade at x (y stays 250) before the next tick.
  void blade_at(double x) { world.set_transform(axe, Vec2{x, 250.0} - blade_offset, 0.0); }
};

TEST(RiggingRopeTest, AxeDefaultBladeIsTheFarEnd) {
  AxeRig rig;
  EXPECT_EQ(rig.blade_offset, (Vec2{76.0 * 0.5 - 5.0, 0.0}));
  EXPECT_EQ(rig.rigging._axes.find("axe")->before, (Vec2{150.0 + 33.0, 250.0}));
}

TEST(RiggingRopeTest, SlowAxePassesThroughFastAxeCuts) {
  // Mass 2: a thread needs 60 px/s, 1 px a tick.
  struct Case {
    double step;  // px a tick
    bool cuts;
  };
  for (const Case c : {Case{0.9, false}, Case{1.1, true}, Case{40.0, true}}) {
    SCOPED_TRACE(c.step);
    AxeRig rig;
    double x = 180.0;
    rig.blade_at(x);
    rig.tick();
    while (x < 220.0 && !rig.state("r").broken) {
      x += c.step;
      rig.blade_at(x);
      rig.tick();
    }
    EXPECT_EQ(rig.state("r").broken, c.cuts);
    if (c.cuts) {
      EXPECT_EQ(rig.state("r").break_reason, "cut");
      EXPECT_EQ(rig.drivers.back(), (std::pair<std::string, std::string>{"w", "axe"}));
    }
  }
}

TEST(RiggingRopeTest, BladeCrossingBetweenTicksCounts) {
  // Never on the segment at either tick, crossing it in between.
  EXPECT_TRUE(RiggingRope::blade_crosses({0, 0}, {0, 100}, {0, 0}, {0, 100}, {-20, 50}, {20, 50}));
  // Passing beside its end does not.
  EXPECT_FALSE(RiggingRope::blade_crosses({0, 0}, {0, 100}, {0, 0}, {0, 100}, {-20, 120}, {20, 120}));
  // Moving along with the segment does not.
  EXPECT_FALSE(RiggingRope::blade_crosses({0, 0}, {0, 100}, {30, 0}, {30, 100}, {-10, 50}, {20, 50}));
  // A segment swinging through a still blade does.
  EXPECT_TRUE(RiggingRope::blade_crosses({0, 0}, {-50, 80}, {0, 0}, {50, 80}, {0, 60}, {0, 60}));
}

TEST(RiggingRopeTest, CordBurnsThroughAfterOneSecondAndCoolsWhenTakenAway) {
  RopeRig rig({0.0, 0.0});
  rig.weight("w", {200, 300}, 1.0);
  rig.rope("r", {200, 200}, "w", "cord", 100.0);
  PartRecord& candle = rig.part("c", "candle", {205, 268});  // flame at (205, 250), 5 px off the rope
  rig.setup();
  EXPECT_EQ(*rig.rigging._flames.find("c"), (Vec2{205, 250}));
  rig.run(59);
  EXPECT_FALSE(rig.state("r").broken);
  EXPECT_TRUE(rig.rigging.heating);
  EXPECT_TRUE(rig.rigging.has_pending_release());
  EXPECT_NEAR(rig.state("r").hot_spot.x, 200.0, 1e-6);
  rig.tick();
  EXPECT_TRUE(rig.state("r").broken);
  EXPECT_EQ(rig.state("r").break_reason, "burn");
  EXPECT_EQ(rig.drivers.back(), (std::pair<std::string, std::string>{"w", "c"}));

  // Half a second near the flame, then moved away: cools at 0.8 a second.
  RopeRig cool({0.0, 0.0});
  cool.weight("w", {200, 300}, 1.0);
  cool.rope("r", {200, 200}, "w", "cord", 100.0);
  cool.setup();
  cool.rigging.ignite_candle(candle);
  cool.run(30);
  EXPECT_NEAR(cool.state("r").heat, 0.5, 1e-9);
  cool.rigging._flames.clear();
  cool.run(30);
  EXPECT_NEAR(cool.state("r").heat, 0.5 - 0.4, 1e-9);
  EXPECT_FALSE(cool.rigging.heating);
  cool.run(60);
  EXPECT_EQ(cool.state("r").heat, 0.0);
}

TEST(RiggingRopeTest, FlameFartherThanNineUnitsDoesNotHeat) {
  RopeRig rig({0.0, 0.0});
  rig.weight("w", {200, 300}, 1.0);
  rig.rope("r", {200, 200}, "w", "thread", 100.0);
  rig.part("c", "candle", {209.5, 268});
  rig.setup();
  rig.run(60);
  EXPECT_EQ(rig.state("r").heat, 0.0);
  EXPECT_FALSE(rig.state("r").broken);
}

TEST(RiggingRopeTest, PreviewMatchesTheRunsFirstPoints) {
  RopeRig rig;
  rig.weight("w", {240, 300}, 1.0);
  rig.rope("r", {200, 200}, "w", "cord", 150.0);
  rig.setup();
  const auto preview = RiggingRope::preview(*rig.entries.find("r"), rig.entries);
  const auto now = RiggingRope::points(rig.world, rig.state("r"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(preview[i].x, now[i].x, 1e-3);
    EXPECT_NEAR(preview[i].y, now[i].y, 1e-3);
  }
  EXPECT_GT(now[1].y, (now[0].y + now[2].y) / 2);  // slack: it sags
}

}  // namespace
}  // namespace cranklet

namespace cranklet {
namespace {

// A seesaw on its axle whose left end rests on a static block; a rope from
// below the block pulls that end down, into the block.
struct StopRig : RopeRig {
  BodyId seesaw;
  explicit StopRig(bool block) : RopeRig({0.0, 0.0}) {
    PartRecord& s = part("s", "seesaw", {240, 300});
    const Vec2 at = Catalog::body_position(s);
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = at;
    d.part_id = "s";
    seesaw = world.create_body(d);
    world.add_shape(seesaw, ShapeDesc::rectangle(Catalog::footprint(s)));
    world.set_contact_monitor(seesaw, true);
    bodies.set("s", seesaw);
    BodyDef anchor_def;
    anchor_def.position = at + Catalog::axle_offset(s);
    const BodyId anchor = world.create_body(anchor_def);
    world.add_pin(anchor, seesaw, anchor_def.position);
    if (block) {
      BodyDef b;
      b.position = {190, 312};
      const BodyId stop = world.create_body(b);
      world.add_shape(stop, ShapeDesc::rectangle({20, 12}));
    }
    world.step(DT);  // the contact with the block is reported after a step
    PartRecord& r = rope("r", {190, 360}, "s", "braid", 40.0);
    r.data["hook_to"] = Json::array({-50.0, 0.0});
    setup();
  }
};

TEST(RiggingRopeTest, HingedEndOnAStaticStopIsHeldAndGetsNoImpulse) {
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    StopRig rig(block);
    const double spin = rig.world.angular_velocity(rig.seesaw);
    rig.rigging.advance(DT, nullptr);
    const RopeState& r = rig.state("r");
    if (block) {
      EXPECT_EQ(r.tension, 0.0);
      EXPECT_NEAR(rig.world.angular_velocity(rig.seesaw), spin, 1e-9);
    } else {
      EXPECT_GT(r.tension, 0.0);
      // Pulling the left end down turns the lever against the clock.
      EXPECT_LT(rig.world.angular_velocity(rig.seesaw), spin - 0.01);
    }
  }
}

}  // namespace
}  // namespace cranklet
