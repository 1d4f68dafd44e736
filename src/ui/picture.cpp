/*
 * Works out where a picture lands in a box and draws it there. Drawing resolves the source through
 * the canvas, shows or hides the fallback child by the result, and passes the picture's size to
 * the placement function, which returns the pixels to sample and the rectangle to fill.
 */
#include "ui/picture.hpp"

#include <algorithm>

#include "canvas/canvas.hpp"

namespace cranklet::ui {

PicturePlacement place_picture(Vec2 picture_size, std::optional<Rect> region, Vec2 box_size, bool covered) {
  const Rect whole{0, 0, picture_size.x, picture_size.y};
  const Rect source = region ? region->intersection(whole) : whole;
  // Written as a negated test so that a NaN box size also ends here, before the divisions below.
  if (source.empty() || !(box_size.x > 0 && box_size.y > 0)) return {};
  const float sx = box_size.x / source.w, sy = box_size.y / source.h;
  if (!covered) {
    // The smaller scale fits both sides: a 200 by 100 picture in a 100 by 100 box gets k = 0.5 and
    // lands at (0, 25) as 100 by 50.
    const float k = std::min(sx, sy);
    const Vec2 size{source.w * k, source.h * k};
    return {source, {(box_size.x - size.x) / 2, (box_size.y - size.y) / 2, size.x, size.y}};
  }
  // Covering: the box is filled and the overflow of the source is cut away
  // evenly on both sides.
  const float k = std::max(sx, sy);
  // Covering with that same picture gives k = 1, so 100 by 100 source pixels show, starting at x =
  // 50.
  const Vec2 shown{box_size.x / k, box_size.y / k};
  const Rect cropped{source.x + (source.w - shown.x) / 2, source.y + (source.h - shown.y) / 2, shown.x, shown.y};
  return {cropped, {0, 0, box_size.x, box_size.y}};
}

PictureRect::PictureRect() { mouse_filter = MouseFilter::ignore; }

PictureRect::PictureRect(PictureSource s, bool cover) : source(std::move(s)), covered(cover) {
  mouse_filter = MouseFilter::ignore;
}

gfx::Picture PictureRect::resolve(gfx::Canvas& canvas) const {
  if (source.picture) return source.picture;
  if (!source.path.empty()) return canvas.load_picture(source.path);
  if (!source.sprite.empty()) return canvas.load_sprite(source.sprite);
  return {};
}

void PictureRect::draw(gfx::Canvas& canvas) {
  const Rect box{0, 0, size().x, size().y};
  if (underlay) underlay(canvas, box);
  const gfx::Picture picture = resolve(canvas);
  if (_fallback) _fallback->set_visible(!picture);
  if (!picture) return;
  const PicturePlacement at = place_picture(picture.size(), source.region, box.size(), covered);
  if (at.dest.empty()) return;
  canvas.draw_picture_region(picture, at.source, at.dest, tinted(tint));
}

}  // namespace cranklet::ui
