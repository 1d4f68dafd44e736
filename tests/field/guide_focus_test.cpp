/*
 * Checks the pointer that leads a player to a target: a tapping hand, a dashed frame and
 * two-finger tracks, mostly through recorded draw commands. Aiming stores the target and may
 * restart the clock, processing advances the clock, and drawing turns the elapsed time into the
 * hand's height, size and opacity. The hand goes to a side of the target where its whole sweep
 * stays off the protected area, so the tests set that area before they aim. Stroke and track
 * geometry are also tested on their own, without a control.
 */
#include "field/guide_focus.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/recording_canvas.hpp"
#include "field/garage_ui.hpp"
#include "field/painter_fixture.hpp"
#include "ui/tree.hpp"

namespace cranklet::field {
namespace {

using testing::near;
constexpr float PI = std::numbers::pi_v<float>;

// The tree must be declared before the pointer, because the second initialiser adds the control to
// it. The 480 by 920 size matters too: it decides which sides have room for the hand.
struct Pointer {
  ui::UiTree tree{{480, 920}};
  GuideFocus* focus = tree.root().add<GuideFocus>();
};

// Aiming may be repeated with the same target, so an unchanged one must not restart the animation.
// Switching the blueprint flag keeps the clock too, but moving the target by a single unit sets it
// back to zero.
TEST(GuideFocus, SameAimKeepsTheTapCycleAndOnlyTheBlueprintFlagKeepsTheClock) {
  Pointer p;
  p.focus->aim({100, 400, 80, 40});
  EXPECT_TRUE(p.focus->wants_process);
  p.focus->process(0.5f);
  p.focus->aim({100, 400, 80, 40});
  EXPECT_FLOAT_EQ(p.focus->elapsed, 0.5f);
  p.focus->aim({100, 400, 80, 40}, true, true);
  EXPECT_FLOAT_EQ(p.focus->elapsed, 0.5f);
  EXPECT_TRUE(p.focus->blueprint());
  p.focus->aim({101, 400, 80, 40}, true, true);
  EXPECT_FLOAT_EQ(p.focus->elapsed, 0);
  // An empty target switches the control off: hidden, no longer processed, and drawing nothing
  // even when draw is called directly.
  p.focus->aim({});
  EXPECT_FALSE(p.focus->visible());
  EXPECT_FALSE(p.focus->wants_process);
  gfx::RecordingCanvas canvas;
  p.focus->draw(canvas);
  EXPECT_TRUE(canvas.commands().empty());
}

// The sides are told apart by angle: 0 is above, a quarter turn is right, a half turn is below and
// minus a quarter is left. A wide target starts with the right side, others with the top, and the
// next side is tried when one is blocked.
TEST(GuideFocus, HandSidesAndTheWideTarget) {
  Pointer p;
  struct Case {
    Rect target;
    Rect protected_area;
    float angle;
    // The contact point lies 4 units inside the chosen edge. For the 80-wide target at 100, 400
    // the top point is 100 + 0.73 * 80 = 158.4 across and 404 down; for the 220-wide one the right
    // point is 320 - 4 = 316.
    Vec2 at;
  } cases[] = {
      {{100, 400, 80, 40}, {}, 0, {100 + 0.73f * 80, 404}},                     // top first
      {{100, 400, 220, 40}, {}, PI / 2, {316, 420}},                          // wide: right first
      {{100, 30, 80, 40}, {}, PI / 2, {176, 50}},                             // no room above
      {{100, 400, 80, 40}, {60, 300, 200, 110}, PI, {100 + 0.65f * 80, 436}},  // top and right covered
      {{420, 860, 56, 40}, {}, -PI / 2, {424, 880}},                          // bottom-right corner
  };
  for (const Case& c : cases) {
    p.focus->protected_area = c.protected_area;
    p.focus->aim(c.target);
    Json placed = p.focus->hand_placement();
    ASSERT_FALSE(placed.empty()) << c.target.x;
    EXPECT_NEAR(placed["angle"].get<float>(), c.angle, 1e-5);
    EXPECT_NEAR(placed["at"][0].get<float>(), c.at.x, 1e-3);
    EXPECT_NEAR(placed["at"][1].get<float>(), c.at.y, 1e-3);
    // The swept rectangle is stored as x, y, width and height. It is the area that has to miss the
    // protected one, not just the contact point.
    const Rect swept{placed["swept"][0].get<float>(), placed["swept"][1].get<float>(), placed["swept"][2].get<float>(),
                     placed["swept"][3].get<float>()};
    EXPECT_TRUE(swept.intersection(c.protected_area).empty());
  }
}

TEST(GuideFocus, NoRoomLeavesOnlyTheFrameAndWithoutFrameNothing) {
  Pointer p;
  // The protected area fills the whole tree, so no side can be free. The frame ignores it and is
  // still drawn.
  p.focus->protected_area = {0, 0, 480, 920};
  p.focus->aim({100, 400, 80, 40});
  EXPECT_TRUE(p.focus->hand_placement().empty());
  p.focus->elapsed = 0.5f;
  gfx::RecordingCanvas canvas;
  p.focus->draw(canvas);
  EXPECT_FALSE(canvas.commands().empty());
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture_region).empty());
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::circle_outline).empty());
  p.focus->aim({100, 400, 80, 40}, false);
  canvas.clear_commands();
  p.focus->draw(canvas);
  EXPECT_TRUE(canvas.commands().empty());
}

