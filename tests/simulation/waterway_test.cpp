/*
 * Checks floating, boarding, docking and fan push by running the waterway in a real physics world,
 * without the rest of a run. A test places its boats and fans, calls setup() once and then moves
 * time on with run(). The rig holds the world and the maps that both sides work on, and the
 * waterway's callbacks and its release signal append to lists there, so events are read from those
 * lists and positions from the world. Loose balls may also be added after setup().
 */
#include "simulation/waterway.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "model/catalog.hpp"

namespace cranklet {
namespace {

using physics::BodyDef;
using physics::BodyId;
using physics::BodyType;
using physics::ShapeDesc;
using physics::World;
using geometry::Vec2;

constexpr double DT = physics::TICK;

// The waterway is declared after the world and the maps handed to it, so it is destroyed before
// them. Its callbacks capture this, so a rig has to stay where it was built.
struct WaterRig {
  World world;
  OrderedMap<PartRecord> entries;
  OrderedMap<BodyId> bodies;
  OrderedMap<BodyId> loose;
  OrderedMap<std::string> forms;
  OrderedSet gone;
  OrderedSet powered;
  Waterway waterway;
  std::vector<std::pair<std::string, std::string>> drivers;
  std::vector<std::tuple<std::string, std::string, bool>> releases;

  // Gravity points towards positive y, so in these tests a smaller y is higher up: an offset of
  // -40 from the deck is above it.
  WaterRig() {
    world.set_gravity({0.0, 980.0});
    waterway.released.connect([this](const std::string& boat, const std::string& cargo, bool bank) {
      releases.emplace_back(boat, cargo, bank);
    });
  }
  // Takes world units and stores cells, hence the division. The reference leads into entries, so
  // settings written through it before setup() are the ones the waterway is given.
  PartRecord& part(const std::string& id, const std::string& kind, Vec2 at) {
    return entries.set(id, Catalog::entry(id, kind, at / Catalog::CELL));
  }
  // A wooden boat as the run builds it: the hull at its start point.
  BodyId boat(const std::string& id, Vec2 at, double position = -70.0, const std::string& liquid = "water") {
    PartRecord& p = part(id, "boat", at);
    p.data["settings"]["boat_position"] = position;
    p.data["settings"]["liquid"] = liquid;
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = Catalog::body_position(p);
    d.part_id = id;
    const BodyId b = world.create_body(d);
    for (const Polygon& piece : Waterway::hull_shapes({1.0, 1.0})) world.add_shape(b, ShapeDesc::polygon(piece));
    // With a mass of 1 an impulse and the velocity change it causes are the same number, which the
    // fan test relies on.
    world.set_mass(b, 1.0);
    bodies.set(id, b);
    loose.set(id, b);
    return b;
  }
  // Unlike a boat, a ball is also entered in forms, which the waterway receives on each tick
  // together with loose.
  BodyId ball(const std::string& id, Vec2 at) {
    part(id, "ball", at);
    BodyDef d;
    d.type = BodyType::Rigid;
    d.position = at;
    d.part_id = id;
    const BodyId b = world.create_body(d);
    world.add_shape(b, ShapeDesc::circle(10.5));
    world.set_mass(b, 1.0);
    bodies.set(id, b);
    loose.set(id, b);
    forms.set(id, "ball");
    return b;
  }
  void setup() {
    waterway.setup(
        world, entries, bodies, [this](const std::string& a, const std::string& b) { drivers.emplace_back(a, b); },
        [this](std::string_view id) { return powered.contains(id); });
  }
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      // The waterway acts before the step, so its push is already part of this tick's velocity.
      // That is why a single run(1) is enough to measure a fan or a free fall.
      waterway.advance(loose, forms, gone);
      world.step(DT);
    }
  }
  // The lookup result is dereferenced at once, so the id must be that of a boat and setup() must
  // have run.
  BoatState& state(const std::string& id) { return *waterway._boats.find(id); }
};

