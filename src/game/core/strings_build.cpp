// The texts of the build tools (picker, run console, radial menu), in the column order ru, en, tr,
// with the terms and placeholders kept as in the main table.
#include <array>

#include "game/core/strings.hpp"

namespace cranklet {
namespace {

constexpr std::array<TextRow, 0> kText{{
}};

}  // namespace

const std::span<const TextRow> Strings::BUILD_TEXT{kText};

}  // namespace cranklet
