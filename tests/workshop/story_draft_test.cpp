// The story page's editing model: lines, casts, languages, labels, and the
// way a story goes from a level into a draft and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/story_data.hpp"
#include "workshop/story_draft.hpp"

namespace cranklet {
namespace {

Json J(const std::string& text) { return Json::parse(text); }

// Starts from StoryData::new_line(), so whatever other keys a fresh line carries keep their
// defaults; only the speaker and the Russian text are replaced.
Json said(const std::string& speaker, const std::string& ru) {
  Json line = StoryData::new_line();
  line["speaker"] = speaker;
  line["text"]["ru"] = ru;
  return line;
}

// A level whose "before_start" holds lines "a", "b", "c" (mentor, murka,
// player) and whose mentor lines are also written in Turkish.
Json level_of_three() {
  Json level = J(R"({"title": "Проба", "dialogue": {"default_language": "en", "steps": {"intro": {"tr": "Merhaba"}}}})");
  level["story"]["before_start"] = Json::array({said("mentor", "a"), said("murka", "b"), said("player", "c")});
  return level;
}

std::vector<std::string> texts_of(const StoryDraft& draft) {
  std::vector<std::string> out;
  // A line without Russian text yields "", so the result has one entry per line and positions
  // still match line indexes.
  for (const Json& line : draft.lines()) out.push_back(line["text"].value("ru", ""));
  return out;
}

std::vector<std::string> speakers_of(const StoryDraft& draft) {
  std::vector<std::string> out;
  // Joins speaker and side as "mentor/left", so one vector comparison checks cast order, speakers
  // and sides together.
  for (const Json& p : draft.participants()) out.push_back(p["speaker"].get<std::string>() + "/" + p["side"].get<std::string>());
  return out;
}

TEST(StoryDraft, ReadsTheDocumentAndSelectsTheFirstEvent) {
  Json level = level_of_three();
  level["story"]["en_only"] = Json::array();  // not an offered event; kept in data untouched
  // German occurs only in this second event, which is not the one selected at first. Finding "de"
  // in the language list below shows that languages are gathered from the whole story, not just
  // from the shown event.
  level["story"]["after_clear"] = Json::array({J(R"({"speaker": "mentor", "side": "left", "emotion": "happy", "text": {"de": "Gut"}})")});
  StoryDraft draft(level);
  EXPECT_EQ(draft.event, "before_start");
  EXPECT_EQ(draft.index, 0);
  EXPECT_EQ(draft.participant_index, 0);
  EXPECT_EQ(draft.locale, "ru");
  EXPECT_EQ(draft.default_language, "en");
  // "tr" comes from the dialogue steps rather than from a story line, and "en" is offered although
  // no line here has English text.
  EXPECT_EQ(draft.languages, (std::vector<std::string>{"ru", "en", "de", "tr"}));
  EXPECT_EQ(draft.line()["text"]["ru"], "a");
  ASSERT_EQ(draft.events.size(), 2u);

  // The draft holds a deep copy: edits leave the level alone.
  draft.set_caption("изменено");
  EXPECT_EQ(level["story"]["before_start"][0]["text"]["ru"], "a");

  // No story, or one that is not an object, gives an empty draft with no line.
  for (const char* document : {R"({"title": "x"})", R"({"story": [1, 2]})", R"({"story": {}, "dialogue": 5})"}) {
    SCOPED_TRACE(document);
    StoryDraft empty(J(document));
    EXPECT_EQ(empty.data, Json::object());
    EXPECT_EQ(empty.index, -1);
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_EQ(empty.line(), Json::object());
    EXPECT_EQ(empty.participant(), Json::object());
    EXPECT_EQ(empty.default_language, "ru");
    EXPECT_EQ(empty.preview_caption(), "");
    EXPECT_EQ(empty.line_label(0), "");
    // With no line selected, each of these edits must do nothing. The comparison of data
    // afterwards also catches an edit that quietly creates a key, as operator[] on a mutable JSON
    // object would.
    empty.set_caption("ничего");
    empty.append_participant();
    empty.remove_participant();
    empty.move(1);
    empty.remove();
    EXPECT_EQ(empty.data, Json::object());
  }

  // The second constructor argument replaces the offered events. The first of them is selected
  // even though the document has no story.
  StoryDraft entry(J("{}"), StoryData::ENTRY_EVENTS());
  EXPECT_EQ(entry.events.size(), 40u);
  EXPECT_EQ(entry.event, "first_launch");
}

TEST(StoryDraft, SelectsEventsAndLines) {
  StoryDraft draft(level_of_three());
  draft.select_line(2);
  // Set by hand to a value that differs from the default, so that the check after select_event
  // proves the reset to 0.
  draft.participant_index = 1;
  draft.select_event("after_clear");
  EXPECT_EQ(draft.event, "after_clear");
  EXPECT_EQ(draft.index, -1);
  EXPECT_EQ(draft.participant_index, 0);

  draft.select_event("before_start");
  EXPECT_EQ(draft.index, 0);
  // An event the page does not offer is never shown: lines under it could
  // not be saved.
  draft.select_event("first_launch");
  EXPECT_EQ(draft.event, "before_start");

  // An index out of range clears the selection instead of being clamped. With three lines, 3 is
  // the first index past the end.
  for (long long i : {-1LL, 3LL, 99LL}) {
    draft.select_line(i);
    EXPECT_EQ(draft.index, -1) << i;
  }
  draft.select_line(1);
  EXPECT_EQ(draft.line()["speaker"], "murka");
}

TEST(StoryDraft, AppendsUpToThirtyTwoLines) {
  StoryDraft draft(J(R"({"title": "Новый"})"));
  // The first append has to create the event's list as well, since the document has no story at
  // all.
  draft.append();
  ASSERT_TRUE(draft.data.contains("before_start"));
  EXPECT_EQ(draft.index, 0);
  EXPECT_EQ(draft.line(), StoryData::new_line());
  // Together with the append above this makes 40 calls. The last eight find 32 lines and change
  // nothing, so the selection stays on index 31.
  for (int i = 1; i < 40; ++i) draft.append();
  EXPECT_EQ(draft.lines().size(), StoryData::MAX_LINES);
  EXPECT_EQ(draft.index, 31);

  // Thirty-two lines save; a story with one more, as an import would bring,
  // is refused.
  for (Json& line : draft.lines()) line["text"]["ru"] = "реплика";
  EXPECT_TRUE(draft.validated().ok) << draft.validated().error;
  Json story = draft.data;
  // Pushed into a copy of the data directly, because append() stops at 32 and could not produce
  // the 33rd line.
  story["before_start"].push_back(said("mentor", "лишняя"));
  const ValidationResult over = StoryData::validate(story);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.error, "На событие можно добавить до 32 реплик.");
}

TEST(StoryDraft, MovesAndRemovesLines) {
  struct Case {
    const char* name;
    long long index;
    long long offset;
    std::vector<std::string> order;
    long long selected;
  };
  // The selection follows the moved line. A move takes the line out and inserts it at index +
  // offset: from 0 by 2, "a" lands behind "b" and "c", while a swap would give c, b, a. Targets
  // outside the list change nothing. With no line selected, -1 + 1 would give the valid index 0,
  // so that case has to be stopped by the missing selection, not by the range check.
  const Case moves[] = {
      {"first up: nothing", 0, -1, {"a", "b", "c"}, 0},
      {"first down", 0, 1, {"b", "a", "c"}, 1},
      {"middle up", 1, -1, {"b", "a", "c"}, 0},
      {"last down: nothing", 2, 1, {"a", "b", "c"}, 2},
      {"first to last", 0, 2, {"b", "c", "a"}, 2},
      {"last to first", 2, -2, {"c", "a", "b"}, 0},
      {"no line: nothing", -1, 1, {"a", "b", "c"}, -1},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(c.name);
    StoryDraft draft(level_of_three());
    draft.select_line(c.index);
    draft.move(c.offset);
    EXPECT_EQ(texts_of(draft), c.order);
    EXPECT_EQ(draft.index, c.selected);
  }

  struct Removal {
    const char* name;
    long long index;
    std::vector<std::string> left;
    long long selected;
  };
  // The index stays where it was unless it now lies past the end. Removing index 2 of three leaves
  // two lines, so the selection drops to 1; removing index 1 keeps 1, which is now "c".
  const Removal removals[] = {
      {"first: the next takes its place", 0, {"b", "c"}, 0},
      {"middle", 1, {"a", "c"}, 1},
      {"last: the new last", 2, {"a", "b"}, 1},
      {"none selected: nothing", -1, {"a", "b", "c"}, -1},
  };
  for (const Removal& c : removals) {
    SCOPED_TRACE(c.name);
    StoryDraft draft(level_of_three());
    draft.select_line(c.index);
    draft.remove();
    EXPECT_EQ(texts_of(draft), c.left);
    EXPECT_EQ(draft.index, c.selected);
    // Guards the cast below: -1 converted to std::size_t would become a huge index.
    if (c.selected >= 0) {
      EXPECT_EQ(draft.line()["text"]["ru"], c.left[static_cast<std::size_t>(c.selected)]);
    }
  }

  // Removing every line leaves none selected and an empty list, which
  // validation drops.
  StoryDraft draft(level_of_three());
  // Each removal leaves index 0 selected while lines remain, so repeated calls empty the list
  // without selecting again.
  for (int i = 0; i < 3; ++i) draft.remove();
  EXPECT_EQ(draft.index, -1);
  EXPECT_EQ(draft.data["before_start"], Json::array());
  const ValidationResult saved = draft.validated();
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.value, Json::object());
}

