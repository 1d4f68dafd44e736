#include <gtest/gtest.h>

#include <string>

#include "platform/text.hpp"
#include "ui/edit.hpp"
#include "ui/services.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {

// An in-memory clipboard for the length of a test.
struct FakeClipboard {
  std::string text;
  FakeClipboard() {
    set_clipboard({[this] { return text; }, [this](std::string_view t) { text = std::string(t); return true; }});
  }
  ~FakeClipboard() { set_clipboard({}); }
};

struct EditTest : ::testing::Test {
  UiTree tree;
  FakeClipboard clip;
  LineEdit* edit = nullptr;
  void SetUp() override {
    edit = tree.root().add<LineEdit>();
    edit->set_rect({10, 10, 200, 32});
    tree.feed(InputEvent::mouse_press({20, 20}));
    tree.feed(InputEvent::mouse_release({20, 20}));
  }
  void key(Key k, unsigned m = 0) { tree.feed(InputEvent::key_press(k, m)); }
};

}  // namespace

TEST_F(EditTest, MultiBytePastePastMaxLengthNeverSplitsACodePoint) {
  ASSERT_TRUE(edit->has_focus());
  edit->set_max_length(6);
  tree.feed(InputEvent::text_input("ab"));
  struct Case {
    std::string paste;
    std::string expect;
  } cases[] = {
      {"ёжик🦔", "abёжик"},      // two-byte letters: four fit, the rest is left off
      {"🦔🦔", "abёжик"},         // full: nothing more goes in
  };
  for (const Case& c : cases) {
    clip.text = c.paste;
    key(Key::v, mods::ctrl);
    EXPECT_EQ(edit->text(), c.expect);
    EXPECT_TRUE(text::valid_utf8(edit->text()));
    EXPECT_LE(text::length(edit->text()), 6u);
  }
  // Replacing a selection frees its room first: four-byte emoji then fit.
  key(Key::left, mods::shift);
  key(Key::left, mods::shift);
  clip.text = "🦔🦔🦔";
  key(Key::v, mods::ctrl);
  EXPECT_EQ(edit->text(), "abёж🦔🦔");
  // Typed text obeys the same limit, and so does set_text.
  tree.feed(InputEvent::text_input("й"));
  EXPECT_EQ(edit->text(), "abёж🦔🦔");
  edit->set_text("абвгдеёжз");
  EXPECT_EQ(edit->text(), "абвгде");
  // Line breaks and control characters never enter a one-line edit.
  edit->set_text("");
  clip.text = "a\nb\tc\x01";
  key(Key::v, mods::ctrl);
  EXPECT_EQ(edit->text(), "a b c");
}

TEST_F(EditTest, CaretSelectionClipboardAndSubmit) {
  std::vector<std::string> changes, submits;
  edit->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  edit->text_submitted.connect([&](const std::string& t) { submits.push_back(t); });
  tree.feed(InputEvent::text_input("привет мир"));
  key(Key::left, mods::ctrl);  // before "мир"
  EXPECT_EQ(edit->buffer().caret(), 7u);
  key(Key::end, mods::shift);
  EXPECT_EQ(edit->buffer().selected_utf8(), "мир");
  key(Key::c, mods::ctrl);
  EXPECT_EQ(clip.text, "мир");
  key(Key::x, mods::ctrl);
  EXPECT_EQ(edit->text(), "привет ");
  key(Key::home);
  key(Key::v, mods::ctrl);
  EXPECT_EQ(edit->text(), "мирпривет ");
  key(Key::backspace, mods::ctrl);  // a word back
  EXPECT_EQ(edit->text(), "привет ");
  key(Key::del);
  EXPECT_EQ(edit->text(), "ривет ");
  key(Key::a, mods::ctrl);
  tree.feed(InputEvent::text_input("ok"));
  key(Key::enter);
  EXPECT_EQ(submits, std::vector<std::string>{"ok"});
  EXPECT_EQ(changes.back(), "ok");
  // Escape is not the edit's: it reaches the page as the cancel action.
  bool cancelled = false;
  tree.root().unhandled_input.connect([&](InputEvent& e) { cancelled = e.is_cancel(); });
  key(Key::escape);
  EXPECT_TRUE(cancelled);
  // A read-only edit copies but never changes.
  edit->editable = false;
  key(Key::a, mods::ctrl);
  key(Key::x, mods::ctrl);
  tree.feed(InputEvent::text_input("zz"));
  EXPECT_EQ(edit->text(), "ok");
  EXPECT_EQ(clip.text, "ok");
}

TEST_F(EditTest, CompositionShowsAtTheCaretUntilCommitted) {
  std::vector<std::pair<bool, Rect>> input;
  set_text_input_handler([&](bool on, Rect r) { input.emplace_back(on, r); });
  tree.feed(InputEvent::text_input("a"));
  tree.feed(InputEvent::composing("にほ", 2));
  EXPECT_EQ(edit->composition(), "にほ");
  EXPECT_EQ(edit->text(), "a");
  key(Key::backspace);  // the IME's own key while composing
  EXPECT_EQ(edit->text(), "a");
  tree.feed(InputEvent::text_input("日本"));
  EXPECT_EQ(edit->composition(), "");
  EXPECT_EQ(edit->text(), "a日本");
  ASSERT_FALSE(input.empty());
  EXPECT_TRUE(input.back().first);
  // The caret rectangle is given in root coordinates, inside the edit.
  EXPECT_GT(input.back().second.x, 10 + edit->padding);
  EXPECT_LT(input.back().second.x, 210);
  // Losing the focus ends the text input.
  tree.feed(InputEvent::mouse_press({400, 400}));
  EXPECT_FALSE(input.back().first);
  set_text_input_handler({});
}

