#pragma once
// Small real PNG files made on the spot for the sprite tests and the level
// and pack benchmarks, and the ways outside input breaks them.
#include <cstdint>
#include <string>

namespace cranklet::testing {

// A width x height PNG with `channels` (1 to 4) 8-bit channels per pixel.
// With noisy pixels the picture barely compresses, which makes big files.
std::string make_png(int width, int height, int channels = 4, bool noisy = false);

// The file with its IHDR width and height rewritten (the checksum is left
// as it was: the header check must refuse before any decoder looks).
std::string with_header_size(std::string png, std::uint32_t width, std::uint32_t height);

// A valid picture padded with bytes after its end to exactly `size` bytes.
std::string padded_to(std::string png, std::size_t size);

// base64 of make_png(width, height).
std::string png_text(int width = 4, int height = 3);

// base64 of a side x side RGBA picture with some texture, like a drawn
// sprite; each seed gives another picture.
std::string sprite_text(int side, int seed);

}  // namespace cranklet::testing
