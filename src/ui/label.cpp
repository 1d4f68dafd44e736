/*
 * Breaks text into lines ahead of drawing and paints from the stored result. The plain label's
 * setters lead to _refit(), which picks the font size and fills _lines and _visible_lines for
 * draw() and content_minimum_size() to read. The rich label's setters lead to _relayout(), which
 * turns runs into positioned pieces, line widths and a height. Both end by telling the parent that
 * the minimum size may differ, so the stored layout has to be complete by then.
 */
#include "ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "platform/text.hpp"

namespace cranklet::ui {

namespace {

// Gives at least one line: "" yields one empty line, and "a\n" yields "a" and an empty line, so a
// trailing newline still takes up height.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Text wider than the space gets a negative offset unless it is left-aligned: 100 units in 80
// start at -10 centred and at -20 right-aligned.
float aligned_x(HAlign a, float avail, float w) {
  switch (a) {
    case HAlign::left: return 0;
    case HAlign::center: return std::round((avail - w) / 2);
    case HAlign::right: return avail - w;
  }
  return 0;
}

float aligned_y(VAlign a, float avail, float h) {
  switch (a) {
    case VAlign::top: return 0;
    case VAlign::center: return std::round((avail - h) / 2);
    case VAlign::bottom: return avail - h;
  }
  return 0;
}

void draw_outlined(gfx::Canvas& canvas, const std::string& s, Vec2 at, const Font& f, Color c, Color oc, float ow) {
  if (ow > 0) {
    // Eight shifted copies make the outline. They go first so that the text itself covers their
    // inner parts.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) canvas.draw_text(s, at + Vec2{dx * ow, dy * ow}, f, oc);
  }
  canvas.draw_text(s, at, f, c);
}

}  // namespace

// ---- Label -----------------------------------------------------------------------

Label::Label(std::string text) : _text(std::move(text)) {
  mouse_filter = MouseFilter::ignore;
  _refit();
}

void Label::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _refit();
}

void Label::set_font(Font font) {
  _font = font;
  _refit();
}

void Label::set_font_size(float size) {
  _font.size = size;
  _refit();
}

void Label::set_wrap(bool wrap) {
  _wrap = wrap;
  _refit();
}

void Label::set_shrink_floor(float size) {
  _shrink_floor = size;
  _refit();
}

void Label::set_elide(bool elide) {
  _elide = elide;
  _refit();
}

void Label::set_line_spacing(float spacing) {
  _spacing = spacing;
  _refit();
}

void Label::on_resized() {
  // With a shrink floor the height also decides the font size, so a change of height alone needs a
  // new fit.
  if (size().x != _fit_width || _shrink_floor > 0) _refit();
}

int Label::_fitting(const Font& f) const {
  float lh = line_height(f);
  float h = size().y;
  if (h <= 0) return 0;
  // The last line has no spacing after it, so n lines need n * lh + (n - 1) * _spacing. With lines
  // of 20, spacing 4 and height 68 this gives 72 / 24 = 3. The small addend keeps an exact fit
  // from being rounded down to 2.
  return int(std::floor((h + _spacing) / (lh + _spacing) + 1e-4f));
}