TEST(StoryDraft, CastsGrowWithAlternatingSidesAndShrinkBackToOneSpeaker) {
  StoryDraft draft(J("{}"));
  draft.append();
  draft.set_caption("Привет всем");
  // Written while the line still has a single speaker. The value must survive the change to a
  // participants list, which is checked after the next append.
  draft.participants()[0]["emotion"] = "happy";

  // The second participant turns the line into a cast: speaker, side and emotion leave the line
  // itself and move into "participants". The new entry takes a speaker not yet present and the
  // side opposite the last one, and becomes selected.
  draft.append_participant();
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"mentor/left", "murka/right"}));
  EXPECT_EQ(draft.participant_index, 1);
  EXPECT_FALSE(draft.line().contains("speaker"));
  EXPECT_FALSE(draft.line().contains("side"));
  EXPECT_FALSE(draft.line().contains("emotion"));
  EXPECT_EQ(draft.line()["participants"][0]["emotion"], "happy");

  draft.append_participant();
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"mentor/left", "murka/right", "player/left"}));
  EXPECT_EQ(draft.participant_index, 2);
  EXPECT_EQ(draft.participant()["speaker"], "player");
  EXPECT_EQ(draft.participant()["emotion"], "neutral");

  draft.append_participant();  // three is the most
  EXPECT_EQ(draft.participants().size(), 3u);

  // Speakers held by the others are the ones an editor must not offer.
  EXPECT_TRUE(draft.has_other_participant("mentor"));
  EXPECT_TRUE(draft.has_other_participant("murka"));
  // The player is the selected participant here, and the check skips the selected one, so an
  // editor can still offer the speaker it currently shows.
  EXPECT_FALSE(draft.has_other_participant("player"));
  EXPECT_EQ(draft.line_label(0), "1 · Вася, Муся, Игрок · Привет всем");

  const ValidationResult cast = draft.validated();
  ASSERT_TRUE(cast.ok) << cast.error;
  EXPECT_EQ(cast.value["before_start"][0]["participants"].size(), 3u);

  // The side follows the last participant, whatever the first one's side.
  draft.participant_index = 2;
  draft.remove_participant();  // player goes
  // With the last participant on the left, the next one must go right. Alternating by position
  // would have put the third on the left again.
  draft.participants()[1]["side"] = "left";
  draft.append_participant();
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"mentor/left", "murka/left", "player/right"}));

  draft.participant_index = 0;
  draft.move_participant(-1);  // outside the cast: nothing
  EXPECT_EQ(draft.participant_index, 0);
  // Moving exchanges neighbours and the selection travels along, so mentor is still the selected
  // participant after each step.
  draft.move_participant(1);
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"murka/left", "mentor/left", "player/right"}));
  EXPECT_EQ(draft.participant_index, 1);
  draft.move_participant(1);
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"murka/left", "player/right", "mentor/left"}));
  EXPECT_EQ(draft.participant_index, 2);
  draft.move_participant(1);
  EXPECT_EQ(draft.participant_index, 2);

  // Removing the last one selects the new last; then the first goes and the
  // line is a single-speaker line again, with the remaining speaker's keys.
  draft.remove_participant();
  EXPECT_EQ(draft.participant_index, 1);
  draft.participants()[1]["emotion"] = "irony";
  draft.participant_index = 0;
  draft.remove_participant();
  EXPECT_EQ(draft.participant_index, 0);
  // The whole line is compared, so a leftover "participants" key would fail the test. Side and
  // emotion are the remaining speaker's own, not those the line had at the start.
  EXPECT_EQ(draft.line(), J(R"({"text": {"ru": "Привет всем"}, "speaker": "player", "side": "right", "emotion": "irony"})"));
  EXPECT_EQ(draft.participants().size(), 1u);
  draft.remove_participant();  // one speaker cannot go
  EXPECT_EQ(draft.participants().size(), 1u);
  EXPECT_FALSE(draft.has_other_participant("player"));
  const ValidationResult single = draft.validated();
  ASSERT_TRUE(single.ok) << single.error;
  EXPECT_EQ(single.value["before_start"][0]["speaker"], "player");

  // Selecting a line starts at its first participant.
  draft.append_participant();
  // The new side is the opposite of "right", and mentor is free again since it was removed above.
  EXPECT_EQ(speakers_of(draft), (std::vector<std::string>{"player/right", "mentor/left"}));
  draft.select_line(0);
  EXPECT_EQ(draft.participant_index, 0);
}

