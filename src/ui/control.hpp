#pragma once
// The retained control tree. A control has a rectangle in its parent's
// coordinates, a parent that owns it, children drawn in order (the last on
// top), visibility, a mouse filter and a minimum size. Containers place
// their children; every other parent leaves them where they were put.
//
// Pages are rebuilt whole, often from inside a handler of one of their own
// controls, so a subtree is never deleted under a running handler:
// queue_free takes it out of the tree at once (it stops drawing and
// receiving input) and frees it at the end of the frame. Anything that must
// survive longer than a control keeps a Handle, which turns empty when the
// control is queued for freeing or gone.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/geometry.hpp"
#include "ui/input.hpp"
#include "platform/signal.hpp"

namespace cranklet::gfx {
class Canvas;
}

namespace cranklet::ui {

class UiTree;
class Control;

// How a control takes part in pointer routing.
enum class MouseFilter {
  stop,    // receives pointer events and consumes them
  pass,    // receives them; unhandled ones go on to its parent
  ignore,  // never receives them (its children still do)
};

enum class FocusMode { none, click, all };  // all: also reached by Tab

// The pointer's shape over a control (the system's own cursors).
enum class Cursor { arrow, hand, cross, resize };

// Placement of a child inside the cell a container gives it.
enum class Align { fill, begin, center, end };

// A weak reference to a control: empty once the control is queued for
// freeing or destroyed, so a late callback finds its page gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* control);  // NOLINT: implicit by design

  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }
  // Whether the object still exists at all (it may be waiting to be freed).
  bool exists() const { return _ptr && !_token.expired(); }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<void> _token;
};

