// The pack page's two heavy moments: a pasted pack code of about 2.2 MB
// through the page's receiver to the review laid out on screen, and one
// pack commit into a draft whose catalogue holds the whole sprite budget
// (the level checked, the library merged and written, the draft written).
#include <benchmark/benchmark.h>

#include <string>

#include "model/asset_png_fixture.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"
#include "platform/temp_dir.hpp"
#include "ui/tree.hpp"
#include "workshop/pack_editor.hpp"
#include "workshop/pack_review.hpp"
#include "workshop/workshop.hpp"

namespace {

using cranklet::Json;
using cranklet::PackEditor;
using cranklet::Packs;
using cranklet::PartAsset;
using cranklet::testing::sprite_text;

constexpr int SIDE = 128;

// Sprites of `seed` until the sprite text would pass `budget` characters.
Json sprite_pack(const std::string& id, int seed, std::size_t budget, int most = 200) {
  Json parts = Json::array();
  std::size_t used = 0;
  // Two limits end the loop: the count `most`, or the first picture that would not fit the budget.
  for (int i = 0; i < most; ++i) {
    // Seed 0 asks for pictures 0, 1, 2 and on, seed 1 for 1000, 1001, 1002. With at most 200 per
    // pack the two ranges do not meet.
    const std::string picture = sprite_text(SIDE, i + 1000 * seed);
    // Tested before the picture is added, so `used` stays within the budget and a picture that
    // lands exactly on it is kept. With pictures of 70,000 characters and a budget of 2,100,000,
    // 30 fit and the 31st ends the loop.
    if (used + picture.size() > budget) break;
    used += picture.size();
    parts.push_back(Json{{"id", id + "_" + std::to_string(i)},
                         {"base", "bumper"},
                         {"title", "Спрайт " + std::to_string(i)},
                         {"asset", PartAsset::default_for(picture, 48, 48)}});
  }
  return Packs::validate_pack(Json{{"id", id}, {"title", "Спрайты"}, {"parts", parts}}).value;
}

void BM_PackCodeToReviewShown(benchmark::State& state) {
  Json current = sprite_pack("sprites", 0, 2'100'000);
  // Shares the pack id with `current`, and so the part ids built from it: sprites_0 is in both,
  // drawn from picture 0 in one and 1000 in the other.
  Json incoming = sprite_pack("sprites", 1, 2'200'000);
  const std::string code = Packs::encode(incoming);
  Json catalogue = Packs::stock();
  catalogue.push_back(current);
  cranklet::ui::UiTree tree({1280, 860});
  auto* editor = tree.root().add<PackEditor>();
  // The callback ignores its arguments and returns an empty string, so it adds no writing to this
  // measure.
  editor->show_packs(catalogue, Json::array({"garage"}), [](const Json&, const Json&) { return std::string(); });
  // The page is laid out once before the loop, which keeps its first layout out of the timing.
  tree.update_layout();
  tree.end_frame();
  std::size_t changes = 0;
  for (auto _ : state) {
    // An empty answer means the code was read; other text is an error.
    if (!editor->load_code(code).empty()) state.SkipWithError("the pack code does not read");
    tree.end_frame();
    tree.update_layout();
    if (!editor->review->is_open()) state.SkipWithError("the review did not open");
    // Closing the review is not timed, but each pass needs it: a review left open would satisfy
    // the is_open check of the next pass by itself. The changes are counted before the dismissal.
    state.PauseTiming();
    changes = editor->review->changes.size();
    editor->review->dismiss();
    tree.end_frame();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(code.size()) + " chars, " + std::to_string(changes) +
                 " changes");
}
BENCHMARK(BM_PackCodeToReviewShown)->Unit(benchmark::kMillisecond);

void BM_PackCommitWithFullSpriteBudget(benchmark::State& state) {
  // Declared before the workshop that uses the folder, so it is destroyed after it.
  cranklet::testing::TempDir dir;
  cranklet::WorkshopServices services;
  services.user_dir = dir.path();
  cranklet::Workshop ws(std::move(services));
  ws.start_headless();
  Json packs = Packs::stock();
  packs.push_back(sprite_pack("sprites", 0, PartAsset::MAX_MEDIA));
  std::size_t media = 0;
  // Index 1 is the sprite pack only as long as Packs::stock() returns exactly one pack; the title
  // change and the label below rely on the same.
  for (const Json& d : packs[1]["parts"]) media += d["asset"]["png"].get<std::string>().size();
  if (!ws._commit_packs(packs, Json::array({"garage"})).empty()) state.SkipWithError("the first commit failed");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new title each round, "Спрайты 1", then "Спрайты 2", so no commit repeats the catalogue of
    // the one before.
    packs[1]["title"] = "Спрайты " + std::to_string(++round);
    state.ResumeTiming();
    const std::string answer = ws._commit_packs(packs, Json::array({"garage"}));
    if (!answer.empty()) state.SkipWithError(answer.c_str());
  }
  state.SetLabel(std::to_string(media) + " sprite chars in " + std::to_string(packs[1]["parts"].size()) +
                 " definitions");
}
BENCHMARK(BM_PackCommitWithFullSpriteBudget)->Unit(benchmark::kMillisecond);

}  // namespace
