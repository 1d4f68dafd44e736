/*
 * Passes each line to the innermost live LogCapture, or to stderr when there is none. Captures
 * form a stack linked through _outer, with g_capture as its top, so they must be destroyed in the
 * reverse order of their construction.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace cranklet {
namespace {
LogCapture* g_capture = nullptr;
}

void log_line(LogLevel level, std::string_view message) {
  if (g_capture) {
    g_capture->_entries.push_back({level, std::string(message)});
    return;
  }
  const char* tag = level == LogLevel::error ? "ERROR" : "WARNING";
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "%s: %.*s\n", tag, static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void log_error(std::string_view message) { log_line(LogLevel::error, message); }
void log_warning(std::string_view message) { log_line(LogLevel::warning, message); }

LogCapture::LogCapture() : _outer(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _outer; }

bool LogCapture::contains(std::string_view part) const {
  for (const auto& e : _entries)
    if (e.message.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace cranklet
