/*
 * Drives the settings store through its text form: typed setters fill sections held in memory,
 * save or to_text writes them out, and load or parse reads them back. A round trip writes with one
 * object and reads with a second, so a value can only arrive through the text. Getters take a
 * fallback, and one that differs from the expected value tells a stored value from a default. Text
 * that cannot be parsed leaves the object empty, and a save that fails leaves the earlier file in
 * place.
 */
#include "platform/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/files.hpp"
#include "platform/temp_dir.hpp"

using cranklet::SettingsFile;
using cranklet::testing::TempDir;
namespace files = cranklet::files;

TEST(Settings, TypedValuesSurviveSaveAndLoad) {
  TempDir dir;
  const auto path = dir.file("workshop-interface.cfg");
  SettingsFile s;
  EXPECT_TRUE(s.set_bool("test", "keep_launch_open", true));
  EXPECT_TRUE(s.set_int("view", "zoom_step", -3));
  EXPECT_TRUE(s.set_float("view", "scale", 0.1));
  // Quotes, a backslash, a newline and a tab would each disturb a quoted one-line value if written
  // raw, so this string needs both escaping and unescaping.
  EXPECT_TRUE(s.set_string("view", "title", "Уровень \"один\"\\\nвторая строка\t."));
  EXPECT_TRUE(s.set_string("view", "empty", ""));
  ASSERT_TRUE(s.save(path).ok);
  EXPECT_EQ(dir.listing(), "workshop-interface.cfg");

  SettingsFile r;
  ASSERT_TRUE(r.load(path).ok);
  EXPECT_TRUE(r.get_bool("test", "keep_launch_open", false));
  EXPECT_EQ(r.get_int("view", "zoom_step", 0), -3);
  // 0.1 has no exact binary form, so exact equality holds only if the written digits lead back to
  // the same double.
  EXPECT_EQ(r.get_float("view", "scale", 0), 0.1);
  EXPECT_EQ(r.get_string("view", "title"), "Уровень \"один\"\\\nвторая строка\t.");
  EXPECT_TRUE(r.has("view", "empty"));
  // A stored empty string counts as a value, so the fallback must not replace it.
  EXPECT_EQ(r.get_string("view", "empty", "fallback"), "");
  EXPECT_EQ(r.sections(), (std::vector<std::string>{"test", "view"}));
  // Keys come back in the order they were set, not sorted: zoom_step stands before scale.
  EXPECT_EQ(r.keys("view"), (std::vector<std::string>{"zoom_step", "scale", "title", "empty"}));
  EXPECT_EQ(r.to_text(), s.to_text());
}

TEST(Settings, WrittenFormIsReadable) {
  SettingsFile s;
  s.set_bool("test", "keep_launch_open", true);
  s.set_int("", "top", 1);
  s.set_string("b", "name", "x");
  // The unnamed section has no header, so it must come first even though it was set second; after
  // a header its keys would belong to that section.
  EXPECT_EQ(s.to_text(), "top=1\n\n[test]\nkeep_launch_open=true\n\n[b]\nname=\"x\"\n");
}

TEST(Settings, ReadsHandWrittenFilesAndGivesDefaultsForMissingOrMistyped) {
  SettingsFile s;
  const auto status = s.parse(
      "\xEF\xBB\xBF; comment\r\n"
      "# another\n"
      "\n"
      "  [test]  \n"
      "keep_launch_open = TRUE\n"
      "count=12\n"
      "ratio=2.5\n"
      "bare=hello world\n"
      "count=13\n"
      "huge=99999999999999999999\n"
      "nan=nan\n");
  ASSERT_TRUE(status.ok) << status.error;
  EXPECT_TRUE(s.get_bool("test", "keep_launch_open"));
  EXPECT_EQ(s.get_int("test", "count", 0), 13) << "a key given twice keeps its last value";
  EXPECT_EQ(s.get_float("test", "ratio", 0), 2.5);
  EXPECT_EQ(s.get_float("test", "count", 0), 13.0);
  EXPECT_EQ(s.get_string("test", "bare"), "hello world");

  struct Mistyped {
    const char* key;
  } mistyped[] = {{"bare"}, {"ratio"}, {"huge"}, {"missing"}};
  // None of these is an integer: a word, a fraction, a number beyond 64 bits and an absent key.
  // Each must give the fallback 7, not a rounded or clamped value.
  for (const auto& m : mistyped) EXPECT_EQ(s.get_int("test", m.key, 7), 7) << m.key;
  EXPECT_EQ(s.get_float("test", "nan", 1.5), 1.5);
  EXPECT_EQ(s.get_float("test", "bare", 1.5), 1.5);
  EXPECT_TRUE(s.get_bool("test", "count", true));
  EXPECT_FALSE(s.get_bool("other", "keep_launch_open", false));
}

