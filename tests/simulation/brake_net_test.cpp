/*
 * Checks how a brake net slows bodies that fall through it. The fixture never steps the physics
 * world: a test places a body, primes the nets with its position, moves it by hand and calls
 * advance, which compares the two places and changes the velocity. The expected speeds, the sag
 * left by a hit and the count of slowed signals are then read back. Geometry that needs no world
 * is tested separately at the end.
 */
#include "simulation/brake_net.hpp"

#include <gtest/gtest.h>

#include "model/catalog.hpp"

namespace cranklet {
namespace {

using physics::BodyId;
using physics::Vec2;

struct NetFixture : ::testing::Test {
  physics::World world;
  // Built from world, so it has to be declared after it; members are created in this order and
  // destroyed in reverse.
  BrakeNet nets{world};
  OrderedMap<BodyId> loose;
  OrderedSet none;
  int slowed = 0;

  NetFixture() {
    // Without gravity, a change of velocity can only come from the net.
    world.set_gravity({0, 0});
    nets.slowed.connect([this](const std::string&, const std::string&) { ++slowed; });
  }

  // A net of width 128 centred at (240, 240), turned by `angle`.
  void add_net(double damping, double angle = 0.0) {
    PartRecord part = Catalog::entry("net", "brake_net", {5, 5}, angle);
    part.data["settings"]["damping"] = damping;
    nets.register_net(part, physics::Transform{Catalog::position(part), Catalog::angle_radians(part)},
                      Catalog::footprint(part).x);
  }

  BodyId body(const std::string& id, Vec2 at, double mass) {
    physics::BodyDef def;
    def.type = physics::BodyType::Rigid;
    def.position = at;
    const BodyId b = world.create_body(def);
    world.add_shape(b, physics::ShapeDesc::circle(5));
    world.set_mass(b, mass);
    loose.set(id, b);
    return b;
  }

  // Moves the body from `from` to `to` in one tick at velocity v.
  void pass(BodyId b, Vec2 from, Vec2 to, Vec2 v, double delta = 1.0 / 60) {
    world.set_transform(b, from, 0);
    // Has to come between the two placements: it records the starting point that advance measures
    // the crossing from.
    nets.prime(loose);
    world.set_transform(b, to, 0);
    world.set_linear_velocity(b, v);
    nets.advance(loose, none, delta);
  }
};

TEST_F(NetFixture, DampingFiveTakesItsShareOfTheDownwardSpeedByWeight) {
  add_net(5);
  struct Case {
    double mass;
    double kept;  // share of the downward speed left
  };
  // Masses 1.0 and 1.8 lose the same 0.72 of the speed, so 300 becomes 84. At 7.2, four times 1.8,
  // the loss is half that, 0.36, and 192 is left. The sideways 30 is untouched.
  for (const Case c : {Case{1.0, 0.28}, Case{1.8, 0.28}, Case{7.2, 0.64}}) {
    loose.clear();
    const BodyId b = body("c", {240, 230}, c.mass);
    pass(b, {240, 230}, {240, 250}, {30, 300});
    EXPECT_NEAR(world.linear_velocity(b).y, 300 * c.kept, 1e-3) << c.mass;
    EXPECT_NEAR(world.linear_velocity(b).x, 30, 1e-3) << c.mass;
  }
  EXPECT_EQ(slowed, 3);
}

TEST_F(NetFixture, UpwardOrBesideTheSpanCostsNothing) {
  add_net(5);
  const BodyId b = body("c", {240, 250}, 1.0);
  pass(b, {240, 250}, {240, 230}, {0, -300});  // up through it
  EXPECT_NEAR(world.linear_velocity(b).y, -300, 1e-3);
  // The circle has radius 5, so even its near edge is 65 from the centre.
  pass(b, {240 + 70, 230}, {240 + 70, 250}, {0, 300});  // beyond the half span of 58
  EXPECT_NEAR(world.linear_velocity(b).y, 300, 1e-3);
  EXPECT_EQ(slowed, 0);
}

TEST_F(NetFixture, ATurnedNetBrakesAlongItsOwnDown) {
  add_net(5, 90.0);  // down now points to -x
  const BodyId b = body("c", {250, 240}, 1.0);
  pass(b, {250, 240}, {230, 240}, {-300, 0});
  // The same share as in the upright case: 300 * 0.28 = 84, now along -x.
  EXPECT_NEAR(world.linear_velocity(b).x, -84, 1e-3);
}

TEST_F(NetFixture, AHitSagsTheNetWhichRelaxes) {
  add_net(3);
  const BodyId b = body("c", {240, 230}, 1.0);
  pass(b, {240, 230}, {240, 250}, {0, 500});
  EXPECT_NEAR(nets.compression("net"), 9.0, 1e-9);
  // The body has not moved since the last call, so the net is not hit again and only relaxes, by
  // 4.1 in 0.1 s. At that rate a full second would take off 41, more than the 4.9 left, so the
  // next result stops at exactly 0.
  nets.advance(loose, none, 0.1);
  EXPECT_NEAR(nets.compression("net"), 9.0 - 4.1, 1e-9);
  nets.advance(loose, none, 1.0);
  EXPECT_EQ(nets.compression("net"), 0.0);
  pass(b, {240, 230}, {240, 250}, {0, 40});  // a slow touch
  // Speed 40 still gives 5.0 while 500 gave only 9.0, so the sag grows far more slowly than the
  // speed.
  EXPECT_NEAR(nets.compression("net"), 5.0, 1e-9);
  EXPECT_EQ(nets.compression("unknown"), 0.0);
}

TEST_F(NetFixture, ReceivedFrozenAndUnmovedBodiesAreSkipped) {
  add_net(5);
  const BodyId b = body("c", {240, 230}, 1.0);
  OrderedSet received;
  // The body makes a downward move that would cross the net, but its id is listed as received and
  // it was never primed, so its speed must stay at 300.
  received.set("c", true);
  world.set_transform(b, {240, 250}, 0);
  world.set_linear_velocity(b, {0, 300});
  nets.advance(loose, received, 1.0 / 60);
  EXPECT_NEAR(world.linear_velocity(b).y, 300, 1e-3);
  EXPECT_EQ(slowed, 0);
}

TEST(BrakeNetShape, CurveAndSpan) {
  EXPECT_DOUBLE_EQ(BrakeNet::half_span(128), 58);
  // Half of 128 is 64, and 6 comes off to give 58. The same cut from a width of 20 would leave 4,
  // yet 8 is expected, so short nets keep a wider span.
  EXPECT_DOUBLE_EQ(BrakeNet::half_span(20), 8);
  // The curve hangs by the full sag in the middle and is 0 at the end of the span and beyond it,
  // never negative.
  EXPECT_DOUBLE_EQ(BrakeNet::curve_y(0, 58, BrakeNet::REST_SAG), 6);
  EXPECT_DOUBLE_EQ(BrakeNet::curve_y(58, 58, 6), 0);
  EXPECT_DOUBLE_EQ(BrakeNet::curve_y(90, 58, 6), 0);
  EXPECT_DOUBLE_EQ(BrakeNet::lower_edge_drop(0), 1);
  EXPECT_DOUBLE_EQ(BrakeNet::lower_edge_drop(0.5), 11);
}

}  // namespace
}  // namespace cranklet
