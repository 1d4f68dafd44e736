#pragma once
// System clock: wall-clock time for records the player sees, and a monotonic
// clock for measuring intervals (never goes back when the wall clock is set).
#include <cstdint>

namespace cranklet::clock {

// Seconds since 1970-01-01 UTC.
std::int64_t unix_time();
// The same in milliseconds.
std::int64_t unix_time_ms();
// Seconds since an arbitrary fixed start, monotonic.
double monotonic_seconds();

}  // namespace cranklet::clock