class Control : public Trackable {
 public:
  Control();
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // ---- tree ---------------------------------------------------------------
  // Adds a new control as the last child (drawn above the others).
  template <class T, class... A>
  T* add(A&&... args) {
    static_assert(std::is_base_of_v<Control, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    add_child(std::move(owned));
    return raw;
  }
  Control* add_child(std::unique_ptr<Control> child);
  // Takes a child out; the caller owns it then. Empty when not a child.
  std::unique_ptr<Control> remove_child(Control* child);
  // Moves a child to a place among its siblings (negative counts from the
  // end: -1 is the last place, on top).
  void move_child(Control* child, int index);
  void move_to_front();  // last place among its siblings

  Control* parent() const { return _parent; }
  std::size_t child_count() const { return _children.size(); }
  Control* child(std::size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
  int index_in_parent() const;
  // Depth among the siblings: a higher one draws above and takes the
  // pointer first whatever the order the children were added in (a card
  // at depth 20 stays above a page rebuilt after it). Equal depths keep
  // the child order.
  int z_index = 0;
  // The children from the bottom one to the top one.
  std::vector<Control*> children_in_order() const;
  bool is_ancestor_of(const Control* other) const;

  // Takes the control out of its parent now and frees it at the end of the
  // frame. Safe from inside any of its own handlers. A control without a
  // parent (a root owned by someone) is only marked.
  void queue_free();
  bool is_queued_for_free() const { return _queued_free; }
  void free_children_later();  // queue_free of every child

  UiTree* tree() const;
  bool is_inside_tree() const { return tree() != nullptr; }

  // ---- geometry -----------------------------------------------------------
  Vec2 position() const { return _position; }
  Vec2 size() const { return _size; }
  Rect rect() const { return {_position.x, _position.y, _size.x, _size.y}; }
  void set_position(Vec2 p);
  // Never below the minimum size; the asked size comes back when the
  // minimum shrinks.
  void set_size(Vec2 s);
  void set_rect(const Rect& r);
  void set_width(float w) { set_size({w, _size.y}); }
  void set_height(float h) { set_size({_size.x, h}); }

  // Scale and rotation (radians) turn about the pivot, in local units.
  Vec2 scale() const { return _scale; }
  void set_scale(Vec2 s) { _scale = s; }
  float rotation() const { return _rotation; }
  void set_rotation(float radians) { _rotation = radians; }
  Vec2 pivot() const { return _pivot; }
  void set_pivot(Vec2 p) { _pivot = p; }
  // Multiplies every colour the control and its children draw.
  Color modulate() const { return _modulate; }
  void set_modulate(Color c) { _modulate = c; }

  // Local coordinates to the parent's.
  Transform local_transform() const;
  // Local coordinates to the tree root's (design units).
  Transform global_transform() const;
  Vec2 to_local(Vec2 root_point) const;
  Vec2 to_global(Vec2 local_point) const;
  // The rectangle in root coordinates (its bounding box when turned).
  Rect global_rect() const;
  // Whether a local point lies on the control; override for round shapes.
  virtual bool has_point(Vec2 local) const;

  // Follow the parent's size (minus the margins) whatever it is.
  void set_fill_parent(bool fill, float margin = 0);
  bool fills_parent() const { return _fill_parent; }

  // ---- minimum size and container hints -----------------------------------
  Vec2 custom_minimum_size() const { return _custom_min; }
  void set_custom_minimum_size(Vec2 s);
  // The larger of the custom minimum and what the content needs.
  Vec2 minimum_size() const;
  virtual Vec2 content_minimum_size() const { return {}; }
  // Tells the parent container that the minimum size may have changed.
  void minimum_size_changed();

  bool expand_h = false;     // takes a share of the spare width in a row
  bool expand_v = false;     // ... of the spare height in a column
  float stretch_ratio = 1;   // the size of that share against the others
  Align align_h = Align::fill;
  Align align_v = Align::fill;

  // Asks for layout() before the next routing or drawing.
  void queue_layout();
  bool layout_pending() const { return _layout_dirty; }

  // ---- visibility ---------------------------------------------------------
  bool visible() const { return _visible; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  // ---- input --------------------------------------------------------------
  MouseFilter mouse_filter = MouseFilter::stop;
  FocusMode focus_mode = FocusMode::none;
  // Pointer hits and drawing are cut to the rectangle.
  bool clip_contents = false;
  // A modal control takes all pointer input of the tree while it shows.
  bool modal = false;
  // Travel within which a press and release count as a tap, for this
  // control and its descendants; negative inherits (the router's default).
  float tap_travel = -1;
  float effective_tap_travel() const;
  // True for a release, not cancelled, whose press travelled no farther
  // than the tap travel.
  bool is_tap(const InputEvent& e) const;
  // A control that drags by itself (a text selection, a slider) keeps its
  // pointer: scroll containers around it never steal it.
  bool keeps_pointer_drag = false;
  // The pointer shows a pointing hand over the control (Cursor::hand).
  bool pointing_cursor = false;
  // The pointer's shape over the control; an arrow defers to the parent.
  Cursor cursor = Cursor::arrow;
  // The shape the pointer takes over this control: the first of it and its
  // ancestors that asks for one, else the arrow.
  Cursor shown_cursor() const;
  // Drawn in the grey look (Canvas::set_grey), with every descendant.
  bool greyed = false;

  void grab_focus();
  void release_focus();
  bool has_focus() const;
  bool is_hovered() const { return _hovered; }

  // Accessibility: every control can carry a name and a description.
  std::string accessibility_name;
  std::string accessibility_description;
  virtual const char* accessibility_role() const { return "group"; }
  // The name a screen reader says: the accessibility name when set, else
  // what the control shows (a caption, a text, a placeholder).
  virtual std::string accessible_name() const { return accessibility_name; }
  // Shown by the tooltip layer after the pointer rests on the control.
  std::string tooltip;

  Handle<Control> handle() { return Handle<Control>(this); }

  // ---- events ---------------------------------------------------------------
  // Events routed to this control (pointer in local coordinates, keys when
  // focused). Set `handled` to stop them.
  Signal<InputEvent&> gui_input;
  // Every event, before the tree routes it; the last control of the tree
  // hears it first. Set `handled` to consume it.
  Signal<InputEvent&> input_hook;
  // Events nobody handled (the cancel action ends up here).
  Signal<InputEvent&> unhandled_input;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> resized;
  Signal<> visibility_changed;

  // ---- overridables -----------------------------------------------------------
  // Draws in local coordinates (0,0 to size), before the children.
  virtual void draw(gfx::Canvas& canvas);
  // Draws after the children (scroll bars, focus frames).
  virtual void draw_over(gfx::Canvas& canvas);
  // Places the children (containers).
  virtual void layout() {}
  virtual void on_gui_input(InputEvent& /*e*/) {}
  // A scroll container's chance to take over a pointer that a descendant
  // holds: called for the press, motions and release of that pointer
  // (local coordinates of this control). Returning true steals it: the
  // holder receives a cancelled release and this control the rest.
  virtual bool intercept_pointer(const InputEvent& /*e*/) { return false; }
  bool intercepts_pointer = false;  // set by controls that override the above
  virtual void on_hover_changed(bool /*hovered*/) {}
  virtual void on_focus_changed(bool /*focused*/) {}
  // A descendant took the focus (a scroll container brings it into view).
  virtual void on_descendant_focused(Control* /*descendant*/) {}
  virtual void on_visibility_changed() {}
  virtual void on_resized() {}
  // Called once per tree tick while inside a tree, when set.
  virtual void process(float /*dt*/) {}
  bool wants_process = false;
  // Whether the control's look may change by itself now (a caret blinks,
  // a list coasts): the screen host draws a frame only when something
  // moved, and asks this. By default, every control that processes.
  virtual bool animating() const { return wants_process; }

  // The colour multiplied by the modulate of the control and its ancestors
  // (valid while the tree draws).
  Color tinted(Color c) const;

 private:
  friend class UiTree;
  friend class Router;

  void _set_tree_root(UiTree* t) { _root_tree = t; }
  void _apply_size();
  void _set_hovered(bool h);
  void _notify_focus(bool f);

  Control* _parent = nullptr;
  std::vector<std::unique_ptr<Control>> _children;
  UiTree* _root_tree = nullptr;  // only on the root control of a tree
  Vec2 _position;
  Vec2 _size;
  Vec2 _requested;
  Vec2 _scale{1, 1};
  float _rotation = 0;
  Vec2 _pivot;
  Color _modulate = gfx::colors::white;
  Color _draw_modulate = gfx::colors::white;
  Vec2 _custom_min;
  bool _visible = true;
  bool _queued_free = false;
  bool _layout_dirty = true;
  bool _hovered = false;
  bool _fill_parent = false;
  float _fill_margin = 0;
};

template <class T>
Handle<T>::Handle(T* control) : _ptr(control) {
  if (control) _token = static_cast<const Control*>(control)->life_token();
}

template <class T>
T* Handle<T>::get() const {
  if (!_ptr || _token.expired()) return nullptr;
  if (static_cast<const Control*>(_ptr)->is_queued_for_free()) return nullptr;
  return _ptr;
}

// One line per visible control that has an accessible name, in tree order,
// indented by depth: "role: name" (and " — description" when set). What an
// accessibility bridge reads, and a readable dump for tests.
std::string accessibility_outline(const Control& root);

// Whether the control's handle is live: for "if (alive(h))" in callbacks.
template <class T>
bool alive(const Handle<T>& h) {
  return h.get() != nullptr;
}

}  // namespace cranklet::ui
