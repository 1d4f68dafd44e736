// Two fingers on the tuned part of a lesson, through the game screen's touch
// router: the twist of lesson 2 lands exactly on its goal angle, the spread
// of lesson 7 stops at the goal step and a pinch never shrinks the ramp
// below the step it had when the fingers landed; a first finger that
// travelled farther than the tap travel starts no transform.
#include <cmath>

#include "machine_fixture.hpp"

namespace cranklet::build_testing {
namespace {

struct Gestures : LessonFixture {
  // Lesson n with its part placed, at its tuning step.
  void at_tuning(int n) {
    open_lesson(n);
    place_due();
    ASSERT_TRUE(m().gesture_step());
  }
  // A point on the tuned part that picks it, in window coordinates.
  ui::Vec2 on_part() {
    const PartRecord* part = m().tuned_part();
    const auto target = m()._target_rect(Catalog::position(*part) / MachineScreen::CELL, part->id());
    EXPECT_TRUE(target);
    return m().to_global(target ? target->center() : ui::Vec2{});
  }
  // Finger 0 on `first`, finger 1 from `from` moved to `to` in steps, both lifted.
  void two_fingers(ui::Vec2 first, ui::Vec2 from, ui::Vec2 to) {
    tree.feed(ui::InputEvent::finger(0, first, true));
    tree.feed(ui::InputEvent::finger(1, from, true));
    for (int i = 1; i <= 12; ++i) tree.feed(ui::InputEvent::finger_drag(1, from + (to - from) * (i / 12.0f)));
    tree.feed(ui::InputEvent::finger(1, to, false));
    tree.feed(ui::InputEvent::finger(0, first, false));
    frame();
  }
  static ui::Vec2 around(ui::Vec2 centre, float radius, float degrees) {
    const float a = degrees * float(M_PI) / 180;
    return centre + ui::Vec2{std::cos(a), std::sin(a)} * radius;
  }
  double angle() { return json::number_or(m().tuned_part()->data, "angle", 0); }
  long long size_step() { return json::int_or(m().tuned_part()->data, "size_step", 0); }
};

TEST_F(Gestures, ATwistTurnsLessonTwosRampExactlyToItsGoal) {
  at_tuning(2);
  ASSERT_DOUBLE_EQ(angle(), 0);
  const ui::Vec2 first = on_part();
  // Well past the goal: the guide holds the turn at −30°.
  two_fingers(first, around(first, 70, 0), around(first, 70, -55));
  EXPECT_DOUBLE_EQ(angle(), -30);
  EXPECT_EQ(m().phase(), "run");
  EXPECT_FALSE(m().transform_gesture);
  // The part stayed where the lesson put it.
  EXPECT_DOUBLE_EQ(json::number_or(m().tuned_part()->data, "x", 0), Campaign::lesson(2).at.x);
  EXPECT_DOUBLE_EQ(json::number_or(m().tuned_part()->data, "y", 0), Campaign::lesson(2).at.y);
}

TEST_F(Gestures, ASpreadStopsAtTheGoalStepAndAPinchNeverShrinksBelowTheStart) {
  at_tuning(7);
  ASSERT_EQ(size_step(), 0);
  const ui::Vec2 first = on_part();
  // One step by the menu first, so that a pinch has room to go wrong.
  tap(first);
  ASSERT_TRUE(m().radial.get());
  tap(*aimed());
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "+"; }));
  ASSERT_EQ(size_step(), 1);
  if (m().radial.get()) m().dismiss_sheet();
  frame();

  const ui::Vec2 at = on_part();
  two_fingers(at, around(at, 30, 0), around(at, 12, 0));
  EXPECT_EQ(size_step(), 1) << "a pinch keeps the step the fingers found";
  EXPECT_EQ(m().phase(), "size_up");

  two_fingers(at, around(at, 20, 0), around(at, 400, 0));
  EXPECT_EQ(size_step(), 2) << "a wide spread stops at the goal";
  EXPECT_EQ(m().phase(), "run");
}

TEST_F(Gestures, AFirstFingerThatTravelledIsADragAndStartsNoTransform) {
  struct Case {
    float travel;
    bool transforms;
  };
  for (const Case c : {Case{8, true}, Case{9, false}}) {
    SCOPED_TRACE(c.travel);
    if (game) {
      game->queue_free();
      game = nullptr;
      frame();
    }
    at_tuning(2);
    const ui::Vec2 first = on_part();
    const ui::Vec2 moved = first + ui::Vec2{0, c.travel};
    tree.feed(ui::InputEvent::finger(0, first, true));
    tree.feed(ui::InputEvent::finger_drag(0, moved));
    tree.feed(ui::InputEvent::finger(1, around(moved, 70, 0), true));
    EXPECT_EQ(m().transform_gesture != nullptr, c.transforms);
    if (c.transforms) {
      EXPECT_FALSE(m().pointer->aimed()) << "the pointer hides during a transform";
    }
    tree.feed(ui::InputEvent::finger(1, around(moved, 70, 0), false));
    tree.feed(ui::InputEvent::finger(0, moved, false));
    frame();
    EXPECT_FALSE(m().transform_gesture);
    EXPECT_DOUBLE_EQ(angle(), 0);
  }
}

}  // namespace
}  // namespace cranklet::build_testing
