#pragma once
// A part definition's own sprite and geometry (a CustomAsset, held under a
// definition's "asset"): the format, the strict decoding of its embedded
// picture, and the validation that turns any outside value into a clean
// asset or one Russian message.
//
// An asset is a JSON object:
//   "png"       standard base64 of a PNG file (limits below)
//   "size"      [width, height] on the field, each 8 to 320 units
//   "collision" {"mode": "box" | "polygon" | "none", "points": [[u, v], ...]}
//   "anchors"   role -> [u, v]
//   "resize"    {"mode", "step", "min", "max", "cap_a", "cap_b"}
// Sprite points [u, v] are fractions of the sprite's width and height from
// its top-left corner.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/png_decode.hpp"

namespace cranklet {

using SpritePoint = std::array<double, 2>;

struct AssetChoice {
  std::string_view id;
  std::string_view name;  // as the sprite editor shows it
};

class PartAsset {
 public:
  static constexpr std::size_t MAX_PNG = 262144;                // decoded bytes
  static constexpr std::size_t MAX_MEDIA = 8 * 1024 * 1024;     // sprite text per catalogue
  static constexpr int MAX_DIMENSION = 2048;                    // pixels a side
  static constexpr std::string_view PNG_HEADER = "89504e470d0a1a0a";
  static constexpr std::array<SpritePoint, 4> FRAME{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  // Longest picture text: four thirds of MAX_PNG rounded up, plus 4.
  static constexpr std::size_t MAX_PNG_TEXT = (MAX_PNG * 4 + 2) / 3 + 4;

  static constexpr std::array<AssetChoice, 4> MODES{{
      {"fixed", "Фиксированный"},
      {"uniform", "Пропорциональный"},
      {"x", "Секциями по ширине"},
      {"y", "Секциями по высоте"},
  }};
  static constexpr std::array<AssetChoice, 7> ROLES{{
      {"pivot", "Ось"},
      {"hook", "Зацеп верёвки"},
      {"snap_a", "Стык A"},
      {"snap_b", "Стык B"},
      {"blade", "Точка удара"},
      {"mount", "Крепёж к щиту"},
      {"outlet", "Выход груза"},
  }};

  // A new asset for a freshly imported picture: the whole sprite as its
  // collision box, no anchors, a fixed size.
  static Json default_for(std::string_view encoded, double width, double height);

  // The decoded picture, or nothing when any limit fails: the text's length,
  // the base64, the decoded length and signature, the IHDR header and its
  // dimensions (all before any decoding of pixels), then the full decode.
  static std::optional<RgbaPicture> image(std::string_view encoded);
  // The same checks from the decoded file bytes on.
  static std::optional<RgbaPicture> image_from_bytes(std::string_view bytes);
  // The file checks that need no pixel decoding: length, signature, IHDR and
  // dimensions 1 to MAX_DIMENSION.
  static bool header_ok(std::string_view bytes);

  // {"ok": true, "asset": cleaned} or the first failing rule's message.
  // can_collide: whether the definition's base takes a collision outline.
  static ValidationResult validate(const Json& raw, bool can_collide);

  // The four corners of the axis-aligned box spanned by two opposite
  // corners: top-left, top-right, bottom-right, bottom-left.
  static std::array<SpritePoint, 4> box_points(SpritePoint first, SpritePoint opposite);
  static Json box_points_json(SpritePoint first, SpritePoint opposite);

  // Convex outline in order, either winding: every turn non-degenerate and
  // of one sign, and no two non-neighbouring edges meeting.
  static bool is_convex_outline(const std::vector<SpritePoint>& points);

  static bool is_role(std::string_view role);
  static bool is_mode(std::string_view mode);
  // "Cargo outlet" for "outlet" in English, else the role's Russian name
  // (the role itself when it is not one).
  static std::string role_label(std::string_view role, std::string_view language);
  static std::string mode_label(std::string_view mode);

  static ValidationResult error(std::string message);
};

}  // namespace cranklet
