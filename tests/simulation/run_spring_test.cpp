// Spring kicks: once per spring and body, applied after the sensor event by
// a deferred call that checks the run still goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "run_fixture.hpp"

namespace cranklet::test {
namespace {

using geometry::Vec2;

LevelDocument spring_under_start() {
  return layout({place("start", "start", 2, 1.5), place("spring", "spring", 2, 5), place("finish", "finish", 7.5, 14.5)});
}

TEST(RunSpring, KicksTheTravellerOnceAndIsCredited) {
  cranklet::Run run;
  std::vector<std::pair<std::string, double>> fired;
  // The kick lands on the traveller as it comes down onto the cap, so what
  // it changes is the velocity it had at the trigger.
  double vy_at_trigger = 0.0, vy_after_kick = 0.0;
  run.spring_fired.connect([&](const std::string& id, double x) {
    fired.push_back({id, x});
    vy_at_trigger = run.world().linear_velocity(run.traveller).y;
  });
  ASSERT_TRUE(run.begin(validated(spring_under_start())).ok);
  for (int i = 0; i < 240; ++i) {
    const std::size_t before = fired.size();
    run.tick();
    EXPECT_EQ(run._pending_springs, 0);  // nothing is left pending between ticks
    if (fired.size() > before) vy_after_kick = run.world().linear_velocity(run.traveller).y;
  }
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, "spring");
  EXPECT_NEAR(fired[0].second, 0.0, 1.0);  // straight above the spring
  EXPECT_TRUE(run._spent_springs.contains(R"(["spring","@traveller"])"));
  EXPECT_TRUE(run._drivers.find("@traveller")->contains("spring"));
  EXPECT_TRUE(run.used.contains("spring"));
  // 160 + 75 × power 3 = 385 units/s upward on a body of mass 1.
  EXPECT_GT(vy_at_trigger, 0.0);  // still falling
  EXPECT_NEAR(vy_at_trigger - vy_after_kick, 385.0, 1e-3);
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

// A spring at (240, 384): its solid base spans y 378..390, its cap rests at
// 371, its drawn footprint reaches down to 397.5. The traveller is set going
// by hand; a ramp, where there is one, is the floor it rolls on.
struct Approach {
  const char* name;
  std::optional<double> floor_cells_y;  // the floor ramp's centre, cells
  double floor_cells_x;
  Vec2 from;
  Vec2 velocity;
  bool kicked;
  // Where the traveller must have got to, to show that it came by.
  double reaches_x;
};

TEST(RunSpring, KicksOnlyWhatComesDownOnItsCap) {
  const Approach cases[] = {
      // Dropped from above onto the cap.
      {"landing on top", std::nullopt, 0.0, {240.0, 300.0}, {0.0, 0.0}, true, 240.0},
      // Rolling along the floor the spring stands on (top 397.5), into the
      // spring's flank at the height of its base.
      {"rolling into the side", 404.5 / 48.0, 3.0, {100.0, 387.0}, {150.0, 0.0}, false, 205.0},
      // Rolling on a floor whose ball passes with its top 5 units below the
      // base (395), still inside the drawn footprint.
      {"passing underneath", 423.0 / 48.0, 5.0, {170.0, 405.5}, {200.0, 0.0}, false, 275.0},
  };
  for (const Approach& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PartRecord> parts{place("start", "start", 8.5, 1.5), place("spring", "spring", 5, 8),
                                  place("finish", "finish", 7.5, 14.5)};
    if (c.floor_cells_y) parts.push_back(place("floor", "ramp", c.floor_cells_x, *c.floor_cells_y));
    cranklet::Run run;
    int fired = 0;
    run.spring_fired.connect([&](const std::string&, double) { ++fired; });
    ASSERT_TRUE(run.begin(validated(layout(parts))).ok);
    run.world().set_transform(run.traveller, c.from, 0.0);
    run.world().set_linear_velocity(run.traveller, c.velocity);
    run.world().set_angular_velocity(run.traveller, c.velocity.x / cranklet::Run::BALL_RADIUS);  // rolling
    double farthest = c.from.x;
    for (int i = 0; i < 90 && run.running; ++i) {
      run.tick();
      farthest = std::max(farthest, run.world().position(run.traveller).x);
    }
    EXPECT_EQ(fired, c.kicked ? 1 : 0);
    EXPECT_EQ(run._spent_springs.contains(R"(["spring","@traveller"])"), c.kicked);
    EXPECT_GE(farthest, c.reaches_x);
  }
}

// The trigger's own outline, probed in the spring's frame: the strip over
// the cap, or an authored outline lifted by 4 units.
TEST(RunSpring, TriggerAreaIsTheStripOverTheCapOrTheLiftedOutline) {
  PartRecord authored = Catalog::entry(
      "spring", "spring", {5, 8}, 0.0,
      std::make_shared<const Json>(Json{{"id", "tall_spring"},
                                        {"base", "spring"},
                                        {"title", "Своя"},
                                        {"scale", 100},
                                        {"asset",
                                         {{"png", "x"},
                                          {"size", {44, 27}},
                                          {"collision", {{"mode", "box"}, {"points", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}}},
                                          {"anchors", Json::object()},
                                          {"resize", {{"mode", "fixed"}}}}}}));
  ASSERT_EQ(Catalog::collision_polygon(authored).size(), 4u);
  struct Probe {
    Vec2 local;
    bool plain, lifted;
  } probes[] = {
      // The engine's shapes carry a skin of half a unit: probes keep clear
      // of every edge by more than that and their own radius.
      {{0.0, -15.5}, true, true},    // over the cap
      {{0.0, -4.5}, false, true},    // inside the base: not the plain trigger
      {{20.0, -11.0}, true, true},   // the strip's right end
      {{22.5, -11.0}, false, true},  // beyond the strip's 42 units
      {{0.0, -17.2}, false, true},   // above the strip, inside the lifted outline
      {{0.0, 11.0}, false, false},   // low in the footprint: neither
      {{0.0, 9.0}, false, true},     // the lifted outline reaches down to 9.5
  };
  for (bool lifted : {false, true}) {
    cranklet::Run run;
    PartRecord spring = lifted ? authored : place("spring", "spring", 5, 8);
    ASSERT_TRUE(run.begin(layout({place("start", "start", 8.5, 1.5), spring, place("finish", "finish", 7.5, 14.5)})).ok);
    // A speck of a body at each probe, weightless; the world tells which
    // of them the trigger holds at the first step.
    physics::World& world = run.world();
    std::vector<physics::BodyId> specks;
    for (const Probe& p : probes) {
      physics::BodyDef def;
      def.type = physics::BodyType::Rigid;
      def.position = Vec2{240.0, 384.0} + p.local;
      specks.push_back(world.create_body(def));
      ASSERT_TRUE(world.add_shape(specks.back(), physics::ShapeDesc::circle(0.3)));
      world.set_gravity_scale(specks.back(), 0.0);
    }
    std::set<std::uint32_t> inside;
    // The spring's is the layout's only area.
    world.on_sensor_entered([&](physics::BodyId, physics::BodyId body) { inside.insert(body.value); });
    world.step();
    for (std::size_t i = 0; i < std::size(probes); ++i) {
      SCOPED_TRACE(testing::Message() << (lifted ? "authored " : "plain ") << probes[i].local.x << ", "
                                      << probes[i].local.y);
      EXPECT_EQ(inside.count(specks[i].value) == 1, lifted ? probes[i].lifted : probes[i].plain);
    }
  }
}

}  // namespace
}  // namespace cranklet::test
