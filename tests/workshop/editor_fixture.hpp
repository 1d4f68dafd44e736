#pragma once
// One workshop editor alone on a control tree over the workshop's backdrop:
// driven by taps, typing and list choices fed through the tree's router.
#include <string>

#include "screen_fixture.hpp"
#include "ui/option_list.hpp"

namespace cranklet::testing {

struct EditorFixture : ScreenFixture {
  // A tree of that size holding the backdrop and a fresh editor that fills it.
  template <class Editor>
  Editor* mount(ui::Vec2 size = {1100, 900}) {
    ws = nullptr;
    tree = std::make_unique<ui::UiTree>(size);
    auto* backdrop = tree->root().add<ui::Panel>(Workshop::_style(Workshop::BACKDROP, 0, 14));
    backdrop->set_fill_parent(true);
    auto* editor = backdrop->add<Editor>();
    frame();
    return editor;
  }
  // Focuses the text control with that accessible name and types the text.
  void type_into(const std::string& name, const std::string& text) {
    ASSERT_TRUE(tap(name)) << name;
    tree->feed(ui::InputEvent::text_input(text));
    frame();
  }
  void key(ui::Key k, unsigned modifiers = 0) {
    tree->feed(ui::InputEvent::key_press(k, modifiers));
    tree->feed(ui::InputEvent::key_release(k, modifiers));
    frame();
  }
  // Opens the list with that accessible name and taps the row.
  void choose(const std::string& list, const std::string& row) {
    ASSERT_TRUE(tap(list)) << list;
    ASSERT_TRUE(tap(row)) << list << ": " << row;
  }
  ui::OptionList* list(const std::string& name) { return dynamic_cast<ui::OptionList*>(find(name)); }
};

}  // namespace cranklet::testing
