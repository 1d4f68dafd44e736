#pragma once
// The control tree works in the drawing layer's own types: design units,
// y growing downward.
#include "canvas/canvas.hpp"

namespace cranklet::ui {

using gfx::Color;
using gfx::Font;
using gfx::Rect;
using gfx::StyleBox;
using gfx::Transform;
using gfx::Vec2;

inline constexpr float length_squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace cranklet::ui
