#pragma once
// The badges of the start boxes and finish funnels on a field page: all of
// them for a few seconds when a visit begins (the intro), one funnel's badge
// after a tap on it, none once any press lands elsewhere. Time is real time,
// whatever the game's clock does.
#include <string>

#include "ui/control.hpp"
#include "ui/tween.hpp"

namespace cranklet {

class FieldScreen;

// What the hints ask of a field's board.
class FunnelBoard {
 public:
  virtual ~FunnelBoard() = default;
  // The start box or finish funnel under a field point, "" for none.
  virtual std::string funnel_at(ui::Vec2 field_point) const = 0;
  // Every badge, or the one funnel's, or none.
  virtual void show_funnel_badges(bool all, const std::string& funnel) = 0;
};

class FunnelHints : public ui::Control {
 public:
  static constexpr float DISPLAY_SECONDS = 3.0f;
  static constexpr float TAP_TRAVEL = 20.0f;

  FunnelHints();
  // The board of the page's field screen, owned by that screen.
  void attach(const std::string& level_key, FieldScreen* owner, FunnelBoard* board, bool wait_for_objective = false);
  void leave();
  void begin_intro();
  // A press or release on the field picture, the point in field units; true
  // when it belonged to a funnel.
  bool handle_board_input(const ui::InputEvent& event, ui::Vec2 point);

  bool intro_showing() const { return _intro; }
  const std::string& shown_funnel() const { return _shown; }
  const std::string& level_key() const { return _key; }

 private:
  FunnelBoard* _board() const;
  void _dismiss();
  void _tell();
  void _restart_timer();

  ui::Handle<FieldScreen> _owner;
  FunnelBoard* _raw = nullptr;
  std::string _key;
  bool _intro = false;
  std::string _shown;
  bool _press_dismissed_intro = false;
  std::string _pressed;
  ui::Vec2 _press_at;
  ui::TimerRef _timer;
};

}  // namespace cranklet
