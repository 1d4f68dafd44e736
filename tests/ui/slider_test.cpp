/*
 * Feeds mouse events through a UiTree to a Slider and compares its value with what value_changed
 * reported. Rectangle, range and step are set first, because the pixel positions of the later
 * drags are worked out from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/slider.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {
namespace {

TEST(Slider, UserDragsNotifySetValueDoesNotAndSteppedValuesStayInRange) {
  UiTree tree{{200, 100}};
  auto* s = tree.root().add<Slider>();
  s->set_rect({0, 0, 116, 20});  // 100 px of travel between the handle's ends
  s->set_range(0, 10);
  s->set_step(1);
  std::vector<double> heard;
  s->value_changed.connect([&](double v) { heard.push_back(v); });

  s->set_value(3.4);
  EXPECT_DOUBLE_EQ(s->value(), 3);
  s->set_value(42);
  EXPECT_DOUBLE_EQ(s->value(), 10);
  EXPECT_TRUE(heard.empty()) << "set_value never notifies";

  // Travel starts 8 px in, so 100 px spans 0 to 10: 50 px gives 5, 71 px gives 7.1, stepped to 7,
  // and x = -30 clamps to 0. The release adds no fourth entry.
  tree.feed(InputEvent::mouse_press({8 + 50, 10}));
  tree.feed(InputEvent::mouse_move({8 + 71, 10}));
  tree.feed(InputEvent::mouse_move({-30, 10}));
  tree.feed(InputEvent::mouse_release({-30, 10}));
  EXPECT_EQ(heard, (std::vector<double>{5, 7, 0}));

  s->editable = false;
  tree.feed(InputEvent::mouse_press({8 + 90, 10}));
  tree.feed(InputEvent::mouse_release({8 + 90, 10}));
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_DOUBLE_EQ(s->value(), 0);

  s->set_range(5, 1);  // a maximum below the minimum is the minimum
  EXPECT_DOUBLE_EQ(s->max_value(), 5);
  // The old value 0 lies below the new range, so set_range itself must pull it up.
  EXPECT_DOUBLE_EQ(s->value(), 5);
  EXPECT_STREQ(s->accessibility_role(), "slider");
}

}  // namespace
}  // namespace cranklet::ui
