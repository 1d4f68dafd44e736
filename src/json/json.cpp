#include "json/json.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/text.hpp"

namespace cranklet {
namespace json {
namespace {

std::string reader_message(const std::string& what) {
  // nlohmann's text is "[json.exception.parse_error.101] parse error at line
  // 1, column 5: syntax error ..."; the line is reported separately.
  auto pos = what.find(": ");
  std::string rest = pos == std::string::npos ? what : what.substr(pos + 2);
  return rest;
}

// The reader's own text without its "[json.exception.out_of_range.406] " tag.
std::string untagged(const std::string& what) {
  if (what.starts_with("[json.exception.")) {
    const auto end = what.find("] ");
    if (end != std::string::npos) return what.substr(end + 2);
  }
  return what;
}

bool number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Where the number that overflowed starts. The reader names the token
// ("number overflow parsing '1e400'") but not its place; it stops at the
// first such number, so the first number outside strings spelled that way is
// the one.
std::size_t overflow_position(std::string_view text, const std::string& what) {
  const auto open = what.find('\'');
  const auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open + 1) return 0;
  const std::string_view token = std::string_view(what).substr(open + 1, close - open - 1);
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    if (!number_char(c) || (i > 0 && number_char(text[i - 1]))) continue;
    std::size_t end = i;
    while (end < text.size() && number_char(text[end])) ++end;
    if (text.substr(i, end - i) == token) return i;
    i = end - 1;
  }
  return 0;
}

int line_of(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

void write_string(std::string& out, const std::string& s) {
  out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool write_number(std::string& out, const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned())
      out += std::to_string(v.get<std::uint64_t>());
    else
      out += text::format_int(v.get<std::int64_t>());
    return true;
  }
  const double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  if (d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18) {
    out += text::format_int(static_cast<long long>(d));
    return true;
  }
  out += text::format_number(d);
  return true;
}

struct Writer {
  bool sorted;
  bool pretty;
  std::string out;

  void newline(int level) {
    if (!pretty) return;
    out.push_back('\n');
    out.append(static_cast<std::size_t>(level), '\t');
  }

  // level counts the containers around v; like parse, at most MAX_DEPTH
  // containers nest.
  bool write(const Json& v, int level) {
    if (level > MAX_DEPTH || (v.is_structured() && level >= MAX_DEPTH)) return false;
    switch (v.type()) {
      case Json::value_t::object: {
        std::vector<std::pair<const std::string*, const Json*>> items;
        items.reserve(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) items.emplace_back(&it.key(), &it.value());
        if (sorted)
          std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return *a.first < *b.first; });
        if (items.empty()) {
          out += "{}";
          return true;
        }
        out.push_back('{');
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (i) out.push_back(',');
          newline(level + 1);
          write_string(out, *items[i].first);
          out += pretty ? ": " : ":";
          if (!write(*items[i].second, level + 1)) return false;
        }
        newline(level);
        out.push_back('}');
        return true;
      }
      case Json::value_t::array: {
        if (v.empty()) {
          out += "[]";
          return true;
        }
        out.push_back('[');
        bool first = true;
        for (const auto& e : v) {
          if (!first) out.push_back(',');
          first = false;
          newline(level + 1);
          if (!write(e, level + 1)) return false;
        }
        newline(level);
        out.push_back(']');
        return true;
      }
      case Json::value_t::string:
        write_string(out, v.get_ref<const std::string&>());
        return true;
      case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return true;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float:
        return write_number(out, v);
      case Json::value_t::null:
      case Json::value_t::discarded:
      case Json::value_t::binary:
        out += "null";
        return true;
    }
    return true;
  }
};

std::string dump_with(const Json& v, bool sorted, bool pretty) {
  Writer w{sorted, pretty, {}};
  if (!w.write(v, 0)) return {};
  return std::move(w.out);
}

// Builds the document from the reader's events. The library's own builder
// finds each key of an ordered object by a linear search, so one object of
// many keys made parsing quadratic: a pasted code of 50,000 keys took
// seconds. Here every open object keeps an index of its keys, duplicates
// included (the last value wins, in the first one's place), and members are
// appended in order.
class Builder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  Json root;
  bool too_deep = false;
  bool failed = false;
  std::size_t error_position = 0;
  int error_id = 0;
  std::string error_what;

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
  bool string(string_t& v) { return put(Json(std::move(v))); }
  bool binary(binary_t&) { return put(Json(nullptr)); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(string_t& k) {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool end_array() {
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    failed = true;
    error_position = position;
    error_id = ex.id;
    error_what = ex.what();
    return false;
  }

 private:
  struct Frame {
    Json* container;
    std::string key;
    std::unordered_map<std::string, std::size_t> index;  // objects only
  };
  std::vector<Frame> frames_;

  // Places v in the open container and answers where it now lives.
  Json* place(Json&& v) {
    if (frames_.empty()) {
      root = std::move(v);
      return &root;
    }
    Frame& f = frames_.back();
    if (f.container->is_array()) {
      auto& arr = f.container->get_ref<Json::array_t&>();
      arr.push_back(std::move(v));
      return &arr.back();
    }
    // The ordered map is a vector of pairs underneath; appending to it
    // directly skips its linear search for the key.
    auto& members = static_cast<std::vector<Json::object_t::value_type>&>(f.container->get_ref<Json::object_t&>());
    auto [it, fresh] = f.index.try_emplace(f.key, members.size());
    if (!fresh) {
      members[it->second].second = std::move(v);
      return &members[it->second].second;
    }
    members.emplace_back(f.key, std::move(v));
    return &members.back().second;
  }

  bool put(Json&& v) {
    place(std::move(v));
    return true;
  }

  bool open(Json&& container) {
    if (frames_.size() >= static_cast<std::size_t>(MAX_DEPTH)) {
      too_deep = true;
      return false;
    }
    Json* at = place(std::move(container));
    frames_.push_back(Frame{at, {}, {}});
    return true;
  }
};

}  // namespace

