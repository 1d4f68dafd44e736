// Building a run's world: bodies, masses, joints, layers, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "run_fixture.hpp"

namespace cranklet::test {
namespace {

using physics::BodyType;
using physics::layer_bit;

// The start goes in front of the given parts and the finish after them, so document order is
// start, parts, finish; the entries check further down relies on it. Start settings are merged key
// by key, so keys not named keep what place() gave them.
LevelDocument with_start_finish(std::vector<PartRecord> parts, const Json& start_settings = Json::object()) {
  PartRecord start = place("start", "start", 2, 1.5);
  for (const auto& [k, v] : start_settings.items()) start.data["settings"][k] = v;
  parts.insert(parts.begin(), start);
  parts.push_back(place("finish", "finish", 7.5, 14.5));
  return layout(std::move(parts));
}

// Mass follows the material alone: stone weighs 2.25 as a ball and as a star, cork 0.32 as a cube
// and as a star. A mass worked out from the area of the shapes would differ between forms and fail
// here.
TEST(RunWorld, TravellerWeighsItsBareDensityInEveryForm) {
  struct Case {
    const char* material;
    const char* form;
    double mass;
  };
  const Case cases[] = {{"wood", "ball", 1.0}, {"stone", "ball", 2.25}, {"stone", "star", 2.25},
                        {"cork", "cube", 0.32}, {"cork", "star", 0.32},  {"metal", "cube", 1.85}};
  for (const Case& c : cases) {
    cranklet::Run run;
    ASSERT_TRUE(run.begin(validated(with_start_finish({}, Json{{"material", c.material}, {"form", c.form}}))).ok);
    EXPECT_EQ(run.traveller_material, c.material);
    EXPECT_EQ(run.form, c.form);
    EXPECT_DOUBLE_EQ(run.world().mass(run.traveller), c.mass) << c.material << " " << c.form;
    EXPECT_EQ(run.world().type(run.traveller), BodyType::Rigid);
    EXPECT_EQ(run.world().part_id(run.traveller), "@traveller");
    EXPECT_TRUE(run.active.contains("@traveller"));
  }
}

TEST(RunWorld, TravellerMaterialFallsBackToTheLegacyKeyThenWood) {
  LevelDocument doc = with_start_finish({});
  // Erased after the layout is built, and the document goes to begin() without validated(), so the
  // fallback seen here is the one begin() applies.
  doc.part("start")->data["settings"].erase("material");
  {
    cranklet::Run run;
    ASSERT_TRUE(run.begin(doc).ok);
    EXPECT_EQ(run.traveller_material, "wood");
  }
  // The start still has no material of its own, so the document-level key decides. With neither
  // present, the run above fell back to wood.
  doc.data["traveller_material"] = "stone";
  cranklet::Run run;
  ASSERT_TRUE(run.begin(doc).ok);
  EXPECT_EQ(run.traveller_material, "stone");
  EXPECT_EQ(run.test_inlet_material, "stone");
  EXPECT_DOUBLE_EQ(run.world().mass(run.traveller), 2.25);
}

TEST(RunWorld, TravellerStartsAtTheStartBoxOutlet) {
  cranklet::Run run;
  LevelDocument doc = validated(with_start_finish({}));
  ASSERT_TRUE(run.begin(doc).ok);
  // The position is read before any tick, so gravity has not yet moved the traveller from its
  // spawn point.
  const geometry::Vec2 spawn = Funnel::spawn_point(*doc.part("start"));
  EXPECT_NEAR(run.world().position(run.traveller).x, spawn.x, 1e-4);
  EXPECT_NEAR(run.world().position(run.traveller).y, spawn.y, 1e-4);
  EXPECT_NEAR(spawn.y, 1.5 * 48 + 17, 1e-9);
}

// Each part takes its mass by a different rule: the weight from its mass setting (5, whatever its
// rubber material), the seesaw from its width, the domino and the ball from their material.
TEST(RunWorld, PartMasses) {
  PartRecord weight = place("weight", "weight", 2, 6);
  weight.data["settings"]["mass"] = 5;
  weight.data["material"] = "rubber";
  PartRecord seesaw = Catalog::resized(place("seesaw", "seesaw", 5, 8), 2);
  PartRecord domino = place("domino", "domino", 8, 6);
  domino.data["material"] = "stone";
  PartRecord big_ball = Catalog::resized(place("ball", "ball", 5, 11), 2);
  big_ball.data["material"] = "metal";
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(with_start_finish({weight, seesaw, domino, big_ball}))).ok);
  // Dereferences the lookup unchecked, so pass only ids of parts that own a body; a gate or a
  // finish has none.
  auto mass = [&](const char* id) { return run.world().mass(*run.bodies.find(id)); };
  EXPECT_DOUBLE_EQ(mass("weight"), 5.0);
  // Pins the resized width first, since the expected mass is that width over 116: 164 / 116, about
  // 1.41.
  ASSERT_NEAR(Catalog::footprint(seesaw).x, 164.0, 1e-9);
  EXPECT_NEAR(mass("seesaw"), 164.0 / 116.0, 1e-9);
  EXPECT_DOUBLE_EQ(mass("domino"), 2.25);
  // A cargo weighs its material's density whatever its size.
  ASSERT_GT(Catalog::cargo_scale(big_ball), 1.0);
  EXPECT_DOUBLE_EQ(mass("ball"), 1.85);
}

