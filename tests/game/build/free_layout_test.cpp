// The free build screen's layout: every edit is held to the budget,
// validated and saved before it is taken, and a refusal or a failed save at
// any step of the commit changes nothing in memory and leaves the draft old
// or new, never torn; drafts, benches and the Opus machine come back as the
// rules say.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/build/free_layout.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/core/progress.hpp"
#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "platform/files.hpp"
#include "platform/temp_dir.hpp"

namespace cranklet {
namespace {

struct Save {
  testing::TempDir dir;
  std::string path = dir.file("offline-progress-v1.json");
};

PartRecord player(const std::string& id, const std::string& kind, double x, double y, double angle = 0) {
  static const auto stock = Packs::index(Packs::stock());
  return Campaign::player_part(id, kind, {x, y}, angle, 0, stock.at(kind));
}

std::vector<std::string> ids(const std::vector<PartRecord>& parts) {
  std::vector<std::string> out;
  for (const PartRecord& p : parts) out.push_back(p.id());
  return out;
}

std::unique_ptr<FreeLayout> sandbox(Progress& progress) {
  auto layout = std::make_unique<FreeLayout>(&progress);
  layout->palette = Campaign::definitions(Campaign::sandbox(), false);
  layout->set_up_sandbox(Campaign::sandbox());
  return layout;
}

TEST(FreeLayout, AFailedSaveAtAnyStepChangesNothingAndTheDraftIsNeverTorn) {
  struct Fault {
    const char* name;
    files::Step step;
    int countdown;
  } faults[] = {
      {"open", files::Step::open, 0},       {"torn write", files::Step::write, 0},
      {"fsync", files::Step::fsync, 0},     {"backup rename", files::Step::rename, 0},
      {"final rename", files::Step::rename, 1}, {"folder sync", files::Step::dir_fsync, 0},
  };
  struct Edit {
    const char* name;
    std::function<std::string(FreeLayout&)> run;
  } edits[] = {
      {"place", [](FreeLayout& l) { return l.store(player("player_3", "ramp", 5, 11)); }},
      {"move", [](FreeLayout& l) { return l.store(player("player_1", "pressure_switch", 3, 7.5)); }},
      {"wire", [](FreeLayout& l) { return l.set_wire("player_1", "player_2"); }},
      {"remove", [](FreeLayout& l) { return l.remove("player_2"); }},
      {"clear", [](FreeLayout& l) { return l.clear(); }},
  };
  for (const Fault& fault : faults) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(fault.name) + " / " + edit.name);
      Save save;
      Progress progress(save.path);
      auto layout = sandbox(progress);
      ASSERT_EQ(layout->store(player("player_1", "pressure_switch", 3, 6)), "");
      ASSERT_EQ(layout->store(player("player_2", "fan", 6, 6)), "");
      const std::vector<PartRecord> parts = layout->parts;
      const Json wires = layout->wires;
      const Json draft = progress.profile()["drafts"];
      std::string answer;
      {
        files::FaultInjection inject(fault.step, fault.countdown);
        answer = edit.run(*layout);
      }
      EXPECT_EQ(answer, "save_error");
      EXPECT_EQ(ids(layout->parts), ids(parts));
      EXPECT_EQ(layout->parts, parts);
      EXPECT_EQ(layout->wires, wires);
      EXPECT_EQ(progress.profile()["drafts"], draft);
      // What the disk holds reads back whole: the old draft, or (when only
      // the folder's sync failed) the new one.
      Progress reopened(save.path);
      auto again = sandbox(reopened);
      const auto back = ids(again->parts);
      if (std::string(fault.name) == "folder sync") {
        // The new file is in place: the draft the edit would have made.
        Save shadow_save;
        Progress shadow_progress(shadow_save.path);
        auto shadow = sandbox(shadow_progress);
        ASSERT_EQ(shadow->store(player("player_1", "pressure_switch", 3, 6)), "");
        ASSERT_EQ(shadow->store(player("player_2", "fan", 6, 6)), "");
        ASSERT_EQ(edit.run(*shadow), "");
        EXPECT_EQ(back, ids(shadow->parts));
        EXPECT_EQ(again->wires, shadow->wires);
      } else {
        EXPECT_EQ(back, ids(parts));
        EXPECT_EQ(again->wires, wires);
      }
    }
  }
}

