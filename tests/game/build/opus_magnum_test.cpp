// The Opus Magnum machine: the blank machine, the showcase's form and the
// test that knows it, the camera stages and focus; and the showcase run,
// whose ten stages fire in their order within the mode's 90 s.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/build/opus_magnum.hpp"
#include "model/catalog.hpp"
#include "simulation/run.hpp"

namespace cranklet {
namespace {

constexpr double CELL = Catalog::CELL;

LevelDocument validated(const LevelDocument& level) {
  const LevelResult checked = LevelData::validate(level);
  EXPECT_TRUE(checked.ok) << checked.error;
  return checked.ok ? checked.level : level;
}

TEST(OpusMagnum, TheBlankMachine) {
  const LevelDocument blank = validated(OpusMagnum::blank());
  EXPECT_EQ(blank.data["title"], "Опус Магнум");
  EXPECT_EQ(blank.data["height"], 24);
  EXPECT_EQ(blank.data["width"], 10);
  EXPECT_EQ(blank.data["field_walls"], true);
  ASSERT_EQ(blank.parts.size(), 2u);
  EXPECT_EQ(blank.data["connections"], Json::array());
  const PartRecord* start = blank.part("start");
  const PartRecord* finish = blank.part("finish");
  ASSERT_TRUE(start && finish);
  EXPECT_EQ(Catalog::position(*start), (geometry::Vec2{2 * CELL, 1.5 * CELL}));
  EXPECT_EQ(Catalog::position(*finish), (geometry::Vec2{7.5 * CELL, 22 * CELL}));
  EXPECT_FALSE(OpusMagnum::is_showcase(blank));
}

TEST(OpusMagnum, TheShowcaseHasItsForm) {
  const LevelDocument showcase = OpusMagnum::showcase();
  EXPECT_TRUE(LevelData::validate(showcase).ok);
  EXPECT_EQ(showcase.data["height"], 96);
  EXPECT_EQ(showcase.parts.size(), 84u);
  EXPECT_EQ(showcase.data["connections"].size(), 19u);
  std::map<std::string, int> kinds;
  std::map<std::string, int> fibres;
  for (const PartRecord& part : showcase.parts) {
    ++kinds[part.kind()];
    const PartKindSpec* spec = Catalog::kind_spec(part.kind());
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(json::string_or(part.data, "scope", ""), spec->group == "field" ? "level" : "player") << part.id();
    if (part.kind() == "rope") ++fibres[json::string_or(part.settings(), "material", "")];
  }
  const std::map<std::string, int> expected{
      {"start", 1},         {"finish", 1},         {"ramp", 11},           {"short_ramp", 3},     {"gap_ramp", 1},
      {"spiral_ramp", 1},   {"bumper", 1},         {"domino", 6},          {"pressure_switch", 11}, {"timer", 8},
      {"electric_candle", 4}, {"cargo_dispenser", 5}, {"fan", 2},          {"boat", 2},           {"brake_net", 1},
      {"material_gate", 3}, {"gate", 1},           {"spring", 1},          {"seesaw", 2},         {"balance_scale", 1},
      {"weight", 2},        {"axe", 1},            {"ball", 2},            {"bowling_ball", 2},   {"ball_cradle", 1},
      {"rope", 5},          {"obstacle", 5},
  };
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(fibres, (std::map<std::string, int>{{"thread", 1}, {"cord", 1}, {"braid", 3}}));
  const PartRecord* start = showcase.part("start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(json::string_or(start->settings(), "material", ""), "metal");
  EXPECT_EQ(json::string_or(showcase.part("finish")->settings(), "form", ""), "star");
  const PartRecord* oil_boat = showcase.part("oil_boat");
  ASSERT_NE(oil_boat, nullptr);
  EXPECT_EQ(json::string_or(oil_boat->settings(), "tray_direction", ""), "left");
}

TEST(OpusMagnum, TheShowcaseTestKnowsOnlyTheUnchangedShowcase) {
  const LevelDocument showcase = OpusMagnum::showcase();
  EXPECT_TRUE(OpusMagnum::is_showcase(showcase));
  // A saved copy reads back as the showcase, without its definitions.
  const LevelDocument saved = validated(LevelDocument::from_json(showcase.to_json()));
  EXPECT_TRUE(OpusMagnum::is_showcase(saved));
  LevelDocument bare = showcase;
  for (PartRecord& part : bare.parts) part.spec = nullptr;
  EXPECT_TRUE(OpusMagnum::is_showcase(bare));

  LevelDocument moved = showcase;
  moved.parts[5].data["x"] = json::number_or(moved.parts[5].data, "x", 0) + 0.25;
  EXPECT_FALSE(OpusMagnum::is_showcase(moved));
  LevelDocument swapped = showcase;
  std::swap(swapped.data["connections"][0], swapped.data["connections"][1]);
  EXPECT_FALSE(OpusMagnum::is_showcase(swapped));
  LevelDocument taller = showcase;
  taller.data["height"] = 95;
  EXPECT_FALSE(OpusMagnum::is_showcase(taller));
  LevelDocument fewer = showcase;
  fewer.parts.pop_back();
  EXPECT_FALSE(OpusMagnum::is_showcase(fewer));
}

TEST(OpusMagnum, StagesAndFocusOfARun) {
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(OpusMagnum::showcase())).ok);
  // No stage yet: the cargo, but never further down than row 8 early on.
  EXPECT_FALSE(OpusMagnum::stage(run).has_value());
  EXPECT_DOUBLE_EQ(OpusMagnum::focus(run, std::nullopt), 8 * CELL);
  // Only the ignition switch: the fuse stage keeps the hanging ball in its rows.
  run.circuit._pressed.set("ignition_switch", true);
  auto stage = OpusMagnum::stage(run);
  ASSERT_TRUE(stage.has_value());
  EXPECT_EQ(stage->message_key, "opus_stage_fuse");
  EXPECT_DOUBLE_EQ(OpusMagnum::focus(run, stage), 12.5 * CELL);
  // The sail switch as well: the furthest stage wins.
  run.circuit._pressed.set("sail_switch", true);
  stage = OpusMagnum::stage(run);
  ASSERT_TRUE(stage.has_value());
  EXPECT_EQ(stage->message_key, "opus_stage_brine");
  EXPECT_DOUBLE_EQ(OpusMagnum::focus(run, stage), 16.5 * CELL);  // clamped: the ball still hangs above
  // Before the last dispenser has released its star, the finish stage looks at row 92.
  run.circuit._pressed.set("finish_switch", true);
  stage = OpusMagnum::stage(run);
  ASSERT_TRUE(stage.has_value());
  EXPECT_EQ(stage->switch_id, "finish_switch");
  EXPECT_DOUBLE_EQ(OpusMagnum::focus(run, stage), 92 * CELL);
}

TEST(OpusMagnum, TheShowcaseRunsItsTenStagesInOrderWithin90Seconds) {
  cranklet::Run run;
  run.time_limit = 90;
  bool resolved = false, success = false;
  run.resolved.connect([&](bool s, int, const std::string&) {
    resolved = true;
    success = s;
  });
  ASSERT_TRUE(run.begin(validated(OpusMagnum::showcase())).ok);
  std::vector<std::string> seen;  // stage messages in the order they came
  std::map<std::string, bool> in_rows;  // the focus body passed through its stage's rows
  while (!resolved && run.elapsed < 90.5) {
    run.tick();
    const auto stage = OpusMagnum::stage(run);
    if (stage && (seen.empty() || seen.back() != stage->message_key)) seen.emplace_back(stage->message_key);
    // The rows of each stage bracket where its focus body goes while the
    // stage plays.
    if (stage) {
      const physics::BodyId* body = run.loose_bodies.find(stage->focus_body);
      if (!body) body = run.bodies.find(stage->focus_body);
      if (body && run.world().valid(*body)) {
        const double y = run.world().position(*body).y;
        if (y >= stage->low_row * CELL && y <= stage->high_row * CELL) in_rows[std::string(stage->message_key)] = true;
      }
    }
  }
  EXPECT_TRUE(resolved);
  EXPECT_TRUE(success);
  EXPECT_LE(run.elapsed, 90.0);
  std::vector<std::string> order;
  for (auto it = OpusMagnum::CAMERA_STAGES.rbegin(); it != OpusMagnum::CAMERA_STAGES.rend(); ++it) {
    order.emplace_back(it->message_key);
  }
  EXPECT_EQ(seen, order);
  for (const std::string& key : order) EXPECT_TRUE(in_rows[key]) << key;
  EXPECT_EQ(run.received.size(), 1u);
}

}  // namespace
}  // namespace cranklet
