/*
 * Checks what the host takes from its surroundings: project settings read from a cfg file, story
 * markup turned into styled label runs, and facts asked of the platform. The settings tests write
 * a small file into the test temp directory, read it back through ProjectSettings::read, and look
 * at both the returned settings and the Status filled in through the pointer. A failed read must
 * still return usable settings, so the missing and the broken file share one check of the
 * defaults.
 */
#include "host/project_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/rich_text.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/sdl/facts.hpp"
#include "ui/label.hpp"

using namespace cranklet;

namespace {
// A failed write is reported but the path is still returned: the ASSERT macros need a function
// returning void, so a helper with a result has to use EXPECT.
std::string temp_file(const std::string& name, const std::string& text) {
  const auto path = (std::filesystem::path(testing::TempDir()) / name).string();
  EXPECT_TRUE(files::write_atomic(path, text));
  return path;
}

void expect_defaults(const ProjectSettings& s) {
  EXPECT_FALSE(s.splash_show);
  EXPECT_EQ(s.splash_background, gfx::Color::rgb(0x2b3a2f));
  EXPECT_EQ(s.splash_picture, "");
  EXPECT_EQ(s.gravity, 980);
  EXPECT_EQ(s.gravity_x, 0);
  EXPECT_EQ(s.gravity_y, 1);
  EXPECT_TRUE(s.emulate_mouse_from_touch);
  EXPECT_EQ(s.link(ProjectSettings::BUG_REPORTS), "");
  EXPECT_EQ(s.version, build_version());
}
}  // namespace

TEST(ProjectSettings, MissingFileGivesTheDefaults) {
  // Starts as a failure, so the test passes only if read() itself sets the status to success.
  files::Status status = files::Status::failure("unset");
  const auto s = ProjectSettings::read(testing::TempDir() + "/no-such-project.cfg", &status);
  EXPECT_TRUE(status) << status.error;
  expect_defaults(s);
}

TEST(ProjectSettings, BrokenFileGivesTheDefaultsAndOneMessage) {
  // The second line is valid and comes before the bad third one. Since expect_defaults wants
  // splash_show false, settings read before the error must be thrown away too.
  const auto path = temp_file("broken-project.cfg", "[application]\nsplash_show=true\nthis line is no setting\n");
  files::Status status;
  const auto s = ProjectSettings::read(path, &status);
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("broken-project.cfg"), std::string::npos) << status.error;
  EXPECT_NE(status.error.find("3"), std::string::npos) << "names the line: " << status.error;
  expect_defaults(s);
}

TEST(ProjectSettings, ReadsEverySetting) {
  // Each value here differs from its default, so a setting that is skipped while reading shows up
  // below.
  const auto path = temp_file("project.cfg",
                              "[application]\nsplash_show=true\nsplash_background=\"#102030\"\n"
                              "splash_picture=\"art/splash.png\"\n"
                              "[physics]\ndefault_gravity=490.5\ndefault_gravity_x=1\ndefault_gravity_y=0\n"
                              "[input]\nemulate_mouse_from_touch=false\n"
                              "[cranklet]\ntelegram_bug_reports=\"https://t.me/a\"\ntelegram_ideas=\"https://t.me/b\"\n"
                              "telegram_game_channel=\"https://t.me/c\"\n");
  files::Status status;
  const auto s = ProjectSettings::read(path, &status);
  ASSERT_TRUE(status) << status.error;
  EXPECT_TRUE(s.splash_show);
  EXPECT_EQ(s.splash_background, gfx::Color::rgb(0x102030));
  EXPECT_EQ(s.splash_picture, "art/splash.png");
  EXPECT_DOUBLE_EQ(s.gravity, 490.5);
  EXPECT_EQ(s.gravity_x, 1);
  EXPECT_EQ(s.gravity_y, 0);
  EXPECT_FALSE(s.emulate_mouse_from_touch);
  EXPECT_EQ(s.link("cranklet/telegram_bug_reports"), "https://t.me/a");
  EXPECT_EQ(s.link("cranklet/telegram_ideas"), "https://t.me/b");
  EXPECT_EQ(s.link("cranklet/telegram_game_channel"), "https://t.me/c");
  EXPECT_EQ(s.link("cranklet/other"), "");
}

TEST(ProjectSettings, ThePackagedFileReadsCleanly) {
  files::Status status;
  // The returned settings are dropped on purpose; the status alone tells whether the file parsed.
  ProjectSettings::read(data::path(ProjectSettings::FILE), &status);
  EXPECT_TRUE(status) << status.error;
  EXPECT_TRUE(std::filesystem::is_directory(data::path("content/tutorial")));
  EXPECT_EQ(data::path("/abs/file"), "/abs/file");
}

TEST(RichLabelSink, StoryMarkupBecomesStyledRuns) {
  ui::RichLabel label;
  // This run must be gone afterwards: the eight runs counted below begin with the story text.
  label.add_run({"old"});
  RichLabelSink sink(label);
  // The closed tags split the text into eight runs, counting the plain ", " and " " between styled
  // words. The last [b] has no closing tag, so it stays in the text as written.
  StoryMarkup::show_text(sink, "Это [b]очень [i]важно[/i][/b], [s]нет[/s] [u]да[/u] [b]открыто");
  const auto& runs = label.runs();
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(label.plain_text(), "Это очень важно, нет да [b]открыто");
  EXPECT_EQ(runs[0].text, "Это ");
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold && !runs[1].italic);
  EXPECT_TRUE(runs[2].bold && runs[2].italic);
  EXPECT_EQ(runs[2].text, "важно");
  EXPECT_FALSE(runs[3].bold);
  EXPECT_TRUE(runs[4].strike);
  EXPECT_TRUE(runs[6].underline && !runs[6].strike);
}

TEST(SystemFacts, EveryAnswerIsThereOrEmpty) {
  EXPECT_FALSE(sdl::os_name().empty());
  const auto lang = sdl::locale_language();
  // An empty language passes, since the loop then has nothing to check.
  for (char c : lang) EXPECT_TRUE(c >= 'a' && c <= 'z') << lang;
  EXPECT_EQ(sdl::developer_mode_available(), sdl::debug_build() || sdl::tester_build());
#ifdef NDEBUG
  EXPECT_FALSE(sdl::debug_build());
#endif
  // A null window or renderer is a valid question and gets zero or empty text.
  EXPECT_EQ(sdl::window_size(nullptr).w, 0);
  EXPECT_EQ(sdl::renderer_name(nullptr), "");
  EXPECT_EQ(sdl::adapter_name(nullptr), "");
}
