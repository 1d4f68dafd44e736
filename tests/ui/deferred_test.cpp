// A call asked for many times in one frame runs once at its end, runs at once
// outside a tree, and not at all once its owner is gone.
#include <gtest/gtest.h>

#include "ui/deferred.hpp"

namespace cranklet::ui {
namespace {

TEST(DeferredOnce, RunsOnceAtTheFrameEndAtOnceOutsideATreeAndNotForAFreedOwner) {
  UiTree tree({200, 100});
  Control* page = tree.root().add<Control>();
  DeferredOnce later;
  int calls = 0;
  for (int i = 0; i < 3; ++i) later.request(*page, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(later.queued());
  tree.end_frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(later.queued());
  // Asked again after the frame: one more call at the next end.
  later.request(*page, [&] { ++calls; });
  tree.end_frame();
  EXPECT_EQ(calls, 2);

  Control alone;
  DeferredOnce now;
  now.request(alone, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(now.queued());

  DeferredOnce gone;
  gone.request(*page, [&] { ++calls; });
  page->queue_free();
  tree.end_frame();
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace cranklet::ui
