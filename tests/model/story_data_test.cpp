// Stories: validation, event tables, the entry story and the shown text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "model/story_data.hpp"

namespace cranklet {
namespace {

// For text that is meant to be valid JSON. Tests of malformed text go through
// StoryData::parse_entries or the file readers instead.
Json J(const std::string& text) { return Json::parse(text); }

// The repeated unit is a string, not a char, so a character that takes several bytes in UTF-8 can
// be repeated whole. The result then holds n characters but more than n bytes.
std::string chars(std::size_t n, const char* one = "a") {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += one;
  return s;
}

// A minimal valid line that the tests splice into larger stories. Its text is Russian only, which
// the caption checks below rely on.
const char* LINE = R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"ru": "Привет"}})";

// Unknown fields such as extra and mood disappear, and texts are trimmed. A text with nothing but
// tags and spaces counts as blank, so the ru and zh entries of the first line go. A list of two
// participants wins over the speaker fields beside it, while a list of one is folded into the flat
// form.
TEST(StoryValidate, CleansBothFormsAndKeepsOrder) {
  const Json source = J(R"({
    "after_clear": [
      {"speaker": "murka", "side": "right", "emotion": "happy", "extra": 1,
       "text": {"tr": "  Aferin! ", "ru": "[b] [/b]", "en": "Well done", "zh": " "}},
      {"participants": [
         {"speaker": "player", "side": "left", "emotion": "neutral", "mood": "x"},
         {"speaker": "mentor", "side": "right", "emotion": "sad"}],
       "speaker": "murka", "side": "left", "emotion": "angry",
       "text": {"ru": "[i]Вдвоём[/i]"}}
    ],
    "backgrounds": {"after_clear": "garage", "before_start": "screen"},
    "before_start": [
      {"participants": [{"speaker": "mentor", "side": "left", "emotion": "explain"}], "text": {"en": "One"}}
    ]
  })");
  const ValidationResult r = StoryData::validate(source);
  ASSERT_TRUE(r.ok) << r.error;
  // The comparison is on serialized text, so the order of events and fields is checked along with
  // the values. The before_start background is gone because "screen" is what StoryData::background
  // returns when none is stored.
  const std::string expected =
      R"({"after_clear":[{"speaker":"murka","side":"right","emotion":"happy","text":{"tr":"Aferin!","en":"Well done"}},)"
      R"({"participants":[{"speaker":"player","side":"left","emotion":"neutral"},)"
      R"({"speaker":"mentor","side":"right","emotion":"sad"}],"text":{"ru":"[i]Вдвоём[/i]"}}],)"
      R"("backgrounds":{"after_clear":"garage"},)"
      R"("before_start":[{"speaker":"mentor","side":"left","emotion":"explain","text":{"en":"One"}}]})";
  EXPECT_EQ(json::dump_compact(r.value), expected);

  // Written on its own and read again, the story comes back as it was.
  auto reread = json::parse(json::dump_ordered(r.value));
  ASSERT_TRUE(reread.ok);
  // Validation must be idempotent: cleaning an already cleaned story changes nothing.
  const ValidationResult again = StoryData::validate(reread.value);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(json::dump_compact(again.value), expected);
  // A successful result is wrapped under the name the caller passes, here "story".
  EXPECT_EQ(json::dump_compact(again.to_json("story")), R"({"ok":true,"story":)" + expected + "}");
}

// Sorting puts after_clear ahead of before_start and also reorders the fields inside each line.
// Validation has to find fields by name and keep the events in the order it receives them.
TEST(StoryValidate, WorksOnKeySortedText) {
  const Json source = J(std::string(R"({"before_start": [)") + LINE + R"(], "after_clear": [)" + LINE + "]}");
  auto sorted = json::parse(json::dump_canonical(source));
  ASSERT_TRUE(sorted.ok);
  const ValidationResult r = StoryData::validate(sorted.value);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.begin().key(), "after_clear");
  EXPECT_EQ(StoryData::caption(r.value["before_start"][0], "ru"), "Привет");
}

