// The store's operations: each refused and done, with their no-write cases.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/pet_care.hpp"
#include "game/core/save_fixture.hpp"
#include "model/campaign.hpp"

namespace cranklet {
namespace {

using testing::SaveDir;
using testing::slurp;
using testing::spill;

// A store over a temporary folder whose active profile starts from the
// given values.
struct Store {
  // Declared before the store so that it is destroyed after it: the folder outlives the Progress
  // that uses it.
  SaveDir dir;
  std::unique_ptr<Progress> p;
  // The values go through a file and a normal opening, so they are sanitised like a real save and
  // omitted keys are filled in. A store given only completed and coins, for example, comes up with
  // 0 bolts.
  explicit Store(const Json& values = Json::object()) {
    Json profile = values;
    const Json doc = {{"version", 3}, {"active", "1"}, {"profiles", {{"1", profile}}}};
    spill(dir.save, doc.dump());
    p = std::make_unique<Progress>(dir.save);
  }
  // The arrow reaches the store's operations, while the dot reaches this fixture's own helpers:
  // s->complete() against s.file().
  Progress* operator->() { return p.get(); }
  // A reference into the store's memory. It shows what the store believes, which differs from the
  // file after a failed commit that kept its change.
  Json& live() { return p->profile(); }
  // The file's modification marker: its whole text.
  std::string file() { return slurp(dir.save); }
};

// The scope decides what a level's draft keeps: a "level" part is dropped there, while the sandbox
// draft 0 keeps it.
PartRecord part(const char* id, const char* type = "ramp", const char* scope = "player") {
  return PartRecord(Json{{"id", id}, {"type", type}, {"x", 2}, {"y", 3}, {"scope", scope}});
}

TEST(ProgressOps, CompleteRefusals) {
  // With 3 levels completed the next one is 4, so 5 is out of reach. The levels 0 and 201 lie
  // outside the campaign's range at both ends.
  Store s(Json{{"completed", 3}});
  EXPECT_FALSE(s->complete(5, 10, 1));   // not reachable yet
  EXPECT_FALSE(s->complete(0, 10, 1));
  EXPECT_FALSE(s->complete(201, 10, 1));
  Store t(Json{{"completed", 18}});
  // Taken from the level itself, so the limits below follow its content. Spending may reach three
  // times the budget: 3 * base passes and one more is refused.
  const long long base = Campaign::budget(Campaign::load_level(19));
  ASSERT_GT(base, 0);
  EXPECT_FALSE(t->complete(19, 10, 3 * base + 1));  // over the limit
  EXPECT_FALSE(t->complete(19, 10, -1));
  EXPECT_TRUE(t->complete(19, 10, 3 * base));
  Store u(Json{{"completed", 30}});
  EXPECT_FALSE(u->complete(31, 10, 1));  // no such level (no budget) yet
}

TEST(ProgressOps, FirstClearPaysAndRepeatedClearsOnlyImprove) {
  Store s(Json{{"completed", 18}, {"coins", 10}});
  const long long base = Campaign::budget(Campaign::load_level(19));
  // Level 19 pays 75 for the clear, and each point saved adds 4: 2 points under budget give 8, so
  // 83 in all.
  const auto reward = s->reward_for(19, base, base - 2);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->total, 75 + 8);
  ASSERT_TRUE(s->complete(19, 500, base - 2));
  EXPECT_EQ(s.live()["completed"], 19);
  EXPECT_EQ(s.live()["coins"], 10 + 83);
  EXPECT_EQ(s.live()["bolts"], 0);
  EXPECT_EQ(s->best_score(19), 500);
  EXPECT_EQ(s->best_stars(19), 3);
  EXPECT_FALSE(s->reward_for(19, base, 0));  // cleared
  // Equal text before and after is how these tests show that nothing was written.
  const std::string written = s.file();
  // Lower score and fewer stars: true, and the file is untouched.
  EXPECT_TRUE(s->complete(19, 400, 2 * base));
  EXPECT_EQ(s.file(), written);
  // Higher score with fewer stars raises the score and keeps the stars.
  ASSERT_TRUE(s->complete(19, 900, 2 * base));
  EXPECT_EQ(s->best_score(19), 900);
  EXPECT_EQ(s->best_stars(19), 3);
  // The starting 10 plus the single reward of 83. The clear that raised the score to 900 was
  // written but added no coins.
  EXPECT_EQ(s.live()["coins"], 93);  // repeated clears never pay
}

TEST(ProgressOps, BoltsOnLevelThreeAndEveryTenth) {
  struct Case {
    long long level;
    long long bolts;
  };
  for (const Case c : {Case{3, 1}, Case{10, 1}, Case{13, 0}, Case{20, 1}, Case{30, 1}, Case{11, 0}}) {
    // One level below the tested one makes this a first clear. Starting from 4 bolts tells adding
    // a bolt from setting the count to 1.
    Store s(Json{{"completed", c.level - 1}, {"bolts", 4}});
    const long long base = Campaign::budget(Campaign::load_level(static_cast<int>(c.level)));
    ASSERT_TRUE(s->complete(c.level, 1, base)) << c.level;
    EXPECT_EQ(s.live()["bolts"], 4 + c.bolts) << c.level;
    // The higher score gets this repeat recorded, so the check after it proves that a recorded
    // repeat still pays no bolt.
    EXPECT_TRUE(s->complete(c.level, 2, base)) << c.level;
    EXPECT_EQ(s.live()["bolts"], 4 + c.bolts) << c.level;
  }
  // What a clear adds stays within the read bounds.
  Store full(Json{{"completed", 9}, {"bolts", 10000}, {"coins", 999999990}});
  // The clear pays 120 coins, which would pass 999999999 from 999999990, so the sum is cut there.
  // The bolt earned on level 10 is cut in the same way at 10000.
  ASSERT_TRUE(full->complete(10, 1, Campaign::budget(Campaign::load_level(10))));
  EXPECT_EQ(full.live()["bolts"], 10000);
  EXPECT_EQ(full.live()["coins"], 999999999);
  // If memory went past the read bounds, the reopened profile would be clamped and differ from the
  // live one.
  EXPECT_EQ(Progress(full.dir.save).profile(), full.live());
}

TEST(ProgressOps, FirstClearGrantsTheFreeParts) {
  Store s(Json{{"completed", 1}});
  ASSERT_TRUE(s->complete(2, 1, Campaign::budget(Campaign::load_level(2))));
  for (const auto& id : Campaign::free_parts(2)) EXPECT_TRUE(s->has_part(id)) << id;
}

TEST(ProgressOps, PayoutsOfAMediumLevel) {
  // Level 19 is "medium": 75 coins; budget 10 spent 7 saves 3 points.
  for (const auto& [tier, total] : {std::pair{0, 87}, std::pair{1, 95}, std::pair{2, 108}, std::pair{3, 126}}) {
    // The tier raises the total but leaves the bonus field alone. The bonus is 3 points saved
    // times 4, or 12, and tier 0 adds it plainly to the clear: 75 + 12 = 87.
    Store s(Json{{"completed", 18}, {"character_level", tier}});
    const auto r = s->reward_for(19, 10, 7);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->total, total) << tier;
    EXPECT_EQ(r->bonus, 12);
  }
  Store lesson;
  // Budget and spending are arguments here, so equal numbers leave out any saving and clear can be
  // checked by itself.
  EXPECT_EQ(lesson->reward_for(1, 3, 3)->clear, 35);
  Store last(Json{{"completed", 9}});
  EXPECT_EQ(last->reward_for(10, 3, 3)->clear, 120);
}

