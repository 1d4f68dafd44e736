// A new player's way through the profile pages, from a fresh save, through
// the real router; restarted, the save holds all of it.
#include <gtest/gtest.h>

#include "game/core/strings.hpp"
#include "game/game_fixture.hpp"
#include "game/pet_room.hpp"
#include "game/profile_setup.hpp"
#include "game/story_overlay.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {
namespace {

struct ProfilesPlayThrough : GameFixture {
  void tap_through() {
    for (int guard = 0; game->_story_layer && guard < 40; ++guard) tap_at({240, 300});
  }
  std::string tr(std::string_view key) { return Strings::line(key, "tr"); }
  void tap_control(ui::Control* c) {
    ASSERT_NE(c, nullptr);
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
  }
};

TEST_F(ProfilesPlayThrough, FromTheFirstRunCardToAFedPet) {
  configured = false;
  Json story = Json::object();
  story["first_launch"] = Json::array({Json::parse(
      R"({"participants": [{"speaker": "mentor", "side": "left", "emotion": "neutral"}], "text": {"en": "Welcome"}})")});
  const ValidationResult parsed = StoryData::parse_entries(story.dump());
  ASSERT_TRUE(parsed.ok) << parsed.error;
  entry_story = parsed.value;
  open();

  // The first-run card: a name typed, a tile picked, saved.
  ASSERT_NE(game->profile_card.get(), nullptr);
  EXPECT_FALSE(game->_story_layer) << "the story waits for the card";
  tap_control(game->profile_card->name_field);
  tree.feed(ui::InputEvent::text_input("Ada"));
  frame();
  ASSERT_TRUE(tap(game->say("profile_avatar") + " 5"));
  ASSERT_TRUE(tap(game->say("profile_ready")));
  EXPECT_EQ(game->profile_card.get(), nullptr);
  // The first-launch story, then lesson 1's objective card; Back leads to the journey.
  ASSERT_TRUE(game->_story_layer);
  tap_through();
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->overlay_kind, CardKind::objective);
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "journey");

  // Avatar → profile → settings: the language to Turkish, captions follow.
  ASSERT_TRUE(tap(game->say("profile")));
  EXPECT_EQ(game->page, "profile");
  EXPECT_NE(find("Ada"), nullptr);
  ASSERT_TRUE(tap(game->say("settings")));
  EXPECT_EQ(game->page, "settings");
  ASSERT_TRUE(tap(game->say("language")));
  ASSERT_TRUE(tap("Türkçe"));
  EXPECT_NE(find(tr("sound_effects")), nullptr);
  EXPECT_EQ(titles.back(), tr("game"));

  // A new game: the card, then the menu as profile 2.
  ASSERT_TRUE(tap(tr("new_profile")));
  ASSERT_NE(game->profile_card.get(), nullptr);
  ASSERT_TRUE(tap(tr("profile_ready")));
  EXPECT_EQ(game->page, "menu");
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "2");
  // The new profile hears the first-launch story too, then lesson 1 opens.
  tap_through();
  game->_go("menu");
  frame();

  // Settings → select → tick profile 2 → delete → confirm: profile 1's settings.
  ASSERT_TRUE(tap(tr("settings")));
  ASSERT_TRUE(tap(tr("profile_select")));
  ASSERT_TRUE(tap(tr("engineer") + " 2"));
  ASSERT_TRUE(tap(text::fill(tr("profile_delete_selected"), {"1"})));
  ASSERT_TRUE(tap(tr("profile_delete")));
  EXPECT_EQ(game->page, "settings");
  EXPECT_EQ(json::string_or(game->progress->data, "active", ""), "1");
  EXPECT_EQ(game->progress->profile_ids(), std::vector<std::string>{"1"});

  // With coins: pets → the shop's treats → one bought → Back → fed.
  game->pet_clock = [] { return 20000 * 86400.0 + 60; };
  set_profile("coins", 100);
  ASSERT_TRUE(tap(tr("pets")));
  EXPECT_EQ(game->page, "pets");
  ASSERT_TRUE(tap(tr("pet_shop")));
  EXPECT_EQ(game->page, "shop");
  EXPECT_EQ(game->shop_section, "treats");
  ASSERT_TRUE(tap(text::fill(tr("buy"), {"10"})));
  EXPECT_EQ(game->progress->treat_count("pet_crunch"), 1);
  ASSERT_TRUE(tap(tr("back")));
  EXPECT_EQ(game->page, "pets");
  ASSERT_TRUE(tap(tr("pet_feed") + " " + tr("pet_crunch")));
  EXPECT_NE(find(tr("pet_fed")), nullptr);

  // Restarted, the save holds all of it.
  game->queue_free();
  frame();
  configured = false;
  entry_story = Json::object();
  open();
  EXPECT_EQ(game->profile_card.get(), nullptr) << "a configured profile sees no card";
  const Json& p = game->progress->profile();
  EXPECT_EQ(json::string_or(p, "nickname", ""), "Ada");
  EXPECT_EQ(json::int_or(p, "avatar", 0), 5) << "tile 5 (slot 4) is avatar 5";
  EXPECT_EQ(json::string_or(p, "language", ""), "tr");
  EXPECT_EQ(game->progress->profile_ids(), std::vector<std::string>{"1"});
  EXPECT_EQ(json::int_or(p, "coins", 0), 90);
  EXPECT_EQ(json::int_or(p["pet"], "calories", 0), 20);
  EXPECT_EQ(game->progress->treat_count("pet_crunch"), 0);
}

}  // namespace
}  // namespace cranklet::testing
