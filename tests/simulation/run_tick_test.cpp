// The run's tick: funnel capture and its timings, verdicts, crediting and
// score, the ends of a run, dispenser releases and the time limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace cranklet::test {
namespace {

constexpr double CELL = Catalog::CELL;

// A start straight above the funnel's axis (offset in units), nothing between.
LevelDocument drop(double offset = 0.0, const Json& start_settings = Json::object(),
                   const Json& finish_settings = Json::object(), std::vector<PartRecord> extra = {},
                   int height = 16) {
  PartRecord start = place("start", "start", 5.0 + offset / CELL, 1.5);
  for (const auto& [k, v] : start_settings.items()) start.data["settings"][k] = v;
  PartRecord finish = place("finish", "finish", 5.0, 10.0);
  for (const auto& [k, v] : finish_settings.items()) finish.data["settings"][k] = v;
  std::vector<PartRecord> parts{start};
  for (auto& p : extra) parts.push_back(p);
  parts.push_back(finish);
  return layout(parts, Json::array(), height);
}

// A start whose traveller lands on a flat ramp and stays there.
LevelDocument resting(std::vector<PartRecord> extra = {}, Json wires = Json::array()) {
  std::vector<PartRecord> parts{place("start", "start", 2, 1.5), place("shelf", "ramp", 2, 3)};
  for (auto& p : extra) parts.push_back(p);
  parts.push_back(place("finish", "finish", 7.5, 14.5));
  return layout(parts, std::move(wires));
}

struct Progress {
  std::vector<std::pair<int, int>> calls;
  std::vector<int> ticks;
};

TEST(FunnelGeometry, CrossingOfTheLip) {
  const geometry::Vec2 opening{27.0, -12.8};
  struct Case {
    geometry::Vec2 before, after;
    double radius;
    bool hit;
  };
  const Case cases[] = {
      {{19.29, -20}, {19.29, -10}, 14.0, true},   // star: 27 - 0.55 * 14 = 19.3
      {{19.4, -20}, {19.4, -10}, 14.0, false},
      {{21.2, -20}, {21.2, -10}, 10.5, true},     // ball or cube: 27 - 0.55 * 10.5 = 21.225
      {{21.3, -20}, {21.3, -10}, 10.5, false},
      {{-21.2, -20}, {-21.2, -10}, 10.5, true},
      {{0, -10}, {0, -20}, 10.5, false},          // upward
      {{0, -12.8}, {0, -5}, 10.5, false},         // starts on the lip
      {{0, -20}, {0, -12.8}, 10.5, true},         // ends on the lip
      {{0, -20}, {0, -13}, 10.5, false},          // still above
      {{0, -20}, {0, -10}, 50.0, false},          // too wide for the opening
  };
  for (const Case& c : cases) {
    const auto hit = Funnel::crossing(c.before, c.after, opening, c.radius);
    EXPECT_EQ(hit.has_value(), c.hit) << c.before.x << "," << c.before.y << " r " << c.radius;
    if (hit) {
      EXPECT_DOUBLE_EQ(hit->y, -12.8);
    }
  }
  // Interpolated along the segment.
  const auto slanted = Funnel::crossing({0, -22.8}, {10, -2.8}, opening, 10.5);
  ASSERT_TRUE(slanted);
  EXPECT_NEAR(slanted->x, 5.0, 1e-12);
}

TEST(FunnelGeometry, MouthOutletAndAcceptance) {
  PartRecord finish = place("finish", "finish", 5, 10, 90);
  EXPECT_EQ(Funnel::mouth(finish), (geometry::Vec2{27.0, -12.8}));
  EXPECT_EQ(Funnel::outlet(place("start", "start", 1, 1)), (geometry::Vec2{0.0, 17.0}));
  const physics::Transform basis = Funnel::basis(finish);
  EXPECT_EQ(basis.origin, (geometry::Vec2{240.0, 480.0}));
  EXPECT_NEAR(basis.angle, std::acos(-1.0) / 2, 1e-12);
  finish.data["settings"]["form"] = "cube";
  finish.data["settings"]["material"] = "stone";
  EXPECT_TRUE(Funnel::accepts(finish, "cube", "stone"));
  EXPECT_FALSE(Funnel::accepts(finish, "ball", "stone"));
  EXPECT_FALSE(Funnel::accepts(finish, "cube", "wood"));
  finish.data["settings"].erase("material");
  EXPECT_TRUE(Funnel::accepts(finish, "cube", "wood"));
}

TEST(RunCapture, TravellerIsCapturedAndTheRunSucceedsAfterTheAnimation) {
  cranklet::Run run;
  Progress progress;
  int tick = 0;
  run.goal_progress.connect([&](int received, int needed) {
    progress.calls.push_back({received, needed});
    progress.ticks.push_back(tick);
  });
  ASSERT_TRUE(run.begin(validated(drop())).ok);
  Outcome out;
  run.resolved.connect([&](bool s, int score, const std::string& m) {
    out = {true, s, score, m, tick, run.elapsed};
  });
  while (!out.resolved && tick < 1000) {
    ++tick;
    run.tick();
    if (!progress.ticks.empty() && progress.ticks.back() == tick) {
      // At the capture: frozen, out of every layer, its record kept.
      EXPECT_TRUE(run.world().frozen(run.traveller));
      EXPECT_EQ(run.world().layer(run.traveller), 0u);
      EXPECT_EQ(run.world().mask(run.traveller), 0u);
      const CaptureRecord* record = run.captures.find("@traveller");
      ASSERT_NE(record, nullptr);
      EXPECT_DOUBLE_EQ(record->at.y, -12.8 - 0.5 * 10.5);
      EXPECT_NEAR(record->at.x, 0.0, 1e-3);
      EXPECT_EQ(record->shape, "ball");
      EXPECT_EQ(record->material, "wood");
      EXPECT_EQ(run.funnel_feedback, "accepted");
    }
  }
  ASSERT_TRUE(out.resolved);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.message, "Финиш — 1 из 1.");
  EXPECT_EQ(progress.calls, (std::vector<std::pair<int, int>>{{1, 1}}));
  // 0.28 s of animation: 17 ticks after the capture.
  EXPECT_EQ(out.ticks - progress.ticks.front(), 17);
  EXPECT_TRUE(run.captures.empty());
  EXPECT_FALSE(run.running);
  EXPECT_EQ(run.received.keys(), (std::vector<std::string>{"@traveller"}));
  // Time stopped at the capture.
  EXPECT_NEAR(run.elapsed, (progress.ticks.front() - 1) / 60.0, 1e-9);
}

