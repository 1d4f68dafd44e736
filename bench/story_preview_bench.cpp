// The story preview's costs: a line edit to its frame (only the overlay
// changes), an event change (the game page under it built anew), and the
// browser capture's read-back, Lanczos scaling and PNG encoding.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "canvas/image_ops.hpp"
#include "canvas/sdl_canvas.hpp"
#include "game/build/free_machine.hpp"
#include "model/campaign.hpp"
#include "model/story_data.hpp"
#include "platform/base64.hpp"
#include "workshop/story_preview.hpp"

namespace {

using namespace cranklet;

// The preview with everything it needs to draw: a canvas, a level with story lines and the draft
// being edited. Each benchmark builds its own before its timed loop, so loading the level and the
// first frame stay out of the figures.
struct Bench {
  std::unique_ptr<gfx::HeadlessCanvas> canvas = gfx::HeadlessCanvas::create(480, 960);
  std::unique_ptr<StoryEditorPreview> preview;
  LevelDocument level = Campaign::load_reference(11);
  std::unique_ptr<StoryDraft> draft;

  Bench() {
    canvas->set_reporter([](const std::string&) {});
    StoryEditorPreview::Services s;
    // The game's own field hosting: the free build screen.
    s.make_field = [](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      // A lesson page gets no field; any other request is given a build screen added under the
      // parent.
      if (request.page == "lesson") return nullptr;
      auto* f = parent.add<FreeMachine>();
      f->show_field(g, request.number, request.height, request.definition, request.opus);
      return f;
    };
    preview = std::make_unique<StoryEditorPreview>(std::move(s));
    Json line = StoryData::new_line();
    line["text"]["ru"] = "Начнём: поставь [b]горку[/b] так, чтобы шарик докатился до воронки.";
    // Both events get lines, since the event benchmark switches between them. This has to come
    // before the draft is made, because the draft is built from the level's JSON at that moment.
    level.data["story"]["before_start"] = Json::array({line, line});
    level.data["story"]["after_clear"] = Json::array({line});
    draft = std::make_unique<StoryDraft>(level.to_json());
    preview->set_context(level, 11);
    // Draws once here, so the loops start from a preview that is already built and the read-back
    // benchmarks have a picture to read.
    frame();
  }
  void frame() {
    preview->present(*draft);
    preview->viewport.render(*canvas);
  }
};

void BM_LineEditToFrame(benchmark::State& state) {
  Bench b;
  int n = 0;
  for (auto _ : state) {
    // The number grows with each pass, so no edit repeats the caption before it.
    b.draft->set_caption("Правка номер " + std::to_string(++n) + ": поставь [i]горку[/i] повыше.");
    b.frame();
  }
  // A total over the preview's life, not per iteration: it includes what the constructor's first
  // frame built. Compare it with the iteration count to see whether edits cause builds.
  state.counters["builds"] = b.preview->builds;
}
BENCHMARK(BM_LineEditToFrame)->Unit(benchmark::kMillisecond);

// The same edit without the frame's drawing: what the overlay itself costs.
void BM_LineEditOverlayOnly(benchmark::State& state) {
  Bench b;
  int n = 0;
  for (auto _ : state) {
    b.draft->set_caption("Правка номер " + std::to_string(++n) + ": поставь [i]горку[/i] повыше.");
    b.preview->present(*b.draft);
    // Lays the tree out without rendering it, the step that frame() would go on to.
    b.preview->viewport.tree().update_layout();
  }
}
BENCHMARK(BM_LineEditOverlayOnly)->Unit(benchmark::kMillisecond);

// Drawing the unchanged frame again: the software renderer's share.
void BM_FrameDrawOnly(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    // Nothing in the draft changes here, so the redraw has to be asked for.
    b.preview->viewport.request_redraw();
    b.preview->viewport.render(*b.canvas);
  }
}
BENCHMARK(BM_FrameDrawOnly)->Unit(benchmark::kMillisecond);

void BM_EventChangeToFrame(benchmark::State& state) {
  Bench b;
  bool after = false;
  for (auto _ : state) {
    // Alternates the events: the first pass picks after_clear, the second before_start, so each
    // pass selects another event than the last.
    after = !after;
    b.draft->select_event(after ? "after_clear" : "before_start");
    b.frame();
  }
  state.counters["builds"] = b.preview->builds;
}
BENCHMARK(BM_EventChangeToFrame)->Unit(benchmark::kMillisecond);

void BM_CaptureReadBack(benchmark::State& state) {
  Bench b;
  for (auto _ : state) benchmark::DoNotOptimize(b.preview->viewport.read());
}
BENCHMARK(BM_CaptureReadBack)->Unit(benchmark::kMillisecond);

void BM_CaptureScale(benchmark::State& state) {
  Bench b;
  // Read once outside the loop, leaving only the scaling to be timed.
  const gfx::Image frame = b.preview->viewport.read();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        gfx::resize_lanczos(frame, StoryEditorPreview::CAPTURE_WIDTH, StoryEditorPreview::CAPTURE_HEIGHT));
}
BENCHMARK(BM_CaptureScale)->Unit(benchmark::kMillisecond);

void BM_CaptureEncode(benchmark::State& state) {
  Bench b;
  gfx::Image frame = b.preview->viewport.read();
  // Every fourth byte from index 3 is a pixel's alpha (3, 7, 11 and so on); it is made opaque
  // before scaling.
  for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;  // as the capture does
  const gfx::Image small =
      gfx::resize_lanczos(frame, StoryEditorPreview::CAPTURE_WIDTH, StoryEditorPreview::CAPTURE_HEIGHT);
  std::size_t bytes = 0;
  // Times the PNG and base64 steps together. Base64 writes 4 characters for every 3 bytes, so a
  // PNG of 30,000 bytes counts as 40,000.
  for (auto _ : state) bytes = base64::encode(gfx::encode_png(small)).size();
  state.counters["url_bytes"] = double(bytes);
}
BENCHMARK(BM_CaptureEncode)->Unit(benchmark::kMillisecond);

// Read-back and encode_frame in one figure, to set against the separate steps above.
void BM_CaptureWhole(benchmark::State& state) {
  Bench b;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = StoryEditorPreview::encode_frame(b.preview->viewport.read()).size();
  state.counters["url_bytes"] = double(bytes);
}
BENCHMARK(BM_CaptureWhole)->Unit(benchmark::kMillisecond);

}  // namespace
