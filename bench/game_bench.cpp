// The game's cold start: from nothing to the first drawn frame of the menu,
// with a full campaign of 200 level files (the packaged ones and renumbered
// copies), and the level read alone for comparison.
#include <benchmark/benchmark.h>

#include "full_campaign.hpp"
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



void BM_ColdStartToMenuFrame(benchmark::State& state) {
  cranklet::bench::FullCampaign files;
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
  cranklet::bench::FullCampaign files;
  for (auto _ : state) {
    Campaign::set_content_root(files.root());
    for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n) benchmark::DoNotOptimize(Campaign::load_level(n));
  }
  Campaign::set_content_root("");
}
BENCHMARK(BM_LevelReadAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
