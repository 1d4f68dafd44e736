#pragma once
// Tap versus drag on a build surface, the menu paw and the radial menu: one
// tracked press at a time, measured in the receiving control's coordinates.
#include <optional>
#include <string>

#include "ui/input.hpp"
#include "ui/router.hpp"

namespace cranklet {

class BoardGesture {
 public:
  // A press that travels no farther than this is a tap (strictly farther
  // makes it a drag); a press directly on a part drags it sooner.
  static constexpr float TAP_TRAVEL = 8.0f;
  static constexpr float PART_DRAG_TRAVEL = 3.0f;

  bool active = false;
  bool dragging = false;
  ui::Vec2 origin;
  std::string part;
  float travel_limit = TAP_TRAVEL;
  bool touch = false;

  // The event as a left-button press or release or a pointer motion, or
  // none. The first finger counts as the left button unless the platform
  // already made a mouse event of it (`touch_emulates_mouse`).
  static std::optional<ui::InputEvent> pointer_event(const ui::InputEvent& e, bool touch_emulates_mouse = true);
  // The same, by the router's own emulation setting.
  static std::optional<ui::InputEvent> pointer_event(const ui::InputEvent& e, const ui::Router& router) {
    return pointer_event(e, router.emulate_mouse_from_touch);
  }
  // Whether a press came from a finger: an emulated mouse event or a raw touch.
  static bool from_touch(const ui::InputEvent& raw) {
    return raw.emulated || raw.kind == ui::EventKind::touch || raw.kind == ui::EventKind::touch_drag;
  }

  // Starts tracking a press; a point that is not a finite number starts
  // nothing (a picture not laid out yet gives such points).
  void begin(ui::Vec2 point, std::string id, bool on_part = false, bool from_touch = false);
  // When active, sets `dragging` once the travel from `origin` exceeds the
  // limit (strictly); true while active and dragging.
  bool move(ui::Vec2 point);
  // Ends tracking; `origin` stays.
  void clear();
  // Whether a two-finger transform may start now: a finger holds a part and
  // has not dragged it yet.
  bool transform_may_start() const { return active && touch && !part.empty() && !dragging; }
};

}  // namespace cranklet
