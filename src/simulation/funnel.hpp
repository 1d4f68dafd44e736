#pragma once
// The finish funnel and the start box as geometry: where the traveller
// leaves the box, where the funnel's lip lies and which cargo it takes.
// Stateless; shared by the run and the funnel painters.
#include <optional>
#include <string_view>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "kinds/collision_shape.hpp"

namespace cranklet {

struct Funnel {
  static constexpr double CAPTURE_SECONDS = 0.28;
  static constexpr Rect FINISH_ART{{-34.0, -60.0}, {68.0, 64.0}};
  static constexpr Rect START_BOX_ART{{-29.0, -21.0}, {58.0, 42.0}};
  static constexpr double LIP_Y = -12.8;
  static constexpr double HALF_OPENING = 27.0;
  static constexpr geometry::Vec2 INLET_EXIT{0.0, 17.0};

  // Rotation = the part's angle, origin = its position.
  static physics::Transform basis(const PartRecord& part);
  // In funnel space: x = half the opening's width, y = the lip line.
  static geometry::Vec2 mouth(const PartRecord& part);
  // The start box's outlet in part space.
  static geometry::Vec2 outlet(const PartRecord& part);
  // The outlet in world space: where the traveller starts.
  static geometry::Vec2 spawn_point(const PartRecord& part);
  // The funnel's "form" and "material" settings let this cargo in.
  static bool accepts(const PartRecord& part, std::string_view shape, std::string_view material);
  // A downward crossing of the lip (both points in funnel space) close
  // enough to the axis for a body of that radius: the point on the lip.
  static std::optional<geometry::Vec2> crossing(geometry::Vec2 before, geometry::Vec2 after,
                                                geometry::Vec2 opening, double radius);
};

}  // namespace cranklet
