// The free build screen's header, sheets, level hints and status line,
// driven through the router: the clear sheet (cancel, a failed save, the
// clear), the Opus field-height sheet (a height that cuts the machine off,
// one that fits), the showcase with and without asking, the course's hint
// buttons and card, Back's order, the budget counter, and the status
// defaults per mode with their size rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "free_screen_fixture.hpp"
#include "game/build/build_picker.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/build/part_trials.hpp"
#include "game/build/run_console.hpp"
#include "game/core/strings.hpp"
#include "game/level_hints.hpp"
#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

namespace cranklet {
namespace {

using build_testing::centre_of;

struct FreeSheets : build_testing::FreeScreen {
  PartRecord place_ramp(gfx::Vec2 at) {
    tap(at_field(at));
    EXPECT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
    EXPECT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
    return m().layout.parts.empty() ? PartRecord() : m().layout.parts.back();
  }
  long long opus_height_saved() {
    return json::int_or(Progress(dir.file("save.json")).opus_draft(), "height", -1);
  }
};

TEST_F(FreeSheets, TheClearSheetCancelsRefusesOnAFailedSaveAndClears) {
  open("sandbox");
  ASSERT_NE(m().reset_button, nullptr);
  EXPECT_TRUE(m().reset_button->disabled());  // nothing to clear yet
  place_ramp({240, 420});
  ASSERT_EQ(m().layout.parts.size(), 1u);
  ASSERT_FALSE(m().reset_button->disabled());

  tap(m().reset_button);
  ASSERT_TRUE(m().sheet.get());
  ASSERT_NE(m().sheet_confirm, nullptr);
  EXPECT_EQ(m().sheet_confirm->text(), say("clear_board"));
  shot("free-sheet-clear");
  // The sheet stops the pointer: a tap on the field behind it does nothing.
  tap(at_field({240, 700}));
  EXPECT_FALSE(m().radial.get());
  tap(m().sheet_cancel);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().layout.parts.size(), 1u);

  // Back closes a sheet too.
  tap(m().reset_button);
  ASSERT_TRUE(m().sheet.get());
  EXPECT_TRUE(m().dismiss_sheet());
  EXPECT_FALSE(m().sheet.get());

  const std::vector<PartRecord> file = draft();
  tap(m().reset_button);
  {
    files::FaultInjection inject(files::Step::open);
    tap(m().sheet_confirm);
  }
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().last_message, say("save_error"));
  EXPECT_EQ(m().layout.parts.size(), 1u);
  EXPECT_EQ(draft(), file);

  tap(m().reset_button);
  tap(m().sheet_confirm);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_TRUE(m().layout.parts.empty());
  EXPECT_TRUE(m().selected.empty());
  EXPECT_TRUE(draft().empty());
  EXPECT_EQ(m().last_message, say("board_cleared"));
  EXPECT_TRUE(m().reset_button->disabled());
}

TEST_F(FreeSheets, ABenchOpensWithItsPartSelectedAndClearingBringsThatPartBackUnsaved) {
  trial = *Campaign::definitions(Campaign::sandbox(), false).at("ramp");
  open("trial");
  ASSERT_TRUE(m().trial);
  ASSERT_FALSE(m().layout.parts.empty());
  const std::vector<PartRecord> bench = m().layout.parts;
  EXPECT_EQ(m().selected, bench.front().id());
  EXPECT_EQ(m().last_message, PartTrials::instruction("ramp", "en"));
  // Turned by its petals, then cleared: the bench's own part again, nothing saved.
  tap(at_part(bench.front()));
  ASSERT_TRUE(m().radial.get());
  ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.title == say("rotation"); }));
  ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.title == say("part_rot_right"); }));
  EXPECT_NE(m().layout.parts, bench);
  m().dismiss_sheet();
  frame();
  tap(m().reset_button);
  ASSERT_TRUE(m().sheet.get());
  tap(m().sheet_confirm);
  EXPECT_EQ(m().layout.parts, bench);
  EXPECT_EQ(m().last_message, say("board_cleared"));
  EXPECT_TRUE(Progress(dir.file("save.json")).draft(0).empty());
}

