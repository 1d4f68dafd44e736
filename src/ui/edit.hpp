#pragma once
// Text editing: the buffer (code points, caret, selection, length limit)
// and the one-line and multi-line edit controls over it. Text comes in
// through the platform's text input (with IME composition), the keys and
// the clipboard; every length limit counts code points, so nothing is ever
// cut inside a character.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace cranklet::ui {

class EditBuffer {
 public:
  // 0: no limit.
  std::size_t max_length = 0;
  bool multiline = false;

  const std::u32string& chars() const { return _text; }
  std::string utf8() const;
  std::size_t length() const { return _text.size(); }
  // Replaces the whole text (cut to the limit; line breaks become spaces
  // in a one-line buffer). The caret goes to the end.
  void set_utf8(std::string_view text);

  std::size_t caret() const { return _caret; }
  std::size_t anchor() const { return _anchor; }
  bool has_selection() const { return _caret != _anchor; }
  std::pair<std::size_t, std::size_t> selection() const;
  std::string selected_utf8() const;
  void set_caret(std::size_t at, bool extend = false);
  void select(std::size_t from, std::size_t to);
  void select_all() { select(0, _text.size()); }
  void select_word_at(std::size_t at);

  // Inserts text at the caret over the selection. Control characters are
  // dropped (a multi-line buffer keeps line breaks and tabs), and what
  // does not fit the limit is left off. Returns the code points inserted.
  std::size_t insert(std::string_view utf8);
  bool erase_selection();
  bool backspace(bool word = false);
  bool erase_forward(bool word = false);

  std::size_t word_left(std::size_t from) const;
  std::size_t word_right(std::size_t from) const;

  struct State {
    std::u32string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
  };
  State state() const { return {_text, _caret, _anchor}; }
  void restore(const State& s) {
    _text = s.text;
    _caret = std::min(s.caret, _text.size());
    _anchor = std::min(s.anchor, _text.size());
  }

 private:
  std::u32string _clean(std::string_view utf8) const;
  std::u32string _text;
  std::size_t _caret = 0;
  std::size_t _anchor = 0;
};

// Common ground of the two edits.
class EditControl : public Control {
 public:
  explicit EditControl(bool multiline);

  void set_text(std::string_view text);
  std::string text() const { return _buf.utf8(); }
  void set_max_length(std::size_t code_points);
  std::size_t max_length() const { return _buf.max_length; }
  EditBuffer& buffer() { return _buf; }
  const EditBuffer& buffer() const { return _buf; }

  void set_font(Font f);
  const Font& font() const { return _font; }
  std::string placeholder;
  bool editable = true;
  Color text_color = theme::TEXT;
  Color placeholder_color = theme::TEXT_DISABLED;
  Color caret_color = theme::TEXT;
  Color selection_color = theme::SELECTION;
  StyleBox style_normal = theme::flat(theme::FIELD, 3);
  StyleBox style_focus = theme::flat(theme::FIELD, 3, 2, theme::ACCENT);
  StyleBox style_read_only = theme::flat(theme::FACE_DISABLED, 3);
  float padding = 6;

  // The IME composition shown at the caret, not yet part of the text.
  const std::string& composition() const { return _composition; }

  // Paste of the clipboard, copy and cut of the selection.
  void paste();
  void copy() const;
  void cut();
  // Steps back and forth through the user's edits (typing in a row counts
  // as one step). Setting the text by code starts the history afresh.
  bool undo();
  bool redo();
  static constexpr std::size_t UNDO_STEPS = 100;

  // Every change of the text by the user.
  Signal<const std::string&> text_changed;

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(InputEvent& e) override;
  void on_focus_changed(bool focused) override;
  void on_resized() override {
    _relayout();
    _keep_caret_visible();
  }
  void process(float dt) override;
  bool animating() const override { return has_focus(); }  // the caret blinks
  const char* accessibility_role() const override { return "text_field"; }
  std::string accessible_name() const override { return accessibility_name.empty() ? placeholder : accessibility_name; }

  // Visual lines: [start, end) code point ranges of the text.
  struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
  };
  const std::vector<Line>& visual_lines() const { return _lines; }
  // The caret's rectangle in local coordinates.
  Rect caret_rect() const;
  // The code point index nearest to a local point.
  std::size_t index_at(Vec2 local) const;

 protected:
  virtual void _submit() {}
  enum class EditKind { typing, other };
  // Runs an edit of the buffer; when the text changed, the state before it
  // joins the undo history and the change is announced.
  template <class F>
  void _edit(EditKind kind, F&& fn) {
    if (!editable) return;
    EditBuffer::State before = _buf.state();
    fn();
    if (_buf.chars() == before.text) return;
    if (!(kind == EditKind::typing && _last_kind == EditKind::typing && !_undo.empty())) {
      _undo.push_back(std::move(before));
      if (_undo.size() > UNDO_STEPS) _undo.erase(_undo.begin());
    }
    _last_kind = kind;
    _redo.clear();
    _changed();
  }
  void _changed();
  void _relayout();
  void _keep_caret_visible();
  std::size_t _line_of(std::size_t index) const;
  float _x_of(std::size_t line, std::size_t index) const;
  std::size_t _index_in_line(std::size_t line, float x) const;
  std::string _utf8(std::size_t from, std::size_t to) const;
  Rect _inner() const;
  float _line_h() const;
  void _tell_input();

  EditBuffer _buf;
  Font _font{theme::FONT_SIZE};
  bool _multiline;
  bool _wrap = false;
  std::vector<Line> _lines;
  Vec2 _scroll;  // x for one line, y for many
  std::string _composition;
  int _composition_cursor = 0;
  float _blink = 0;
  bool _selecting = false;
  float _goal_x = -1;  // kept across up and down moves
  std::vector<EditBuffer::State> _undo;
  std::vector<EditBuffer::State> _redo;
  EditKind _last_kind = EditKind::other;
};

class LineEdit : public EditControl {
 public:
  explicit LineEdit(std::string_view text = {});
  // Enter.
  Signal<const std::string&> text_submitted;
  Vec2 content_minimum_size() const override;

 protected:
  void _submit() override { text_submitted.emit(text()); }
};

class TextEdit : public EditControl {
 public:
  explicit TextEdit(std::string_view text = {});
  void set_wrap(bool wrap);
  bool wrap() const { return _wrap; }
  const char* accessibility_role() const override { return "text_area"; }
};

}  // namespace cranklet::ui
