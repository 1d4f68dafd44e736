#pragma once
// One control tree with its input router, tweens, timers and end-of-frame
// work. The app loop, once per frame: feeds the input events, calls
// tick(dt), draws, then end_frame() (deferred calls, then the frees).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/control.hpp"
#include "ui/router.hpp"
#include "ui/tween.hpp"

namespace cranklet::gfx {
class Canvas;
}
namespace cranklet {
class FrameLoop;
}

namespace cranklet::ui {

// Depths of the layers the controls themselves open at the tree's root:
// above every page, card and story.
inline constexpr int LAYER_DIALOG = 1000;
inline constexpr int LAYER_POPUP = 1100;
inline constexpr int LAYER_TOOLTIP = 1200;

class UiTree {
 public:
  explicit UiTree(Vec2 size = {480, 920});
  ~UiTree();
  UiTree(const UiTree&) = delete;
  UiTree& operator=(const UiTree&) = delete;

  Control& root() { return *_root; }
  const Control& root() const { return *_root; }
  // The visible area in design units; the root takes this size.
  void set_size(Vec2 size);
  Vec2 size() const { return _root->size(); }

  Router& router() { return _router; }
  Tweens& tweens() { return _tweens; }
  Timers& timers() { return _timers; }
  // A new tween, built through the handle (it stays safe to hold after the
  // tween has ended; a tween bound to a control dies with it).
  TweenRef create_tween(Control* bound = nullptr) { return _tweens.ref(_tweens.create(bound)); }
  TimerRef after(float seconds, std::function<void()> fn, const Control* bound = nullptr, bool real_time = false) {
    return _timers.after(seconds, std::move(fn), bound, real_time);
  }
  TimerRef every(float seconds, std::function<void()> fn, const Control* bound = nullptr, bool real_time = false) {
    return _timers.every(seconds, std::move(fn), bound, real_time);
  }
  // Game time runs at this rate for tweens and timers that do not count
  // real time.
  float time_scale = 1;

  // Runs at the end of the frame, before the frees; calls queued by such a
  // call run in the same end of frame.
  //
  // Screens defer through this queue, not FrameLoop::defer. On the screen
  // host the tree's end of frame runs among the loop's deferred calls, after
  // the tweens and timers and before layout and drawing, so a rebuild queued
  // here shows in the same frame, and a rebuild that queues a follow-up
  // still settles before the frame is drawn. FrameLoop::defer instead holds a
  // call queued by a deferred call for the next frame; it is for the app's
  // own top-level switches (the start of a screen).
  void call_deferred(std::function<void()> fn);
  // Frees the control at the end of the frame (the tree keeps it till then).
  void free_later(std::unique_ptr<Control> control);

  bool feed(InputEvent e) {
    if (!input_enabled) return false;
    update_layout();
    return _router.feed(std::move(e));
  }
  // A tree that only shows (an off-screen view) hears no input at all.
  bool input_enabled = true;
  void cancel_input() { _router.cancel_all(); }

  // Tweens, timers, the process() of controls that want it, tooltips.
  void tick(float dt);
  void end_frame();
  // Runs the pending layouts, top down.
  void update_layout();
  void draw(gfx::Canvas& canvas);

  // Tooltips show after the pointer rests this long on a control with one.
  float tooltip_delay = 0.6f;
  bool tooltips_enabled = true;

  // The tooltip bubble now shown, if any.
  Control* tooltip_shown() const { return _tip_shown.get(); }
  std::size_t pending_frees() const { return _free.size(); }
  // Whether the next frame may look different from the last drawn one
  // without any input: tweens or timers run, calls or frees wait, a layout
  // is pending, a tooltip is on its way, or a control animates.
  bool busy() const;
  std::size_t frame() const { return _frame; }

 private:
  void _draw(Control& c, gfx::Canvas& canvas, Color parent_modulate);
  void _layout(Control& c);
  void _process(Control& c, float dt, std::vector<Handle<Control>>& out);
  void _tick_tooltip(float dt);

  std::unique_ptr<Control> _root;
  Router _router;
  Tweens _tweens;
  Timers _timers;
  std::vector<std::function<void()>> _deferred;
  std::vector<std::unique_ptr<Control>> _free;
  std::size_t _frame = 0;
  // Tooltip state.
  Handle<Control> _tip_target;
  float _tip_time = 0;
  Vec2 _tip_at;
  Handle<Control> _tip_shown;  // a child of the root while it shows
};

// Runs the tree on the app loop: every frame ticks it with the frame's time
// and ends its frame after the loop's own deferred calls were queued. Gives
// the loop's callback id (remove it with FrameLoop::remove).
std::uint64_t attach_to_loop(UiTree& tree, FrameLoop& loop);

// Frees controls queued outside any tree (detached subtrees). The trees do
// this at their end of frame too.
void free_orphans();

}  // namespace cranklet::ui
