// The free build screen's work per edit and per frame of a run: an edit on
// the densest layout the format allows (160 parts, 60 wires) through the
// budget rule, the validator and the level's guard, with the save timed
// apart; and the simulation's share of a frame while the Opus Magnum
// showcase runs. Goals: an edit under 2 ms; a run frame under 8 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/build/free_layout.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/core/progress.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "simulation/run.hpp"

namespace {

using namespace cranklet;

LevelDocument dense() {
  const auto text = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/bench/levels/dense-160.json");
  LevelResult read = LevelData::parse(text.data);
  return read.level;
}

// The dense machine as a sandbox layout: its fixed parts stay the level's,
// every other part is the player's, and so are all its wires.
FreeLayout dense_layout(Progress* progress) {
  LevelDocument level = dense();
  FreeLayout layout(progress);
  layout.level = level;
  layout.level.parts.clear();
  for (PartRecord& part : level.parts) {
    if (json::string_or(part.data, "scope", "") == "level") {
      layout.level.parts.push_back(part);
    } else {
      part.data["scope"] = "player";
      layout.parts.push_back(part);
    }
  }
  layout.wires = level.data["connections"];
  layout.level.data["connections"] = Json::array();
  return layout;
}

void BM_DenseEditValidated(benchmark::State& state) {
  // No store behind it: the edit runs the budget rule and the validator,
  // then its save is refused, so the layout stays the same every time.
  FreeLayout layout = dense_layout(nullptr);
  if (!LevelData::validate(layout.layout()).ok) {
    state.SkipWithError("the dense layout does not validate");
    return;
  }
  PartRecord moved = layout.parts[layout.parts.size() / 2];
  for (auto _ : state) {
    benchmark::DoNotOptimize(layout.store(moved));
  }
}
BENCHMARK(BM_DenseEditValidated)->Unit(benchmark::kMicrosecond);

void BM_DenseDraftSave(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / "cranklet-bench-free-build";
  std::filesystem::create_directories(dir);
  Progress progress(dir + "/offline-progress-v1.json");
  FreeLayout layout = dense_layout(&progress);
  std::vector<PartRecord> other = layout.parts;
  other.front().data["angle"] = 1.0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    benchmark::DoNotOptimize(layout.save_layout(flip ? other : layout.parts, layout.wires));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DenseDraftSave)->Unit(benchmark::kMillisecond);

void BM_ShowcaseRunTick(benchmark::State& state) {
  const LevelResult checked = LevelData::validate(OpusMagnum::showcase());
  long long ticks = 0;
  for (auto _ : state) {
    Run run;
    run.time_limit = 90;
    bool done = false;
    run.resolved.connect([&done](bool, int, const std::string&) { done = true; });
    run.begin(checked.level);
    while (!done && run.elapsed < 90) {
      run.tick();
      // The camera's question of every frame.
      benchmark::DoNotOptimize(OpusMagnum::focus(run, OpusMagnum::stage(run)));
      ++ticks;
    }
  }
  state.counters["tick_us"] =
      benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ShowcaseRunTick)->Unit(benchmark::kMillisecond);

}  // namespace
