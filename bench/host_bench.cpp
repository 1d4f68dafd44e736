// The screen host's idle frame: the first page of the workshop shown, no
// input, on the software renderer of a headless window (events, loop,
// tweens, layout, draw, present), at 1x and at 2x pixel density.
//
// Cold start and memory are measured on the whole program instead:
//   /usr/bin/time -v build/src/app/cranklet --game --headless --frames 1
#include <benchmark/benchmark.h>

#include "app/start.hpp"
#include "host/screen_host.hpp"

namespace {

void BM_IdleHostFrame(benchmark::State& state) {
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
  for (auto _ : state) app.frame();
  state.SetLabel(std::to_string(int(host.view().pixels.x)) + "x" + std::to_string(int(host.view().pixels.y)) + " px");
}
BENCHMARK(BM_IdleHostFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