TEST_F(FreeSheets, TheFieldHeightSheetRefusesAHeightThatCutsTheMachineAndTakesOneThatFits) {
  open("opus_magnum");
  ASSERT_NE(m().field_height_button, nullptr);
  const long long rows = json::int_or(m().layout.level.data, "height", 0);
  EXPECT_EQ(m().field_height_button->text(), text::fill("%d × %d", {"10", text::format_int(rows)}));
  EXPECT_EQ(m().field_height_button->tooltip, say("opus_height"));

  tap(m().field_height_button);
  ASSERT_TRUE(m().sheet.get());
  ASSERT_NE(m().height_box, nullptr);
  EXPECT_EQ(m().height_box->text(), text::format_int(rows));
  shot("free-sheet-height");
  // Sixteen rows leave the finish funnel outside.
  m().height_box->set_text("16");
  tap(m().sheet_confirm);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().last_message, say("opus_height_fit"));
  EXPECT_EQ(json::int_or(m().layout.level.data, "height", 0), rows);

  tap(m().field_height_button);
  m().height_box->set_text("30");
  tap(m().sheet_confirm);
  EXPECT_EQ(json::int_or(m().layout.level.data, "height", 0), 30);
  EXPECT_EQ(opus_height_saved(), 30);
  EXPECT_FLOAT_EQ(m().camera.extent().y, 30 * 48.0f);
  EXPECT_EQ(m().field_height_button->text(), text::fill("%d × %d", {"10", "30"}));
  EXPECT_EQ(m().last_message, say("opus_help"));

  // A typed height beyond the box's range is held to it; a word changes nothing.
  tap(m().field_height_button);
  m().height_box->set_text("99");
  tap(m().sheet_confirm);
  EXPECT_EQ(json::int_or(m().layout.level.data, "height", 0), Catalog::MAX_FIELD_HEIGHT);
  tap(m().field_height_button);
  m().height_box->set_text("tall");
  tap(m().sheet_confirm);
  EXPECT_EQ(json::int_or(m().layout.level.data, "height", 0), Catalog::MAX_FIELD_HEIGHT);
}

TEST_F(FreeSheets, TheShowcaseButtonIsForDevelopersOnly) {
  open("opus_magnum");
  EXPECT_EQ(m().showcase_button, nullptr);  // developer mode only
}

TEST_F(FreeSheets, TheShowcaseLoadsAtOnceOverTheBlankMachineAndAsksOverThePlayersOwn) {
  developer = true;
  open("opus_magnum");
  ASSERT_NE(m().showcase_button, nullptr);
  EXPECT_EQ(m().showcase_button->tooltip, say("opus_showcase"));
  // Nothing saved yet, the blank machine: no question.
  tap(m().showcase_button);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().last_message, say("reference_ready"));
  EXPECT_TRUE(OpusMagnum::is_showcase(m().layout.layout()));
  EXPECT_TRUE(m().layout.opus_showcase);

  // The player's own machine, saved: the sheet asks first.
  ASSERT_EQ(m().layout.replace_opus(OpusMagnum::blank()), "");
  m().layout.opus_showcase = false;
  place_ramp({240, 300});
  EXPECT_EQ(m().last_message, say("opus_help"));  // a placed part brings the default status back
  const std::vector<PartRecord> own = m().layout.parts;
  ASSERT_FALSE(OpusMagnum::is_showcase(m().layout.layout()));
  tap(m().showcase_button);
  ASSERT_TRUE(m().sheet.get());
  ASSERT_NE(m().sheet_confirm, nullptr);
  EXPECT_EQ(m().sheet_confirm->text(), say("opus_showcase"));
  shot("free-sheet-showcase");
  tap(m().sheet_cancel);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().layout.parts, own);
  tap(m().showcase_button);
  tap(m().sheet_confirm);
  EXPECT_FALSE(m().sheet.get());
  EXPECT_TRUE(OpusMagnum::is_showcase(m().layout.layout()));
  EXPECT_TRUE(m().selected.empty());
  EXPECT_EQ(m().camera.offset(), 0);
  EXPECT_EQ(m().last_message, say("reference_ready"));
}

TEST_F(FreeSheets, HintButtonsOpenSwitchAndCloseTheCardAndBackClosesItFirst) {
  level = 11;
  open("course");
  const LevelHintSet hints = LevelHints::for_level(Campaign::load_reference(11), "en", 11);
  ASSERT_FALSE(hints.empty());
  ASSERT_EQ(m().hint_buttons.size(), hints.size());
  for (std::size_t i = 0; i < hints.size(); ++i) {
    EXPECT_FLOAT_EQ(m().hint_buttons[i]->rect().x, 350 + 57.0f * float(i));
    EXPECT_EQ(m().hint_buttons[i]->tooltip, LevelHints::name_for(hints[i].first, "en"));
  }
  tap(m().hint_buttons[0]);
  ASSERT_TRUE(m().hint_card.get());
  EXPECT_EQ(m().hint_actor, hints[0].first);
  const ui::Rect card = m().hint_card->rect();
  EXPECT_EQ(card.x, 20);
  EXPECT_EQ(card.y, 141);
  EXPECT_EQ(card.w, 440);
  EXPECT_EQ(card.h, 86);
  shot("free-hint");
  // The same actor again closes it; the other actor switches it.
  tap(m().hint_buttons[0]);
  EXPECT_FALSE(m().hint_card.get());
  if (hints.size() > 1) {
    tap(m().hint_buttons[1]);
    EXPECT_EQ(m().hint_actor, hints[1].first);
    tap(m().hint_buttons[0]);
    EXPECT_EQ(m().hint_actor, hints[0].first);
  } else {
    tap(m().hint_buttons[0]);
  }
  ASSERT_TRUE(m().hint_card.get());

  // With the card and the picker both open, Back closes the card first.
  tap(at_field({240, float(m().camera.window().y) * 0.7f}));
  ASSERT_TRUE(m().radial.get());
  ASSERT_TRUE(m().hint_card.get());
  EXPECT_TRUE(m().dismiss_sheet());
  frame();
  EXPECT_FALSE(m().hint_card.get());
  EXPECT_TRUE(m().radial.get());
  EXPECT_TRUE(m().dismiss_sheet());
  frame();
  EXPECT_FALSE(m().radial.get());
  EXPECT_FALSE(m().dismiss_sheet());
}

