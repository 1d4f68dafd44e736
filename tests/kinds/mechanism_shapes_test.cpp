/*
 * Checks the fixed geometry and catalog rows that several mechanisms supply. The shape test holds
 * their outlines to what the physics engine accepts, convex pieces with a limited number of
 * vertices. The second test reads names, defaults and accepted setting values through the rows, so
 * a changed default or choice list is noticed here.
 */
#include <gtest/gtest.h>

#include "kinds/brake_net_shapes.hpp"
#include "kinds/cargo_dispenser_shapes.hpp"
#include "kinds/material_gate_definition.hpp"
#include "kinds/rigging_definition.hpp"
#include "kinds/waterway_shapes.hpp"

namespace cranklet {
namespace {

using geometry::Vec2;

TEST(MechanismShapes, HousingAndHullAreConvexPiecesTheEngineTakes) {
  const auto housing = CargoDispenserShapes::housing_shapes();
  ASSERT_EQ(housing.size(), 4u);
  for (const auto& piece : housing) {
    EXPECT_TRUE(geometry::is_convex(piece));
    EXPECT_LE(piece.size(), geometry::MAX_PIECE_VERTICES);
    for (auto p : piece) {
      // The housing is centred on the origin, so half of SIZE bounds it on both sides.
      EXPECT_LE(std::abs(p.x), CargoDispenserShapes::SIZE.x / 2);
      EXPECT_LE(std::abs(p.y), CargoDispenserShapes::SIZE.y / 2);
    }
  }
  const auto hull = WaterwayShapes::hull_shapes({1.5, 1.5});
  ASSERT_EQ(hull.size(), 3u);
  EXPECT_EQ(hull[0][0], (Vec2{-24, 7.5}));
  // Piece 2 is piece 1 mirrored left to right, point by point. Mirroring without reordering
  // reverses the winding, so is_convex has to accept both directions.
  for (std::size_t i = 0; i < hull[1].size(); ++i) EXPECT_EQ(hull[2][i], (Vec2{-hull[1][i].x, hull[1][i].y}));
  for (const auto& piece : hull) EXPECT_TRUE(geometry::is_convex(piece));
  for (const auto& piece : RiggingDefinition::cup_regions(1.3)) EXPECT_TRUE(geometry::is_convex(piece));
  for (const auto& piece : RiggingDefinition::regions("ball_cradle", {52, 20})) EXPECT_TRUE(geometry::is_convex(piece));
}

TEST(MechanismShapes, RowsOwnedByTheMechanisms) {
  const auto& dispenser = CargoDispenserShapes::catalog_entry();
  EXPECT_EQ(dispenser.kind, "cargo_dispenser");
  EXPECT_EQ(dispenser.points, 16);
  EXPECT_EQ(dispenser.unlock_after_level, 17);
  EXPECT_TRUE(dispenser.electrical);
  EXPECT_FALSE(dispenser.surface_modifier);
  EXPECT_EQ(dispenser.setting("form")->label, "Форма груза");
  EXPECT_EQ(dispenser.setting("material")->choices.size(), 9u);

  const auto& net = BrakeNetShapes::base();
  EXPECT_EQ(net.kind, BrakeNetShapes::ID);
  // The default is the number 3, yet the text "3" is refused below: settings are checked by type
  // as well as by range.
  EXPECT_EQ(net.setting("damping")->value, 3);
  EXPECT_TRUE(net.setting("damping")->accepts(5));
  EXPECT_FALSE(net.setting("damping")->accepts(6));
  EXPECT_FALSE(net.setting("damping")->accepts("3"));

  const auto& gate = MaterialGateDefinition::catalog_entry();
  EXPECT_EQ(gate.setting(MaterialGateDefinition::TARGET)->value, "stone");
  EXPECT_TRUE(gate.setting("target_material")->accepts("natural_rubber"));
  EXPECT_FALSE(gate.setting("target_material")->accepts("lava"));

  const auto& rigged = RiggingDefinition::parts();
  ASSERT_EQ(rigged.size(), 3u);
  EXPECT_EQ(rigged[0].kind, "bowling_ball");
  EXPECT_EQ(rigged[2].name_en, "Pan balance");
  // With equal arguments a bowling ball gets a scale of its own, while "ball" gets the third
  // argument back.
  EXPECT_EQ(RiggingDefinition::form_scale("bowling_ball", {42, 42}, 9), 2.0);
  EXPECT_EQ(RiggingDefinition::form_scale("ball", {42, 42}, 9), 9.0);
}

}  // namespace
}  // namespace cranklet
