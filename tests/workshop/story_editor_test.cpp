// The native story editor on its own, driven through the control tree:
// lines, casts, languages, markup, the save, and the two layouts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "editor_fixture.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"
#include "workshop/story_editor.hpp"

namespace cranklet::testing {
namespace {

// Drives a mounted story editor by the labels a player sees and compares the result with the
// StoryDraft behind it. open_on ties the parts together: it mounts the editor, builds the draft
// from a document and hands over a save callback that stores the story in received and returns
// answer. An empty answer accepts the save and the editor then emits saved; other text is a
// refusal shown on the status line. Tests therefore call open_on first, since editor and draft are
// null until then.
struct StoryEditorTest : EditorFixture {
  StoryEditor* editor = nullptr;
  std::shared_ptr<StoryDraft> draft;
  std::optional<Json> received;
  std::string answer;
  int saves = 0;
  int frames = 0;

  // Can be called again within a test: it mounts another editor and builds another draft, but
  // received, answer, saves and frames keep their values. The save callback reads answer when it
  // runs, so a test may set it after opening.
  void open_on(const Json& document, ui::Vec2 size = {1100, 900}, const EventTable& events = StoryData::EVENTS(),
               StoryEditor::LivePicture live = {}) {
    editor = mount<StoryEditor>(size);
    draft = std::make_shared<StoryDraft>(document, events);
    editor->saved.connect([this] { ++saves; });
    editor->preview_requested.connect([this](StoryDraft& asked) {
      EXPECT_EQ(&asked, draft.get());
      ++frames;
    });
    editor->edit(draft, [this](const Json& story) {
      received = story;
      return answer;
    }, std::move(live));
    frame();
  }
  std::string status() const { return editor->status->text(); }
  // A missing button also gives false, so EXPECT_FALSE(enabled(...)) passes for both a disabled
  // button and an absent one.
  bool enabled(const std::string& name) {
    ui::Button* b = button(name);
    return b && !b->disabled();
  }
  // Selects the last `count` code points of the text box with Shift+Left.
  void select_back(int count) {
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(tap("Текст реплики"));
    // Ctrl+End puts the caret after the last character wherever the tap left it, so the Shift+Left
    // steps count back from the end of the text.
    key(ui::Key::end, ui::mods::ctrl);
    for (int i = 0; i < count; ++i) key(ui::Key::left, ui::mods::shift);
  }
};

TEST_F(StoryEditorTest, AnEmptyEventOffersOnlyANewLine) {
  open_on(Json::object());
  ASSERT_EQ(list("Событие")->item_count(), 2);
  EXPECT_EQ(list("Событие")->item(0).text, "При входе в уровень");
  EXPECT_EQ(list("Событие")->item(1).text, "После прохождения");
  ASSERT_EQ(list("Фон диалога")->item_count(), 4);
  EXPECT_EQ(list("Фон диалога")->item(0).text, "Текущий экран");
  EXPECT_EQ(list("Фон диалога")->item(3).text, "Чертёжный стол");
  EXPECT_EQ(list("Фон диалога")->selected(), 0);
  // An event without lines still has a row in the list, a placeholder, which is why the list must
  // be disabled as well.
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
  EXPECT_TRUE(list("Реплика в диалоге")->disabled());
  EXPECT_EQ(status(), "Добавьте реплику к выбранному событию.");
  EXPECT_TRUE(enabled("Добавить реплику"));
  for (const char* off : {"Выше", "Ниже", "Удалить реплику"}) EXPECT_FALSE(enabled(off)) << off;
  // The line's fields show only with a line.
  for (const char* hidden : {"Участник реплики", "Говорящий", "Текст реплики", "Жирный", "Добавить язык"})
    EXPECT_EQ(find(hidden), nullptr) << hidden;
  EXPECT_GT(frames, 0);
  EXPECT_NE(find("Предпросмотр реплики в игре"), nullptr);
  EXPECT_EQ(find("Предпросмотр"), nullptr);  // the switch row is for narrow panels
}

TEST_F(StoryEditorTest, ALineWithACastAndMarkupTypedAndSaved) {
  open_on(Json::object());
  ASSERT_TRUE(tap("Добавить реплику"));
  EXPECT_TRUE(editor->text->has_focus());
  tree->feed(ui::InputEvent::text_input("Привет, мир"));
  frame();
  // The counter works in characters, not bytes: "Привет, мир" has 11 code points but takes 20
  // bytes in UTF-8.
  EXPECT_EQ(status(), "11 / 2000");
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "1 · Вася · Привет, мир");
  select_back(3);
  ASSERT_TRUE(tap("Жирный"));
  EXPECT_EQ(editor->text->text(), "Привет, [b]мир[/b]");
  // The selection stays on the word and leaves out the new tags, so another markup button would
  // wrap the same three letters.
  EXPECT_EQ(editor->text->buffer().selected_utf8(), "мир");
  EXPECT_TRUE(editor->text->has_focus());
  // Markup does not count in the label.
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "1 · Вася · Привет, мир");

