/*
 * Implements the parent-owned control tree: linking and freeing children, sizes, coordinate
 * transforms, visibility, focus and an accessibility dump. Each control stores only its parent
 * link and local geometry, so tree membership, global transforms, tap travel and cursor are found
 * by walking the parent chain. Changes to children or minimum sizes climb to the root, resizing
 * ancestors where needed and marking them for layout, which runs later. Code that needs the router
 * has to reach it while the control is still linked, because a detached subtree has no tree.
 */
#include "ui/control.hpp"

#include <algorithm>

#include "canvas/canvas.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

namespace detail {
// Holds controls queued for freeing while outside a tree, until free_orphans destroys them.
std::vector<std::unique_ptr<Control>>& orphan_frees() {
  static std::vector<std::unique_ptr<Control>> list;
  return list;
}
}  // namespace detail

// Destroying a control can run code that queues more orphans. The list is therefore moved into a
// local batch first, so new entries land in the emptied list instead of the vector being
// destroyed, and the loop runs until none are left.
void free_orphans() {
  auto& list = detail::orphan_frees();
  while (!list.empty()) {
    auto batch = std::move(list);
    list.clear();
    batch.clear();
  }
}

Control::Control() = default;

Control::~Control() {
  // Children go first, the last (topmost) first.
  while (!_children.empty()) _children.pop_back();
}

Control* Control::add_child(std::unique_ptr<Control> child) {
  // Refusing an ancestor keeps the ownership graph free of cycles, which would make every parent
  // walk endless.
  if (!child || child.get() == this || child->is_ancestor_of(this)) return nullptr;
  // The old parent's unique_ptr and the argument name the same object, so the one remove_child
  // returns is released rather than left to delete it.
  if (child->_parent) {
    // Taking a child from another parent moves it.
    auto moved = child->_parent->remove_child(child.get());
    (void)moved.release();
  }
  Control* raw = child.get();
  raw->_parent = this;
  _children.push_back(std::move(child));
  raw->queue_layout();
  minimum_size_changed();
  queue_layout();
  return raw;
}

// Hands ownership to the caller, or returns null when the control is not a direct child. The
// router forgets the child before it is unlinked.
std::unique_ptr<Control> Control::remove_child(Control* child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Control>& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;
  if (UiTree* t = tree()) t->router().forget(child);
  std::unique_ptr<Control> out = std::move(*it);
  _children.erase(it);
  out->_parent = nullptr;
  minimum_size_changed();
  queue_layout();
  return out;
}

void Control::move_child(Control* child, int index) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Control>& c) { return c.get() == child; });
  if (it == _children.end()) return;
  std::unique_ptr<Control> owned = std::move(*it);
  _children.erase(it);
  // The count is taken after the erase, so indexes refer to the remaining siblings. With four
  // children n is 3: -1 gives 3, the end, and -2 gives 2, just below the top one. Out-of-range
  // values are clamped.
  int n = int(_children.size());
  int at = index < 0 ? n + 1 + index : index;
  at = std::clamp(at, 0, n);
  _children.insert(_children.begin() + at, std::move(owned));
  queue_layout();
}

void Control::move_to_front() {
  if (_parent) _parent->move_child(this, -1);
}

int Control::index_in_parent() const {
  if (!_parent) return -1;
  for (std::size_t i = 0; i < _parent->_children.size(); ++i)
    if (_parent->_children[i].get() == this) return int(i);
  return -1;
}

// The sort is stable and skipped when every depth is 0. Children a, b, c with depths 0, 5, 0 come
// out as a, c, b.
std::vector<Control*> Control::children_in_order() const {
  std::vector<Control*> out;
  out.reserve(_children.size());
  bool layered = false;
  for (const auto& c : _children) {
    out.push_back(c.get());
    layered = layered || c->z_index != 0;
  }
  if (layered) std::stable_sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->z_index < b->z_index; });
  return out;
}

bool Control::is_ancestor_of(const Control* other) const {
  for (const Control* p = other ? other->_parent : nullptr; p; p = p->_parent)
    if (p == this) return true;
  return false;
}

