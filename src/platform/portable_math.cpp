#include "platform/portable_math.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

// Built with -ffp-contract=off (see CMakeLists.txt): a fused multiply-add
// rounds once instead of twice and would give other bits where a build has it.

namespace cranklet::portable {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Rounds to the nearest integer for |v| < 2^51 with two exactly rounded
// additions.
double nearest(double v) {
  constexpr double SHIFT = 0x1.8p52;
  const double shifted = v + SHIFT;
  return shifted - SHIFT;
}

// pi/2 in pieces of 21 significant bits each, so that k * piece is exact in
// double for every |k| < 2^32.
constexpr double PIO2[] = {0x1.921fb00000000p+0,  0x1.5110b00000000p-22, 0x1.1846900000000p-44,
                           0x1.1319800000000p-65, 0x1.45c0600000000p-86, 0x1.c1cd100000000p-107};
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double PI = 0x1.921fb54442d18p+1;
constexpr double PI_2 = 0x1.921fb54442d18p+0;
constexpr double TWO_PI = 0x1.921fb54442d18p+2;

// x = n * pi/2 + r + r_lo with |r| <= about pi/4 and r_lo below half a unit
// in the last place of r; returns n mod 4.
unsigned reduce(double x, double& r, double& r_lo) {
  if (std::fabs(x) > 0x1p32) x = std::fmod(x, TWO_PI);  // exact, so the same everywhere
  const double k = nearest(x * TWO_OVER_PI);
  // x and k * PIO2[0] lie within a factor of two of each other (or k is 0),
  // so their difference is exact; every further piece is taken off with its
  // rounding error kept, so that r stays precise when x is close to a
  // multiple of pi/2 and most of it cancels.
  double s = x - k * PIO2[0];
  double e = 0.0;
  for (std::size_t i = 1; i < std::size(PIO2); ++i) {
    const double w = -k * PIO2[i];  // exact
    const double t = s + w;
    const double bb = t - s;
    e += (s - (t - bb)) + (w - bb);
    s = t;
  }
  r = s + e;
  r_lo = (s - r) + e;
  return static_cast<unsigned>(static_cast<std::int64_t>(k)) & 3u;
}

// Taylor terms up to r^17 and r^18: below 2^-60 of the result on |r| <= pi/4.
double sin_kernel(double r, double r_lo) {
  const double z = r * r;
  const double p =
      -0x1.5555555555555p-3 +
      z * (0x1.1111111111111p-7 +
           z * (-0x1.a01a01a01a01ap-13 +
                z * (0x1.71de3a556c734p-19 +
                     z * (-0x1.ae64567f544e4p-26 +
                          z * (0x1.6124613a86d09p-33 + z * (-0x1.ae7f3e733b81fp-41 + z * 0x1.952c77030ad4ap-49))))));
  // sin(r + r_lo) = sin(r) + r_lo cos(r), to well below a unit of r.
  return r + (r_lo * (1.0 - 0.5 * z) + r * z * p);
}

double cos_kernel(double r, double r_lo) {
  const double z = r * r;
  const double p =
      0x1.5555555555555p-5 +
      z * (-0x1.6c16c16c16c17p-10 +
           z * (0x1.a01a01a01a01ap-16 +
                z * (-0x1.27e4fb7789f5cp-22 +
                     z * (0x1.1eed8eff8d898p-29 +
                          z * (-0x1.93974a8c07c9dp-37 + z * (0x1.ae7f3e733b81fp-45 + z * -0x1.6827863b97d97p-53))))));
  // 1 - z/2 rounded once, its rounding error carried into the small part.
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  // cos(r + r_lo) = cos(r) - r_lo sin(r).
  return w + (((1.0 - w) - hz) + (z * z * p - r * r_lo));
}

double by_quadrant(unsigned n, double r, double r_lo, bool cosine) {
  const unsigned q = (n + (cosine ? 1u : 0u)) & 3u;
  switch (q) {
    case 0: return sin_kernel(r, r_lo);
    case 1: return cos_kernel(r, r_lo);
    case 2: return -sin_kernel(r, r_lo);
    default: return -cos_kernel(r, r_lo);
  }
}

// atan(k/8) for k = 0..8, each as a leading double and its remainder.
constexpr double ATAN_HI[] = {0.0,
                              0x1.fd5ba9aac2f6ep-4,
                              0x1.f5b75f92c80ddp-3,
                              0x1.6f61941e4def1p-2,
                              0x1.dac670561bb4fp-2,
                              0x1.1e00babdefeb4p-1,
                              0x1.4978fa3269ee1p-1,
                              0x1.700a7c5784634p-1,
                              0x1.921fb54442d18p-1};
constexpr double ATAN_LO[] = {0.0,
                              -0x1.cd37686760c17p-59,
                              0x1.8ab6e3cf7afbdp-57,
                              -0x1.c63aae6f6e918p-56,
                              0x1.a2b7f222f65e2p-56,
                              -0x1.928df287a668fp-58,
                              0x1.2419a87f2a458p-56,
                              -0x1.8c34d25aadef6p-56,
                              0x1.1a62633145c07p-55};

// atan(t) for 0 <= t <= 1: atan(k/8) plus the series of a remainder below 1/16.
double atan_unit(double t) {
  const int k = static_cast<int>(nearest(t * 8.0));
  const double c = k / 8.0;
  const double u = (t - c) / (1.0 + t * c);
  const double z = u * u;
  // u - u^3/3 + ... - u^15/15: the next term is below 2^-64.
  double p = -1.0 / 15.0;
  for (int n = 13; n >= 3; n -= 2) p = ((n & 2) ? -1.0 : 1.0) / n + z * p;
  return ATAN_HI[k] + (ATAN_LO[k] + (u + u * z * p));
}

// 1/n!, rounded once when compiled (n! itself is exact in double to 18!).
constexpr auto INV_FACTORIAL = [] {
  std::array<double, 15> out{};
  double f = 1.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    if (n > 1) f *= static_cast<double>(n);
    out[n] = 1.0 / f;
  }
  return out;
}();

}  // namespace

