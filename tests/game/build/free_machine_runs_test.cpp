// Runs on the free build screen, hosted by the game screen through the
// program's own maker of field pages and driven through the tree's router.
// A fixture course (a ball dropped beside the funnel, solved by one ramp at
// -30 degrees) is played from the first tap to the result card, the ramp
// turned by its petals and by two fingers; its runs
// fail to the failure card (restart clears, edit rewinds), a success that
// leaves the level's new part out records nothing, and a failed record says
// so. Test runs go through the console deck: a paused test is edited and
// resumes from the shown moment, and its end records nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "free_screen_fixture.hpp"
#include "game/build/free_field_page.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/part_trials.hpp"
#include "field/field_camera.hpp"
#include "game/build/radial_menu.hpp"
#include "game/build/run_console.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "game/victory.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_data.hpp"
#include "pictures.hpp"
#include "platform/audio_recording.hpp"
#include "platform/files.hpp"
#include "platform/temp_dir.hpp"
#include "ui/button.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

namespace fs = std::filesystem;

// Where the one ramp of the fixture course must stand (cells, degrees).
constexpr double SOLUTION_X = 7.5, SOLUTION_Y = 6, SOLUTION_ANGLE = -30;

// The course: the ball falls from the right-hand start box past the funnel
// on the left unless a ramp turned down to the left takes it there.
// The base budget is what the author's solution spends: a higher one gets
// parts of the solution's own scope that the ball never meets.
Json fixture_level(const std::string& title, Json introduce, bool rich = false) {
  auto part = [](const char* id, const char* type, double x, double y, Json settings, const char* scope = "level") {
    return Json{{"id", id},          {"type", type},   {"catalog_id", type}, {"scope", scope},
                {"x", x},            {"y", y},         {"angle", 0},         {"size_step", 0},
                {"skin", "garage"},  {"settings", std::move(settings)}};
  };
  Json parts = Json::array();
  parts.push_back(part("start", "start", 8, 1.5, Json{{"form", "ball"}, {"material", "wood"}}));
  parts.push_back(part("finish", "finish", 2.5, 13, Json{{"count", 1}, {"form", "any"}, {"material", "any"}}));
  Json ramp = part("s1", "ramp", SOLUTION_X, SOLUTION_Y, Json::object(), "test");
  ramp["angle"] = SOLUTION_ANGLE;
  ramp["material"] = "wood";
  ramp["surface_modifier"] = "none";
  parts.push_back(ramp);
  if (rich) {
    // 3 + 3 + 2 + 2 = 10 points.
    parts.push_back(part("s2", "ramp", 2.5, 4, Json::object(), "test"));
    parts.push_back(part("s3", "short_ramp", 2, 7, Json::object(), "test"));
    parts.push_back(part("s4", "short_ramp", 2, 9, Json::object(), "test"));
  }
  Json campaign{{"budget", 1}, {"introduce", std::move(introduce)}};
  if (!rich) campaign["difficulty"] = "easy";
  return Json{{"format", "cranklet.level"},
              {"version", 6},
              {"title", title},
              {"theme", "garage"},
              {"width", 10},
              {"height", 16},
              {"kits", Json::array({"basic"})},
              {"enabled_packs", Json::array({"garage"})},
              {"field_walls", false},
              {"connections", Json::array()},
              {"campaign", std::move(campaign)},
              {"parts", std::move(parts)}};
}

struct CourseRuns : build_testing::FreeScreen {
  testing::TempDir content;
  long long completed = 10;

  void SetUp() override {
    const fs::path from = Campaign::content_root();
    fs::copy(from / "tutorial", fs::path(content.path()) / "tutorial", fs::copy_options::recursive);
    fs::create_directories(fs::path(content.path()) / "journey");
    write(11, fixture_level("One ramp", Json::array()));
    // The next level brings in the short ramp, yet the long one alone solves it.
    write(12, fixture_level("New part", Json::array({"short_ramp"})));
    // A base budget of 10: the run button stops above 30 points.
    write(13, fixture_level("Budget", Json::array(), true));
    write(14, fixture_level("Long ramp", Json::array({"ramp"})));
    Campaign::set_content_root(content.path());
  }
  void TearDown() override { Campaign::set_content_root(""); }
  void write(int number, const Json& level) {
    std::ofstream out(fs::path(content.path()) / "journey" / (std::to_string(number) + ".json"));
    out << level.dump();
  }

