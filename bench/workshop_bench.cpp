// The workshop's cost of one accepted edit on a worst-case draft (160 parts,
// about 8 MiB of sprites in its packs): the placement check, the draft's
// text, the atomic write and the refresh, headless and with the level
// screen built; and the memory that 80 undo steps of that draft hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "model/asset_png_fixture.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"
#include "platform/base64.hpp"
#include "ui/tree.hpp"
#include "workshop/workshop.hpp"

namespace {

using namespace cranklet;

// Definitions with noisy 192 x 192 sprites up to the catalogue's limit of
// sprite text: just under 8 MiB.
int sprite_count = 0;
Json sprite_pack() {
  Json parts = Json::array();
  std::size_t total = 0;
  for (int i = 0;; ++i) {
    const std::string text = base64::encode(testing::make_png(192, 192, 4, true));
    if (total + text.size() > PartAsset::MAX_MEDIA - 4096) break;
    total += text.size();
    sprite_count = i + 1;
    Json asset = PartAsset::default_for(text, 40, 40);
    parts.push_back(Json{{"id", "sprite_" + std::to_string(i)},
                         {"base", i % 2 ? "cube" : "ball"},
                         {"title", "Спрайт " + std::to_string(i)},
                         {"asset", asset}});
  }
  return Json{{"id", "sprites"}, {"title", "Спрайты"}, {"parts", parts}};
}

// 160 parts: the start box, the finish and 158 sprite parts on a grid of a
// 40-row field.
LevelDocument worst_case() {
  LevelDocument doc = LevelData::blank();
  doc.data["height"] = 40;
  Json sprites = sprite_pack();
  doc.data["packs"] = Json::array({Packs::stock()[0], std::move(sprites)});
  doc.data["enabled_packs"] = Json::array({"garage", "sprites"});
  Json stored = doc.to_json();
  for (int i = 0; i < 158; ++i) {
    stored["parts"].push_back(Json{{"id", "p" + std::to_string(i)},
                                   {"type", i % 2 ? "cube" : "ball"},
                                   {"catalog_id", "sprite_" + std::to_string(i % sprite_count)},
                                   {"x", 0.75 + (i % 9) * 1.05},
                                   {"y", 3 + (i / 9) * 1.9},
                                   {"angle", 0},
                                   {"scope", "test"}});
  }
  LevelResult checked = LevelData::validate(stored);
  if (!checked.ok) std::fprintf(stderr, "worst case: %s\n", checked.error.c_str());
  return checked.level;
}

const LevelDocument& level() {
  static const LevelDocument doc = worst_case();
  return doc;
}

std::string temp_folder() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/cranklet-bench-XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void move_parts(benchmark::State& state, Workshop& ws) {
  if (ws.level().parts.size() != LevelData::MAX_PARTS) {
    state.SkipWithError("the worst case did not validate");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    ws.selected = "p80";
    const PartRecord part = *ws._lookup("p80");
    const bool ok = ws._put(ws._moved(part, {i % 2 ? 456.0 : 432.0, 1800.0}));
    if (!ok) state.SkipWithError(ws.status_text.c_str());
    ws.history.clear();  // undo memory is measured on its own
    ++i;
  }
  state.counters["draft_MiB"] =
      double(std::filesystem::file_size(ws.draft_path())) / (1024.0 * 1024.0);
}

void BM_CommittedMoveHeadless(benchmark::State& state) {
  const std::string folder = temp_folder();
  WorkshopServices services;
  services.user_dir = folder;
  Workshop ws(std::move(services));
  ws.start_headless();
  ws.admin_level = level();
  move_parts(state, ws);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CommittedMoveHeadless)->Unit(benchmark::kMillisecond);

void BM_CommittedMoveWithScreen(benchmark::State& state) {
  const std::string folder = temp_folder();
  ui::UiTree tree({1280, 900});
  WorkshopServices services;
  services.user_dir = folder;
  auto* ws = tree.root().add<Workshop>(std::move(services));
  ws->start();
  ws->admin_level = level();
  ws->_refresh();
  tree.update_layout();
  tree.end_frame();
  move_parts(state, *ws);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CommittedMoveWithScreen)->Unit(benchmark::kMillisecond);

// 80 edits, 40 kept in each mode's stack, all holding the same packs once.
void BM_EightySnapshots(benchmark::State& state) {
  const std::string folder = temp_folder();
  for (auto _ : state) {
    state.PauseTiming();
    WorkshopServices services;
    services.user_dir = folder;
    auto ws = std::make_unique<Workshop>(std::move(services));
    ws->start_headless();
    ws->admin_level = level();
    const long before = resident_kib();
    state.ResumeTiming();
    for (int mode = 0; mode < 2; ++mode) {
      ws->_switch_mode(mode == 1);
      if (mode == 1) ws->player_level = level();  // the player's level with the same sprites
      for (int i = 0; i < 40; ++i) ws->_checkpoint();
    }
    state.PauseTiming();
    state.counters["snapshots"] = double(ws->history.size() + ws->player_history.size());
    state.counters["resident_MiB"] = double(resident_kib() - before) / 1024.0;
    // What the stacks hold of the packs: the distinct copies and their text.
    std::set<const Json*> copies;
    double packs_text = 0;
    for (const auto* stack : {&ws->history, &ws->player_history})
      for (const LevelSnapshot& snap : *stack)
        if (copies.insert(snap.packs.get()).second) packs_text += double(json::dump_compact(*snap.packs).size());
    state.counters["packs_copies"] = double(copies.size());
    state.counters["packs_text_MiB"] = packs_text / (1024.0 * 1024.0);
    ws.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EightySnapshots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