TEST(WaterwayTest, HullStartsInEquilibriumInEveryLiquid) {
  // The last name is no known liquid: such a boat has to float level from its start point as well.
  for (const char* liquid : {"water", "brine", "syrup", "oil", "no such liquid"}) {
    SCOPED_TRACE(liquid);
    WaterRig rig;
    const BodyId hull = rig.boat("boat", {240, 400}, 0.0, liquid);
    const Vec2 start = rig.world.position(hull);
    rig.setup();
    rig.run(180);
    EXPECT_TRUE(rig.state("boat").afloat);
    EXPECT_NEAR(rig.world.position(hull).y, start.y, 0.2);
    EXPECT_NEAR(rig.world.position(hull).x, start.x, 0.2);
    EXPECT_NEAR(rig.world.angle(hull), 0.0, 1e-3);
  }
}

TEST(WaterwayTest, EmptyBoatNeverDocks) {
  WaterRig rig;
  const BodyId hull = rig.boat("boat", {240, 400}, 100.0);
  rig.setup();
  for (int i = 0; i < 120; ++i) {
    // The x speed is forced anew on each tick, while y keeps its value so that floating goes on
    // undisturbed. Checking after every single tick also catches a docking that would last only
    // one.
    rig.world.set_linear_velocity(hull, {60.0, rig.world.linear_velocity(hull).y});
    rig.run(1);
    EXPECT_EQ(rig.state("boat").bank, 0.0);
  }
  // The soft end wall keeps it in its tray.
  EXPECT_LT(rig.world.position(hull).x, 240.0 + 96.0 + 25.0);
  EXPECT_TRUE(rig.state("boat").afloat);
}

TEST(WaterwayTest, CargoBoardsThenDocksAndRollsOut) {
  WaterRig rig;
  const BodyId hull = rig.boat("boat", {240, 400}, 100.0);
  const Vec2 deck = rig.world.position(hull);
  const BodyId ball = rig.ball("ball", deck + Vec2{0.0, -40.0});
  rig.setup();
  // Stops at the tick of boarding, or after 60 ticks, in which case the assertion below reports
  // the missing cargo.
  for (int i = 0; i < 60 && rig.waterway.cargo_on("boat").empty(); ++i) rig.run(1);
  ASSERT_EQ(rig.waterway.cargo_on("boat"), "ball");
  EXPECT_EQ(rig.drivers.front(), (std::pair<std::string, std::string>{"ball", "boat"}));
  rig.run(30);
  EXPECT_EQ(rig.waterway.cargo_on("boat"), "ball");  // carried, centred

  // Drive it against the right end.
  bool docked = false;
  double most_tilt = 0.0;
  for (int i = 0; i < 240 && rig.releases.empty(); ++i) {
    // The push ends once the boat has docked, so the tilt and the release come from the waterway
    // and the physics alone.
    if (!docked) rig.world.set_linear_velocity(hull, {40.0, rig.world.linear_velocity(hull).y});
    rig.run(1);
    // Latched, because bank is back at 0 by the time the cargo is released and the loop ends.
    docked = docked || rig.state("boat").bank == 1.0;
    // Starts at 0 and takes the largest signed angle, so a tilt the other way would not count.
    most_tilt = std::max(most_tilt, rig.world.angle(hull));
  }
  EXPECT_TRUE(docked);
  EXPECT_GT(most_tilt, 0.4);
  ASSERT_EQ(rig.releases.size(), 1u);
  EXPECT_EQ(rig.releases[0], (std::tuple<std::string, std::string, bool>{"boat", "ball", true}));
  EXPECT_EQ(rig.state("boat").bank, 0.0);
  EXPECT_GT(rig.world.position(ball).x, rig.world.position(hull).x + 21.0);  // rolled off the near end
  rig.run(120);
  EXPECT_NEAR(rig.world.angle(hull), 0.0, 0.02);  // rights itself
}

TEST(WaterwayTest, OccupiedBoatTakesNoSecondCargo) {
  WaterRig rig;
  const BodyId hull = rig.boat("boat", {240, 400}, 0.0);
  const Vec2 deck = rig.world.position(hull);
  rig.ball("a", deck + Vec2{0.0, -40.0});
  rig.setup();
  rig.run(60);
  ASSERT_EQ(rig.waterway.cargo_on("boat"), "a");
  // Dropped only after "a" is confirmed aboard; otherwise "b" might be the first cargo.
  rig.ball("b", deck + Vec2{0.0, -90.0});
  rig.run(60);
  EXPECT_EQ(rig.waterway.cargo_on("boat"), "a");
  EXPECT_EQ(rig.state("boat").candidate, "");
  EXPECT_EQ(rig.waterway.cargo_on("nothing"), "");
}

