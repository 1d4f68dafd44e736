#pragma once
// The size of a packaged PNG or WebP picture read from its chunks, before
// any decoder runs. A picture painted at a fraction of the size it is laid
// out at is stored at its painted size and names its shown size in a
// private chunk ("crSZ": shown width and height, 4 bytes each, big-endian;
// in a PNG before the image data, in a WebP file of the extended form
// anywhere); the canvas gives such a picture its shown size, so layouts,
// regions and marks in the shown size's pixels hold whatever the file holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cranklet::picture_header {

inline constexpr std::string_view SHOWN_SIZE_CHUNK = "crSZ";

struct Size {
  int width = 0, height = 0;        // of the stored pixels
  int shown_width = 0, shown_height = 0;  // as laid out (the stored size unless the file names another)
};

// The sizes of PNG bytes (the start of the file is enough); nothing when
// they do not begin as a PNG.
std::optional<Size> of_png(std::string_view bytes);
// The sizes of a whole WebP file; nothing when it is not one whose size can
// be read.
std::optional<Size> of_webp(std::string_view bytes);
// The same for a file of either kind, reading only the chunk headers it needs.
std::optional<Size> of_file(const std::string& path);

// The chunk that names a shown size, to go right after the PNG's header.
std::string shown_size_chunk(int width, int height);
// Its 8 bytes of data, as a WebP chunk carries them.
std::string shown_size_data(int width, int height);

}  // namespace cranklet::picture_header