TEST(GuideFocus, TapDrawsTheHandWithItsTipAtTheHoverPoint) {
  Pointer p;
  p.focus->aim({100, 400, 80, 40}, false);
  // This comes to about 0.614.
  p.focus->elapsed = 1.28f * 0.48f;  // pressed down, fully faded in: tip on the contact point
  gfx::RecordingCanvas canvas;
  p.focus->draw(canvas);
  auto hands = canvas.of_kind(gfx::DrawKind::picture_region);
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(hands[0].source, GuideFocus::HAND_REGION);
  // The picture's local origin is the fingertip, so transforming zero gives the point that the
  // hand touches.
  const Vec2 tip = hands[0].transform.apply({0, 0});
  EXPECT_TRUE(near(tip, {100 + 0.73f * 80, 404}, 1e-2f)) << tip.x << "," << tip.y;
  EXPECT_NEAR(hands[0].transform.scale_factor(), GuideFocus::HAND_SCALE, 1e-5);
  // The ripple shows just after the press.
  EXPECT_EQ(canvas.of_kind(gfx::DrawKind::circle_outline).size(), 2u);
  // Fading in right after the aim: hovering and small.
  p.focus->elapsed = 0;
  canvas.clear_commands();
  p.focus->draw(canvas);
  hands = canvas.of_kind(gfx::DrawKind::picture_region);
  ASSERT_EQ(hands.size(), 1u);
  // The hand starts 21 units above the contact point, at 383, and at 77 percent of its size. It is
  // recorded even while its alpha is zero, so the command count stays one.
  EXPECT_NEAR(hands[0].transform.apply({0, 0}).y, 404 - 21, 1e-2);
  EXPECT_NEAR(hands[0].transform.scale_factor(), GuideFocus::HAND_SCALE * 0.77f, 1e-5);
  EXPECT_NEAR(hands[0].colors[0].a, 0, 1e-5);
}

TEST(GuideStroke, BracketsAndDashes) {
  gfx::RecordingCanvas canvas;
  // The corner size follows the shorter side: 7.6 is 0.38 of 20. The same share of 100 would be
  // 38, so the second box shows the cap of 12.
  EXPECT_NEAR(GuideStroke::bracket_size({0, 0, 100, 20}), 7.6f, 1e-5);
  EXPECT_FLOAT_EQ(GuideStroke::bracket_size({0, 0, 100, 200}), 12);
  // Edges: 100 - 2 * 7.6 = 84.8 clean gives 5 dashes; 20 - 15.2 = 4.8 gives none.
  GuideStroke::outline(canvas, {0, 0, 100, 20}, false, 2.6f);
  auto curves = canvas.of_kind(gfx::DrawKind::polyline);
  auto dashes = canvas.of_kind(gfx::DrawKind::line);
  // Four corners, each stroked twice: a wider amber line first, then the cream one on top, so the
  // amber remains as an edge. The dashes are doubled in the same way.
  EXPECT_EQ(curves.size(), 8u);
  EXPECT_EQ(dashes.size(), 2u * (5 + 5));
  EXPECT_EQ(curves[0].points.size(), 7u);
  EXPECT_TRUE(near(curves[0].points[0], {0, 7.6f}));
  EXPECT_TRUE(near(curves[0].points[6], {7.6f, 0}));
  EXPECT_TRUE(near(curves[0].colors[0], GuideStroke::AMBER_EDGE.with_alpha(0.78f)));
  EXPECT_FLOAT_EQ(curves[0].width, 2.6f + 1.9f);
  EXPECT_TRUE(near(curves[1].colors[0], GuideStroke::CREAM));
  // A clean span of 16.9 has no dashes, 17 has one.
  for (auto [span, want] : {std::pair{16.9f, 0u}, std::pair{17.f, 1u}}) {
    canvas.clear_commands();
    // Both corners on the top edge take the capped 12 units, so adding 24 leaves exactly the
    // wanted clean span between them.
    GuideStroke::outline(canvas, {0, 0, span + 24, 200}, true, 3.2f);
    std::size_t top = 0;
    for (const auto& d : canvas.of_kind(gfx::DrawKind::line))
      if (std::fabs(d.points[0].y) < 1e-3f) ++top;
    // Each dash is two lines, hence the doubling; only lines at height zero were counted, which
    // keeps the other three edges out.
    EXPECT_EQ(top, 2 * want) << span;
  }
}

