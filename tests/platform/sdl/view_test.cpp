#include "platform/sdl/view.hpp"

#include <gtest/gtest.h>

using cranklet::IntRect;
using cranklet::place_window;
using cranklet::view_mapping;

TEST(ViewMapping, ScalesToFitAndExpandsTheLongerSide) {
  struct Case {
    int w, h;
    double scale, visible_w, visible_h;
  } cases[] = {
      {480, 920, 1.0, 480, 920},     // the design size itself
      {960, 1840, 2.0, 480, 920},    // exactly twice
      {1920, 1080, 1080.0 / 920, 1920 / (1080.0 / 920), 920},  // landscape: wider view
      {480, 1200, 1.0, 480, 1200},   // tall phone: taller view
      {240, 920, 0.5, 480, 1840},    // narrow window: half scale, taller view
      {1000, 920, 1.0, 1000, 920},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto m = view_mapping(480, 920, c.w, c.h);
    EXPECT_DOUBLE_EQ(m.scale, c.scale);
    EXPECT_DOUBLE_EQ(m.visible_width, c.visible_w);
    EXPECT_DOUBLE_EQ(m.visible_height, c.visible_h);
    EXPECT_GE(m.visible_width + 1e-9, 480);
    EXPECT_GE(m.visible_height + 1e-9, 920);
    // The whole window is covered, without bars, and the mapping inverts.
    EXPECT_NEAR(m.to_window(m.visible_width), c.w, 1e-9);
    EXPECT_NEAR(m.to_window(m.visible_height), c.h, 1e-9);
    EXPECT_NEAR(m.to_design(m.to_window(123.5)), 123.5, 1e-9);
  }
}

TEST(ViewMapping, DegenerateWindowMapsOneToOne) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{100, 0}}) {
    const auto m = view_mapping(480, 920, w, h);
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_EQ(m.visible_width, 480);
    EXPECT_EQ(m.visible_height, 920);
  }
}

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
    if (c.usable.w > 0) {
      EXPECT_LE(r.w, c.usable.w);
      EXPECT_LE(r.h, c.usable.h);
      EXPECT_GE(r.x, c.usable.x);
      EXPECT_GE(r.y, c.usable.y);
    }
  }
}
