#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {

// Logs what reaches it as "name:kind" entries.
struct Probe : Control {
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool handle = false;
  Probe(std::vector<std::string>* l, std::string n, Rect r, MouseFilter f = MouseFilter::stop) : log(l), name(std::move(n)) {
    set_rect(r);
    mouse_filter = f;
  }
  void on_gui_input(InputEvent& e) override {
    std::string k;
    switch (e.kind) {
      case EventKind::mouse_button: k = e.pressed ? "press" : (e.canceled ? "cancel" : "release"); break;
      case EventKind::mouse_motion: k = "move"; break;
      case EventKind::wheel: k = "wheel"; break;
      case EventKind::touch: k = e.pressed ? "touch" : "lift"; break;
      case EventKind::touch_drag: k = "drag"; break;
      case EventKind::key: k = "key"; break;
      default: k = "other"; break;
    }
    log->push_back(name + ":" + k);
    if (handle) e.handled = true;
  }
};

struct RouterTest : ::testing::Test {
  UiTree tree{{480, 920}};
  std::vector<std::string> log;
  Probe* add(Control& parent, const std::string& n, Rect r, MouseFilter f = MouseFilter::stop) {
    return parent.add<Probe>(&log, n, r, f);
  }
  void tap(Vec2 p) {
    tree.feed(InputEvent::mouse_press(p));
    tree.feed(InputEvent::mouse_release(p));
  }
};

}  // namespace

TEST_F(RouterTest, TopmostFirstAndFiltersDecideBubbling) {
  Probe* page = add(tree.root(), "page", {0, 0, 480, 920});
  add(*page, "below", {0, 0, 100, 100});
  Probe* pass = add(*page, "pass", {0, 0, 100, 100}, MouseFilter::pass);
  add(*pass, "ghost", {0, 0, 100, 100}, MouseFilter::ignore);
  tree.feed(InputEvent::mouse_press({10, 10}));
  // The ignoring child is skipped, the passing one hears first and hands
  // on to its parent (not to the sibling drawn below it).
  EXPECT_EQ(log, (std::vector<std::string>{"pass:press", "page:press"}));

  log.clear();
  tree.feed(InputEvent::mouse_release({10, 10}));
  pass->handle = true;
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"pass:release", "page:release", "pass:press", "pass:release"}));

  // A turned and scaled control is hit where it is drawn.
  log.clear();
  Probe* turned = add(tree.root(), "turned", {200, 200, 100, 20});
  turned->set_pivot({50, 10});
  turned->set_rotation(3.14159265f / 2);
  tap({250, 250});  // inside the upright bar, outside the flat rectangle
  tap({290, 210});  // inside the flat rectangle only
  EXPECT_EQ(log, (std::vector<std::string>{"turned:press", "turned:release", "page:press", "page:release"}));
}

TEST_F(RouterTest, PressCapturesPointerUntilRelease) {
  Probe* a = add(tree.root(), "a", {0, 0, 100, 100});
  add(tree.root(), "b", {200, 0, 100, 100});
  tree.feed(InputEvent::mouse_press({50, 50}));
  tree.feed(InputEvent::mouse_move({250, 50}));
  InputEvent rel = InputEvent::mouse_release({250, 50});
  tree.feed(rel);
  EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:move", "a:release"}));
  // The release carried the travel, so it is no tap for the holder.
  log.clear();
  float seen = -1;
  a->gui_input.connect([&](InputEvent& e) {
    if (e.kind == EventKind::mouse_button && !e.pressed) seen = e.travel;
  });
  tree.feed(InputEvent::mouse_press({10, 10}));
  tree.feed(InputEvent::mouse_move({13, 14}));
  tree.feed(InputEvent::mouse_release({10, 10}));
  EXPECT_FLOAT_EQ(seen, 5);
}

TEST_F(RouterTest, TapTravelIsAParameterPerSubtree) {
  Probe* field = add(tree.root(), "field", {0, 0, 200, 200});
  Probe* overlay = add(tree.root(), "overlay", {240, 0, 200, 200});
  overlay->tap_travel = 14;
  struct Case {
    Probe* target;
    float travel;
    bool tap;
  } cases[] = {{field, 8, true}, {field, 9, false}, {overlay, 14, true}, {overlay, 15, false}};
  for (const Case& c : cases) {
    bool tapped = false;
    ScopedConnection sc = c.target->gui_input.connect([&](InputEvent& e) { tapped = c.target->is_tap(e); });
    Vec2 start = c.target->position() + Vec2{50, 50};
    tree.feed(InputEvent::mouse_press(start));
    tree.feed(InputEvent::mouse_move(start + Vec2{c.travel, 0}));
    InputEvent up = InputEvent::mouse_release(start + Vec2{c.travel, 0});
    tree.feed(up);
    EXPECT_EQ(tapped, c.tap) << c.target->name << " travel " << c.travel;
  }
}

