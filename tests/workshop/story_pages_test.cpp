// The mentor-lines and story pages of the workshop, played through the
// control tree: opened from the level screen, edited with taps and typing,
// saved into the draft and undone, exchanged as text.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor_fixture.hpp"
#include "model/story_data.hpp"
#include "platform/files.hpp"
#include "workshop/dialogue_editor.hpp"
#include "workshop/story_code.hpp"
#include "workshop/story_draft.hpp"
#include "workshop/story_editor.hpp"
#include "workshop/story_preview.hpp"

namespace cranklet::testing {
namespace {

// Plays the workshop's story and mentor-line pages the way an author would, by tapping labels and
// typing. A test opens a page from the level screen, edits there, saves or leaves, and then checks
// the level's data, the draft file on disk and what the page shows when it is opened again. page()
// names the open page and is empty on the level screen, so it also tells whether a save closed the
// page. Text leaves and enters through the exchange page, which returns to the page or screen it
// was opened from.
struct StoryPages : EditorFixture {
  std::string page() const { return ws->_workspace_page(); }
  // Reads the file anew on each call, so a check sees what is on disk at that moment, not a copy
  // in memory.
  std::string draft_text() const { return files::read(dir.file("garage-draft-v1.json")).data; }
  // Dereferences the editor without a check, so a story page must have been opened before the
  // call.
  StoryEditor& story() { return *ws->story_editor.get(); }
  // Selects the last `count` code points of the focused text box.
  void select_back(int count) {
    // Does not tap the text box itself: the keys go to whatever has the focus, so the box must
    // already have it.
    key(ui::Key::end, ui::mods::ctrl);
    for (int i = 0; i < count; ++i) key(ui::Key::left, ui::mods::shift);
  }
};

TEST_F(StoryPages, TheLevelStoryIsWrittenSavedUndoneAndReopened) {
  open();
  ASSERT_TRUE(tap("Сюжет уровня"));
  EXPECT_EQ(page(), "story");
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
  ASSERT_TRUE(tap("Добавить реплику"));
  tree->feed(ui::InputEvent::text_input("Привет из гаража"));
  frame();
  // Six code points are the word "гаража", which the bold button then wraps.
  select_back(6);
  ASSERT_TRUE(tap("Жирный"));
  ASSERT_TRUE(tap("Добавить участника"));
  // The emotion goes to the participant just added, because adding one selects it; the check of
  // participants[1] below relies on that.
  choose("Эмоция", "Ирония");
  ASSERT_TRUE(tap("Добавить реплику"));
  tree->feed(ui::InputEvent::text_input("Мяу?"));
  frame();
  choose("Говорящий", "Муся");
  // Going back to the first line before saving sets the place that the reopened page must show.
  choose("Реплика в диалоге", "1 · Вася, Муся · Привет из гаража");
  ASSERT_TRUE(tap("Сохранить сюжет"));

  // The page closed and the draft holds the story, in its file too.
  EXPECT_EQ(page(), "");
  // A reference into the level's data, so it has to be read before the undo further down changes
  // that data.
  const Json& saved = ws->level().data["story"]["before_start"];
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["text"]["ru"], "Привет из [b]гаража[/b]");
  // The cat's name and right side come from adding the participant, and the irony from the choice
  // made after it.
  EXPECT_EQ(saved[0]["participants"][1], StoryData::new_participant("murka", "right", "irony"));
  // With a single participant the speaker sits on the line itself; there is no "participants"
  // array to look in.
  EXPECT_EQ(saved[1]["speaker"], "murka");
  EXPECT_EQ(ws->status_text, "Сюжет сохранён в черновике и входит в код уровня.");
  EXPECT_NE(draft_text().find("Привет из [b]гаража[/b]"), std::string::npos);

  // Reopening shows the same draft where it was left.
  ASSERT_TRUE(tap("Сюжет уровня"));
  EXPECT_EQ(list("Реплика в диалоге")->selected(), 0);
  EXPECT_EQ(story().text->text(), "Привет из [b]гаража[/b]");
  EXPECT_EQ(list("Участник реплики")->selected(), 0);
  ASSERT_TRUE(tap("‹ К уровню"));