TEST(RunCapture, MouthRadiusDependsOnTheForm) {
  struct Case {
    const char* form;
    double offset;
    bool captured;
  };
  // Star: 19.3 units of clearance; ball and cube: 21.225.
  const Case cases[] = {{"ball", 20.5, true}, {"cube", 20.5, true}, {"star", 20.5, false}, {"star", 18.5, true}};
  for (const Case& c : cases) {
    cranklet::Run run;
    ASSERT_TRUE(run.begin(validated(drop(c.offset, Json{{"form", c.form}}))).ok);
    Outcome out = play(run);
    EXPECT_EQ(out.success, c.captured) << c.form << " " << c.offset;
    EXPECT_EQ(run.received.contains("@traveller"), c.captured);
  }
}

TEST(RunCapture, RejectedCargoFallsOnAndTheRunFailsWhenEverythingLeftTheField) {
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(drop(0.0, Json::object(), Json{{"form", "cube"}}, {}, 24))).ok);
  int tick = 0, rejected_at = 0, cleared_at = 0;
  Outcome out;
  run.resolved.connect([&](bool s, int score, const std::string& m) { out = {true, s, score, m, tick, 0}; });
  double last_y = 0.0, y = 0.0;
  while (!out.resolved && tick < 2000) {
    ++tick;
    last_y = y;
    y = run.world().position(run.traveller).y;
    run.tick();
    if (run.funnel_feedback == "rejected" && !rejected_at) rejected_at = tick;
    if (rejected_at && !cleared_at && run.funnel_feedback.empty()) cleared_at = tick;
  }
  ASSERT_TRUE(out.resolved);
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.score, 0);
  EXPECT_EQ(out.message, "Все оставшиеся предметы покинули поле.");
  EXPECT_TRUE(run.received.empty());
  ASSERT_GT(rejected_at, 0);
  EXPECT_EQ(cleared_at - rejected_at, 27);  // 0.45 s
  // The end comes on the first tick that finds the traveller outside the
  // bounds (field bottom + 60).
  EXPECT_LE(last_y, 24 * 48.0 + 60.0);
  EXPECT_GT(y, 24 * 48.0 + 60.0);
}

