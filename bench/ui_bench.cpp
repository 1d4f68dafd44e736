// The game rebuilds a whole page for every change; these measure what one
// rebuild (build, lay out, drop) and one routed pointer event cost on a page
// of a typical size.
#include <benchmark/benchmark.h>

#include <string>

#include "canvas/recording_canvas.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/label.hpp"
#include "ui/tree.hpp"

using namespace cranklet::ui;

namespace {

// A shop-like page: a header, a scroll list of 60 rows, each a panel with a
// shrinking label and a button.
Control* build_page(UiTree& tree) {
  auto* page = tree.root().add<Control>();
  page->set_rect({0, 0, 480, 920});
  page->mouse_filter = MouseFilter::ignore;
  auto* title = page->add<Label>("Магазин деталей");
  title->set_rect({20, 10, 440, 40});
  title->set_shrink_floor(15);
  auto* scroll = page->add<ScrollContainer>();
  scroll->set_rect({0, 60, 480, 800});
  auto* col = scroll->add<VBox>(6.f);
  for (int i = 0; i < 60; ++i) {
    auto* row = col->add<Panel>();
    row->set_custom_minimum_size({0, 64});
    auto* name = row->add<Label>("Деталь номер " + std::to_string(i) + " с длинным названием");
    name->set_rect({10, 8, 300, 48});
    name->set_wrap(true);
    name->set_shrink_floor(13);
    auto* buy = row->add<Button>("Купить");
    buy->set_rect({360, 12, 100, 40});
  }
  return page;
}

void BM_PageRebuild(benchmark::State& state) {
  UiTree tree;
  for (auto _ : state) {
    Control* page = build_page(tree);
    tree.update_layout();
    page->queue_free();
    tree.end_frame();
  }
}
BENCHMARK(BM_PageRebuild)->Unit(benchmark::kMillisecond);

void BM_RouteTap(benchmark::State& state) {
  UiTree tree;
  build_page(tree);
  tree.update_layout();
  for (auto _ : state) {
    tree.feed(InputEvent::mouse_press({400, 300}));
    tree.feed(InputEvent::mouse_release({400, 300}));
  }
}
BENCHMARK(BM_RouteTap)->Unit(benchmark::kMicrosecond);

void BM_DrawPage(benchmark::State& state) {
  UiTree tree;
  build_page(tree);
  cranklet::gfx::RecordingCanvas canvas;
  for (auto _ : state) {
    canvas.clear_commands();
    tree.draw(canvas);
    benchmark::DoNotOptimize(canvas.commands().size());
  }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);

}  // namespace
