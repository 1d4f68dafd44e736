// What files do with what is not theirs: reading only regular files, and
// atomic writes that share a folder with other writers, killed writers,
// links and the user's own files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/files.hpp"
#include "platform/temp_dir.hpp"

namespace files = cranklet::files;
using cranklet::testing::TempDir;

namespace {

std::string hidden(const std::string& name, const char* tag) { return "." + name + "." + tag + ".cranklet-tmp"; }

mode_t mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Whole contents tell themselves apart from torn ones: a header naming the
// length and the letter, then that many of the letter.
std::string whole(char letter, std::size_t length) {
  return "len " + std::to_string(length) + " " + letter + "\n" + std::string(length, letter);
}

bool is_whole(const std::string& s) {
  unsigned long length = 0;
  char letter = 0;
  int used = 0;
  if (std::sscanf(s.c_str(), "len %lu %c\n%n", &length, &letter, &used) != 2 || used <= 0) return false;
  const std::size_t start = static_cast<std::size_t>(used);
  return s.size() == start + length && s.find_first_not_of(letter, start) == std::string::npos;
}

// Runs `body` in a child process, as the unprivileged user "nobody" when the
// tests run as root (as CI does), so that permissions really bind. The
// body's answer (0 for success, else the number of the failed check) is the
// child's exit status.
int as_unprivileged(const std::string& folder, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      constexpr gid_t nogroup = 65534;
      if (::chown(folder.c_str(), nobody, nogroup) < 0 || ::setgroups(0, nullptr) < 0 || ::setgid(nogroup) < 0 ||
          ::setuid(nobody) < 0 || ::geteuid() == 0)
        ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

}  // namespace

TEST(FilesRead, OnlyRegularFilesAreReadAndNothingElseIsWaitedOn) {
  TempDir dir;
  const auto fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // A pipe whose writer stays open and silent, as "<(yes)" or /dev/stdin may be.
  const std::string pipe_path = "/proc/self/fd/" + std::to_string(ends[0]);
  struct Case {
    const char* what;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"a FIFO with no writer", fifo, "это не обычный файл"},
      {"a pipe with a silent writer", pipe_path, "это не обычный файл"},
      {"a device", "/dev/zero", "это не обычный файл"},
      {"a folder", dir.path(), "это папка"},
  };
  for (const Case& c : cases) {
    const auto r = files::read(c.path);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.too_large) << c.what;
    EXPECT_EQ(r.error, "Не удалось прочитать файл " + c.path + ": " + c.reason) << c.what;
    EXPECT_TRUE(r.data.empty()) << c.what;
    const auto measured = files::size(c.path);
    EXPECT_FALSE(measured.ok) << c.what;
    EXPECT_EQ(measured.error, r.error) << c.what;
  }
  ::close(ends[0]);
  ::close(ends[1]);

  // A link to a regular file reads as the file.
  ASSERT_TRUE(files::write_atomic(dir.file("real"), "text").ok);
  ASSERT_EQ(::symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
  EXPECT_EQ(files::read(dir.file("link")).data, "text");
}

TEST(FilesRead, SizeLimitIsCheckedOnTheOpenedFile) {
  TempDir dir;
  const auto path = dir.file("f");
  ASSERT_TRUE(files::write_atomic(path, std::string(100, 'x')).ok);
  const auto fits = files::read(path, 100);
  EXPECT_TRUE(fits.ok);
  EXPECT_EQ(fits.data.size(), 100u);
  const auto over = files::read(path, 99);
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.too_large);
  EXPECT_TRUE(over.data.empty());
  EXPECT_EQ(over.error, "Файл " + path + " слишком большой: больше 99 байт");
  EXPECT_TRUE(files::read(path, 0).too_large);
  ASSERT_TRUE(files::write_atomic(path, "").ok);
  EXPECT_TRUE(files::read(path, 0).ok);
}

