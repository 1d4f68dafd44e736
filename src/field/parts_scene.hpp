#pragma once
// The parts sheet: every part kind as the board draws it, in one theme,
// with ghosts, selection, padlocks, coatings, handles, a custom sprite and
// a short run, on one 480 x 920 design column.
#include <string_view>

#include "canvas/canvas.hpp"

namespace cranklet::field {

void draw_parts_sheet(gfx::Canvas& canvas, std::string_view theme);

}  // namespace cranklet::field
