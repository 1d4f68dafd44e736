/*
 * Plays animations and timers from the time each tick brings. A tween is a row of groups: the
 * groups run one after another, the steps within a group together. The builder methods only append
 * steps through _push(); _advance() plays them later, turning elapsed time into eased progress for
 * each step. Tweens and Timers both walk a copy of their list, so callbacks may add or stop
 * entries meanwhile, and drop the finished ones afterwards.
 */
#include "ui/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cranklet::ui {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using gfx::lerp;

// Four parabolas: the first rises to 1, the others dip to 0.75, 0.9375 and 0.984375 and come back.
// For t = 0.5 the second applies: t becomes about -0.045, which gives about 0.766.
float bounce_out(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ease(Ease e, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // The ends are exact, which some curves would miss: out_expo gives 1 - 2^-10, about 0.999, at t
  // = 1. Between the ends the back and elastic curves leave 0 to 1; in_back at 0.5 is about
  // -0.088. Setters must accept such values.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (e) {
    case Ease::linear: return t;
    case Ease::in_quad: return t * t;
    case Ease::out_quad: return 1 - (1 - t) * (1 - t);
    case Ease::in_out_quad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::in_cubic: return t * t * t;
    case Ease::out_cubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::in_out_cubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::in_sine: return 1 - std::cos(t * PI / 2);
    case Ease::out_sine: return std::sin(t * PI / 2);
    case Ease::in_out_sine: return -(std::cos(PI * t) - 1) / 2;
    case Ease::in_expo: return std::pow(2.f, 10 * t - 10);
    case Ease::out_expo: return 1 - std::pow(2.f, -10 * t);
    case Ease::in_out_expo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::in_back: return c3 * t * t * t - c1 * t * t;
    case Ease::out_back: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::in_out_back:
      return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::out_elastic:
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::out_bounce: return bounce_out(t);
  }
  return t;
}

// ---- Tween ------------------------------------------------------------------

float Tween::Group::length() const {
  // The latest end counts: a step of 1 s delayed by 0.5 s beside one of 1.2 s makes a group of 1.5
  // s.
  float l = 0;
  for (const Step& s : steps) l = std::max(l, s.delay + s.duration);
  return l;
}

Tween::Step& Tween::_push(Step s) {
  // A step joins the last group only if parallel() came just before it or set_parallel() is on;
  // otherwise it opens a new one. The returned reference holds only until the next push.
  if (_groups.empty() || !(_next_parallel || _all_parallel)) _groups.emplace_back();
  _next_parallel = false;
  _groups.back().steps.push_back(std::move(s));
  return _groups.back().steps.back();
}

template <class T>
Tween& Tween::_tween_from_current(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                                  Ease e) {
  // The start value is read when the step begins, not when it is built, so a chained step sets out
  // from where the one before ended. On each further loop it is read anew. The pointer lets the
  // two separate functions share it.
  auto from = std::make_shared<T>();
  Step s;
  s.duration = std::max(0.f, duration);
  s.ease = e;
  s.begin = [from, get = std::move(get)] { *from = get(); };
  s.apply = [from, to, set = std::move(set)](float k) { set(lerp(*from, to, k)); };
  _push(std::move(s));
  return *this;
}

Tween& Tween::tween_float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                          Ease e) {
  return _tween_from_current(std::move(get), std::move(set), to, duration, e);
}

// With a fixed start, each loop replays the same movement.
Tween& Tween::tween_float(std::function<void(float)> set, float from, float to, float duration, Ease e) {
  Step s;
  s.duration = std::max(0.f, duration);
  s.ease = e;
  s.apply = [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); };
  _push(std::move(s));
  return *this;
}

Tween& Tween::tween_vec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                         Ease e) {
  return _tween_from_current(std::move(get), std::move(set), to, duration, e);
}

Tween& Tween::tween_color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                          Ease e) {
  return _tween_from_current(std::move(get), std::move(set), to, duration, e);
}

void Tween::_bind_last(Control* c) {
  Step& s = _groups.back().steps.back();
  // The flag tells a step whose control is gone from one that never had a control; the handle is
  // null in both cases. _advance() tests it before calling the step's functions, which hold the
  // bare pointer.
  s.has_bound = true;
  s.bound = c;
}

Tween& Tween::position(Control* c, Vec2 to, float duration, Ease e) {
  tween_vec2([c] { return c->position(); }, [c](Vec2 v) { c->set_position(v); }, to, duration, e);
  _bind_last(c);
  return *this;
}