TEST_F(FreeSheets, BackOnTheCountdownClosesItShowsTheDefaultStatusAndStartsNoRun) {
  open("opus_magnum");
  m()._message("something else");
  for (int press = 0; press < 2 && !m().countdown; ++press) tap(m().console->launch_button);
  ASSERT_NE(m().countdown, nullptr);
  EXPECT_TRUE(m().dismiss_sheet());
  frame();
  EXPECT_EQ(m().countdown, nullptr);
  EXPECT_EQ(m().last_message, say("opus_help"));
  EXPECT_EQ(m().run, nullptr);
  ASSERT_NE(m().console, nullptr);
  EXPECT_FALSE(m().field_height_button->disabled());
}

TEST_F(FreeSheets, TheCoursesCounterFollowsTheSpendingAndTheReferenceButtonIsForDevelopers) {
  level = 11;
  owned = Json::array({"ramp", "ball", "domino", "spring"});
  open("course");
  ASSERT_TRUE(m().budget_counter.spent.get());
  const std::string limit = text::format_int(m().layout.budget_limit);
  EXPECT_EQ(m().budget_counter.spent->text(), "0 / " + limit);
  EXPECT_EQ(m().budget_counter.base->text(), text::format_int(m().layout.base_budget));
  EXPECT_EQ(m().reference_button, nullptr);
  m().layout.parts.push_back(Campaign::player_part("player_1", "ramp", {2, 3}, 30, 0, m().layout.palette.begin()->second));
  m()._refresh();
  EXPECT_EQ(m().budget_counter.spent->text(), text::format_int(m().layout.spending(m().layout.parts)) + " / " + limit);
  EXPECT_NE(m().budget_counter.spent->text(), "0 / " + limit);
  EXPECT_TRUE(m().status_plate && !m().status_plate->visible());  // a course has no default status
  m()._message(say("budget_exceeded"));
  EXPECT_TRUE(m().status_plate->visible());
  shot("free-course-status");
}

TEST_F(FreeSheets, TheReferenceButtonStandsOnACourseInDeveloperMode) {
  level = 11;
  developer = true;
  profile["completed"] = 10;  // a draft is kept for a level the player may open
  open("course");
  ASSERT_NE(m().reference_button, nullptr);
  EXPECT_EQ(m().reference_button->tooltip, say("build_reference"));
  EXPECT_EQ(m().reference_button->rect().y, 76 + 61);

  // A failed save takes nothing; then the author's parts become the player's.
  {
    files::FaultInjection inject(files::Step::open);
    tap(m().reference_button);
  }
  EXPECT_EQ(m().last_message, say("save_error"));
  EXPECT_TRUE(m().layout.parts.empty());
  EXPECT_TRUE(draft(11).empty());
  tap(m().reference_button);
  EXPECT_EQ(m().last_message, say("reference_ready"));
  ASSERT_FALSE(m().layout.parts.empty());
  EXPECT_EQ(draft(11).size(), m().layout.parts.size());
  EXPECT_TRUE(LevelData::validate(m().layout.layout()).ok);
  EXPECT_EQ(m().board.level().parts, m().layout.layout().parts);
}

TEST_F(FreeSheets, TheStatusShowsEachModesDefaultAndASmallerSizeBeyond76Characters) {
  struct Case {
    const char* page;
    int level;
    std::string want;
  };
  for (const Case& c : {Case{"sandbox", 0, Strings::line("free_sandbox", "en")},
                        Case{"opus_magnum", 0, Strings::line("opus_help", "en")}, Case{"course", 11, ""}}) {
    SCOPED_TRACE(c.page);
    level = c.level;
    open(c.page);
    EXPECT_EQ(m().last_message, c.want);
    EXPECT_EQ(m().status->text(), c.want);
    EXPECT_EQ(m().status->visible(), !c.want.empty());
    game->queue_free();
    frame();
  }
  open("sandbox");
  // A chosen tool: its name and the placing hint.
  tap(m().parts_button);
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  EXPECT_EQ(m().last_message, game->part_name(*m().layout.palette.at("ramp")) + " · " + say("tap_to_place"));
  // Characters count, not bytes: 76 Cyrillic letters stay at 16 points, 77 go to 14.
  std::string letters;
  for (int i = 0; i < 76; ++i) letters += "ж";
  m()._message(letters);
  EXPECT_EQ(m().status->font().size, 16);
  m()._message(letters + "ж");
  EXPECT_EQ(m().status->font().size, 14);
  m()._message("");
  EXPECT_TRUE(m().status->visible());  // the tool's default again
}

}  // namespace
}  // namespace cranklet
