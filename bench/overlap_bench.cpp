// The cost of the overlap test on the largest layouts a level holds: every
// pair of 160 parts, as level validation tests them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/catalog.hpp"
#include "model/overlap.hpp"

namespace {

using cranklet::Catalog;
using cranklet::PartOverlap;
using cranklet::PartRecord;

constexpr int PARTS = 160;

// Parts on a grid of a 96-cell field, `spacing` cells apart, cycling through
// the kinds; with a small spacing their bounds overlap and every pair needs
// the full test.
std::vector<PartRecord> layout(const std::vector<std::string>& kinds, double spacing) {
  std::vector<PartRecord> parts;
  for (int i = 0; i < PARTS; ++i) {
    const double x = 1.5 + (i % 4) * spacing;
    const double y = 2.0 + (i / 4) * spacing;
    parts.push_back(Catalog::entry("p" + std::to_string(i), kinds[i % kinds.size()], {x, y}, (i * 37) % 360));
  }
  return parts;
}

void all_pairs(benchmark::State& state, const std::vector<PartRecord>& parts) {
  std::size_t overlaps = 0;
  for (auto _ : state) {
    overlaps = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) overlaps += PartOverlap::intersects(parts[i], parts[j]) ? 1 : 0;
    }
    benchmark::DoNotOptimize(overlaps);
  }
  state.counters["pairs"] = static_cast<double>(parts.size() * (parts.size() - 1) / 2);
  state.counters["overlapping"] = static_cast<double>(overlaps);
}

// The heaviest shapes: spiral ramps (100 regions each), close enough that
// their bounds overlap but their walls mostly do not.
void BM_SpiralRamps(benchmark::State& state) { all_pairs(state, layout({"spiral_ramp"}, 2.3)); }
BENCHMARK(BM_SpiralRamps)->Unit(benchmark::kMillisecond);

// Every compound kind mixed, packed densely.
void BM_MixedCompound(benchmark::State& state) {
  all_pairs(state, layout({"spiral_ramp", "curved_ramp", "gap_ramp", "boat", "obstacle", "balance_scale",
                           "ball_cradle", "cargo_dispenser"},
                          1.2));
}
BENCHMARK(BM_MixedCompound)->Unit(benchmark::kMillisecond);

// Plain parts: the box test only.
void BM_Boxes(benchmark::State& state) {
  all_pairs(state, layout({"ramp", "domino", "bumper", "seesaw", "weight", "axe"}, 1.0));
}
BENCHMARK(BM_Boxes)->Unit(benchmark::kMillisecond);

// All 160 spiral ramps stacked on one spot: the test stops at the first
// overlapping pair of regions.
void BM_StackedSpirals(benchmark::State& state) { all_pairs(state, layout({"spiral_ramp"}, 0.0)); }
BENCHMARK(BM_StackedSpirals)->Unit(benchmark::kMillisecond);

}  // namespace