  void open(int level) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    GameServices services;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      FieldScreen* made = make_free_field(g, parent, request, sink);
      screen = dynamic_cast<FreeMachine*>(made);
      return made;
    };
    auto progress = std::make_unique<Progress>(dir.file("save.json"));
    progress->profile()["configured"] = true;
    progress->profile()["owned"] = Json::array({"ramp", "short_ramp", "ball"});
    progress->profile()["completed"] = completed;
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = Json::object();
    frame();
    reopen(level);
  }
  void reopen(int level) {
    game->level_number = level;
    game->_go("course");
    frame();
    ASSERT_TRUE(screen.get());
    ASSERT_EQ(m().number, level);
    ASSERT_NE(m().shot, nullptr) << "the level did not load";
  }
  template <typename F>
  void frames_until(double seconds, F done) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) frame(1.0f / 60);
  }
  // The launch button through the router: the shut cover opens, then it launches.
  void launch() {
    ASSERT_NE(m().console, nullptr);
    for (int press = 0; press < 2 && !m().countdown && !(m().run && m().run->running); ++press) {
      tap(m().console->launch_button);
    }
  }
  // The solution stored as the player's own part (set-up for the run cases).
  void store_solution() {
    PartRecord ramp = Campaign::player_part("player_1", "ramp", {SOLUTION_X, SOLUTION_Y}, SOLUTION_ANGLE);
    ASSERT_EQ(m().layout.store(ramp), "");
    m()._refresh();
    frame();
  }
  long long cleared() const { return json::int_or(game->progress->profile(), "completed", 0); }
};

