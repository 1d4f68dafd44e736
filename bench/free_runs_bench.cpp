// One frame of the free build screen while a real run goes, on the game
// screen with its whole page drawn: the physics ticks of the frame, the
// camera, the board redrawn into the field picture, the page drawn. Two
// machines: the densest layout the format allows (160 parts, 60 wires) and
// the Opus Magnum showcase. The goal, 8 ms a frame, is the accelerated
// path's; the software canvas is measured too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "accelerated.hpp"
#include "canvas/sdl_canvas.hpp"
#include "game/build/free_field_page.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "model/level_data.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "ui/tree.hpp"

namespace {

using namespace cranklet;

struct RunningPage {
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  ui::Handle<FreeMachine> screen;
  bool showcase = false;

  explicit RunningPage(bool opus) : showcase(opus) {
    GameServices services;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      FieldScreen* made = make_free_field(g, parent, request);
      screen = dynamic_cast<FreeMachine*>(made);
      return made;
    };
    // A store without a file: it reads nothing, and every save is refused,
    // so the dense machine is laid in by hand below.
    game = tree.root().add<Game>(std::make_unique<Progress>(""), std::move(services));
    // The silent sink stands in for the speakers: the countdown's ticks cost nothing.
    game->start();
    game->progress->profile()["configured"] = true;
    game->_entry_story = Json::object();
    game->_go(opus ? "opus_magnum" : "sandbox");
    frame(0);
    FreeMachine& m = *screen.get();
    if (opus) {
      LevelResult checked = LevelData::validate(OpusMagnum::showcase());
      m.layout.level.data["height"] = checked.level.data["height"];
      m.layout.parts = checked.level.parts;
      m.layout.wires = checked.level.data["connections"];
      m.opus_showcase = true;
    } else {
      const auto text = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/bench/levels/dense-160.json");
      LevelDocument level = LevelData::parse(text.data).level;
      m.layout.level = level;
      m.layout.level.parts.clear();
      m.layout.parts.clear();
      for (PartRecord& part : level.parts) {
        if (json::string_or(part.data, "scope", "") == "level") {
          m.layout.level.parts.push_back(part);
        } else {
          part.data["scope"] = "player";
          m.layout.parts.push_back(part);
        }
      }
      m.layout.wires = level.data["connections"];
      m.layout.level.data["connections"] = Json::array();
    }
    m.board.set_level(m.layout.layout());
    m.camera.set_extent(m.board.extent());
    m._refresh();
    frame(0);
  }
  bool valid() { return screen && LevelData::validate(screen->layout.layout()).ok; }
  // A real run begun on the layout (Opus Magnum: past its countdown).
  bool begin() {
    FreeMachine& m = *screen.get();
    m._start();
    for (int i = 0; i < 200 && m.countdown; ++i) frame(1.0f / 60);
    return m.run && m.run->running;
  }
  bool going() const { return screen && screen->run && screen->run->running; }
  void frame(float dt) {
    if (dt > 0) tree.tick(dt);
    tree.update_layout();
    tree.end_frame();
  }
  void draw(gfx::Canvas& canvas) {
    canvas.begin_frame(gfx::colors::black);
    tree.draw(canvas);
    canvas.end_frame();
  }
};

// Frames of 1/60 s; a run that ends is begun again outside the timing.
template <class Draw>
void run_frames(benchmark::State& state, RunningPage& page, Draw&& draw) {
  if (!page.valid() || !page.begin()) {
    state.SkipWithError("the machine does not run");
    return;
  }
  for (auto _ : state) {
    if (!page.going()) {
      state.PauseTiming();
      page.begin();
      state.ResumeTiming();
    }
    page.frame(1.0f / 60);
    draw();
  }
}

void software(benchmark::State& state, bool opus) {
  RunningPage page(opus);
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  page.draw(*canvas);  // pictures loaded once, as a running game has them
  run_frames(state, page, [&] { page.draw(*canvas); });
  state.counters["draw_calls"] = canvas->draw_calls();
}

void accelerated(benchmark::State& state, bool opus) {
  bench::with_accelerated_canvas(state, [&](gfx::Canvas& canvas, SDL_Renderer* renderer) {
    RunningPage page(opus);
    page.draw(canvas);
    run_frames(state, page, [&] {
      page.draw(canvas);
      SDL_RenderFlush(renderer);
    });
  });
}

// The simulation's and the screen's share alone, nothing drawn.
void undrawn(benchmark::State& state, bool opus) {
  RunningPage page(opus);
  run_frames(state, page, [] {});
}

void BM_DenseRunFrameSoftware(benchmark::State& state) { software(state, false); }
void BM_DenseRunFrameAccelerated(benchmark::State& state) { accelerated(state, false); }
void BM_DenseRunFrameUndrawn(benchmark::State& state) { undrawn(state, false); }
void BM_ShowcaseRunFrameSoftware(benchmark::State& state) { software(state, true); }
void BM_ShowcaseRunFrameAccelerated(benchmark::State& state) { accelerated(state, true); }
void BM_ShowcaseRunFrameUndrawn(benchmark::State& state) { undrawn(state, true); }
BENCHMARK(BM_DenseRunFrameUndrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseRunFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseRunFrameAccelerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseRunFrameUndrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseRunFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseRunFrameAccelerated)->Unit(benchmark::kMillisecond);

}  // namespace
