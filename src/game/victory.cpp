/*
 * Shows a short timed animation over the board after a run. play() adds the control for the last
 * received cargo, or goes straight to the callback when there is none. process() advances
 * _elapsed, and pose, swing, opacity and the flight of the cargo are all computed from that one
 * time. Time running out, a tap and Enter all end in skip(), where _finishing lets the callback
 * through at most once. If the run leaves first, the callback is dropped.
 */
#include "game/victory.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "field/board_part_art.hpp"
#include "field/garage_ui.hpp"
#include "game/picture_size.hpp"
#include "simulation/run.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// Gives 0 up to a, 1 from b on, and an eased value between: a quarter of the way yields about
// 0.16, half yields 0.5. a and b must differ.
float smoothstep(float a, float b, float t) {
  const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

constexpr float PI = 3.14159265f;

}  // namespace

Victory* Victory::play(ui::Control& parent, const ui::Rect& board_rect, const std::string& title, Run& run,
                       std::function<void()> on_finished) {
  if (run.received.empty()) {
    if (ui::UiTree* t = parent.tree()) {
      t->call_deferred(std::move(on_finished));
    } else if (on_finished) {
      on_finished();
    }
    return nullptr;
  }
  // back() needs a key to be there, which the check above ensures.
  const std::string caught = run.received.keys().back();
  const std::string* form = run.forms.find(caught);
  // Cargo without a recorded form is drawn as a ball.
  auto* v = parent.add<Victory>(board_rect, title, form ? *form : std::string("ball"), run.cargo_material(caught),
                                std::move(on_finished));
  v->z_index = DEPTH;
  ui::Handle<Victory> self(v);
  // The connection is held by the control itself and so ends with it.
  v->_leaving = run.leaving.connect(*v, [self] {
    // The run is gone: the animation goes with it and nothing follows.
    if (Victory* w = self.get()) {
      w->_on_finished = nullptr;
      // Stops process() and skip() from doing anything until the control is released.
      w->_finishing = true;
      w->queue_free();
    }
  });
  return v;
}

Victory::Victory(const ui::Rect& board_rect, const std::string& title, std::string form, std::string material,
                 std::function<void()> on_finished)
    : cargo_form(std::move(form)), cargo_material(std::move(material)), _on_finished(std::move(on_finished)) {
  mouse_filter = ui::MouseFilter::ignore;
  wants_process = true;
  set_rect(board_rect);
  // Starts transparent, matching opacity_at(0), so nothing flashes before the first process().
  set_modulate(gfx::Color{1, 1, 1, 0});
  input_hook.connect(*this, [this](ui::InputEvent& e) { _input(e); });

  const ui::Vec2 sheet = packaged_png_size(SHEET);
  // The sheet holds two by two poses, so one frame is half of it each way.
  _frame_size = {sheet.x / 2, sheet.y / 2};
  _cat_center = {board_rect.w * 0.5f, board_rect.h * 0.53f};
  // Limited by both sides of the board: 400 by 400 gives min(336, 288) = 288.
  const float w = std::min(board_rect.w * 0.84f, board_rect.h * 0.72f);
  // A missing sheet has no pose to keep in proportion: no sprite at all.
  const float h = _frame_size.x > 0 ? w * _frame_size.y / _frame_size.x : 0;
  _sprite_rect = {_cat_center.x - w / 2, _cat_center.y - h / 2, w, h};
  auto* badge = GarageUi::panel(*this, {_cat_center.x - 72, _cat_center.y - 31 - 0.29f * h - 28, 144, 28},
                                GarageUi::CREAM, 10);
  GarageUi::text(*badge, {0, 0, 144, 28}, title, 15, GarageUi::INK, true);
}

int Victory::pose_at(float t) {
  if (t < CATCH_SECONDS) return 0;
  if (t >= REST_AT) return 3;
  // At t = 0.7 this is 0.41 / 0.5 = 0.82 of a kick; times 4 and rounded down that is step 3, so
  // KICK_FRAMES gives pose 2.
  const float cycles = (t - CATCH_SECONDS) / KICK_PERIOD;
  const float phase = cycles - std::floor(cycles);
  return KICK_FRAMES[std::size_t(std::clamp(int(std::floor(phase * 4)), 0, 3))];
}

float Victory::swing_at(float t) {
  if (t < CATCH_SECONDS || t >= REST_AT) return 0;
  const float cycles = (t - CATCH_SECONDS) / KICK_PERIOD;
  const float phase = cycles - std::floor(cycles);
  // One full sine for each kick, damped during the first 1/14 second. At t = 0.415, a quarter into
  // the first kick, the swing is 1.
  return std::sin(phase * 2 * PI) * std::min((t - CATCH_SECONDS) * 14, 1.0f);
}

