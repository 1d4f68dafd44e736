/*
 * Turns a double into its shortest decimal text and back through snprintf and strtod. The writer
 * finds the fewest digits that survive the round trip, builds a scientific and a fixed form from
 * them and keeps the shorter. The reader walks the grammar itself before strtod sees a number,
 * since strtod alone would also take leading spaces, hexadecimal or trailing characters.
 */
#include "platform/float_chars.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cranklet::text {

std::string shortest_double(double v) {
  // The fewest significant digits that read back as the same double.
  char sci[40];
  int precision = 1;
  // Seventeen significant digits identify any finite double, so the search ends on a match; 0.1
  // already stops at precision 1 with 1e-01.
  for (; precision <= 17; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  // sci is "-d.ddde+XX": split it into sign, digits and exponent.
  std::string s = sci;
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const auto e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  char exp_text[16];
  std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp_text;

  std::string fixed;
  const int n = static_cast<int>(digits.size());
  if (exponent >= 0) {
    // 1500 has digits 15 and exponent 3, so two zeros are appended.
    if (exponent + 1 >= n) {
      fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    // For 0.00001 the exponent is -5, so four zeros follow the point; its seven characters lose to
    // 1e-05.
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  // The shorter form; fixed on a tie.
  const std::string& best = scientific.size() < fixed.size() ? scientific : fixed;
  return negative ? "-" + best : best;
}

std::optional<double> read_double(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  auto rest = s.substr(i);
  std::string word;
  for (char c : rest) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "inf" || word == "infinity") return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  if (word == "nan") return s[0] == '-' ? -NAN : NAN;
  const auto digit = [&](std::size_t k) { return k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])); };
  std::size_t mantissa = 0;
  while (digit(i)) ++i, ++mantissa;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++mantissa;
  }
  if (mantissa == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An e without digits stays unconsumed, so 1e+ fails the full-length check below.
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  if (i != s.size()) return std::nullopt;
  const std::string copy(s);
  // A successful strtod leaves errno alone, so a stale ERANGE would make a good value look out of
  // range.
  errno = 0;
  const double v = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

}  // namespace cranklet::text
