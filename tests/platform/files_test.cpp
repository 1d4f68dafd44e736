/*
 * Exercises the files functions against real folders on disk, each test in its own TempDir so that
 * listings can be compared exactly. Most tests write with write_atomic, read the result back, and
 * then check the folder listing, which would also show a leftover hidden temporary. Failures that
 * are hard to provoke are forced with FaultInjection, an object that makes a chosen step fail for
 * as long as it is in scope. Writes meant to succeed again must therefore come after its block
 * closes.
 */
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/temp_dir.hpp"

namespace files = cranklet::files;
using cranklet::testing::TempDir;

TEST(Files, WriteReadRenameRemove) {
  TempDir dir;
  const auto a = dir.file("a.json");
  const auto b = dir.file("b.json");
  EXPECT_FALSE(files::exists(a));
  ASSERT_TRUE(files::write_atomic(a, "first").ok);
  EXPECT_TRUE(files::exists(a));
  EXPECT_EQ(files::read(a).data, "first");
  // The explicit length of 7 keeps the zero byte and the three letters after it; built from the
  // bare literal, the string would stop at "bin" and the test would no longer cover binary data.
  ASSERT_TRUE(files::write_atomic(a, std::string("bin\0ary", 7)).ok);
  EXPECT_EQ(files::read(a).data, std::string("bin\0ary", 7));
  ASSERT_TRUE(files::write_atomic(a, "").ok);
  // Empty data alone proves nothing, since a refused read can leave it empty too; ok is what tells
  // an empty file from a failure.
  auto empty = files::read(a);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.data, "");

  ASSERT_TRUE(files::rename(a, b).ok);
  EXPECT_FALSE(files::exists(a));
  EXPECT_TRUE(files::exists(b));
  ASSERT_TRUE(files::remove(b).ok);
  EXPECT_FALSE(files::exists(b));
  EXPECT_TRUE(files::remove(b).ok) << "removing a missing file is not an error";
  EXPECT_EQ(dir.listing(), "");
}

TEST(Files, FailuresAreReportedWithAMessage) {
  TempDir dir;
  auto missing = files::read(dir.file("none"));
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find(dir.file("none")), std::string::npos) << missing.error;

  auto folder = files::read(dir.path());
  EXPECT_FALSE(folder.ok);
  EXPECT_FALSE(folder.error.empty());

  // write_atomic does not create missing parent folders; callers need make_directories first.
  auto into_missing_folder = files::write_atomic(dir.file("no/such/folder/x"), "data");
  EXPECT_FALSE(into_missing_folder.ok);
  EXPECT_FALSE(into_missing_folder.error.empty());

  EXPECT_FALSE(files::rename(dir.file("none"), dir.file("other")).ok);
  EXPECT_FALSE(files::write_atomic("", "x").ok);

  // A folder where the file should be cannot be replaced.
  ASSERT_TRUE(files::make_directories(dir.file("taken")).ok);
  EXPECT_FALSE(files::write_atomic(dir.file("taken"), "x").ok);
  EXPECT_TRUE(files::is_directory(dir.file("taken")));
  // The listing includes dot names, so this also shows that the refused write removed its
  // temporary.
  EXPECT_EQ(dir.listing(), "taken");
}

TEST(Files, MakeDirectoriesCreatesParentsAndAcceptsExisting) {
  TempDir dir;
  const auto deep = dir.file("a/b/c");
  ASSERT_TRUE(files::make_directories(deep).ok);
  EXPECT_TRUE(files::is_directory(deep));
  EXPECT_TRUE(files::make_directories(deep).ok);
  EXPECT_TRUE(files::make_directories(deep + "/").ok);
  ASSERT_TRUE(files::write_atomic(dir.file("plain"), "x").ok);
  EXPECT_FALSE(files::make_directories(dir.file("plain/sub")).ok) << "a file stands in the way";
}

TEST(Files, JoinAndUserDirOverride) {
  EXPECT_EQ(files::join("/a", "b.json"), "/a/b.json");
  EXPECT_EQ(files::join("/a/", "/b.json"), "/a/b.json");
  // An empty folder adds no slash: the result stays the relative "b" rather than becoming "/b" at
  // the root.
  EXPECT_EQ(files::join("", "b"), "b");

  const char* old = std::getenv("CRANKLET_USER_DIR");
  // Copied into a string because the setenv calls below may invalidate the pointer getenv
  // returned.
  const std::string saved = old ? old : "";
  ::setenv("CRANKLET_USER_DIR", "/tmp/some/dir//", 1);
  EXPECT_EQ(files::user_dir_override(), "/tmp/some/dir");
  ::setenv("CRANKLET_USER_DIR", "  ", 1);
  // A value of nothing but blanks counts as unset, not as a folder named with spaces.
  EXPECT_EQ(files::user_dir_override(), "");
  ::unsetenv("CRANKLET_USER_DIR");
  EXPECT_EQ(files::user_dir_override(), "");
  // Put back only if it was set before; otherwise the unsetenv above has already restored the
  // original state.
  if (old) ::setenv("CRANKLET_USER_DIR", saved.c_str(), 1);
}

