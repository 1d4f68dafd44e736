// The one translation unit that holds the PNG encoder. Its symbols are
// static, and it never touches files itself, so that the same single-header
// library elsewhere in the program (the image library's own copy) cannot
// clash with it.
#include "platform/png_encode.hpp"

#include <climits>

#include "platform/text.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace cranklet::png {
namespace {

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The encoder keeps a filtered copy of the picture, (width x channels + 1) x
// height bytes, counted in int.
bool size_fits(int width, int height, int channels) {
  if (width <= 0 || height <= 0 || channels < 1 || channels > 4) return false;
  const long long row = static_cast<long long>(width) * channels + 1;
  return row * height <= INT_MAX;
}

}  // namespace

std::string encode(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
  if (!size_fits(width, height, channels)) return {};
  const int stride = width * channels;
  if (pixels.size() / static_cast<std::size_t>(stride) < static_cast<std::size_t>(height)) return {};
  std::string out;
  if (stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(), stride) == 0) return {};
  return out;
}

files::Status write_file(const std::string& path, std::span<const std::uint8_t> pixels, int width, int height,
                         int channels) {
  const std::string bytes = encode(pixels, width, height, channels);
  if (bytes.empty())
    return files::Status::failure(text::fill("Не удалось записать файл %s: картинку %sx%s нельзя сохранить как PNG",
                                             {path, std::to_string(width), std::to_string(height)}));
  return files::write_atomic(path, bytes);
}

}  // namespace cranklet::png