// An empty list, an empty backgrounds object and the default background carry no information, so
// they vanish from the result without an error. A background other than the default stays even
// when its event has no lines.
TEST(StoryValidate, EmptiesAreDroppedNotRefused) {
  struct Case {
    const char* source;
    const char* story;
  };
  const std::vector<Case> cases = {
      {R"({})", R"({})"},
      {R"({"before_start": []})", R"({})"},
      {R"({"backgrounds": {"before_start": "screen"}})", R"({})"},
      {R"({"backgrounds": {}})", R"({})"},
      {R"({"backgrounds": {"after_clear": "yard"}})", R"({"backgrounds":{"after_clear":"yard"}})"},
  };
  for (const Case& c : cases) {
    const ValidationResult r = StoryData::validate(J(c.source));
    ASSERT_TRUE(r.ok) << c.source << ": " << r.error;
    EXPECT_EQ(json::dump_compact(r.value), c.story) << c.source;
  }
}

// A story with one event whose second line is the given one.
std::string second_line(const std::string& line) {
  return std::string(R"({"before_start": [)") + LINE + "," + line + "]}";
}

TEST(StoryValidate, Messages) {
  // The place is built from the event's caption and the position of the line within that event.
  const std::string place = "При входе в уровень · реплика 2";
  const std::string who = place + ". Проверьте говорящих, стороны и эмоции. Каждый участник может появиться в реплике один раз.";
  const std::string languages = place + ". Проверьте коды языков и длину текста (до 2000 символов).";
  // One line more than the 32 allowed for an event. Each of them is valid, so only the count can
  // be refused.
  std::string lines33 = R"({"after_clear": [)";
  for (int i = 0; i < 33; ++i) lines33 += std::string(i ? "," : "") + LINE;
  lines33 += "]}";
  // The codes run from "la" to "ly", 25 different keys with acceptable names and texts. They must
  // differ, since repeated keys would not add up to 25 languages, and they must be well formed so
  // that the count alone is wrong.
  std::string langs25;
  for (int i = 0; i < 25; ++i) langs25 += std::string(i ? "," : "") + "\"l" + char('a' + i) + "\": \"x\"";
  const std::string p = R"("participants": )";
  // Three participants that are each valid alone. The cases below combine them so that a refusal
  // comes from the combination: the same speaker twice, or four entries in one list.
  const std::string m = R"({"speaker": "mentor", "side": "left", "emotion": "neutral"})";
  const std::string c = R"({"speaker": "murka", "side": "right", "emotion": "neutral"})";
  const std::string y = R"({"speaker": "player", "side": "right", "emotion": "neutral"})";
  const std::string txt = R"("text": {"ru": "x"})";

  struct Case {
    std::string source;
    std::string error;
  };
  // Each source breaks a rule and names the exact message expected. A bad background is reported
  // by its event key, not by the background's name. A missing text, or one that is not an object,
  // gets the message about the number of languages. The case with 1999 letters and two spaces has
  // 2001 characters: it would fit once trimmed, so the length is measured before trimming.
  const std::vector<Case> cases = {
      {"[]", "Сюжет должен быть объектом JSON."},
      {R"("text")", "Сюжет должен быть объектом JSON."},
      {R"({"backgrounds": []})", "Фоны диалогов должны быть объектом JSON."},
      {R"({"backgrounds": {"menu": "yard"}})", "Неизвестное событие или фон диалога: menu."},
      {R"({"backgrounds": {"before_start": "moon"}})", "Неизвестное событие или фон диалога: before_start."},
      {R"({"backgrounds": {"before_start": 1}})", "Неизвестное событие или фон диалога: before_start."},
      {R"({"menu": []})", "Неизвестное событие сюжета или отсутствует список реплик: menu."},
      {R"({"before_start": {}})", "Неизвестное событие сюжета или отсутствует список реплик: before_start."},
      {lines33, "На событие можно добавить до 32 реплик."},
      {second_line("[]"), place + ". Реплика должна быть объектом JSON."},
      {second_line("{" + p + "[" + m + "," + m + "], " + txt + "}"), who},
      {second_line(R"({"speaker": "mentor", "side": "center", "emotion": "neutral", "text": {"ru": "x"}})"), who},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "joy", "text": {"ru": "x"}})"), who},
      {second_line(R"({"speaker": "cat", "side": "left", "emotion": "neutral", "text": {"ru": "x"}})"), who},
      {second_line(R"({"side": "left", "emotion": "neutral", "text": {"ru": "x"}})"), who},
      {second_line("{" + p + "[], " + txt + "}"), who},
      {second_line("{" + p + "{}, " + txt + "}"), who},
      {second_line("{" + p + "[" + m + "," + c + "," + y + "," + m + "], " + txt + "}"), who},
      {second_line("{" + p + "[" + m + ", 1], " + txt + "}"), who},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral"})"), place + ". Допустимо до 24 языков."},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": ["x"]})"),
       place + ". Допустимо до 24 языков."},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {)" + langs25 + "}}"),
       place + ". Допустимо до 24 языков."},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"en-US": "x"}})"), languages},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"en": 5}})"), languages},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"en": ")" + chars(1999) +
                   R"(  "}})"),
       languages},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"en": "[b][/b]", "ru": " "}})"),
       place + ". Добавьте текст хотя бы на одном языке."},
      {second_line(R"({"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {}})"),
       place + ". Добавьте текст хотя бы на одном языке."},
  };
  for (const Case& k : cases) {
    const ValidationResult r = StoryData::validate(J(k.source));
    EXPECT_FALSE(r.ok) << k.source;
    EXPECT_EQ(r.error, k.error) << k.source;
    // A failed result serializes to ok and error alone, with no story field, whatever name is
    // passed.
    EXPECT_EQ(json::dump_compact(r.to_json("story")), json::dump_compact(Json{{"ok", false}, {"error", k.error}}));
  }
}

