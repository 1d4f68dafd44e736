/*
 * Reads, holds and writes an INI-like settings file. parse() checks the lines and keeps values as
 * raw text in _sections; the typed getters convert that text on each call and give the caller's
 * fallback when it is absent or does not convert. The setters store through _set_raw(), as parse()
 * does, so the same name rules hold for both. load() feeds parse(), and both forms of save() write
 * what to_text() builds, which leaves out comments and empty sections.
 */
#include "platform/settings.hpp"

#include <cmath>

#include "platform/storage.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

std::string_view strip(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A name must read back as itself: outer blanks would be stripped, a newline would split the line,
// '=' would end a key early, and a key starting with ';' or '#' would be taken for a comment.
// Section names may hold '=' because brackets enclose them.
bool valid_name(std::string_view s, bool section) {
  if (s.empty() || strip(s).size() != s.size()) return false;
  if (!text::valid_utf8(s)) return false;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '[' || c == ']') return false;
    if (!section && c == '=') return false;
  }
  if (!section && (s.front() == ';' || s.front() == '#')) return false;
  return true;
}

// A line break inside a value must be escaped because each value takes one line. unquote() must
// know every escape written here, or a saved file would fail to load.
std::string quote(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

// Reads a quoted value; false when the quote is not closed at the end of the
// line or an escape is unknown.
bool unquote(std::string_view raw, std::string& out) {
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return false;
  out.clear();
  for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') return false;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // Here the backslash is the last character before the closing quote and would escape it, so
    // the three characters "\" are refused.
    if (i + 2 >= raw.size()) return false;
    switch (raw[++i]) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

// A missing file counts as success with no values, so getters give their fallbacks. A file that
// exists but cannot be read is a failure, also with nothing loaded.
files::Status SettingsFile::load(const std::string& path) {
  _sections.clear();
  if (!files::exists(path)) return files::Status::success();
  auto r = files::read(path);
  if (!r) return files::Status::failure(r.error);
  return parse(r.data, path);
}

files::Status SettingsFile::parse(std::string_view input, std::string_view name) {
  _sections.clear();
  auto broken = [&](int line, std::string_view why) {
    // Drops the sections read so far, so a damaged file gives defaults throughout and not half of
    // its values.
    _sections.clear();
    return files::Status::failure(
        text::fill("Файл настроек %s повреждён, строка %d: %s; взяты значения по умолчанию",
                   {name, text::format_int(line), why}));
  };
  if (!text::valid_utf8(input)) return broken(1, "недопустимые байты UTF-8");
  // A byte order mark would otherwise become part of the first line and spoil its key or header.
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);

  std::string section;
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < input.size()) {
    ++line_number;
    auto end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = strip(input.substr(pos, end - pos));
    // On a last line without a newline this is one past the size, which still ends the loop.
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return broken(line_number, "не закрыта скобка раздела");
      const auto inner = line.substr(1, line.size() - 2);
      if (!valid_name(inner, true)) return broken(line_number, "недопустимое имя раздела");
      section = std::string(inner);
      bool known = false;
      // A header that appears twice adds no second entry; its later keys join the first one.
      for (const auto& s : _sections) known = known || s.name == section;
      if (!known) _sections.push_back({section, {}});
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return broken(line_number, "нет знака =");
    const auto key = strip(line.substr(0, eq));
    const auto raw = strip(line.substr(eq + 1));
    if (!valid_name(key, false)) return broken(line_number, "недопустимое имя ключа");
    std::string ignored;
    // Unquoted here only so that a bad string is reported with its line number. The raw text,
    // quotes included, is what gets stored, and get_string() unquotes it again.
    if (!raw.empty() && raw.front() == '"' && !unquote(raw, ignored))
      return broken(line_number, "неверная строка в кавычках");
    _set_raw(section, key, std::string(raw));
  }
  return files::Status::success();
}

std::string SettingsFile::to_text() const {
  std::string out;
  bool first = true;
  for (const auto& s : _sections) {
    if (s.values.empty()) continue;
    if (!first) out += "\n";
    first = false;
    if (!s.name.empty()) out += "[" + s.name + "]\n";
    for (const auto& [key, raw] : s.values) out += key + "=" + raw + "\n";
  }
  return out;
}

