// The sprite page's two loaders that read outside input without drawing
// anything: the data URL of a chosen picture and the first asset made from a
// decoded PNG. They stand apart from the page's controls so that the fuzz
// build, which has no screens, runs the same code.
#include <algorithm>
#include <cmath>

#include "model/catalog.hpp"
#include "workshop/asset_editor.hpp"

namespace cranklet {

Json AssetEditor::first_asset(std::string_view kind, std::string_view encoded, int width, int height) {
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  const double catalogue_width = spec ? spec->size.x : MAX_SIDE;
  const double factor = std::min(catalogue_width / width, MAX_SIDE / height);
  // Whole units, as the form's boxes count them.
  const double w = std::clamp(std::round(width * factor), MIN_SIDE, MAX_SIDE);
  const double h = std::clamp(std::round(height * factor), MIN_SIDE, MAX_SIDE);
  Json asset = PartAsset::default_for(encoded, w, h);
  if (!Catalog::supports_collision(kind)) asset["collision"] = Json{{"mode", "none"}, {"points", Json::array()}};
  for (const auto& [rule_kind, rule] : Catalog::resize_rows()) {
    if (rule_kind != kind) continue;
    if (rule.kind == "uniform") asset["resize"]["mode"] = "uniform";
    else if (rule.kind == "strip" || rule.kind == "handle") asset["resize"]["mode"] = "x";
  }
  return asset;
}

std::optional<std::string_view> AssetEditor::data_url_png(std::string_view url) {
  const std::size_t comma = url.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view head = url.substr(0, comma);
  constexpr std::string_view MARK = ";base64";
  if (!head.starts_with("data:") || !head.ends_with(MARK)) return std::nullopt;
  const std::string_view payload = url.substr(comma + 1);
  // The decoded size follows from the length alone: nothing is decoded
  // for a picture that would be too large.
  if (payload.size() > PartAsset::MAX_PNG_TEXT || payload.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!payload.empty() && payload.back() == '=') ++padding;
  if (payload.size() > 1 && payload[payload.size() - 2] == '=') ++padding;
  if (payload.size() / 4 * 3 - padding > MAX_FILE_BYTES) return std::nullopt;
  return payload;
}

}  // namespace cranklet
