// The C-library forms must give what std::to_chars / std::from_chars give,
// since the web build uses them in their place.
#include "platform/float_chars.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>


namespace cranklet::text {
namespace {

// to_chars writes no terminating zero, so the string ends at r.ptr.
std::string std_form(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Accepts a text only when it is used up to its last character: "12abc" stops after 12 and is
// refused, and "1e400" is refused through the out-of-range error.
std::optional<double> std_read(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// The list gathers values around the switch from plain digits to an exponent, the largest double
// and the smallest subnormal. The loops below step the exponent by seven, from -320 up to 303.
TEST(FloatChars, WritesAsTheStandardForm) {
  const double values[] = {1,       -1,      0.5,    0.1,    1.0 / 3,  100,     1234567,  1e15,   1e16,
                           1e17,    1e20,    1e21,   1e22,   123e18,   0.001,   0.0001,   1e-5,   1.5e-7,
                           -2.5e-300, 5e-324, std::numeric_limits<double>::max(), 9007199254740993.0,
                           0.30000000000000004, 480, 920, 12.75, -0.0625};
  for (double v : values) EXPECT_EQ(shortest_double(v), std_form(v)) << std_form(v);
  // And a spread of awkward ones: every power of ten times a few mantissas.
  for (int e = -320; e <= 308; e += 7)
    for (double m : {1.0, 1.7, 3.14159, 9.99})
      if (double v = m * std::pow(10.0, e); std::isfinite(v) && v != 0) {
        EXPECT_EQ(shortest_double(v), std_form(v)) << std_form(v);
      }
}

TEST(FloatChars, ReadsWhatTheStandardReads) {
  const char* texts[] = {"0",    "-0",    "1",     "1.5",   ".5",    "5.",    "-.5",   "1e3",   "1E-3", "1e+3",
                         "1e",   "1e+",   "e3",    "+1",    " 1",    "1 ",    "0x10",  "--1",   "",     ".",
                         "-",    "1.2.3", "1e400", "inf",   "-INF",  "Infinity", "nan", "1,5",  "12abc", "007"};
  for (const char* t : texts) {
    const auto mine = read_double(t);
    const auto theirs = std_read(t);
    // ASSERT rather than EXPECT, since both values are dereferenced below and must then exist
    // together.
    ASSERT_EQ(mine.has_value(), theirs.has_value()) << '"' << t << '"';
    // NaN is unequal to itself, so for "nan" the test stops at both sides accepting it.
    if (mine && !std::isnan(*mine)) {
      EXPECT_EQ(*mine, *theirs) << t;
    }
  }
}

}  // namespace
}  // namespace cranklet::text