TEST(RunCapture, ABowlingBallIsNeverCargo) {
  PartRecord bowling = place("bowling", "bowling_ball", 5, 6);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(resting({bowling}))).ok);
  // Stand the bowling ball above the funnel of this layout.
  const geometry::Vec2 funnel = Catalog::position(*run.entries.find("finish"));
  run.world().set_transform(*run.bodies.find("bowling"), funnel + geometry::Vec2{0, -80}, 0);
  run._previous_loose.set("bowling", funnel + geometry::Vec2{0, -80});
  bool rejected = false;
  for (int i = 0; i < 120 && !rejected; ++i) {
    run.tick();
    rejected = run.funnel_feedback == "rejected";
  }
  EXPECT_TRUE(rejected);
  EXPECT_TRUE(run.received.empty());
}

TEST(RunCapture, ThirdCaptureReachesTheGoalAndScoresTheCreditedPlayerParts) {
  PartRecord b1 = place("b1", "ball", 5.0, 4.0);
  PartRecord b2 = place("b2", "ball", 5.0, 6.0);
  b2.data["scope"] = "level";  // a fixed part never scores
  PartRecord ramp = place("ramp", "ramp", 2.0, 6.0);  // touched by nothing
  cranklet::Run run;
  Progress progress;
  run.goal_progress.connect([&](int r, int n) { progress.calls.push_back({r, n}); });
  ASSERT_TRUE(run.begin(validated(drop(0.0, Json::object(), Json{{"count", 3}}, {b1, b2, ramp}))).ok);
  Outcome out = play(run);
  ASSERT_TRUE(out.resolved);
  EXPECT_TRUE(out.success) << out.message;
  EXPECT_EQ(out.message, "Финиш — 3 из 3.");
  EXPECT_EQ(progress.calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(run.received.keys(), (std::vector<std::string>{"b2", "b1", "@traveller"}));
  EXPECT_TRUE(run.used.contains("b1"));
  EXPECT_FALSE(run.used.contains("b2"));
  EXPECT_FALSE(run.used.contains("ramp"));
  EXPECT_EQ(out.score, 13);
}

TEST(RunCapture, BodiesCrossingInOneTickAreCheckedInInsertionOrder) {
  // Two balls side by side cross the lip in the same tick; the funnel wants
  // one, so the first in the run's loose table wins.
  for (bool ball_first : {true, false}) {
    PartRecord start = place("start", "start", 5.0 - 11.0 / CELL, 1.5);
    PartRecord ball = place("ball", "ball", 5.0 + 11.0 / CELL, 1.5 + 17.0 / CELL);
    PartRecord finish = place("finish", "finish", 5.0, 10.0);
    LevelDocument doc = ball_first ? layout({ball, start, finish}) : layout({start, ball, finish});
    cranklet::Run run;
    ASSERT_TRUE(run.begin(doc).ok);
    Outcome out = play(run);
    EXPECT_TRUE(out.success);
    EXPECT_EQ(run.received.keys(), (std::vector<std::string>{ball_first ? "ball" : "@traveller"}));
  }
}

TEST(RunCapture, FormGateChangesTheTravellerOnceAndIsCredited) {
  PartRecord gate = place("gate", "gate", 5.0, 4.0);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(drop(0.0, Json::object(), Json::object(), {gate}))).ok);
  Outcome out = play(run);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(run.form, "cube");
  EXPECT_EQ(*run.forms.find("@traveller"), "cube");
  EXPECT_TRUE(run._switched.contains(R"(["gate","@traveller"])"));
  EXPECT_TRUE(run._pending_forms.empty());
  EXPECT_TRUE(run.used.contains("gate"));
  EXPECT_EQ(out.score, 12);
  EXPECT_EQ(run.captures.size(), 0u);
  EXPECT_EQ(run.world().shape_count(run.traveller), 1);
}

