#include "game/build/part_ids.hpp"

#include <limits>

namespace cranklet {

long long PartIds::serial_of(std::string_view id) {
  const std::size_t first = id.find('_');
  if (first == std::string_view::npos) return 0;
  std::string_view digits = id.substr(first + 1);
  digits = digits.substr(0, digits.find('_'));
  if (digits.empty()) return 0;
  constexpr long long MAX = std::numeric_limits<long long>::max();
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    const int digit = c - '0';
    if (value > (MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

long long PartIds::largest_serial(const std::vector<PartRecord>& parts, std::string_view prefix) {
  long long largest = 0;
  for (const PartRecord& part : parts) {
    const std::string id = part.id();
    if (!prefix.empty() && id.rfind(prefix, 0) != 0) continue;
    const long long serial = serial_of(id);
    if (serial > largest) largest = serial;
  }
  return largest;
}

std::string PartIds::next_id(long long& serial, const std::function<bool(std::string_view)>& in_use) {
  // A serial at the top of the range starts again from 1: the ids in use
  // are skipped either way, and a layout holds at most a few hundred.
  long long next = serial;
  for (;;) {
    next = next >= std::numeric_limits<long long>::max() || next < 0 ? 1 : next + 1;
    std::string id = std::string(PREFIX) + std::to_string(next);
    if (!in_use || !in_use(id)) {
      serial = next;
      return id;
    }
  }
}

}  // namespace cranklet
