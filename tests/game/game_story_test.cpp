// Stories on the game screen: the entry chain, the story overlay's input,
// portraits and prompts, and what a story holds still.
#include <gtest/gtest.h>

#include "game/game_fixture.hpp"
#include "game/story_overlay.hpp"
#include "model/story_data.hpp"

namespace cranklet::testing {
namespace {

// Builds one story line with English text. Both arguments are spliced into the JSON unescaped, so
// the text must hold no double quote or backslash, and a cast of several speakers is written as
// objects separated by commas.
Json line(const std::string& text, const std::string& cast = R"({"speaker": "mentor", "side": "left", "emotion": "neutral"})") {
  return Json::parse(R"({"participants": [)" + cast + R"(], "text": {"en": ")" + text + R"("}})");
}

// Sends the events through the game's own parser, so a test gets the checked form and not raw
// JSON. A rejected story marks the test as failed but does not stop it. An event named twice keeps
// its last lines.
Json entries(std::initializer_list<std::pair<const char*, std::vector<Json>>> events) {
  Json doc = Json::object();
  for (const auto& [event, lines] : events) doc[event] = lines;
  const ValidationResult r = StoryData::parse_entries(doc.dump());
  EXPECT_TRUE(r.ok) << r.error;
  return r.value;
}

struct GameStory : GameFixture {
  // Null when no story is showing or when the layer holds something else, so it also answers
  // whether a story is up.
  StoryOverlay* story() { return dynamic_cast<StoryOverlay*>(game->_story_layer.get()); }
  ui::Vec2 middle() { return {240, 300}; }
  // Taps through every line of the story showing.
  void tap_through() {
    // The story is looked up before each tap, so no tap falls through to the page after the last
    // line. The limit of 40 ends the loop if taps stop advancing.
    for (int guard = 0; story() && guard < 40; ++guard) tap_at(middle());
  }
};

TEST_F(GameStory, FirstLaunchThenLessonOneThenItsObjective) {
  // Has to be set before opening, since start-up is what plays this event.
  entry_story = entries({{"first_launch", {line("Welcome"), line("Let us build")}}});
  open();
  ASSERT_NE(story(), nullptr);
  EXPECT_EQ(game->page, "menu");
  EXPECT_EQ(story()->z_index, Game::STORY_DEPTH);
  // Back does nothing while it shows.
  game->_back();
  key(ui::Key::escape);
  ASSERT_NE(story(), nullptr);
  // Neither Back nor the cancel key closed the story or moved it on.
  EXPECT_EQ(story()->index(), 0u);
  tap_at(middle());
  EXPECT_EQ(story()->index(), 1u);
  // The second of two lines is the last, so the prompt offers to close.
  EXPECT_EQ(story()->prompt()->text(), game->say("close") + "  ›");
  // The tap that ends the story also sets off the rest of the chain: the lesson page, level 1,
  // then its objective card.
  tap_through();
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->level_number, 1);
  EXPECT_EQ(game->overlay_kind, CardKind::objective);
  const Json& profile = game->progress->profile();
  EXPECT_TRUE(json::bool_or(profile, "launch_cover_open", false));
  // Searching the written-out list finds the event whatever shape its entries have.
  EXPECT_NE(profile["entry_events"].dump().find("first_launch"), std::string::npos);
}

// With no lines for the event nothing is played, yet it is recorded as seen and the chain into
// lesson one does not start.
TEST_F(GameStory, AnEmptyFirstLaunchIsRememberedAndTheMenuStays) {
  open();
  EXPECT_EQ(story(), nullptr);
  EXPECT_EQ(game->page, "menu");
  EXPECT_NE(game->progress->profile()["entry_events"].dump().find("first_launch"), std::string::npos);
}

TEST_F(GameStory, TapsAdvanceWithinFourteenUnitsAndSpaceOnItsRelease) {
  // Four lines leave room to move: the index goes from 0 to 1 by the short slide and to 2 by the
  // key, so the story never ends midway.
  entry_story = entries({{"first_launch", {line("One"), line("Two"), line("Three"), line("Four")}}});
  open();
  ASSERT_NE(story(), nullptr);
  const ui::Vec2 p = middle();
  // The limit itself still counts as a tap: 14 units advance, 15 do not.
  for (auto [travel, advances] : std::vector<std::pair<float, bool>>{{15, false}, {14, true}}) {
    const std::size_t before = story()->index();
    tree.feed(ui::InputEvent::mouse_press(p));
    tree.feed(ui::InputEvent::mouse_move({p.x + travel, p.y}));
    tree.feed(ui::InputEvent::mouse_release({p.x + travel, p.y}));
    frame();
    EXPECT_EQ(story()->index(), before + (advances ? 1 : 0)) << travel;
  }
  const std::size_t before = story()->index();
  tree.feed(ui::InputEvent::key_press(ui::Key::space));
  // A press alone must change nothing; otherwise press and release together would skip a line.
  EXPECT_EQ(story()->index(), before);
  tree.feed(ui::InputEvent::key_release(ui::Key::space));
  EXPECT_EQ(story()->index(), before + 1);
}

TEST_F(GameStory, AResizeDuringAStoryRebuildsOnceAfterIt) {
  entry_story = entries({{"first_launch", {line("One")}}});
  open();
  ASSERT_NE(story(), nullptr);
  const int before = game->renders;
  tree.set_size({480, 1066});
  frame();
  tree.set_size({480, 1000});
  frame();
  // Both resizes wait, and the page keeps its old size under the story.
  EXPECT_EQ(game->renders, before);
  EXPECT_EQ(story()->size().y, 1000);  // the story follows the window
  tap_through();
  EXPECT_EQ(game->height, 1000);
}

TEST_F(GameStory, AnActivityPlaysItsStoryOnceThenOnlyItsMessage) {
  entry_story = entries({{"gift", {line("A gift!")}}});
  open();
  game->_go("journey");
  frame();
  ASSERT_TRUE(tap(game->say("gift")));
  ASSERT_NE(story(), nullptr);
  // The story comes first and the card only after its last line, so the two are never up together.
  EXPECT_FALSE(game->overlay);
  tap_through();
  EXPECT_EQ(game->overlay_kind, CardKind::message);
  ASSERT_TRUE(tap(game->say("close")));
  ASSERT_TRUE(tap(game->say("gift")));
  // The event was recorded by the first tap, so the second goes straight to the card.
  EXPECT_EQ(story(), nullptr);
  EXPECT_EQ(game->overlay_kind, CardKind::message);
}

TEST_F(GameStory, StackedPortraitsFadeInAndALoneMentorShowsAtOnce) {
  const std::string three = R"({"speaker": "mentor", "side": "left", "emotion": "neutral"},
                               {"speaker": "murka", "side": "left", "emotion": "neutral"},
                               {"speaker": "player", "side": "right", "emotion": "neutral"})";
  entry_story = entries({{"first_launch", {line("Alone"), line("Together", three)}}});
  open();
  ASSERT_NE(story(), nullptr);
  // A mentor alone skips the fade and is opaque from the first frame.
  EXPECT_FALSE(story()->revealing());
  EXPECT_TRUE(story()->portraits()[0]->visible());
  EXPECT_EQ(story()->portraits()[0]->modulate().a, 1.0f);
  tap_at(middle());
  EXPECT_TRUE(story()->revealing());
  EXPECT_TRUE(story()->portraits()[1]->visible());
  EXPECT_FALSE(story()->portraits()[2]->visible());  // the player has no picture
  EXPECT_EQ(story()->portraits()[0]->modulate().a, 0.0f);
  // The portraits fade one after another, about 0.12 seconds each: at 0.12 the first is done and
  // the second is still under half, at 0.24 the second is done too.
  tree.tick(0.12f);
  EXPECT_EQ(story()->portraits()[0]->modulate().a, 1.0f);
  EXPECT_LT(story()->portraits()[1]->modulate().a, 0.5f);
  tree.tick(0.12f);
  EXPECT_EQ(story()->portraits()[1]->modulate().a, 1.0f);
  EXPECT_FLOAT_EQ(story()->shade_opacity(), 0.61f);
}

TEST_F(GameStory, JourneyEventWaitsForAClearedLevel) {
  entry_story = entries({{"journey", {line("The map")}}});
  open();
  game->_go("journey");
  frame();
  EXPECT_EQ(story(), nullptr);
  // The quotes in the search keep it to the exact event name. An event held back is not recorded,
  // so it can still play once a level is completed.
  EXPECT_EQ(game->progress->profile()["entry_events"].dump().find("\"journey\""), std::string::npos);
  set_profile("completed", 1);
  game->_go("journey");
  frame();
  EXPECT_NE(story(), nullptr);
}

}  // namespace
}  // namespace cranklet::testing
