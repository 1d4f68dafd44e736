/*
 * Places children in rows, columns, wrapped lines and scrolled views. Minimum sizes are gathered
 * from the children by content_minimum_size, and layout hands rectangles back down, with place_1d
 * settling the alignment of one axis at a time. In a scroll container the wheel, bars, drags,
 * flings and ensure_visible all go through set_scroll, which clamps, moves the content, updates
 * the bars and emits. Its layout does those steps itself, because a resize can change the range.
 */
#include "ui/containers.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::ui {

namespace {

// The box layout and the scroll bar are written once in terms of these two: along is the main
// axis, across the other one.
float along(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
float across(Vec2 v, bool vertical) { return vertical ? v.x : v.y; }

// Writes the result to pos and len. Centring rounds the offset to whole units: a length of 30 in a
// cell of 101 at 0 starts at 36, not 35.5.
void place_1d(Align a, float cell_pos, float cell_len, float min_len, float& pos, float& len) {
  switch (a) {
    case Align::fill: pos = cell_pos; len = cell_len; break;
    case Align::begin: pos = cell_pos; len = min_len; break;
    case Align::center: pos = cell_pos + std::round((cell_len - min_len) / 2); len = min_len; break;
    case Align::end: pos = cell_pos + cell_len - min_len; len = min_len; break;
  }
}

std::vector<Control*> shown_children(const Control& c) {
  std::vector<Control*> out;
  for (std::size_t i = 0; i < c.child_count(); ++i)
    if (c.child(i)->visible()) out.push_back(c.child(i));
  return out;
}

}  // namespace

// The minimum is capped at the cell, so an aligned child in a cell too small for it shrinks
// instead of sticking out.
void fit_child(Control& child, const Rect& cell) {
  Vec2 m = child.minimum_size();
  float x, y, w, h;
  place_1d(child.align_h, cell.x, cell.w, std::min(m.x, cell.w), x, w);
  place_1d(child.align_v, cell.y, cell.h, std::min(m.y, cell.h), y, h);
  child.set_rect({x, y, w, h});
}

// ---- BoxContainer ---------------------------------------------------------------

BoxContainer::BoxContainer(bool v, float s) : vertical(v), spacing(s) { mouse_filter = MouseFilter::pass; }

// Lengths add up along the axis with spacing between neighbours, while the largest child decides
// across it. Hidden children take neither length nor spacing.
Vec2 BoxContainer::content_minimum_size() const {
  float a = 0, c = 0;
  int n = 0;
  for (Control* ch : shown_children(*this)) {
    Vec2 m = ch->minimum_size();
    a += along(m, vertical);
    c = std::max(c, across(m, vertical));
    ++n;
  }
  if (n > 1) a += spacing * float(n - 1);
  return vertical ? Vec2{c, a} : Vec2{a, c};
}

void BoxContainer::layout() {
  std::vector<Control*> kids = shown_children(*this);
  if (kids.empty()) return;
  const float avail = along(size(), vertical);
  const float cross = across(size(), vertical);
  const std::size_t n = kids.size();
  std::vector<float> len(n);
  // Starts with the gaps and collects the minimum of each child that does not stretch; what is
  // left of the length is shared out below.
  float fixed = spacing * float(n - 1);
  std::vector<bool> stretching(n, false);
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    len[i] = along(kids[i]->minimum_size(), vertical);
    stretching[i] = vertical ? kids[i]->expand_v : kids[i]->expand_h;
    any = any || stretching[i];
    if (!stretching[i]) fixed += len[i];
  }
  float offset = 0;
  if (any) {
    // Share the rest by ratio; a child whose share is below its minimum
    // keeps the minimum and leaves the share-out, which then starts over.
    float rest = avail - fixed;
    // Each restart takes one child out of the sharing, so the loop ends. With 100 to share, equal
    // ratios and minimums of 70 and 10, both shares are 50; the first child keeps 70 and leaves,
    // and the second then gets the remaining 30. If every child leaves, the next pass divides
    // nothing.
    for (bool changed = true; changed;) {
      changed = false;
      float ratios = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (stretching[i]) ratios += std::max(0.0001f, kids[i]->stretch_ratio);
      for (std::size_t i = 0; i < n && !changed; ++i) {
        if (!stretching[i]) continue;
        // The tiny floor on the ratio keeps the sum above zero when a ratio is zero or negative.
        float share = rest * std::max(0.0001f, kids[i]->stretch_ratio) / ratios;
        float m = along(kids[i]->minimum_size(), vertical);
        if (share < m) {
          stretching[i] = false;
          len[i] = m;
          rest -= m;
          changed = true;
        }
      }
      if (!changed) {
        for (std::size_t i = 0; i < n; ++i)
          if (stretching[i]) len[i] = rest * std::max(0.0001f, kids[i]->stretch_ratio) / ratios;
      }
    }
  } else {
    float used = fixed;
    if (alignment == Align::center) offset = std::round((avail - used) / 2);
    if (alignment == Align::end) offset = avail - used;
    // Children too long for the box start at 0 and run over the end, whatever the alignment.
    offset = std::max(0.f, offset);
  }
  float pos = offset;
  for (std::size_t i = 0; i < n; ++i) {
    // Rounding both edges, not the length, makes neighbours meet without gaps or drift. Three
    // lengths of 33.33 without spacing get edges 0, 33, 67 and 100, so the cells are 33, 34 and 33
    // long.
    float l = std::round(pos + len[i]) - std::round(pos);
    Rect cell = vertical ? Rect{0, std::round(pos), cross, l} : Rect{std::round(pos), 0, l, cross};
    // Along the axis the child fills its cell; across it, its alignment.
    Control& ch = *kids[i];
    Vec2 m = ch.minimum_size();
    float cp, cl;
    place_1d(vertical ? ch.align_h : ch.align_v, 0, cross, std::min(across(m, vertical), cross), cp, cl);
    if (vertical)
      ch.set_rect({cp, cell.y, cl, cell.h});
    else
      ch.set_rect({cell.x, cp, cell.w, cl});
    pos += len[i] + spacing;
  }
}

