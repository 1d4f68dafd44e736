// The test player: recording, pause, seek, replay, edits while paused and
// the end of a test.
#include <gtest/gtest.h>

#include "run_fixture.hpp"
#include "simulation/test_player.hpp"

namespace cranklet::test {
namespace {

// A traveller that lands on a shelf and stays: the test never ends by itself.
LevelDocument resting_layout(std::vector<PartRecord> extra = {}) {
  std::vector<PartRecord> parts{place("start", "start", 2, 1.5), place("shelf", "ramp", 2, 3)};
  for (auto& p : extra) parts.push_back(p);
  parts.push_back(place("finish", "finish", 7.5, 14.5));
  return validated(layout(parts));
}

struct Counts {
  int changed = 0;
  int sought = 0;
  std::vector<cranklet::Run*> runs;
};

struct Player {
  TestViewport viewport;
  TestPlayer player;
  Counts counts;
  Player() {
    player.changed.connect([this] { ++counts.changed; });
    player.sought.connect([this] { ++counts.sought; });
    player.run_changed.connect([this](cranklet::Run* run) { counts.runs.push_back(run); });
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) viewport.step();
  }
};

TEST(TestRunPlayer, StartRecordsTwentyFramesASecondAndASecondStartIsRefused) {
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, resting_layout()));
  EXPECT_TRUE(p.player.active());
  EXPECT_TRUE(p.player.playing);
  ASSERT_EQ(p.player.frame_count(), 1u);
  EXPECT_EQ(p.player.frames[0].time, 0.0);
  EXPECT_EQ(p.viewport.run(), p.player.run.get());
  p.ticks(60);
  EXPECT_EQ(p.player.frame_count(), 21u);
  EXPECT_NEAR(p.player.clock, 1.0, 1e-9);
  EXPECT_EQ(p.player.cursor, 20u);
  EXPECT_NEAR(p.player.frames[1].time, 3.0 / 60.0, 1e-12);

  cranklet::Run* first = p.player.run.get();
  std::string error;
  EXPECT_FALSE(p.player.start(p.viewport, resting_layout(), false, 40.0, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(p.player.run.get(), first);
  EXPECT_EQ(p.player.frame_count(), 21u);

  // Pausing records the pause time; pausing again at once changes nothing.
  p.ticks(1);
  p.player.pause();
  EXPECT_FALSE(p.player.playing);
  EXPECT_TRUE(p.viewport.physics_paused());
  EXPECT_FALSE(p.player.run->running);
  EXPECT_EQ(p.player.frame_count(), 22u);
  EXPECT_NEAR(p.player.frames.back().time, 61.0 / 60.0, 1e-9);
  p.ticks(10);  // the physics is paused: nothing moves on
  EXPECT_NEAR(p.player.clock, 61.0 / 60.0, 1e-9);
  ASSERT_TRUE(p.player.run->_audio);
  EXPECT_TRUE(p.player.run->_audio->halted());
  p.player.toggle();
  EXPECT_FALSE(p.player.run->_audio->halted());
  p.ticks(2);  // the next sample is due three ticks after the pause
  p.player.pause();
  EXPECT_EQ(p.player.frame_count(), 23u);

  p.player.stop();
  EXPECT_FALSE(p.player.active());
  EXPECT_EQ(p.player.frame_count(), 0u);
  EXPECT_EQ(p.viewport.run(), nullptr);
  EXPECT_FALSE(p.viewport.physics_paused());
  EXPECT_EQ(p.counts.runs.back(), nullptr);
  // A new test may start once the old one stopped.
  EXPECT_TRUE(p.player.start(p.viewport, resting_layout()));
}

TEST(TestRunPlayer, LongTestKeepsTheNewestFramesAndSeekClamps) {
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, resting_layout(), false, 200.0));
  p.ticks(130 * 60);
  ASSERT_TRUE(p.player.playing);
  EXPECT_EQ(p.player.frame_count(), TestPlayer::MAX_FRAMES);
  EXPECT_GT(p.player.frames.front().time, 9.9);
  EXPECT_NEAR(p.player.frames.back().time, 130.0, 1e-6);

  const int sought = p.counts.sought;
  p.player.seek(-5);
  EXPECT_FALSE(p.player.playing);
  EXPECT_EQ(p.player.cursor, 0u);
  EXPECT_EQ(p.player.clock, p.player.frames.front().time);
  EXPECT_EQ(p.counts.sought, sought + 1);
  p.player.seek(1'000'000);
  EXPECT_EQ(p.player.cursor, TestPlayer::MAX_FRAMES - 1);
  // Seeking to the shown frame only announces the change.
  const int changed = p.counts.changed;
  p.player.seek(static_cast<long long>(TestPlayer::MAX_FRAMES) + 7);
  EXPECT_EQ(p.counts.sought, sought + 2);
  EXPECT_EQ(p.counts.changed, changed + 1);
}