TEST(RunEnd, TimeLimitCountsWholeTicks) {
  struct Case {
    double limit;
    int ticks;
    const char* message;
  };
  const Case cases[] = {{40.0, 2400, "За 40 секунд финиш принял 0 предметов."},
                        {12.0, 720, "За 12 секунд финиш принял 0 предметов."},
                        {0.5, 30, "За 0 секунд финиш принял 0 предметов."}};
  for (const Case& c : cases) {
    cranklet::Run run;
    run.time_limit = c.limit;
    ASSERT_TRUE(run.begin(validated(resting())).ok);
    Outcome out = play(run, 5000);
    ASSERT_TRUE(out.resolved);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.ticks, c.ticks);
    EXPECT_EQ(out.message, c.message);
  }
}

TEST(RunEnd, ScoreSkipsIdsWithoutAnEntryAndFinishingTwiceDoesNothing) {
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(resting({place("b", "ball", 8, 3)}))).ok);
  run.used.set("b", true);
  run.used.set("deleted_part", true);
  EXPECT_EQ(run.score(), 13);
  int calls = 0;
  run.resolved.connect([&](bool, int score, const std::string&) {
    ++calls;
    EXPECT_EQ(score, 13);
  });
  run._finish(true, "x");
  run._finish(true, "y");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(run.running);
}

TEST(RunEnd, TestingRunsReportEveryAdvancedTick) {
  cranklet::Run run;
  run.testing = true;
  run.time_limit = 0.1;
  int ticks = 0;
  run.test_tick.connect([&](double delta) {
    ++ticks;
    EXPECT_DOUBLE_EQ(delta, physics::TICK);
  });
  ASSERT_TRUE(run.begin(validated(resting())).ok);
  for (int i = 0; i < 20; ++i) run.tick();
  EXPECT_EQ(ticks, 6);  // also the tick at which the run ended
}

TEST(RunDispenser, SwitchPressedByTheTravellerReleasesOneCargo) {
  PartRecord sw = place("switch", "pressure_switch", 2, 3);
  PartRecord disp = place("disp", "cargo_dispenser", 7, 3);
  disp.data["settings"]["form"] = "cube";
  disp.data["settings"]["material"] = "stone";
  std::vector<PartRecord> parts{place("start", "start", 2, 1.5), sw, disp, place("finish", "finish", 7.5, 14.5)};
  cranklet::Run run;
  std::vector<std::string> energized;
  run.circuit.energized.connect([&](const std::string& id) { energized.push_back(id); });
  ASSERT_TRUE(run.begin(validated(layout(parts, Json::array({wire("switch", "disp")})))).ok);
  for (int i = 0; i < 90; ++i) run.tick();
  EXPECT_TRUE(run.circuit.is_pressed("switch"));
  EXPECT_EQ(energized, (std::vector<std::string>{"disp"}));
  EXPECT_TRUE(run.cargo_dispenser.has_released("disp"));
  const std::string id = "@cargo_dispenser:disp";
  ASSERT_TRUE(run.spawned_cargo.contains(id));
  const PartRecord& record = *run.entries.find(id);
  EXPECT_EQ(record.kind(), "cube");
  EXPECT_EQ(json::string_or(record.data, "scope", ""), "level");
  EXPECT_EQ(json::string_or(record.data, "material", ""), "stone");
  EXPECT_EQ(*run.forms.find(id), "cube");
  EXPECT_DOUBLE_EQ(run.world().mass(*run.bodies.find(id)), 2.25);
  EXPECT_TRUE(run.active.contains(id));
  EXPECT_TRUE(run._drivers.find(id)->contains("disp"));
  // The dispenser's credit passes to the switch that powered it.
  EXPECT_TRUE(run.used.contains("disp"));
  EXPECT_TRUE(run.used.contains("switch"));
  EXPECT_EQ(run.spawned_cargo.size(), 1u);
}

