/*
 * Checks the UTF-8 and number helpers with tables of input and expected output. Length,
 * truncation, trimming and validation work on whole code points, and bytes that form none are
 * counted, replaced or escaped one by one instead of stopping the call. The pattern filler and the
 * escaper prepare text for messages, and a combined form does both. Formatting and parsing of
 * numbers are checked against each other, so a change to one side must keep the other able to read
 * it.
 */
#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace text = cranklet::text;

TEST(Text, LengthCountsCodePoints) {
  struct Case {
    const char* s;
    // Counts code points, not bytes: "Привет" is 6 here but 12 bytes long. One literal below is
    // split after "\xFF" because the following "b" is a hex digit and would be read as part of the
    // escape.
    std::size_t chars;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"Привет", 6},
      {"Türkçe", 6},
      {"\xF0\x9F\x98\x80!", 2},         // emoji outside the BMP
      {"a\xFF" "b", 3},                 // a stray byte counts one
      {"\xE2\x82", 2},                  // a cut sequence: two stray bytes
  };
  for (const auto& c : cases) EXPECT_EQ(text::length(c.s), c.chars) << c.s;
}

TEST(Text, TruncateNeverSplitsACodePoint) {
  struct Case {
    const char* s;
    // The limit is in code points too, so a limit of 2 can keep 5 bytes: one for "a" and four for
    // the emoji.
    std::size_t max;
    const char* expected;
  } cases[] = {
      {"Привет", 3, "При"},
      {"Привет", 0, ""},
      {"Привет", 6, "Привет"},
      {"Привет", 100, "Привет"},
      {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80"},
      {"a\xF0\x9F\x98\x80" "b", 1, "a"},
      {"Türkçe", 5, "Türkç"},
  };
  for (const auto& c : cases) {
    const auto out = text::truncate(c.s, c.max);
    EXPECT_EQ(out, c.expected) << c.s << " / " << c.max;
    EXPECT_TRUE(text::valid_utf8(out));
  }
}

TEST(Text, TrimStripsAsciiAndUnicodeSpaceAndControls) {
  struct Case {
    const char* s;
    const char* expected;
  } cases[] = {
      {"  abc  ", "abc"},
      {"\t\r\n abc\x01\x7F", "abc"},
      {"\xC2\xA0\xE3\x80\x80Привет\xE2\x80\x8B", "Привет"},  // NBSP, ideographic space, zero width space
      {"\xEF\xBB\xBF" "bom", "bom"},
      {"\xC2\x85next line\xC2\x9F", "next line"},              // C1 controls
      {"a  b", "a  b"},                                      // inside is kept
      {"   ", ""},
      {"", ""},
      {"\xE2\x80\xA8x\xE2\x80\xA9", "x"},                    // line and paragraph separators
  };
  for (const auto& c : cases) EXPECT_EQ(text::trim(c.s), c.expected) << c.s;
}

TEST(Text, ValidUtf8RefusesOverlongsSurrogatesAndOutOfRange) {
  struct Case {
    const char* s;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"Привет, Türkçe", true},
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
      {"\xC0\xAF", false},              // overlong "/"
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", false},      // overlong, four bytes
      {"\xED\xA0\x80", false},          // U+D800
      {"\xED\xBF\xBF", false},          // U+DFFF
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},  // five-byte form
      {"\x80", false},                  // lone continuation
      {"\xC3", false},                  // cut at the end
      {"\xC3\x28", false},              // bad continuation
  };
  // Only the shortest form of a character is valid. The surrogate range is refused although its
  // bytes look regular: ED A0 80 decodes to 0xD000 + 0x800 = 0xD800.
  for (const auto& c : cases) EXPECT_EQ(text::valid_utf8(c.s), c.valid) << c.s;
}

TEST(Text, CodePointsAndAppendRoundTrip) {
  const std::string s = "aПр\xF0\x9F\x98\x80";
  std::string back;
  for (const char32_t cp : text::code_points(s)) text::append_utf8(back, cp);
  EXPECT_EQ(back, s);
  std::string bad;
  // A surrogate cannot be encoded, so U+FFFD is written in its place, and the decoder gives the
  // same character for a stray byte. The round trip is therefore exact only for valid text.
  text::append_utf8(bad, 0xD800);
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
  EXPECT_EQ(text::code_points("\xFF"), std::vector<char32_t>{0xFFFD});
}

