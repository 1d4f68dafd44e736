// Opening the store, the commit, and what every failure or crash leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "game/core/save_fixture.hpp"

namespace cranklet {
namespace {

using testing::SaveDir;
using testing::slurp;
using testing::spill;

// The two texts differ only in coins, 5 here and 9 in the next one, so a coin count read back
// tells which text a document came from.
const char* kSaveA = R"({"version":3,"active":"1","profiles":{"1":{"coins":5}}})";
const char* kSaveB = R"({"version":3,"active":"1","profiles":{"1":{"coins":9}}})";

long long coins_of(const Progress& p) { return p.profile().at("coins").get<long long>(); }
// Reads the one named file through Progress::_read without building a store, so a fallback to the
// backup can't hide which file holds what. A null document becomes -1, a count that no save in
// these tests has.
long long coins_in(const std::string& file) {
  const Json doc = Progress::_read(file);
  return doc.is_null() ? -1 : doc["profiles"]["1"]["coins"].get<long long>();
}

TEST(ProgressOpen, NothingOnDiskGivesOneFreshProfileAndWritesNothing) {
  SaveDir d;
  Progress p(d.save);
  EXPECT_EQ(p.opening().source, SaveSource::fresh);
  EXPECT_FALSE(p.opening().unreadable);
  EXPECT_EQ(p.data["active"], "1");
  EXPECT_EQ(p.data["profiles"].size(), 1u);
  EXPECT_EQ(p.data["version"], 3);
  EXPECT_EQ(d.dir.listing(), "");
  ASSERT_TRUE(p.set_sound_effects(false));
  EXPECT_EQ(d.dir.listing(), "offline-progress-v1.json");  // no backup of nothing, no temporary left
}

TEST(ProgressOpen, SaveThenBackup) {
  SaveDir d;
  spill(d.save, kSaveA);
  spill(d.bak, kSaveB);
  // With both files readable the save wins, so the result is 5 and not the backup's 9.
  EXPECT_EQ(coins_of(Progress(d.save)), 5);
  EXPECT_EQ(Progress(d.save).opening().source, SaveSource::file);
  // This fixture reads as null, so the store has to go on to the backup and comes up with 9 coins.
  spill(d.save, testing::save_fixture("active_dropped.json"));
  Progress p(d.save);
  EXPECT_EQ(p.opening().source, SaveSource::backup);
  EXPECT_EQ(coins_of(p), 9);
}

// A save that exists and does not read is moved aside before anything can
// replace it, and the opening says so.
TEST(ProgressOpen, UnreadableSavesAreMovedAsideWhole) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "[";
  deep = R"({"version":3,"active":"1","profiles":{"1":{"drafts":{"0":)" + deep;
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string good = kSaveB;
  // The "too large" text is 65 MiB of spaces followed by a document that is valid by itself, so
  // only its size can make it unreadable. The "newer version" text is well formed too and is
  // refused for its version alone.
  const Case cases[] = {
      {"broken", "{not json"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"too large", std::string(65u * 1024u * 1024u, ' ') + good},
      {"too deep", deep},
      {"newer version", R"({"version":4,"active":"1","profiles":{"1":{"coins":77}}})"},
  };
  for (const bool with_backup : {false, true}) {
    for (const auto& c : cases) {
      SaveDir d;
      spill(d.save, c.text);
      if (with_backup) spill(d.bak, kSaveA);
      // Opening alone does the move: the checks below find the save's name free and its text under
      // d.unread before any commit has run.
      Progress p(d.save);
      EXPECT_TRUE(p.opening().unreadable) << c.name;
      EXPECT_EQ(p.opening().moved_to, d.unread) << c.name;
      EXPECT_EQ(p.opening().source, with_backup ? SaveSource::backup : SaveSource::fresh) << c.name;
      EXPECT_FALSE(std::filesystem::exists(d.save)) << c.name;
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both texts, one of which is
      // over 65 MiB.
      EXPECT_TRUE(slurp(d.unread) == c.text) << c.name;  // not a byte lost
      ASSERT_TRUE(p.set_language("tr")) << c.name;
      EXPECT_TRUE(slurp(d.unread) == c.text) << c.name;
      EXPECT_EQ(Progress(d.save).profile()["language"], "tr") << c.name;
      if (with_backup) {
        // The commit found no save to keep, since the opening had moved it away, so nothing
        // replaces the backup.
        EXPECT_EQ(slurp(d.bak), kSaveA) << c.name;  // the good backup stays
      }
    }
  }
}

TEST(ProgressOpen, UnreadableSaveThatCannotMoveBlocksTheCommitUntilItDoes) {
  SaveDir d;
  spill(d.save, "{broken");
  // The pointer lets the store be built inside the fault's scope and outlive it. Renames work
  // again once the block ends.
  std::unique_ptr<Progress> p;
  {
    files::FaultInjection fault(files::Step::rename);
    p = std::make_unique<Progress>(d.save);
  }
  EXPECT_TRUE(p->opening().unreadable);
  EXPECT_EQ(p->opening().moved_to, "");
  {
    files::FaultInjection fault(files::Step::rename);
    // The commit tries the move again before it writes. While that fails it must refuse, because
    // going on would replace the only copy of the unread text.
    EXPECT_FALSE(p->set_language("ru"));
    EXPECT_EQ(slurp(d.save), "{broken");
  }
  // With renames working, the same call first moves the old save aside and then writes the new
  // one, so moved_to is filled in only now.
  EXPECT_TRUE(p->set_language("ru"));
  EXPECT_EQ(slurp(d.unread), "{broken");
  EXPECT_EQ(p->opening().moved_to, d.unread);
}

TEST(ProgressCommit, KeepsTheLastValidSaveAsBackup) {
  SaveDir d;
  spill(d.save, kSaveA);
  Progress p(d.save);
  ASSERT_TRUE(p.set_sound_effects(false));
  EXPECT_EQ(coins_in(d.bak), 5);
  EXPECT_EQ(Progress(d.save).profile()["sound_effects"], false);
  EXPECT_FALSE(std::filesystem::exists(d.tmp));
  // The written text is the compact form of the live document.
  EXPECT_EQ(slurp(d.save), json::dump_compact(p.data));
}

TEST(ProgressCommit, ABrokenSaveIsNeverMadeTheBackup) {
  SaveDir d;
  spill(d.save, kSaveA);
  spill(d.bak, kSaveB);
  Progress p(d.save);
  // The save breaks after a good opening, so what the store learned at opening is no longer true.
  // The commit has to look at the file again before it lets it replace kSaveB.
  spill(d.save, "{broken after opening");
  ASSERT_TRUE(p.set_sound_effects(false));
  EXPECT_EQ(slurp(d.bak), kSaveB);
  EXPECT_EQ(Progress(d.save).profile()["sound_effects"], false);
}

TEST(ProgressCommit, EveryFailingStepLeavesMemoryAndSaveAsTheyWere) {
  struct Case {
    const char* name;
    files::Step step;
    // How many matching steps succeed before the fault starts: 0 fails the first rename, 1 the
    // second. It goes on failing after that, which is why the restore fails as well.
    int countdown;
    long long save_coins;  // -1: no readable save
    long long backup_coins;
  };
  const Case cases[] = {
      {"open", files::Step::open, 0, 5, 9},
      {"torn write", files::Step::write, 0, 5, 9},
      {"fsync", files::Step::fsync, 0, 5, 9},
      {"save to backup", files::Step::rename, 0, 5, 9},
      // The second rename fails and so does the restore: the backup holds
      // the last valid save, which the next opening finds.
      {"new file into place and restore", files::Step::rename, 1, -1, 5},
      {"folder sync", files::Step::dir_fsync, 0, 7, 5},
  };
  for (const auto& c : cases) {
    SaveDir d;
    spill(d.save, kSaveA);
    spill(d.bak, kSaveB);
    Progress p(d.save);
    SaveDocument next = p.data;
    // A third value makes each document recognisable: 5 is the old save, 9 the old backup and 7
    // the new document.
    next["profiles"]["1"]["coins"] = 7;
    const Json live = p.data;
    {
      files::FaultInjection fault(c.step, c.countdown);
      // In the folder sync row both renames are already done, so the disk holds 7 coins, yet the
      // commit answers false and memory keeps 5.
      EXPECT_FALSE(p._commit(next)) << c.name;
      // Without this a row could pass because its step was never reached. The count may exceed 1,
      // as when both the final rename and the restore fail.
      EXPECT_GE(fault.fired(), 1) << c.name;
    }
    EXPECT_EQ(p.data, live) << c.name;
    EXPECT_EQ(coins_in(d.save), c.save_coins) << c.name;
    EXPECT_EQ(coins_in(d.bak), c.backup_coins) << c.name;
    // The save wins if it reads, otherwise the backup is used: the row with -1 and 5 reopens with
    // 5 coins, the folder sync row with 7.
    const long long reopened = c.save_coins >= 0 ? c.save_coins : c.backup_coins;
    EXPECT_EQ(coins_of(Progress(d.save)), reopened) << c.name;
  }
}

TEST(ProgressCommit, FailedFinalRenameRestoresTheBackup) {
  SaveDir d;
  spill(d.save, kSaveA);
  spill(d.bak, kSaveB);
  Progress p(d.save);
  // The temporary file vanishes between the backup and the final rename.
  p.stop_after = [&](Progress::CommitStep step) {
    if (step == Progress::CommitStep::backed_up) std::filesystem::remove(d.tmp);
    // False lets the commit go on to the final rename, which then has no source file. Returning
    // true would stop it here, as the crash test does.
    return false;
  };
  const Json live = p.data;
  EXPECT_FALSE(p.set_sound_effects(false));
  EXPECT_EQ(p.data, live);
  EXPECT_EQ(slurp(d.save), kSaveA);  // the backup moved back into place
  // kSaveB was lost when kSaveA became the backup, and the restore moved kSaveA out again, so no
  // backup remains.
  EXPECT_FALSE(std::filesystem::exists(d.bak));
}

// A crash right after any step: the next opening finds the old or the new
// document whole, never a torn one, and the backup is the last valid save.
TEST(ProgressCommit, CrashAfterEachStep) {
  using Step = Progress::CommitStep;
  struct Case {
    Step step;
    bool new_document;
    SaveSource source;
  };
  // Up to written the old save is still in place. After backed_up the save's name is free and only
  // the backup holds the document. From replaced on, the new file is the save.
  const Case cases[] = {{Step::written, false, SaveSource::file},
                        {Step::backed_up, false, SaveSource::backup},
                        {Step::replaced, true, SaveSource::file},
                        {Step::synced, true, SaveSource::file}};
  for (const auto& c : cases) {
    SaveDir d;
    spill(d.save, kSaveA);
    Progress p(d.save);
    p.stop_after = [&](Step s) { return s == c.step; };
    const Json live = p.data;
    // A stopped commit answers false and leaves memory alone even after synced, when the new
    // document is already on disk.
    EXPECT_FALSE(p.set_sound_effects(false));
    EXPECT_EQ(p.data, live);
    Progress reopened(d.save);
    EXPECT_EQ(reopened.opening().source, c.source);
    // A save that is absent, as after backed_up, does not count as unreadable.
    EXPECT_FALSE(reopened.opening().unreadable);
    // kSaveA has no sound_effects key and reads as true, while the change sets false, so the
    // expected value is the opposite of new_document.
    EXPECT_EQ(reopened.profile()["sound_effects"], !c.new_document);
    EXPECT_EQ(coins_of(reopened), 5);
    if (std::filesystem::exists(d.bak)) {
      EXPECT_EQ(coins_in(d.bak), 5);
    }
  }
  // Crashing after the unreadable save was moved aside loses nothing either.
  SaveDir d;
  spill(d.save, "{broken");
  std::unique_ptr<Progress> p;
  {
    // Failing the move at opening leaves it to the commit, which is how the moved_aside step is
    // reached.
    files::FaultInjection fault(files::Step::rename);
    p = std::make_unique<Progress>(d.save);
  }
  p->stop_after = [](Step s) { return s == Step::moved_aside; };
  EXPECT_FALSE(p->set_sound_effects(false));
  EXPECT_EQ(slurp(d.unread), "{broken");
  EXPECT_EQ(Progress(d.save).opening().source, SaveSource::fresh);
}

TEST(ProgressCommit, DocumentThatCannotBeWrittenTouchesNoFile) {
  SaveDir d;
  spill(d.save, kSaveA);
  Progress p(d.save);
  const Json live = p.data;
  // JSON has no form for NaN, so this height can't be written.
  EXPECT_FALSE(p.save_opus(std::nan(""), {}));
  SaveDocument deep = p.data;
  Json* at = &deep["profiles"]["1"]["opus"];
  for (int i = 0; i < 300; ++i) {
    (*at)["x"] = Json::object();
    // Each turn adds an object under "x" and steps into it, so the document ends 300 objects
    // deeper. Only the child of the object pointed at changes, so the pointer stays valid.
    at = &(*at)["x"];
  }
  EXPECT_FALSE(p._commit(deep));
  EXPECT_EQ(p.data, live);
  EXPECT_EQ(d.dir.listing(), "offline-progress-v1.json");
  EXPECT_EQ(slurp(d.save), kSaveA);
}

TEST(ProgressCommit, EmptyPathReadsAndWritesNothing) {
  // Fixes the default language, so the "en" expected below doesn't depend on the machine.
  testing::pin_language();
  SaveDir d;
  const auto old = std::filesystem::current_path();
  // Makes the temporary folder the current one, so a stray write to a relative name would show up
  // in its listing.
  std::filesystem::current_path(d.dir.path());
  Progress p("");
  EXPECT_EQ(p.opening().source, SaveSource::fresh);
  EXPECT_FALSE(p.set_language("ru"));
  EXPECT_EQ(p.profile()["language"], "en");
  std::filesystem::current_path(old);
  EXPECT_EQ(d.dir.listing(), "");
}

TEST(ProgressCommit, RelativePathIsMadeAbsolute) {
  SaveDir d;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(d.dir.path());
  {
    Progress p(std::string(Progress::SAVE_PATH));
    ASSERT_TRUE(p.set_language("ru"));
    // The second commit finds a save to keep, which is what adds the .bak name to the listing.
    ASSERT_TRUE(p.set_language("tr"));
  }
  std::filesystem::current_path(old);
  EXPECT_EQ(d.dir.listing(), "offline-progress-v1.json offline-progress-v1.json.bak");
}

TEST(ProgressCommit, LateFlushFailureReachesTheCallback) {
  SaveDir d;
  // Declared outside the block so that the store's callback can be run after the store itself is
  // destroyed.
  std::function<void(files::Status)> pending;
  std::string reported;
  {
    Progress p(d.save);
    // This flush only keeps the callback, so the test decides when the flush ends and with what
    // result.
    p.flush = [&](std::function<void(files::Status)> done) { pending = std::move(done); };
    p.on_flush_failed = [&](const files::Status& s) { reported = s.error; };
    ASSERT_TRUE(p.set_language("ru"));  // the commit answered before the flush did
    ASSERT_TRUE(pending);
    pending(files::Status::success());
    EXPECT_EQ(reported, "");
    ASSERT_TRUE(p.set_language("tr"));
    pending(files::Status::failure("quota exceeded"));
    EXPECT_EQ(reported, "quota exceeded");
    // Cleared so that the last check can tell silence from the earlier "quota exceeded".
    reported.clear();
    ASSERT_TRUE(p.set_language("en"));
  }
  pending(files::Status::failure("late"));  // the store is gone: nobody to tell
  EXPECT_EQ(reported, "");
}

}  // namespace
}  // namespace cranklet