// Fades in over the first 0.15 seconds and out from 2.41 to 2.65.
float Victory::opacity_at(float t) { return smoothstep(0, 0.15f, t) * (1 - smoothstep(REST_AT + 0.12f, DURATION, t)); }

void Victory::process(float dt) {
  if (_finishing) return;
  _elapsed += dt;
  if (_elapsed >= DURATION) {
    skip();
    return;
  }
  set_modulate(gfx::Color{1, 1, 1, opacity_at(_elapsed)});
}

void Victory::skip() {
  if (_finishing) return;
  _finishing = true;
  wants_process = false;
  ui::Handle<Victory> self(this);
  // Deferred where there is a tree, so the control isn't released in the middle of its own input
  // or process call. The callback is moved out first and runs after queue_free().
  auto end = [self] {
    Victory* v = self.get();
    if (!v) return;  // already released with its run
    auto then = std::move(v->_on_finished);
    v->_on_finished = nullptr;
    v->queue_free();
    if (then) then();
  };
  if (ui::UiTree* t = tree()) {
    t->call_deferred(end);
  } else {
    end();
  }
}

void Victory::_input(ui::InputEvent& e) {
  if (!is_visible_in_tree()) return;
  e.handled = true;
  const bool pointer = (e.kind == ui::EventKind::mouse_button && e.button == ui::MouseButton::left) ||
                       (e.kind == ui::EventKind::touch && e.pointer == 0);
  if (pointer) {
    if (e.pressed) {
      _tap_started = true;
      _press_at = e.position;
    } else if (_tap_started && !e.canceled &&
               std::hypot(e.position.x - _press_at.x, e.position.y - _press_at.y) <= TAP_DISTANCE) {
      skip();
    }
    return;
  }
  if (e.kind == ui::EventKind::key && (e.key == ui::Key::enter)) {
    if (e.pressed) {
      _tap_started = true;
    } else if (_tap_started) {
      skip();
    }
  }
}

void Victory::draw(gfx::Canvas& canvas) {
  // Without a sheet the height is 0 and the cargo is left out as well.
  if (!(_sprite_rect.w > 0 && _sprite_rect.h > 0)) return;
  const float t = _elapsed;
  const int pose = pose_at(t);
  const float swing = swing_at(t);
  const float w = _sprite_rect.w;
  const float arrival = smoothstep(0, 0.22f, t);
  const float leaving = smoothstep(REST_AT + 0.12f, DURATION, t);
  // The figure rises into place from 9% of its width below, and sinks by 6% as it fades out.
  const ui::Vec2 centre{_cat_center.x + swing * 0.012f * w, _cat_center.y + w * (0.09f * (1 - arrival) + 0.06f * leaving)};
  const float tilt = swing * 0.042f;
  const gfx::Picture sheet = canvas.load_picture(std::string(field::art_path(SHEET)));
  canvas.push();
  canvas.translate(centre);
  canvas.rotate(tilt);
  if (sheet) {
    // Pose 3, for example, is column 1, row 1.
    const ui::Rect source{float(pose % 2) * _frame_size.x, float(pose / 2) * _frame_size.y, _frame_size.x, _frame_size.y};
    canvas.draw_picture_region(sheet, source, {-w / 2, -_sprite_rect.h / 2, w, _sprite_rect.h}, tinted(gfx::colors::white));
  }
  const float flight = smoothstep(0, CATCH_SECONDS, t);
  const ui::Vec2 grip{(GRIP[std::size_t(pose)].x - 0.5f) * w, (GRIP[std::size_t(pose)].y - 0.5f) * _sprite_rect.h};
  // The cargo starts 24% of the width to the right of and below the grip and flies in on a slight
  // arc. Once caught, only the swing moves it. Being drawn inside the figure's transform, it tilts
  // along with it.
  const ui::Vec2 offset{w * (0.24f * (1 - flight) + swing * 0.012f),
                        w * (0.24f * (1 - flight) - 0.035f * std::sin(flight * PI) + std::abs(swing) * 0.012f)};
  canvas.translate({grip.x + offset.x, grip.y + offset.y});
  canvas.rotate(-(1 - flight) * 2.2f + swing * 0.26f);
  // The divisor makes up for the star's larger outline: at w = 300 a star is scaled by about 1.11,
  // other forms by 1.51.
  const float factor = 0.053f * w / (cargo_form == "star" ? 14.3f : 10.5f);
  field::BoardPartArt::moving_shape(canvas, cargo_form, cargo_material, factor, tinted(gfx::colors::white));
  canvas.pop();
}

}  // namespace cranklet
