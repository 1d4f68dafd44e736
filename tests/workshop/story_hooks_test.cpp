// The workshop's receivers for mentor lines and stories, the story drafts
// it keeps per page, story codes and the entry story's file.
#include <filesystem>

#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "workshop/story_code.hpp"
#include "workshop/story_draft.hpp"
#include "workshop_fixture.hpp"

namespace cranklet::testing {
namespace {

// Calls the workshop's story receivers directly, without going through its pages. Each receiver
// takes JSON or text and answers with a message, empty when it succeeded; a refusal has to leave
// the stored data as it was. Level lines and stories go into the level's data, its saved draft and
// the undo history, while the entry story goes into a file of its own. Unsaved story edits live in
// _story_sessions under the page's key, and much of the testing is about when such a draft is
// kept, replaced or dropped.
Json line(const std::string& text) {
  Json l = StoryData::new_line();
  l["text"] = Json::object({{"ru", text}});
  return l;
}

// Puts all the lines under one event. Naming an event that the receiver does not offer gives a
// well-formed story that must be refused.
Json story_of(std::initializer_list<const char*> texts, const char* event = "before_start") {
  Json lines = Json::array();
  for (const char* t : texts) lines.push_back(line(t));
  return Json::object({{event, lines}});
}

struct StoryHooks : WorkshopFixture {
  // Opens the page as the workshop does, then returns the draft held for it, which may be the
  // earlier one. The subscript would insert an empty entry for a missing key, so tests that expect
  // no draft use count() instead.
  std::shared_ptr<StoryDraft> open_level_story() {
    ws->_edit_story("story", ws->level().data, StoryData::EVENTS());
    return ws->_story_sessions["story"];
  }
  std::string entry_file() const { return dir.file("entry-story.json"); }
};

TEST_F(StoryHooks, MentorLinesSavedAsOneUndoStepUnderTheTitleRule) {
  open_blank();
  const std::string title = json::string_or(ws->level().data, "title", "");
  std::string long_title;
  // 73 letters, one more than the title rule allows.
  for (int i = 0; i < 73; ++i) long_title += "я";
  Json dialogue = DialogueData::empty();
  dialogue["steps"]["title"] = Json::object({{"en", long_title}});
  EXPECT_EQ(ws->_save_dialogue(dialogue), "Название на каждом языке должно содержать до 72 символов.");
  // The refusal comes before any change: no undo step and no dialogue in the level.
  EXPECT_TRUE(ws->history.empty());
  EXPECT_FALSE(ws->level().data.contains("dialogue"));

  // Without a Russian title the level keeps its own.
  dialogue["steps"]["title"] = Json::object({{"en", "Ramp"}});
  dialogue["steps"]["intro"] = Json::object({{"ru", "Привет"}, {"en", "Hi"}});
  dialogue["emotions"] = Json::object({{"intro", "happy"}});
  EXPECT_EQ(ws->_save_dialogue(dialogue), "");
  EXPECT_EQ(ws->level().data["dialogue"], dialogue);
  EXPECT_EQ(json::string_or(ws->level().data, "title", ""), title);
  EXPECT_EQ(ws->status_text, "Реплики сохранены в черновике и входят в код уровня.");
  EXPECT_NE(draft().find("\"Привет\""), std::string::npos);
  // The refused attempt added nothing, and the accepted save is a single step.
  EXPECT_EQ(ws->history.size(), 1u);

  dialogue["steps"]["title"]["ru"] = "Горка";
  EXPECT_EQ(ws->_save_dialogue(dialogue), "");
  // A Russian title in the lines also becomes the level's own title. Both changes belong to one
  // undo step, so the single undo below takes both back.
  EXPECT_EQ(ws->level().data["title"], "Горка");
  ws->_undo();
  EXPECT_EQ(ws->level().data["dialogue"]["steps"]["title"], Json::object({{"en", "Ramp"}}));
  EXPECT_EQ(json::string_or(ws->level().data, "title", ""), title);
  ws->_undo();
  EXPECT_FALSE(ws->level().data.contains("dialogue"));
  EXPECT_EQ(draft().find("\"Привет\""), std::string::npos);
}

TEST_F(StoryHooks, TheLevelStoryDraftLivesUntilTheStoryUnderItChanges) {
  open_blank();
  std::shared_ptr<StoryDraft> first = open_level_story();
  ASSERT_TRUE(first);
  // append makes the new line current, so set_caption fills the line just added. After two rounds
  // the draft stands at index 1.
  first->append();
  first->set_caption("Первая");
  first->append();
  first->set_caption("Вторая");
  // Unsaved edits survive leaving and coming back.
  EXPECT_EQ(open_level_story(), first);

  const ValidationResult cleaned = first->validated();
  ASSERT_TRUE(cleaned.ok) << cleaned.error;
  // What gets committed is the validated copy, not the draft's raw data, and the level must then
  // hold exactly that value.
  EXPECT_EQ(ws->_commit_story(cleaned.value, "story"), "");
  EXPECT_EQ(ws->status_text, "Сюжет сохранён в черновике и входит в код уровня.");
  EXPECT_EQ(ws->level().data["story"], cleaned.value);
  EXPECT_NE(draft().find("\"Вторая\""), std::string::npos);
  // The saved story is the one under the draft: same draft, same line.
  std::shared_ptr<StoryDraft> again = open_level_story();
  // Compares pointers, not contents: a rebuilt draft with equal lines would lose the place where
  // the author was working.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->index, 1);

  ws->_undo();
  EXPECT_FALSE(ws->level().data.contains("story"));
  std::shared_ptr<StoryDraft> fresh = open_level_story();
  // first still owns the old draft, so its address cannot be reused and unequal pointers do mean a
  // new object.
  EXPECT_NE(fresh, first);
  EXPECT_TRUE(fresh->lines().empty());

  // Another level replacing the draft drops it even when its story matches.
  EXPECT_EQ(open_level_story(), fresh);
  // Neither the old level nor the new one has a story, so comparing stories could not tell them
  // apart; the replacement itself has to drop the draft.
  ws->_new_level();
  EXPECT_EQ(ws->_story_sessions.count("story"), 0u);
}

TEST_F(StoryHooks, AnUndoToAnotherJourneyLevelDropsTheLevelStoryDraft) {
  open_blank();
  // The fourth argument is the journey level number, which ends up in _source_lesson; 0 further
  // down stands for no journey level.
  ws->_replace(LevelData::blank(), "", true, 12, "rev-a");
  std::shared_ptr<StoryDraft> on_twelve = open_level_story();
  // Gives the undo below something to take back that touches neither the story nor the level
  // number.
  ws->_toggle_field_walls(true);
  // An undo within the same journey level keeps the draft.
  ws->_undo();
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(open_level_story(), on_twelve);
  // Both levels are blank and have no story, so the level number is what tells them apart when the
  // undo returns to 12.
  ws->_replace(LevelData::blank(), "", true, 0, "");
  std::shared_ptr<StoryDraft> unbound = open_level_story();
  ws->_undo();
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(ws->_story_sessions.count("story"), 0u);
  EXPECT_NE(open_level_story(), unbound);
}

TEST_F(StoryHooks, StoryCodesRoundTripAndRefusals) {
  open_blank();
  std::shared_ptr<StoryDraft> draft = open_level_story();
  draft->select_event("after_clear");
  draft->append();
  draft->set_caption("После");
  // Adding a language also switches the draft to it. The French text stays empty, and the story
  // still validates because the line has a Russian text.
  draft->add_locale("fr");
  const ValidationResult code = StoryCode::write(draft->data, draft->events);
  ASSERT_TRUE(code.ok) << code.error;
  // The code is laid out over several lines and indented with tabs, not packed into one.
  EXPECT_NE(code.value.get<std::string>().find("\n\t\"after_clear\""), std::string::npos);

  Json thirty_three = Json::array();
  // One line more than an event may hold.
  for (int i = 0; i < 33; ++i) thirty_three.push_back(line("Раз"));
  struct Case {
    std::string text;
    std::string error;
  };
  // In order: JSON cut off on its second line, too many lines, an event that belongs to the entry
  // story, and a text one character over the size limit. An empty error means that some message is
  // required but its wording is not checked.
  const Case refused[] = {
      {"{\n\"before_start\": [", "JSON, строка 2: "},
      {json::dump_ordered(Json::object({{"before_start", thirty_three}})), ""},
      {json::dump_ordered(story_of({"Раз"}, "first_launch")), ""},
      {std::string(StoryData::MAX_ENTRY_TEXT + 1, ' '), "Текст сюжета слишком большой."},
  };
  for (const Case& c : refused) {
    // Shortened because the last case is longer than MAX_ENTRY_TEXT.
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::string answer = ws->_import_story_draft(c.text, "story");
    EXPECT_FALSE(answer.empty());
    if (!c.error.empty()) {
      EXPECT_EQ(answer.substr(0, c.error.size()), c.error);
    }
    EXPECT_EQ(ws->_story_sessions["story"], draft);
  }

  // An import replaces the draft only: shown event and language kept when
  // offered, nothing stored.
  const Json imported = Json::object({{"after_clear", Json::array({[] {
                                         Json l = line("Импорт");
                                         l["text"]["fr"] = "Importé";
                                         return l;
                                       }()})}});
  EXPECT_EQ(ws->_import_story_draft(json::dump_ordered(imported), "story"), "");
  std::shared_ptr<StoryDraft> next = ws->_story_sessions["story"];
  ASSERT_NE(next, draft);
  EXPECT_EQ(next->event, "after_clear");
  EXPECT_EQ(next->locale, "fr");
  EXPECT_EQ(next->raw_caption(), "Importé");
  EXPECT_FALSE(ws->level().data.contains("story"));
  // The imported draft counts as belonging to the current level story, so opening the page again
  // does not throw it away.
  EXPECT_EQ(open_level_story(), next);
  // A language the import lacks falls back to Russian.
  next->add_locale("de");
  EXPECT_EQ(ws->_import_story_draft(json::dump_ordered(imported), "story"), "");
  EXPECT_EQ(ws->_story_sessions["story"]->locale, "ru");
}

TEST_F(StoryHooks, TheEntryStoryFileIsWrittenWholeAndReadBack) {
  open_blank();
  // Without a file of the author's the packaged story is read.
  const ValidationResult packaged = StoryData::read_entries();
  ASSERT_TRUE(packaged.ok);
  EXPECT_EQ(ws->entry_story, packaged.value);

  const Json story = story_of({"Добро пожаловать"}, "first_launch");
  EXPECT_EQ(ws->_read_entry_story(json::dump_ordered(story)), "");
  EXPECT_EQ(ws->status_text, "Сюжет игры сохранён в черновике.");
  // Memory holds the validated form of the story, not the text as it was handed in.
  EXPECT_EQ(ws->entry_story, StoryData::validate(story, StoryData::ENTRY_EVENTS()).value);
  const std::string written = files::read(entry_file()).data;
  EXPECT_EQ(written, StoryCode::text(ws->entry_story));
  EXPECT_NE(written.find("\n\t\"first_launch\": [\n\t\t{"), std::string::npos);
  // Without the project service there is no revision to keep.
  EXPECT_FALSE(files::exists(dir.file("entry-story-project.sha256")));

  EXPECT_EQ(ws->_read_entry_story("[1, 2"), json::parse("[1, 2").error);
  // Valid JSON, but after_clear is a level event, so the entry story refuses it.
  EXPECT_EQ(ws->_read_entry_story(json::dump_ordered(story_of({"Раз"}, "after_clear"))).empty(), false);
  EXPECT_EQ(files::read(entry_file()).data, written);

  // The next start reads the author's file, and its revision beside it.
  ASSERT_TRUE(files::write_atomic(dir.file("entry-story-project.sha256"), "  abc123\n"));
  open();
  EXPECT_EQ(ws->entry_story, StoryData::validate(story, StoryData::ENTRY_EVENTS()).value);
  EXPECT_EQ(ws->_entry_revision, "abc123");
}

TEST_F(StoryHooks, ABrokenEntryStoryIsSetAsideBeforeAnythingOverwritesIt) {
  ASSERT_TRUE(files::write_atomic(entry_file(), "{\"first_launch\": [{\"speaker\": \"mentor\""));
  open();
  // The story becomes empty and is not replaced by the packaged one, which is used when the author
  // has no file at all.
  EXPECT_EQ(ws->entry_story, Json::object());
  EXPECT_FALSE(files::exists(entry_file()));
  // The broken text is kept byte for byte under the new name, so the author can still recover it.
  EXPECT_EQ(files::read(dir.file("entry-story.json.bad")).data, "{\"first_launch\": [{\"speaker\": \"mentor\"");
  EXPECT_NE(ws->status_text.find("«entry-story.json.bad»"), std::string::npos) << ws->status_text;
  // rfind with position 0 matches at the start alone, which makes this a prefix check.
  EXPECT_EQ(ws->status_text.rfind("Черновик сюжета игры не прочитан (JSON, строка 1: ", 0), 0u) << ws->status_text;
  EXPECT_EQ(ws->_entry_revision, "");

  EXPECT_EQ(ws->_read_entry_story(json::dump_ordered(story_of({"Снова"}, "first_launch"))), "");
  EXPECT_TRUE(files::exists(entry_file()));
  EXPECT_EQ(files::read(dir.file("entry-story.json.bad")).data, "{\"first_launch\": [{\"speaker\": \"mentor\"");
}

TEST_F(StoryHooks, AFailedEntryStoryWriteChangesNothing) {
  open_blank();
  ASSERT_EQ(ws->_read_entry_story(json::dump_ordered(story_of({"Первая"}, "first_launch"))), "");
  const std::string kept = files::read(entry_file()).data;
  // A write torn half-way, or failing at any later step, leaves the file
  // and the story in memory as they were, and the next start reads them.
  for (files::Step step : {files::Step::open, files::Step::write, files::Step::fsync, files::Step::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    const Json held = ws->entry_story;
    // Lives for one pass of the loop, so each pass fails at its own step.
    files::FaultInjection fault(step);
    EXPECT_EQ(ws->_read_entry_story(json::dump_ordered(story_of({"Вторая"}, "first_launch"))),
              "Не удалось сохранить черновик сюжета игры.");
    // Shows that the write did reach the failing step; without it, a refusal for another reason
    // would look the same.
    EXPECT_EQ(fault.fired(), 1);
    // Memory must not run ahead of the disk: the new story is taken over only after the file has
    // been written.
    EXPECT_EQ(ws->entry_story, held);
    EXPECT_EQ(files::read(entry_file()).data, kept);
  }
  open();
  EXPECT_EQ(StoryCode::text(ws->entry_story), kept);
  // Clears the path so that a folder can take the file's name below. The workshop is opened again
  // first, so before holds the story it has without an author's file.
  ASSERT_TRUE(files::remove(entry_file()));
  open_blank();
  const Json before = ws->entry_story;
  // A folder where the file should be: no write can replace it.
  std::filesystem::create_directories(entry_file());
  ASSERT_TRUE(std::filesystem::is_directory(entry_file()));
  EXPECT_EQ(ws->_read_entry_story(json::dump_ordered(story_of({"Нет"}, "first_launch"))),
            "Не удалось сохранить черновик сюжета игры.");
  EXPECT_EQ(ws->status_text, "Не удалось сохранить черновик сюжета игры.");
  EXPECT_EQ(ws->entry_story, before);
}

}  // namespace
}  // namespace cranklet::testing
