#include "platform/files.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/random.hpp"
#include "platform/text.hpp"

namespace cranklet::files {
namespace {

struct Fault {
  bool active = false;
  Step step = Step::open;
  int countdown = 0;
  int fired = 0;
};

Fault& fault() {
  static Fault f;
  return f;
}

// True when the armed fault hits this step; the caller then fails as the
// system call would, with errno set.
bool injected(Step step) {
  auto& f = fault();
  if (!f.active || f.step != step) return false;
  if (f.countdown > 0) {
    --f.countdown;
    return false;
  }
  ++f.fired;
  errno = EIO;
  return true;
}

struct ForcedNames {
  bool active = false;
  std::vector<std::string> tags;
  std::size_t next = 0;
};

ForcedNames& forced_names() {
  static ForcedNames n;
  return n;
}

std::string system_error(std::string_view pattern, const std::string& path, int err) {
  return text::fill(pattern, {path, std::strerror(err)});
}

std::string parent_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view TEMP_SUFFIX = ".cranklet-tmp";
constexpr std::size_t TAG_DIGITS = 16;

std::string temporary_name(std::string_view name, std::string_view tag) {
  std::string out = ".";
  out.append(name).append(".").append(tag).append(TEMP_SUFFIX);
  return out;
}

// True for the name of one of our temporaries of the file `name`, and for
// nothing a user would make by hand (such as "name.tmp").
bool is_temporary_of(std::string_view entry, std::string_view name) {
  if (entry.size() != 1 + name.size() + 1 + TAG_DIGITS + TEMP_SUFFIX.size()) return false;
  if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[1 + name.size()] != '.') return false;
  if (!entry.ends_with(TEMP_SUFFIX)) return false;
  for (char c : entry.substr(2 + name.size(), TAG_DIGITS))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The digits of the next temporary's name. They only need to be unlikely
// to repeat (an exclusive create settles any clash), so a system without
// random bytes gets a mix of the process, a count and the clock instead.
std::string next_tag() {
  auto& forced = forced_names();
  if (forced.active && forced.next < forced.tags.size()) return forced.tags[forced.next++];
  if (auto hex = random::hex_id(TAG_DIGITS / 2)) return *hex;
  static std::atomic<unsigned> count{0};
  const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const unsigned long long mixed =
      now ^ (static_cast<unsigned long long>(::getpid()) << 40) ^ (static_cast<unsigned long long>(++count) << 20);
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(mixed >> (8 * i));
  return random::to_hex(bytes);
}

// A writer holds an exclusive lock on its temporary from creation to the
// rename, and the kernel lets the lock go when the writer dies; so a
// temporary that can be locked is one a killed writer left behind. Links,
// folders and anything not ours are never opened through or removed.
void remove_stale_temporaries(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_temporary_of(entry->d_name, name)) continue;
    const std::string temp = join(folder, entry->d_name);
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(temp.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// Takes the lock on a temporary just created. False when a cleaner got to it
// first (it has removed it or is about to): the writer must use another.
bool claim(int fd, const std::string& temp) {
  if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
    // Where the file system has no locks, no cleaner can lock it either.
    return errno != EWOULDBLOCK && errno != EAGAIN;
  }
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// Writes all of data, retrying short writes and interruptions.
bool write_all(int fd, std::string_view data) {
  std::size_t done = 0;
  if (fault().active && fault().step == Step::write) {
    // A failing write still leaves part of the bytes behind, as a full disk
    // does; the caller must clean that torn temporary file up.
    const auto half = data.size() / 2;
    while (done < half) {
      const auto n = ::write(fd, data.data() + done, half - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    if (injected(Step::write)) return false;
  }
  while (done < data.size()) {
    const auto n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int fsync_fd(int fd) {
  int r;
  do {
    r = ::fsync(fd);
  } while (r < 0 && errno == EINTR);
  return r;
}

}  // namespace

FaultInjection::FaultInjection(Step step, int countdown) {
  fault() = Fault{true, step, countdown, 0};
}

FaultInjection::~FaultInjection() { fault() = Fault{}; }

int FaultInjection::fired() const { return fault().fired; }

TemporaryNames::TemporaryNames(std::vector<std::string> tags) {
  forced_names() = ForcedNames{true, std::move(tags), 0};
}

TemporaryNames::~TemporaryNames() { forced_names() = ForcedNames{}; }

namespace {

std::string not_a_file(const std::string& path, mode_t mode) {
  return text::fill("Не удалось прочитать файл %s: %s",
                    {path, S_ISDIR(mode) ? "это папка" : "это не обычный файл"});
}

}  // namespace

SizeResult size(const std::string& path) {
  SizeResult r;
  struct stat st {};
  if (::stat(path.c_str(), &st) < 0) {
    r.error = system_error("Не удалось открыть файл %s: %s", path, errno);
    return r;
  }
  if (!S_ISREG(st.st_mode) || st.st_size < 0) {
    r.error = not_a_file(path, st.st_mode);
    return r;
  }
  r.ok = true;
  r.bytes = static_cast<unsigned long long>(st.st_size);
  return r;
}

ReadResult read(const std::string& path, std::size_t max_bytes) {
  ReadResult r;
  auto too_large = [&] {
    r.data.clear();
    r.too_large = true;
    r.error = text::fill("Файл %s слишком большой: больше %s байт",
                         {path, text::format_int(static_cast<long long>(max_bytes))});
    return r;
  };
  // Looked at before it is opened: opening a FIFO waits for a writer, and
  // opening a device can act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) < 0) {
    r.error = system_error("Не удалось открыть файл %s: %s", path, errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = not_a_file(path, st.st_mode);
    return r;
  }
  // Should the name be swapped for a FIFO meanwhile, this open does not wait
  // either; what was opened is checked again below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.error = system_error("Не удалось открыть файл %s: %s", path, errno);
    return r;
  }
  if (::fstat(fd, &st) < 0) {
    const int err = errno;
    ::close(fd);
    r.error = system_error("Не удалось прочитать файл %s: %s", path, err);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    r.error = not_a_file(path, st.st_mode);
    return r;
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return too_large();
  }
  r.data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const auto n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      r.data.clear();
      r.error = system_error("Не удалось прочитать файл %s: %s", path, err);
      return r;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<std::size_t>(n) > max_bytes - r.data.size()) {
      ::close(fd);
      return too_large();
    }
    r.data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.ok = true;
  return r;
}

Status write_atomic(const std::string& path, std::string_view data) {
  if (path.empty() || path.back() == '/')
    return Status::failure(system_error("Не удалось записать файл %s: %s", path, EINVAL));
  const std::string folder = parent_of(path);
  const std::string name = name_of(path);
  remove_stale_temporaries(folder, name);

  // A file that is replaced keeps its permissions, so a private file stays
  // private; its temporary is private until they are set.
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::string temp;
  int fd = -1;
  int err = 0;
  if (injected(Step::open)) {
    err = errno;
  } else {
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
      temp = join(folder, temporary_name(name, next_tag()));
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacing ? 0600 : 0644);
      if (fd < 0) {
        err = errno;
        if (err != EEXIST) break;
        continue;
      }
      if (!claim(fd, temp)) {
        ::close(fd);
        fd = -1;
        err = EEXIST;
      }
    }
  }
  if (fd < 0) return Status::failure(system_error("Не удалось создать файл %s: %s", path, err));

  auto abandon = [&](std::string_view pattern, int error) {
    ::unlink(temp.c_str());
    ::close(fd);
    return Status::failure(system_error(pattern, path, error));
  };

  if (replacing && ::fchmod(fd, old.st_mode & 07777) < 0) return abandon("Не удалось записать файл %s: %s", errno);
  if (!write_all(fd, data)) return abandon("Не удалось записать файл %s: %s", errno);
  if (injected(Step::fsync) || fsync_fd(fd) < 0) return abandon("Не удалось сохранить файл %s на диск: %s", errno);
  // The temporary stays open, and so locked, until it has its final name:
  // a cleaner must never take it for a dead writer's.
  if (injected(Step::rename) || ::rename(temp.c_str(), path.c_str()) < 0)
    return abandon("Не удалось заменить файл %s: %s", errno);
  // After a successful fsync a close has nothing left to report.
  ::close(fd);

  // The new content is in place; the folder entry must reach the disk too,
  // or a power loss could bring the old file back.
  int dfd = -1;
  if (!injected(Step::dir_fsync)) dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", folder, errno));
  const int r = fsync_fd(dfd);
  const int synced = errno;
  ::close(dfd);
  // Some file systems refuse fsync on a folder; that is no loss of data.
  if (r < 0 && synced != EINVAL && synced != ENOTSUP)
    return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", folder, synced));
  return Status::success();
}

Status rename(const std::string& from, const std::string& to) {
  if (injected(Step::rename) || ::rename(from.c_str(), to.c_str()) < 0)
    return Status::failure(text::fill("Не удалось переименовать файл %s в %s: %s", {from, to, std::strerror(errno)}));
  return Status::success();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status remove(const std::string& path) {
  if (::unlink(path.c_str()) < 0 && errno != ENOENT)
    return Status::failure(system_error("Не удалось удалить файл %s: %s", path, errno));
  return Status::success();
}

Status make_directories(const std::string& path) {
  if (path.empty()) return Status::failure(system_error("Не удалось создать папку %s: %s", path, EINVAL));
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    const std::string part = path.substr(0, pos);
    if (part.empty() || is_directory(part)) continue;
    if (::mkdir(part.c_str(), 0755) < 0 && !(errno == EEXIST && is_directory(part)))
      return Status::failure(system_error("Не удалось создать папку %s: %s", part, errno));
  }
  return Status::success();
}

std::string user_dir_override() {
  const char* v = std::getenv("CRANKLET_USER_DIR");
  if (!v) return {};
  std::string dir(v);
  if (text::trim(dir).empty()) return {};
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (out.empty()) return std::string(name);
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}


Status write_synced(const std::string& path, std::string_view data) {
  if (path.empty() || path.back() == '/')
    return Status::failure(system_error("Не удалось записать файл %s: %s", path, EINVAL));
  int fd = -1;
  if (!injected(Step::open)) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::failure(system_error("Не удалось создать файл %s: %s", path, errno));
  if (!write_all(fd, data)) {
    const int err = errno;
    ::close(fd);
    return Status::failure(system_error("Не удалось записать файл %s: %s", path, err));
  }
  if (injected(Step::fsync) || fsync_fd(fd) < 0) {
    const int err = errno;
    ::close(fd);
    return Status::failure(system_error("Не удалось сохранить файл %s на диск: %s", path, err));
  }
  if (::close(fd) < 0) return Status::failure(system_error("Не удалось записать файл %s: %s", path, errno));
  return Status::success();
}

Status sync_folder(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  int dfd = -1;
  if (!injected(Step::dir_fsync)) dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", dir, errno));
  const int r = fsync_fd(dfd);
  const int err = errno;
  ::close(dfd);
  if (r < 0 && err != EINVAL && err != ENOTSUP)
    return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", dir, err));
  return Status::success();
}

}  // namespace cranklet::files
