#pragma once
// Default looks of the controls, and text measuring for layout. Screens set
// their own colours and styles on each control; these defaults give a plain
// light look that reads well in the workshop.
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.hpp"

namespace cranklet::ui {

namespace theme {

inline constexpr Color TEXT = Color::rgb(0x2b2b2b);
inline constexpr Color TEXT_DISABLED = Color::rgb(0x9a9a9a);
inline constexpr Color FACE = Color::rgb(0xe9e6df);
inline constexpr Color FACE_HOVER = Color::rgb(0xf4f2ec);
inline constexpr Color FACE_PRESSED = Color::rgb(0xcfcac0);
inline constexpr Color FACE_DISABLED = Color::rgb(0xdedbd5);
inline constexpr Color BORDER = Color::rgb(0x7a746a);
inline constexpr Color ACCENT = Color::rgb(0x3d7fbf);
inline constexpr Color FIELD = Color::rgb(0xffffff);
inline constexpr Color SELECTION = Color{0.24f, 0.5f, 0.75f, 0.35f};
inline constexpr Color PANEL = Color::rgb(0xf5f3ef);
inline constexpr Color SHADE = Color{0, 0, 0, 0.45f};
inline constexpr float FONT_SIZE = 16;

// A flat box: background, an even border and rounded corners.
StyleBox flat(Color background, float radius = 4, float border = 1, Color border_color = BORDER);

}  // namespace theme

// Text measuring without a canvas (the fonts the canvases draw with).
float text_width(std::string_view text, const Font& font);
float line_height(const Font& font);
float text_ascent(const Font& font);
std::vector<std::string> wrap_text(std::string_view text, const Font& font, float width);
// The longest prefix that fits the width, with "…" when it was cut.
std::string elide(std::string_view text, const Font& font, float width);

}  // namespace cranklet::ui
