// Level dialogue: cleaning, poses, line look-up and language lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/level_dialogue.hpp"

namespace cranklet {
namespace {

Json J(const char* text) { return Json::parse(text); }

// Repeats a whole string, not a byte, so that lengths can be counted in characters: chars(320,
// "я") is 320 characters but 640 bytes in UTF-8.
std::string chars(std::size_t n, const char* one = "a") {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += one;
  return s;
}

// A valid code is a lower-case string of at most 16 characters, in hyphen-separated parts of two
// or more. The first part starts with a letter; a later one may end in a digit, as in "zh-hant2",
// but "es-419" is refused. Values that are not strings are invalid and must not throw.
TEST(DialogueLanguage, CodeRule) {
  struct Case {
    Json value;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"ru", true},       {"en", true},         {"tr", true},          {"zh", true},
      {"pt-br", true},    {"zh-hant2", true},   {"ab-cd-ef", true},    {chars(16), true},
      {"en-US", false},   {"en_us", false},     {"e", false},          {"es-419", false},
      {"", false},        {"1a", false},        {"ab-", false},        {"-ab", false},
      {"ab--cd", false},  {"ab-c", false},      {chars(17), false},    {"RU", false},
      {"ru ", false},     {Json(12), false},    {Json(), false},       {Json::array({"ru"}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogueData::language_valid(c.value), c.valid) << c.value.dump();
}

// The top-level keys come out in a fixed order, whatever the source had, while steps and the
// languages inside them keep the source's order. Lines are trimmed and blank ones dropped. "intro"
// loses its only line but stays as an empty step.
TEST(DialogueNormalize, CleansAndKeepsSourceOrder) {
  const Json source = J(R"({
    "note": "dropped",
    "steps": {
      "success": {"tr": "  Harika!  ", "ru": "\tУра!\n", "en": "   "},
      "my_custom": {"en": "Custom"},
      "intro": {"ru": " "}
    },
    "emotions": {"intro": "sad", "my_custom": "whisper"},
    "default_language": "en"
  })");
  const Json clean = DialogueData::normalize(source);
  ASSERT_FALSE(clean.empty());
  // Comparing the dumped text makes key order part of the check.
  EXPECT_EQ(json::dump_compact(clean),
            R"({"default_language":"en","steps":{"success":{"tr":"Harika!","ru":"Ура!"},"my_custom":{"en":"Custom"},)"
            R"("intro":{}},"emotions":{"intro":"sad","my_custom":"whisper"}})");
  // Written on its own and read back, nothing moves.
  auto reread = json::parse(json::dump_ordered(clean));
  ASSERT_TRUE(reread.ok);
  EXPECT_EQ(json::dump_compact(DialogueData::normalize(reread.value)), json::dump_compact(clean));
}

// The two optional-looking objects differ: an empty "steps" is kept, an empty "emotions" is not
// written at all.
TEST(DialogueNormalize, EmptyEmotionsLeftOut) {
  const Json clean = DialogueData::normalize(J(R"({"default_language": "ru", "steps": {}, "emotions": {}})"));
  EXPECT_EQ(json::dump_compact(clean), R"({"default_language":"ru","steps":{}})");
}

Json with_steps(int count) {
  Json d = DialogueData::empty();
  for (int i = 0; i < count; ++i) d["steps"]["s" + std::to_string(i)] = J(R"({"ru": "x"})");
  return d;
}

// Makes distinct three-letter codes that are all valid, "laa" for 0, "lay" for 24 and "lba" for
// 26, so that only their number can get the dialogue refused.
Json with_languages(int count) {
  Json d = DialogueData::empty();
  Json lines = Json::object();
  for (int i = 0; i < count; ++i) lines[std::string("l") + char('a' + i / 26) + char('a' + i % 26)] = "x";
  d["steps"]["intro"] = lines;
  return d;
}

Json with_line(const std::string& line) {
  Json d = DialogueData::empty();
  d["steps"]["intro"]["ru"] = line;
  return d;
}

// One broken rule refuses the whole dialogue, not just the offending entry. Line length is checked
// before trimming: a space, 319 letters and a space make 321 characters and fail, though 319 would
// remain. A pose for a custom step needs that step to be present, even with no usable line, while
// a standard step may have a pose without being listed.
TEST(DialogueNormalize, LimitsAndRules) {
  struct Case {
    const char* name;
    Json value;
    bool accepted;
  };
  Json many_emotions = with_steps(48);
  for (int i = 0; i < 48; ++i) many_emotions["emotions"]["s" + std::to_string(i)] = "happy";
  // The copy is taken once all 48 custom steps have a pose. The extra pose goes to "intro", a
  // standard step that need not be listed, so there are 49 poses but still 48 steps, and only the
  // pose limit is exceeded.
  Json too_many_emotions = many_emotions;
  too_many_emotions["emotions"]["intro"] = "happy";
  const std::vector<Case> cases = {
      {"array", Json::array(), false},
      {"no default language", J(R"({"steps": {}})"), false},
      {"upper-case default", J(R"({"default_language": "RU", "steps": {}})"), false},
      {"steps not an object", J(R"({"default_language": "ru", "steps": []})"), false},
      {"48 steps", with_steps(48), true},
      {"49 steps", with_steps(49), false},
      {"24 languages", with_languages(24), true},
      {"25 languages", with_languages(25), false},
      {"320 characters", with_line(chars(320, "я")), true},
      {"321 characters, shorter once trimmed", with_line(" " + chars(319) + " "), false},
      {"line not a string", J(R"({"default_language": "ru", "steps": {"intro": {"ru": 1}}})"), false},
      {"step not an object", J(R"({"default_language": "ru", "steps": {"intro": "x"}})"), false},
      {"bad language in step", J(R"({"default_language": "ru", "steps": {"intro": {"en-US": "x"}}})"), false},
      {"step id begins with a digit", J(R"({"default_language": "ru", "steps": {"1st": {}}})"), false},
      {"step id with a hyphen", J(R"({"default_language": "ru", "steps": {"a-b": {}}})"), false},
      {"step id of 48 characters", J((R"({"default_language": "ru", "steps": {")" + chars(48) + R"(": {}}})").c_str()), true},
      {"step id of 49 characters", J((R"({"default_language": "ru", "steps": {")" + chars(49) + R"(": {}}})").c_str()), false},
      {"pose not in the table", J(R"({"default_language": "ru", "steps": {}, "emotions": {"intro": "joy"}})"), false},
      {"pose not a string", J(R"({"default_language": "ru", "steps": {}, "emotions": {"intro": 3}})"), false},
      {"emotions not an object", J(R"({"default_language": "ru", "steps": {}, "emotions": []})"), false},
      {"pose for an absent custom step", J(R"({"default_language": "ru", "steps": {}, "emotions": {"mine": "sad"}})"), false},
      {"pose for a standard step without lines", J(R"({"default_language": "ru", "steps": {}, "emotions": {"hint": "sad"}})"), true},
      {"pose for a step whose only line is blank",
       J(R"({"default_language": "ru", "steps": {"mine": {"ru": "  "}}, "emotions": {"mine": "sad"}})"), true},
      {"48 poses", many_emotions, true},
      {"49 poses", too_many_emotions, false},
  };
  for (const Case& c : cases) {
    // A refusal comes back as an empty value. An accepted dialogue holds at least its default
    // language, so it is never empty, even with no steps.
    const Json clean = DialogueData::normalize(c.value);
    EXPECT_EQ(!clean.empty(), c.accepted) << c.name;
  }
}

TEST(DialogueSteps, StandardThenCustomInOrder) {
  const Json d = J(R"({"default_language": "ru", "steps": {"zeta": {}, "intro": {}, "alpha": {}}})");
  // The 28 standard ids fill indexes 0 to 27 whether or not the dialogue has them. "intro" is one
  // of them and is not repeated, so the two custom steps bring the count to 30, in source order
  // rather than alphabetical.
  const auto keys = DialogueData::step_keys(d);
  // An assertion that stops the test, because the checks below index up to 29.
  ASSERT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys.front(), "title");
  EXPECT_EQ(keys[27], "success");
  EXPECT_EQ(keys[28], "zeta");
  EXPECT_EQ(keys[29], "alpha");
}

// A pose stored for the step wins, even after a miss. Without one, a missed "hint" gives "oops";
// otherwise the step's own default applies, such as "explain" for "hint". Custom and unknown steps
// fall back to "neutral".
TEST(DialogueEmotion, ChoosesPose) {
  const Json d = J(R"({"default_language": "ru", "steps": {"mine": {}}, "emotions": {"intro": "sad"}})");
  struct Case {
    const char* step;
    bool missed;
    const char* pose;
  };
  const std::vector<Case> cases = {
      {"intro", false, "sad"}, {"intro", true, "sad"},       {"hint", true, "oops"},
      {"hint", false, "explain"}, {"success", false, "happy"}, {"mine", false, "neutral"},
      {"unknown", false, "neutral"},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogueData::emotion(d, c.step, c.missed), c.pose) << c.step;
}

// An empty pose means removal. When the last pose goes, the "emotions" key goes with it, which
// matches the form normalize() writes.
TEST(DialogueEmotion, SetAndRemove) {
  Json d = J(R"({"default_language": "ru", "steps": {"mine": {"ru": "x"}}})");
  EXPECT_TRUE(DialogueData::set_emotion(d, "hint", "sad"));
  EXPECT_TRUE(DialogueData::set_emotion(d, "mine", "whisper"));
  EXPECT_EQ(json::dump_compact(d["emotions"]), R"({"hint":"sad","mine":"whisper"})");
  EXPECT_TRUE(DialogueData::set_emotion(d, "hint", ""));
  EXPECT_TRUE(DialogueData::set_emotion(d, "mine", ""));
  EXPECT_FALSE(d.contains("emotions"));
  EXPECT_TRUE(DialogueData::set_emotion(d, "intro", ""));  // nothing to remove is fine
  EXPECT_FALSE(d.contains("emotions"));
}

// A pose outside the table, or one for a custom step that is absent, would make normalize() refuse
// the dialogue and all its lines with it. So set_emotion() has to check first and leave the
// dialogue unchanged when it returns false.
TEST(DialogueEmotion, RefusesWhatWouldBreakTheDialogue) {
  Json d = J(R"({"default_language": "ru", "steps": {"intro": {"ru": "Привет"}}, "emotions": {"intro": "sad"}})");
  const std::string before = json::dump_compact(d);
  EXPECT_FALSE(DialogueData::set_emotion(d, "intro", "joyful"));
  EXPECT_FALSE(DialogueData::set_emotion(d, "intro", "Neutral"));
  EXPECT_FALSE(DialogueData::set_emotion(d, "not_held", "sad"));
  EXPECT_EQ(json::dump_compact(d), before);
  // The level keeps its lines.
  EXPECT_EQ(DialogueData::line(DialogueData::normalize(d), "intro", "ru"), "Привет");
}

// The order is the exact code, its base language, the dialogue's default, then the caller's
// fallback. "pt_BR" is matched as "pt-br", so "intro" gives "Olá BR", "hint" drops to "pt" and
// "tune" to the Turkish default. "ready" has only Russian, which is none of these, so the fallback
// is used. Names are expanded in the fallback text as well.
TEST(DialogueLine, FallbackChain) {
  const Json d = J(R"({"default_language": "tr", "steps": {
      "intro": {"pt-br": "Olá BR", "pt": "Olá", "tr": "Merhaba", "ru": "Привет"},
      "hint": {"pt": "Dica", "tr": "İpucu"},
      "tune": {"tr": "Ayarla"},
      "ready": {"ru": "Готово"}}})");
  struct Case {
    const char* step;
    const char* language;
    const char* fallback;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"intro", "pt_BR", "", "Olá BR"}, {"hint", "pt_BR", "", "Dica"},       {"tune", "PT_br", "", "Ayarla"},
      {"ready", "pt_BR", "fb", "fb"},   {"intro", "ru", "", "Привет"},       {"absent", "ru", "", ""},
      {"absent", "ru", "{mentor}?", "Вася?"}, {"ready", "en", "{murka}", "Tilly"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DialogueData::line(d, c.step, c.language, c.fallback), c.expected) << c.step << " " << c.language;
}

