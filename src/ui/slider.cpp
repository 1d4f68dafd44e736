/*
 * Turns presses, drags and arrow keys into a value on a range, and draws the track and handle from
 * that value. Whatever sets the value passes through _snapped(), so it stays finite, in range and
 * on a step. Only the input paths emit value_changed, and only when the snapped value differs from
 * the old one.
 */
#include "ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"

namespace cranklet::ui {

Slider::Slider() {
  keeps_pointer_drag = true;
  focus_mode = FocusMode::click;
  set_custom_minimum_size({40, 20});
}

void Slider::set_range(double min, double max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  _min = min;
  _max = std::max(min, max);
  _value = _snapped(_value);
}

void Slider::set_step(double step) {
  _step = std::isfinite(step) && step > 0 ? step : 0;
  _value = _snapped(_value);
}

void Slider::set_value(double value) {
  if (!std::isfinite(value)) return;
  _value = _snapped(value);
}

double Slider::_snapped(double value) const {
  double v = std::clamp(value, _min, _max);
  // Steps count from the minimum, and the second clamp keeps the rounding inside the range. With 0
  // to 10 in steps of 4, 9 snaps to 8, while 10 rounds up to 12 and is held at 10, so the maximum
  // stays reachable.
  if (_step > 0) v = std::clamp(_min + std::round((v - _min) / _step) * _step, _min, _max);
  return v;
}

Vec2 Slider::grabber_center() const {
  const float left = grabber_radius, right = std::max(left, size().x - grabber_radius);
  const double span = _max - _min;
  const float t = span > 0 ? float((_value - _min) / span) : 0.0f;
  return {left + (right - left) * t, size().y / 2};
}

void Slider::_drag_to(float x) {
  // The inverse of grabber_center(): both must use the same ends. At width 100 and radius 8 the
  // handle runs from 8 to 92, so x = 50 gives the middle of the range.
  const float left = grabber_radius, right = std::max(left, size().x - grabber_radius);
  const float t = right > left ? std::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.0f;
  const double next = _snapped(_min + (_max - _min) * t);
  if (next == _value) return;
  _value = next;
  value_changed.emit(_value);
}

void Slider::on_gui_input(InputEvent& e) {
  if (e.kind == EventKind::mouse_button && e.button == MouseButton::left) {
    e.handled = true;
    if (!editable) return;
    _held = e.pressed && !e.canceled;
    if (e.pressed) _drag_to(e.local.x);
    return;
  }
  if (e.kind == EventKind::mouse_motion && _held) {
    e.handled = true;
    if (editable) _drag_to(e.local.x);
    return;
  }
  if (e.kind == EventKind::key && e.pressed && editable) {
    // Without steps a key press moves a twentieth of the range.
    const double by = _step > 0 ? _step : (_max - _min) / 20;
    double next = _value;
    if (e.key == Key::left || e.key == Key::down) next = _snapped(_value - by);
    if (e.key == Key::right || e.key == Key::up) next = _snapped(_value + by);
    // At the end of the range nothing changes, so the key is left unhandled.
    if (next != _value) {
      e.handled = true;
      _value = next;
      value_changed.emit(_value);
    }
  }
}

void Slider::draw(gfx::Canvas& canvas) {
  const float h = 6, y = size().y / 2 - h / 2;
  const Vec2 c = grabber_center();
  canvas.draw_rounded_rect({grabber_radius, y, std::max(0.0f, size().x - 2 * grabber_radius), h}, h / 2, tinted(track));
  if (c.x > grabber_radius)
    canvas.draw_rounded_rect({grabber_radius, y, c.x - grabber_radius, h}, h / 2, tinted(editable ? fill : fill.darkened(0.4f)));
  canvas.draw_circle(c, grabber_radius + 1.5f, tinted(grabber_border));
  canvas.draw_circle(c, grabber_radius, tinted(editable ? grabber : grabber.darkened(0.25f)));
}

}  // namespace cranklet::ui
