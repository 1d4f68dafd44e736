// Sprite and pack costs: decoding a sprite picture outright, validating a
// sprite whose verdict is already known, and reading a catalogue or a pack
// code that carries sprites, as a layout check or an import does.
#include <benchmark/benchmark.h>

#include <string>

#include "model/asset_png_fixture.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"

namespace {

using cranklet::Json;
using cranklet::Packs;
using cranklet::PartAsset;
using cranklet::testing::sprite_text;

// Builds the pack as plain JSON without running it through Packs, so the callers below meet it
// unvalidated. Each part hands its own index to sprite_text, while the 48 by 48 given to
// default_for stays the same for any `side`. With 0 sprites the loop is skipped and parts is still
// an array, not null.
Json sprite_pack(int sprites, int side) {
  Json parts = Json::array();
  for (int i = 0; i < sprites; ++i) {
    parts.push_back(Json{{"id", "s" + std::to_string(i)},
                         {"base", "bumper"},
                         {"title", "Спрайт " + std::to_string(i)},
                         {"asset", PartAsset::default_for(sprite_text(side, i), 48, 48)}});
  }
  return Json{{"id", "sprites"}, {"title", "Спрайты"}, {"parts", parts}};
}

void BM_DecodeSprite(benchmark::State& state) {
  // Made once before the loop, so the timing holds only PartAsset::image; the label reports the
  // length of this text, not of the decoded picture.
  const std::string text = sprite_text(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(PartAsset::image(text));
  state.SetLabel(std::to_string(text.size()) + " chars");
}
BENCHMARK(BM_DecodeSprite)->Arg(64)->Arg(256);

void BM_ValidateKnownSprite(benchmark::State& state) {
  const Json asset = PartAsset::default_for(sprite_text(static_cast<int>(state.range(0)), 2), 48, 48);
  // An untimed first check, so that no timed pass is the first to see this sprite.
  PartAsset::validate(asset, true);
  for (auto _ : state) benchmark::DoNotOptimize(PartAsset::validate(asset, true));
}
BENCHMARK(BM_ValidateKnownSprite)->Arg(64)->Arg(256);

void BM_ValidateCatalogue(benchmark::State& state) {
  // Json::array wraps the single pack in a one-element list, the shape of a catalogue.
  const Json catalogue = Json::array({sprite_pack(static_cast<int>(state.range(0)), 128)});
  for (auto _ : state) benchmark::DoNotOptimize(Packs::validate(catalogue));
}
// The run with 0 gives the cost of a pack without parts, to set against the run with 30.
BENCHMARK(BM_ValidateCatalogue)->Arg(0)->Arg(30);

void BM_DecodePackCode(benchmark::State& state) {
  const std::string code = Packs::encode(sprite_pack(30, 128));
  for (auto _ : state) benchmark::DoNotOptimize(Packs::decode(code));
  state.SetLabel(std::to_string(code.size()) + " chars");
}
BENCHMARK(BM_DecodePackCode);

}  // namespace
