/*
 * Drives a FrameLoop by hand: the tests pass made-up frame times to advance, so no real clock is
 * involved and results repeat. Within one advance the loop runs the whole ticks that have become
 * due, then timers, then frame callbacks, then deferred calls, and the tests record that path in
 * counters or a string of letters. Callbacks capture these locals by reference. Work added from
 * inside a callback mostly waits for the next advance, which is why many tests call advance(0.0)
 * to run another frame without moving time.
 */
#include "platform/frame_loop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using cranklet::FrameLoop;

TEST(FrameLoop, TicksMatchSimulatedTimeExactly) {
  struct Case {
    double frame_rate;
    int seconds;
  } cases[] = {{60, 10}, {30, 10}, {144, 5}, {120, 3}, {75, 4}, {59.94, 10}, {240, 2}};
  for (const auto& c : cases) {
    FrameLoop loop;
    int ticks = 0;
    double tick_time = 0;
    loop.on_tick([&](double tick) {
      ++ticks;
      tick_time += tick;
    });
    // At 59.94 fps, ten seconds round to 599 frames, so the expected count is worked out from the
    // frames really played: 599 / 59.94 * 60 is about 599.6, giving 599 ticks.
    const auto frames = static_cast<int>(std::llround(c.frame_rate * c.seconds));
    for (int i = 0; i < frames; ++i) loop.advance(1.0 / c.frame_rate);
    // The small addition keeps a product that should be whole, such as 300, from being floored to
    // 299 when it lands just below.
    const int expected = static_cast<int>(std::floor(frames / c.frame_rate * FrameLoop::TICKS_PER_SECOND + 1e-6));
    EXPECT_EQ(ticks, expected) << c.frame_rate << " fps";
    EXPECT_EQ(loop.ticks(), static_cast<std::uint64_t>(expected));
    EXPECT_NEAR(tick_time, expected * FrameLoop::TICK, 1e-9);
  }
}

TEST(FrameLoop, CatchUpIsCappedAfterAStall) {
  FrameLoop loop;
  int ticks = 0;
  loop.on_tick([&](double) { ++ticks; });
  loop.advance(1.0 / 60);
  EXPECT_EQ(loop.ticks_last_frame(), 1);
  loop.advance(5.0);  // a five-second stall
  EXPECT_EQ(loop.ticks_last_frame(), FrameLoop::MAX_CATCH_UP_TICKS);
  // A fraction under one shows that the backlog was thrown away, not kept for later frames.
  EXPECT_LT(loop.tick_fraction(), 1.0);
  // The dropped time is not paid back later: the next frames are ordinary.
  loop.advance(1.0 / 60);
  // Two are allowed because a leftover part of a tick plus one ordinary frame may complete a
  // second one.
  EXPECT_LE(loop.ticks_last_frame(), 2);
  EXPECT_LE(ticks, 1 + FrameLoop::MAX_CATCH_UP_TICKS + 2);
  EXPECT_NEAR(loop.time(), 5.0 + 2.0 / 60, 1e-9) << "loop time itself is not capped";
}

TEST(FrameLoop, ShortFramesAccumulateAndBadTimesCountAsZero) {
  FrameLoop loop;
  int ticks = 0;
  loop.on_tick([&](double) { ++ticks; });
  loop.advance(0.01);
  EXPECT_EQ(ticks, 0);
  // A tick is a sixtieth of a second, so 0.01 s fills 0.6 of it; the next 0.01 s makes 1.2, one
  // tick with 0.2 left over.
  EXPECT_NEAR(loop.tick_fraction(), 0.6, 1e-9);
  loop.advance(0.01);
  EXPECT_EQ(ticks, 1);
  const double before = loop.time();
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 0.0}) loop.advance(bad);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(loop.time(), before);
  // Two good frames and four with bad or zero times: a refused time still counts as a frame.
  EXPECT_EQ(loop.frames(), 6u);
}

TEST(FrameLoop, OrderWithinAFrameIsTicksTimersFramesDeferred) {
  FrameLoop loop;
  std::string order;
  loop.on_frame([&](double) {
    order += "F";
    loop.defer([&] { order += "D"; });
  });
  loop.on_tick([&](double) { order += "T"; });
  // With a period of zero the timer fires once per frame, not once per tick, hence a single R
  // after two T.
  loop.every(0, [&] { order += "R"; });
  loop.advance(2.0 / 60);
  EXPECT_EQ(order, "TTRFD");
}

