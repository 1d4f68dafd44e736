#pragma once
// The garage look of the guide rails and the material gate. Rails are
// wooden channels along the rail walls of their strips, with a planed wood
// face, an ink border, lit and shaded edges and end-grain caps; the spiral
// adds its floor, direction chevrons and the stop bar. The material gate is
// two brick-red bars round the opening, its hood picture, a faint glass
// curtain and a socket holding a small sample of the material it gives.
#include <array>
#include <span>
#include <string_view>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

struct GuideRailArt {
  static constexpr std::string_view ATLAS = art::GARAGE_PARTS;
  static constexpr Rect WOOD{78, 189, 208, 33};
  static constexpr Color INK = Color::rgb(0x38251d);

  // bounds: the rail's size in field units; the caller's transform places
  // its centre and turn without scale.
  static void draw(Canvas& canvas, const PartRecord& part, Vec2 bounds, Color tint, Color highlight);
  // The wood strip stretched once along upper, down to lower (equally long
  // lines); nothing when upper has no length.
  static void wood_band(Canvas& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower, Color color);
};

struct MaterialGateArt {
  static constexpr std::string_view HOOD = art::MATERIAL_GATE_HOOD;
  static constexpr Color INK = Color::rgb(0x39251b);
  static constexpr Vec2 SAMPLE{0, -23.5f};
  struct Palette {
    std::string_view material;
    Color fill;
    Color dark;
    Color light;
  };
  static constexpr std::array<Palette, 4> COLORS{{
      {"wood", Color::rgb(0xd89a52), Color::rgb(0x7c431e), Color::rgb(0xffe6a1)},
      {"stone", Color::rgb(0x899fbc), Color::rgb(0x455a78), Color::rgb(0xdeecff)},
      {"metal", Color::rgb(0xb2ded8), Color::rgb(0x366e73), Color::rgb(0xf6ffff)},
      {"rubber", Color::rgb(0x874a75), Color::rgb(0x4e2848), Color::rgb(0xefbddb)},
  }};

  static void draw(Canvas& canvas, std::string_view material, Color tint = gfx::colors::white);
  static void draw_sample(Canvas& canvas, std::string_view material, Color tint = gfx::colors::white);
  static Color material_color(std::string_view material);
  // Fill, dark and light: the table's, else derived from the material colour.
  static Palette palette(std::string_view material);
};

}  // namespace cranklet::field