// Counterpart of the message cases: the largest values that must still be accepted, so that a
// limit cannot shift by one unnoticed.
TEST(StoryValidate, LimitsThatStillPass) {
  std::string lines32 = R"({"after_clear": [)";
  for (int i = 0; i < 32; ++i) lines32 += std::string(i ? "," : "") + LINE;
  lines32 += "]}";
  EXPECT_TRUE(StoryData::validate(J(lines32)).ok);
  // The limit counts characters, not bytes: 2000 of these letters take 4000 bytes in UTF-8 and
  // still pass.
  const Json long_text =
      J(std::string(R"({"before_start": [{"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"ru": ")") +
        chars(2000, "ж") + R"("}}]})");
  EXPECT_TRUE(StoryData::validate(long_text).ok);
  // Three different speakers are allowed and may share a side. The code "pt-br" shows that a
  // lower-case region suffix is accepted, while "en-US" is refused above.
  const Json three = J(R"({"before_start": [{"participants": [
      {"speaker": "mentor", "side": "left", "emotion": "whisper"},
      {"speaker": "murka", "side": "left", "emotion": "crying"},
      {"speaker": "player", "side": "right", "emotion": "neutral"}], "text": {"pt-br": "Oi"}}]})");
  const ValidationResult r = StoryData::validate(three);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["before_start"][0]["participants"].size(), 3u);
}

