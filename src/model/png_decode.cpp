// The one translation unit that holds the PNG decoder. Its symbols are
// static so that another user of the same single-header library elsewhere in
// the program cannot clash with it.
#include "model/png_decode.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 2048
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#endif
#include <stb/stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace cranklet::png {

static_assert(MAX_DECODE_DIMENSION == STBI_MAX_DIMENSIONS);

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

bool is_empty_data(std::string_view bytes, std::size_t at) {
  return be32(bytes, at) == 0 && bytes.substr(at + 4, 4) == "IDAT";
}

// Every chunk after the signature is whole (length, type, data and checksum
// all present) up to and including IEND. The decoder stops reading once it
// has its pixels, so without this a file cut short inside its last chunk
// would still pass. Bytes after IEND are ignored, as PNG readers do.
// `empty_data` tells whether an IDAT chunk of no bytes is among them.
bool chunks_complete(std::string_view bytes, bool& empty_data) {
  empty_data = false;
  std::size_t at = 8;
  while (bytes.size() - at >= 12) {
    const std::uint64_t length = be32(bytes, at);
    if (length > 0x7fffffffu || length + 12 > bytes.size() - at) return false;
    empty_data = empty_data || is_empty_data(bytes, at);
    const bool end = bytes.substr(at + 4, 4) == "IEND";
    at += static_cast<std::size_t>(length) + 12;
    if (end) return true;
  }
  return false;
}

// The same file without its IDAT chunks of no bytes, which carry nothing.
// The decoder copies such a chunk from a buffer it has not yet made when the
// chunk comes first (a copy from a null pointer), so it never sees one.
// Only called on a file whose chunks are complete.
std::string without_empty_data(std::string_view bytes) {
  std::string out(bytes.substr(0, 8));
  std::size_t at = 8;
  for (;;) {
    const std::size_t size = static_cast<std::size_t>(be32(bytes, at)) + 12;
    if (!is_empty_data(bytes, at)) out.append(bytes.substr(at, size));
    if (bytes.substr(at + 4, 4) == "IEND") return out;
    at += size;
  }
}

}  // namespace

std::optional<RgbaPicture> decode_rgba(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  bool empty_data = false;
  if (bytes.size() < 8 || !chunks_complete(bytes, empty_data)) return std::nullopt;
  std::string cleaned;
  if (empty_data) {
    cleaned = without_empty_data(bytes);
    bytes = cleaned;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  if (w <= 0 || h <= 0 || w > MAX_DECODE_DIMENSION || h > MAX_DECODE_DIMENSION) {
    stbi_image_free(pixels);
    return std::nullopt;
  }
  RgbaPicture picture;
  picture.width = w;
  picture.height = h;
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  picture.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace cranklet::png