void Control::queue_free() {
  if (_queued_free) return;
  // Marks the whole subtree so that handles on any of it turn empty.
  struct Mark {
    static void run(Control& c) {
      c._queued_free = true;
      for (auto& ch : c._children) run(*ch);
    }
  };
  // Read before the removal, since tree() returns null once the parent link is cut.
  UiTree* t = tree();
  if (!_parent) {
    Mark::run(*this);
    return;
  }
  std::unique_ptr<Control> owned = _parent->remove_child(this);
  Mark::run(*this);
  if (t)
    t->free_later(std::move(owned));
  else
    detail::orphan_frees().push_back(std::move(owned));
}

void Control::free_children_later() {
  while (!_children.empty()) _children.back()->queue_free();
}

// Only the topmost control stores the tree pointer, so moving a subtree needs no update in its
// descendants.
UiTree* Control::tree() const {
  const Control* c = this;
  while (c->_parent) c = c->_parent;
  return c->_root_tree;
}

// ---- geometry -----------------------------------------------------------------

void Control::set_position(Vec2 p) { _position = p; }

void Control::set_size(Vec2 s) {
  _requested = s;
  _apply_size();
}

void Control::_apply_size() {
  // The size asked for, but never below the minimum: when the minimum
  // shrinks again the control returns to what was asked.
  Vec2 m = minimum_size();
  Vec2 s{std::max(_requested.x, m.x), std::max(_requested.y, m.y)};
  // Stopping on an equal size also ends the recursion when on_resized reports a changed minimum,
  // as FlowContainer does. For example, a requested width of 50 with a minimum of 80 gives 80, and
  // returns to 50 when the minimum falls to 30.
  if (s == _size) return;
  _size = s;
  _layout_dirty = true;
  on_resized();
  resized.emit();
}

void Control::set_rect(const Rect& r) {
  set_position(r.position());
  set_size(r.size());
}

Transform Control::local_transform() const {
  Transform t = Transform::translation(_position);
  if (_rotation != 0 || _scale.x != 1 || _scale.y != 1) {
    // Read right to left: move the pivot to the origin, scale, rotate, move back, then apply the
    // position. With position (100, 0), pivot (10, 10) and scale 2, the pivot lands on (110, 10)
    // and the local origin on (90, -10).
    t = t * Transform::translation(_pivot) * Transform::rotation(_rotation) * Transform::scaling(_scale) *
        Transform::translation(-_pivot);
  }
  return t;
}

Transform Control::global_transform() const {
  Transform t = local_transform();
  for (const Control* p = _parent; p; p = p->_parent) t = p->local_transform() * t;
  return t;
}

Vec2 Control::to_local(Vec2 root_point) const {
  auto inv = global_transform().inverse();
  // A transform without an inverse, such as a zero scale, yields a point far outside any ordinary
  // rectangle, so hit tests miss.
  return inv ? inv->apply(root_point) : Vec2{1e30f, 1e30f};
}

Vec2 Control::to_global(Vec2 local_point) const { return global_transform().apply(local_point); }

Rect Control::global_rect() const {
  Transform t = global_transform();
  Vec2 p[4] = {t.apply({0, 0}), t.apply({_size.x, 0}), t.apply(_size), t.apply({0, _size.y})};
  float l = p[0].x, r = p[0].x, tp = p[0].y, b = p[0].y;
  for (Vec2 q : p) {
    l = std::min(l, q.x);
    r = std::max(r, q.x);
    tp = std::min(tp, q.y);
    b = std::max(b, q.y);
  }
  return {l, tp, r - l, b - tp};
}

bool Control::has_point(Vec2 local) const { return Rect{0, 0, _size.x, _size.y}.contains(local); }

void Control::set_fill_parent(bool fill, float margin) {
  _fill_parent = fill;
  _fill_margin = margin;
  queue_layout();
}

// ---- minimum size -----------------------------------------------------------------

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == _custom_min) return;
  _custom_min = s;
  minimum_size_changed();
}

