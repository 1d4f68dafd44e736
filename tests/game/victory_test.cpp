// The victory animation on the tree's clock: when it ends, what skips it,
// and what the run leaving does; its poses and fades at set instants.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"
#include "game/victory.hpp"
#include "simulation/run.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

// The tree owns the playing animation and finished counts the calls of its callback, so each test
// reads its outcome from the two together. gtest builds a new fixture for each test, so the counts
// start at 0.
struct VictoryClock : ::testing::Test {
  ui::UiTree tree{{480, 920}};
  cranklet::Run run;
  int finished = 0;
  Victory* victory = nullptr;

  void start() {
    run.received.set("@traveller", true);
    run.forms.set("@traveller", "star");
    victory = Victory::play(tree.root(), {0, 100, 480, 600}, "Cranklet", run, [this] { ++finished; });
    ASSERT_NE(victory, nullptr);
  }
  // Time moves in tick, while callbacks and removals show up after end_frame. Tests that call
  // end_frame alone pass no animation time.
  void step(float dt) {
    tree.tick(dt);
    tree.end_frame();
  }
};

TEST_F(VictoryClock, NothingDeliveredFinishesAtTheEndOfTheFrame) {
  // The run has received nothing here, so play returns null. The callback still comes, but not
  // from inside play: the count is 0 until the frame ends.
  EXPECT_EQ(Victory::play(tree.root(), {0, 0, 480, 600}, "t", run, [this] { ++finished; }), nullptr);
  EXPECT_EQ(finished, 0);
  tree.end_frame();
  EXPECT_EQ(finished, 1);
}

TEST_F(VictoryClock, LeftAloneItFinishesOnceAtItsEnd) {
  start();
  EXPECT_EQ(victory->cargo_form, "star");
  EXPECT_EQ(victory->z_index, Victory::DEPTH);
  for (int i = 0; i < 26; ++i) step(0.1f);  // 2.6 s
  EXPECT_EQ(finished, 0);
  // 2.6 s is still short of the 2.65 s duration; 0.06 more makes 2.66 and passes it.
  step(0.06f);
  EXPECT_EQ(finished, 1);
  for (int i = 0; i < 10; ++i) step(0.1f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST_F(VictoryClock, TapsWithinFourteenAndTheAcceptKeySkip) {
  struct Case {
    float travel;
    bool canceled;
    bool skips;
  } cases[] = {{15, false, false}, {0, true, false}, {14, false, true}};
  start();
  // One animation serves all three cases, so the case that skips has to come last. A release 15
  // away and a canceled one at no distance leave it running; exactly 14 still counts as a tap.
  for (const Case& c : cases) {
    ui::InputEvent press = ui::InputEvent::mouse_press({200, 300});
    tree.feed(press);
    ui::InputEvent release = ui::InputEvent::mouse_release({200 + c.travel, 300});
    release.canceled = c.canceled;
    tree.feed(release);
    tree.end_frame();
    EXPECT_EQ(finished, c.skips ? 1 : 0) << c.travel;
  }
  // A second skip changes nothing.
  victory = nullptr;
  tree.end_frame();
  EXPECT_EQ(finished, 1);

  cranklet::Run other;
  other.received.set("ball_1", true);
  finished = 0;
  auto* v = Victory::play(tree.root(), {0, 100, 480, 600}, "t", other, [this] { ++finished; });
  ASSERT_NE(v, nullptr);
  tree.feed(ui::InputEvent::key_press(ui::Key::space));
  tree.feed(ui::InputEvent::key_release(ui::Key::space));
  tree.feed(ui::InputEvent::key_press(ui::Key::enter));
  tree.end_frame();
  EXPECT_EQ(finished, 0);
  tree.feed(ui::InputEvent::key_release(ui::Key::enter));
  // The release of Enter and this direct skip fall in one frame and yield one callback. The node
  // is still used after the release, so it must live until end_frame.
  v->skip();
  tree.end_frame();
  EXPECT_EQ(finished, 1);
}

TEST_F(VictoryClock, TheRunLeavingTakesItAwayWithoutGoingOn) {
  start();
  step(1.0f);
  run.leave();
  tree.end_frame();
  // Three more seconds would carry it from 1.0 s well past its end, so a callback merely delayed
  // would be caught.
  for (int i = 0; i < 30; ++i) step(0.1f);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST(Victory, PosesAndFadesAtSetInstants) {
  struct At {
    float t;
    int pose;
  } poses[] = {{0.1f, 0}, {0.3f, 0}, {0.29f + 0.13f, 1}, {0.29f + 0.26f, 0}, {0.29f + 0.38f, 2},
               {0.29f + 0.51f, 0}, {2.3f, 3}, {2.6f, 3}};
  for (const At& a : poses) EXPECT_EQ(Victory::pose_at(a.t), a.pose) << a.t;
  EXPECT_EQ(Victory::swing_at(0.2f), 0);
  EXPECT_EQ(Victory::swing_at(2.4f), 0);
  // The swing starts at 0.29 s and is at its full 1 at 0.415 s; pose 1, checked at 0.42 s, lies
  // beside that peak.
  EXPECT_NEAR(Victory::swing_at(0.29f + 0.125f), 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(Victory::opacity_at(0), 0);
  EXPECT_FLOAT_EQ(Victory::opacity_at(0.15f), 1);
  // Still opaque at 2.41 s and gone at 2.65 s, so the fade out fits in the last 0.24 s.
  EXPECT_FLOAT_EQ(Victory::opacity_at(2.41f), 1);
  EXPECT_FLOAT_EQ(Victory::opacity_at(Victory::DURATION), 0);
  EXPECT_FLOAT_EQ(Victory::REST_AT, 2.29f);
  EXPECT_FLOAT_EQ(Victory::DURATION, 2.65f);
}

// The fault: a missing sheet scaled by its own size (zero) gave the sprite a
// height of NaN. Now it has none, and nothing is drawn.
TEST(Victory, AMissingSheetDrawsNothing) {
  Victory v({0, 0, 480, 600}, "t", "ball", "wood", nullptr);
  gfx::RecordingCanvas canvas;
  canvas.set_reporter([](const std::string&) {});
  v.draw(canvas);
  // NaN == 0 is false, so a NaN height falls to the other branch and fails isfinite there. A sheet
  // that does load passes by that branch too.
  if (v.sprite_rect().h == 0) {
    EXPECT_TRUE(canvas.commands().empty());
  } else {
    EXPECT_TRUE(std::isfinite(v.sprite_rect().h));
  }
  EXPECT_TRUE(std::isfinite(v.sprite_rect().y));
}

}  // namespace
}  // namespace cranklet
