// The run side of the free build screen: the run button's checks and the
// Opus Magnum countdown, real runs with their status line and their end per
// mode, the course's victory and failure flows, test runs on the console
// deck (a paused test may be edited and is rebuilt on the edited layout),
// and Replay, rewinding, stopping and clearing.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/opus_countdown.hpp"
#include "game/build/run_console.hpp"
#include "game/game.hpp"
#include "game/victory.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "platform/tick.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;


// While a test is active it alone decides the answer, because `run` then points at the test
// player's run. A paused test is active but counts as not running, which is what lets it be
// edited.
bool FreeMachine::_running() const {
  if (test_player.active()) return test_player.playing;
  return run && run->running;
}

PartRecord FreeMachine::_visible(const PartRecord& part) const {
  return test_player.active() ? test_player.visible_part(part) : part;
}

std::vector<PartRecord> FreeMachine::_visible_parts() const {
  std::vector<PartRecord> all = _all_parts();
  if (test_player.active()) {
    for (PartRecord& p : all) p = test_player.visible_part(p);
  }
  return all;
}

// Empty when there is no run or its world no longer holds the traveller; callers then leave the
// camera where it is.
std::optional<float> FreeMachine::_traveller_height() const {
  if (!run || !run->world().valid(run->traveller)) return std::nullopt;
  return float(run->world().position(run->traveller).y);
}

// ---- real runs ----------------------------------------------------------------

void FreeMachine::_start() {
  if (!shot) return;
  _finish_transform(true);
  if (_running() || _won || countdown) return;
  // Only a course is held to a budget, and a limit of zero or less means none. With a limit of
  // 100, spending 100 passes and 101 is refused.
  const bool course = number > 0 && !opus;
  if (course && game && (game->objective_pending || game->_story_layer)) return;
  if (course && layout.budget_limit > 0 && layout.spending(layout.parts) > layout.budget_limit) {
    _message(_say("budget_exceeded"));
    return;
  }
  _dismiss_radial();
  // A test first, then any earlier real run.
  if (test_player.active()) _stop();
  _stop();
  const LevelResult checked = LevelData::validate(layout.layout());
  if (!checked.ok) {
    _message(_say("bad_position"));
    return;
  }
  if (!opus) {
    _begin_run(checked.level);
    return;
  }
  // The start box at 0.3 of the view's height, then the count.
  for (const PartRecord& part : checked.level.parts) {
    if (part.kind() == "start") {
      // If the world were 20 high, a start part at y 10 would put the offset at 10 - 0.3 * 20 = 4.
      // Only the first start part counts.
      camera.set_offset(float(Catalog::position(part).y - START_AT * Catalog::WORLD.y));
      break;
    }
  }
  countdown = add<OpusCountdown>(*_sink);
  countdown->present(board_rect, page_height);
  // The count finishes after this method has returned, so the callback carries its own copy of the
  // checked level.
  const LevelDocument validated = checked.level;
  _countdown_finished = countdown->finished.connect(*this, [this, validated] {
    _countdown_finished.disconnect();
    if (countdown) {
      countdown->queue_free();
      // Cleared before the run begins, since `_start` and `_toggle_test` both refuse while a
      // countdown is set.
      countdown = nullptr;
    }
    _begin_run(validated);
  });
  _refresh();
}

