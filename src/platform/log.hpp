#pragma once
// The game's few log lines ("Journey %d: %s", an unreadable entry story) go
// to stderr. Tests capture them with LogCapture instead.
#include <string>
#include <string_view>
#include <vector>

namespace cranklet {

enum class LogLevel { warning, error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

void log_error(std::string_view message);
void log_warning(std::string_view message);

// While alive, log lines are collected here instead of written to stderr.
// Captures nest; the innermost one receives the lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return _entries; }
  bool contains(std::string_view part) const;

 private:
  friend void log_line(LogLevel, std::string_view);
  std::vector<LogEntry> _entries;
  LogCapture* _outer;
};

}  // namespace cranklet
