// Placing, moving, snapping, removing and re-setting parts, and the texts
// the status line shows for them.
#include <cmath>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "workshop/workshop_texts.hpp"
#include "workshop_fixture.hpp"

namespace cranklet::testing {
namespace {

namespace t = workshop_text;
using geometry::Vec2;

TEST_F(WorkshopFixture, NewPartsTakeIdsAnglesAndTheStartBoxMoves) {
  open_blank();
  // Sets the counter to a known start, so the ids below can be written out.
  ws->next_id = 1;
  ASSERT_TRUE(place("ramp", {240, 300}));
  EXPECT_EQ(last_id(), "part_1");
  EXPECT_EQ(ws->status_text, "Установлено: Длинный желоб.");
  EXPECT_EQ(ws->placing, "");  // any part but a domino drops the tool
  ASSERT_TRUE(place("domino", {100, 500}));
  EXPECT_EQ(last_id(), "part_2");
  EXPECT_EQ(ws->placing, "domino");
  // A taken id is stepped over.
  ws->level().parts.push_back(Catalog::entry("part_3", "ball", {1, 9}));
  // The part before it was pushed straight into the level, which leaves the counter at 3. The ball
  // has to get part_4, or two parts would share an id.
  ASSERT_TRUE(place("ball", {300, 500}));
  EXPECT_EQ(last_id(), "part_4");

  struct Angle {
    const char* kind;
    double degrees;
  };
  for (const Angle& a : {Angle{"ramp", 15}, Angle{"short_ramp", 15}, Angle{"gap_ramp", 15},
                         Angle{"material_gate", 90}, Angle{"axe", -45}, Angle{"ball", 0}, Angle{"seesaw", 0}}) {
    SCOPED_TRACE(a.kind);
    ws->placing = a.kind;
    // The fallback 99 matches no expected angle, so a missing "angle" fails the check even for the
    // kinds that start at 0.
    EXPECT_EQ(json::number_or(ws->_new_part_at({240, 240}).data, "angle", 99), a.degrees);
  }

  // Placing a start box moves the one there is and keeps its id.
  const std::size_t count = ws->level().parts.size();
  ASSERT_TRUE(place("start", {336, 168}));
  EXPECT_EQ(ws->level().parts.size(), count);
  EXPECT_EQ(ws->_inlet().id(), "start");
  EXPECT_EQ(Catalog::position(ws->_inlet()), (Vec2{336, 168}));
}

TEST_F(WorkshopFixture, PlacementMessagesInTheirOrder) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));
  struct Case {
    const char* kind;
    Vec2 at;
    std::string message;
  };
  // The overlap rows meet the ramp at (240, 300), one 12 units below it and one right on it. The
  // message names the part in the way, not the one being placed, so the ball is told about the
  // ramp.
  const Case cases[] = {
      {"ramp", {24, 300}, std::string(t::OUTSIDE_FIELD)},
      {"ramp", {240, 780}, std::string(t::OUTSIDE_FIELD)},
      {"ramp", {240, 312}, "Здесь деталь перекрывает «Длинный желоб»."},
      {"ball", {240, 300}, "Здесь деталь перекрывает «Длинный желоб»."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Both counts are taken before the attempt, because a refusal may neither add a part nor leave
    // an undo step.
    const std::size_t count = ws->level().parts.size();
    const std::size_t undo = ws->history.size();
    EXPECT_FALSE(place(c.kind, c.at));
    EXPECT_EQ(ws->status_text, c.message);
    EXPECT_EQ(ws->level().parts.size(), count);
    EXPECT_EQ(ws->history.size(), undo);
  }
  // A rope with nothing to hang on gets the level format's rope message.
  ws->placing = "rope";
  const PartRecord rope = ws->_new_part_at({240, 500});
  // The expected text comes from the same rule the editor applies, with the new rope included
  // among the entries it looks at.
  const std::string issue = LevelData::rope_issue(rope, ws->_entries_with(rope), "ru");
  ASSERT_FALSE(issue.empty());
  EXPECT_FALSE(ws->_put(rope));
  EXPECT_EQ(ws->status_text, issue);
}

