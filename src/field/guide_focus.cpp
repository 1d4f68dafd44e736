/*
 * Draws a dashed two-tone outline around a target rectangle, and keeps the control visible just
 * while that rectangle is non-empty.
 */
#include "field/guide_focus.hpp"

#include <array>

namespace cranklet::field {

GuideFocus::GuideFocus() {
  mouse_filter = ui::MouseFilter::ignore;
  z_index = 100;
  set_fill_parent(true);
  hide();
}

void GuideFocus::aim(const Rect& target, bool show_outline, bool blueprint) {
  _target = target;
  _outline = show_outline;
  _blueprint = blueprint;
  set_visible(aimed());
}

void GuideFocus::draw(Canvas& canvas) {
  if (!aimed() || !_outline) return;
  const Rect r = _target.grown(4);
  const std::array<Vec2, 4> frame{Vec2{r.x, r.y}, Vec2{r.right(), r.y}, Vec2{r.right(), r.bottom()}, Vec2{r.x, r.bottom()}};
  // The darker edge goes first at 5.2 and the fill covers it at 3.2, leaving a 1 unit rim.
  canvas.draw_dashed_polyline(frame, tinted(_blueprint ? CHALK_EDGE : AMBER_EDGE), 5.2f, 10, 6, true);
  canvas.draw_dashed_polyline(frame, tinted(_blueprint ? CHALK : CREAM), 3.2f, 10, 6, true);
}

}  // namespace cranklet::field
