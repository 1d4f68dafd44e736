// A frame of the screen host with the workshop's first page shown and no
// input, on the software renderer of a headless canvas (events, loop,
// tweens, layout, draw, present), at 1x and 2x pixel density.
//
// Cold start and memory are measured on the whole program instead:
//   /usr/bin/time -v build/src/app/cranklet --game --headless --frames 1
#include <benchmark/benchmark.h>

#include "app/start.hpp"
#include "host/screen_host.hpp"

namespace {

// range(0): pixel density; range(1): 1 to draw every frame anyway (what a
// frame costs while something moves), 0 for the idle screen, which keeps
// its last frame.
void BM_HostFrame(benchmark::State& state) {
  cranklet::App app;
  cranklet::AppOptions o;
  o.headless = true;
  o.frames = 1 << 30;  // a frame count: the loop is not held to the tick rate
  if (!app.open(o)) {
    state.SkipWithError(app.error().c_str());
    return;
  }
  cranklet::HostOptions options;
  options.headless_density = float(state.range(0));
  cranklet::ScreenHost host(app, options);
  std::string error;
  cranklet::start_workshop(host, error);
  for (int i = 0; i < 5; ++i) app.frame();  // texts shaped, layout settled
  const bool redraw = state.range(1) != 0;
  for (auto _ : state) {
    if (redraw) host.request_redraw();
    app.frame();
  }
  state.SetLabel(std::to_string(int(host.view().pixels.x)) + "x" + std::to_string(int(host.view().pixels.y)) + " px");
}
BENCHMARK(BM_HostFrame)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"density", "redraw"})->Unit(benchmark::kMicrosecond);

}  // namespace
