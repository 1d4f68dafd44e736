// Whole runs of small levels, each built round one contact mechanism, to
// the end they are made for (the same files `cranklet-level run` takes).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/audio_recording.hpp"
#include "run_fixture.hpp"
#include "simulation/run.hpp"

namespace cranklet {
namespace {

using test::level_file;

// The arguments of the run's resolved signal, kept so that they can be checked after the run.
struct Ending {
  bool success = false;
  int score = 0;
  std::string message;
};

// Ticks the run until it resolves (or a long cap).
std::optional<Ending> run_to_end(cranklet::Run& run, const LevelDocument& level) {
  // Stays empty when the run never resolves, so callers test it before they read it.
  std::optional<Ending> end;
  run.resolved.connect([&](bool success, int score, const std::string& message) {
    end = Ending{success, score, message};
  });
  // A failed begin is recorded without leaving the function: the ASSERT macros cannot be used
  // where a value is returned.
  const ValidationResult began = run.begin(level);
  EXPECT_TRUE(began.ok) << began.error;
  // The cap is 3600 ticks; the loop leaves early once the handler above has filled the optional.
  for (int i = 0; i < 60 * 60 && !end; ++i) run.tick();
  return end;
}

TEST(RunMechanisms, LevelsRunToTheirStatedEnds) {
  struct Case {
    const char* file;
    double time_limit;
    bool success;
    const char* message;
  };
  // Messages are compared in full, so rewording one in the run means changing it here. The
  // field_walls message quotes its time limit: 5 in the second column, "5 секунд" in the text.
  const Case cases[] = {
      {"brake_net.json", 40, true, "Финиш — 1 из 1."},
      {"material_gate.json", 40, true, "Финиш — 1 из 1."},
      {"material_gate_missed.json", 40, false, "Все оставшиеся предметы покинули поле."},
      {"glass_ramp.json", 40, true, "Финиш — 1 из 1."},
      {"glass_traveller.json", 40, false, "Все оставшиеся предметы покинули поле."},
      {"field_walls.json", 5, false, "За 5 секунд финиш принял 0 предметов."},
      {"run_audio.json", 40, true, "Финиш — 1 из 1."},
  };
  for (const Case& c : cases) {
    cranklet::Run run;
    // Set before run_to_end calls begin, so the limit has to survive the start of the run.
    run.time_limit = c.time_limit;
    const std::optional<Ending> end = run_to_end(run, level_file(c.file));
    // Ends the test here if there was no ending, since the lines below dereference the optional.
    ASSERT_TRUE(end) << c.file;
    EXPECT_EQ(end->success, c.success) << c.file;
    EXPECT_EQ(end->message, c.message) << c.file;
  }
}

TEST(RunMechanisms, TheGateTurnsTheTravellerToStoneOnItsWay) {
  cranklet::Run run;
  std::string converted;
  // Each conversion overwrites the string, so the check below sees the last one.
  run.material_gates.converted.connect(
      [&](const std::string& cargo, const std::string& gate, const std::string& m) { converted = cargo + " " + gate + " " + m; });
  const std::optional<Ending> end = run_to_end(run, level_file("material_gate.json"));
  ASSERT_TRUE(end && end->success);
  EXPECT_EQ(converted, "@traveller gate stone");
  EXPECT_EQ(run.traveller_material, "stone");
  EXPECT_EQ(run.cargo_material("@traveller"), "stone");
  // The conversion must reach the physics body too, not just the material names checked above.
  EXPECT_NEAR(run.world().mass(run.traveller), 2.25, 1e-9);
  EXPECT_TRUE(run.used.contains("gate"));  // the gate drove the traveller
  // Frame and grille carry the gate's id, and the body keys count them.
  int gate_bodies = 0;
  for (physics::BodyId b : run.world().bodies()) gate_bodies += run.world().part_id(b) == "gate" ? 1 : 0;
  EXPECT_EQ(gate_bodies, 2);
}

TEST(RunMechanisms, TheNetSlowsTheFallAndIsCredited) {
  cranklet::Run run;
  int slowed = 0;
  double sag = 0.0;
  // The sag is read inside the handler, at the moment of slowing, because the net's compression
  // may have changed by the end of the run.
  run.nets.slowed.connect([&](const std::string& cargo, const std::string& net) {
    EXPECT_EQ(cargo, "@traveller");
    EXPECT_EQ(net, "net");
    ++slowed;
    sag = run.nets.compression("net");
  });
  const std::optional<Ending> end = run_to_end(run, level_file("brake_net.json"));
  ASSERT_TRUE(end && end->success);
  // One signal for the whole fall, not one for each tick spent in the net.
  EXPECT_EQ(slowed, 1);
  EXPECT_GE(sag, 5.0);
  EXPECT_TRUE(run.used.contains("net"));
}

TEST(RunMechanisms, BrokenPartsAndTravellersLeavePlay) {
  {
    cranklet::Run run;
    const std::optional<Ending> end = run_to_end(run, level_file("glass_ramp.json"));
    ASSERT_TRUE(end && end->success);
    EXPECT_TRUE(run.fractures.broken.contains("shelf"));
    const physics::BodyId shelf = *run.bodies.find("shelf");
    // The broken shelf can still be looked up and its body still exists; with layer and mask both
    // 0 it meets nothing.
    EXPECT_EQ(run.world().layer(shelf), 0u);
    EXPECT_EQ(run.world().mask(shelf), 0u);
  }
  {
    cranklet::Run run;
    const std::optional<Ending> end = run_to_end(run, level_file("glass_traveller.json"));
    // Any ending will do here; that this level ends in failure is checked in the table of levels
    // above.
    ASSERT_TRUE(end);
    EXPECT_TRUE(run.fractures.broken.contains("@traveller"));
    EXPECT_TRUE(run.world().frozen(run.traveller));
    EXPECT_EQ(run.world().layer(run.traveller), 0u);
    EXPECT_TRUE(run.used.contains("floor"));  // the floor broke it and is credited
    // The run waited for the shards to fade before ending.
    EXPECT_TRUE(run.fractures.effects.empty());
  }
}

TEST(RunMechanisms, FieldWallsKeepTheTravellerInTheField) {
  cranklet::Run run;
  run.time_limit = 3;
  ASSERT_TRUE(run_to_end(run, level_file("field_walls.json")));
  const physics::Vec2 p = run.world().position(run.traveller);
  // With y growing downward, the traveller must be in the lowest 68 units above 768, which is 16
  // cells of 48.
  EXPECT_GT(p.y, 700);
  EXPECT_LT(p.y, 768);
}

TEST(RunMechanisms, GrillesStopMachinesAndLetLooseBodiesThrough) {
  LevelDocument level = LevelData::blank();
  // Only the first entry names std::tuple; the list takes its element type from it and the other
  // entries convert to that.
  for (auto [id, kind, x, y] : {std::tuple{"beam", "balance_scale", 5.0, 5.0}, {"lever", "seesaw", 5.0, 9.0},
                                 {"axe", "axe", 2.0, 9.0}, {"domino", "domino", 8.0, 9.0},
                                 {"ball", "ball", 8.0, 5.0}, {"gate", "material_gate", 2.0, 5.0}}) {
    level.parts.push_back(Catalog::entry(id, kind, {x, y}));
  }
  cranklet::Run run;
  // The run is begun but never ticked, so the masks and materials below are those begin hands out.
  ASSERT_TRUE(run.begin(level).ok);
  // MACHINE_LAYER is a layer number, while masks hold bits, so it is converted before the
  // comparison.
  const std::uint32_t grille = physics::layer_bit(MaterialGateSimulation::MACHINE_LAYER);
  for (const char* machine : {"beam", "lever", "axe"}) {
    EXPECT_NE(run.world().mask(*run.bodies.find(machine)) & grille, 0u) << machine;
  }
  for (const char* loose : {"domino", "ball", "@traveller"}) {
    EXPECT_EQ(run.world().mask(*run.bodies.find(loose)) & grille, 0u) << loose;
    // The "?" is the fallback for an unknown cargo; getting "wood" shows that each body is on
    // record from the start.
    EXPECT_EQ(run.material_gates.material_for(loose, "?"), "wood") << loose;
  }
}

TEST(RunMechanisms, NoSoundStartsAfterTheGoal) {
  // The sink is declared outside the inner block, so the run is destroyed while the sink is still
  // alive and installed.
  audio::RecordingSink sink;
  audio::install_sink(&sink);
  {
    cranklet::Run run;
    std::size_t at_goal = 0;
    run.goal_progress.connect([&](int received, int needed) {
      // Notes how many sounds had started when the goal was met; an equal count at the end means
      // that none started in between.
      if (received >= needed) at_goal = sink.starts().size();
    });
    const std::optional<Ending> end = run_to_end(run, level_file("run_audio.json"));
    ASSERT_TRUE(end && end->success);
    EXPECT_GT(at_goal, 0u);  // the landing on the slope and the roll down it
    EXPECT_EQ(sink.starts().size(), at_goal);
    EXPECT_EQ(sink.playing_count(), 0u);
    for (const audio::AudioCall& call : sink.starts()) EXPECT_EQ(call.bus, "SFX");
  }
  audio::install_sink(nullptr);
}

}  // namespace
}  // namespace cranklet
