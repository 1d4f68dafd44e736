/*
 * Checks easing curves, tweens and timers by advancing a UiTree with hand-picked tick lengths, so
 * the expected values follow from plain arithmetic. Tweens and timers live in the tree, which
 * drops them when they end, and the handles it returns stay usable afterwards. Either can be bound
 * to a Control, and freeing that control ends them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

TEST(Ease, EveryEasingStartsAtZeroAndEndsAtOne) {
  // The loop goes by enumerator value up to out_bounce, so an easing declared after it would go
  // untested.
  for (int i = 0; i <= int(Ease::out_bounce); ++i) {
    Ease e = Ease(i);
    EXPECT_NEAR(ease(e, 0), 0, 1e-6) << i;
    EXPECT_NEAR(ease(e, 1), 1, 1e-6) << i;
    EXPECT_NEAR(ease(e, 2), 1, 1e-6) << i;  // clamped
  }
  EXPECT_NEAR(ease(Ease::in_quad, 0.5f), 0.25f, 1e-6);
  EXPECT_NEAR(ease(Ease::out_quad, 0.5f), 0.75f, 1e-6);
  EXPECT_LT(ease(Ease::in_back, 0.2f), 0);  // the back easings overshoot
}

TEST(Tween, ChainsDelaysAndParallelSteps) {
  UiTree tree;
  Control* c = tree.root().add<Control>();
  float value = 0;
  std::vector<std::string> log;
  TweenRef ref = tree.create_tween(c);
  ASSERT_NE(ref.get(), nullptr);
  Tween& t = *ref.get();
  // parallel() puts the float step in the same group as the move, and delay() holds back the float
  // step alone. The group therefore lasts 0.5 + 2 = 2.5 s, and the callback waits for all of it.
  t.position(c, {100, 0}, 1.0f)
      .parallel()
      .tween_float([&](float v) { value = v; }, 0, 10, 2.0f)
      .delay(0.5f)
      .callback([&] { log.push_back("after both"); })
      .modulate(c, Color{1, 1, 1, 0}, 1.0f);
  tree.tick(0.5f);
  EXPECT_FLOAT_EQ(c->position().x, 50);
  EXPECT_FLOAT_EQ(value, 0);  // still in its delay
  tree.tick(1.0f);
  EXPECT_FLOAT_EQ(c->position().x, 100);
  // At 1.5 s the float step has run for 1 s of its 2 s, which is half of 0 to 10.
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_TRUE(log.empty());
  tree.tick(1.5f);  // the group ends at 2.5 s; 0.5 s carries into the fade
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(log, std::vector<std::string>{"after both"});
  EXPECT_NEAR(c->modulate().a, 0.5f, 1e-5);
  int finished = 0;
  // The reference t is good only while the tween runs. After the next tick the test goes through
  // ref alone.
  t.finished.connect([&] { ++finished; });
  tree.tick(0.6f);
  EXPECT_FLOAT_EQ(c->modulate().a, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ref.running());
  EXPECT_EQ(ref.get(), nullptr) << "the handle outlives the ended tween";
  ref.kill();  // harmless after the end
}

TEST(Tween, LoopsAndTimeScale) {
  UiTree tree;
  float v = 0;
  tree.create_tween()->tween_float([&](float x) { v = x; }, 0, 1, 1.0f).loops(3);
  Tween& real = tree.create_tween()->ignore_time_scale();
  float r = 0;
  real.tween_float([&](float x) { r = x; }, 0, 1, 1.0f);
  tree.time_scale = 0.5f;
  tree.tick(1.0f);
  // One second at scale 0.5 moves the first tween by half a second, while the one that ignores the
  // scale gets the full second.
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_FLOAT_EQ(r, 1.0f);
  tree.time_scale = 1;
  tree.tick(1.75f);  // 0.5 + 1.75 = 2.25: third loop, a quarter in
  EXPECT_FLOAT_EQ(v, 0.25f);
  tree.tick(5);
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_EQ(tree.tweens().count(), 0u);
}

TEST(Tween, KilledWhenItsControlGoes) {
  UiTree tree;
  Control* c = tree.root().add<Control>();
  Control* other = tree.root().add<Control>();
  int setter_calls_after = 0;
  bool freed = false;
  tree.create_tween(c)->tween_float([&](float) { if (freed) ++setter_calls_after; }, 0, 1, 1.0f);
  // A step on another control ends with that control only.
  Tween& t2 = *tree.create_tween().get();
  t2.position(other, {10, 10}, 1.0f).parallel().scale(c, {2, 2}, 1.0f);
  tree.tick(0.25f);
  c->queue_free();
  // Counting starts before end_frame, so the bound tween has to stop at queue_free and not at the
  // later deletion.
  freed = true;
  tree.tick(0.25f);
  tree.end_frame();
  tree.tick(0.25f);
  EXPECT_EQ(setter_calls_after, 0);
  // Three ticks of 0.25 s bring the move to 0.75 of 10, although the scale step beside it ended
  // early.
  EXPECT_FLOAT_EQ(other->position().x, 7.5f);
  tree.tick(1);
  EXPECT_EQ(tree.tweens().count(), 0u);
}

TEST(Timers, OneShotRepeatingStoppedAndBound) {
  UiTree tree;
  Control* c = tree.root().add<Control>();
  int once = 0, rep = 0, bound = 0, stopped = 0;
  tree.after(1.0f, [&] { ++once; });
  TimerRef r = tree.every(0.5f, [&] { ++rep; });
  tree.every(0.5f, [&] { ++bound; }, c);
  TimerRef s = tree.after(0.2f, [&] { ++stopped; });
  s.stop();
  tree.tick(0.6f);
  EXPECT_EQ(rep, 1);
  EXPECT_EQ(bound, 1);
  c->queue_free();
  tree.tick(0.6f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rep, 2);
  EXPECT_EQ(bound, 1);
  // A long frame fires a repeating timer once and keeps its rhythm.
  tree.tick(2.2f);
  // At 3.4 s the calls due at 1.5, 2.0, 2.5 and 3.0 s have become one. The next is due at 3.5 s,
  // hence 0.1 s remaining.
  EXPECT_EQ(rep, 3);
  EXPECT_NEAR(r.remaining(), 0.1f, 1e-4);
  r.stop();
  tree.tick(1);
  EXPECT_EQ(rep, 3);
  EXPECT_EQ(stopped, 0);
  EXPECT_FALSE(r.running());
  EXPECT_EQ(tree.timers().count(), 0u);
}