Tween& Tween::scale(Control* c, Vec2 to, float duration, Ease e) {
  tween_vec2([c] { return c->scale(); }, [c](Vec2 v) { c->set_scale(v); }, to, duration, e);
  _bind_last(c);
  return *this;
}

Tween& Tween::rotation(Control* c, float to, float duration, Ease e) {
  tween_float([c] { return c->rotation(); }, [c](float v) { c->set_rotation(v); }, to, duration, e);
  _bind_last(c);
  return *this;
}

Tween& Tween::modulate(Control* c, Color to, float duration, Ease e) {
  tween_color([c] { return c->modulate(); }, [c](Color v) { c->set_modulate(v); }, to, duration, e);
  _bind_last(c);
  return *this;
}

Tween& Tween::interval(float seconds) {
  // A step with a length but nothing to apply: it only holds its group open.
  Step s;
  s.duration = std::max(0.f, seconds);
  _push(std::move(s));
  return *this;
}

Tween& Tween::callback(std::function<void()> fn) {
  Step s;
  s.call = std::move(fn);
  _push(std::move(s));
  return *this;
}

Tween& Tween::delay(float seconds) {
  // Sets, rather than adds to, the delay of the step added last; before the first step it does
  // nothing.
  if (!_groups.empty() && !_groups.back().steps.empty()) _groups.back().steps.back().delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::parallel() {
  _next_parallel = true;
  return *this;
}

Tween& Tween::set_parallel(bool all) {
  _all_parallel = all;
  return *this;
}

Tween& Tween::loops(int count) {
  // 0 means without end, as _advance() tests it.
  _loops = std::max(0, count);
  return *this;
}

Tween& Tween::speed(float factor) {
  _speed = std::max(0.f, factor);
  return *this;
}

Tween& Tween::ignore_time_scale(bool ignore) {
  _real_time = ignore;
  return *this;
}

// Only marks the tween, as it may be in the middle of _advance(); Tweens::tick() erases it later.
void Tween::kill() { _dead = true; }

void Tween::_reset_groups() {
  for (Group& g : _groups)
    for (Step& s : g.steps) s.started = s.done = false;
}

// Gives true while the tween has more to play. One call may finish several groups, or several
// loops, when the tick is long.
bool Tween::_advance(float dt) {
  if (_dead) return false;
  if (_bound_gone()) {
    _dead = true;
    return false;
  }
  if (_groups.empty()) {
    _dead = true;
    finished.emit();
    return false;
  }
  float left = dt * _speed;
  _total += left;
  // A loop of zero length would spin forever: it runs once per tick.
  bool any_length = false;
  for (const Group& g : _groups) any_length = any_length || g.length() > 0;
  // Bounds the loops played in one tick, so a very short loop cannot stall the frame on a long dt;
  // the time left over is then dropped.
  int guard = 0;
  while (!_dead) {
    Group& g = _groups[_group];
    _group_time += left;
    left = 0;
    float length = g.length();
    for (Step& s : g.steps) {
      if (_dead) return false;
      if (s.done) continue;
      // A step whose control is gone is skipped; the other steps of the group go on.
      if (s.has_bound && !s.bound) {
        s.done = true;
        continue;
      }
      float local = _group_time - s.delay;
      if (local < 0) continue;
      // Waits for the step's delay, so the start value is taken when movement starts, not when the
      // group does.
      if (!s.started) {
        s.started = true;
        if (s.begin) s.begin();
      }
      if (s.call) {
        s.done = true;
        auto fn = s.call;  // the callback may kill or even drop this tween
        fn();
        if (_dead) return false;
        continue;
      }
      // Held at 1, so however long the tick, the last apply lands on the end value. A step without
      // duration jumps there at once.
      float k = s.duration > 0 ? std::min(1.f, local / s.duration) : 1.f;
      if (s.apply) s.apply(ease(s.ease, k));
      if (k >= 1) s.done = true;
    }
    if (_dead || _bound_gone()) {
      _dead = true;
      return false;
    }
    if (_group_time < length) return true;
    // The surplus goes to the next group, so timing does not depend on the frame rate. With two
    // groups of 0.1 s, a tick of 0.15 s ends the first and starts the second 0.05 s in.
    left = _group_time - length;
    _group_time = 0;
    ++_group;
    if (_group >= _groups.size()) {
      _group = 0;
      ++_loop_done;
      if (_loops != 0 && _loop_done >= _loops) {
        _dead = true;
        finished.emit();
        return false;
      }
      // Steps must be marked as not started again, or the next loop would skip them all.
      _reset_groups();
      if (!any_length || ++guard > 1000) return true;
    }
  }
  return false;
}

// ---- Tweens -----------------------------------------------------------------

Tween& Tweens::create(Control* bound) {
  auto t = std::make_shared<Tween>();
  if (bound) {
    t->_has_bound = true;
    t->_bound = bound;
  }
  _tweens.push_back(t);
  return *t;
}

TweenRef Tweens::ref(const Tween& t) const {
  // Looks the tween up by address to reach its shared pointer; one no longer in the list gives an
  // empty handle.
  for (auto& p : _tweens)
    if (p.get() == &t) return TweenRef(p);
  return {};
}

void Tweens::tick(float dt, float time_scale) {
  // Tweens made by callbacks during this tick start on the next one.
  std::vector<std::shared_ptr<Tween>> now = _tweens;
  for (auto& t : now) t->_advance(t->_real_time ? dt : dt * time_scale);
  std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return t->_dead; });
}

