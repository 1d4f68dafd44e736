// Profiles, settings and the profile card, driven through the router on
// controls found by their accessible names.
#include <gtest/gtest.h>

#include "game/core/strings.hpp"
#include "game/game_fixture.hpp"
#include "game/profile_avatars.hpp"
#include "game/profile_setup.hpp"
#include "platform/text.hpp"
#include "ui/option_list.hpp"

namespace cranklet::testing {
namespace {

// Works the settings list, the profile card and the avatar tables, mostly by tapping controls
// found by name and then comparing page, profile and save state. The fixture's helpers prepare the
// profiles and open settings; a test that adds profiles directly opens the page after that, so
// that the list shows them. Failed saves come from a hook on the store, which stays in force until
// the test sets it back to null.
struct Profiles : GameFixture {
  ProfileSetup* card() { return game->profile_card.get(); }
  // Adds profiles up to `count`, then makes `active` the active one again.
  void profiles(int count, const std::string& active = "1") {
    while (int(game->progress->profile_ids().size()) < count) ASSERT_TRUE(game->progress->new_profile("", 3));
    // Each new profile takes over as the active one, so the wanted one is chosen last.
    ASSERT_TRUE(game->progress->switch_profile(active));
  }
  void settings() {
    game->_go("settings");
    frame();
  }
  void type(const std::string& text) {
    tree.feed(ui::InputEvent::text_input(text));
    frame();
  }
  // Stops each commit at the first step that asks, so nothing is saved until stop_after is
  // cleared.
  void fail_commits() { store->stop_after = [](Progress::CommitStep) { return true; }; }
  // Reads the delete button whichever of its captions it has: first the one for everything ticked,
  // then the one with the count of ticks. A missing button gives "(none)", so a failed comparison
  // prints something readable.
  std::string delete_caption() {
    ui::Control* c = find(game->say("profile_keep_one"));
    if (!c) c = find(text::fill(game->say("profile_delete_selected"), {std::to_string(game->profile_selection.size())}));
    auto* b = dynamic_cast<ui::Button*>(c);
    return b ? b->text() + (b->disabled() ? " (disabled)" : "") : "(none)";
  }
};

TEST_F(Profiles, TheListSelectsTicksAndKeepsOne) {
  open();
  settings();
  ASSERT_NE(button(game->say("profile_select")), nullptr);
  EXPECT_TRUE(button(game->say("profile_select"))->disabled()) << "one profile cannot be thinned";
  EXPECT_NE(button("Engineer"), nullptr);

  profiles(3);
  settings();
  EXPECT_NE(button("Engineer 3"), nullptr);
  // In the normal list a tap switches profile, which makes no sense for the active one. In
  // selection mode the same row can be ticked, as the loop below does.
  EXPECT_TRUE(button("Engineer")->disabled()) << "the active row";
  ASSERT_TRUE(tap(game->say("profile_select")));
  EXPECT_TRUE(game->profile_cleanup);
  EXPECT_EQ(delete_caption(), "Delete (0) (disabled)");
  for (const char* name : {"Engineer", "Engineer 2", "Engineer 3"}) ASSERT_TRUE(tap(name)) << name;
  // Three of three ticked would leave no profile. Unticking one brings the button back with a
  // count of 2.
  EXPECT_EQ(delete_caption(), "Keep at least one (disabled)");
  ASSERT_TRUE(tap("Engineer 2"));
  EXPECT_EQ(delete_caption(), "Delete (2)");
  EXPECT_EQ(game->profile_selection, (std::vector<std::string>{"1", "3"}));

  // Leaving the page ends selection mode; coming back shows nothing ticked.
  game->_go("menu");
  // Leaving takes effect with the page change, so a frame runs before settings are opened again.
  frame();
  settings();
  EXPECT_FALSE(game->profile_cleanup);
  EXPECT_TRUE(game->profile_selection.empty());
  EXPECT_NE(button(game->say("profile_select")), nullptr);
}

TEST_F(Profiles, RemovingTheActiveOneSwitchesToTheLowestAndShowsItsSettings) {
  open();
  profiles(3, "2");
  // Gives the history something to lose: the removal of the active profile must empty it, so that
  // Back cannot lead to pages of a profile that is gone.
  game->previous_pages = {"menu"};
  game->_push("settings");
  frame();
  ASSERT_TRUE(tap(game->say("profile_select")));
  ASSERT_TRUE(tap("Engineer 2"));
  ASSERT_TRUE(tap("Engineer 3"));
  ASSERT_TRUE(tap("Delete (2)"));
  ASSERT_EQ(game->overlay_kind, CardKind::deletion);
  // Profile 2 is active and among the ticked, so the warning about the active one follows the
  // count on a new line.
  EXPECT_NE(find(text::fill(game->say("profile_delete_many"), {"2"}) + "\n" + game->say("profile_delete_active")), nullptr);
  // Cancel keeps the ticks and the mode.
  ASSERT_TRUE(tap(game->say("cancel")));
  EXPECT_FALSE(game->overlay);
  EXPECT_EQ(game->profile_selection.size(), 2u);
  ASSERT_TRUE(tap("Delete (2)"));
  ASSERT_TRUE(tap(game->say("profile_delete")));
  EXPECT_EQ(game->progress->profile_ids(), std::vector<std::string>{"1"});
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "1");
  EXPECT_EQ(game->page, "settings");
  EXPECT_TRUE(game->previous_pages.empty());
  EXPECT_FALSE(game->profile_cleanup) << "one profile left";
  // With an empty history Back leads to the journey.
  ASSERT_TRUE(tap(game->say("back")));
  EXPECT_EQ(game->page, "journey");
}

TEST_F(Profiles, RemovingOthersKeepsTheActiveOneAndTheMode) {
  open();
  profiles(3, "1");
  settings();
  ASSERT_TRUE(tap(game->say("profile_select")));
  ASSERT_TRUE(tap("Engineer 3"));
  ASSERT_TRUE(tap("Delete (1)"));
  // A single removal names the profile instead of giving a number.
  EXPECT_NE(find(text::fill(game->say("profile_delete_one"), {"Engineer 3"})), nullptr);
  ASSERT_TRUE(tap(game->say("profile_delete")));
  EXPECT_EQ(game->progress->profile_ids(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "1");
  // Two profiles are left, so there is still something to select; with only one left the mode ends
  // by itself.
  EXPECT_TRUE(game->profile_cleanup);
  EXPECT_TRUE(game->profile_selection.empty());
  EXPECT_EQ(game->page, "settings");
}

TEST_F(Profiles, SwitchingResetsThePlayersPlaces) {
  open();
  profiles(2, "1");
  // Values away from their defaults, so that the checks after the switch see a real reset and not
  // what was there from the start.
  game->map_page = 3;
  game->level_number = 14;
  game->shop_section = "treats";
  game->states[4].step = "hint";
  ASSERT_TRUE(game->progress->switch_profile("2"));
  // Saved while profile 2 is active. After the switch the strip has to read this from the new
  // profile, not keep the old one's.
  ASSERT_TRUE(game->progress->set_chat_source("clan"));
  ASSERT_TRUE(game->progress->switch_profile("1"));
  settings();
  // Cleared so that the check below sees exactly the calls made by the switch: one, with sound on.
  mutes.clear();
  ASSERT_TRUE(tap("Engineer 2"));
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "2");
  EXPECT_EQ(game->page, "menu");
  EXPECT_EQ(game->map_page, 0);
  EXPECT_EQ(game->level_number, 1);
  EXPECT_EQ(game->shop_section, "parts");
  EXPECT_TRUE(game->states.empty());
  EXPECT_EQ(game->chat_source, "clan");
  EXPECT_EQ(mutes, std::vector<bool>{false});
}

TEST_F(Profiles, SettingsActAndAFailedSaveSpringsTheToggleBack) {
  open();
  // Stands for a language found in the content, for which the interface has no lines.
  game->languages.emplace_back("de", "de");
  settings();
  // A language met only in content is listed by its code; the interface
  // stays English in it.
  ASSERT_TRUE(tap(game->say("language")));
  ASSERT_TRUE(tap("de"));
  EXPECT_EQ(json::string_or(game->progress->profile(), "language", ""), "de");
  EXPECT_EQ(game->say("back"), "Back");
  ASSERT_TRUE(tap(game->say("language")));
  ASSERT_TRUE(tap("Türkçe"));
  EXPECT_EQ(titles.back(), Strings::line("game", "tr"));
  EXPECT_NE(find(Strings::line("sound_effects", "tr")), nullptr) << "captions follow the language";

  ASSERT_TRUE(tap(game->say("sound_effects")));
  EXPECT_FALSE(json::bool_or(game->progress->profile(), "sound_effects", true));
  // The callback gets the muted state, the opposite of the saved sound_effects.
  EXPECT_EQ(mutes.back(), true);
  ASSERT_TRUE(tap(game->say("keep_launch_open")));
  EXPECT_TRUE(json::bool_or(game->progress->profile(), "launch_cover_open", false));

  fail_commits();
  // The same button is looked at after the tap, so the checks show that it goes back by itself and
  // does not keep a state that was not saved.
  ui::Button* toggle = button(game->say("hide_development"));
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(tap(game->say("hide_development")));
  EXPECT_FALSE(toggle->is_on());
  EXPECT_EQ(toggle->text(), "□  " + game->say("hide_development"));
  // The default is true, so a missing key fails here too; the profile has to hold a plain false.
  EXPECT_FALSE(json::bool_or(game->progress->profile(), "hide_development", true));
  EXPECT_EQ(game->overlay_kind, CardKind::message);
  EXPECT_NE(find(game->say("save_error")), nullptr);

  store->stop_after = nullptr;
  // The message card is closed first, so that the next tap reaches the toggle below it.
  ASSERT_TRUE(tap(game->say("close")));
  ASSERT_TRUE(tap(game->say("hide_development")));
  EXPECT_TRUE(json::bool_or(game->progress->profile(), "hide_development", false));
  EXPECT_TRUE(button(game->say("hide_development"))->is_on());
}

TEST_F(Profiles, TheFirstRunCardNamesTheProfileAndCannotBeLeft) {
  // Has to be set before open(), which makes the save the game starts with.
  configured = false;
  open();
  ASSERT_NE(card(), nullptr);
  EXPECT_FALSE(card()->cancellable);
  EXPECT_EQ(button(game->say("cancel")), nullptr);
  key(ui::Key::escape);
  tree.feed(ui::InputEvent::back());
  frame();
  ASSERT_NE(card(), nullptr) << "deaf to Back";
  EXPECT_EQ(card()->name_field->placeholder, "Engineer");

  // The page under the card hears nothing.
  ASSERT_TRUE(tap(game->say("play")) || true);
  // Whether or not the tap above found its button, the page must not have moved.
  EXPECT_EQ(game->page, "menu");

  card()->name_field->grab_focus();
  // 47 characters go in, two blanks and 45 letters, and the field stops at 40. Outer blanks are
  // cut only when the name is saved, as "   Ada   " shows further down.
  type("  " + std::string(45, 'x'));
  EXPECT_EQ(card()->name_field->text().size(), 40u) << "no 41st character";
  card()->name_field->set_text("   Ada   ");
  // Tile captions count from 1, so 28 is the last slot, 27.
  ASSERT_TRUE(tap(game->say("profile_avatar") + " 28"));
  EXPECT_EQ(card()->selected, ProfileAvatars::HARLEQUIN) << "the harlequin sits last";
  ASSERT_TRUE(tap(game->say("profile_avatar") + " 12"));
  EXPECT_EQ(card()->selected, 12);
  // Enter in the name field saves.
  card()->name_field->grab_focus();
  key(ui::Key::enter);
  EXPECT_EQ(card(), nullptr);
  const Json& p = game->progress->profile();
  EXPECT_EQ(json::string_or(p, "nickname", ""), "Ada");
  EXPECT_EQ(json::int_or(p, "avatar", 0), 12);
  EXPECT_TRUE(json::bool_or(p, "configured", false));
  EXPECT_EQ(game->page, "menu");
}

TEST_F(Profiles, TheCardKeepsItsContentsOnAFailedSaveAndClampsItsAvatar) {
  open();
  // Beyond the last numbered avatar, so the card falls back to 27 instead of selecting nothing.
  set_profile("avatar", 99);
  set_profile("nickname", "Grace");
  game->_go("profile");
  frame();
  ASSERT_TRUE(tap(game->say("profile_edit")));
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->cancellable);
  EXPECT_EQ(card()->selected, 27);
  EXPECT_EQ(card()->name_field->text(), "Grace");
  card()->name_field->set_text("  ");
  fail_commits();
  ASSERT_TRUE(tap(game->say("profile_ready")));
  // The card stays open after a failed save, with the choice intact, so the player can simply try
  // again.
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->error_line->text(), game->say("save_error"));
  EXPECT_EQ(card()->selected, 27);
  store->stop_after = nullptr;
  ASSERT_TRUE(tap(game->say("profile_ready")));
  EXPECT_EQ(card(), nullptr);
  // The "?" tells a missing nickname from one saved as empty.
  EXPECT_EQ(json::string_or(game->progress->profile(), "nickname", "?"), "") << "blanks alone save as no name";
  EXPECT_EQ(game->page, "profile");
  EXPECT_NE(find("Engineer"), nullptr) << "shown by its engineer name";
}

