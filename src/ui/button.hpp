#pragma once
// Panels, buttons and check boxes.
#include <string>

#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/theme.hpp"

namespace cranklet::ui {

// A flat style box over the whole rectangle.
// A style box behind its content. A panel holding one shown child places
// it inside the style's content margins (by the child's alignment) and is
// never smaller than that child plus the margins, so a panel in a column
// takes its content's height. Several children keep the places they were
// given, as on a card laid out by hand.
class Panel : public Control {
 public:
  explicit Panel(StyleBox style = theme::flat(theme::PANEL, 6));
  StyleBox style;
  void draw(gfx::Canvas& canvas) override;
  Vec2 content_minimum_size() const override;
  void layout() override;
  void on_resized() override { queue_layout(); }
  const char* accessibility_role() const override { return "panel"; }
};

class Button : public Control {
 public:
  explicit Button(std::string text = {});

  void set_text(std::string text);
  const std::string& text() const { return _text; }
  void set_font(Font font);
  const Font& font() const { return _font; }
  // An icon left of the caption (or alone); a zero size takes the picture's.
  void set_icon(gfx::Picture icon, Vec2 size = {});
  gfx::Picture icon() const { return _icon; }

  void set_disabled(bool disabled);
  bool disabled() const { return _disabled; }
  // A toggle button flips its state on every click and keeps it.
  bool toggle_mode = false;
  bool is_on() const { return _on; }
  void set_on(bool on, bool notify = false);

  // Looks of each state. The caption colours go with them.
  StyleBox style_normal = theme::flat(theme::FACE);
  StyleBox style_hover = theme::flat(theme::FACE_HOVER);
  StyleBox style_pressed = theme::flat(theme::FACE_PRESSED);
  StyleBox style_disabled = theme::flat(theme::FACE_DISABLED, 4, 1, theme::TEXT_DISABLED);
  StyleBox style_focus = [] {
    StyleBox s = theme::flat(gfx::colors::transparent, 4, 2, theme::ACCENT);
    s.draw_center = false;
    return s;
  }();
  Color text_color = theme::TEXT;
  Color text_hover = theme::TEXT;
  Color text_pressed = theme::TEXT;
  Color text_disabled = theme::TEXT_DISABLED;
  HAlign text_align = HAlign::center;
  float padding = 8;
  float icon_gap = 6;
  // A cut caption (with "…") instead of a minimum width that holds it all.
  void set_clip_text(bool clip);
  bool clips_text() const { return _clip_text; }

  // Held by the pointer and the pointer over it (or a toggle that is on).
  bool looks_pressed() const;
  // The caption as drawn (cut with "…" when too long).
  std::string shown_text() const;

  Signal<> pressed;
  Signal<bool> toggled;

  Vec2 content_minimum_size() const override;
  void draw(gfx::Canvas& canvas) override;
  void draw_over(gfx::Canvas& canvas) override;
  void on_gui_input(InputEvent& e) override;
  void on_hover_changed(bool) override {}
  const char* accessibility_role() const override { return toggle_mode ? "toggle_button" : "button"; }
  std::string accessible_name() const override { return accessibility_name.empty() ? _text : accessibility_name; }

 protected:
  // A click: flips a toggle, then tells the listeners.
  virtual void _click();
  const StyleBox& _current_style() const;
  Color _current_text_color() const;
  void _draw_content(gfx::Canvas& canvas, Rect area);

  std::string _text;
  Font _font{theme::FONT_SIZE};
  gfx::Picture _icon;
  Vec2 _icon_size;
  bool _disabled = false;
  bool _clip_text = false;
  bool _on = false;
  bool _held = false;
  bool _inside = false;
};

// A toggle with a box at its left that shows a tick when on.
class CheckBox : public Button {
 public:
  explicit CheckBox(std::string text = {}, bool on = false);
  float box_size = 18;
  Color box_color = theme::FIELD;
  Color tick_color = theme::ACCENT;

  Vec2 content_minimum_size() const override;
  void draw(gfx::Canvas& canvas) override;
  const char* accessibility_role() const override { return "checkbox"; }
};

}  // namespace cranklet::ui
