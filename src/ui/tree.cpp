/*
 * Drives one control tree through its frame: tick() moves time on, draw() settles the layout and
 * paints, and end_frame() runs the queued calls and then destroys what was queued for freeing.
 * Controls queued for free stay in memory until then, so the walks over the tree skip them. Code
 * called from these walks may change the tree, hence the handles and the queues emptied by moving
 * them out first.
 */
#include "ui/tree.hpp"

#include "canvas/canvas.hpp"
#include "platform/frame_loop.hpp"
#include "ui/option_list.hpp"

namespace cranklet::ui {

namespace detail {
std::vector<std::unique_ptr<Control>>& orphan_frees();
}

UiTree::UiTree(Vec2 size) : _root(std::make_unique<Control>()), _router(*this) {
  _root->_set_tree_root(this);
  _root->mouse_filter = MouseFilter::ignore;
  _root->set_size(size);
}

UiTree::~UiTree() {
  // Callbacks go first so that none can run on a dying control. The free list is emptied after the
  // root, as destructors may still add to it.
  _tweens.kill_all();
  _timers.stop_all();
  _deferred.clear();
  _root.reset();
  _free.clear();
}

void UiTree::set_size(Vec2 size) { _root->set_size(size); }

void UiTree::call_deferred(std::function<void()> fn) {
  if (fn) _deferred.push_back(std::move(fn));
}

void UiTree::free_later(std::unique_ptr<Control> control) {
  if (control) _free.push_back(std::move(control));
}

void UiTree::_process(Control& c, float dt, std::vector<Handle<Control>>& out) {
  if (c.is_queued_for_free()) return;
  if (c.wants_process) out.emplace_back(&c);
  for (std::size_t i = 0; i < c.child_count(); ++i) _process(*c.child(i), dt, out);
}

void UiTree::tick(float dt) {
  if (dt < 0) dt = 0;
  // Collected before any process() runs, because one may add, move or destroy controls. The handle
  // gives null for a destroyed control, and the tree check skips one that was taken out.
  std::vector<Handle<Control>> list;
  _process(*_root, dt, list);
  for (auto& h : list)
    if (Control* c = h.get(); c && c->tree() == this) c->process(dt);
  _tweens.tick(dt, time_scale);
  _timers.tick(dt, time_scale);
  _tick_tooltip(dt);
}

void UiTree::end_frame() {
  while (!_deferred.empty()) {
    // Moved out because a call may queue another while the batch is walked. The loop ends only
    // when a round queues nothing, so a call must not queue itself again without a condition.
    auto calls = std::move(_deferred);
    _deferred.clear();
    for (auto& fn : calls) fn();
  }
  // A destructor may queue more frees.
  while (!_free.empty()) {
    auto batch = std::move(_free);
    _free.clear();
    batch.clear();
  }
  free_orphans();
  ++_frame;
}

void UiTree::_layout(Control& c) {
  if (c.is_queued_for_free()) return;
  // The size comes from the parent before the control's own layout runs, so layout() sees the new
  // one. In a 480 by 920 parent a margin of 10 gives 460 by 900 at (10, 10).
  if (c._fill_parent && c._parent) {
    float m = c._fill_margin;
    Vec2 ps = c._parent->size();
    c.set_rect({m, m, ps.x - 2 * m, ps.y - 2 * m});
  }
  if (c._layout_dirty) {
    // Cleared before the call, so a request made during layout() survives for the next pass.
    c._layout_dirty = false;
    c.layout();
  }
  for (std::size_t i = 0; i < c.child_count(); ++i) _layout(*c.child(i));
}

void UiTree::update_layout() {
  // Layout can change minimum sizes (a wrapped label grows taller), which
  // asks the parents again; a few passes settle every real layout.
  for (int pass = 0; pass < 4; ++pass) {
    _layout(*_root);
    bool dirty = false;
    struct Check {
      static bool run(const Control& c) {
        if (c.layout_pending()) return true;
        for (std::size_t i = 0; i < c.child_count(); ++i)
          if (run(*c.child(i))) return true;
        return false;
      }
    };
    dirty = Check::run(*_root);
    if (!dirty) break;
  }
}

void UiTree::_draw(Control& c, gfx::Canvas& canvas, Color parent_modulate) {
  if (!c.visible() || c.is_queued_for_free()) return;
  canvas.push();
  canvas.apply(c.local_transform());
  // Tints multiply down the tree; the result is kept on the control for its own drawing and handed
  // to its children.
  c._draw_modulate = c.modulate().tinted(parent_modulate);
  if (c.clip_contents) canvas.clip({0, 0, c.size().x, c.size().y});
  if (c.greyed) canvas.set_grey(true);
  c.draw(canvas);
  for (Control* ch : c.children_in_order()) _draw(*ch, canvas, c._draw_modulate);
  c.draw_over(canvas);
  canvas.pop();
}

void UiTree::draw(gfx::Canvas& canvas) {
  update_layout();
  _draw(*_root, canvas, gfx::colors::white);
}

bool UiTree::busy() const {
  if (_tweens.count() > 0 || _timers.count() > 0 || !_deferred.empty() || !_free.empty()) return true;
  if (_tip_target && !_tip_shown) return true;
  struct Walk {
    static bool run(const Control& c) {
      if (!c.visible() || c.is_queued_for_free()) return false;
      if (c.layout_pending() || c.animating()) return true;
      for (std::size_t i = 0; i < c.child_count(); ++i)
        if (run(*c.child(i))) return true;
      return false;
    }
  };
  return Walk::run(*_root);
}

void UiTree::_tick_tooltip(float dt) {
  auto hide = [this] {
    if (Control* c = _tip_shown.get()) c->queue_free();
    _tip_shown.reset();
  };
  Control* target = nullptr;
  if (tooltips_enabled && !_router.pointer_from_touch() && !_router.mouse_holder()) {
    // A control without a tooltip shows that of its nearest ancestor with one.
    for (Control* c = _router.hovered(); c; c = c->parent())
      if (!c->tooltip.empty()) {
        target = c;
        break;
      }
  }
  Vec2 at = _router.pointer_position();
  if (!target || target != _tip_target.get()) {
    hide();
    _tip_target = target;
    _tip_time = 0;
    _tip_at = at;
    if (!target) return;
  }
  // Once shown, the bubble stays where it is until the target changes.
  if (_tip_shown) return;
  // The pointer must rest: a move starts the wait again.
  if ((at - _tip_at).length() > 4) {
    _tip_at = at;
    _tip_time = 0;
    return;
  }
  _tip_time += dt;
  if (_tip_time < tooltip_delay) return;
  auto* tip = _root->add<Tooltip>(target->tooltip);
  tip->z_index = LAYER_TOOLTIP;
  Vec2 s = tip->size();
  Vec2 p{at.x + 12, at.y + 20};
  // Near the right edge the bubble is pushed back in: in a tree 480 wide, a bubble of 100 at x =
  // 412 moves to 380. Near the bottom it goes above the pointer instead, so as not to cover it.
  if (p.x + s.x > size().x) p.x = std::max(0.f, size().x - s.x);
  if (p.y + s.y > size().y) p.y = std::max(0.f, at.y - s.y - 6);
  tip->set_position(p);
  _tip_shown = tip;
}

std::uint64_t attach_to_loop(UiTree& tree, FrameLoop& loop) {
  // Both are captured by reference, so remove the callback before either is destroyed.
  return loop.on_frame([&tree, &loop](double dt) {
    tree.tick(float(dt));
    loop.defer([&tree] { tree.end_frame(); });
  });
}

}  // namespace cranklet::ui