TEST_F(Profiles, ANewPlaythroughBecomesProfileTwo) {
  open();
  settings();
  ASSERT_TRUE(tap(game->say("new_profile")));
  ASSERT_NE(card(), nullptr);
  // The hint already shows the number the new profile would get, though none exists yet.
  EXPECT_EQ(card()->name_field->placeholder, "Engineer 2");
  ASSERT_TRUE(tap(game->say("cancel")));
  EXPECT_EQ(card(), nullptr);
  // Cancel leaves no trace, because the profile is made only when the card is confirmed.
  EXPECT_EQ(game->progress->profile_ids().size(), 1u);
  ASSERT_TRUE(tap(game->say("new_profile")));
  card()->name_field->set_text("Linus");
  ASSERT_TRUE(tap(game->say("profile_ready")));
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "2");
  EXPECT_EQ(game->page, "menu");
  EXPECT_EQ(json::string_or(game->progress->profile(), "nickname", ""), "Linus");
}

TEST_F(Profiles, AResizeUnderTheCardLaysItOutAgainAndTheDroppedRebuildFollows) {
  open();
  game->_go("profile");
  frame();
  ASSERT_TRUE(tap(game->say("profile_edit")));
  ASSERT_NE(card(), nullptr);
  // Counts the page's rebuilds. The resize must not add one while the card is open, and closing it
  // must add exactly one, however many were held back.
  const int renders = game->renders;
  tree.set_size({480, 1066});
  frame();
  EXPECT_EQ(game->renders, renders) << "the page waits under the card";
  EXPECT_EQ(card()->size().y, 1066);
  const ui::Rect panel = card()->child(0)->global_rect();
  // The panel is centred in the new height and rounded to a whole pixel.
  EXPECT_FLOAT_EQ(panel.y, std::round((1066 - ProfileSetup::PANEL_H) / 2));
  // The card's buttons are where a finger finds them in the new window.
  ASSERT_TRUE(tap(game->say("profile_avatar") + " 4"));
  EXPECT_EQ(card()->selected, 4);
  key(ui::Key::escape);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(game->renders, renders + 1) << "one rebuild for the ones dropped";
  EXPECT_EQ(game->height, 1066);
}