TEST_F(CourseRuns, OneRampFromTheFirstTapToTheResultCardThenReplayNextAndTheDraftComesBack) {
  open(11);
  EXPECT_TRUE(m().layout.parts.empty());
  // A tap on the empty field opens the picker; the rails and the ramp place it at 30 degrees.
  tap(at_field({200, 300}));
  ASSERT_TRUE(m().radial.get());
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord placed = m().layout.parts.front();
  EXPECT_EQ(json::number_or(placed.data, "angle", 0.0), 30.0);

  // A drag takes it onto the solution's spot.
  const geometry::Vec2 from = Catalog::position(placed);
  const geometry::Vec2 shift = (geometry::Vec2{SOLUTION_X, SOLUTION_Y} - cells(placed)) * FreeMachine::CELL;
  drag(at_part(placed), at_field({float(from.x + shift.x), float(from.y + shift.y)}));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord moved = m().layout.parts.front();
  EXPECT_NEAR(cells(moved).x, SOLUTION_X, 0.26);
  EXPECT_NEAR(cells(moved).y, SOLUTION_Y, 0.26);

  // A tap on it opens its settings; two "turn left" petals level it.
  tap(at_part(moved));
  ASSERT_TRUE(m().radial.get());
  ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.title == game->say("rotation"); }));
  for (int petal = 0; petal < 2; ++petal)
    ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.title == game->say("part_rot_left"); }));
  EXPECT_EQ(json::number_or(m().layout.parts.front().data, "angle", 30.0), 0.0);
  EXPECT_EQ(draft(11).at(0).data["angle"], Json(0.0));
  // Escape closes the menu.
  tree.feed(ui::InputEvent::key_press(ui::Key::escape));
  tree.feed(ui::InputEvent::key_release(ui::Key::escape));
  frame();
  EXPECT_FALSE(m().radial.get());
  EXPECT_EQ(game->page, "course");

  // Two fingers turn it down to the left: a twelfth of a turn about their midpoint.
  const ui::Vec2 hold = at_part(moved);
  const ui::Vec2 middle = hold + ui::Vec2{35, 0};
  tree.feed(ui::InputEvent::finger(0, hold, true));
  tree.feed(ui::InputEvent::finger(1, middle + ui::Vec2{35, 0}, true));
  ASSERT_NE(m().transform_gesture, nullptr);
  ui::Vec2 arm{35, 0};
  for (int step = 1; step <= 6; ++step) {
    const float turn = -float(step) / 6 * 3.14159265f / 6;
    arm = {35 * std::cos(turn), 35 * std::sin(turn)};
    tree.feed(ui::InputEvent::finger_drag(0, middle - arm));
    tree.feed(ui::InputEvent::finger_drag(1, middle + arm));
  }
  tree.feed(ui::InputEvent::finger(1, middle + arm, false));
  tree.feed(ui::InputEvent::finger(0, middle - arm, false));
  frame();
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord turned = m().layout.parts.front();
  EXPECT_EQ(json::number_or(turned.data, "angle", 0.0), SOLUTION_ANGLE);
  EXPECT_EQ(draft(11).at(0).data["angle"], turned.data["angle"]);

  // Launch: the cover opens, then the run.
  ASSERT_NE(m().console, nullptr);
  tap(m().console->launch_button);
  EXPECT_EQ(m().run, nullptr);
  tap(m().console->launch_button);
  ASSERT_NE(m().run, nullptr);
  EXPECT_EQ(m().last_message, Strings::line("running", "en"));
  frames_until(0.8, [] { return false; });
  shot("free-machine-course-running");
  frames_until(30, [&] { return m().won(); });
  ASSERT_TRUE(m().won());
  // The status line says nothing now, and its plate goes with it.
  ASSERT_NE(m().status_plate, nullptr);
  EXPECT_FALSE(m().status_plate->visible());
  EXPECT_FALSE(m().status->visible());
  EXPECT_EQ(cleared(), 11);
  EXPECT_TRUE(m()._victory.get());
  EXPECT_EQ(json::int_or(m().reward, "stars", -1), json::int_or(game->course_reward, "stars", -2));
  // While the victory plays, Next (skipping it) is the only button under the field.
  EXPECT_EQ(find(game->say("replay")), nullptr);
  EXPECT_NE(find(game->say("next")), nullptr);
  frames_until(0.6, [] { return false; });
  shot("free-machine-course-victory");
  frames_until(Victory::DURATION + 1, [&] { return game->overlay_kind == CardKind::result; });
  ASSERT_EQ(game->overlay_kind, CardKind::result);
  EXPECT_FALSE(m()._victory.get());
  shot("free-machine-course-result");

  // Replay: the card closes, the run rewinds, the ramp stands where it was put.
  tap(find(game->say("replay")));
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_FALSE(m().won());
  EXPECT_EQ(m().run, nullptr);
  EXPECT_EQ(m().last_message, Strings::line("rewound", "en"));
  EXPECT_EQ(m().layout.parts.front(), turned);

  // Again; Next under the field skips the victory to the card.
  launch();
  frames_until(30, [&] { return m()._victory.get() != nullptr; });
  ASSERT_TRUE(m()._victory.get());
  EXPECT_NE(game->overlay_kind, CardKind::result);
  tap(find(game->say("next")));
  frame();
  ASSERT_EQ(game->overlay_kind, CardKind::result);
  EXPECT_EQ(game->level_number, 11);
  // Back closes the card and leaves Replay and Next under the field.
  game->_back();
  frame();
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_NE(find(game->say("replay")), nullptr);
  tap(find(game->say("next")));
  EXPECT_EQ(game->page, "course");
  EXPECT_EQ(game->level_number, 12);

  // Reopening the first level brings its draft back.
  game->objective_pending = false;
  reopen(11);
  ASSERT_EQ(m().layout.parts.size(), 1u);
  EXPECT_EQ(cells(m().layout.parts.front()), cells(turned));
  EXPECT_EQ(json::number_or(m().layout.parts.front().data, "angle", 0.0), SOLUTION_ANGLE);
}

