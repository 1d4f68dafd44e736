// The run console on a real test player and a packaged level, pressed
// through the tree's router as a player presses it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game/build/field_viewport.hpp"
#include "game/build/run_console.hpp"
#include "game/core/strings.hpp"
#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "pictures.hpp"

namespace cranklet {
namespace {

using build_testing::centre_of;

// Puts a run console on a tree, wires it to a real test player on a packaged level, and checks
// what its controls show and do. The bench plays the screen's part: the play callback starts a
// test or toggles the running one, the stop callback ends it and builds a new console, and the
// launch callback only counts. Stepping the viewport moves the test on, and the console follows
// the player. The viewport and player are declared before the tree, so they outlive the consoles
// that point at the player. A reference to a console must not be used after a rebuild.
struct ConsoleBench {
  FieldViewport viewport;
  TestPlayer player;
  ui::UiTree tree{{480, 920}};
  RunConsole* console = nullptr;
  LevelDocument layout;
  int launches = 0;
  int covers = 0;
  // This flag and the next are read only while a console is being built, so changing one needs a
  // rebuild to show.
  bool keep_open = false;
  bool may_test = true;

  ConsoleBench() {
    const LevelResult checked = LevelData::validate(CampaignBuild::layout(Campaign::load_level(1), {}));
    // A constructor cannot hold gtest's fatal assertions, so a bad layout is reported here and the
    // test goes on.
    EXPECT_TRUE(checked.ok) << checked.error;
    layout = checked.level;
    rebuild();
  }

  // What a screen does on every refresh: a new console in place of the old.
  void rebuild() {
    // Freed later and not at once, because the stop callback rebuilds while the old console's own
    // button is still handling the press.
    if (console) console->queue_free();
    console = tree.root().add<RunConsole>();
    console->present({104, 801, 347, 93}, [](std::string_view key) { return Strings::line(key, "en"); }, &player,
                     [this] {
                       // The first press starts a test; while one is active, further presses pause
                       // and resume it.
                       if (!player.active()) {
                         player.start(viewport.test_viewport(), layout, true);
                       } else {
                         player.toggle();
                       }
                     },
                     [this] {
                       // The player stops first, so the new console is built from an idle player.
                       player.stop();
                       rebuild();
                     },
                     [this] { ++launches; }, keep_open, true, may_test);
    // The signal belongs to the console, so every new one has to be connected again. The count
    // itself carries on across rebuilds.
    console->cover_opened.connect([this] { ++covers; });
  }

