/*
 * Exercises the static Campaign interface against level files that a test writes into its own
 * temporary root, then checks the loaded views, log lines, drafts, rewards, unlock levels and shop
 * offers. Campaign remembers its answers for the process, so files are written before the first
 * query, and a test that wants new answers from changed files calls reset_for_tests in between.
 * LogCapture is created just before the queries whose messages matter. The tests of offered
 * definitions and kit materials skip the disk and hand validated documents straight to Campaign.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "campaign_fixture.hpp"
#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"
#include "model/packs.hpp"
#include "platform/log.hpp"

namespace cranklet {
namespace {

using testing::CampaignRoot;
using testing::part;

// Tells membership only. Tests that care about the order of a parts list index it or compare whole
// vectors instead.
bool holds(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

using CampaignFiles = CampaignRoot;

// The theme changes between 100 and 101, so both neighbours are tried with both themes. A level
// with the wrong theme is treated as absent and leaves one error in the log.
TEST_F(CampaignFiles, ThemeOfEachRange) {
  struct Case {
    int number;
    const char* theme;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {100, "garage", true, ""},
      {100, "blueprint", false, "Journey 100: expected theme garage"},
      {101, "blueprint", true, ""},
      {101, "garage", false, "Journey 101: expected theme blueprint"},
      {5, "garage", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.theme);
    // Levels 100 and 101 occur twice with different themes. Without the reset the second row of a
    // pair would get the answer cached for the first.
    Campaign::reset_for_tests();
    write(c.number, level(c.number, Json::array(), c.theme));
    LogCapture log;
    EXPECT_EQ(Campaign::has_level(c.number), c.ok);
    if (c.ok) {
      EXPECT_TRUE(log.entries().empty());
    } else {
      // ASSERT leaves the test here, because the next lines index the first entry and an empty log
      // has none.
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].level, LogLevel::error);
      EXPECT_EQ(log.entries()[0].message, c.message);
      EXPECT_TRUE(Campaign::load_level(c.number).data.empty());
    }
  }
  // Level 100 lives in the journey folder under three digits.
  EXPECT_EQ(file(100).filename(), "100.json");
  // Numbers are padded to at least two digits: 7 becomes 07.json, while 100 keeps its three.
  EXPECT_EQ(std::filesystem::path(Campaign::level_path(100)), root_ / "journey" / "100.json");
  EXPECT_EQ(std::filesystem::path(Campaign::level_path(7)), root_ / "tutorial" / "07.json");
}

TEST_F(CampaignFiles, BrokenFileIsLoggedOnceAndNotRetried) {
  // The text stops after a key, so it fails as JSON before any level rule can apply.
  write_text(12, "{\"format\":");
  LogCapture log;
  EXPECT_FALSE(Campaign::has_level(12));
  ASSERT_EQ(log.entries().size(), 1u);
  // rfind with start position 0 is a prefix test. The parser's own wording after the prefix is
  // left open.
  EXPECT_EQ(log.entries()[0].message.rfind("Journey 12: ", 0), 0u) << log.entries()[0].message;

  // Mended now, but the process keeps its first answer and logs nothing more.
  write(12, level(12));
  EXPECT_FALSE(Campaign::has_level(12));
  EXPECT_TRUE(Campaign::load_reference(12).data.empty());
  EXPECT_EQ(Campaign::reward(12), 0);
  // A level that failed to load has no rules to check a draft against, and the result is an empty
  // draft rather than the saved parts.
  EXPECT_TRUE(Campaign::draft_parts(12, {PartRecord(part("r", "ramp", 5, 5))}).empty());
  EXPECT_EQ(log.entries().size(), 1u);

  // Only a fresh process (here: a reset) sees the mended file.
  Campaign::reset_for_tests();
  EXPECT_TRUE(Campaign::has_level(12));
}

TEST_F(CampaignFiles, InvalidDocumentIsLoggedWithItsMessage) {
  Json doc = level(14);
  // Well-formed JSON that breaks a level rule, so this reaches the validator, unlike the truncated
  // text of the previous test.
  doc["width"] = 3;
  write(14, doc);
  LogCapture log;
  EXPECT_FALSE(Campaign::has_level(14));
  ASSERT_EQ(log.entries().size(), 1u);
  const LevelResult direct = LevelData::validate(doc);
  // Confirms that a width of 3 is still invalid; otherwise the expected message below would be
  // built from an empty or meaningless error.
  ASSERT_FALSE(direct.ok);
  EXPECT_EQ(log.entries()[0].message, "Journey 14: " + direct.error);
}

TEST_F(CampaignFiles, OversizedFileIsRefusedUnread) {
  // A sparse file: larger than any level text could be, cheap to make.
  write(13, level(13));
  // Growing the file appends zero bytes to a valid document. The expected message speaks of size,
  // so the size has to be checked before the text is parsed; a parse error here would mean the
  // order had changed.
  std::filesystem::resize_file(file(13), 4 * LevelData::MAX_TEXT + 1);
  LogCapture log;
  EXPECT_FALSE(Campaign::has_level(13));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].message, "Journey 13: Текст уровня слишком большой.");
}

// An absent file is an ordinary state, unlike a broken one: the queries return empty values and
// the log stays untouched.
TEST_F(CampaignFiles, MissingLevelsAreQuiet) {
  LogCapture log;
  for (int number : {-1, 0, 11, 150, 201}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(Campaign::has_level(number));
    const LevelDocument view = Campaign::load_level(number);
    EXPECT_TRUE(view.data.empty());
    EXPECT_TRUE(view.parts.empty());
    EXPECT_EQ(view.guard, nullptr);
    EXPECT_EQ(Campaign::reward(number), 0);
    // With no level to read, the caller's fallback text comes back unchanged.
    EXPECT_EQ(Campaign::dialogue(number, "title", "en", "fallback"), "fallback");
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(CampaignFiles, PlayerViewCarriesANewGuardAndNoSolution) {
  Json doc = level(15);
  Json solution = part("solution", "ramp", 5, 8, 20);
  // The test scope marks this ramp as part of the solution. The player's view drops it, while the
  // reference view keeps it.
  solution["scope"] = "test";
  doc["parts"].push_back(part("rail", "obstacle", 3, 10));
  doc["parts"].push_back(solution);
  doc["campaign"]["difficulty"] = "easy";
  write(15, doc);

  // The reference view is the whole document with the solution in it, and it carries no guard
  // since it isn't meant for play.
  const LevelDocument reference = Campaign::load_reference(15);
  ASSERT_NE(reference.part("solution"), nullptr);
  EXPECT_EQ(reference.guard, nullptr);

  const LevelDocument first = Campaign::load_level(15);
  const LevelDocument second = Campaign::load_level(15);
  EXPECT_EQ(first.part("solution"), nullptr);
  ASSERT_NE(first.part("rail"), nullptr);
  ASSERT_NE(first.guard, nullptr);
  ASSERT_NE(second.guard, nullptr);
  // Two loads of one level must give two guard objects, so what one view does with its guard can't
  // show up in the other.
  EXPECT_NE(first.guard, second.guard);
  EXPECT_EQ(first.guard->fixed().count("rail"), 1u);
  // Ball is cargo and isn't offered to the player in a campaign level, while ramp is. Rail is
  // listed as fixed because it came with the level.
  EXPECT_EQ(first.guard->choices().count("ball"), 0u);
  EXPECT_EQ(first.guard->choices().count("ramp"), 1u);

  // A deep copy: editing it leaves the cache alone.
  LevelDocument copy = Campaign::load_reference(15);
  copy.parts.clear();
  EXPECT_NE(Campaign::load_reference(15).part("solution"), nullptr);

  // Budget follows the solution's spending; reward the difficulty's coins.
  EXPECT_EQ(Campaign::budget(reference), Economy::spending(reference.parts, "test"));
  EXPECT_EQ(Campaign::reward(15), Economy::difficulty("easy")->coins);
  // A document without parts has no solution to price, so the budget is zero.
  EXPECT_EQ(Campaign::budget(LevelDocument{}), 0);
}

TEST_F(CampaignFiles, DraftsKeepWhatTheGuardAllows) {
  write(16, level(16));
  const PartRecord ramp = Campaign::player_part("p1", "ramp", {5, 6}, 0);
  const PartRecord ball = Campaign::player_part("p2", "ball", {5, 9}, 0);
  const std::vector<PartRecord> saved{ramp, ball};
  // Of the two saved parts the ramp survives and the ball is dropped, since the guard of level 16
  // doesn't offer cargo.
  const std::vector<PartRecord> kept = Campaign::draft_parts(16, saved);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].id(), "p1");
  // Number 0 passes both saved parts through unfiltered, whereas 17, which has no file, returns an
  // empty draft. The two cases must not be merged.
  EXPECT_EQ(Campaign::draft_parts(0, saved).size(), 2u);
  EXPECT_TRUE(Campaign::draft_parts(16, {}).empty());
  EXPECT_TRUE(Campaign::draft_parts(17, saved).empty());
}

TEST_F(CampaignFiles, RewardsOfLessonsAndTitles) {
  Json doc = level(3);
  // The intro has no Turkish line on purpose, which sets up the language fallback checked below.
  doc["dialogue"] = Json{{"default_language", "ru"},
                         {"steps",
                          {{"title", {{"ru", "Ворота"}, {"en", "The gate"}, {"tr", "Kapı"}}},
                           {"intro", {{"ru", "Привет"}, {"en", "Hello"}}}}}};
  write(3, doc);
  EXPECT_EQ(Campaign::reward(3), 65);
  EXPECT_EQ(Campaign::dialogue(3, "title", "tr"), "Kapı");
  EXPECT_EQ(Campaign::dialogue(3, "intro", "en"), "Hello");
  // Which language stands in for the missing Turkish is left to DialogueData::line. The test asks
  // only for the same answer and for some text.
  EXPECT_EQ(Campaign::dialogue(3, "intro", "tr"), DialogueData::line(doc["dialogue"], "intro", "tr"));
  EXPECT_FALSE(Campaign::dialogue(3, "intro", "tr").empty());
  EXPECT_EQ(Campaign::dialogue(3, "no_such_step", "en", "-"), "-");
}

TEST_F(CampaignFiles, CandleAtForty) {
  write(40, level(40, Json::array({"candle"})));
  // A part introduced at level 40 is free once 39 levels are cleared, so it can be used in level
  // 40 itself. The electric candle has no introduction here and follows the plain one.
  EXPECT_EQ(Campaign::free_after("candle"), 39);
  EXPECT_EQ(Campaign::free_after("electric_candle"), 39);
  const auto shop = Campaign::shop_definitions();
  EXPECT_EQ(shop.count("spiral_ramp"), 0u);
  EXPECT_EQ(shop.count("candle"), 1u);
  EXPECT_EQ(shop.count("electric_candle"), 1u);
  // The boundary from both sides: 39 cleared levels include the pair, 38 don't yet.
  EXPECT_TRUE(holds(Campaign::free_parts(39), "electric_candle"));
  EXPECT_FALSE(holds(Campaign::free_parts(38), "candle"));
}

TEST_F(CampaignFiles, ElectricCandleIntroducedFirstKeepsItsLevel) {
  write(20, level(20, Json::array({"electric_candle"})));
  write(40, level(40, Json::array({"candle"})));
  // The earlier of its own introduction and the candle's counts: level 20 gives 19, which beats
  // the 39 from level 40.
  EXPECT_EQ(Campaign::free_after("electric_candle"), 19);
  EXPECT_EQ(Campaign::free_after("candle"), 39);

  Campaign::reset_for_tests();
  write(20, level(20));
  // The file of level 40 is still on disk after the reset. An introduction at 50 would give 49, so
  // the candle's 39 wins this time.
  write(50, level(50, Json::array({"electric_candle"})));
  EXPECT_EQ(Campaign::free_after("electric_candle"), 39);
}

TEST_F(CampaignFiles, FreePartsByClearedLevels) {
  // No introductions: only the garage unlocks count.
  {
    const auto two = Campaign::free_parts(2);
    EXPECT_TRUE(holds(two, "ball"));
    EXPECT_FALSE(holds(two, "cube"));
    EXPECT_TRUE(Campaign::free_parts(0).empty());
    // Equal sizes show that 30 cleared levels free the garage unlocks and add no part that still
    // waits for an introduction.
    EXPECT_EQ(Campaign::free_parts(30).size(), Campaign::GARAGE_UNLOCKS.size());
    const auto shop = Campaign::shop_definitions();
    for (std::string_view kind : Campaign::NEEDS_INTRODUCTION) EXPECT_EQ(shop.count(std::string(kind)), 0u) << kind;
  }
  Campaign::reset_for_tests();
  write(1, level(1, Json::array({"ramp", "bumper"})));
  // Bumper is introduced a second time here. Its first introduction at level 1 keeps it free from
  // 0 cleared levels, not 11.
  write(12, level(12, Json::array({"spring", "bumper"})));
  const auto zero = Campaign::free_parts(0);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(zero[0], "ramp");
  EXPECT_EQ(zero[1], "bumper");  // the introduction wins over the garage unlock
  EXPECT_EQ(Campaign::free_after("spring"), 11);
  const auto later = Campaign::free_parts(11);
  // Introduced parts come in level order: ramp and bumper from level 1, then spring from level 12.
  // Ball, a garage unlock, is in the list too but doesn't take this place.
  EXPECT_EQ(later[2], "spring");
  EXPECT_TRUE(holds(later, "ball"));
}

TEST_F(CampaignFiles, PricesAndThresholds) {
  struct Case {
    const char* id;
    long long points;
    long long unlock;
    long long price;
    long long threshold;
    bool purchased;
  };
  // The rows fit five per point with a floor of 25: 9 points cost 45, while 3 points would make 15
  // and cost 25. A negative unlock level becomes 0. For ball and balance_scale the campaign's own
  // thresholds, 2 and 30, replace the definition's 50 and 0.
  const Case cases[] = {
      {"custom_a", 3, 0, 25, 0, true},    {"custom_b", 9, 0, 45, 0, true},  {"custom_c", 0, 7, 25, 7, true},
      {"custom_d", 5, -4, 25, 0, true},   {"ball", 9, 50, 45, 2, false},    {"balance_scale", 1, 0, 25, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The base is ramp in every row, so the different answers for ball and balance_scale come from
    // the id alone.
    const PartDefinition definition{{"id", c.id}, {"base", "ramp"}, {"points", c.points}, {"unlock_after_level", c.unlock}};
    EXPECT_EQ(Campaign::price(definition), c.price);
    EXPECT_EQ(Campaign::threshold(definition), c.threshold);
    EXPECT_EQ(Campaign::purchased_definition(definition), c.purchased);
  }
}

TEST_F(CampaignFiles, OfferedDefinitions) {
  // An empty document: every non-field kind of the stock pack, cargo too.
  const auto all = Campaign::definitions();
  EXPECT_EQ(all.count("ball"), 1u);
  EXPECT_EQ(all.count("star"), 1u);
  EXPECT_EQ(all.count("start"), 0u);
  EXPECT_EQ(all.count("finish"), 0u);
  EXPECT_EQ(all.at("ramp"), Campaign::definitions().at("ramp"));  // shared, not copied

  // A campaign level with the basic kit.
  Json doc = level(18);
  doc["kits"] = Json::array({"basic"});
  const LevelResult valid = LevelData::validate(doc);
  ASSERT_TRUE(valid.ok) << valid.error;
  const auto restricted = Campaign::definitions(valid.level);
  for (const char* cargo : {"ball", "cube", "star"}) EXPECT_EQ(restricted.count(cargo), 0u) << cargo;
  EXPECT_EQ(restricted.count("ramp"), 1u);
  EXPECT_EQ(restricted.count("fan"), 0u);  // not in the basic kit
  // Passing false lifts the ban on cargo but not the kit filter: ball and cube return, star stays
  // out.
  const auto open = Campaign::definitions(valid.level, false);
  EXPECT_EQ(open.count("ball"), 1u);
  EXPECT_EQ(open.count("cube"), 1u);
  EXPECT_EQ(open.count("star"), 0u);  // no kit of the level offers it

  // A later pack's definition of an id replaces the earlier one.
  Json packs = Packs::stock();
  Json extra{{"id", "extra"}, {"title", "Extra"}, {"parts", Json::array({Packs::template_definition("ramp", "ramp")})}};
  extra["parts"][0]["points"] = 7;
  packs.push_back(extra);
  LevelDocument custom = valid.level;
  custom.data["packs"] = packs;
  // Both enabled packs define ramp. The 7 points of extra, listed second, must win over the stock
  // value.
  custom.data["enabled_packs"] = Json::array({"garage", "extra"});
  EXPECT_EQ(json::int_or(*Campaign::definitions(custom).at("ramp"), "points", 0), 7);
}

// The shop lists parts as the packs and then the levels offer them; the
// sorted form holds the same definitions.
TEST_F(CampaignFiles, ShopKeepsOfferOrder) {
  // The stock pack's order, of the definitions an empty document offers.
  const auto offered = Campaign::definitions();
  const Json stock = Packs::stock();
  std::vector<std::string> stock_ids;
  for (const Json& definition : stock[0]["parts"]) {
    const std::string id = json::string_or(definition, "id", "");
    if (offered.count(id)) stock_ids.push_back(id);
  }
  EXPECT_EQ(Campaign::ordered_definitions().ids(), stock_ids);
  ASSERT_FALSE(std::is_sorted(stock_ids.begin(), stock_ids.end())) << "the fixture needs an unsorted stock pack";

  // Two levels with a pack of their own, ids against the alphabet; the later
  // level repeats one id (the first offer stays) and brings one more.
  const auto with_pack = [&](int number, const std::vector<std::pair<std::string, std::string>>& parts) {
    Json doc = level(number);
    doc["kits"] = Json::array({"basic"});
    Json pack{{"id", "own"}, {"title", "Own"}, {"parts", Json::array()}};
    for (const auto& [id, base] : parts) {
      Json definition = Packs::template_definition(id, base);
      // The level number goes in as the points, so a definition found in the shop later tells
      // which level it came from.
      definition["points"] = number;
      pack["parts"].push_back(definition);
    }
    doc["packs"] = Json::array({pack});
    doc["enabled_packs"] = Json::array({"own"});
    return doc;
  };
  // Level 30 is written before 12, so an order taken from file creation would differ from the
  // level order expected below.
  write(30, with_pack(30, {{"zz_lift", "ramp"}, {"mm_lift", "ramp"}}));
  write(12, with_pack(12, {{"zz_lift", "ramp"}, {"aa_lift", "ramp"}}));

  const OfferedDefinitions ordered = Campaign::ordered_shop_definitions();
  std::vector<std::string> expected;
  const auto needs_introduction = [](const std::string& id) {
    return std::find(Campaign::NEEDS_INTRODUCTION.begin(), Campaign::NEEDS_INTRODUCTION.end(), id) !=
           Campaign::NEEDS_INTRODUCTION.end();
  };
  for (const std::string& id : stock_ids) {
    // Neither level introduces anything, so stock parts that need an introduction are missing from
    // the shop.
    if (!needs_introduction(id)) expected.push_back(id);
  }
  // Level 12 adds zz_lift and aa_lift. Level 30 then repeats zz_lift, which is skipped, and adds
  // mm_lift.
  for (const char* id : {"zz_lift", "aa_lift", "mm_lift"}) expected.emplace_back(id);
  EXPECT_EQ(ordered.ids(), expected);
  EXPECT_EQ(json::int_or(*ordered.at("zz_lift"), "points", 0), 12);  // level 12 offered it first
  EXPECT_EQ(ordered.find("no_such_part"), ordered.end());
  EXPECT_EQ(ordered.get("no_such_part"), nullptr);

  const auto sorted = Campaign::shop_definitions();
  // Equal sizes together with the lookup of each ordered id prove that both forms hold the same
  // set.
  ASSERT_EQ(sorted.size(), ordered.size());
  for (const auto& [id, definition] : ordered) {
    ASSERT_EQ(sorted.count(id), 1u) << id;
    // Compares the contents, not the pointers, so the two forms needn't share their objects.
    EXPECT_EQ(*sorted.at(id), *definition) << id;
  }

  // Within one document a later pack replaces a definition where it stood.
  Json packs = Packs::stock();
  Json extra{{"id", "extra"}, {"title", "Extra"}, {"parts", Json::array({Packs::template_definition("ramp", "ramp")})}};
  extra["parts"][0]["points"] = 7;
  packs.push_back(extra);
  Json doc = level(18);
  doc["kits"] = Json::array({"basic"});
  const LevelResult valid = LevelData::validate(doc);
  ASSERT_TRUE(valid.ok) << valid.error;
  LevelDocument custom = valid.level;
  const OfferedDefinitions plain = Campaign::ordered_definitions(custom);
  custom.data["packs"] = packs;
  custom.data["enabled_packs"] = Json::array({"garage", "extra"});
  const OfferedDefinitions replaced = Campaign::ordered_definitions(custom);
  // With only one or two entries a moved definition could go unnoticed, and the order check below
  // would mean little.
  ASSERT_GT(plain.size(), 2u);
  EXPECT_EQ(replaced.ids(), plain.ids());
  EXPECT_EQ(json::int_or(*replaced.at("ramp"), "points", 0), 7);
}

TEST_F(CampaignFiles, KitMaterials) {
  Json doc = level(19);
  doc["kits"] = Json::array({"basic", "rigging"});
  const LevelResult valid = LevelData::validate(doc);
  ASSERT_TRUE(valid.ok) << valid.error;
  // The list depends on the part as well as the kits: under the same two kits ramp and axe get
  // wood and stone, bumper only wood. Fan isn't offered any material.
  EXPECT_EQ(Campaign::available_materials(valid.level, "ramp"), (std::vector<std::string>{"wood", "stone"}));
  EXPECT_EQ(Campaign::available_materials(valid.level, "axe"), (std::vector<std::string>{"wood", "stone"}));
  EXPECT_EQ(Campaign::available_materials(valid.level, "bumper"), (std::vector<std::string>{"wood"}));
  EXPECT_TRUE(Campaign::available_materials(valid.level, "fan").empty());
}

}  // namespace
}  // namespace cranklet
