// Whole pictures: one sprite fills the file, with no packing and no gutter.
// Large ones are painted at a fraction of their size. A PNG stores them so,
// naming the size they are shown at; a WebP file is enlarged here with
// bilinear filtering on premultiplied colour, which keeps soft shapes soft
// and transparent edges free of dark fringes.
#include <algorithm>
#include <cmath>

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
  // A PNG keeps the painted pixels and names the size it is shown at: the
  // enlargement is left to the drawing, which filters the same way, and the
  // file holds a quarter of the pixels.
  const bool stored_small = picture.file.size() > 4 && picture.file.compare(picture.file.size() - 4, 4, ".png") == 0;
  if (r == 1 || stored_small) {
    out.image = small.image();
    return out;
  }
  std::vector<Rgba> pre(std::size_t(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      const Rgba c = small.at(x, y);
      pre[std::size_t(y) * sw + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
  }
  auto at = [&](int x, int y) { return pre[std::size_t(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)]; };
  Surface big(sprite.width, sprite.height);
  for (int y = 0; y < sprite.height; ++y) {
    const double fy = (y + 0.5) / r - 0.5;
    const int y0 = int(std::floor(fy));
    const double ty = fy - y0;
    for (int x = 0; x < sprite.width; ++x) {
      const double fx = (x + 0.5) / r - 0.5;
      const int x0 = int(std::floor(fx));
      const double tx = fx - x0;
      const Rgba a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
      auto mix = [&](double pa, double pb, double pc, double pd) {
        return (pa * (1 - tx) + pb * tx) * (1 - ty) + (pc * (1 - tx) + pd * tx) * ty;
      };
      const double alpha = mix(a.a, b.a, c.a, d.a);
      if (alpha <= 0) continue;
      big.set(x, y, {mix(a.r, b.r, c.r, d.r) / alpha, mix(a.g, b.g, c.g, d.g) / alpha, mix(a.b, b.b, c.b, d.b) / alpha, alpha});
    }
  }
  out.image = big.image();
  return out;
}

}  // namespace cranklet::artgen
