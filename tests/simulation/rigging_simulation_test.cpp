/*
 * Builds real bodies in a physics world, hands them to the rigging and ticks both, then reads back
 * angles, positions, masses and layers to check balances, springs and cradles. The shared rig
 * passes contact events from the world to the rigging, which turns them into pairs of a driven
 * part and its driver on its next advance. Balance tests supply the beam themselves and receive
 * the two cups; spring tests start from a part record and look up the cap that was made for it.
 * Expected distances are in field units with y pointing down, so a larger y is lower.
 */
#include "simulation/rigging_simulation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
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

struct RigRig {
  World world;
  RiggingSimulation rigging;
  std::vector<std::pair<std::string, std::string>> drivers;

  // The contact callback captures this, so a rig must stay where it was constructed and not be
  // copied or moved.
  RigRig() {
    world.set_gravity({0.0, 980.0});
    world.on_contact_entered([this](BodyId self, BodyId other) { rigging.lever_contact(self, other); });
    rigging.bind(world);
  }
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      // Advancing before the step means the rigging works on contacts left by the previous step; a
      // touch in the last step of a run is not credited in that run.
      rigging.advance(DT, [&](const std::string& a, const std::string& b) { drivers.emplace_back(a, b); });
      world.step(DT);
    }
  }
  // A balance's beam body, as the run builds it (no shape of its own).
  BodyId beam(const PartRecord& part, double mass = 1.0) {
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = Catalog::body_position(part);
    d.part_id = part.id();
    const BodyId b = world.create_body(d);
    world.set_mass(b, mass);
    return b;
  }
  // Collides with layer 1 only unless the rigging changes it, and carries no part id, so a box
  // cannot be recognised by name in the drivers.
  BodyId box(Vec2 at, Vec2 size, double mass, std::uint32_t layer = physics::layer_bit(1)) {
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = at;
    d.layer = layer;
    d.mask = physics::layer_bit(1);
    const BodyId b = world.create_body(d);
    world.add_shape(b, ShapeDesc::rectangle(size));
    world.set_mass(b, mass);
    return b;
  }
};

PartRecord placed(const std::string& id, const std::string& kind, Vec2 at) {
  // Catalog::entry takes its position in cells, so field units are divided by the cell size first.
  return Catalog::entry(id, kind, at / Catalog::CELL);
}

TEST(RiggingSimulationTest, LevelBalanceStaysLevelWithCupsUprightBelowTheArms) {
  RigRig rig;
  const PartRecord part = placed("bal", "balance_scale", {240, 300});
  const BodyId beam = rig.beam(part);
  const auto cups = rig.rigging.add_balance(part, beam, RiggingDefinition::BALANCE_SIZE);
  ASSERT_TRUE(cups[0] && cups[1]);
  EXPECT_EQ(rig.rigging.balance_cups.find("bal")->at(0), cups[0]);
  rig.run(180);
  EXPECT_NEAR(rig.world.angle(beam), 0.0, 1e-3);
  const Vec2 pivot = Catalog::body_position(part);
  for (int side = 0; side < 2; ++side) {
    const Vec2 at = rig.world.position(cups[side]);
    EXPECT_NEAR(at.x, pivot.x + (side ? 66.0 : -66.0), 0.5);
    EXPECT_NEAR(at.y, pivot.y + 42.0, 0.5);
    EXPECT_NEAR(rig.world.angle(cups[side]), 0.0, 1e-2);
    EXPECT_EQ(rig.world.part_id(cups[side]), "bal");
  }
}

TEST(RiggingSimulationTest, LoadInOneCupTiltsTheBeamOntoItsStop) {
  RigRig rig;
  const PartRecord part = placed("bal", "balance_scale", {240, 300});
  const BodyId beam = rig.beam(part);
  const auto cups = rig.rigging.add_balance(part, beam, RiggingDefinition::BALANCE_SIZE);
  const Vec2 left = rig.world.position(cups[0]);
  // The load weighs 2.0 against 0.48 for a cup at this scale, and starts 8 above the centre of the
  // left one.
  rig.box(left + Vec2{0.0, -8.0}, {14, 10}, 2.0);
  rig.run(240);
  // Left side down turns the beam against the clock: the stop at 42 / 30
  // holds it at about atan(30 - 5 - 4) / 42.
  const double tilt = rig.world.angle(beam);
  // A slope of 21 / 42 is an angle of about 0.46 rad, so these bounds accept the stop's position
  // with some play and reject both a level beam and one that swung past.
  EXPECT_LT(tilt, -0.3);
  EXPECT_GT(tilt, -0.6);
  EXPECT_NEAR(rig.world.angle(cups[0]), 0.0, 0.2);  // hangs, give or take its load
  // With arms of 66 and a tilt of 0.46 the cups differ by about 2 x 66 x sin(0.46) = 59 in height;
  // 40 leaves room for sway.
  EXPECT_GT(rig.world.position(cups[0]).y, rig.world.position(cups[1]).y + 40.0);
}

