#pragma once
// The material gate's kind, setting and catalog row, shared by the catalog
// and the run's gates.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/part_kind_row.hpp"

namespace cranklet {

struct MaterialGateDefinition {
  static constexpr std::string_view KIND = "material_gate";
  static constexpr std::string_view TARGET = "target_material";
  static constexpr std::string_view DEFAULT_TARGET = "stone";
  static constexpr geometry::Vec2 SIZE{64.0, 62.0};
  // Half height of the opening at the nominal size.
  static constexpr double OPENING_HALF_HEIGHT = 22.0;

  // The nine material ids in table order: every material choice list.
  static constexpr std::array<std::string_view, 9> MATERIAL_IDS{
      "wood", "stone", "metal", "rubber", "cork", "glass", "ceramic", "ice", "natural_rubber"};
  // The same list as strings, for choice lists.
  static const std::vector<std::string>& material_ids();
  static const PartKindSpec& catalog_entry();
};

}  // namespace cranklet