void Tweens::kill_all() {
  // Marked as well as cleared: a tick() under way still holds the tweens in its copy, and the mark
  // stops them there.
  for (auto& t : _tweens) t->_dead = true;
  _tweens.clear();
}

// ---- Timers -----------------------------------------------------------------

struct TimerRef::State {
  float period = 0;
  float left = 0;
  bool repeat = false;
  bool real_time = false;
  bool stopped = false;
  bool has_bound = false;
  Handle<Control> bound;
  std::function<void()> fn;

  // A timer bound to a control ends with it, without anyone calling stop().
  bool live() const { return !stopped && (!has_bound || bound); }
};

void TimerRef::stop() {
  // The handle does not keep the timer alive, so stopping one that has already gone does nothing.
  if (auto s = _s.lock()) s->stopped = true;
}

bool TimerRef::running() const {
  auto s = _s.lock();
  return s && s->live();
}

float TimerRef::remaining() const {
  auto s = _s.lock();
  return s && s->live() ? std::max(0.f, s->left) : 0.f;
}

TimerRef Timers::_add(float seconds, std::function<void()> fn, const Control* bound, bool real_time, bool repeat) {
  auto s = std::make_shared<TimerRef::State>();
  s->period = std::max(0.f, seconds);
  s->left = s->period;
  s->repeat = repeat;
  s->real_time = real_time;
  s->fn = std::move(fn);
  if (bound) {
    s->has_bound = true;
    s->bound = const_cast<Control*>(bound);
  }
  _timers.push_back(s);
  return TimerRef(s);
}

TimerRef Timers::after(float seconds, std::function<void()> fn, const Control* bound, bool real_time) {
  return _add(seconds, std::move(fn), bound, real_time, false);
}

TimerRef Timers::every(float seconds, std::function<void()> fn, const Control* bound, bool real_time) {
  return _add(seconds, std::move(fn), bound, real_time, true);
}

void Timers::tick(float dt, float time_scale) {
  std::vector<std::shared_ptr<TimerRef::State>> now = _timers;
  for (auto& s : now) {
    if (!s->live()) continue;
    s->left -= s->real_time ? dt : dt * time_scale;
    if (s->left > 0) continue;
    if (s->repeat && s->period > 0) {
      // Adding the period instead of resetting to it keeps the overshoot: with a period of 1, 0.15
      // s too late leaves 0.85 s.
      s->left += s->period;
      // When whole periods were missed, the timer fires once and keeps its beat. With a period of
      // 1, 0.5 left and a tick of 3.25, left becomes -2.75, then -1.75, then 1 - 0.75 = 0.25.
      if (s->left <= 0) s->left = s->period - std::fmod(-s->left, s->period);
    } else if (s->repeat) {
      // A period of 0 means once per tick.
      s->left = 0;
    } else {
      // Stopped before the call, so running() is already false inside the callback.
      s->stopped = true;
    }
    auto fn = s->fn;
    if (fn) fn();
  }
  std::erase_if(_timers, [](const std::shared_ptr<TimerRef::State>& s) { return !s->live(); });
}

void Timers::stop_all() {
  for (auto& s : _timers) s->stopped = true;
  _timers.clear();
}

std::size_t Timers::count() const {
  std::size_t n = 0;
  // Stopped timers stay in the list until the next tick, so only live ones are counted;
  // UiTree::busy() relies on this.
  for (auto& s : _timers) n += s->live() ? 1 : 0;
  return n;
}

}  // namespace cranklet::ui
