#pragma once
// The look of each material and coating: small marks that make a rectangle
// read as wood, stone or cork at any size, the strokes that paint oil, sand
// or carpet along a coated edge, and the coating pictures of the icons.
#include <span>
#include <string_view>

#include "field/art.hpp"

namespace cranklet::field {

struct SurfaceArt {
  static constexpr Color INK = Color::rgb(0x493125);
  static constexpr Color OIL_EDGE = Color::rgba(0x285653bd);
  static constexpr Color OIL_COLOR = Color::rgba(0x67dcdad9);
  static constexpr Color OIL_LIGHT = Color::rgba(0xeafff4ed);
  static constexpr Color SAND = Color::rgb(0xc88944);
  static constexpr Color SAND_LIGHT = Color::rgb(0xffe4a1);
  static constexpr Color CARPET = Color::rgb(0x854f78);
  static constexpr Color CARPET_LIGHT = Color::rgb(0xffbad8);

  // The material's marks inside area; nothing for an area narrower than 4
  // or lower than 3, or for a material outside the table.
  static void draw_pattern(Canvas& canvas, const Rect& area, std::string_view material,
                           Color tint = gfx::colors::white);
  // The coating along the open line; nothing for fewer than two points or an
  // unknown coating.
  static void draw_coating(Canvas& canvas, std::span<const Vec2> edge, Color tint = gfx::colors::white,
                           std::string_view coating = "oil");
  // "sand" or "carpet" as a picture filling area, untinted.
  static void draw_modifier_icon(Canvas& canvas, const Rect& area, std::string_view coating);

  // The pattern's stroke width for an area of that height.
  static float stroke_width(float height);
  // How many dots cork gets across an area of that width.
  static int cork_dots(float width);
};

}  // namespace cranklet::field
