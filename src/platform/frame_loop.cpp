#include "platform/frame_loop.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet {
namespace {

// Sums of frame times carry rounding; a tick whose time has come up to this
// much short still runs, so 144 frames of 1/144 s make exactly 60 ticks.
constexpr double TICK_SLACK = 1e-9;

double sane(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

template <typename List>
void run_callbacks(List& list, double arg) {
  // Callbacks added while running sit beyond `count` and wait for the next
  // frame; removed ones are skipped at once and swept afterwards.
  const auto count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!list[i].alive) continue;
    auto fn = list[i].fn;  // a copy: the list may grow while it runs
    fn(arg);
  }
  std::erase_if(list, [](const auto& c) { return !c.alive; });
}

}  // namespace

FrameLoop::Id FrameLoop::on_frame(std::function<void(double)> callback) {
  const Id id = _next_id++;
  _frame_callbacks.push_back({id, std::move(callback), true});
  return id;
}

FrameLoop::Id FrameLoop::on_tick(std::function<void(double)> callback) {
  const Id id = _next_id++;
  _tick_callbacks.push_back({id, std::move(callback), true});
  return id;
}

void FrameLoop::remove(Id id) {
  for (auto& c : _frame_callbacks)
    if (c.id == id) c.alive = false;
  for (auto& c : _tick_callbacks)
    if (c.id == id) c.alive = false;
  cancel(id);
}

void FrameLoop::defer(std::function<void()> call) { _deferred.push_back(std::move(call)); }

FrameLoop::Id FrameLoop::_add_timer(double seconds, bool repeat, std::function<void()> fn) {
  const Id id = _next_id++;
  const double delay = sane(seconds);
  _timers.push_back({id, _time + delay, delay, repeat, std::move(fn), true, _advancing});
  return id;
}

FrameLoop::Id FrameLoop::after(double seconds, std::function<void()> callback) {
  return _add_timer(seconds, false, std::move(callback));
}

FrameLoop::Id FrameLoop::every(double seconds, std::function<void()> callback) {
  return _add_timer(seconds, true, std::move(callback));
}

void FrameLoop::cancel(Id timer) {
  for (auto& t : _timers)
    if (t.id == timer) t.alive = false;
}

bool FrameLoop::timer_active(Id timer) const {
  for (const auto& t : _timers)
    if (t.id == timer) return t.alive;
  return false;
}

void FrameLoop::advance(double dt) {
  dt = sane(dt);
  _advancing = true;
  ++_frames;
  _time += dt;

  // 1. Fixed ticks.
  _accumulator += dt;
  int ticks = 0;
  while (_accumulator + TICK_SLACK >= TICK && ticks < MAX_CATCH_UP_TICKS) {
    _accumulator = std::max(0.0, _accumulator - TICK);
    ++ticks;
    ++_ticks;
    run_callbacks(_tick_callbacks, TICK);
  }
  // Whole ticks beyond the cap are dropped; the fraction stays for the next
  // frame.
  if (_accumulator + TICK_SLACK >= TICK) _accumulator = std::fmod(_accumulator, TICK);
  _ticks_last_frame = ticks;

  // 2. Timers: collect the due ones first, then fire them, so a timer made
  // or rescheduled by a callback waits for a later frame.
  std::vector<Id> due;
  for (auto& t : _timers) {
    if (!t.alive || t.fresh || t.due > _time + TICK_SLACK) continue;
    due.push_back(t.id);
    if (t.repeat) {
      t.due += t.interval;
      // Fire once for a late frame, keeping the rhythm from here on.
      if (t.due <= _time) t.due = _time + t.interval;
    }
  }
  for (const Id id : due) {
    auto it = std::find_if(_timers.begin(), _timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == _timers.end() || !it->alive) continue;  // cancelled by an earlier one
    if (!it->repeat) it->alive = false;
    auto fn = it->fn;
    fn();
  }
  std::erase_if(_timers, [](const Timer& t) { return !t.alive; });

  // 3. Frame callbacks.
  run_callbacks(_frame_callbacks, dt);

  // 4. Deferred calls queued so far; new ones wait for the next frame.
  auto calls = std::move(_deferred);
  _deferred.clear();
  for (auto& call : calls) call();

  for (auto& t : _timers) t.fresh = false;
  _advancing = false;
}

}  // namespace cranklet
