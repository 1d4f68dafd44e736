/*
 * Draws panels, buttons and check boxes from style boxes and turns pointer and key input into
 * clicks. Changes of text, font, icon or clipping report a new minimum size. Pointer events set
 * the held and inside flags, which looks_pressed joins with the toggle state to choose the style
 * and text colour. Pointer and keyboard clicks meet in _click, which emits the signals. CheckBox
 * keeps that input path and replaces the measuring and drawing.
 */
#include "ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "ui/containers.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

// ---- Panel --------------------------------------------------------------------

Panel::Panel(StyleBox s) : style(s) {}

// Tints a copy, since tinting the stored style would compound with every frame.
void Panel::draw(gfx::Canvas& canvas) {
  StyleBox s = style;
  s.background = tinted(s.background);
  s.border = tinted(s.border);
  s.shadow = tinted(s.shadow);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
}

namespace {
// Null means either no shown child or more than one, so callers treat both cases as nothing to
// fit. Children queued for freeing do not count.
Control* only_shown_child(const Control& c) {
  Control* only = nullptr;
  for (std::size_t i = 0; i < c.child_count(); ++i) {
    Control* ch = c.child(i);
    if (!ch->visible() || ch->is_queued_for_free()) continue;
    if (only) return nullptr;
    only = ch;
  }
  return only;
}
}  // namespace

// Margins 0 and 2 add to the width, 1 and 3 to the height. With no single child to measure, the
// margins alone are the minimum.
Vec2 Panel::content_minimum_size() const {
  const auto& m = style.content_margin;
  Vec2 inner;
  // A child that follows the panel's size by itself sets no minimum.
  if (Control* ch = only_shown_child(*this); ch && !ch->fills_parent()) inner = ch->minimum_size();
  return {inner.x + m[0] + m[2], inner.y + m[1] + m[3]};
}

void Panel::layout() {
  if (Control* ch = only_shown_child(*this); ch && !ch->fills_parent())
    fit_child(*ch, style.content_rect({0, 0, size().x, size().y}));
}

// ---- Button -------------------------------------------------------------------

Button::Button(std::string text) : _text(std::move(text)) {
  focus_mode = FocusMode::all;
  pointing_cursor = true;
  minimum_size_changed();
}

void Button::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  minimum_size_changed();
}

void Button::set_font(Font font) {
  _font = font;
  minimum_size_changed();
}

void Button::set_icon(gfx::Picture icon, Vec2 s) {
  _icon = icon;
  // Unless both sides are positive, the whole size comes from the picture.
  _icon_size = (s.x > 0 && s.y > 0) ? s : icon.size();
  minimum_size_changed();
}

void Button::set_clip_text(bool clip) {
  _clip_text = clip;
  minimum_size_changed();
}

void Button::set_disabled(bool disabled) {
  _disabled = disabled;
  // Dropping the hold keeps a release that arrives after re-enabling from counting as a click.
  if (disabled) _held = false;
}

// Silent unless asked, unlike a click, so code can mirror outside state without waking the toggled
// listeners.
void Button::set_on(bool on, bool notify) {
  if (on == _on) return;
  _on = on;
  if (notify) toggled.emit(on);
}

bool Button::looks_pressed() const { return (_held && _inside) || (toggle_mode && _on); }

// Measures the first line of the caption only. With padding 8, a 16-wide icon, gap 6 and a 40-wide
// caption the width is 16 + 16 + 6 + 40 = 78. A clipped caption adds no width of its own.
Vec2 Button::content_minimum_size() const {
  float w = padding * 2, h = line_height(_font) + 8;
  if (_icon) {
    w += _icon_size.x;
    h = std::max(h, _icon_size.y + 8);
    if (!_text.empty()) w += icon_gap;
  }
  if (!_clip_text && !_text.empty()) w += text_width(_text.substr(0, _text.find('\n')), _font);
  return {std::ceil(w), std::ceil(h)};
}

std::string Button::shown_text() const {
  float avail = size().x - padding * 2 - (_icon ? _icon_size.x + icon_gap : 0);
  std::string line = _text.substr(0, _text.find('\n'));
  return elide(line, _font, std::max(0.f, avail));
}

// Disabled wins over pressed, and pressed over hovered. _current_text_color tests in the same
// order, and the two must stay in step or caption and background would show different states.
const StyleBox& Button::_current_style() const {
  if (_disabled) return style_disabled;
  if (looks_pressed()) return style_pressed;
  if (is_hovered()) return style_hover;
  return style_normal;
}

Color Button::_current_text_color() const {
  if (_disabled) return text_disabled;
  if (looks_pressed()) return text_pressed;
  if (is_hovered()) return text_hover;
  return text_color;
}

