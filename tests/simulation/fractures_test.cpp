#include "simulation/fractures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cranklet {
namespace {

using physics::BodyId;
using physics::ShapeDesc;
using physics::Vec2;

struct FractureFixture : ::testing::Test {
  physics::World world;
  Fractures fractures{world};
  std::vector<std::string> events;

  FractureFixture() {
    world.set_gravity({0, 0});
    fractures.fractured.connect([this](const std::string& id, const std::string& striker) {
      events.push_back(id + " by " + striker);
    });
  }

  // A static slab with its top face at y = 300.
  BodyId slab(const std::string& id, const std::string& material) {
    physics::BodyDef def;
    def.position = {240, 310};
    def.part_id = id;
    const BodyId b = world.create_body(def);
    world.add_shape(b, ShapeDesc::rectangle({200, 20}));
    fractures.register_body(id, b);
    fractures.set_material(id, material);
    return b;
  }

  // A ball of radius 10 whose bottom is 3 units above the slab.
  BodyId ball(const std::string& id, const std::string& material, double speed) {
    physics::BodyDef def;
    def.type = physics::BodyType::Rigid;
    def.position = {240, 287};
    def.part_id = id;
    const BodyId b = world.create_body(def);
    world.add_shape(b, ShapeDesc::circle(10));
    world.set_contact_monitor(b, true);
    world.set_linear_velocity(b, {50, speed});
    fractures.register_body(id, b);
    fractures.set_material(id, material);
    return b;
  }
};

TEST_F(FractureFixture, AGlassRampHoldsAt359AndBreaksAt360) {
  slab("ramp", "glass");
  const BodyId slow = ball("a", "wood", 359);
  fractures.advance(1.0 / 60);
  EXPECT_TRUE(events.empty());
  EXPECT_NEAR(world.linear_velocity(slow).y, 359, 1e-3);
  world.destroy_body(slow);
  ball("b", "wood", 360);
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"ramp by b"});
}

TEST_F(FractureFixture, TheCargoBreaksThroughSlowedBy37PercentOfTheImpact) {
  slab("ramp", "glass");
  const BodyId b = ball("c", "wood", 360);
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"ramp by c"});
  EXPECT_TRUE(fractures.broken.contains("ramp"));
  EXPECT_FALSE(fractures.is_fragile("ramp"));
  EXPECT_NEAR(world.linear_velocity(b).y, 360 * (1 - 0.37), 1e-3);
  EXPECT_NEAR(world.linear_velocity(b).x, 50, 1e-3);
  ASSERT_EQ(fractures.effects.size(), 1u);
  const FractureEffect& e = fractures.effects[0];
  EXPECT_EQ(e.material, "glass");
  EXPECT_NEAR(e.normal.y, 1.0, 1e-6);  // seen from the ramp, toward the ball's side it was struck from
  EXPECT_NEAR(e.velocity.y, 360, 1e-3);
  EXPECT_NEAR(e.at.y, 300, 0.6);
}

TEST_F(FractureFixture, AGlassBallDroppedOnStoneBreaksAndEffectsFade) {
  slab("floor", "stone");
  const BodyId b = ball("@traveller", "glass", 400);
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"@traveller by floor"});
  ASSERT_EQ(fractures.effects.size(), 1u);
  EXPECT_NEAR(fractures.effects[0].normal.y, -1.0, 1e-6);
  EXPECT_NEAR(world.linear_velocity(b).y, 400, 1e-3);  // the broken body is the run's to disable
  // A broken body is not struck again.
  fractures.advance(0.2);
  EXPECT_EQ(events.size(), 1u);
  ASSERT_EQ(fractures.effects.size(), 1u);
  fractures.advance(0.27);
  EXPECT_TRUE(fractures.effects.empty());  // 0.46 s after the impact
}

TEST_F(FractureFixture, AStrikerWithoutAPartIsNamedEmpty) {
  physics::BodyDef def;
  def.position = {240, 310};
  const BodyId walls = world.create_body(def);
  world.add_shape(walls, ShapeDesc::rectangle({200, 20}));
  ball("c", "ceramic", 520);
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"c by "});
  (void)walls;
}

TEST_F(FractureFixture, MaterialChangesDecideFragility) {
  slab("s", "stone");
  const BodyId b = ball("c", "ceramic", 600);
  EXPECT_TRUE(fractures.is_fragile("c"));
  fractures.set_material("c", "wood");  // a gate made it wood
  EXPECT_FALSE(fractures.is_fragile("c"));
  fractures.advance(1.0 / 60);
  EXPECT_TRUE(events.empty());
  // Nothing fragile left: predictions are forgotten.
  EXPECT_TRUE(fractures._incoming.empty());
  (void)b;
}

TEST_F(FractureFixture, BreakingInsideTheWalkLeavesTheWalkWhole) {
  slab("floor", "stone");
  ball("a", "glass", 400);
  // The run disables broken bodies from its listener; here the listener also
  // drops every moving body it knows, which must not upset the walk.
  fractures.fractured.connect([this](const std::string&, const std::string&) { fractures._moving.clear(); });
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"a by floor"});
}

TEST_F(FractureFixture, ContactsUseThePreviousTicksPrediction) {
  slab("ramp", "glass");
  // Resting on the ramp already, moving slowly now, but last tick it came in fast.
  physics::BodyDef def;
  def.type = physics::BodyType::Rigid;
  def.position = {240, 290};
  def.part_id = "c";
  const BodyId b = world.create_body(def);
  world.add_shape(b, ShapeDesc::circle(10));
  world.set_contact_monitor(b, true);
  fractures.register_body("c", b);
  world.step();  // the contact now exists
  ASSERT_FALSE(world.contacts(b).empty());
  fractures._incoming.set("c", Vec2{0, 420});
  world.set_linear_velocity(b, {0, 1});
  fractures.advance(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"ramp by c"});
}

}  // namespace
}  // namespace cranklet
