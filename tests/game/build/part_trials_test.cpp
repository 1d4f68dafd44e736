// Trial benches: every stock part gets a bench that validates as it is laid
// out and runs to its end in the simulation, and the benches with fixtures
// show what their tip says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/build/part_trials.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/packs.hpp"
#include "simulation/run.hpp"

namespace cranklet {
namespace {

// The bench as the free build screen runs it: its level with the player's
// parts added, through the validator.
LevelResult laid_out(const TrialScenario& bench) {
  LevelDocument level = bench.level;
  for (const PartRecord& part : bench.parts) level.parts.push_back(part);
  return LevelData::validate(level);
}

struct Ending {
  bool resolved = false;
  bool success = false;
  std::string message;
  double elapsed = 0;
};

Ending run_bench(const LevelDocument& level, Run& run) {
  Ending out;
  run.time_limit = 12.0;
  run.resolved.connect([&out](bool success, int, const std::string& message) {
    out.resolved = true;
    out.success = success;
    out.message = message;
  });
  const ValidationResult begun = run.begin(level);
  EXPECT_TRUE(begun.ok) << begun.error;
  for (int tick = 0; begun.ok && !out.resolved && tick < 60 * 20; ++tick) run.tick();
  out.elapsed = run.elapsed;
  return out;
}

TEST(PartTrials, EveryStockKindsBenchValidatesAndRunsToItsEnd) {
  const auto stock = Packs::index(Packs::stock());
  int benches = 0;
  for (const auto& [id, definition] : stock) {
    const PartKindSpec* spec = Catalog::kind_spec(id);
    ASSERT_NE(spec, nullptr) << id;
    if (spec->group == "field") continue;  // the start, finish and obstacles are not tried
    SCOPED_TRACE(id);
    const TrialScenario bench = PartTrials::scenario(definition);
    ASSERT_FALSE(bench.parts.empty());
    EXPECT_EQ(bench.parts[0].id(), "player_1");
    for (const PartRecord& part : bench.parts) EXPECT_EQ(json::string_or(part.data, "scope", ""), "player");
    for (const PartRecord& part : bench.level.parts) EXPECT_EQ(json::string_or(part.data, "scope", ""), "level");
    // A stock definition needs no pack of its own.
    EXPECT_EQ(bench.level.data["enabled_packs"], Json::array({"garage"}));
    const LevelResult checked = laid_out(bench);
    ASSERT_TRUE(checked.ok) << checked.error;
    cranklet::Run run;
    const Ending end = run_bench(checked.level, run);
    EXPECT_TRUE(end.resolved) << "still running at " << end.elapsed << " s";
    ++benches;
  }
  int machine_kinds = 0;
  for (const PartKindSpec& spec : Catalog::parts()) machine_kinds += spec.group == "field" ? 0 : 1;
  EXPECT_EQ(benches, machine_kinds);
}

DefinitionRef stock_definition(const std::string& kind) { return Packs::index(Packs::stock()).at(kind); }

std::vector<std::string> ids(const std::vector<PartRecord>& parts) {
  std::vector<std::string> out;
  for (const PartRecord& part : parts) out.push_back(part.id());
  return out;
}

TEST(PartTrials, DeviceBenchesHoldTheirDevicesAndWires) {
  struct Case {
    const char* kind;
    std::vector<std::string> fixtures;  // after the start, the finish and the trigger
    Json wires;
  } cases[] = {
      {"timer",
       {"trial_fan", "trial_boat", "trial_pressure_switch"},
       Json::array({{{"from", "trial_pressure_switch"}, {"to", "player_1"}}, {{"from", "player_1"}, {"to", "trial_fan"}}})},
      {"fan", {"trial_boat", "trial_pressure_switch"}, Json::array({{{"from", "trial_pressure_switch"}, {"to", "player_1"}}})},
      {"pressure_switch", {"trial_fan", "trial_boat"}, Json::array({{{"from", "player_1"}, {"to", "trial_fan"}}})},
      {"boat",
       {"trial_fan", "trial_pressure_switch", "trial_timer"},
       Json::array({{{"from", "trial_pressure_switch"}, {"to", "trial_timer"}}, {{"from", "trial_timer"}, {"to", "trial_fan"}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const TrialScenario bench = PartTrials::scenario(stock_definition(c.kind));
    std::vector<std::string> expected{"start", "finish", "trial_trigger"};
    expected.insert(expected.end(), c.fixtures.begin(), c.fixtures.end());
    EXPECT_EQ(ids(bench.level.parts), expected);
    EXPECT_EQ(ids(bench.parts), std::vector<std::string>{"player_1"});
    EXPECT_EQ(bench.parts[0].kind(), c.kind);
    EXPECT_EQ(bench.level.data["connections"], c.wires);
    EXPECT_EQ(json::string_or(bench.level.part("finish")->settings(), "form", ""), "ball");
    // The fan runs at 4 and the hull starts at -39, whichever is the player's.
    std::vector<PartRecord> all = bench.level.parts;
    all.insert(all.end(), bench.parts.begin(), bench.parts.end());
    for (const PartRecord& part : all) {
      if (part.kind() == "fan") {
        EXPECT_EQ(*part.setting("rpm"), 4);
      } else if (part.kind() == "boat") {
        EXPECT_EQ(*part.setting("boat_position"), -39);
      } else if (part.kind() == "timer") {
        EXPECT_EQ(*part.setting("delay"), 1);
      }
    }
    // The trigger ball's fall presses the switch, which powers the fan.
    const LevelResult checked = laid_out(bench);
    ASSERT_TRUE(checked.ok) << checked.error;
    cranklet::Run run;
    run_bench(checked.level, run);
    const std::string sw = std::string(c.kind) == "pressure_switch" ? "player_1" : "trial_pressure_switch";
    const std::string fan = std::string(c.kind) == "fan" ? "player_1" : "trial_fan";
    EXPECT_TRUE(run.circuit.is_pressed(sw));
    EXPECT_TRUE(run.circuit.is_powered(fan));
  }
}

TEST(PartTrials, ARopeHoldsTheSecondPlayerPartAndAVariantBringsItsPack) {
  const TrialScenario rope = PartTrials::scenario(stock_definition("rope"));
  ASSERT_EQ(ids(rope.parts), (std::vector<std::string>{"player_1", "player_2"}));
  EXPECT_EQ(rope.parts[0].kind(), "rope");
  EXPECT_EQ(json::string_or(rope.parts[0].data, "attach", ""), "player_2");
  EXPECT_EQ(rope.parts[1].kind(), "weight");
  EXPECT_DOUBLE_EQ(json::as_number(rope.parts[1].data["y"]).value_or(0), 6.5 + 1.5);

  PartDefinition variant = Packs::template_definition("heavy_ramp", "ramp");
  variant["title"] = "Тяжёлый жёлоб";
  const DefinitionRef ref = std::make_shared<const PartDefinition>(variant);
  const TrialScenario bench = PartTrials::scenario(ref);
  EXPECT_EQ(bench.level.data["enabled_packs"], Json::array({"garage", "trial_parts"}));
  int trial_packs = 0;
  for (const Json& pack : bench.level.data["packs"]) trial_packs += json::string_or(pack, "id", "") == "trial_parts";
  EXPECT_EQ(trial_packs, 1);
  EXPECT_EQ(json::string_or(bench.parts[0].data, "catalog_id", ""), "heavy_ramp");
  // The ramp's row: the variant is laid out like the stock ramp, and the
  // level resolves the variant through its pack.
  EXPECT_DOUBLE_EQ(json::as_number(bench.parts[0].data["angle"]).value_or(0), 30);
  const LevelResult checked = laid_out(bench);
  EXPECT_TRUE(checked.ok) << checked.error;
}

TEST(PartTrials, BenchesShowWhatTheirTipsSay) {
  // The wooden ball comes out of the turned material gate as metal, and the
  // funnel takes only a metal ball.
  {
    const TrialScenario bench = PartTrials::scenario(stock_definition("material_gate"));
    EXPECT_DOUBLE_EQ(json::as_number(bench.parts[0].data["angle"]).value_or(0), 90);
    const LevelResult checked = laid_out(bench);
    ASSERT_TRUE(checked.ok) << checked.error;
    cranklet::Run run;
    const Ending end = run_bench(checked.level, run);
    EXPECT_TRUE(end.success) << end.message;
    EXPECT_EQ(run.cargo_material(std::string(Run::TRAVELLER)), "metal");
  }
  // The cube presses the switch; two seconds later the spark lights the
  // wick, whose flame burns the rope and drops the ball into the funnel.
  {
    const TrialScenario bench = PartTrials::scenario(stock_definition("electric_candle"));
    const LevelResult checked = laid_out(bench);
    ASSERT_TRUE(checked.ok) << checked.error;
    cranklet::Run run;
    const Ending end = run_bench(checked.level, run);
    EXPECT_TRUE(end.success) << end.message;
    EXPECT_TRUE(run.circuit.is_powered("player_1"));
    EXPECT_GT(end.elapsed, 2.0);
    EXPECT_EQ(run.received.keys(), std::vector<std::string>{"trial_ball"});
  }
}

TEST(PartTrials, TipsByKindAndLanguage) {
  EXPECT_EQ(PartTrials::instruction("ramp", "en"), "Send the ball down the ramp, then rotate it and compare the path.");
  // The short ramp has no tip of its own; a language without a column reads English.
  EXPECT_EQ(PartTrials::instruction("short_ramp", "ru"), std::string(PartTrials::GENERAL_TIP[0]));
  EXPECT_EQ(PartTrials::instruction("gate", "de"), std::string(PartTrials::TIPS[0].second[1]));
  for (const auto& [kind, text] : PartTrials::TIPS) {
    SCOPED_TRACE(std::string(kind));
    ASSERT_EQ(text.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(text[i].empty());
    EXPECT_EQ(PartTrials::instruction(kind, "tr"), std::string(text[2]));
  }
  // The short ramp's bench is the ramp's.
  const TrialScenario bench = PartTrials::scenario(stock_definition("short_ramp"));
  EXPECT_DOUBLE_EQ(json::as_number(bench.parts[0].data["x"]).value_or(0), 3.25);
  EXPECT_DOUBLE_EQ(json::as_number(bench.level.part("finish")->data["x"]).value_or(0), 8.56);
}

}  // namespace
}  // namespace cranklet