TEST(FreeLayout, EditsAreTakenOnlyAfterTheirSave) {
  Save save;
  Progress progress(save.path);
  auto layout = sandbox(progress);
  ASSERT_EQ(layout->store(player("player_1", "pressure_switch", 3, 6)), "");
  ASSERT_EQ(layout->store(player("player_2", "fan", 6, 6)), "");
  // Wired, then reopened: the wire comes back with the parts.
  ASSERT_EQ(layout->set_wire("player_1", "player_2"), "");
  EXPECT_EQ(layout->wires, Json::array({{{"from", "player_1"}, {"to", "player_2"}}}));
  // A fan feeds nothing: the pair is refused and the wire stays.
  const Json drafts = progress.profile()["drafts"];
  EXPECT_EQ(layout->set_wire("player_2", "player_1"), "wire_no_target");
  EXPECT_EQ(layout->wires, Json::array({{{"from", "player_1"}, {"to", "player_2"}}}));
  EXPECT_EQ(progress.profile()["drafts"], drafts);
  // A part on top of another is no position.
  EXPECT_EQ(layout->store(player("player_3", "ramp", 3, 6)), "bad_position");
  EXPECT_EQ(layout->parts.size(), 2u);
  {
    Progress reopened(save.path);
    auto again = sandbox(reopened);
    EXPECT_EQ(ids(again->parts), (std::vector<std::string>{"player_1", "player_2"}));
    EXPECT_EQ(again->wires, layout->wires);
    EXPECT_EQ(again->serial, 2);
  }
  // Removing the fan takes its wire along, and that is saved too.
  ASSERT_EQ(layout->remove("player_2"), "");
  EXPECT_EQ(layout->wires, Json::array());
  Progress reopened(save.path);
  auto again = sandbox(reopened);
  EXPECT_EQ(ids(again->parts), std::vector<std::string>{"player_1"});
  EXPECT_EQ(again->wires, Json::array());
}

TEST(FreeLayout, RemovingAPartTakesTheRopesThatHoldIt) {
  Save save;
  Progress progress(save.path);
  auto layout = sandbox(progress);
  ASSERT_EQ(layout->store(player("player_1", "ball", 5, 8)), "");
  PartRecord rope = player("player_2", "rope", 5, 6);
  rope.data["attach"] = "player_1";
  ASSERT_EQ(layout->store(rope), "");
  ASSERT_EQ(layout->store(player("player_3", "ramp", 3, 12)), "");
  ASSERT_EQ(layout->remove("player_1"), "");
  EXPECT_EQ(ids(layout->parts), std::vector<std::string>{"player_3"});
  EXPECT_EQ(layout->remove("nobody"), "bad_position");
}

TEST(FreeLayout, NewIdsSkipEveryIdInUse) {
  Save save;
  Progress progress(save.path);
  auto layout = sandbox(progress);
  // A draft holding "player_12" (read as 0 before) and "player_1".
  ASSERT_TRUE(progress.save_draft(0, {player("player_12", "ramp", 3, 5), player("player_1", "ramp", 6, 10)}));
  auto restored = sandbox(progress);
  EXPECT_EQ(restored->serial, 12);
  EXPECT_EQ(restored->next_id(), "player_13");
  restored->serial = 0;
  EXPECT_EQ(restored->next_id(), "player_2");  // player_1 is taken
  (void)layout;
}

TEST(FreeLayout, AnInvalidDraftIsIgnoredAndAHangingRopeGoesWithItsPart) {
  Save save;
  Progress progress(save.path);
  // Two ramps on one spot: the draft is ignored whole, and nothing is
  // written until the next accepted edit.
  ASSERT_TRUE(progress.save_draft(0, {player("player_1", "ramp", 3, 5), player("player_2", "ramp", 3, 5)}));
  auto layout = sandbox(progress);
  EXPECT_TRUE(layout->parts.empty());
  EXPECT_EQ(progress.draft(0).size(), 2u);
  ASSERT_EQ(layout->store(player("player_1", "ramp", 5, 9)), "");
  EXPECT_EQ(progress.draft(0).size(), 1u);

  // A rope whose weight's definition is not in the palette: both are left out.
  PartRecord rope = player("player_2", "rope", 5, 3);
  rope.data["attach"] = "player_3";
  ASSERT_TRUE(progress.save_draft(0, {player("player_1", "ramp", 5, 9), rope, player("player_3", "weight", 5, 4.5)}));
  auto restricted = std::make_unique<FreeLayout>(&progress);
  restricted->palette = Campaign::definitions(Campaign::sandbox(), false);
  restricted->palette.erase("weight");
  restricted->set_up_sandbox(Campaign::sandbox());
  EXPECT_EQ(ids(restricted->parts), std::vector<std::string>{"player_1"});
}

