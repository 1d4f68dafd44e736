/*
 * Turns the constexpr id table into strings once and feeds that list to the gate's own catalog
 * row.
 */
#include "kinds/material_gate_definition.hpp"

namespace cranklet {

const std::vector<std::string>& MaterialGateDefinition::material_ids() {
  // A function-local static, so the list is ready even when another kind's row asks for it first.
  static const std::vector<std::string> ids(MATERIAL_IDS.begin(), MATERIAL_IDS.end());
  return ids;
}

const PartKindSpec& MaterialGateDefinition::catalog_entry() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(KIND);
    r.name = "Ворота смены материала";
    r.group = "machine";
    r.body = "sensor";
    r.size = SIZE;
    r.points = 12;
    r.settings = {choice_setting(std::string(TARGET), "Целевой материал", "Target material", material_ids(),
                                 std::string(DEFAULT_TARGET))};
    return r;
  }();
  return row;
}

}  // namespace cranklet
