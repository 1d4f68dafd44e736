#include "platform/portable_math.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace cranklet::portable {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Distance in units of the last place, for finite doubles of one sign.
double ulps(double got, long double want) {
  const double w = static_cast<double>(want);
  const double ulp = std::nextafter(std::fabs(w), kInf) - std::fabs(w);
  return static_cast<double>(fabsl(static_cast<long double>(got) - want) / ulp);
}

// Arguments over the range the world uses (angles of a few turns, lengths
// of a field) and beyond: many turns, tiny and huge values.
std::vector<double> sweep() {
  std::vector<double> out;
  for (int i = -20000; i <= 20000; ++i) out.push_back(i * 0.000731 * std::numbers::pi);
  for (double v = 1e-300; v < 1e9; v *= 1.37) {
    out.push_back(v);
    out.push_back(-v);
  }
  for (int k = 1; k < 200; ++k) out.push_back(k * std::numbers::pi / 2);  // near the reduction's edges
  return out;
}

TEST(PortableMath, SineCosineAndExpStayWithinOneUnitInTheLastPlace) {
  for (double x : sweep()) {
    EXPECT_LE(ulps(sin(x), sinl(x)), 1.0) << x;
    EXPECT_LE(ulps(cos(x), cosl(x)), 1.0) << x;
    double s = 0, c = 0;
    sincos(x, s, c);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(s), std::bit_cast<std::uint64_t>(sin(x))) << x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(cos(x))) << x;
    if (std::fabs(x) < 700) {
      EXPECT_LE(ulps(exp(x), expl(x)), 1.0) << x;
    }
  }
}

TEST(PortableMath, ArctangentAndHypotStayWithinTheirBoundsInEveryQuadrant) {
  for (double a = -3.14; a < 3.15; a += 0.0037) {
    for (double r : {1e-200, 0.3, 1.0, 77.5, 1e200}) {
      const double y = r * std::sin(a), x = r * std::cos(a);
      EXPECT_LE(ulps(atan2(y, x), atan2l(y, x)), 1.5) << y << ' ' << x;
      EXPECT_LE(ulps(hypot(x, y), hypotl(x, y)), 1.5) << y << ' ' << x;
    }
  }
}

TEST(PortableMath, SpecialValuesAnswerAsTheCLibraryDoes) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, kInf, -kInf, kNan, 1e-310};
  auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  for (double y : values) {
    for (double x : values) {
      EXPECT_TRUE(same(atan2(y, x), std::atan2(y, x)) || ulps(atan2(y, x), atan2l(y, x)) <= 1.0) << y << ' ' << x;
      EXPECT_TRUE(same(hypot(y, x), std::hypot(y, x))) << y << ' ' << x;
    }
    EXPECT_TRUE(same(sin(y), std::sin(y))) << y;  // keeps the sign of zero; NaN for infinities
    EXPECT_TRUE(same(cos(y), std::cos(y))) << y;
    EXPECT_TRUE(same(exp(y), std::exp(y)) || ulps(exp(y), expl(y)) <= 1.0) << y;
  }
  EXPECT_EQ(exp(1000.0), kInf);
  EXPECT_EQ(exp(-1000.0), 0.0);
}

// The engine's floats: evaluated in double and rounded once, so they match
// the correctly rounded value (from the long double library) on every float
// of the sweep, where the C library's own sinf misses on a few in a thousand.
TEST(PortableMath, FloatSineAndCosineAreCorrectlyRounded) {
  int checked = 0;
  for (std::uint32_t bits = std::bit_cast<std::uint32_t>(1e-20f); bits < std::bit_cast<std::uint32_t>(1e6f);
       bits += 997) {
    for (float x : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
      ASSERT_EQ(sinf(x), static_cast<float>(sinl(x))) << std::hexfloat << x;
      ASSERT_EQ(cosf(x), static_cast<float>(cosl(x))) << std::hexfloat << x;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000000);
}

// The bits themselves, so that a change of the evaluation (a reordered sum,
// a fused multiply-add) shows here before it shows as a run that differs
// between builds.
TEST(PortableMath, KnownBitsStayTheSame) {
  struct Case {
    double x, sin, cos, exp;
  };
  const Case cases[] = {
      {0.5, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1, 0x1.a61298e1e069cp+0},
      {-2.75, -0x1.86d2239c183fcp-2, -0x1.d93e294faed14p-1, 0x1.05d93892fa01p-4},
      {1000.25, 0x1.e1702343c0531p-1, 0x1.5c7d948a31cf2p-2, kInf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sin(c.x), c.sin) << std::hexfloat << c.x << ": " << sin(c.x);
    EXPECT_EQ(cos(c.x), c.cos) << std::hexfloat << c.x << ": " << cos(c.x);
    EXPECT_EQ(exp(c.x), c.exp) << std::hexfloat << c.x << ": " << exp(c.x);
  }
  EXPECT_EQ(atan2(1.0, 3.0), 0x1.4978fa3269ee1p-2) << std::hexfloat << atan2(1.0, 3.0);
  EXPECT_EQ(hypot(3.0, 4.0), 5.0);
  EXPECT_EQ(sinf(1.25f), 0x1.e5e15p-1f) << std::hexfloat << sinf(1.25f);
}

}  // namespace
}  // namespace cranklet::portable
