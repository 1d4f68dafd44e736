// The built-in examples are the workshop's first sight of a machine: each
// must reach its finish when the run ends by rest, the same way every time.
#include <gtest/gtest.h>

#include "run_fixture.hpp"

namespace cranklet::test {
namespace {

TEST(ExampleLevels, ReachTheirFinishWhenEndedByRest) {
  struct Case {
    const char* name;
    LevelDocument level;
    const char* finisher;  // the body the funnel takes
  } cases[] = {
      {"demo", LevelData::demo(), "@traveller"},
      // "Первый шарик толкает домино. Финиширует второй."
      {"relay", LevelData::relay(), "receiver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t first_hash = 0;
    int first_ticks = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
      cranklet::Run run;
      run.finish_on_rest = true;
      ASSERT_TRUE(run.begin(validated(c.level)).ok);
      const Outcome out = play(run, 60 * 60);
      ASSERT_TRUE(out.resolved);
      EXPECT_TRUE(out.success) << out.message;
      EXPECT_EQ(out.message, "Финиш — 1 из 1.");
      EXPECT_EQ(run.received.keys(), std::vector<std::string>{c.finisher});
      if (attempt == 0) {
        first_hash = run.state_hash();
        first_ticks = out.ticks;
      } else {
        EXPECT_EQ(out.ticks, first_ticks);
        EXPECT_EQ(run.state_hash(), first_hash);
      }
    }
  }
}

}  // namespace
}  // namespace cranklet::test