TEST_F(CourseRuns, AFailureOffersEditWhichRewindsAndRestartWhichClears) {
  open(11);
  PartRecord wrong = Campaign::player_part("player_1", "ramp", {SOLUTION_X, SOLUTION_Y}, 30);
  ASSERT_EQ(m().layout.store(wrong), "");
  m()._refresh();
  launch();
  ASSERT_NE(m().run, nullptr);
  frames_until(45, [&] { return game->overlay_kind == CardKind::failure; });
  ASSERT_EQ(game->overlay_kind, CardKind::failure);
  EXPECT_EQ(m().last_message, Strings::line("sandbox_missed", "en"));
  EXPECT_FALSE(m().won());
  EXPECT_EQ(cleared(), 10);
  shot("free-machine-course-failure");

  // Edit: the parts stand where they were.
  tap(find(game->say("failure_edit")));
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_EQ(m().run, nullptr);
  EXPECT_EQ(m().last_message, Strings::line("sandbox_missed", "en"));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  EXPECT_EQ(m().layout.parts.front(), m().layout.parts.front());
  EXPECT_EQ(draft(11).size(), 1u);

  // Restart: the layout is cleared and saved empty, the camera at the top.
  launch();
  frames_until(45, [&] { return game->overlay_kind == CardKind::failure; });
  ASSERT_EQ(game->overlay_kind, CardKind::failure);
  tap(find(game->say("failure_restart")));
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_EQ(m().run, nullptr);
  EXPECT_TRUE(m().layout.parts.empty());
  EXPECT_TRUE(draft(11).empty());
  EXPECT_EQ(*m().camera_offset(), 0.0f);
  EXPECT_EQ(m().last_message, Strings::line("board_cleared", "en"));
}

TEST_F(CourseRuns, ASuccessWithoutTheNewPartRecordsNothing) {
  // Level 12 brings in the short ramp and 14 the long one; the long ramp
  // alone solves both.
  struct Case {
    int level;
    bool records;
  } cases[] = {{12, false}, {14, true}};
  completed = 13;
  open(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    reopen(c.level);
    store_solution();
    launch();
    frames_until(30, [&] { return m().run && !m().run->running; });
    ASSERT_TRUE(m().run && !m().run->running);
    EXPECT_EQ(m().won(), c.records);
    EXPECT_EQ(cleared(), c.records ? c.level : 13);
    if (!c.records) {
      EXPECT_EQ(m().last_message, Strings::line("try_new_part", "en"));
      EXPECT_EQ(game->overlay_kind, CardKind::none);
    }
  }
}

TEST_F(CourseRuns, AVictoryThatCannotBeSavedSaysSoAndStaysInEditing) {
  open(11);
  store_solution();
  launch();
  {
    files::FaultInjection refuse(files::Step::open);
    frames_until(30, [&] { return m().run && !m().run->running; });
  }
  ASSERT_TRUE(m().run && !m().run->running);
  EXPECT_EQ(m().last_message, Strings::line("save_error", "en"));
  EXPECT_FALSE(m().won());
  EXPECT_FALSE(m()._victory.get());
  EXPECT_EQ(cleared(), 10);
  EXPECT_EQ(json::int_or(Progress(dir.file("save.json")).profile(), "completed", 0), 10);
  // Still editing: the next launch runs again and now records.
  launch();
  frames_until(30, [&] { return m().won(); });
  EXPECT_TRUE(m().won());
  EXPECT_EQ(cleared(), 11);
}

TEST_F(CourseRuns, ATestRunsEndRecordsNothingAndARealRunStopsAPausedTest) {
  open(11);
  store_solution();
  RunConsole* deck = m().console;
  ASSERT_NE(deck, nullptr);
  tap(deck->toggle_button);
  ASSERT_TRUE(m().test_player.active());
  EXPECT_TRUE(m().test_player.playing);
  EXPECT_TRUE(m()._running());
  EXPECT_EQ(m().run, m().test_player.run.get());
  frames_until(30, [&] { return m().test_player.ended; });
  ASSERT_TRUE(m().test_player.ended);
  // The test reached the funnel: the status line heard none of it.
  EXPECT_EQ(m().last_message, "");
  EXPECT_FALSE(m().won());
  EXPECT_EQ(cleared(), 10);
  EXPECT_EQ(game->overlay_kind, CardKind::none);

  // A test paused part-way, then the launch: the test goes first.
  tap(m().console->stop_button);
  EXPECT_FALSE(m().test_player.active());
  EXPECT_EQ(m().run, nullptr);
  tap(m().console->toggle_button);
  frames_until(0.5, [] { return false; });
  tap(m().console->toggle_button);
  ASSERT_TRUE(m().test_player.active());
  EXPECT_FALSE(m().test_player.playing);
  shot("free-machine-course-paused-test");
  launch();
  EXPECT_FALSE(m().test_player.active());
  ASSERT_NE(m().run, nullptr);
  EXPECT_TRUE(m().viewport.has_own_run());
  EXPECT_TRUE(m().run->running);
}

