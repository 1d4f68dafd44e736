#pragma once
// The brackets that hold wall-hung parts to the field: which kinds get
// them, how many and where, drawn in a bracket style (atlas sprites with a
// drop shadow in the garage, or a theme's own painter through the hook).
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

struct MountStyle {
  std::string_view atlas;
  std::span<const ArtRegion> regions;
  Color shadow;
  Vec2 shadow_offset;
  Color rail_edge;
  // Draws one bracket instead of the atlas: (canvas, bracket kind, centre,
  // angle, size).
  std::function<void(Canvas&, std::string_view, Vec2, float, Vec2)> paint;
};

struct BoardMounts {
  static constexpr std::string_view GARAGE_ATLAS = art::GARAGE_MOUNTS;
  static const MountStyle GARAGE;
  // Theme id -> style; only "garage" so far.
  static const std::map<std::string, MountStyle, std::less<>> THEMES;

  static const MountStyle& for_theme(std::string_view key);
  static bool attached(std::string_view kind);
  // The brackets of one placed part, in the field frame.
  static void draw_mount(Canvas& canvas, const PartRecord& part, const MountStyle& style);
  static void _sprite(Canvas& canvas, const MountStyle& style, std::string_view kind, Vec2 at, float angle, Vec2 size);
};

}  // namespace cranklet::field