TEST_F(RouterTest, FocusLossCancelsPressesInProgress) {
  Probe* a = add(tree.root(), "a", {0, 0, 100, 100});
  std::vector<std::string> hooks;
  a->input_hook.connect([&](InputEvent& e) {
    if (e.kind == EventKind::focus_lost) hooks.push_back("focus_lost");
  });
  tree.router().emulate_mouse_from_touch = false;  // the touch must stay a touch here
  tree.feed(InputEvent::mouse_press({50, 50}));
  tree.feed(InputEvent::finger(1, {60, 60}, true));
  tree.cancel_input();
  EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:touch", "a:cancel", "a:lift"}));
  EXPECT_EQ(hooks, std::vector<std::string>{"focus_lost"});
  EXPECT_EQ(tree.router().mouse_holder(), nullptr);
  // The stale release that may still come is a plain one that routes anew.
  log.clear();
  tree.feed(InputEvent::mouse_release({300, 300}));
  EXPECT_TRUE(log.empty());
}

TEST_F(RouterTest, ModalOverlayTakesAllPointerInput) {
  add(tree.root(), "page", {0, 0, 480, 920});
  Probe* shade = add(tree.root(), "shade", {100, 100, 200, 200});
  shade->modal = true;
  add(*shade, "ok", {10, 10, 50, 30});
  tap({20, 20});     // on the page, beside the card
  tap({120, 120});   // on the card's button
  EXPECT_EQ(log, (std::vector<std::string>{"shade:press", "shade:release", "ok:press", "ok:release"}));
  log.clear();
  shade->hide();
  tap({20, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"page:press", "page:release"}));
}

TEST_F(RouterTest, KeysGoToFocusThenUnhandledCancelAndAccept) {
  Probe* page = add(tree.root(), "page", {0, 0, 480, 920});
  Probe* edit = add(*page, "edit", {0, 0, 100, 30});
  edit->focus_mode = FocusMode::click;
  std::vector<std::string> actions;
  tree.root().unhandled_input.connect([&](InputEvent& e) {
    if (e.is_cancel()) actions.push_back("back");
    if (e.is_accept()) actions.push_back("accept");
    e.handled = true;
  });
  tap({10, 10});
  EXPECT_TRUE(edit->has_focus());
  tree.feed(InputEvent::key_press(Key::escape));
  tree.feed(InputEvent::back());
  tree.feed(InputEvent::key_press(Key::enter));
  EXPECT_EQ(actions, (std::vector<std::string>{"back", "back", "accept"}));
  // Keys bubbled from the focused control to its parent before that.
  EXPECT_EQ(log[2], "edit:key");
  EXPECT_EQ(log[3], "page:key");
  // A press on something that takes no focus drops it.
  tap({300, 300});
  EXPECT_FALSE(edit->has_focus());
}

TEST_F(RouterTest, FirstFingerDrivesTheMouseSecondStaysATouch) {
  Probe* a = add(tree.root(), "a", {0, 0, 480, 920});
  std::vector<std::string> hook;
  tree.root().input_hook.connect([&](InputEvent& e) {
    if (e.kind == EventKind::touch || e.kind == EventKind::touch_drag)
      hook.push_back("t" + std::to_string(e.pointer));
    if (e.is_mouse()) hook.push_back(std::string(e.emulated ? "em" : "m") + std::to_string(e.pointer));
  });
  (void)a;
  tree.feed(InputEvent::finger(0, {10, 10}, true));
  tree.feed(InputEvent::finger(1, {50, 50}, true));
  tree.feed(InputEvent::finger_drag(1, {60, 60}));
  tree.feed(InputEvent::finger_drag(0, {20, 20}));
  tree.feed(InputEvent::finger(0, {20, 20}, false));
  tree.feed(InputEvent::finger(1, {60, 60}, false));
  EXPECT_EQ(hook, (std::vector<std::string>{"t0", "em0", "t1", "t1", "t0", "em0", "t0", "em0", "t1"}));
  EXPECT_EQ(log, (std::vector<std::string>{"a:touch", "a:press", "a:touch", "a:drag", "a:drag", "a:move",
                                           "a:lift", "a:release", "a:lift"}));
  // A new gesture's first finger drives the mouse, whatever its index.
  hook.clear();
  tree.feed(InputEvent::finger(1, {5, 5}, true));
  tree.feed(InputEvent::finger(0, {6, 6}, true));
  tree.feed(InputEvent::finger(0, {6, 6}, false));
  tree.feed(InputEvent::finger(1, {5, 5}, false));
  EXPECT_EQ(hook, (std::vector<std::string>{"t1", "em0", "t0", "t0", "t1", "em0"}));
}

