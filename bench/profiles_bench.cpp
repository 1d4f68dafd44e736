// The settings page rebuilt and drawn with 100 profiles, and the profile
// card built and drawn over it: what a tap on those pages costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "canvas/sdl_canvas.hpp"
#include "game/game.hpp"
#include "game/profile_setup.hpp"
#include "ui/tree.hpp"

namespace {

// A headless game with its save in a temporary folder, already showing the settings page. The tree
// holds the game, so `game` is a plain pointer that is good only while the tree lives.
struct Screen {
  std::filesystem::path folder;
  std::unique_ptr<cranklet::gfx::HeadlessCanvas> canvas = cranklet::gfx::HeadlessCanvas::create(480, 920, 1);
  cranklet::ui::UiTree tree{{480, 920}};
  cranklet::Game* game = nullptr;

  explicit Screen(int profiles) {
    // The process id keeps two running programs apart, but every Screen in one process gets the
    // same path. Only one may exist at a time, and the destructor clears the folder for the next.
    folder = std::filesystem::temp_directory_path() / ("cranklet-profiles-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto store = std::make_unique<cranklet::Progress>((folder / "save.json").string());
    store->profile()["configured"] = true;
    // Counts from 1 because profile "1" is already there: for 100 profiles it adds 99, of which 33
    // get the long name and the others an empty one.
    for (int i = 1; i < profiles; ++i) store->new_profile(i % 3 ? "" : "Konstantin Eduardovich", i % 28);
    store->switch_profile("1");
    game = tree.root().add<cranklet::Game>(std::move(store), cranklet::GameServices{});
    game->start();
    // No entry story: the page itself is measured, not a story over it.
    game->_entry_story = cranklet::Json::object();
    game->_go("settings");
    // Draws once here, so the first frame falls outside the timed loops.
    frame();
  }
  ~Screen() { std::filesystem::remove_all(folder); }
  void frame() {
    tree.update_layout();
    tree.end_frame();
    // Laid out again after end_frame, so that the draw uses positions computed after the frame was
    // closed.
    tree.update_layout();
    canvas->begin_frame(cranklet::gfx::colors::black);
    tree.draw(*canvas);
    canvas->end_frame();
  }
};

void BM_SettingsPageWith100Profiles(benchmark::State& state) {
  Screen screen(100);
  for (auto _ : state) {
    screen.game->_render();
    screen.frame();
    // Reads the middle pixel of the 480 by 920 canvas, so the drawn result is used.
    benchmark::DoNotOptimize(screen.canvas->pixel(240, 460));
  }
  state.counters["profiles"] = double(screen.game->progress->profile_ids().size());
}
BENCHMARK(BM_SettingsPageWith100Profiles)->Unit(benchmark::kMillisecond);

void BM_ProfileCard(benchmark::State& state) {
  Screen screen(100);
  for (auto _ : state) {
    screen.game->_create_profile();
    screen.frame();
    benchmark::DoNotOptimize(screen.canvas->pixel(240, 460));
    screen.game->_close_profile_setup();
    // Cleared by hand so that a rebuild still pending after the close is not carried into the next
    // pass.
    screen.game->render_pending = false;
  }
}
BENCHMARK(BM_ProfileCard)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The parts of the figure above: the rebuild and layout alone, and a draw
// of the unchanged page alone.
void BM_SettingsRebuildOnly(benchmark::State& state) {
  // The loop takes the steps of Screen::frame without the canvas.
  Screen screen(100);
  for (auto _ : state) {
    screen.game->_render();
    screen.tree.update_layout();
    screen.tree.end_frame();
    screen.tree.update_layout();
  }
}
BENCHMARK(BM_SettingsRebuildOnly)->Unit(benchmark::kMillisecond);

void BM_SettingsDrawOnly(benchmark::State& state) {
  // The constructor has laid the page out, and the loop changes nothing in the tree, so each pass
  // draws the same page.
  Screen screen(100);
  for (auto _ : state) {
    screen.canvas->begin_frame(cranklet::gfx::colors::black);
    screen.tree.draw(*screen.canvas);
    screen.canvas->end_frame();
  }
}
BENCHMARK(BM_SettingsDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_ProfileCardBuildOnly(benchmark::State& state) {
  Screen screen(100);
  for (auto _ : state) {
    screen.game->_create_profile();
    screen.tree.update_layout();
    // Closed before end_frame, unlike in BM_ProfileCard, where the frame ends with the card still
    // open. The card is laid out once and not drawn.
    screen.game->_close_profile_setup();
    screen.game->render_pending = false;
    screen.tree.end_frame();
  }
}
BENCHMARK(BM_ProfileCardBuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace
