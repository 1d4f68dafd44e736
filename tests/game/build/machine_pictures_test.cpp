// What the lesson screen draws: the board's dashed placement hint on the
// outline and its tutorial selection on the tuned part, the pointer's frame
// around a button, checked on the recording canvas; and pictures of every
// phase and cue of lessons 1, 2 and 7 on the way to their result card, for a
// person to look at.
#include <set>

#include "canvas/recording_canvas.hpp"
#include "field/guide_focus.hpp"
#include "machine_fixture.hpp"

namespace cranklet::build_testing {
namespace {

struct Pictures : LessonFixture {
  // The bounds of the guide strokes' light polylines drawn on the canvas.
  static std::optional<gfx::Rect> stroke_bounds(const gfx::RecordingCanvas& canvas) {
    std::vector<gfx::Vec2> points;
    for (const gfx::DrawCommand& c : canvas.of_kind(gfx::DrawKind::polyline)) {
      if (c.colors.empty()) continue;
      const gfx::Color k = c.colors.front();
      const gfx::Color cream = field::GuideStroke::CREAM;
      if (std::abs(k.r - cream.r) > 1e-3 || std::abs(k.g - cream.g) > 1e-3 || std::abs(k.b - cream.b) > 1e-3) continue;
      for (const gfx::Vec2 p : c.world_points()) points.push_back(p);
    }
    if (points.empty()) return std::nullopt;
    gfx::Rect r{points[0].x, points[0].y, 0, 0};
    for (const gfx::Vec2 p : points) {
      const float right = std::max(r.right(), p.x), bottom = std::max(r.bottom(), p.y);
      r.x = std::min(r.x, p.x);
      r.y = std::min(r.y, p.y);
      r.w = right - r.x;
      r.h = bottom - r.y;
    }
    return r;
  }
  std::optional<gfx::Rect> board_strokes() {
    gfx::RecordingCanvas canvas;
    canvas.begin_frame(gfx::Color::rgb(0));
    m().board.draw(canvas);
    return stroke_bounds(canvas);
  }
  // Follows the pointer to the pass, with a picture each time the phase,
  // the cue or (with `menus`) the open menu page changes. With `choose_first`
  // the Parts button picks the part, so the outline waits in "place".
  void play_with_pictures(int n, bool menus, bool choose_first = false) {
    open_lesson(n);
    if (choose_first) {
      tap(m().tray.parts->global_rect().center());
      ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return !c.category.empty(); }));
      ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.id == m().due()->part; }));
      ASSERT_EQ(m().phase(), "place");
    }
    std::set<std::string> seen;
    int index = 0;
    auto key = [this] {
      std::string k = m().phase();
      if (!m().cue().empty()) k += "-" + m().cue();
      if (RadialMenu* menu = m().radial.get()) k += menu->is_root() ? "-menu" : "-menu-page";
      return k;
    };
    auto pictured = [&](const std::string& k) {
      return (menus || k.find("-menu") == std::string::npos) && k != "advance";
    };
    const bool passed = follow_pointer([&] {
      const std::string k = key();
      if (pictured(k) && seen.insert(k).second) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "lesson-%02d-%02d-", n, index++);
        shot(prefix + k);
      }
      return state().won;
    });
    ASSERT_TRUE(passed);
    ASSERT_TRUE(result_card_shown());
    char name[32];
    std::snprintf(name, sizeof name, "lesson-%02d-%02d-result", n, index);
    shot(name);
  }
};

TEST_F(Pictures, TheBoardDrawsTheOutlineAndTheTunedPartAndThePointerFramesItsButton) {
  open_lesson(2);
  const LessonPlacement due = *m().due();
  auto hint = board_strokes();
  ASSERT_TRUE(hint) << "the placement hint is drawn";
  EXPECT_NEAR(hint->center().x, due.at.x * MachineScreen::CELL, 2);
  EXPECT_NEAR(hint->center().y, due.at.y * MachineScreen::CELL, 2);

  place_due();
  ASSERT_EQ(m().phase(), "rotate");
  EXPECT_FALSE(m().board.placement_hint);
  auto selection = board_strokes();
  ASSERT_TRUE(selection) << "the tuned part is framed";
  const geometry::Vec2 body = Catalog::body_position(*m().tuned_part());
  EXPECT_NEAR(selection->center().x, body.x, 2);
  EXPECT_NEAR(selection->center().y, body.y, 2);

  // The pointer on the play button: a frame 4 px around it.
  ASSERT_EQ(m().cue(), "test_try");
  gfx::RecordingCanvas canvas;
  canvas.begin_frame(gfx::Color::rgb(0));
  m().pointer->draw(canvas);
  const auto frame_bounds = stroke_bounds(canvas);
  ASSERT_TRUE(frame_bounds);
  const ui::Rect g = m().tray.console->toggle_button->global_rect();
  const ui::Vec2 at = m().to_local({g.x, g.y});
  const ui::Rect button{at.x, at.y, g.w, g.h};
  EXPECT_NEAR(frame_bounds->x, button.x - 4, 3);
  EXPECT_NEAR(frame_bounds->right(), button.right() + 4, 3);
  EXPECT_NEAR(frame_bounds->y, button.y - 4, 3);
  EXPECT_NEAR(frame_bounds->bottom(), button.bottom() + 4, 3);
}

// The tuned part's frame belongs to the build: while a test run is on the
// board, paused or not, the board draws none, and it comes back once the
// test is stopped.
TEST_F(Pictures, TheTunedPartIsFramedOnlyWithoutARunOnTheBoard) {
  open_lesson(2);
  place_due();
  ASSERT_EQ(m().cue(), "test_try");
  tap(*aimed());
  for (int i = 0; i < 300 && m().test_player.playing; ++i) wait(0.2);
  ASSERT_EQ(m().cue(), "test_rewind");
  tap(*aimed());
  ASSERT_EQ(m().phase(), "rotate");
  ASSERT_TRUE(m().run);
  ASSERT_TRUE(m().board.tutorial_selection);
  EXPECT_FALSE(board_strokes()) << "no frame while the paused test is on the board";
  shot("lesson-02-paused-no-frame");

  ASSERT_TRUE(m().tray.console && m().tray.console->stop_button);
  tap(m().tray.console->stop_button->global_rect().center());
  ASSERT_EQ(m().run, nullptr);
  ASSERT_EQ(m().phase(), "rotate");
  const auto frame_bounds = board_strokes();
  ASSERT_TRUE(frame_bounds);
  const geometry::Vec2 body = Catalog::body_position(*m().tuned_part());
  EXPECT_NEAR(frame_bounds->center().x, body.x, 2);
  EXPECT_NEAR(frame_bounds->center().y, body.y, 2);
}

TEST_F(Pictures, EveryPhaseAndCueOfLessonOne) { play_with_pictures(1, false, true); }
TEST_F(Pictures, EveryPhaseAndCueOfLessonTwo) { play_with_pictures(2, false); }
TEST_F(Pictures, EveryPhaseAndCueOfLessonSeven) { play_with_pictures(7, true); }

}  // namespace
}  // namespace cranklet::build_testing
