#pragma once
// The size of a packaged PNG from its header, for layouts made before any
// canvas has the picture: the size it is laid out at, which is the canvas's
// picture size (platform/picture_header.hpp); zero when the file is missing
// or is no PNG.
#include <string_view>

#include "ui/geometry.hpp"

namespace cranklet {

ui::Vec2 packaged_png_size(std::string_view relative);

}  // namespace cranklet
