// The pets' day arithmetic and the closing rule.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/pet_care.hpp"

namespace cranklet {
namespace {

// Checks how a time in seconds becomes a day number, how a pet's state moves on when days close,
// and what the state and treat lookups return. The helper builds one pet's state, so each case
// reads as a state before, today's number and the state after.
Json pet(long long day, long long calories, long long streak, bool plump) {
  return {{"day", day}, {"calories", calories}, {"streak", streak}, {"plump", plump}};
}

TEST(PetCare, DayAt) {
  EXPECT_EQ(PetCare::day_at(0), 0);
  // A day lasts 86400 seconds and the fraction is dropped.
  EXPECT_EQ(PetCare::day_at(86399.9), 0);
  EXPECT_EQ(PetCare::day_at(86400), 1);
  // Negative and NaN times both fall back to day 0.
  EXPECT_EQ(PetCare::day_at(-5), 0);
  EXPECT_EQ(PetCare::day_at(std::nan("")), 0);
  EXPECT_EQ(PetCare::day_at(1767225600), 20454);  // 2026-01-01 UTC
}

TEST(PetCare, AdvanceCases) {
  struct Case {
    const char* name;
    Json before;
    long long today;
    Json after;
  };
  // A surplus day counts the streak up and a lean one down, starting over from 0 when the sign
  // changes; 2 makes a pet plump, -2 slim. For the five days: day 100 closes at 2, then the empty
  // days give -1 and -2, where the streak stays.
  const Case cases[] = {
      {"never fed: nothing to close", pet(0, 0, 0, false), 100, pet(100, 0, 0, false)},
      {"same day", pet(100, 40, 1, false), 100, pet(100, 40, 1, false)},
      {"clock behind", pet(100, 40, 1, false), 90, pet(100, 40, 1, false)},
      {"lean day", pet(100, 55, 0, false), 101, pet(101, 0, -1, false)},
      {"surplus day", pet(100, 61, 0, false), 101, pet(101, 0, 1, false)},
      {"second surplus: plump", pet(100, 61, 1, false), 101, pet(101, 0, 2, true)},
      {"surplus after lean starts at 0", pet(100, 61, -2, false), 101, pet(101, 0, 1, false)},
      {"plump stays plump after one lean day", pet(100, 10, 2, true), 101, pet(101, 0, -1, true)},
      {"two lean days: slim", pet(100, 10, -1, true), 101, pet(101, 0, -2, false)},
      {"five days after a surplus", pet(100, 61, 1, false), 105, pet(105, 0, -2, false)},
      {"two days after a lean day", pet(100, 0, 0, true), 102, pet(102, 0, -2, false)},
  };
  for (const auto& c : cases) {
    // advance changes the state in place, so it works on a copy.
    Json s = c.before;
    PetCare::advance(s, c.today);
    EXPECT_EQ(s, c.after) << c.name;
  }
}

TEST(PetCare, StateAndTables) {
  const Json room = PetCare::fresh();
  EXPECT_EQ(room, Json::parse(R"({"day":0,"calories":0,"streak":0,"plump":false,"stock":{},"selected":"vasya",
                               "murka":{"day":0,"calories":0,"streak":0,"plump":false}})"));
  EXPECT_EQ(PetCare::state(room, "murka"), PetCare::fresh_state());
  // An unknown pet gives an empty object, and an unknown treat a null pointer.
  EXPECT_EQ(PetCare::state(room, "rex"), Json::object());
  EXPECT_EQ(PetCare::treat("pet_bites")->calories, 55);
  EXPECT_EQ(PetCare::treat("pet_fish")->price, 16);
  EXPECT_EQ(PetCare::treat("pet_cake"), nullptr);
}

}  // namespace
}  // namespace cranklet