// A failure at any step of the atomic write leaves the target with either
// its old or its new content, whole, and no temporary file behind.
TEST(Files, AtomicWriteSurvivesAFailureAtEveryStep) {
  struct Case {
    files::Step step;
    bool target_existed;
    // Only dir_fsync expects new content: it runs after the rename, so the target is already
    // replaced when the step fails. A failed status therefore does not imply that the old file is
    // still there.
    const char* expected;  // content of the target afterwards; nullptr: no file
  } cases[] = {
      {files::Step::open, true, "old content"},
      {files::Step::write, true, "old content"},
      {files::Step::fsync, true, "old content"},
      {files::Step::rename, true, "old content"},
      {files::Step::dir_fsync, true, "new content, rather longer than the old one"},
      {files::Step::open, false, nullptr},
      {files::Step::write, false, nullptr},
      {files::Step::fsync, false, nullptr},
      {files::Step::rename, false, nullptr},
      {files::Step::dir_fsync, false, "new content, rather longer than the old one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    TempDir dir;
    const auto target = dir.file("save.json");
    if (c.target_existed) {
      ASSERT_TRUE(files::write_atomic(target, "old content").ok);
    }
    {
      files::FaultInjection fault(c.step);
      auto status = files::write_atomic(target, "new content, rather longer than the old one");
      EXPECT_FALSE(status.ok) << "a failed step must never look like success";
      EXPECT_FALSE(status.error.empty());
      // Exactly one hit proves the write reached the chosen step and failed there, not for some
      // other reason.
      EXPECT_EQ(fault.fired(), 1);
    }
    if (c.expected) {
      EXPECT_EQ(files::read(target).data, c.expected);
      EXPECT_EQ(dir.listing(), "save.json");
    } else {
      EXPECT_FALSE(files::exists(target));
      EXPECT_EQ(dir.listing(), "");
    }
    // Once the fault is gone the same write goes through.
    ASSERT_TRUE(files::write_atomic(target, "after").ok);
    EXPECT_EQ(files::read(target).data, "after");
  }
}

TEST(Files, FaultCountdownHitsALaterWriteAndRenameIsInjectable) {
  TempDir dir;
  const auto a = dir.file("a");
  {
    // The count is how many renames pass before the fault starts: with 1, the write of "one"
    // succeeds, then the write of "two" and the plain rename both fail, giving fired() == 2. The
    // fault keeps firing once it has begun.
    files::FaultInjection fault(files::Step::rename, 1);
    EXPECT_TRUE(files::write_atomic(a, "one").ok);
    EXPECT_FALSE(files::write_atomic(a, "two").ok);
    EXPECT_FALSE(files::rename(a, dir.file("b")).ok);
    EXPECT_EQ(fault.fired(), 2);
  }
  EXPECT_EQ(files::read(a).data, "one");
  EXPECT_EQ(dir.listing(), "a");
}

TEST(Files, StaleTemporaryFileIsReplaced) {
  TempDir dir;
  const auto target = dir.file("draft.json");
  // Matches the temporary name pattern for this target: a dot, the file name, 16 lowercase hex
  // digits and the suffix. No process holds a lock on it, so the next write to draft.json clears
  // it away, while draft.json.tmp falls outside the pattern and stays.
  const auto stale = dir.file(".draft.json.00000000deadbeef.cranklet-tmp");
  ASSERT_TRUE(files::write_atomic(stale, "left over from a crash, and long").ok);
  ASSERT_TRUE(files::write_atomic(target + ".tmp", "the user's own").ok);
  ASSERT_TRUE(files::write_atomic(target, "fresh").ok);
  EXPECT_EQ(files::read(target).data, "fresh");
  EXPECT_EQ(dir.listing(), "draft.json draft.json.tmp");
}

// A folder that refuses new files fails the write at its first step. As root
// (where CI runs) no folder refuses, so the refusal is injected there; any
// other user also meets a real read-only folder.
TEST(Files, UnwritableFolderIsReported) {
  TempDir dir;
  const auto locked = dir.file("locked");
  ASSERT_TRUE(files::make_directories(locked).ok);
  ASSERT_TRUE(files::write_atomic(locked + "/f", "old").ok);
  {
    files::FaultInjection refused(files::Step::open);
    const auto status = files::write_atomic(locked + "/f", "new");
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find(locked), std::string::npos) << status.error;
    // An injected fault is reported as EIO, so the message must carry the system's text for that
    // error as well as the path.
    EXPECT_NE(status.error.find(std::strerror(EIO)), std::string::npos) << status.error;
    EXPECT_EQ(refused.fired(), 1);
  }
  EXPECT_EQ(files::read(locked + "/f").data, "old");
  // directory_iterator skips "." and ".." but returns hidden names, so a count of 1 means only "f"
  // remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1) << "nothing left behind";
  // Root bypasses permission bits, so the read-only folder would accept the write and the check
  // below would fail.
  if (::geteuid() != 0) {
    ::chmod(locked.c_str(), 0555);
    EXPECT_FALSE(files::write_atomic(locked + "/f", "new").ok);
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(files::read(locked + "/f").data, "old");
  }
}
