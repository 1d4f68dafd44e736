// An incoming pack on its way to the review: the pack code read and compared
// with the current pack, and the merge of every change the review offers.
// The packs carry sprites, as traded packs do: the code is about 2.5 MB.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "model/asset_png_fixture.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"
#include "workshop/pack_diff.hpp"

namespace {

using cranklet::Json;
using cranklet::PackDiff;
using cranklet::Packs;
using cranklet::PartAsset;
using cranklet::testing::sprite_text;

constexpr int SPRITES = 30;
constexpr int SIDE = 128;

// Every other sprite redrawn with `seed`, the rest shared with seed 0.
Json sprite_pack(int seed, int extra) {
  Json parts = Json::array();
  for (int i = 0; i < SPRITES + extra; ++i) {
    const int picture = i % 2 == 0 ? i : i + 1000 * seed;
    parts.push_back(Json{{"id", "s" + std::to_string(i)},
                         {"base", "bumper"},
                         {"title", "Спрайт " + std::to_string(i)},
                         {"asset", PartAsset::default_for(sprite_text(SIDE, picture), 48, 48)}});
  }
  return Packs::validate_pack(Json{{"id", "sprites"}, {"title", "Спрайты"}, {"parts", parts}}).value;
}

void BM_CodeToReview(benchmark::State& state) {
  const Json current = sprite_pack(0, 0);
  const std::string code = Packs::encode(sprite_pack(1, 4));
  if (!Packs::decode(code).ok) state.SkipWithError("the pack code does not read");
  for (auto _ : state) {
    const auto decoded = Packs::decode(code);
    benchmark::DoNotOptimize(PackDiff::compare(current, decoded.value));
  }
  state.SetLabel(std::to_string(code.size()) + " chars");
}
BENCHMARK(BM_CodeToReview)->Unit(benchmark::kMillisecond);

void BM_MergeEveryChange(benchmark::State& state) {
  const Json current = sprite_pack(0, 0);
  const Json incoming = sprite_pack(1, 4);
  std::map<std::string, bool> selected;
  for (const auto& row : PackDiff::compare(current, incoming)) selected[row.id] = true;
  for (auto _ : state) benchmark::DoNotOptimize(PackDiff::merge(current, incoming, selected, true));
  state.SetLabel(std::to_string(selected.size()) + " changes");
}
BENCHMARK(BM_MergeEveryChange)->Unit(benchmark::kMillisecond);

}  // namespace
