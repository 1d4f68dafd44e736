// The workspace pages: the back stack with its captions, Escape, and the
// level screen hidden under an open page, driven through the control tree.
#include <string>
#include <vector>

#include "screen_fixture.hpp"
#include "ui/input.hpp"

namespace cranklet::testing {

namespace {

struct WorkspaceFixture : ScreenFixture {
  std::string back_caption() { return ws->_workspace_back ? ws->_workspace_back->text() : ""; }
  std::string title() { return ws->_workspace_title ? ws->_workspace_title->text() : ""; }
  bool layer_shown() { return ws->_workspace_layer && ws->_workspace_layer->visible(); }
  void escape() {
    tree->feed(ui::InputEvent::key_press(ui::Key::escape));
    tree->feed(ui::InputEvent::key_release(ui::Key::escape));
    frame();
  }
  void back() { ASSERT_TRUE(tap(back_caption())) << back_caption(); }
};

}  // namespace

TEST_F(WorkspaceFixture, StackTitlesAndBackCaptions) {
  open();
  struct Step {
    std::string action;  // a control's name to tap, or "@page"/"@page+" to open a page (nested with +)
    std::vector<std::string> stack;
    std::string title;
    std::string back;
  };
  // Pages whose openers live on other pages are opened as those pages will.
  const std::vector<Step> steps = {
      {"Паки", {"packs"}, "Паки деталей", "‹ К уровню"},
      {"@geometry+", {"packs", "geometry"}, "Спрайт и геометрия", "‹ К паку"},
      {"‹ К паку", {"packs"}, "Паки деталей", "‹ К уровню"},
      {"‹ К уровню", {}, "", ""},
      {"Сюжет уровня", {"story"}, "Сюжет уровня", "‹ К уровню"},
      {"Сюжет игры", {"entry_story"}, "Сюжет игры", "‹ К уровню"},
      {"@dialogue", {"dialogue"}, "Реплики наставницы", "‹ К уровню"},
      {"‹ К уровню", {}, "", ""},
      {"Подсказки урока", {"dialogue"}, "Реплики наставницы", "‹ К уровню"},
      {"‹ К уровню", {}, "", ""},
      {"Импорт текста", {"exchange"}, "Импорт уровня", "‹ К уровню"},
      {"‹ К уровню", {}, "", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    if (step.action.starts_with("@")) {
      const bool nested = step.action.ends_with("+");
      ws->_show_workspace(step.action.substr(1, step.action.size() - 1 - (nested ? 1 : 0)), nested);
      frame();
    } else {
      ASSERT_TRUE(tap(step.action));
    }
    EXPECT_EQ(ws->_workspace_stack, step.stack);
    EXPECT_EQ(ws->_workspace_page(), step.stack.empty() ? "" : step.stack.back());
    EXPECT_EQ(layer_shown(), !step.stack.empty());
    EXPECT_EQ(ws->_level_scroll->visible(), step.stack.empty());
    if (step.stack.empty()) continue;
    EXPECT_EQ(title(), step.title);
    EXPECT_EQ(back_caption(), step.back);
    EXPECT_EQ(ws->_project_page(), step.stack.back());
  }
}

TEST_F(WorkspaceFixture, StoryActionsShowOnStoryPagesOnly) {
  open();
  for (std::string page : {"packs", "geometry", "dialogue", "story", "entry_story", "exchange"}) {
    ws->_show_workspace(page);
    frame();
    const bool story = page == "story" || page == "entry_story";
    EXPECT_EQ(find("Код сюжета") != nullptr, story) << page;
    EXPECT_EQ(find("Импорт сюжета") != nullptr, story) << page;
  }
}

TEST_F(WorkspaceFixture, ACodeOverAStoryReturnsToTheStoryAndEscapeOrABackRequestGoesBackOnePage) {
  // The platform's back request (a phone's back button, the browser's back) is the author's Escape.
  for (bool back_request : {false, true}) {
    SCOPED_TRACE(back_request ? "back request" : "Escape");
    auto cancel = [&] {
      if (back_request) {
        tree->feed(ui::InputEvent::back());
        frame();
      } else {
        escape();
      }
    };
    open();
    ASSERT_TRUE(tap("Сюжет уровня"));
    ws->_open_text_exchange(false, "{}", nullptr, "Код сюжета");
    frame();
    EXPECT_EQ(ws->_workspace_stack, (std::vector<std::string>{"story", "exchange"}));
    EXPECT_EQ(back_caption(), "‹ К сюжету");
    EXPECT_EQ(title(), "Код сюжета");
    // The exchange text box holds the focus: the cancel still goes back.
    cancel();
    EXPECT_EQ(ws->_workspace_stack, std::vector<std::string>{"story"});
    EXPECT_EQ(back_caption(), "‹ К уровню");
    cancel();
    EXPECT_TRUE(ws->_workspace_stack.empty());
    EXPECT_TRUE(ws->_level_scroll->visible());
  }
}

TEST_F(WorkspaceFixture, KeysOfTheBoardDoNotReachItUnderAPage) {
  open();
  ws->_demo_level();
  frame();
  ASSERT_FALSE(ws->level().parts.empty());
  ws->selected = ws->level().parts.back().id();
  const std::size_t parts = ws->level().parts.size();
  ASSERT_TRUE(tap("Паки"));
  tree->feed(ui::InputEvent::key_press(ui::Key::del));
  frame();
  EXPECT_EQ(ws->level().parts.size(), parts);
  EXPECT_EQ(ws->_workspace_page(), "packs");
  // Back on the board after a page whose text box held the focus, the keys
  // reach it again.
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Импорт текста"));
  EXPECT_TRUE(ws->exchange_text->has_focus());
  escape();
  ASSERT_TRUE(ws->_workspace_stack.empty());
  tree->feed(ui::InputEvent::key_press(ui::Key::del));
  frame();
  EXPECT_EQ(ws->level().parts.size(), parts - 1);
}

TEST_F(WorkspaceFixture, EditorsAreShownOnePerPageAndKeptAcrossPages) {
  open();
  ws->_open_text_exchange(true, "", [](const std::string&) { return std::string("нет"); }, "Импорт уровня");
  frame();
  ui::Control* exchange = ws->_workspace_editors.at("exchange").get();
  ASSERT_TRUE(exchange);
  EXPECT_TRUE(exchange->visible());
  for (auto& [page, editor] : ws->_workspace_editors) {
    if (page == "exchange" || !editor) continue;
    EXPECT_FALSE(editor->visible()) << page;
  }
  // The story pages share one native editor.
  EXPECT_EQ(ws->_workspace_editors.at("story").get(), ws->_workspace_editors.at("entry_story").get());
  ws->_show_workspace("packs");
  frame();
  EXPECT_FALSE(exchange->visible());
  EXPECT_TRUE(ws->_workspace_editors.at("packs")->visible());
}

}  // namespace cranklet::testing