TEST_F(WorkshopFixture, FixedRopesClaimTheirPartAndGoWithIt) {
  open_blank();
  ASSERT_TRUE(place("weight", {240, 400}));
  const std::string weight = last_id();
  ws->_select_tool("rope");
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
  const std::string rope = last_id();
  // The rope was given no target by hand: it took the hanging weight below it and stored that
  // part's id under "attach".
  EXPECT_EQ(json::string_or(part(rope).data, "attach", ""), weight);
  // The claimed weight no longer counts as a target, and there is no other.
  EXPECT_TRUE(ws->_hanging_targets("").empty());
  // A second rope on a fixed anchor may not hang on the same weight.
  PartRecord second = part(rope);
  // The new id makes the copy a second rope. With the old one, _put would treat it as the first
  // rope being changed.
  second.data["id"] = "rope_2";
  EXPECT_FALSE(ws->_put(second));
  EXPECT_EQ(ws->status_text, t::FIXED_ROPE_TAKEN);
  ws->_select_tool("rope");
  EXPECT_EQ(ws->status_text, t::ROPE_NEEDS_TARGET);
  ws->_select_tool("rope");
  // The first call takes up the tool although nothing is free to hang on, and only warns. Choosing
  // the same tool again puts it down.
  EXPECT_EQ(ws->status_text, t::TOOL_DROPPED);

  // Removing the weight takes its rope along; the start box stays.
  ws->selected = weight;
  ws->_remove_selected();
  EXPECT_EQ(ws->status_text, t::REMOVED);
  EXPECT_EQ(ws->_lookup(rope), nullptr);
  // The start box cannot be removed, so the count stays the same.
  ws->selected = "start";
  const std::size_t count = ws->level().parts.size();
  ws->_remove_selected();
  EXPECT_EQ(ws->level().parts.size(), count);
}

TEST_F(WorkshopFixture, RopeFieldsTakePlainDecimalNumbersOnly) {
  open_blank();
  ASSERT_TRUE(place("weight", {240, 400}));
  ws->_select_tool("rope");
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
  const std::string rope = last_id();
  struct Case {
    const char* length;
    const char* hook_to;
    bool accepted;
  };
  // An empty field is accepted and spaces around a number are ignored. The hook needs exactly two
  // numbers with a comma between them and the length just one. Words such as nan and inf,
  // hexadecimal and values too large for a double are refused, though common C parsing functions
  // would read some of them as numbers.
  const Case cases[] = {
      {"", "", true},         {"120", "", true},    {" 480.5 ", "0, -4", true}, {"", "3,4", true},
      {"nan", "", false},     {"inf", "", false},   {"1e999", "", false},      {"0x10", "", false},
      {"", "4", false},       {"1, 2", "", false},  {"", "1, 2, 3", false},    {"abc", "", false},
      {"", "1,", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " | " + c.hook_to);
    // Cleared so that a message left by the previous case cannot satisfy this one.
    ws->status_text.clear();
    const PartRecord before = part(rope);
    const std::string answer = ws->_apply_rope_settings(rope, c.length, "", c.hook_to);
    if (!c.accepted) {
      EXPECT_EQ(answer, t::ROPE_FIELDS);
      EXPECT_EQ(ws->status_text, t::ROPE_FIELDS);
      EXPECT_EQ(part(rope), before);
      continue;
    }
    EXPECT_EQ(answer, "");
    const PartRecord after = part(rope);
    EXPECT_EQ(ws->status_text, "Установлено: Верёвка.");
    // An empty field removes its key instead of keeping the old value. The third case stores the
    // length 480.5, and the fourth, with an empty length, must drop it again.
    EXPECT_EQ(after.data.contains("length"), *c.length != 0);
    EXPECT_EQ(after.data.contains("hook_to"), *c.hook_to != 0);
  }
  // Under an English locale the same refusal is answered in English.
  open("en_US.UTF-8");
  EXPECT_EQ(ws->_apply_rope_settings(rope, "nan", "", ""), t::ROPE_FIELDS_EN);
}

