#pragma once
// Text helpers shared by every layer. "Characters" always means Unicode code
// points; every length limit of the game counts them, never bytes.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cranklet::text {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool valid_utf8(std::string_view s);

// Number of code points. Invalid bytes count one each, so the answer is
// defined for any input.
std::size_t length(std::string_view s);

// The longest prefix of at most max_chars code points; never splits one.
std::string truncate(std::string_view s, std::size_t max_chars);

// Strips white space and control characters (ASCII and the Unicode white
// space code points) from both ends. The one trim of the whole system.
std::string trim(std::string_view s);

std::string to_lower_ascii(std::string_view s);

// Decodes to code points; invalid bytes become U+FFFD.
std::vector<char32_t> code_points(std::string_view s);
void append_utf8(std::string& out, char32_t cp);

bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);

// Outside text made safe to quote in a message: every control character
// (U+0000 to U+001F, U+007F to U+009F) and line or paragraph separator
// (U+2028, U+2029) is written as an escape ("\n", "\r", "\t", else
// "\u001b"), and every byte that is not UTF-8 as "\xff". The quote then stays
// on its own line and cannot steer a terminal; other text is unchanged.
std::string printable(std::string_view s);

// Fills printf-style "%d", "%s", "%.2f" and "%%" of the system's messages in
// order ("%.2f" takes its text from format_fixed(v, 2)).
// Missing arguments leave the directive as written; extra ones are ignored.
// Every argument is already text: callers pass numbers through format_int or
// format_number, so the result never depends on the C locale.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);
// fill with every argument made printable first: for messages that quote
// outside text (ids, kinds, keys).
std::string fill_printable(std::string_view pattern, std::initializer_list<std::string_view> args);

// Locale-independent numbers. format_number writes the shortest text that
// reads back to the same double ("3", "0.25", "-1.5e+20"); -0 is written "0".
std::string format_int(long long v);
std::string format_number(double v);
std::optional<double> parse_number(std::string_view s);
std::optional<long long> parse_int(std::string_view s);

// The number with exactly `decimals` digits after a "." (0 to 9), rounded
// half away from zero, whatever the C locale: format_fixed(1.5, 2) is
// "1.50" everywhere. -0 and values that round to zero are written without a
// sign; non-finite values are "nan", "inf" and "-inf".
std::string format_fixed(double v, int decimals);

}  // namespace cranklet::text
