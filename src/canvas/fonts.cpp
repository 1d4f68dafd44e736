/*
 * Turns text and a font description into widths, line metrics and wrapped lines, using SDL_ttf
 * faces opened on first use. wrap and measure split text into lines and ask width, which asks face
 * for a handle; handles and measured widths are kept in maps for reuse. Faces open at whole pixel
 * sizes, and results are scaled back to the fractional size asked for. When no face can be had,
 * fixed ratios of the font size stand in.
 */
#include "canvas/fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text.hpp"

namespace cranklet::gfx {

namespace {

// Regular, bold, oblique, bold oblique.
const char* const kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};

std::string default_directory() {
  if (const char* dir = std::getenv("CRANKLET_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

// The result indexes kFaceFiles, so the two must keep the same order; bold italic gives 1 + 2 = 3.
int face_index(const Font& f) { return (f.bold ? 1 : 0) + (f.italic ? 2 : 0); }

// Lines split at '\n' (a trailing '\r' dropped).
std::vector<std::string_view> split_lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. There is at least one line:
  // empty text gives one empty line, and "a\n" gives "a" and an empty one.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

Fonts::Fonts() : Fonts(default_directory()) {}

Fonts::Fonts(std::string directory) : directory_(std::move(directory)) {}

Fonts::~Fonts() {
  // Faces must close before TTF_Quit shuts the library down. Entries may be null, since face
  // stores failed opens too.
  for (auto& [key, face] : faces_) {
    if (face) TTF_CloseFont(face);
  }
  faces_.clear();
  if (ttf_started_) TTF_Quit();
}

std::shared_ptr<Fonts> Fonts::shared() {
  static std::shared_ptr<Fonts> instance = std::make_shared<Fonts>();
  return instance;
}

int Fonts::pixel_size(float size) {
  if (!(size > 0)) return 1;
  return std::clamp(int(std::lround(size)), 1, 1000);
}

bool Fonts::available() const {
  if (!tried_) {
    // Opening the regular face settles the question once.
    auto* self = const_cast<Fonts*>(this);
    self->face(Font::of(16), 16);
  }
  return available_;
}

TTF_Font* Fonts::face(const Font& font, int pixel_size) {
  if (!tried_) {
    // Set before anything can fail, so a failed start is not tried again and later calls return
    // null.
    tried_ = true;
    // SDL_ttf counts its users; ours is balanced by TTF_Quit in the destructor.
    if (TTF_Init() != 0) return nullptr;
    ttf_started_ = true;
    std::string path = directory_ + "/" + kFaceFiles[0];
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    available_ = probe != nullptr;
    if (probe) {
      TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
      // TTF_STYLE_NORMAL is 0, the style value of an undecorated font, so a later request for the
      // regular face at 16 finds this handle.
      faces_[{0, 16, TTF_STYLE_NORMAL}] = probe;
    }
  }
  if (!available_) return nullptr;
  int file = face_index(font);
  int style = (font.underline ? TTF_STYLE_UNDERLINE : 0) | (font.strike ? TTF_STYLE_STRIKETHROUGH : 0);
  auto key = std::make_tuple(file, pixel_size, style);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  std::string path = directory_ + "/" + kFaceFiles[file];
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixel_size);
  if (!f && file != 0) {
    // A missing styled face: the regular one with the engine's own styling.
    path = directory_ + "/" + kFaceFiles[0];
    f = TTF_OpenFont(path.c_str(), pixel_size);
    // key was built before this change, so the next request for the same font finds the
    // substitute.
    if (f) style |= (font.bold ? TTF_STYLE_BOLD : 0) | (font.italic ? TTF_STYLE_ITALIC : 0);
  }
  if (f) {
    TTF_SetFontStyle(f, style);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  // A null is stored as well, which saves trying a missing file again on each call.
  faces_[key] = f;
  return f;
}

float Fonts::width(std::string_view line, const Font& font) {
  if (line.empty()) return 0;
  int px = pixel_size(font.size);
  TTF_Font* f = face(font, px);
  // Undoes the rounding: size 13.4 opens at 13 pixels, so a measured 130 becomes about 134.
  float k = font.size / float(px);
  if (!f) return float(text::length(line)) * font.size * 0.55f;
  // Layout asks for the same widths over and over (line breaking, shrinking
  // a label to fit); shaping each time would be wasted.
  std::string key(line);
  key += '\x1f';
  key += std::to_string(px);
  key += char('a' + (font.bold ? 1 : 0) + (font.italic ? 2 : 0));
  auto found = widths_.find(key);
  // The stored width is in pixels at px, so sizes 12.6 and 13.4 share one entry and each applies
  // its own k.
  if (found != widths_.end()) return float(found->second) * k;
  std::string s(line);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  // Drops the whole cache when full instead of tracking age; widths are then measured anew.
  if (widths_.size() >= kWidthCacheSize) widths_.clear();
  widths_.emplace(std::move(key), w);
  return float(w) * k;
}

float Fonts::line_height(const Font& font) {
  int px = pixel_size(font.size);
  TTF_Font* f = face(font, px);
  if (!f) return font.size * 1.17f;
  return float(TTF_FontLineSkip(f)) * font.size / float(px);
}

float Fonts::ascent(const Font& font) {
  int px = pixel_size(font.size);
  TTF_Font* f = face(font, px);
  if (!f) return font.size * 0.93f;
  return float(TTF_FontAscent(f)) * font.size / float(px);
}

float Fonts::descent(const Font& font) {
  int px = pixel_size(font.size);
  TTF_Font* f = face(font, px);
  if (!f) return font.size * 0.24f;
  // SDL2_ttf gives the descent as a negative offset from the baseline.
  return float(-TTF_FontDescent(f)) * font.size / float(px);
}

TextMetrics Fonts::measure(std::string_view text, const Font& font) {
  TextMetrics m;
  m.line_height = line_height(font);
  m.ascent = ascent(font);
  auto lines = split_lines(text);
  m.lines = int(lines.size());
  for (auto line : lines) m.width = std::max(m.width, width(line, font));
  m.height = m.line_height * float(m.lines);
  return m;
}

std::vector<std::string> Fonts::wrap(std::string_view text, const Font& font, float max_width) {
  std::vector<std::string> out;
  for (std::string_view para : split_lines(text)) {
    // Without a positive limit, or when it fits, the paragraph is kept whole with its spaces; an
    // empty one stays as an empty line.
    if (!(max_width > 0) || width(para, font) <= max_width) {
      out.emplace_back(para);
      continue;
    }
    // Words with the spaces before them; a line never starts with the space
    // that broke it.
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
      std::size_t space_end = i;
      while (space_end < para.size() && para[space_end] == ' ') ++space_end;
      std::size_t word_end = space_end;
      while (word_end < para.size() && para[word_end] != ' ') ++word_end;
      std::string_view spaces = para.substr(i, space_end - i);
      std::string_view word = para.substr(space_end, word_end - space_end);
      i = word_end;
      std::string candidate = line;
      if (!line.empty()) candidate += spaces;
      candidate += word;
      if (width(candidate, font) <= max_width) {
        line = std::move(candidate);
        continue;
      }
      // If "one two" fits but "one two six" does not, "one two" is emitted and "six" goes on to
      // the next line.
      if (!line.empty()) {
        out.push_back(line);
        line.clear();
      }
      if (width(word, font) <= max_width) {
        line = std::string(word);
        continue;
      }
      // A word longer than a line breaks between characters.
      std::string piece;
      for (char32_t cp : text::code_points(word)) {
        std::string next = piece;
        text::append_utf8(next, cp);
        // The empty check lets a piece take one character even when that alone is too wide, so no
        // empty pieces come out.
        if (!piece.empty() && width(next, font) > max_width) {
          out.push_back(piece);
          piece.clear();
          text::append_utf8(piece, cp);
        } else {
          piece = std::move(next);
        }
      }
      // The tail stays open, so the next word can still join it.
      line = piece;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace cranklet::gfx