TEST_F(WorkshopFixture, RailEndsSnapUnderThirteenUnits) {
  open_blank();
  ws->placing = "ramp";
  // The probe is never placed. It only supplies the offsets of a ramp's two ends from its
  // position, left end first.
  const PartRecord probe = ws->_new_part_at({240, 240});
  const std::vector<Vec2> ends = Catalog::snap_offsets(probe);
  ASSERT_EQ(ends.size(), 2u);
  for (double gap : {12.0, 13.0}) {
    SCOPED_TRACE(gap);
    // Starts from an empty field for each gap, so the ramp from the previous round cannot attract
    // the new one.
    open_blank();
    // The fixed ramp's right end lies `gap` units right of where the new
    // ramp's left end lands on the half-cell grid.
    const Vec2 grid{240, 432};
    // Solved backwards for the fixed ramp's position: its right end, fixed_at + ends[1], has to
    // come out at grid + ends[0] + (gap, 0).
    const Vec2 fixed_at = grid + ends[0] + Vec2{gap, 0} - ends[1];
    // Snapping is off while the fixed ramp is positioned, since the grid would otherwise change
    // the gap, and on again for the ramp under test.
    ws->snap = false;
    ws->placing = "ramp";
    ws->level().parts.push_back(ws->_moved(ws->_new_part_at({0, 0}), fixed_at));
    ws->snap = true;
    // The point (245, 425) first rounds to the grid point (240, 432), and the distance between the
    // rail ends is measured from there.
    const PartRecord moved = ws->_moved(ws->_new_part_at({0, 0}), grid + Vec2{5, -7});
    const Vec2 left_end = Catalog::position(moved) + ends[0];
    const Vec2 fixed_end = fixed_at + ends[1];
    // The limit is strict: at 12 units the ends are joined exactly, while at 13 the ramp stays on
    // its grid point.
    if (gap < 13) {
      EXPECT_NEAR(geometry::distance(left_end, fixed_end), 0, 1e-9);
    } else {
      EXPECT_EQ(Catalog::position(moved), grid);
    }
  }
}

TEST_F(WorkshopFixture, HitBoxesAreAtLeastTwentySevenUnits) {
  open_blank();
  ASSERT_TRUE(place("domino", {240, 408}));
  const std::string id = last_id();
  const Vec2 at = Catalog::position(part(id));
  // A minimum width of 27 reaches 13.5 units to either side, so 13 hits and 14.5 misses. Upwards
  // and downwards the domino reaches further: 17 still hits and 19 does not.
  EXPECT_EQ(ws->_hit(at + Vec2{13, 0}), id);
  EXPECT_EQ(ws->_hit(at + Vec2{-13, 17}), id);
  EXPECT_EQ(ws->_hit(at + Vec2{14.5, 0}), "");
  EXPECT_EQ(ws->_hit(at + Vec2{0, 19}), "");
  // Locked parts cannot be hit in player-test mode.
  ws->_switch_mode(true);
  EXPECT_EQ(ws->_hit(Catalog::position(ws->_inlet())), "");
}

TEST_F(WorkshopFixture, AFullFieldRefusesNewPartsButMovesStillWork) {
  open_blank();
  while (ws->level().parts.size() < LevelData::MAX_PARTS) {
    const std::size_t n = ws->level().parts.size();
    // Fillers go straight into the level, past the overlap and limit checks, in rows of nine. The
    // integer division picks the row: n = 10 gives x = 1.5 and y = 3.0 + 1 * 0.8 = 3.8.
    ws->level().parts.push_back(
        Catalog::entry("filler_" + std::to_string(n), "domino", {0.5 + static_cast<double>(n % 9), 3.0 + n / 9 * 0.8}));
  }
  EXPECT_FALSE(place("domino", {460, 740}));
  EXPECT_EQ(ws->status_text, t::PART_LIMIT);
  PartRecord finish = *ws->_lookup("finish");
  // The finish keeps its id, so _put replaces the existing entry and the part limit does not
  // apply.
  EXPECT_TRUE(ws->_put(ws->_moved(finish, {408, 720})));
  EXPECT_EQ(ws->level().parts.size(), LevelData::MAX_PARTS);
}

