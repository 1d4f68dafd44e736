/*
 * Pins down the JSON layer: parsing with errors that name a line, three writers, typed access with
 * fallbacks, and angle wrapping. Parse returns a result whose ok flag must be tested before the
 * value is used, which is why most tests assert it first. The writers report refusal by returning
 * empty text. Several tests send a value through a writer and back through the parser, because
 * reader and writers have to agree on depth, key order and number spelling.
 */
#include "json/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text.hpp"

using cranklet::Json;
namespace json = cranklet::json;

TEST(JsonParse, ReportsLineAndReaderMessage) {
  // The stray brace stands on the third line, after two newlines, which is the line the error must
  // give.
  auto r = json::parse("{\n\"a\": 1,\n\"b\": }\n");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.line, 3);
  EXPECT_TRUE(r.error.starts_with("JSON, строка 3: ")) << r.error;
  // The second argument replaces the word JSON at the start of the message, so a caller can say
  // which document failed.
  auto p = json::parse("[1,", "JSON пака");
  ASSERT_FALSE(p.ok);
  EXPECT_TRUE(p.error.starts_with("JSON пака, строка 1: ")) << p.error;
}

TEST(JsonParse, TheQuotedTextOfAnErrorStaysOnItsLine) {
  // The reader quotes what it last read; whatever the bytes, the message is
  // one line that no crafted text can extend.
  for (const char* text : {"[tru\x7f\nother.json: ok]", "[\xc2\x85\x1b[2J]", "[nul\xff\xfe]", "{\"a\"\r\n: x\x1b}"}) {
    const auto r = json::parse(text);
    ASSERT_FALSE(r.ok) << text;
    // Checks for line breaks, escape and delete; the next check covers U+0085, a line break that
    // UTF-8 writes as two bytes.
    EXPECT_EQ(r.error.find_first_of("\n\r\x1b\x7f"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("\xc2\x85"), std::string::npos) << r.error;
    // Passing the message through printable() again changes nothing, so it holds nothing that
    // function would replace.
    EXPECT_EQ(r.error, cranklet::text::printable(r.error));
  }
}

TEST(JsonParse, RefusesDepthBeyondLimitAndBadUtf8) {
  // The brackets balance, so depth is the only reason to refuse this text.
  std::string deep(json::MAX_DEPTH + 5, '[');
  deep += std::string(json::MAX_DEPTH + 5, ']');
  EXPECT_FALSE(json::parse(deep).ok);
  std::string ok(json::MAX_DEPTH, '[');
  ok += std::string(json::MAX_DEPTH, ']');
  EXPECT_TRUE(json::parse(ok).ok);
  // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte.
  EXPECT_FALSE(json::parse("\"\xC3\x28\"").ok);
  // Text after the first complete value is an error, not ignored.
  EXPECT_FALSE(json::parse("{} x").ok);
}

TEST(JsonParse, NumberOverflowNamesItsLine) {
  struct {
    const char* text;
    int line;
  } cases[] = {
      {"1e400", 1},
      {"{\n\"a\": 1,\n\"b\": -1e400\n}", 3},
      // The same spelling inside a string earlier on does not count.
      {"[\"1e400\",\n\n1e400]", 3},
      {"[11e400,\n1e400]", 1},
  };
  for (const auto& c : cases) {
    const auto r = json::parse(c.text);
    ASSERT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_TRUE(r.error.starts_with("JSON, строка " + std::to_string(c.line) + ": number overflow")) << r.error;
    // The JSON library's own exception tag must not reach the reader of the message.
    EXPECT_EQ(r.error.find("json.exception"), std::string::npos) << r.error;
  }
}

TEST(JsonDepth, ParseAndDumpStopAtTheSameNesting) {
  // MAX_DEPTH containers nest, with or without a value innermost; one more
  // is refused by the reader and by the writers alike, so anything read can
  // be written and anything written can be read.
  for (const char* inner : {"", "1", "{}"}) {
    // The innermost {} is a container itself, so one bracket fewer reaches the same depth.
    const int containers = std::string_view(inner) == "{}" ? json::MAX_DEPTH - 1 : json::MAX_DEPTH;
    std::string text(containers, '[');
    text += inner + std::string(containers, ']');
    const auto r = json::parse(text);
    ASSERT_TRUE(r.ok) << inner;
    EXPECT_EQ(json::depth(r.value), json::MAX_DEPTH) << inner;
    EXPECT_FALSE(json::dump_canonical(r.value).empty()) << inner;
    EXPECT_FALSE(json::parse("[" + text + "]").ok) << inner;
  }
  Json deep = Json::array();
  // The start value is already one array, so MAX_DEPTH - 1 rounds of wrapping give exactly
  // MAX_DEPTH levels.
  for (int i = 1; i < json::MAX_DEPTH; ++i) deep = Json::array({deep});
  EXPECT_EQ(json::depth(deep), json::MAX_DEPTH);
  EXPECT_TRUE(json::parse(json::dump_compact(deep)).ok);
  const Json deeper = Json::array({deep});
  // This value was built in memory and never met the parser's limit, so the writers have to check
  // depth themselves.
  EXPECT_EQ(json::dump_canonical(deeper), "");
  EXPECT_EQ(json::dump_ordered(deeper), "");
  EXPECT_EQ(json::dump_compact(deeper), "");
}

TEST(JsonParse, KeepsSourceKeyOrder) {
  auto r = json::parse(R"({"z": 1, "a": 2, "m": 3})");
  ASSERT_TRUE(r.ok);
  std::string keys;
  for (auto it = r.value.begin(); it != r.value.end(); ++it) keys += it.key();
  // A container that sorts its keys would give "amz" here.
  EXPECT_EQ(keys, "zam");
}

TEST(JsonDump, CanonicalIsSortedTabbedAndSpellingFree) {
  // Both texts hold the same data with other key order and spelling: 3.0 against 3, -0.0 against
  // 0, and 0.25 against 2.5e-1. Canonical output must be identical for the two, so it can stand
  // for the value when documents are compared.
  auto a = json::parse(R"({"b": 3.0, "a": [-0.0, 0.25], "c": {}})");
  auto b = json::parse(R"({"a": [0, 2.5e-1], "c": {}, "b": 3})");
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(json::dump_canonical(a.value), json::dump_canonical(b.value));
  EXPECT_EQ(json::dump_canonical(b.value), "{\n\t\"a\": [\n\t\t0,\n\t\t0.25\n\t],\n\t\"b\": 3,\n\t\"c\": {}\n}");
  // A written number reads back to the same value.
  Json v = 0.1 + 0.2;
  auto back = json::parse(json::dump_canonical(v));
  ASSERT_TRUE(back.ok);
  // The sum is 0.30000000000000004, not 0.3. The exact comparison fails if the writer rounds to
  // fewer digits than a double needs.
  EXPECT_EQ(back.value.get<double>(), 0.1 + 0.2);
}

TEST(JsonDump, KeysBeginningWithAnUnderscoreAreWrittenAtEveryDepth) {
  // Step ids such as "_aside" are stored data: no writer may drop them, or
  // two documents differing only there would write the same text.
  const auto v = json::parse(R"({"_": 1, "steps": {"_aside": {"ru": "Тсс"}}, "list": [{"_k": 2}]})");
  ASSERT_TRUE(v.ok);
  for (auto dump : {json::dump_canonical, json::dump_ordered, json::dump_compact}) {
    const std::string text = dump(v.value);
    const auto back = json::parse(text);
    ASSERT_TRUE(back.ok) << text;
    // The quotes are part of the search, so "_" is not found by accident inside "_aside".
    for (const char* key : {"\"_\"", "\"_aside\"", "\"_k\""}) EXPECT_NE(text.find(key), std::string::npos) << text;
    // Comparison goes through the canonical form because it does not depend on which writer made
    // the text.
    EXPECT_EQ(json::dump_canonical(back.value), json::dump_canonical(v.value)) << text;
  }
}

TEST(JsonDump, OrderedKeepsOrderAndRefusesNonFinite) {
  Json j = Json::object();
  j["z"] = 1;
  j["a"] = "ü";
  EXPECT_EQ(json::dump_ordered(j), "{\n\t\"z\": 1,\n\t\"a\": \"ü\"\n}");
  // JSON has no spelling for NaN, so the whole document is refused instead of writing a null in
  // its place.
  Json bad = Json::array({std::numeric_limits<double>::quiet_NaN()});
  EXPECT_EQ(json::dump_canonical(bad), "");
}

// Whole means it fits a signed 64-bit integer, whatever the spelling: 3.0 counts, while 1e308 has
// no fraction but is far too large. The limits are tested on both sides: 9223372036854775807
// passes and one more fails.
TEST(JsonAccess, WholeNumbersAndRanges) {
  struct Case {
    const char* text;
    bool whole;
  } cases[] = {
      {"3", true},          {"3.0", true},   {"-0.0", true},         {"2.5", false},
      {"1e308", false},     {"\"3\"", false}, {"9223372036854775807", true},
      {"9223372036854775808", false},        {"18446744073709551615", false},
      {"-9223372036854775808", true},        {"null", false},
  };
  for (const auto& c : cases) {
    auto r = json::parse(c.text);
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(json::is_whole(r.value), c.whole) << c.text;
  }
  EXPECT_FALSE(json::as_int_in(Json(11), 0, 10));
  // The upper bound belongs to the range, and a whole double is accepted and returned as an
  // integer.
  EXPECT_EQ(json::as_int_in(Json(10.0), 0, 10), 10);
  EXPECT_FALSE(json::as_number(Json(std::numeric_limits<double>::infinity())));
}

TEST(JsonAccess, MissingOrWrongTypeGivesFallback) {
  auto r = json::parse(R"({"n": "5", "s": 7, "b": 1, "a": []})");
  ASSERT_TRUE(r.ok);
  // The text "5" is not converted to a number; a wrong type is treated like an absent key.
  EXPECT_EQ(json::number_or(r.value, "n", 2.0), 2.0);
  EXPECT_EQ(json::string_or(r.value, "s", "x"), "x");
  EXPECT_EQ(json::bool_or(r.value, "b", true), true);
  EXPECT_EQ(json::int_or(r.value, "missing", 4), 4);
  EXPECT_TRUE(json::has_array(r.value, "a"));
  EXPECT_FALSE(json::has_object(r.value, "a"));
  // Looking up a key in something that is not an object gives null.
  EXPECT_EQ(json::find(Json::array(), "a"), nullptr);
}

// Expected values follow in - 360 * floor((in + 180) / 360). For 190 the floor is 1, giving -170;
// for -190 it is -1, giving 170. The range includes -180 but not 180, so 180 itself becomes -180,
// and NaN becomes 0.
TEST(JsonAngles, WrapIsFloorBased) {
  struct {
    double in, out;
  } cases[] = {{180, -180}, {190, -170}, {-190, 170}, {-180, -180}, {0, 0}, {540, -180}, {359.5, -0.5}, {-0.0, 0}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(json::wrap_angle(c.in), c.out) << c.in;
  EXPECT_EQ(json::wrap_angle(std::nan("")), 0.0);
}

TEST(JsonAngles, HugeAndTinyAnglesStayInRange) {
  // Large angles used to come back far outside -180..180 because
  // degrees + 180 rounds; tiny negative ones could round up to 180.
  const double max = std::numeric_limits<double>::max();
  for (double in : {1e300, -1e300, 1.2390123456789012e38, -1.2390123456789012e38, 1e16, max, -max, -1e-20,
                    1e-300, -180.00000000000003, 179.99999999999997}) {
    const double r = json::wrap_angle(in);
    EXPECT_TRUE(r >= -180.0 && r < 180.0) << in << " gave " << r;
  }
  struct {
    double in, out;
  } exact[] = {
      {-1e-20, -1e-20},
      {1e-300, 1e-300},
      {179.99999999999997, 179.99999999999997},
      {1e16, -80.0},  // 1e16 = 360 * 27777777777777 + 280
      {-1e16, 80.0},
  };
  // Compared exactly, without tolerance: angles already in range must come back bit for bit, even
  // 1e-300. For 1e16 the remainder 280 lies above 180, so 360 comes off and -80 is left.
  for (auto c : exact) EXPECT_EQ(json::wrap_angle(c.in), c.out) << c.in;
}

TEST(JsonParse, ManyKeysKeepOrderAndDuplicatesKeepFirstPlace) {
  // One object of many keys must read in linear time; with 200,000 keys a
  // quadratic reader would not finish within the test's time-out.
  std::string text = "{";
  for (int i = 0; i < 200000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  auto r = json::parse(text);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.value.size(), 200000u);
  EXPECT_EQ(r.value.begin().key(), "k0");
  EXPECT_EQ(r.value["k199999"], 199999);

  // The second "a" replaces the value but keeps the place of the first, so it is written before
  // "b" with the value 3.
  auto d = json::parse(R"({"a": 1, "b": {"x": [1, {"y": 2}]}, "a": 3})");
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(json::dump_compact(d.value), R"({"a":3,"b":{"x":[1,{"y":2}]}})");
}
