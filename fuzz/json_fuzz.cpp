// Outside text through the JSON toolkit: a parse never throws or crashes,
// every parsed value writes and reads back to the same text in each writer's
// form, and no accessor misbehaves on any value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace {

using cranklet::Json;
namespace json = cranklet::json;

// Aborting is what makes a broken expectation count as a crash for the fuzzer; the message goes to
// stderr first so that the report says which check failed.
void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "json_fuzz: %s\n", what);
  std::abort();
}

// Parses a written text back and checks that it writes the same again.
void round_trip(const std::string& written, std::string (*dump)(const Json&), const char* form) {
  // The form name doubles as the failure message, so a report tells which of the three writers
  // broke.
  require(!written.empty(), form);
  const json::ParseResult again = json::parse(written);
  if (!again.ok) std::fprintf(stderr, "json_fuzz: %s does not read back: %s\n", form, again.error.c_str());
  require(again.ok, form);
  // Texts are compared, not values, and against the writer's own output: the fuzzed input may
  // space or spell the same value differently, but a second pass through one writer must change
  // nothing.
  require(dump(again.value) == written, form);
}

// Takes a value of any kind. An empty optional is a valid answer, so each dereference below comes
// after a check that the optional holds something.
void check_number(const Json& v) {
  const auto number = json::as_number(v);
  require(!number || std::isfinite(*number), "as_number gave a non-finite value");
  if (const auto whole = json::as_whole(v)) {
    require(number.has_value(), "a whole number that is not a number");
    require(static_cast<double>(*whole) == *number, "as_whole changed the value");
    require(json::is_whole(v), "is_whole disagrees with as_whole");
    const auto in = json::as_int_in(v, -1000, 1000);
    // Both ends count as inside: 1000 must give a value and 1001 must give none.
    require(in.has_value() == (*whole >= -1000 && *whole <= 1000), "as_int_in range");
  }
  if (number) {
    const double angle = json::wrap_angle(*number);
    // The range is half open, so an angle of 180 may not come back as 180, while -180 may.
    require(std::isfinite(angle) && angle >= -180.0 && angle < 180.0, "wrap_angle left its range");
  }
}

// Walks the value depth first. The level counts the containers above a value, so in [[1]] the
// outer array is at 0, the inner one at 1 and the number at 2. The limit is checked before going
// deeper, which also bounds this recursion.
void visit(const Json& v, int level) {
  require(level <= json::MAX_DEPTH, "parsed value deeper than the limit");
  check_number(v);
  require(json::as_string(v).has_value() == v.is_string(), "as_string");
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      require(json::find(v, key) != nullptr, "find missed a key");
      (void)json::number_or(v, key, 1.5);
      (void)json::int_or(v, key, 7);
      (void)json::string_or(v, key, "x");
      (void)json::bool_or(v, key, false);
      require(json::has_array(v, key) == it.value().is_array(), "has_array");
      require(json::has_object(v, key) == it.value().is_object(), "has_object");
      visit(it.value(), level + 1);
    }
    // The fuzzer can still produce this odd key, so a different answer is accepted when the object
    // really has it.
    require(json::number_or(v, "\x01missing", 2.5) == 2.5 || json::find(v, "\x01missing"), "fallback");
  } else if (v.is_array()) {
    require(json::find(v, "a") == nullptr, "find in an array");
    for (const auto& e : v) visit(e, level + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const json::ParseResult parsed = json::parse(text, "JSON");
  if (!parsed.ok) {
    require(parsed.line >= 1, "error line below 1");
    require(std::string_view(parsed.error).starts_with("JSON, строка "), "error prefix");
    // A failed parse must leave null behind, never a half-built value.
    require(parsed.value.is_null(), "value left after an error");
    return 0;
  }
  require(parsed.error.empty(), "error text on success");
  const Json& v = parsed.value;
  const int d = json::depth(v);
  require(d >= 0 && d <= json::MAX_DEPTH, "depth of a parsed value");
  visit(v, 0);

  const std::string canonical = json::dump_canonical(v);
  round_trip(canonical, json::dump_canonical, "dump_canonical");
  const std::string ordered = json::dump_ordered(v);
  round_trip(ordered, json::dump_ordered, "dump_ordered");
  const std::string compact = json::dump_compact(v);
  round_trip(compact, json::dump_compact, "dump_compact");
  // The ordered and compact forms differ from the canonical one only in key
  // order and layout.
  require(json::dump_canonical(json::parse(ordered).value) == canonical, "ordered vs canonical");
  // Both other forms are compared through the canonical writer, which removes the differences in
  // key order and layout and leaves only the content.
  require(json::dump_canonical(json::parse(compact).value) == canonical, "compact vs canonical");

  // The answer forms of a checker carry the value whole.
  const Json answer = cranklet::ValidationResult::success(v).to_json("level");
  // Must hold for whatever was parsed, null and scalars included.
  require(answer.is_object() && answer.size() == 2, "ValidationResult form");
  return 0;
}