// Stars by the spending against a budget of 10, on a level written for it.
TEST(ProgressOps, StarsAtTheBudgetSteps) {
  testing::TempDir content;
  std::filesystem::create_directories(content.path() + "/tutorial");
  // Starts from the real first level, so everything but the parts and the budget stays as the
  // loader expects it.
  Json level = Json::parse(slurp(std::string(CRANKLET_SOURCE_ROOT) + "/content/tutorial/01.json"));
  Json parts = Json::array();
  for (const Json& p : level["parts"])
    if (p.value("scope", "") != "test") parts.push_back(p);
  level["parts"] = parts;
  // A budget of 10 puts the steps at its multiples: up to 10 earns three stars, up to 20 two, up
  // to 30 one, and 31 is refused.
  level["campaign"]["budget"] = 10;
  spill(content.path() + "/tutorial/01.json", level.dump());
  Campaign::set_content_root(content.path());
  struct Case {
    long long used;
    long long stars;
  };
  for (const Case c : {Case{10, 3}, Case{11, 2}, Case{20, 2}, Case{21, 1}, Case{30, 1}}) {
    Store s;
    // Makes sure the level is read from the replaced content root. With the real budget the star
    // steps would fall elsewhere.
    ASSERT_EQ(Campaign::budget(Campaign::load_level(1)), 10);
    ASSERT_TRUE(s->complete(1, 5, c.used)) << c.used;
    EXPECT_EQ(s->best_stars(1), c.stars) << c.used;
  }
  Store s;
  EXPECT_FALSE(s->complete(1, 5, 31));
  // The content root is static state, so it is put back before the temporary folder it names goes
  // away.
  Campaign::set_content_root("");
}

