/*
 * Sends cargo bodies through material gates and checks when a passage changes the material, with
 * mass, inertia and surface following it. Many tests teleport a body with move_to, which also runs
 * one gate tick, so the gate judges the straight line between two poses; others step the physics.
 * A conversion needs entry by one face, exit by the other and enough room from the bars
 * throughout, and a gate serves the same cargo once. Conversions are logged as strings in
 * `events`.
 */
#include "simulation/material_gate_simulation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalog.hpp"

namespace cranklet {
namespace {

using physics::BodyId;
using physics::ShapeDesc;
using physics::Vec2;

constexpr double kCell = 48.0;

// `gates` is built from `world`, so `world` must be declared first. Without gravity the bodies
// that are stepped keep their height. `none` is the empty set of received cargo that advance
// takes.
struct GateFixture : ::testing::Test {
  physics::World world;
  MaterialGateSimulation gates{world};
  std::vector<std::string> events;
  OrderedSet none;

  GateFixture() {
    world.set_gravity({0, 0});
    gates.converted.connect([this](const std::string& cargo, const std::string& gate, const std::string& m) {
      events.push_back(cargo + " " + gate + " " + m);
    });
  }

  // A gate centred at the field point (x, y).
  void add_gate(const std::string& id, Vec2 at, const std::string& target = "stone") {
    PartRecord part = Catalog::entry(id, "material_gate", {at.x / kCell, at.y / kCell});
    part.data["settings"]["target_material"] = target;
    gates.add_gate(part);
  }

  BodyId ball(const std::string& id, Vec2 at, const std::string& material = "wood", double radius = 10.5) {
    physics::BodyDef def;
    def.type = physics::BodyType::Rigid;
    def.position = at;
    def.part_id = id;
    const BodyId body = world.create_body(def);
    world.add_shape(body, ShapeDesc::circle(radius), "Collider");
    // Mass is set to the bare density, so mass per density starts at 1 and the mass after a gate
    // equals the new material's density. This comes before register_cargo, so the cargo is
    // registered with it. The material must be known: the lookup is dereferenced unchecked.
    world.set_mass(body, SurfaceOptions::find_material(material)->density);
    gates.register_cargo(id, body, material, {ShapeDesc::circle(radius)});
    return body;
  }