void Label::_refit() {
  Vec2 old_min = content_minimum_size();
  _fit_width = size().x;
  // Starting from the requested font, not the last one shown, lets a label that shrank earlier
  // grow back when it gets more room.
  _shown = _font;
  float width = size().x;
  const bool sized = size().x > 0 && size().y > 0;
  // Line breaks and the cut of an elided line depend on the font size, so the text is broken anew
  // for each size tried.
  for (;;) {
    if (_elide) {
      std::string first = _text.substr(0, _text.find('\n'));
      _lines = {width > 0 ? elide(first, _shown, width) : first};
    } else if (_wrap && width > 0) {
      _lines = wrap_text(_text, _shown, width);
    } else {
      _lines = split_lines(_text);
    }
    int fit = _fitting(_shown);
    bool overflow = int(_lines.size()) > fit;
    if (!_wrap && !_elide) {
      for (const auto& l : _lines) overflow = overflow || text_width(l, _shown) > width + 0.01f;
    }
    // A label without a size yet keeps its full font; no line fits a height of zero, so it would
    // otherwise drop straight to the floor. The last step may be shorter than a point: 18 with a
    // floor of 15.5 goes 17, 16, 15.5.
    if (!sized || !overflow || _shrink_floor <= 0 || _shown.size <= _shrink_floor) break;
    _shown.size = std::max(_shrink_floor, _shown.size - 1);
  }
  int fit = _fitting(_shown);
  _visible_lines = int(_lines.size());
  // One line stays even when none fits, and draw() clips it. A plain wrapped label keeps all its
  // lines, since it asks the parent for their full height.
  if (_shrink_floor > 0 || _elide || !_wrap) _visible_lines = std::min(_visible_lines, std::max(1, fit));
  // The minimum can change without looking different (a wrap switched on
  // at the width the text had before), so the parent is always told.
  (void)old_min;
  minimum_size_changed();
}

Vec2 Label::content_minimum_size() const {
  // These labels adapt to the size they are given. A minimum taken from the text would keep the
  // parent from making them small enough to shrink or elide.
  if (_shrink_floor > 0 || _elide) return {0, 0};
  float lh = line_height(_font);
  float n = float(_lines.size());
  float h = n * lh + std::max(0.f, n - 1) * _spacing;
  // The height holds for the current width, and no width is asked for, so the parent may narrow
  // the label and get a new height after the next fit.
  if (_wrap) return {0, h};
  float w = 0;
  for (const auto& l : _lines) w = std::max(w, text_width(l, _font));
  return {std::ceil(w), h};
}

void Label::draw(gfx::Canvas& canvas) {
  if (_lines.empty() || _text.empty()) return;
  float lh = line_height(_shown);
  int n = std::max(0, _visible_lines);
  float total = n * lh + std::max(0, n - 1) * _spacing;
  float y = aligned_y(v_align, size().y, total);
  canvas.push();
  canvas.clip({0, 0, size().x, size().y});
  for (int i = 0; i < n; ++i) {
    const std::string& line = _lines[std::size_t(i)];
    float w = text_width(line, _shown);
    Vec2 at{aligned_x(h_align, size().x, w), y};
    draw_outlined(canvas, line, at, _shown, tinted(color), tinted(outline_color), outline_width);
    y += lh + _spacing;
  }
  canvas.pop();
}

// ---- RichLabel ---------------------------------------------------------------------

RichLabel::RichLabel() { mouse_filter = MouseFilter::ignore; }

RichLabel::RichLabel(std::vector<TextRun> runs) : _runs(std::move(runs)) {
  mouse_filter = MouseFilter::ignore;
  _relayout();
}

void RichLabel::set_runs(std::vector<TextRun> runs) {
  _runs = std::move(runs);
  _relayout();
}

void RichLabel::add_run(TextRun run) {
  _runs.push_back(std::move(run));
  _relayout();
}

std::string RichLabel::plain_text() const {
  std::string s;
  for (const auto& r : _runs) s += r.text;
  return s;
}

void RichLabel::set_font_size(float size) {
  _size = size;
  _relayout();
}

void RichLabel::set_line_spacing(float spacing) {
  _spacing = spacing;
  _relayout();
}

void RichLabel::on_resized() {
  if (size().x != _laid_width) _relayout();
}