TEST_F(WorkshopFixture, RotationWrapsAndSizesHaveTheirLabels) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));
  ws->selected = last_id();
  for (int i = 0; i < 12; ++i) ws->_rotate(15);
  // The ramp starts at 15 degrees, and twelve turns of 15 make 195, which wraps to 195 - 360 =
  // -165.
  EXPECT_EQ(json::number_or(part(ws->selected).data, "angle", 0), -165);
  EXPECT_EQ(ws->_label_size(part(ws->selected)), "База");
  ws->_shift_size(1);
  EXPECT_EQ(ws->_label_size(part(ws->selected)), "+1 секц.");
  ws->_shift_size(-1);
  ws->_shift_size(-1);
  // Two steps down from +1 pass through the base size. Ramps are labelled in sections, whereas the
  // ball below gets a percentage.
  EXPECT_EQ(ws->_label_size(part(ws->selected)), "-1 секц.");
  ASSERT_TRUE(place("ball", {100, 500}));
  EXPECT_EQ(ws->_label_size(part(last_id())), "100%");
}

// The setting and its limits are read from the catalog, so the test follows along if the spring's
// range changes. The largest allowed value, or the last choice, has to be accepted, and one beyond
// it has to change nothing.
TEST_F(WorkshopFixture, PlainSettingsTakeTheLightCommitWithinTheirRange) {
  open_blank();
  ASSERT_TRUE(place("spring", {240, 500}));
  ws->selected = last_id();
  const PartKindSpec* spec = Catalog::kind_spec("spring");
  ASSERT_NE(spec, nullptr);
  ASSERT_FALSE(spec->settings.empty());
  const SettingSpec& setting = spec->settings.front();
  // A marker text that no commit would produce, so any message written by the change shows up.
  ws->status_text = "до";
  const std::size_t undo = ws->history.size();
  const Json inside = setting.is_choice() ? Json(setting.choices.back()) : Json(setting.max);
  ws->_change_setting(setting.key, inside);
  EXPECT_EQ(*part(ws->selected).setting(setting.key), inside);
  EXPECT_EQ(ws->history.size(), undo + 1);
  EXPECT_EQ(ws->status_text, "до");  // a light commit says nothing
  // A light commit is silent, but it still adds an undo step and writes the draft.
  EXPECT_NE(draft().find(setting.key), std::string::npos);
  const Json outside = setting.is_choice() ? Json("no such choice") : Json(setting.max + 1);
  ws->_change_setting(setting.key, outside);
  EXPECT_EQ(*part(ws->selected).setting(setting.key), inside);
  EXPECT_EQ(ws->history.size(), undo + 1);
}

