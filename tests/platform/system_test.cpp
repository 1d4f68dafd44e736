// Random bytes, the clock and the log.
#include <gtest/gtest.h>

#include <set>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"

namespace rnd = cranklet::random;

TEST(Random, GivesTheAskedCountAndHexIds) {
  // Asking for nothing succeeds with an empty string; an empty optional would mean failure.
  EXPECT_EQ(rnd::bytes(0), std::optional<std::string>(""));
  auto b = rnd::bytes(1000);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->size(), 1000u);
  // 1000 random bytes hold far more than 100 distinct values.
  EXPECT_GT(std::set<char>(b->begin(), b->end()).size(), 100u);

  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) {
    auto id = rnd::hex_id(8);
    ASSERT_TRUE(id.has_value());
    // The argument counts bytes and each byte gives two hex digits, so 8 becomes 16 characters.
    ASSERT_EQ(id->size(), 16u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos) << *id;
    ids.insert(*id);
  }
  EXPECT_EQ(ids.size(), 50u);
  // The explicit length is needed because the string starts with a zero byte, which would
  // otherwise end it at once. 0x0f must keep its leading zero as "0f".
  EXPECT_EQ(rnd::to_hex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
}

TEST(Clock, WallClockIsPlausibleAndMonotonicNeverGoesBack) {
  const auto now = cranklet::clock::unix_time();
  EXPECT_GT(now, 1'700'000'000);  // after 2023
  const auto ms = cranklet::clock::unix_time_ms();
  EXPECT_GE(ms / 1000, now);
  double last = cranklet::clock::monotonic_seconds();
  for (int i = 0; i < 1000; ++i) {
    const double t = cranklet::clock::monotonic_seconds();
    // Equality is allowed because two quick readings can fall on the same tick.
    EXPECT_GE(t, last);
    last = t;
  }
}

TEST(Log, CaptureCollectsLinesAndNests) {
  cranklet::LogCapture outer;
  cranklet::log_error("Journey 7: broken");
  {
    // While it lives, the inner capture takes the lines in place of the outer one, and the outer
    // resumes when this scope ends. The outer therefore holds two entries, and the warning is not
    // among them.
    cranklet::LogCapture inner;
    cranklet::log_warning("entry story unreadable");
    ASSERT_EQ(inner.entries().size(), 1u);
    EXPECT_EQ(inner.entries()[0].level, cranklet::LogLevel::warning);
  }
  cranklet::log_error("Journey 8: expected theme garage");
  ASSERT_EQ(outer.entries().size(), 2u);
  EXPECT_EQ(outer.entries()[0].level, cranklet::LogLevel::error);
  EXPECT_EQ(outer.entries()[1].message, "Journey 8: expected theme garage");
  EXPECT_TRUE(outer.contains("Journey 7"));
  EXPECT_FALSE(outer.contains("entry story"));
}
