#pragma once
// Parts and layouts for the build-tool tests.
#include <string>
#include <string_view>
#include <vector>

#include "model/catalog.hpp"
#include "model/part_record.hpp"

namespace cranklet::build_testing {

// A placed part at a cell position.
inline PartRecord part(std::string id, std::string_view kind, double x, double y, double angle = 0) {
  return Catalog::entry(id, kind, {x, y}, angle);
}

inline double cell_x(const PartRecord& p) { return json::number_or(p.data, "x", -1); }
inline double cell_y(const PartRecord& p) { return json::number_or(p.data, "y", -1); }
inline double units(double cells) { return cells * Catalog::CELL; }
inline double cells(double units) { return units / Catalog::CELL; }

}  // namespace cranklet::build_testing
