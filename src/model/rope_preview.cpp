/*
 * Places a rope's two ends on the field and has RopeGeometry span them. preview() looks up the end
 * parts by id, world_hook() adds each part's body position and angle, and local_hook() picks the
 * hook within the part.
 */
#include "model/rope_preview.hpp"

#include "model/catalog.hpp"
#include "kinds/rope_geometry.hpp"

namespace cranklet {

using geometry::Vec2;

Vec2 RopePreview::local_hook(const PartRecord& rope, std::string_view key, const PartRecord* end) {
  if (!end) return {};
  // A stored pair with a non-number falls through to the anchor, just as a missing one does.
  if (const Json* stored = json::find(rope.data, key); stored && stored->is_array() && stored->size() == 2) {
    auto x = json::as_number((*stored)[0]), y = json::as_number((*stored)[1]);
    if (x && y) return {*x, *y};
  }
  const Vec2 fallback =
      RopeGeometry::default_hook(end->kind(), Catalog::footprint(*end).x, Catalog::visual_scale(*end));
  return Catalog::anchor(*end, "hook", fallback);
}

Vec2 RopePreview::world_hook(const PartRecord& rope, std::string_view key, const PartRecord& end) {
  return Catalog::body_position(end) + local_hook(rope, key, &end).rotated(Catalog::angle_radians(end));
}

std::array<Vec2, 3> RopePreview::preview(const PartRecord& rope, const PartLookup& parts) {
  auto find = [&](std::string_view key) -> const PartRecord* {
    const Json* id = json::find(rope.data, key);
    // Calling an empty std::function would throw, so the lookup itself is tested first.
    if (!id || !id->is_string() || !parts) return nullptr;
    return parts(id->get_ref<const std::string&>());
  };
  const PartRecord* source = find("attach_from");
  const PartRecord* target = find("attach");
  const Vec2 start = source ? world_hook(rope, "hook_from", *source) : Catalog::world_anchor(rope, "hook");
  const Vec2 end = target ? world_hook(rope, "hook_to", *target) : start;
  // Without a stored length the rope is taut: ends 30 and 40 units apart in x and y give 50.
  const double length = json::number_or(rope.data, "length", (end - start).length());
  return RopeGeometry::span(start, end, length);
}

}  // namespace cranklet
