#pragma once
// The tutorial pointer's and the scroll indicator's scenes for a person to
// look at (cranklet-render-scene pointer|camera), one 480 x 920 column each.
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::field {

std::vector<std::string> guide_scene_names();
// Draws the scene between begin_frame and end_frame; false for an unknown name.
bool draw_guide_scene(gfx::Canvas& canvas, std::string_view name);

}  // namespace cranklet::field
