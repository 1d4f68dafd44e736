#pragma once
// The pixel size of a packaged PNG from its header, for layouts made before
// any canvas has the picture; zero when the file is missing or is no PNG.
#include <string_view>

#include "ui/geometry.hpp"

namespace cranklet {

ui::Vec2 packaged_png_size(std::string_view relative);

}  // namespace cranklet
