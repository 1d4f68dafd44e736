/*
 * Checks the rules of the ten guided lessons: which part is handed out next, which change to it is
 * still due, and whether a finished run passes. Campaign answers all three from plain data, so the
 * tests build a LessonState or RunRecord by hand and never run a simulation. Two helpers supply
 * the starting points: placed() gives a lesson's first part and chain() a run in which that part
 * did its work. Most checks then alter a single value and look for the answer to flip. The last
 * test covers the player's part and the sandbox level.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/lesson_state.hpp"
#include "model/run_record.hpp"

namespace cranklet {
namespace {

const std::string kPlayer(CampaignBuild::PLAYER_PART);
const std::string kSecond(CampaignBuild::PLAYER_PART_2);
const std::string kTraveller(RunRecord::TRAVELLER);

TEST(LessonTable, Placements) {
  struct Case {
    int lesson;
    std::size_t count;
    bool due;
    const char* part;
    double x, y, angle;
  };
  // The count is the number of parts already placed. Lesson 5 hands out a ramp at 0 and a domino
  // at 1, and has nothing left at 2. In rows that are not due, the remaining columns are only
  // fillers and are not compared.
  const Case cases[] = {
      {1, 0, true, "ramp", 3, 3.5, 30},        {1, 1, false, "", 0, 0, 0},
      {2, 0, true, "ramp", 7.75, 8.75, 0},     {5, 0, true, "ramp", 7, 3.5, -30},
      {5, 1, true, "domino", 3.39, 4.759, 0},  {5, 2, false, "", 0, 0, 0},
      {10, 1, true, "gate", 4.75, 10.5, 0},    {10, 2, false, "", 0, 0, 0},
      {6, 0, true, "material_gate", 1.5, 2.8, 90}, {9, 0, true, "spring", 8.5, 5, -60},
      {11, 0, false, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lesson) + "/" + std::to_string(c.count));
    const auto p = Campaign::placement(c.lesson, c.count);
    ASSERT_EQ(p.has_value(), c.due);
    // The assertion above has already matched presence with the table, so an empty result here is
    // an expected one and must not be dereferenced.
    if (!p) continue;
    EXPECT_EQ(p->part, c.part);
    EXPECT_DOUBLE_EQ(p->at.x, c.x);
    EXPECT_DOUBLE_EQ(p->at.y, c.y);
    EXPECT_DOUBLE_EQ(p->angle, c.angle);
  }
  EXPECT_EQ(Campaign::placement(6, 0)->settings, (Json{{"target_material", "wood"}}));
  EXPECT_EQ(Campaign::placement(9, 0)->settings, (Json{{"power", 5}}));
  EXPECT_TRUE(Campaign::placement(10, 1)->settings.empty());

  long long total = 0;
  for (int n = 1; n <= 10; ++n) total += Campaign::lesson(n).reward;
  // The ten rewards add up to 640.
  EXPECT_EQ(total, 35 + 50 + 65 + 80 + 100 + 40 + 45 + 50 + 55 + 120);
  EXPECT_TRUE(Campaign::guided(1));
  EXPECT_TRUE(Campaign::guided(10));
  EXPECT_FALSE(Campaign::guided(0));
  EXPECT_FALSE(Campaign::guided(11));
}

// The lesson's first part as the lesson screen places it.
PartRecord placed(int lesson) {
  // The optional is dereferenced without a check, so the lesson must have a first placement;
  // lesson 11, for example, has none.
  const LessonPlacement p = *Campaign::placement(lesson, 0);
  PartRecord part = Campaign::player_part(kPlayer, p.part, p.at, p.angle);
  // Settings are merged key by key, so values that player_part() filled in and the lesson doesn't
  // mention are kept.
  for (const auto& [key, value] : p.settings.items()) part.data["settings"][key] = value;
  return part;
}

TEST(LessonTuning, ChangeStillDue) {
  struct Case {
    int lesson;
    const char* before;
    const char* key;  // "angle"/"size_step" on the part, else a setting
    bool setting;
    Json done;
    Json not_done;
  };
  const Case cases[] = {
      {2, "rotate", "angle", false, Json(-30), Json(-15)},
      {4, "power_up", "power", true, Json(5), Json(4)},
      {6, "material", "target_material", true, Json("stone"), Json("metal")},
      {7, "size_up", "size_step", false, Json(2), Json(1)},
      {8, "form_next", "to", true, Json("star"), Json("cube")},
      {9, "power_down", "power", true, Json(3), Json(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lesson);
    LessonState state;
    // With no part placed there is nothing to change yet, so no hint is given.
    EXPECT_EQ(Campaign::tuning(c.lesson, state), "");
    state.parts.push_back(placed(c.lesson));
    if (c.lesson != 8) {  // a gate may be made with "star" already
      EXPECT_EQ(Campaign::tuning(c.lesson, state), c.before);
    }
    // This refers to a value inside the first part. It must not be used after the insertion
    // further down, which shifts the parts; that is why the code there indexes the list afresh.
    Json& target = c.setting ? state.parts[0].data["settings"][c.key] : state.parts[0].data[c.key];
    target = c.not_done;
    EXPECT_EQ(Campaign::tuning(c.lesson, state), c.before);
    target = c.done;
    EXPECT_EQ(Campaign::tuning(c.lesson, state), "");
    // Only the first placed part counts.
    state.parts.insert(state.parts.begin(), placed(c.lesson));
    // A fresh, unchanged part now stands in front of the finished one, so the hint must return.
    // Setting "to" to "ball" matters for lesson 8, whose gate could otherwise hold "star" from the
    // start and need no change.
    state.parts[0].data["settings"]["to"] = "ball";
    EXPECT_EQ(Campaign::tuning(c.lesson, state), c.before);
  }
  // Lesson 2 at 0 degrees asks to turn; a float angle of -30 is done.
  LessonState two{{placed(2)}};
  // The default of 1 differs from the expected 0, so a missing angle would fail here instead of
  // passing unnoticed.
  EXPECT_DOUBLE_EQ(json::number_or(two.parts[0].data, "angle", 1), 0);
  EXPECT_EQ(Campaign::tuning(2, two), "rotate");
  // The table above uses the integer -30. A float has to compare equal to it, because angles may
  // be stored either way.
  two.parts[0].data["angle"] = -30.0;
  EXPECT_EQ(Campaign::tuning(2, two), "");
  // Lesson 9 starts at power 5 and asks to go down.
  LessonState nine{{placed(9)}};
  EXPECT_EQ(*nine.parts[0].setting("power"), 5);
  EXPECT_EQ(Campaign::tuning(9, nine), "power_down");
  // Lessons without a change never ask for one.
  for (int lesson : {1, 3, 5, 10}) {
    EXPECT_EQ(Campaign::tuning(lesson, LessonState{{placed(lesson)}}), "") << lesson;
  }
}

// A run record in which the player's part took part and the traveller
// arrived as a ball of wood.
RunRecord chain(int lesson) {
  RunRecord r;
  r.used.insert(kPlayer);
  // The entry keeps the part's own data, from which lessons 4, 7 and 9 read the power or size that
  // was used.
  r.entries[kPlayer] = placed(lesson);
  r.forms[kTraveller] = "ball";
  r.received.insert(kTraveller);
  r.active.insert(kTraveller);
  return r;
}

TEST(LessonPass, EachRuleFailsAndPasses) {
  struct Case {
    int lesson;
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the ids they use are
    // constants at namespace scope.
    void (*make_pass)(RunRecord&);
  };
  const Case cases[] = {
      {1, "cube", [](RunRecord& r) { r.forms[kTraveller] = "cube"; }},
      {3, "cube", [](RunRecord& r) { r.forms[kTraveller] = "cube"; }},
      {4, "power 5", [](RunRecord& r) { r.entries[kPlayer].data["settings"]["power"] = 5; }},
      {5, "domino and receiver",
       [](RunRecord& r) {
         r.used.insert(kSecond);
         r.received.insert("receiver");
         r.active.insert("receiver");
       }},
      {6, "stone", [](RunRecord& r) { r.traveller_material = "stone"; }},
      {7, "size 2", [](RunRecord& r) { r.entries[kPlayer].data["size_step"] = 2; }},
      {8, "star", [](RunRecord& r) { r.forms[kTraveller] = "star"; }},
      {9, "power 3", [](RunRecord& r) { r.entries[kPlayer].data["settings"]["power"] = 3; }},
      {10, "gate, cube of stone",
       [](RunRecord& r) {
         r.used.insert(kSecond);
         r.forms[kTraveller] = "cube";
         r.traveller_material = "stone";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lesson) + " " + c.what);
    RunRecord r = chain(c.lesson);
    // Fixes a power that isn't enough, so that the failing check below doesn't depend on the value
    // the part was placed with.
    if (c.lesson == 4) r.entries[kPlayer].data["settings"]["power"] = 3;
    EXPECT_FALSE(Campaign::passed(c.lesson, r, true));
    c.make_pass(r);
    EXPECT_TRUE(Campaign::passed(c.lesson, r, true));
    // A failed run never passes, whatever it captured.
    EXPECT_FALSE(Campaign::passed(c.lesson, r, false));
    // Nor does one in which the player's part took no part.
    RunRecord idle = r;
    // Everything else stays fulfilled. In lessons 5 and 10 the second part is still listed as
    // used, so it can't stand in for the first.
    idle.used.erase(kPlayer);
    EXPECT_FALSE(Campaign::passed(c.lesson, idle, true));
  }
  // Lesson 2 asks nothing of the run beyond what chain() holds, which is why it has no row in the
  // table.
  EXPECT_TRUE(Campaign::passed(2, chain(2), true));
  EXPECT_FALSE(Campaign::passed(2, chain(2), false));
  // A number outside the lessons has no goal of its own, but success and the use of the player's
  // part are still required.
  EXPECT_TRUE(Campaign::passed(42, chain(2), true));
  EXPECT_FALSE(Campaign::passed(42, RunRecord{}, true));
}

TEST(LessonPass, PartialGoalsOfTwoPartLessons) {
  // Lesson 5: the ramp alone carried the cargo; the receiver was captured
  // but the domino never took part.
  RunRecord ramp_only = chain(5);
  ramp_only.received.insert("receiver");
  ramp_only.active.insert("receiver");
  EXPECT_FALSE(Campaign::passed(5, ramp_only, true));
  // The receiver must both move and be captured.
  RunRecord unmoved = ramp_only;
  // The domino now counts as used, so the receiver's missing movement is the one unmet condition.
  // The next block swaps this for a missing capture.
  unmoved.used.insert(kSecond);
  unmoved.active.erase("receiver");
  EXPECT_FALSE(Campaign::passed(5, unmoved, true));
  unmoved.active.insert("receiver");
  unmoved.received.erase("receiver");
  EXPECT_FALSE(Campaign::passed(5, unmoved, true));

  // Lesson 3 reaching the finish as a ball, lesson 10 as a wooden cube.
  EXPECT_FALSE(Campaign::passed(3, chain(3), true));
  RunRecord wooden = chain(10);
  wooden.used.insert(kSecond);
  wooden.forms[kTraveller] = "cube";
  // Both parts were used and the shape is right, so the wooden material alone makes this fail.
  EXPECT_FALSE(Campaign::passed(10, wooden, true));
  // Lesson 8 passes only with a star.
  RunRecord cube = chain(8);
  cube.forms[kTraveller] = "cube";
  EXPECT_FALSE(Campaign::passed(8, cube, true));
}

TEST(LessonParts, PlayerPartAndSandbox) {
  const PartRecord part = Campaign::player_part(kPlayer, "spring", {1.5, 5}, 60);
  const PartRecord entry = Catalog::entry(kPlayer, "spring", {1.5, 5}, 60);
  EXPECT_EQ(part.id(), kPlayer);
  EXPECT_EQ(part.kind(), "spring");
  EXPECT_EQ(json::string_or(part.data, "scope", ""), "player");
  // Apart from its scope, the player's part should match a plain catalogue entry, so the settings
  // are compared with one built from the same arguments.
  EXPECT_EQ(part.settings(), entry.settings());
  EXPECT_DOUBLE_EQ(json::number_or(part.data, "x", 0), 1.5);
  EXPECT_DOUBLE_EQ(json::number_or(part.data, "angle", 0), 60);

  const LevelDocument sandbox = Campaign::sandbox();
  const PartRecord* start = sandbox.part("start");
  const PartRecord* finish = sandbox.part("finish");
  // The pointers are asserted before use, because part() returns null for an unknown id and the
  // reads below would then crash.
  ASSERT_NE(start, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_DOUBLE_EQ(json::number_or(start->data, "x", 0), 2.5);
  EXPECT_DOUBLE_EQ(json::number_or(start->data, "y", 0), 1.5);
  EXPECT_DOUBLE_EQ(json::number_or(finish->data, "x", 0), 7.5);
  EXPECT_DOUBLE_EQ(json::number_or(finish->data, "y", 0), 14.5);
  EXPECT_TRUE(LevelData::validate(sandbox).ok);
}

}  // namespace
}  // namespace cranklet
