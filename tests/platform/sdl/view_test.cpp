/*
 * Checks the window rectangle computed for displays of various sizes.
 */
#include "platform/sdl/view.hpp"

#include <gtest/gtest.h>

using cranklet::IntRect;
using cranklet::place_window;

// For 1366x728 the width is 480 * 728 / 920, cut to 379, and x is (1366 - 379) / 2, cut to 493.
TEST(PlaceWindow, CentresAtDesignSizeAndShrinksToFitTheDisplay) {
  struct Case {
    IntRect usable;
    IntRect expected;
  } cases[] = {
      {{0, 0, 1920, 1080}, {720, 80, 480, 920}},
      {{0, 0, 480, 920}, {0, 0, 480, 920}},
      {{1920, 30, 2560, 1410}, {1920 + 1040, 30 + 245, 480, 920}},  // second display, panel on top
      {{0, 0, 1366, 728}, {493, 0, 379, 728}},                     // laptop: shrunk, aspect kept
      {{0, 0, 400, 2000}, {0, 617, 400, 766}},
      {{0, 0, 0, 0}, {0, 0, 480, 920}},                             // no display known
  };
  for (const auto& c : cases) {
    const auto r = place_window(480, 920, c.usable);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // An empty display keeps the design size, which cannot fit inside it.
    if (c.usable.w > 0) {
      EXPECT_LE(r.w, c.usable.w);
      EXPECT_LE(r.h, c.usable.h);
      EXPECT_GE(r.x, c.usable.x);
      EXPECT_GE(r.y, c.usable.y);
    }
  }
}
