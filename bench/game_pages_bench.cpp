// The rebuild and draw of a journey page and of the shop's longest list (the
// parts, every definition of the campaign): one whole page rebuilt from the
// profile and drawn, on the software renderer and on the accelerated one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "accelerated.hpp"
#include "canvas/sdl_canvas.hpp"
#include "game/game.hpp"
#include "ui/tree.hpp"

namespace {

using namespace cranklet;

struct Page {
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  explicit Page(const std::string& page) {
    // A store without a file: it reads nothing and never writes.
    game = tree.root().add<Game>(std::make_unique<Progress>(""), GameServices{});
    game->start();
    game->progress->profile()["completed"] = 57;
    game->progress->profile()["coins"] = 400;
    for (int n = 1; n <= 57; ++n) game->progress->profile()["stars"][std::to_string(n)] = 1 + n % 3;
    game->progress->profile()["entry_events"] = Json::array({"first_launch", "journey", "shop", "journey_page_51"});
    game->shop_section = "parts";
    if (page == "journey") {
      game->_go("journey");
    } else {
      game->_go(page);
    }
    frame();
  }
  void frame() {
    tree.update_layout();
    tree.end_frame();
    tree.update_layout();
  }
  // One rebuild of the page and one frame drawn.
  void rebuild_and_draw(gfx::Canvas& canvas) {
    game->_queue_render();
    frame();
    canvas.begin_frame(gfx::colors::black);
    tree.draw(canvas);
    canvas.end_frame();
  }
};

void software(benchmark::State& state, const std::string& page) {
  Page p(page);
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  p.rebuild_and_draw(*canvas);  // pictures loaded once, as a running game has them
  for (auto _ : state) p.rebuild_and_draw(*canvas);
  state.counters["draw_calls"] = canvas->draw_calls();
}

// The two halves apart: the rebuild of the page's controls, and a draw of
// the page as built.
void rebuild_only(benchmark::State& state, const std::string& page) {
  Page p(page);
  for (auto _ : state) {
    p.game->_queue_render();
    p.frame();
  }
}

void draw_only(benchmark::State& state, const std::string& page) {
  Page p(page);
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  p.rebuild_and_draw(*canvas);
  for (auto _ : state) {
    canvas->begin_frame(gfx::colors::black);
    p.tree.draw(*canvas);
    canvas->end_frame();
  }
}

void accelerated(benchmark::State& state, const std::string& page) {
  bench::with_accelerated_canvas(state, [&](gfx::Canvas& canvas, SDL_Renderer* renderer) {
    Page p(page);
    p.rebuild_and_draw(canvas);
    for (auto _ : state) {
      p.rebuild_and_draw(canvas);
      SDL_RenderFlush(renderer);
    }
    state.counters["draw_calls"] = canvas.draw_calls();
  });
}

void BM_JourneyPageSoftware(benchmark::State& state) { software(state, "journey"); }
void BM_JourneyPageAccelerated(benchmark::State& state) { accelerated(state, "journey"); }
void BM_ShopPartsSoftware(benchmark::State& state) { software(state, "shop"); }
void BM_ShopPartsAccelerated(benchmark::State& state) { accelerated(state, "shop"); }
void BM_JourneyPageRebuildOnly(benchmark::State& state) { rebuild_only(state, "journey"); }
void BM_JourneyPageDrawOnly(benchmark::State& state) { draw_only(state, "journey"); }
void BM_ShopPartsRebuildOnly(benchmark::State& state) { rebuild_only(state, "shop"); }
void BM_ShopPartsDrawOnly(benchmark::State& state) { draw_only(state, "shop"); }
// The page's frame alone (backdrop, header, footer, pets room), for comparison.
void BM_PetsPageDrawOnly(benchmark::State& state) { draw_only(state, "pets"); }
BENCHMARK(BM_PetsPageDrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JourneyPageRebuildOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JourneyPageDrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopPartsRebuildOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopPartsDrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JourneyPageSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JourneyPageAccelerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopPartsSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopPartsAccelerated)->Unit(benchmark::kMillisecond);

}  // namespace
