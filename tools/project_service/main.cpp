// cranklet-project-service --project DIR --web DIR [--port N] [--apk-command FILE]
//
// Serves the web build from DIR on 127.0.0.1 and the project's documents
// under "/__project", and prints the address to open.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "tools/project_service/project_service.hpp"

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "%s\nusage: cranklet-project-service --project DIR --web DIR [--port N] [--apk-command FILE]\n"
               "  --project DIR       the project clone (its content/ holds the levels and the entry story)\n"
               "  --web DIR           the web build's folder (build-web/src/app)\n"
               "  --port N            the port on 127.0.0.1 (default 8000; 0 picks a free one)\n"
               "  --apk-command FILE  the program that builds the Android package (tools/android/build-apk.sh)\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  cranklet::project_service::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return usage(("missing value after " + std::string(arg)).c_str());
    const char* value = argv[++i];
    if (arg == "--project") {
      options.project_dir = value;
    } else if (arg == "--web") {
      options.web_dir = value;
    } else if (arg == "--apk-command") {
      options.apk_command = value;
    } else if (arg == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value, &end, 10);
      if (!*value || *end || port < 0 || port > 65535) return usage("--port takes a number from 0 to 65535");
      options.port = static_cast<int>(port);
    } else {
      return usage(("unknown option " + std::string(arg)).c_str());
    }
  }
  if (options.project_dir.empty() || options.web_dir.empty()) return usage("--project and --web are required");
  // Ctrl-C and SIGTERM stop the service in order, which also stops a
  // package build still running (it runs in a process group of its own, out
  // of the terminal's reach). Blocked here, before any thread starts, they
  // reach only the waiter below.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::string error;
  auto service = cranklet::project_service::Service::open(options, error);
  if (!service) {
    std::fprintf(stderr, "cranklet-project-service: %s\n", error.c_str());
    return 1;
  }
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stops, &signal);
    service->stop();
  });
  std::printf("%s\n", service->url().c_str());
  std::fflush(stdout);
  const bool served = service->run();
  if (!served) pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter
  waiter.join();
  service.reset();
  return served ? 0 : 1;
}