TEST(StoryDraft, LanguagesAndTexts) {
  struct Code {
    const char* typed;
    const char* message;
    const char* locale;
  };
  const char* const refusal = "Введите код языка, например fr или pt-br.";
  // An empty message means the code was accepted. Surrounding blanks are trimmed, but capitals and
  // underscores are refused rather than corrected. A refusal leaves the current locale at "ru".
  const Code codes[] = {
      {"Fr", refusal, "ru"},
      {"pt_br", refusal, "ru"},
      {"p", refusal, "ru"},
      {"", refusal, "ru"},
      {"abcdefghijklmnopq", refusal, "ru"},  // 17 characters
      {"  fr \t", "", "fr"},
      {"pt-br", "", "pt-br"},
      {"en", "", "en"},  // already offered: chosen, not listed twice
  };
  for (const Code& c : codes) {
    SCOPED_TRACE(c.typed);
    StoryDraft draft(level_of_three());
    EXPECT_EQ(draft.add_locale(c.typed), c.message);
    EXPECT_EQ(draft.locale, c.locale);
    std::vector<std::string> expected{"ru", "en", "tr"};
    // An accepted new code goes to the end of the list: "fr" comes after "tr", so adding does not
    // sort.
    if (std::string(c.message).empty() && std::string(c.locale) != "en") expected.push_back(c.locale);
    EXPECT_EQ(draft.languages, expected);
  }

  StoryDraft draft(level_of_three());
  ASSERT_EQ(draft.add_locale("de"), "");
  // The raw caption does not fall back to another language, so an editor shows an empty field for
  // a missing translation.
  EXPECT_EQ(draft.raw_caption(), "");
  // No German text yet: the preview falls back to the mentor lines' default
  // language, then to Russian.
  EXPECT_EQ(draft.preview_caption(), "a");
  draft.set_caption("[b]{mentor}[/b] sagt hallo");
  EXPECT_EQ(draft.raw_caption(), "[b]{mentor}[/b] sagt hallo");
  // Only the preview expands {mentor}; the stored text keeps the placeholder. The markup stays in
  // the preview, unlike in line labels.
  EXPECT_EQ(draft.preview_caption(), "[b]Vicky[/b] sagt hallo");
  EXPECT_EQ(draft.line()["text"], J(R"({"ru": "a", "de": "[b]{mentor}[/b] sagt hallo"})"));

  // A cleared text removes its language; a line without any text is refused.
  draft.set_caption("");
  EXPECT_EQ(draft.line()["text"], J(R"({"ru": "a"})"));
  draft.locale = "ru";
  draft.set_caption("");
  EXPECT_EQ(draft.line()["text"], Json::object());
  const ValidationResult refused = draft.validated();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "При входе в уровень · реплика 1. Добавьте текст хотя бы на одном языке.");
}

