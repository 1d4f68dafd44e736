// Field page hosting on the field screen double: opening levels, the
// objective card, the record of a clear, the result and failure cards, the
// budget counter, and the way from one lesson to the next.
#include <gtest/gtest.h>

#include "canvas/sdl_canvas.hpp"
#include "game/game_fixture.hpp"
#include "game/overlays.hpp"
#include "field/garage_ui.hpp"
#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "model/economy.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {
namespace {

using GameField = GameFixture;

// A finished run of lesson 1 that passes its rule: the player's part took
// part and the launched cargo became a cube.
RunRecord lesson_one_clear() {
  // The same id goes into the used set and the entries, tying the part's use to its record. An
  // empty RunRecord is the opposite case: lesson_result refuses it in the test below and leaves
  // the step at "hint".
  RunRecord run;
  const std::string player(CampaignBuild::PLAYER_PART);
  run.used.insert(player);
  run.entries.emplace(player, PartRecord(Json{{"id", player}, {"kind", "ramp"}, {"scope", "player"}}));
  run.forms.emplace(std::string(RunRecord::TRAVELLER), "cube");
  return run;
}

TEST_F(GameField, PlayThroughTheFirstLessonAndBack) {
  open();
  ASSERT_TRUE(tap(game->say("play")));
  EXPECT_EQ(game->page, "journey");
  ASSERT_TRUE(tap(game->say("gift")));
  ASSERT_TRUE(tap(game->say("close")));
  EXPECT_FALSE(game->overlay);

  game->_open_lesson(1, true);
  // tap() aims at the middle of a control's laid-out rectangle, so a frame has to pass between
  // opening a page and tapping on it.
  frame();
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->overlay_kind, CardKind::objective);
  EXPECT_EQ(game->overlay->z_index, Game::CARD_DEPTH);
  ASSERT_TRUE(tap(game->say("objective_build")));
  EXPECT_FALSE(game->objective_pending);
  EXPECT_FALSE(game->overlay);
  // The field handle follows the newest double, whose counter starts at zero, so this counts only
  // the overviews started on the current lesson screen.
  EXPECT_EQ(field->overview_starts, 1);

  // The lesson screen reports its clear.
  EXPECT_FALSE(game->lesson_result(1, RunRecord{}, true));
  EXPECT_EQ(game->_state(1).step, "hint");
  ASSERT_TRUE(game->lesson_result(1, lesson_one_clear(), true));
  EXPECT_TRUE(game->_state(1).won);
  EXPECT_EQ(game->_state(1).step, "success");
  EXPECT_EQ(game->_state(1).reward, game->course_reward);
  int replays = 0;
  // The double has no run of its own, so the test does the lesson screen's part: it passes the
  // field's rectangle, the reward and the two callbacks. Only the first callback moves on to
  // lesson 2.
  game->show_course_result({0, 200, 480, 500}, game->course_reward, [this] { game->_advance_after_victory(1); },
                           [&] { ++replays; });
  frame();
  ASSERT_EQ(game->overlay_kind, CardKind::result);
  EXPECT_EQ(game->overlay->z_index, Game::RESULT_DEPTH);
  ASSERT_TRUE(tap(game->say("next")));
  EXPECT_EQ(replays, 0);
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->level_number, 2);
  EXPECT_EQ(game->overlay_kind, CardKind::objective);

  // One Back press is enough to leave the lesson although the objective card is open, and it
  // clears the pending flag too. The result card differs: there Back only closes the card.
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "journey");
  EXPECT_FALSE(game->objective_pending);
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "menu");

  // Restarted on the same save.
  game->queue_free();
  // The frame lets the old game's queued removal run before open() builds a new store on the same
  // file. The value read below therefore comes from the save, and it is 1: opening lesson 2 did
  // not count as completing it.
  frame();
  open();
  EXPECT_EQ(json::int_or(game->progress->profile(), "completed", 0), 1);
}

TEST_F(GameField, OpeningALevelChecksItIsReachable) {
  open();
  game->_open_lesson(3, true);  // two levels ahead of the completed count
  frame();
  EXPECT_EQ(game->page, "menu");
  set_profile("completed", 12);
  game->_open_lesson(13, false);
  frame();
  EXPECT_EQ(game->page, "course");
  EXPECT_EQ(game->map_page, 1);
  EXPECT_FALSE(game->overlay);
  // A won lesson opened again starts from an empty state.
  game->_state(4).won = true;
  // A leftover part next to the won flag shows that reopening drops the whole build and doesn't
  // merely reset the flag.
  game->_state(4).parts.emplace_back(Json{{"id", "p"}});
  game->_open_lesson(4, true);
  EXPECT_TRUE(game->_state(4).parts.empty());
  EXPECT_FALSE(game->_state(4).won);
}

