#pragma once
// The liquids that can fill a sailboat's tray and how deep a hull sits in
// them.
#include <array>
#include <string>
#include <string_view>

#include "model/surface_options.hpp"

namespace cranklet {

class BoatLiquids {
 public:
  static constexpr std::string_view DEFAULT = "water";
  static constexpr std::array<std::string_view, 4> IDS{"water", "brine", "syrup", "oil"};

  static constexpr std::array<SurfaceOption, 4> OPTIONS{{
      {.id = "water", .name = "Вода", .name_en = "Water", .name_tr = "Su",
       .description = {"Обычная осадка и лёгкий ход.", "Standard draft and low drag.",
                       "Tekne normal derinlikte yüzer ve rahat ilerler."},
       .unlock_after_level = 0, .density = 1.0, .viscosity = 1.0,
       .fill = "#69a8a7", .shade = "#3f848a", .surface = "#b7e3cd"},
      {.id = "brine", .name = "Солёная вода", .name_en = "Salt water", .name_tr = "Tuzlu su",
       .description = {"Плотнее воды. Корпус держится выше, а ход меняется мало.",
                       "Denser than water. The hull rides higher with little change in drag.",
                       "Sudan daha yoğun. Gövde daha az batar, akış direnci pek değişmez."},
       .unlock_after_level = 17, .price = 50, .density = 1.32, .viscosity = 1.12,
       .fill = "#6ca9bf", .shade = "#3e7c9c", .surface = "#ddf2ff"},
      {.id = "syrup", .name = "Сироп", .name_en = "Syrup", .name_tr = "Şurup",
       .description = {"Плотный и вязкий. Корпус держится выше и быстрее теряет скорость.",
                       "Dense and viscous. The hull rides higher and loses speed faster.",
                       "Yoğun ve koyu. Gövde daha az batar ama daha çabuk yavaşlar."},
       .unlock_after_level = 18, .price = 75, .density = 1.6, .viscosity = 2.65,
       .fill = "#d48c47", .shade = "#9d582c", .surface = "#ffe0a0"},
      {.id = "oil", .name = "Масло", .name_en = "Oil", .name_tr = "Yağ",
       .description = {"Корпус сидит глубже, чем в воде, и медленнее скользит.",
                       "The hull rides lower than in water and glides more slowly.",
                       "Gövde suya göre daha çok batar ve daha yavaş ilerler."},
       .unlock_after_level = 40, .price = 60, .density = 0.88, .viscosity = 1.72,
       .fill = "#d3ae46", .shade = "#a07830", .surface = "#fff2a5"},
  }};

  // The liquid's row; water's row for an id outside the table.
  static const SurfaceOption& spec(std::string_view id);
  // The liquid's name in the language, from the same row (water's for an
  // unknown id).
  static std::string name_for(std::string_view id, std::string_view language);
  // How many units lower than its waterline a hull sits (negative: higher):
  // (hull_mass / density - 1) * 4.5, held within -4 .. 8. A hull as dense as
  // its liquid sits at the waterline. A ratio that is not a number (0 / 0,
  // NaN input) gives 0; a liquid density of 0 under a positive mass gives the
  // deepest offset, 8.
  static double draft_offset(double hull_mass, double density);
};

}  // namespace cranklet