// ---- FlowContainer ----------------------------------------------------------------

FlowContainer::FlowContainer(float h, float v) : h_spacing(h), v_spacing(v) { mouse_filter = MouseFilter::pass; }

// Measuring and placing share this one pass, so the reported height matches the rows laid out at
// that width. Nothing is moved unless place is set.
float FlowContainer::_height_at(float width, bool place) {
  float x = 0, y = 0, row_h = 0;
  bool row_empty = true;
  for (Control* ch : shown_children(*this)) {
    Vec2 m = ch->minimum_size();
    // A row's first child is accepted even when wider than the width, or it would wrap forever
    // onto empty rows. At width 100 with spacing 10, children of 60 and 30 fill a row exactly, and
    // a following 40 wraps.
    if (!row_empty && x + m.x > width) {
      y += row_h + v_spacing;
      x = 0;
      row_h = 0;
      row_empty = true;
    }
    if (place) ch->set_rect({x, y, m.x, m.y});
    x += m.x + h_spacing;
    row_h = std::max(row_h, m.y);
    row_empty = false;
  }
  return row_empty && y == 0 ? 0 : y + row_h;
}

Vec2 FlowContainer::content_minimum_size() const {
  float w = 0;
  for (Control* ch : shown_children(*this)) w = std::max(w, ch->minimum_size().x);
  // The height depends on the current width, taken as at least the widest child. The cast is sound
  // because place is false and no child is touched.
  float h = const_cast<FlowContainer*>(this)->_height_at(std::max(size().x, w), false);
  return {w, h};
}

void FlowContainer::layout() { _height_at(size().x, true); }

// ---- ScrollBar -------------------------------------------------------------------

ScrollBar::ScrollBar(bool v) : vertical(v) { keeps_pointer_drag = true; }

// max is the largest scroll value and page the visible length, so the content is max + page long.
// The value is clamped again without emitting.
void ScrollBar::set_range(float max, float page) {
  _max = std::max(0.f, max);
  _page = std::max(0.f, page);
  _value = std::clamp(_value, 0.f, _max);
}

void ScrollBar::set_value(float v) { _value = std::clamp(v, 0.f, _max); }