TEST(StoryEvents, EntryTable) {
  const EventTable& entries = StoryData::ENTRY_EVENTS();
  // 21 single entries followed by 19 journey pages. This has to stop the test on a mismatch,
  // because the checks below index up to 39.
  ASSERT_EQ(entries.size(), 40u);
  EXPECT_EQ(entries[0].key, "first_launch");
  EXPECT_EQ(entries[0].caption, "Первый запуск игры");
  EXPECT_EQ(entries[16].key, "chat");
  EXPECT_EQ(entries[17].key, "calendar");
  EXPECT_EQ(entries[20].key, "trophy");
  EXPECT_EQ(entries[20].caption, "Первый вход · Трофей");
  EXPECT_EQ(entries[21].key, "journey_page_11");
  EXPECT_EQ(entries[21].caption, "Путешествие · Вход на страницу 11–20");
  EXPECT_EQ(entries[39].key, "journey_page_191");
  EXPECT_EQ(entries[39].caption, "Путешествие · Вход на страницу 191–200");
  // Entry 21 + i belongs to the page that starts at 10 * (i + 1) + 1: i = 0 gives 11 and i = 18
  // gives 191, the last entry.
  for (std::size_t i = 0; i < 19; ++i)
    EXPECT_EQ(entries[21 + i].key, "journey_page_" + std::to_string(10 * (i + 1) + 1));
  EXPECT_EQ(&StoryData::ENTRY_EVENTS(), &entries);  // built once

  ASSERT_EQ(StoryData::EVENTS().size(), 2u);
  EXPECT_EQ(StoryData::EVENTS()[0].caption, "При входе в уровень");
  EXPECT_EQ(StoryData::EVENTS()[1].caption, "После прохождения");
}

TEST(StoryEvents, EveryEventOfEachTableIsAccepted) {
  // The members are references, so a Table must not outlive the event tables it names.
  struct Table {
    const char* name;
    const EventTable& events;
    const EventTable& other;
  };
  for (const Table& t : {Table{"level", StoryData::EVENTS(), StoryData::ENTRY_EVENTS()},
                         Table{"entry", StoryData::ENTRY_EVENTS(), StoryData::EVENTS()}}) {
    for (const StoryEvent& e : t.events) {
      // The same key gets both a line and a background, so one story checks that the table is
      // consulted for each of them.
      const Json story = J("{\"" + e.key + "\": [" + LINE + "], \"backgrounds\": {\"" + e.key + "\": \"yard\"}}");
      const ValidationResult r = StoryData::validate(story, t.events);
      EXPECT_TRUE(r.ok) << t.name << " " << e.key << ": " << r.error;
      EXPECT_EQ(StoryData::background(r.value, e.key), "yard");
      // An event found in both tables would rightly be accepted by the other one, so the refusal
      // is expected only for keys the other table lacks. The message is the one for backgrounds
      // although the line list comes first in the source, so backgrounds are checked before lines.
      if (!StoryData::find_event(t.other, e.key)) {
        EXPECT_EQ(StoryData::validate(story, t.other).error, "Неизвестное событие или фон диалога: " + e.key + ".");
      }
      // The place of a broken line names the event's own caption.
      const Json broken = J("{\"" + e.key + "\": [1]}");
      EXPECT_EQ(StoryData::validate(broken, t.events).error, e.caption + " · реплика 1. Реплика должна быть объектом JSON.");
    }
  }
}

// Page n, counted from 0, starts at 10 * n + 1. Only pages 1 to 19 have an event, so the first
// page has none, and neither do 20 or negative numbers. Where an event exists, journey_page_index
// must lead back to the same page.
TEST(StoryEvents, JourneyPages) {
  struct Case {
    long long page;
    const char* event;
  };
  for (const Case& c : std::vector<Case>{{0, ""}, {20, ""}, {-1, ""}, {1, "journey_page_11"}, {19, "journey_page_191"}}) {
    EXPECT_EQ(StoryData::journey_page_event(c.page), c.event) << c.page;
    if (*c.event) {
      EXPECT_EQ(StoryData::journey_page_index(c.event), c.page);
    }
  }
  // The number must be the start of a page that has an event: 12 lies inside a page, 1 would be
  // page 0 and 201 would be page 20. Anything else gives -1.
  for (const char* other : {"journey_page_12", "journey_page_1", "journey_page_201", "journey_page_", "menu", ""})
    EXPECT_EQ(StoryData::journey_page_index(other), -1) << other;
}

