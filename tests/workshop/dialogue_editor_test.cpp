// The native mentor-lines editor on its own, driven through the control
// tree: steps, languages, poses, the preview card and the save.
#include <gtest/gtest.h>

#include <optional>

#include "editor_fixture.hpp"
#include "model/level_dialogue.hpp"
#include "model/mentor_portraits.hpp"
#include "platform/text.hpp"
#include "workshop/dialogue_editor.hpp"

namespace cranklet::testing {
namespace {

// Mounts an editor with a save callback that records the dialogue it is handed and replies with
// answer. An empty answer accepts the save, and any other text refuses it and ends up on the
// status line. Because saves counts the saved signal separately from received, a test can tell a
// dialogue that was handed over from one that was accepted.
struct DialogueEditorTest : EditorFixture {
  DialogueEditor* editor = nullptr;
  std::optional<Json> received;
  std::string answer;
  int saves = 0;

  void open_on(const Json& dialogue, ui::Vec2 size = {1100, 900}) {
    editor = mount<DialogueEditor>(size);
    editor->edit(dialogue, [this](const Json& cleaned) {
      received = cleaned;
      return answer;
    });
    editor->saved.connect([this] { ++saves; });
    frame();
  }
  std::string status() const { return editor->status->text(); }
};

TEST_F(DialogueEditorTest, OpensOnTheTaskWithTheStandardStepsAndAnEmptyCard) {
  open_on(Json::object());
  ui::OptionList* steps = list("Шаг");
  ASSERT_NE(steps, nullptr);
  ASSERT_EQ(steps->item_count(), 28);
  EXPECT_EQ(steps->item(0).text, "Название уровня");
  EXPECT_EQ(steps->item(27).text, "Уровень пройден");
  // Row 0 is the level title, but editing starts on row 1, the objective step.
  EXPECT_EQ(steps->selected(), 1);
  EXPECT_EQ(editor->step, "objective");
  ASSERT_EQ(list("Язык реплики")->item_count(), 2);
  EXPECT_EQ(list("Язык реплики")->item(0).text, "ru");
  EXPECT_EQ(list("Язык реплики")->item(1).text, "en");
  EXPECT_EQ(editor->speaker->text(), "Вася");
  EXPECT_EQ(editor->preview->text(), "Пустой шаг");
  EXPECT_EQ(status(), "0 / 320");
  EXPECT_EQ(editor->info->text(), "Основной язык — ru · ключ шага — objective");
  EXPECT_EQ(list("Поза Васи")->item(0).text, "Авто");
  EXPECT_EQ(list("Поза Васи")->item_count(), 15);
  EXPECT_EQ(list("Поза Васи")->tooltip, "Для всех языков");
  // Other tests find these controls by the same texts to type into or tap them, so rewording one
  // breaks those tests as well.
  for (const char* name : {"Сделать основным", "Добавить", "Сохранить реплики", "Код нового языка, например fr",
                           "Введите реплику"})
    EXPECT_NE(find(name), nullptr) << name;

  // A custom step follows the standard ones under its bare key.
  open_on(Json::parse(R"({"default_language": "ru", "steps": {"_garage_door": {"ru": "Дверь"}}})"));
  // The 28 standard steps keep rows 0 to 27, so the custom step gets row 28.
  ASSERT_EQ(list("Шаг")->item_count(), 29);
  EXPECT_EQ(list("Шаг")->item(28).text, "_garage_door");
}

TEST_F(DialogueEditorTest, TwoLanguagesAndAPoseTypedAndSaved) {
  open_on(DialogueData::empty());
  type_into("Введите реплику", "Собери машину, {murka} ждёт!");
  // The {murka} marker is replaced in the preview only. The text field and the saved dialogue keep
  // it as typed, which lets each language put in its own name.
  EXPECT_EQ(editor->preview->text(), "Собери машину, Муся ждёт!");
  // The counter measures the raw text in characters, marker included: 28, where the preview with
  // the name filled in has 25.
  EXPECT_EQ(status(), "28 / 320");
  choose("Язык реплики", "en");
  EXPECT_EQ(editor->text->text(), "");
  // The English card falls back to the Russian line until it has its own,
  // with the names in English.
  EXPECT_EQ(editor->preview->text(), "Собери машину, Tilly ждёт!");
  EXPECT_EQ(editor->speaker->text(), "Vicky");
  type_into("Введите реплику", "Build the machine!");
  choose("Поза Васи", "Радуется");
  EXPECT_EQ(editor->portrait->source.path, MentorPortraits::texture("happy"));
  choose("Язык реплики", "ru");
  EXPECT_EQ(editor->text->text(), "Собери машину, {murka} ждёт!");
  // The pose was chosen while English was shown, and row 5 is still selected in Russian, because a
  // pose belongs to the step and not to a language.
  EXPECT_EQ(list("Поза Васи")->selected(), 5);

  ASSERT_TRUE(tap("Сохранить реплики"));
  ASSERT_TRUE(received);
  // One save hands over both languages. Poses travel beside the steps under "emotions", keyed by
  // step.
  EXPECT_EQ((*received)["steps"]["objective"]["ru"], "Собери машину, {murka} ждёт!");
  EXPECT_EQ((*received)["steps"]["objective"]["en"], "Build the machine!");
  EXPECT_EQ((*received)["emotions"]["objective"], "happy");
  EXPECT_EQ(saves, 1);
}

TEST_F(DialogueEditorTest, LanguageCodesAddedSelectedOrRefused) {
  open_on(DialogueData::empty());
  // The refused codes show a capital letter, an underscore as separator and a single letter.
  for (const char* bad : {"Fr", "pt_br", "p"}) {
    SCOPED_TRACE(bad);
    editor->new_language->set_text(bad);
    ASSERT_TRUE(tap("Добавить"));
    EXPECT_EQ(status(), "Введите код языка, например fr или pt-br.");
    EXPECT_EQ(editor->languages.size(), 2u);
  }
  // Enter in the entry adds the code, which becomes the shown language.
  editor->new_language->set_text("");
  type_into("Код нового языка, например fr", " pt-br");
  key(ui::Key::enter);
  EXPECT_EQ(editor->language, "pt-br");
  EXPECT_EQ(list("Язык реплики")->item(2).text, "pt-br");
  EXPECT_EQ(list("Язык реплики")->selected(), 2);
  // A code already listed is selected and the entry keeps it.
  editor->new_language->set_text("en");
  ASSERT_TRUE(tap("Добавить"));
  EXPECT_EQ(editor->language, "en");
  // Still ru, en and pt-br: adding a listed code makes no duplicate.
  EXPECT_EQ(editor->languages.size(), 3u);
  EXPECT_EQ(editor->new_language->text(), "en");
  ASSERT_TRUE(tap("Сделать основным"));
  EXPECT_EQ(editor->info->text(), "Основной язык — en · ключ шага — objective");
  // The default language changes in the editor's own dialogue at once, without a save.
  EXPECT_EQ(editor->dialogue["default_language"], "en");
}

TEST_F(DialogueEditorTest, TapCommentsHaveFixedPicturesAndNoPose) {
  open_on(DialogueData::empty());
  // For the two tap comments the pose list is disabled. The level-complete row is the contrast: it
  // starts with the happy picture, yet its pose can still be chosen.
  struct Case {
    const char* step;
    const char* name;
    std::string picture;
    bool pose_fixed;
  };
  const Case cases[] = {
      {"Комментарий Муси по нажатию", "Муся", "art/murka.png", true},
      {"Комментарий Васи по нажатию", "Вася", MentorPortraits::texture("neutral"), true},
      {"Уровень пройден", "Вася", MentorPortraits::texture("happy"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    choose("Шаг", c.step);
    EXPECT_EQ(editor->speaker->text(), c.name);
    EXPECT_EQ(editor->portrait->source.path, c.picture);
    EXPECT_EQ(list("Поза Васи")->disabled(), c.pose_fixed);
    EXPECT_EQ(editor->preview->text(), "Пустой шаг");
  }
  choose("Шаг", "Комментарий Муси по нажатию");
  choose("Язык реплики", "en");
  // The picture is fixed but the name is not: it follows the shown language.
  EXPECT_EQ(editor->speaker->text(), "Tilly");
}

// The only pose belongs to objective, a step without a line of its own, while the only line
// belongs to intro. Choosing Auto removes that pose, and the emptied "emotions" object must then
// be left out of the saved dialogue altogether, with the intro line untouched.
TEST_F(DialogueEditorTest, AutoOnTheOnlyPosedStepDropsTheEmotions) {
  open_on(Json::parse(R"({"default_language": "ru", "steps": {"intro": {"ru": "Привет"}},
                          "emotions": {"objective": "sad"}})"));
  EXPECT_EQ(list("Поза Васи")->selected(), 6);
  choose("Поза Васи", "Авто");
  ASSERT_TRUE(tap("Сохранить реплики"));
  ASSERT_TRUE(received);
  EXPECT_FALSE(received->contains("emotions"));
  EXPECT_EQ((*received)["steps"]["intro"]["ru"], "Привет");
}

TEST_F(DialogueEditorTest, RefusalsKeepThePageAndTheEdit) {
  open_on(DialogueData::empty());
  // A line over 320 characters does not normalise: nothing is handed on.
  std::string long_line;
  // The letter takes two bytes in UTF-8, so 321 of them are 642 bytes. The status shows 321, which
  // proves the limit counts characters.
  for (int i = 0; i < 321; ++i) long_line += "ж";
  type_into("Введите реплику", long_line);
  EXPECT_EQ(status(), "321 / 320");
  // The field accepts the overlong line, and the refusal comes at the save, before the callback is
  // reached.
  ASSERT_TRUE(tap("Сохранить реплики"));
  EXPECT_EQ(status(), "Проверьте коды языков, позы и длину реплик (до 320 символов).");
  EXPECT_FALSE(received);
  // The receiver's message stays on the status line, the edit with it.
  ASSERT_TRUE(tap("Введите реплику"));
  // Ctrl+End puts the caret after the last character and backspace removes one, which leaves
  // exactly 320, the longest line that passes. This save therefore reaches the receiver, whose
  // answer refuses it.
  key(ui::Key::end, ui::mods::ctrl);
  key(ui::Key::backspace);
  answer = "Название на каждом языке должно содержать до 72 символов.";
  ASSERT_TRUE(tap("Сохранить реплики"));
  ASSERT_TRUE(received);
  EXPECT_EQ(status(), answer);
  // The dialogue was handed over, but a refused save must not emit saved.
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(text::length(editor->text->text()), 320u);
}

TEST_F(DialogueEditorTest, Picture) {
  // The line carries bold markup, a name marker and a chosen pose, so one picture shows all three
  // on the card.
  open_on(Json::parse(R"({"default_language": "ru", "steps": {"objective": {"ru":
      "Поставь [b]рампу[/b] под мячом, чтобы он докатился до финиша. Если не выходит — нажми «Пуск» ещё раз и посмотри, где мяч сбивается с пути. {murka} подскажет, если заскучаешь."}},
      "emotions": {"objective": "thinking"}})"));
  shot("dialogue_editor");
}

}  // namespace
}  // namespace cranklet::testing
