/*
 * Exercises the vertical scrolling of a field that may be taller than its window, along with the
 * scroll indicator and the editor's scroll bar skins. Most tests build a bound camera with a given
 * field height in cells, drive it through offsets, following, panning, the wheel or the overview
 * sweep, and then read the offset back. A counter on the moved signal shows whether a call really
 * changed the view. The expected limits come from the field height less the window height, 768 in
 * the standard window.
 */
#include "field/field_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"

namespace cranklet::field {
namespace {

using gfx::Vec2;

constexpr float CELL = 48;

// The lambda captures this, so the object must stay where it was built. The connection is declared
// last and is therefore destroyed first, before the counter and the camera it refers to.
struct Camera {
  FieldTarget target;
  FieldCamera camera;
  int moves = 0;
  ScopedConnection counting;

  explicit Camera(float cells, Vec2 window = FieldCamera::WINDOW) {
    camera.bind_view(target, window);
    camera.set_extent({480, cells * CELL});
    // Connected after the view and extent are set, so that a test's count starts at 0 whatever the
    // setup signals.
    counting = camera.moved.connect([this] { ++moves; });
  }
};

TEST(FieldCamera, SameOffsetSaysNothingAndValuesAreHeld) {
  Camera c(32);
  c.camera.set_offset(100);
  EXPECT_EQ(c.moves, 1);
  c.camera.set_offset(100);
  EXPECT_EQ(c.moves, 1);
  c.camera.set_offset(1e9f);
  // 32 cells are 1536 high, which leaves a largest offset of 768. Out of range values are clamped
  // to the nearer end.
  EXPECT_FLOAT_EQ(c.camera.offset(), 32 * CELL - 768);
  c.camera.set_offset(-5);
  EXPECT_FLOAT_EQ(c.camera.offset(), 0);
  const int before = c.moves;
  // Values that are not finite are ignored rather than clamped: infinity leaves the offset at 0,
  // while 1e9 above went to the maximum.
  c.camera.set_offset(std::nanf(""));
  c.camera.set_offset(INFINITY);
  EXPECT_EQ(c.moves, before);
  EXPECT_FLOAT_EQ(c.camera.offset(), 0);
}

TEST(FieldCamera, StandardFieldNeverScrolls) {
  // 16 cells * 48 = 768 is exactly the window height, so there is no room to scroll. The wheel,
  // the overview and following must then all decline, and the indicator stays hidden.
  Camera c(16);
  ui::Control parent;
  FieldScrollArt* art = c.camera.add_indicator(parent, {0, 0, 480, 768});
  EXPECT_EQ(c.camera.max_offset(), 0);
  EXPECT_FALSE(c.camera.scroll_input(ui::InputEvent::wheel_steps({}, {0, -1})));
  c.camera.start_overview();
  EXPECT_FALSE(c.camera.overview_running());
  c.camera.follow_start(700);
  EXPECT_FALSE(c.camera.following);
  EXPECT_FALSE(art->visible());
  EXPECT_EQ(c.moves, 0);
}

TEST(FieldCamera, FollowKeepsTheToyInTheMiddleBand) {
  Camera c(40);
  c.camera.follow_start(1000);
  ASSERT_TRUE(c.camera.following);
  // Following starts with the toy 30 percent down the window: 1000 - 230.4 = 769.6, well inside
  // the 1152 that 40 cells allow.
  EXPECT_FLOAT_EQ(c.camera.offset(), 1000 - 0.3f * 768);
  const float at = c.camera.offset();
  c.camera.follow(at + 0.5f * 768);
  EXPECT_FLOAT_EQ(c.camera.offset(), at);
  // At 80 percent the toy is past the band's lower edge, so the view moves just far enough to
  // bring it back to 70 percent, by 76.8.
  c.camera.follow(at + 0.8f * 768);
  EXPECT_NEAR(c.camera.offset(), at + 0.1f * 768, 1e-3);
  // A travel limit holds each step.
  const float now = c.camera.offset();
  // Getting from 95 back to 70 percent would take 192, but the limit lets this call travel 7.
  c.camera.follow(now + 0.95f * 768, 7);
  EXPECT_NEAR(c.camera.offset(), now + 7, 1e-3);
  c.camera.following = false;
  c.camera.follow(now + 1500);
  EXPECT_NEAR(c.camera.offset(), now + 7, 1e-3);
}

TEST(FieldCamera, PanAtHalfScaleAndScaleZeroRefused) {
  Camera c(40);
  c.camera.set_offset(300);
  c.camera.following = true;
  c.camera.begin_pan();
  c.camera.pan(10, {240, 384});
  // At half scale 10 picture units are 20 field units. Dragging down shows what lies above, so the
  // offset falls from 300 to 280.
  EXPECT_FLOAT_EQ(c.camera.offset(), 280);
  EXPECT_FALSE(c.camera.following);
  // A picture without area (before layout, minimised) maps nothing.
  const int before = c.moves;
  c.camera.pan(10, {0, 0});
  EXPECT_EQ(c.moves, before);
  // A scale of 0 cannot be divided by, which is why panning does nothing and world_at returns no
  // value.
  EXPECT_EQ(c.camera.display_scale({0, 384}), 0);
  EXPECT_FALSE(c.camera.world_at({10, 10}, {0, 0}).has_value());
}

TEST(FieldCamera, WorldAndPictureMapsAreInverse) {
  Camera c(40);
  c.camera.set_offset(333);
  const Vec2 wide{1200, 768};  // bars on the sides
  EXPECT_FLOAT_EQ(c.camera.display_scale(wide), 1);
  // The first and last points lie on the side bars, outside the field. They still map there and
  // back without being clamped.
  for (Vec2 p : {Vec2{0, 0}, Vec2{360, 10}, Vec2{600, 700}, Vec2{1199, 767}}) {
    auto w = c.camera.world_at(p, wide);
    ASSERT_TRUE(w);
    Vec2 back = c.camera.picture_at(*w, wide);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The bars are (1200 - 480) / 2 = 360 wide, so picture x 360 is field x 0, and the top of the
  // picture shows the current offset.
  EXPECT_NEAR(c.camera.world_at({360, 0}, wide)->x, 0, 1e-3);
  EXPECT_NEAR(c.camera.world_at({360, 0}, wide)->y, 333, 1e-3);
}

TEST(FieldCamera, WheelStepsAndTouchpadPans) {
  Camera c(40);
  c.camera.set_offset(500);
  c.camera.following = true;
  EXPECT_TRUE(c.camera.scroll_input(ui::InputEvent::wheel_steps({}, {0, 1})));  // away: up
  // One wheel step is 48, the height of a cell. Fractions scale with it, so the touchpad's 0.25
  // below moves 12.
  EXPECT_FLOAT_EQ(c.camera.offset(), 452);
  EXPECT_FALSE(c.camera.following);
  EXPECT_TRUE(c.camera.scroll_input(ui::InputEvent::wheel_steps({}, {0, -3})));
  EXPECT_FLOAT_EQ(c.camera.offset(), 452 + 144);
  EXPECT_TRUE(c.camera.scroll_input(ui::InputEvent::wheel_steps({}, {0, -0.25f})));
  EXPECT_FLOAT_EQ(c.camera.offset(), 452 + 144 + 12);
  // An event that scrolls nothing returns false, so it is reported as not handled.
  EXPECT_FALSE(c.camera.scroll_input(ui::InputEvent::wheel_steps({}, {0, 0})));
  EXPECT_FALSE(c.camera.scroll_input(ui::InputEvent::mouse_move({})));
}

TEST(FieldCamera, SweepOverNinetySixCells) {
  Camera c(96);
  c.camera.set_offset(200);
  c.camera.following = true;
  c.camera.start_overview();
  EXPECT_FLOAT_EQ(c.camera.offset(), 0);
  EXPECT_FALSE(c.camera.following);
  const float top = c.camera.max_offset();
  const float step = 1.f / 120;
  float t = 0;
  float highest = 0;
  // Read after the sweep has started, so its jump back to the top is not counted.
  int during = c.moves;
  // The 20 second bound keeps a sweep that does not end from hanging the test.
  while (c.camera.overview_running() && t < 20) {
    c.camera.advance(step);
    t += step;
    highest = std::max(highest, c.camera.offset());
  }
  EXPECT_NEAR(t, 11.8f, 0.02f);
  EXPECT_NEAR(highest, top, 0.5f);
  EXPECT_FLOAT_EQ(c.camera.offset(), 0);
  // 11.8 seconds at 120 steps are about 1416 calls. The threshold is lower because a step that
  // leaves the offset unchanged sends no signal.
  EXPECT_GT(c.moves - during, 1000);
  // Stopping reports whether a sweep ran.
  c.camera.start_overview();
  c.camera.advance(1);
  EXPECT_TRUE(c.camera.stop_overview());
  EXPECT_FALSE(c.camera.stop_overview());
}

TEST(FieldCamera, ShrinkingTheExtentClampsAndMoves) {
  Camera c(40);
  c.camera.set_offset(c.camera.max_offset());
  const int before = c.moves;
  c.camera.set_extent({480, 20 * CELL});
  // The limit drops from 1152 to 960 - 768 = 192, and the offset is pulled along with a single
  // signal.
  EXPECT_FLOAT_EQ(c.camera.offset(), 20 * CELL - 768);
  EXPECT_EQ(c.moves, before + 1);
  // Zero, negative and NaN sizes are refused and the last good extent stays.
  c.camera.set_extent({480, 0});
  c.camera.set_extent({-1, 900});
  c.camera.set_extent({480, NAN});
  EXPECT_FLOAT_EQ(c.camera.extent().y, 20 * CELL);
}

TEST(FieldCamera, IndicatorPlacesItsHandle) {
  Camera c(64);
  ui::Control parent;
  FieldScrollArt* art = c.camera.add_indicator(parent, {10, 20, 400.4f, 640});
  EXPECT_TRUE(art->visible());
  // The indicator ends 12 above the view's bottom at 660, so its top is at 432. Its x is a whole
  // number although the view's right edge is at 410.4.
  EXPECT_EQ(art->rect(), (gfx::Rect{413, 660 - 12 - 216, 19, 216}));
  // The window shows 768 of 3072, a quarter. An offset of 768 puts the handle a quarter of the way
  // down.
  EXPECT_FLOAT_EQ(art->fraction(), 0.25f);
  c.camera.set_offset(768);
  EXPECT_FLOAT_EQ(art->start(), 0.25f);

  gfx::RecordingCanvas canvas;
  art->draw(canvas);
  auto boxes = canvas.of_kind(gfx::DrawKind::style_box);
  ASSERT_EQ(boxes.size(), 3u);
  const gfx::Rect slot = boxes[1].rect;
  EXPECT_EQ(slot, (gfx::Rect{4, 12, 11, 216 - 24}));
  // In the slot of 192 the handle is 48 high and starts at 12 + 48 = 60.
  EXPECT_FLOAT_EQ(boxes[2].rect.h, slot.h * 0.25f);
  EXPECT_FLOAT_EQ(boxes[2].rect.y, slot.y + slot.h * 0.25f);
}

TEST(FieldCamera, TallWindowAndRoundedBinding) {
  FieldTarget target;
  FieldCamera camera;
  camera.bind_view(target, {480.2f, 1000.4f});
  EXPECT_EQ(camera.window(), (Vec2{480, 1000}));
  EXPECT_EQ(target.size(), (Vec2{480, 1000}));
  camera.set_extent({480, 24 * CELL});
  // The bound window height is used and not the standard 768: 1152 - 1000 = 152.
  EXPECT_FLOAT_EQ(camera.max_offset(), 24 * CELL - 1000);
}

TEST(FieldScrollArt, EditorScrollBarTakesTheFiveSkins) {
  ui::ScrollBar bar(true);
  FieldScrollArt::style_editor(bar);
  ASSERT_TRUE(bar.track_style && bar.track_focus_style && bar.grabber_style && bar.grabber_hover_style &&
              bar.grabber_pressed_style);
  EXPECT_EQ(bar.track_style->background, FieldScrollArt::METAL);
  EXPECT_EQ(bar.track_focus_style->background, FieldScrollArt::METAL.lightened(0.12f));
  EXPECT_EQ(bar.grabber_hover_style->background, bar.grabber_style->background.lightened(0.18f));
  EXPECT_EQ(bar.grabber_pressed_style->background, bar.grabber_style->background.darkened(0.12f));
  EXPECT_EQ(bar.grabber_style->corner_radius[0], 7);
  EXPECT_EQ(bar.grabber_style->border_width[0], 2);
  bar.set_size({19, 200});
  bar.set_range(100, 50);
  gfx::RecordingCanvas canvas;
  bar.draw(canvas);
  auto boxes = canvas.of_kind(gfx::DrawKind::style_box);
  // One box for the track and one for the grabber. With no rounded rectangles recorded, both come
  // from the skins.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(canvas.of_kind(gfx::DrawKind::rounded_rect).size(), 0u);
}

}  // namespace
}  // namespace cranklet::field
