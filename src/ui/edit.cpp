#include "ui/edit.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "platform/text.hpp"
#include "ui/services.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

namespace {

std::string to_utf8(const std::u32string& s, std::size_t from, std::size_t to) {
  std::string out;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) text::append_utf8(out, s[i]);
  return out;
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0x00A0; }

}  // namespace

// ---- EditBuffer ---------------------------------------------------------------------

std::string EditBuffer::utf8() const { return to_utf8(_text, 0, _text.size()); }

std::u32string EditBuffer::_clean(std::string_view utf8) const {
  std::u32string out;
  for (char32_t c : text::code_points(utf8)) {
    if (c == U'\r') continue;
    if (c == U'\n' || c == U'\t') {
      out.push_back(multiline ? c : U' ');
      continue;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    out.push_back(c);
  }
  return out;
}

void EditBuffer::set_utf8(std::string_view t) {
  _text = _clean(t);
  if (max_length > 0 && _text.size() > max_length) _text.resize(max_length);
  _caret = _anchor = _text.size();
}

std::pair<std::size_t, std::size_t> EditBuffer::selection() const {
  return {std::min(_caret, _anchor), std::max(_caret, _anchor)};
}

std::string EditBuffer::selected_utf8() const {
  auto [a, b] = selection();
  return to_utf8(_text, a, b);
}

void EditBuffer::set_caret(std::size_t at, bool extend) {
  _caret = std::min(at, _text.size());
  if (!extend) _anchor = _caret;
}

void EditBuffer::select(std::size_t from, std::size_t to) {
  _anchor = std::min(from, _text.size());
  _caret = std::min(to, _text.size());
}

void EditBuffer::select_word_at(std::size_t at) {
  at = std::min(at, _text.size());
  std::size_t a = at, b = at;
  while (a > 0 && !is_space(_text[a - 1])) --a;
  while (b < _text.size() && !is_space(_text[b])) ++b;
  select(a, b);
}

bool EditBuffer::erase_selection() {
  if (!has_selection()) return false;
  auto [a, b] = selection();
  _text.erase(a, b - a);
  _caret = _anchor = a;
  return true;
}

std::size_t EditBuffer::insert(std::string_view utf8) {
  std::u32string add = _clean(utf8);
  erase_selection();
  if (max_length > 0) {
    std::size_t room = _text.size() >= max_length ? 0 : max_length - _text.size();
    if (add.size() > room) add.resize(room);
  }
  _text.insert(_caret, add);
  _caret += add.size();
  _anchor = _caret;
  return add.size();
}

std::size_t EditBuffer::word_left(std::size_t from) const {
  std::size_t i = std::min(from, _text.size());
  while (i > 0 && is_space(_text[i - 1])) --i;
  while (i > 0 && !is_space(_text[i - 1])) --i;
  return i;
}

std::size_t EditBuffer::word_right(std::size_t from) const {
  std::size_t i = std::min(from, _text.size());
  while (i < _text.size() && is_space(_text[i])) ++i;
  while (i < _text.size() && !is_space(_text[i])) ++i;
  return i;
}

bool EditBuffer::backspace(bool word) {
  if (erase_selection()) return true;
  if (_caret == 0) return false;
  std::size_t from = word ? word_left(_caret) : _caret - 1;
  _text.erase(from, _caret - from);
  _caret = _anchor = from;
  return true;
}

bool EditBuffer::erase_forward(bool word) {
  if (erase_selection()) return true;
  if (_caret >= _text.size()) return false;
  std::size_t to = word ? word_right(_caret) : _caret + 1;
  _text.erase(_caret, to - _caret);
  _anchor = _caret;
  return true;
}

// ---- EditControl ---------------------------------------------------------------------

EditControl::EditControl(bool multiline) : _multiline(multiline) {
  _buf.multiline = multiline;
  focus_mode = FocusMode::all;
  keeps_pointer_drag = true;
  wants_process = true;
  _relayout();
}

void EditControl::set_text(std::string_view t) {
  _buf.set_utf8(t);
  _undo.clear();
  _redo.clear();
  _last_kind = EditKind::other;
  _composition.clear();
  _relayout();
  _keep_caret_visible();
}

void EditControl::set_max_length(std::size_t n) {
  _buf.max_length = n;
  if (n > 0 && _buf.length() > n) _buf.set_utf8(_buf.utf8());
  _relayout();
}

void EditControl::set_font(Font f) {
  _font = f;
  _relayout();
  minimum_size_changed();
}

// What is measured and drawn: a tab shows as four spaces (fonts draw no
// glyph for it). Every width goes through here, so carets stay in step.
std::string EditControl::_utf8(std::size_t from, std::size_t to) const {
  const std::u32string& s = _buf.chars();
  std::string out;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) {
    if (s[i] == U'\t') {
      out += "    ";
    } else {
      text::append_utf8(out, s[i]);
    }
  }
  return out;
}