  // The cast grows mentor (left), then the cat (right).
  EXPECT_TRUE(list("Участник реплики")->disabled());
  EXPECT_FALSE(enabled("Удалить участника"));
  ASSERT_TRUE(tap("Добавить участника"));
  ASSERT_EQ(list("Участник реплики")->item_count(), 2);
  EXPECT_EQ(list("Участник реплики")->item(1).text, "2 · Муся");
  // Adding a participant also selects it, so the emotion and speaker chosen below go to the second
  // participant and leave the first as it was.
  EXPECT_EQ(list("Участник реплики")->selected(), 1);
  EXPECT_EQ(list("Сторона")->selected(), 1);
  // The mentor is held by the other participant.
  EXPECT_TRUE(list("Говорящий")->item(0).disabled);
  EXPECT_FALSE(list("Говорящий")->item(1).disabled);
  // The new participant is last of two, so it can move earlier but not later.
  EXPECT_FALSE(enabled("Позже"));
  EXPECT_TRUE(enabled("Ранее"));
  choose("Эмоция", "Радуется");
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "1 · Вася, Муся · Привет, мир");
  choose("Говорящий", "Игрок");
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "1 · Вася, Игрок · Привет, мир");

  ASSERT_TRUE(tap("Сохранить сюжет"));
  ASSERT_TRUE(received);
  // Two participants are stored as a "participants" array, with speaker, side and emotion inside
  // each entry. The first keeps its neutral emotion, which shows that the choices above touched
  // the second entry alone.
  const Json expected = Json::parse(R"({"before_start": [{"participants": [
      {"speaker": "mentor", "side": "left", "emotion": "neutral"},
      {"speaker": "player", "side": "right", "emotion": "happy"}],
      "text": {"ru": "Привет, [b]мир[/b]"}}]})");
  EXPECT_EQ(*received, expected) << received->dump();
  EXPECT_EQ(saves, 1);
}

TEST_F(StoryEditorTest, MarkupButtonsCountCodePointsAndNeverSplitACharacter) {
  open_on(Json::parse(R"({"story": {"before_start": [{"speaker": "mentor", "side": "left", "emotion": "neutral",
      "text": {"ru": "Ёжик 🦔 ест"}}]}})"));
  struct Case {
    const char* button;
    // Half-open range: 5 to 6 covers the hedgehog, one code point that takes four bytes. Equal
    // ends mean a caret without a selection. The text has ten code points, so 11 lies past its
    // end, and the tag pair is still expected right after the last letter.
    int from, to;  // code points
    const char* result;
  };
  const Case cases[] = {
      {"Курсив", 5, 6, "Ёжик [i]🦔[/i] ест"},
      {"Зачёркнутый", 0, 1, "[s]Ё[/s]жик 🦔 ест"},
      {"Подчёркнутый", 11, 11, "Ёжик 🦔 ест[u][/u]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Box and draft are both reset, so no case starts with the tags the previous one inserted.
    editor->text->set_text("Ёжик 🦔 ест");
    draft->set_caption("Ёжик 🦔 ест");
    editor->text->buffer().select(std::size_t(c.from), std::size_t(c.to));
    ASSERT_TRUE(tap(c.button));
    EXPECT_EQ(editor->text->text(), c.result);
    EXPECT_EQ(draft->raw_caption(), c.result);
    EXPECT_TRUE(text::valid_utf8(draft->raw_caption()));
  }
  // An empty pair leaves the caret inside it, ready for typing.
  tree->feed(ui::InputEvent::text_input("тс"));
  frame();
  EXPECT_EQ(draft->raw_caption(), "Ёжик 🦔 ест[u]тс[/u]");
}

