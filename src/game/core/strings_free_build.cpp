// The texts of the free build screen, the sandbox, part trials and Opus Magnum, in the column order ru, en, tr,
// with the terms and placeholders kept as in the main table.
#include <array>

#include "game/core/strings.hpp"

namespace cranklet {
namespace {

constexpr std::array<TextRow, 0> kText{{
}};

}  // namespace

const std::span<const TextRow> Strings::FREE_BUILD_TEXT{kText};

}  // namespace cranklet
