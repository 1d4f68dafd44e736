#pragma once
// Named test scenes: fixed drawings that exercise every kind of call, for a
// person to look at (the render-scene tool writes them as PNG) and for the
// canvas benchmark. Each draws one 480 x 920 design column.
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::gfx {

std::vector<std::string> scene_names();

// Draws the scene between begin_frame and end_frame; false for an unknown name.
bool draw_scene(Canvas& canvas, std::string_view name);

// The busy frame of the benchmark: hundreds of polygons, polylines, textured
// quads and text runs. `phase` moves things so frames differ.
void draw_busy_frame(Canvas& canvas, float phase);

}  // namespace cranklet::gfx
