#pragma once
// The heart of the app loop, free of SDL so tests drive it by hand and a web
// build can call it once per browser frame. One `advance(dt)` is one frame:
//
//   1. fixed physics ticks: the frame's time joins an accumulator and every
//      whole TICK in it runs the tick callbacks, at most MAX_CATCH_UP_TICKS
//      per frame (after a long stall the rest is dropped, so the game slows
//      down for a moment instead of spiralling);
//   2. timers that are due, in the order they were made;
//   3. frame callbacks with the frame's time;
//   4. deferred calls, in the order they were queued. A call deferred by a
//      deferred call runs at the end of the next frame, never in this one.
//
// Callbacks and timers added during a frame first run in the next one;
// removing or cancelling takes effect at once, even mid-frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tick.hpp"

namespace cranklet {

class FrameLoop {
 public:
  static constexpr int TICKS_PER_SECOND = cranklet::TICKS_PER_SECOND;
  static constexpr double TICK = cranklet::TICK;
  static constexpr int MAX_CATCH_UP_TICKS = 8;

  using Id = std::uint64_t;  // 0 is never a valid id

  Id on_frame(std::function<void(double dt)> callback);
  Id on_tick(std::function<void(double tick)> callback);
  void remove(Id id);

  void defer(std::function<void()> call);

  // One-shot timer after `seconds` of loop time; repeating timer every
  // `seconds` (fires at most once per frame, and keeps its rhythm when a
  // frame runs late). Negative or NaN delays count as 0.
  Id after(double seconds, std::function<void()> callback);
  Id every(double seconds, std::function<void()> callback);
  void cancel(Id timer);
  bool timer_active(Id timer) const;

  // Runs one frame of `dt` seconds. Negative, NaN and infinite times count
  // as 0 for the ticks and the timers.
  void advance(double dt);

  void request_quit() { _quit = true; }
  bool quit_requested() const { return _quit; }

  double time() const { return _time; }                 // loop time, seconds
  std::uint64_t frames() const { return _frames; }
  std::uint64_t ticks() const { return _ticks; }
  int ticks_last_frame() const { return _ticks_last_frame; }
  // Fraction of a tick waiting in the accumulator, for drawing between ticks.
  double tick_fraction() const { return _accumulator / TICK; }

 private:
  template <typename F>
  struct Callback {
    Id id;
    F fn;
    bool alive;
  };
  struct Timer {
    Id id;
    double due;
    double interval;  // 0 for a one-shot timer
    bool repeat;
    std::function<void()> fn;
    bool alive;
    bool fresh;  // made during the current frame: waits for the next
  };

  Id _next_id = 1;
  std::vector<Callback<std::function<void(double)>>> _frame_callbacks;
  std::vector<Callback<std::function<void(double)>>> _tick_callbacks;
  std::vector<Timer> _timers;
  std::vector<std::function<void()>> _deferred;
  double _accumulator = 0;
  double _time = 0;
  std::uint64_t _frames = 0;
  std::uint64_t _ticks = 0;
  int _ticks_last_frame = 0;
  bool _quit = false;
  bool _advancing = false;

  Id _add_timer(double seconds, bool repeat, std::function<void()> fn);
};

}  // namespace cranklet