// The grabber's share of the track equals the page's share of the content, but is at least twice
// the thickness and at most the track. With a track of 200, page 100 and max 300 it is 50 long if
// the thickness allows, and value 150 puts it at 75, halfway along its 150 of free travel.
Rect ScrollBar::grabber_rect() const {
  float len = along(size(), vertical);
  float total = _max + _page;
  float g = total > 0 ? std::max(thickness * 2, len * _page / total) : len;
  g = std::min(g, len);
  float p = _max > 0 ? (len - g) * _value / _max : 0;
  return vertical ? Rect{0, p, size().x, g} : Rect{p, 0, g, size().y};
}

void ScrollBar::draw(gfx::Canvas& canvas) {
  float r = across(size(), vertical) / 2;
  auto skinned = [&](const gfx::StyleBox& box) {
    gfx::StyleBox b = box;
    b.background = tinted(b.background);
    b.border = tinted(b.border);
    b.shadow = tinted(b.shadow);
    return b;
  };
  const Rect whole{0, 0, size().x, size().y};
  const std::optional<gfx::StyleBox>& track_skin = has_focus() && track_focus_style ? track_focus_style : track_style;
  if (track_skin)
    canvas.draw_style_box(whole, skinned(*track_skin));
  else
    canvas.draw_rounded_rect(whole, r, tinted(track));
  // A drag without a pressed skin falls back to the hover skin, then to the plain one; if that is
  // unset too, a rounded rectangle is drawn.
  const std::optional<gfx::StyleBox>& grab_skin =
      _dragging && grabber_pressed_style ? grabber_pressed_style
      : (is_hovered() || _dragging) && grabber_hover_style ? grabber_hover_style
                                                            : grabber_style;
  if (grab_skin)
    canvas.draw_style_box(grabber_rect(), skinned(*grab_skin));
  else
    canvas.draw_rounded_rect(grabber_rect(), r, tinted(is_hovered() || _dragging ? grabber_hover : grabber));
}

void ScrollBar::on_gui_input(InputEvent& e) {
  float len = along(size(), vertical);
  Rect g = grabber_rect();
  float gl = along(g.size(), vertical);
  // The inverse of grabber_rect's position: with 150 of free travel and max 300, position 75 gives
  // 150. A grabber filling the track has no travel and gives 0.
  auto value_at = [&](float p) { return len > gl ? (p / (len - gl)) * _max : 0.f; };
  if (e.kind == EventKind::mouse_button && e.button == MouseButton::left) {
    e.handled = true;
    if (!e.pressed) {
      _dragging = false;
      return;
    }
    float p = along(e.local, vertical);
    float gp = along(g.position(), vertical);
    if (p >= gp && p < gp + gl) {
      _dragging = true;
      // Remembers where inside the grabber the press landed, so it does not jump to the pointer on
      // the first motion.
      _grab_offset = p - gp;
    } else {
      // A press on the track moves one page toward it.
      set_value(_value + (p < gp ? -_page : _page));
      scrolled.emit(_value);
    }
    return;
  }
  if (e.kind == EventKind::mouse_motion && _dragging) {
    e.handled = true;
    set_value(value_at(along(e.local, vertical) - _grab_offset));
    scrolled.emit(_value);
  }
}

// ---- ScrollContainer ----------------------------------------------------------------

ScrollContainer::ScrollContainer(bool v, bool h) : scroll_vertical(v), scroll_horizontal(h) {
  clip_contents = true;
  intercepts_pointer = true;
  wants_process = true;
  _vbar = add<ScrollBar>(true);
  _hbar = add<ScrollBar>(false);
  // Each bar changes its own axis and passes the other through. This cannot loop, because
  // _sync_bars uses set_value, which does not emit.
  _vbar->scrolled.connect(*this, [this](float v) { set_scroll({_scroll.x, v}); });
  _hbar->scrolled.connect(*this, [this](float v) { set_scroll({v, _scroll.y}); });
}

// The first child that is not a bar is the content; further ones are neither sized nor scrolled.
Control* ScrollContainer::content() const {
  for (std::size_t i = 0; i < child_count(); ++i) {
    Control* c = child(i);
    if (c != _vbar && c != _hbar) return c;
  }
  return nullptr;
}

// An axis that scrolls asks for no room, since the content may be larger there; on a fixed axis
// the content's minimum must fit.
Vec2 ScrollContainer::content_minimum_size() const {
  Vec2 m;
  if (Control* c = content()) {
    Vec2 cm = c->minimum_size();
    if (!scroll_horizontal) m.x = cm.x;
    if (!scroll_vertical) m.y = cm.y;
  }
  return m;
}

