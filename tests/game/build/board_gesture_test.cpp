// The gesture on a real build surface: events go in through the tree's
// router to the field picture, which hands them to the gesture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_gesture.hpp"
#include "game/build/field_viewport.hpp"
#include "model/level_data.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

// The board's address and this are handed out in the constructor, so a surface must stay where it
// was built. Each test makes its own, which also gives it an empty heard list.
struct GestureSurface {
  FieldViewport viewport;
  field::FieldCamera camera;
  field::Board board;
  ui::UiTree tree{{480, 920}};
  FieldPicture* picture = nullptr;
  BoardGesture gesture;
  bool on_part = false;
  std::vector<std::string> heard;  // "tap", "drag", "press touch", "press mouse"

  GestureSurface() {
    camera.bind_view(viewport.target());
    board.set_level(LevelData::demo());
    board.bind_theme(viewport.target(), nullptr, camera);
    viewport.set_board(&board);
    picture = tree.root().add<FieldPicture>(viewport);
    picture->set_rect({0, 0, 480, 768});
    picture->on_input = [this](ui::InputEvent& raw) {
      const auto e = BoardGesture::pointer_event(raw, tree.router());
      if (!e) return;
      // State left by an earlier press is cleared before the new one begins. on_part is read here,
      // at the press, so a test has to set it before feeding the event.
      if (e->is_press()) {
        gesture.clear();
        gesture.begin(e->local, on_part ? "cube" : "", on_part, BoardGesture::from_touch(raw));
        heard.push_back(gesture.touch ? "press touch" : "press mouse");
      } else if (e->kind == ui::EventKind::mouse_motion) {
        gesture.move(e->local);
      } else if (e->is_release()) {
        // This check comes before the tap-or-drag decision, so a canceled release counts as
        // neither, however far the pointer went.
        if (!gesture.active || e->canceled) {
          heard.push_back("no tap");
        } else {
          // The release point goes through move as well, so travel that no motion event reported
          // still counts towards the limit.
          heard.push_back(gesture.move(e->local) ? "drag" : "tap");
        }
        // The outcome is already recorded by now; clearing ends the gesture but leaves its origin
        // readable.
        gesture.clear();
      }
    };
  }

  void mouse_click(ui::Vec2 from, ui::Vec2 to, ui::MouseButton button = ui::MouseButton::left) {
    tree.feed(ui::InputEvent::mouse_press(from, button));
    tree.feed(ui::InputEvent::mouse_move(to));
    tree.feed(ui::InputEvent::mouse_release(to, button));
  }
};

TEST(BoardGestureOnSurface, ExactlyTheLimitIsStillATap) {
  // The limit is 8 units on empty field and 3 on a part, and the limit itself is still a tap: from
  // x 100, a release at 108 is a tap and one at 108.01 a drag.
  struct Case {
    bool on_part;
    float travel;
    const char* expected;
  } cases[] = {{false, 8.0f, "tap"}, {false, 8.01f, "drag"}, {true, 3.0f, "tap"}, {true, 3.01f, "drag"}};
  for (const Case& c : cases) {
    GestureSurface s;
    s.on_part = c.on_part;
    s.mouse_click({100, 100}, {100 + c.travel, 100});
    EXPECT_EQ(s.heard, (std::vector<std::string>{"press mouse", c.expected})) << c.travel;
    EXPECT_FLOAT_EQ(s.gesture.origin.x, 100) << "clear keeps the origin";
    EXPECT_FALSE(s.gesture.active);
  }
}

TEST(BoardGestureOnSurface, ADragStaysADragBackAtTheOrigin) {
  GestureSurface s;
  s.tree.feed(ui::InputEvent::mouse_press({100, 100}));
  // 30 units is well past the 8-unit limit, so dragging is set here, and the return to distance 0
  // must not undo it.
  s.tree.feed(ui::InputEvent::mouse_move({130, 100}));
  s.tree.feed(ui::InputEvent::mouse_move({100, 100}));
  EXPECT_TRUE(s.gesture.dragging);
  s.tree.feed(ui::InputEvent::mouse_release({100, 100}));
  EXPECT_EQ(s.heard.back(), "drag");
  // Without a begin there is no origin to measure from, so even a far point makes no drag.
  BoardGesture idle;
  EXPECT_FALSE(idle.move({500, 500}));
  EXPECT_FALSE(idle.dragging);
  // A point that is no number starts nothing.
  idle.begin({NAN, 3}, "x");
  EXPECT_FALSE(idle.active);
}

TEST(BoardGestureOnSurface, FingersCountOnceAndOnlyTheFirst) {
  {
    // Emulation on: the router's mouse events carry the first finger.
    GestureSurface s;
    s.tree.feed(ui::InputEvent::finger(0, {50, 50}, true));
    EXPECT_TRUE(s.gesture.transform_may_start() == false);  // no part held
    s.tree.feed(ui::InputEvent::finger(1, {90, 50}, true));  // a second finger: nothing
    s.tree.feed(ui::InputEvent::finger(1, {90, 50}, false));
    // The finger lifts 2 units from its press, inside the 8-unit limit, hence the tap.
    s.tree.feed(ui::InputEvent::finger(0, {52, 50}, false));
    EXPECT_EQ(s.heard, (std::vector<std::string>{"press touch", "tap"}));
  }
  {
    // Emulation off: finger 0 becomes the left button itself.
    GestureSurface s;
    s.tree.router().emulate_mouse_from_touch = false;
    s.on_part = true;
    s.tree.feed(ui::InputEvent::finger(0, {50, 50}, true));
    EXPECT_TRUE(s.gesture.transform_may_start());
    s.tree.feed(ui::InputEvent::finger(1, {90, 50}, true));
    // Ten units exceeds the 3-unit limit for a part, so the press becomes a drag and a transform
    // can no longer start.
    s.tree.feed(ui::InputEvent::finger_drag(0, {60, 50}));
    EXPECT_FALSE(s.gesture.transform_may_start()) << "the part is dragged now";
    ui::InputEvent lift = ui::InputEvent::finger(0, {60, 50}, false);
    // The gesture is already a drag at this point, yet the canceled lift must be heard as "no
    // tap".
    lift.canceled = true;
    s.tree.feed(lift);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"press touch", "no tap"}));
  }
  {
    // The right button and the wheel give nothing.
    GestureSurface s;
    // Any press that got through would be recorded, so an empty list shows that pointer_event
    // dropped the right button.
    s.mouse_click({100, 100}, {100, 100}, ui::MouseButton::right);
    s.tree.feed(ui::InputEvent::wheel_steps({100, 100}, {0, 1}));
    EXPECT_TRUE(s.heard.empty());
  }
}

}  // namespace
}  // namespace cranklet
