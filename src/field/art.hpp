#pragma once
// What every garage painter shares: field points as canvas points, the
// packaged pictures by their path under the source root, region lookup in
// the generated tables, and the material colours of the surface table.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "canvas/canvas.hpp"
#include "field/art_regions.hpp"
#include "platform/geometry.hpp"

namespace cranklet::field {

using gfx::Canvas;
using gfx::Color;
using gfx::Rect;
using gfx::Vec2;

inline Vec2 to_gfx(geometry::Vec2 v) { return {float(v.x), float(v.y)}; }

// A packaged file ("art/….png") under the source root the build was made
// from, or the web page's packaged copy of it.
std::string art_path(std::string_view relative);

// The picture of a packaged file, loaded once per canvas (the canvas caches
// by path and reports a missing file once).
gfx::Picture art_picture(Canvas& canvas, std::string_view relative);

// The region of that name, or nullptr.
const ArtRegion* find_region(std::span<const ArtRegion> regions, std::string_view name);

// The colour of a material of the surface table; nothing for any other id
// ("any", or a name a hand-made file made up).
const Color* material_color(std::string_view material);
// The tint a material gives a part's picture; white (no change) for any id
// outside the table.
Color material_tint(std::string_view material);

// A fixed-capacity list of points, so painters build outlines without
// allocating.
template <std::size_t N>
struct Points {
  std::array<Vec2, N> items{};
  std::size_t count = 0;

  void push(Vec2 p) {
    if (count < N) items[count++] = p;
  }
  std::span<const Vec2> span() const { return {items.data(), count}; }
  std::span<Vec2> span() { return {items.data(), count}; }
  std::size_t size() const { return count; }
  Vec2 operator[](std::size_t i) const { return items[i]; }
};

}  // namespace cranklet::field