TEST(Settings, BrokenFileGivesDefaultsAndAClearMessage) {
  struct Case {
    const char* text;
    // Counted from 1. The last case has its invalid UTF-8 on the second line yet expects 1, unlike
    // the syntax errors, which name the line at fault.
    int line;
  } cases[] = {
      {"[test]\nkeep_launch_open=true\nthis line has no equals sign\n", 3},
      {"[test\nkeep_launch_open=true\n", 1},
      {"[]\n", 1},
      {"[test]\n=true\n", 2},
      {"[test]\nname=\"unterminated\n", 2},
      {"[test]\nname=\"bad \\q escape\"\n", 2},
      {"[test]\nname=\"a\"b\"\n", 2},
      {"[test]\nname=\xC3\x28\n", 1},
  };
  for (const auto& c : cases) {
    SettingsFile s;
    const auto status = s.parse(c.text, "workshop-interface.cfg");
    EXPECT_FALSE(status.ok) << c.text;
    EXPECT_NE(status.error.find("workshop-interface.cfg"), std::string::npos) << status.error;
    EXPECT_NE(status.error.find("строка " + std::to_string(c.line)), std::string::npos) << status.error;
    EXPECT_TRUE(s.sections().empty()) << "nothing half-read survives";
    // The first case sets this key to true before its bad line. Getting back both fallbacks, true
    // and then false, proves that no value was kept.
    EXPECT_TRUE(s.get_bool("test", "keep_launch_open", true));
    EXPECT_FALSE(s.get_bool("test", "keep_launch_open", false));
  }
}

TEST(Settings, MissingFileIsAFirstStartAndAFolderIsAnError) {
  TempDir dir;
  SettingsFile s;
  s.set_int("a", "b", 1);
  EXPECT_TRUE(s.load(dir.file("none.cfg")).ok);
  EXPECT_FALSE(s.has("a", "b")) << "load replaces what was held";
  // A folder exists but cannot be read as a file, so it must not pass for the first start that an
  // absent file means.
  const auto status = s.load(dir.path());
  EXPECT_FALSE(status.ok);
  EXPECT_FALSE(status.error.empty());
}

TEST(Settings, NamesThatCannotBeReadBackAreRefused) {
  SettingsFile s;
  // Written out, each of these would read back as something else: "a=b" splits at the equals sign,
  // outer spaces are trimmed, and the last three look like a header or a comment.
  const char* bad_keys[] = {"", "a=b", " lead", "trail ", "line\nbreak", "[x]", ";comment", "#hash"};
  for (const char* k : bad_keys) EXPECT_FALSE(s.set_int("sec", k, 1)) << k;
  EXPECT_FALSE(s.set_int("a]b", "k", 1));
  EXPECT_FALSE(s.set_float("sec", "k", std::nan("")));
  // A refused set must not leave an empty section behind either.
  EXPECT_TRUE(s.sections().empty());
  EXPECT_TRUE(s.set_int("раздел", "ключ", 1));
  SettingsFile r;
  ASSERT_TRUE(r.parse(s.to_text()).ok);
  EXPECT_EQ(r.get_int("раздел", "ключ", 0), 1);
  r.erase("раздел", "ключ");
  EXPECT_FALSE(r.has("раздел", "ключ"));
}

TEST(Settings, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir.file("workshop-interface.cfg");
  SettingsFile s;
  s.set_bool("test", "keep_launch_open", false);
  ASSERT_TRUE(s.save(path).ok);
  // From here memory holds true and the disk false. The final check uses true as fallback, so
  // false can only come from the old file.
  s.set_bool("test", "keep_launch_open", true);
  {
    files::FaultInjection fault(files::Step::fsync);
    EXPECT_FALSE(s.save(path).ok);
  }
  SettingsFile r;
  ASSERT_TRUE(r.load(path).ok);
  EXPECT_FALSE(r.get_bool("test", "keep_launch_open", true));
}
