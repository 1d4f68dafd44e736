#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "build_fixture.hpp"
#include "game/build/build_placement.hpp"
#include "model/level_data.hpp"
#include "model/overlap.hpp"

namespace cranklet {
namespace {

using build_testing::cell_x;
using build_testing::cell_y;
using build_testing::cells;
using build_testing::part;
using geometry::Vec2;

TEST(BuildPlacementNearest, DropsLandOnTheNearestFreeGridSpot) {
  const PartRecord a = part("a", "cube", 5, 8);
  const double up = 8 - 7 * BuildPlacement::GRID;  // 21 units: the first row clear of a 20-unit cube
  struct Case {
    const char* name;
    PartRecord item;
    Vec2 target;
    std::vector<PartRecord> layout;
    double x, y;
  } cases[] = {
      // On a free spot: rounded to the grid, halves away from zero, at once.
      {"free drop", part("n", "cube", 1, 1), {2.03, 3.0 + 1.5 * BuildPlacement::GRID}, {a}, 2.0,
       3.0 + 2 * BuildPlacement::GRID},
      // Onto a cube: four spots 7 steps away tie; the top-most wins.
      {"tie to the top", part("n", "cube", 1, 1), {5, 8}, {a}, 5, up},
      // With the top one taken too, the row's left-most of the rest wins.
      {"tie to the left", part("n", "cube", 1, 1), {5, 8}, {a, part("b", "cube", 5, up)},
       5 - 7 * BuildPlacement::GRID, 8},
      // Contact up to 1.5 units is no overlap: 18.5 units from a cube off the grid.
      {"1.5 units of contact", part("n", "cube", 1, 1), {cells(239.5), 8},
       {part("a", "cube", cells(239.5), 8)}, cells(258), 8},
      // Sensors and ropes are never blocked, nor do they block.
      {"a fan on a cube", part("n", "fan", 1, 1), {5, 8}, {a}, 5, 8},
      {"a cube on a gate", part("n", "cube", 1, 1), {5, 8}, {part("g", "gate", 5, 8)}, 5, 8},
      // The item itself in the layout is no obstacle.
      {"itself", part("a", "cube", 1, 1), {5, 8}, {a}, 5, 8},
  };
  for (const Case& c : cases) {
    PartRecord item = c.item;
    item.data["settings"]["marker"] = "kept";
    const auto placed = BuildPlacement::nearest(item, c.target, c.layout);
    ASSERT_TRUE(placed) << c.name;
    EXPECT_DOUBLE_EQ(cell_x(*placed), c.x) << c.name;
    EXPECT_DOUBLE_EQ(cell_y(*placed), c.y) << c.name;
    PartRecord moved_back = *placed;
    moved_back.data["x"] = item.data["x"];
    moved_back.data["y"] = item.data["y"];
    EXPECT_EQ(moved_back.data, item.data) << c.name << ": only x and y change";
    for (const PartRecord& other : c.layout) {
      if (other.id() != item.id() && Catalog::solid(other.kind()) && Catalog::solid(item.kind())) {
        EXPECT_FALSE(PartOverlap::intersects(*placed, other)) << c.name;
      }
    }
  }
}

TEST(BuildPlacementNearest, AFullFieldOrATargetThatIsNoNumberGivesNothing) {
  // A 48 x 48 field under nine cubes 14 units apart: no spot is clear.
  std::vector<PartRecord> full;
  for (double x : {10.0, 24.0, 38.0})
    for (double y : {10.0, 24.0, 38.0})
      full.push_back(part("c" + std::to_string(full.size()), "cube", cells(x), cells(y)));
  EXPECT_FALSE(BuildPlacement::nearest(part("n", "cube", 0, 0), {1, 1}, full, {48, 48}));
  // Twice as wide, the free half takes it, clear of the cubes.
  const auto beside = BuildPlacement::nearest(part("n", "cube", 0, 0), {1, 1}, full, {96, 48});
  ASSERT_TRUE(beside);
  EXPECT_GE(build_testing::units(cell_x(*beside)), 38 + 18.5);
  EXPECT_TRUE(Catalog::in_field(*beside, 0.1, {96, 48}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(BuildPlacement::nearest(part("n", "cube", 0, 0), {nan, 3}, {}));
  EXPECT_FALSE(BuildPlacement::nearest(part("n", "cube", 0, 0), {3, 3}, {}, {INFINITY, 768}));
}

TEST(BuildPlacementRopes, APartARopeHangsOnKeepsTheHooksTwentyUnitsApart) {
  PartRecord weight = part("w", "weight", 5, 8);
  PartRecord rope = part("r", "rope", 5, 4);
  rope.data["attach"] = "w";
  rope.data.erase("length");
  const std::vector<PartRecord> layout{weight, rope};
  ASSERT_EQ(LevelData::rope_issue(rope, layout), "");

  // Dropped onto the rope's own hook: pushed to a spot where the rope holds.
  const auto placed = BuildPlacement::nearest(weight, {5, 4}, layout);
  ASSERT_TRUE(placed);
  EXPECT_EQ(LevelData::rope_issue(rope, std::vector<PartRecord>{*placed, rope}), "");
  EXPECT_FALSE(cell_x(*placed) == 5 && cell_y(*placed) == 4);

  const auto check = BuildPlacement::edit_check(weight, layout);
  PartRecord close = weight, far = weight;
  close.data["y"] = 4.2;  // under 20 units below the hook
  far.data["y"] = 6.0;
  EXPECT_FALSE(check(close));
  EXPECT_TRUE(check(far));
  // The rope itself: never blocked by solid parts, but its own rules hold.
  const auto rope_check = BuildPlacement::edit_check(rope, layout);
  PartRecord over = rope;
  over.data["y"] = 8.0;  // onto the weight: hooks too close
  EXPECT_FALSE(rope_check(over));
  PartRecord beside = rope;
  beside.data["x"] = 3.0;
  EXPECT_TRUE(rope_check(beside));
}

TEST(BuildPlacementEditCheck, RefusesOverlapsAndTheFieldsEdgeInThatOrder) {
  const PartRecord a = part("a", "cube", 5, 8), b = part("b", "cube", 6, 8);
  const auto check = BuildPlacement::edit_check(a, {a, b});
  PartRecord copy = a;
  EXPECT_TRUE(check(copy));
  copy.data["x"] = 5.8;  // into b
  EXPECT_FALSE(check(copy));
  copy.data["x"] = 0.1;  // past the left edge
  EXPECT_FALSE(check(copy));
  copy.data["x"] = 5.0;
  copy.data["angle"] = 45.0;
  EXPECT_TRUE(check(copy));
  // A fan (a sensor) stands over a cube.
  const PartRecord fan = part("f", "fan", 4, 8);
  PartRecord on_cube = fan;
  on_cube.data["x"] = 5.0;
  EXPECT_TRUE(BuildPlacement::edit_check(fan, {a, fan})(on_cube));
}

TEST(BuildPlacementHit, TapsPickTheNearestOutlineWithinTheTolerance) {
  using build_testing::units;
  const PartRecord boat = part("boat", "boat", 5, 8);
  const PartRecord start = part("start", "start", 2, 2), finish = part("finish", "finish", 8, 14);
  const PartRecord low = part("low", "cube", 3, 12), high = part("high", "cube", 3, 12);
  // A point on the boat's tray far from its hull and sail (the hull sits at
  // its start offset, on one side of the tray).
  const Vec2 hull = Catalog::body_position(boat);
  const Vec2 tray_point{units(5) + (hull.x < units(5) ? 80 : -80), units(8) + 10};
  PartRecord ramp = part("ramp", "ramp", cells(tray_point.x), cells(tray_point.y + 2 + 7));
  struct Case {
    const char* name;
    std::vector<PartRecord> items;
    Vec2 point;
    double tolerance;
    bool ropes;
    std::string expected;
  } cases[] = {
      {"stacked: the later one", {low, high}, {units(3), units(12)}, 6, true, "high"},
      {"start box", {start}, {units(2), units(2)}, 6, true, ""},
      {"funnel", {finish}, {units(8), units(14)}, 6, true, ""},
      {"tray with a ramp 2 units away", {boat, ramp}, tray_point, 6, true, "ramp"},
      {"tray alone", {boat}, tray_point, 6, true, "boat"},
      {"hull over the tray", {boat}, hull, 6, true, "boat"},
      {"nothing within the tolerance", {low}, {units(3) + 10 + 7, units(12)}, 6, true, ""},
      {"just within", {low}, {units(3) + 10 + 5.9, units(12)}, 6, true, "low"},
      {"not a number", {low}, {units(3), NAN}, 6, true, ""},
      {"tolerance not a number", {low}, {units(3), units(12)}, NAN, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildPlacement::hit(c.items, c.point, c.tolerance, c.ropes), c.expected) << c.name;
}

TEST(BuildPlacementHit, ARopeAcrossADominoLeavesTheDominoItsInside) {
  using build_testing::units;
  const PartRecord domino = part("d", "domino", 5, 6);
  PartRecord weight = part("w", "weight", 5, 9);
  PartRecord rope = part("r", "rope", 5, 3);
  rope.data["attach"] = "w";
  const std::vector<PartRecord> items{domino, weight, rope};
  // The rope hangs straight down through the domino.
  EXPECT_EQ(BuildPlacement::hit(items, {units(5), units(6)}, 6), "d");
  // Beside the domino, on the rope's line: the rope (easier to hit than drawn).
  EXPECT_EQ(BuildPlacement::hit(items, {units(5) + 1, units(4.5)}, 6), "r");
  EXPECT_EQ(BuildPlacement::hit(items, {units(5) + 1, units(4.5)}, 6, false), "");
  EXPECT_GE(BuildPlacement::_rope_distance(rope, {units(5), units(4.5)}, items), 0.01);
}

}  // namespace
}  // namespace cranklet
