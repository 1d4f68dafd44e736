// Sprite pictures from outside through the sprite page's loaders: the
// browser's data URL and the base64 text of a chosen file. Any input is either
// refused or gives a picture that passes the asset checks; a data URL the
// loader takes never decodes past the size limits, and the first asset made
// from a taken picture always validates.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/part_asset.hpp"
#include "workshop/asset_editor.hpp"

namespace {

using cranklet::AssetEditor;
using cranklet::Json;
using cranklet::PartAsset;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "sprite_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the base and the loader; the rest is the input.
  const std::string_view base = size > 0 && (data[0] & 1) ? "fan" : "ramp";
  const bool as_url = size > 0 && (data[0] & 2);
  const std::string_view input = size > 0 ? text.substr(1) : text;

  std::string_view encoded = input;
  if (as_url) {
    const std::optional<std::string_view> png = AssetEditor::data_url_png(input);
    if (!png) return 0;
    require(png->size() <= PartAsset::MAX_PNG_TEXT, "a data URL too long was taken");
    encoded = *png;
  }
  const auto image = PartAsset::image(encoded);
  if (!image) return 0;
  const Json asset = AssetEditor::first_asset(base, encoded, image->width, image->height);
  require(PartAsset::validate(asset, true).ok || PartAsset::validate(asset, false).ok,
          "the first asset of a taken picture does not validate");
  return 0;
}
