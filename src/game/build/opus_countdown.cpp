/*
 * Builds the countdown's controls once, then drives them from accumulated frame time. present()
 * lays out the veil, frame, portraits and plate and shows beat 0. From then on process() adds up
 * dt, derives the beat from the total and hands a changed beat to _show_beat(), which swaps number
 * and portraits and plays the tick. Before present() the control pointers are null, and process()
 * returns at once.
 */
#include "game/build/opus_countdown.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "ui/containers.hpp"
#include "ui/label.hpp"
#include "ui/picture.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr gfx::Color VEIL{0.05f, 0.04f, 0.03f, 0.62f};
constexpr gfx::Color INNER = gfx::Color::rgb(0x1f3d38);
constexpr std::string_view NUMBERS[] = {"3", "2", "1"};

}  // namespace

OpusCountdown::OpusCountdown(audio::AudioSink& sink) : _tick(sink, "opus_countdown", audio::SFX_BUS) {
  mouse_filter = ui::MouseFilter::stop;
  z_index = DEPTH;
  _tick.set_stream(TICK);
  _tick.set_volume_db(TICK_DB);
  // Every pointer event stops here: nothing under the count is touched.
  input_hook.connect(*this, [](ui::InputEvent& e) {
    if (e.kind == ui::EventKind::mouse_button || e.kind == ui::EventKind::mouse_motion ||
        e.kind == ui::EventKind::touch || e.kind == ui::EventKind::touch_drag || e.kind == ui::EventKind::wheel) {
      e.handled = true;
    }
  });
}

void OpusCountdown::present(const ui::Rect& field, float screen_height) {
  // A second call changes nothing, even with another rectangle, so the controls are not built
  // twice.
  if (_presented) return;
  _presented = true;
  set_rect({0, 0, 480, std::max(screen_height, field.bottom())});
  GarageUi::panel(*this, field, VEIL, 0)->mouse_filter = ui::MouseFilter::ignore;

  _frame = {field.x + (field.w - FRAME_SIZE.x) / 2, field.y + field.h * 0.27f + 18, FRAME_SIZE.x, FRAME_SIZE.y};
  GarageUi::panel(*this, _frame, GarageUi::WOOD, 18);
  const ui::Rect inner = _frame.grown(-12);
  GarageUi::panel(*this, inner, INNER, 12);
  GarageUi::screws(*this, _frame.grown(-6));

  // The portraits stand on the teal panel, the mentor left and the cat right.
  const float side = inner.h - 8;
  // The width follows the source rows' proportions, so the portrait is not stretched: a side of
  // 136 gives 142.1 here and 131.6 for the cat.
  _mentor = GarageUi::picture(*this, {inner.x + 6, inner.y + 4, side * MENTOR_ROWS.w / MENTOR_ROWS.h, side},
                              GarageUi::art(PORTRAITS));
  const float cat_w = side * CAT_ROWS.w / CAT_ROWS.h;
  _cat = GarageUi::picture(*this, {inner.right() - 6 - cat_w, inner.y + 4, cat_w, side}, GarageUi::art(PORTRAITS));

  _plate_rect = {_frame.center().x - PLATE_SIDE / 2, _frame.center().y - PLATE_SIDE / 2, PLATE_SIDE, PLATE_SIDE};
  auto* plate = add<ui::Control>();
  plate->mouse_filter = ui::MouseFilter::ignore;
  plate->set_rect(_plate_rect);
  // Scaling about the centre keeps the pulsing plate in place; its panel, screws and number are
  // children and scale with it.
  plate->set_pivot({PLATE_SIDE / 2, PLATE_SIDE / 2});
  GarageUi::panel(*plate, {0, 0, PLATE_SIDE, PLATE_SIDE}, GarageUi::GOLD, 14);
  GarageUi::screws(*plate, {9, 9, PLATE_SIDE - 18, PLATE_SIDE - 18});
  _number = GarageUi::text(*plate, {0, 0, PLATE_SIDE, PLATE_SIDE}, "3", NUMBER_SIZE, GarageUi::INK, true);
  _number->set_font(gfx::Font::bold_of(NUMBER_SIZE));
  _plate = plate;

  wants_process = true;
  // Comes last because it writes to the controls made above.
  _show_beat(0);
}

// Before present() _beat is -1, which the clamp turns into "3".
std::string_view OpusCountdown::number() const { return NUMBERS[std::clamp(_beat, 0, BEATS - 1)]; }

float OpusCountdown::plate_scale() const { return _plate ? _plate->scale().x : 1.0f; }

float OpusCountdown::pulse_at(float elapsed) {
  if (elapsed >= DURATION) return 1.0f;
  // Time since the beat began: at 0.7875 s it is 0.0875, half of the 0.175 s shrink, so the scale
  // is 1.07.
  const float into = elapsed - std::floor(elapsed / BEAT) * BEAT;
  const float share = std::min(into / (BEAT * PULSE_SHARE), 1.0f);
  return PULSE + (1.0f - PULSE) * share;
}

void OpusCountdown::process(float dt) {
  if (_done || !_presented) return;
  _elapsed += std::max(dt, 0.0f);
  if (_elapsed >= DURATION) {
    // Over: frozen on the last number at rest, and said once.
    _done = true;
    wants_process = false;
    // A long frame can jump past the last beat; the number is then set directly, without a tick.
    if (_beat != BEATS - 1) {
      _beat = BEATS - 1;
      if (_number) _number->set_text(std::string(number()));
    }
    if (_plate) _plate->set_scale({1, 1});
    // Emitted after the state is settled, so a handler already sees done() as true and the plate
    // at rest.
    finished.emit();
    return;
  }
  const int beat = std::min(int(_elapsed / BEAT), BEATS - 1);
  if (beat != _beat) _show_beat(beat);
  const float s = pulse_at(_elapsed);
  if (_plate) _plate->set_scale({s, s});
}

void OpusCountdown::_show_beat(int beat) {
  _beat = beat;
  if (_number) _number->set_text(std::string(number()));
  const float column = COLUMN * float(beat);
  if (_mentor) {
    _mentor->source = GarageUi::region(GarageUi::art(PORTRAITS), {column, MENTOR_ROWS.y, MENTOR_ROWS.w, MENTOR_ROWS.h});
  }
  if (_cat) _cat->source = GarageUi::region(GarageUi::art(PORTRAITS), {column, CAT_ROWS.y, CAT_ROWS.w, CAT_ROWS.h});
  if (_plate) _plate->set_scale({PULSE, PULSE});
  // The beats sound at 0.85, 1.03 and 1.21; the pitch is set before play() so that it applies to
  // this tick.
  _tick.set_pitch_scale(FIRST_PITCH + PITCH_STEP * float(beat));
  _tick.play();
}

}  // namespace cranklet