Rect EditControl::_inner() const {
  return {padding, padding, std::max(0.f, size().x - 2 * padding), std::max(0.f, size().y - 2 * padding)};
}

float EditControl::_line_h() const { return line_height(_font); }

void EditControl::_relayout() {
  _lines.clear();
  const std::u32string& t = _buf.chars();
  if (!_multiline) {
    _lines.push_back({0, t.size()});
    return;
  }
  const float width = _inner().w;
  std::size_t ps = 0;
  for (;;) {
    std::size_t pe = t.find(U'\n', ps);
    if (pe == std::u32string::npos) pe = t.size();
    if (!_wrap || width <= 0 || text_width(_utf8(ps, pe), _font) <= width) {
      _lines.push_back({ps, pe});
    } else {
      std::size_t ls = ps;
      std::size_t i = ps;
      while (i < pe) {
        // The next word and the spaces after it.
        std::size_t we = i;
        while (we < pe && !is_space(t[we])) ++we;
        std::size_t se = we;
        while (se < pe && is_space(t[se])) ++se;
        if (text_width(_utf8(ls, we), _font) <= width) {
          i = se;
          continue;
        }
        if (i > ls) {
          _lines.push_back({ls, i});  // break before this word
          ls = i;
          continue;
        }
        // One word wider than the line: as many characters as fit.
        std::size_t k = ls + 1;
        while (k < we && text_width(_utf8(ls, k + 1), _font) <= width) ++k;
        _lines.push_back({ls, k});
        ls = i = k;
      }
      _lines.push_back({ls, pe});
    }
    if (pe >= t.size()) break;
    ps = pe + 1;
  }
}

std::size_t EditControl::_line_of(std::size_t index) const {
  std::size_t found = 0;
  for (std::size_t i = 0; i < _lines.size(); ++i)
    if (_lines[i].start <= index) found = i;
  return found;
}

float EditControl::_x_of(std::size_t line, std::size_t index) const {
  const Line& l = _lines[line];
  return text_width(_utf8(l.start, std::clamp(index, l.start, l.end)), _font);
}

std::size_t EditControl::_index_in_line(std::size_t line, float x) const {
  const Line& l = _lines[line];
  std::size_t last = l.end;
  // A wrapped line's end is the next line's start: stop before it.
  if (line + 1 < _lines.size() && _lines[line + 1].start == l.end && l.end > l.start) last = l.end - 1;
  std::size_t best = l.start;
  float prev = 0;
  for (std::size_t i = l.start; i < last; ++i) {
    float w = text_width(_utf8(l.start, i + 1), _font);
    if (x < (prev + w) / 2) return i;
    prev = w;
    best = i + 1;
  }
  return best;
}

std::size_t EditControl::index_at(Vec2 local) const {
  Rect in = _inner();
  float lh = _line_h();
  std::size_t line = 0;
  if (_multiline) {
    float y = local.y - in.y + _scroll.y;
    line = std::size_t(std::clamp(std::floor(y / lh), 0.f, float(_lines.size() - 1)));
  }
  return _index_in_line(line, local.x - in.x + _scroll.x);
}

