/*
 * Runs one test through live play, pause, replay and edits, and keeps a bounded list of recorded
 * frames. Live ticks reach `_on_tick`, which advances `clock` and samples through `_record`.
 * Moving to another frame goes through `_restore_cursor`, which builds a new run from `_layout`
 * and writes the frame's snapshot into it. The `Run` object is therefore replaced at each restore,
 * and a holder of the pointer has to follow `run_changed`.
 */
#include "simulation/test_player.hpp"

#include <algorithm>
#include <numbers>

#include "model/catalog.hpp"

namespace cranklet {

namespace {

bool same_layout(const LevelDocument& a, const LevelDocument& b) { return a.data == b.data && a.parts == b.parts; }

}  // namespace

TestPlayer::~TestPlayer() {
  if (run) _remove_run();
}

bool TestPlayer::start(TestViewport& viewport, const LevelDocument& layout, bool finish_on_rest, double time_limit,
                       std::string* error) {
  // A second start would build a second run beside the first.
  if (active()) {
    if (error) *error = "Тестовый запуск уже идёт.";
    return false;
  }
  _viewport = &viewport;
  _finish_on_rest = finish_on_rest;
  _time_limit = time_limit;
  clock = 0.0;
  cursor = 0;
  _sampled_at = 0.0;
  ended = false;
  playing = false;
  _replaying = false;
  frames.clear();
  _set_layout(layout);
  if (!_build_run(error)) {
    _layout.reset();
    _entries.reset();
    _viewport = nullptr;
    return false;
  }
  run_changed.emit(run.get());
  _record();
  _play_live();
  return true;
}

void TestPlayer::toggle() {
  if (!active()) return;
  if (playing) {
    pause();
    return;
  }
  if (ended) return;
  // Frames lie ahead of the cursor. They are replayed if the shown frame was taken with the
  // current layout; after a seek back past an edit it was not, so they are dropped and the run
  // goes on live.
  if (!frames.empty() && cursor + 1 < frames.size()) {
    if (same_layout(*frames[cursor].layout, *_layout)) {
      _replaying = true;
      // Replay starts at the shown frame's own time, not at the test's start.
      _replay_clock = frames[cursor].time;
      playing = true;
      changed.emit();
      return;
    }
    _drop_after_cursor();
  }
  _sampled_at = clock;
  _play_live();
}

void TestPlayer::pause() {
  if (!playing) return;
  if (_replaying) {
    _replaying = false;
    playing = false;
    changed.emit();
    return;
  }
  _freeze();
  // Recorded off the sampling beat, so the shown frame is the exact moment of the pause.
  _record();
  changed.emit();
}

void TestPlayer::seek(long long index) {
  if (!active() || frames.empty()) return;
  const long long last = static_cast<long long>(frames.size()) - 1;
  const std::size_t to = static_cast<std::size_t>(std::clamp(index, 0LL, last));
  if (playing) pause();
  if (to != cursor) {
    cursor = to;
    _restore_cursor();
    sought.emit();
  }
  changed.emit();
}

void TestPlayer::sync_layout(const LevelDocument& layout) {
  if (!active() || playing || frames.empty() || same_layout(layout, *_layout)) return;
  const auto kept_layout = _layout;
  const auto kept_entries = _entries;
  _set_layout(layout);
  if (!_restore_cursor()) {
    // An edit the run cannot build leaves the test as it was.
    _layout = kept_layout;
    _entries = kept_entries;
    return;
  }
  // The later frames do not follow from the edited layout. With them gone the shown frame is the
  // last one and shares its time with `clock`, so `_record` overwrites it in place.
  _drop_after_cursor();
  _record();
  changed.emit();
}

void TestPlayer::advance_view(double delta) {
  if (!_replaying || frames.empty()) return;
  _replay_clock += delta;
  std::size_t to = cursor;
  // Picks the last frame that is due and restores just that one: with frames 0.05 apart, a replay
  // clock at 0.10 and a delta of 0.12, it lands on 0.20.
  for (std::size_t i = cursor + 1; i < frames.size() && frames[i].time <= _replay_clock + TIME_TOLERANCE; ++i) to = i;
  if (to == cursor) return;
  cursor = to;
  _restore_cursor();
  sought.emit();
  if (cursor + 1 == frames.size()) {
    _replaying = false;
    if (!ended) {
      _sampled_at = clock;
      _play_live();
      return;
    }
    playing = false;
  }
  changed.emit();
}

PartRecord TestPlayer::visible_part(const PartRecord& part) const {
  if (!active() || playing) return part;
  const physics::BodyId* body = run->bodies.find(part.id());
  if (!body || !run->world().valid(*body) || run->world().type(*body) != physics::BodyType::Rigid) return part;
  const physics::Transform pose = run->world().transform(*body);
  const double angle = Catalog::angle_radians(part);
  // The body's centre may lie off the part's position, so the offset is taken in the part's
  // unturned frame and then turned by the body's angle. An offset of (10, 0) and a body at (100,
  // 100) turned by 180 degrees give a part position of (110, 100).
  const geometry::Vec2 offset = (Catalog::body_position(part) - Catalog::position(part)).rotated(-angle);
  const geometry::Vec2 centre = pose.origin - offset.rotated(pose.angle);
  PartRecord out = part;
  out.data["x"] = centre.x / Catalog::CELL;
  out.data["y"] = centre.y / Catalog::CELL;
  out.data["angle"] = pose.angle * 180.0 / std::numbers::pi;
  return out;
}

void TestPlayer::stop() {
  if (!active()) return;
  playing = false;
  _replaying = false;
  ended = false;
  clock = 0.0;
  cursor = 0;
  frames.clear();
  _remove_run();
  if (_viewport) _viewport->resume_physics();
  run_changed.emit(nullptr);
}

void TestPlayer::_set_layout(const LevelDocument& layout) {
  // Fresh objects each time, because earlier frames share the old ones and must keep them
  // unchanged.
  _layout = std::make_shared<const LevelDocument>(layout);
  auto entries = std::make_shared<OrderedMap<PartRecord>>();
  for (const PartRecord& part : layout.parts) entries->set(part.id(), part);
  _entries = std::move(entries);
}

bool TestPlayer::_build_run(std::string* error) {
  auto fresh = std::make_unique<Run>();
  fresh->testing = true;
  fresh->finish_on_rest = _finish_on_rest;
  fresh->time_limit = _time_limit;
  const ValidationResult begun = fresh->begin(*_layout);
  if (!begun.ok) {
    if (error) *error = begun.error;
    return false;
  }
  fresh->test_tick.connect([this](double delta) { _on_tick(delta); });
  // The old run goes only after the new one has begun without error, so a failed build leaves it
  // in place.
  if (run) _remove_run();
  run = std::move(fresh);
  if (_viewport) _viewport->add(run.get());
  return true;
}

void TestPlayer::_remove_run() {
  run->running = false;
  if (run->_audio) run->_audio->halt();
  if (_viewport) _viewport->remove(run.get());
  run.reset();
}

void TestPlayer::_play_live() {
  playing = true;
  run->running = true;
  if (_viewport) _viewport->resume_physics();
  if (run->_audio) {
    run->_audio->resume();
    for (const auto& [id, part] : run->entries) {
      if (part.kind() == "fan" && run->circuit.is_powered(id)) {
        run->_audio->start_fan(json::number_or(part.settings(), "rpm", 0.0));
      }
    }
  }
  changed.emit();
}

void TestPlayer::_freeze() {
  playing = false;
  if (!run) return;
  run->running = false;
  if (run->_audio) run->_audio->halt();
  if (_viewport) _viewport->pause_physics();
}

void TestPlayer::_on_tick(double delta) {
  clock += delta;
  // A paused viewport does not tick, so a run found not running here has ended by itself. Its last
  // state is recorded even between samples.
  if (!run->running) {
    ended = true;
    _freeze();
  }
  // The tolerance keeps summed ticks that fall just short of 0.05 from waiting one more tick.
  if (ended || clock - _sampled_at + TIME_TOLERANCE >= SAMPLE_INTERVAL) {
    _record();
    changed.emit();
  }
}

void TestPlayer::_record() {
  TestFrame frame;
  frame.time = clock;
  frame.state = std::make_shared<const RunSnapshot>(RunState::capture(*run));
  frame.entries = _entries;
  frame.layout = _layout;
  frame.ended = ended;
  // Replacing a frame of the same time, as when pausing right on a sample, keeps two frames from
  // sharing one. 2401 frames at 0.05 apart span 120 seconds.
  if (!frames.empty() && std::abs(frames.back().time - clock) <= TIME_TOLERANCE) {
    frames.back() = std::move(frame);
  } else {
    frames.push_back(std::move(frame));
    while (frames.size() > MAX_FRAMES) frames.pop_front();
  }
  cursor = frames.size() - 1;
  _sampled_at = clock;
}

bool TestPlayer::_restore_cursor() {
  const TestFrame& frame = frames[cursor];
  // The current run stays when the layout cannot be built.
  if (!_build_run()) return false;
  clock = frame.time;
  ended = frame.ended;
  // The rebuilt run stands still; a replay stays a replay.
  const bool replay = playing;
  _freeze();
  playing = replay;
  // The run was built from `_layout`, but the snapshot belongs to the frame's own records, so
  // those are passed along. The restore needs a run that stands still, hence the freeze before it.
  RunState::restore(*run, *frame.state, *frame.entries);
  run_changed.emit(run.get());
  return true;
}

void TestPlayer::_drop_after_cursor() {
  if (cursor + 1 < frames.size()) frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(cursor) + 1, frames.end());
}

}  // namespace cranklet
