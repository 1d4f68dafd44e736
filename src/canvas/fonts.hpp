#pragma once
// The fallback font of the game, DejaVu Sans, through SDL2_ttf: faces by size
// and style, measuring and line breaking. Measuring needs no renderer, so the
// recording canvas measures exactly like the drawing ones.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "canvas/canvas.hpp"

typedef struct _TTF_Font TTF_Font;

namespace cranklet::gfx {

class Fonts {
 public:
  // Looks for the DejaVu faces in CRANKLET_FONT_DIR, then the system folder.
  Fonts();
  explicit Fonts(std::string directory);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // One instance for the whole program (main thread only).
  static std::shared_ptr<Fonts> shared();

  // False when no face could be opened; measuring then estimates from the
  // size so layouts still come out, and drawing draws no text.
  bool available() const;

  // The face for the style at a whole pixel size (underline and strike set),
  // opened once and kept; null when unavailable.
  TTF_Font* face(const Font& font, int pixel_size);

  TextMetrics measure(std::string_view text, const Font& font);
  float width(std::string_view line, const Font& font);
  float line_height(const Font& font);
  float ascent(const Font& font);
  // How far the lowest glyphs reach below the baseline, as a positive distance.
  float descent(const Font& font);
  std::vector<std::string> wrap(std::string_view text, const Font& font, float width);

  static int pixel_size(float size);

 private:
  std::string directory_;
  bool tried_ = false;
  bool available_ = false;
  bool ttf_started_ = false;
  std::map<std::tuple<int, int, int>, TTF_Font*> faces_;  // (face file, pixel size, ttf style)
  static constexpr std::size_t kWidthCacheSize = 8192;
  std::unordered_map<std::string, int> widths_;  // (text, pixel size, face) -> pixels
};

}  // namespace cranklet::gfx
