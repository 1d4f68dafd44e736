// Undo stacks, the two modes and the replacement of the whole level.
#include "model/campaign.hpp"
#include "model/economy.hpp"
#include "model/level_data.hpp"
#include "workshop/workshop_texts.hpp"
#include "workshop_fixture.hpp"

namespace cranklet::testing {
namespace {

namespace t = workshop_text;

TEST_F(WorkshopFixture, FortyOneChangesLeaveFortyUndosAndTheOtherStackAlone) {
  open_blank();
  ws->_switch_mode(true);
  ASSERT_TRUE(place("ball", {120, 200}));
  ASSERT_TRUE(place("ball", {200, 200}));
  ws->_switch_mode(false);
  ASSERT_EQ(ws->player_history.size(), 2u);

  const bool first = json::bool_or(ws->level().data, "field_walls", false);
  std::vector<std::string> states;
  for (int i = 0; i < 41; ++i) {
    states.push_back(LevelData::dump(ws->level()));
    ws->_toggle_field_walls(!json::bool_or(ws->level().data, "field_walls", false));
  }
  EXPECT_NE(json::bool_or(ws->level().data, "field_walls", false), first);
  EXPECT_EQ(ws->history.size(), 40u);
  for (int i = 40; i >= 1; --i) {
    ws->_undo();
    EXPECT_EQ(LevelData::dump(ws->level()), states[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(ws->history.empty());
  ws->_undo();  // the oldest state is gone: nothing more happens
  EXPECT_EQ(LevelData::dump(ws->level()), states[1]);
  EXPECT_EQ(ws->status_text, t::UNDONE);
  EXPECT_EQ(ws->player_history.size(), 2u);
  // The draft holds what undo reached.
  EXPECT_EQ(draft(), LevelData::dump(ws->_authored_level()));
}

TEST_F(WorkshopFixture, UndoAcrossTheExampleRestoresTheJourneyBinding) {
  open_blank();
  ws->_replace(LevelData::blank(), "", true, 12, "rev-a");
  ws->_demo_level();
  EXPECT_EQ(ws->_source_lesson, 0);
  EXPECT_EQ(ws->_source_revision, "");
  EXPECT_EQ(ws->status_text, t::DEMO_NOTE);
  EXPECT_EQ(draft().find("workshop_source_level"), std::string::npos);
  ws->_undo();
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(ws->_source_revision, "rev-a");
  EXPECT_NE(draft().find("\"workshop_source_level\": 12"), std::string::npos);

  // Undo within the same journey level keeps the revision a project save
  // has moved on to since.
  ws->_toggle_field_walls(true);
  ws->_source_revision = "rev-b";
  ws->_undo();
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(ws->_source_revision, "rev-b");
}

TEST_F(WorkshopFixture, SnapshotsShareUnchangedPacks) {
  open_blank();
  for (int i = 0; i < 80; ++i) ws->_toggle_field_walls(i % 2 == 0);
  ASSERT_EQ(ws->history.size(), 40u);
  for (const LevelSnapshot& s : ws->history) EXPECT_EQ(s.packs.get(), ws->history.front().packs.get());
  // A change of the packs starts a new shared copy; undo brings the old back.
  const Json before = ws->level().data["packs"];
  ws->_checkpoint();
  ws->level().data["packs"][0]["title"] = "Другой гараж";
  ws->_changed("");
  ws->_checkpoint();
  ws->_changed("");
  EXPECT_NE(ws->history.back().packs.get(), ws->history.front().packs.get());
  EXPECT_EQ(ws->history[ws->history.size() - 2].packs.get(), ws->history.front().packs.get());
  ws->_undo();
  ws->_undo();
  EXPECT_EQ(ws->level().data["packs"], before);
}

TEST_F(WorkshopFixture, PlayerTestLevelLivesWhileThePublishedFormStays) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));  // the author's test part: not published
  ws->_switch_mode(true);
  EXPECT_EQ(ws->status_text, t::ENTER_PLAYER);
  EXPECT_EQ(ws->level().parts.size(), 2u);  // start box and finish only
  ASSERT_TRUE(place("ball", {120, 200}));
  EXPECT_EQ(json::string_or(ws->level().parts.back().data, "scope", ""), "player");
  ws->_switch_mode(false);
  EXPECT_EQ(ws->status_text, t::ENTER_EDITOR);
  ASSERT_TRUE(place("ball", {300, 200}));  // still not published: the player's level stays
  ws->_switch_mode(true);
  EXPECT_EQ(ws->level().parts.size(), 3u);
  EXPECT_EQ(ws->player_history.size(), 1u);

  // A part of the level itself changes what the player gets.
  ws->_switch_mode(false);
  ws->_toggle_kit("wind", false);
  ws->_switch_mode(true);
  EXPECT_EQ(ws->level().parts.size(), 2u);
  EXPECT_TRUE(ws->player_history.empty());

  // "Снять свою сборку" takes the player's parts off, undoably.
  ASSERT_TRUE(place("ball", {120, 200}));
  ws->_new_level();
  EXPECT_EQ(ws->status_text, t::PLAYER_CLEARED);
  EXPECT_EQ(ws->level().parts.size(), 2u);
  ws->_undo();
  EXPECT_EQ(ws->level().parts.size(), 3u);
}

TEST_F(WorkshopFixture, PlayerTestBudgetRefusesNewPartsButNotMoves) {
  open_blank();
  ASSERT_TRUE(place("ball", {120, 200}));  // the reference machine: one ball
  ws->_toggle_campaign_budget(true);
  EXPECT_EQ(ws->status_text, t::BUDGET_SAVED);
  const long long reference = Economy::spending(ws->admin_level.parts, "test");
  EXPECT_EQ(Campaign::budget(ws->_authored_level()), reference);
  ws->_switch_mode(true);
  ASSERT_EQ(Campaign::budget(ws->level()), reference);

  int placed = 0;
  while (place("ball", {72.0 + 48 * placed, 400})) ++placed;
  EXPECT_EQ(ws->status_text, t::BUDGET_EXCEEDED);
  EXPECT_GT(placed, 0);
  PartRecord probe = Catalog::entry("probe", "ball", {0, 0});
  probe.data["scope"] = "player";
  EXPECT_GT(Economy::spending(ws->level().parts) + Economy::cost(probe), 3 * reference);
  EXPECT_LE(Economy::spending(ws->level().parts), 3 * reference);
  EXPECT_NE(ws->score_text().find("Бюджет   " + std::to_string(Economy::spending(ws->level().parts)) + " / " +
                                  std::to_string(3 * reference)),
            std::string::npos);

  // Moving a part already placed is no new spending.
  const std::string id = last_id();
  EXPECT_TRUE(ws->_put(ws->_moved(part(id), {72, 500})));
}

TEST_F(WorkshopFixture, BasicKitTurnsTheTravellerToWood) {
  open_blank();
  ws->_set_traveller_material("metal");
  EXPECT_EQ(ws->status_text, "Материал игрушки — Металл.");
  ws->player_kit = "basic";
  ws->_switch_mode(true);
  EXPECT_EQ(ws->_materials(), std::vector<std::string>{"wood"});
  EXPECT_EQ(json::string_or(ws->_inlet().settings(), "material", ""), "wood");
  // The author's level keeps its metal.
  EXPECT_EQ(ws->admin_level.part(ws->_inlet().id())->setting("material")->get<std::string>(), "metal");
}

}  // namespace
}  // namespace cranklet::testing
