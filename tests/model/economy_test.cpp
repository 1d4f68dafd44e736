/*
 * Checks the figures behind a level's economy: stars and spending limit from its budget,
 * difficulty from a count, coins for a first clear, the cost of parts, and the page a level is on.
 * The rules lean on one another. The limit is three times the budget, which is also where the last
 * star is lost, and a budget of zero or less switches off both. A payout's multiplier is the coin
 * percentage of its tier. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/catalog.hpp"
#include "model/economy.hpp"

namespace cranklet {
namespace {

// Spending up to the budget earns three stars, up to twice it two, up to three times it one: with
// 10, the last passing amounts are 10, 20 and 30. Negative spending or a budget that is not
// positive earns none. In the last row twice the reference is one below the maximum, so spending
// the maximum lands in the one-star band, and tripling the reference would overflow.
TEST(EconomyStars, RatingAgainstTheBudget) {
  struct Case {
    long long reference, spent;
    int stars;
  };
  const Case cases[] = {
      {10, 10, 3}, {10, 0, 3},  {10, 11, 2}, {10, 20, 2}, {10, 21, 1}, {10, 30, 1},
      {10, 31, 0}, {10, -1, 0}, {0, 0, 0},   {-5, 0, 0},  {1, 3, 1},   {1, 4, 0},
      // Huge figures must not overflow into a wrong rating.
      {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(), 3},
      {std::numeric_limits<long long>::max() / 2, std::numeric_limits<long long>::max(), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Economy::star_rating(c.reference, c.spent), c.stars)
        << "reference " << c.reference << ", spent " << c.spent;
  }
}

TEST(EconomyLimit, ThreeTimesTheBudget) {
  EXPECT_EQ(Economy::limit(10), 30);
  EXPECT_TRUE(Economy::within_limit(10, 30));
  EXPECT_FALSE(Economy::within_limit(10, 31));
  // Three times this budget does not fit in a long long, so the result is no limit rather than a
  // wrapped number.
  EXPECT_EQ(Economy::limit(std::numeric_limits<long long>::max()), Economy::NO_LIMIT);
}

TEST(EconomyLimit, NonPositiveBudgetMeansNoLimitAndNoStars) {
  // Three times 0 would forbid every part and leave the level unplayable.
  for (long long budget : {0LL, -1LL, -100LL}) {
    EXPECT_FALSE(Economy::has_limit(budget));
    EXPECT_EQ(Economy::limit(budget), Economy::NO_LIMIT);
    EXPECT_TRUE(Economy::within_limit(budget, 0));
    EXPECT_TRUE(Economy::within_limit(budget, 160 * 99));
    // Spending nothing would earn three stars under a positive budget, so this case has to be
    // caught before the comparison.
    EXPECT_EQ(Economy::star_rating(budget, 0), 0);
  }
  EXPECT_TRUE(Economy::has_limit(1));
}

// The ranges overlap: counts of 7 and 8 fit both medium and hard, and the default is then medium.
// A count outside the ranges, such as 0 or 11, has no default and gives an empty string.
TEST(EconomyDifficulty, RangesAndDefaults) {
  struct Case {
    long long count;
    bool easy, medium, hard;
    const char* fallback;
  };
  const Case cases[] = {
      {0, false, false, false, ""},      {1, true, false, false, "easy"},
      {3, true, false, false, "easy"},   {4, false, true, false, "medium"},
      {7, false, true, true, "medium"},  {8, false, true, true, "medium"},
      {9, false, false, true, "hard"},   {10, false, false, true, "hard"},
      {11, false, false, false, ""},     {-1, false, false, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Economy::fits_difficulty("easy", c.count), c.easy) << c.count;
    EXPECT_EQ(Economy::fits_difficulty("medium", c.count), c.medium) << c.count;
    EXPECT_EQ(Economy::fits_difficulty("hard", c.count), c.hard) << c.count;
    EXPECT_EQ(Economy::default_difficulty(c.count), c.fallback) << c.count;
  }
  EXPECT_FALSE(Economy::fits_difficulty("", 2));
  EXPECT_FALSE(Economy::fits_difficulty("Easy", 2));
  // Stops the test on null, since the next line dereferences the pointer. An unknown name gives
  // null.
  ASSERT_NE(Economy::difficulty("hard"), nullptr);
  EXPECT_EQ(Economy::difficulty("hard")->coins, 120);
  EXPECT_EQ(Economy::difficulty("nightmare"), nullptr);
}

// An index below zero uses the first tier and one past the end the last, so a stored value out of
// range still gives a usable tier.
TEST(EconomyTier, IndexHeldWithinTheTable) {
  EXPECT_EQ(Economy::tier(-1).coins, 100);
  EXPECT_EQ(Economy::tier(0).price, 0);
  EXPECT_EQ(Economy::tier(2).coins, 125);
  EXPECT_EQ(Economy::tier(3).price, 600);
  EXPECT_EQ(Economy::tier(7).coins, 145);
  EXPECT_EQ(Economy::tier(std::numeric_limits<long long>::min()).coins, 100);
}

// The expected fields are base, used, saved, bonus, clear, rate, multiplier and total. In the
// first row 10 - 7 saves 3, times the rate of 4 is a bonus of 12, and 45 + 12 = 57 goes to the
// multiplier. Plain integer division would turn -110 / 100 into -1, so the floor in the last row
// needs its own handling.
TEST(EconomyPayout, FirstClearCoins) {
  struct Case {
    long long base, used, clear, tier;
    PayoutRecord expected;
  };
  const Case cases[] = {
      // 57 x 110 / 100 = 62.7, rounded down.
      {10, 7, 45, 1, {10, 7, 3, 12, 45, 4, 110, 62}},
      {10, 7, 75, 0, {10, 7, 3, 12, 75, 4, 100, 87}},
      {10, 7, 75, 2, {10, 7, 3, 12, 75, 4, 125, 108}},
      // Over the budget saves nothing.
      {10, 25, 120, 3, {10, 25, 0, 0, 120, 4, 145, 174}},
      {0, 0, 0, 0, {0, 0, 0, 0, 0, 4, 100, 0}},
      // A negative reward is floored, not truncated toward zero: -1.1 -> -2.
      {0, 0, -1, 1, {0, 0, 0, 0, -1, 4, 110, -2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Economy::payout(c.base, c.used, c.clear, c.tier), c.expected)
        << c.base << " " << c.used << " " << c.clear << " " << c.tier;
  }
}

TEST(EconomyPayout, RecordAsJson) {
  const Json j = Economy::payout(10, 7, 45, 1).to_json();
  EXPECT_EQ(j, Json::parse(R"({"base":10,"used":7,"saved":3,"bonus":12,"clear":45,"rate":4,
                               "multiplier":110,"total":62})"));
}

TEST(EconomySpending, CostsByScope) {
  const PartRecord ramp = Catalog::entry("r", "ramp", {1, 1});       // 3 points
  const PartRecord start = Catalog::entry("s", "start", {2, 1.5});   // 0 points, still costs 1
  // The part's own definition overrides the points of its base: this ramp costs 9, not 3.
  auto own = std::make_shared<const PartDefinition>(
      Json{{"id", "gold_ramp"}, {"base", "ramp"}, {"title", "Золотой"}, {"points", 9}});
  const PartRecord gold = Catalog::entry("g", "ramp", {3, 3}, 0.0, own);
  EXPECT_EQ(Economy::cost(ramp), 3);
  EXPECT_EQ(Economy::cost(start), 1);
  EXPECT_EQ(Economy::cost(gold), 9);

  // Takes the part by value, so the originals in the list below keep their scope.
  auto as_player = [](PartRecord p) {
    p.data["scope"] = "player";
    return p;
  };
  const std::vector<PartRecord> parts = {start, ramp, gold, as_player(ramp), as_player(gold)};
  // 12 is 3 + 9, one ramp and one gold part, so the marked and unmarked pairs are not added
  // together. The "level" sum of 1 is the start part alone.
  EXPECT_EQ(Economy::spending(parts), 12);
  EXPECT_EQ(Economy::spending(parts, "test"), 12);
  EXPECT_EQ(Economy::spending(parts, "level"), 1);
  EXPECT_EQ(Economy::spending({}, "player"), 0);
}

TEST(JourneyPages, PageArithmetic) {
  EXPECT_EQ(JourneyPages::PLAYABLE_PAGE_COUNT, 20);
  EXPECT_EQ(JourneyPages::PAGE_COUNT, 21);
  struct Case {
    long long level, page;
  };
  // Pages hold ten levels and count from 0, so the page is (level - 1) / 10 rounded down.
  // Truncation would put level 0 on page 0 instead of -1. Level 201 is on page 20, just past the
  // playable ones.
  const Case cases[] = {{1, 0}, {10, 0}, {11, 1}, {200, 19}, {201, 20}, {0, -1}, {-9, -1}, {-10, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(JourneyPages::index_for_level(c.level), c.page) << c.level;
  }
  EXPECT_EQ(JourneyPages::first_level(0), 1);
  EXPECT_EQ(JourneyPages::first_level(1), 11);
  EXPECT_EQ(JourneyPages::first_level(20), 201);
  // Each page's first level must lead back to that page, so the two functions have to change
  // together.
  for (long long page = 0; page < JourneyPages::PAGE_COUNT; ++page) {
    EXPECT_EQ(JourneyPages::index_for_level(JourneyPages::first_level(page)), page);
  }
}

}  // namespace
}  // namespace cranklet
