#pragma once
// A horizontal slider over a range in steps (the test timeline). The user
// drags the handle or presses on the track; `value_changed` tells only of
// the user's changes, so an owner that follows something else sets the
// value without hearing an echo.
#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace cranklet::ui {

class Slider : public Control {
 public:
  Slider();

  // The range; a maximum below the minimum is taken as the minimum. The
  // value is kept inside.
  void set_range(double min, double max);
  double min_value() const { return _min; }
  double max_value() const { return _max; }
  // Values snap to whole steps from the minimum; 0 for none.
  void set_step(double step);
  double step() const { return _step; }

  double value() const { return _value; }
  // Sets the value (held to the range, on a step) without notifying.
  void set_value(double value);

  // While false, the handle cannot be moved by the user.
  bool editable = true;

  Signal<double> value_changed;

  Color track = Color::rgb(0x1d2622);
  Color fill = theme::ACCENT;
  Color grabber = theme::FIELD;
  Color grabber_border = theme::BORDER;
  float grabber_radius = 8;

  // The handle's centre, in local coordinates.
  Vec2 grabber_center() const;

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(InputEvent& e) override;
  const char* accessibility_role() const override { return "slider"; }

 private:
  double _snapped(double value) const;
  void _drag_to(float x);

  double _min = 0;
  double _max = 1;
  double _step = 0;
  double _value = 0;
  bool _held = false;
};

}  // namespace cranklet::ui
