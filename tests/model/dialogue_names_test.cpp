// Character names and the mentor's portraits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/character_names.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"

namespace cranklet {
namespace {

// The part before the first hyphen or underscore picks the names, in either letter case, so
// "TR-tr" gives the Turkish pair. A dot does not end that part: "ru.UTF-8" matches no known
// language and gets the English names, as "de" and the empty string do.
TEST(DialogueNames, PerLanguageWithEnglishFallback) {
  struct Case {
    const char* language;
    const char* mentor;
    const char* murka;
  };
  const std::vector<Case> cases = {
      {"ru", "Вася", "Муся"},       {"ru_RU", "Вася", "Муся"},    {"en", "Vicky", "Tilly"},
      {"tr", "Boncuk", "Duman"},    {"TR-tr", "Boncuk", "Duman"}, {"zh", "小薇", "小栗"},
      {"zh-Hant", "小薇", "小栗"},  {"zh_CN", "小薇", "小栗"},    {"de", "Vicky", "Tilly"},
      {"", "Vicky", "Tilly"},       {"ru.UTF-8", "Vicky", "Tilly"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterNames::mentor(c.language), c.mentor) << c.language;
    EXPECT_EQ(CharacterNames::murka(c.language), c.murka) << c.language;
  }
}

// Tokens match exactly, case included, and text that is not a token passes through untouched, an
// unclosed brace too. In "{{mentor}}" only the inner token is replaced, so the outer pair of
// braces stays.
TEST(DialogueNames, ExpandsOnlyTheTwoTokens) {
  struct Case {
    const char* text;
    const char* language;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"{mentor} и {murka} в гараже", "ru", "Вася и Муся в гараже"},
      {"{mentor} and {murka}", "en", "Vicky and Tilly"},
      {"{murka}, {mentor}!", "tr", "Duman, Boncuk!"},
      {"{mentor}和{murka}", "zh", "小薇和小栗"},
      {"{mentor}{mentor}", "de", "VickyVicky"},
      {"{Mentor} {MURKA} {x} { } {", "ru", "{Mentor} {MURKA} {x} { } {"},
      {"{{mentor}}", "ru", "{Вася}"},
      {"{mentor", "ru", "{mentor"},
      {"", "ru", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterNames::expand(c.text, c.language), c.expected) << c.text;
}

// A temporary art folder that the locator points at while the test runs.
class DialoguePortraits : public ::testing::Test {
 protected:
  // The locator is shared by the whole process, so its old root is saved before the new one is
  // set. The art folder has to exist before add() runs, because opening an ofstream creates no
  // directories.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("cranklet-portraits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "art");
    previous_ = PortraitLocator::instance().root();
    PortraitLocator::instance().set_root(root_.string());
  }
  // The locator gets its old root back before the folder goes, so it is never left pointing at a
  // deleted path.
  void TearDown() override {
    PortraitLocator::instance().set_root(previous_);
    std::filesystem::remove_all(root_);
  }
  // The content is just the text "png", so these tests depend on which files exist and not on
  // image data. The temporary stream closes at the end of its statement, so the file is complete
  // when its path is returned.
  std::string add(const std::string& name) {
    const auto file = root_ / name;
    std::ofstream(file) << "png";
    return file.string();
  }
  std::filesystem::path root_;
  std::string previous_;
};

TEST_F(DialoguePortraits, PosePictureOrNeutral) {
  const std::string neutral = add("art/mentor.png");
  const std::string happy = add("art/mentor-happy.png");
  EXPECT_EQ(MentorPortraits::texture("neutral"), neutral);
  EXPECT_EQ(MentorPortraits::texture("happy"), happy);
  EXPECT_EQ(MentorPortraits::texture("sad"), neutral);
  // Only pose ids name files: anything else is the neutral portrait.
  EXPECT_EQ(MentorPortraits::texture("x/../../art/mentor-happy"), neutral);
  // Pose ids are case-sensitive: "Happy" gets the neutral portrait although mentor-happy.png is
  // there.
  EXPECT_EQ(MentorPortraits::texture("Happy"), neutral);
  EXPECT_EQ(MentorPortraits::texture(""), neutral);
  // "sad" had no picture of its own, yet nothing is listed: a pose picture is optional as long as
  // the neutral one exists.
  EXPECT_TRUE(PortraitLocator::instance().missing_required().empty());
}

TEST_F(DialoguePortraits, MissingNeutralIsReportedNotFatal) {
  add("art/mentor-sad.png");
  EXPECT_EQ(MentorPortraits::texture("sad"), (root_ / "art/mentor-sad.png").string());
  EXPECT_EQ(MentorPortraits::texture("happy"), "");
  EXPECT_EQ(MentorPortraits::texture("neutral"), "");
  // Two look-ups came back empty, but the neutral file is listed once, by its path relative to the
  // root. The absent happy picture is not listed.
  EXPECT_EQ(PortraitLocator::instance().missing_required(), std::vector<std::string>{"art/mentor.png"});
}

TEST_F(DialoguePortraits, StorySpeakers) {
  const std::string mentor = add("art/mentor.png");
  const std::string murka = add("art/murka.png");
  const std::string murka_angry = add("art/murka-angry.png");
  EXPECT_EQ(StoryData::portrait(StoryData::new_participant("murka", "left", "angry")), murka_angry);
  EXPECT_EQ(StoryData::portrait(StoryData::new_participant("murka", "left", "happy")), murka);
  EXPECT_EQ(StoryData::portrait(StoryData::new_participant("murka", "left", "neutral")), murka);
  // No angry picture of the mentor was added, so the neutral one stands in, while "player" below
  // has no portrait and gives an empty path.
  EXPECT_EQ(StoryData::portrait(StoryData::new_participant("mentor", "right", "angry")), mentor);
  EXPECT_EQ(StoryData::portrait(StoryData::new_participant("player", "left", "neutral")), "");
}

}  // namespace
}  // namespace cranklet