TEST(ProgressOps, Purchases) {
  // When the shop has no fan this gives an empty definition, which the assert below catches,
  // instead of at() throwing.
  const PartDefinition fan = Campaign::shop_definitions().count("fan") ? *Campaign::shop_definitions().at("fan")
                                                                        : PartDefinition();
  ASSERT_TRUE(fan.is_object());
  const long long price = Campaign::price(fan);
  const long long threshold = Campaign::threshold(fan);
  {
    // The level threshold is met and one coin is missing, so the price alone causes the refusal.
    Store s(Json{{"completed", threshold}, {"coins", price - 1}});
    EXPECT_FALSE(s->buy_part(fan));
    EXPECT_EQ(s.live()["coins"], price - 1);
  }
  // With a threshold of 0 there is no lower count of completed levels to try, since the read
  // clamps negative counts to 0.
  if (threshold > 0) {
    Store s(Json{{"completed", threshold - 1}, {"coins", price}});
    EXPECT_FALSE(s->buy_part(fan));
  }
  {
    // Both limits are inclusive: completed equal to the threshold and coins equal to the price are
    // enough, and 0 coins remain.
    Store s(Json{{"completed", threshold}, {"coins", price}});
    ASSERT_TRUE(s->buy_part(fan));
    EXPECT_EQ(s.live()["coins"], 0);
    EXPECT_TRUE(s->has_part("fan"));
    EXPECT_FALSE(s->buy_part(fan));  // owned
  }
  {
    // A part some level hands out is never sold.
    const auto shop = Campaign::shop_definitions();
    for (const auto& [id, def] : shop) {
      if (Campaign::purchased_definition(*def)) continue;
      // All 200 levels completed and plenty of coins rule out the other grounds for refusal. One
      // such part is enough, so the loop stops after it.
      Store s(Json{{"completed", 200}, {"coins", 100000}});
      EXPECT_FALSE(s->buy_part(*def)) << id;
      break;
    }
  }
  // Surface options: cork unlocks after 10 levels for 55 coins.
  {
    // The full price is there but one level is missing, so only the unlock stands in the way.
    Store s(Json{{"completed", 9}, {"coins", 55}});
    EXPECT_FALSE(s->has_surface_option("materials", "cork"));
    EXPECT_FALSE(s->can_buy_surface_option("materials", "cork"));
    EXPECT_FALSE(s->buy_surface_option("materials", "cork"));
    EXPECT_TRUE(s->has_surface_option("materials", "wood"));  // stock
    EXPECT_TRUE(s->has_surface_option("fibers", "braid"));
    EXPECT_FALSE(s->has_surface_option("materials", "gold"));
  }
  {
    Store s(Json{{"completed", 10}, {"coins", 55}});
    ASSERT_TRUE(s->buy_surface_option("materials", "cork"));
    EXPECT_TRUE(s->has_surface_option("materials", "cork"));
    // The list holds bought options only. Stock ones such as wood are available without being
    // listed.
    EXPECT_EQ(s.live()["owned_materials"], Json::parse(R"(["cork"])"));
    EXPECT_EQ(s.live()["coins"], 0);
    EXPECT_FALSE(s->can_buy_surface_option("materials", "cork"));
    EXPECT_FALSE(s->buy_surface_option("fibers", "braid"));
  }
  {
    Store s(Json{{"completed", 17}, {"coins", 50}});
    ASSERT_TRUE(s->buy_surface_option("liquids", "brine"));
    EXPECT_TRUE(s->has_surface_option("liquids", "brine"));
  }
}

