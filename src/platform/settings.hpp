#pragma once
// Key/value settings files with sections, as the workshop keeps its
// interface options:
//
//   [test]
//   keep_launch_open=true
//   title="Мой уровень"
//
// Strings are written quoted with \" \\ \n \t \r escapes; numbers in the
// locale-independent spelling; bools as true/false. Lines starting ";" or "#"
// are comments. Sections and keys keep the order in which they first appear.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.hpp"

namespace cranklet {

class SettingsFile {
 public:
  // A missing file is a first start: no values, and ok. A file that cannot
  // be read or is broken leaves no values (every getter gives its default)
  // and answers with a message naming the file and the line.
  files::Status load(const std::string& path);
  // The same for text already in memory; `name` is used in messages.
  files::Status parse(std::string_view text, std::string_view name = "settings");

  std::string to_text() const;
  // Written through the atomic writer: a failed save keeps the old file.
  files::Status save(const std::string& path) const;
  // The durable form: done runs once the file is written and, in a web
  // build, the browser's store has taken it (see platform/storage.hpp).
  void save(const std::string& path, std::function<void(files::Status)> done) const;

  bool has(std::string_view section, std::string_view key) const;
  // Typed reads: a missing key or a value of another type gives the default.
  std::string get_string(std::string_view section, std::string_view key, std::string_view fallback = "") const;
  long long get_int(std::string_view section, std::string_view key, long long fallback = 0) const;
  double get_float(std::string_view section, std::string_view key, double fallback = 0.0) const;
  bool get_bool(std::string_view section, std::string_view key, bool fallback = false) const;

  // A section or key name that could not be read back (empty, with line
  // breaks, "=" or brackets, or blank at its ends) is refused with false.
  bool set_string(std::string_view section, std::string_view key, std::string_view value);
  bool set_int(std::string_view section, std::string_view key, long long value);
  bool set_float(std::string_view section, std::string_view key, double value);
  bool set_bool(std::string_view section, std::string_view key, bool value);
  void erase(std::string_view section, std::string_view key);
  void clear() { _sections.clear(); }

  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // key, raw text
  };
  const std::string* _raw(std::string_view section, std::string_view key) const;
  bool _set_raw(std::string_view section, std::string_view key, std::string raw);

  std::vector<Section> _sections;
};

}  // namespace cranklet