// A file is measured before it is read, so one too long for its reader is
// refused without a byte of it read; what was measured is then read under
// the same limit. The limit here is the longest pack file.
TEST(FilesRead, MeasuredBeforeACappedRead) {
  TempDir dir;
  constexpr unsigned long long limit = 8'900'608;
  struct Case {
    const char* name;
    unsigned long long length;
    bool fits;
  };
  const Case cases[] = {{"empty", 0, true}, {"at_limit", limit, true}, {"over_limit", limit + 1, false}};
  for (const Case& c : cases) {
    const auto path = dir.file(c.name);
    // Sparse: the length without writing the bytes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << c.name;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.length)), 0) << c.name;
    ::close(fd);
    const auto measured = files::size(path);
    ASSERT_TRUE(measured.ok) << c.name << ": " << measured.error;
    EXPECT_EQ(measured.bytes, c.length) << c.name;
    const auto r = files::read(path, limit);
    EXPECT_EQ(r.ok, c.fits) << c.name;
    EXPECT_EQ(r.too_large, !c.fits) << c.name;
    EXPECT_EQ(r.data.size(), c.fits ? c.length : 0) << c.name;
  }
  const auto missing = files::size(dir.file("missing"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.bytes, 0u);
  EXPECT_EQ(missing.error.rfind("Не удалось открыть файл " + dir.file("missing") + ": ", 0), 0u) << missing.error;
}

TEST(FilesWrite, KeepsTheModeOfTheFileItReplaces) {
  TempDir dir;
  const auto secret = dir.file("secret.json");
  ASSERT_TRUE(files::write_atomic(secret, "one").ok);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_TRUE(files::write_atomic(secret, "two").ok);
  EXPECT_EQ(mode_of(secret), 0600u);
  ASSERT_EQ(::chmod(secret.c_str(), 0640), 0);
  ASSERT_TRUE(files::write_atomic(secret, "three").ok);
  EXPECT_EQ(mode_of(secret), 0640u);
  EXPECT_EQ(files::read(secret).data, "three");

  // A new file: 0644 less the umask.
  const mode_t mask = ::umask(027);
  ASSERT_TRUE(files::write_atomic(dir.file("new.json"), "x").ok);
  ::umask(mask);
  EXPECT_EQ(mode_of(dir.file("new.json")), 0640u);
}

TEST(FilesWrite, NeverTouchesTheUsersOwnFilesOrFollowsALink) {
  TempDir dir;
  TempDir outside;
  const auto draft = dir.file("draft.json");
  const auto notes = dir.file("notes.json");
  const auto victim = outside.file("victim");
  ASSERT_TRUE(files::write_atomic(victim, "not yours").ok);
  ASSERT_TRUE(files::write_atomic(draft + ".tmp", "the user's own file").ok);
  // Links where a temporary could go: the old fixed name, a name of our
  // pattern as if left over, and the very name the write will try first.
  const std::string planted = hidden("notes.json", "00000000000000aa");
  const std::string first_try = hidden("notes.json", "00000000000000bb");
  for (const std::string& name : {std::string("notes.json.tmp"), planted, first_try})
    ASSERT_EQ(::symlink(victim.c_str(), dir.file(name).c_str()), 0) << name;
  {
    files::TemporaryNames names({"00000000000000bb", "00000000000000cc"});
    ASSERT_TRUE(files::write_atomic(notes, "saved").ok);
  }
  ASSERT_TRUE(files::write_atomic(notes, "saved again").ok);
  ASSERT_TRUE(files::write_atomic(draft, "draft").ok);
  EXPECT_EQ(files::read(notes).data, "saved again");
  EXPECT_EQ(files::read(draft).data, "draft");
  EXPECT_EQ(files::read(victim).data, "not yours");
  EXPECT_EQ(files::read(draft + ".tmp").data, "the user's own file");
  EXPECT_EQ(dir.listing(), planted + " " + first_try + " draft.json draft.json.tmp notes.json notes.json.tmp");
  for (const std::string& name : {std::string("notes.json.tmp"), planted, first_try})
    EXPECT_TRUE(S_ISLNK([&] { struct stat st {}; ::lstat(dir.file(name).c_str(), &st); return st.st_mode; }())) << name;
}

TEST(FilesWrite, StaleTemporariesOfKilledWritersGoAndLiveOnesStay) {
  TempDir dir;
  const auto target = dir.file("save.json");
  ASSERT_TRUE(files::write_atomic(target, whole('a', 10)).ok);
  // One left by a writer that died, one held open (and locked) by a live
  // writer, one of another file, and names that only look alike.
  const std::string dead = hidden("save.json", "0123456789abcdef");
  const std::string live = hidden("save.json", "fedcba9876543210");
  const std::string other = hidden("other.json", "0123456789abcdef");
  const std::string alike[] = {hidden("save.json", "0123456789ABCDEF"), hidden("save.json", "0123456789abcde"),
                               ".save.json.0123456789abcdef.tmp"};
  for (const std::string& name : {dead, live, other, alike[0], alike[1], alike[2]})
    ASSERT_TRUE(files::write_atomic(dir.file(name), "half a save").ok) << name;
  // The live writer, in a child process that holds its lock until told.
  int go[2];
  int ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open(dir.file(live).c_str(), O_RDONLY);
    char c = 0;
    if (fd < 0 || ::flock(fd, LOCK_EX) < 0 || ::write(ready[1], "r", 1) != 1) ::_exit(1);
    (void)!::read(go[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_TRUE(files::write_atomic(target, whole('b', 20)).ok);
  (void)!::write(go[1], "g", 1);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);

  EXPECT_EQ(files::read(target).data, whole('b', 20));
  EXPECT_FALSE(files::exists(dir.file(dead)));
  for (const std::string& name : {live, other, alike[0], alike[1], alike[2]})
    EXPECT_EQ(files::read(dir.file(name)).data, "half a save") << name;
  // Once its writer is gone, the next write takes that one too.
  ASSERT_TRUE(files::write_atomic(target, whole('c', 30)).ok);
  EXPECT_FALSE(files::exists(dir.file(live)));
}

TEST(FilesWrite, TwoWritersOfOneFileNeverLeaveItTorn) {
  TempDir dir;
  const auto target = dir.file("save.json");
  ASSERT_TRUE(files::write_atomic(target, whole('o', 1000)).ok);
  constexpr int WRITES = 60;
  std::atomic<int> writing{2};
  std::atomic<int> failed{0};
  auto writer = [&](char letter) {
    for (int i = 0; i < WRITES; ++i)
      if (!files::write_atomic(target, whole(letter, 1000 + 997 * static_cast<std::size_t>(i % 40)))) ++failed;
    --writing;
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  int reads = 0;
  int torn = 0;
  while (writing > 0) {
    const auto r = files::read(target);
    ++reads;
    if (!r.ok || !is_whole(r.data)) ++torn;
  }
  a.join();
  b.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(is_whole(files::read(target).data));
  EXPECT_EQ(dir.listing(), "save.json");
}

TEST(FilesWrite, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const auto target = dir.file("save.json");
  std::string current = whole('a', 100);
  ASSERT_TRUE(files::write_atomic(target, current).ok);
  std::mt19937 random(17);
  std::uniform_int_distribution<int> delay_us(0, 2500);
  int replaced = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string next = whole(static_cast<char>('b' + round % 20), 50000 + 1000 * static_cast<std::size_t>(round % 7));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) (void)files::write_atomic(target, next);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto now = files::read(target);
    ASSERT_TRUE(now.ok) << "round " << round << ": " << now.error;
    ASSERT_TRUE(now.data == current || now.data == next) << "round " << round << ": a torn file";
    if (now.data == next) ++replaced;
    current = now.data;
  }
  // Whatever the kills left behind goes with the next write.
  ASSERT_TRUE(files::write_atomic(target, whole('z', 10)).ok);
  EXPECT_EQ(dir.listing(), "save.json");
  RecordProperty("rounds_replaced", replaced);
}

TEST(FilesPermissions, RefusalsOfTheSystemAreReportedAndLoseNothing) {
  TempDir dir;
  const auto home = dir.file("home");
  ASSERT_TRUE(files::make_directories(home).ok);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const int failed = as_unprivileged(home, [&]() -> int {
    const std::string save = home + "/save.json";
    const std::string locked = home + "/locked";
    if (!files::write_atomic(save, "old")) return 1;
    if (!files::make_directories(locked) || !files::write_atomic(locked + "/f", "old")) return 2;
    // A folder that may not be written: the write fails, the file stays.
    ::chmod(locked.c_str(), 0555);
    const auto refused = files::write_atomic(locked + "/f", "new");
    ::chmod(locked.c_str(), 0755);
    if (refused.ok || refused.error.find(locked + "/f") == std::string::npos) return 3;
    if (files::read(locked + "/f").data != "old") return 4;
    // A file that may not be read, and one that may not be replaced in place
    // but sits in a writable folder (it is replaced, keeping its mode).
    ::chmod(save.c_str(), 0000);
    const auto unreadable = files::read(save);
    if (unreadable.ok || unreadable.error.find(save) == std::string::npos) return 5;
    ::chmod(save.c_str(), 0444);
    if (!files::write_atomic(save, "new") || mode_of(save) != 0444) return 6;
    if (files::read(save).data != "new") return 7;
    // No temporary is left anywhere.
    DIR* d = ::opendir(locked.c_str());
    int entries = 0;
    while (const dirent* e = d ? ::readdir(d) : nullptr)
      entries += std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..";
    if (d) ::closedir(d);
    return entries == 1 ? 0 : 8;
  });
  EXPECT_EQ(failed, 0);
}
