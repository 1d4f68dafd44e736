#include "game/build/field_viewport.hpp"

#include <cmath>

namespace cranklet {

FieldViewport::~FieldViewport() {
  detach();
  remove_run();
}

void FieldViewport::attach(FrameLoop& loop) {
  detach();
  _loop = &loop;
  _tick = loop.on_tick([this](double delta) { step(delta); });
  // A living run moves every frame, also between ticks the loop skipped.
  _frame = loop.on_frame([this](double) {
    if (run()) request_redraw();
  });
}

void FieldViewport::detach() {
  if (!_loop) return;
  _loop->remove(_tick);
  _loop->remove(_frame);
  _loop = nullptr;
  _tick = _frame = 0;
}

void FieldViewport::add_run(std::unique_ptr<Run> run) {
  remove_run();
  if (!run) return;
  _run = std::move(run);
  _target.viewport().add(_run.get());
  _target.viewport().resume_physics();
  if (_board) _board->set_run(_run.get());
  request_redraw();
}

void FieldViewport::remove_run() {
  if (!_run) return;
  // Listeners (the victory animation, the board) let go while it still exists.
  _run->leave();
  _target.viewport().remove(_run.get());
  if (_board && _board->run == _run.get()) _board->set_run(nullptr);
  _run.reset();
  request_redraw();
}

void FieldViewport::step(double delta) {
  if (!std::isfinite(delta) || delta <= 0) return;
  _target.viewport().step(delta);
  // A run built into this world does not step it (only a run's own world
  // steps with its tick): the world goes on here, after the run's tick, as
  // long as the physics is not paused.
  if (_run && !_target.viewport().physics_paused()) world().step(delta);
  if (run()) request_redraw();
}

bool FieldViewport::render(gfx::Canvas& canvas) {
  if (!_board) return false;
  if (run()) request_redraw();
  return _board->render(canvas);
}

FieldPicture::FieldPicture(FieldViewport& viewport) : _viewport(&viewport), _life(viewport.life_token()) {
  mouse_filter = ui::MouseFilter::stop;
  cursor = ui::Cursor::cross;
}

float FieldPicture::display_scale() const {
  FieldViewport* v = viewport();
  if (!v) return 0;
  const float field_width = v->target().size().x;
  const float scale = size().x / field_width;
  return std::isfinite(scale) && scale > 0 ? scale : 0;
}

void FieldPicture::draw(gfx::Canvas& canvas) {
  if (FieldViewport* v = viewport()) {
    v->render(canvas);
    source = ui::PictureSource::of(v->target().picture());
  } else {
    source = {};
  }
  ui::PictureRect::draw(canvas);
}

void FieldPicture::on_gui_input(ui::InputEvent& e) {
  if (!e.is_pointer()) return;
  // Local coordinates are the picture's own.
  if (on_input) on_input(e);
  e.handled = true;
}

bool FieldPicture::animating() const {
  FieldViewport* v = viewport();
  return v && (v->run() != nullptr || v->target().redraw_requested());
}

}  // namespace cranklet