// Lays the runs out from left to right. Pieces first get only their x and line number; y follows
// once the lines are known, and alignment is left to draw().
void RichLabel::_relayout() {
  float old_h = _height;
  _laid_width = size().x;
  _pieces.clear();
  // Without a width yet nothing wraps, so lines end at newlines alone.
  const float width = size().x > 0 ? size().x : 1e9f;
  const float lh = line_height(Font{_size});
  int line = 0;
  float x = 0;
  bool line_empty = true;

  auto place = [&](const std::string& s, const Font& f, Color c) {
    if (s.empty()) return;
    float w = text_width(s, f);
    Piece p{s, f, c, {x, 0}, w, line};
    x += w;
    line_empty = false;
    // Join with the previous piece of the same style on the same line.
    if (!_pieces.empty()) {
      Piece& last = _pieces.back();
      // Words arrive one at a time, so joining them leaves one piece per stretch of equal style.
      // The joined text is measured as a whole and x is set from that, so the next piece starts
      // where the drawn text ends.
      if (last.line == line && last.font == f && last.color == c && std::fabs(last.at.x + last.width - p.at.x) < 0.01f) {
        last.text += s;
        last.width = text_width(last.text, f);
        x = last.at.x + last.width;
        return;
      }
    }
    _pieces.push_back(std::move(p));
  };
  auto new_line = [&] {
    ++line;
    x = 0;
    line_empty = true;
  };

  for (const TextRun& run : _runs) {
    Font f{_size, run.bold, run.italic, run.underline, run.strike};
    // The colour is stored in the pieces, so a later change of the label's own colour shows after
    // the next layout.
    Color c = run.color.value_or(color);
    const std::string& t = run.text;
    std::size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        new_line();
        ++i;
        continue;
      }
      // A word with the spaces before it.
      std::size_t sp = i;
      while (sp < t.size() && t[sp] == ' ') ++sp;
      std::size_t we = sp;
      while (we < t.size() && t[we] != ' ' && t[we] != '\n') ++we;
      std::string spaces = t.substr(i, sp - i);
      std::string word = t.substr(sp, we - sp);
      i = we;
      std::string both = spaces + word;
      // With characters 10 wide and a width of 50, "aaa bbb" places "aaa" up to 30; " bbb" would
      // reach 70, so "bbb" starts the next line without its space.
      if (x + text_width(both, f) <= width) {
        place(both, f, c);
        continue;
      }
      // Wrap before the word; the spaces that broke the line go.
      if (!line_empty) new_line();
      if (x + text_width(word, f) <= width) {
        place(word, f, c);
        continue;
      }
      // A word wider than a whole line breaks between characters.
      std::string piece;
      for (char32_t cp : text::code_points(word)) {
        std::string next = piece;
        text::append_utf8(next, cp);
        // A line takes at least one character even if that is too wide; otherwise a very narrow
        // label would produce empty lines here.
        if (!piece.empty() && x + text_width(next, f) > width) {
          place(piece, f, c);
          new_line();
          piece.clear();
          text::append_utf8(piece, cp);
        } else {
          piece = std::move(next);
        }
      }
      place(piece, f, c);
    }
  }
  // A trailing newline counts as one more, empty line. Lines without pieces keep a width of 0
  // below.
  _line_count = _runs.empty() ? 0 : line + 1;
  _line_widths.assign(std::size_t(_line_count), 0.f);
  for (const Piece& p : _pieces)
    _line_widths[std::size_t(p.line)] = std::max(_line_widths[std::size_t(p.line)], p.at.x + p.width);
  _height = _line_count * lh + std::max(0, _line_count - 1) * _spacing;
  for (Piece& p : _pieces) p.at.y = p.line * (lh + _spacing);
  // The parent hears of a changed height only. A resize that keeps the width is ignored by
  // on_resized(), so the parent's answer with a new height does not start another layout.
  if (_height != old_h) minimum_size_changed();
}

Vec2 RichLabel::content_minimum_size() const { return {0, _height}; }

void RichLabel::draw(gfx::Canvas& canvas) {
  float y0 = aligned_y(v_align, size().y, _height);
  canvas.push();
  canvas.clip({0, 0, size().x, size().y});
  for (const Piece& p : _pieces) {
    // Each line is aligned by its own width, while y0 moves the whole text as one block.
    float dx = aligned_x(h_align, size().x, _line_widths[std::size_t(p.line)]);
    canvas.draw_text(p.text, p.at + Vec2{dx, y0}, p.font, tinted(p.color));
  }
  canvas.pop();
}

}  // namespace cranklet::ui
