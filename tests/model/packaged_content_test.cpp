// The packaged campaign as the game reads it: the tables the shop and the
// journey map compute from the real level files, the dialogue every journey
// level carries, and the entry story.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"

namespace cranklet {
namespace {

const std::string ROOT = std::string(CRANKLET_SOURCE_ROOT) + "/content";
constexpr const char* LANGUAGES[] = {"ru", "en", "tr"};

class PackagedContent : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::set_content_root(ROOT); }
  void TearDown() override { Campaign::set_content_root(""); }
};

bool holds(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first level of each kind, written down from the levels themselves.
const std::vector<std::pair<std::string, int>> FIRST_LEVELS = {
    {"ramp", 1},    {"gate", 3},    {"spring", 4},  {"domino", 5},  {"material_gate", 6}, {"short_ramp", 12},
    {"bumper", 14}, {"seesaw", 21}, {"weight", 22}, {"candle", 30}, {"rope", 31},           {"axe", 32},
    {"bowling_ball", 41}, {"balance_scale", 42}, {"ball_cradle", 43}, {"pressure_switch", 51},
    {"cargo_dispenser", 52}, {"timer", 53}, {"boat", 61}, {"fan", 62},
    {"gap_ramp", 71}, {"curved_ramp", 72}, {"brake_net", 73}, {"spiral_ramp", 81}, {"electric_candle", 30},
};

TEST_F(PackagedContent, IntroductionsAreTheFirstLevelsOfEachKind) {
  EXPECT_EQ(Campaign::introductions(), FIRST_LEVELS);
}

TEST_F(PackagedContent, FreePartsFollowTheIntroductionsAndTheGarageUnlocks) {
  struct Case {
    int cleared;
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      // An introduction frees a kind from its level on, even one the garage
      // would free earlier (the bumper: 14, not 10).
      {0, {"ramp"}, {"gate", "ball"}},
      {2, {"ramp", "gate", "ball"}, {"spring", "cube"}},
      {10, {"spring", "domino", "material_gate", "star"}, {"short_ramp", "bumper"}},
      {13, {"short_ramp", "bumper"}, {"seesaw", "candle"}},
      {20, {"seesaw"}, {"weight", "candle"}},
      {21, {"seesaw", "weight"}, {"candle", "rope"}},
      {29, {"candle", "electric_candle"}, {"axe", "rope"}},
      {30, {"rope"}, {"axe", "bowling_ball"}},
      {31, {"axe"}, {"bowling_ball"}},
      {40, {"bowling_ball"}, {"balance_scale", "ball_cradle"}},
      {42, {"balance_scale", "ball_cradle"}, {"pressure_switch"}},
      {52, {"pressure_switch", "timer", "cargo_dispenser"}, {"fan", "boat"}},
      {61, {"boat", "fan"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    const std::vector<std::string> free = Campaign::free_parts(c.cleared);
    for (const std::string& id : c.in) EXPECT_TRUE(holds(free, id)) << id;
    for (const std::string& id : c.out) EXPECT_FALSE(holds(free, id)) << id;
  }
}

TEST_F(PackagedContent, TheShopOffersOnlyIntroducedKindsThatNeedAnIntroduction) {
  const auto shop = Campaign::shop_definitions();
  EXPECT_TRUE(shop.count("candle"));
  EXPECT_TRUE(shop.count("electric_candle"));
  const bool spiral_introduced =
      std::any_of(FIRST_LEVELS.begin(), FIRST_LEVELS.end(), [](const auto& row) { return row.first == "spiral_ramp"; });
  EXPECT_EQ(shop.count("spiral_ramp") > 0, spiral_introduced);
  EXPECT_TRUE(shop.count("fan"));
}

// The second half of the journey is drawn on the blueprint, the first in the
// garage; the boundary is read from the real files.
TEST_F(PackagedContent, TheBlueprintBeginsAfterTheGarage) {
  struct Case {
    int number;
    std::string_view theme;
  };
  for (const Case& c : {Case{100, "garage"}, Case{101, LevelData::BLUEPRINT}}) {
    SCOPED_TRACE(c.number);
    ASSERT_TRUE(Campaign::has_level(c.number));
    EXPECT_EQ(json::string_or(Campaign::load_reference(c.number).data, "theme", ""), c.theme);
  }
}

// Whatever the journey introduces up to its last level, the shop offers, and
// a player who cleared all but the last level has every part that is free.
TEST_F(PackagedContent, EveryIntroducedKindIsInTheShopAndFreeBeforeTheLastLevel) {
  const auto shop = Campaign::shop_definitions();
  const std::vector<std::string> free = Campaign::free_parts(Campaign::PLAYABLE_COUNT - 1);
  for (const auto& [kind, level] : Campaign::introductions()) {
    SCOPED_TRACE(kind);
    EXPECT_LE(level, Campaign::PLAYABLE_COUNT);
    EXPECT_TRUE(shop.count(kind));
    EXPECT_TRUE(holds(free, kind));
  }
  for (const auto& [kind, cleared] : Campaign::GARAGE_UNLOCKS) EXPECT_TRUE(holds(free, std::string(kind))) << kind;
}

// Every journey level speaks in the three languages: a title and an intro,
// and on the first level of a page a line of the mentor or the cat with a
// pose.
TEST_F(PackagedContent, EveryJourneyLevelHasItsLinesInThreeLanguages) {
  int levels = 0;
  for (int number = 11; number <= Campaign::PLAYABLE_COUNT; ++number) {
    if (!Campaign::has_level(number)) continue;
    ++levels;
    SCOPED_TRACE(number);
    const LevelDocument level = Campaign::load_reference(number);
    const Json& dialogue = level.data["dialogue"];
    for (const char* step : {"title", "intro"}) {
      for (const char* language : LANGUAGES) {
        const Json* line = json::find(dialogue["steps"], step);
        ASSERT_NE(line, nullptr) << step;
        EXPECT_FALSE(json::string_or(*line, language, "").empty()) << step << " " << language;
      }
    }
    if (number % Campaign::PAGE_SIZE != 1) continue;
    bool spoken = false;
    for (const char* step : {"objective", "hint_musya"}) {
      const Json* line = json::find(dialogue["steps"], step);
      if (!line) continue;
      for (const char* language : LANGUAGES) EXPECT_FALSE(json::string_or(*line, language, "").empty()) << step;
      EXPECT_TRUE(dialogue.contains("emotions") && dialogue["emotions"].contains(step)) << step;
      spoken = true;
    }
    EXPECT_TRUE(spoken) << "no page line";
  }
  EXPECT_GE(levels, 100);
}

// On the blueprint half the first level of every second page tells a story
// before it starts, in the three languages.
TEST_F(PackagedContent, EverySecondBlueprintPageOpensWithAStory) {
  for (int number = Campaign::GARAGE_LAST_LEVEL + 1; number <= Campaign::PLAYABLE_COUNT;
       number += 2 * Campaign::PAGE_SIZE) {
    if (!Campaign::has_level(number)) continue;
    SCOPED_TRACE(number);
    const LevelDocument level = Campaign::load_reference(number);
    ASSERT_TRUE(level.data.contains("story"));
    const ValidationResult story = StoryData::validate(level.data["story"]);
    ASSERT_TRUE(story.ok) << story.error;
    const Json* lines = json::find(story.value, "before_start");
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->empty());
    for (const Json& line : *lines) {
      for (const char* language : LANGUAGES) EXPECT_FALSE(json::string_or(line["text"], language, "").empty());
    }
  }
}

TEST(PackagedEntryStory, MeetsThePlayerInThreeLanguages) {
  const ValidationResult story = StoryData::read_entries(std::string(CRANKLET_SOURCE_ROOT) + "/content/entry-story.json");
  ASSERT_TRUE(story.ok) << story.error;
  const Json& document = story.value;
  ASSERT_TRUE(document.contains(StoryData::FIRST_LAUNCH));
  for (const char* event : {"menu", "journey", "lesson", "course", "shop", "workshop"}) {
    EXPECT_TRUE(document.contains(event)) << event;
  }
  for (int page = 1; page <= 9; ++page) {
    EXPECT_TRUE(document.contains(StoryData::journey_page_event(page))) << page;
  }
  for (const auto& [event, lines] : document.items()) {
    if (event == StoryData::BACKGROUNDS_KEY) continue;
    for (const Json& line : lines) {
      for (const char* language : LANGUAGES) {
        EXPECT_FALSE(json::string_or(line["text"], language, "").empty()) << event << " " << language;
      }
    }
  }
}

}  // namespace
}  // namespace cranklet