TEST_F(StoryEditorTest, LinesAreCappedMovedAndRemoved) {
  open_on(Json::object());
  // Adding a line moves the focus to its text box, so the typed text lands in the new line without
  // a tap. The loop stops exactly at the limit of 32.
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(tap("Добавить реплику"));
    tree->feed(ui::InputEvent::text_input("Реплика " + std::to_string(i + 1)));
    frame();
  }
  EXPECT_FALSE(enabled("Добавить реплику"));
  EXPECT_EQ(list("Реплика в диалоге")->item_count(), 32);
  EXPECT_FALSE(enabled("Ниже"));
  ASSERT_TRUE(tap("Выше"));
  EXPECT_EQ(draft->index, 30);
  // The number in a label is the position, not part of the line: after the move, the line typed as
  // 32 stands at index 30 and is labelled 31.
  EXPECT_EQ(list("Реплика в диалоге")->item(30).text, "31 · Вася · Реплика 32");
  EXPECT_EQ(list("Реплика в диалоге")->selected(), 30);
  choose("Реплика в диалоге", "32 · Вася · Реплика 31");
  ASSERT_TRUE(tap("Удалить реплику"));
  // The new last line is selected.
  EXPECT_EQ(draft->index, 30);
  EXPECT_EQ(editor->text->text(), "Реплика 32");
  EXPECT_TRUE(enabled("Добавить реплику"));

  open_on(Json::parse(R"({"story": {"after_clear": [{"speaker": "murka", "side": "right", "emotion": "neutral",
      "text": {"ru": "Мяу"}}]}})"));
  // The document fills just the second event, and the editor opens on the first, so the event has
  // to be chosen before its line shows.
  choose("Событие", "После прохождения");
  EXPECT_EQ(editor->text->text(), "Мяу");
  ASSERT_TRUE(tap("Удалить реплику"));
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
  EXPECT_EQ(find("Текст реплики"), nullptr);
}

TEST_F(StoryEditorTest, LanguagesAddedAndRefusedOnTheStatusLine) {
  open_on(Json::parse(R"({"story": {"before_start": [{"speaker": "mentor", "side": "left", "emotion": "neutral",
      "text": {"ru": "Привет"}}]}})"));
  // The capital letter is what gets refused: the same code in lower case passes below. The refused
  // text stays in the box for correction.
  type_into("Код языка, например fr", "Fr");
  ASSERT_TRUE(tap("Добавить язык"));
  EXPECT_EQ(status(), "Введите код языка, например fr или pt-br.");
  EXPECT_EQ(editor->new_language->text(), "Fr");
  // type_into adds to what the box holds, so the refused code has to be cleared first.
  editor->new_language->set_text("");
  type_into("Код языка, например fr", "fr");
  // Enter in the code box does the same work as the add button.
  key(ui::Key::enter);
  EXPECT_EQ(draft->locale, "fr");
  EXPECT_EQ(editor->new_language->text(), "");
  EXPECT_EQ(list("Язык реплики")->item(list("Язык реплики")->selected()).text, "fr");
  EXPECT_TRUE(editor->text->has_focus());
  EXPECT_EQ(editor->text->text(), "");
  tree->feed(ui::InputEvent::text_input("Salut"));
  frame();
  choose("Язык реплики", "ru");
  EXPECT_EQ(editor->text->text(), "Привет");
  // The text typed in French stayed under its own key while the Russian one was shown, so
  // switching languages loses neither.
  EXPECT_EQ(draft->line()["text"]["fr"], "Salut");
}

TEST_F(StoryEditorTest, RefusedSavesKeepThePage) {
  open_on(Json::object());
  ASSERT_TRUE(tap("Добавить реплику"));
  // A line without text in any language does not validate.
  ASSERT_TRUE(tap("Сохранить сюжет"));
  // Validation comes before the save callback: an invalid story never reaches it, and received
  // stays empty.
  EXPECT_FALSE(received);
  EXPECT_FALSE(status().empty());
  EXPECT_NE(status(), "0 / 2000");
  type_into("Текст реплики", "Готово");
  answer = "Не удалось сохранить черновик сюжета игры.";
  ASSERT_TRUE(tap("Сохранить сюжет"));
  // This time the callback ran and refused. The editor shows its answer word for word and does not
  // emit saved.
  ASSERT_TRUE(received);
  EXPECT_EQ(status(), answer);
  EXPECT_EQ(saves, 0);
  editor->show_notice("Заметка");
  EXPECT_EQ(status(), "Заметка");
}

