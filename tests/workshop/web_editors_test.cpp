// The browser's story and mentor-lines sections on a hosting page held in
// memory: opened from the level screen's own buttons, edited through the
// page's events, with the preview's frames arriving as PNG data URLs, and
// everything pasted into a story shown as text.
#include <deque>
#include <functional>
#include <set>
#include <string>

#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"
#include "workshop/story_preview.hpp"
#include "workshop/story_web_editor.hpp"
#include "workshop/web_dialogue.hpp"
#include "fake_page.hpp"
#include "screen_fixture.hpp"

namespace cranklet::testing {
namespace {

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct WebEditors : ScreenFixture {
  FakePage fake;
  std::deque<std::function<void()>> after_frame;
  std::unique_ptr<gfx::HeadlessCanvas> frame_canvas = gfx::HeadlessCanvas::create(480, 960);
  // The workshop goes before the page it hangs on.
  void TearDown() override { tree.reset(); }

  void open_web() {
    page = &fake;
    open();
    frame_canvas->set_reporter([](const std::string&) {});
    StoryEditorPreview::Services s;
    s.after_next_frame = [this](std::function<void()> call) { after_frame.push_back(std::move(call)); };
    s.canvas = [this]() -> gfx::Canvas* { return frame_canvas.get(); };
    use_story_preview(*ws, std::move(s));
  }
  // Frames of the app go by until no capture waits.
  void run_frames() {
    for (int i = 0; i < 12 && !after_frame.empty(); ++i) {
      std::deque<std::function<void()>> now;
      now.swap(after_frame);
      for (auto& call : now) call();
    }
  }
  const FakePage::Element& el(const std::string& id) { return fake.get(id); }
  std::string attr(const std::string& id, const std::string& name) {
    const auto& a = el(id).attributes;
    auto it = a.find(name);
    return it == a.end() ? std::string("<none>") : it->second;
  }
  std::vector<std::string> option_values(const std::string& select) {
    std::vector<std::string> out;
    for (const std::string& o : fake.children(select)) out.push_back(attr(o, "value"));
    return out;
  }
  // The person types: the value changes, then the page says so.
  void type(const std::string& id, const std::string& value) {
    fake.elements[id].value = value;
    fake.fire(id, "input");
  }
  void choose(const std::string& select, const std::string& value) {
    fake.elements[select].value = value;
    fake.fire(select, "change");
  }
  // Every tag under an element.
  void tags_under(const std::string& id, std::multiset<std::string>& out) {
    for (const std::string& c : fake.children(id)) {
      out.insert(el(c).tag);
      tags_under(c, out);
    }
  }
};

TEST_F(WebEditors, TheStorySectionItsNamesLayoutAndFrames) {
  open_web();
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_TRUE(fake.exists("cranklet-story"));
  EXPECT_TRUE(el("cranklet-story").shown);
  EXPECT_EQ(attr("cranklet-story", "aria-label"), "Сюжетные диалоги");
  EXPECT_EQ(el("cranklet-story").parent, "") << "on the page's body";
  EXPECT_EQ(attr("cranklet-story-frame-pane", "aria-label"), "Предпросмотр реплики");
  EXPECT_EQ(attr("cranklet-story-frame", "alt"), "Игровой кадр выбранной реплики");
  EXPECT_EQ(el("cranklet-story-frame").tag, "img");
  EXPECT_EQ(attr("cranklet-story-text", "aria-label"), "Текст реплики");
  EXPECT_EQ(attr("cranklet-story-status", "role"), "status");
  EXPECT_EQ(attr("cranklet-story-markup", "aria-label"), "Форматирование текста");
  EXPECT_EQ(attr("cranklet-story-new-language", "aria-label"), "Код нового языка");
  EXPECT_EQ(attr("cranklet-story-new-language", "placeholder"), "Код языка, например fr");
  EXPECT_EQ(option_values("cranklet-story-event"), (std::vector<std::string>{"before_start", "after_clear"}));
  EXPECT_EQ(option_values("cranklet-story-background"),
            (std::vector<std::string>{"screen", "yard", "garage", "blueprint"}));
  EXPECT_EQ(option_values("cranklet-story-line"), (std::vector<std::string>{"-1"}));
  EXPECT_EQ(el("cranklet-story-line-o0").text, "Нет реплик");
  EXPECT_FALSE(el("cranklet-story-fields").shown) << "no line, no line fields";
  EXPECT_EQ(el("cranklet-story-status").text, "Добавьте реплику к выбранному событию.");
  EXPECT_EQ(el("cranklet-story-title").text, ws->story_title("story"));

  // The layout's switch at 769/770 px of section width, and the view chosen.
  const std::string css = fake.style_sheets.at("cranklet-story-style");
  EXPECT_NE(css.find("@container (max-width: 769px)"), std::string::npos);
  EXPECT_NE(css.find("#cranklet-story.show-preview .story-frame-pane { display: block; }"), std::string::npos);
  EXPECT_NE(css.find("minmax(0, 390px)"), std::string::npos);
  EXPECT_EQ(attr("cranklet-story", "class"), "") << "the form at first";
  EXPECT_EQ(attr("cranklet-story-show-form", "aria-pressed"), "true");
  fake.click("cranklet-story-show-frame");
  EXPECT_EQ(attr("cranklet-story", "class"), "show-preview");
  EXPECT_EQ(attr("cranklet-story-show-frame", "aria-pressed"), "true");
  fake.click("cranklet-story-show-form");
  EXPECT_EQ(attr("cranklet-story", "class"), "");

  // The empty scene's frame arrives.
  run_frames();
  EXPECT_EQ(attr("cranklet-story-frame", "src").rfind("data:image/png;base64,", 0), 0u);

  // A line; each letter asks for a frame, the last frame shows the last text.
  fake.click("cranklet-story-add-line");
  EXPECT_TRUE(el("cranklet-story-fields").shown);
  EXPECT_EQ(fake.focused, "cranklet-story-text");
  std::string typed;
  for (const char* letter : {"П", "р", "и", "в", "е", "т"}) {
    typed += letter;
    type("cranklet-story-text", typed);
  }
  run_frames();
  const std::string last_frame = attr("cranklet-story-frame", "src");
  ASSERT_EQ(last_frame.rfind("data:image/png;base64,", 0), 0u);
  EXPECT_EQ(ws->_story_sessions["story"]->raw_caption(), "Привет");
  EXPECT_EQ(el("cranklet-story-status").text, "6 / 2000");
  EXPECT_EQ(el("cranklet-story-line-o0").text, "1 · Вася · Привет");

  // Escape inside the section goes back to the level.
  fake.key("cranklet-story-text", "Escape");
  frame();
  EXPECT_EQ(ws->_workspace_page(), "");
  EXPECT_FALSE(el("cranklet-story").shown);
}

TEST_F(WebEditors, MarkupButtonsWrapTheSelectionAndKeepItSelected) {
  open_web();
  ASSERT_TRUE(tap("Сюжет уровня"));
  fake.click("cranklet-story-add-line");
  type("cranklet-story-text", "Жми сюда");
  // "сюда" selected: the page's own positions (bytes in this fake page).
  const std::string before = "Жми ";
  fake.elements["cranklet-story-text"].selection = {before.size(), before.size() + std::string("сюда").size()};
  fake.click("cranklet-story-markup-b");
  EXPECT_EQ(el("cranklet-story-text").value, "Жми [b]сюда[/b]");
  EXPECT_EQ(ws->_story_sessions["story"]->raw_caption(), "Жми [b]сюда[/b]");
  const auto sel = el("cranklet-story-text").selection;
  EXPECT_EQ(el("cranklet-story-text").value.substr(sel.start, sel.end - sel.start), "сюда");
  EXPECT_EQ(fake.focused, "cranklet-story-text") << "the focus goes back to the text";
  EXPECT_EQ(attr("cranklet-story-markup-b", "title"), "Оформить выделенный текст");
}

TEST_F(WebEditors, APastedLineWithPageMarkupAndScriptShowsLiterally) {
  open_web();
  ASSERT_TRUE(tap("Сюжет уровня"));
  fake.click("cranklet-story-add-line");
  const std::string pasted = "<img src=x onerror=alert(1)>[b]жир[/b] <script>alert(2)</script>[i]к[/i]";
  type("cranklet-story-text", pasted);
  // Only elements of our own making, and only b, i (and text spans) in the bubble.
  std::multiset<std::string> tags;
  tags_under("cranklet-story-preview", tags);
  for (const std::string& t : tags) EXPECT_TRUE(t == "span" || t == "b" || t == "i") << t;
  EXPECT_EQ(tags.count("b"), 1u);
  EXPECT_EQ(tags.count("i"), 1u);
  std::string shown;
  std::function<void(const std::string&)> collect = [&](const std::string& id) {
    shown += el(id).text;
    for (const std::string& c : fake.children(id)) collect(c);
  };
  collect("cranklet-story-preview");
  EXPECT_EQ(shown, "<img src=x onerror=alert(1)>жир <script>alert(2)</script>к") << "markup of the page stays text";
  EXPECT_EQ(el("cranklet-story-speakers").text, "Вася");
  // A label holds it as text too.
  EXPECT_NE(el("cranklet-story-line-o0").text.find("<img src=x"), std::string::npos);
  // Nothing but a PNG data URL reaches the frame.
  ws->_receive_story_frame("javascript:alert(3)");
  ws->_receive_story_frame("https://example.org/x.png");
  EXPECT_EQ(attr("cranklet-story-frame", "src").find("javascript"), std::string::npos);
  EXPECT_EQ(attr("cranklet-story-frame", "src").find("https:"), std::string::npos);
}

TEST_F(WebEditors, TypingLimitsTheFallbackNoteAndSavingTheLatestText) {
  open_web();
  ASSERT_TRUE(tap("Сюжет уровня"));
  fake.click("cranklet-story-add-line");
  // 4000 characters can be typed; a browser limit in UTF-16 units never cuts them.
  EXPECT_EQ(attr("cranklet-story-text", "maxlength"), "8000");
  // 4000 characters beyond the basic plane: 8000 units, all taken in.
  type("cranklet-story-text", repeat("😀", 4000));
  EXPECT_EQ(el("cranklet-story-status").text, "4000 / 2000");
  // More characters than that are cut to 4000, never inside a character.
  type("cranklet-story-text", repeat("ё", 4100));
  EXPECT_EQ(el("cranklet-story-text").value, repeat("ё", 4000));
  EXPECT_EQ(el("cranklet-story-status").text, "4000 / 2000");
  EXPECT_NE(ws->story_web_editor->save_current(), "") << "validation still refuses over 2000";

  type("cranklet-story-text", "Только по-русски");
  fake.elements["cranklet-story-new-language"].value = "en";
  fake.click("cranklet-story-add-language");
  EXPECT_EQ(el("cranklet-story-status").text, "0 / 2000 · показан текст на запасном языке");
  EXPECT_EQ(el("cranklet-story-text").value, "");
  choose("cranklet-story-language", "ru");
  EXPECT_EQ(el("cranklet-story-text").value, "Только по-русски");

  // The text box's latest value is stored before saving, without an input event.
  fake.elements["cranklet-story-text"].value = "Последняя правка";
  EXPECT_EQ(ws->story_web_editor->save_current(), "");
  const Json* story = json::find(ws->level().data, "story");
  ASSERT_TRUE(story);
  EXPECT_EQ((*story)["before_start"][0]["text"]["ru"], "Последняя правка");
}

TEST_F(WebEditors, TheMentorLinesSection) {
  open_web();
  ASSERT_TRUE(tap("Подсказки урока"));
  ASSERT_TRUE(fake.exists("cranklet-dialogue"));
  EXPECT_TRUE(el("cranklet-dialogue").shown);
  EXPECT_EQ(attr("cranklet-dialogue", "aria-labelledby"), "cranklet-dialogue-title");
  EXPECT_EQ(el("cranklet-dialogue-title").text, "Реплики наставницы");
  EXPECT_EQ(attr("cranklet-dialogue-step", "aria-label"), "Шаг");
  EXPECT_EQ(attr("cranklet-dialogue-language", "aria-label"), "Язык реплики");
  EXPECT_EQ(attr("cranklet-dialogue-text", "aria-label"), "Реплика");
  EXPECT_EQ(attr("cranklet-dialogue-new-language", "aria-label"), "Код нового языка");
  EXPECT_EQ(attr("cranklet-dialogue-status", "aria-live"), "polite");
  EXPECT_EQ(attr("cranklet-dialogue-picture", "alt"), "");
  const auto steps = option_values("cranklet-dialogue-step");
  ASSERT_GE(steps.size(), 28u);
  EXPECT_EQ(steps.front(), "title");
  EXPECT_EQ(steps[27], "success");
  EXPECT_EQ(el("cranklet-dialogue-step").value, "intro") << "the web page opens on the entry step";
  EXPECT_EQ(el("cranklet-dialogue-language").value, "ru");
  EXPECT_EQ(option_values("cranklet-dialogue-pose").front(), "");
  EXPECT_EQ(el("cranklet-dialogue-pose-o0").text, "Авто");
  EXPECT_EQ(el("cranklet-dialogue-preview").text, "Пустой шаг");
  const std::string mentor_picture = attr("cranklet-dialogue-picture", "src");
  EXPECT_EQ(mentor_picture.rfind("data:image/png;base64,", 0), 0u);

  // The cat's tap comment: her name and picture, no pose.
  choose("cranklet-dialogue-step", "hint_musya");
  EXPECT_NE(attr("cranklet-dialogue-pose", "disabled"), "<none>");
  EXPECT_EQ(el("cranklet-dialogue-speaker").text, "Муся");
  EXPECT_NE(attr("cranklet-dialogue-picture", "src"), mentor_picture);
  choose("cranklet-dialogue-step", "objective");
  EXPECT_EQ(attr("cranklet-dialogue-pose", "disabled"), "<none>");
  EXPECT_EQ(attr("cranklet-dialogue-picture", "src"), mentor_picture);
  EXPECT_EQ(ws->web_dialogue->pictures.encodings, 2) << "each picture encoded once";

  // Typing is held to 320 characters; line breaks are kept in the card.
  EXPECT_EQ(attr("cranklet-dialogue-text", "maxlength"), "640");
  type("cranklet-dialogue-text", repeat("ё", 330));
  EXPECT_EQ(text::length(el("cranklet-dialogue-text").value), 320u);
  EXPECT_EQ(el("cranklet-dialogue-status").text, "320 / 320");
  type("cranklet-dialogue-text", "Строка\nещё строка");
  EXPECT_EQ(el("cranklet-dialogue-preview").text, "Строка\nещё строка");

  // A listed code is chosen and the entry cleared; a bad one is refused.
  fake.elements["cranklet-dialogue-new-language"].value = "Fr";
  fake.click("cranklet-dialogue-add-language");
  EXPECT_EQ(el("cranklet-dialogue-status").text, "Введите код языка, например fr или pt-br.");
  fake.elements["cranklet-dialogue-new-language"].value = "en";
  fake.click("cranklet-dialogue-add-language");
  EXPECT_EQ(el("cranklet-dialogue-language").value, "en");
  EXPECT_EQ(el("cranklet-dialogue-new-language").value, "");

  // A title of 73 characters is refused with the message for 72; the page stays.
  choose("cranklet-dialogue-step", "title");
  choose("cranklet-dialogue-language", "ru");
  fake.elements["cranklet-dialogue-text"].value = repeat("я", 73);
  fake.click("cranklet-dialogue-save");
  EXPECT_EQ(el("cranklet-dialogue-status").text, "Название на каждом языке должно содержать до 72 символов.");
  EXPECT_EQ(ws->_workspace_page(), "dialogue");
  fake.elements["cranklet-dialogue-text"].value = "Горка";
  fake.click("cranklet-dialogue-save");
  EXPECT_EQ(ws->_workspace_page(), "") << "saved: back to the level";
  EXPECT_EQ(json::string_or(ws->level().data, "title", ""), "Горка");
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

// The desktop's story page: the workshop's frame renderer shows the preview
// live in the native editor, a new line's text in the game's own bubble.
struct NativeStoryFrame : ScreenFixture {};

TEST_F(NativeStoryFrame, TheStoryEditorShowsThePreviewsLivePicture) {
  open();
  use_story_preview(*ws, {});
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_TRUE(tap("Добавить реплику"));
  ws->_story_sessions["story"]->set_caption("Живой кадр");
  ws->_preview_story(*ws->_story_sessions["story"]);
  shot("story-page-live-frame");
  ui::Control* picture = find("Предпросмотр реплики в игре");
  ASSERT_TRUE(picture);
  const ui::Rect r = picture->global_rect();
  ASSERT_GT(r.w, 100);
  // The frame's cream bubble near the bottom of the picture, not the page.
  const gfx::Color at = canvas->pixel(int(r.x + r.w / 2), int(r.y + r.h * 0.88f));
  EXPECT_GT(at.r, 0.85f) << at.to_hex();
  EXPECT_GT(at.g, 0.8f) << at.to_hex();
}

}  // namespace
}  // namespace cranklet::testing
