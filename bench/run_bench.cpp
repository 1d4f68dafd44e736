// Ticks of a whole run against the physics layer's bare step of the same
// world: the built-in demo and relay levels and a dense machine of 160
// parts. A run's full tick (its mechanisms, then the world's step with its
// event handlers and deferred calls) should cost at most 1.5 times the bare
// step, and a whole demo run should go at least 2,000 times faster than
// real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "simulation/run.hpp"

namespace {

using cranklet::Catalog;
using cranklet::LevelData;
using cranklet::LevelDocument;
using cranklet::PartRecord;
using cranklet::Run;

// 52 rows of a tilted ramp carrying a domino and a ball above it, zigzagging
// down a 96-cell field, with the start box on top and the funnel at the
// bottom: 160 parts, 105 of them loose.
LevelDocument dense_machine() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 96;
  doc.data["title"] = "Плотная машина";
  doc.parts.clear();
  doc.parts.push_back(Catalog::entry("start", "start", {3.0, 1.0}));
  for (int row = 0; row < 52; ++row) {
    const bool left = row % 2 == 0;
    const double y = 2.6 + row * 1.78;
    const double x = left ? 3.4 : 6.6;
    const std::string n = std::to_string(row);
    doc.parts.push_back(Catalog::entry("ramp" + n, "ramp", {x, y}, left ? 12.0 : -12.0));
    doc.parts.push_back(Catalog::entry("domino" + n, "domino", {x + (left ? 0.9 : -0.9), y - 0.6}));
    doc.parts.push_back(Catalog::entry("ball" + n, "ball", {x + (left ? -1.0 : 1.0), y - 0.9}));
  }
  doc.parts.push_back(Catalog::entry("bumper", "bumper", {8.8, 50.0}));
  doc.parts.push_back(Catalog::entry("finish", "finish", {5.0, 95.0}));
  return doc;
}

LevelDocument level(int which) {
  switch (which) {
    case 0: return LevelData::demo();
    case 1: return LevelData::relay();
    default: return dense_machine();
  }
}

const char* level_name(int which) {
  static const char* names[] = {"demo", "relay", "dense160"};
  return names[which];
}

constexpr int TICKS_PER_ROUND = 2400;  // one default run: 40 s

std::unique_ptr<Run> fresh(int which) {
  auto run = std::make_unique<Run>();
  run->time_limit = 3600.0;  // keep every round's mechanisms going
  if (!run->begin(level(which)).ok) return nullptr;
  return run;
}

// One iteration = one tick; a fresh run every TICKS_PER_ROUND ticks, so
// both measurements walk the same stretch of each level's motion.
template <bool FULL>
void BM_Tick(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  std::unique_ptr<Run> run = fresh(which);
  if (!run) {
    state.SkipWithError("level refused");
    return;
  }
  int ticks = 0;
  for (auto _ : state) {
    if (ticks == TICKS_PER_ROUND) {
      state.PauseTiming();
      run = fresh(which);
      ticks = 0;
      state.ResumeTiming();
    }
    if constexpr (FULL) {
      run->tick();
    } else {
      run->world().step();
    }
    ++ticks;
  }
  state.SetLabel(level_name(which));
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_FullTick(benchmark::State& state) { BM_Tick<true>(state); }
void BM_BareStep(benchmark::State& state) { BM_Tick<false>(state); }
BENCHMARK(BM_FullTick)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A whole default run of a level, from begin to resolved.
void BM_WholeRun(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const LevelDocument doc = level(which);
  double simulated = 0.0;
  for (auto _ : state) {
    Run run;
    bool done = false;
    run.resolved.connect([&done](bool, int, const std::string&) { done = true; });
    if (!run.begin(doc).ok) {
      state.SkipWithError("level refused");
      return;
    }
    while (!done) run.tick();
    simulated += run.elapsed;
    benchmark::DoNotOptimize(run.state_hash());
  }
  state.SetLabel(level_name(which));
  // Simulated seconds per wall-clock second.
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
