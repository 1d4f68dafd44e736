#pragma once
// Containers that place their children: rows and columns, flowing rows, and
// the scroll container with its scroll bars.
#include <optional>

#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace cranklet::ui {

// Places a child in a cell by its alignment and minimum size.
void fit_child(Control& child, const Rect& cell);

// A row (horizontal) or column of children at their minimum sizes; the
// spare length goes to the children that expand along the axis, by their
// stretch ratios, never below a child's minimum.
class BoxContainer : public Control {
 public:
  explicit BoxContainer(bool vertical = true, float spacing = 4);
  bool vertical;
  float spacing;
  // Where the children sit along the axis when none expands.
  Align alignment = Align::begin;

  Vec2 content_minimum_size() const override;
  void layout() override;
};

class HBox : public BoxContainer {
 public:
  explicit HBox(float spacing = 4) : BoxContainer(false, spacing) {}
};

class VBox : public BoxContainer {
 public:
  explicit VBox(float spacing = 4) : BoxContainer(true, spacing) {}
};

// Children left to right at their minimum sizes, wrapping into new rows.
class FlowContainer : public Control {
 public:
  explicit FlowContainer(float h_spacing = 4, float v_spacing = 4);
  float h_spacing;
  float v_spacing;

  Vec2 content_minimum_size() const override;
  void layout() override;
  void on_resized() override { minimum_size_changed(); }

 private:
  float _height_at(float width, bool place);
};

class ScrollBar : public Control {
 public:
  explicit ScrollBar(bool vertical);
  bool vertical;
  float thickness = 8;
  Color track = Color{0, 0, 0, 0.08f};
  Color grabber = Color{0, 0, 0, 0.35f};
  Color grabber_hover = Color{0, 0, 0, 0.5f};
  // Skins that replace the flat colours when set: the track, the track
  // while the bar has the focus, the grabber, the grabber under the
  // pointer and the grabber while dragged.
  std::optional<gfx::StyleBox> track_style;
  std::optional<gfx::StyleBox> track_focus_style;
  std::optional<gfx::StyleBox> grabber_style;
  std::optional<gfx::StyleBox> grabber_hover_style;
  std::optional<gfx::StyleBox> grabber_pressed_style;
  bool dragging() const { return _dragging; }

  // value in [0, max], page the visible length.
  void set_range(float max, float page);
  void set_value(float v);
  float value() const { return _value; }
  float max_value() const { return _max; }
  Rect grabber_rect() const;

  Signal<float> scrolled;

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(InputEvent& e) override;
  const char* accessibility_role() const override { return "scrollbar"; }

 private:
  float _max = 0;
  float _page = 0;
  float _value = 0;
  bool _dragging = false;
  float _grab_offset = 0;
};

// Shows one content child through a clipped window that scrolls: by the
// wheel, by dragging (past a dead zone, so a press on a child that stays
// within it is still a tap for that child) and by the scroll bars.
class ScrollContainer : public Control {
 public:
  ScrollContainer(bool vertical = true, bool horizontal = false);

  bool scroll_vertical;
  bool scroll_horizontal;
  // Travel before a press turns into a drag; negative uses the tap travel.
  float dead_zone = -1;
  // Mouse drags scroll too (touch always does).
  bool drag_with_mouse = true;
  float wheel_step = 48;
  // Motion kept after a drag is let go (0 stops at once).
  float fling_friction = 6;
  bool show_scroll_bars = true;

  // The content: the first child that is not a scroll bar.
  Control* content() const;
  Vec2 scroll() const { return _scroll; }
  void set_scroll(Vec2 s);
  Vec2 max_scroll() const;
  bool dragging() const { return _dragging; }
  float effective_dead_zone() const;
  // Scrolls so that the control (a descendant) shows.
  void ensure_visible(const Control* c);

  Signal<Vec2> scrolled;

  ScrollBar* v_bar() const { return _vbar; }
  ScrollBar* h_bar() const { return _hbar; }

  Vec2 content_minimum_size() const override;
  void layout() override;
  void on_gui_input(InputEvent& e) override;
  bool intercept_pointer(const InputEvent& e) override;
  void process(float dt) override;
  bool animating() const override { return _dragging || _velocity.x != 0 || _velocity.y != 0; }
  void on_descendant_focused(Control* c) override { ensure_visible(c); }
  const char* accessibility_role() const override { return "scroll_area"; }

 private:
  bool _drag_event(const InputEvent& e, bool stealing);
  float _axis_travel(Vec2 d) const;
  void _sync_bars();

  Vec2 _scroll;
  ScrollBar* _vbar = nullptr;
  ScrollBar* _hbar = nullptr;
  bool _armed = false;
  bool _dragging = false;
  Vec2 _press_at;
  Vec2 _drag_from;
  Vec2 _scroll_from;
  Vec2 _velocity;
  Vec2 _last_pos;
};

}  // namespace cranklet::ui