TEST(TestRunPlayer, FullReplayEndsInTheLiveRunsStateAndOutcome) {
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, LevelData::demo()));
  bool resolved = false;
  bool success = false;
  p.player.run->resolved.connect([&](bool s, int, const std::string&) {
    resolved = true;
    success = s;
  });
  for (int i = 0; i < 3000 && !p.player.ended; ++i) p.viewport.step();
  ASSERT_TRUE(p.player.ended);
  ASSERT_TRUE(resolved);
  EXPECT_FALSE(p.player.playing);
  const std::uint64_t live_hash = p.player.run->state_hash();
  const int live_score = p.player.run->score();
  const OrderedSet live_received = p.player.run->received;
  const std::size_t last = p.player.frame_count() - 1;
  EXPECT_TRUE(p.player.frames[last].ended);
  p.player.toggle();  // ended: nothing
  EXPECT_FALSE(p.player.playing);

  // From a middle frame the replay starts at that frame's own time.
  const std::size_t middle = last / 2;
  p.player.seek(static_cast<long long>(middle));
  EXPECT_FALSE(p.player.ended);
  p.player.toggle();
  EXPECT_TRUE(p.player.playing);
  p.player.advance_view(0.01);
  EXPECT_EQ(p.player.cursor, middle);
  p.player.advance_view(0.05);
  EXPECT_EQ(p.player.cursor, middle + 1);

  // From the first frame to the end.
  p.player.seek(0);
  p.player.toggle();
  for (int i = 0; i < 100000 && p.player.playing; ++i) p.player.advance_view(1.0 / 60.0);
  EXPECT_FALSE(p.player.playing);
  EXPECT_EQ(p.player.cursor, last);
  EXPECT_TRUE(p.player.ended);
  EXPECT_FALSE(p.player.run->running);
  EXPECT_EQ(p.player.run->state_hash(), live_hash);
  EXPECT_EQ(p.player.run->score(), live_score);
  EXPECT_EQ(p.player.run->received.keys(), live_received.keys());
}

TEST(TestRunPlayer, NoFormChangeIsPendingWhenAFrameIsTaken) {
  // A form gate under the start: its change is applied by a deferred call.
  const LevelDocument doc = validated(layout({place("start", "start", 5, 1.5), place("gate", "gate", 5, 4),
                                              place("finish", "finish", 5, 10)}));
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, doc));
  int checked = 0;
  p.player.changed.connect([&] {
    if (!p.player.run || !p.player.playing) return;
    EXPECT_TRUE(p.player.run->_pending_forms.empty());
    EXPECT_EQ(p.player.run->_pending_springs, 0);
    ++checked;
  });
  p.ticks(60);
  EXPECT_EQ(p.player.run->form, "cube");
  EXPECT_EQ(checked, 20);
  // The sought frame after the change is a cube again.
  p.player.seek(19);
  EXPECT_EQ(p.player.run->form, "cube");
}

TEST(TestRunPlayer, ReplayGoesOnLiveAfterTheNewestFrame) {
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, resting_layout()));
  p.ticks(30);
  p.player.seek(3);
  p.player.toggle();
  ASSERT_TRUE(p.player.playing);
  for (int i = 0; i < 100 && p.player._replaying; ++i) p.player.advance_view(1.0 / 60.0);
  EXPECT_FALSE(p.player._replaying);
  EXPECT_TRUE(p.player.playing);
  EXPECT_TRUE(p.player.run->running);
  EXPECT_FALSE(p.viewport.physics_paused());
  const std::size_t frames = p.player.frame_count();
  p.ticks(3);
  EXPECT_EQ(p.player.frame_count(), frames + 1);
}

TEST(TestRunPlayer, EditWhilePausedRebuildsWithoutCrossingAndPlaysOnLive) {
  // A ball on a shelf above the funnel's mouth.
  PartRecord high = place("high", "ramp", 7.5, 8);
  PartRecord ball = place("b", "ball", 7.5, 7);
  LevelDocument doc = resting_layout({high, ball});
  Player p;
  ASSERT_TRUE(p.player.start(p.viewport, doc));
  p.ticks(60);
  p.player.seek(10);
  const double clock = p.player.clock;
  ASSERT_EQ(p.player.cursor, 10u);

  // While playing the part is shown as laid out; while paused, where it stands.
  const PartRecord paused = p.player.visible_part(*doc.part("b"));
  EXPECT_GT(json::number_or(paused.data, "y", 0.0), 7.0);
  EXPECT_EQ(p.player.visible_part(*doc.part("shelf")), *doc.part("shelf"));

  // An edit the run refuses (no finish) leaves the paused test as it was.
  cranklet::Run* shown = p.player.run.get();
  LevelDocument broken = doc;
  broken.parts.pop_back();
  p.player.sync_layout(broken);
  EXPECT_EQ(p.player.run.get(), shown);
  EXPECT_EQ(p.player.frame_count(), 21u);
  EXPECT_EQ(p.player._layout->parts.size(), doc.parts.size());

  // Moved into the funnel, below the lip it would have crossed.
  LevelDocument edited = doc;
  edited.part("b")->data["y"] = 14.5;
  p.player.sync_layout(edited);
  EXPECT_EQ(p.player.frame_count(), 11u);
  EXPECT_EQ(p.player.cursor, 10u);
  EXPECT_EQ(p.player.clock, clock);
  EXPECT_FALSE(p.player.playing);
  const PartRecord moved = p.player.visible_part(*edited.part("b"));
  EXPECT_NEAR(json::number_or(moved.data, "y", 0.0), 14.5, 1e-4);
  p.player.toggle();  // later frames are gone: live, not a replay
  EXPECT_FALSE(p.player._replaying);
  EXPECT_TRUE(p.player.playing);
  EXPECT_EQ(p.player.visible_part(*edited.part("b")), *edited.part("b"));
  p.ticks(2);
  EXPECT_FALSE(p.player.run->received.contains("b"));
}

}  // namespace
}  // namespace cranklet::test