// The two tracks start 54 units apart, from 240 to 294. At 430 the second would start at 484,
// beyond the field's 480, so it moves to the other side, 430 - 54 = 376.
TEST(GuideGesture, TracksShortenAndTurnAroundNearTheEdge) {
  const Rect field{0, 0, 480, 768};
  GuideTracks open = GuideGesture::tracks({240, 400}, field, 0, 0.84f, 1);
  ASSERT_EQ(open.size(), 2u);
  ASSERT_EQ(open[0].size(), 13u);
  EXPECT_TRUE(near(open[0][0], {240, 400}));
  EXPECT_TRUE(near(open[1][0], {294, 400}));
  // Near the right edge the +x side does not fit: the other side at full length.
  GuideTracks right = GuideGesture::tracks({430, 400}, field, 0, 0, 1);
  ASSERT_FALSE(right.empty());
  EXPECT_TRUE(near(right[1][0], {376, 400}));
  // Squeezed both ways: the shortest length that fits.
  GuideTracks tight = GuideGesture::tracks({40, 400}, {0, 0, 90, 768}, 0, 0, 1);
  ASSERT_FALSE(tight.empty());
  // The full 54 would reach 94 in a field 90 wide, so the distance shrinks to 34 and ends at 74.
  // In the 60-wide field below even that does not fit, and the result is empty.
  EXPECT_NEAR(tight[1][0].x - 40, 34, 1e-3);
  EXPECT_TRUE(GuideGesture::tracks({40, 400}, {0, 0, 60, 768}, 0, 0, 1).empty());
  // Spreading grows the arms to 1.64 of their length.
  GuideTracks spread = GuideGesture::tracks({240, 400}, field, 0, 0, 1.64f);
  EXPECT_NEAR((spread[1][12] - spread[0][12]).length(), 54 * 1.64f, 1e-3);
}

// Gesture tracks replace the tapping hand, so only one of the two is ever expected here. The four
// polylines are two strokes for each of the two tracks.
TEST(GuideFocus, AimTransformFallsBackToTheTappingHandWithoutFrame) {
  Pointer p;
  const Rect field{0, 0, 480, 768};
  p.focus->aim_transform({200, 380, 40, 40}, field, 0, 0.84f, 1, false);
  EXPECT_EQ(p.focus->gesture_tracks().size(), 2u);
  EXPECT_FALSE(p.focus->shows_outline());
  p.focus->elapsed = 1.2f;
  gfx::RecordingCanvas canvas;
  p.focus->draw(canvas);
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture_region).empty());
  EXPECT_EQ(canvas.of_kind(gfx::DrawKind::polyline).size(), 4u);
  // Tracks over the protected area are dropped: the plain hand, no frame.
  p.focus->protected_area = {150, 330, 200, 140};
  p.focus->aim_transform({200, 380, 40, 40}, field, 0, 0.84f, 1, false);
  EXPECT_TRUE(p.focus->gesture_tracks().empty());
  EXPECT_FALSE(p.focus->shows_outline());
  EXPECT_TRUE(p.focus->aimed());
}

// Uses the kit's factory without setting any area by hand, so it fails if the factory stops
// protecting the mentor's copy.
TEST(GuideFocus, TheKitsPointerStillKeepsOffTheMentorsLines) {
  ui::UiTree tree;
  GuideFocus* focus = GarageUi::focus(tree.root(), {112, 200, 80, 40});
  Json placed = focus->hand_placement();
  ASSERT_FALSE(placed.empty());
  const Rect swept{placed["swept"][0].get<float>(), placed["swept"][1].get<float>(), placed["swept"][2].get<float>(),
                   placed["swept"][3].get<float>()};
  EXPECT_TRUE(swept.intersection(GarageUi::MENTOR_COPY).empty());
}

}  // namespace
}  // namespace cranklet::field
