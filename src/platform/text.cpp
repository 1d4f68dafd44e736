/*
 * Works on UTF-8 byte strings by code point and converts between numbers and text. The code that
 * reads characters goes through decode_one, which reports a malformed sequence as length 0, and
 * each caller then decides what a bad byte means: a failure, one counted character, a replacement
 * or an escape. Message filling takes arguments that are already text, so number formatting
 * happens before it. Nothing here keeps state between calls.
 */
#include "platform/text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/float_chars.hpp"

namespace cranklet::text {
namespace {

// Decodes one code point at s[i]; returns its byte length, or 0 when the bytes
// there are not a well-formed sequence.
std::size_t decode_one(std::string_view s, std::size_t i, char32_t& out) {
  // The caller guarantees i < s.size(). The cast matters where char is signed: bytes from 0x80 up
  // would otherwise be negative and pass as ASCII.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t n;
  char32_t cp;
  char32_t min;
  // The lead byte gives the sequence length and the top bits of the value; min is the smallest
  // code point that needs that many bytes.
  if ((b0 & 0xE0) == 0xC0) {
    n = 2; cp = b0 & 0x1F; min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3; cp = b0 & 0x0F; min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4; cp = b0 & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Bytes C0 80 decode to 0, below min 0x80, so the overlong form is refused. On any failure out
  // stays unwritten, so callers must check the length before using it.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return n;
}

// Also covers the zero-width U+200B and U+FEFF, so trim removes these invisible characters at the
// ends.
bool is_space_or_control(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200B;
  }
}

}  // namespace

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Sprites and codes are megabytes of ASCII: one byte, one character.
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const auto n = decode_one(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const auto n = decode_one(s, i, cp);
    // Stepping one byte past a bad one guarantees progress. E2 82 followed by "A" counts as 3: two
    // bad bytes and a letter.
    i += n == 0 ? 1 : n;
  }
  return count;
}

// Steps exactly as length does, so the result never measures more than max_chars, even with
// malformed input.
std::string truncate(std::string_view s, std::size_t max_chars) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < s.size() && count < max_chars; ++count) {
    char32_t cp;
    const auto n = decode_one(s, i, cp);
    i += n == 0 ? 1 : n;
  }
  return std::string(s.substr(0, i));
}

std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so the byte count is an upper bound.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const auto n = decode_one(s, i, cp);
    if (n == 0) {
      out.push_back(0xFFFD);
      i += 1;
    } else {
      out.push_back(cp);
      i += n;
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  // Values that UTF-8 cannot encode are replaced first, so the bytes appended are always
  // well-formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string trim(std::string_view s) {
  // Walk code points so a multi-byte space is trimmed whole and a multi-byte
  // letter is never cut.
  std::size_t begin = 0;
  while (begin < s.size()) {
    char32_t cp;
    auto n = decode_one(s, begin, cp);
    if (n == 0) break;
    if (!is_space_or_control(cp)) break;
    begin += n;
  }
  // end moves only past content, so inner spaces stay and trailing ones fall outside. For " a b "
  // begin is 1 and end goes 2, then 4, giving "a b"; all-blank input leaves end at begin and gives
  // an empty string.
  std::size_t end = begin;
  for (std::size_t i = begin; i < s.size();) {
    char32_t cp;
    auto n = decode_one(s, i, cp);
    // A malformed byte counts as content and is kept.
    if (n == 0) {
      i += 1;
      end = i;
      continue;
    }
    i += n;
    if (!is_space_or_control(cp)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

// Bytes of multi-byte characters are all 0x80 or above, so they pass through unchanged.
std::string to_lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool ends_with(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string printable(std::string_view s) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const auto n = decode_one(s, i, cp);
    if (n == 0) {
      const auto b = static_cast<unsigned char>(s[i]);
      out += "\\x";
      out += HEX[b >> 4];
      out += HEX[b & 15];
      ++i;
      continue;
    }
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    if (!control) {
      out.append(s.substr(i, n));
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else {
      out += "\\u";
      // Four hex digits are enough, since no code point escaped here exceeds U+2029.
      for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(cp >> shift) & 15];
    }
    i += n;
  }
  return out;
}

namespace {

// One pass over the pattern; inserted text is not scanned again, so a "%s" inside an argument
// stays literal. "%d%% of %s" with "5" and "x" gives "5% of x".
template <typename Args>
std::string fill_from(std::string_view pattern, const Args& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const char d = pattern[i + 1];
      if (d == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if ((d == 'd' || d == 's') && next != args.end()) {
        out.append(*next++);
        ++i;
        continue;
      }
      if (d == '.' && pattern.substr(i + 1, 3) == ".2f" && next != args.end()) {
        out.append(*next++);
        // Skips ".2f"; the loop's own increment passes the "%".
        i += 3;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  return fill_from(pattern, args);
}

std::string fill_printable(std::string_view pattern, std::initializer_list<std::string_view> args) {
  // Owns the escaped copies while the pattern is filled; the pattern itself is not escaped.
  std::vector<std::string> safe;
  safe.reserve(args.size());
  for (std::string_view a : args) safe.push_back(printable(a));
  return fill_from(pattern, safe);
}

std::string format_int(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so r.ptr marks the end.
  return std::string(buf, r.ptr);
}

std::string format_number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Negative zero compares equal to 0, so it loses its sign here.
  if (v == 0) return "0";
#ifdef __EMSCRIPTEN__
  return shortest_double(v);  // its standard library lacks the double form
#else
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#endif
}

std::optional<double> parse_number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // One optional sign: "+5" reads as 5, "+-5" and "++5" are not numbers.
  if (s.front() == '+') {
    // from_chars accepts no leading "+" but does accept "-", so the sign is removed by hand and a
    // second one refused.
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  }
#ifdef __EMSCRIPTEN__
  return read_double(s);
#else
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "5x" stops early and fails, as does a value out of range.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
#endif
}

// Follows the sign rule of parse_number; "12.0" stops at the point and is refused.
std::optional<long long> parse_int(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  }
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}


std::string format_fixed(double v, int decimals) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // The clamp keeps scale at 10^9 or less.
  decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Rounds the magnitude as a whole number and restores the sign last: 1.5 with 2 decimals becomes
  // 150, then "1.50".
  const double scaled = std::round(std::fabs(v) * static_cast<double>(scale));
  std::string digits;
  if (scaled < 9.0e15) {
    digits = format_int(static_cast<long long>(scaled));
  } else {
    // Beyond 2^53 every double is whole, so its digits need no fraction and
    // "%.0f" prints no decimal point a locale could change.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    digits = buf;
  }
  if (decimals > 0) {
    // Pads so a digit remains before the point: 0.05 with 2 decimals gives "5", "005", then
    // "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  // Checked on the finished digits, so -0.001 with 2 decimals gives "0.00" without a minus.
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (v < 0 && !zero) ? "-" + digits : digits;
}

}  // namespace cranklet::text