// Below this, sin x rounds to x and cos x to 1 (x^2 / 6 is under half a unit).
constexpr double TINY = 0x1p-27;

double sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < TINY) return x;  // keeps the sign of zero
  double r, r_lo;
  const unsigned n = reduce(x, r, r_lo);
  return by_quadrant(n, r, r_lo, false);
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < TINY) return 1.0;
  double r, r_lo;
  const unsigned n = reduce(x, r, r_lo);
  return by_quadrant(n, r, r_lo, true);
}

void sincos(double x, double& s, double& c) {
  if (!std::isfinite(x)) {
    s = c = x - x;
    return;
  }
  if (std::fabs(x) < TINY) {
    s = x;
    c = 1.0;
    return;
  }
  double r, r_lo;
  const unsigned n = reduce(x, r, r_lo);
  s = by_quadrant(n, r, r_lo, false);
  c = by_quadrant(n, r, r_lo, true);
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ax = std::fabs(x), ay = std::fabs(y);
  double a;
  if (ax == INF && ay == INF) {
    a = PI_2 / 2.0;
  } else if (ay == 0.0 && ax == 0.0) {
    a = 0.0;
  } else if (ay <= ax) {
    a = atan_unit(ay / ax);
  } else {
    a = PI_2 - atan_unit(ax / ay);
  }
  if (std::signbit(x)) a = PI - a;
  return std::signbit(y) ? -a : a;
}

double hypot(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (a == INF || b == INF) return INF;
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (a < b) std::swap(a, b);
  if (a == 0.0) return 0.0;
  // Scaled by a power of two (exact) so that the squares neither overflow
  // nor lose digits below the normal range.
  int e = 0;
  std::frexp(a, &e);
  a = std::ldexp(a, -e);
  b = std::ldexp(b, -e);
  return std::ldexp(std::sqrt(a * a + b * b), e);
}

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return INF;
  if (x < -745.1332191019412) return 0.0;
  constexpr double LN2_HI = 0x1.62e42fee00000p-1, LN2_LO = 0x1.a39ef35793c76p-33;
  constexpr double INV_LN2 = 0x1.71547652b82fep+0;
  const double k = nearest(x * INV_LN2);
  // x - k * LN2_HI is exact; r + r_lo is x - k ln2 to far below a unit of r.
  const double hi = x - k * LN2_HI;
  const double lo = k * LN2_LO;
  const double r = hi - lo;
  const double r_lo = (hi - r) - lo;
  // exp(r) = 1 + r + r^2 (1/2! + r/3! + ... + r^12/14!): the next term is
  // below 2^-57, and the sum is rounded once when 1 is added.
  double q = INV_FACTORIAL[14];
  for (int n = 13; n >= 2; --n) q = INV_FACTORIAL[n] + r * q;
  return std::ldexp(1.0 + (r + (r_lo + r * r * q)), static_cast<int>(k));  // scaling by 2^k is exact
}

float sinf(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(cos(static_cast<double>(x))); }

}  // namespace cranklet::portable
