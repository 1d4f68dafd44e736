#pragma once
// The shop's four sections (materials, coatings, rope fibres, tray liquids)
// and the rope fibres' display data. Each section is the table itself, so
// every value has one source.
#include <array>
#include <span>
#include <string_view>

#include "model/boat_liquids.hpp"
#include "model/surface_options.hpp"

namespace cranklet {

struct OfferSection {
  std::string_view id;
  std::span<const SurfaceOption> options;
};

class CatalogOffers {
 public:
  // Rope fibres: never sold, always available. Their names and strengths
  // belong to the part catalog.
  static constexpr std::array<SurfaceOption, 3> FIBERS{{
      {.id = "thread",
       .description = {"Тонкая и слабая. Подходит для лёгких подвесов, её проще перерубить.",
                       "Thin and weak. Suits light loads and is easier to cut.",
                       "İnce ve zayıf. Hafif yükleri asmaya uygun, kesmesi kolay."},
       .color = "#e2b078", .width = 2.1},
      {.id = "cord",
       .description = {"Выдерживает среднюю нагрузку. Чтобы перерубить шнур, нужен более сильный удар.",
                       "Holds a medium load. Takes a harder strike to cut.",
                       "Orta ağırlıkta yükleri taşır. Kesmek için daha sert bir darbe gerekir."},
       .color = "#ae713e", .width = 3.3},
      {.id = "braid",
       .description = {"Самый прочный. Держит тяжёлые подвесы, требует сильного удара топором.",
                       "The strongest fiber. Holds heavy loads and takes a strong axe strike.",
                       "En sağlam lif. Ağır yükleri taşır ve ancak güçlü bir balta darbesiyle kopar."},
       .color = "#78544a", .width = 4.9},
  }};
  static constexpr std::array<std::string_view, 3> FIBER_IDS{"thread", "cord", "braid"};

  // The sections in shop order, each viewing its one table.
  static constexpr std::array<OfferSection, 4> ENTRIES{{
      {"materials", SurfaceOptions::MATERIALS},
      {"modifiers", SurfaceOptions::MODIFIERS},
      {"fibers", FIBERS},
      {"liquids", BoatLiquids::OPTIONS},
  }};

  // The rows of "materials", "modifiers", "fibers" or "liquids" in table
  // order; empty for any other section.
  static std::span<const SurfaceOption> options(std::string_view section);
  // The row of an id in a section, or nullptr.
  static const SurfaceOption* find(std::string_view section, std::string_view id);
};

}  // namespace cranklet