TEST_F(GameField, ResultCardActsOnceAndShowsItsStars) {
  open();
  game->_go("course");
  frame();
  int advances = 0, replays = 0;
  for (int stars = 0; stars <= 3; ++stars) {
    game->show_course_result({0, 200, 480, 500}, Json{{"stars", stars}, {"coins", 40}}, [&] { ++advances; },
                             [&] { ++replays; });
    frame();
    // Child 1 of the overlay is the card. It is centred vertically on the field given above: 200 +
    // 500 / 2 = 450, less half of the height 224, puts its top at 338.
    const ui::Rect card = game->overlay->child(1)->global_rect();
    EXPECT_EQ(card.w, 384);
    EXPECT_EQ(card.h, 224);
    EXPECT_EQ(card.y, 450 - 112);
    EXPECT_NE(find(text::fill(game->say("result_stars"), {std::to_string(stars)})), nullptr);
    // Odd star counts choose replay and even ones next, so the four rounds give two of each. The
    // card must be gone straight after the tap, which is why a further tap finds no button and
    // neither callback runs twice.
    ASSERT_TRUE(tap(stars % 2 ? game->say("replay") : game->say("next")));
    EXPECT_FALSE(game->overlay);
    EXPECT_FALSE(tap(game->say("next")));
  }
  EXPECT_EQ(advances, 2);
  EXPECT_EQ(replays, 2);
  // Back closes it without either.
  game->show_course_result({0, 200, 480, 500}, Json::object(), [&] { ++advances; }, [&] { ++replays; });
  game->_back();
  EXPECT_FALSE(game->overlay);
  EXPECT_EQ(advances + replays, 4);
}

TEST_F(GameField, FailureCardBackIsItsEditChoice) {
  open();
  game->_go("course");
  frame();
  int restarts = 0, edits = 0;
  const auto show = [&] {
    game->show_run_failure({0, 200, 480, 500}, [&] { ++restarts; }, [&] { ++edits; });
    frame();
  };
  show();
  ASSERT_EQ(game->overlay_kind, CardKind::failure);
  game->_back();
  game->_back();  // the card is gone: Back goes on along the page chain
  EXPECT_EQ(edits, 1);
  frame();
  // The second Back above left the course page, so the test returns to it before showing the card
  // again.
  game->_go("course");
  frame();
  show();
  ASSERT_TRUE(tap(game->say("failure_restart")));
  EXPECT_FALSE(tap(game->say("failure_restart")));
  EXPECT_EQ(restarts, 1);
  // The edit button holds the focus: the accept key chooses it.
  show();
  key(ui::Key::enter);
  EXPECT_EQ(edits, 2);
  EXPECT_FALSE(game->overlay);
}

TEST_F(GameField, BudgetCounterTurnsRedOverTheLimit) {
  open();
  game->_go("course");
  frame();
  BudgetCounter counter = game->add_budget_counter(*game->page_root.get(), {100, 120, 280, 40});
  game->update_budget_counter(counter, 12, 10, 8);
  EXPECT_EQ(counter.spent->text(), "12 / 10");
  EXPECT_EQ(counter.spent->color, gfx::Color::rgb(0x943c2a));
  EXPECT_EQ(counter.base->text(), "8");
  // Spending exactly the limit is still within it. Using the same counter again also proves that
  // the red of 12 / 10 is taken back and not just left unset.
  game->update_budget_counter(counter, 10, 10, 8);
  EXPECT_EQ(counter.spent->color, cranklet::field::GarageUi::INK);
  EXPECT_NE(counter.button->tooltip.find(game->say("budget_help")), std::string::npos);
  // The button's accessible name carries the current numbers, so it is read from the button and
  // not written out here.
  ASSERT_TRUE(tap(counter.button->accessibility_name));
  EXPECT_EQ(game->overlay_kind, CardKind::message);
}

TEST_F(GameField, BudgetCounterOfALevelWithoutALimitShowsNoSentinel) {
  open();
  game->_go("course");
  frame();
  BudgetCounter counter = game->add_budget_counter(*game->page_root.get(), {100, 120, 280, 40});
  // NO_LIMIT is an ordinary number to the code, so it must be turned into ∞ in the label and kept
  // out of the accessible name as well, where a screen reader would speak it.
  game->update_budget_counter(counter, 7, Economy::NO_LIMIT, 0);
  EXPECT_EQ(counter.spent->text(), "7 / ∞");
  EXPECT_EQ(counter.spent->color, cranklet::field::GarageUi::INK);
  EXPECT_EQ(counter.button->accessibility_name.find(std::to_string(Economy::NO_LIMIT)), std::string::npos);
}

