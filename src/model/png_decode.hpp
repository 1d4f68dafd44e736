#pragma once
// Decoding of the PNG pictures that arrive from outside (custom part
// sprites). Only PNG is understood, nothing is read from disk, and the
// decoder's own dimension cap matches the sprite limit, so a picture is
// never decoded into more than 2048 x 2048 RGBA pixels.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cranklet {

// A decoded picture: width x height pixels, four bytes each (RGBA), rows
// from the top.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

namespace png {

// The largest width and height the decoder accepts.
inline constexpr int MAX_DECODE_DIMENSION = 2048;

// Decodes a whole PNG file into RGBA. Empty when the bytes are not a PNG
// picture that decodes completely.
std::optional<RgbaPicture> decode_rgba(std::string_view bytes);

}  // namespace png
}  // namespace cranklet
