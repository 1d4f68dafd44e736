#pragma once
// The browser's mentor-lines card shows its speaker as a PNG data URL 150 px
// wide. Each distinct picture (a pose of the mentor, the cat) is read,
// scaled and encoded once and kept for the workshop's life, so switching
// steps costs nothing and the card's picture changes only with the picture.
#include <functional>
#include <map>
#include <string>

#include "canvas/canvas.hpp"

namespace cranklet {

class DialoguePictures {
 public:
  static constexpr int WIDTH = 150;
  static constexpr std::string_view DATA_URL_PREFIX = "data:image/png;base64,";

  // Reads a packaged picture file into pixels (invalid when it cannot).
  using Read = std::function<gfx::Image(const std::string& path)>;
  // Scales pixels to the given size (the renderer's own filter).
  using Scale = std::function<gfx::Image(const gfx::Image& picture, int width, int height)>;

  explicit DialoguePictures(Scale scale, Read read = read_file);

  // The picture as a data URL; "" when it cannot be read or encoded (and
  // the next ask tries again).
  const std::string& url(const std::string& path);
  // The size a picture of that size is shown at: 150 wide, its height in
  // proportion, at least 1.
  static std::pair<int, int> scaled_size(int width, int height);
  // A packaged PNG file decoded; invalid when missing or no PNG.
  static gfx::Image read_file(const std::string& path);

  // Pictures encoded so far.
  int encoded() const { return _encoded; }

 private:
  Scale _scale;
  Read _read;
  std::map<std::string, std::string> _urls;
  int _encoded = 0;
};

}  // namespace cranklet