  void move_to(BodyId body, Vec2 at) {
    world.set_transform(body, at, 0.0);
    gates.advance(none);
  }
};

TEST_F(GateFixture, WoodBallRollingThroughAStoneGateBecomesStone) {
  add_gate("g", {240, 240});
  const BodyId b = ball("@traveller", {160, 240});
  const double mass = world.mass(b), inertia = world.inertia(b);
  world.set_linear_velocity(b, {300, 0});
  for (int i = 0; i < 40; ++i) {
    world.step();
    gates.advance(none);
  }
  ASSERT_GT(world.position(b).x, 280);
  EXPECT_EQ(events, std::vector<std::string>{"@traveller g stone"});
  // Stone is 2.25 times as dense as wood, and inertia grows by the same ratio because the shape
  // stays the same.
  EXPECT_NEAR(world.mass(b), mass * 2.25, 1e-9);
  EXPECT_NEAR(world.inertia(b), inertia * 2.25, inertia * 1e-5);
  EXPECT_DOUBLE_EQ(world.surface(b).friction, 0.9);
  EXPECT_DOUBLE_EQ(world.surface(b).bounce, 0.015);
  EXPECT_EQ(gates.material_for("@traveller", "wood"), "stone");
  EXPECT_EQ(gates.material_for("other", "cork"), "cork");
}

TEST_F(GateFixture, ExplicitInertiaIsRescaledWithTheMass) {
  add_gate("g", {240, 240});
  const BodyId b = ball("c", {190, 240});
  world.set_inertia(b, 40.0);
  move_to(b, {240, 240});
  move_to(b, {290, 240});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(world.inertia(b), 40.0 * 2.25, 1e-4);
}

TEST_F(GateFixture, TwoGatesInOneTickConvertInTheOrderTheBodyLeftThem) {
  add_gate("b", {200, 240}, "stone");
  add_gate("a", {280, 240}, "metal");
  const BodyId b = ball("c", {150, 240});
  // One tick covers 180 units and both gates. The faces lie 32 to either side of a centre, so gate
  // b is left at 232, 82/180 of the way, and gate a at 312, 162/180. The ids run against the
  // travel, so sorting by name would fail here.
  move_to(b, {330, 240});
  EXPECT_EQ(events, (std::vector<std::string>{"c b stone", "c a metal"}));
  // Mass follows the last gate from the mass per density of the start.
  EXPECT_NEAR(world.mass(b), 1.85, 1e-9);
}

TEST_F(GateFixture, EqualFractionsConvertByTheSmallerGateId) {
  add_gate("b", {240, 240}, "stone");
  add_gate("a", {240, 240}, "metal");
  const BodyId b = ball("c", {190, 240});
  move_to(b, {290, 240});
  // Both gates are left at the same point of the path, so the id decides, although b was added
  // first.
  EXPECT_EQ(events, (std::vector<std::string>{"c a metal", "c b stone"}));
}

TEST_F(GateFixture, EnteringAndLeavingTheSameSideConvertsNothingUntilACleanPassage) {
  add_gate("g", {240, 240});
  const BodyId b = ball("c", {190, 240});
  move_to(b, {240, 240});
  move_to(b, {190, 240});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(gates.material_for("c", ""), "wood");
  // Later it goes through cleanly, from right to left as well.
  move_to(b, {300, 240});
  move_to(b, {240, 240});
  move_to(b, {180, 240});
  // The jump from 190 to 300 already crosses both faces, at 208 and 272. By the way back the gate
  // is spent, so there is one event, not two.
  EXPECT_EQ(events, std::vector<std::string>{"c g stone"});
}

TEST_F(GateFixture, BrushingABarConvertsNothing) {
  // The standard opening is 22 high each way, with 0.6 of tolerance; a ball
  // of 10.5 may stray 12.1 from the axis.
  struct Case {
    double inlet_y, inside_y, outlet_y;
    bool converts;
  };
  const Case cases[] = {
      {12.0, -12.0, 12.0, true},  // 22.5 from the axis all the way
      {12.2, 0.0, 0.0, false},    // 22.7 at the inlet
      {0.0, 12.2, 0.0, false},    // 22.7 on one tick inside
      {0.0, 0.0, -12.2, false},   // 22.7 at the outlet
  };
  add_gate("g", {240, 240});
  int n = 0;
  for (const Case& c : cases) {
    // A case needs a clean log and a cargo of its own, because a gate once passed is spent for
    // that cargo. Earlier bodies stay where they stopped and add no events.
    events.clear();
    const std::string id = "c" + std::to_string(n++);
    const BodyId b = ball(id, {190, 240 + c.inlet_y});
    move_to(b, {220, 240 + c.inlet_y});  // the inlet (x 208) is crossed at this height
    move_to(b, {240, 240 + c.inside_y});
    move_to(b, {260, 240 + c.outlet_y});
    move_to(b, {290, 240 + c.outlet_y});  // the outlet (x 272) likewise
    EXPECT_EQ(!events.empty(), c.converts) << id;
  }
}

TEST_F(GateFixture, AStarsSpikesNeedMoreRoomThanABall) {
  add_gate("g", {240, 240});
  physics::BodyDef def;
  def.type = physics::BodyType::Rigid;
  def.position = {190, 249};
  const BodyId star = world.create_body(def);
  std::vector<ShapeDesc> shapes{ShapeDesc::circle(9.5)};
  // Eight spikes, 45 degrees apart, reach 10.2 + 3.8 = 14 from the centre; the one at k = 2 points
  // straight at the nearer bar.
  for (int k = 0; k < 8; ++k) shapes.push_back(ShapeDesc::circle(3.8, Vec2{10.2, 0}.rotated(k * 3.14159265 / 4)));
  for (const auto& s : shapes) world.add_shape(star, s);
  gates.register_cargo("star", star, "wood", shapes);
  const BodyId plain = ball("ball", {190, 249});
  // 9 off the axis: a ball of 10.5 fits (19.5), the star (9 + 14 = 23) does not.
  for (BodyId b : {star, plain}) {
    move_to(b, {240, 249});
    move_to(b, {290, 249});
  }
  EXPECT_EQ(events, std::vector<std::string>{"ball g stone"});
}

TEST_F(GateFixture, PassingAGateOfTheSameMaterialSpendsItSilently) {
  add_gate("g", {240, 240}, "wood");
  const BodyId b = ball("c", {190, 240});
  move_to(b, {290, 240});
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(gates._cargo.find("c")->spent.contains("g"));
}

TEST_F(GateFixture, RecordsOfDestroyedBodiesGoAfterTheWalk) {
  add_gate("g", {240, 240});
  const BodyId gone = ball("a", {190, 240});
  const BodyId kept = ball("b", {190, 240});
  // The body of a is gone when its record comes up: the record must be dropped without keeping b
  // from converting.
  world.destroy_body(gone);
  move_to(kept, {290, 240});
  EXPECT_EQ(gates._cargo.find("a"), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"b g stone"});
}

TEST_F(GateFixture, ReceivedBodiesKeepTheirPreviousPose) {
  add_gate("g", {240, 240});
  const BodyId b = ball("c", {190, 240});
  OrderedSet received;
  received.set("c", true);
  world.set_transform(b, {290, 240}, 0);
  gates.advance(received);
  EXPECT_TRUE(events.empty());
  // The jump to 290 would have converted it. Received cargo is passed over altogether, so even its
  // remembered pose stays at 190.
  EXPECT_NEAR(gates._cargo.find("c")->previous.origin.x, 190, 1e-4);
}

TEST_F(GateFixture, TheGrilleStopsMachinesAndLetsCargoThrough) {
  physics::BodyDef def;
  def.type = physics::BodyType::Rigid;
  def.position = {170, 240};
  const BodyId lever = world.create_body(def);
  world.add_shape(lever, ShapeDesc::rectangle({20, 8}));
  gates.register_machine_body(lever);  // before any gate: it waits
  // A machine body registered early is held back; add_gate then gives it the grille's mask bit and
  // empties the waiting list.
  EXPECT_EQ(gates._pending_machines.size(), 1u);
  add_gate("g", {240, 240});
  EXPECT_TRUE(gates._pending_machines.empty());
  EXPECT_NE(world.mask(lever) & physics::layer_bit(16), 0u);

  def.position = {170, 200};
  const BodyId cargo = ball("c", {170, 240});
  (void)def;
  world.set_transform(cargo, {170, 244}, 0);
  EXPECT_EQ(world.mask(cargo) & physics::layer_bit(16), 0u);
  world.set_transform(lever, {170, 236}, 0);
  world.set_linear_velocity(lever, {200, 0});
  // Both bodies get the same speed, so what parts them at the gate is the mask bit, not how hard
  // they push.
  world.set_linear_velocity(cargo, {200, 0});
  for (int i = 0; i < 60; ++i) world.step();
  EXPECT_LT(world.position(lever).x, 240);
  EXPECT_GT(world.position(cargo).x, 280);
}

}  // namespace
}  // namespace cranklet
