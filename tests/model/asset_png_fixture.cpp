/*
 * Builds PNG test pictures from computed pixels and then damages or pads them at byte level. No
 * randomness or clock is involved, so equal arguments give equal pixels on each run.
 */
#include "model/asset_png_fixture.hpp"

#include <vector>

#include "platform/base64.hpp"
#include "platform/png_encode.hpp"

namespace cranklet::testing {

namespace {

// PNG integers are big-endian. The string must already reach at + 4 bytes, since nothing is
// appended.
void put_be32(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>((v >> 24) & 0xff);
  s[at + 1] = static_cast<char>((v >> 16) & 0xff);
  s[at + 2] = static_cast<char>((v >> 8) & 0xff);
  s[at + 3] = static_cast<char>(v & 0xff);
}

}  // namespace

std::string make_png(int width, int height, int channels, bool noisy) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (noisy) {
      // Unsigned arithmetic wraps at 2^32 by definition; the top byte is used as it varies best.
      state = state * 1664525u + 1013904223u;
      pixels[i] = static_cast<unsigned char>(state >> 24);
    } else {
      pixels[i] = static_cast<unsigned char>((i * 37) & 0xff);
    }
  }
  return png::encode(pixels, width, height, channels);
}

std::string with_header_size(std::string png, std::uint32_t width, std::uint32_t height) {
  // Width starts at byte 16: 8 signature bytes, 4 of chunk length and 4 of chunk type come first.
  put_be32(png, 16, width);
  put_be32(png, 20, height);
  return png;
}

std::string padded_to(std::string png, std::size_t size) {
  // Input already longer than size comes back unchanged.
  if (png.size() < size) png.append(size - png.size(), '\0');
  return png;
}

std::string png_text(int width, int height) { return base64::encode(make_png(width, height)); }

std::string sprite_text(int side, int seed) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * 4);
  std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(seed);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    // i / 4 % side is the pixel's column, so brightness climbs by 3 per column plus noise of 0 to
    // 7. The cast wraps: column 99 gives 297, stored as 41.
    pixels[i] = static_cast<unsigned char>((i / 4 % side) * 3 + (state >> 29));
  }
  return base64::encode(png::encode(pixels, side, side, 4));
}

}  // namespace cranklet::testing
