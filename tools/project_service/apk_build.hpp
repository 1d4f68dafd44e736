#pragma once
// The Android package build of the project service: one configured command,
// started with a fixed argument list (never a shell, nothing of a request in
// it), its output in a log file, at most one at a time.
//
// The command is run as `COMMAND PROJECT_DIR OUTPUT_APK` in the project
// folder, with stdin from /dev/null and stdout and stderr into the log. It
// succeeds when it exits 0 and leaves a regular, non-empty file at
// OUTPUT_APK; that file then becomes the current package. A failed build
// leaves the last good package where it was.
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

#include "json/json.hpp"

namespace cranklet::project_service {

class ApkBuild {
 public:
  // `command` may be empty: then every start is refused (the service answers 503).
  ApkBuild(std::string command, std::string project_dir);
  ~ApkBuild();  // stops a build still running and waits for it
  ApkBuild(const ApkBuild&) = delete;
  ApkBuild& operator=(const ApkBuild&) = delete;

  bool configured() const { return !_command.empty(); }

  enum class Start { started, running, not_configured };
  Start start();

  // {"state": "idle"}, {"state": "running", "log"}, {"state": "done", "path",
  // "sha256", "log"} or {"state": "failed", "error", "log", "previous"?}.
  // Paths are relative to the project folder.
  Json state() const;

  // Where the builds put their files, relative to the project folder.
  static constexpr const char* FOLDER = "build-apk";
  static constexpr const char* PACKAGE = "build-apk/cranklet.apk";
  static constexpr const char* NEXT_PACKAGE = "build-apk/next/cranklet.apk";
  static constexpr const char* LOG = "build-apk/build.log";

 private:
  std::string _command;
  std::string _project;
  mutable std::mutex _mutex;
  std::string _state = "idle";
  std::string _error;
  std::string _sha256;
  Json _previous;  // {"path", "sha256"} or null
  pid_t _child = -1;
  std::thread _waiter;

  void finish(int wait_status);
  void remember_previous();  // under the lock
  std::string absolute(const char* relative) const { return _project + "/" + relative; }
};

// The SHA-256 of a file's bytes in lower-case hex; "" when it cannot be read.
std::string file_sha256(const std::string& path);

}  // namespace cranklet::project_service
