// Reading the campaign at start of the game: every packaged level file read,
// parsed, validated and theme-checked once.
#include <benchmark/benchmark.h>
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

// A full campaign of 200 files, made from the packaged ones: the garage
// levels repeated up to 100, then the same texts as blueprint levels.
class FullCampaign {
 public:
  FullCampaign() {
    root_ = std::filesystem::temp_directory_path() / ("cranklet_campaign_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "tutorial");
    std::filesystem::create_directories(root_ / "journey");
    const std::filesystem::path source = std::filesystem::path(CRANKLET_SOURCE_ROOT) / "content";
    std::vector<std::string> journey;
    for (int n = 11; n <= Campaign::GARAGE_LAST_LEVEL; ++n) {
      const auto path = source / "journey" / (std::to_string(n) + ".json");
      if (std::filesystem::exists(path)) journey.push_back(text(path));
    }
    for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) {
      std::string body;
      if (Campaign::guided(n)) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.json", n);
        body = text(source / "tutorial" / name);
      } else if (!journey.empty()) {
        body = journey[static_cast<std::size_t>(n) % journey.size()];
      }
      if (body.empty()) continue;
      if (n > Campaign::GARAGE_LAST_LEVEL) {
        const auto at = body.find("\"theme\": \"garage\"");
        if (at != std::string::npos) body.replace(at, 17, "\"theme\": \"blueprint\"");
      }
      char name[16];
      std::snprintf(name, sizeof name, "%02d.json", n);
      std::ofstream(root_ / (Campaign::guided(n) ? "tutorial" : "journey") / name, std::ios::binary) << body;
    }
  }
  ~FullCampaign() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root() const { return root_.string(); }

 private:
  static std::string text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::filesystem::path root_;
};

void BM_ReadFullCampaign(benchmark::State& state) {
  FullCampaign files;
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