// Read from the content's actual size, so layout has to size the content before calling this.
Vec2 ScrollContainer::max_scroll() const {
  Control* c = content();
  if (!c) return {};
  return {scroll_horizontal ? std::max(0.f, c->size().x - size().x) : 0.f,
          scroll_vertical ? std::max(0.f, c->size().y - size().y) : 0.f};
}

// Stops early when clamping leaves the scroll unchanged, so listeners hear real moves only. The
// content moves by the negated scroll.
void ScrollContainer::set_scroll(Vec2 s) {
  Vec2 m = max_scroll();
  s = {std::clamp(s.x, 0.f, m.x), std::clamp(s.y, 0.f, m.y)};
  if (s == _scroll) return;
  _scroll = s;
  if (Control* c = content()) c->set_position(-_scroll);
  _sync_bars();
  scrolled.emit(_scroll);
}

void ScrollContainer::ensure_visible(const Control* target) {
  Control* c = content();
  if (!c || !target || !c->is_ancestor_of(target)) return;
  Rect r = target->global_rect();
  Rect me = global_rect();
  Vec2 s = _scroll;
  // Scrolls just far enough to bring the nearer edge in. With a view from 100 to 300 and a target
  // from 280 to 340, the scroll grows by 40; set_scroll does the clamping.
  if (r.y < me.y) s.y -= me.y - r.y;
  if (r.bottom() > me.bottom()) s.y += r.bottom() - me.bottom();
  if (r.x < me.x) s.x -= me.x - r.x;
  if (r.right() > me.right()) s.x += r.right() - me.right();
  set_scroll(s);
}

float ScrollContainer::effective_dead_zone() const { return dead_zone >= 0 ? dead_zone : effective_tap_travel(); }

void ScrollContainer::_sync_bars() {
  Control* c = content();
  Vec2 cs = c ? c->size() : Vec2{};
  Vec2 m = max_scroll();
  // The range goes first because set_value clamps to it; against an old, shorter range the value
  // would be cut.
  _vbar->set_range(m.y, size().y);
  _vbar->set_value(_scroll.y);
  _hbar->set_range(m.x, size().x);
  _hbar->set_value(_scroll.x);
  // Half a unit of slack keeps a rounding difference from showing a bar.
  _vbar->set_visible(show_scroll_bars && scroll_vertical && cs.y > size().y + 0.5f);
  _hbar->set_visible(show_scroll_bars && scroll_horizontal && cs.x > size().x + 0.5f);
}

void ScrollContainer::layout() {
  // The bars stay on top of whatever was added after them.
  std::size_t n = child_count();
  if (child(n - 1) != _hbar || child(n - 2) != _vbar) {
    // Vertical first, then horizontal, which gives the order tested above.
    move_child(_vbar, -1);
    move_child(_hbar, -1);
  }
  if (Control* c = content()) {
    Vec2 m = c->minimum_size();
    Vec2 s{scroll_horizontal ? std::max(m.x, size().x) : size().x,
           scroll_vertical ? std::max(m.y, size().y) : size().y};
    c->set_size(s);
  }
  float t = _vbar->thickness;
  _vbar->set_rect({size().x - t - 2, 2, t, std::max(0.f, size().y - 4)});
  // Stops short by the vertical bar's thickness, leaving the corner free.
  _hbar->set_rect({2, size().y - t - 2, std::max(0.f, size().x - 4 - t), t});
  // Keep the scroll within the new range.
  Vec2 m = max_scroll();
  Vec2 kept{std::clamp(_scroll.x, 0.f, m.x), std::clamp(_scroll.y, 0.f, m.y)};
  bool moved = !(kept == _scroll);
  _scroll = kept;
  if (Control* c = content()) c->set_position(-_scroll);
  _sync_bars();
  if (moved) scrolled.emit(_scroll);
}

float ScrollContainer::_axis_travel(Vec2 d) const {
  if (scroll_vertical && scroll_horizontal) return d.length();
  if (scroll_vertical) return std::fabs(d.y);
  if (scroll_horizontal) return std::fabs(d.x);
  return 0;
}

