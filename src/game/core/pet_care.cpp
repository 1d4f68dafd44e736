/*
 * Keeps the day-by-day feeding state of the two pets inside the room JSON. A caller gets a pet's
 * state through state_in, then advance closes the days that have passed, using close_days to move
 * the streak. Nothing is stored here, so what a caller changes is the JSON it passes in.
 */
#include "game/core/pet_care.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet {

Json PetCare::fresh_state() {
  Json s = Json::object();
  s["day"] = 0;
  s["calories"] = 0;
  s["streak"] = 0;
  s["plump"] = false;
  return s;
}

Json PetCare::fresh() {
  Json room = fresh_state();
  room["stock"] = Json::object();
  room["selected"] = std::string(VASYA);
  room["murka"] = fresh_state();
  return room;
}

const Treat* PetCare::treat(std::string_view id) {
  for (const Treat& t : TREATS) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

Json PetCare::state(const Json& room, std::string_view pet_id) {
  if (pet_id == VASYA) return room.is_object() ? room : Json::object();
  const Json* s = json::find(room, pet_id);
  return s && s->is_object() ? *s : Json::object();
}

Json* PetCare::state_in(Json& room, std::string_view pet_id) {
  if (!room.is_object()) return nullptr;
  if (pet_id == VASYA) return &room;
  auto it = room.find(std::string(pet_id));
  return it != room.end() && it->is_object() ? &*it : nullptr;
}

long long PetCare::day_at(double unix_time) {
  if (!(unix_time > 0)) return 0;  // NaN and times before 1970 too
  const double day = std::floor(unix_time / static_cast<double>(DAY_SECONDS));
  return day >= 9.0e18 ? 9'000'000'000'000'000'000LL : static_cast<long long>(day);
}

// A change of sort restarts the count: a streak of 2 followed by one lean day becomes min(0, 2) -
// 1 = -1. The plump flag changes only when the streak reaches 2 or -2, and in between it keeps its
// last value.
void PetCare::close_days(Json& state, long long n, bool surplus) {
  if (n <= 0) return;
  const long long streak = json::int_or(state, "streak", 0);
  if (surplus) {
    const long long next = std::min(MAX_STREAK, std::max(0LL, streak) + n);
    state["streak"] = next;
    if (next == MAX_STREAK) state["plump"] = true;
  } else {
    const long long next = std::max(-MAX_STREAK, std::min(0LL, streak) - n);
    state["streak"] = next;
    if (next == -MAX_STREAK) state["plump"] = false;
  }
}

void PetCare::advance(Json& state, long long today) {
  const long long day = json::int_or(state, "day", 0);
  if (today <= day) return;
  if (day > 0) {
    close_days(state, 1, json::int_or(state, "calories", 0) > DAILY_CALORIES);
    // Capping the gap loses nothing, since two lean days already bring any streak to -2. From day
    // 10 to day 13, day 10 is judged by its calories and days 11 and 12 are lean.
    close_days(state, std::min(MAX_STREAK, today - day - 1), false);
  }
  state["day"] = today;
  state["calories"] = 0;
}

}  // namespace cranklet
