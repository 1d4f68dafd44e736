// The texts of the lesson build screen, in the column order ru, en, tr,
// with the terms and placeholders kept as in the main table.
#include <array>

#include "game/core/strings.hpp"

namespace cranklet {
namespace {

constexpr std::array<TextRow, 0> kText{{
}};

}  // namespace

const std::span<const TextRow> Strings::LESSON_TEXT{kText};

}  // namespace cranklet
