#pragma once
// The free build screen of the pages "course", "sandbox", "trial" and
// "opus_magnum": its set-up per mode on its own copy of the level, the field
// (viewport, board, camera and picture) in the mode's rectangle, the status
// line, and real runs: the run button's checks, the Opus Magnum countdown,
// the end of a run per mode and the camera that follows the cargo or, for
// the unchanged showcase, its stages.
//
// So far without the build tools' picker, radial, gestures and run console,
// without test runs and without the course's victory flow: the layout is
// edited through `layout` (FreeLayout), which every edit path goes through.
#include <memory>
#include <optional>
#include <string>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/free_layout.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/field_screen.hpp"
#include "platform/audio.hpp"
#include "platform/signal.hpp"

namespace cranklet {

class Game;
class OpusCountdown;
class RunConsole;

namespace ui {
class Label;
}

class FreeMachine : public FieldScreen {
 public:
  static constexpr double SANDBOX_TIME = 12.0;
  static constexpr double OPUS_TIME = 90.0;
  static constexpr double CAMERA_SPEED = 1500.0;  // field units a second
  static constexpr double START_AT = 0.3;         // of the view, where the start box stands at an Opus launch
  static constexpr ui::Rect CONTENT_ERROR_RECT{48, 110, 384, 65};

  explicit FreeMachine(audio::AudioSink& sink = audio::sink());
  ~FreeMachine() override;

  void show_field(Game& owner, int level_number, float page_height, const PartDefinition& definition,
                  bool custom_machine = false);

  // ---- FieldScreen ----
  bool dismiss_sheet() override;
  bool running() const override { return _running(); }
  bool won() const override { return false; }
  std::optional<float> camera_offset() const override;
  void set_camera_offset(float offset) override { camera.set_offset(offset); }
  ui::Rect field_rect() const override { return board_rect; }

  bool _running() const;
  void _message(std::string caption = "");
  // The run button: checks, then the countdown (Opus Magnum) or the run.
  void _start();
  void _begin_run(const LevelDocument& validated);
  void _stop();
  // Opus Magnum: another whole machine, saved first; the board and the
  // camera take its height. "" when taken, else the refusal's key.
  std::string _replace_opus(const LevelDocument& machine);
  void process(float dt) override;

  Game* game = nullptr;
  int number = 0;
  bool opus = false;
  bool trial = false;
  float page_height = 920;
  FreeLayout layout;
  FieldViewport viewport;
  field::FieldCamera camera;
  field::Board board;
  FieldPicture* shot = nullptr;
  ui::Label* status = nullptr;
  // The launch button under its cover (the test deck comes with test runs).
  RunConsole* console = nullptr;
  ui::Rect board_rect;
  OpusCountdown* countdown = nullptr;
  Run* run = nullptr;
  bool opus_showcase = false;
  std::string opus_stage;
  std::string last_message;

 private:
  std::string _say(std::string_view key) const;
  void _advance_view(double delta);
  void _resolved(bool success);

  audio::AudioSink* _sink;
  double _tick_time = 0;
  ScopedConnection _countdown_finished;
  ScopedConnection _run_resolved;
};

}  // namespace cranklet
