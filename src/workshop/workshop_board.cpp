// Pointer input on the field and the keys of the level screen: the tool
// states (idle, placing, pressed on empty space, part drag, size drag).
#include <cmath>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "model/catalog.hpp"
#include "ui/tree.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;
using geometry::Vec2;

namespace {

Vec2 to_field(ui::Vec2 p) { return {double(p.x), double(p.y)}; }

}  // namespace

// No camera or picture, or a point the camera cannot place, gives nullopt. Callers take that as
// "not on the field" and leave the level alone.
std::optional<Vec2> Workshop::_world(ui::Vec2 point) const {
  if (!_camera || !_picture) return std::nullopt;
  std::optional<gfx::Vec2> at = _camera->world_at(point, _picture->size());
  if (!at) return std::nullopt;
  return to_field(*at);
}

void Workshop::_clear_gesture() { gesture.clear(); }

// The size drag is ended first because that also lowers the board's resizing flag. The selection
// survives, so a right click drops the tool but keeps the selected part.
void Workshop::_cancel_tools() {
  _end_size_drag(false);
  gesture.clear();
  dragging = false;
  dragged = false;
  placing.clear();
  draft.reset();
  _refresh();
}

void Workshop::_board_input(ui::InputEvent& raw) {
  // 1. The wheel and pan gestures scroll the field unless a drag holds it.
  if (!dragging && !size_drag && _camera && _camera->scroll_input(raw)) {
    // The press in progress is forgotten, so its release does not count as a click at a place the
    // field has scrolled away from.
    gesture.clear();
    raw.handled = true;
    return;
  }
  // 2. The right button cancels every tool.
  if (raw.is_press(ui::MouseButton::right) && !_run_blocks_editing()) {
    _cancel_tools();
    raw.handled = true;
    return;
  }
  // 3. Left button and first finger only.
  std::optional<ui::InputEvent> normal = BoardGesture::pointer_event(raw);
  if (!normal) return;
  ui::InputEvent& e = *normal;
  const ui::Vec2 screen = raw.local;
  if (e.kind == ui::EventKind::mouse_motion) {
    // This comes before the run check, so the field can be panned during a run. Part and size
    // drags hold the field still.
    if (gesture.move(screen) && !dragging && !size_drag) {
      // The pan is the whole distance since the press, not the step since the last event: pressed
      // at y 300 and now at 340 gives 40. It relies on begin_pan() having been called at the
      // press.
      if (_camera && _picture) _camera->pan(screen.y - gesture.origin.y, _picture->size());
      if (draft) _show_draft(std::nullopt);
      return;
    }
    if (_run_blocks_editing()) return;
    const std::optional<Vec2> at = _world(screen);
    if (!at) return;
    if (size_drag) {
      _preview_size(*at);
      return;
    }
    over_handle = _pick_size_handle(*at).has_value();
    if (_picture) _picture->cursor = over_handle ? ui::Cursor::resize : ui::Cursor::cross;
    if (dragging) {
      // A small shake during a click must not move the part. Once the threshold is passed the flag
      // stays set, so the part can also be dragged back to where it began.
      if (!dragged && geometry::distance(*at, drag_origin) > DRAG_START) dragged = true;
      if (dragged) {
        if (const PartRecord* part = _lookup(selected)) _show_draft(_moved(*part, *at + drag_offset));
      }
      return;
    }
    if (!placing.empty()) _show_draft(_new_part_at(*at));
    return;
  }
  if (e.is_press()) {
    const std::optional<Vec2> at = _world(screen);
    const geometry::Vec2 extent = Catalog::world_size(level().data);
    // A press outside the field starts no gesture and stays unhandled. The borders themselves
    // count as inside.
    if (!at || at->x < 0 || at->y < 0 || at->x > extent.x || at->y > extent.y) return;
    gesture.begin(screen, "");
    if (_camera) _camera->begin_pan();
    if (_run_blocks_editing()) {
      // During a run a press edits nothing, but it stops the camera from following so that the
      // author can look around.
      if (_camera) _camera->following = false;
    } else if (placing.empty()) {
      // With a tool chosen nothing is grabbed. The part is placed on release, because the press
      // may still turn into a pan.
      _grab_part(*at);
    }
    raw.handled = true;
    return;
  }
  if (e.is_release() && gesture.active) {
    _finish_board_gesture(raw);
    raw.handled = true;
  }
}

// Handles are tried before parts, so a handle lying over another part still resizes the selected
// one.
void Workshop::_grab_part(Vec2 at) {
  if (std::optional<Vec2> handle = _pick_size_handle(at)) {
    // A copy from the moment of the press: each preview is reckoned from it, so rounding does not
    // add up over the drag. The lookup cannot fail here, since a handle is found just for an
    // existing selected part.
    size_drag = *_lookup(selected);
    size_handle = *handle;
    size_pointer = at;
    if (_board) _board->resizing = true;
    return;
  }
  const std::string hit = _hit(at);
  if (hit.empty()) return;
  selected = hit;
  dragging = true;
  dragged = false;
  drag_origin = at;
  // Keeps the grabbed point under the pointer. A part at (100, 40) pressed at (108, 44) gives (-8,
  // -4); with the pointer at (208, 44) the part goes to (200, 40).
  drag_offset = Catalog::position(visible_part(*_lookup(hit))) - at;
  _refresh();
}

