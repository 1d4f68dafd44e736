/*
 * Turns the names painters use into things they can draw: a relative path into a loaded picture, a
 * region name into its rectangle, a material id into a colour. Joined paths and parsed colours sit
 * in function-local statics, filled on first use and kept for the rest of the run, while the
 * lookups scan their tables in order.
 */
#include "field/art.hpp"

#include <map>

#include "model/surface_options.hpp"
#include "platform/data_root.hpp"

namespace cranklet::field {

// Pictures come from the one data root, as the campaign and the sounds do.
std::string art_path(std::string_view relative) { return data::path(relative); }

gfx::Picture art_picture(Canvas& canvas, std::string_view relative) {
  // The joined paths are kept, so a warm frame builds no strings.
  static std::map<std::string, std::string, std::less<>> paths;
  auto it = paths.find(relative);
  // The transparent std::less<> lets find take the view itself, so a key string is built only on a
  // path's first request.
  if (it == paths.end()) it = paths.emplace(std::string(relative), art_path(relative)).first;
  return canvas.load_picture(it->second);
}

const ArtRegion* find_region(std::span<const ArtRegion> regions, std::string_view name) {
  for (const ArtRegion& r : regions) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

const Color* material_color(std::string_view material) {
  static const auto colors = [] {
    std::array<Color, SurfaceOptions::MATERIALS.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Color::hex(SurfaceOptions::MATERIALS[i].color);
    return out;
  }();
  for (std::size_t i = 0; i < SurfaceOptions::MATERIALS.size(); ++i) {
    // Points into the static array, so the result outlives the call; colors[i] belongs to
    // MATERIALS[i] by index.
    if (SurfaceOptions::MATERIALS[i].id == material) return &colors[i];
  }
  return nullptr;
}

Color material_tint(std::string_view material) {
  static const auto tints = [] {
    std::array<Color, SurfaceOptions::MATERIALS.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Color::hex(SurfaceOptions::MATERIALS[i].tint);
    return out;
  }();
  for (std::size_t i = 0; i < SurfaceOptions::MATERIALS.size(); ++i) {
    if (SurfaceOptions::MATERIALS[i].id == material) return tints[i];
  }
  return gfx::colors::white;
}

}  // namespace cranklet::field
