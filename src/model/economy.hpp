#pragma once
// Money rules of the campaign and the page arithmetic of the journey map.
// Every amount is a whole number: coins, points and stars never pass through
// floating point, so a payout is the same on every platform.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/part_record.hpp"

namespace cranklet {

// One mentor tier: the payout percent and the coins it costs to reach.
struct EconomyTier {
  long long coins;
  long long price;
};

// A difficulty class of campaign levels: the part count range of the
// reference solution and the coins of a first clear.
struct EconomyDifficulty {
  std::string_view id;
  long long min;
  long long max;
  long long coins;
};

// What a first clear pays and how it was reached.
struct PayoutRecord {
  long long base = 0;
  long long used = 0;
  long long saved = 0;
  long long bonus = 0;
  long long clear = 0;
  long long rate = 0;
  long long multiplier = 0;
  long long total = 0;

  // {"base", "used", "saved", "bonus", "clear", "rate", "multiplier", "total"}.
  Json to_json() const;
  bool operator==(const PayoutRecord&) const = default;
};

class Economy {
 public:
  static constexpr std::array<EconomyTier, 4> TIERS{{{100, 0}, {110, 120}, {125, 300}, {145, 600}}};
  static constexpr long long COINS_PER_SAVED_POINT = 4;
  static constexpr long long BOLTS_PER_UPGRADE = 1;
  static constexpr std::array<EconomyDifficulty, 3> DIFFICULTIES{{
      {"easy", 1, 3, 45},
      {"medium", 4, 8, 75},
      {"hard", 7, 10, 120},
  }};

  // What one part adds to a machine's spending: its catalog points, at
  // least 1.
  static long long cost(const PartRecord& part);
  // The summed cost of the parts of that scope ("player", "test", "level").
  static long long spending(const std::vector<PartRecord>& parts, std::string_view scope = "player");

  // What limit() gives for a level without a usable budget: no spending cap.
  static constexpr long long NO_LIMIT = std::numeric_limits<long long>::max();

  // The most a player may spend on a level whose reference solution costs
  // `reference`: three times the reference. A budget of 0 or less would
  // otherwise forbid every part, so such a level has no limit (NO_LIMIT) and
  // earns no stars (star_rating gives 0).
  static long long limit(long long reference);
  // Whether a level of this budget caps the spending at all.
  static bool has_limit(long long reference);
  // spent <= limit(reference); always true for a level without a limit.
  static bool within_limit(long long reference, long long spent);

  // 0 to 3 stars for a clear that spent `spent` against the reference cost.
  static int star_rating(long long reference, long long spent);

  static bool fits_difficulty(std::string_view difficulty, long long part_count);
  // The first of "easy", "medium", "hard" whose range holds the count, or "".
  static std::string default_difficulty(long long part_count);
  // The row of a known difficulty, or nullptr.
  static const EconomyDifficulty* difficulty(std::string_view id);

  // The TIERS row at the index held within 0 to 3.
  static const EconomyTier& tier(long long index);

  static PayoutRecord payout(long long base, long long used, long long clear, long long tier_index);
};

class JourneyPages {
 public:
  static constexpr long long LEVELS_PER_PAGE = 10;
  static constexpr long long PLAYABLE_LEVEL_COUNT = 200;
  static constexpr long long PLAYABLE_PAGE_COUNT =
      (PLAYABLE_LEVEL_COUNT + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE;
  // The pages of levels and one last page for levels to come.
  static constexpr long long PAGE_COUNT = PLAYABLE_PAGE_COUNT + 1;

  // The first level of a page, pages counted from 0.
  static long long first_level(long long page);
  // The page of a level: (number - 1) / 10 rounded toward minus infinity, so
  // level 0 is on page -1, not page 0.
  static long long index_for_level(long long number);
};

}  // namespace cranklet
