/*
 * Takes one input event at a time through the hooks, then pointer or focus routing, then the
 * unhandled handlers, skipping the later stages once something marks it handled. Presses are kept
 * in a map keyed by touch or mouse and pointer id, and the stored holder, not a new hit test,
 * decides where later events of that press go. Handlers can free or move controls while an event
 * is under way, so the code holds handles across calls and checks them before going on. The
 * primary finger's touches come back in through feed as mouse events, which is how a finger moves
 * the focus.
 */
#include "ui/router.hpp"

#include <algorithm>
#include <cmath>

#include "ui/tree.hpp"

namespace cranklet::ui {

namespace {

unsigned button_bit(MouseButton b) { return 1u << unsigned(b); }

// Gathers handles before anything is emitted, because a handler can change the tree and so
// invalidate a walk in progress. A hidden control or one queued for freeing hides its whole
// subtree from the list.
void collect_visible(Control& c, std::vector<Handle<Control>>& out, bool hooks, bool unhandled) {
  if (!c.visible() || c.is_queued_for_free()) return;
  if ((hooks && !c.input_hook.empty()) || (unhandled && !c.unhandled_input.empty())) out.emplace_back(&c);
  for (Control* ch : c.children_in_order()) collect_visible(*ch, out, hooks, unhandled);
}

// The last match in tree order wins, so a modal nested in another modal beats the outer one, and a
// later sibling beats an earlier one.
Control* last_modal(Control& c) {
  if (!c.visible() || c.is_queued_for_free()) return nullptr;
  Control* found = c.modal ? &c : nullptr;
  for (Control* ch : c.children_in_order())
    if (Control* m = last_modal(*ch)) found = m;
  return found;
}

Transform parent_to_root(const Control& c) {
  return c.parent() ? c.parent()->global_transform() : Transform{};
}

}  // namespace

// Whether a control may still receive events: it can outlive its place in this tree, or be hidden
// by an ancestor, while a handle still refers to it.
bool Router::_usable(Control* c) const {
  return c && !c->is_queued_for_free() && c->tree() == &_tree && c->is_visible_in_tree();
}

Control* Router::active_modal() const { return last_modal(const_cast<Control&>(_tree.root())); }

Control* Router::mouse_holder() const {
  auto it = _presses.find({false, MOUSE_POINTER});
  return it == _presses.end() ? nullptr : it->second.holder.get();
}

// Children are tried before the control itself and in reverse order, so what is drawn last is hit
// first. A child can be hit outside its parent's bounds unless the parent clips its contents.
Control* Router::_hit(Control* c, Vec2 root_point, const Transform& parent_transform) const {
  if (!c->visible() || c->is_queued_for_free()) return nullptr;
  Transform t = parent_transform * c->local_transform();
  auto inv = t.inverse();
  // A transform without an inverse, such as a scale of zero, covers no area that could be hit.
  if (!inv) return nullptr;
  Vec2 local = inv->apply(root_point);
  if (c->clip_contents && !c->has_point(local)) return nullptr;
  std::vector<Control*> kids = c->children_in_order();
  for (std::size_t i = kids.size(); i-- > 0;)
    if (Control* r = _hit(kids[i], root_point, t)) return r;
  if (c->mouse_filter != MouseFilter::ignore && c->has_point(local)) return c;
  return nullptr;
}

Control* Router::hit(Vec2 root_point) const {
  Control* modal = active_modal();
  Control* base = modal ? modal : const_cast<Control*>(&_tree.root());
  Control* r = _hit(base, root_point, parent_to_root(*base));
  if (!r && modal) r = modal;  // a modal layer takes what falls beside it
  return r;
}

void Router::set_focus(Control* c, bool by_keyboard) {
  if (c && !_usable(c)) c = nullptr;
  // Set before the early return below, so clicking the control that Tab had already focused still
  // clears the keyboard flag.
  _keyboard_focus = by_keyboard && c;
  Control* old = _focus.get();
  if (old == c) return;
  // The new focus is stored before either control is told, so a handler that asks sees the new
  // state. A handler may also move the focus again; the check after the first notification then
  // drops the outdated second one.
  _focus = c;
  if (old) old->_notify_focus(false);
  if (c && _focus.get() == c) {
    c->_notify_focus(true);
    Handle<Control> h(c);
    for (Control* a = c->parent(); a && h; a = a->parent()) a->on_descendant_focused(c);
  }
}

void Router::forget(Control* c) {
  if (!c) return;
  // Freeing a control takes its descendants along, so focus, hover and holders anywhere below it
  // are dropped too.
  auto inside = [c](Control* x) { return x && (x == c || c->is_ancestor_of(x)); };
  if (inside(_focus.get())) set_focus(nullptr);
  if (inside(_hover.get())) {
    Control* h = _hover.get();
    _hover.reset();
    h->_set_hovered(false);
  }
  // Only the holder is cleared. The press stays in the map, so the rest of that gesture reaches no
  // other control and its release still removes the entry.
  for (auto& [key, p] : _presses)
    if (inside(p.holder.get())) p.holder.reset();
}

void Router::_deliver(Control* c, InputEvent& e) {
  if (e.is_pointer()) e.local = c->to_local(e.position);
  // Listeners of the signal run first and may handle the event or destroy the control; either one
  // keeps the control's own handler from running.
  Handle<Control> h(c);
  c->gui_input.emit(e);
  if (e.handled || !h.exists()) return;
  c->on_gui_input(e);
}

void Router::_bubble_pointer(Control* c, InputEvent& e) {
  Control* cur = c;
  while (cur && !e.handled) {
    Handle<Control> h(cur);
    if (cur->mouse_filter != MouseFilter::ignore && _usable(cur)) {
      _deliver(cur, e);
      if (!h.exists() || e.handled) return;
      // A wheel step nobody used goes on up (to the scroll container
      // around a button, say) even past a stopping control.
      if (cur->mouse_filter == MouseFilter::stop && e.kind != EventKind::wheel) {
        e.handled = true;
        return;
      }
    }
    if (!h.exists()) return;
    if (cur->modal) {
      e.handled = true;  // a modal layer lets nothing through to the page
      return;
    }
    cur = cur->parent();
  }
}

void Router::_hooks(InputEvent& e, bool unhandled) {
  // Each handle is looked up again at its turn, since an earlier handler may have freed that
  // control or taken it out of the tree.
  std::vector<Handle<Control>> list;
  collect_visible(_tree.root(), list, !unhandled, unhandled);
  for (std::size_t i = list.size(); i-- > 0 && !e.handled;) {
    Control* c = list[i].get();
    if (!c || c->tree() != &_tree) continue;
    if (unhandled)
      c->unhandled_input.emit(e);
    else
      c->input_hook.emit(e);
  }
}

void Router::_update_hover(Vec2 root_point, bool touch) {
  Control* next = nullptr;
  if (!touch) {
    // While the mouse is pressed only the holder can be hovered, and only with the pointer over
    // it, so dragging across other controls does not light them up.
    auto it = _presses.find({false, MOUSE_POINTER});
    if (it != _presses.end()) {
      Control* holder = it->second.holder.get();
      if (holder && _usable(holder) && holder->has_point(holder->to_local(root_point))) next = holder;
    } else {
      next = hit(root_point);
      // A hit beside the modal layer is reported as the modal itself; that must not count as
      // hovering it.
      if (next && next->modal && !next->has_point(next->to_local(root_point))) next = nullptr;
    }
  }
  Control* old = _hover.get();
  if (old == next) return;
  _hover = next;
  if (old) old->_set_hovered(false);
  if (next && _hover.get() == next) next->_set_hovered(true);
}

void Router::_cancel_press(PointerKey key, Press& p) {
  Control* holder = p.holder.get();
  // The holder is let go before the cancelled release is delivered, so a handler that looks for it
  // during the delivery finds the press without one.
  p.holder.reset();
  if (!holder || !_usable(holder)) return;
  InputEvent e;
  e.kind = key.first ? EventKind::touch : EventKind::mouse_button;
  e.pointer = key.second;
  e.button = key.first ? MouseButton::none : p.button;
  e.pressed = false;
  e.canceled = true;
  e.position = p.last;
  e.travel = p.travel;
  e.emulated = false;
  _bubble_pointer(holder, e);
}

bool Router::_intercept(Press& p, PointerKey key, InputEvent& e) {
  Control* holder = p.holder.get();
  if (!holder || holder->keeps_pointer_drag) return false;
  for (Control* a = holder->parent(); a; a = a->parent()) {
    if (!a->intercepts_pointer || !_usable(a)) continue;
    // The ancestor gets a copy with its own local position, leaving the event for the holder
    // untouched.
    InputEvent copy = e;
    copy.local = a->to_local(e.position);
    if (a->intercept_pointer(copy)) {
      // The old holder must hear its cancelled release before the ancestor takes over, and
      // cancelling clears the holder field, so the new one is stored last. The handle covers an
      // ancestor freed by that cancel.
      Handle<Control> thief(a);
      _cancel_press(key, p);
      p.holder = thief;
      return true;
    }
  }
  return false;
}

bool Router::_route_pointer(InputEvent& e) {
  const bool touch = e.kind == EventKind::touch || e.kind == EventKind::touch_drag;
  PointerKey key{touch, touch ? e.pointer : MOUSE_POINTER};
  _last_pointer = e.position;
  _last_from_touch = touch || e.emulated;

  if (e.kind == EventKind::wheel) {
    if (Control* target = hit(e.position)) _bubble_pointer(target, e);
    return e.handled;
  }

  const bool press = (e.kind == EventKind::mouse_button || e.kind == EventKind::touch) && e.pressed;
  const bool release = (e.kind == EventKind::mouse_button || e.kind == EventKind::touch) && !e.pressed;
  auto it = _presses.find(key);

  if (press) {
    if (it != _presses.end()) {
      // Another button while one is held goes to the same holder.
      it->second.buttons |= button_bit(e.button);
      e.travel = it->second.travel;
      if (Control* h = it->second.holder.get(); h && _usable(h)) _bubble_pointer(h, e);
      return e.handled;
    }
    Control* target = hit(e.position);
    Press p;
    p.holder = target;
    p.button = e.button;
    p.buttons = button_bit(e.button);
    p.origin = p.last = e.position;
    Press& stored = _presses[key] = p;
    // Only a left mouse press moves the focus; a touch does so through its emulated press. The
    // nearest focusable ancestor takes it, but the search ends at a modal layer, and finding none
    // clears the focus.
    if (!touch && e.button == MouseButton::left) {
      Control* f = target;
      while (f && f->focus_mode == FocusMode::none && !f->modal) f = f->parent();
      set_focus(f && f->focus_mode != FocusMode::none ? f : nullptr);
    }
    if (!touch) _update_hover(e.position, e.emulated);
    _intercept(stored, key, e);
    if (Control* h = stored.holder.get()) _bubble_pointer(h, e);
    return e.handled;
  }

  if (it == _presses.end()) {
    // Motion without a press, or a release whose press nobody saw.
    if (!touch) _update_hover(e.position, e.emulated);
    if (Control* target = hit(e.position)) _bubble_pointer(target, e);
    if (release && !touch && e.emulated) _update_hover(e.position, true);
    return e.handled;
  }

  Press& p = it->second;
  // Motion is measured from the last position seen in this press. Travel is the greatest distance
  // from the origin: a press at (10, 10) moved to (13, 14) and back keeps a travel of 5.
  e.relative = e.position - p.last;
  p.last = e.position;
  p.travel = std::max(p.travel, (e.position - p.origin).length());
  e.travel = p.travel;
  if (release) p.buttons &= ~button_bit(e.button);
  _intercept(p, key, e);
  Control* holder = p.holder.get();
  if (holder && _usable(holder)) _bubble_pointer(holder, e);
  // The handler may have ended the press (a cancel from inside it).
  it = _presses.find(key);
  // The capture lasts until the last button is up: with left and right held, releasing left leaves
  // the holder in place.
  if (release && it != _presses.end() && it->second.buttons == 0) _presses.erase(it);
  // An emulated release ends hovering, since a lifted finger no longer points at anything.
  if (!touch) _update_hover(e.position, e.emulated && release);
  return e.handled;
}

bool Router::_route_focus(InputEvent& e) {
  Control* modal = active_modal();
  Control* c = _focus.get();
  if (c && !_usable(c)) c = nullptr;
  // Focus outside the active modal is passed over without being cleared, and the modal itself gets
  // the key instead. The walk upwards stops at the modal, so the page beneath hears nothing.
  if (c && modal && c != modal && !modal->is_ancestor_of(c)) c = nullptr;
  if (!c) c = modal;
  for (Control* cur = c; cur && !e.handled;) {
    Handle<Control> h(cur);
    _deliver(cur, e);
    if (!h.exists() || e.handled || cur == modal) break;
    cur = cur->parent();
  }
  // Tab moves the focus only when no control on the path used it, so an editor can keep the key
  // for itself.
  if (!e.handled && e.is_key_press(Key::tab)) {
    // Tab and Shift+Tab walk the controls that take focus by keyboard.
    std::vector<Control*> order;
    struct Walk {
      static void run(Control& x, std::vector<Control*>& out) {
        if (!x.visible() || x.is_queued_for_free()) return;
        if (x.focus_mode == FocusMode::all) out.push_back(&x);
        for (Control* ch : x.children_in_order()) run(*ch, out);
      }
    };
    Walk::run(modal ? *modal : _tree.root(), order);
    if (!order.empty()) {
      auto pos = std::find(order.begin(), order.end(), _focus.get());
      std::ptrdiff_t i = pos == order.end() ? -1 : pos - order.begin();
      std::ptrdiff_t n = std::ptrdiff_t(order.size());
      // Wraps at both ends: with three controls, Tab goes from 2 to 0 and Shift+Tab from 0 to 2.
      // With nothing focused i is -1, which gives 0 forwards and 2 backwards.
      i = e.shift() ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
      set_focus(order[std::size_t(i)], true);
      e.handled = true;
    }
  }
  return e.handled;
}

void Router::_emulate(const InputEvent& t) {
  InputEvent m;
  m.position = t.position;
  m.emulated = true;
  m.pointer = MOUSE_POINTER;
  m.modifiers = t.modifiers;
  if (t.kind == EventKind::touch) {
    m.kind = EventKind::mouse_button;
    m.button = MouseButton::left;
    m.pressed = t.pressed;
    m.canceled = t.canceled;
  } else {
    m.kind = EventKind::mouse_motion;
    m.relative = t.relative;
  }
  // Runs all the stages again for the mouse event. Its kind is not a touch, so it cannot emulate a
  // further one.
  feed(m);
}

bool Router::feed(InputEvent e) {
  // Which finger drives the mouse: the first one down while no other is.
  bool emulate = false;
  if (e.kind == EventKind::touch || e.kind == EventKind::touch_drag) {
    if (e.kind == EventKind::touch && e.pressed) {
      // Lifting the first finger while a second stays down promotes nobody: a new primary finger
      // is chosen only once all are up.
      if (_fingers.empty() && _primary_finger < 0) _primary_finger = e.pointer;
      _fingers.insert(e.pointer);
    } else if (e.kind == EventKind::touch) {
      _fingers.erase(e.pointer);
    }
    emulate = emulate_mouse_from_touch && e.pointer == _primary_finger;
  }

  _hooks(e, false);
  if (!e.handled) {
    if (e.is_pointer())
      _route_pointer(e);
    else if (e.kind == EventKind::key || e.kind == EventKind::text || e.kind == EventKind::composition)
      _route_focus(e);
    // The back request goes straight to the unhandled stage, where pages answer it.
  }
  if (!e.handled) _hooks(e, true);
  bool handled = e.handled;

  // Emulation follows even when the touch was handled, and its outcome does not change the
  // returned value. The primary finger is forgotten only after its emulated release has gone out.
  if (emulate) {
    bool lifted = e.kind == EventKind::touch && !e.pressed;
    _emulate(e);
    if (lifted) _primary_finger = -1;
  } else if (e.kind == EventKind::touch && !e.pressed && e.pointer == _primary_finger) {
    _primary_finger = -1;
  }
  return handled;
}

void Router::cancel_all() {
  // The map is emptied first, so handlers that feed new events during the cancelling cannot
  // disturb this loop.
  auto presses = std::move(_presses);
  _presses.clear();
  for (auto& [key, p] : presses) _cancel_press(key, p);
  _primary_finger = -1;
  _fingers.clear();
  if (Control* h = _hover.get()) {
    _hover.reset();
    h->_set_hovered(false);
  }
  InputEvent e;
  e.kind = EventKind::focus_lost;
  _hooks(e, false);
  if (!e.handled) _hooks(e, true);
}

}  // namespace cranklet::ui