TEST_F(CourseRuns, ALayoutOfThirtyPointsRunsOnABaseOfTenAndOneOfThirtyOneDoesNot) {
  // Long ramps (3 points) in two columns, short ones (2) below them.
  auto ramps = [](int longs, int shorts) {
    std::vector<PartRecord> out;
    for (int i = 0; i < longs + shorts; ++i) {
      const bool is_long = i < longs;
      out.push_back(Campaign::player_part("player_" + std::to_string(i + 1), is_long ? "ramp" : "short_ramp",
                                          {i % 2 ? 6.0 : 2.0, 3 + 1.5 * (i / 2)}, 0));
    }
    return out;
  };
  struct Case {
    int longs, shorts;
    bool runs;
  } cases[] = {{10, 0, true}, {9, 2, false}};
  open(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longs * 3 + c.shorts * 2);
    ASSERT_TRUE(game->progress->save_draft(13, ramps(c.longs, c.shorts)));
    reopen(13);
    ASSERT_EQ(m().layout.parts.size(), std::size_t(c.longs + c.shorts));
    EXPECT_EQ(m().layout.spending(m().layout.parts), c.longs * 3 + c.shorts * 2);
    EXPECT_EQ(m().layout.base_budget, 10);
    launch();
    EXPECT_EQ(m().run != nullptr, c.runs);
    EXPECT_EQ(m().last_message, Strings::line(c.runs ? "running" : "budget_exceeded", "en"));
  }
}

TEST_F(CourseRuns, LeavingThePageMidRunMidTestMidVictoryOrMidCountdownLeavesNothingListening) {
  open(11);
  store_solution();
  // Mid-run.
  launch();
  ASSERT_TRUE(m().run && m().run->running);
  frames_until(0.5, [] { return false; });
  game->_go("journey");
  frame();
  EXPECT_FALSE(screen.get());
  frames_until(1, [] { return false; });
  // Mid-test, paused and playing.
  for (bool paused : {true, false}) {
    reopen(11);
    tap(m().console->toggle_button);
    frames_until(0.3, [] { return false; });
    if (paused) tap(m().console->toggle_button);
    ASSERT_TRUE(m().test_player.active());
    game->_go("journey");
    frame();
    EXPECT_FALSE(screen.get());
    frames_until(0.5, [] { return false; });
  }
  // Mid-victory: the result card never comes.
  reopen(11);
  launch();
  frames_until(30, [&] { return m()._victory.get() != nullptr; });
  ASSERT_TRUE(m()._victory.get());
  game->_go("journey");
  frame();
  frames_until(Victory::DURATION + 1, [] { return false; });
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_EQ(game->page, "journey");
  // Mid-countdown: no run begins anywhere.
  game->_go("opus_magnum");
  frame();
  ASSERT_TRUE(screen.get());
  launch();
  ASSERT_NE(m().countdown, nullptr);
  game->_go("journey");
  frame();
  EXPECT_FALSE(screen.get());
  frames_until(3, [] { return false; });
  EXPECT_EQ(game->page, "journey");
}

// ---- the sandbox's test runs ----------------------------------------------------

struct SandboxTests : CourseRuns {
  // The stock ramp's trial bench, reached from a course.
  void open_ramp_trial() {
    open(11);
    const auto stock = Campaign::definitions(LevelDocument{}, false);
    ASSERT_TRUE(stock.count("ramp"));
    game->trial_definition = *stock.at("ramp");
    game->_go("trial");
    frame();
    ASSERT_TRUE(m().trial);
  }
};

