// The texts of the build tools (picker, run console, radial menu), in the column order ru, en, tr,
// with the terms and placeholders kept as in the main table.
#include <array>

#include "game/core/strings.hpp"

namespace cranklet {
namespace {

constexpr std::array<TextRow, 11> kText{{
    {"rails", {"Желоба", "Rails", "Oluklar"}},
    {"cargo", {"Фигуры", "Cargo", "Şekiller"}},
    {"motion", {"Механика", "Motion", "Mekanik"}},
    {"gates", {"Врата", "Gates", "Kapılar"}},
    {"devices", {"Устройства", "Devices", "Cihazlar"}},
    {"field", {"Поле", "Field", "Saha"}},
    {"pick_group", {"Выбери категорию", "Pick a category", "Kategori seç"}},
    {"pick_part", {"Выбери деталь", "Pick a part", "Parça seç"}},
    {"no_parts", {"Нет доступных деталей", "No parts available", "Kullanılabilir parça yok"}},
    {"locked_part", {"Эта деталь закреплена.", "This part is fixed in place.", "Bu parça sabit."}},
    {"diameter", {"Диаметр", "Diameter", "Çap"}},
}};

}  // namespace

const std::span<const TextRow> Strings::BUILD_TEXT{kText};

}  // namespace cranklet
