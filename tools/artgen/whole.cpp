// Whole pictures: one sprite fills the file, with no packing and no gutter.
// Large ones are painted at a fraction of their size and stored so, naming
// the size they are shown at; the drawing enlarges them with its linear
// filtering.
#include <algorithm>

#include "atlas.hpp"

namespace cranklet::artgen {

Painted paint_whole(const Picture& picture) {
  Painted out;
  out.regions = picture.marks;
  if (picture.sprites.empty()) return out;
  const Sprite& sprite = picture.sprites.front();
  const int r = std::max(1, picture.reduce);
  const int sw = (sprite.width + r - 1) / r, sh = (sprite.height + r - 1) / r;
  Surface small(sw, sh);
  Pen pen(small, 0, 0, sw, sh, sprite.scale / r);
  sprite.paint(pen);
  out.shown_width = sprite.width;
  out.shown_height = sprite.height;
  // The file keeps the painted pixels and names the size it is shown at:
  // the enlargement is left to the drawing, which filters the same way, and
  // the file holds a quarter of the pixels.
  out.image = small.image();
  return out;
}

}  // namespace cranklet::artgen