TEST_F(WorkshopFixture, LevelSettingsRefuseAndAccept) {
  open_blank();
  ws->_toggle_kit("basic", false);
  ws->_toggle_kit("wind", false);
  ws->_toggle_kit("rigging", false);
  EXPECT_EQ(ws->status_text, t::KITS_UPDATED);
  ws->_toggle_kit("workshop", false);
  // Only "workshop" is left at this point, and a level must keep at least one kit.
  EXPECT_EQ(ws->status_text, t::KEEP_ONE_KIT);
  ws->_toggle_kit("basic", true);
  // A kit switched back on goes after those that stayed on.
  EXPECT_EQ(ws->level().data["kits"], (Json{"workshop", "basic"}));

  ws->_set_field_height(40);
  EXPECT_EQ(ws->status_text, "Размер поля: 10 × 40.");
  // The finish stands at row 14.5: a 16-row field still holds it, but the
  // height change is validated like any level.
  ASSERT_TRUE(ws->_put(ws->_moved(*ws->_lookup("finish"), {360, 1800})));
  ws->_set_field_height(16);
  // The expected message is made by validating a copy of the same level with the height set to 16.
  // With the finish moved down to y = 1800, the refusal must leave the height at 40.
  EXPECT_EQ(ws->status_text, LevelData::validate([&] {
                               LevelDocument l = ws->_authored_level();
                               l.data["height"] = 16;
                               return l;
                             }())
                                 .error);
  EXPECT_EQ(json::int_or(ws->level().data, "height", 0), 40);

  ws->_set_field_theme("blueprint");
  EXPECT_EQ(ws->status_text, "Чертежи");
  EXPECT_EQ(json::string_or(ws->level().data, "theme", ""), "blueprint");
}

TEST_F(WorkshopFixture, DifficultyFollowsTheReferenceSize) {
  open_blank();
  ws->_toggle_campaign_budget(true);
  struct Case {
    int parts;
    const char* chosen;
  };
  int placed = 0;
  // Parts are topped up from case to case and never removed, so the sizes have to be in ascending
  // order. No difficulty fits 0 or 11 parts, which gives the empty string.
  for (const Case& c : {Case{0, ""}, Case{2, "easy"}, Case{7, "medium"}, Case{8, "medium"}, Case{11, ""}}) {
    SCOPED_TRACE(c.parts);
    while (placed < c.parts) {
      ws->level().parts.push_back(Catalog::entry("ref_" + std::to_string(placed), "ball",
                                                 {1.0 + placed % 8, 4.0 + placed / 8}));
      ++placed;
    }
    EXPECT_EQ(ws->_campaign_difficulty(c.parts), c.chosen);
  }
  // A stored choice holds while it fits.
  ws->level().parts.resize(ws->level().parts.size() - 3);  // 8 reference parts
  // Eight parts fit both medium and hard. Without a stored choice the answer was medium above, so
  // getting hard now shows that the stored one counts. For 3 parts hard does not fit and the size
  // decides again.
  ws->_set_campaign_difficulty("hard");
  EXPECT_EQ(ws->status_text, t::DIFFICULTY_SAVED);
  EXPECT_EQ(ws->_campaign_difficulty(8), "hard");
  EXPECT_EQ(json::string_or(ws->_authored_level().data["campaign"], "difficulty", ""), "hard");
  EXPECT_EQ(ws->_campaign_difficulty(3), "easy");
}

TEST_F(WorkshopFixture, WiresConnectAndRefuse) {
  open_blank();
  ASSERT_TRUE(place("pressure_switch", {120, 400}));
  const std::string source = last_id();
  ASSERT_TRUE(place("timer", {360, 400}));
  const std::string timer = last_id();
  ASSERT_TRUE(place("ball", {240, 600}));
  // A ball cannot receive a signal, so the wire is refused.
  ws->_change_wire(source, last_id());
  EXPECT_EQ(ws->status_text, t::WIRES_INCOMPATIBLE);
  ws->_change_wire(source, timer);
  EXPECT_EQ(ws->status_text, t::WIRE_CONNECTED);
  EXPECT_EQ(LevelData::wire_target(ws->level().data["connections"], source), timer);
  ws->_set_timer_delay(timer, 4);
  EXPECT_EQ(*part(timer).setting("delay"), Json(4));
  ws->_change_wire(source, "");
  EXPECT_EQ(ws->status_text, t::WIRE_REMOVED);
  ws->_undo();
  ws->_undo();
  // The first undo brings back the removed wire and the second takes back the delay. The wire was
  // connected before both, so it must still be there.
  EXPECT_EQ(LevelData::wire_target(ws->level().data["connections"], source), timer);
}

}  // namespace
}  // namespace cranklet::testing
