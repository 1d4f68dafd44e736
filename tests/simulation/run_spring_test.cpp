// Spring kicks: once per spring and body, applied after the sensor event by
// a deferred call that checks the run still goes.
#include <gtest/gtest.h>

#include "run_fixture.hpp"

namespace cranklet::test {
namespace {

LevelDocument spring_under_start() {
  return layout({place("start", "start", 2, 1.5), place("spring", "spring", 2, 5), place("finish", "finish", 7.5, 14.5)});
}

TEST(RunSpring, KicksTheTravellerOnceAndIsCredited) {
  cranklet::Run run;
  std::vector<std::pair<std::string, double>> fired;
  run.spring_fired.connect([&](const std::string& id, double x) { fired.push_back({id, x}); });
  ASSERT_TRUE(run.begin(validated(spring_under_start())).ok);
  double lowest_vy = 0.0;
  for (int i = 0; i < 240; ++i) {
    run.tick();
    EXPECT_EQ(run._pending_springs, 0);  // nothing is left pending between ticks
    lowest_vy = std::min(lowest_vy, run.world().linear_velocity(run.traveller).y);
  }
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, "spring");
  EXPECT_NEAR(fired[0].second, 0.0, 1.0);  // straight above the spring
  EXPECT_TRUE(run._spent_springs.contains(R"(["spring","@traveller"])"));
  EXPECT_TRUE(run._drivers.find("@traveller")->contains("spring"));
  EXPECT_TRUE(run.used.contains("spring"));
  // 160 + 75 × power 3 = 385 units/s upward on a body of mass 1.
  EXPECT_LT(lowest_vy, -250.0);
}

TEST(RunSpring, KickOfAStoppedRunIsDroppedAndItsCountStillFalls) {
  cranklet::Run run;
  // Stopping the run from the trigger itself: the deferred impulse comes
  // after, and must find the run stopped.
  run.spring_fired.connect([&](const std::string&, double) { run.running = false; });
  ASSERT_TRUE(run.begin(validated(spring_under_start())).ok);
  int tick = 0;
  while (run.running && tick < 240) {
    run.tick();
    ++tick;
  }
  ASSERT_FALSE(run.running);
  EXPECT_EQ(run._pending_springs, 0);
  // A bounce off the cap at most, never the kick of 385 units/s.
  EXPECT_GT(run.world().linear_velocity(run.traveller).y, -150.0);
}

}  // namespace
}  // namespace cranklet::test
