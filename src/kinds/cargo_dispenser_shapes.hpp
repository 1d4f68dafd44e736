#pragma once
// The cargo dispenser's catalog row and housing geometry: one source for the
// catalog, the overlap test and the run's body.
#include <string_view>
#include <vector>

#include "kinds/collision_shape.hpp"
#include "kinds/part_kind_row.hpp"

namespace cranklet {

struct CargoDispenserShapes {
  static constexpr std::string_view KIND = "cargo_dispenser";
  static constexpr geometry::Vec2 SIZE{64.0, 54.0};

  // The kind's row of the part catalog.
  static const PartKindSpec& catalog_entry();
  // The housing as four convex polygons (body, flange, left and right chute
  // wall) in part space, for a dispenser at scale 100.
  static const std::vector<Polygon>& housing_shapes();
};

}  // namespace cranklet