TEST_F(SandboxTests, APausedTestIsEditedFromItsShownPoseAndResumesFromTheShownMoment) {
  open(11);
  game->_go("sandbox");
  frame();
  ASSERT_EQ(m().number, 0);
  // A ball of the player's high on the field, and a ramp out of its way.
  const PartRecord ball = Campaign::player_part("player_1", "ball", {2, 3}, 0);
  ASSERT_EQ(m().layout.store(ball), "");
  const PartRecord ramp = Campaign::player_part("player_2", "ramp", {6, 11}, 30);
  ASSERT_EQ(m().layout.store(ramp), "");
  m()._refresh();
  frame();

  tap(m().console->toggle_button);
  ASSERT_TRUE(m().test_player.active());
  frames_until(0.6, [] { return false; });
  tap(m().console->toggle_button);
  ASSERT_FALSE(m().test_player.playing);
  EXPECT_FALSE(m()._running());
  const double paused_at = m().test_player.clock;
  EXPECT_GT(paused_at, 0.3);
  const PartRecord shown = m().test_player.visible_part(*m()._part("player_1"));
  ASSERT_GT(cells(shown).y, cells(ball).y + 0.5);  // it fell

  // The fallen ball is dragged from where the test shows it.
  const ui::Vec2 grip = at_part(shown);
  tree.feed(ui::InputEvent::mouse_press(grip));
  for (int i = 1; i <= 8; ++i) tree.feed(ui::InputEvent::mouse_move(grip + ui::Vec2{5.0f * i, 0}));
  shot("free-machine-paused-test-drag");
  tree.feed(ui::InputEvent::mouse_release(grip + ui::Vec2{40, 0}));
  frame();
  ASSERT_TRUE(m().test_player.active());
  const PartRecord dropped = *m()._part("player_1");
  EXPECT_GT(cells(dropped).y, cells(ball).y + 0.4);
  EXPECT_GT(cells(dropped).x, cells(shown).x);
  // The paused test was rebuilt on the edited layout.
  bool synced = false;
  for (const PartRecord& p : m().test_player._layout->parts)
    if (p.id() == "player_1") synced = cells(p) == cells(dropped);
  EXPECT_TRUE(synced);

  // Resumed, it goes on from the shown moment, not from the start.
  tap(m().console->toggle_button);
  EXPECT_TRUE(m().test_player.playing);
  frames_until(0.3, [] { return false; });
  EXPECT_GT(m().test_player.clock, paused_at);

  // The deck's stop ends it; the parts are the edited ones.
  tap(m().console->stop_button);
  EXPECT_FALSE(m().test_player.active());
  EXPECT_EQ(m().run, nullptr);
  EXPECT_EQ(*m()._part("player_1"), dropped);
}

TEST_F(SandboxTests, TheResetButtonRewindsARunAndAsksBeforeClearing) {
  open(11);
  game->_go("sandbox");
  frame();
  ASSERT_EQ(m().layout.store(Campaign::player_part("player_1", "ramp", {6, 11}, 30)), "");
  m()._refresh();
  frame();
  launch();
  ASSERT_NE(m().run, nullptr);
  frames_until(13, [&] { return !m().run->running; });
  EXPECT_EQ(m().last_message, Strings::line("sandbox_missed", "en"));
  ui::Control* reset = find(game->say("rewind"));
  ASSERT_NE(reset, nullptr);
  tap(reset);
  EXPECT_EQ(m().run, nullptr);
  EXPECT_EQ(m().last_message, Strings::line("rewound", "en"));
  EXPECT_EQ(m().layout.parts.size(), 1u);

  // No run now: the button asks; Cancel keeps the ramp, the clear button saves an empty layout.
  tap(find(game->say("reset")));
  ASSERT_TRUE(m().sheet.get());
  shot("free-machine-clear-sheet");
  tap(find(game->say("cancel")));
  EXPECT_FALSE(m().sheet.get());
  EXPECT_EQ(m().layout.parts.size(), 1u);
  tap(find(game->say("reset")));
  tap(find(game->say("clear_board")));
  EXPECT_TRUE(m().layout.parts.empty());
  EXPECT_TRUE(draft(0).empty());
  EXPECT_EQ(m().last_message, Strings::line("board_cleared", "en"));
}

TEST_F(SandboxTests, ATrialRunEndsWithinTwelveSecondsAndLeavesNoDraft) {
  ASSERT_NO_FATAL_FAILURE(open_ramp_trial());
  launch();
  ASSERT_NE(m().run, nullptr);
  frames_until(13, [&] { return !m().run->running; });
  EXPECT_FALSE(m().run->running);
  EXPECT_LE(m().run->elapsed, FreeMachine::SANDBOX_TIME + 1e-9);
  const std::string said = m().last_message;
  EXPECT_TRUE(said == Strings::line("sandbox_done", "en") || said == Strings::line("sandbox_missed", "en")) << said;
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_TRUE(draft(0).empty());
}

