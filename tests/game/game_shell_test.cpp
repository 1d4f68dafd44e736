// The game screen's shell: start-up, the render queue, the Back chain, the
// message card, the texts, the header, the footer and developer mode.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/game_fixture.hpp"
#include "field/garage_ui.hpp"
#include "game/core/strings.hpp"

namespace cranklet::testing {
namespace {

using GameShell = GameFixture;

TEST_F(GameShell, StartsOnTheMenuWithItsTitleAndSound) {
  open();
  EXPECT_EQ(game->page, "menu");
  EXPECT_EQ(game->renders, 1);
  // Comparing the whole list also checks the count: a second title sent during start-up would fail
  // here, as would a second mute on the next line.
  EXPECT_EQ(titles, std::vector<std::string>{Strings::line("game", "en")});
  EXPECT_EQ(mutes, std::vector<bool>{false});
  EXPECT_NE(button(game->say("play")), nullptr);
  EXPECT_NE(button(game->say("settings")), nullptr);
  // The touch router stays the last child, above every page.
  EXPECT_EQ(game->child(game->child_count() - 1), game->_field_touches);
}

TEST_F(GameShell, ChangesWithinAFrameCostOneRebuild) {
  open();
  game->_go("journey");
  game->_push("shop");
  game->tree()->root().set_size({480, 1000});
  // Two page changes and a resize have only queued work so far. The frame below turns them into
  // one rebuild, giving 2 and not 4.
  EXPECT_EQ(game->renders, 1);
  frame();
  EXPECT_EQ(game->renders, 2);
  EXPECT_EQ(game->height, 1000);
  // Pushing the page already shown changes nothing.
  game->_push("shop");
  frame();
  EXPECT_EQ(game->renders, 2);
  // The history holds the page that was left. The repeated push adds no entry, or Back would have
  // to be pressed twice.
  EXPECT_EQ(game->previous_pages, std::vector<std::string>{"journey"});
}

TEST_F(GameShell, ResizeDuringAStoryWaitsForItsEnd) {
  open();
  auto* story = game->add<ui::Control>();
  // A bare control is enough to hold rebuilds back, since what counts is that the layer is
  // occupied.
  game->_story_layer = story;
  tree.set_size({480, 1066});
  frame();
  tree.set_size({480, 1000});
  frame();
  EXPECT_EQ(game->renders, 1);
  // Both resizes leave just this flag behind, so the size used later is the one the window has
  // then.
  EXPECT_TRUE(game->_render_after_story);
  // Back, the cancel key and the platform's back request do nothing meanwhile.
  game->_go("journey");
  // The page name changes at once even though nothing is rebuilt. That is what lets the check
  // below notice a Back that got through: it would have led from the journey to the menu.
  frame();
  key(ui::Key::escape);
  tree.feed(ui::InputEvent::back());
  frame();
  EXPECT_EQ(game->page, "journey");
  story->queue_free();
  // The bare control has no ending of its own to ask for the rebuild, so the test queues it. The
  // two resizes and the page change together cost one rebuild.
  game->_queue_render();
  frame();
  EXPECT_EQ(game->renders, 2);
  EXPECT_EQ(game->height, 1000);
}

TEST_F(GameShell, BackTakesTheFirstCaseThatApplies) {
  open();
  struct Case {
    const char* what;
    std::function<void(Game&)> set;
    std::string page_after;
    // Compared only in rows that end on the journey; in the others the number is not looked at.
    // Rows that end on the menu must leave the map page as it was.
    int map_page_after;
  };
  // The rows share one game and run in order, so what a row sets stays for those after it. Moving
  // or removing a row can change what later ones should expect.
  const std::vector<Case> cases = {
      {"menu does nothing", [](Game& g) { g._go("menu"); }, "menu", 0},
      {"journey page 0 to the menu", [](Game& g) { g._go("journey", 0); }, "menu", 0},
      {"journey page 3 to page 2",
       [](Game& g) {
         // Unlocks pages up to 35 / 10 = 3. It stays set, which is why leaving the pets page
         // further down opens journey page 3, the last unlocked one.
         g.progress->profile()["completed"] = 35;
         g._go("journey", 3);
       },
       "journey", 2},
      {"course to its journey page",
       [](Game& g) {
         // Back from a course or lesson returns to the remembered map page, here 2, and not to the
         // last unlocked page, which is 3 by now.
         g.map_page = 2;
         g._go("course");
       },
       "journey", 2},
      {"lesson to its journey page", [](Game& g) { g.map_page = 1; g._go("lesson"); }, "journey", 1},
      {"sandbox to the workshop", [](Game& g) { g._go("sandbox"); }, "workshop", 3},
      {"sandbox pushed from the workshop pops",
       [](Game& g) {
         // The row before reaches the workshop with no history entry to pop; here the workshop is
         // on the history and the push is undone.
         g._go("workshop");
         g._push("sandbox");
       },
       "workshop", 3},
      {"any other page to the journey", [](Game& g) { g._go("pets"); }, "journey", 3},
      {"a pending objective card returns to the journey",
       [](Game& g) {
         g.map_page = 1;
         g._go("course");
         g._push("course");  // nothing: already shown
         g.objective_pending = true;
       },
       "journey", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(*game);
    frame();
    const int map_before = game->map_page;
    game->_back();
    frame();
    EXPECT_EQ(game->page, c.page_after);
    if (c.page_after == "journey") {
      EXPECT_EQ(game->map_page, c.map_page_after);
    }
    if (c.page_after == "menu") {
      EXPECT_EQ(game->map_page, map_before);
    }
    // The last row sets this flag, and going Back has to clear it along with the page.
    EXPECT_FALSE(game->objective_pending);
  }
}

TEST_F(GameShell, BackClosesCardsAndSheetsBeforeLeavingThePage) {
  // Set before the course is shown, because it applies to fields made from then on.
  sheets_on_new_fields = 2;
  open();
  game->_go("course");
  frame();
  ASSERT_TRUE(game->free_view);
  game->_message("t", "l", "workshop");
  ASSERT_TRUE(game->overlay);
  // Each Back takes one layer: first the card, then the two sheets one by one, and only the fourth
  // press leaves the course.
  game->_back();  // the card
  EXPECT_FALSE(game->overlay);
  EXPECT_EQ(game->page, "course");
  game->_back();  // two sheets, one each
  game->_back();
  EXPECT_EQ(game->page, "course");
  EXPECT_EQ(field->sheets, 0);
  game->_back();
  frame();
  EXPECT_EQ(game->page, "journey");

  // The failure card's Back is its edit choice; a first-run profile card stays.
  int edits = 0;
  game->_message("t", "l", "workshop");
  // Relabelling a plain message card reaches the failure branch of Back without having to fail a
  // run.
  game->overlay_kind = CardKind::failure;
  game->_failure_edit = [&] { ++edits; };
  game->_back();
  EXPECT_EQ(edits, 1);
  game->_open_profile_setup(false);  // the first-run card: no Cancel
  ASSERT_EQ(game->overlay_kind, CardKind::profile);
  game->_back();
  EXPECT_TRUE(game->overlay);
  EXPECT_EQ(game->overlay_kind, CardKind::profile);
  // Back cannot close the first-run card, so the test closes it directly before opening the
  // editing one.
  game->_close_profile_setup();
  game->_open_profile_setup(false, true);  // editing: Cancel, so Back closes it
  ASSERT_EQ(game->overlay_kind, CardKind::profile);
  game->_back();
  EXPECT_FALSE(game->overlay);
}

TEST_F(GameShell, ProfileCardDropsRebuilds) {
  open();
  game->_message("t", "l", "workshop");
  game->overlay_kind = CardKind::profile;
  tree.set_size({480, 1000});
  frame();
  EXPECT_EQ(game->renders, 1);
  // Unlike a resize during a story, this one is not remembered for later: the profile card drops
  // it altogether.
  EXPECT_FALSE(game->_render_after_story);
}

TEST_F(GameShell, MessageCardClosesOnceThroughItsButton) {
  open();
  game->_go("journey", 0);
  frame();
  game->_message("Title", "Line", "gift");
  frame();
  ASSERT_TRUE(game->overlay);
  EXPECT_EQ(game->overlay->z_index, 0);
  const ui::Rect card = game->overlay->child(1)->rect();
  EXPECT_EQ(card.w, 382);
  EXPECT_EQ(card.h, 319);
  // Half of 920 - 319 is 300.5, which is rounded to 301 so the card sits on whole units.
  EXPECT_EQ(card.y, std::round((920 - 319) / 2.0f));
  ASSERT_TRUE(tap(game->say("close")));
  EXPECT_FALSE(game->overlay);
  EXPECT_EQ(game->page, "journey");
  // The button went with the card, so the second tap finds nothing to press and the closing action
  // cannot run again.
  EXPECT_FALSE(tap(game->say("close")));
  EXPECT_EQ(game->page, "journey");
}

TEST_F(GameShell, GoToTheJourneyOpensTheLastUnlockedPage) {
  open();
  // The page is the completed count divided by ten, rounded down: 9 stays on page 0, 10 opens page
  // 1, and 57 opens page 5.
  for (auto [completed, expected] : std::vector<std::pair<int, int>>{{0, 0}, {9, 0}, {10, 1}, {57, 5}, {200, 20}}) {
    set_profile("completed", completed);
    game->_go("journey");
    EXPECT_EQ(game->map_page, expected) << completed;
  }
  // A page beyond the last unlocked one, or below 0, is refused.
  set_profile("completed", 25);
  game->_go("journey", 1);
  // With 25 completed the last page is 2. Asking for 3 leaves the map on 1; the request is
  // refused, not cut down to 2.
  game->_set_map_page(3);
  EXPECT_EQ(game->map_page, 1);
  game->_set_map_page(-1);
  EXPECT_EQ(game->map_page, 1);
}

TEST_F(GameShell, TextsFallBackAndNameBothOils) {
  open();
  // A text key that is not found comes back as itself, while a missing part note gives an empty
  // string.
  EXPECT_EQ(game->say("no_such_key_anywhere"), "no_such_key_anywhere");
  EXPECT_EQ(game->part_note("no_such_kind"), "");
  // The same option id occurs in two groups, so the group has to take part in the lookup; the
  // liquid is the one named by the tray text.
  EXPECT_NE(game->surface_option_name("liquids", "oil"), game->surface_option_name("modifiers", "oil"));
  EXPECT_EQ(game->surface_option_name("liquids", "oil"), game->say("tray_oil"));
}

TEST_F(GameShell, FieldVisitKeepsTheScrollWithinOneVisit) {
  open();
  game->level_number = 57;
  game->_go("course");
  frame();
  // The visit is named by page and level. While the name stays the same a rebuild keeps the
  // scroll; a new name starts again at 0 with the flight.
  EXPECT_EQ(game->field_visit, "course:57");
  // A new visit runs the field intro once: the overview flight.
  EXPECT_EQ(field->overview_starts, 1);
  field->offset = 120;
  game->_queue_render();
  frame();
  EXPECT_EQ(*field->offset, 120);
  // The rebuild made a new field whose counter starts at 0, so this says the flight was not
  // started a second time.
  EXPECT_EQ(field->overview_starts, 0);
  // A press outside the field picture stops the flight.
  tap_at({240, 100});
  EXPECT_EQ(field->overview_stops, 1);
  // Changing the level alone is enough to make a new visit, although the page is still the course.
  game->level_number = 58;
  game->_queue_render();
  frame();
  EXPECT_EQ(*field->offset, 0);
  EXPECT_EQ(field->overview_starts, 1);
}

// ---- header and footer ----------------------------------------------------------

TEST_F(GameShell, HeaderTitlesFollowThePage) {
  open();
  // Unlocks the whole map, including page 20, so each page in the list can be opened.
  set_profile("completed", 200);
  for (auto [page, expected] : std::vector<std::pair<int, std::string>>{
           {1, game->say("trail")}, {20, game->say("next_trail")}, {5, game->say("journey")}}) {
    game->_go("journey", page);
    frame();
    EXPECT_NE(find(expected), nullptr) << page;
  }
}

TEST_F(GameShell, FooterTabsAndHiddenDevelopment) {
  open();
  game->_go("journey", 0);
  frame();
  ASSERT_EQ(game->tab_buttons.size(), 6u);
  // The tabs begin 8 units from the left edge with 3 units between neighbours. In the vertical, 75
  // - 68 leaves 7 units below them.
  float x = 8;
  for (const auto& tab : Game::TABS) {
    const ui::Rect r = game->tab_buttons[std::string(tab.name)].button->rect();
    EXPECT_EQ(r.x, x) << tab.name;
    EXPECT_EQ(r.w, tab.width);
    EXPECT_EQ(r.y, 920 - 75);
    EXPECT_EQ(r.h, 68);
    x += tab.width + 3;
  }
  EXPECT_NE(button(game->say("calendar")), nullptr);
  EXPECT_NE(button(game->say(game->chat_source)), nullptr);

  set_profile("hide_development", true);
  game->_queue_render();
  frame();
  ASSERT_EQ(game->tab_buttons.size(), 4u);
  // Four equal tabs fill the same row: 4 x 113.75 plus 3 gaps of 3 is 464, which is 480 less the 8
  // units at either side.
  for (const auto& [name, parts] : game->tab_buttons) EXPECT_FLOAT_EQ(parts.button->rect().w, 113.75f) << name;
  EXPECT_EQ(button(game->say("calendar")), nullptr);
  EXPECT_EQ(button(game->say(game->chat_source)), nullptr);
  // Called by name because the tab has no button now; the page behind it must stay closed by this
  // way too.
  game->_tap_tab("union");
  frame();
  EXPECT_EQ(game->page, "journey");
}

TEST_F(GameShell, ShopFromACourseReturnsToIt) {
  open();
  game->_go("course");
  frame();
  EXPECT_EQ(find(game->say("pets")), nullptr);  // no footer on a course
  // Opened from the coins, the shop goes on top of the course, so its Back has a page to return
  // to.
  ASSERT_TRUE(tap(game->say("coins")));
  EXPECT_EQ(game->page, "shop");
  ASSERT_TRUE(tap(game->say("back")));
  EXPECT_EQ(game->page, "course");
  // From the journey the shop opens with an empty history and no Back.
  game->_go("journey");
  frame();
  ASSERT_TRUE(tap(game->say("shop")));
  EXPECT_EQ(game->page, "shop");
  EXPECT_TRUE(game->previous_pages.empty());
  EXPECT_EQ(find(game->say("back")), nullptr);
}

TEST_F(GameShell, LessonHeaderLocksTheFrame) {
  open();
  game->_go("lesson");
  frame();
  // The header buttons are still there during a lesson but disabled, which leaves the exit button
  // as the way out tried here.
  EXPECT_TRUE(button(game->say("profile"))->disabled());
  EXPECT_TRUE(button(game->say("coins"))->disabled());
  ASSERT_TRUE(tap(game->say("exit_lesson")));
  EXPECT_EQ(game->page, "journey");
}

TEST_F(GameShell, ActivityButtonShowsItsMessage) {
  open();
  game->_go("journey");
  frame();
  ASSERT_TRUE(tap(game->say("gift")));
  ASSERT_TRUE(game->overlay);
  EXPECT_NE(find(game->say("soon")), nullptr);
}

// ---- developer mode ------------------------------------------------------------------

struct Paw {
  // Finds the paw inside a picture fitted whole and centred in its control. In a control of 534 x
  // 828 the scale is 0.5, the picture 534 x 414 with 207 units above it, and the paw lies about
  // 435 across and 412 down. The menu must be built first.
  static ui::Vec2 point(Game& g) {
    const ui::Rect r = g._menu_mentor->global_rect();
    // The paw's middle, in fractions of the fitted picture (1068 x 828).
    const float k = std::min(r.w / 1068, r.h / 828);
    const float w = 1068 * k, h = 828 * k;
    return {r.x + (r.w - w) / 2 + 0.815f * w, r.y + (r.h - h) / 2 + 0.495f * h};
  }
};

TEST_F(GameShell, FivePawTapsUnlockDeveloperModeInADeveloperBuild) {
  open(true);
  const ui::Vec2 paw = Paw::point(*game);
  EXPECT_TRUE(game->_menu_paw_contains(paw));
  // A point near the top middle of the same picture must miss, so the test is for the paw and not
  // for the whole mentor.
  EXPECT_FALSE(game->_menu_paw_contains(ui::Vec2{game->_menu_mentor->global_rect().x + game->_menu_mentor->global_rect().w / 2, game->_menu_mentor->global_rect().y + 40}));
  // One tap short of unlocking, so the slide that follows has a series to break.
  for (int i = 0; i < 4; ++i) tap_at(paw);
  EXPECT_EQ(game->_paw_taps, 4);
  // A slide farther than 8 units resets the series.
  tree.feed(ui::InputEvent::mouse_press(paw));
  tree.feed(ui::InputEvent::mouse_move({paw.x + 9, paw.y}));
  tree.feed(ui::InputEvent::mouse_release({paw.x + 9, paw.y}));
  frame();
  EXPECT_EQ(game->_paw_taps, 0);
  // After the reset the full number is needed again; the four earlier taps no longer count.
  for (int i = 0; i < Game::PAW_TAPS_TO_UNLOCK; ++i) tap_at(paw);
  EXPECT_TRUE(game->_developer_enabled());
  EXPECT_EQ(game->_menu_mentor->source.path, field::GarageUi::art(Game::MENU_DEVELOPER).path);
  // Never saved.
  EXPECT_EQ(json::find(game->progress->profile(), "developer"), nullptr);
}

TEST_F(GameShell, PawTapsDoNothingInAReleaseBuild) {
  open(false);
  const ui::Vec2 paw = Paw::point(*game);
  // Twice the number that unlocks a developer build. The counter stays at 0, so the taps are not
  // even counted here.
  for (int i = 0; i < 10; ++i) tap_at(paw);
  EXPECT_FALSE(game->_developer_enabled());
  EXPECT_EQ(game->_paw_taps, 0);
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(GameShell, AnUnreadableSaveIsToldFirstAndClosingRebuilds) {
  // Written before opening, because the save is read at start-up.
  std::ofstream(dir.file("save.json")) << "{ not a save";
  open();
  ASSERT_EQ(game->overlay_kind, CardKind::message);
  EXPECT_NE(find(game->say("save_unreadable")), nullptr);
  // Taken with the card still up, so the check after closing counts that one rebuild and nothing
  // from start-up.
  const int before = game->renders;
  ASSERT_TRUE(tap(game->say("close")));
  EXPECT_EQ(game->renders, before + 1);
  EXPECT_FALSE(game->overlay);
  EXPECT_EQ(game->page, "menu");
}

}  // namespace
}  // namespace cranklet::testing
