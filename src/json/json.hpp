#pragma once
// The JSON toolkit: every outside document is read, inspected and written
// through here. Nothing in it throws to callers: a parse of any text gives a
// value or a message, and the accessors answer with an empty optional or a
// fallback when a field is missing or of another type.
//
// Documents are held as ordered_json so they keep their source key order
// (dialogue steps, story events, introductions and captured cargo depend on
// it); the level and pack writers sort keys themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cranklet {

using Json = nlohmann::ordered_json;

namespace json {

// Deepest nesting that a parse, a copy check or a dump accepts.
inline constexpr int MAX_DEPTH = 256;

struct ParseResult {
  bool ok = false;
  Json value;
  std::string error;  // "<prefix>, строка %d: %s" when !ok
  int line = 0;       // 1-based line of the error
};

// Parses outside text. The error message is filled from the pattern
// "<prefix>, строка %d: %s" with the line of the error and the reader's own
// message, so "JSON" gives "JSON, строка 3: ..." and "JSON пака" gives
// "JSON пака, строка 3: ...". Depth beyond MAX_DEPTH, invalid UTF-8 and
// trailing text are errors. A key given twice keeps its last value.
ParseResult parse(std::string_view text, std::string_view prefix = "JSON");

// Level texts and pack codes: one tab per nesting level, every object's keys
// sorted by their UTF-8 bytes, numbers in one canonical spelling. Whole
// numbers that a double holds exactly within the int64 range are written as
// integers (3.0 and 3 give "3"), -0 is written "0", other doubles in their
// shortest round-trip form. Every key is written, "_" ones too (step ids
// may begin with it): what is in memory only is the owner's to remove before
// writing. Gives "" for a value nested deeper than MAX_DEPTH or holding a
// non-finite number.
std::string dump_canonical(const Json& value);

// Other documents (dialogue, stories, saves): key order kept, tab indent,
// numbers canonical as above.
std::string dump_ordered(const Json& value);

// Compact one-line form with key order kept (for digests and logs).
std::string dump_compact(const Json& value);

// Nesting depth (a scalar is 0, [] is 1), counted up to limit+1 at most.
int depth(const Json& value, int limit = MAX_DEPTH);

// ---- Accessors. None of them throws or reads past a missing key. ----

// The member of an object, or nullptr when v is not an object or lacks it.
const Json* find(const Json& v, std::string_view key);

// A finite number (integer or float); empty for any other type.
std::optional<double> as_number(const Json& v);
// A whole number within int64: an int64, a uint64 no larger than INT64_MAX,
// or a double with no fraction inside the int64 range. Empty otherwise
// (1e308, 2^63, 2.5, strings, NaN).
std::optional<long long> as_whole(const Json& v);
bool is_whole(const Json& v);
// A whole number that also lies in [lo, hi].
std::optional<long long> as_int_in(const Json& v, long long lo, long long hi);
std::optional<std::string> as_string(const Json& v);

double number_or(const Json& obj, std::string_view key, double fallback);
long long int_or(const Json& obj, std::string_view key, long long fallback);
std::string string_or(const Json& obj, std::string_view key, std::string_view fallback);
bool bool_or(const Json& obj, std::string_view key, bool fallback);
bool has_array(const Json& obj, std::string_view key);
bool has_object(const Json& obj, std::string_view key);

// Wraps degrees into [-180, 180) by floor: 180 gives -180, 190 gives -170,
// -190 gives 170. Non-finite input gives 0.
double wrap_angle(double degrees);

}  // namespace json

// The one answer of every parser and checker: ok with the cleaned value under
// its payload key ("level", "packs", "pack", "asset", "story"), or not ok with
// a message that callers show unchanged.
struct ValidationResult {
  bool ok = false;
  std::string error;
  Json value;  // the payload when ok

  static ValidationResult success(Json payload) {
    ValidationResult r;
    r.ok = true;
    r.value = std::move(payload);
    return r;
  }
  static ValidationResult failure(std::string message) {
    ValidationResult r;
    r.error = std::move(message);
    return r;
  }
  // {"ok": true, key: value} or {"ok": false, "error": message}.
  Json to_json(std::string_view payload_key) const;
};

}  // namespace cranklet