TEST(ProgressOps, BoltsAndTheUpgrade) {
  struct Case {
    long long completed, coins, bolts;
    bool ok;
  };
  // A bolt costs 30 coins and needs 4 completed levels. The first three rows miss the level, miss
  // one coin, and meet both exactly.
  const Case cases[] = {{3, 100, 0, false}, {4, 29, 0, false}, {4, 30, 0, true}, {4, 30, 9999, true},
                        {4, 30, 10000, false}};  // a bolt the next read would clamp away is not sold
  for (const auto& c : cases) {
    Store s(Json{{"completed", c.completed}, {"coins", c.coins}, {"bolts", c.bolts}});
    // Asked before buying, because the purchase changes the state it answers from. The two must
    // agree in every row.
    EXPECT_EQ(s->can_buy_bolt(), c.ok) << c.bolts;
    EXPECT_EQ(s->buy_bolt(), c.ok) << c.bolts;
    EXPECT_EQ(s.live()["bolts"], c.bolts + (c.ok ? 1 : 0));
    EXPECT_EQ(s.live()["coins"], c.coins - (c.ok ? 30 : 0));
  }
  struct Up {
    long long level, coins, bolts;
    bool ok;
  };
  // The steps cost 120, 300 and 600 coins plus one bolt each, and level 3 is the last. The first
  // two rows lack a coin and a bolt; the last has plenty of both but no further level.
  const Up ups[] = {{0, 119, 1, false}, {0, 120, 0, false}, {0, 120, 1, true}, {1, 300, 1, true},
                    {2, 600, 1, true},  {3, 10000, 5, false}};
  for (const auto& u : ups) {
    Store s(Json{{"character_level", u.level}, {"coins", u.coins}, {"bolts", u.bolts}});
    EXPECT_EQ(s->upgrade_character(), u.ok) << u.level;
    EXPECT_EQ(s.live()["character_level"], u.level + (u.ok ? 1 : 0));
    if (u.ok) {
      // The accepted rows start with exactly the price, so the coins must come out at 0.
      EXPECT_EQ(s.live()["coins"], 0);
      EXPECT_EQ(s.live()["bolts"], u.bolts - 1);
    }
  }
}

TEST(ProgressOps, Pets) {
  // Midnight UTC of day 20000 since the Unix epoch, in seconds: 20000 * 86400 = 1728000000.
  const double day = 20000.0 * 86400;
  Store s(Json{{"coins", 1000}, {"pet", {{"stock", {{"pet_fish", 999}, {"pet_bites", 2}}}}}});
  EXPECT_FALSE(s->can_buy_treat("pet_fish"));  // pantry full
  EXPECT_FALSE(s->buy_treat("pet_fish"));
  EXPECT_FALSE(s->buy_treat("pet_cake"));
  ASSERT_TRUE(s->buy_treat("pet_crunch"));
  EXPECT_EQ(s->treat_count("pet_crunch"), 1);
  // One pet_crunch costs 10 coins. The two refused purchases before it took nothing.
  EXPECT_EQ(s.live()["coins"], 990);
  EXPECT_FALSE(s->pet_clock_ready(0, "vasya"));  // day 0 of Unix time
  // 100 seconds still falls on day 0, so the feeding is refused and both bites stay in stock for
  // the feedings below.
  EXPECT_FALSE(s->feed_pet("pet_bites", 100, "vasya"));
  EXPECT_FALSE(s->pet_clock_ready(day, "rex"));
  ASSERT_TRUE(s->feed_pet("pet_bites", day, "vasya"));
  ASSERT_TRUE(s->feed_pet("pet_bites", day + 60, "vasya"));  // twice a day is fine
  // The counters for "vasya" lie directly in the pet object, while those for "murka" have an
  // object of their own inside it. The stock is shared.
  EXPECT_EQ(s.live()["pet"]["calories"], 61);
  EXPECT_EQ(s.live()["pet"]["day"], 20000);
  EXPECT_FALSE(s.live()["pet"]["stock"].contains("pet_bites"));  // the last one removes its key
  EXPECT_FALSE(s->feed_pet("pet_bites", day, "vasya"));
  EXPECT_FALSE(s->pet_clock_ready(day - 86400, "vasya"));  // clock set back
  ASSERT_TRUE(s->feed_pet("pet_crunch", day, "murka"));
  EXPECT_EQ(s.live()["pet"]["murka"]["calories"], 20);

  EXPECT_FALSE(s->select_pet("rex"));
  const std::string before = s.file();
  EXPECT_TRUE(s->select_pet("vasya"));  // already selected: no write
  EXPECT_EQ(s.file(), before);
  ASSERT_TRUE(s->select_pet("murka"));
  EXPECT_EQ(s.live()["pet"]["selected"], "murka");

  const std::string same_day = s.file();
  // Still the same day, so the call succeeds without a commit.
  EXPECT_TRUE(s->refresh_pet_day(day + 100));
  EXPECT_EQ(s.file(), same_day);
  // Crossing midnight closes day 20000 for both pets, each by its own calories: 61 counts as a
  // surplus and 20 as lean.
  ASSERT_TRUE(s->refresh_pet_day(day + 86400));
  EXPECT_EQ(s.live()["pet"]["day"], 20001);
  EXPECT_EQ(s.live()["pet"]["streak"], 1);     // a surplus day
  EXPECT_EQ(s.live()["pet"]["murka"]["streak"], -1);  // a lean one
  EXPECT_FALSE(s->pet_is_plump("vasya"));
}

