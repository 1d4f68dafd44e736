#pragma once
// Named field scenes for a person to look at (cranklet-render-scene writes
// them as PNG): the painters sheet shows every garage painter in every
// state; its blueprint twin shows the painters that keep their garage look
// on the blueprint sheet. Each draws one 480 x 920 design column.
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::field {

std::vector<std::string> scene_names();

// Draws the scene between begin_frame and end_frame; false for an unknown name.
bool draw_scene(gfx::Canvas& canvas, std::string_view name);

// The sheets without the frame calls, for tests that draw them into a
// canvas of their own.
void draw_painters_sheet(gfx::Canvas& canvas);
void draw_blueprint_sheet(gfx::Canvas& canvas);

}  // namespace cranklet::field
