// New part ids never collide with the ids a layout already holds, whatever
// form those take.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "game/build/part_ids.hpp"

namespace cranklet {
namespace {

TEST(PartIds, SerialIsTheWholeNumberAfterTheFirstUnderscore) {
  struct Case {
    const char* id;
    long long serial;
  } cases[] = {
      {"player_12", 12},  // no second underscore: still 12 (was read as 0)
      {"player_7_b", 7},
      {"player_", 0},
      {"player", 0},
      {"player_x1", 0},
      {"player_1x", 0},
      {"trial_rope", 0},
      {"a_9223372036854775807", 9223372036854775807LL},
      {"a_9223372036854775808", 0},  // does not fit
      {"a_99999999999999999999999", 0},
      {"_3", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(PartIds::serial_of(c.id), c.serial) << c.id;
  const std::vector<PartRecord> parts{Json{{"id", "player_3"}}, Json{{"id", "trial_40"}}, Json{{"id", "player_12"}}};
  EXPECT_EQ(PartIds::largest_serial(parts), 40);
  EXPECT_EQ(PartIds::largest_serial(parts, "player_"), 12);
}

TEST(PartIds, NextIdSkipsIdsInUse) {
  // A restored layout whose ids the serial does not see (the bench's
  // serial counts parts, a saved id had the serial in another form).
  std::set<std::string> used{"player_1", "player_2", "player_4"};
  auto in_use = [&used](std::string_view id) { return used.contains(std::string(id)); };
  long long serial = 0;
  std::string id = PartIds::next_id(serial, in_use);
  EXPECT_EQ(id, "player_3");
  EXPECT_EQ(serial, 3);
  used.insert(id);
  EXPECT_EQ(PartIds::next_id(serial, in_use), "player_5");
  EXPECT_EQ(serial, 5);
  // At the top of the range the serial starts again below, past used ids.
  serial = std::numeric_limits<long long>::max();
  EXPECT_EQ(PartIds::next_id(serial, in_use), "player_5");
}

}  // namespace
}  // namespace cranklet
