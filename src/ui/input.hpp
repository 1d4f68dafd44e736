#pragma once
// The input events of the control tree. The SDL adapter makes them from
// window events; tests make them by hand. Positions are in design units of
// the tree's root; the router also fills `local` with the position in the
// coordinates of the control that receives the event.
#include <cstdint>
#include <string>

#include "ui/geometry.hpp"

namespace cranklet::ui {

enum class EventKind {
  mouse_button,   // press or release (also made from the first finger)
  mouse_motion,
  wheel,          // scroll steps in `wheel`, at `position`
  touch,          // a finger pressed or lifted: `pointer` is its index
  touch_drag,     // a finger moved
  key,
  text,           // committed text input (UTF-8)
  composition,    // IME composition in progress (UTF-8, may be empty)
  back_request,   // the platform's back request (Android back, browser back)
  focus_lost,     // the window lost focus: hooks hear it after the router cancelled presses
};

enum class MouseButton : int { none = 0, left = 1, middle = 2, right = 3, x1 = 4, x2 = 5 };

// Keys the controls themselves react to; anything else arrives as `other`
// with the platform's code in `scancode`.
enum class Key : int {
  other = 0, escape, enter, tab, backspace, del, left, right, up, down, home, end,
  page_up, page_down, a, c, v, x, z, y, space,
};

namespace mods {
inline constexpr unsigned shift = 1, ctrl = 2, alt = 4, meta = 8;
}

// The pointer id of the mouse and of the first finger (which drives it).
inline constexpr int MOUSE_POINTER = 0;

struct InputEvent {
  EventKind kind = EventKind::mouse_motion;
  Vec2 position;     // root coordinates
  Vec2 local;        // receiver coordinates (set by the router)
  Vec2 relative;     // motion since the last event of this pointer
  Vec2 wheel;        // wheel steps: +y away from the user (content moves down), +x to the left
  MouseButton button = MouseButton::none;
  bool pressed = false;
  bool canceled = false;      // a release synthesised by a cancel: never a tap or click
  bool double_click = false;
  bool emulated = false;      // a mouse event made from the first finger
  int pointer = MOUSE_POINTER;  // finger index for touch events
  Key key = Key::other;
  int scancode = 0;
  unsigned modifiers = 0;
  bool echo = false;          // a key repeat
  std::string text;           // text input, or the composition
  int composition_cursor = 0; // code points into the composition
  float travel = 0;           // farthest distance from the press, for the pointer's releases and motions
  bool handled = false;

  bool is_pointer() const {
    return kind == EventKind::mouse_button || kind == EventKind::mouse_motion || kind == EventKind::wheel ||
           kind == EventKind::touch || kind == EventKind::touch_drag;
  }
  bool is_mouse() const { return kind == EventKind::mouse_button || kind == EventKind::mouse_motion || kind == EventKind::wheel; }
  bool is_press(MouseButton b = MouseButton::left) const {
    return kind == EventKind::mouse_button && button == b && pressed;
  }
  bool is_release(MouseButton b = MouseButton::left) const {
    return kind == EventKind::mouse_button && button == b && !pressed;
  }
  bool is_key_press(Key k) const { return kind == EventKind::key && pressed && key == k; }
  // The cancel action: Escape or the platform's back request.
  bool is_cancel() const { return kind == EventKind::back_request || is_key_press(Key::escape); }
  // The accept action: Enter (the keypad's too).
  bool is_accept() const { return is_key_press(Key::enter); }
  bool ctrl() const { return (modifiers & (mods::ctrl | mods::meta)) != 0; }
  bool shift() const { return (modifiers & mods::shift) != 0; }

  // Constructors of synthetic events, for the adapter and for tests.
  static InputEvent mouse_press(Vec2 p, MouseButton b = MouseButton::left) {
    InputEvent e; e.kind = EventKind::mouse_button; e.position = p; e.button = b; e.pressed = true; return e;
  }
  static InputEvent mouse_release(Vec2 p, MouseButton b = MouseButton::left) {
    InputEvent e; e.kind = EventKind::mouse_button; e.position = p; e.button = b; e.pressed = false; return e;
  }
  static InputEvent mouse_move(Vec2 p) {
    InputEvent e; e.kind = EventKind::mouse_motion; e.position = p; return e;
  }
  static InputEvent wheel_steps(Vec2 p, Vec2 steps) {
    InputEvent e; e.kind = EventKind::wheel; e.position = p; e.wheel = steps; return e;
  }
  static InputEvent finger(int index, Vec2 p, bool down) {
    InputEvent e; e.kind = EventKind::touch; e.pointer = index; e.position = p; e.pressed = down; return e;
  }
  static InputEvent finger_drag(int index, Vec2 p) {
    InputEvent e; e.kind = EventKind::touch_drag; e.pointer = index; e.position = p; return e;
  }
  static InputEvent key_press(Key k, unsigned m = 0) {
    InputEvent e; e.kind = EventKind::key; e.key = k; e.pressed = true; e.modifiers = m; return e;
  }
  static InputEvent key_release(Key k, unsigned m = 0) {
    InputEvent e; e.kind = EventKind::key; e.key = k; e.pressed = false; e.modifiers = m; return e;
  }
  static InputEvent text_input(std::string t) {
    InputEvent e; e.kind = EventKind::text; e.text = std::move(t); return e;
  }
  static InputEvent composing(std::string t, int cursor) {
    InputEvent e; e.kind = EventKind::composition; e.text = std::move(t); e.composition_cursor = cursor; return e;
  }
  static InputEvent back() { InputEvent e; e.kind = EventKind::back_request; return e; }
};

}  // namespace cranklet::ui
