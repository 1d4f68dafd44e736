// Ticks of a whole run against the physics layer's bare step of the same
// world: the built-in demo and relay levels, a dense machine of 160 parts,
// and machines heavy in ropes, in boats and in rigged parts. A run's full
// tick (its mechanisms, then the world's step with its event handlers and
// deferred calls) should cost at most 1.5 times the bare step, and a whole
// demo run should go at least 2,000 times faster than real time. (Without
// the waterway's forces the bare step of the boat machine is no like for
// like: its hulls sink and pile up, which costs the engine more.)
#include <benchmark/benchmark.h>

#include <cmath>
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

PartRecord rope(const std::string& id, double x, double y, const std::string& to, double length,
                const std::string& from = "", const char* fibre = "braid") {
  PartRecord r = Catalog::entry(id, "rope", {x, y});
  r.data["attach"] = to;
  if (!from.empty()) r.data["attach_from"] = from;
  r.data["length"] = length;
  r.data["settings"]["material"] = fibre;
  return r;
}

// 24 weights swinging on braids from fixed points, every pair of
// neighbours tied by a slack braid as well, two candles out of reach and
// two axes swinging below the rows: 36 ropes on 24 bodies. The traveller
// drops out of the field and the funnel sits out of every path, so the
// machine keeps going for the whole round.
LevelDocument rope_heavy() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 40;
  doc.parts.clear();
  doc.parts.push_back(Catalog::entry("start", "start", {0.3, 1.0}));
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 4; ++col) {
      const std::string n = std::to_string(row * 4 + col);
      const double x = 1.6 + col * 2.3, y = 4.0 + row * 5.5;
      // Taut from the start, half a cell out to the side: they swing, never
      // jerk, and neighbours never meet.
      doc.parts.push_back(Catalog::entry("w" + n, "weight", {x + 0.5, y}));
      doc.parts.push_back(rope("hang" + n, x, y - 1.5, "w" + n, std::hypot(24.0, 72.0)));
      if (col % 2 == 1) {
        const std::string left = std::to_string(row * 4 + col - 1);
        doc.parts.push_back(rope("tie" + n, x, y, "w" + n, 150.0, "w" + left));
      }
    }
  }
  doc.parts.push_back(Catalog::entry("candle0", "candle", {9.5, 2.0}));
  doc.parts.push_back(Catalog::entry("candle1", "candle", {9.5, 34.0}));
  doc.parts.push_back(Catalog::entry("axe0", "axe", {3.0, 36.0}, 80.0));
  doc.parts.push_back(Catalog::entry("axe1", "axe", {7.0, 36.0}, -80.0));
  doc.parts.push_back(Catalog::entry("finish", "finish", {9.3, 39.0}));
  return doc;
}

// 20 boats in sloping trays, two columns of ten, each with a ball dropping
// onto it, docking and tipping it out at the low end.
LevelDocument water_heavy() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 48;
  doc.parts.clear();
  doc.parts.push_back(Catalog::entry("start", "start", {5.0, 1.0}));
  // The traveller falls between the columns; the funnel waits off its path.
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 2; ++col) {
      const std::string n = std::to_string(row * 2 + col);
      const double x = col == 0 ? 2.5 : 7.5, y = 4.0 + row * 4.3;
      PartRecord boat = Catalog::entry("boat" + n, "boat", {x, y}, col == 0 ? 7.0 : -7.0);
      boat.data["settings"]["tray_direction"] = col == 0 ? "right" : "left";
      boat.data["settings"]["liquid"] = row % 2 == 0 ? "water" : "syrup";
      doc.parts.push_back(boat);
      const double hull = x + (col == 0 ? -1.1 : 1.1);
      doc.parts.push_back(Catalog::entry("ball" + n, "ball", {hull, y - 2.0}));
    }
  }
  doc.parts.push_back(Catalog::entry("finish", "finish", {9.3, 47.0}));
  return doc;
}

// Ten pan balances with a ball in one cup, and eight seesaws resting on
// spring caps, rocked by balls falling on their ends.
LevelDocument rigging_heavy() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 60;
  doc.parts.clear();
  doc.parts.push_back(Catalog::entry("start", "start", {5.0, 1.0}));
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 2; ++col) {
      const std::string n = std::to_string(row * 2 + col);
      const double x = col == 0 ? 2.6 : 7.4, y = 4.0 + row * 5.0;
      doc.parts.push_back(Catalog::entry("balance" + n, "balance_scale", {x, y}));
      // Inside the left cup, below the beam.
      doc.parts.push_back(Catalog::entry("cupball" + n, "ball", {x - 66.0 / 48.0, y + 0.35}));
    }
  }
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    const double x = 1.6 + (i % 4) * 2.3, y = 32.0 + (i / 4) * 8.0;
    doc.parts.push_back(Catalog::entry("spring" + n, "spring", {x + 1.0, y}));
    doc.parts.push_back(Catalog::entry("seesaw" + n, "seesaw", {x, y - 0.6}));
    doc.parts.push_back(Catalog::entry("drop" + n, "ball", {x - 0.8, y - 4.0}));
  }
  doc.parts.push_back(Catalog::entry("finish", "finish", {9.3, 59.0}));
  return doc;
}

LevelDocument level(int which) {
  switch (which) {
    case 0: return LevelData::demo();
    case 1: return LevelData::relay();
    case 2: return dense_machine();
    case 3: return rope_heavy();
    case 4: return water_heavy();
    default: return rigging_heavy();
  }
}

const char* level_name(int which) {
  static const char* names[] = {"demo", "relay", "dense160", "ropes36", "boats20", "rigging18"};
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
BENCHMARK(BM_FullTick)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStep)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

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