TEST(RunWorld, BodyClassesAndRegisteredTables) {
  PartRecord ramp = place("ramp", "ramp", 3, 4, 20);
  PartRecord gate = place("gate", "gate", 6, 6);
  PartRecord star = place("star", "star", 8, 9);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(with_start_finish({ramp, gate, star}))).ok);
  EXPECT_EQ(run.world().type(*run.bodies.find("ramp")), BodyType::Static);
  EXPECT_NEAR(run.world().angle(*run.bodies.find("ramp")), 20.0 * std::numbers::pi / 180.0, 1e-6);
  EXPECT_FALSE(run.bodies.contains("gate"));    // a sensor area, no body
  EXPECT_FALSE(run.bodies.contains("finish"));  // pure geometry
  // Keys come in insertion order, the traveller first because the start leads the document. The
  // static ramp is not loose and stays out.
  EXPECT_EQ(run.loose_bodies.keys(), (std::vector<std::string>{"@traveller", "star"}));
  EXPECT_EQ(*run.forms.find("star"), "star");
  const physics::BodyId s = *run.bodies.find("star");
  EXPECT_EQ(run.world().shape_count(s), 9);  // collider and eight spikes
  EXPECT_EQ(run.world().part_index(s), 0);
  // Unlike the body table, entries also hold the bodiless gate and finish, in document order; the
  // traveller has no entry of its own.
  EXPECT_EQ(run.entries.keys(), (std::vector<std::string>{"start", "ramp", "gate", "star", "finish"}));
}

TEST(RunWorld, CubesAloneMeetSpiralStops) {
  PartRecord spiral = place("spiral", "spiral_ramp", 5, 8);
  PartRecord cube = place("cube", "cube", 8, 3);
  PartRecord ball = place("ball", "ball", 8, 5);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(with_start_finish({spiral, cube, ball}))).ok);
  // The spiral's rail is body 0, its stop body 1 of the same part.
  std::vector<physics::BodyId> stops;
  for (physics::BodyId b : run.world().bodies()) {
    if (run.world().part_id(b) == "spiral" && run.world().part_index(b) == 1) stops.push_back(b);
  }
  // Must stop the test on failure, because front() on an empty vector is undefined.
  ASSERT_EQ(stops.size(), 1u);
  const auto& w = run.world();
  const physics::BodyId stop = stops.front();
  EXPECT_EQ(w.layer(stop), layer_bit(17));
  // With an empty mask the stop looks for nothing itself, so a meeting can come only from the
  // other body's mask including layer 17. Of the three bodies tested, only the cube's does.
  EXPECT_EQ(w.mask(stop), 0u);
  auto meets = [&](physics::BodyId b) { return physics::World::layers_meet(w.layer(b), w.mask(b), w.layer(stop), w.mask(stop)); };
  EXPECT_TRUE(meets(*run.bodies.find("cube")));
  EXPECT_FALSE(meets(*run.bodies.find("ball")));
  EXPECT_FALSE(meets(run.traveller));
}

