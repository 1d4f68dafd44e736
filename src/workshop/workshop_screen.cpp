// The level screen: its controls, the layout rule and the widget helpers.
#include "workshop/workshop.hpp"

namespace cranklet {

void Workshop::_build_ui() {}
void Workshop::_resize_layout() {}
void Workshop::_show_status() {}
void Workshop::_light_refresh() {}
void Workshop::_clear_gesture() {}
void Workshop::_scroll_to_top() {}
void Workshop::_draw_run_console() {}
void Workshop::_refresh_ui() {}
void Workshop::_refresh_inspector() {}
void Workshop::_redraw_board() {}

}  // namespace cranklet
