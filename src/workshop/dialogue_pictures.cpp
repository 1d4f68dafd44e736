/*
 * Turns picture paths into PNG data URLs by reading, scaling and encoding, and caches each success
 * by path. A failure at any stage yields an empty string and is not cached.
 */
#include "workshop/dialogue_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "model/png_decode.hpp"
#include "platform/base64.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/png_encode.hpp"

namespace cranklet {

DialoguePictures::DialoguePictures(Scale scale, Read read) : _scale(std::move(scale)), _read(std::move(read)) {}

// A 400 by 600 picture gives 150 by 225. For 3000 by 5 the height rounds from 0.25 to 0 and is
// raised to 1.
std::pair<int, int> DialoguePictures::scaled_size(int width, int height) {
  if (width <= 0 || height <= 0) return {WIDTH, 1};
  const double h = std::round(static_cast<double>(height) * WIDTH / width);
  return {WIDTH, std::max(1, static_cast<int>(h))};
}

gfx::Image DialoguePictures::read_file(const std::string& path) {
  // The speaker pictures are a few hundred kilobytes; anything far larger
  // is not one of them.
  const files::ReadResult bytes = files::read(data::path(path), 16u * 1024u * 1024u);
  if (!bytes.ok) return {};
  std::optional<RgbaPicture> decoded = png::decode_rgba(bytes.data);
  if (!decoded) return {};
  gfx::Image image;
  image.width = decoded->width;
  image.height = decoded->height;
  image.rgba = std::move(decoded->rgba);
  return image;
}

const std::string& DialoguePictures::url(const std::string& path) {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  if (const auto found = _urls.find(path); found != _urls.end()) return found->second;
  if (!_scale || !_read) return none;
  const gfx::Image picture = _read(path);
  if (!picture.valid()) return none;
  const auto [w, h] = scaled_size(picture.width, picture.height);
  const gfx::Image small = _scale(picture, w, h);
  // The encoder is given w and h apart from the pixels, so a scaler's result of another size is
  // refused.
  if (!small.valid() || small.width != w || small.height != h) return none;
  const std::string png = png::encode(small.rgba, w, h, 4);
  if (png.empty()) return none;
  ++_encoded;
  return _urls[path] = std::string(DATA_URL_PREFIX) + base64::encode(png);
}

}  // namespace cranklet
