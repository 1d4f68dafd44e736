// Whole runs of small levels built round the ropes, the rigged parts and
// the boats, to the ends they are made for (the same files that
// `cranklet-level run` takes).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/level_data.hpp"
#include "run_fixture.hpp"
#include "simulation/run.hpp"

namespace cranklet {
namespace {

using test::level_file;

struct Ending {
  bool success = false;
  std::string message;
  double elapsed = 0.0;
};

TEST(RiggingLevels, LevelsRunToTheirStatedEnds) {
  struct Case {
    const char* file;
    bool on_rest;
    bool success;
    const char* message;
    double at_least;  // run time at the end
  };
  const Case cases[] = {
      // The cord burns through after 1.0 s beside the flame; the ball drops in.
      {"rope_candle.json", false, true, "Финиш — 1 из 1.", 1.0},
      {"rope_candle.json", true, true, "Финиш — 1 из 1.", 1.0},
      // The traveller settles in the left cup, the beam on its stop.
      {"balance_rest.json", true, false, "Машина остановилась. Финиш принял 0 из 1.", 1.0},
      {"balance_rest.json", false, false, "За 40 секунд финиш принял 0 предметов.", 40.0},
      // It boards the boat, which drifts down its sloping tray, docks, tips
      // and rolls it out above the funnel.
      {"boat_dock.json", false, true, "Финиш — 1 из 1.", 2.0},
      // A ball on the switch starts a 2 s timer; then the fan blows the
      // loaded boat to the far end of its flat tray.
      {"fan_boat.json", false, true, "Финиш — 1 из 1.", 3.0},
      // The traveller tips a seesaw that rests on a spring cap and rolls
      // off its low end into the funnel.
      {"seesaw_spring.json", false, true, "Финиш — 1 из 1.", 1.0},
      // A falling axe cuts the thread that holds the ball over the funnel.
      {"axe_thread.json", false, true, "Финиш — 1 из 1.", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.on_rest ? " on rest" : ""));
    cranklet::Run run;
    run.finish_on_rest = c.on_rest;
    std::optional<Ending> end;
    run.resolved.connect([&](bool success, int, const std::string& message) {
      end = Ending{success, message, run.elapsed};
    });
    const ValidationResult began = run.begin(level_file(c.file));
    ASSERT_TRUE(began.ok) << began.error;
    for (int i = 0; i < 60 * 60 && !end; ++i) run.tick();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->success, c.success);
    EXPECT_EQ(end->message, c.message);
    EXPECT_GE(end->elapsed, c.at_least - 1e-6);  // summed ticks may fall a hair short
  }
}

TEST(RiggingLevels, TheCordBurnsAndTheBoatCarries) {
  {
    cranklet::Run run;
    ASSERT_TRUE(run.begin(level_file("rope_candle.json")).ok);
    for (int i = 0; i < 120; ++i) run.tick();
    const RopeState* rope = run.ropes.find("rope");
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope, run.rigging.ropes.find("rope"));  // one table
    EXPECT_TRUE(rope->broken);
    EXPECT_EQ(rope->break_reason, "burn");
  }
  {
    cranklet::Run run;
    std::string boarded;
    run.waterway.boarded.connect([&](const std::string& boat, const std::string& cargo) { boarded = boat + " " + cargo; });
    ASSERT_TRUE(run.begin(level_file("boat_dock.json")).ok);
    for (int i = 0; i < 90; ++i) run.tick();
    EXPECT_EQ(boarded, "boat @traveller");
    EXPECT_EQ(run.waterway.cargo_on("boat"), "@traveller");
  }
}

TEST(RiggingLevels, TheAxeCutsTheThread) {
  cranklet::Run run;
  ASSERT_TRUE(run.begin(level_file("axe_thread.json")).ok);
  for (int i = 0; i < 60; ++i) run.tick();
  const RopeState* rope = run.ropes.find("rope");
  ASSERT_NE(rope, nullptr);
  EXPECT_TRUE(rope->broken);
  EXPECT_EQ(rope->break_reason, "cut");
  EXPECT_TRUE(run._drivers.find("ball") && run._drivers.find("ball")->contains("axe"));
}

TEST(RiggingLevels, TheSpringUnderTheSeesawIsCreditedAsItsDriver) {
  cranklet::Run run;
  bool done = false;
  run.resolved.connect([&](bool, int, const std::string&) { done = true; });
  ASSERT_TRUE(run.begin(level_file("seesaw_spring.json")).ok);
  for (int i = 0; i < 60 * 10 && !done; ++i) run.tick();
  ASSERT_TRUE(done);
  EXPECT_TRUE(run._drivers.find("seesaw") && run._drivers.find("seesaw")->contains("spring"));
  EXPECT_TRUE(run.used.contains("seesaw"));
  EXPECT_TRUE(run.used.contains("spring"));
}

TEST(RiggingLevels, TheFanDrivesTheBoatAndIsCreditedWithItsSwitchAndTimer) {
  cranklet::Run run;
  std::optional<int> score;
  run.resolved.connect([&](bool, int s, const std::string&) { score = s; });
  ASSERT_TRUE(run.begin(level_file("fan_boat.json")).ok);
  for (int i = 0; i < 60 * 20 && !score; ++i) run.tick();
  ASSERT_TRUE(score);
  for (const char* id : {"fan", "switch", "timer", "boat"}) EXPECT_TRUE(run.used.contains(id)) << id;
  EXPECT_EQ(*score, run.score());
}

}  // namespace
}  // namespace cranklet
