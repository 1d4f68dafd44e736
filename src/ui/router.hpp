#pragma once
// Routes input events through a control tree:
//  1. input hooks of every visible control, the last in tree order first;
//  2. pointer events to the topmost control under the pointer (or, while a
//     modal control shows, within it), then up through parents whose mouse
//     filter passes; a press captures its pointer until the release, and a
//     scroll container around the holder may take the pointer over;
//     keys and text to the focused control, then up through its parents;
//  3. unhandled-input handlers of every visible control, last first.
// A touch's first finger also drives the mouse (emulated events share the
// mouse's pointer id); any further finger stays a touch, so two-finger
// gestures can be read from the touch events by the hooks.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ui/control.hpp"
#include "ui/input.hpp"

namespace cranklet::ui {

class UiTree;

class Router {
 public:
  explicit Router(UiTree& tree) : _tree(tree) {}

  // Routes one event. Returns whether something handled it.
  bool feed(InputEvent e);

  // Window focus lost: every press in progress ends with a release marked
  // cancelled (to its holder), hovering ends, and then the hooks and the
  // unhandled handlers hear an event of kind focus_lost.
  void cancel_all();

  // Travel within which a press and release is a tap, where no control
  // says otherwise (Control::tap_travel).
  float tap_travel = 8;
  // The first finger of a touch also makes mouse events.
  bool emulate_mouse_from_touch = true;

  Control* focused() const { return _focus.get(); }
  Control* hovered() const { return _hover.get(); }
  // The control holding the mouse pointer (the first finger), if any.
  Control* mouse_holder() const;
  // The topmost modal control that shows, if any.
  Control* active_modal() const;
  // The control a pointer event at this root point would go to first.
  Control* hit(Vec2 root_point) const;
  // Last pointer position seen (root coordinates) and whether it came from touch.
  Vec2 pointer_position() const { return _last_pointer; }
  bool pointer_from_touch() const { return _last_from_touch; }

  void set_focus(Control* c, bool by_keyboard = false);
  // Whether the focus came by the keyboard (Tab): focus frames show then.
  bool keyboard_focus() const { return _keyboard_focus && _focus.get(); }
  // Called by the tree when a control leaves it.
  void forget(Control* c);

 private:
  struct Press {
    Handle<Control> holder;
    MouseButton button = MouseButton::none;  // the first button held
    unsigned buttons = 0;                    // bit per held button
    Vec2 origin;
    Vec2 last;
    float travel = 0;
  };
  using PointerKey = std::pair<bool, int>;  // (touch, pointer)

  bool _route_pointer(InputEvent& e);
  bool _route_focus(InputEvent& e);
  void _hooks(InputEvent& e, bool unhandled);
  void _deliver(Control* c, InputEvent& e);
  // Delivers to c and then up through parents while the filter passes.
  void _bubble_pointer(Control* c, InputEvent& e);
  void _update_hover(Vec2 root_point, bool touch);
  Control* _hit(Control* c, Vec2 root_point, const Transform& parent_to_root) const;
  void _cancel_press(PointerKey key, Press& p);
  bool _intercept(Press& p, PointerKey key, InputEvent& e);
  void _emulate(const InputEvent& touch);
  bool _usable(Control* c) const;

  UiTree& _tree;
  Handle<Control> _focus;
  Handle<Control> _hover;
  std::map<PointerKey, Press> _presses;
  int _primary_finger = -1;
  bool _keyboard_focus = false;
  std::set<int> _fingers;
  Vec2 _last_pointer;
  bool _last_from_touch = false;
};

}  // namespace cranklet::ui
