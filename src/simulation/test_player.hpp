#pragma once
// A test run that can be paused, sought, replayed and edited. The player
// owns one run in test mode, records a frame (a run snapshot with its time
// and layout) 20 times a second, and on request freezes the run, jumps to a
// recorded frame by rebuilding the run and restoring that frame, replays the
// recorded frames at their own pace, or goes on live from the shown frame.
// While paused the layout may be edited: the run is rebuilt from the edited
// layout with the shown frame's motion carried over.
#include <cstddef>
#include <deque>
#include <memory>

#include "model/level_data.hpp"
#include "model/part_record.hpp"
#include "simulation/ordered.hpp"
#include "simulation/run.hpp"
#include "simulation/run_state.hpp"
#include "platform/signal.hpp"

namespace cranklet {

// The simulation's side of a field viewport: the run that lives in it and
// whether its physics goes. The field calls step once per physics tick.
class TestViewport {
 public:
  void add(Run* run) { _run = run; }
  void remove(Run* run) {
    if (_run == run) _run = nullptr;
  }
  Run* run() const { return _run; }
  void pause_physics() { _paused = true; }
  void resume_physics() { _paused = false; }
  bool physics_paused() const { return _paused; }
  void step(double delta = physics::TICK) {
    if (!_paused && _run) _run->tick(delta);
  }

 private:
  Run* _run = nullptr;
  bool _paused = false;
};

struct TestFrame {
  double time = 0.0;
  std::shared_ptr<const RunSnapshot> state;
  std::shared_ptr<const OrderedMap<PartRecord>> entries;
  std::shared_ptr<const LevelDocument> layout;
  bool ended = false;
};

class TestPlayer {
 public:
  static constexpr double SAMPLE_INTERVAL = 1.0 / 20.0;
  static constexpr std::size_t MAX_FRAMES = 2401;
  // Two clocks this close are one time (summed tick lengths drift by far less).
  static constexpr double TIME_TOLERANCE = 1e-4;

  TestPlayer() = default;
  ~TestPlayer();
  TestPlayer(const TestPlayer&) = delete;
  TestPlayer& operator=(const TestPlayer&) = delete;

  Signal<Run*> run_changed;
  Signal<> changed;
  Signal<> sought;

  bool active() const { return run != nullptr; }
  // False, with nothing changed, while a test is active or when the layout
  // cannot be run (the run's message in `error`).
  bool start(TestViewport& viewport, const LevelDocument& layout, bool finish_on_rest = false,
             double time_limit = Run::TIME_LIMIT, std::string* error = nullptr);
  void toggle();
  void pause();
  void seek(long long index);
  void sync_layout(const LevelDocument& layout);
  void advance_view(double delta);
  PartRecord visible_part(const PartRecord& part) const;
  void stop();

  std::size_t frame_count() const { return frames.size(); }

  std::unique_ptr<Run> run;
  std::deque<TestFrame> frames;
  std::size_t cursor = 0;
  double clock = 0.0;
  bool playing = false;
  bool ended = false;

  std::shared_ptr<const LevelDocument> _layout;
  std::shared_ptr<const OrderedMap<PartRecord>> _entries;
  TestViewport* _viewport = nullptr;
  double _sampled_at = 0.0;
  bool _finish_on_rest = false;
  double _time_limit = Run::TIME_LIMIT;
  bool _replaying = false;
  double _replay_clock = 0.0;

 private:
  void _set_layout(const LevelDocument& layout);
  bool _build_run(std::string* error = nullptr);
  void _remove_run();
  void _play_live();
  void _freeze();
  void _on_tick(double delta);
  void _record();
  bool _restore_cursor();
  void _drop_after_cursor();
};

}  // namespace cranklet