TEST_F(GameField, TwoFingersDriveTheTransformAndFocusLossCancelsIt) {
  open();
  game->_go("course");
  frame();
  tree.feed(ui::InputEvent::finger(0, {100, 400}, true));
  tree.feed(ui::InputEvent::finger(1, {200, 400}, true));
  tree.feed(ui::InputEvent::finger_drag(1, {220, 420}));
  ui::InputEvent lost;
  lost.kind = ui::EventKind::focus_lost;
  tree.feed(lost);
  // The first finger alone calls nothing; the second brings "begin", the drag "update", and losing
  // the focus "cancel" in place of "finish". Comparing the whole list also catches a repeated or
  // misplaced call.
  EXPECT_EQ(field->calls, (std::vector<std::string>{"begin", "update", "cancel"}));
  // No field while a card is open.
  field->calls.clear();
  game->_message("t", "l", "workshop");
  tree.feed(ui::InputEvent::finger(0, {100, 400}, true));
  tree.feed(ui::InputEvent::finger(1, {200, 400}, true));
  EXPECT_TRUE(field->calls.empty());
}

TEST(Rating, GoldForEarnedStarsPaleForTheRest) {
  for (int earned = 0; earned <= 3; ++earned) {
    auto canvas = gfx::HeadlessCanvas::create(200, 60, 1);
    ASSERT_TRUE(canvas);
    Rating rating(earned);
    rating.set_size({200, 60});
    canvas->begin_frame(gfx::colors::white);
    rating.draw(*canvas);
    canvas->end_frame();
    for (int i = 0; i < 3; ++i) {
      // The three stars are centred on x = 100 and stand STEP apart, so star 0 is sampled at 100 -
      // STEP and star 2 at 100 + STEP, halfway down the 60-pixel canvas.
      const gfx::Color c = canvas->pixel(int(100 + (i - 1) * Rating::STEP), 30);
      // The blue limit keeps the white background from counting as gold. With two stars earned,
      // samples 0 and 1 must pass and sample 2 must fail.
      const bool gold = c.r > 0.85f && c.g > 0.6f && c.b < 0.55f;
      EXPECT_EQ(gold, i < earned) << earned << " star " << i;
    }
  }
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(GameField, GuidePanelPlacesItsTextsAndShrinksLongOnes) {
  open();
  game->_go("lesson");
  frame();
  ui::Control& root = *game->page_root.get();
  // The lengths sit on both sides of each size change: up to 98 characters gives 15, 99 to 150
  // gives 14, and 151 gives 12.
  for (auto [length, size] : std::vector<std::pair<int, float>>{{98, 15}, {99, 14}, {150, 14}, {151, 12}}) {
    ui::Control* panel = game->_guide_panel(root, std::string(std::size_t(length), 'a'), "", nullptr,
                                            "art/mentor.png", "Vicky");
    ui::Label* text = nullptr;
    ui::Label* speaker = nullptr;
    // Labels are told apart by child order alone: the first one found is the speaker, the next the
    // text. Adding the text before the speaker would swap them here.
    for (std::size_t i = 0; i < panel->child_count(); ++i)
      if (auto* l = dynamic_cast<ui::Label*>(panel->child(i))) (speaker ? text : speaker) = l;
    ASSERT_TRUE(speaker && text) << length;
    EXPECT_EQ(speaker->rect(), (ui::Rect{116, 95, 329, 25}));
    EXPECT_EQ(text->rect(), (ui::Rect{116, 119, 333, 68}));
    EXPECT_EQ(text->font().size, size) << length;
    EXPECT_EQ(panel->child(0)->rect(), (ui::Rect{82, 91, 382, 102}));
    panel->queue_free();
  }
}

TEST_F(GameField, LessonGuideOfAWonLessonLeadsOn) {
  open();
  set_profile("completed", 1);
  game->_open_lesson(1, false);
  frame();
  const LevelDocument level = Campaign::load_level(1);
  // The level is const and its dialogue optional, so the key is checked before it is indexed; an
  // empty object stands for no dialogue.
  const Json dialogue = level.data.contains("dialogue") ? level.data["dialogue"] : Json::object();
  game->lesson_guide(*game->page_root.get(), 1, "", "advance", dialogue);
  frame();
  ASSERT_TRUE(tap(game->say("next")));
  EXPECT_EQ(game->level_number, 2);
  EXPECT_EQ(game->page, "lesson");
  // A given note replaces the step's line.
  ui::Control* panel = game->lesson_guide(*game->page_root.get(), 2, "A note of the screen", "place", dialogue);
  EXPECT_NE(find("A note of the screen", panel), nullptr);
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(GameField, FunnelBadgesWaitForTheObjectiveThenTapsWithinTwenty) {
  open();
  set_profile("completed", 11);
  game->_open_lesson(12, true);
  frame();
  // The double starts with "none", so an empty string proves that the game did tell the field to
  // hide its badges.
  EXPECT_EQ(field->badges, "");  // held back while the objective card shows
  ASSERT_TRUE(tap(game->say("objective_build")));
  EXPECT_EQ(field->badges, "all");
  EXPECT_TRUE(game->funnel_hints->intro_showing());
  FunnelHints& hints = *game->funnel_hints;
  // The press that dismisses the intro shows nothing on its release.
  tree.feed(ui::InputEvent::mouse_press({130, 130}));
  // The double doesn't pass input on, so each event is given twice: to the tree and, with its
  // field point, to the hints. The point (130, 130) lies inside the funnel, where an ordinary tap
  // would show "finish"; here the press is spent on closing the intro.
  EXPECT_TRUE(hints.handle_board_input(ui::InputEvent::mouse_press({130, 130}), {130, 130}));
  EXPECT_TRUE(hints.handle_board_input(ui::InputEvent::mouse_release({130, 130}), {130, 130}));
  tree.feed(ui::InputEvent::mouse_release({130, 130}));
  EXPECT_EQ(field->badges, "");
  // Both releases, at x = 135 and x = 130, are still inside the funnel, so only the distance
  // decides, and exactly 20 still counts as a tap. The accepted case comes last to leave a badge
  // up for the timer check.
  for (auto [travel, shows] : std::vector<std::pair<float, bool>>{{25, false}, {20, true}}) {
    tree.feed(ui::InputEvent::mouse_press({110, 110}));
    EXPECT_TRUE(hints.handle_board_input(ui::InputEvent::mouse_press({110, 110}), {110, 110}));
    const ui::Vec2 end{110 + travel, 110};
    EXPECT_TRUE(hints.handle_board_input(ui::InputEvent::mouse_release(end), end));
    EXPECT_EQ(field->badges, shows ? "finish" : "") << travel;
  }
  // Three seconds of real time take it away, whatever the game's clock.
  tree.time_scale = 0;
  tree.tick(3.1f);
  EXPECT_EQ(field->badges, "");
  // Leaving the field pages lets go of the board.
  game->_go("journey");
  frame();
  EXPECT_EQ(hints.level_key(), "");
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(GameField, OneFingerLiftingEndsTheTransformAndARebuildStartsNone) {
  open();
  game->_go("course");
  frame();
  tree.feed(ui::InputEvent::finger(0, {100, 400}, true));
  tree.feed(ui::InputEvent::finger(1, {200, 400}, true));
  tree.feed(ui::InputEvent::finger(1, {210, 400}, false));
  // No drag was fed, so the "update" comes from the lift itself: its position (210, 400) is
  // applied before the transform finishes.
  EXPECT_EQ(field->calls, (std::vector<std::string>{"begin", "update", "finish"}));
  // The remaining finger's mouse emulation is still swallowed.
  ui::InputEvent emulated = ui::InputEvent::mouse_move({120, 400});
  emulated.emulated = true;
  // Sent to the hook directly, because the handled flag is then set on this very event and can be
  // read back.
  game->_field_touches->input_hook.emit(emulated);
  EXPECT_TRUE(emulated.handled);
  tree.feed(ui::InputEvent::finger(0, {100, 400}, false));

  // A second finger landing after a rebuild (another field screen) starts nothing.
  field->calls.clear();
  tree.feed(ui::InputEvent::finger(0, {100, 400}, true));
  // Rebuilding while finger 0 is down replaces the double, and the field handle moves to the new
  // one. Finger 1 then completes a pair that began on another screen, which must not begin a
  // transform.
  game->_queue_render();
  frame();
  tree.feed(ui::InputEvent::finger(1, {200, 400}, true));
  EXPECT_TRUE(field->calls.empty());
  tree.feed(ui::InputEvent::finger(1, {200, 400}, false));
  tree.feed(ui::InputEvent::finger(0, {100, 400}, false));
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(GameField, ReferenceBuildOnlyInDeveloperMode) {
  open(true);
  set_profile("completed", 11);
  game->_open_lesson(12, false);
  frame();
  // A developer build alone isn't enough: the button stays absent until "1" is among the developer
  // profiles.
  EXPECT_EQ(game->add_reference_button(*game->page_root.get(), 100), nullptr);
  game->_developer_profiles.insert("1");
  ui::Button* b = game->add_reference_button(*game->page_root.get(), 100);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rect().y, 161);
  frame();
  ASSERT_TRUE(tap(game->say("build_reference")));
  // Checked first because the loop below would pass on an empty list. A part without a scope reads
  // as "" there and fails, so the reference may hold player parts only.
  ASSERT_FALSE(field->reference.empty());
  for (const PartRecord& p : field->reference) EXPECT_EQ(json::string_or(p.data, "scope", ""), "player");
}

}  // namespace
}  // namespace cranklet::testing
