#pragma once
// A rope's hooks and its three points before any run, for the level checks,
// the board and the build screens. The run's rope solver hooks its ropes the
// same way.
#include <array>
#include <functional>
#include <string_view>

#include "model/part_record.hpp"
#include "platform/geometry.hpp"

namespace cranklet {

struct RopePreview {
  // Finds a part by id; nullptr when there is none.
  using PartLookup = std::function<const PartRecord*(std::string_view id)>;

  // The hook offset in the end part's body frame for the rope's key
  // ("hook_from" or "hook_to"): the stored [x, y], else the end part's
  // "hook" anchor, else its kind's default hook; (0, 0) without an end part.
  static geometry::Vec2 local_hook(const PartRecord& rope, std::string_view key, const PartRecord* end);
  // The end part's body position plus the local hook turned by its angle.
  static geometry::Vec2 world_hook(const PartRecord& rope, std::string_view key, const PartRecord& end);
  // [start, middle, end]: from the "attach_from" part's hook (or the rope's
  // own hook anchor when it has none) to the "attach" part's hook (or the
  // start when that part is missing), sagging by the rope's "length".
  static std::array<geometry::Vec2, 3> preview(const PartRecord& rope, const PartLookup& parts);
};

}  // namespace cranklet
