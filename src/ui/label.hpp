#pragma once
// Text controls: the plain label (wrapping at its width, shrinking its font
// to fit, alignment, colour, outline) and the rich label (runs of bold,
// italic, struck and underlined text wrapped together).
#include <optional>
#include <string>
#include <vector>

#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace cranklet::ui {

enum class HAlign { left, center, right };
enum class VAlign { top, center, bottom };

class Label : public Control {
 public:
  explicit Label(std::string text = {});

  void set_text(std::string text);
  const std::string& text() const { return _text; }
  void set_font(Font font);
  void set_font_size(float size);
  const Font& font() const { return _font; }

  void set_wrap(bool wrap);
  bool wrap() const { return _wrap; }
  // While the text needs more lines than the height holds (or, unwrapped,
  // is wider than the label), the font drops one point at a time down to
  // this size; then the rest is clipped. 0 never shrinks.
  void set_shrink_floor(float size);
  // One line cut with "…" when too long.
  void set_elide(bool elide);
  void set_line_spacing(float spacing);

  Color color = theme::TEXT;
  Color outline_color = gfx::colors::black;
  float outline_width = 0;
  HAlign h_align = HAlign::left;
  VAlign v_align = VAlign::top;

  // The outcome of the fit: the font size drawn, the lines of the text at
  // that size, and how many of them show.
  float shown_font_size() const { return _shown.size; }
  const std::vector<std::string>& lines() const { return _lines; }
  int visible_lines() const { return _visible_lines; }

  Vec2 content_minimum_size() const override;
  void draw(gfx::Canvas& canvas) override;
  void on_resized() override;
  const char* accessibility_role() const override { return "label"; }
  std::string accessible_name() const override { return accessibility_name.empty() ? _text : accessibility_name; }

 private:
  void _refit();
  int _fitting(const Font& f) const;

  std::string _text;
  Font _font{theme::FONT_SIZE};
  Font _shown{theme::FONT_SIZE};
  bool _wrap = false;
  bool _elide = false;
  float _shrink_floor = 0;
  float _spacing = 0;
  std::vector<std::string> _lines;
  int _visible_lines = 0;
  float _fit_width = -1;
};

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<Color> color;
};

class RichLabel : public Control {
 public:
  RichLabel();
  explicit RichLabel(std::vector<TextRun> runs);

  void set_runs(std::vector<TextRun> runs);
  void add_run(TextRun run);
  const std::vector<TextRun>& runs() const { return _runs; }
  std::string plain_text() const;
  void set_font_size(float size);
  float font_size() const { return _size; }
  void set_line_spacing(float spacing);

  Color color = theme::TEXT;
  HAlign h_align = HAlign::left;
  VAlign v_align = VAlign::top;

  // A laid-out piece of one run on one line, in local coordinates before
  // the alignment of its line.
  struct Piece {
    std::string text;
    Font font;
    Color color;
    Vec2 at;
    float width = 0;
    int line = 0;
  };
  const std::vector<Piece>& pieces() const { return _pieces; }
  int line_count() const { return _line_count; }

  Vec2 content_minimum_size() const override;
  void draw(gfx::Canvas& canvas) override;
  void on_resized() override;
  const char* accessibility_role() const override { return "label"; }
  std::string accessible_name() const override { return accessibility_name.empty() ? plain_text() : accessibility_name; }

 private:
  void _relayout();

  std::vector<TextRun> _runs;
  float _size = theme::FONT_SIZE;
  float _spacing = 0;
  std::vector<Piece> _pieces;
  std::vector<float> _line_widths;
  int _line_count = 0;
  float _laid_width = -1;
  float _height = 0;
};

}  // namespace cranklet::ui
