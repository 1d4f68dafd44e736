#pragma once
// The tutorial pointer's control: what the widget kit makes with `focus`.
// It covers its parent, keeps the protected area (the mentor's lines) free,
// and marks the rectangle it is aimed at with an outline in the garage or
// the blueprint colours; an empty rectangle leaves it idle and invisible.
// The pulsing hand, its taps and the gesture tracks come with the pointer's
// own drawing; this is the part the kit and its callers already rely on.
#include "field/art.hpp"
#include "ui/control.hpp"

namespace cranklet::field {

class GuideFocus : public ui::Control {
 public:
  GuideFocus();

  static constexpr Color CREAM = Color::rgb(0xfff0c8);
  static constexpr Color AMBER_EDGE = Color::rgb(0x9a5a1c);
  static constexpr Color CHALK = Color::rgb(0xf4fbff);
  static constexpr Color CHALK_EDGE = Color::rgb(0x1d3b5c);

  // The area of the parent that the pointer never covers.
  Rect protected_area;

  // Points at a rectangle of the parent; an empty one hides the pointer.
  void aim(const Rect& target, bool show_outline = true, bool blueprint = false);
  const Rect& target() const { return _target; }
  bool aimed() const { return !_target.empty(); }
  bool shows_outline() const { return _outline; }
  bool blueprint() const { return _blueprint; }

  void draw(Canvas& canvas) override;

 private:
  Rect _target;
  bool _outline = true;
  bool _blueprint = false;
};

}  // namespace cranklet::field
