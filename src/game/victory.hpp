#pragma once
// The short animation over the board after a successful run: the mentor
// catches the last cargo the funnel received and kicks it four times under
// a badge with a title, then the build screen goes on. A tap or the accept
// key skips it; the run leaving takes it away without going on.
#include <array>
#include <functional>
#include <string>

#include "platform/signal.hpp"
#include "ui/control.hpp"

namespace cranklet {

class Run;

class Victory : public ui::Control {
 public:
  static constexpr float CATCH_SECONDS = 0.29f;
  static constexpr float KICK_PERIOD = 0.5f;
  static constexpr int KICK_CYCLES = 4;
  static constexpr float REST_AT = CATCH_SECONDS + KICK_CYCLES * KICK_PERIOD;  // 2.29
  static constexpr float DURATION = REST_AT + 0.36f;                           // 2.65
  static constexpr float TAP_DISTANCE = 14.0f;
  static constexpr std::array<int, 4> KICK_FRAMES{0, 1, 0, 2};
  static constexpr std::array<ui::Vec2, 4> GRIP{{{0.685f, 0.747f}, {0.679f, 0.748f}, {0.69f, 0.737f}, {0.685f, 0.747f}}};
  static constexpr int DEPTH = 8;
  static constexpr std::string_view SHEET = "art/victory-mentor.png";

  // Starts the animation over the board, or, when the run delivered
  // nothing, calls on_finished at the end of the frame and returns null.
  static Victory* play(ui::Control& parent, const ui::Rect& board_rect, const std::string& title, Run& run,
                       std::function<void()> on_finished);

  Victory(const ui::Rect& board_rect, const std::string& title, std::string form, std::string material,
          std::function<void()> on_finished);
  void skip();

  std::string cargo_form, cargo_material;
  float elapsed() const { return _elapsed; }
  // The pose shown at t, and the swing of the kicks.
  static int pose_at(float t);
  static float swing_at(float t);
  static float opacity_at(float t);
  ui::Rect sprite_rect() const { return _sprite_rect; }

  void process(float dt) override;
  void draw(gfx::Canvas& canvas) override;

 private:
  void _input(ui::InputEvent& e);

  std::function<void()> _on_finished;
  bool _finishing = false;
  bool _tap_started = false;
  ui::Vec2 _press_at;
  float _elapsed = 0;
  ui::Vec2 _cat_center;
  ui::Vec2 _frame_size;
  ui::Rect _sprite_rect;
  ScopedConnection _leaving;
};

}  // namespace cranklet
