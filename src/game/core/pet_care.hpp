#pragma once
// The pets' feeding model: the two pets, the treats, the day arithmetic and
// the rule that closes past days into a streak. Stateless; the store applies
// it to the save's pet room (progress.hpp).
//
// A pet's state is the JSON object {"day", "calories", "streak", "plump"}.
// The room record holds the mentor's state in itself, the pantry "stock",
// the "selected" pet and the cat's state under "murka".
#include <array>
#include <string_view>

#include "json/json.hpp"

namespace cranklet {

struct Treat {
  std::string_view id;
  long long price;     // coins
  long long calories;
};

class PetCare {
 public:
  static constexpr std::string_view VASYA = "vasya";
  static constexpr std::string_view MURKA = "murka";
  static constexpr std::array<std::string_view, 2> PETS{VASYA, MURKA};
  // Shop and pantry order.
  static constexpr std::array<Treat, 3> TREATS{{
      {"pet_crunch", 10, 20},
      {"pet_fish", 16, 35},
      {"pet_bites", 24, 55},
  }};
  static constexpr long long DAY_SECONDS = 86400;
  static constexpr long long DAILY_CALORIES = 60;
  static constexpr long long MAX_STREAK = 2;
  static constexpr long long STOCK_LIMIT = 999;
  // One above the allowance: what a day's eating is capped at, so a capped
  // day still reads as a surplus day.
  static constexpr long long MAX_CALORIES = DAILY_CALORIES + 1;
  static constexpr long long MAX_DAY = 999'999'999;

  // Both pets never fed, an empty pantry, the mentor selected.
  static Json fresh();
  // One pet never fed: day 0, no calories, streak 0, not plump.
  static Json fresh_state();

  static bool is_pet(std::string_view id) { return id == VASYA || id == MURKA; }
  // The treat's row, or nullptr.
  static const Treat* treat(std::string_view id);

  // The pet's state: the room itself for "vasya", else the room's value
  // under the id, or an empty object when there is none (not plump).
  static Json state(const Json& room, std::string_view pet_id);
  // The same state inside the room, to change it; nullptr when the room
  // holds none for that id.
  static Json* state_in(Json& room, std::string_view pet_id);

  // The Unix day of a time in seconds: rounded down, never below 0 (and 0
  // for a time that is not a number).
  static long long day_at(double unix_time);

  // Moves a pet's state to `today`: when today is after its day, the last
  // day is closed (when the pet was ever fed) as a surplus or a lean day,
  // then up to two of the days in between as lean days, and the state
  // starts today with no calories.
  static void advance(Json& state, long long today);
  // Closes n days of one sort into the streak.
  static void close_days(Json& state, long long n, bool surplus);
};

}  // namespace cranklet
