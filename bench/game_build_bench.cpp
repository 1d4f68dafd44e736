// The build tools on the busiest field the level format allows
// (bench/levels/dense-160.json): the tap hit test and the edit check run on
// every pointer motion, the nearest-spot search on every drop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/build/build_placement.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "simulation/test_player.hpp"

namespace cranklet {
namespace {

const LevelDocument* dense() {
  static const std::unique_ptr<LevelDocument> level = [] {
    auto text = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/bench/levels/dense-160.json");
    if (!text) return std::unique_ptr<LevelDocument>();
    LevelResult parsed = LevelData::parse(text.data);
    return parsed.ok ? std::make_unique<LevelDocument>(parsed.level) : std::unique_ptr<LevelDocument>();
  }();
  return level.get();
}

// A solid part amid the others: its check has obstacles to test.
const PartRecord& solid_part(const LevelDocument& level) {
  for (const PartRecord& p : level.parts)
    if (p.kind() == "domino") return p;
  return level.parts[level.parts.size() / 2];
}

geometry::Vec2 extent_of(const LevelDocument& level) { return Catalog::world_size(level.data); }

// Taps spread over the whole field, the same every run.
std::vector<geometry::Vec2> taps(geometry::Vec2 extent) {
  std::vector<geometry::Vec2> out;
  for (int i = 0; i < 64; ++i) out.push_back({(i * 37 % 64) / 64.0 * extent.x, (i * 23 % 64) / 64.0 * extent.y});
  return out;
}

void BM_Hit(benchmark::State& state) {
  const LevelDocument* level = dense();
  if (!level) return state.SkipWithError("bench/levels/dense-160.json does not load");
  const auto points = taps(extent_of(*level));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(BuildPlacement::hit(level->parts, points[i++ % points.size()], 6.0));
  state.counters["parts"] = double(level->parts.size());
}
BENCHMARK(BM_Hit)->Unit(benchmark::kMicrosecond);

// One answer of the check closure for a part moved a grid step at a time.
void BM_EditCheckCall(benchmark::State& state) {
  const LevelDocument* level = dense();
  if (!level) return state.SkipWithError("bench/levels/dense-160.json does not load");
  const PartRecord& item = solid_part(*level);
  const auto check = BuildPlacement::edit_check(item, level->parts, extent_of(*level));
  PartRecord copy = item;
  const double x = json::number_or(item.data, "x", 0);
  int step = 0, passed = 0;
  for (auto _ : state) {
    copy.data["x"] = x + BuildPlacement::GRID * (step++ % 8 - 4);
    passed += check(copy) ? 1 : 0;
  }
  state.counters["passed"] = benchmark::Counter(passed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditCheckCall)->Unit(benchmark::kMicrosecond);

void BM_EditCheckMake(benchmark::State& state) {
  const LevelDocument* level = dense();
  if (!level) return state.SkipWithError("bench/levels/dense-160.json does not load");
  const PartRecord& item = solid_part(*level);
  for (auto _ : state) benchmark::DoNotOptimize(BuildPlacement::edit_check(item, level->parts, extent_of(*level)));
}
BENCHMARK(BM_EditCheckMake)->Unit(benchmark::kMicrosecond);

// A new cube dropped far from where it fits first.
void BM_NearestFarSpot(benchmark::State& state) {
  const LevelDocument* level = dense();
  if (!level) return state.SkipWithError("bench/levels/dense-160.json does not load");
  const geometry::Vec2 extent = extent_of(*level);
  const PartRecord item = Catalog::entry("dropped", "cube", {0, 0});
  for (auto _ : state)
    benchmark::DoNotOptimize(BuildPlacement::nearest(item, {extent.x / 48 - 0.2, extent.y / 48 - 0.2}, level->parts, extent));
}
BENCHMARK(BM_NearestFarSpot)->Unit(benchmark::kMillisecond);

// 160 cubes of a cell each fill the standard field: every index is tried.
void BM_NearestFullField(benchmark::State& state) {
  Json def = Json::object();
  def["id"] = "big_cube";
  def["base"] = "cube";
  def["scale"] = 240;
  const auto spec = std::make_shared<const PartDefinition>(def);
  std::vector<PartRecord> full;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 10; ++x) full.push_back(Catalog::entry("c" + std::to_string(full.size()), "cube", {x + 0.5, y + 0.5}, 0, spec));
  const PartRecord item = Catalog::entry("dropped", "cube", {0, 0});
  bool found = false;
  for (auto _ : state) found = BuildPlacement::nearest(item, {9.9, 15.9}, full).has_value();
  if (found) state.SkipWithError("the field was not full");
}
BENCHMARK(BM_NearestFullField)->Unit(benchmark::kMillisecond);

// One physics tick of a test run on the dense field, with its sampling.
void BM_TestRunTick(benchmark::State& state) {
  const LevelDocument* level = dense();
  if (!level) return state.SkipWithError("bench/levels/dense-160.json does not load");
  TestViewport viewport;
  TestPlayer player;
  if (!player.start(viewport, *level, false, 3600)) return state.SkipWithError("the dense field does not run");
  for (auto _ : state) {
    viewport.step();
    if (player.ended || player.frame_count() >= TestPlayer::MAX_FRAMES) {
      state.PauseTiming();
      player.stop();
      player.start(viewport, *level, false, 3600);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TestRunTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cranklet