// Prepares the run aside and hands it to the viewport only once `begin` has accepted the level.
// Expects `_stop` to have cleared any earlier run, so a refusal leaves `run` null and the screen
// idle.
void FreeMachine::_begin_run(const LevelDocument& validated) {
  opus_showcase = opus && OpusMagnum::is_showcase(validated);
  opus_stage.clear();
  auto next = viewport.make_run();
  if (number > 0 && !opus) {
    next->finish_on_rest = true;
  } else {
    next->time_limit = opus ? OPUS_TIME : SANDBOX_TIME;
  }
  _run_events.clear();
  Run* raw = next.get();
  _run_events.emplace_back(raw->goal_progress.connect(*this, [this](int received, int needed) {
    _message(text::fill(_say("received"), {text::format_int(received), text::format_int(needed)}));
  }));
  _run_events.emplace_back(raw->material_gates.converted.connect(
      *this, [this](const std::string&, const std::string&, const std::string& material) {
        _message(text::fill(_say("changed_material"), {_say(material)}));
      }));
  _run_events.emplace_back(raw->circuit.timing.connect(*this, [this](const std::string&, double seconds) {
    // Halves round away from zero: 2.5 seconds reads as 3, 2.4 as 2.
    _message(text::fill(_say("timer_started"), {text::format_int(std::llround(seconds))}));
  }));
  _run_events.emplace_back(raw->circuit.energized.connect(*this, [this](const std::string& device) {
    const PartRecord* part = _any_part(device);
    // A device with no matching part is shown by its raw id.
    _message(text::fill(_say("powered"), {part ? _title_of(*part) : device}));
  }));
  _run_resolved = raw->resolved.connect(*this, [this](bool success, int score, const std::string&) {
    _resolved(success, score);
  });
  const ValidationResult begun = raw->begin(validated);
  if (!begun.ok) {
    _run_events.clear();
    _run_resolved.disconnect();
    _message(begun.error);
    return;
  }
  // `run` only observes. Ownership moves to the viewport on the next line, and the pointer stays
  // valid until `remove_run`.
  run = raw;
  viewport.add_run(std::move(next));
  // Time left over from an earlier run would otherwise give this one extra steps on its first
  // frame.
  _tick_time = 0;
  if (std::optional<float> y = _traveller_height()) camera.follow_start(*y);
  _message(_say(opus_showcase ? "opus_stage_domino" : "running"));
  _refresh();
}

// Ends either the test or the real run. The early return matters: a test's run belongs to the test
// player, so the viewport must not be asked to remove it here.
void FreeMachine::_stop() {
  if (test_player.active()) {
    // The player drops its run and frames; `run_changed` lets go of it.
    test_player.stop();
    _test_was_playing = false;
    if (shot) _refresh();
    return;
  }
  if (!run) return;
  // Listeners go first, so taking the run down cannot report a result or a message.
  _run_resolved.disconnect();
  _run_events.clear();
  run->running = false;
  camera.following = false;
  // The board lets go and the victory animation leaves with the run.
  viewport.remove_run();
  run = nullptr;
  if (shot) _refresh();
}

// Editing drops a real run, finished or not, but leaves a test in place, because
// `_sync_paused_test` carries the edit into it.
void FreeMachine::_edit_existing_run() {
  if (!test_player.active() && run) _stop();
}

// Sorts the outcome in order: modes without a record, failure, a required part left unused, a
// failed save, then victory. Every earlier exit leaves `_won` unset, and the run stays in place
// because the later checks and the victory still read it.
void FreeMachine::_resolved(bool success, int score) {
  if (number <= 0 || opus) {
    // The sandbox, a trial and Opus Magnum only say how it went.
    _message(_say(success ? "sandbox_done" : "sandbox_missed"));
    _refresh();
    return;
  }
  if (!success) {
    _message(_say("sandbox_missed"));
    ui::Handle<FreeMachine> self(this);
    if (game) {
      game->show_run_failure(
          board_rect, [self] { if (self) self->_restart_after_failure(); },
          [self] { if (self) self->_edit_after_failure(); });
    }
    _refresh();
    return;
  }
  // Each kind the level brings in must have played its part.
  if (const Json* campaign = json::find(layout.level.data, "campaign")) {
    // If the level introduces "a" and "b" but only parts of kind "a" were used, the player is
    // asked to try the new part and nothing is recorded. Entries that are not strings are skipped,
    // and so are used ids with no part in the layout.
    if (const Json* introduce = json::find(*campaign, "introduce"); introduce && introduce->is_array() && run) {
      for (const Json& kind : *introduce) {
        if (!kind.is_string()) continue;
        bool took_part = false;
        for (const auto& [id, used] : run->used) {
          (void)used;
          const PartRecord* part = _part(id);
          if (part && part->kind() == kind.get_ref<const std::string&>()) took_part = true;
        }
        if (!took_part) {
          _message(_say("try_new_part"));
          _refresh();
          return;
        }
      }
    }
  }
  // The win counts only once it is recorded; having no game is treated like a failed save.
  if (!game || !game->record_course(number, score, layout.base_budget, layout.spending(layout.parts))) {
    _message(_say("save_error"));
    _refresh();
    return;
  }
  _won = true;
  // Kept here for the result card, which opens only after the victory has played.
  reward = game->course_reward;
  // The status goes with its plate: an empty dark strip over the field
  // would stay behind through the victory and the result card.
  last_message.clear();
  if (status) {
    status->set_text("");
    status->set_visible(false);
  }
  if (status_plate) status_plate->set_visible(false);
  ui::Handle<FreeMachine> self(this);
  if (run) _victory = Victory::play(*this, board_rect, _say("game"), *run, [self] {
    if (self) self->_after_victory();
  });
  _refresh();
}

