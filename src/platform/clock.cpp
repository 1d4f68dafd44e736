/*
 * Each function reads its std::chrono clock afresh and keeps no state; the casts to whole seconds
 * and milliseconds drop the fraction, so 1.9 s gives 1.
 */
#include "platform/clock.hpp"

#include <chrono>

namespace cranklet::clock {

std::int64_t unix_time() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t unix_time_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace cranklet::clock