TEST(RiggingSimulationTest, DoubleScaleBalanceHasCupsFourTimesHeavierAndEverythingTwiceAsFar) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    RigRig rig;
    const PartRecord part = placed("bal", "balance_scale", {240, 300});
    const BodyId beam = rig.beam(part);
    const auto cups = rig.rigging.add_balance(part, beam, RiggingDefinition::BALANCE_SIZE * scale);
    // Mass follows area: twice the size gives 0.48 x 4 = 1.92.
    EXPECT_NEAR(rig.world.mass(cups[0]), 0.48 * scale * scale, 1e-9);
    const Vec2 pivot = rig.world.position(beam);
    EXPECT_NEAR(rig.world.position(cups[1]).x - pivot.x, 66.0 * scale, 1e-3);
    EXPECT_NEAR(rig.world.position(cups[1]).y - pivot.y, 42.0 * scale, 1e-3);
    EXPECT_NEAR(rig.world.local_center_of_mass(beam).y, 6.0 * scale, 1e-3);
    // The stops: a disc of 5 x scale at (42, 30) x scale from the pivot.
    const auto built = rig.rigging.built();
    // The test relies on the order in which parts are built, since the stops are picked by index
    // 1.
    ASSERT_EQ(built.size(), 4u);  // axle, stops, two cups
    const BodyId stops = built[1];
    EXPECT_EQ(rig.world.layer(stops), physics::layer_bit(13));
    // The two probes bracket the edge of the disc: at scale 2 its centre lies at (84, 60) with
    // radius 10, and the probes sit 9 and 11 to the right of it.
    EXPECT_FALSE(rig.world.point_query(pivot + Vec2{42.0, 30.0} * scale + Vec2{4.5 * scale, 0}).empty());
    EXPECT_TRUE(rig.world.point_query(pivot + Vec2{42.0, 30.0} * scale + Vec2{5.5 * scale, 0}).empty());
  }
}

struct SpringRig : RigRig {
  PartRecord part = placed("spr", "spring", {240, 500});
  const SpringState* spring = nullptr;
  SpringRig() {
    // The power has to be in the record before add_spring, which carries it into the spring's
    // state.
    part.data["settings"]["power"] = 3;
    rigging.add_spring(part);
    // Points into the rigging's own table; the tests on this rig add no further spring after it is
    // taken.
    spring = rigging._springs.find("spr");
  }
};

TEST(RiggingSimulationTest, SpringCapRestsOnTopAndTravelIsCappedAtItsLimit) {
  SpringRig rig;
  ASSERT_NE(rig.spring, nullptr);
  EXPECT_EQ(rig.spring->power, 3);
  EXPECT_NEAR(rig.world.position(rig.spring->cap).x, 240.0, 1e-3);
  EXPECT_NEAR(rig.world.position(rig.spring->cap).y, 500.0 - 13.0, 1e-3);
  EXPECT_EQ(rig.rigging.spring_travel("spr"), 0.0);
  // An unknown id reads as no travel instead of failing.
  EXPECT_EQ(rig.rigging.spring_travel("nothing"), 0.0);
  EXPECT_EQ(rig.rigging.spring_of_cap(rig.spring->cap), "spr");
  double most = 0.0;
  for (int i = 0; i < 120; ++i) {
    // A fresh downward push each tick drives the cap against its limit; the largest travel is kept
    // because the cap may bounce between pushes.
    rig.world.apply_central_impulse(rig.spring->cap, {0.0, 400.0});
    rig.run(1);
    most = std::max(most, rig.rigging.spring_travel("spr"));
  }
  // The lower bound shows that the pushes really moved the cap, without which the upper bound
  // would prove nothing.
  EXPECT_GT(most, 10.0);
  EXPECT_LE(most, RiggingDefinition::SPRING_TRAVEL + 0.3);
  // Let go: the cap springs back to its rest point.
  rig.run(240);
  EXPECT_NEAR(rig.rigging.spring_travel("spr"), 0.0, 0.3);
}

TEST(RiggingSimulationTest, CargoPassesThroughTheCapSeesawsDoNot) {
  SpringRig rig;
  const BodyId cargo = rig.box({220, 460}, {12, 12}, 1.0);
  const BodyId lever = rig.box({260, 460}, {30, 8}, 1.0);
  // Registering the body is what makes the cap hold it; otherwise it is made just like the cargo.
  // The cargo spans 214 to 226 and the lever 245 to 275, so they do not touch on the way down.
  rig.rigging.add_lever(lever);
  rig.run(40);
  EXPECT_GT(rig.world.position(cargo).y, 520.0);       // fell straight through
  EXPECT_LT(rig.world.position(lever).y, 500.0 - 13);  // held up by the cap
  EXPECT_GT(rig.rigging.spring_travel("spr"), 0.0);
}

TEST(RiggingSimulationTest, SeesawTouchingTwoSpringsCreditsBoth) {
  RigRig rig;
  PartRecord a = placed("a", "spring", {200, 500});
  PartRecord b = placed("b", "spring", {280, 500});
  rig.rigging.add_spring(a);
  rig.rigging.add_spring(b);
  // Made by hand instead of with box(), because the credits are looked up under the part id
  // "lever". At 116 wide it spans 182 to 298 and so covers both springs, at 200 and 280.
  BodyDef d;
  d.type = BodyType::Rigid;
  d.position = {240, 470};
  d.part_id = "lever";
  const BodyId lever = rig.world.create_body(d);
  rig.world.add_shape(lever, ShapeDesc::rectangle({116, 12}));
  rig.rigging.add_lever(lever);
  rig.run(30);
  auto credited = [&](const std::string& spring) {
    for (const auto& [driven, driver] : rig.drivers) {
      if (driven == "lever" && driver == spring) return true;
    }
    return false;
  };
  EXPECT_TRUE(credited("a"));
  EXPECT_TRUE(credited("b"));
  EXPECT_TRUE(rig.rigging._spring_contacts.empty());  // forgotten after each tick
}

TEST(RiggingSimulationTest, CradleGetsItsThreeRegions) {
  World world;
  BodyDef d;
  const BodyId body = world.create_body(d);
  RiggingSimulation::add_cradle(world, body, RiggingDefinition::CRADLE_SIZE);
  // An exact count, so a region added to or dropped from the cradle fails here.
  EXPECT_EQ(world.shape_count(body), 3);
}

}  // namespace
}  // namespace cranklet
