// Reading the campaign at start of the game: every packaged level file read,
// parsed, validated and theme-checked once.
#include <benchmark/benchmark.h>

#include "full_campaign.hpp"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/campaign.hpp"

namespace {

using cranklet::Campaign;

int read_all() {
  int found = 0;
  for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) found += Campaign::has_level(n) ? 1 : 0;
  return found;
}

// The levels in the source tree, as they are packaged.
void BM_ReadPackagedLevels(benchmark::State& state) {
  const std::string root = std::string(CRANKLET_SOURCE_ROOT) + "/content";
  int found = 0;
  for (auto _ : state) {
    Campaign::set_content_root(root);
    found = read_all();
    benchmark::DoNotOptimize(found);
  }
  state.counters["levels"] = found;
  Campaign::set_content_root("");
}
BENCHMARK(BM_ReadPackagedLevels)->Unit(benchmark::kMillisecond);


void BM_ReadFullCampaign(benchmark::State& state) {
  cranklet::bench::FullCampaign files;
  int found = 0;
  for (auto _ : state) {
    Campaign::set_content_root(files.root());
    found = read_all();
    benchmark::DoNotOptimize(found);
  }
  state.counters["levels"] = found;
  Campaign::set_content_root("");
}
BENCHMARK(BM_ReadFullCampaign)->Unit(benchmark::kMillisecond);

}  // namespace