files::Status SettingsFile::save(const std::string& path) const { return files::write_atomic(path, to_text()); }

// The text is built before storage::save() is entered, so later changes to this object do not
// reach that save.
void SettingsFile::save(const std::string& path, std::function<void(files::Status)> done) const {
  storage::save(path, to_text(), std::move(done));
}

// The pointer leads into _sections and holds only until the next change to them.
const std::string* SettingsFile::_raw(std::string_view section, std::string_view key) const {
  for (const auto& s : _sections) {
    if (s.name != section) continue;
    for (const auto& [k, raw] : s.values)
      if (k == key) return &raw;
  }
  return nullptr;
}

bool SettingsFile::_set_raw(std::string_view section, std::string_view key, std::string raw) {
  if (!valid_name(key, false) || (!section.empty() && !valid_name(section, true))) return false;
  Section* target = nullptr;
  for (auto& s : _sections)
    if (s.name == section) target = &s;
  // Keys before any section header belong to the unnamed section, which is
  // written first so they stay above every header.
  if (!target) {
    if (section.empty())
      target = &*_sections.insert(_sections.begin(), Section{"", {}});
    else
      target = &_sections.emplace_back(Section{std::string(section), {}});
  }
  // An existing key keeps its place and takes the new value, so when a file repeats a key the last
  // one wins.
  for (auto& [k, v] : target->values) {
    if (k == key) {
      v = std::move(raw);
      return true;
    }
  }
  target->values.emplace_back(std::string(key), std::move(raw));
  return true;
}

bool SettingsFile::has(std::string_view section, std::string_view key) const { return _raw(section, key) != nullptr; }

std::string SettingsFile::get_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  const auto* raw = _raw(section, key);
  if (!raw) return std::string(fallback);
  if (!raw->empty() && raw->front() == '"') {
    std::string out;
    if (unquote(*raw, out)) return out;
    return std::string(fallback);
  }
  return *raw;
}

long long SettingsFile::get_int(std::string_view section, std::string_view key, long long fallback) const {
  const auto* raw = _raw(section, key);
  if (!raw) return fallback;
  return text::parse_int(*raw).value_or(fallback);
}

double SettingsFile::get_float(std::string_view section, std::string_view key, double fallback) const {
  const auto* raw = _raw(section, key);
  if (!raw) return fallback;
  const auto v = text::parse_number(*raw);
  if (!v || !std::isfinite(*v)) return fallback;
  return *v;
}

// "TRUE" and "False" are accepted too, but other text, such as "1" or "yes", gives the fallback.
bool SettingsFile::get_bool(std::string_view section, std::string_view key, bool fallback) const {
  const auto* raw = _raw(section, key);
  if (!raw) return fallback;
  const auto v = text::to_lower_ascii(*raw);
  if (v == "true") return true;
  if (v == "false") return false;
  return fallback;
}

bool SettingsFile::set_string(std::string_view section, std::string_view key, std::string_view value) {
  return _set_raw(section, key, quote(value));
}

bool SettingsFile::set_int(std::string_view section, std::string_view key, long long value) {
  return _set_raw(section, key, text::format_int(value));
}

bool SettingsFile::set_float(std::string_view section, std::string_view key, double value) {
  // get_float() turns down infinities and NaN, so they are not stored either.
  if (!std::isfinite(value)) return false;
  return _set_raw(section, key, text::format_number(value));
}

bool SettingsFile::set_bool(std::string_view section, std::string_view key, bool value) {
  return _set_raw(section, key, value ? "true" : "false");
}

// The section itself stays when its last key goes; to_text() and sections() skip it while it is
// empty.
void SettingsFile::erase(std::string_view section, std::string_view key) {
  for (auto& s : _sections) {
    if (s.name != section) continue;
    std::erase_if(s.values, [&](const auto& kv) { return kv.first == key; });
  }
}

std::vector<std::string> SettingsFile::sections() const {
  std::vector<std::string> out;
  for (const auto& s : _sections)
    if (!s.values.empty()) out.push_back(s.name);
  return out;
}

std::vector<std::string> SettingsFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  for (const auto& s : _sections)
    if (s.name == section)
      for (const auto& kv : s.values) out.push_back(kv.first);
  return out;
}

}  // namespace cranklet