TEST_F(StoryEditorTest, PictureSizeAndTheCompactSwitch) {
  struct Case {
    ui::Vec2 panel;
    bool compact;
    float width;
  };
  // The picture is twice as tall as wide, so 350 fills a panel 700 high. At 900 the width stops at
  // 390, and at 500 it does not go below 320. In the compact layout a panel 300 wide gives 285, 15
  // less; the same step from 10 would be negative, and the result is 1.
  const Case cases[] = {
      {{1100, 900}, false, 390}, {{1100, 700}, false, 350}, {{1100, 500}, false, 320},
      {{700, 900}, true, 390},   {{700, 700}, true, 330.5f}, {{300, 900}, true, 285},
      {{10, 900}, true, 1},      {{770, 700}, false, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.panel.x) + " x " + ::testing::PrintToString(c.panel.y));
    EXPECT_FLOAT_EQ(StoryEditor::picture_width(c.panel, c.compact), c.width);
  }

  // A window 740 wide leaves the editor 740 - 2 * 14 = 712, which is compact. The 1100 used
  // further down leaves 1072, which is not.
  open_on(Json::object(), {740, 900});
  // The tree's backdrop keeps a margin of 14 on every side.
  EXPECT_TRUE(editor->compact());
  EXPECT_NE(find("Предпросмотр"), nullptr);
  EXPECT_EQ(find("Предпросмотр реплики в игре"), nullptr);
  EXPECT_NE(button("Добавить реплику"), nullptr);
  ASSERT_TRUE(tap("Предпросмотр"));
  EXPECT_EQ(button("Добавить реплику"), nullptr);
  ui::Control* shown = find("Предпросмотр реплики в игре");
  ASSERT_NE(shown, nullptr);
  // Measured from the editor's own size, because the margins make the window larger than the
  // panel.
  const float w = StoryEditor::picture_width(editor->size(), true);
  EXPECT_FLOAT_EQ(shown->size().x, w);
  EXPECT_FLOAT_EQ(shown->size().y, 2 * w);
  ASSERT_TRUE(tap("Реплики"));
  EXPECT_NE(button("Добавить реплику"), nullptr);
  // Widening the window shows both columns again.
  resize({1100, 900});
  EXPECT_FALSE(editor->compact());
  EXPECT_NE(find("Предпросмотр реплики в игре"), nullptr);
  EXPECT_EQ(find("Предпросмотр"), nullptr);
}

TEST_F(StoryEditorTest, Pictures) {
  const Json document = Json::parse(R"({"story": {"before_start": [
      {"speaker": "mentor", "side": "left", "emotion": "explain", "text": {"ru": "Сегодня чиним [b]рампу[/b] во дворе."}},
      {"participants": [{"speaker": "mentor", "side": "left", "emotion": "happy"},
                        {"speaker": "murka", "side": "right", "emotion": "neutral"}],
       "text": {"ru": "{murka} уже проверила каждую доску, [i]честно[/i]!", "en": "{murka} has checked every plank!"}}],
      "backgrounds": {"before_start": "yard"}}})");
  // A stand-in for the renderer's frame: a picture of the garage.
  int draws = 0;
  // Counts its calls, so the test can tell that the editor asked for the live picture.
  auto live = [&draws](gfx::Canvas& canvas) {
    ++draws;
    return canvas.load_picture("art/garage.png");
  };
  open_on(document, {1280, 900}, StoryData::EVENTS(), live);
  // The label shows the name Муся in place of {murka}, and the caption part ends after 32 code
  // points, before the markup.
  choose("Реплика в диалоге", "2 · Вася, Муся · Муся уже проверила каждую доску,");
  shot("story_editor_wide");
  EXPECT_GT(draws, 0);
  const ui::Rect frame_box = find("Предпросмотр реплики в игре")->global_rect();
  // The centre of the preview must differ from the bare stage colour, which shows that the picture
  // was painted there. The shot above has to come first, as it draws the frame being sampled.
  EXPECT_NE(canvas->pixel(int(frame_box.x + frame_box.w / 2), int(frame_box.y + frame_box.h / 2)),
            Workshop::STAGE_SURFACE);
  open_on(document, {560, 900});
  shot("story_editor_compact");
  ASSERT_TRUE(tap("Предпросмотр"));
  shot("story_editor_compact_preview");
}

}  // namespace
}  // namespace cranklet::testing
