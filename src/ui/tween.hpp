#pragma once
// Property tweens and timers, advanced by the tree's tick. A tween bound to
// a control stops for good the moment that control is queued for freeing
// or destroyed, so a rebuilt page never has its old controls animated.
#include <functional>
#include <memory>
#include <vector>

#include "ui/control.hpp"
#include "ui/geometry.hpp"
#include "platform/signal.hpp"

namespace cranklet::ui {

enum class Ease {
  linear,
  in_quad, out_quad, in_out_quad,
  in_cubic, out_cubic, in_out_cubic,
  in_sine, out_sine, in_out_sine,
  in_expo, out_expo, in_out_expo,
  in_back, out_back, in_out_back,
  out_elastic, out_bounce,
};

// The eased value of t in [0, 1]; 0 gives 0 and 1 gives 1 for every easing.
float ease(Ease e, float t);

class Tweens;

class Tween {
 public:
  // Steps run one after another. parallel() makes the next step start with
  // the one before it; set_parallel(true) makes every later step do so.
  // The start value of a step is read when the step begins.
  Tween& tween_float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                     Ease e = Ease::linear);
  Tween& tween_float(std::function<void(float)> set, float from, float to, float duration, Ease e = Ease::linear);
  Tween& tween_vec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                    Ease e = Ease::linear);
  Tween& tween_color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     Ease e = Ease::linear);
  // Properties of a control; each step also ends with the control.
  Tween& position(Control* c, Vec2 to, float duration, Ease e = Ease::linear);
  Tween& scale(Control* c, Vec2 to, float duration, Ease e = Ease::linear);
  Tween& rotation(Control* c, float to, float duration, Ease e = Ease::linear);
  Tween& modulate(Control* c, Color to, float duration, Ease e = Ease::linear);
  Tween& interval(float seconds);
  Tween& callback(std::function<void()> fn);
  // A wait before the last added step begins.
  Tween& delay(float seconds);
  Tween& parallel();
  Tween& set_parallel(bool all);
  // How many times the whole sequence runs; 0 repeats until killed.
  Tween& loops(int count);
  Tween& speed(float factor);
  // Counts real time, whatever the tree's time scale.
  Tween& ignore_time_scale(bool ignore = true);

  void kill();
  bool running() const { return !_dead; }
  // Runs the tween on by this much of its own time at once, outside the
  // tree's tick (it may finish here).
  void advance(float seconds) { _advance(seconds); }
  // The tween's time so far (seconds of its own clock).
  float elapsed() const { return _total; }

  Signal<> finished;

 private:
  friend class Tweens;
  struct Step {
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::linear;
    bool started = false;
    bool done = false;
    bool has_bound = false;
    Handle<Control> bound;
    std::function<void()> begin;              // reads the start value
    std::function<void(float)> apply;         // eased progress 0..1
    std::function<void()> call;               // callback steps
  };
  struct Group {
    std::vector<Step> steps;
    float length() const;
  };

  Step& _push(Step s);
  // A step from the value `get` reads when it begins to `to`.
  template <class T>
  Tween& _tween_from_current(std::function<T()> get, std::function<void(T)> set, T to, float duration, Ease e);
  // Ties the step just pushed to `c`: it stops when the control goes.
  void _bind_last(Control* c);
  // False when finished.
  bool _advance(float dt);
  void _reset_groups();
  bool _bound_gone() const { return _has_bound && !_bound; }

  std::vector<Group> _groups;
  bool _next_parallel = false;
  bool _all_parallel = false;
  int _loops = 1;
  int _loop_done = 0;
  float _speed = 1;
  bool _real_time = false;
  bool _dead = false;
  bool _has_bound = false;
  Handle<Control> _bound;
  std::size_t _group = 0;
  float _group_time = 0;
  float _total = 0;
};

// A weak handle on a tween: kill() and running() are safe after it ended.
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::weak_ptr<Tween> t) : _t(std::move(t)) {}
  bool running() const { auto t = _t.lock(); return t && t->running(); }
  void kill() { if (auto t = _t.lock()) t->kill(); }
  Tween* get() const { auto t = _t.lock(); return t && t->running() ? t.get() : nullptr; }
  // For building a tween just made: tree.create_tween()->position(...).
  // Null once the tween has ended.
  Tween* operator->() const { return get(); }

 private:
  std::weak_ptr<Tween> _t;
};

class Tweens {
 public:
  // A new tween; bound to the control when given (it then dies with it).
  Tween& create(Control* bound = nullptr);
  TweenRef ref(const Tween& t) const;
  // Advances every tween: game time is dt times the scale, real time dt.
  void tick(float dt, float time_scale);
  void kill_all();
  std::size_t count() const { return _tweens.size(); }

 private:
  std::vector<std::shared_ptr<Tween>> _tweens;
};

class Timers;

// A weak handle on a timer.
class TimerRef {
 public:
  TimerRef() = default;
  void stop();
  bool running() const;
  float remaining() const;

 private:
  friend class Timers;
  struct State;
  explicit TimerRef(std::weak_ptr<State> s) : _s(std::move(s)) {}
  std::weak_ptr<State> _s;
};

class Timers {
 public:
  // Calls fn once after the time. With a bound control the timer stops by
  // itself when the control goes.
  TimerRef after(float seconds, std::function<void()> fn, const Control* bound = nullptr, bool real_time = false);
  // Calls fn every period (once per tick at most, keeping the phase).
  TimerRef every(float seconds, std::function<void()> fn, const Control* bound = nullptr, bool real_time = false);
  void tick(float dt, float time_scale);
  void stop_all();
  std::size_t count() const;

 private:
  TimerRef _add(float seconds, std::function<void()> fn, const Control* bound, bool real_time, bool repeat);
  std::vector<std::shared_ptr<TimerRef::State>> _timers;
};

}  // namespace cranklet::ui
