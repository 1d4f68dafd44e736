// The lesson rules over real runs of the packaged lessons, read through the
// record a finished run fills.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "simulation/run.hpp"
#include "simulation/run_record.hpp"

namespace cranklet {
namespace {

// `success` tells how the run ended, `record` what happened on the way. Campaign::passed takes
// both, since a run can succeed without meeting the lesson.
struct Played {
  bool success = false;
  RunRecord record;
};

// Runs a lesson to its end with the given player parts. The checks are EXPECT because ASSERT needs
// a function returning void; after a failed begin the loop therefore still runs, up to its cap of
// 6000 ticks.
Played play(const LevelDocument& view, const std::vector<PartRecord>& parts) {
  const LevelResult layout = LevelData::validate(CampaignBuild::layout(view, parts));
  EXPECT_TRUE(layout.ok) << layout.error;
  Played out;
  Run run;
  run.finish_on_rest = true;
  bool done = false;
  // Connected before begin, so that an end reported at any moment is caught.
  run.resolved.connect([&](bool success, int, const std::string&) {
    done = true;
    out.success = success;
  });
  EXPECT_TRUE(run.begin(layout.level).ok);
  for (int tick = 0; !done && tick < 60 * 100; ++tick) run.tick(physics::TICK);
  EXPECT_TRUE(done);
  // Taken after the last tick and while `run` is still alive, so the record holds the finished
  // state.
  out.record = run_record(run);
  return out;
}

// The guard is dereferenced unchecked, hence the ASSERT_NE in the tests before they call this. A
// part without listed choices passes null. The placement's settings are written last and win over
// those player_part filled in.
PartRecord place(const LevelDocument& view, const LessonPlacement& p, std::string_view id) {
  const auto& choices = view.guard->choices();
  auto it = choices.find(p.part);
  PartRecord part = Campaign::player_part(id, p.part, p.at, p.angle, 0, it == choices.end() ? nullptr : it->second);
  for (const auto& [key, value] : p.settings.items()) part.data["settings"][key] = value;
  return part;
}

// The content root is static and shared by the whole process, so TearDown replaces it before other
// tests run.
class LessonRuns : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::set_content_root(std::string(CRANKLET_SOURCE_ROOT) + "/content"); }
  void TearDown() override { Campaign::set_content_root(""); }
};

TEST_F(LessonRuns, GateLessonNeedsTheCube) {
  const LevelDocument view = Campaign::load_level(3);
  ASSERT_NE(view.guard, nullptr);
  // Without the gate the ball itself reaches the finish: a success that is
  // no pass.
  const Played bare = play(view, {});
  EXPECT_TRUE(bare.success);
  EXPECT_EQ(bare.record.traveller_form(), "ball");
  EXPECT_FALSE(Campaign::passed(3, bare.record, bare.success));

  const Played gated = play(view, {place(view, *Campaign::placement(3, 0), CampaignBuild::PLAYER_PART)});
  EXPECT_TRUE(gated.success);
  EXPECT_EQ(gated.record.traveller_form(), "cube");
  EXPECT_EQ(gated.record.used.count("player_part"), 1u);
  EXPECT_TRUE(Campaign::passed(3, gated.record, gated.success));
}

TEST_F(LessonRuns, DominoLessonNeedsTheReceiver) {
  const LevelDocument view = Campaign::load_level(5);
  ASSERT_NE(view.guard, nullptr);
  const PartRecord ramp = place(view, *Campaign::placement(5, 0), CampaignBuild::PLAYER_PART);
  const PartRecord domino = place(view, *Campaign::placement(5, 1), CampaignBuild::PLAYER_PART_2);
  const Played alone = play(view, {ramp});
  // Only the pass is checked: whether the lone ramp ends in success does not matter to the lesson.
  EXPECT_FALSE(Campaign::passed(5, alone.record, alone.success));
  const Played both = play(view, {ramp, domino});
  EXPECT_TRUE(both.success);
  EXPECT_EQ(both.record.received.count("receiver"), 1u);
  EXPECT_EQ(both.record.active.count("receiver"), 1u);
  EXPECT_TRUE(Campaign::passed(5, both.record, both.success));
}

TEST_F(LessonRuns, SpringLessonPassesOnlyAtTheAskedPower) {
  const LevelDocument view = Campaign::load_level(9);
  ASSERT_NE(view.guard, nullptr);
  PartRecord spring = place(view, *Campaign::placement(9, 0), CampaignBuild::PLAYER_PART);
  EXPECT_EQ(Campaign::tuning(9, LessonState{{spring}}), "power_down");
  // Success is given as a literal true, so the record alone has to make the lesson fail at the
  // untuned power.
  EXPECT_FALSE(Campaign::passed(9, play(view, {spring}).record, true));
  spring.data["settings"]["power"] = 3;
  EXPECT_EQ(Campaign::tuning(9, LessonState{{spring}}), "");
  const Played tuned = play(view, {spring});
  EXPECT_TRUE(tuned.success);
  EXPECT_TRUE(Campaign::passed(9, tuned.record, tuned.success));
}

}  // namespace
}  // namespace cranklet
