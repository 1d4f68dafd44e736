// Plain runs and recorded tests on the field, and the run console.
#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/run_console.hpp"
#include "platform/text.hpp"
#include "simulation/run.hpp"
#include "simulation/test_player.hpp"
#include "ui/tree.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

bool Workshop::_has_run() const { return run != nullptr; }

// A run blocks editing even after it has ended, until it is cleared. The one exception is an
// active test that is paused: its layout may be edited, and _sync_paused_test passes the changes
// on.
bool Workshop::_run_blocks_editing() const {
  return run != nullptr && !(test_player && test_player->active() && !test_player->playing);
}

// Empty when there is no run or the traveller is no longer valid in its world, so callers leave
// the camera alone in that case.
std::optional<float> Workshop::_traveller_height() const {
  if (!run || !run->world().valid(run->traveller)) return std::nullopt;
  return float(run->world().position(run->traveller).y);
}

void Workshop::_connect_test_player() {
  test_player = std::make_unique<TestPlayer>();
  // While a test is active, parts are shown as the test player gives them; otherwise the hook
  // returns the part unchanged.
  visible_part_hook = [this](const PartRecord& part) {
    return test_player && test_player->active() ? test_player->visible_part(part) : part;
  };
  _test_connections.push_back(test_player->run_changed.connect([this](Run* r) { _test_run_changed(r); }));
  _test_connections.push_back(test_player->changed.connect([this] { _test_state_changed(); }));
  _test_connections.push_back(test_player->sought.connect([this] { _view_test_frame(); }));
}

// The layout is verified before anything is cleared, so a layout that fails leaves the current run
// or test in place.
void Workshop::_start_run() {
  std::optional<LevelDocument> layout = _verified_run_layout();
  if (!layout || !_viewport) return;
  _clear_run();
  _clear_tools();
  // A run with a world of its own: a run on a shared world leaves the
  // stepping of that world to its owner, and the viewport steps runs only.
  auto next = std::make_unique<Run>();
  // The viewport takes ownership below, and the workshop keeps only this plain pointer.
  Run* raw = next.get();
  _run_connections.clear();
  // The signals are connected before begin, so anything the run emits while starting is heard.
  _run_connections.push_back(raw->resolved.connect(
      [this](bool success, int points, const std::string& message) { _run_ended(success, points, message); }));
  _run_connections.push_back(raw->goal_progress.connect([this](int received, int needed) {
    _status(text::fill(t::GOAL_PROGRESS, {text::format_int(received), text::format_int(needed)}));
  }));
  // If begin fails, the run is destroyed on return without having reached the viewport or the
  // board, and the member run is not set.
  const ValidationResult begun = raw->begin(*layout);
  if (!begun.ok) {
    _status(begun.error);
    return;
  }
  _viewport->add_run(std::move(next));
  run = raw;
  if (_board) _board->set_run(raw);
  // The traveller's height is read through run, so the camera can be placed only after run is
  // assigned.
  if (std::optional<float> y = _traveller_height(); y && _camera) _camera->follow_start(*y);
  _status(std::string(t::RUN_GOING));
  _refresh();
}

// A failed run stores -1 as its score, the same value _clear_run leaves when there is no result,
// so 0 points remains a real score.
void Workshop::_run_ended(bool success, int points, const std::string& message) {
  last_score = success ? points : -1;
  _status(success ? text::fill(t::RUN_SCORED, {message, text::format_int(points)}) : message);
  _refresh_score();
  if (_run_console) _draw_run_console();
  _redraw_board();
}

// A test is stopped through its player, while a plain run is taken out of the viewport and the
// board here. Its connections go first, so removing it cannot report back to the workshop.
void Workshop::_clear_run() {
  if (test_player && test_player->active()) {
    test_player->stop();
    _test_was_playing = false;
  } else if (run) {
    if (_camera) _camera->following = false;
    _run_connections.clear();
    if (_viewport) _viewport->remove_run();
    if (_board) _board->set_run(nullptr);
    run = nullptr;
  }
  last_score = -1;
}

void Workshop::_reset_run() {
  _clear_run();
  _status(std::string(t::RUN_RESET));
  _refresh();
}

// With a test already active this only switches it through toggle, without verifying the layout
// again. Otherwise it clears any plain run and starts a new test.
void Workshop::_toggle_test() {
  _close_parts();
  if (!test_player) return;
  if (test_player->active()) {
    test_player->toggle();
    return;
  }
  std::optional<LevelDocument> layout = _verified_run_layout();
  if (!layout || !_viewport) return;
  _clear_run();
  _clear_tools();
  std::string error;
  if (!test_player->start(_viewport->test_viewport(), *layout, false, Run::TIME_LIMIT, &error)) {
    if (!error.empty()) _status(error);
    return;
  }
  if (std::optional<float> y = _traveller_height(); y && _camera) _camera->follow_start(*y);
}

void Workshop::_stop_test() {
  _clear_run();
  _status(std::string(t::TEST_STOPPED));
  _refresh();
}

void Workshop::_test_run_changed(Run* next) {
  run = next;
  if (_board) _board->set_run(next);
  if (_camera) _camera->following = false;
  _redraw_board();
}

// Only a change of playing leads to a new status and a refresh; other changes of the test are
// ignored here. That is why _clear_run also resets _test_was_playing when it stops a test.
void Workshop::_test_state_changed() {
  if (!test_player) return;
  const bool playing = test_player->playing;
  if (playing != _test_was_playing) {
    _test_was_playing = playing;
    _status(std::string(playing ? t::TEST_PLAYING : test_player->ended ? t::TEST_ENDED : t::TEST_PAUSED));
    _queue_refresh();
  }
}

void Workshop::_view_test_frame() {
  if (std::optional<float> y = _traveller_height(); y && _camera) {
    _camera->follow_start(*y);
    // Following is switched off after the jump, so the camera shows the sought frame and then
    // stays where it is.
    _camera->following = false;
  }
}

// Meant for a paused test only. If the edited layout does not verify, the test keeps the layout it
// had.
void Workshop::_sync_paused_test() {
  if (!test_player || !test_player->active() || test_player->playing) return;
  if (std::optional<LevelDocument> layout = _verified_run_layout()) test_player->sync_layout(*layout);
}

void Workshop::_draw_run_console() {
  if (!_console_space) return;
  if (_run_console) _run_console->queue_free();
  auto* console = _console_space->add<RunConsole>();
  const bool test_playing = test_player && test_player->active() && test_player->playing;
  const bool run_running = run && run->running && !(test_player && test_player->active());
  // The last two flags for the three cases: a plain run under way gives false and false, a playing
  // test false and true, a paused test true and true.
  console->present({0, 0, 347, 84}, [this](std::string_view key) { return _say(key); }, test_player.get(),
                   [this] { _toggle_test(); }, [this] { _stop_test(); }, [this] { _start_run(); }, _keep_cover_open,
                   !test_playing && !run_running, (test_player && test_player->active()) || !run_running);
  _run_console = console;
  play = console->launch_button;
}

void Workshop::_queue_refresh() {
  _refresh_later.request(*this, [this] { _refresh(); });
}

void Workshop::process(float dt) {
  // The test view advances first, so the camera below follows the height of this frame and not of
  // the previous one.
  if (test_player) test_player->advance_view(dt);
  if (run && run->running && _camera) {
    if (std::optional<float> y = _traveller_height()) _camera->follow(*y);
    if (_board) _board->request_redraw();
  }
}

}  // namespace cranklet