TEST(FrameLoop, DeferredCallsRunAtTheEndInOrderAndChainToTheNextFrame) {
  FrameLoop loop;
  std::string log;
  int chained = 0;
  std::function<void()> again = [&] {
    ++chained;
    // By the second advance the queue holds "c" and this call, which is why both move on by one
    // step there.
    loop.defer(again);  // would loop forever if it ran in the same frame
  };
  loop.defer([&] { log += "a"; });
  loop.defer([&] {
    log += "b";
    loop.defer([&] { log += "c"; });
  });
  loop.defer(again);
  loop.advance(0.0);
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(chained, 1);
  loop.advance(0.0);
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(chained, 2);
  loop.advance(0.0);
  EXPECT_EQ(chained, 3);
}

TEST(FrameLoop, OneShotAndRepeatingTimers) {
  FrameLoop loop;
  std::string log;
  loop.after(0.5, [&] { log += "a"; });
  const auto every = loop.every(0.25, [&] { log += "r"; });
  loop.after(0.5, [&] { log += "b"; });
  loop.after(0.1, [&] { log += "1"; });
  const double dt = 0.05;
  // Steps of 0.05 need not add up to exactly 0.5 in floating point, yet the timers set for 0.5 s
  // must have fired after the tenth.
  for (int i = 0; i < 10; ++i) loop.advance(dt);  // 0.5 s
  // At 0.5 s the repeating timer (made second) fires between "a" and "b".
  EXPECT_EQ(log, "1rarb");
  EXPECT_TRUE(loop.timer_active(every));
  loop.cancel(every);
  EXPECT_FALSE(loop.timer_active(every));
  for (int i = 0; i < 20; ++i) loop.advance(dt);
  EXPECT_EQ(log, "1rarb");
}

TEST(FrameLoop, RepeatingTimerFiresOncePerLateFrameAndKeepsItsRhythm) {
  FrameLoop loop;
  int fired = 0;
  loop.every(0.1, [&] { ++fired; });
  loop.advance(1.0);  // late by nine periods
  EXPECT_EQ(fired, 1);
  // The next firing is due at 1.1 s, on the original multiples of 0.1, and not 0.1 s after some
  // other moment; 1.05 s is therefore too early.
  loop.advance(0.05);
  EXPECT_EQ(fired, 1);
  loop.advance(0.05);
  EXPECT_EQ(fired, 2);
  for (int i = 0; i < 10; ++i) loop.advance(0.1);
  EXPECT_EQ(fired, 12);
}

TEST(FrameLoop, TimersFiredTogetherCanCancelEachOther) {
  FrameLoop loop;
  std::string log;
  // Declared before the first timer because its callback reads the id by reference; the real id is
  // stored before advance runs.
  FrameLoop::Id second = 0;
  loop.after(0.1, [&] {
    log += "a";
    loop.cancel(second);
    loop.after(0, [&] { log += "n"; });  // made now: fires next frame
  });
  second = loop.after(0.1, [&] { log += "b"; });
  loop.advance(0.2);
  EXPECT_EQ(log, "a");
  loop.advance(0.0);
  EXPECT_EQ(log, "an");
}

TEST(FrameLoop, CallbacksAddedOrRemovedMidFrame) {
  FrameLoop loop;
  std::string log;
  FrameLoop::Id b = 0;
  loop.on_frame([&](double) {
    log += "a";
    // Taken out before its turn in the same frame, b never runs. The second frame removes the same
    // id again, which must do no harm.
    loop.remove(b);
    // The size is one only in the first frame, so a single extra callback is added.
    if (log.size() == 1) loop.on_frame([&](double) { log += "n"; });
  });
  b = loop.on_frame([&](double) { log += "b"; });
  loop.advance(0.0);
  EXPECT_EQ(log, "a");
  loop.advance(0.0);
  EXPECT_EQ(log, "aan");

  // A timer made by a tick callback waits for the next frame even with no delay.
  FrameLoop other;
  int fired = 0;
  bool made = false;
  other.on_tick([&](double) {
    if (!made) other.after(0, [&] { ++fired; });
    made = true;
  });
  other.advance(FrameLoop::TICK);
  EXPECT_EQ(fired, 0);
  other.advance(0.0);
  EXPECT_EQ(fired, 1);
}

TEST(FrameLoop, QuitRequest) {
  FrameLoop loop;
  EXPECT_FALSE(loop.quit_requested());
  loop.defer([&] { loop.request_quit(); });
  loop.advance(0.0);
  EXPECT_TRUE(loop.quit_requested());
}