TEST(ProgressOps, DraftsAndOpus) {
  Store s(Json{{"completed", 18}});
  const std::string fresh = s.file();
  EXPECT_TRUE(s->draft(0).empty());
  EXPECT_EQ(s->draft_connections(5), Json::array());
  EXPECT_EQ(s->opus_draft(), Json::object());
  PartRecord with_spec = part("a");
  // Puts data that belongs to memory only on the part, both as a member and as a "_spec" key, so
  // the check on the file below has something to catch.
  with_spec.spec = std::make_shared<const PartDefinition>(Json{{"id", "ramp"}});
  with_spec.data["_spec"] = "in memory only";
  const Json wires = Json::parse(R"([{"source":"a","target":"b"}])");
  ASSERT_TRUE(s->save_draft(0, {with_spec, part("b", "domino", "level")}, wires));
  EXPECT_EQ(s->draft(0).size(), 2u);  // the sandbox's draft unfiltered
  EXPECT_EQ(s->draft_connections(0), wires);
  EXPECT_EQ(s.file().find("_spec"), std::string::npos);
  const std::string saved = s.file();
  // Part "a" comes without its spec this time. It must still count as equal, so the comparison may
  // not depend on the data kept in memory only.
  EXPECT_TRUE(s->save_draft(0, {part("a"), part("b", "domino", "level")}, wires));  // same layout: no write
  EXPECT_EQ(s.file(), saved);
  EXPECT_NE(saved, fresh);
  // A level's draft passes through its build guard.
  ASSERT_TRUE(s->save_draft(19, {part("a"), part("b", "ramp", "level")}));
  // Two parts were saved and only the player's comes back; the reopened store below gives the same
  // count.
  const auto guarded = s->draft(19);
  ASSERT_EQ(guarded.size(), 1u);
  EXPECT_EQ(guarded[0].id(), "a");
  EXPECT_FALSE(s->save_draft(201, {}));
  EXPECT_EQ(Progress(s.dir.save).draft(19).size(), 1u);

  ASSERT_TRUE(s->save_opus(24, {part("o")}));
  EXPECT_EQ(s->opus_draft()["height"], 24);
  const std::string opus = s.file();
  EXPECT_TRUE(s->save_opus(24, {part("o")}));
  EXPECT_EQ(s.file(), opus);
}

TEST(ProgressOps, SettingsAlwaysWrite) {
  Store s;
  const std::string a = s.file();
  ASSERT_TRUE(s->set_language("en"));  // the current language writes all the same
  // The fixture wrote only the keys it was given, and the first commit writes the whole profile,
  // so the text changes even if the language doesn't.
  EXPECT_NE(s.file(), a);
  const std::string b = s.file();
  ASSERT_TRUE(s->set_sound_effects(true));
  ASSERT_TRUE(s->set_launch_cover(true));
  ASSERT_TRUE(s->set_hide_development(true));
  EXPECT_EQ(s.live()["launch_cover_open"], true);
  EXPECT_EQ(s.live()["hide_development"], true);
  EXPECT_FALSE(s->set_chat_source("private"));
  const std::string c = s.file();
  EXPECT_TRUE(s->set_chat_source("general"));  // already: no write
  EXPECT_EQ(s.file(), c);
  ASSERT_TRUE(s->set_chat_source("clan"));
  EXPECT_EQ(Progress(s.dir.save).profile()["chat_source"], "clan");
  (void)b;
}

