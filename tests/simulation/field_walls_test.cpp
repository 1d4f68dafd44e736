/*
 * Checks that the border walls form one static body lying outside the field, and that they throw a
 * ball back in. The first test probes single points of a fresh world, the second runs the physics.
 */
#include "simulation/field_walls.hpp"

#include <gtest/gtest.h>

namespace cranklet {
namespace {

TEST(FieldWalls, FourWallsWhollyOutsideTheField) {
  physics::World world;
  const physics::BodyId walls = FieldWalls::add_to(world, {480, 768});
  EXPECT_EQ(world.type(walls), physics::BodyType::Static);
  EXPECT_EQ(world.part_id(walls), "");
  EXPECT_EQ(world.shape_count(walls), 4);
  EXPECT_DOUBLE_EQ(world.surface(walls).friction, 0.08);
  EXPECT_DOUBLE_EQ(world.surface(walls).bounce, 0.42);
  for (physics::Vec2 inside : {physics::Vec2{-20, 384}, {500, 384}, {240, -20}, {240, 788}, {-20, -30}, {500, 800}}) {
    EXPECT_EQ(world.point_query(inside).size(), 1u) << inside.x << "," << inside.y;
  }
  // The last point, 45 units left of the field, is empty although -20 hit a wall: the left wall is
  // a band whose outer edge lies between the two.
  for (physics::Vec2 field : {physics::Vec2{1, 1}, {479, 767}, {240, 384}, {-45, 384}}) {
    EXPECT_TRUE(world.point_query(field).empty()) << field.x << "," << field.y;
  }
  const auto corners = FieldWalls::border_corners({480, 768});
  EXPECT_EQ(corners[0], (physics::Vec2{6, 6}));
  EXPECT_EQ(corners[2], (physics::Vec2{474, 762}));
}

TEST(FieldWalls, ABallBouncesBackIntoTheField) {
  physics::World world;
  world.set_gravity({0, 0});
  FieldWalls::add_to(world, {480, 768});
  physics::BodyDef def;
  def.type = physics::BodyType::Rigid;
  def.position = {460, 384};
  const physics::BodyId ball = world.create_body(def);
  world.add_shape(ball, physics::ShapeDesc::circle(10));
  // The ball has no bounce of its own, so its speed back comes from the wall's 0.42: 300 * 0.42 =
  // 126, against the 100 asked for below.
  world.set_surface(ball, {0.5, 0.0});
  world.set_linear_velocity(ball, {300, 0});
  for (int i = 0; i < 30; ++i) world.step();
  EXPECT_LT(world.linear_velocity(ball).x, -100);
  EXPECT_LT(world.position(ball).x, 480);
}

}  // namespace
}  // namespace cranklet