void Button::_draw_content(gfx::Canvas& canvas, Rect area) {
  std::string caption = _text.empty() ? std::string() : elide(_text.substr(0, _text.find('\n')), _font,
                                                               std::max(0.f, area.w - (_icon ? _icon_size.x + icon_gap : 0)));
  // Measured after the cut, so alignment uses the width really drawn. In an area 100 wide, a
  // 16-wide icon, gap 6 and a 38-wide caption total 60: centred, the icon starts at 20 and the
  // caption at 42.
  float tw = caption.empty() ? 0 : text_width(caption, _font);
  float total = tw + (_icon ? _icon_size.x + (caption.empty() ? 0 : icon_gap) : 0);
  float x = area.x;
  if (text_align == HAlign::center) x = area.x + std::round((area.w - total) / 2);
  if (text_align == HAlign::right) x = area.right() - total;
  Color tint = tinted(gfx::colors::white);
  if (_icon) {
    float iy = area.y + std::round((area.h - _icon_size.y) / 2);
    // A disabled button shows its icon in the grey look.
    gfx::Picture pic = _disabled ? canvas.greyscale(_icon) : _icon;
    // Falls back to the coloured icon when the grey picture is empty.
    canvas.draw_picture(pic ? pic : _icon, {x, iy, _icon_size.x, _icon_size.y}, tint);
    x += _icon_size.x + icon_gap;
  }
  if (!caption.empty()) {
    float ty = area.y + std::round((area.h - line_height(_font)) / 2);
    canvas.draw_text(caption, {x, ty}, _font, tinted(_current_text_color()));
  }
}

void Button::draw(gfx::Canvas& canvas) {
  StyleBox s = _current_style();
  s.background = tinted(s.background);
  s.border = tinted(s.border);
  s.shadow = tinted(s.shadow);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
  _draw_content(canvas, {padding, 0, size().x - padding * 2, size().y});
}

// The focus ring shows only while the router reports keyboard focus, and not at all outside a
// tree.
void Button::draw_over(gfx::Canvas& canvas) {
  UiTree* t = tree();
  if (!t || !has_focus() || !t->router().keyboard_focus()) return;
  StyleBox s = style_focus;
  s.border = tinted(s.border);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
}

// The state flips before toggled is emitted, so its listeners read the new value from is_on;
// pressed follows last.
void Button::_click() {
  if (toggle_mode) {
    _on = !_on;
    toggled.emit(_on);
  }
  pressed.emit();
}

void Button::on_gui_input(InputEvent& e) {
  if (_disabled) {
    // A disabled button still consumes mouse buttons, but lets other events go unhandled.
    if (e.kind == EventKind::mouse_button) e.handled = true;
    return;
  }
  if (e.kind == EventKind::mouse_button && e.button == MouseButton::left) {
    e.handled = true;
    if (e.pressed) {
      _held = true;
      _inside = true;
      return;
    }
    // A click needs a press that began here, no cancel, and a release over the button. It is
    // worked out before the flags are cleared, and they are cleared before _click so that
    // listeners find the button released.
    bool click = _held && !e.canceled && has_point(e.local);
    _held = false;
    _inside = false;
    if (click) _click();
    return;
  }
  if (e.kind == EventKind::mouse_motion && _held) {
    // Sliding off lifts the pressed look but keeps the hold, so sliding back restores it.
    _inside = has_point(e.local);
    return;
  }
  // Echoes are skipped, so holding the key down clicks once.
  if (e.kind == EventKind::key && e.pressed && !e.echo && (e.key == Key::enter || e.key == Key::space)) {
    e.handled = true;
    _click();
  }
}

// ---- CheckBox -----------------------------------------------------------------

CheckBox::CheckBox(std::string text, bool on) : Button(std::move(text)) {
  toggle_mode = true;
  // Set directly, so construction emits no signal.
  _on = on;
  text_align = HAlign::left;
  padding = 4;
  StyleBox clear = theme::flat(gfx::colors::transparent, 4, 0);
  clear.draw_center = false;
  style_normal = style_pressed = style_disabled = clear;
  style_hover = theme::flat(Color{0, 0, 0, 0.05f}, 4, 0);
  // A ticked box counts as pressed in _current_text_color; the equal colour keeps its caption from
  // changing when ticked.
  text_pressed = text_color;
  minimum_size_changed();
}

Vec2 CheckBox::content_minimum_size() const {
  float w = padding * 2 + box_size + (_text.empty() ? 0 : icon_gap + text_width(_text, _font));
  float h = std::max(box_size, line_height(_font)) + 6;
  return {std::ceil(w), std::ceil(h)};
}

void CheckBox::draw(gfx::Canvas& canvas) {
  StyleBox s = _disabled ? style_disabled : (is_hovered() ? style_hover : style_normal);
  s.background = tinted(s.background);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
  float by = std::round((size().y - box_size) / 2);
  Rect box{padding, by, box_size, box_size};
  StyleBox b = theme::flat(tinted(box_color), 3, 1.5f, tinted(_disabled ? theme::TEXT_DISABLED : theme::BORDER));
  canvas.draw_style_box(box, b);
  if (_on) {
    Color tc = tinted(_disabled ? theme::TEXT_DISABLED : tick_color);
    // The tick's corners are fractions of the box side, so it scales with box_size.
    Vec2 pts[3] = {{box.x + box_size * 0.22f, box.y + box_size * 0.52f},
                   {box.x + box_size * 0.42f, box.y + box_size * 0.72f},
                   {box.x + box_size * 0.78f, box.y + box_size * 0.28f}};
    canvas.draw_polyline(pts, tc, std::max(2.f, box_size * 0.14f));
  }
  // The caption area starts one gap after the box and ends one padding before the right edge.
  _draw_content(canvas, {padding + box_size + icon_gap, 0, size().x - padding * 2 - box_size - icon_gap, size().y});
}

}  // namespace cranklet::ui
