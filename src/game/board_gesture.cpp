/*
 * Reduces mouse and touch input to left-button and motion events, and decides whether a tracked
 * press is a tap or a drag. A press runs through begin, then move for each motion, then clear.
 * Once move has set dragging, coming back to the origin does not undo it.
 */
#include "game/board_gesture.hpp"

#include <cmath>

namespace cranklet {

std::optional<ui::InputEvent> BoardGesture::pointer_event(const ui::InputEvent& e, bool touch_emulates_mouse) {
  using ui::EventKind;
  if (e.kind == EventKind::mouse_button) {
    if (e.button != ui::MouseButton::left) return std::nullopt;
    return e;
  }
  if (e.kind == EventKind::mouse_motion) return e;
  // With touches turned into mouse events the finger would be counted twice.
  if (touch_emulates_mouse || e.pointer != 0) return std::nullopt;
  if (e.kind == EventKind::touch) {
    ui::InputEvent out = e;
    out.kind = EventKind::mouse_button;
    out.button = ui::MouseButton::left;
    return out;
  }
  if (e.kind == EventKind::touch_drag) {
    ui::InputEvent out = e;
    out.kind = EventKind::mouse_motion;
    return out;
  }
  return std::nullopt;
}

void BoardGesture::begin(ui::Vec2 point, std::string id, bool on_part, bool from_touch) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    clear();
    return;
  }
  origin = point;
  part = std::move(id);
  travel_limit = on_part ? PART_DRAG_TRAVEL : TAP_TRAVEL;
  active = true;
  dragging = false;
  touch = from_touch;
}

bool BoardGesture::move(ui::Vec2 point) {
  if (active) {
    const float dx = point.x - origin.x, dy = point.y - origin.y;
    // Squares are compared to spare a root. With the limit 3, a travel of (3, 0) gives 9 against 9
    // and stays a tap, while (3, 1) gives 10 and drags.
    if (dx * dx + dy * dy > travel_limit * travel_limit) dragging = true;
  }
  return active && dragging;
}

void BoardGesture::clear() {
  active = false;
  dragging = false;
  part.clear();
  touch = false;
}

}  // namespace cranklet
