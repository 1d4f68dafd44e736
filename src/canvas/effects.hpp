#pragma once
// The looks that other engines give to canvas shaders, made here without a
// shader stage: the blueprint sheet behind the field, the blueprint desk
// backdrop of the course pages. Their grain is a procedural texture made once
// per canvas; the lines are ordinary strokes. (The circular avatar mask is
// Canvas::draw_picture_circle, the grey look of disabled icons
// Canvas::greyscale.)
#include "canvas/canvas.hpp"

namespace cranklet::gfx {

// The inputs of the sheet, in field units.
struct BlueprintSheet {
  float cell = 48;
  Vec2 window_size{480, 768};  // the field window the picture shows (always the standard one)
  Vec2 sheet_size{480, 768};   // the field's extent
  bool show_grid = true;
  float scroll_y = 0;          // the camera's scroll offset
};

inline constexpr Color kBlueprintSheet = Color::rgb(0x1c3552);
inline constexpr Color kBlueprintMargin = Color::rgb(0x142538);
inline constexpr Color kBlueprintGrid = Color::rgba(0xdbe8f51f);

// The sheet over dest, the rectangle of the picture that shows the field
// window: field x 0..window_size.x across dest, field y scroll_y.. down it.
// The sheet covers the field's extent; beyond it a darker margin shows. The
// grid's lines lie on the field's cell boundaries, so they stay fixed to the
// field as it scrolls.
void draw_blueprint_sheet(Canvas& canvas, const Rect& dest, const BlueprintSheet& sheet);

// The blueprint desk behind a course page: paper of the area's size with a
// fine grid, a heavier line every four cells and a darkened rim.
void draw_blueprint_backdrop(Canvas& canvas, const Rect& area);

// The paper grain: a tileable square of faint light and dark speckle.
Image blueprint_grain(int size);

}  // namespace cranklet::gfx