TEST(RunWorld, SeesawTurnsAtMost32DegreesAxeTurnsFreely) {
  PartRecord seesaw = place("seesaw", "seesaw", 3, 8);
  PartRecord axe = place("axe", "axe", 7, 8);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(with_start_finish({seesaw, axe}))).ok);
  auto& w = run.world();
  const physics::BodyId s = *run.bodies.find("seesaw");
  const physics::BodyId a = *run.bodies.find("axe");
  EXPECT_EQ(w.layer(s), layer_bit(1) | layer_bit(14));
  EXPECT_TRUE(w.mask(s) & layer_bit(15));
  // 120 ticks are two seconds at 60 ticks a second, with the torque applied anew before each one
  // so that the seesaw is held against its limit.
  for (int i = 0; i < 120; ++i) {
    w.apply_torque(s, 4.0e6);
    w.apply_torque(a, 4.0e5);
    run.tick();
  }
  // The 0.02 rad of slack, about 1.1 degrees, lets the joint give a little under load. The lower
  // bound of 30 degrees shows that the seesaw really was driven to its limit and did not just stay
  // still.
  EXPECT_LT(w.angle(s), 32.0 * std::numbers::pi / 180.0 + 0.02);
  EXPECT_GT(w.angle(s), 30.0 * std::numbers::pi / 180.0);
  // Works only because the world reports an unwrapped angle; one folded into -pi to pi could never
  // pass this.
  EXPECT_GT(std::abs(w.angle(a)), std::numbers::pi);  // swung past half a turn
  // The axe turns about its axle, 3.8 units from its left end.
  const geometry::Vec2 axle = Catalog::body_position(axe) + Catalog::axle_offset(axe);
  const physics::Transform t = w.transform(a);
  EXPECT_NEAR(geometry::distance(t.apply(Catalog::axle_offset(axe)), axle), 0.0, 0.5);
}

TEST(RunWorld, LayoutWithoutOneStartAndOneFinishIsRefused) {
  struct Case {
    std::vector<PartRecord> parts;
  };
  // In order: no start, no finish, two starts, two finishes. Both a missing and a duplicate end
  // give the same error.
  const Case cases[] = {
      {{place("finish", "finish", 7.5, 14.5)}},
      {{place("start", "start", 2, 1.5)}},
      {{place("start", "start", 2, 1.5), place("start2", "start", 6, 1.5), place("finish", "finish", 7.5, 14.5)}},
      {{place("start", "start", 2, 1.5), place("finish", "finish", 7.5, 14.5), place("f2", "finish", 2, 14.5)}},
  };
  for (const Case& c : cases) {
    cranklet::Run run;
    ValidationResult r = run.begin(layout(c.parts));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Для запуска нужны ровно один старт и один финиш.");
    EXPECT_FALSE(run.running);
    // A refusal must leave nothing behind: no bodies in the world and a traveller handle that
    // tests false.
    EXPECT_EQ(run.world().body_count(), 0u);
    EXPECT_FALSE(run.traveller);
    run.tick();  // ticking a refused run does nothing
    EXPECT_EQ(run.elapsed, 0.0);
  }
}

TEST(RunWorld, EveryKindOfTheCatalogBeginsAndTicks) {
  for (const PartKindSpec& spec : Catalog::parts()) {
    // with_start_finish already supplies one of each, and a second would make begin() refuse the
    // layout.
    if (spec.kind == "start" || spec.kind == "finish") continue;
    for (const bool on_rest : {false, true}) {
      SCOPED_TRACE(spec.kind + (on_rest ? " (ends on rest)" : ""));
      cranklet::Run run;
      // Set before begin(), on a fresh run for each mode, so neither pass inherits state from the
      // other.
      run.finish_on_rest = on_rest;
      ValidationResult r = run.begin(with_start_finish({place("x", spec.kind, 5, 8)}));
      ASSERT_TRUE(r.ok) << r.error;
      // Half a second of simulation with no check afterwards: the kind passes if ticking it does
      // not crash.
      for (int i = 0; i < 30; ++i) run.tick();
    }
  }
}

TEST(RunWorld, ARunInAViewportWorldTakesItsBodiesAlongWhenFreed) {
  // Declared outside the run's block so that it outlives the run, whose destruction has to remove
  // bodies from it.
  physics::World world;
  const physics::BodyId floor = world.create_body({});
  {
    auto run = std::make_unique<cranklet::Run>(&world);
    ASSERT_TRUE(run->begin(validated(with_start_finish({place("ramp", "ramp", 3, 4, 20)}))).ok);
    // More than one body means the run built into the world it was handed, beside the floor.
    EXPECT_GT(world.body_count(), 1u);
    for (int i = 0; i < 10; ++i) {
      run->tick();
      // The world belongs to the test, which steps it itself after each tick of the run.
      world.step();
    }
  }
  // Stepping on after the run is gone would bring out bodies or joints left half removed. The
  // floor, which the run did not create, must be the one survivor.
  for (int i = 0; i < 10; ++i) world.step();
  EXPECT_TRUE(world.valid(floor));
  EXPECT_EQ(world.bodies().size(), 1u);
}

}  // namespace
}  // namespace cranklet::test
