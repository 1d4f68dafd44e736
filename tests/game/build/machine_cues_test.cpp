// The practice cues of the lesson screen: lesson 2's test console sequence
// from "test_try" to "test_corrected" with the pointer on each control, and
// lesson 1's launch-cover lines with the keep-open preference off and on,
// and the mentor's line while a part is tuned.
#include <fstream>

#include "machine_fixture.hpp"
#include "model/level_dialogue.hpp"

namespace cranklet::build_testing {
namespace {

struct Cues : LessonFixture {
  // The guide panel shows this text.
  bool guide_says(const std::string& line) { return m().guide.get() && find(line, m().guide.get()); }
  static Json dialogue_of(int n) {
    std::ifstream in(Campaign::level_path(n));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Json::parse(text)["dialogue"];
  }
};

TEST_F(Cues, LessonTwoLeadsThroughTheTestConsoleToTheCorrectedRun) {
  open_lesson(2);
  place_due();
  EXPECT_EQ(m().phase(), "rotate");
  EXPECT_EQ(m().cue(), "test_try");
  ASSERT_TRUE(m().tray.console && m().tray.console->toggle_button);
  EXPECT_EQ(aimed_rect(), m().tray.console->toggle_button->global_rect());
  EXPECT_TRUE(m().pointer->shows_outline());

  tap(*aimed());
  EXPECT_TRUE(m().test_player.playing);
  EXPECT_EQ(m().phase(), "running");
  EXPECT_EQ(m().cue(), "test_watch");
  wait(0.3);
  EXPECT_FALSE(m().pointer->aimed());

  // The test plays until it rests; paused past its first frame, the cat
  // asks for a rewind and the pointer shows the previous-frame button.
  for (int i = 0; i < 300 && m().test_player.playing; ++i) wait(0.2);
  ASSERT_FALSE(m().test_player.playing);
  ASSERT_GT(m().test_player.cursor, 0u);
  EXPECT_EQ(m().phase(), "rotate");
  EXPECT_EQ(m().cue(), "test_rewind");
  ASSERT_TRUE(m().tray.console->back_button);
  EXPECT_EQ(aimed_rect(), m().tray.console->back_button->global_rect());

  // The seek counts as the rewind: now the ramp, with the turning gesture.
  tap(*aimed());
  EXPECT_TRUE(m()._practice_rewound);
  EXPECT_EQ(m().cue(), "");
  // No cue left: the mentor says to tilt the placed ramp, not the intro.
  const Json dialogue = dialogue_of(2);
  const std::string tilt = DialogueData::line(dialogue, "placed", "en");
  ASSERT_FALSE(tilt.empty());
  EXPECT_TRUE(guide_says(tilt));
  EXPECT_FALSE(guide_says(DialogueData::line(dialogue, "intro", "en")));
  const PartRecord* ramp = m().tuned_part();
  ASSERT_TRUE(ramp);
  const ui::Vec2 at = *aimed();
  EXPECT_EQ(BuildPlacement::hit(m().build_layout().parts, field_at(at), 6), "player_part");
  EXPECT_FALSE(m().pointer->gesture_tracks().empty());
  ASSERT_TRUE(m().board.tutorial_selection);
  EXPECT_EQ(m().board.tutorial_selection->id(), "player_part");

  // The tune menu: one petal, then only the turn toward −30° enabled.
  tap(at);
  ASSERT_TRUE(m().radial.get());
  ASSERT_EQ(m().radial->choices().size(), 1u);
  EXPECT_TRUE(m().radial->is_root());
  tap(*aimed());
  ASSERT_TRUE(m().radial.get());
  ASSERT_EQ(m().radial->choices().size(), 2u);
  EXPECT_TRUE(m().radial->choices()[0].enabled);   // ↶
  EXPECT_FALSE(m().radial->choices()[1].enabled);  // ↷
  tap(*aimed());
  EXPECT_DOUBLE_EQ(json::number_or(m().tuned_part()->data, "angle", 0), -15);
  ASSERT_TRUE(m().radial.get()) << "the menu comes back while the goal is not met";
  tap(*aimed());
  EXPECT_DOUBLE_EQ(json::number_or(m().tuned_part()->data, "angle", 0), -30);
  EXPECT_FALSE(m().radial.get());
  EXPECT_EQ(m().phase(), "run");
  EXPECT_EQ(m().cue(), "test_corrected");
  ASSERT_TRUE(m().tray.run);
  EXPECT_EQ(aimed_rect(), m().tray.run->global_rect());

  // A reset that clears the build forgets the rewind.
  tap(m().tray.reset->global_rect().center());  // the paused test only rewinds
  EXPECT_EQ(m().note, game->say("rewound"));
  EXPECT_FALSE(state().parts.empty());
  tap(m().tray.reset->global_rect().center());
  EXPECT_TRUE(state().parts.empty());
  EXPECT_FALSE(m()._practice_rewound);
  EXPECT_EQ(m().phase(), "choose");
}

// While a part is tuned the guide shows "placed" for a turn and "tune" for
// every other action: each lesson that tunes has that line of its own in
// every language, so the intro never stands in for it.
TEST_F(Cues, EveryTuningLessonHasItsOwnLineForTheTuningStep) {
  for (int n = 1; n <= 10; ++n) {
    const std::string& action = Campaign::lesson(n).tune;
    if (action.empty()) continue;
    SCOPED_TRACE(n);
    const std::string step = action == "rotate" ? "placed" : "tune";
    const Json dialogue = dialogue_of(n);
    for (const char* lang : {"ru", "en", "tr"}) {
      SCOPED_TRACE(lang);
      const Json* lines = json::find(dialogue["steps"], step);
      const std::string line = lines ? json::string_or(*lines, lang, "") : "";
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line, json::string_or(dialogue["steps"]["intro"], lang, ""));
    }
  }
}

TEST_F(Cues, LessonOneSaysWhetherTheCoverIsShutOrOpen) {
  for (const bool keep_open : {false, true}) {
    SCOPED_TRACE(keep_open);
    keep_cover_open = keep_open;
    if (game) {
      game->queue_free();
      game = nullptr;
      frame();
    }
    open_lesson(1);
    place_due();
    EXPECT_EQ(m().phase(), "run");
    if (keep_open) {
      EXPECT_EQ(m().cue(), "cover_always_open");
      tap(*aimed());
      EXPECT_EQ(m().phase(), "running") << "an open cover launches at the first press";
      continue;
    }
    EXPECT_EQ(m().cue(), "cover_closed");
    tap(*aimed());
    EXPECT_TRUE(m().tray.run->opened);
    EXPECT_EQ(m().cue(), "cover_opened");
    EXPECT_EQ(m().phase(), "run") << "the first press only lifts the cover";
    tap(*aimed());
    EXPECT_EQ(m().phase(), "running");
    wait(0.5);
  }
}

}  // namespace
}  // namespace cranklet::build_testing