TEST(ProgressOps, EntryEventCountsAsSeenWhenItsCommitFails) {
  Store s;
  {
    files::FaultInjection fault(files::Step::open);
    // The second argument opens the launch cover along with recording the event, as the checks
    // below show.
    s->remember_entry_event("menu", true);
  }
  // Unlike the other operations here, this one keeps its change in memory when the commit fails,
  // so the event counts as seen for the rest of the session.
  EXPECT_EQ(s.live()["entry_events"], Json::parse(R"(["menu"])"));
  EXPECT_EQ(s.live()["launch_cover_open"], true);
  EXPECT_TRUE(Progress(s.dir.save).profile()["entry_events"].empty());
  s->remember_entry_event("menu");  // already seen: nothing happens
  ASSERT_TRUE(s->set_sound_effects(false));  // the next commit saves it too
  EXPECT_EQ(Progress(s.dir.save).profile()["entry_events"], Json::parse(R"(["menu"])"));
}

TEST(ProgressOps, Profiles) {
  SaveDir d;
  spill(d.save, R"({"version":3,"active":"1","profiles":{"1":{"language":"tr"},"4":{},"10":{}}})");
  Progress p(d.save);
  // The order is by number. Sorted as text, "10" would come before "4".
  EXPECT_EQ(p.profile_ids(), (std::vector<std::string>{"1", "4", "10"}));
  // The lowest free number, not the highest plus one: 1, 4 and 10 are taken, so 2 is next.
  EXPECT_EQ(p.next_profile_number(), 2);
  // The name is trimmed and the avatar is clamped to its top value, 40 to 27. The language "tr" is
  // carried over from the profile that was active.
  ASSERT_TRUE(p.new_profile("  Ада  ", 40));
  EXPECT_EQ(p.data["active"], "2");
  EXPECT_EQ(p.profile()["nickname"], "Ада");
  EXPECT_EQ(p.profile()["avatar"], 27);
  EXPECT_EQ(p.profile()["configured"], true);
  EXPECT_EQ(p.profile()["language"], "tr");
  EXPECT_EQ(p.next_profile_number(), 3);
  ASSERT_TRUE(p.configure_profile("Bob", -4));
  EXPECT_EQ(p.profile()["avatar"], 0);
  EXPECT_FALSE(p.switch_profile("7"));
  ASSERT_TRUE(p.switch_profile("2"));  // already active: written all the same
  // The list is accepted or refused as a whole: it may not be empty, name every profile or hold an
  // unknown id. Profile 1 survives the mixed list, as the switch to it below shows.
  EXPECT_FALSE(p.delete_profiles({}));
  EXPECT_FALSE(p.delete_profiles({"1", "2", "4", "10"}));
  EXPECT_FALSE(p.delete_profiles({"1", "99"}));
  // Makes one of the profiles about to be deleted the active one, so the deletion has to choose
  // another. Of the remaining 2 and 10 it takes 2.
  ASSERT_TRUE(p.switch_profile("1"));
  ASSERT_TRUE(p.delete_profiles({"1", "4"}));
  EXPECT_EQ(p.data["active"], "2");
  EXPECT_EQ(Progress(d.save).profile_ids(), (std::vector<std::string>{"2", "10"}));
}

TEST(ProgressOps, ARefusedOrFailedChangeLeavesMemory) {
  // Enough levels and coins for a bolt, so the failing fsync is the only thing that can refuse the
  // purchase.
  Store s(Json{{"completed", 4}, {"coins", 100}});
  const Json before = s->data;
  {
    files::FaultInjection fault(files::Step::fsync);
    EXPECT_FALSE(s->buy_bolt());
    EXPECT_FALSE(s->new_profile("X", 1));
    EXPECT_FALSE(s->set_language("ru"));
  }
  // Compares the whole document, so a leftover profile or a changed active id would show up as
  // well as changed coins.
  EXPECT_EQ(s->data, before);
}

}  // namespace
}  // namespace cranklet
