#pragma once
// Work on pixels in memory: scaling a picture down or up with a Lanczos
// filter, and writing it as a PNG file's bytes (through the program's one
// encoder, platform/png_encode).
#include <string>

#include "canvas/canvas.hpp"

namespace cranklet::gfx {

// The image scaled to width x height with a Lanczos filter of three lobes,
// widened by the scale when shrinking so that nothing aliases. Colour is
// filtered premultiplied, so transparent pixels do not bleed their colour
// into the edge. An invalid image, or a size below one pixel, gives an
// invalid image.
Image resize_lanczos(const Image& source, int width, int height);

// The whole PNG file of the image, "" for an invalid image or when the
// encoder fails. An image without any transparency is written as RGB.
std::string encode_png(const Image& image);

}  // namespace cranklet::gfx