void Workshop::_finish_board_gesture(const ui::InputEvent& event) {
  // The release point is fed in first, so a quick move with no motion event before the release
  // still counts as a drag. The origin is copied next because the gesture is cleared before it is
  // used.
  const bool was_drag = gesture.move(event.local) || gesture.dragging;
  const ui::Vec2 origin = gesture.origin;
  const bool canceled = event.canceled;
  gesture.clear();
  if (size_drag) {
    _end_size_drag(!canceled);
    return;
  }
  if (dragging) {
    dragging = false;
    const bool moved = dragged;
    dragged = false;
    std::optional<PartRecord> ghost = draft;
    draft.reset();
    if (!canceled && moved && ghost) {
      // _put() checks the place again, so a ghost shown as invalid is refused and the part stays
      // where it was.
      _put(*ghost);
    } else {
      _redraw_board();
    }
    return;
  }
  if (canceled) return;
  if (was_drag) {
    if (_camera && _picture) _camera->pan(event.local.y - origin.y, _picture->size());
    return;
  }
  const bool inside = _picture && _picture->has_point(event.local);
  if (!inside || _run_blocks_editing()) return;
  if (placing.empty()) {
    // A plain click on empty space with no tool in hand drops the selection.
    selected.clear();
    _refresh();
    return;
  }
  // The part goes where the press was, not where the pointer slid to before the release.
  if (std::optional<Vec2> at = _world(origin)) _put(_new_part_at(*at));
}

// ---- size handles ---------------------------------------------------------------

std::optional<Vec2> Workshop::_pick_size_handle(Vec2 at) const {
  if (_services.touch_input || !placing.empty() || dragging || selected.empty()) return std::nullopt;
  const PartRecord* part = _lookup(selected);
  if (!part || player_locked(*part)) return std::nullopt;
  // Turns the pointer into the part's own unrotated frame, where the handles are given. For a part
  // at (50, 50) turned by 90 degrees, a pointer at (50, 80) becomes (30, 0).
  const Vec2 local = (at - Catalog::position(*part)).rotated(-Catalog::angle_radians(*part));
  for (Vec2 handle : Catalog::resize_handles(*part))
    if (geometry::distance(local, handle) <= HANDLE_REACH) return handle;
  return std::nullopt;
}

void Workshop::_preview_size(Vec2 at) {
  if (!size_drag) return;
  const PartRecord& part = *size_drag;
  const ResizeRule rule = Catalog::resize_rule(part);
  if (rule.empty()) return;
  const Vec2 d = (at - size_pointer).rotated(-Catalog::angle_radians(part));
  const Vec2 axis = rule.axis.length() > 0 ? rule.axis.normalized() : Vec2{1, 0};
  const double projection = size_handle.dot(axis);
  // Tells which end is pulled. Multiplied into the movement below, it makes an outward pull
  // positive at either end.
  const int side = projection < 0 ? -1 : 1;
  double proportion = 0;
  if (rule.kind == "uniform") {
    // c is the half diagonal at the current size. With c = (30, 40), d = (6, 8) and a step of 0.1,
    // the pull is 500 / 2500 = 0.2 of the size, which is two steps.
    const Vec2 c = Catalog::nominal_size(part) * (0.5 * Catalog::visual_scale(part));
    const double c2 = c.length_squared();
    if (c2 > 0 && rule.step > 0) proportion = d.dot(c) / (c2 * rule.step);
  } else {
    double step = rule.step * Catalog::visual_scale(part);
    // With a fixed centre both ends move, so the pointer covers half a step at its own end. A pull
    // of 30 with a step of 20 is then 3 steps, otherwise 1.5, rounded to 2.
    if (rule.fixed_center) step /= 2;
    if (step > 0) proportion = d.dot(axis) * side / step;
  }
  const int current = static_cast<int>(json::int_or(part.data, "size_step", 0));
  PartRecord candidate = Catalog::resized(part, current + static_cast<int>(std::lround(proportion)), side);
  _show_draft(candidate);
  _refresh_size_controls();
}

void Workshop::_end_size_drag(bool apply) {
  if (!size_drag) return;
  std::optional<PartRecord> ghost = draft;
  // Must be read before size_drag is reset. A drag that ends at its starting size is not put, so
  // it leaves no undo step.
  const bool change = ghost && json::int_or(ghost->data, "size_step", 0) != json::int_or(size_drag->data, "size_step", 0);
  size_drag.reset();
  if (_board) _board->resizing = false;
  draft.reset();
  if (apply && change) _put(*ghost);
  _refresh_size_controls();
  _redraw_board();
}

// ---- keys -------------------------------------------------------------------------

void Workshop::_key_input(ui::InputEvent& e) {
  // The platform's back request (a phone's back button, the browser's back)
  // is the author's Escape.
  const bool back = e.kind == ui::EventKind::back_request;
  if (!back && (e.kind != ui::EventKind::key || !e.pressed || e.echo)) return;
  // With a workspace page open, Escape goes back one page and no other key
  // reaches the level editor.
  if (!_workspace_page().empty()) {
    if (e.is_cancel()) {
      _back_workspace();
      e.handled = true;
    }
    return;
  }
  if (ui::UiTree* tree = this->tree()) {
    // While a text field has the focus, Escape and Delete belong to it and must not touch the
    // level.
    if (ui::Control* focused = tree->router().focused(); focused && dynamic_cast<ui::EditControl*>(focused)) return;
  }
  if (e.is_cancel()) {
    if (_has_run()) return;
    _end_size_drag(false);
    placing.clear();
    draft.reset();
    _status(std::string(t::IDLE));
    _refresh_palette();
    _redraw_board();
    e.handled = true;
  } else if (e.key == ui::Key::del) {
    _remove_selected();
    e.handled = true;
  }
}

}  // namespace cranklet