TEST(RunDispenser, ReleaseLeavesTheCargoAtTheChuteWithItsExitSpeed) {
  PartRecord sw = place("switch", "pressure_switch", 8, 12);
  PartRecord disp = place("disp", "cargo_dispenser", 6, 6, 30);
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(resting({sw, disp}, Json::array({wire("switch", "disp")})))).ok);
  run.tick();
  ASSERT_TRUE(run.circuit.press("switch"));
  EXPECT_TRUE(run.cargo_dispenser.has_pending_release());
  EXPECT_FALSE(run.spawned_cargo.contains("@cargo_dispenser:disp"));  // only in the tick
  run.tick();
  ASSERT_TRUE(run.spawned_cargo.contains("@cargo_dispenser:disp"));
  EXPECT_FALSE(run.cargo_dispenser.has_pending_release());
  const double angle = Catalog::angle_radians(disp);
  const geometry::Vec2 spawn = CargoDispenser::spawn_position(Catalog::position(disp), angle);
  EXPECT_EQ(*run._previous_loose.find("@cargo_dispenser:disp"), spawn);
  const physics::BodyId body = *run.spawned_cargo.find("@cargo_dispenser:disp");
  // One step of gravity on top of the exit velocity, 215 units/s along the
  // dispenser's down direction.
  const geometry::Vec2 v = run.world().linear_velocity(body);
  const geometry::Vec2 expected = CargoDispenser::exit_velocity(angle) + geometry::Vec2{0, 980.0 / 60.0};
  EXPECT_NEAR(v.x, expected.x, 2.0);
  EXPECT_NEAR(v.y, expected.y, 2.0);
  EXPECT_NEAR(geometry::distance(CargoDispenser::exit_velocity(angle), {}), 215.0, 1e-9);
}

TEST(RunDispenser, ReleaseJustBeforeTheLimitRaisesIt) {
  PartRecord sw = place("switch", "pressure_switch", 8, 12);
  PartRecord disp = place("disp", "cargo_dispenser", 6, 6);
  cranklet::Run run;
  run.time_limit = 12.0;
  ASSERT_TRUE(run.begin(validated(resting({sw, disp}, Json::array({wire("switch", "disp")})))).ok);
  Outcome out;
  int tick = 0;
  run.resolved.connect([&](bool s, int score, const std::string& m) { out = {true, s, score, m, tick, 0}; });
  while (!out.resolved && tick < 1000) {
    if (tick == 717) {
      EXPECT_TRUE(run.circuit.press("switch"));  // 0.05 s before the limit
    }
    ++tick;
    run.tick();
  }
  ASSERT_TRUE(out.resolved);
  EXPECT_NEAR(run.time_limit, 718.0 / 60.0 + 0.2, 1e-9);
  EXPECT_EQ(out.ticks, 730);
  EXPECT_EQ(out.message, "За 12 секунд финиш принял 0 предметов.");
}

TEST(RunDispenser, PendingReleaseKeepsARunWhoseBodiesAllLeftTheField) {
  // The traveller drops straight out of the field; a timer counts down to
  // the dispenser meanwhile, so the run waits for the release and then for
  // the released cargo.
  PartRecord sw = place("switch", "pressure_switch", 8, 2);
  PartRecord timer = place("timer", "timer", 8, 4);
  timer.data["settings"]["delay"] = 2;
  PartRecord disp = place("disp", "cargo_dispenser", 5, 3);
  std::vector<PartRecord> parts{place("start", "start", 2, 14), sw, timer, disp, place("finish", "finish", 8, 14.5)};
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(layout(parts, Json::array({wire("switch", "timer"), wire("timer", "disp")})))).ok);
  ASSERT_TRUE(run.circuit.press("switch"));
  int tick = 0, released_at = 0, traveller_out_at = 0;
  Outcome out;
  run.resolved.connect([&](bool s, int score, const std::string& m) { out = {true, s, score, m, tick, 0}; });
  while (!out.resolved && tick < 1000) {
    ++tick;
    run.tick();
    if (!traveller_out_at && run.world().position(run.traveller).y > 768 + 60) traveller_out_at = tick;
    if (!released_at && run.spawned_cargo.size() == 1) released_at = tick;
  }
  ASSERT_TRUE(out.resolved);
  EXPECT_EQ(out.message, "Все оставшиеся предметы покинули поле.");
  ASSERT_GT(traveller_out_at, 0);
  EXPECT_LT(traveller_out_at, 60);
  EXPECT_EQ(released_at, 120);  // the timer's two seconds
  EXPECT_GT(out.ticks, released_at + 10);  // the released cargo fell out in its turn
}