TEST(Text, FillReplacesDirectivesInOrder) {
  struct Case {
    const char* pattern;
    // The list does not own its strings. Its backing array lives as long as cases, which is
    // initialised straight from braces, and the views point at literals; a temporary string here
    // would leave them dangling.
    std::initializer_list<std::string_view> args;
    const char* expected;
  };
  const Case cases[] = {
      {"Journey %d: %s", {"12", "broken"}, "Journey 12: broken"},
      {"JSON, строка %d: %s", {"3", "ошибка"}, "JSON, строка 3: ошибка"},
      {"100%% done", {}, "100% done"},
      {"%s and %s", {"one"}, "one and %s"},      // missing argument kept as written
      {"%s", {"a", "b"}, "a"},                   // extra argument ignored
      {"%x %", {"a"}, "%x %"},                   // unknown directives and a lone % stay
      {"%s", {"%d"}, "%d"},                      // arguments are not filled again
  };
  // Both directives take the next argument as ready text, so "%d" does no number formatting. An
  // unknown directive uses up no argument.
  for (const auto& c : cases) EXPECT_EQ(text::fill(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Text, PrintableEscapesControlsAndBrokenBytesOnly) {
  struct Case {
    // A std::string rather than a pointer, so that one case can carry a zero byte: "nul", the zero
    // and "end" make the 7 characters given as its length.
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"ramp", "ramp"},
      {"Домино · Küp «x» \\ \"q\"", "Домино · Küp «x» \\ \"q\""},  // letters, quotes and backslashes stay
      {"ramp\nother.json: ok", "ramp\\nother.json: ok"},
      {"a\r\tb", "a\\r\\tb"},
      {std::string("nul\0end", 7), "nul\\u0000end"},
      {"\x1b[31mred", "\\u001b[31mred"},
      {"del\x7f", "del\\u007f"},
      {"c1\xc2\x85next\xc2\x9b", "c1\\u0085next\\u009b"},  // NEL and CSI of the C1 set
      {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\u2028para\\u2029"},
      {"bad\xff\xc3(", "bad\\xff\\xc3("},
      {"\x9b", "\\x9b"},  // a lone C1 byte is no UTF-8 either
  };
  for (const Case& c : cases) EXPECT_EQ(text::printable(c.in), c.out) << c.out;
  // This holds because a backslash is left as it is. The price is that escaping cannot be undone:
  // a typed backslash and "n" look the same as an escaped newline.
  for (const Case& c : cases) EXPECT_EQ(text::printable(c.out), c.out) << "escaping twice changes nothing";
  EXPECT_EQ(text::fill_printable("«%s» и «%s»: %d", {"a\nb", "c", "7"}), "«a\\nb» и «c»: 7");
}

TEST(Text, NumbersRoundTripWithoutLocale) {
  // Includes the largest double, the smallest one above zero, and 1/3, which has no finite decimal
  // form; too few written digits would change it on the way back.
  const double values[] = {0.0, 1.0, -1.5, 0.1, 1.0 / 3.0, 1e-300, 1.7976931348623157e308, 5e-324, 123456789.125};
  for (const double v : values) {
    const auto s = text::format_number(v);
    const auto back = text::parse_number(s);
    ASSERT_TRUE(back.has_value()) << s;
    EXPECT_EQ(*back, v) << s;
  }
  EXPECT_EQ(text::format_number(3.0), "3");
  // The sign of negative zero is dropped so that "-0" never shows up in text.
  EXPECT_EQ(text::format_number(-0.0), "0");
  EXPECT_EQ(text::format_number(0.25), "0.25");
  EXPECT_EQ(text::format_int(-42), "-42");
  // The magnitude of this value is one more than the largest long long, so negating it before
  // writing the digits would overflow.
  EXPECT_EQ(text::format_int(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(Text, ParseRefusesAnythingButOneNumber) {
  struct Case {
    const char* s;
    bool ok;
  } cases[] = {
      {"5", true}, {"+5", true}, {"-5", true}, {"2.5", true}, {"1e3", true},
      {"", false}, {"+", false}, {"+-5", false}, {"++5", false}, {" 5", false},
      {"5 ", false}, {"5x", false}, {"1,5", false}, {"0x10", false},
  };
  // The whole string must be the number: spaces, trailing letters and a decimal comma are refused,
  // and at most one sign is accepted.
  for (const auto& c : cases) EXPECT_EQ(text::parse_number(c.s).has_value(), c.ok) << c.s;

  EXPECT_EQ(text::parse_int("+7"), 7);
  EXPECT_EQ(text::parse_int("-9223372036854775808"), std::numeric_limits<long long>::min());
  EXPECT_FALSE(text::parse_int("9223372036854775808").has_value());  // out of range
  EXPECT_FALSE(text::parse_int("2.5").has_value());
  EXPECT_FALSE(text::parse_int("+-1").has_value());
  EXPECT_EQ(text::parse_number("1e400"), std::nullopt);  // out of double range
}
