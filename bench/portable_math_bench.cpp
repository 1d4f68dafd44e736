// The portable sine and cosine against the C library's, on the angles the
// engine turns into rotations (a few turns either way).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/portable_math.hpp"

namespace {

std::vector<float> angles() {
  std::vector<float> out;
  for (int i = 0; i < 4096; ++i) out.push_back(static_cast<float>((i * 2654435761u) % 20000u) * 0.001f - 10.0f);
  return out;
}

void BM_SinCosFloat_Portable(benchmark::State& state) {
  const std::vector<float> a = angles();
  for (auto _ : state) {
    for (float x : a) {
      benchmark::DoNotOptimize(cranklet::portable::sinf(x));
      benchmark::DoNotOptimize(cranklet::portable::cosf(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size()));
}
BENCHMARK(BM_SinCosFloat_Portable);

// This program does not link the physics layer, so these are still the C
// library's own sinf and cosf.
void BM_SinCosFloat_CLibrary(benchmark::State& state) {
  const std::vector<float> a = angles();
  for (auto _ : state) {
    for (float x : a) {
      benchmark::DoNotOptimize(std::sin(x));
      benchmark::DoNotOptimize(std::cos(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size()));
}
BENCHMARK(BM_SinCosFloat_CLibrary);

}  // namespace

BENCHMARK_MAIN();
