#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "build_fixture.hpp"
#include "game/build/part_transform.hpp"

namespace cranklet {
namespace {

using build_testing::cell_x;
using build_testing::cell_y;
using build_testing::part;
using geometry::Vec2;

double angle(const PartRecord& p) { return json::number_or(p.data, "angle", NAN); }
int step(const PartRecord& p) { return int(json::int_or(p.data, "size_step", -99)); }

// Two fingers `spread` apart about `mid`, the line between them turned by
// `degrees` from the horizontal.
std::pair<Vec2, Vec2> fingers(Vec2 mid, double spread, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const Vec2 half = Vec2{std::cos(a), std::sin(a)} * (spread / 2);
  return {mid - half, mid + half};
}

const BuildPlacement::Check any = [](const PartRecord&) { return true; };

TEST(PartTransform, StartsAfterSixPixelsAndMovesOnTheGrid) {
  const PartRecord cube = part("c", "cube", 5, 8);
  const Vec2 mid{240, 384};
  struct Case {
    double travel;  // field units, at a display scale of 1
    bool answers;
    double x;
  } cases[] = {{5, false, 5}, {6, true, 5 + 2 * BuildPlacement::GRID}, {10, true, 5 + 3 * BuildPlacement::GRID}};
  for (const Case& c : cases) {
    auto [a, b] = fingers(mid, 100, 0);
    PartTransform t(cube, cube, a, b, 1.0);
    auto [a2, b2] = fingers(mid + Vec2{c.travel, 0}, 100, 0);
    const auto out = t.update(a2, b2, any);
    ASSERT_EQ(out.has_value(), c.answers) << c.travel;
    if (out) {
      EXPECT_DOUBLE_EQ(cell_x(*out), c.x) << c.travel;
      EXPECT_DOUBLE_EQ(cell_y(*out), 8);
      EXPECT_DOUBLE_EQ(angle(*out), 0);
    }
  }
  // Half the change of the spread counts: 12 more units of spread start it.
  auto [a, b] = fingers(mid, 100, 0);
  PartTransform spread(cube, cube, a, b, 1.0);
  auto [a2, b2] = fingers(mid, 111, 0);
  spread.update(a2, b2, any);
  EXPECT_FALSE(spread.started());
  auto [a3, b3] = fingers(mid, 112, 0);
  spread.update(a3, b3, any);
  EXPECT_TRUE(spread.started());
}

TEST(PartTransform, TurnsInWholeDegreesFromALineLongEnoughToMeasure) {
  const PartRecord cube = part("c", "cube", 5, 8);
  const Vec2 mid{240, 384};
  {
    // Fingers 8 px apart: no turn until the line is 12 px long, then from
    // that moment's line.
    auto [a, b] = fingers(mid, 8, 0);
    PartTransform t(cube, cube, a, b, 1.0);
    auto [a2, b2] = fingers(mid, 8, 90);  // too short to measure
    auto [a3, b3] = fingers(mid + Vec2{0, 0}, 20, 40);  // re-based here: no turn
    EXPECT_FALSE(t.update(a2, b2, any));
    EXPECT_FALSE(t.update(a3, b3, any));
    auto [a4, b4] = fingers(mid, 20, 70);
    const auto out = t.update(a4, b4, any);
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(angle(*out), 30);
  }
  {
    // A twist under half a degree: the same copy, no new preview.
    const PartRecord turned = part("c", "cube", 5, 8, 170);
    auto [a, b] = fingers(mid, 100, 0);
    PartTransform t(turned, turned, a, b, 1.0);
    auto [a1, b1] = fingers(mid + Vec2{6, 0}, 100, 0);
    ASSERT_TRUE(t.update(a1, b1, any));
    auto [a2, b2] = fingers(mid + Vec2{6, 0}, 100, 0.4);
    EXPECT_FALSE(t.update(a2, b2, any));
    auto [a3, b3] = fingers(mid + Vec2{6, 0}, 100, 20);  // 190: wrapped into [-180, 180)
    const auto out = t.update(a3, b3, any);
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(angle(*out), -170);
  }
}

TEST(PartTransform, AGuideTurnsOnlyTowardItsGoalAndLandsOnIt) {
  const Vec2 mid{240, 384};
  struct Case {
    const char* name;
    double start, goal, twist, expected;
  } cases[] = {
      {"30 to 0, toward", 30, 0, -45, 0},
      {"30 to 0, part way", 30, 0, -10.4, 20},
      {"30 to 0, away", 30, 0, 20, 30},
      // The goal below the start: bounds that would cross in a plain clamp.
      {"0 to -30, toward", 0, -30, -50, -30},
      {"0 to -30, away", 0, -30, 25, 0},
  };
  for (const Case& c : cases) {
    const PartRecord ramp = part("r", "ramp", 5, 8, c.start);
    auto [a, b] = fingers(mid, 100, 0);
    PartTransform::Guide guide;
    guide.angle = c.goal;
    PartTransform t(ramp, ramp, a, b, 1.0, guide);
    auto [a2, b2] = fingers(mid + Vec2{30, 30}, 140, c.twist);  // moves and spreads too
    t.update(a2, b2, any);
    const PartRecord& last = t.last_valid();
    EXPECT_DOUBLE_EQ(angle(last), c.expected) << c.name;
    EXPECT_DOUBLE_EQ(cell_x(last), 5) << c.name << ": a guide never moves the part";
    EXPECT_EQ(step(last), step(ramp)) << c.name << ": nor resizes it";
  }
}

TEST(PartTransform, APinchChangesTheSizeStepWithinTheRule) {
  const Vec2 mid{240, 384};
  const PartRecord ramp = part("r", "ramp", 5, 8);  // steps -2..4 of 24 units, 168 long
  const ResizeRule rule = Catalog::resize_rule(ramp);
  struct Case {
    double spread_to;
    int expected;
  } cases[] = {{100 * (168.0 + 24) / 168, 1}, {100 * (168.0 + 48) / 168, 2}, {20, rule.min}, {400, rule.max}};
  for (const Case& c : cases) {
    auto [a, b] = fingers(mid, 100, 0);
    PartTransform t(ramp, ramp, a, b, 1.0);
    auto [a2, b2] = fingers(mid, c.spread_to, 0);
    t.update(a2, b2, any);
    EXPECT_EQ(step(t.last_valid()), c.expected) << c.spread_to;
  }
  // Guided to step 2: it stops there.
  auto [a, b] = fingers(mid, 100, 0);
  PartTransform::Guide guide;
  guide.size_step = 2;
  PartTransform t(ramp, ramp, a, b, 1.0, guide);
  auto [a2, b2] = fingers(mid, 400, 30);
  t.update(a2, b2, any);
  EXPECT_EQ(step(t.last_valid()), 2);
  EXPECT_DOUBLE_EQ(angle(t.last_valid()), 0) << "a size guide never turns";
  // A guide below the start: shrinks toward it only.
  guide.size_step = -1;
  PartTransform down(ramp, ramp, a, b, 1.0, guide);
  auto [a3, b3] = fingers(mid, 400, 0);
  EXPECT_FALSE(down.update(a3, b3, any));
  auto [a4, b4] = fingers(mid, 60, 0);
  down.update(a4, b4, any);
  EXPECT_EQ(step(down.last_valid()), -1);
}

TEST(PartTransform, APartWhoseStepsChangeNoSizeIsNotPinched) {
  // A definition drawn at scale 0: every step has the same (empty) size,
  // so a pinch has no size per step to divide by.
  Json def = Json::object();
  def["id"] = "flat";
  def["base"] = "cube";
  def["scale"] = 0;
  const PartRecord flat = Catalog::entry("f", "cube", {5, 8}, 0, std::make_shared<const PartDefinition>(def));
  const Vec2 mid{240, 384};
  auto [a, b] = fingers(mid, 100, 0);
  PartTransform t(flat, flat, a, b, 1.0);
  auto [a2, b2] = fingers(mid, 300, 0);
  EXPECT_FALSE(t.update(a2, b2, any));
  EXPECT_EQ(step(t.last_valid()), step(flat));
  auto [a3, b3] = fingers(mid + Vec2{12, 0}, 300, 0);  // it still moves
  const auto moved = t.update(a3, b3, any);
  ASSERT_TRUE(moved);
  EXPECT_EQ(step(*moved), step(flat));
}

TEST(PartTransform, ARefusedCopyKeepsTheLastValidOneAndNoNumberGivesNothing) {
  const PartRecord cube = part("c", "cube", 5, 8);
  const Vec2 mid{240, 384};
  auto [a, b] = fingers(mid, 100, 0);
  PartTransform t(cube, cube, a, b, 2.0);  // 2 px a unit
  auto [a2, b2] = fingers(mid + Vec2{6, 0}, 100, 0);
  ASSERT_TRUE(t.update(a2, b2, any));
  const PartRecord kept = t.last_valid();
  auto [a3, b3] = fingers(mid + Vec2{30, 0}, 100, 0);
  EXPECT_FALSE(t.update(a3, b3, [](const PartRecord&) { return false; }));
  EXPECT_TRUE(PartTransform::same(t.last_valid(), kept));
  EXPECT_EQ(t.original().data, cube.data);

  PartTransform broken(cube, cube, a, b, NAN);
  EXPECT_FALSE(broken.update(a3, b3, any));
  PartTransform fine(cube, cube, a, b, 1.0);
  EXPECT_FALSE(fine.update({NAN, 0}, b3, any));
}

}  // namespace
}  // namespace cranklet