Vec2 Control::minimum_size() const {
  Vec2 c = content_minimum_size();
  return {std::max(c.x, _custom_min.x), std::max(c.y, _custom_min.y)};
}

// Applies the new minimum here before asking the parent, so each ancestor measures children that
// are already up to date.
void Control::minimum_size_changed() {
  _apply_size();
  queue_layout();
  if (_parent) _parent->minimum_size_changed();
}

void Control::queue_layout() { _layout_dirty = true; }

// ---- visibility -----------------------------------------------------------------

void Control::set_visible(bool v) {
  if (v == _visible) return;
  _visible = v;
  if (!v) {
    // Must precede nothing that unlinks the control: the router is reached through the parent
    // chain.
    if (UiTree* t = tree()) t->router().forget(this);
  }
  if (_parent) {
    _parent->minimum_size_changed();
    _parent->queue_layout();
  }
  on_visibility_changed();
  visibility_changed.emit();
}

bool Control::is_visible_in_tree() const {
  for (const Control* c = this; c; c = c->_parent)
    if (!c->_visible) return false;
  return true;
}

// ---- input -----------------------------------------------------------------

float Control::effective_tap_travel() const {
  // The nearest value of zero or more wins, so 0 is a real setting and not "inherit". Outside a
  // tree the fallback is 8.
  for (const Control* c = this; c; c = c->_parent)
    if (c->tap_travel >= 0) return c->tap_travel;
  if (UiTree* t = tree()) return t->router().tap_travel;
  return 8;
}

Cursor Control::shown_cursor() const {
  for (const Control* c = this; c; c = c->_parent) {
    // On one control an explicit cursor beats the pointing hand, and either beats anything set on
    // an ancestor.
    if (c->cursor != Cursor::arrow) return c->cursor;
    if (c->pointing_cursor) return Cursor::hand;
  }
  return Cursor::arrow;
}

bool Control::is_tap(const InputEvent& e) const {
  bool release = (e.kind == EventKind::mouse_button || e.kind == EventKind::touch) && !e.pressed;
  return release && !e.canceled && e.travel <= effective_tap_travel();
}

void Control::grab_focus() {
  if (UiTree* t = tree()) t->router().set_focus(this);
}

void Control::release_focus() {
  if (UiTree* t = tree(); t && t->router().focused() == this) t->router().set_focus(nullptr);
}

bool Control::has_focus() const {
  UiTree* t = tree();
  return t && t->router().focused() == this;
}

// Repeated calls with the same state emit nothing. The virtual hook runs before the signal, and
// is_hovered() already gives the new state in both.
void Control::_set_hovered(bool h) {
  if (h == _hovered) return;
  _hovered = h;
  on_hover_changed(h);
  if (h)
    mouse_entered.emit();
  else
    mouse_exited.emit();
}

void Control::_notify_focus(bool f) {
  on_focus_changed(f);
  if (f)
    focus_entered.emit();
  else
    focus_exited.emit();
}

void Control::draw(gfx::Canvas&) {}
void Control::draw_over(gfx::Canvas&) {}

Color Control::tinted(Color c) const { return c.tinted(_draw_modulate); }

namespace {
// A hidden or queued control drops its whole subtree. An unnamed one prints nothing and adds no
// indent, so its named children line up at the depth it would have had.
void outline(const Control& c, int depth, std::string& out) {
  if (!c.visible() || c.is_queued_for_free()) return;
  std::string name = c.accessible_name();
  if (!name.empty()) {
    out.append(std::size_t(depth) * 2, ' ');
    out += c.accessibility_role();
    out += ": ";
    out += name;
    if (!c.accessibility_description.empty()) out += " — " + c.accessibility_description;
    out += '\n';
    ++depth;
  }
  for (std::size_t i = 0; i < c.child_count(); ++i) outline(*c.child(i), depth, out);
}
}  // namespace

std::string accessibility_outline(const Control& root) {
  std::string out;
  outline(root, 0, out);
  return out;
}

}  // namespace cranklet::ui
