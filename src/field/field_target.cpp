#include "field/field_target.hpp"

#include <cmath>

namespace cranklet::field {

void FieldTarget::set_size(gfx::Vec2 size) {
  gfx::Vec2 whole{std::round(size.x), std::round(size.y)};
  if (!(whole.x >= 1 && whole.y >= 1)) return;
  if (whole == _size) return;
  // The old picture is released by the next draw, on a canvas known to be
  // alive then; the new one is made there at the new size.
  _size = whole;
  _redraw = true;
}

gfx::Picture FieldTarget::ensure_picture(gfx::Canvas& canvas) {
  if (_picture && _owner == &canvas && _picture.width == int(_size.x) && _picture.height == int(_size.y)) return _picture;
  if (_picture && _owner == &canvas) canvas.release(_picture);
  _picture = canvas.create_target(int(_size.x), int(_size.y));
  _owner = _picture ? &canvas : nullptr;
  _redraw = true;
  return _picture;
}

}  // namespace cranklet::field
