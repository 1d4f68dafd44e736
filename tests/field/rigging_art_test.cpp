// The pan balance's cups and stand, ropes whole and broken, the cradle's
// stretch and the spring's cap.
#include <gtest/gtest.h>

#include "field/rigging_art.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

// The pan outlines (10 points), in field units.
std::vector<std::vector<Vec2>> pans(const RecordingCanvas& canvas) {
  std::vector<std::vector<Vec2>> out;
  for (const auto& c : canvas.of_kind(DrawKind::polygon)) {
    if (c.points.size() == 10) out.push_back(c.world_points());
  }
  return out;
}

Vec2 pan_centre(const std::vector<Vec2>& pan) { return (pan[6] + pan[9]) / 2 + Vec2{0, 0}; }

TEST(RiggingArt, BalanceCupsHangBelowTheBeamEndsAtRest) {
  const PartRecord balance = part("balance_scale", 5, 8);
  RecordingCanvas canvas;
  RiggingArt::draw_balance(canvas, balance, {92, 66});
  const float k = 0.5f;
  const auto cups = pans(canvas);
  ASSERT_EQ(cups.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Vec2 hinge{240 + (i == 0 ? -66 : 66) * k, 384};
    // (24, 0) and (-24, 0) of the pan lie level with its centre.
    EXPECT_TRUE(near(pan_centre(cups[std::size_t(i)]), hinge + Vec2{0, 42 * k}, 1e-3f)) << i;
  }
  EXPECT_EQ(canvas.transform(), gfx::Transform::identity());
  // The caller's frame is kept: a board's scroll moves everything.
  RecordingCanvas scrolled;
  scrolled.translate({0, -100});
  RiggingArt::draw_balance(scrolled, balance, {92, 66});
  EXPECT_TRUE(near(pan_centre(pans(scrolled)[0]), pan_centre(cups[0]) - Vec2{0, 100}, 1e-3f));
  EXPECT_EQ(scrolled.transform(), gfx::Transform::translation({0, -100}));
}

TEST(RiggingArt, BalanceInARunFollowsItsBodiesAndAMissingCupRests) {
  const PartRecord balance = part("balance_scale", 5, 8, 10);
  RecordingCanvas canvas;
  const std::array<BodyPose, 1> cups{BodyPose{{100, 500}, 0.5f}};
  RiggingArt::draw_balance(canvas, balance, {184, 132}, gfx::colors::white, BodyPose{{250, 390}, 0}, cups);
  const auto got = pans(canvas);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(near(pan_centre(got[0]), {100, 500}, 1e-3f));
  EXPECT_TRUE(near(pan_centre(got[1]), Vec2{250 + 66, 390 + 42}, 1e-3f));
  // The stand keeps the placed pose: its first point is the pivot at (240, 384).
  const auto stand = canvas.of_kind(DrawKind::polygon)[0].world_points();
  EXPECT_TRUE(near((stand[0] + stand[1]) / 2, {240, 384}, 1e-3f));
}

TEST(RiggingArt, RopesWholeBrokenAndDegenerate) {
  for (std::size_t n : {0u, 2u}) {
    RecordingCanvas canvas;
    std::vector<Vec2> points(n, Vec2{1, 1});
    RiggingArt::draw_rope(canvas, points);
    EXPECT_TRUE(canvas.commands().empty());
  }
  const std::array<Vec2, 3> rope{Vec2{0, 0}, Vec2{50, 40}, Vec2{100, 0}};
  RecordingCanvas whole;
  RiggingArt::draw_rope(whole, rope, gfx::colors::white, false, true);
  ASSERT_EQ(count(whole, DrawKind::polyline), 2u);
  EXPECT_EQ(whole.of_kind(DrawKind::polyline)[0].points.size(), 3u);
  EXPECT_EQ(count(whole, DrawKind::circle), 3u);  // the bolt's two discs and the end dot
  RecordingCanvas broken;
  RiggingArt::draw_rope(broken, rope, gfx::colors::white, true, false);
  const auto stubs = broken.of_kind(DrawKind::polyline);
  ASSERT_EQ(stubs.size(), 4u);
  EXPECT_TRUE(near(stubs[0].points[1], Vec2{0, 0} + Vec2{50, 40}.normalized() * 5 + Vec2{0, 8}));
  EXPECT_EQ(count(broken, DrawKind::circle), 2u);
  // An end on the sag point: the stub hangs straight down, no NaN.
  const std::array<Vec2, 3> slack{Vec2{0, 0}, Vec2{0, 0}, Vec2{100, 0}};
  RecordingCanvas hanging;
  RiggingArt::draw_rope(hanging, slack, gfx::colors::white, true, false);
  EXPECT_TRUE(all_finite(hanging));
  EXPECT_TRUE(near(hanging.of_kind(DrawKind::polyline)[0].points[1], {0, 8}));
}

TEST(RiggingArt, CradleStretchesPerAxisWithWidthsFollowingX) {
  RecordingCanvas canvas;
  RiggingArt::draw_cradle(canvas, {104, 20});
  const auto shell = canvas.of_kind(DrawKind::polygon)[0];
  EXPECT_TRUE(near(shell.points[0], {-52, -3}));
  EXPECT_TRUE(near(shell.points[6], {52, 10}));
  EXPECT_NEAR(canvas.of_kind(DrawKind::polyline)[0].width, 5.2f, 1e-5f);
  EXPECT_NEAR(canvas.of_kind(DrawKind::line)[0].width, 4.0f, 1e-5f);
}

TEST(RiggingArt, SpringCapFollowsTravel) {
  for (float travel : {0.0f, 5.0f}) {
    RecordingCanvas canvas;
    RiggingArt::draw_spring(canvas, {40, 54}, travel);
    // The cap octagon: its corners at top - s and top + 1.25 s, s = 2.
    const auto polys = canvas.of_kind(DrawKind::polygon);
    const auto cap = polys.back().points;
    ASSERT_EQ(cap.size(), 8u);
    EXPECT_NEAR(cap[0].y, -26 + travel - 2, 1e-4f);
    const auto coil = canvas.of_kind(DrawKind::polyline)[0].points;
    ASSERT_EQ(coil.size(), 37u);
    float amplitude = 0;
    for (Vec2 p : coil) amplitude = std::max(amplitude, std::fabs(p.x));
    EXPECT_LE(amplitude, 0.28f * 40 + 1e-4f);
    EXPECT_NEAR(coil[0].y, -26 + travel + 3, 1e-4f);
  }
}

}  // namespace
}  // namespace cranklet::field