Rect EditControl::caret_rect() const {
  Rect in = _inner();
  std::size_t line = _line_of(_buf.caret());
  float x = _x_of(line, _buf.caret());
  if (!_composition.empty()) {
    std::u32string comp;
    for (char32_t c : text::code_points(_composition)) comp.push_back(c);
    x += text_width(to_utf8(comp, 0, std::size_t(std::clamp(_composition_cursor, 0, int(comp.size())))), _font);
  }
  float lh = _line_h();
  return {in.x + x - _scroll.x, in.y + float(line) * lh - _scroll.y, 1.5f, lh};
}

void EditControl::_keep_caret_visible() {
  Rect in = _inner();
  std::size_t line = _line_of(_buf.caret());
  float lh = _line_h();
  if (_multiline) {
    float top = float(line) * lh;
    if (top < _scroll.y) _scroll.y = top;
    if (top + lh > _scroll.y + in.h) _scroll.y = top + lh - in.h;
    float content = float(_lines.size()) * lh;
    _scroll.y = std::clamp(_scroll.y, 0.f, std::max(0.f, content - in.h));
    _scroll.x = 0;
  } else {
    float x = _x_of(0, _buf.caret());
    if (!_composition.empty()) x += text_width(_composition, _font);
    if (x < _scroll.x) _scroll.x = x;
    if (x > _scroll.x + in.w - 2) _scroll.x = x - in.w + 2;
    float full = text_width(_utf8(0, _buf.length()), _font);
    _scroll.x = std::clamp(_scroll.x, 0.f, std::max(0.f, full - in.w + 2));
    _scroll.y = 0;
  }
}

void EditControl::_tell_input() {
  if (!has_focus()) return;
  Rect r = caret_rect();
  Vec2 a = to_global(r.position());
  Vec2 b = to_global({r.x + r.w, r.y + r.h});
  text_input(true, {a.x, a.y, b.x - a.x, b.y - a.y});
}

void EditControl::_changed() {
  _relayout();
  _keep_caret_visible();
  _blink = 0;
  _tell_input();
  text_changed.emit(text());
}

void EditControl::paste() {
  std::string clip = clipboard_text();
  if (clip.empty()) return;
  _edit(EditKind::other, [&] { _buf.insert(clip); });
}

bool EditControl::undo() {
  if (!editable || _undo.empty()) return false;
  _redo.push_back(_buf.state());
  _buf.restore(_undo.back());
  _undo.pop_back();
  _last_kind = EditKind::other;
  _changed();
  return true;
}

bool EditControl::redo() {
  if (!editable || _redo.empty()) return false;
  _undo.push_back(_buf.state());
  _buf.restore(_redo.back());
  _redo.pop_back();
  _last_kind = EditKind::other;
  _changed();
  return true;
}

void EditControl::copy() const {
  if (_buf.has_selection()) set_clipboard_text(_buf.selected_utf8());
}

void EditControl::cut() {
  if (!_buf.has_selection()) return;
  copy();
  _edit(EditKind::other, [&] { _buf.erase_selection(); });
}

void EditControl::on_focus_changed(bool focused) {
  _blink = 0;
  _selecting = false;
  if (focused) {
    _tell_input();
  } else {
    _composition.clear();
    text_input(false, {});
  }
}

void EditControl::process(float dt) { _blink += dt; }

