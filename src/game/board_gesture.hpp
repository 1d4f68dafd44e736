#pragma once
// Tap versus drag on a build surface, the menu paw and the radial menu: one
// tracked press at a time, measured in the receiving control's coordinates.
#include <optional>
#include <string>

#include "ui/input.hpp"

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

  void begin(ui::Vec2 point, std::string id, bool on_part = false, bool from_touch = false);
  bool move(ui::Vec2 point);
  void clear();
};

}  // namespace cranklet
