#pragma once
// The one PNG encoder of the program: pictures the canvas saves, and the
// pictures tests and benchmarks make on the spot. Encoding happens in
// memory; a file is written whole or not at all (files::write_atomic).
#include <cstdint>
#include <span>
#include <string>

#include "platform/files.hpp"

namespace cranklet::png {

// `pixels` holds width x height pixels of `channels` 8-bit channels each
// (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA), rows packed from the top. The
// whole PNG file, or "" when the size or the channel count is out of range,
// the pixels are fewer than that, or the encoder fails.
std::string encode(std::span<const std::uint8_t> pixels, int width, int height, int channels);

// The same picture written to `path`; a failure says why.
files::Status write_file(const std::string& path, std::span<const std::uint8_t> pixels, int width, int height,
                         int channels);

}  // namespace cranklet::png
