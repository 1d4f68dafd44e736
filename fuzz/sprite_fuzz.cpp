// Sprite pictures from outside through the sprite page's loaders: the
// browser's data URL and the base64 text of a chosen file. Any input gives
// either a loaded draft whose picture passes the asset checks, or a note and
// an unchanged draft; a picture the loader takes never decodes past the
// size limits, and what "Применить" hands on always validates.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/catalog.hpp"
#include "model/part_asset.hpp"
#include "ui/tree.hpp"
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

  cranklet::ui::UiTree tree({900, 700});
  auto* editor = tree.root().add<AssetEditor>();
  editor->show_asset(std::string(base), Json::object());
  tree.update_layout();
  if (as_url) {
    const auto png = AssetEditor::data_url_png(input);
    if (png) require(png->size() <= PartAsset::MAX_PNG_TEXT, "a data URL too long was taken");
    editor->load_data_url(input);
    if (!png) require(editor->draft.empty(), "a refused data URL changed the draft");
  } else {
    editor->_load_png(input);
  }
  if (!editor->draft.empty()) {
    const std::string& png = editor->draft["png"].get_ref<const std::string&>();
    require(PartAsset::image(png).has_value(), "a loaded picture does not pass the checks");
    int heard = 0;
    editor->updated.connect([&heard](const Json& asset) {
      ++heard;
      require(PartAsset::validate(asset, true).ok || PartAsset::validate(asset, false).ok,
              "an applied asset does not validate");
    });
    editor->apply();
    require(heard == 1, "a first picture with its default geometry was not handed on");
  }
  tree.end_frame();
  return 0;
}