// Enters the won state without a run and without recording anything.
void FreeMachine::show_won() {
  _won = true;
  _message();
  _refresh();
}

void FreeMachine::_after_victory() {
  // Dropped before the refresh, so that `_add_won_controls` no longer finds a victory to skip.
  _victory.reset();
  _refresh();
  if (!game) return;
  Game* host = game;
  const int level = number;
  ui::Handle<FreeMachine> self(this);
  // Advancing captures the game and level number rather than this screen, so it does not depend on
  // the screen still existing. Replay needs the screen and checks its handle first.
  host->show_course_result(
      board_rect, reward, [host, level] { host->_advance_after_victory(level); },
      [self] { if (self) self->_replay(); });
}

// "Next" has two meanings: during the victory it skips the animation, afterwards it moves on to
// the next level and shares the row with Replay.
void FreeMachine::_add_won_controls(ui::Control& parent) {
  const float y = board_rect.bottom() + 10;
  const float left = board_rect.x, width = board_rect.w;
  if (Victory* playing = _victory.get()) {
    ui::Handle<Victory> shown(playing);
    GarageUi::button(parent, {left, y, width, 52}, _say("next"), [shown] { if (shown) shown->skip(); },
                     GarageUi::GOLD);
    return;
  }
  // A width of 410 gives two buttons of 200 with a gap of 10.
  const float half = (width - 10) / 2;
  GarageUi::button(parent, {left, y, half, 52}, _say("replay"), [this] { _replay(); });
  Game* host = game;
  const int level = number;
  GarageUi::button(parent, {left + half + 10, y, half, 52}, _say("next"),
                   [host, level] { if (host) host->_advance_after_victory(level); }, GarageUi::GOLD);
}

void FreeMachine::_replay() {
  // Starting a run or a test is refused while this is set. The layout is kept, unlike in
  // `_restart_after_failure`.
  _won = false;
  _rewind();
  if (game && game->funnel_hints) game->funnel_hints->begin_intro();
}

void FreeMachine::_rewind() {
  _stop();
  _close_sheet();
  _message(_say("rewound"));
  _refresh();
}

void FreeMachine::_restart_after_failure() {
  _stop();
  _clear_layout();
  camera.set_offset(0);
}

void FreeMachine::_edit_after_failure() {
  _rewind();
  // Must follow `_rewind`, which sets its own message.
  _message(_say("sandbox_missed"));
}

// ---- test runs ----------------------------------------------------------------

void FreeMachine::_connect_test_player() {
  // Dropping the old connections first keeps a repeated call from handling each signal twice.
  _test_events.clear();
  _test_events.emplace_back(test_player.run_changed.connect(*this, [this](Run* next) { _test_run_changed(next); }));
  _test_events.emplace_back(test_player.changed.connect(*this, [this] { _test_changed(); }));
  _test_events.emplace_back(test_player.sought.connect(*this, [this] { _test_sought(); }));
}

