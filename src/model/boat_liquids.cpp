#include "model/boat_liquids.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet {

const SurfaceOption& BoatLiquids::spec(std::string_view id) {
  for (const auto& row : OPTIONS)
    if (row.id == id) return row;
  return OPTIONS[0];
}

std::string BoatLiquids::name_for(std::string_view id, std::string_view language) {
  return SurfaceOptions::option_name(spec(id), language);
}

double BoatLiquids::draft_offset(double hull_mass, double density) {
  const double offset = (hull_mass / density - 1.0) * 4.5;
  // Infinite ratios clamp like large ones; only a NaN has no side to go to.
  if (std::isnan(offset)) return 0.0;
  return std::clamp(offset, -4.0, 8.0);
}

}  // namespace cranklet
