/*
 * Drives a file dialog over a real folder on disk and checks what it lists, which path it hands
 * back and when it refuses. The fixture builds the folder before a test and removes it after. A
 * test shows a dialog over it in a UI tree, then acts through taps, typed names and accept.
 * Results come back through signals, so handlers are connected before the step that may choose or
 * cancel. Once it has chosen or been cancelled the dialog leaves the tree, and a fresh one is
 * shown for the next case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/file_dialog.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;
namespace fs = std::filesystem;

namespace {

struct FileDialogTest : ::testing::Test {
  fs::path dir;
  UiTree tree;
  void SetUp() override {
    // The seed and the test's name go into the folder name, so two tests of this fixture don't
    // work in the same folder.
    dir = fs::temp_directory_path() / ("cranklet-ui-dialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since a leftover file would change the
    // listings compared below.
    fs::remove_all(dir);
    fs::create_directories(dir / "Уровни");
    fs::create_directories(dir / ".hidden");
    std::ofstream(dir / "b.json") << "{}";
    std::ofstream(dir / "A.json") << "{}";
    std::ofstream(dir / "notes.txt") << "x";
    std::ofstream(dir / "Уровни" / "один.json") << "{}";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> names(const FileDialog& d) {
    std::vector<std::string> out;
    // A slash marks the folders, so one comparison checks names, kinds and order together.
    for (const auto& e : d.entries()) out.push_back(e.folder ? e.name + "/" : e.name);
    return out;
  }
};

}  // namespace

TEST_F(FileDialogTest, OpenBrowsesFoldersAndChoosesAFile) {
  FileDialog* d = FileDialog::show(tree, FileMode::open, dir.string(), {"*.json"});
  std::string chosen;
  d->file_chosen.connect([&](const std::string& p) { chosen = p; });
  // Folders first, then the matching files, case folded; hidden ones left out.
  EXPECT_EQ(names(*d), (std::vector<std::string>{"Уровни/", "A.json", "b.json"}));
  d->tap_entry(0);
  EXPECT_EQ(names(*d), std::vector<std::string>{"один.json"});
  d->tap_entry(0);           // selects
  EXPECT_TRUE(chosen.empty());
  d->tap_entry(0);           // a second tap chooses
  EXPECT_EQ(chosen, (dir / "Уровни" / "один.json").string());
  Handle<FileDialog> h(d);
  EXPECT_FALSE(h);  // the dialog removed itself
  tree.end_frame();
}

TEST_F(FileDialogTest, OpenRefusesMissingFilesAndUnreadableFolders) {
  FileDialog* d = FileDialog::show(tree, FileMode::open, dir.string(), {"*.json"});
  d->set_file_name("нет.json");
  d->accept();
  EXPECT_EQ(d->status(), "Файла нет: нет.json");
  std::string before = d->folder();
  EXPECT_FALSE(d->set_folder((dir / "nowhere").string()));
  // A refused folder leaves the dialog where it was.
  EXPECT_EQ(d->folder(), before);
  d->go_up();
  EXPECT_EQ(fs::path(d->folder()), dir.parent_path());
  bool cancelled = false;
  d->canceled.connect([&] { cancelled = true; });
  tree.feed(InputEvent::key_press(Key::escape));
  EXPECT_TRUE(cancelled);
  tree.end_frame();
  EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  FileDialog* d = FileDialog::show(tree, FileMode::save, dir.string(), {"*.json"}, "новый");
  std::vector<std::string> chosen;
  d->file_chosen.connect([&](const std::string& p) { chosen.push_back(p); });
  d->accept();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], (dir / "новый.json").string());
  tree.end_frame();

  d = FileDialog::show(tree, FileMode::save, dir.string(), {"*.json"}, "b.json");
  d->file_chosen.connect([&](const std::string& p) { chosen.push_back(p); });
  d->accept();
  // The file exists, so the first accept chooses nothing and sets the status instead; the one path
  // counted here came from the dialog before.
  EXPECT_EQ(chosen.size(), 1u);
  EXPECT_FALSE(d->status().empty());
  d->accept();  // confirmed
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1], (dir / "b.json").string());
  tree.end_frame();

  // A typed folder name opens the folder instead.
  d = FileDialog::show(tree, FileMode::save, dir.string(), {"*.json"}, "Уровни");
  d->accept();
  EXPECT_EQ(fs::path(d->folder()), dir / "Уровни");
  EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(FileDialogTest, TitleAndSizeKeepInsideTheWindow) {
  struct Case {
    Vec2 window, asked, panel;
  };
  const Case cases[] = {
      {{1280, 900}, {640, 440}, {640, 440}},
      {{1280, 900}, {680, 460}, {680, 460}},
      {{600, 400}, {640, 440}, {576, 376}},  // the window less 24 each way
      {{1280, 900}, {0, 0}, {460, 560}},     // none asked: the usual panel
  };
  for (const Case& c : cases) {
    UiTree t(c.window);
    FileDialog* d = FileDialog::show(t, FileMode::open, dir.string(), {"*.json"}, "", "Открыть пак", c.asked);
    t.update_layout();
    EXPECT_EQ(d->title(), "Открыть пак");
    EXPECT_EQ(d->accessible_name(), "Открыть пак");
    // Read after the layout pass, which gives the panel its place. The centre is checked without
    // halving: a 640 wide panel in a 1280 window stands at 320, and 320 * 2 + 640 gives 1280
    // again.
    const Rect panel = d->child(0)->rect();
    EXPECT_FLOAT_EQ(panel.w, c.panel.x) << c.window.x;
    EXPECT_FLOAT_EQ(panel.h, c.panel.y) << c.window.y;
    // In the middle of the window.
    EXPECT_NEAR(panel.x * 2 + panel.w, c.window.x, 1.0);
  }
}
