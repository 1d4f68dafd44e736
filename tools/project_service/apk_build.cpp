/*
 * Runs the configured build command as a child process and turns its outcome into a state that
 * callers can poll. ApkBuild::start prepares the folder and the log, forks the command and hands
 * the child to a waiter thread. That thread reaps the child and calls finish, which moves the new
 * file into place and records the result. One mutex guards the fields both threads touch, and
 * state() reads them under the same lock. A new build can start only once the last one has left
 * "running".
 */
#include "tools/project_service/apk_build.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.hpp"

namespace cranklet::project_service {

namespace {

bool regular_nonempty(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

std::string file_sha256(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
  std::vector<char> buffer(1 << 16);
  // A zero read is the end of the file and leaves ok set, so an empty file still gets a digest; a
  // read error clears ok and the result is empty.
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(n)) == 1;
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return "";
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  // High half first: the byte 0xa7 gives 'a' (10) and then '7', so the 32 bytes of a SHA-256
  // become 64 digits.
  for (unsigned int i = 0; i < size; ++i) {
    hex += DIGITS[digest[i] >> 4];
    hex += DIGITS[digest[i] & 15];
  }
  return hex;
}

ApkBuild::ApkBuild(std::string command, std::string project_dir)
    : _command(std::move(command)), _project(std::move(project_dir)) {}

ApkBuild::~ApkBuild() {
  {
    // The lock is dropped before the join below, because the waiter needs it in finish to come to
    // its end.
    std::lock_guard lock(_mutex);
    // The command runs in a process group of its own, so its children stop too.
    if (_child > 0) ::kill(-_child, SIGTERM);
  }
  if (_waiter.joinable()) _waiter.join();
}

ApkBuild::Start ApkBuild::start() {
  std::lock_guard lock(_mutex);
  if (!configured()) return Start::not_configured;
  // This test must come before the join: the waiter of a running build would wait in finish for
  // the lock held here.
  if (_state == "running") return Start::running;
  if (_waiter.joinable()) _waiter.join();  // the last build's waiter, already done

  _error.clear();
  _sha256.clear();
  _previous = nullptr;
  // A failed preparation also answers started; the caller learns of the failure from state(),
  // which then says "failed".
  const auto fail = [this](std::string message) {
    _state = "failed";
    _error = std::move(message);
    remember_previous();
    return Start::started;
  };
  const std::string next = absolute(NEXT_PACKAGE);
  if (auto made = files::make_directories(absolute("build-apk/next")); !made)
    return fail("Не удалось создать папку сборки: " + made.error);
  // A file left by an earlier build could otherwise pass for the output of a command that exits 0
  // without writing one.
  if (auto removed = files::remove(next); !removed)
    return fail("Не удалось убрать старый файл сборки: " + removed.error);
  const int log = ::open(absolute(LOG).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (log < 0) return fail(std::string("Не удалось открыть журнал сборки: ") + std::strerror(errno));
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in a copy of a threaded process.
  std::vector<std::string> args = {_command, _project, next};
  // These pointers lead into the strings of args, which must stay unchanged until the exec.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static constexpr char EXEC_FAILED[] = "cranklet-project-service: the build command could not be started\n";

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The command starts as from a shell: its own process group (so a stop
    // reaches what it starts), no signal blocked, SIGPIPE at its default.
    ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &plain, nullptr);
    // The duplicates do not inherit close-on-exec, so descriptors 0 to 2 stay open across the
    // exec.
    if (null >= 0) ::dup2(null, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    if (::chdir(argv[1]) != 0) ::_exit(126);
    ::close_range(3, ~0U, 0);  // the listening socket and every connection stay ours
    ::execv(argv[0], argv.data());
    [[maybe_unused]] auto n = ::write(2, EXEC_FAILED, sizeof EXEC_FAILED - 1);
    ::_exit(127);
  }
  // Saved at once, since the close calls may overwrite errno.
  const int fork_error = errno;
  ::close(log);
  if (null >= 0) ::close(null);
  if (pid < 0) return fail(std::string("Не удалось запустить команду сборки: ") + std::strerror(fork_error));

  _child = pid;
  _state = "running";
  // The lock is still held here, so even if the command ends at once, finish cannot record its
  // result before start has returned.
  _waiter = std::thread([this, pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    finish(status);
  });
  return Start::started;
}

void ApkBuild::finish(int wait_status) {
  std::string error;
  std::string sha;
  // The file work runs without the lock, so state() can answer meanwhile; it still says "running",
  // which keeps a second start away from these files.
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) {
    if (!regular_nonempty(absolute(NEXT_PACKAGE))) {
      error = std::string("Команда сборки не создала файл ") + NEXT_PACKAGE + ".";
    } else if (auto moved = files::rename(absolute(NEXT_PACKAGE), absolute(PACKAGE)); !moved) {
      error = "Не удалось переложить собранный APK: " + moved.error;
    } else if ((sha = file_sha256(absolute(PACKAGE))).empty()) {
      error = std::string("Не удалось прочитать собранный ") + PACKAGE + ".";
    }
  } else if (WIFEXITED(wait_status)) {
    error = "Команда сборки завершилась с кодом " + std::to_string(WEXITSTATUS(wait_status)) + ".";
  } else if (WIFSIGNALED(wait_status)) {
    error = "Команда сборки остановлена сигналом " + std::to_string(WTERMSIG(wait_status)) + ".";
  } else {
    error = "Команда сборки завершилась неизвестным образом.";
  }
  std::lock_guard lock(_mutex);
  _child = -1;
  if (error.empty()) {
    _state = "done";
    _sha256 = sha;
  } else {
    _state = "failed";
    _error = error;
    remember_previous();
  }
}

void ApkBuild::remember_previous() {
  const std::string package = absolute(PACKAGE);
  // With no earlier package _previous stays null, as start left it, and state() omits it.
  if (!regular_nonempty(package)) return;
  const std::string sha = file_sha256(package);
  if (!sha.empty()) _previous = Json{{"path", PACKAGE}, {"sha256", sha}};
}

Json ApkBuild::state() const {
  std::lock_guard lock(_mutex);
  Json out = {{"state", _state}};
  if (_state == "idle") return out;
  out["log"] = LOG;
  if (_state == "done") {
    out["path"] = PACKAGE;
    out["sha256"] = _sha256;
  } else if (_state == "failed") {
    out["error"] = _error;
    if (!_previous.is_null()) out["previous"] = _previous;
  }
  return out;
}

}  // namespace cranklet::project_service
