// The cost of one busy 480 x 920 frame (hundreds of polygons, polylines,
// textured quads and text runs) on each back end: the software renderer
// into a surface, an accelerated renderer where this machine has one, and
// the recording canvas (the cost of the calls without pixels).
//
// Counters: draw_calls is what one frame sends to the renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "accelerated.hpp"

#include <cstdio>

#include "canvas/recording_canvas.hpp"
#include "canvas/scenes.hpp"
#include "canvas/sdl_canvas.hpp"

namespace {

using namespace cranklet::gfx;

void frames(benchmark::State& state, Canvas& canvas, SDL_Renderer* renderer) {
  float phase = 0;
  draw_busy_frame(canvas, phase);  // warm the caches (atlas, text)
  for (auto _ : state) {
    phase += 0.01f;
    draw_busy_frame(canvas, phase);
    // The frame is only done once the renderer has drawn it.
    if (renderer) SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
  state.counters["draw_calls"] = canvas.draw_calls();
}

void BM_BusyFrameSoftware(benchmark::State& state) {
  auto canvas = HeadlessCanvas::create(480, 920);
  if (!canvas) {
    state.SkipWithError("no software renderer");
    return;
  }
  frames(state, *canvas, canvas->renderer());
  // Reading the pixels back shows they were drawn.
  benchmark::DoNotOptimize(canvas->snapshot().rgba.data());
}
BENCHMARK(BM_BusyFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_BusyFrameSoftwareHighDpi(benchmark::State& state) {
  auto canvas = HeadlessCanvas::create(960, 1840, 2);
  if (!canvas) {
    state.SkipWithError("no software renderer");
    return;
  }
  frames(state, *canvas, canvas->renderer());
}
BENCHMARK(BM_BusyFrameSoftwareHighDpi)->Unit(benchmark::kMillisecond);

void BM_BusyFrameAccelerated(benchmark::State& state) {
  cranklet::bench::with_accelerated_canvas(state, [&](cranklet::gfx::Canvas& canvas, SDL_Renderer* renderer) { frames(state, canvas, renderer); });
}
BENCHMARK(BM_BusyFrameAccelerated)->Unit(benchmark::kMillisecond);

void BM_BusyFrameRecording(benchmark::State& state) {
  RecordingCanvas canvas;
  frames(state, canvas, nullptr);
}
BENCHMARK(BM_BusyFrameRecording)->Unit(benchmark::kMillisecond);

}  // namespace
