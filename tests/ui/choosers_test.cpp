#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/option_list.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {
void tap(UiTree& t, Vec2 p) {
  t.feed(InputEvent::mouse_press(p));
  t.feed(InputEvent::mouse_release(p));
}
}  // namespace

TEST(OptionList, OpensAboveThePageChoosesAndCloses) {
  UiTree tree;
  auto* page = tree.root().add<Button>("страница");
  page->set_rect({0, 0, 480, 920});
  int page_clicks = 0;
  page->pressed.connect([&] { ++page_clicks; });
  auto* list = tree.root().add<OptionList>();
  list->set_rect({20, 20, 160, 30});
  list->add_item("Дерево");
  list->add_item("Сталь", 7);
  list->add_item("Резина");
  list->set_item_disabled(2, true);
  EXPECT_EQ(list->selected(), 0);
  EXPECT_EQ(list->text(), "Дерево");
  std::vector<int> chosen;
  list->item_selected.connect([&](int i) { chosen.push_back(i); });

  tap(tree, {50, 35});
  ASSERT_TRUE(list->is_open());
  tree.update_layout();
  // The rows sit right below the list: row 1 ("Сталь") in its second row.
  tap(tree, {50, 50 + 4 + 30 + 15});
  tree.end_frame();
  EXPECT_FALSE(list->is_open());
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(list->selected_id(), 7);
  EXPECT_EQ(list->text(), "Сталь");
  EXPECT_EQ(page_clicks, 0);

  // A disabled row is not chosen; a press beside the list closes it and
  // does not reach the page below.
  tap(tree, {50, 35});
  tree.update_layout();
  tap(tree, {50, 50 + 4 + 60 + 15});
  EXPECT_TRUE(list->is_open());
  tap(tree, {400, 800});
  tree.end_frame();
  EXPECT_FALSE(list->is_open());
  EXPECT_EQ(page_clicks, 0);
  EXPECT_EQ(chosen, std::vector<int>{1});

  // The cancel action closes it without reaching the page's Back.
  int backs = 0;
  tree.root().unhandled_input.connect([&](InputEvent& e) { if (e.is_cancel()) ++backs; });
  tap(tree, {50, 35});
  tree.feed(InputEvent::key_press(Key::escape));
  tree.end_frame();
  EXPECT_FALSE(list->is_open());
  EXPECT_EQ(backs, 0);

  // In the open list the keys walk the rows and Enter takes one; the list
  // keeps the focused row in view.
  tap(tree, {50, 35});
  tree.update_layout();
  tree.feed(InputEvent::key_press(Key::up));    // from "Сталь" to "Дерево"
  tree.feed(InputEvent::key_press(Key::enter));
  tree.end_frame();
  EXPECT_FALSE(list->is_open());
  EXPECT_EQ(chosen, (std::vector<int>{1, 0}));

  // Keys step over disabled items; a rebuilt page takes its popup along.
  list->grab_focus();
  tree.feed(InputEvent::key_press(Key::down));
  tree.feed(InputEvent::key_press(Key::down));  // past the disabled "Резина": nothing further
  EXPECT_EQ(list->selected(), 1);
  tap(tree, {50, 35});
  ASSERT_TRUE(list->is_open());
  list->queue_free();
  tree.end_frame();
  tree.end_frame();
  EXPECT_EQ(tree.root().child_count(), 1u);
}

TEST(SpinBox, ClampsRoundsAndParses) {
  UiTree tree;
  auto* s = tree.root().add<SpinBox>(0, 2, 0.1);
  s->set_rect({0, 0, 120, 32});
  std::vector<double> seen;
  s->value_changed.connect([&](double v) { seen.push_back(v); });
  tree.update_layout();
  tap(tree, s->to_global({110, 4}));  // the up arrow
  tap(tree, s->to_global({110, 4}));
  tap(tree, s->to_global({110, 4}));
  EXPECT_DOUBLE_EQ(s->value(), 0.3);
  EXPECT_EQ(s->edit()->text(), "0.3");
  s->edit()->grab_focus();
  s->edit()->set_text("5");
  tree.feed(InputEvent::key_press(Key::enter));
  EXPECT_DOUBLE_EQ(s->value(), 2);
  s->edit()->set_text("1.26");
  tree.feed(InputEvent::key_press(Key::enter));
  EXPECT_DOUBLE_EQ(s->value(), 1.3);
  s->edit()->set_text("много");
  tree.feed(InputEvent::key_press(Key::enter));
  EXPECT_DOUBLE_EQ(s->value(), 1.3);
  EXPECT_EQ(s->edit()->text(), "1.3");
  tree.feed(InputEvent::wheel_steps(s->to_global({30, 10}), {0, -1}));
  tree.feed(InputEvent::key_press(Key::down));
  EXPECT_DOUBLE_EQ(s->value(), 1.1);
  EXPECT_EQ(seen, (std::vector<double>{0.1, 0.2, 0.3, 2, 1.3, 1.2, 1.1}));
}

TEST(Tooltip, ShowsAfterTheRestAndNeverForTouch) {
  UiTree tree;
  auto* b = tree.root().add<Button>("?");
  b->set_rect({100, 100, 40, 40});
  b->tooltip = "Подсказки Васи во время сборки и запуска машины.";
  tree.feed(InputEvent::mouse_move({110, 110}));
  tree.tick(0.3f);
  EXPECT_EQ(tree.tooltip_shown(), nullptr);
  tree.tick(0.4f);
  ASSERT_NE(tree.tooltip_shown(), nullptr);
  EXPECT_GE(tree.tooltip_shown()->position().y, 110);
  tree.feed(InputEvent::mouse_move({300, 300}));
  tree.tick(0.1f);
  EXPECT_EQ(tree.tooltip_shown(), nullptr);
  // A finger resting on the button never brings the bubble.
  tree.feed(InputEvent::finger(0, {110, 110}, true));
  tree.tick(1);
  tree.tick(1);
  EXPECT_EQ(tree.tooltip_shown(), nullptr);
  tree.feed(InputEvent::finger(0, {110, 110}, false));
}