void EditControl::on_gui_input(InputEvent& e) {
  auto moved = [&] {
    _last_kind = EditKind::other;  // typing after a move is a new step
    _keep_caret_visible();
    _blink = 0;
    _tell_input();
  };
  switch (e.kind) {
    case EventKind::mouse_button: {
      if (e.button != MouseButton::left) return;
      e.handled = true;
      if (e.pressed) {
        if (e.double_click)
          _buf.select_word_at(index_at(e.local));
        else
          _buf.set_caret(index_at(e.local), e.shift());
        _selecting = !e.double_click;
        _goal_x = -1;
        moved();
      } else {
        _selecting = false;
      }
      return;
    }
    case EventKind::mouse_motion:
      if (_selecting) {
        e.handled = true;
        _buf.set_caret(index_at(e.local), true);
        moved();
      }
      return;
    case EventKind::wheel:
      if (_multiline) {
        float content = float(_lines.size()) * _line_h();
        float before = _scroll.y;
        _scroll.y = std::clamp(_scroll.y - e.wheel.y * _line_h() * 3, 0.f, std::max(0.f, content - _inner().h));
        if (_scroll.y != before) e.handled = true;
      }
      return;
    case EventKind::text:
      if (!editable || !has_focus()) return;
      e.handled = true;
      _composition.clear();
      _edit(EditKind::typing, [&] { _buf.insert(e.text); });
      return;
    case EventKind::composition:
      if (!editable || !has_focus()) return;
      e.handled = true;
      _composition = e.text;
      _composition_cursor = e.composition_cursor;
      _keep_caret_visible();
      _tell_input();
      return;
    case EventKind::key:
      break;
    default:
      return;
  }
  if (!e.pressed) return;
  // While the IME composes, the keys belong to it.
  if (!_composition.empty()) {
    e.handled = true;
    return;
  }
  const bool sel = e.shift();
  const bool word = e.ctrl();
  const std::size_t caret = _buf.caret();
  bool handled = true;
  bool is_vertical = false;
  switch (e.key) {
    case Key::left:
      if (_buf.has_selection() && !sel)
        _buf.set_caret(_buf.selection().first);
      else
        _buf.set_caret(word ? _buf.word_left(caret) : (caret > 0 ? caret - 1 : 0), sel);
      moved();
      break;
    case Key::right:
      if (_buf.has_selection() && !sel)
        _buf.set_caret(_buf.selection().second);
      else
        _buf.set_caret(word ? _buf.word_right(caret) : caret + 1, sel);
      moved();
      break;
    case Key::home:
      _buf.set_caret(word || !_multiline ? 0 : _lines[_line_of(caret)].start, sel);
      moved();
      break;
    case Key::end: {
      if (word || !_multiline) {
        _buf.set_caret(_buf.length(), sel);
      } else {
        std::size_t line = _line_of(caret);
        _buf.set_caret(_index_in_line(line, 1e9f), sel);
      }
      moved();
      break;
    }
    case Key::up:
    case Key::down:
    case Key::page_up:
    case Key::page_down: {
      if (!_multiline) {
        handled = false;
        break;
      }
      is_vertical = true;
      std::size_t line = _line_of(caret);
      if (_goal_x < 0) _goal_x = _x_of(line, caret);
      int step = (e.key == Key::up || e.key == Key::down) ? 1 : std::max(1, int(_inner().h / _line_h()) - 1);
      long target = long(line) + ((e.key == Key::up || e.key == Key::page_up) ? -step : step);
      if (target < 0) {
        _buf.set_caret(0, sel);
      } else if (target >= long(_lines.size())) {
        _buf.set_caret(_buf.length(), sel);
      } else {
        _buf.set_caret(_index_in_line(std::size_t(target), _goal_x), sel);
      }
      _keep_caret_visible();
      _blink = 0;
      _tell_input();
      break;
    }
    case Key::backspace:
      _edit(EditKind::other, [&] { _buf.backspace(word); });
      break;
    case Key::del:
      _edit(EditKind::other, [&] { _buf.erase_forward(word); });
      break;
    case Key::enter:
      if (_multiline && !e.ctrl()) {
        _edit(EditKind::other, [&] { _buf.insert("\n"); });
      } else {
        _submit();
      }
      break;
    case Key::a:
      if (!e.ctrl()) { handled = false; break; }
      _buf.select_all();
      moved();
      break;
    case Key::c:
      if (!e.ctrl()) { handled = false; break; }
      copy();
      break;
    case Key::x:
      if (!e.ctrl()) { handled = false; break; }
      cut();
      break;
    case Key::v:
      if (!e.ctrl()) { handled = false; break; }
      paste();
      break;
    case Key::z:
      if (!e.ctrl()) { handled = false; break; }
      if (e.shift()) redo(); else undo();
      break;
    case Key::y:
      if (!e.ctrl()) { handled = false; break; }
      redo();
      break;
    default:
      handled = false;
      // Printable keys arrive as text events; swallow their key presses
      // so that page shortcuts do not fire while typing.
      if (!e.ctrl() && (e.modifiers & mods::alt) == 0 && e.key == Key::space) handled = true;
      break;
  }
  if (!is_vertical && handled) _goal_x = -1;
  if (handled) e.handled = true;
}

