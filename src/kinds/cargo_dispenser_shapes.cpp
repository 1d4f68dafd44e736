/*
 * Both functions build their table on first use and then return the same object; the material
 * choices are taken from the material gate's list, so the two kinds offer the same ids.
 */
#include "kinds/cargo_dispenser_shapes.hpp"

#include "kinds/material_gate_definition.hpp"

namespace cranklet {

const PartKindSpec& CargoDispenserShapes::catalog_entry() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(KIND);
    r.name = "Выпускатель груза";
    r.group = "machine";
    r.body = "fixed";
    r.size = SIZE;
    r.points = 16;
    r.unlock_after_level = 17;
    r.electrical = true;
    r.surface_modifier = false;
    r.settings = {
        choice_setting("form", "Форма груза", "Cargo shape", {"ball", "cube", "star"}, "ball"),
        choice_setting("material", "Материал груза", "Cargo material",
                       MaterialGateDefinition::material_ids(), "wood"),
    };
    return r;
  }();
  return row;
}

const std::vector<Polygon>& CargoDispenserShapes::housing_shapes() {
  // Kept as separate pieces because the outline with its chute is concave. The walls' inner faces
  // at x = -16.5 and 15.5 leave a channel 32 wide.
  static const std::vector<Polygon> shapes = {
      {{-22, -27}, {21, -27}, {21, 9.5}, {-22, 9.5}},
      {{-32, -9}, {32, -9}, {32, 3}, {-32, 3}},
      {{-22, 9.5}, {-16.5, 9.5}, {-16.5, 25}, {-18, 25}},
      {{15.5, 9.5}, {21, 9.5}, {17, 25}, {15.5, 25}},
  };
  return shapes;
}

}  // namespace cranklet
