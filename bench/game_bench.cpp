// The game's cold start: from nothing to the first drawn frame of the menu,
// with a full campaign of 200 level files (the packaged ones and renumbered
// copies), and the level read alone for comparison.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/sdl_canvas.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "ui/tree.hpp"

namespace {

using cranklet::Campaign;

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Levels 1 to 200 in a temporary content folder: the lessons as packaged,
// the journey levels repeated, blueprint-themed above the garage levels.
class FullCampaign {
 public:
  FullCampaign() {
    root_ = std::filesystem::temp_directory_path() / ("cranklet_game_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "tutorial");
    std::filesystem::create_directories(root_ / "journey");
    const std::filesystem::path source = std::filesystem::path(CRANKLET_SOURCE_ROOT) / "content";
    std::vector<std::string> journey;
    for (int n = 11; n <= Campaign::GARAGE_LAST_LEVEL; ++n) {
      const auto path = source / "journey" / (std::to_string(n) + ".json");
      if (std::filesystem::exists(path)) journey.push_back(slurp(path));
    }
    for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d.json", n);
      std::string body = Campaign::guided(n) ? slurp(source / "tutorial" / name)
                         : journey.empty()   ? std::string()
                                             : journey[static_cast<std::size_t>(n) % journey.size()];
      if (body.empty()) continue;
      if (n > Campaign::GARAGE_LAST_LEVEL) {
        const auto at = body.find("\"theme\": \"garage\"");
        if (at != std::string::npos) body.replace(at, 17, "\"theme\": \"blueprint\"");
      }
      std::ofstream(root_ / (Campaign::guided(n) ? "tutorial" : "journey") / name, std::ios::binary) << body;
    }
  }
  ~FullCampaign() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root() const { return root_.string(); }
  std::string save() const { return (root_ / "save.json").string(); }

 private:
  std::filesystem::path root_;
};

void BM_ColdStartToMenuFrame(benchmark::State& state) {
  FullCampaign files;
  int levels = 0;
  for (auto _ : state) {
    Campaign::set_content_root(files.root());  // empties the level cache
    auto canvas = cranklet::gfx::HeadlessCanvas::create(480, 920, 1);
    cranklet::ui::UiTree tree({480, 920});
    auto* game = tree.root().add<cranklet::Game>(std::make_unique<cranklet::Progress>(files.save()),
                                                 cranklet::GameServices{});
    game->start();
    tree.update_layout();
    tree.end_frame();
    canvas->begin_frame(cranklet::gfx::colors::black);
    tree.draw(*canvas);
    canvas->end_frame();
    benchmark::DoNotOptimize(canvas->pixel(240, 460));
    levels = 0;
    for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) levels += Campaign::has_level(n) ? 1 : 0;
  }
  state.counters["levels"] = levels;
  Campaign::set_content_root("");
}
BENCHMARK(BM_ColdStartToMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelReadAlone(benchmark::State& state) {
  FullCampaign files;
  for (auto _ : state) {
    Campaign::set_content_root(files.root());
    for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) benchmark::DoNotOptimize(Campaign::load_level(n));
  }
  Campaign::set_content_root("");
}
BENCHMARK(BM_LevelReadAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