TEST(RunDispenser, UnwiredSwitchIsNeverPressed) {
  PartRecord sw = place("switch", "pressure_switch", 2, 3);
  std::vector<PartRecord> parts{place("start", "start", 2, 1.5), sw, place("finish", "finish", 7.5, 14.5)};
  cranklet::Run run;
  ASSERT_TRUE(run.begin(validated(layout(parts))).ok);
  for (int i = 0; i < 90; ++i) run.tick();
  EXPECT_FALSE(run.circuit.is_pressed("switch"));
  // Touched by the active traveller: credited all the same.
  EXPECT_TRUE(run.used.contains("switch"));
}

// ---- Determinism ----

std::uint64_t hash_after(const LevelDocument& doc, int ticks) {
  cranklet::Run run;
  if (!run.begin(doc).ok) return 0;
  for (int i = 0; i < ticks; ++i) run.tick();
  return run.state_hash();
}

// Set in the copy of this program that the test below starts: the copy
// lays its heap out otherwise (blocks of other sizes held while the runs
// allocate), prints the hashes and leaves the checks to the first process.
constexpr const char* PRINT_HASHES = "CRANKLET_RUN_PRINT_HASHES";

TEST(RunDeterminism, SameLevelSameHashInOneProcessAndAcrossProcesses) {
  const LevelDocument levels[] = {LevelData::demo(), LevelData::relay()};
  // Both examples are still in motion at this tick (they finish after 180).
  constexpr int TICKS = 150;
  if (const char* spread = std::getenv(PRINT_HASHES)) {
    std::vector<std::unique_ptr<char[]>> held;
    const int blocks = std::atoi(spread);
    for (int i = 0; i < blocks; ++i) held.emplace_back(new char[16 + (i * 37) % 509]);
    for (int i = 0; i < blocks; i += 2) held[static_cast<std::size_t>(i)].reset();
    for (const LevelDocument& doc : levels)
      std::printf("run-hash %llu\n", static_cast<unsigned long long>(hash_after(doc, TICKS)));
    std::fflush(stdout);
    return;
  }
  std::vector<unsigned long long> firsts;
  for (const LevelDocument& doc : levels) {
    const std::uint64_t first = hash_after(doc, TICKS);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(hash_after(doc, TICKS), first);
    EXPECT_NE(hash_after(doc, TICKS - 1), first);
    firsts.push_back(first);
  }

  // This very test in a new process of this program (its own path and name,
  // no outside input), which starts with its own address-space layout.
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  ASSERT_FALSE(ec);
  ASSERT_EQ(self.find('\''), std::string::npos);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  for (const int spread : {0, 97}) {
    SCOPED_TRACE(spread);
    const std::string cmd = std::string(PRINT_HASHES) + "=" + std::to_string(spread) + " '" + self +
                            "' --gtest_filter=" + filter + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<unsigned long long> others;
    char line[512];
    unsigned long long h = 0;
    while (std::fgets(line, sizeof line, p)) {
      if (std::sscanf(line, "run-hash %llu", &h) == 1) others.push_back(h);
    }
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(others, firsts);
  }
}

// The victory overlay holds scoped connections to a run's signals and lets
// go of the run on `leaving`: it must hear it exactly once, whether the run
// was left on purpose or simply destroyed, and a receiver that went first
// must not be called.
TEST(RunLeaving, EmittedOnceByLeaveOrByTheDestructor) {
  struct Receiver : Trackable {
    int heard = 0;
  };
  {
    Receiver outlives;
    auto run = std::make_unique<cranklet::Run>();
    ASSERT_TRUE(run->begin(validated(resting())).ok);
    run->leaving.connect(outlives, [&] { ++outlives.heard; });
    run->tick();
    run->leave();
    EXPECT_FALSE(run->running);
    run->leave();
    run.reset();
    EXPECT_EQ(outlives.heard, 1);
  }
  {
    Receiver outlives;
    int dead_heard = 0;
    auto run = std::make_unique<cranklet::Run>();
    ASSERT_TRUE(run->begin(validated(resting())).ok);
    run->leaving.connect(outlives, [&] { ++outlives.heard; });
    {
      Receiver dies_first;
      run->leaving.connect(dies_first, [&] { ++dead_heard; });
    }
    ScopedConnection scoped = run->leaving.connect([&] { ++outlives.heard; });
    run.reset();  // never left: the destructor says it
    EXPECT_EQ(outlives.heard, 2);
    EXPECT_EQ(dead_heard, 0);
    EXPECT_FALSE(scoped.connected());
  }
}

}  // namespace
}  // namespace cranklet::test
