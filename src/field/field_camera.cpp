/*
 * Scrolls a tall field behind a fixed window: one offset, held between 0 and the extent minus the
 * window height, decides what shows. Overview sweeps, dragging, the wheel and following all end in
 * set_offset(), which clamps, asks the target to redraw, updates the indicator and emits moved, in
 * that order and only on a change. Limits and scales depend on bind_view() and set_extent(), while
 * world_at() and picture_at() convert between field and screen. FieldScrollArt draws the
 * indicator, whose handle has its place and length as fractions of the slot.
 */
#include "field/field_camera.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "ui/tree.hpp"

namespace cranklet::field {

using gfx::Color;
using gfx::Rect;
using gfx::Vec2;

// ---- FieldScrollArt -------------------------------------------------------------

FieldScrollArt::FieldScrollArt() {
  mouse_filter = ui::MouseFilter::ignore;
  set_custom_minimum_size({WIDTH, 0});
}

void FieldScrollArt::show_window(float start, float fraction) {
  _start = start;
  _fraction = fraction;
}

gfx::StyleBox FieldScrollArt::_skin(Color fill, float radius, float border) {
  gfx::StyleBox box;
  box.background = fill;
  box.border = GarageUi::INK;
  box.set_border(border);
  box.set_radius(radius);
  box.anti_aliasing = 0.8f;
  return box;
}

void FieldScrollArt::style_editor(ui::ScrollBar& scroll) {
  scroll.track_style = _skin(METAL, 7);
  scroll.track_focus_style = _skin(METAL.lightened(0.12f), 7);
  scroll.grabber_style = _skin(GarageUi::WOOD, 7);
  scroll.grabber_hover_style = _skin(GarageUi::WOOD.lightened(0.18f), 7);
  scroll.grabber_pressed_style = _skin(GarageUi::WOOD.darkened(0.12f), 7);
}

namespace {

void bolt(gfx::Canvas& canvas, Vec2 c, float r, const ui::Control& self) {
  canvas.draw_circle(c, r, self.tinted(GarageUi::INK));
  canvas.draw_circle(c, r - 0.9f, self.tinted(FieldScrollArt::BRASS));
  canvas.draw_line(c + Vec2{-1.1f, 0.7f}, c + Vec2{1.1f, -0.7f}, self.tinted(GarageUi::INK), 0.9f);
}

gfx::StyleBox tinted_box(gfx::StyleBox box, const ui::Control& self) {
  box.background = self.tinted(box.background);
  box.border = self.tinted(box.border);
  return box;
}

}  // namespace

void FieldScrollArt::draw(gfx::Canvas& canvas) {
  const float w = size().x;
  const float h = size().y;
  canvas.draw_style_box({0, 0, w, h}, tinted_box(_skin(METAL, 8), *this));
  const Rect slot{4, 12, w - 8, h - 24};
  canvas.draw_style_box(slot, tinted_box(_skin(SLOT, 5, 0), *this));
  bolt(canvas, {w / 2, 6.5f}, 3, *this);
  bolt(canvas, {w / 2, h - 6.5f}, 3, *this);

  const Rect handle{1.5f, slot.y + slot.h * _start, w - 3, slot.h * _fraction};
  canvas.draw_style_box(handle, tinted_box(_skin(GarageUi::WOOD, 7), *this));
  const float t = handle.y;
  const float b = handle.bottom();
  canvas.draw_line({5.5f, t + 13.5f}, {5.5f, std::min(t + 34, b - 15)}, tinted(GarageUi::PAPER), 1.6f);
  canvas.draw_line({w - 5.5f, b - 23}, {w - 5.5f, b - 12}, tinted(WOOD_EDGE), 1.6f);
  bolt(canvas, {w / 2, t + 7}, 2.8f, *this);
  bolt(canvas, {w / 2, b - 7}, 2.8f, *this);
  const float mid = (t + b) / 2;
  for (float dy : {-5.f, 0.f, 5.f}) {
    canvas.draw_line({w / 2 - 3.5f, mid + dy}, {w / 2 + 3.5f, mid + dy}, tinted(GarageUi::INK), 1.5f);
  }
}

// ---- FieldCamera ----------------------------------------------------------------

FieldCamera::~FieldCamera() { _sweep.kill(); }

void FieldCamera::bind_view(FieldTarget& target, Vec2 visible_size, ui::Control* tween_owner) {
  _target = &target;
  target.set_size(visible_size);
  _window = target.size();
  _tween_owner = tween_owner;
  // Clamps the offset to the new window. The indicator still needs its own update, as set_offset()
  // returns early when the offset holds, while the handle's length may have changed.
  set_offset(_offset);
  _update_indicator();
}

void FieldCamera::set_extent(Vec2 next) {
  if (!(std::isfinite(next.x) && std::isfinite(next.y) && next.x > 0 && next.y > 0)) return;
  _extent = next;
  // Re-clamp through set_offset so a shrunk field says it moved.
  const float held = std::clamp(_offset, 0.f, max_offset());
  if (held != _offset) {
    _offset = held;
    _update_indicator();
    moved.emit();
  } else {
    _update_indicator();
  }
}

float FieldCamera::max_offset() const { return std::max(0.f, _extent.y - _window.y); }

void FieldCamera::set_offset(float value) {
  if (!std::isfinite(value)) return;
  const float held = std::clamp(value, 0.f, max_offset());
  if (held == _offset) return;
  _offset = held;
  if (_target) _target->request_redraw();
  _update_indicator();
  moved.emit();
}

float FieldCamera::display_scale(Vec2 size) const {
  if (!(size.x > 0 && size.y > 0) || !(_window.x > 0 && _window.y > 0)) return 0;
  return std::min(size.x / _window.x, size.y / _window.y);
}

// Undoes the centring margin and the scale, then adds the offset. A window of 800 by 600 shown in
// 400 by 400 has scale 0.5 and a top margin of 50, so (200, 50) at offset 120 gives (400, 120).
std::optional<Vec2> FieldCamera::world_at(Vec2 point, Vec2 size) const {
  const float f = display_scale(size);
  if (!(f > 0)) return std::nullopt;
  return (point - (size - _window * f) / 2) / f + Vec2{0, _offset};
}

// The inverse of world_at(), but without a usable scale it gives the middle of the picture instead
// of no value.
Vec2 FieldCamera::picture_at(Vec2 point, Vec2 size) const {
  const float f = display_scale(size);
  return (point - Vec2{0, _offset}) * f + (size - _window * f) / 2;
}

ui::Tweens& FieldCamera::_tweens() {
  if (ui::Control* owner = _tween_owner.get()) {
    if (ui::UiTree* tree = owner->tree()) return tree->tweens();
  }
  return _own_tweens;
}

void FieldCamera::start_overview() {
  if (!(max_offset() > 0)) return;
  _sweep.kill();
  following = false;
  set_offset(0);
  const float top = max_offset();
  // Each way takes 1.1 plus 0.9 per SWEEP_UNIT of distance, so one unit takes 2. The tween's
  // setter captures this camera, so the destructor has to kill the sweep.
  const float time = 1.1f + 0.9f * top / SWEEP_UNIT;
  ui::Tweens& tweens = _tweens();
  ui::Tween& tween = tweens.create(_tween_owner.get());
  auto set = [this](float v) { set_offset(v); };
  tween.interval(SWEEP_WAIT)
      .tween_float(set, 0, top, time, ui::Ease::in_out_sine)
      .interval(SWEEP_HOLD)
      .tween_float(set, top, 0, time, ui::Ease::in_out_sine);
  _sweep = tweens.ref(tween);
}

bool FieldCamera::stop_overview() {
  if (!_sweep.running()) return false;
  _sweep.kill();
  return true;
}

void FieldCamera::pan(float travel_y, Vec2 picture_size) {
  const float f = display_scale(picture_size);
  if (!(f > 0)) return;
  following = false;
  // travel_y is the whole drag measured from _pan_origin, not the last step, so nothing adds up
  // between calls. At scale 0.5 a drag of 30 down lowers the offset by 60.
  set_offset(_pan_origin - travel_y / f);
}

bool FieldCamera::scroll_input(const ui::InputEvent& event) {
  if (!(max_offset() > 0)) return false;
  if (event.kind != ui::EventKind::wheel) return false;
  const float y = event.wheel.y;
  if (!std::isfinite(y) || y == 0) return false;
  // A touchpad pan arrives as fractional steps (the platform layer has no
  // pan gesture of its own); a mouse wheel in whole ones.
  float travel;
  if (y != std::round(y)) {
    travel = -y * WHEEL_STEP;
  } else {
    travel = (y > 0 ? -WHEEL_STEP : WHEEL_STEP) * std::max(1.f, std::fabs(y));
  }
  // Manual scrolling takes over from both automatic motions. The event counts as used even at a
  // limit, where the offset stays put.
  stop_overview();
  following = false;
  set_offset(_offset + travel);
  return true;
}

void FieldCamera::follow_start(float world_y) {
  stop_overview();
  following = max_offset() > 0;
  if (following) set_offset(world_y - 0.3f * _window.y);
}

void FieldCamera::follow(float world_y, float travel) {
  if (!following || !std::isfinite(world_y)) return;
  // Moves only as far as needed to keep world_y between 30 and 70 percent of the window height.
  // With window 600, offset 100 and world_y 600 the target is 600 - 420 = 180, and a travel of 25
  // stops at 125. A negative travel lifts the cap.
  const float target = std::clamp(_offset, world_y - 0.7f * _window.y, world_y - 0.3f * _window.y);
  float step = target - _offset;
  if (travel >= 0 && std::fabs(step) > travel) step = step > 0 ? travel : -travel;
  set_offset(_offset + step);
}

FieldScrollArt* FieldCamera::add_indicator(ui::Control& parent, const Rect& field) {
  auto* art = parent.add<FieldScrollArt>();
  // 45 percent of the field's height, capped at 216, which a field 480 high reaches.
  const float height = std::min(216.f, std::round(field.h * 0.45f));
  const float bottom = std::round(field.bottom()) - 12;
  art->set_rect({std::ceil(field.right()) + 2, bottom - height, FieldScrollArt::WIDTH, height});
  _indicator = art;
  _update_indicator();
  return art;
}

void FieldCamera::_update_indicator() {
  FieldScrollArt* art = _indicator.get();
  if (!art) return;
  art->set_visible(max_offset() > 0);
  // Both are shares of the extent: extent 1000, window 600 and offset 400 give 0.4 and 0.6, so at
  // the lowest offset the handle ends at the slot's bottom.
  art->show_window(_offset / _extent.y, _window.y / _extent.y);
}

}  // namespace cranklet::field