TEST_F(RouterTest, ControlFreedFromItsOwnHandlerIsSafe) {
  Probe* page = add(tree.root(), "page", {0, 0, 480, 920});
  Probe* button = add(*page, "button", {0, 0, 100, 100});
  Handle<Probe> h(button);
  int clicks = 0;
  button->gui_input.connect(*button, [&, button](InputEvent& e) {
    if (e.is_release()) {
      ++clicks;
      button->queue_free();  // frees itself: leaves the tree at once
      e.handled = true;
    }
  });
  tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(h);          // the handle is already empty
  EXPECT_TRUE(h.exists());  // but the object lives to the end of the frame
  EXPECT_EQ(page->child_count(), 0u);
  tap({50, 50});  // now reaches the page
  EXPECT_EQ(log.back(), "page:release");
  tree.end_frame();
  EXPECT_FALSE(h.exists());
  EXPECT_EQ(clicks, 1);
}

TEST_F(RouterTest, CallbackAfterPageRebuildFindsItGone) {
  // A page rebuilt from a button of its own: the old page is dropped while
  // the handler runs; a delayed callback bound to it never fires, and one
  // holding a handle finds the control gone.
  Control* page = nullptr;
  Handle<Control> old_label;
  int bound_fired = 0, weak_checked = 0, weak_found = 0;
  std::function<void()> rebuild = [&] {
    if (page) page->queue_free();
    page = tree.root().add<Control>();
    page->set_rect({0, 0, 480, 920});
    page->mouse_filter = MouseFilter::ignore;
    Probe* b = add(*page, "b", {0, 0, 100, 100});
    Control* label = page->add<Control>();
    Handle<Control> lh(label);
    b->gui_input.connect([&, lh](InputEvent& e) {
      if (!e.is_release()) return;
      tree.after(0.5f, [&] { ++bound_fired; }, lh.get());
      tree.after(0.5f, [&, lh] {
        ++weak_checked;
        if (lh) ++weak_found;
      });
      tree.call_deferred(rebuild);
    });
    old_label = lh;
  };
  rebuild();
  Handle<Control> first_page(page);
  tap({50, 50});
  EXPECT_TRUE(first_page);  // still there until the deferred rebuild runs
  tree.end_frame();
  EXPECT_FALSE(first_page);
  EXPECT_FALSE(first_page.exists());
  tree.tick(1.0f);
  EXPECT_EQ(bound_fired, 0);
  EXPECT_EQ(weak_checked, 1);
  EXPECT_EQ(weak_found, 0);
  EXPECT_EQ(tree.root().child_count(), 1u);
}

TEST_F(RouterTest, HoverFollowsThePointerAndEndsOnFocusLoss) {
  Probe* a = add(tree.root(), "a", {0, 0, 100, 100});
  Probe* b = add(tree.root(), "b", {200, 0, 100, 100});
  std::vector<std::string> hov;
  a->mouse_entered.connect([&] { hov.push_back("a+"); });
  a->mouse_exited.connect([&] { hov.push_back("a-"); });
  b->mouse_entered.connect([&] { hov.push_back("b+"); });
  b->mouse_exited.connect([&] { hov.push_back("b-"); });
  tree.feed(InputEvent::mouse_move({10, 10}));
  tree.feed(InputEvent::mouse_move({210, 10}));
  tree.cancel_input();
  EXPECT_EQ(hov, (std::vector<std::string>{"a+", "a-", "b+", "b-"}));
  // A hidden control loses hover and focus at once.
  b->focus_mode = FocusMode::click;
  tap({210, 10});
  EXPECT_TRUE(b->has_focus());
  b->hide();
  EXPECT_FALSE(b->has_focus());
  EXPECT_FALSE(b->is_hovered());
}

TEST_F(RouterTest, DepthOrdersSiblingsForPointerAndHooks) {
  // A story layer at depth 120 stays above a page that is rebuilt (added)
  // after it; its hook hears events before the page's.
  Probe* story = add(tree.root(), "story", {0, 0, 480, 920});
  story->z_index = 120;
  std::vector<std::string> hooks;
  story->input_hook.connect([&](InputEvent&) { hooks.push_back("story"); });
  Probe* page = add(tree.root(), "page", {0, 0, 480, 920});
  page->input_hook.connect([&](InputEvent&) { hooks.push_back("page"); });
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"story:press", "story:release"}));
  EXPECT_EQ(hooks, (std::vector<std::string>{"story", "page", "story", "page"}));
  story->hide();
  log.clear();
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"page:press", "page:release"}));
}
