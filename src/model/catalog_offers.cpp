/*
 * Both look-ups scan constexpr tables, so the spans and row pointers they return stay valid for
 * the whole run.
 */
#include "model/catalog_offers.hpp"

namespace cranklet {

std::span<const SurfaceOption> CatalogOffers::options(std::string_view section) {
  for (const auto& entry : ENTRIES)
    if (entry.id == section) return entry.options;
  return {};
}

const SurfaceOption* CatalogOffers::find(std::string_view section, std::string_view id) {
  for (const auto& row : options(section))
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace cranklet
