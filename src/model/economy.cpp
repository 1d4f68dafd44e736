/*
 * Turns part costs into spending, budget checks, stars and payouts, and maps levels to journey
 * pages. Sums and products of amounts are formed in 128-bit integers and clamped by saturate only
 * when stored or returned, so extreme inputs give the end of the long long range instead of
 * overflowing.
 */
#include "model/economy.hpp"

#include <algorithm>

#include "model/catalog.hpp"

namespace cranklet {

namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

long long saturate(__int128 v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<long long>(v);
}

// Floor division by a positive divisor (C++ division truncates toward zero).
__int128 floor_div(__int128 a, __int128 b) {
  // Division truncates toward zero, so a negative inexact quotient is one too high: -25 / 10 gives
  // -2 and is lowered to -3.
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

}  // namespace

Json PayoutRecord::to_json() const {
  Json j = Json::object();
  j["base"] = base;
  j["used"] = used;
  j["saved"] = saved;
  j["bonus"] = bonus;
  j["clear"] = clear;
  j["rate"] = rate;
  j["multiplier"] = multiplier;
  j["total"] = total;
  return j;
}

long long Economy::cost(const PartRecord& part) { return std::max(1LL, Catalog::points(part)); }

long long Economy::spending(const std::vector<PartRecord>& parts, std::string_view scope) {
  __int128 total = 0;
  for (const PartRecord& part : parts) {
    if (json::string_or(part.data, "scope", "") == scope) total += cost(part);
  }
  return saturate(total);
}

bool Economy::has_limit(long long reference) { return reference > 0; }

long long Economy::limit(long long reference) {
  if (!has_limit(reference)) return NO_LIMIT;
  return saturate(static_cast<__int128>(reference) * 3);
}

bool Economy::within_limit(long long reference, long long spent) {
  return !has_limit(reference) || spent <= limit(reference);
}

int Economy::star_rating(long long reference, long long spent) {
  if (reference <= 0 || spent < 0) return 0;
  const __int128 ref = reference;
  const __int128 s = spent;
  // Compared in 128 bits because ref * 3 may exceed long long. A reference of 10 gives 3 stars up
  // to 10 spent, 2 up to 20, 1 up to 30 and 0 from 31.
  if (s > ref * 3) return 0;
  if (s <= ref) return 3;
  if (s <= ref * 2) return 2;
  return 1;
}

const EconomyDifficulty* Economy::difficulty(std::string_view id) {
  for (const auto& d : DIFFICULTIES) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

bool Economy::fits_difficulty(std::string_view id, long long part_count) {
  const EconomyDifficulty* d = difficulty(id);
  return d != nullptr && d->min <= part_count && part_count <= d->max;
}

// The ranges overlap at 7 and 8, so table order decides: both counts give "medium", though
// fits_difficulty accepts them for "hard" too.
std::string Economy::default_difficulty(long long part_count) {
  for (const auto& d : DIFFICULTIES) {
    if (d.min <= part_count && part_count <= d.max) return std::string(d.id);
  }
  return "";
}

const EconomyTier& Economy::tier(long long index) {
  const long long last = static_cast<long long>(TIERS.size()) - 1;
  return TIERS[static_cast<std::size_t>(std::clamp(index, 0LL, last))];
}

// With base 20, used 15, clear 45 and tier 1, 5 points are saved for a bonus of 20, and 65 x 110 /
// 100 = 71.5 pays 71.
PayoutRecord Economy::payout(long long base, long long used, long long clear, long long tier_index) {
  PayoutRecord r;
  r.base = base;
  r.used = used;
  r.clear = clear;
  r.rate = COINS_PER_SAVED_POINT;
  // Spending above base counts as 0 saved, so it never eats into the clear reward.
  const __int128 saved = std::max<__int128>(0, static_cast<__int128>(base) - used);
  r.saved = saturate(saved);
  const __int128 bonus = saved * COINS_PER_SAVED_POINT;
  r.bonus = saturate(bonus);
  r.multiplier = tier(tier_index).coins;
  // (clear + bonus) x percent / 100, rounded down: the same as the real
  // quotient floored, without a rounding step that could differ by platform.
  r.total = saturate(floor_div((static_cast<__int128>(clear) + bonus) * r.multiplier, 100));
  return r;
}

long long JourneyPages::first_level(long long page) {
  return saturate(static_cast<__int128>(page) * LEVELS_PER_PAGE + 1);
}

long long JourneyPages::index_for_level(long long number) {
  return saturate(floor_div(static_cast<__int128>(number) - 1, LEVELS_PER_PAGE));
}

}  // namespace cranklet