ParseResult parse(std::string_view text, std::string_view prefix) {
  ParseResult r;
  Builder b;
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &b);
  } catch (const std::exception& e) {
    b.failed = true;
    b.error_what = e.what();
  }
  if (ok && !b.failed && !b.too_deep) {
    r.ok = true;
    r.value = std::move(b.root);
    return r;
  }
  if (b.too_deep) {
    r.line = 1;
    r.error = text::fill("%s, строка %d: %s", {prefix, "1", "слишком глубокая вложенность"});
    return r;
  }
  const bool overflow = b.error_id == 406;
  std::size_t at = overflow ? overflow_position(text, b.error_what) : (b.error_position == 0 ? 0 : b.error_position - 1);
  r.line = line_of(text, at);
  // The reader's message quotes the text it last read, which is outside text.
  r.error = text::fill("%s, строка %d: %s",
                       {prefix, text::format_int(r.line),
                        text::printable(overflow ? untagged(b.error_what) : reader_message(b.error_what))});
  return r;
}

std::string dump_canonical(const Json& value) { return dump_with(value, true, true); }
std::string dump_ordered(const Json& value) { return dump_with(value, false, true); }
std::string dump_compact(const Json& value) { return dump_with(value, false, false); }

int depth(const Json& value, int limit) {
  if (!value.is_structured()) return 0;
  if (limit < 0) return 1;
  int best = 0;
  for (const auto& e : value) {
    best = std::max(best, depth(e, limit - 1));
    if (best > limit) break;
  }
  return best + 1;
}

const Json* find(const Json& v, std::string_view key) {
  if (!v.is_object()) return nullptr;
  // The object's own pairs, compared with the view as it stands: no key
  // string or iterator is built for a lookup the geometry makes thousands
  // of times a validation.
  for (const auto& [name, value] : v.get_ref<const Json::object_t&>()) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::optional<double> as_number(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<long long> as_whole(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 2^63 itself is out of range; the largest double below it is in.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

bool is_whole(const Json& v) { return as_whole(v).has_value(); }

std::optional<long long> as_int_in(const Json& v, long long lo, long long hi) {
  auto w = as_whole(v);
  if (!w || *w < lo || *w > hi) return std::nullopt;
  return w;
}

std::optional<std::string> as_string(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

double number_or(const Json& obj, std::string_view key, double fallback) {
  const Json* f = find(obj, key);
  if (!f) return fallback;
  return as_number(*f).value_or(fallback);
}

long long int_or(const Json& obj, std::string_view key, long long fallback) {
  const Json* f = find(obj, key);
  if (!f) return fallback;
  return as_whole(*f).value_or(fallback);
}

std::string string_or(const Json& obj, std::string_view key, std::string_view fallback) {
  const Json* f = find(obj, key);
  if (!f || !f->is_string()) return std::string(fallback);
  return f->get<std::string>();
}

bool bool_or(const Json& obj, std::string_view key, bool fallback) {
  const Json* f = find(obj, key);
  if (!f || !f->is_boolean()) return fallback;
  return f->get<bool>();
}

bool has_array(const Json& obj, std::string_view key) {
  const Json* f = find(obj, key);
  return f && f->is_array();
}

bool has_object(const Json& obj, std::string_view key) {
  const Json* f = find(obj, key);
  return f && f->is_object();
}

double wrap_angle(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  // fmod is exact, and so is each shift by 360 below (the operands are
  // within a factor of two of each other), so the result is the floor-based
  // wrap of the exact input even where degrees + 180 would round (1e300).
  double r = std::fmod(degrees, 360.0);
  if (r >= 180.0) r -= 360.0;
  if (r < -180.0) r += 360.0;
  return r == 0.0 ? 0.0 : r;
}

}  // namespace json

Json ValidationResult::to_json(std::string_view payload_key) const {
  Json j = Json::object();
  j["ok"] = ok;
  if (ok)
    j[std::string(payload_key)] = value;
  else
    j["error"] = error;
  return j;
}

}  // namespace cranklet