// Tracks one press for both callers: armed on press, dragging once past the dead zone, cleared on
// release. Returns true when the event belongs to a drag. With stealing set, a release ending a
// drag returns false.
bool ScrollContainer::_drag_event(const InputEvent& e, bool stealing) {
  bool mouse_ok = drag_with_mouse || e.emulated;
  if (e.kind == EventKind::mouse_button && e.button == MouseButton::left) {
    if (e.pressed) {
      // Arms only if there is something to scroll. Resetting the velocity below makes a new press
      // stop a running fling.
      _armed = mouse_ok && (max_scroll().x > 0 || max_scroll().y > 0);
      _dragging = false;
      _press_at = e.local;
      _velocity = {};
      return false;
    }
    bool was = _dragging;
    _armed = _dragging = false;
    return was && !stealing;
  }
  if (e.kind != EventKind::mouse_motion) return false;
  if (_dragging) {
    Vec2 d = e.local - _drag_from;
    // Counted from the drag's start rather than step by step, so pushing past an end and coming
    // back keeps the content lined up with the pointer.
    Vec2 target = _scroll_from - Vec2{scroll_horizontal ? d.x : 0.f, scroll_vertical ? d.y : 0.f};
    Vec2 before = _scroll;
    set_scroll(target);
    // Averages the latest real movement with the earlier speed, so one uneven event does not
    // decide the fling. At an end the movement is 0 and the speed halves with each event.
    _velocity = _velocity * 0.5f + (_scroll - before) * 0.5f;
    return true;
  }
  if (_armed && _axis_travel(e.local - _press_at) > effective_dead_zone()) {
    // Past the dead zone: this press is a drag of the list from here on.
    _dragging = true;
    // Starts from here, not from the press, so the content does not jump by the dead zone's
    // length.
    _drag_from = e.local;
    _scroll_from = _scroll;
    return true;
  }
  return false;
}

// Watches the pointer ahead of the children: a press arms the drag but is not claimed, so a child
// can still be clicked. Motion is claimed once it becomes a drag.
bool ScrollContainer::intercept_pointer(const InputEvent& e) {
  if (e.kind != EventKind::mouse_button && e.kind != EventKind::mouse_motion) return false;
  if (e.kind == EventKind::mouse_button && e.button != MouseButton::left) return false;
  return _drag_event(e, true) && e.kind == EventKind::mouse_motion;
}

void ScrollContainer::on_gui_input(InputEvent& e) {
  if (e.kind == EventKind::wheel) {
    Vec2 steps = e.wheel;
    // With shift held, or without vertical scrolling, an ordinary vertical wheel step scrolls
    // sideways.
    if (e.shift() || !scroll_vertical) steps = {steps.y != 0 ? steps.y : steps.x, 0};
    Vec2 before = _scroll;
    set_scroll(_scroll - Vec2{scroll_horizontal ? steps.x * wheel_step : 0.f,
                              scroll_vertical ? steps.y * wheel_step : 0.f});
    // At the end of the range the event stays unhandled.
    if (!(before == _scroll)) e.handled = true;
    return;
  }
  if (e.kind == EventKind::mouse_button || e.kind == EventKind::mouse_motion) {
    // Presses that reach the container itself (between children, or a
    // drag it took over) move the list the same way.
    if (e.kind == EventKind::mouse_button && e.button != MouseButton::left) return;
    if (e.kind == EventKind::mouse_motion && !_armed && !_dragging) return;
    if (e.kind == EventKind::mouse_button && !e.pressed && !_dragging && !_armed) return;
    _drag_event(e, false);
    e.handled = true;
  }
}

// Continues the movement after a release. A velocity of 2 moves about 2 units in a sixtieth of a
// second, and the exponential decay slows it at the same rate whatever the frame length.
void ScrollContainer::process(float dt) {
  if (_dragging || dt <= 0) return;
  if (std::fabs(_velocity.x) < 0.05f && std::fabs(_velocity.y) < 0.05f) {
    _velocity = {};
    return;
  }
  if (fling_friction <= 0) {
    _velocity = {};
    return;
  }
  // The velocity is in units per motion event; about 60 of those a second.
  Vec2 before = _scroll;
  set_scroll(_scroll + _velocity * (dt * 60));
  _velocity = _velocity * std::exp(-fling_friction * dt);
  // No movement means an end was reached, so the fling stops there.
  if (before == _scroll) _velocity = {};
}

}  // namespace cranklet::ui
