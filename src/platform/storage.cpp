#include "platform/storage.hpp"

#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cranklet::storage {

#ifdef __EMSCRIPTEN__

namespace {

struct State {
  bool mounted = false;
  bool mounting = false;
  std::string mount_error;            // the store could not be opened
  bool running = false;               // a syncfs is under way
  std::vector<Done> running_waiters;  // told when the running one ends
  std::vector<Done> queued_waiters;   // wait for the next one
  Done mount_done;
};

State& state() {
  static State s;
  return s;
}

void start_flush();

}  // namespace

// populate=1 loads the store into memory (mount), 0 writes memory out.
EM_JS(void, cranklet_js_syncfs, (const char* folder, int populate), {
  var dir = UTF8ToString(folder);
  var report = function(err) {
    var text = err ? String(err.message || err.code || err.errno || err) : "";
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    _cranklet_storage_done(populate, err ? 0 : 1, ptr);
    _free(ptr);
  };
  try {
    if (populate) {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    }
    FS.syncfs(!!populate, report);
  } catch (e) {
    setTimeout(function() { report(e); }, 0);
  }
});

extern "C" EMSCRIPTEN_KEEPALIVE void cranklet_storage_done(int populate, int ok, const char* error) {
  auto& s = state();
  const files::Status status =
      ok ? files::Status::success()
         : files::Status::failure(std::string("Не удалось сохранить в хранилище браузера: ") + error);
  if (populate) {
    s.mounting = false;
    s.mounted = ok != 0;
    if (!ok) s.mount_error = std::string("Хранилище браузера недоступно: ") + error;
    auto done = std::move(s.mount_done);
    s.mount_done = nullptr;
    if (!ok) {
      // The folder stays usable in memory, but nothing would persist.
      if (done) done(files::Status::failure(std::string("Не удалось открыть хранилище браузера: ") + error));
    } else if (done) {
      done(status);
    }
    return;
  }
  s.running = false;
  auto waiters = std::move(s.running_waiters);
  s.running_waiters.clear();
  if (!s.queued_waiters.empty()) start_flush();
  for (auto& w : waiters)
    if (w) w(status);
}

namespace {

std::string& mounted_folder() {
  static std::string folder;
  return folder;
}

void start_flush() {
  auto& s = state();
  s.running = true;
  s.running_waiters = std::move(s.queued_waiters);
  s.queued_waiters.clear();
  cranklet_js_syncfs(mounted_folder().c_str(), 0);
}

}  // namespace

void mount(const std::string& folder, Done done) {
  auto& s = state();
  if (s.mounted || s.mounting) {
    if (done) done(files::Status::failure("Хранилище уже подключено"));
    return;
  }
  s.mounting = true;
  s.mount_done = std::move(done);
  mounted_folder() = folder;
  cranklet_js_syncfs(folder.c_str(), 1);
}

void flush(Done done) {
  auto& s = state();
  if (!s.mounted) {
    // A store that failed to open cannot keep anything: saying so beats a
    // save that seems to work and is gone with the page.
    if (done) done(s.mount_error.empty() ? files::Status::success() : files::Status::failure(s.mount_error));
    return;
  }
  s.queued_waiters.push_back(std::move(done));
  if (!s.running) start_flush();
}

bool flush_pending() {
  const auto& s = state();
  return s.running || !s.queued_waiters.empty();
}

#else  // desktop: write_atomic already flushed the file and its folder

void mount(const std::string& folder, Done done) {
  auto status = files::make_directories(folder);
  if (done) done(std::move(status));
}

void flush(Done done) {
  if (done) done(files::Status::success());
}

bool flush_pending() { return false; }

#endif

void save(const std::string& path, std::string_view data, Done done) {
  auto written = files::write_atomic(path, data);
  if (!written) {
    if (done) done(std::move(written));
    return;
  }
  flush(std::move(done));
}

}  // namespace cranklet::storage
