// Seeking a recorded test run: a 120 s recording (2,401 frames) of a machine
// of 60 parts, then a seek to a random frame and the resume of play, which
// rebuilds the run from its layout and restores the frame's snapshot. The
// goal is under 50 ms a seek. Capture alone is measured beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/tick.hpp"
#include "simulation/run_state.hpp"
#include "simulation/test_player.hpp"

namespace {

using cranklet::Catalog;
using cranklet::LevelData;
using cranklet::LevelDocument;

// Rows of gently tilted shelves, each with a domino and a ball that roll to
// its low end and stay: the machine keeps moving for a while and never
// ends by itself.
LevelDocument shelves() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 32;
  doc.parts.clear();
  doc.parts.push_back(Catalog::entry("start", "start", {2.0, 1.0}));
  doc.parts.push_back(Catalog::entry("landing", "ramp", {2.0, 2.5}));
  for (int row = 0; row < 19; ++row) {
    const bool left = row % 2 == 0;
    const double y = 4.0 + row * 1.4;
    const double x = left ? 3.0 : 7.0;
    const std::string n = std::to_string(row);
    doc.parts.push_back(Catalog::entry("shelf" + n, "ramp", {x, y}, left ? 4.0 : -4.0));
    doc.parts.push_back(Catalog::entry("domino" + n, "domino", {x, y - 0.7}));
    doc.parts.push_back(Catalog::entry("ball" + n, "ball", {x + (left ? -0.8 : 0.8), y - 0.6}));
  }
  doc.parts.push_back(Catalog::entry("finish", "finish", {8.5, 31.0}));
  return doc;
}

struct Recording {
  cranklet::TestViewport viewport;
  cranklet::TestPlayer player;
  bool ok = false;
  Recording() {
    const auto result = LevelData::validate(shelves());
    if (!result.ok || !player.start(viewport, result.level, false, 600.0)) return;
    for (int i = 0; i < 120 * cranklet::TICKS_PER_SECOND && player.playing; ++i) viewport.step();
    player.pause();
    ok = player.frame_count() == cranklet::TestPlayer::MAX_FRAMES;
  }
};

Recording& recording() {
  static Recording r;
  return r;
}

void BM_SeekAndResume(benchmark::State& state) {
  Recording& r = recording();
  if (!r.ok) {
    state.SkipWithError("the recording did not reach 120 s");
    return;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<long long> pick(0, static_cast<long long>(r.player.frame_count()) - 2);
  for (auto _ : state) {
    long long index = pick(random);
    if (index == static_cast<long long>(r.player.cursor)) ++index;
    r.player.seek(index);
    r.player.toggle();                       // resume: replay from the frame
    r.player.advance_view(cranklet::TICK);     // its first drawn frame
    r.player.pause();
    benchmark::DoNotOptimize(r.player.run.get());
  }
  state.counters["frames"] = static_cast<double>(r.player.frame_count());
  state.counters["bodies"] = static_cast<double>(r.player.run->world().body_count());
}
BENCHMARK(BM_SeekAndResume)->Unit(benchmark::kMillisecond);

void BM_Capture(benchmark::State& state) {
  Recording& r = recording();
  if (!r.ok) {
    state.SkipWithError("the recording did not reach 120 s");
    return;
  }
  for (auto _ : state) {
    cranklet::RunSnapshot s = cranklet::RunState::capture(*r.player.run);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMicrosecond);

}  // namespace
