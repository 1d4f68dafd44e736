// Level validation costs: a worst-case document read as a file would be (160
// parts, as many wires as 160 parts can carry, parts with their own sprites
// and collision outlines), and the check a build screen runs on a guarded
// campaign layout after every edit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/campaign_build.hpp"
#include "model/level_data.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"

#include "model/asset_png_fixture.hpp"

namespace {

using cranklet::CampaignBuild;
using cranklet::DefinitionRef;
using cranklet::Json;
using cranklet::LevelData;
using cranklet::LevelDocument;
using cranklet::LevelResult;
using cranklet::Packs;
using cranklet::PartAsset;
using cranklet::PartRecord;
using cranklet::testing::sprite_text;

// A pack of switches and timers, each with its own sprite and a polygon
// outline, so every overlap test takes the sprite's outline.
Json sprite_pack() {
  Json parts = Json::array();
  for (int i = 0; i < 8; ++i) {
    const bool sw = i % 2 == 0;
    Json asset = PartAsset::default_for(sprite_text(96, i), 36, 24);
    asset["collision"] = {{"mode", "polygon"},
                          {"points", {{0.1, 0.0}, {0.9, 0.0}, {1.0, 0.5}, {0.9, 1.0}, {0.1, 1.0}, {0.0, 0.5}}}};
    parts.push_back(Json{{"id", (sw ? "sprite_switch_" : "sprite_timer_") + std::to_string(i)},
                         {"base", sw ? "pressure_switch" : "timer"},
                         {"title", "Спрайт " + std::to_string(i)},
                         {"asset", asset}});
  }
  return Json{{"id", "sprites"}, {"title", "Спрайты"}, {"parts", parts}};
}

Json record(const std::string& id, const char* type, const std::string& catalog_id, double x, double y,
            const char* scope) {
  return Json{{"id", id}, {"type", type}, {"catalog_id", catalog_id}, {"x", x},
              {"y", y},   {"angle", 0},   {"scope", scope}};
}

// 160 parts: the start, the finish, one lamp and 157 switches and timers in
// a grid; every switch wired to a timer (the last one to the lamp) and every
// timer to the lamp, which
// is the most wires 160 parts can carry (each wire leaves its own switch or
// timer). With `fixed_every` > 0 every such part is a fixed part of the
// level and the others are the player's.
Json worst_case(int fixed_every, bool sprites = true) {
  Json doc = Json::object();
  doc["format"] = "cranklet.level";
  doc["version"] = 6;
  doc["title"] = "Щит управления";
  doc["theme"] = "garage";
  doc["width"] = 10;
  doc["height"] = 40;
  doc["packs"] = Json::array({Packs::stock()[0], sprite_pack()});
  doc["enabled_packs"] = Json::array({"garage", "sprites"});
  Json parts = Json::array();
  parts.push_back(record("start", "start", "start", 1, 1, "level"));
  parts.push_back(record("finish", "finish", "finish", 8.5, 38.5, "level"));
  parts.push_back(record("lamp", "electric_candle", "electric_candle", 5, 1, "level"));
  Json wires = Json::array();
  for (int i = 0; i < 157; ++i) {
    const int column = i % 8, row = i / 8;
    const bool sw = i % 2 == 0;
    const int sprite = (i % 8);
    const std::string id = (sw ? "switch_" : "timer_") + std::to_string(i);
    const char* scope = fixed_every > 0 ? (i % fixed_every == 0 ? "level" : "player") : "test";
    const std::string catalog_id =
        sprites ? (sw ? "sprite_switch_" : "sprite_timer_") + std::to_string(sprite) : (sw ? "pressure_switch" : "timer");
    parts.push_back(record(id, sw ? "pressure_switch" : "timer", catalog_id, 0.8 + 1.15 * column, 3 + 1.3 * row, scope));
    if (sw) {
      wires.push_back(Json{{"from", id}, {"to", i + 1 < 157 ? "timer_" + std::to_string(i + 1) : "lamp"}});
    } else {
      wires.push_back(Json{{"from", id}, {"to", "lamp"}});
    }
  }
  doc["parts"] = std::move(parts);
  doc["connections"] = std::move(wires);
  return doc;
}

// Argument 1: the switches and timers use the sprite pack; 0: the stock
// parts, for comparison.
void BM_ValidateWorstCase(benchmark::State& state) {
  const Json doc = worst_case(0, state.range(0) != 0);
  const LevelResult first = LevelData::validate(doc);
  if (!first.ok) {
    state.SkipWithError(first.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(LevelData::validate(doc));
  state.SetLabel(std::to_string(first.level.parts.size()) + " parts, " +
                 std::to_string(first.level.data["connections"].size()) + " wires");
}
BENCHMARK(BM_ValidateWorstCase)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ParseWorstCase(benchmark::State& state) {
  const std::string text = LevelData::dump(LevelData::validate(worst_case(0)).level);
  for (auto _ : state) benchmark::DoNotOptimize(LevelData::parse(text));
  state.SetLabel(std::to_string(text.size()) + " chars");
}
BENCHMARK(BM_ParseWorstCase)->Unit(benchmark::kMicrosecond);

// A campaign view whose every fourth switch or timer is fixed, the rest
// placed by the player; one player's part is moved and the layout checked,
// as the free build screen does on each edit.
void BM_GuardedLayoutAfterOneEdit(benchmark::State& state) {
  const LevelResult level = LevelData::validate(worst_case(4));
  if (!level.ok) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  std::map<std::string, DefinitionRef> offered;
  std::vector<PartRecord> mine;
  for (const PartRecord& p : level.level.parts) {
    if (p.data["scope"] == "player") {
      mine.push_back(p);
      offered[p.data["catalog_id"].get<std::string>()] = p.spec;
    }
  }
  const LevelDocument view = CampaignBuild::guarded(LevelData::for_player(level.level), offered);
  // Wires to the player's parts left with them; the view keeps its own.
  double nudge = 0.0;
  PartRecord& moved = mine.back();
  const double x = moved.data["x"].get<double>();
  for (auto _ : state) {
    nudge = nudge > 0.05 ? 0.0 : nudge + 0.01;
    moved.data["x"] = x + nudge;
    LevelResult r = LevelData::validate(CampaignBuild::layout(view, mine));
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::to_string(view.parts.size()) + " fixed, " + std::to_string(mine.size()) + " placed");
}
BENCHMARK(BM_GuardedLayoutAfterOneEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