TEST(StoryEntries, ParseText) {
  const ValidationResult empty = StoryData::parse_entries("");
  EXPECT_FALSE(empty.ok);
  EXPECT_TRUE(empty.error.starts_with("JSON, строка 1: ")) << empty.error;
  const ValidationResult broken = StoryData::parse_entries("{\n\"menu\": [\n");
  EXPECT_TRUE(broken.error.starts_with("JSON, строка 3: ")) << broken.error;
  // Entry stories are checked against the entry table, so an event that is valid for a level is
  // refused here.
  const ValidationResult level_event = StoryData::parse_entries(std::string(R"({"before_start": [)") + LINE + "]}");
  EXPECT_EQ(level_event.error, "Неизвестное событие сюжета или отсутствует список реплик: before_start.");
  const ValidationResult good =
      StoryData::parse_entries(std::string(R"({"menu": [)") + LINE + R"(], "journey_page_21": [)" + LINE + "]}");
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_EQ(good.value.size(), 2u);
}

TEST(StoryEntries, OversizedTextFailsLikeABrokenOne) {
  // Valid JSON just past the ceiling: a string of spaces is one character each.
  std::string big = "{\"menu\": []" + std::string(StoryData::MAX_ENTRY_TEXT - 11, ' ') + "}";
  // The opening part has 11 characters, the padding MAX_ENTRY_TEXT - 11 and the closing brace 1,
  // which makes exactly one more than the limit. As the JSON itself is valid, only the size can
  // cause the failure.
  ASSERT_EQ(big.size(), StoryData::MAX_ENTRY_TEXT + 1);
  const ValidationResult r = StoryData::parse_entries(big);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Текст сюжета слишком большой.");
}

TEST(StoryEntries, ReadThroughAReader) {
  struct Case {
    const char* name;
    StoryFileRead file;
    bool ok;
    const char* error_start;
  };
  const std::vector<Case> cases = {
      {"missing file", {StoryFileRead::Status::unreadable, ""}, false, "JSON, строка 1: "},
      {"too large", {StoryFileRead::Status::too_large, ""}, false, "Текст сюжета слишком большой."},
      {"good", {StoryFileRead::Status::ok, std::string(R"({"shop": [)") + LINE + "]}"}, true, ""},
      {"broken", {StoryFileRead::Status::ok, "{"}, false, "JSON, строка 1: "},
  };
  for (const Case& c : cases) {
    std::string asked_path;
    std::size_t asked_max = 0;
    // The reader records what it was asked for. It must get the path unchanged and the limit for
    // files, MAX_ENTRY_FILE_BYTES, which is a separate constant from the limit on the text.
    const ValidationResult r = StoryData::read_entries("content/entry-story.json", [&](const std::string& path, std::size_t max) {
      asked_path = path;
      asked_max = max;
      return c.file;
    });
    EXPECT_EQ(asked_path, "content/entry-story.json");
    EXPECT_EQ(asked_max, StoryData::MAX_ENTRY_FILE_BYTES);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_TRUE(r.error.starts_with(c.error_start)) << c.name << ": " << r.error;
  }
}