  // An undo that changes the story gives a fresh draft.
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_FALSE(ws->level().data.contains("story"));
  // The undo rewrites the draft file too, so the story is gone from disk as well as from memory.
  EXPECT_EQ(draft_text().find("гаража"), std::string::npos);
  ASSERT_TRUE(tap("Сюжет уровня"));
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
}

TEST_F(StoryPages, AnUnsavedStoryDraftSurvivesLeavingThePage) {
  open();
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_TRUE(tap("Добавить реплику"));
  tree->feed(ui::InputEvent::text_input("Не сохранено"));
  frame();
  ASSERT_TRUE(tap("‹ К уровню"));
  EXPECT_FALSE(ws->level().data.contains("story"));
  // Visits another page in between, so the draft has to outlive more than a plain close and
  // reopen.
  ASSERT_TRUE(tap("Подсказки урока"));
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Сюжет уровня"));
  EXPECT_EQ(story().text->text(), "Не сохранено");
  // A new level drops it.
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Новый уровень"));
  ASSERT_TRUE(tap("Сюжет уровня"));
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
}

TEST_F(StoryPages, MentorLinesInTwoLanguagesWithAPoseSavedAndUndone) {
  open();
  ASSERT_TRUE(tap("Подсказки урока"));
  EXPECT_EQ(page(), "dialogue");
  EXPECT_EQ(ws->_workspace_title->text(), "Реплики наставницы");
  type_into("Введите реплику", "Поставь рампу");
  choose("Язык реплики", "en");
  type_into("Введите реплику", "Place the ramp");
  // The pose belongs to the step and not to a language: it is chosen while English is shown and
  // stored once, under "objective".
  choose("Поза Васи", "Объясняет");
  // Changing the step keeps the language, so the title typed next is stored as the English one in
  // spite of its Cyrillic letters.
  choose("Шаг", "Название уровня");
  type_into("Введите реплику", "Рампа");
  shot("dialogue_page");
  ASSERT_TRUE(tap("Сохранить реплики"));
  EXPECT_EQ(page(), "");
  const Json& dialogue = ws->level().data["dialogue"];
  EXPECT_EQ(dialogue["steps"]["objective"]["ru"], "Поставь рампу");
  EXPECT_EQ(dialogue["steps"]["objective"]["en"], "Place the ramp");
  EXPECT_EQ(dialogue["emotions"]["objective"], "explain");
  EXPECT_EQ(dialogue["steps"]["title"]["en"], "Рампа");
  EXPECT_EQ(ws->status_text, "Реплики сохранены в черновике и входят в код уровня.");
  EXPECT_NE(draft_text().find("Place the ramp"), std::string::npos);

  // The page opens on the level's saved lines, not on edits left unsaved.
  ASSERT_TRUE(tap("Подсказки урока"));
  EXPECT_EQ(ws->dialogue_editor->text->text(), "Поставь рампу");
  // Added to the end of the saved line and then left unsaved. Unlike a story draft, this edit must
  // be gone when the page opens again.
  type_into("Введите реплику", " ещё раз");
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Подсказки урока"));
  EXPECT_EQ(ws->dialogue_editor->text->text(), "Поставь рампу");
  ASSERT_TRUE(tap("‹ К уровню"));

  // A copy, not a reference, so it still holds the old lines after the undo. A level without lines
  // gives null here instead of an error.
  const Json before = ws->level().data.value("dialogue", Json());
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_NE(ws->level().data.value("dialogue", Json()), before);
  EXPECT_EQ(draft_text().find("Place the ramp"), std::string::npos);
}

TEST_F(StoryPages, StoryCodesGoOutAndComeBackThroughTheExchangePage) {
  open();
  ASSERT_TRUE(tap("Сюжет уровня"));
  // An event without text does not export: the editor says why.
  ASSERT_TRUE(tap("Добавить реплику"));
  ASSERT_TRUE(tap("Код сюжета"));
  // A refused export does not leave the story page, so the author can mend the line at once.
  EXPECT_EQ(page(), "story");
  const ValidationResult refused = ws->_story_sessions["story"]->validated();
  ASSERT_FALSE(refused.ok);
  EXPECT_EQ(story().status->text(), refused.error);
  type_into("Текст реплики", "Вперёд");
  ASSERT_TRUE(tap("Код сюжета"));
  EXPECT_EQ(page(), "exchange");
  EXPECT_EQ(ws->_workspace_title->text(), "Код сюжета");
  EXPECT_EQ(ws->_workspace_back->text(), "‹ К сюжету");
  const std::string code = ws->exchange_text->text();
  // The exported text is made from the validated story, the same value that a save would hand
  // over.
  EXPECT_EQ(code, StoryCode::text(ws->_story_sessions["story"]->validated().value));
  ASSERT_TRUE(tap("‹ К сюжету"));
  EXPECT_EQ(page(), "story");

  ASSERT_TRUE(tap("Импорт сюжета"));
  EXPECT_EQ(ws->_workspace_title->text(), "Импорт сюжета");
  type_into("Текст обмена", "{\"after_clear\": [{\"speaker\": \"murka\", \"side\": \"right\", \"emotion\": "
                            "\"happy\", \"text\": {\"ru\": \"Ура!\"}}]}");
  ASSERT_TRUE(tap("Загрузить"));
  // Back on the story page, already bound to the imported draft; nothing is
  // stored until it is saved.
  EXPECT_EQ(page(), "story");
  // The import holds just after_clear, while the page still shows the first event, so the list is
  // empty until the event is changed.
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
  choose("Событие", "После прохождения");
  EXPECT_EQ(story().text->text(), "Ура!");
  // Loading replaced the page's draft alone; the level gets the story from the save below.
  EXPECT_FALSE(ws->level().data.contains("story"));
  ASSERT_TRUE(tap("Сохранить сюжет"));
  EXPECT_EQ(ws->level().data["story"]["after_clear"][0]["text"]["ru"], "Ура!");
}

TEST_F(StoryPages, TheEntryStoryIsImportedAndExported) {
  open();
  ASSERT_TRUE(tap("Загрузить сюжет игры"));
  EXPECT_EQ(page(), "exchange");
  EXPECT_EQ(ws->_workspace_title->text(), "Загрузить сюжет игры");
  // JSON cut off after the opening bracket. The exchange page must stay open with the reason, and
  // no file may appear.
  type_into("Текст обмена", "{\"first_launch\": [");
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_EQ(page(), "exchange");
  EXPECT_EQ(ws->exchange_error->text().rfind("JSON, строка 1: ", 0), 0u) << ws->exchange_error->text();
  EXPECT_FALSE(files::exists(dir.file("entry-story.json")));

  // type_into adds to the box, so without this the good story would follow the broken text and
  // fail to parse.
  ws->exchange_text->set_text("");
  type_into("Текст обмена", "{\"first_launch\": [{\"speaker\": \"mentor\", \"side\": \"left\", \"emotion\": "
                            "\"happy\", \"text\": {\"ru\": \"Добро пожаловать в гараж!\"}}]}");
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_EQ(page(), "");
  EXPECT_EQ(ws->status_text, "Сюжет игры сохранён в черновике.");
  const std::string file = files::read(dir.file("entry-story.json")).data;
  EXPECT_EQ(file, StoryCode::text(ws->entry_story));

  ASSERT_TRUE(tap("Выгрузить сюжет игры"));
  EXPECT_EQ(ws->_workspace_title->text(), "entry-story.json");
  // The export matches the file character for character, so it can be loaded again unchanged.
  EXPECT_EQ(ws->exchange_text->text(), file);
  ASSERT_TRUE(tap("‹ К уровню"));

  ASSERT_TRUE(tap("Сюжет игры"));
  EXPECT_EQ(page(), "entry_story");
  ASSERT_EQ(list("Событие")->item_count(), 40);
  EXPECT_EQ(list("Событие")->item(0).text, "Первый запуск игры");
  EXPECT_EQ(story().text->text(), "Добро пожаловать в гараж!");
  // A save from the page writes the file again.
  type_into("Текст реплики", " Мяу.");
  ASSERT_TRUE(tap("Сохранить сюжет"));
  EXPECT_EQ(page(), "");
  EXPECT_NE(files::read(dir.file("entry-story.json")).data.find("Добро пожаловать в гараж! Мяу."), std::string::npos);
}

TEST_F(StoryPages, ABrokenEntryStoryOpensEmptyAndIsSetAside) {
  // This parses as JSON but has a number where the list of lines belongs, so being set aside is
  // not limited to files that fail to parse.
  ASSERT_TRUE(files::write_atomic(dir.file("entry-story.json"), "{\"first_launch\": 5}"));
  open();
  EXPECT_NE(ws->status->text().find("«entry-story.json.bad»"), std::string::npos) << ws->status->text();
  EXPECT_TRUE(files::exists(dir.file("entry-story.json.bad")));
  // Makes sure the packaged story can be read, so the empty page below is not caused by a missing
  // package: a broken file does not fall back to it.
  ASSERT_TRUE(StoryData::read_entries().ok);
  ASSERT_TRUE(tap("Сюжет игры"));
  EXPECT_EQ(list("Реплика в диалоге")->item(0).text, "Нет реплик");
  EXPECT_TRUE(ws->entry_story.empty());
}

TEST_F(StoryPages, TheFrameRendererIsMadeOnceAndToldEveryChange) {
  open();
  int made = 0, drawn = 0;
  std::vector<std::pair<std::string, int>> contexts;
  std::vector<std::string> presented;
  // Has to be set before a story page is opened, because opening one is what asks for the
  // renderer.
  ws->make_story_preview = [&](Workshop&) {
    ++made;
    Workshop::StoryPreviewSeam seam;
    seam.set_context = [&](const LevelDocument& level, int number) {
      contexts.emplace_back(json::string_or(level.data, "title", ""), number);
    };
    seam.present = [&](const StoryDraft& draft) { presented.push_back(draft.raw_caption()); };
    seam.picture = [&](gfx::Canvas&) {
      ++drawn;
      // An empty picture is enough here, since the test counts requests and does not look at
      // pixels.
      return gfx::Picture();
    };
    return seam;
  };
  ws->_source_lesson = 7;
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_EQ(contexts.size(), 1u);
  // The renderer gets the level's title and its journey number, the 7 set above.
  EXPECT_EQ(contexts[0], std::make_pair(ws->_title_for("ru"), 7));
  ASSERT_TRUE(tap("Добавить реплику"));
  tree->feed(ui::InputEvent::text_input("Ой"));
  frame();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back(), "Ой");
  shot("story_page_with_renderer");
  // The picture is requested while drawing, so this check has to follow the shot.
  EXPECT_GT(drawn, 0);
  ASSERT_TRUE(tap("Сюжет игры"));
  ASSERT_EQ(contexts.size(), 2u);
  // The entry story belongs to no level, so the title is empty and the number is 0.
  EXPECT_EQ(contexts[1], std::make_pair(std::string(), 0));
  // Two pages were opened, yet the factory ran once: both share one renderer and tell it about the
  // new context.
  EXPECT_EQ(made, 1);
}

TEST_F(StoryPages, PicturesOfThePages) {
  open({1280, 900});
  // The program's own frame renderer beside the form.
  use_story_preview(*ws, {});
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_TRUE(tap("Добавить реплику"));
  tree->feed(ui::InputEvent::text_input("{murka}, смотри: рампа стоит!"));
  frame();
  ASSERT_TRUE(tap("Добавить участника"));
  shot("story_page_wide");
  // At 700 wide the form and the preview no longer stand side by side, so the preview has to be
  // reached by its switch.
  resize({700, 900});
  shot("story_page_compact");
  ASSERT_TRUE(tap("Предпросмотр"));
  shot("story_page_compact_preview");
}

}  // namespace
}  // namespace cranklet::testing