TEST(FreeLayout, OverTheBudgetOnlyEditsThatSpendNoMoreAreTaken) {
  Save save;
  Progress progress(save.path);
  LevelDocument view = CampaignBuild::guarded(Campaign::sandbox(), Campaign::definitions(Campaign::sandbox(), false));
  FreeLayout layout(&progress);
  layout.palette = Campaign::definitions(view, false);
  layout.set_up_course(view, 11, 10);
  EXPECT_EQ(layout.budget_limit, 30);
  // The reference ignores the budget: 35 spent of 30.
  std::vector<PartRecord> many;
  for (int i = 0; i < 8; ++i) many.push_back(player("player_" + std::to_string(i + 1), "bumper", 1 + i, 8));
  many.push_back(player("player_9", "ramp", 5, 12));
  ASSERT_EQ(layout.use_reference(many, Json::array()), "");
  ASSERT_EQ(layout.spending(layout.parts), 35);
  EXPECT_EQ(layout.store(player("player_10", "short_ramp", 5, 4)), "budget_exceeded");
  EXPECT_EQ(layout.parts.size(), 9u);
  // Moving a part spends the same: taken. Removing one: taken.
  EXPECT_EQ(layout.store(player("player_1", "bumper", 1, 10)), "");
  EXPECT_EQ(layout.remove("player_8"), "");
  EXPECT_EQ(layout.parts.size(), 8u);
  EXPECT_EQ(progress.draft(11).size(), 8u);
}

TEST(FreeLayout, ATrialIsNeverSavedAndClearingBringsTheBenchBack) {
  Save save;
  Progress progress(save.path);
  FreeLayout layout(&progress);
  ASSERT_EQ(layout.set_up_trial(Packs::index(Packs::stock()).at("cargo_dispenser")), "");
  // The wire to the player's dispenser is the player's; none stays fixed.
  EXPECT_EQ(layout.level.data["connections"], Json::array());
  EXPECT_EQ(layout.wires, Json::array({{{"from", "trial_pressure_switch"}, {"to", "player_1"}}}));
  EXPECT_EQ(layout.serial, 1);
  const Json before = progress.data;
  ASSERT_EQ(layout.store(player("player_1", "cargo_dispenser", 6, 7)), "");
  EXPECT_EQ(layout.set_wire("trial_pressure_switch", ""), "");
  EXPECT_EQ(progress.data, before);
  ASSERT_EQ(layout.clear(), "");
  EXPECT_EQ(layout.parts, layout.trial_parts);
  EXPECT_EQ(layout.wires.size(), 1u);
}

TEST(FreeLayout, ATrialPartOnAFixtureMovesToTheNearestFreeSpot) {
  // A sailboat variant with the longest tray reaches past the field's edge
  // and over the bench's fan.
  PartDefinition big = Packs::template_definition("long_boat", "boat");
  big["settings"] = {{"tray_length", 8}};
  const DefinitionRef ref = std::make_shared<const PartDefinition>(big);
  FreeLayout layout(nullptr);
  const std::string answer = layout.set_up_trial(ref);
  ASSERT_EQ(answer, "");
  EXPECT_TRUE(LevelData::validate(layout.layout()).ok);
  const double x = json::number_or(layout.parts[0].data, "x", 0), y = json::number_or(layout.parts[0].data, "y", 0);
  EXPECT_FALSE(x == 3.9 && y == 9.2) << "the part was not moved";
  EXPECT_LE(std::hypot(x - 3.9, y - 9.2), FreeLayout::FREE_SPOT_REACH);
  // The moved part is what a clear brings back.
  EXPECT_EQ(layout.trial_parts, layout.parts);

}

TEST(FreeLayout, TheOpusMachineIsSavedWholeAndComesBack) {
  Save save;
  {
    Progress progress(save.path);
    FreeLayout layout(&progress);
    layout.set_up_opus(OpusMagnum::blank());
    EXPECT_TRUE(layout.level.parts.empty());
    EXPECT_EQ(ids(layout.parts), (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(layout.opus_showcase);
    // The finish stands on row 22: a field of 20 rows cuts it off.
    EXPECT_EQ(layout.set_height(20), "opus_height_fit");
    EXPECT_EQ(layout.level.data["height"], 24);
    ASSERT_EQ(layout.set_height(30), "");
    ASSERT_EQ(layout.replace_opus(OpusMagnum::showcase()), "");
    EXPECT_TRUE(layout.opus_showcase);
    EXPECT_EQ(layout.level.data["height"], 96);
    EXPECT_EQ(layout.parts.size(), 84u);
  }
  Progress progress(save.path);
  FreeLayout layout(&progress);
  layout.set_up_opus(OpusMagnum::blank());
  EXPECT_EQ(layout.parts.size(), 84u);
  EXPECT_EQ(layout.wires.size(), 19u);
  EXPECT_TRUE(layout.opus_showcase);
  // One moved part and it is the player's own machine.
  PartRecord moved = layout.parts[10];
  moved.data["x"] = json::number_or(moved.data, "x", 0) + 0.1;
  ASSERT_EQ(layout.store(moved), "");
  EXPECT_FALSE(layout.opus_showcase);
  ASSERT_EQ(layout.clear(OpusMagnum::blank()), "");
  EXPECT_EQ(layout.parts.size(), 2u);
  EXPECT_EQ(layout.level.data["height"], 24);
}

}  // namespace
}  // namespace cranklet
