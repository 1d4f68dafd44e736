// The draft file: read back after a restart, the journey binding keys, a
// broken draft set aside, writes that fail at every step, the oversize
// refusal, and player-test mode never writing.
#include <filesystem>

#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "workshop/workshop_texts.hpp"
#include "workshop_fixture.hpp"

namespace cranklet::testing {
namespace {

namespace t = workshop_text;

// Whatever the last accepted edit left in memory must come back from the file after reopening,
// including the journey binding.
TEST_F(WorkshopFixture, DraftReadsBackItsLastAcceptedStateAndBinding) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));
  ASSERT_TRUE(ws->_rename("Мой спуск", "ru"));
  ws->_toggle_field_walls(false);
  // Plain assignments to these two fields write nothing. They reach the file with the next
  // accepted edit, so the ball has to be placed after them.
  ws->_source_lesson = 12;
  ws->_source_revision = "rev-7";
  ASSERT_TRUE(place("ball", {120, 200}));
  // A refused edit is not what the draft holds.
  EXPECT_FALSE(place("ramp", {240, 300}));
  const std::string written = LevelData::dump(ws->_authored_level());

  open();
  EXPECT_EQ(LevelData::dump(ws->admin_level), written);
  EXPECT_EQ(json::string_or(ws->admin_level.data, "title", ""), "Мой спуск");
  EXPECT_FALSE(json::bool_or(ws->admin_level.data, "field_walls", true));
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(ws->_source_revision, "rev-7");
  // Tab-indented, keys sorted, the two workshop keys beside the level's.
  const std::string text = draft();
  // With sorted keys the two workshop keys come last, which is why the expected text ends with the
  // closing brace of the document.
  EXPECT_NE(text.find("\n\t\"workshop_project_revision\": \"rev-7\",\n\t\"workshop_source_level\": 12\n}"),
            std::string::npos);
}

// The lesson is cut to a whole number and held within 0 to 200: 7.9 gives 7, 250 and 1e300 give
// 200, -3 gives 0, and the string "12" counts as no number. The revision survives only if it is a
// string and the lesson is above 0.
TEST_F(WorkshopFixture, SourceLevelKeyIsClampedAndTheRevisionNeedsIt) {
  struct Case {
    const char* source;    // JSON text of "workshop_source_level", "" for none
    const char* revision;  // JSON text of "workshop_project_revision", "" for none
    int lesson;
    const char* kept_revision;
  };
  const Case cases[] = {
      {"250", "\"r\"", 200, "r"}, {"-3", "\"r\"", 0, ""},     {"\"12\"", "\"r\"", 0, ""},
      {"1e300", "\"r\"", 200, "r"}, {"-1e300", "", 0, ""},     {"7.9", "\"r\"", 7, "r"},
      {"12", "5", 12, ""},          {"", "\"r\"", 0, ""},       {"0", "\"r\"", 0, ""},
  };
  const std::string level = LevelData::dump(LevelData::demo());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + c.revision);
    json::ParseResult doc = json::parse(level);
    std::string text = LevelData::dump(doc.value);
    std::string extra;
    if (*c.source) extra += ",\n\t\"workshop_source_level\": " + std::string(c.source);
    if (*c.revision) extra += ",\n\t\"workshop_project_revision\": " + std::string(c.revision);
    // Each extra begins with a comma and goes in before the last closing brace, so the text stays
    // valid JSON.
    text.insert(text.rfind('}'), extra);
    write_draft(text);
    open();
    EXPECT_EQ(ws->_source_lesson, c.lesson);
    EXPECT_EQ(ws->_source_revision, c.kept_revision);
    // Odd binding values are corrected silently. They do not make the draft a broken one.
    EXPECT_EQ(ws->status_text, "");
  }
}

