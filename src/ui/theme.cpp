/*
 * Builds the flat style box and measures text through the shared fonts, so that layout can be done
 * without a canvas.
 */
#include "ui/theme.hpp"

#include "canvas/fonts.hpp"
#include "platform/text.hpp"

namespace cranklet::ui {

StyleBox theme::flat(Color background, float radius, float border, Color border_color) {
  StyleBox s;
  s.background = background;
  s.border = border_color;
  s.set_border(border);
  s.set_radius(radius);
  return s;
}

float text_width(std::string_view text, const Font& font) { return gfx::Fonts::shared()->width(text, font); }
float line_height(const Font& font) { return gfx::Fonts::shared()->line_height(font); }
float text_ascent(const Font& font) { return gfx::Fonts::shared()->ascent(font); }

std::vector<std::string> wrap_text(std::string_view text, const Font& font, float width) {
  return gfx::Fonts::shared()->wrap(text, font, width);
}

// Searches for the longest cut, since measuring each length in turn would be slow. It cuts between
// code points, so no UTF-8 sequence is split. When not even one character fits, the result is the
// dots alone, which may be wider than asked.
std::string elide(std::string_view text, const Font& font, float width) {
  if (text_width(text, font) <= width) return std::string(text);
  const std::string dots = "…";
  std::vector<char32_t> cps = text::code_points(text);
  // Binary search on the number of code points kept.
  std::size_t lo = 0, hi = cps.size();
  auto prefix = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) text::append_utf8(s, cps[i]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + dots;
  };
  while (lo < hi) {
    // Rounds up, or lo = 0, hi = 1 would try 0 again and never end.
    std::size_t mid = (lo + hi + 1) / 2;
    if (text_width(prefix(mid), font) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return prefix(lo);
}

}  // namespace cranklet::ui
