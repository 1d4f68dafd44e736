/*
 * Checks labels, buttons, scrolling, box and flow layout, panels, the accessibility outline and
 * keyboard focus through a real UiTree without a window. A test adds controls to its own tree,
 * gives them rectangles, and reads geometry after update_layout() has placed them. Input is fed as
 * synthetic events and its effect read from signal counters and control state; drawing goes to a
 * recording canvas. Widths are compared against the same text measuring the controls can be asked
 * for, so few numbers depend on the font. ScrollList is the common setup of the scrolling tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/recording_canvas.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {

// Cyrillic letters take two bytes each in UTF-8, so a wrap that cut between bytes would leave an
// invalid line.
const std::string RUSSIAN = "Съешь же ещё этих мягких французских булок, да выпей же чаю";

// Joins without a separator, so text lost or added at a line break shows up in a comparison.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l;
  return s;
}

// Used on both sides of a comparison, because a wrapped line need not keep the space it was broken
// at.
std::string without_spaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// A scroll list of ten buttons, 50 tall with 4 between them.
struct ScrollList {
  UiTree tree{{480, 920}};
  ScrollContainer* scroll = nullptr;
  std::vector<Button*> buttons;
  // Parentheses make ten zeros; braces would make the two elements 10 and 0.
  std::vector<int> clicks = std::vector<int>(10, 0);

  // Button i starts at y = 54 * i in the content: button 1 covers 54 to 104, button 4 covers 216
  // to 266. The tests pick their pointer positions from this.
  ScrollList() {
    scroll = tree.root().add<ScrollContainer>();
    scroll->set_rect({0, 0, 200, 300});
    auto* box = scroll->add<VBox>(4.f);
    for (int i = 0; i < 10; ++i) {
      auto* b = box->add<Button>("Кнопка " + std::to_string(i));
      b->set_custom_minimum_size({0, 50});
      // The handler keeps a pointer to this object, so a ScrollList has to stay where it was
      // built; a copy's buttons would count into the original.
      b->pressed.connect([this, i] { ++clicks[std::size_t(i)]; });
      buttons.push_back(b);
    }
    // Places the buttons now, so a test can feed pointer events straight away.
    tree.update_layout();
  }
};

}  // namespace

TEST(Label, WrapsRussianTextAtItsWidthWithoutSplittingCodePoints) {
  UiTree tree;
  auto* l = tree.root().add<Label>(RUSSIAN);
  l->set_wrap(true);
  // The height of 0 is deliberate: the label has to grow to hold its lines, as checked below.
  l->set_rect({0, 0, 150, 0});
  tree.update_layout();
  // Fatal if it fails, since the loop proves little about wrapping without several lines.
  ASSERT_GT(l->lines().size(), 2u);
  for (const auto& line : l->lines()) {
    EXPECT_TRUE(text::valid_utf8(line)) << line;
    EXPECT_LE(text_width(line, l->font()), 150.f) << line;
    EXPECT_FALSE(line.starts_with(" ")) << line;
  }
  EXPECT_EQ(without_spaces(joined(l->lines())), without_spaces(RUSSIAN));
  // A wrapping label asks its container for the height of all its lines.
  EXPECT_FLOAT_EQ(l->minimum_size().y, float(l->lines().size()) * line_height(l->font()));
  EXPECT_GE(l->size().y, l->minimum_size().y);

  // A word longer than a line breaks between characters, never inside one.
  auto* narrow = tree.root().add<Label>("Достопримечательность");
  narrow->set_wrap(true);
  narrow->set_rect({0, 0, 40, 0});
  tree.update_layout();
  EXPECT_GT(narrow->lines().size(), 2u);
  // Compared with no spaces removed: the break adds no hyphen and drops no character.
  EXPECT_EQ(joined(narrow->lines()), "Достопримечательность");
  for (const auto& line : narrow->lines()) EXPECT_TRUE(text::valid_utf8(line));
}

TEST(Label, ShrinksRussianTextToFitThenClips) {
  struct Case {
    // size is the font size asked for, floor the smallest one the label may shrink to, and shrinks
    // whether a smaller size is expected.
    std::string text;
    Vec2 box;
    float size, floor;
    bool shrinks;
  } cases[] = {
      {"Готово", {150, 60}, 20, 15, false},              // fits: keeps its size
      {RUSSIAN, {200, 52}, 20, 15, true},                // needs three lines at 20 in a box of two
      {RUSSIAN + " " + RUSSIAN, {120, 30}, 20, 15, true},  // never fits: stops at the floor, clipped
      {RUSSIAN, {120, 30}, 10, 10, false},               // a floor equal to the size never shrinks
  };
  for (const Case& c : cases) {
    UiTree tree;
    auto* l = tree.root().add<Label>(c.text);
    l->set_font_size(c.size);
    l->set_wrap(true);
    l->set_shrink_floor(c.floor);
    l->set_rect({0, 0, c.box.x, c.box.y});
    tree.update_layout();
    // Here the box is fixed and the font gives way, the reverse of the growing label in the test
    // above.
    EXPECT_EQ(l->size(), c.box) << c.text;  // a shrinking label keeps its rectangle
    if (!c.shrinks) {
      EXPECT_FLOAT_EQ(l->shown_font_size(), c.size) << c.text;
      continue;
    }
    EXPECT_LT(l->shown_font_size(), c.size) << c.text;
    EXPECT_GE(l->shown_font_size(), c.floor) << c.text;
    float lh = line_height(Font{l->shown_font_size()});
    // Counts the visible lines only, so it also holds for text clipped at the floor. The 0.01
    // absorbs float rounding.
    EXPECT_LE(float(l->visible_lines()) * lh, c.box.y + 0.01f) << c.text;
    bool at_floor = l->shown_font_size() == c.floor;
    bool all_shown = l->visible_lines() == int(l->lines().size());
    // Shrinking may stop for two reasons: the whole text fits, or the floor is reached. Lines may
    // be missing only in the second case.
    EXPECT_TRUE(at_floor || all_shown) << c.text;
    // One point larger would not have fitted.
    if (!at_floor) {
      Font bigger{l->shown_font_size() + 1};
      // Wraps again at the larger size, because a bigger font can change the number of lines as
      // well as their height.
      auto lines = wrap_text(c.text, bigger, c.box.x);
      EXPECT_GT(float(lines.size()) * line_height(bigger), c.box.y) << c.text;
    }
  }
}

TEST(RichLabel, RunsWrapTogetherAndKeepTheirStyles) {
  UiTree tree;
  auto* r = tree.root().add<RichLabel>();
  r->set_rect({0, 0, 160, 0});
  // The flags after the text are bold, italic, underline and strike, in that order; those left out
  // are false.
  r->set_runs({{"Обычный текст, "}, {"жирный", true}, {" и "}, {"курсив", false, true},
               {", зачёркнутый", false, false, false, true}, {" и подчёркнутый.", false, false, true}});
  tree.update_layout();
  EXPECT_GT(r->line_count(), 1);
  EXPECT_EQ(r->plain_text(), "Обычный текст, жирный и курсив, зачёркнутый и подчёркнутый.");
  std::string all;
  // Each flag stays set once one piece matches, as wrapping can cut a run into several pieces.
  bool saw_bold = false, saw_italic = false, saw_strike = false, saw_under = false;
  for (const auto& p : r->pieces()) {
    all += p.text;
    // Half a unit of tolerance over the width of 160.
    EXPECT_LE(p.at.x + p.width, 160.5f) << p.text;
    // The bold word must be a piece of its own. The other three are searched for within a piece,
    // which may also hold the punctuation or words of the same run.
    saw_bold = saw_bold || (p.font.bold && p.text == "жирный");
    saw_italic = saw_italic || (p.font.italic && p.text.find("курсив") != std::string::npos);
    saw_strike = saw_strike || (p.font.strike && p.text.find("зачёркнутый") != std::string::npos);
    saw_under = saw_under || (p.font.underline && p.text.find("подчёркнутый") != std::string::npos);
  }
  EXPECT_TRUE(saw_bold && saw_italic && saw_strike && saw_under);
  EXPECT_EQ(without_spaces(all), without_spaces(r->plain_text()));
  EXPECT_FLOAT_EQ(r->minimum_size().y, float(r->line_count()) * line_height(Font{r->font_size()}));
}

TEST(Button, ClicksOnReleaseOverItUnlessCancelledOrDisabled) {
  UiTree tree;
  auto* b = tree.root().add<Button>("Сохранить");
  b->set_rect({10, 10, 120, 40});
  int clicks = 0;
  b->pressed.connect([&] { ++clicks; });
  // Moves before releasing, so the button sees the pointer leave when the release point lies
  // outside it.
  auto tap = [&](Vec2 down, Vec2 up) {
    tree.feed(InputEvent::mouse_press(down));
    tree.feed(InputEvent::mouse_move(up));
    tree.feed(InputEvent::mouse_release(up));
  };
  tap({20, 20}, {25, 22});
  EXPECT_EQ(clicks, 1);
  tap({20, 20}, {300, 300});  // let go beside it
  EXPECT_EQ(clicks, 1);
  tree.feed(InputEvent::mouse_press({20, 20}));
  EXPECT_TRUE(b->looks_pressed());
  tree.cancel_input();  // focus lost mid-press
  EXPECT_FALSE(b->looks_pressed());
  // The cancelled press is forgotten, so this release has nothing to complete.
  tree.feed(InputEvent::mouse_release({20, 20}));
  EXPECT_EQ(clicks, 1);
  b->set_disabled(true);
  tap({20, 20}, {20, 20});
  EXPECT_EQ(clicks, 1);
  b->set_disabled(false);
  b->toggle_mode = true;
  std::vector<bool> states;
  b->toggled.connect([&](bool on) { states.push_back(on); });
  tap({20, 20}, {20, 20});
  tap({20, 20}, {20, 20});
  // Two taps switch it on and off again, each reporting the new state.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // Enter on the focused button clicks it too.
  tree.feed(InputEvent::key_press(Key::enter));
  // One click from the first tap, two from the toggling taps and one from Enter. A toggle button
  // therefore emits pressed as well as toggled.
  EXPECT_EQ(clicks, 4);
  // A caption too long for a clipped button is cut with an ellipsis.
  b->set_clip_text(true);
  b->set_text("Очень длинная надпись на маленькой кнопке");
  EXPECT_TRUE(b->shown_text().ends_with("…"));
  // The caption has the button's width of 120 less the padding on both sides.
  EXPECT_LE(text_width(b->shown_text(), b->font()), 120 - 2 * b->padding);
}

// Queues the button's parent for deletion while the button's own signal is still being delivered.
// The handle reads as empty as soon as the page is queued, and after end_frame() the object itself
// is gone.
TEST(Button, FreedFromItsOwnClickHandler) {
  UiTree tree;
  auto* page = tree.root().add<Control>();
  page->set_rect({0, 0, 480, 920});
  auto* b = page->add<Button>("Закрыть");
  b->set_rect({0, 0, 100, 40});
  // Watches the button without relying on the raw pointer, which must not be used after
  // end_frame().
  Handle<Button> h(b);
  int after = 0;
  b->pressed.connect(*b, [&, b] { page->queue_free(); (void)b; });
  b->pressed.connect([&] { ++after; });  // later receivers still hear this click
  tree.feed(InputEvent::mouse_press({10, 10}));
  tree.feed(InputEvent::mouse_release({10, 10}));
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(h);
  tree.end_frame();
  EXPECT_FALSE(h.exists());
  tree.feed(InputEvent::mouse_press({10, 10}));
  tree.feed(InputEvent::mouse_release({10, 10}));
  // The same spot is pressed again: with the button gone, the count stays at 1.
  EXPECT_EQ(after, 1);
}

// Each pair of cases sits on both sides of the limit: a travel equal to it still clicks, one unit
// more becomes a drag. Mouse and finger share the default of 8, and a tap_travel of 14 moves the
// limit to 14 and 15.
TEST(ScrollContainer, TapOnAChildAtTheDeadZoneDragJustPastIt) {
  struct Case {
    bool touch;
    float overlay_travel;  // 0: the default tap travel of 8
    float travel;
    bool click;
  } cases[] = {
      {false, 0, 8, true}, {false, 0, 9, false}, {true, 0, 8, true}, {true, 0, 9, false},
      {true, 14, 14, true}, {true, 14, 15, false},
  };
  for (const Case& c : cases) {
    ScrollList list;
    // A zero in the table leaves the container's own default in place.
    if (c.overlay_travel > 0) list.scroll->tap_travel = c.overlay_travel;
    auto down = [&](Vec2 p) {
      if (c.touch) list.tree.feed(InputEvent::finger(0, p, true));
      else list.tree.feed(InputEvent::mouse_press(p));
    };
    auto move = [&](Vec2 p) {
      if (c.touch) list.tree.feed(InputEvent::finger_drag(0, p));
      else list.tree.feed(InputEvent::mouse_move(p));
    };
    auto up = [&](Vec2 p) {
      if (c.touch) list.tree.feed(InputEvent::finger(0, p, false));
      else list.tree.feed(InputEvent::mouse_release(p));
    };
    // Button 1 covers y 54 to 104. Even the longest travel ends at 80 - 15 = 65, still on it, so a
    // missing click is due to the distance and not to leaving the button.
    Vec2 start{100, 80};  // on button 1
    down(start);
    move(start - Vec2{0, c.travel});
    up(start - Vec2{0, c.travel});
    std::string what = std::string(c.touch ? "touch" : "mouse") + " travel " + std::to_string(c.travel);
    EXPECT_EQ(list.clicks[1], c.click ? 1 : 0) << what;
    // Holds for both outcomes: a drag that takes over must also release the button's pressed look.
    EXPECT_FALSE(list.buttons[1]->looks_pressed()) << what;
    EXPECT_EQ(list.scroll->scroll().y, 0.f) << what;  // the drag starts from where it took over

    if (!c.click) {
      // Past the dead zone the list follows the pointer from there on.
      down(start);
      move(start - Vec2{0, c.travel});
      move(start - Vec2{0, c.travel + 60});
      // The move past the limit only starts the drag. The next one goes 60 further and scrolls by
      // exactly 60, so the dead zone is not added as a jump.
      EXPECT_FLOAT_EQ(list.scroll->scroll().y, 60) << what;
      EXPECT_TRUE(list.scroll->dragging()) << what;
      up(start - Vec2{0, c.travel + 60});
      EXPECT_EQ(list.clicks[1], 0) << what;
      EXPECT_FALSE(list.scroll->dragging()) << what;
    }
  }
}

TEST(ScrollContainer, WheelBarsAndRange) {
  ScrollList list;
  auto* s = list.scroll;
  // 10 × 50 + 9 × 4 = 536 of content in a window of 300.
  EXPECT_FLOAT_EQ(s->max_scroll().y, 236);
  EXPECT_TRUE(s->v_bar()->visible());
  EXPECT_FALSE(s->h_bar()->visible());
  list.tree.feed(InputEvent::wheel_steps({100, 100}, {0, -1}));
  // One wheel step scrolls 48; a negative y step moves down the content.
  EXPECT_FLOAT_EQ(s->scroll().y, 48);
  list.tree.feed(InputEvent::wheel_steps({100, 100}, {0, -10}));
  // Ten more steps would be 480, but the scroll stops at its maximum.
  EXPECT_FLOAT_EQ(s->scroll().y, 236);
  // A tap after scrolling reaches the button now under the pointer.
  list.tree.feed(InputEvent::mouse_press({50, 20}));
  list.tree.feed(InputEvent::mouse_release({50, 20}));
  // y 20 + 236 = 256 lies on button 4 (216 to 266).
  EXPECT_EQ(list.clicks[4], 1);
  // Dragging the bar's grabber back to the top.
  Rect g = s->v_bar()->grabber_rect();
  // The grabber's rectangle is in the bar's own coordinates, while input events take those of the
  // tree.
  Vec2 on_grabber = s->v_bar()->to_global(g.center());
  list.tree.feed(InputEvent::mouse_press(on_grabber));
  // 400 is more than the window's height, so the drag overshoots and must stop at 0.
  list.tree.feed(InputEvent::mouse_move(on_grabber - Vec2{0, 400}));
  list.tree.feed(InputEvent::mouse_release(on_grabber - Vec2{0, 400}));
  EXPECT_FLOAT_EQ(s->scroll().y, 0);
  // Content shrinking below the window brings the scroll back in range.
  s->set_scroll({0, 200});
  // Three buttons remain: 3 × 50 + 2 × 4 = 158, less than the window of 300. Hidden buttons take
  // up no room, so nothing is left to scroll.
  for (int i = 9; i >= 3; --i) list.buttons[std::size_t(i)]->hide();
  list.tree.update_layout();
  EXPECT_FLOAT_EQ(s->max_scroll().y, 0);
  EXPECT_FLOAT_EQ(s->scroll().y, 0);
  EXPECT_FALSE(s->v_bar()->visible());
}

// One row goes through three layouts: free space shared by ratio, a share raised to its minimum,
// and no expanding child at all. The later steps build on the sizes set before them.
TEST(BoxContainer, StretchRatiosAndMinimumSizes) {
  UiTree tree;
  auto* row = tree.root().add<HBox>(10.f);
  row->set_rect({0, 0, 330, 40});
  auto* a = row->add<Control>();
  a->set_custom_minimum_size({50, 20});
  auto* b = row->add<Control>();
  b->expand_h = true;
  b->stretch_ratio = 1;
  auto* c = row->add<Control>();
  c->expand_h = true;
  c->stretch_ratio = 2;
  c->align_v = Align::center;
  c->set_custom_minimum_size({0, 10});
  tree.update_layout();
  // 330 - 50 - 20 spacing = 260 shared 1:2.
  EXPECT_FLOAT_EQ(a->rect().w, 50);
  EXPECT_NEAR(b->rect().w, 86.67f, 0.5f);
  EXPECT_NEAR(c->rect().w, 173.33f, 0.5f);
  // Past the first child, a gap, the second child and another gap: about 156.67.
  EXPECT_NEAR(c->rect().x, 50 + 10 + 86.67f + 10, 0.5f);
  EXPECT_FLOAT_EQ(c->rect().h, 10);
  // Centred in the row's height: (40 - 10) / 2 = 15. The first child sets no alignment and fills
  // the full 40.
  EXPECT_FLOAT_EQ(c->rect().y, 15);
  EXPECT_FLOAT_EQ(a->rect().h, 40);
  // A share below a minimum keeps the minimum; the others share the rest.
  b->set_custom_minimum_size({150, 0});
  tree.update_layout();
  EXPECT_FLOAT_EQ(b->rect().w, 150);
  // Of the 260 to share, 150 goes to the minimum and 110 is left.
  EXPECT_FLOAT_EQ(c->rect().w, 110);
  // The row asks for the sum of its minimums.
  EXPECT_EQ(row->minimum_size(), (Vec2{50 + 150 + 0 + 20, 20}));
  // Nothing expanding: packed at the end.
  b->expand_h = c->expand_h = false;
  row->alignment = Align::end;
  // The fields above are assigned directly, so the new layout is requested by hand.
  row->queue_layout();
  tree.update_layout();
  // The children now take 50 + 150 + 0 and 20 of spacing, 220 in all, so the free 110 lies before
  // the first one and the last ends at the row's edge.
  EXPECT_FLOAT_EQ(c->rect().right(), 330);
}

TEST(FlowContainer, WrapsIntoRows) {
  UiTree tree;
  auto* col = tree.root().add<VBox>();
  // A height of 10 is too small on purpose; the column must grow with the flow's rows.
  col->set_rect({0, 0, 100, 10});
  auto* flow = col->add<FlowContainer>(5.f, 5.f);
  for (int i = 0; i < 5; ++i) flow->add<Control>()->set_custom_minimum_size({30, 20});
  tree.update_layout();
  // Three to a row: 30 + 5 + 30 + 5 + 30 = 100.
  EXPECT_EQ(flow->child(2)->rect(), (Rect{70, 0, 30, 20}));
  // The fourth child would need 135 across, so it starts a second row at 20 + 5 = 25.
  EXPECT_EQ(flow->child(3)->rect(), (Rect{0, 25, 30, 20}));
  // Two rows of 20 with a gap of 5.
  EXPECT_FLOAT_EQ(flow->size().y, 45);
  EXPECT_GE(col->size().y, 45);
}

TEST(Panel, DrawsItsStyleTintedByModulate) {
  UiTree tree;
  auto* outer = tree.root().add<Control>();
  // Set on the parent, so the test also covers modulate being passed down to children.
  outer->set_modulate({1, 1, 1, 0.5f});
  auto* p = outer->add<Panel>(theme::flat(Color::rgb(0xff0000), 6));
  p->set_rect({10, 20, 100, 50});
  gfx::RecordingCanvas canvas;
  tree.draw(canvas);
  auto boxes = canvas.of_kind(gfx::DrawKind::style_box);
  ASSERT_EQ(boxes.size(), 1u);
  // The box is recorded in the panel's own coordinates; its position of 10, 20 is carried by the
  // transform.
  EXPECT_EQ(boxes[0].rect, (Rect{0, 0, 100, 50}));
  EXPECT_FLOAT_EQ(boxes[0].transform.tx, 10);
  EXPECT_FLOAT_EQ(boxes[0].transform.ty, 20);
  // The opaque background times the parent's alpha of 0.5.
  EXPECT_FLOAT_EQ(boxes[0].style.background.a, 0.5f);
  // A hidden control draws nothing.
  canvas.clear_commands();
  // Hides the parent, not the panel: a hidden control takes its children with it.
  outer->hide();
  tree.draw(canvas);
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::style_box).empty());
}

TEST(Panel, LaysOutItsChildInsideTheMarginsAndTakesItsHeightInAColumn) {
  UiTree tree;
  auto* column = tree.root().add<VBox>(0.f);
  column->set_rect({0, 0, 300, 600});
  auto* panel = column->add<Panel>();
  // The order is left, top, right, bottom, as the sums below show: top and bottom add to the
  // height, left and right narrow the child.
  panel->style.content_margin = {10, 20, 30, 40};
  auto* label = panel->add<Label>("Строка");
  label->set_custom_minimum_size({100, 50});
  column->add<Label>("Ниже");
  tree.update_layout();
  // Once collapsed to zero height; now the child and the margins.
  EXPECT_FLOAT_EQ(panel->size().y, 20 + 50 + 40);
  EXPECT_EQ(label->rect(), (Rect{10, 20, 300 - 10 - 30, 50}));
  label->align_h = Align::center;
  panel->queue_layout();
  tree.update_layout();
  // Centred, the label shrinks to its minimum width of 100 inside the 260 between the margins,
  // which puts it at 10 + 80 = 90.
  EXPECT_FLOAT_EQ(label->position().x, 10 + (260 - 100) / 2.f);
  // A second child: both keep the places they were given.
  auto* other = panel->add<Control>();
  // With two children the panel places neither of them, so the rectangles set here must survive
  // the next layout.
  other->set_rect({5, 5, 40, 20});
  label->set_rect({0, 0, 100, 50});
  tree.update_layout();
  EXPECT_EQ(other->rect(), (Rect{5, 5, 40, 20}));
  EXPECT_EQ(label->rect(), (Rect{0, 0, 100, 50}));
}

TEST(Accessibility, EveryControlCanBeNamedAndShowsInTheOutline) {
  UiTree tree;
  auto* card = tree.root().add<Panel>();
  card->accessibility_name = "Карточка";
  card->add<Label>("Заголовок");
  auto* close = card->add<Button>("×");
  // The given name replaces the caption "×" in the outline, and the description follows it after a
  // dash.
  close->accessibility_name = "Закрыть";
  close->accessibility_description = "Возврат на страницу";
  auto* e = card->add<LineEdit>();
  // The field has no name and no text, so the placeholder stands in for its name.
  e->placeholder = "Код языка, например fr";
  auto* hidden = card->add<Button>("Скрыто");
  // Hidden controls are left out of the outline, caption or not.
  hidden->hide();
  card->add<CheckBox>("Звук", true);
  card->add<Control>();  // nameless controls stay out of the outline
  // Children are indented by two spaces under their parent, in the order they were added.
  EXPECT_EQ(accessibility_outline(tree.root()),
            "panel: Карточка\n"
            "  label: Заголовок\n"
            "  button: Закрыть — Возврат на страницу\n"
            "  text_field: Код языка, например fr\n"
            "  checkbox: Звук\n");
}

// Tabs through the list until the focus lands on a button that starts outside the window. Button 8
// covers 432 to 482 in the content, so the 300 tall window has to scroll by at least 182 to show
// it whole.
TEST(ScrollContainer, KeyboardFocusBringsTheControlIntoView) {
  ScrollList list;
  // The first Tab focuses button 0, so the ninth reaches button 8.
  for (int i = 0; i < 9; ++i) list.tree.feed(InputEvent::key_press(Key::tab));
  ASSERT_TRUE(list.buttons[8]->has_focus());
  Rect b = list.buttons[8]->global_rect();
  Rect view = list.scroll->global_rect();
  EXPECT_GE(b.y, view.y);
  EXPECT_LE(b.bottom(), view.bottom() + 0.5f);
  EXPECT_GT(list.scroll->scroll().y, 0);
  // Space clicks the focused button as Enter does, with no pointer involved.
  list.tree.feed(InputEvent::key_press(Key::space));
  EXPECT_EQ(list.clicks[8], 1);
}
