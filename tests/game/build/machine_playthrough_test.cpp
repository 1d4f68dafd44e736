// Every guided lesson played to a pass by following the pointer: each step
// taps the centre of what it aims at (the outline, the petals, the console,
// the tuned part, the cover and the launch button), through the game
// screen's router on the real control tree, waiting while it hides during a
// run. A pass is won, recorded with its coins and shown on the result card.
#include "machine_fixture.hpp"

namespace cranklet::build_testing {
namespace {

struct Playthrough : LessonFixture, ::testing::WithParamInterface<int> {};

TEST_P(Playthrough, ThePointerLeadsTheLessonToAPass) {
  const int n = GetParam();
  open_lesson(n);
  const long long coins_before = json::int_or(game->progress->profile(), "coins", 0);
  EXPECT_EQ(m().phase(), "choose");
  ASSERT_TRUE(follow_to_pass()) << "lesson " << n << " stuck in phase " << m().phase() << " cue " << m().cue()
                                << " note " << m().note;
  EXPECT_TRUE(state().won);
  EXPECT_EQ(state().step, "success");
  EXPECT_EQ(m().phase(), "advance");
  EXPECT_EQ(json::int_or(game->progress->profile(), "completed", 0), n);
  const long long coins = json::int_or(game->progress->profile(), "coins", 0);
  EXPECT_GT(coins, coins_before);
  EXPECT_EQ(json::int_or(state().reward, "coins", 0), coins - coins_before);
  ASSERT_TRUE(result_card_shown());
  // The player's parts stand where the lesson put them.
  const LessonSpec& row = Campaign::lesson(n);
  ASSERT_FALSE(state().parts.empty());
  const PartRecord& first = state().parts.front();
  EXPECT_EQ(first.id(), "player_part");
  EXPECT_EQ(first.kind(), row.part);
  EXPECT_DOUBLE_EQ(json::number_or(first.data, "x", 0), row.at.x);
  EXPECT_DOUBLE_EQ(json::number_or(first.data, "y", 0), row.at.y);
  EXPECT_EQ(state().parts.size(), row.second ? 2u : 1u);
  if (row.second) {
    EXPECT_EQ(state().parts[1].id(), "player_part_2");
  }
  EXPECT_EQ(Campaign::tuning(n, state()), "");
  // The saved file says the same.
  Progress reread(dir.file("save.json"));
  EXPECT_EQ(json::int_or(reread.profile(), "completed", 0), n);
}

INSTANTIATE_TEST_SUITE_P(Lessons, Playthrough, ::testing::Range(1, 11));

}  // namespace
}  // namespace cranklet::build_testing
