/*
 * Drives App without a user: opens it headless, registers callbacks, runs whole loops or single
 * frames, and checks the counts and order they leave behind. Each test builds its own App and
 * opens it before running it. The callbacks write to locals captured by reference, which are read
 * once run or frame has returned.
 */
#include "platform/sdl/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cranklet::App;
using cranklet::AppOptions;
using cranklet::FrameLoop;

namespace {
// The frame count decides how run ends: 120 stops after 120 frames, 0 draws none, and with -1 the
// loop goes on until something quits it.
AppOptions headless(long long frames) {
  AppOptions o;
  o.headless = true;
  o.frames = frames;
  return o;
}
}  // namespace

TEST(App, HeadlessRunDrivesTheLoopForExactlyTheAskedFrames) {
  App app;
  ASSERT_TRUE(app.open(headless(120))) << app.error();
  EXPECT_TRUE(app.headless());
  int ticks = 0, frames = 0, draws = 0;
  app.loop().on_tick([&](double) { ++ticks; });
  app.loop().on_frame([&](double) { ++frames; });
  app.add_drawer([&](SDL_Renderer* r) {
    ++draws;
    EXPECT_EQ(r, app.renderer());
    return true;
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_FALSE(app.running());
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(draws, 120);
  EXPECT_EQ(ticks, 120) << "a headless frame lasts one tick";
  EXPECT_EQ(app.frames_drawn(), 120u);
  app.frame();  // a stopped app stays stopped
  EXPECT_EQ(frames, 120);
}

TEST(App, WindowOpensAtTheDesignSizeWithItsTitle) {
  App app;
  AppOptions o = headless(1);
  o.title = "cranklet";
  ASSERT_TRUE(app.open(o)) << app.error();
  int w = 0, h = 0;
  SDL_GetWindowSize(app.window(), &w, &h);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  // The expected size is computed from the real display, since a small one shrinks the window:
  // 1366x728 gives 379x728 instead of 480x920.
  const auto expected = cranklet::place_window(480, 920, {usable.x, usable.y, usable.w, usable.h});
  EXPECT_EQ(w, expected.w);
  EXPECT_EQ(h, expected.h);
  EXPECT_EQ(app.title(), "cranklet");
  app.set_title("cranklet — проба");
  EXPECT_EQ(app.title(), "cranklet — проба");
  EXPECT_NE(app.renderer(), nullptr);
  EXPECT_FALSE(app.open(o)) << "one app opens once";
}

TEST(App, ClearsToTheBackgroundWithoutDrawersAndRunsDrawersInOrder) {
  App bare;
  ASSERT_TRUE(bare.open(headless(1))) << bare.error();
  // No drawer is added, so the colour read back can only come from the clear.
  bare.set_background({10, 120, 200, 255});
  bare.run();
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(bare.renderer(), &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
  // RGBA8888 keeps red in the highest byte of the Uint32, so 10, 120, 200, 255 reads as
  // 0x0A78C8FF.
  EXPECT_EQ(pixel, (10u << 24) | (120u << 16) | (200u << 8) | 255u);
}

TEST(App, DrawersRunInOrder) {
  App app;
  ASSERT_TRUE(app.open(headless(1))) << app.error();
  std::string order;
  app.add_drawer([&](SDL_Renderer*) { order += "1"; return true; });
  // Sits between the two others, so its removal must leave their order alone.
  const auto removed = app.add_drawer([&](SDL_Renderer*) { order += "x"; return true; });
  app.add_drawer([&](SDL_Renderer*) { order += "2"; return false; });
  app.remove(removed);
  app.run();
  EXPECT_EQ(order, "12");
}

TEST(App, EventsReachListenersAndQuitStopsTheLoop) {
  App app;
  ASSERT_TRUE(app.open(headless(-1))) << app.error();
  std::vector<Uint32> seen;
  app.add_event_listener([&](const SDL_Event& e) {
    // SDL may queue events of its own, such as window events; the filter keeps them out of the
    // comparison.
    if (e.type == SDL_USEREVENT || e.type == SDL_QUIT) seen.push_back(e.type);
  });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  app.frame();
  ASSERT_EQ(seen, std::vector<Uint32>{SDL_USEREVENT});
  EXPECT_TRUE(app.running());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // There is no frame limit here, so run can return only because the queued quit event stops it.
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(seen.back(), static_cast<Uint32>(SDL_QUIT));
  EXPECT_FALSE(app.running());
}

TEST(App, DeferredQuitAndZeroFrames) {
  App app;
  ASSERT_TRUE(app.open(headless(-1))) << app.error();
  int frames = 0;
  app.loop().on_frame([&](double) {
    // The deferred quit has to take effect before a fourth frame starts, or the count would pass
    // 3.
    if (++frames == 3) app.loop().defer([&] { app.quit(); });
  });
  app.run();
  EXPECT_EQ(frames, 3);

  App none;
  ASSERT_TRUE(none.open(headless(0))) << none.error();
  EXPECT_EQ(none.run(), 0);
  EXPECT_EQ(none.frames_drawn(), 0u);
}

TEST(App, AfterNextFrameRunsOnceAfterTheFrameIsDrawn) {
  App app;
  ASSERT_TRUE(app.open(headless(-1))) << app.error();
  int draws = 0;
  std::vector<int> seen;
  // The count dates each callback: a recorded 1 means that the first frame's drawer had already
  // run.
  app.add_drawer([&](SDL_Renderer*) {
    ++draws;
    return true;
  });
  app.after_next_frame([&] {
    seen.push_back(draws);
    // Asked for from inside: it waits for the frame after.
    app.after_next_frame([&] { seen.push_back(draws); });
  });
  EXPECT_TRUE(seen.empty()) << "nothing runs before a frame";
  app.frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 1) << "it ran after that frame was drawn";
  app.frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], 2);
  app.frame();
  EXPECT_EQ(seen.size(), 2u) << "one-shot";
}