// Pauses or resumes an active test, otherwise starts one. Open edits are closed only on resuming.
// Starting makes the same checks as `_start` except the budget, so a layout over budget can still
// be tested.
void FreeMachine::_toggle_test() {
  if (!shot) return;
  if (test_player.active()) {
    if (!test_player.playing) {
      _dismiss_radial();
      _close_sheet();
      _finish_transform(true);
    }
    test_player.toggle();
    return;
  }
  if (_running() || _won || countdown) return;
  if (game && (game->objective_pending || game->_story_layer)) return;
  const LevelResult checked = LevelData::validate(layout.layout());
  if (!checked.ok) {
    _message(_say("bad_position"));
    return;
  }
  _finish_transform(true);
  _dismiss_radial();
  _close_sheet();
  _stop();
  _message();
  const bool course = number > 0 && !opus;
  // Opus is asked first, so it wins even when the level has a positive number.
  const double limit = opus ? OPUS_TIME : course ? Run::TIME_LIMIT : SANDBOX_TIME;
  std::string error;
  _tick_time = 0;
  if (!test_player.start(viewport.test_viewport(), checked.level, course, limit, &error)) {
    if (!error.empty()) _message(error);
    return;
  }
  // The height is read through `run`, which a test sets only by way of `_test_run_changed`.
  if (std::optional<float> y = _traveller_height()) camera.follow_start(*y);
  _refresh();
}

void FreeMachine::_stop_test() {
  _finish_transform(true);
  _dismiss_radial();
  _close_sheet();
  _stop();
  _message();
  _refresh();
}

void FreeMachine::_sync_paused_test() {
  if (!test_player.active() || test_player.playing) return;
  const LevelResult checked = LevelData::validate(layout.layout());
  // An invalid layout is not passed on, so halfway through an edit the test keeps the last layout
  // it was given.
  if (checked.ok) test_player.sync_layout(checked.level);
}

// Borrows the test player's run for the screen and the board; null lets go of both.
void FreeMachine::_test_run_changed(Run* next) {
  run = next;
  board.set_run(next);
  camera.following = false;
  viewport.request_redraw();
}

void FreeMachine::_test_changed() {
  const bool playing = test_player.active() && test_player.playing;
  // Only a switch between playing and not playing rebuilds the controls; other changes are
  // ignored.
  if (playing == _test_was_playing) return;
  _test_was_playing = playing;
  // At the end of the frame: the console's own button may be acting now.
  _refresh_later.request(*this, [this] { _refresh(); });
}

void FreeMachine::_test_sought() {
  if (std::optional<float> y = _traveller_height()) camera.follow_start(*y);
  // Set after `follow_start`, so a seek places the view once and does not leave the camera
  // following.
  camera.following = false;
}

// ---- per frame ----------------------------------------------------------------

void FreeMachine::process(float dt) {
  // An infinite step would keep the tick loop below from ending, and a NaN would spoil the stored
  // time for good.
  if (!std::isfinite(dt) || dt <= 0) return;
  test_player.advance_view(dt);
  if (!run) return;
  // Fixed physics ticks from the frame time, as the frame loop gives them.
  _tick_time += dt;
  // If a tick were 0.01, a frame of 0.025 would run two steps and carry 0.005 over. `run` is
  // tested again each time because a step's signals may clear it.
  while (run && _tick_time >= physics::TICK) {
    _tick_time -= physics::TICK;
    viewport.step(physics::TICK);
    _advance_view(physics::TICK);
  }
  viewport.request_redraw();
}

void FreeMachine::_advance_view(double delta) {
  // A paused test stands still; the player may pan over it.
  if (!run || !run->running || (test_player.active() && !test_player.playing)) return;
  if (opus_showcase && !test_player.active()) {
    const auto stage = OpusMagnum::stage(*run);
    // The message changes only when the stage does, not on each tick.
    if (stage && stage->switch_id != opus_stage) {
      opus_stage = std::string(stage->switch_id);
      _message(_say(stage->message_key));
    }
    const double target = OpusMagnum::focus(*run, stage) - camera.window().y * 0.5;
    // Limits the move per tick. At speed 10 and delta 0.1 a target 5 away moves the view by 1,
    // while one 0.4 away is reached exactly.
    const double step = std::clamp(target - camera.offset(), -CAMERA_SPEED * delta, CAMERA_SPEED * delta);
    camera.set_offset(float(camera.offset() + step));
    // The showcase steers the camera itself, so following the traveller must not also move it.
    return;
  }
  if (std::optional<float> y = _traveller_height()) camera.follow(*y, float(CAMERA_SPEED * delta));
}

}  // namespace cranklet
