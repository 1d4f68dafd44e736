/*
 * Checks that a player's layout of a campaign level passes only while the level's own parts are
 * unchanged and the added parts are among those offered. The fixture validates a level, takes its
 * player view and has CampaignBuild::guarded attach a guard to it. Tests then join player parts to
 * that view with CampaignBuild::layout and send the result through LevelData::validate, which
 * consults the guard the layout carries. Refusals are compared by their exact text, and some tests
 * also ask the guard directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/level_fixture.hpp"
#include "model/packs.hpp"

namespace cranklet {
namespace {

using testing::minimal_level;
using testing::part;

const char* const kChanged = "Расстановка содержит изменённую деталь уровня.";
const char* const kRefused = "Деталь недоступна для размещения в этом уровне.";
const char* const kMissing = "В расстановке не хватает закреплённых деталей уровня.";

// A campaign level with fixed parts (an obstacle, a ramp of the level) and a
// reference solution, its player view, and a guard offering only ramps and
// dominoes.
struct GuardedLevel : ::testing::Test {
  // Holds four fixed parts after SetUp: the start, the finish, the crate and the fixed ramp. The
  // solution is not among them.
  LevelDocument view;
  // Maps a kind to its definition. A kind that is absent here is one the level does not offer.
  std::map<std::string, DefinitionRef> offered;

  void SetUp() override {
    Json doc = minimal_level();
    Json crate = part("crate", "obstacle", 3.25, 9.8);
    Json fixed_ramp = part("fixed_ramp", "ramp", 6, 6, 20);
    // A part without a scope is stored as a test part, so without this line the ramp would count
    // as part of the solution and drop out of the view.
    fixed_ramp["scope"] = "level";
    doc["parts"].push_back(crate);
    doc["parts"].push_back(fixed_ramp);
    doc["parts"].push_back(part("solution", "ramp", 3, 3.5, 30));
    doc["campaign"] = {{"budget", 3}};
    LevelResult level = LevelData::validate(doc);
    ASSERT_TRUE(level.ok) << level.error;
    LevelDocument player_view = LevelData::for_player(level.level);
    const auto all = Packs::index(player_view.data["packs"]);
    // The offered definitions are the very objects the view's parts use.
    for (const PartRecord& p : player_view.parts) {
      if (p.kind() == "ramp") offered["ramp"] = p.spec;
    }
    // No domino stands in the view, so its definition has to come from the view's catalogue.
    offered["domino"] = all.at("domino");
    // The view is moved away here, so the offered map must be filled before this call.
    view = CampaignBuild::guarded(std::move(player_view), offered);
  }

  // Makes a part as the player would place it, at angle 0. For a kind that is not offered the
  // definition is null.
  PartRecord player(const char* id, const char* kind, double x, double y) const {
    auto it = offered.find(kind);
    PartRecord p = Catalog::entry(id, kind, {x, y}, 0, it != offered.end() ? it->second : nullptr);
    p.data["scope"] = "player";
    return p;
  }

  LevelResult check(const std::vector<PartRecord>& mine) const {
    return LevelData::validate(CampaignBuild::layout(view, mine));
  }

  // The layout with one of the view's fixed records changed.
  LevelResult with_fixed(const std::function<void(PartRecord&)>& change) const {
    // The one domino is allowed, so a refusal can only come from the changed ramp.
    LevelDocument layout = CampaignBuild::layout(view, {player("p1", "domino", 8, 3)});
    change(*layout.part("fixed_ramp"));
    return LevelData::validate(layout);
  }
};

TEST_F(GuardedLevel, ViewAndLayoutsPassAndCarryTheGuard) {
  ASSERT_TRUE(view.guard);
  // Start, finish, crate and fixed ramp make four; the solution would have been a fifth.
  EXPECT_EQ(view.guard->fixed().size(), 4u);
  const LevelResult empty = check({});
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_EQ(empty.level.guard, view.guard);
  const LevelResult two = check({player("p1", "domino", 8, 3), player("p2", "ramp", 6, 12)});
  ASSERT_TRUE(two.ok) << two.error;
  EXPECT_EQ(two.level.guard, view.guard);
  // Four fixed parts and the player's two.
  EXPECT_EQ(two.level.parts.size(), 6u);
  // The guard is never written.
  EXPECT_EQ(LevelData::dump(two.level).find("_campaign_build"), std::string::npos);
  EXPECT_EQ(LevelData::dump(two.level), LevelData::dump(LevelDocument::from_json(two.level.to_json())));
  // The lesson screen's ids are ordinary player ids.
  EXPECT_TRUE(check({player(CampaignBuild::PLAYER_PART.data(), "domino", 8, 3),
                     player(CampaignBuild::PLAYER_PART_2.data(), "domino", 9, 3)})
                  .ok);
}

TEST_F(GuardedLevel, ChangedFixedPartsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(PartRecord&)> change;
  };
  const Case cases[] = {
      {"moved by 0.01 cell", [](PartRecord& p) { p.data["x"] = p.data["x"].get<double>() + 0.01; }},
      {"turned", [](PartRecord& p) { p.data["angle"] = 25.0; }},
      {"resized", [](PartRecord& p) { p.data["size_step"] = 1; }},
      {"re-materialled", [](PartRecord& p) { p.data["material"] = "metal"; }},
      {"coated", [](PartRecord& p) { p.data["surface_modifier"] = "rubber"; }},
      {"made the player's", [](PartRecord& p) { p.data["scope"] = "player"; }},
      {"another definition of equal kind", [](PartRecord& p) {
         // Only the points differ, which shows that a definition is compared by its content and
         // not by its id or base.
         Json cheaper = *p.spec;
         cheaper["points"] = 1;
         p.spec = std::make_shared<const PartDefinition>(cheaper);
       }},
      {"its definition dropped", [](PartRecord& p) { p.spec = nullptr; }},
      {"a stored _spec key added", [](PartRecord& p) { p.data["_spec"] = Json::object(); }},
  };
  // The guard's message is expected for every change, including the dropped definition, though a
  // player's part may lack one.
  for (const Case& c : cases) EXPECT_EQ(with_fixed(c.change).error, kChanged) << c.name;
  // An equal copy of the definition is still the same definition.
  EXPECT_TRUE(with_fixed([](PartRecord& p) { p.spec = std::make_shared<const PartDefinition>(*p.spec); }).ok);
}

TEST_F(GuardedLevel, MissingFixedPartsAreRefused) {
  LevelDocument layout = CampaignBuild::layout(view, {});
  // With no player parts the layout is just the four fixed ones, so this takes out a fixed part.
  layout.parts.erase(layout.parts.begin() + 2);
  EXPECT_EQ(LevelData::validate(layout).error, kMissing);
  // A fixed part given twice: the second is no player's part.
  LevelDocument twice = CampaignBuild::layout(view, {});
  // The copy repeats an id as well, yet the guard's refusal is expected, so the guard speaks
  // before the rule on different ids.
  twice.parts.push_back(twice.parts[3]);
  EXPECT_EQ(LevelData::validate(twice).error, kRefused);
}

// Each record below is spoiled in one respect, so each case tests a single condition of the guard.
TEST_F(GuardedLevel, PartsTheLevelDoesNotOfferAreRefused) {
  PartRecord reference = player("t", "domino", 8, 3);
  reference.data["scope"] = "test";
  // A definition known to the stock catalogue is not enough; the level must offer it.
  PartRecord stock_ball = Catalog::entry("b", "ball", {8, 3}, 0, Packs::index(Packs::stock()).at("ball"));
  stock_ball.data["scope"] = "player";
  PartRecord other_spec = player("d", "domino", 8, 3);
  Json heavier = *other_spec.spec;
  heavier["points"] = 50;
  other_spec.spec = std::make_shared<const PartDefinition>(heavier);
  PartRecord kind_mismatch = player("m", "domino", 8, 3);
  // Ramps are offered too, so only the disagreement between type and definition can cause the
  // refusal.
  kind_mismatch.data["type"] = "ramp";
  PartRecord number_id = player("n", "domino", 8, 3);
  number_id.data["id"] = 5;
  PartRecord fixed_id = player("crate", "domino", 8, 3);
  PartRecord run_id = player("@traveller", "domino", 8, 3);
  PartRecord number_catalog = player("c", "domino", 8, 3);
  number_catalog.data["catalog_id"] = 7;
  PartRecord no_scope = player("s", "domino", 8, 3);
  // A missing scope is not taken to mean the player's.
  no_scope.data.erase("scope");
  const std::pair<const char*, PartRecord> cases[] = {
      {"a test part", reference},
      {"a ball of the stock pack", stock_ball},
      {"another _spec", other_spec},
      {"a type other than the definition's base", kind_mismatch},
      {"an id that is a number", number_id},
      {"the id of a fixed part", fixed_id},
      {"an id of the run", run_id},
      {"a catalog id that is a number", number_catalog},
      {"no scope", no_scope},
  };
  // Asking both ways shows the guard's own verdict and that validation reports it.
  for (const auto& [name, item] : cases) {
    EXPECT_FALSE(view.guard->allows_player_part(item)) << name;
    EXPECT_EQ(check({item}).error, kRefused) << name;
  }
  // A record that is no object gets the general message instead of the guard's.
  EXPECT_EQ(check({PartRecord(Json(5))}).error, "Деталь должна быть объектом JSON.");
  // A draft part read back from text has no definition and is allowed.
  EXPECT_TRUE(view.guard->allows_player_part(PartRecord(player("d", "domino", 8, 3).data)));
}

TEST_F(GuardedLevel, TwoPlayerPartsOfOneIdPassTheGuardAndNotValidation) {
  const std::vector<PartRecord> mine = {player("p", "domino", 8, 3), player("p", "domino", 9, 3)};
  // An empty text from issue means no objection; here it is asked about the view's own parts.
  EXPECT_EQ(view.guard->issue(LevelData::for_player(view).parts), "");
  // The guard's refusal would come first, so this message shows that it let both parts through and
  // left the repeated id to validation.
  EXPECT_EQ(check(mine).error, "У деталей должны быть разные непустые ID длиной до 48 символов.");
}

TEST_F(GuardedLevel, ValidatedLayoutsKeepTheirDefinitionObjects) {
  // The view's catalogue is checked once; layouts made from it give their
  // parts the same definition objects, so the guard compares them by
  // identity on every edit.
  const LevelResult first = check({player("p1", "domino", 8, 3)});
  const LevelResult second = check({player("p1", "domino", 8.5, 3)});
  ASSERT_TRUE(first.ok && second.ok);
  // Index 3 is the last fixed part and index 4 the player's domino. Comparing spec compares the
  // pointers, not the contents.
  EXPECT_EQ(first.level.parts[3].spec, second.level.parts[3].spec);
  EXPECT_EQ(first.level.parts[4].spec, second.level.parts[4].spec);
  // The validated player's part goes on being allowed.
  EXPECT_TRUE(view.guard->allows_player_part(second.level.parts[4]));
}

}  // namespace
}  // namespace cranklet
