/*
 * Decides which funnel badges a field's board shows and for how long. A new level key given to
 * attach opens the intro, a tap picks one funnel, and _tell passes that state to the board; the
 * timer, a new press or leave ends it through _dismiss.
 */
#include "game/funnel_hints.hpp"

#include <cmath>

#include "game/field_screen.hpp"
#include "ui/tree.hpp"

namespace cranklet {

FunnelHints::FunnelHints() {
  mouse_filter = ui::MouseFilter::ignore;
  // Every left press anywhere on the screen takes the badges away, ahead of
  // the field screen's own handling.
  input_hook.connect(*this, [this](ui::InputEvent& e) {
    if (!e.is_press() || !_board()) return;
    _pressed.clear();
    // Kept until the release, so the tap that closed the intro does not open a funnel's badge in
    // the same stroke.
    _press_dismissed_intro = _intro;
    if (_intro || !_shown.empty()) _dismiss();
  });
}

// The owner's handle guards the raw pointer: once the screen is gone this gives null and callers
// leave the board alone.
FunnelBoard* FunnelHints::_board() const { return _owner ? _raw : nullptr; }

void FunnelHints::attach(const std::string& level_key, FieldScreen* owner, FunnelBoard* board, bool wait) {
  if (board != _raw) _pressed.clear();
  _owner = owner;
  _raw = board;
  const bool new_key = level_key != _key;
  _key = level_key;
  if (wait || !_board()) {
    _dismiss();
    return;
  }
  if (new_key) {
    _press_dismissed_intro = false;
    begin_intro();
  } else {
    _tell();
  }
}

void FunnelHints::leave() {
  _owner.reset();
  _raw = nullptr;
  _key.clear();
  _pressed.clear();
  _dismiss();
}

void FunnelHints::begin_intro() {
  if (!_board()) return;
  _intro = true;
  _shown.clear();
  _tell();
  _restart_timer();
}

bool FunnelHints::handle_board_input(const ui::InputEvent& event, ui::Vec2 point) {
  FunnelBoard* board = _board();
  if (!board) return false;
  if (event.pressed) {
    _press_at = point;
    _pressed = board->funnel_at(point);
    return !_pressed.empty();
  }
  if (_pressed.empty()) return false;
  const std::string funnel = std::exchange(_pressed, std::string());
  const bool near = std::hypot(point.x - _press_at.x, point.y - _press_at.y) <= TAP_TRAVEL;
  // A tap must end within TAP_TRAVEL of its press and on the same funnel: a move of (12, 16) is 20
  // units and still counts, (15, 20) is 25 and does not.
  if (!_press_dismissed_intro && !event.canceled && near && board->funnel_at(point) == funnel) {
    _intro = false;
    _shown = funnel;
    _tell();
    _restart_timer();
  }
  return true;
}

void FunnelHints::_tell() {
  if (FunnelBoard* board = _board()) board->show_funnel_badges(_intro, _shown);
}

void FunnelHints::_restart_timer() {
  _timer.stop();
  if (ui::UiTree* t = tree()) _timer = t->after(DISPLAY_SECONDS, [this] { _dismiss(); }, this, true);
}

void FunnelHints::_dismiss() {
  _intro = false;
  _shown.clear();
  _timer.stop();
  if (FunnelBoard* board = _board()) board->show_funnel_badges(false, "");
}

}  // namespace cranklet