TEST(DialogueLine, NoDefaultLanguageMeansRussianAndNamesExpand) {
  // normalize() would refuse a dialogue without a default language, so line() is given it directly
  // and has to cope by itself.
  const Json d = J(R"({"steps": {"intro": {"ru": "{mentor} и {murka}", "en": "{mentor} and {murka}"}}})");
  EXPECT_EQ(DialogueData::line(d, "intro", "ru_RU"), "Вася и Муся");
  // The names follow the asked language, even in the fallback's text.
  EXPECT_EQ(DialogueData::line(d, "intro", "de"), "Vicky и Tilly");
  EXPECT_EQ(DialogueData::line(d, "intro", "en_GB"), "Vicky and Tilly");
}

// Step "b" lists "tr" before "en" in the source and the sorted text swaps them, as it does the
// steps. A look-up that relied on position would then find the wrong line.
TEST(DialogueLine, WorksOnKeySortedDialogue) {
  // A level text sorts every object's keys; look-ups must not care.
  const Json source = J(R"({"default_language": "en", "steps": {"b": {"tr": "B tr", "en": "B en"}, "a": {"ru": "A"}}})");
  auto sorted = json::parse(json::dump_canonical(source));
  ASSERT_TRUE(sorted.ok);
  const Json clean = DialogueData::normalize(sorted.value);
  EXPECT_EQ(DialogueData::line(clean, "b", "tr"), "B tr");
  // Step "a" has only Russian, which is neither the asked language nor the default "en", so the
  // result is empty rather than a line in some other language.
  EXPECT_EQ(DialogueData::line(clean, "a", "tr"), "");
  EXPECT_EQ(DialogueData::line(clean, "b", "de"), "B en");
}

// Russian and English lead even in an empty dialogue. The default language follows, then the
// others as the steps first mention them, without duplicates: in the last case "zh" and "de" are
// the only new codes.
TEST(DialogueLanguages, BaseDefaultThenFirstAppearance) {
  EXPECT_EQ(DialogueData::languages(DialogueData::empty()), (std::vector<std::string>{"ru", "en"}));
  EXPECT_EQ(DialogueData::languages(J(R"({"default_language": "tr", "steps": {"intro": {"en": "x"}}})")),
            (std::vector<std::string>{"ru", "en", "tr"}));
  EXPECT_EQ(DialogueData::languages(J(R"({"default_language": "en", "steps": {
                "intro": {"zh": "x", "en": "y"}, "hint": {"de": "z", "zh": "w", "ru": "v"}}})")),
            (std::vector<std::string>{"ru", "en", "zh", "de"}));
}

}  // namespace
}  // namespace cranklet
