#pragma once
// The vertical scroll of one field screen's window. The camera is not
// drawn: it keeps the offset (the field y at the window's top), maps points
// between the picture that shows the field and the field, turns drags,
// wheel steps and touchpad pans into scrolling, follows the toy during a
// run and flies the overview sweep when a level opens. It sets no canvas
// transform: the board draws under translate(0, -offset) itself.
//
// The scroll indicator beside the field picture is `FieldScrollArt`; its
// `style_editor` also dresses the workshop's scroll bar the same way.
#include <limits>
#include <optional>

#include "canvas/canvas.hpp"
#include "field/field_target.hpp"
#include "ui/containers.hpp"
#include "ui/control.hpp"
#include "ui/tween.hpp"

namespace cranklet::field {

class FieldScrollArt : public ui::Control {
 public:
  static constexpr float WIDTH = 19;
  static constexpr gfx::Color METAL = gfx::Color::rgb(0x31534d);
  static constexpr gfx::Color SLOT = gfx::Color::rgb(0x2e211c);
  static constexpr gfx::Color BRASS = gfx::Color::rgb(0xd6b785);
  static constexpr gfx::Color WOOD_EDGE = gfx::Color::rgb(0x9d532e);

  FieldScrollArt();

  // Where the handle begins and how much of the slot it covers, as
  // fractions of the field height.
  void show_window(float start, float fraction);
  float start() const { return _start; }
  float fraction() const { return _fraction; }

  // The flat skin of the indicator's boxes: the fill, the radius and an
  // INK border of that width.
  static gfx::StyleBox _skin(gfx::Color fill, float radius, float border = 2);
  // Gives a vertical scroll bar the indicator's look.
  static void style_editor(ui::ScrollBar& scroll);

  void draw(gfx::Canvas& canvas) override;

 private:
  float _start = 0;
  float _fraction = 1;
};

class FieldCamera {
 public:
  static constexpr gfx::Vec2 WINDOW{480, 768};
  // The standard window's height: what the sweep's time is measured in,
  // whatever window is bound.
  static constexpr float SWEEP_UNIT = 768;
  static constexpr float SWEEP_WAIT = 0.25f;
  static constexpr float SWEEP_HOLD = 0.35f;
  static constexpr float WHEEL_STEP = 48;

  FieldCamera() = default;
  ~FieldCamera();
  FieldCamera(const FieldCamera&) = delete;
  FieldCamera& operator=(const FieldCamera&) = delete;

  // Binds the target and sizes it to the window, rounded to whole units.
  // The sweep runs on the tree of `tween_owner` when it is in one, else on
  // the camera's own clock (advance).
  void bind_view(FieldTarget& target, gfx::Vec2 visible_size = WINDOW, ui::Control* tween_owner = nullptr);
  FieldTarget* target() const { return _target; }

  gfx::Vec2 window() const { return _window; }
  gfx::Vec2 extent() const { return _extent; }
  // Refuses sizes that are not positive and finite.
  void set_extent(gfx::Vec2 next);

  float offset() const { return _offset; }
  float max_offset() const;
  // Held within [0, max_offset]; nothing (no signal) when unchanged or not
  // a number.
  void set_offset(float value);

  // Picture pixels per field unit for a picture of that size; 0 for a
  // picture without area.
  float display_scale(gfx::Vec2 size) const;
  // The field point under a picture point; nothing while the picture has
  // no area (before layout, minimised).
  std::optional<gfx::Vec2> world_at(gfx::Vec2 point, gfx::Vec2 size) const;
  gfx::Vec2 picture_at(gfx::Vec2 point, gfx::Vec2 size) const;

  void start_overview();
  // True when a sweep was running (and is now stopped).
  bool stop_overview();
  bool overview_running() const { return _sweep.running(); }

  void begin_pan() { _pan_origin = _offset; }
  // Travel in picture pixels since begin_pan; ignored while the picture
  // has no area.
  void pan(float travel_y, gfx::Vec2 picture_size);
  // A wheel step or a touchpad pan (a fractional step) that scrolled.
  bool scroll_input(const ui::InputEvent& event);

  void follow_start(float world_y);
  void follow(float world_y, float travel = std::numeric_limits<float>::infinity());
  bool following = false;

  // Places the indicator beside the field rectangle of the parent.
  FieldScrollArt* add_indicator(ui::Control& parent, const gfx::Rect& field);
  FieldScrollArt* indicator() const { return _indicator.get(); }

  // Advances a sweep that runs on the camera's own clock.
  void advance(float dt) { _own_tweens.tick(dt, 1); }

  Signal<> moved;

 private:
  void _update_indicator();
  ui::Tweens& _tweens();

  FieldTarget* _target = nullptr;
  gfx::Vec2 _window = WINDOW;
  gfx::Vec2 _extent = WINDOW;
  float _offset = 0;
  float _pan_origin = 0;
  ui::Handle<ui::Control> _tween_owner;
  ui::Tweens _own_tweens;
  ui::TweenRef _sweep;
  ui::Handle<FieldScrollArt> _indicator;
};

}  // namespace cranklet::field