  void press(ui::Control* c) {
    const ui::Vec2 at = centre_of(*c);
    tree.feed(ui::InputEvent::mouse_press(at));
    tree.feed(ui::InputEvent::mouse_release(at));
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) viewport.step();
  }
  // The region is the console's rectangle with a margin of 8 to 11 px on each side.
  void shot(const std::string& name) { build_testing::save_tree(tree, name, {96, 790, 364, 112}); }
};

TEST(RunConsole, WithoutATestOnlyPlayMayBeEnabled) {
  for (bool may_test : {true, false}) {
    ConsoleBench b;
    b.may_test = may_test;
    // The constructor has already built a console with may_test on, so it has to be built again.
    b.rebuild();
    RunConsole& c = *b.console;
    EXPECT_FALSE(c.timeline->editable);
    EXPECT_TRUE(c.back_button->disabled());
    EXPECT_TRUE(c.next_button->disabled());
    EXPECT_TRUE(c.stop_button->disabled());
    EXPECT_EQ(c.toggle_button->disabled(), !may_test);
    EXPECT_EQ(c.toggle_button->text(), "▶");
    EXPECT_EQ(c.toggle_button->tooltip, "Test");
    EXPECT_EQ(c.toggle_button->accessibility_name, "Test");
    EXPECT_EQ(c.timeline->accessibility_name, "Test time");
    EXPECT_EQ(c.time->text(), "0.0 s");
    EXPECT_EQ(c.launch_button->caption, "RUN");
    if (may_test) b.shot("console-idle");
  }
}

TEST(RunConsole, PlayPauseSeekAndStepThroughARecordedTest) {
  ConsoleBench b;
  b.press(b.console->toggle_button);
  ASSERT_TRUE(b.player.active());
  // Good until the stop press near the end: play, seek and step keep the same console.
  RunConsole& c = *b.console;
  // One frame so far: the range is 0..1 and nothing drags.
  EXPECT_EQ(b.player.frame_count(), 1u);
  // With one frame the last index is 0, and a range of 0..0 would leave the slider no length.
  EXPECT_DOUBLE_EQ(c.timeline->max_value(), 1);
  EXPECT_FALSE(c.timeline->editable);
  b.ticks(60);  // a second of test
  EXPECT_EQ(c.toggle_button->text(), "Ⅱ");
  EXPECT_EQ(c.toggle_button->tooltip, "Pause");
  EXPECT_FALSE(c.timeline->editable) << "no dragging while it plays";
  b.shot("console-playing");

  b.press(c.toggle_button);
  EXPECT_FALSE(b.player.playing);
  EXPECT_EQ(c.toggle_button->text(), "▶");
  EXPECT_EQ(c.toggle_button->tooltip, "Resume test");
  const std::size_t last = b.player.frame_count() - 1;
  // Sixty steps must have recorded at least 20 frames.
  EXPECT_GE(last, 19u);
  EXPECT_DOUBLE_EQ(c.timeline->max_value(), double(last));
  EXPECT_DOUBLE_EQ(c.timeline->value(), double(last));
  EXPECT_TRUE(c.timeline->editable);
  EXPECT_FALSE(c.back_button->disabled());
  EXPECT_TRUE(c.next_button->disabled()) << "on the last frame";
  b.shot("console-paused");

  // Drag the slider to its left end: frame 0.
  const ui::Rect track = c.timeline->global_rect();
  // Pressed in the middle and dragged to 2 px from the left end, which must land on frame 0
  // without reaching the very edge.
  b.tree.feed(ui::InputEvent::mouse_press({track.x + track.w / 2, track.y + track.h / 2}));
  b.tree.feed(ui::InputEvent::mouse_move({track.x + 2, track.y + track.h / 2}));
  b.tree.feed(ui::InputEvent::mouse_release({track.x + 2, track.y + track.h / 2}));
  EXPECT_EQ(b.player.cursor, 0u);
  EXPECT_DOUBLE_EQ(c.timeline->value(), 0);
  EXPECT_TRUE(c.back_button->disabled()) << "on frame 0";
  EXPECT_FALSE(c.next_button->disabled());
  EXPECT_EQ(c.time->text(), "0.0 s");

  b.press(c.back_button);  // disabled: nothing
  EXPECT_EQ(b.player.cursor, 0u);
  // Each press moves one frame on, so three presses from frame 0 reach frame 3.
  for (int i = 0; i < 3; ++i) b.press(c.next_button);
  EXPECT_EQ(b.player.cursor, 3u);
  EXPECT_DOUBLE_EQ(c.timeline->value(), 3);
  EXPECT_EQ(c.time->text(), RunConsole::clock_text(b.player.clock) + " s");
  // Checked apart from the comparison above, which would also pass if the shared formatter lost
  // its single decimal.
  EXPECT_TRUE(std::regex_match(c.time->text(), std::regex(R"(\d+\.\d s)")));
  b.press(c.back_button);
  EXPECT_EQ(b.player.cursor, 2u);

  b.press(c.stop_button);
  EXPECT_FALSE(b.player.active());
  // Read through the bench and not through c, since stopping has replaced the console.
  EXPECT_TRUE(b.console->stop_button->disabled());
}

TEST(RunConsole, ATestThatEndedCanBeSoughtButNotPlayed) {
  ConsoleBench b;
  b.press(b.console->toggle_button);
  // Capped at 3600 steps, a minute of test, so a test that never ends fails the check below and
  // does not hang.
  for (int i = 0; i < 60 * 60 && !b.player.ended; ++i) b.viewport.step();
  ASSERT_TRUE(b.player.ended);
  RunConsole& c = *b.console;
  EXPECT_TRUE(c.toggle_button->disabled());
  // An ended test is still active: it can be stopped and its frames sought, only not resumed.
  EXPECT_FALSE(c.stop_button->disabled());
  EXPECT_TRUE(c.timeline->editable);
  b.shot("console-ended");
}

TEST(RunConsole, TheCoverTakesTwoPressesUnlessItIsKeptOpen) {
  {
    ConsoleBench b;
    LaunchButton* l = b.console->launch_button;
    EXPECT_FALSE(l->opened);
    EXPECT_EQ(l->tooltip, "Open the launch cover");
    b.shot("console-cover-shut");
    b.press(l);
    // The first press opens the cover and must not launch.
    EXPECT_EQ(b.covers, 1);
    EXPECT_EQ(b.launches, 0);
    EXPECT_TRUE(l->opened);
    EXPECT_EQ(l->tooltip, "Challenge");
    EXPECT_EQ(l->accessibility_name, "Challenge");
    b.shot("console-cover-open");
    b.press(l);
    EXPECT_EQ(b.launches, 1);
    EXPECT_FALSE(l->opened) << "it falls shut again";
    EXPECT_EQ(l->tooltip, "Open the launch cover");
    // A rebuild shows the cover in its starting state.
    b.press(l);
    // The open state lives in the button and goes with the old console.
    b.rebuild();
    EXPECT_FALSE(b.console->launch_button->opened);
  }
  {
    ConsoleBench b;
    b.keep_open = true;
    b.rebuild();
    b.press(b.console->launch_button);
    EXPECT_EQ(b.launches, 1);
    // The cover was open from the start, so the first press launches and no opening is signalled.
    EXPECT_EQ(b.covers, 0);
    EXPECT_TRUE(b.console->launch_button->opened);
  }
}

TEST(RunConsole, RebuildsLeaveOneListenerOnThePlayer) {
  ConsoleBench b;
  for (int i = 0; i < 100; ++i) b.rebuild();
  // Queued consoles are deleted at the end of a frame, and their listeners on the player go with
  // them; until then the old ones still count.
  b.tree.end_frame();
  EXPECT_EQ(b.player.changed.size(), 1u);
  // Presenting the same console again must replace its listener, not add a second. Empty callbacks
  // and an empty text lookup are accepted.
  b.console->present({104, 801, 347, 93}, {}, &b.player, {}, {}, {}, false, true, true);
  b.tree.end_frame();
  EXPECT_EQ(b.player.changed.size(), 1u);
}

TEST(RunConsole, UpperCaseOfTheThreeLanguages) {
  // These letters take two bytes each in UTF-8, so changing case byte by byte would not work.
  EXPECT_EQ(RunConsole::upper("Пуск ёж"), "ПУСК ЁЖ");
  EXPECT_EQ(RunConsole::upper("Meydan okuma şğüöçı"), "MEYDAN OKUMA ŞĞÜÖÇI");
  EXPECT_EQ(RunConsole::clock_text(12.345), "12.3");
  // The double nearest to 0.05 lies slightly above it, so one decimal gives 0.1.
  EXPECT_EQ(RunConsole::clock_text(0.05), "0.1");
}

}  // namespace
}  // namespace cranklet
