// The building blocks of a commit that arranges its own renames: a synced
// write of the named file, a folder sync, and a read with a size ceiling.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files.hpp"
#include "platform/temp_dir.hpp"

namespace cranklet {
namespace {

// Reads through the standard library so the check does not rest on files::read. A file that cannot
// be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SyncedFiles, WriteSyncedWritesTheNamedFileItself) {
  testing::TempDir dir;
  const auto path = dir.file("doc.json");
  ASSERT_TRUE(files::write_synced(path, "first"));
  // The second text is shorter on purpose: written over the old bytes without emptying the file,
  // it would leave "2ndst".
  ASSERT_TRUE(files::write_synced(path, "2nd"));  // emptied, not appended
  EXPECT_EQ(slurp(path), "2nd");
  EXPECT_EQ(dir.listing(), "doc.json");  // no temporary of its own
}

TEST(SyncedFiles, EachWriteStepCanFail) {
  testing::TempDir dir;
  const auto path = dir.file("doc.json");
  const std::string data(4096, 'x');
  {
    files::FaultInjection fault(files::Step::open);
    const auto s = files::write_synced(path, data);
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error.empty());
    EXPECT_EQ(fault.fired(), 1);
    EXPECT_FALSE(files::exists(path));
  }
  {
    // This fault lets half the data through, 2048 of 4096 bytes, and they stay under the real
    // name. Callers who need the old content to survive must write to another name and rename it
    // afterwards.
    files::FaultInjection fault(files::Step::write);
    EXPECT_FALSE(files::write_synced(path, data));
    EXPECT_EQ(fault.fired(), 1);
    EXPECT_EQ(slurp(path).size(), data.size() / 2);  // a torn file really exists
  }
  {
    files::FaultInjection fault(files::Step::fsync);
    // A failed fsync fails the whole call, since the data may not have reached the disk.
    EXPECT_FALSE(files::write_synced(path, data));
    EXPECT_EQ(fault.fired(), 1);
  }
  EXPECT_FALSE(files::write_synced(dir.file("missing/doc.json"), data));
  EXPECT_FALSE(files::write_synced("", data));
}

TEST(SyncedFiles, SyncFolder) {
  testing::TempDir dir;
  EXPECT_TRUE(files::sync_folder(dir.path()));
  EXPECT_FALSE(files::sync_folder(dir.file("missing")));
  // Created after the two real calls because the fault acts until the object goes out of scope.
  files::FaultInjection fault(files::Step::dir_fsync);
  EXPECT_FALSE(files::sync_folder(dir.path()));
  EXPECT_EQ(fault.fired(), 1);
}

TEST(SyncedFiles, ReadWithCeiling) {
  testing::TempDir dir;
  const auto path = dir.file("doc.json");
  ASSERT_TRUE(files::write_synced(path, "0123456789"));
  auto at = files::read(path, 10);
  ASSERT_TRUE(at.ok);
  EXPECT_EQ(at.data, "0123456789");
  // The ceiling is inclusive: 10 bytes pass a limit of 10. Over the limit the read fails with no
  // data instead of returning the first 9 bytes.
  auto over = files::read(path, 9);
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.data.empty());
  EXPECT_NE(over.error.find("слишком большой"), std::string::npos);
  EXPECT_FALSE(files::read(dir.file("missing"), 10).ok);
  EXPECT_FALSE(files::read(dir.path(), 10).ok);
}

}  // namespace
}  // namespace cranklet