TEST(StoryDraft, LineLabels) {
  struct Case {
    const char* name;
    const char* text;
    const char* locale;
    const char* label;
  };
  // The limit counts characters, not bytes: "Сегодня мы соберём машину, котор" is exactly 32
  // characters but far more bytes in UTF-8. Paired tags are stripped before counting, and "\r\n"
  // becomes one blank, not two.
  const Case cases[] = {
      {"no text: names only", "", "ru", "1 · Вася"},
      {"short", "Привет!", "ru", "1 · Вася · Привет!"},
      {"cut at 32 characters", "Сегодня мы соберём машину, которая поедет сама", "ru",
       "1 · Вася · Сегодня мы соберём машину, котор"},
      {"markup does not count", "[b]Сегодня[/b] мы [i]соберём[/i] машину, которая поедет сама", "ru",
       "1 · Вася · Сегодня мы соберём машину, котор"},
      {"unpaired tags stay", "[b]жирно", "ru", "1 · Вася · [b]жирно"},
      {"only tags: names only", "[b][/b]", "ru", "1 · Вася"},
      {"line breaks become blanks", "раз\nдва\r\nтри", "ru", "1 · Вася · раз два три"},
      {"names expanded and in the edited language", "{murka} ждёт", "en", "1 · Vicky · Tilly ждёт"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryDraft draft(J("{}"));
    draft.append();
    draft.set_caption(c.text);
    // Switched only after the caption is stored, so the text is always Russian. In the "en" case
    // the label falls back to that text while the names come out in English.
    draft.locale = c.locale;
    EXPECT_EQ(draft.line_label(0), c.label);
  }

  StoryDraft draft(level_of_three());
  EXPECT_EQ(draft.line_label(1), "2 · Муся · b");
  EXPECT_EQ(draft.line_label(2), "3 · Игрок · c");
  EXPECT_EQ(draft.line_label(3), "");
}

TEST(StoryDraft, BackgroundsOfTheShownEvent) {
  StoryDraft draft(level_of_three());
  // "screen" is the default and is expressed by the absence of an entry. Setting it therefore
  // erases the event's entry, and the last erasure removes "backgrounds" itself.
  EXPECT_EQ(draft.background(), "screen");
  draft.set_background("yard");
  draft.select_event("after_clear");
  draft.set_background("garage");
  EXPECT_EQ(draft.data["backgrounds"], J(R"({"before_start": "yard", "after_clear": "garage"})"));
  EXPECT_EQ(draft.background(), "garage");

  draft.set_background("screen");
  EXPECT_EQ(draft.data["backgrounds"], J(R"({"before_start": "yard"})"));
  draft.select_event("before_start");
  EXPECT_EQ(draft.background(), "yard");
  draft.set_background("screen");
  EXPECT_FALSE(draft.data.contains("backgrounds"));
  draft.set_background("screen");  // nothing stored: nothing to remove
  EXPECT_FALSE(draft.data.contains("backgrounds"));
}

TEST(StoryDraft, SavesBackIntoTheLevel) {
  Json level = level_of_three();
  StoryDraft draft(level);
  draft.select_line(1);
  // The outer blanks are trimmed in the validated value, which is what gets stored.
  draft.set_caption("  Мур  ");
  draft.set_background("blueprint");
  draft.select_event("after_clear");
  draft.append();
  draft.set_caption("Готово!");

  const ValidationResult saved = draft.validated();
  ASSERT_TRUE(saved.ok) << saved.error;
  // The draft works on its own copy, so nothing reaches the level until the validated value is
  // stored here.
  StoryDraft::store(level, saved.value);
  EXPECT_EQ(level["story"]["before_start"][1]["text"]["ru"], "Мур");
  EXPECT_EQ(level["story"]["after_clear"][0]["text"]["ru"], "Готово!");
  EXPECT_EQ(level["story"]["backgrounds"]["before_start"], "blueprint");
  EXPECT_TRUE(StoryData::validate(level["story"]).ok);

  // A draft made from the stored story reads the same lines back.
  StoryDraft again(level);
  EXPECT_EQ(again.data, saved.value);
  EXPECT_EQ(again.background(), "blueprint");

  // A story with no lines left takes the key out of the level.
  for (int i = 0; i < 3; ++i) again.remove();
  // Removal and background both act on the shown event, so each event has to be selected before it
  // can be cleared. Selecting also puts the index back on the first line, which remove() needs.
  again.select_event("after_clear");
  again.remove();
  again.select_event("before_start");
  again.set_background("screen");
  const ValidationResult emptied = again.validated();
  ASSERT_TRUE(emptied.ok) << emptied.error;
  StoryDraft::store(level, emptied.value);
  EXPECT_FALSE(level.contains("story"));
  // Only the "story" key is taken out; the level's other keys stay.
  EXPECT_EQ(level["title"], "Проба");
}

}  // namespace
}  // namespace cranklet