TEST(StoryEntries, PackageReaderCapsTheFile) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("cranklet-entry-story-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "entry-story.json").string();
  const std::string text = std::string(R"({"menu": [)") + LINE + "]}";
  // The temporary stream closes at the end of this statement, so the content is on file before the
  // first read. Binary mode keeps the bytes as they are, so the file size equals text.size().
  std::ofstream(file, std::ios::binary) << text;

  // The cap is inclusive: a file of exactly that many bytes is read, and with a cap one byte lower
  // it is too large.
  const StoryFileRead fits = StoryData::read_file(file, text.size());
  EXPECT_EQ(fits.status, StoryFileRead::Status::ok);
  EXPECT_EQ(fits.text, text);
  EXPECT_EQ(StoryData::read_file(file, text.size() - 1).status, StoryFileRead::Status::too_large);
  EXPECT_EQ(StoryData::read_file((dir / "absent.json").string(), 100).status, StoryFileRead::Status::unreadable);
  // A directory can exist and still not be read as a file, so it is reported like an absent one.
  EXPECT_EQ(StoryData::read_file(dir.string(), 100).status, StoryFileRead::Status::unreadable);

  // With no reader given, read_entries goes to the file system itself.
  const ValidationResult r = StoryData::read_entries(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(StoryData::caption(r.value["menu"][0], "ru"), "Привет");
  EXPECT_FALSE(StoryData::read_entries((dir / "absent.json").string()).ok);
  std::filesystem::remove_all(dir);
}

// The pt_BR rows remove one candidate at a time to show the order: the exact code with case and
// separator evened out, its base language pt, the default language, ru, en, and then the first
// text that is not blank. Blank texts are skipped, yet the chosen one is returned untrimmed and
// with its tags. Names in braces follow the requested language, not that of the text: an English
// line shown for tr gets the Turkish names.
TEST(StoryCaption, FallbackChain) {
  struct Case {
    const char* texts;
    const char* language;
    const char* default_language;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {R"({"en": "  ", "tr": "Türkçe"})", "ru", "ru", "Türkçe"},
      {R"({"pt-br": "BR", "pt": "PT", "de": "DE", "ru": "RU", "en": "EN"})", "pt_BR", "de", "BR"},
      {R"({"pt": "PT", "de": "DE", "ru": "RU", "en": "EN"})", "pt_BR", "de", "PT"},
      {R"({"de": "DE", "ru": "RU", "en": "EN"})", "pt_BR", "de", "DE"},
      {R"({"ru": "RU", "en": "EN"})", "pt_BR", "de", "RU"},
      {R"({"en": "EN", "zh": "ZH"})", "pt_BR", "de", "EN"},
      {R"({"ja": " ", "zh": "ZH", "ko": "KO"})", "pt_BR", "de", "ZH"},
      {R"({"ja": " "})", "ru", "ru", ""},
      {R"({})", "ru", "ru", ""},
      {R"({"ru": "  [b]{mentor}[/b] "})", "ru", "ru", "  [b]Вася[/b] "},
      {R"({"zh": "{murka}来了"})", "zh_TW", "ru", "小栗来了"},
      {R"({"en": "{mentor} & {murka}"})", "tr", "ru", "Boncuk & Duman"},
  };
  for (const Case& c : cases) {
    const Json line = Json{{"text", J(c.texts)}};
    EXPECT_EQ(StoryData::caption(line, c.language, c.default_language), c.shown) << c.texts << " " << c.language;
  }
  // A line without texts, or a value that is not an object, gives an empty caption instead of
  // failing.
  EXPECT_EQ(StoryData::caption(Json::object(), "ru"), "");
  EXPECT_EQ(StoryData::caption(Json::array(), "ru"), "");
}

// A region or script suffix is ignored, so ru_RU uses ru and zh-Hant uses zh. An unknown speaker
// gets the player's name, and the player has no Chinese name of its own, so "Player" is shown.
TEST(StorySpeakers, NamesAndLabels) {
  struct Case {
    const char* speaker;
    const char* language;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"mentor", "ru", "Вася"},    {"murka", "ru", "Муся"},     {"player", "ru_RU", "Игрок"},
      {"mentor", "en", "Vicky"},   {"murka", "en", "Tilly"},    {"player", "en", "Player"},
      {"mentor", "tr", "Boncuk"},  {"murka", "tr", "Duman"},    {"player", "tr", "Oyuncu"},
      {"mentor", "zh", "小薇"},    {"murka", "zh-Hant", "小栗"}, {"player", "zh", "Player"},
      {"stranger", "ru", "Игрок"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoryData::speaker_name(c.speaker, c.language), c.name) << c.speaker;
  // Compared as text, so the order mentor, player, murka is part of the expectation.
  EXPECT_EQ(json::dump_compact(StoryData::speaker_labels("tr")),
            R"({"mentor":"Boncuk","player":"Oyuncu","murka":"Duman"})");
  const std::vector<Json> both = {StoryData::new_participant("murka", "right"), StoryData::new_participant("player")};
  EXPECT_EQ(StoryData::speaker_names(both, "ru"), "Муся, Игрок");
}

// The name moves to a side only if all participants stand there. One on the other side is enough
// for the centre, even at two against one.
TEST(StorySpeakers, NameAlignment) {
  auto p = [](const char* side) { return StoryData::new_participant("mentor", side); };
  struct Case {
    std::vector<Json> participants;
    NameAlignment alignment;
  };
  const std::vector<Case> cases = {
      {{p("left")}, NameAlignment::left},
      {{p("right")}, NameAlignment::right},
      {{p("right"), p("right")}, NameAlignment::right},
      {{p("left"), p("right")}, NameAlignment::center},
      {{p("right"), p("right"), p("left")}, NameAlignment::center},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoryData::name_alignment(c.participants), c.alignment) << Json(c.participants).dump();
}

TEST(StoryLines, ParticipantsAreTheLinesOwn) {
  // A one-speaker line is its own only participant: what is changed through
  // the list is changed in the line.
  Json flat = J(LINE);
  const auto lone = StoryData::participants(flat);
  ASSERT_EQ(lone.size(), 1u);
  // Comparing addresses proves that the list refers to the line itself and not to a copy. Such a
  // list must not be used after the line is gone.
  EXPECT_EQ(&lone[0], &flat);
  lone[0]["side"] = "right";
  EXPECT_EQ(flat["side"], "right");

  // A cast line's list is its "participants" array itself.
  Json pair = J(R"({"participants": [{"speaker": "mentor", "emotion": "neutral"}, {"speaker": "murka"}], "text": {}})");
  const auto cast = StoryData::participants(pair);
  ASSERT_EQ(cast.size(), 2u);
  cast[0]["emotion"] = "happy";
  EXPECT_EQ(pair["participants"][0]["emotion"], "happy");
  // Read through a const line, the list must still point at the original elements, and the same
  // holds for a flat line.
  const Json& read_only = pair;
  const auto seen = StoryData::participants(read_only);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(&seen[1], &read_only["participants"][1]);
  EXPECT_EQ(&StoryData::participants(std::as_const(flat))[0], &flat);

  // An empty object, a participants field that is not an array and a value that is not an object
  // all give an empty list, so callers can loop without checking the shape first.
  const Json empty = Json::object();
  const Json not_a_list = J(R"({"participants": 5, "text": {}})");
  const Json not_a_line = J("[1, 2]");
  for (const Json* none : {&empty, &not_a_list, &not_a_line})
    EXPECT_TRUE(StoryData::participants(*none).empty()) << none->dump();
}

TEST(StoryLines, NewLinesAndLanguages) {
  // A new line has no text yet, and validation would refuse it until at least one language is
  // filled in.
  EXPECT_EQ(json::dump_compact(StoryData::new_line()),
            R"({"speaker":"mentor","side":"left","emotion":"neutral","text":{}})");
  EXPECT_EQ(json::dump_compact(StoryData::new_participant()), R"({"speaker":"mentor","side":"left","emotion":"neutral"})");

  const Json story = J(R"({"backgrounds": {"after_clear": "yard"},
      "after_clear": [{"text": {"zh": "a", "ru": "b"}}, {"text": {"de": "c"}}],
      "before_start": [{"text": {"en": "d", "zh": "e", "tr": "f"}}]})");
  // ru and en come first, even for a story without lines. The others follow in order of first
  // appearance: zh and de from after_clear, then tr from before_start.
  EXPECT_EQ(StoryData::languages(story), (std::vector<std::string>{"ru", "en", "zh", "de", "tr"}));
  EXPECT_EQ(StoryData::languages(Json::object()), (std::vector<std::string>{"ru", "en"}));
  EXPECT_EQ(StoryData::background(story, "after_clear"), "yard");
  EXPECT_EQ(StoryData::background(story, "before_start"), "screen");
}

}  // namespace
}  // namespace cranklet