void EditControl::draw(gfx::Canvas& canvas) {
  const bool focused = has_focus();
  StyleBox s = !editable ? style_read_only : (focused ? style_focus : style_normal);
  s.background = tinted(s.background);
  s.border = tinted(s.border);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
  Rect in = _inner();
  canvas.push();
  canvas.clip(in);
  const float lh = _line_h();
  if (_buf.length() == 0 && _composition.empty() && !placeholder.empty()) {
    canvas.draw_text(placeholder, {in.x, in.y}, _font, tinted(placeholder_color));
  }
  auto [sa, sb] = _buf.selection();
  const std::size_t caret_line = _line_of(_buf.caret());
  for (std::size_t i = 0; i < _lines.size(); ++i) {
    const Line& l = _lines[i];
    float y = in.y + float(i) * lh - _scroll.y;
    if (y + lh < in.y || y > in.bottom()) continue;
    float x0 = in.x - _scroll.x;
    if (_buf.has_selection() && sb > l.start && sa <= l.end) {
      float xa = _x_of(i, std::max(sa, l.start));
      float xb = _x_of(i, std::min(sb, l.end));
      if (sb > l.end) xb += 4;  // the selection runs on past the line's end
      canvas.draw_rect({x0 + xa, y, std::max(1.f, xb - xa), lh}, tinted(selection_color));
    }
    std::size_t end = l.end;
    if (i == caret_line && !_composition.empty() && focused) {
      std::size_t c = _buf.caret();
      std::string before = _utf8(l.start, c);
      std::string after = _utf8(c, end);
      float bw = text_width(before, _font);
      Font under = _font;
      under.underline = true;
      float cw = text_width(_composition, under);
      canvas.draw_text(before, {x0, y}, _font, tinted(text_color));
      canvas.draw_text(_composition, {x0 + bw, y}, under, tinted(text_color));
      canvas.draw_text(after, {x0 + bw + cw, y}, _font, tinted(text_color));
    } else {
      canvas.draw_text(_utf8(l.start, end), {x0, y}, _font, tinted(text_color));
    }
  }
  if (focused && editable && std::fmod(_blink, 1.0f) < 0.55f) {
    Rect c = caret_rect();
    canvas.draw_rect(c, tinted(caret_color));
  }
  canvas.pop();
}

// ---- LineEdit / TextEdit ---------------------------------------------------------------------

LineEdit::LineEdit(std::string_view t) : EditControl(false) {
  if (!t.empty()) set_text(t);
}

Vec2 LineEdit::content_minimum_size() const {
  return {std::ceil(padding * 2 + 24), std::ceil(line_height(_font) + padding * 2)};
}

TextEdit::TextEdit(std::string_view t) : EditControl(true) {
  _wrap = true;
  set_custom_minimum_size({60, std::ceil(line_height(_font) * 3 + padding * 2)});
  if (!t.empty()) set_text(t);
}

void TextEdit::set_wrap(bool w) {
  _wrap = w;
  _relayout();
}

}  // namespace cranklet::ui
