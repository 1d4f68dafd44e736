#pragma once
// The widget kit sheets for a person to look at (cranklet-render-scene kit
// OUT.png --lang ru|en|tr): every part, surface and rail icon, pictogram,
// the coin and the badge, the menu icons, the avatar, every button state in
// the palette's colours and texts shrinking to their floor, over the
// workbench picture ("kit") or the blueprint backdrop ("kit-blueprint").
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::field {

std::vector<std::string> kit_scene_names();

// Draws the scene between begin_frame and end_frame; false for an unknown name.
bool draw_kit_scene(gfx::Canvas& canvas, std::string_view name, std::string_view language = "en");

// The sheet without the frame calls, into a 480 x 920 column.
void draw_kit_sheet(gfx::Canvas& canvas, std::string_view language, bool blueprint);

}  // namespace cranklet::field
