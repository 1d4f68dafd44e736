#pragma once
// The off-screen field of one build surface (both build screens and the
// workshop): the field target the board draws into, its physics world, the
// test viewport that a physics tick steps, and at most one run. The picture
// that shows it on screen is a FieldPicture.
//
// The board is drawn into the target when a redraw was asked for, at most
// once a frame (when the picture draws), and every frame while a run lives.
#include <cstdint>
#include <functional>
#include <memory>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "field/field_target.hpp"
#include "platform/frame_loop.hpp"
#include "platform/signal.hpp"
#include "simulation/run.hpp"
#include "simulation/test_player.hpp"
#include "ui/picture.hpp"

namespace cranklet {

class FieldViewport : public Trackable {
 public:
  FieldViewport() = default;
  ~FieldViewport();
  FieldViewport(const FieldViewport&) = delete;
  FieldViewport& operator=(const FieldViewport&) = delete;

  field::FieldTarget& target() { return _target; }
  physics::World& world() { return _target.world(); }
  // What a test player is started on: its run is then the one in the viewport.
  TestViewport& test_viewport() { return _target.viewport(); }

  // The board drawn into the target (not owned); none draws nothing.
  void set_board(field::Board* board) { _board = board; request_redraw(); }
  field::Board* board() const { return _board; }

  // Steps the test viewport on every physics tick of the loop (and asks for
  // a redraw each frame while a run lives). Detaches from a previous loop.
  void attach(FrameLoop& loop);
  void detach();

  // A new run in the viewport's own world (not begun yet).
  std::unique_ptr<Run> make_run() { return std::make_unique<Run>(&_target.world()); }
  // Takes the run: any run already there is removed first. The board is
  // handed the new run.
  void add_run(std::unique_ptr<Run> run);
  // The run shown now: the viewport's own one or a test player's.
  Run* run() const { return _target.viewport().run(); }
  bool has_own_run() const { return _run != nullptr; }
  // Says so on the run's one-shot `leaving` signal, then drops it; the board
  // lets go of it. Nothing when no own run exists.
  void remove_run();

  // One physics tick of whatever run lives in the viewport.
  void step(double delta = physics::TICK);

  void request_redraw() { _target.request_redraw(); }
  // Draws the board into the target when due; true when it drew.
  bool render(gfx::Canvas& canvas);

 private:
  mutable field::FieldTarget _target;
  field::Board* _board = nullptr;
  std::unique_ptr<Run> _run;
  FrameLoop* _loop = nullptr;
  FrameLoop::Id _tick = 0;
  FrameLoop::Id _frame = 0;
};

// The field on screen: shows the viewport's picture, stops the pointer,
// shows the cross cursor and hands every pointer event, in picture
// coordinates, to its owner.
class FieldPicture : public ui::PictureRect {
 public:
  explicit FieldPicture(FieldViewport& viewport);

  // Null once the viewport is gone.
  FieldViewport* viewport() const { return _life.expired() ? nullptr : _viewport; }
  // Picture pixels per field unit (0 before layout: no size yet).
  float display_scale() const;

  std::function<void(ui::InputEvent&)> on_input;

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(ui::InputEvent& e) override;
  bool animating() const override;

 private:
  FieldViewport* _viewport;
  std::weak_ptr<void> _life;
};

}  // namespace cranklet
