#include "platform/base64.hpp"

#include <gtest/gtest.h>

#include "platform/random.hpp"

namespace base64 = cranklet::base64;

TEST(Base64, KnownVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xFF\xFE\xFD", "//79"}, {"\x89PNG\r\n", "iVBORw0K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::encode(c.plain), c.encoded);
    EXPECT_EQ(base64::decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
  }
}

TEST(Base64, StrictDecodingRefusesMalformedText) {
  const char* bad[] = {
      "Zg",         // length not a multiple of four
      "Zg=",        // short padding
      "Zm9vY",      // dangling character
      "Zg==Zg==",   // padding in the middle
      "Z===",       // too much padding
      "====",       // padding only
      "Zm=v",       // padding before data
      "Zm9v\n",     // white space
      "Zm 9v",      // white space inside
      "Zm9-",       // URL-safe alphabet is another alphabet
      "Zm9_",
      "Zh==",       // stray bits under the padding
      "Zm9=",       // stray bits under one "="
      "Zm\xC3\xA9",   // non-ASCII
  };
  for (const char* b : bad) EXPECT_EQ(base64::decode(b), std::nullopt) << b;
  EXPECT_EQ(base64::decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

TEST(Base64, RandomBytesRoundTrip) {
  for (std::size_t n = 0; n < 40; ++n) {
    auto bytes = cranklet::random::bytes(n);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(base64::decode(base64::encode(*bytes)), bytes);
  }
}
