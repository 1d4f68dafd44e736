#include "platform/files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string system_error(std::string_view pattern, const std::string& path, int err) {
  return text::fill(pattern, {path, std::strerror(err)});
}

std::string parent_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

ReadResult read(const std::string& path) {
  ReadResult r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = system_error("Не удалось открыть файл %s: %s", path, errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    r.error = system_error("Не удалось прочитать файл %s: %s", path, EISDIR);
    return r;
  }
  if (st.st_size > 0) r.data.reserve(static_cast<std::size_t>(st.st_size));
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
    r.data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.ok = true;
  return r;
}

Status write_atomic(const std::string& path, std::string_view data) {
  if (path.empty() || path.back() == '/')
    return Status::failure(system_error("Не удалось записать файл %s: %s", path, EINVAL));
  const std::string temp = path + ".tmp";
  int fd = -1;
  if (!injected(Step::open)) fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::failure(system_error("Не удалось создать файл %s: %s", temp, errno));

  auto abandon = [&](std::string_view pattern, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Status::failure(system_error(pattern, path, err));
  };

  if (!write_all(fd, data)) return abandon("Не удалось записать файл %s: %s", errno);
  if (injected(Step::fsync) || fsync_fd(fd) < 0) return abandon("Не удалось сохранить файл %s на диск: %s", errno);
  if (::close(fd) < 0) {
    fd = -1;
    return abandon("Не удалось записать файл %s: %s", errno);
  }
  fd = -1;
  if (injected(Step::rename) || ::rename(temp.c_str(), path.c_str()) < 0)
    return abandon("Не удалось заменить файл %s: %s", errno);

  // The new content is in place; the folder entry must reach the disk too,
  // or a power loss could bring the old file back.
  const std::string folder = parent_of(path);
  int dfd = -1;
  if (!injected(Step::dir_fsync)) dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", folder, errno));
  const int r = fsync_fd(dfd);
  const int err = errno;
  ::close(dfd);
  // Some file systems refuse fsync on a folder; that is no loss of data.
  if (r < 0 && err != EINVAL && err != ENOTSUP)
    return Status::failure(system_error("Не удалось сохранить папку %s на диск: %s", folder, err));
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


ReadResult read(const std::string& path, std::size_t max_bytes) {
  ReadResult r;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > max_bytes) {
    r.error = system_error("Файл %s слишком большой: %s", path, EFBIG);
    return r;
  }
  r = read(path);
  // The file may have grown between the look and the read.
  if (r.ok && r.data.size() > max_bytes) {
    r = ReadResult{};
    r.error = system_error("Файл %s слишком большой: %s", path, EFBIG);
  }
  return r;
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