TEST_F(Profiles, AvatarsComeFromTheirSheets) {
  // Avatar 12 shows the spare last cell of the second sheet; the others of
  // both sheets their own cells, inset by 2.
  EXPECT_EQ(ProfileAvatars::source(12).path, ProfileAvatars::source(21).path);
  // Avatars 11 and 12 lie on different sheets, which is where a wrong boundary would show.
  EXPECT_NE(ProfileAvatars::source(11).path, ProfileAvatars::source(12).path);
  // Cells are 1024 / 4 = 256 wide and 512 / 2 = 256 high. Index 7 is column 3 of row 1, so it
  // starts at 768, 256; the inset of 2 on each side gives 770, 258 and a size of 252.
  EXPECT_EQ(ProfileAvatars::_tile({1024, 512}, 7, 4, 2), (gfx::Rect{770, 258, 252, 252}));
  // The same cell size from 6 columns and 3 rows: index 8 is column 2 of row 1, at 512, 256 before
  // the inset.
  EXPECT_EQ(ProfileAvatars::_tile({1536, 768}, 8, 6, 3), (gfx::Rect{514, 258, 252, 252}));
  EXPECT_EQ(ProfileAvatars::source(2).region, std::optional<gfx::Rect>(ProfileAvatars::HARLEQUIN_FACE));
  // Both ends and some slots between must survive the way to an avatar and back, or the card would
  // open with another tile selected than the one saved.
  for (int slot : {0, 1, 2, 10, 26, 27}) EXPECT_EQ(ProfileSetup::slot_of_avatar(ProfileSetup::avatar_of_slot(slot)), slot);
  EXPECT_EQ(ProfileSetup::avatar_of_slot(2), 3);
  EXPECT_EQ(ProfileSetup::avatar_of_slot(26), 27);
}

}  // namespace
}  // namespace cranklet::testing
