#pragma once
// The small overlays at the end of a run: the three stars of the result card
// and the failure card with its two choices.
#include <string>

#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace cranklet {

// Three stars in a row, centred, 62 apart; the first `earned` are gold.
class Rating : public ui::Control {
 public:
  static constexpr float STEP = 62;
  static constexpr float RADIUS = 22;
  explicit Rating(int earned = 0);
  int earned = 0;
  void draw(gfx::Canvas& canvas) override;
  const char* accessibility_role() const override { return "image"; }
};

// The card after a failed run: restart or edit. The owner connects both
// events and closes the card in answer; the edit button holds the focus, so
// the accept key chooses edit.
class FailureOverlay : public ui::Control {
 public:
  static constexpr float CARD_W = 288, CARD_H = 284;
  static constexpr float BUTTON_W = 78, BUTTON_H = 50;
  FailureOverlay(std::string restart_label, std::string edit_label);
  // The point the card centres on (the board's centre), in own coordinates.
  ui::Vec2 centre{240, 460};
  Signal<> restart_requested;
  Signal<> edit_requested;
  void layout() override;
  void draw(gfx::Canvas& canvas) override;

 private:
  ui::Control* _card = nullptr;
  ui::Button* _restart = nullptr;
  ui::Button* _edit = nullptr;
  bool _focused = false;
};

}  // namespace cranklet