TEST_F(EditTest, MousePlacesTheCaretAndDragSelects) {
  edit->set_text("абвгд");
  float w1 = text_width("а", edit->font());
  Vec2 origin = edit->to_global({edit->padding, 16});
  tree.feed(InputEvent::mouse_press(origin + Vec2{w1 + 1, 0}));
  EXPECT_EQ(edit->buffer().caret(), 1u);
  tree.feed(InputEvent::mouse_move(origin + Vec2{text_width("абв", edit->font()) + 1, 0}));
  tree.feed(InputEvent::mouse_release(origin + Vec2{text_width("абв", edit->font()) + 1, 0}));
  EXPECT_EQ(edit->buffer().selected_utf8(), "бв");
}

TEST(TextEdit, WrapsAndMovesByVisualLines) {
  UiTree tree;
  FakeClipboard clip;
  auto* t = tree.root().add<TextEdit>();
  t->set_rect({0, 0, 160, 200});
  t->grab_focus();
  tree.feed(InputEvent::text_input("Первая строка довольно длинная"));
  tree.feed(InputEvent::key_press(Key::enter));
  tree.feed(InputEvent::text_input("вторая"));
  EXPECT_EQ(t->text(), "Первая строка довольно длинная\nвторая");
  ASSERT_GE(t->visual_lines().size(), 3u);
  for (const auto& l : t->visual_lines()) {
    std::string s;
    for (std::size_t i = l.start; i < l.end; ++i) text::append_utf8(s, t->buffer().chars()[i]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    EXPECT_LE(text_width(s, t->font()), 160 - 2 * t->padding) << s;
  }
  // Up from the end of "вторая" lands on the visual line above it.
  std::size_t lines = t->visual_lines().size();
  tree.feed(InputEvent::key_press(Key::up));
  const auto& above = t->visual_lines()[lines - 2];
  EXPECT_GE(t->buffer().caret(), above.start);
  EXPECT_LE(t->buffer().caret(), above.end);
  tree.feed(InputEvent::key_press(Key::home, mods::ctrl));
  EXPECT_EQ(t->buffer().caret(), 0u);
  tree.feed(InputEvent::key_press(Key::down));
  EXPECT_EQ(t->buffer().caret(), t->visual_lines()[1].start);
}

TEST_F(EditTest, UndoRedoStepsThroughEdits) {
  edit->set_text("мир");
  key(Key::home);
  tree.feed(InputEvent::text_input("п"));
  tree.feed(InputEvent::text_input("р"));
  tree.feed(InputEvent::text_input("и"));  // typing in a row is one step
  key(Key::end);
  clip.text = "!";
  key(Key::v, mods::ctrl);
  EXPECT_EQ(edit->text(), "примир!");
  key(Key::z, mods::ctrl);
  EXPECT_EQ(edit->text(), "примир");
  key(Key::z, mods::ctrl);
  EXPECT_EQ(edit->text(), "мир");
  EXPECT_FALSE(edit->undo());  // set_text began the history
  key(Key::y, mods::ctrl);
  EXPECT_EQ(edit->text(), "примир");
  key(Key::z, mods::ctrl | mods::shift);
  EXPECT_EQ(edit->text(), "примир!");
  // A new edit drops what could be redone.
  key(Key::z, mods::ctrl);
  key(Key::backspace);
  EXPECT_FALSE(edit->redo());
  EXPECT_EQ(edit->text(), "прими");
}

TEST(TextEdit, TabsShowAsFourSpacesAndStayTabsInTheText) {
  UiTree tree;
  FakeClipboard clip;
  auto* t = tree.root().add<TextEdit>();
  t->set_rect({0, 0, 300, 200});
  t->set_text("{\n\t\"a\": 1\n}");
  EXPECT_EQ(t->text(), "{\n\t\"a\": 1\n}");
  // The caret after the tab stands where four spaces end.
  t->buffer().set_caret(3);
  const float after_tab = t->caret_rect().x;
  t->buffer().set_caret(2);
  const float before_tab = t->caret_rect().x;
  EXPECT_NEAR(after_tab - before_tab, text_width("    ", t->font()), 0.5);
  EXPECT_GT(after_tab - before_tab, 0);
  // A tap just right of the indentation lands after the tab.
  const Rect caret = t->caret_rect();
  tree.feed(InputEvent::mouse_press(t->to_global({after_tab + 1, caret.y + caret.h / 2})));
  tree.feed(InputEvent::mouse_release(t->to_global({after_tab + 1, caret.y + caret.h / 2})));
  EXPECT_EQ(t->buffer().caret(), 3u);
  t->buffer().select_all();
  t->copy();
  EXPECT_EQ(clip.text, "{\n\t\"a\": 1\n}");
}