TEST(WaterwayTest, BoatLiftedAboveTheTrayFallsFreely) {
  WaterRig rig;
  const BodyId hull = rig.boat("boat", {240, 400}, 0.0);
  rig.setup();
  // Puts the hull at y 365.5, which is 34.5 above the boat's own point. The speed is cleared next,
  // so what it has after one tick was gained in that tick.
  rig.world.set_transform(hull, {240, 400 - 22.5 - 12.0}, 0.0);
  rig.world.set_linear_velocity(hull, {0, 0});
  rig.run(1);
  EXPECT_FALSE(rig.state("boat").afloat);
  EXPECT_GT(rig.world.linear_velocity(hull).y, 980.0 * DT * 0.9);  // gravity alone
  rig.run(30);
  EXPECT_TRUE(rig.state("boat").afloat);
}

TEST(WaterwayTest, FanConeEdges) {
  struct Case {
    const char* name;
    Vec2 fan_from_sail;  // where the fan stands, relative to the sail point
    bool reverse;
    bool powered;
    double push;  // the hull's x velocity after one tick, as a share of the full push; 0 for none
  };
  const double w100 = Waterway::cone_half_width(100.0);  // 40
  // The push falls off linearly with distance: at 100 the share is 1 - 100 / 243.75, about 0.59.
  // It does not fade to nothing at the reach: at 194.5 about 0.2 is left, and at 195.5 there is
  // none.
  const Case cases[] = {
      {"inside", {-100, 0}, false, true, 1.0 - 100.0 / 243.75},
      {"just inside the side", {-100, w100 - 0.5}, false, true, 1.0 - 100.0 / 243.75},
      {"just outside the side", {-100, w100 + 0.5}, false, true, 0.0},
      {"too close", {-9.5, 0}, false, true, 0.0},
      {"just past the start", {-10.5, 0}, false, true, 1.0 - 10.5 / 243.75},
      {"just short of the reach", {-194.5, 0}, false, true, 1.0 - 194.5 / 243.75},
      {"beyond the reach", {-195.5, 0}, false, true, 0.0},
      {"behind a forward fan", {100, 0}, false, true, 0.0},
      {"in front of a reversed fan's back", {100, 0}, true, true, -(1.0 - 100.0 / 243.75)},
      {"never powered", {-100, 0}, false, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterRig rig;
    rig.world.set_gravity({0.0, 0.0});
    const BodyId hull = rig.boat("boat", {240, 700}, 0.0);
    rig.world.set_transform(hull, {240, 100}, 0.0);  // far above its tray: only the fan acts
    // Taken after the hull has been moved, since the sail point follows the hull's transform.
    // Taken earlier, the fan would stand relative to the old place.
    const Vec2 sail = rig.world.transform(hull).apply(Waterway::SAIL);
    PartRecord& fan = rig.part("fan", "fan", sail + c.fan_from_sail);
    fan.data["settings"]["rpm"] = 2;
    if (c.reverse) fan.data["settings"]["airflow"] = "reverse";
    if (c.powered) rig.powered.set("fan", true);
    rig.setup();
    rig.run(1);
    EXPECT_FALSE(rig.state("boat").afloat);
    // (less the default air drag of one step)
    EXPECT_NEAR(rig.world.linear_velocity(hull).x, c.push * 310.0 * 2 * DT, 0.005 * std::abs(c.push) * 310.0 * 2 * DT + 1e-9);
    // A driver is reported only when the fan really pushed; a push to the left counts like one to
    // the right.
    EXPECT_EQ(rig.drivers.size(), c.push != 0.0 ? 1u : 0u);
  }
}

TEST(WaterwayTest, FanOffAndNoBoatsDoNothing) {
  WaterRig rig;
  PartRecord& fan = rig.part("fan", "fan", {100, 100});
  // A fan at zero speed is left out during setup(), so it is missing from the list before the
  // first tick.
  fan.data["settings"]["rpm"] = 0;
  rig.ball("ball", {240, 100});
  rig.setup();
  EXPECT_TRUE(rig.waterway._fans.empty());
  rig.run(3);
  EXPECT_TRUE(rig.waterway._frames.empty());  // no boats: cargo is not even tracked
}

}  // namespace
}  // namespace cranklet