TEST_F(WorkshopFixture, BrokenDraftIsSetAsideAndTold) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  // One character over the limit before the "{}" is added, so length alone decides this case.
  const std::string big(LevelData::MAX_TEXT + 1, ' ');
  const Case cases[] = {
      {"not json", "{\"format\": ", ""},
      {"not a level", "{\"format\": \"something else\"}", LevelData::parse("{\"format\": \"something else\"}").error},
      {"too long", big + "{}", std::string(t::TOO_LARGE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set-aside copy from the previous case is removed first, so the file found below must
    // come from this one.
    std::filesystem::remove(dir.file("garage-draft-v1.json.bad"));
    write_draft(c.text);
    open();
    // The demo stands in, and the author is told where the draft went.
    EXPECT_EQ(json::string_or(ws->admin_level.data, "title", ""), "Гаражный спуск");
    // An empty reason in the table stands for the parser's own message, fetched here so that its
    // wording is not repeated.
    const std::string reason = c.reason.empty() ? LevelData::parse(c.text).error : c.reason;
    EXPECT_EQ(ws->status_text, text::fill(t::BROKEN_DRAFT, {reason}));
    EXPECT_FALSE(files::exists(draft_file()));
    // The larger read limit is needed because the overlong draft exceeds MAX_TEXT.
    EXPECT_EQ(files::read(dir.file("garage-draft-v1.json.bad"), LevelData::MAX_TEXT * 4).data, c.text);
    // The first change writes a new draft and leaves the old one alone.
    ws->_toggle_field_walls(true);
    EXPECT_TRUE(LevelData::parse(draft()).ok);
    EXPECT_EQ(files::read(dir.file("garage-draft-v1.json.bad"), LevelData::MAX_TEXT * 4).data, c.text);
  }
}

// Makes the write fail at one step after another. The edit itself still succeeds in memory and the
// author is told that saving failed, while the file must hold one complete draft or the other,
// never a mixture.
TEST_F(WorkshopFixture, AFailingWriteLeavesTheOldOrTheNewDraftWhole) {
  const files::Step steps[] = {files::Step::open, files::Step::write, files::Step::fsync, files::Step::rename,
                               files::Step::dir_fsync};
  for (files::Step step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    open_blank();
    ASSERT_TRUE(place("ramp", {240, 300}));
    const std::string before = draft();
    {
      // The inner scope ends the fault before the last write of this round, which has to succeed.
      files::FaultInjection fault(step);
      ASSERT_TRUE(place("ball", {120, 200}));
      // Proves that the write really reached the failing step. Otherwise the checks below could
      // pass without any failure.
      EXPECT_EQ(fault.fired(), 1);
    }
    EXPECT_EQ(ws->status_text, t::SAVE_FAILED);
    const std::string after = draft();
    const std::string wanted = LevelData::dump(ws->_authored_level());
    // Both texts are allowed because the outcome depends on the step: a failure before the rename
    // leaves the old draft, while the folder sync comes after the new one is in place.
    EXPECT_TRUE(after == before || after == wanted);
    EXPECT_TRUE(LevelData::parse(after).ok);
    // Only the folder's own files: no temporary left behind.
    EXPECT_EQ(dir.listing(), "garage-draft-v1.json");
    // The next write goes through again.
    ws->_toggle_field_walls(false);
    EXPECT_EQ(draft(), LevelData::dump(ws->_authored_level()));
  }
}

TEST_F(WorkshopFixture, ACommitThatMakesTheDraftTooLongIsRefused) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));
  const std::string on_disk = draft();
  // A level right under the limit: every further character is one too many.
  const std::size_t base = text::length(LevelData::dump(ws->_authored_level()));
  // The 40 characters held back leave room for the keys, quotes and indentation of the story
  // object. The filler is put straight into the level, so no commit checks it and the file on disk
  // does not have it.
  ws->admin_level.data["story"] = Json{{"filler", std::string(LevelData::MAX_TEXT - base - 40, 'a')}};
  const std::string held = LevelData::dump(ws->admin_level);
  const std::size_t undo = ws->history.size();

  EXPECT_FALSE(place("ball", {120, 200}));
  EXPECT_EQ(ws->status_text, t::TOO_LARGE);
  EXPECT_FALSE(ws->_rename("Очень длинное название уровня, которое уже не помещается в черновик", "ru"));
  EXPECT_EQ(ws->status_text, t::TOO_LARGE);

  // A refused commit has to restore the level and leave both the undo history and the file as they
  // were. Comparing inside EXPECT_TRUE also keeps a failure from printing two texts of nearly
  // MAX_TEXT characters.
  EXPECT_TRUE(LevelData::dump(ws->admin_level) == held);
  EXPECT_EQ(ws->history.size(), undo);
  EXPECT_TRUE(draft() == on_disk);
}

TEST_F(WorkshopFixture, PlayerTestModeNeverWritesTheDraft) {
  open_blank();
  ASSERT_TRUE(place("ramp", {240, 300}));
  const std::string on_disk = draft();
  ws->_switch_mode(true);
  ASSERT_TRUE(place("ball", {120, 200}));
  // Rotating and removing act on the selected part, so the new ball is selected first.
  ws->selected = last_id();
  ws->_rotate(15);
  ws->_set_traveller_material("wood");
  ws->_undo();
  ws->_new_level();
  ws->_remove_selected();
  EXPECT_EQ(draft(), on_disk);
  ws->_switch_mode(false);
  // Leaving the mode must not write either, or the player's changes would reach the draft after
  // all.
  EXPECT_EQ(draft(), on_disk);
}

TEST_F(WorkshopFixture, CoverPreferenceFileHoldsOnlyItsKey) {
  open();
  EXPECT_FALSE(ws->_keep_cover_open);
  ws->_set_cover_preference(true);
  EXPECT_EQ(files::read(dir.file("workshop-interface.cfg")).data, "[test]\nkeep_launch_open=true\n");
  open();
  EXPECT_TRUE(ws->_keep_cover_open);
  ASSERT_TRUE(files::write_atomic(dir.file("workshop-interface.cfg"), "[test\nkeep_launch_open=true\n"));
  open();
  // The section header lacks its closing bracket, so the preference falls back to false even
  // though the key below it is well formed.
  EXPECT_FALSE(ws->_keep_cover_open);
}

}  // namespace
}  // namespace cranklet::testing