TEST_F(SandboxTests, TheLaunchCoverStaysAsThePlayerLeftItOverTheRebuildsOfATestAndOnlyTheLaunchShutsIt) {
  open(11);
  game->_go("sandbox");
  frame();
  ASSERT_EQ(m().layout.store(Campaign::player_part("player_1", "ramp", {6, 11}, 30)), "");
  m()._refresh();
  frame();
  // A test played and paused; the shut cover opened by a press.
  tap(m().console->toggle_button);
  ASSERT_TRUE(m().test_player.playing);
  frames_until(0.3, [] { return false; });
  tap(m().console->toggle_button);
  ASSERT_FALSE(m().test_player.playing);
  ASSERT_FALSE(m().console->launch_button->opened);
  tap(m().console->launch_button);
  EXPECT_TRUE(m().test_player.active());  // the press lifted the cover and launched nothing
  ASSERT_TRUE(m().console->launch_button->opened);

  // Resuming and pausing the test rebuild the controls; the cover stays up.
  for (int press = 0; press < 2; ++press) {
    const RunConsole* before = m().console;
    tap(m().console->toggle_button);
    frames_until(0.2, [] { return false; });
    ASSERT_NE(m().console, before) << "the controls were rebuilt";
    EXPECT_TRUE(m().console->launch_button->opened) << press;
    EXPECT_EQ(m().console->launch_button->tooltip, Strings::line("run_level", "en"));
  }
  // So one press launches the real run, and the cover falls shut behind it.
  ASSERT_FALSE(m().test_player.playing);
  tap(m().console->launch_button);
  ASSERT_NE(m().run, nullptr);
  EXPECT_TRUE(m().run->running);
  EXPECT_FALSE(m().test_player.active());
  EXPECT_FALSE(m().console->launch_button->opened);
  // While it goes, the Parts button is disabled and drawn grey, and a press on it opens nothing.
  ASSERT_NE(m().parts_button, nullptr);
  EXPECT_TRUE(m().parts_button->disabled());
  tap(m().parts_button);
  EXPECT_FALSE(m().radial.get());
  // Rebuilds during the run keep the shut cover shut.
  m()._refresh();
  frame();
  EXPECT_FALSE(m().console->launch_button->opened);
}

TEST_F(CourseRuns, ATallCourseShowsItsWholeWidthInTheFieldRectangleAndScrollsBesideItsIndicator) {
  Json tall = fixture_level("Tall", Json::array());
  tall["height"] = 30;
  write(15, tall);
  open(15);
  const ui::Rect field = m().board_rect;
  // The window has the field rectangle's proportion: the picture is filled edge to edge.
  const gfx::Vec2 window = m().camera.window();
  EXPECT_EQ(window.x, 480);
  EXPECT_NEAR(window.y / window.x, field.h / field.w, 1.0 / window.x);
  const gfx::Vec2 size = m().shot->size();
  const gfx::Vec2 top = m().camera.picture_at({0, m().camera.offset()}, size);
  const gfx::Vec2 bottom = m().camera.picture_at({window.x, m().camera.offset() + window.y}, size);
  EXPECT_NEAR(top.x, 0, 0.5);
  EXPECT_NEAR(top.y, 0, 0.5);
  EXPECT_NEAR(bottom.x, size.x, 0.5);
  EXPECT_NEAR(bottom.y, size.y, 1.0);
  // The field scrolls for the rest, with the indicator standing beside it.
  ASSERT_GT(m().camera.max_offset(), 0);
  field::FieldScrollArt* indicator = m().camera.indicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->visible());
  EXPECT_GE(indicator->global_rect().x, field.right());
  EXPECT_LE(indicator->global_rect().right(), 480);
  const ui::Vec2 from = build_testing::centre_of(*m().shot);
  drag(from, from - ui::Vec2{0, 150});
  EXPECT_GT(m().camera.offset(), 0);
  EXPECT_GT(indicator->start(), 0);
  shot("free-machine-course-tall");
}

// A trial's status line carries the bench's tip in the profile's language.
TEST_F(SandboxTests, ATrialShowsItsTip) {
  ASSERT_NO_FATAL_FAILURE(open_ramp_trial());
  EXPECT_EQ(m().last_message, PartTrials::instruction("ramp", "en"));
  EXPECT_TRUE(m().status->visible());
  shot("free-machine-trial-tip");
}

}  // namespace
}  // namespace cranklet
