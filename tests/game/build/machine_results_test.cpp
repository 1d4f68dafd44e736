// What a lesson run ends in and the refusals on the way: a cargo that
// arrives without the player's part (the hint, no card), a physical failure
// with Start over and with Edit, reset that first only rewinds, a pass whose
// save fails, a launch and a tuning step over the budget, the outline's
// reach of 1.2 cells, the second placement of lessons 5 and 10 and the
// Parts button's choose-only picker.
#include <fstream>
#include <set>

#include "machine_fixture.hpp"
#include "model/economy.hpp"
#include "platform/text.hpp"

namespace cranklet::build_testing {
namespace {

// Adds a swappable lesson 1 to the fixture. An edited copy of the level is written into `content`,
// and Campaign is pointed at that folder before the lesson is opened. The content root is static
// and outlives the test, so `own_content` remembers that it was changed and the destructor sets it
// back.
struct Results : LessonFixture {
  testing::TempDir content;
  bool own_content = false;
  ~Results() override {
    if (own_content) Campaign::set_content_root("");
  }
  // Lesson 1 with its fixed parts changed by `edit`, read from a folder of
  // its own.
  template <typename F>
  void custom_lesson_one(F edit) {
    custom_lesson_one_level([&](Json& level) { edit(level["parts"]); });
  }
  template <typename F>
  void custom_lesson_one_level(F edit) {
    std::ifstream in(Campaign::level_path(1));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json level = Json::parse(text);
    edit(level);
    std::filesystem::create_directories(content.file("tutorial"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the root is switched and the level can be read from there.
    std::ofstream(content.file("tutorial/01.json")) << level.dump();
    Campaign::set_content_root(content.path());
    own_content = true;
  }
  // Returns a reference into the array, so an assignment to the result edits the level itself. An
  // unknown id marks the test as failed but still returns the first part, so `parts` must not be
  // empty.
  static Json& part(Json& parts, std::string_view id) {
    for (Json& p : parts)
      if (json::string_or(p, "id", "") == id) return p;
    ADD_FAILURE() << "no part " << id;
    return parts[0];
  }
  // The cargo falls from a start box straight into the funnel beside the
  // lesson's ramp, which it never touches.
  void cargo_passes_the_ramp() {
    custom_lesson_one([](Json& parts) {
      part(parts, "start")["x"] = 8.2;
      part(parts, "finish")["x"] = 8.2;
      // The parts that stay are copied into a new array, which replaces the old one only after the
      // loop, because the loop is still walking `parts`. Start and finish already share x = 8.2,
      // so the fall is straight once "catch" and "shaper" are gone.
      Json kept = Json::array();
      for (Json& p : parts)
        if (json::string_or(p, "id", "") != "catch" && json::string_or(p, "id", "") != "shaper") kept.push_back(p);
      parts = kept;
    });
  }
  // The funnel stands where no cargo can reach it.
  void funnel_out_of_reach() {
    custom_lesson_one([](Json& parts) {
      part(parts, "finish")["x"] = 8.4;
      part(parts, "finish")["y"] = 2.5;
    });
  }
};

TEST_F(Results, ACargoThatArrivesWithoutThePlayersPartGivesTheHintAndNoCard) {
  cargo_passes_the_ramp();
  open_lesson(1);
  place_due();
  launch();
  EXPECT_EQ(m().phase(), "running");
  until_resolved();
  EXPECT_FALSE(state().won);
  EXPECT_EQ(state().step, "hint");
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_EQ(m().phase(), "run");
  // open_lesson(1) itself set this to 1 − 1 = 0, so 0 here means the run recorded no pass.
  EXPECT_EQ(json::int_or(game->progress->profile(), "completed", 0), 0);

  // Reset with the finished run on the field only rewinds; the second clears.
  tap(m().tray.reset->global_rect().center());
  EXPECT_EQ(m().note, game->say("rewound"));
  // The first reset drops the run but leaves the part and needs a second press to clear. A single
  // reset after a finished run must not cost the player the build.
  EXPECT_EQ(m().run, nullptr);
  EXPECT_EQ(state().parts.size(), 1u);
  tap(m().tray.reset->global_rect().center());
  EXPECT_TRUE(state().parts.empty());
  EXPECT_EQ(state().step, "intro");
  EXPECT_EQ(m().note, "");
  EXPECT_EQ(m().phase(), "choose");
}

TEST_F(Results, APhysicalFailureShowsTheCardWhoseStartOverClearsAndWhoseEditKeepsTheBuild) {
  funnel_out_of_reach();
  for (const bool start_over : {true, false}) {
    SCOPED_TRACE(start_over);
    // The second round needs a fresh game: queue_free only queues the old one, the frame lets the
    // tree finish with it, and the null pointer makes open_lesson call start_game again. The
    // edited level stays in force for both rounds.
    if (game) {
      game->queue_free();
      game = nullptr;
      screen = nullptr;
      frame();
    }
    open_lesson(1);
    place_due();
    launch();
    until_resolved();
    ASSERT_EQ(game->overlay_kind, CardKind::failure);
    EXPECT_FALSE(state().won);
    if (start_over) {
      shot("lesson-failure-card");
      ASSERT_TRUE(tap_named(game->say("failure_restart")));
      EXPECT_TRUE(state().parts.empty());
      EXPECT_EQ(state().step, "intro");
      EXPECT_EQ(m().phase(), "choose");
      EXPECT_FLOAT_EQ(m().camera.offset(), 0);
    } else {
      ASSERT_TRUE(tap_named(game->say("failure_edit")));
      EXPECT_EQ(state().parts.size(), 1u);
      EXPECT_EQ(m().phase(), "run");
    }
    EXPECT_EQ(game->overlay_kind, CardKind::none);
    EXPECT_EQ(m().run, nullptr);
  }
}

// The hand on the guide panel's own button, if the panel has one.
field::GuideFocus* guide_hand(MachineScreen& screen) {
  // Looks only at the panel's direct children and gives null when the panel or the hand is absent,
  // hence the ASSERT before each use. Callers ask again after every wait and do not keep the
  // pointer, since the panel may have changed by then.
  ui::Control* panel = screen.guide.get();
  if (!panel) return nullptr;
  for (std::size_t i = 0; i < panel->child_count(); ++i)
    if (auto* hand = dynamic_cast<field::GuideFocus*>(panel->child(i))) return hand;
  return nullptr;
}

TEST_F(Results, NoPointerShowsUnderTheFailureCardOrTheResultCardAndItComesBackWithThePage) {
  funnel_out_of_reach();
  open_lesson(1);
  place_due();
  launch();
  until_resolved();
  ASSERT_EQ(game->overlay_kind, CardKind::failure);
  wait(0.3);
  EXPECT_FALSE(aimed()) << "the launch button under the card is not the next thing to touch";
  shot("lesson-failure-card-no-pointer");
  ASSERT_TRUE(tap_named(game->say("failure_edit")));
  EXPECT_EQ(m().phase(), "run");
  ASSERT_TRUE(aimed());
  EXPECT_TRUE(m().tray.run->global_rect().contains(*aimed()));

  // A pass: the guide's Next keeps its hand until the result card covers it,
  // and gets it back once Back has put the card away.
  game->queue_free();
  game = nullptr;
  screen = nullptr;
  frame();
  // The second half needs a lesson that can be won, so the root is put back before the lesson is
  // opened. Clearing `own_content` tells the destructor that nothing is left to undo.
  Campaign::set_content_root("");
  own_content = false;
  open_lesson(1);
  place_due();
  launch();
  until_resolved();
  ASSERT_TRUE(state().won);
  ASSERT_TRUE(guide_hand(m()));
  EXPECT_TRUE(guide_hand(m())->visible()) << "during the victory the guide's Next is pointed at";
  ASSERT_TRUE(result_card_shown());
  wait(0.2);
  EXPECT_FALSE(aimed());
  ASSERT_TRUE(guide_hand(m()));
  EXPECT_FALSE(guide_hand(m())->visible());
  shot("lesson-result-card-no-pointer");
  // Escape plays the part of Back here and goes through the tree's input like any other key, press
  // and release both.
  tree.feed(ui::InputEvent::key_press(ui::Key::escape));
  tree.feed(ui::InputEvent::key_release(ui::Key::escape));
  wait(0.2);
  ASSERT_EQ(game->overlay_kind, CardKind::none);
  ASSERT_TRUE(screen.get());
  ASSERT_TRUE(guide_hand(m()));
  EXPECT_TRUE(guide_hand(m())->visible());
}

TEST_F(Results, APassWhoseSaveFailsStaysUnwonAndChangesNothing) {
  open_lesson(1);
  place_due();
  // Both are copies taken after the part is placed and before the launch, so the comparisons below
  // show that the failed save left neither the lesson nor the profile half changed.
  const LessonState before = state();
  const Json profile = game->progress->profile();
  // The hook answers true whichever commit step it is asked about, so the save is cut short and
  // the pass cannot be committed.
  store->stop_after = [](Progress::CommitStep) { return true; };
  launch();
  until_resolved();
  EXPECT_FALSE(state().won);
  EXPECT_EQ(state().step, before.step);
  EXPECT_EQ(state().parts, before.parts);
  EXPECT_EQ(game->progress->profile(), profile);
  EXPECT_EQ(game->overlay_kind, CardKind::message);
  EXPECT_TRUE(find(game->say("save_error")) || game->overlay.get());
  EXPECT_EQ(m().phase(), "run");
  // A second Progress reads the file anew, so this checks the disk and not the memory of the
  // running game.
  EXPECT_EQ(json::int_or(Progress(dir.file("save.json")).profile(), "completed", 0), 0);

  // The disk back, the same build passes.
  store->stop_after = nullptr;
  // The message card is put away first, because launch() taps the tray through the router just as
  // a player would.
  game->_close_overlay();
  frame();
  launch();
  until_resolved();
  EXPECT_TRUE(state().won);
  EXPECT_EQ(json::int_or(Progress(dir.file("save.json")).profile(), "completed", 0), 1);
  ASSERT_TRUE(result_card_shown());
  // Replay: the build stays and the lesson is to be launched again.
  ASSERT_TRUE(tap_named(game->say("replay")));
  EXPECT_FALSE(state().won);
  EXPECT_EQ(m().phase(), "run");
  EXPECT_EQ(state().parts.size(), 1u);
}

TEST_F(Results, NothingLaunchesOverTheBudgetAndATuningStepOverItIsRefused) {
  open_lesson(1);
  place_due();
  ASSERT_EQ(m().phase(), "run");
  // One below what the build already costs, the nearest limit that must refuse it. launch() lifts
  // the cover with its first tap, so the refusal answers the second.
  m().budget_limit = m().spending() - 1;
  launch();
  EXPECT_EQ(m().note, game->say("budget_exceeded"));
  EXPECT_EQ(m().run, nullptr) << "no run starts over the budget";
  EXPECT_EQ(m().phase(), "run");

  // A new game gives lesson 4 a screen whose limit has not been lowered yet.
  game->queue_free();
  game = nullptr;
  frame();
  open_lesson(4);
  place_due();
  ASSERT_EQ(m().phase(), "power_up");
  // Held by value, so it still shows the old setting if the part's record is changed or replaced
  // by the edit.
  const Json power = *m().tuned_part()->setting("power");
  // Even an edit that does not raise the spending must fit here.
  m().budget_limit = m().spending() - 1;
  // The first tap opens the tune menu on the part, the second opens its petal's page, and only the
  // "+" there tries the edit.
  tap(*aimed());
  ASSERT_TRUE(m().radial.get());
  tap(*aimed());
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "+"; }));
  EXPECT_EQ(m().note, game->say("budget_exceeded"));
  EXPECT_EQ(*m().tuned_part()->setting("power"), power);
  EXPECT_EQ(m().phase(), "power_up");
  EXPECT_TRUE(m().tray.run->disabled()) << "no launch while the goal is unmet";
}

TEST_F(Results, ATapCountsOnTheOutlineUpToOnePointTwoCells) {
  struct Case {
    bool choose;
    double distance;
    bool taken;
  };
  // Each phase is tried on both sides of the limit: 1.2 cells still counts, 1.21 does not.
  for (const Case c : {Case{true, 1.2, true}, Case{true, 1.21, false}, Case{false, 1.2, true},
                       Case{false, 1.21, false}}) {
    SCOPED_TRACE(::testing::Message() << (c.choose ? "choose " : "place ") << c.distance);
    if (game) {
      game->queue_free();
      game = nullptr;
      frame();
    }
    open_lesson(1);
    const LessonPlacement due = *m().due();
    if (!c.choose) {
      // The Parts button picks the tool only: the phase moves to "place".
      tap(m().tray.parts->global_rect().center());
      ASSERT_TRUE(m().radial.get());
      ASSERT_TRUE(tap_choice([](const RadialChoice& r) { return !r.category.empty(); }));
      ASSERT_TRUE(tap_choice([&](const RadialChoice& r) { return r.id == due.part; }));
      EXPECT_FALSE(m().radial.get());
      ASSERT_EQ(m().phase(), "place");
    }
    // Only y is shifted, so the distance from the outline is exactly `c.distance`.
    tap(at_cells(due.at + geometry::Vec2{0, c.distance}));
    if (!c.taken) {
      EXPECT_EQ(m().note, game->say("near_outline"));
      EXPECT_FALSE(m().radial.get());
      EXPECT_TRUE(state().parts.empty());
      continue;
    }
    // In "place" the tool is already chosen and the tap itself puts the part down, so only
    // "choose" goes through the picker.
    if (c.choose) {
      ASSERT_TRUE(m().radial.get()) << "the picker opens at once";
      ASSERT_TRUE(tap_choice([](const RadialChoice& r) { return !r.category.empty(); }));
      ASSERT_TRUE(tap_choice([&](const RadialChoice& r) { return r.id == due.part; }));
    }
    // Placed on the outline's own spot and angle, wherever the tap was.
    ASSERT_EQ(state().parts.size(), 1u);
    // The tap was 1.2 cells away in y, so an equal y proves that the part snapped to the outline.
    EXPECT_DOUBLE_EQ(json::number_or(state().parts[0].data, "y", 0), due.at.y);
    EXPECT_DOUBLE_EQ(json::number_or(state().parts[0].data, "angle", 0), due.angle);
    EXPECT_EQ(state().step, "placed");
  }
}

TEST_F(Results, LessonsFiveAndTenLeadToTheirSecondPlacement) {
  for (const int n : {5, 10}) {
    SCOPED_TRACE(n);
    if (game) {
      game->queue_free();
      game = nullptr;
      frame();
    }
    open_lesson(n);
    place_due();
    EXPECT_EQ(m().phase(), "choose");
    // due() now answers with the second placement, which is why the same place_due() can serve
    // both parts.
    const LessonPlacement second = *m().due();
    EXPECT_EQ(second.part, Campaign::lesson(n).second->part);
    ASSERT_TRUE(m().board.placement_hint);
    EXPECT_DOUBLE_EQ(json::number_or(m().board.placement_hint->data, "x", 0), second.at.x);
    EXPECT_EQ(m().board.placement_hint->id(), "outline");
    ASSERT_TRUE(m().pointer->aimed());
    const geometry::Vec2 aimed_cells = field_at(*aimed()) / MachineScreen::CELL;
    // The pointer may aim up to one cell off the outline's spot, which is still within the 1.2
    // cells where a tap counts. The 1e-6 absorbs rounding on the way through the camera.
    EXPECT_LE((aimed_cells - second.at).length(), 1.0 + 1e-6) << "the pointer moved to the second outline";
    place_due();
    EXPECT_EQ(state().parts.size(), 2u);
    EXPECT_EQ(state().parts[1].id(), "player_part_2");
    EXPECT_EQ(m().phase(), "run");
    EXPECT_FALSE(m().board.placement_hint);
  }
}

TEST_F(Results, TheBuildFromThePlanTakesTheLessonsIdsAndClearsIt) {
  // Has to be set before the first open_lesson, because start_game reads it for the services and
  // for the developer profiles.
  developer = true;
  for (const int n : {1, 5, 10}) {
    SCOPED_TRACE(n);
    if (game) {
      game->queue_free();
      game = nullptr;
      frame();
    }
    open_lesson(n);
    ASSERT_TRUE(tap_named(game->say("build_reference")));
    EXPECT_EQ(m().note, game->say("reference_ready"));
    EXPECT_EQ(state().step, "placed");
    ASSERT_EQ(m().phase(), "run");
    EXPECT_EQ(state().parts.front().id(), "player_part");
    launch();
    until_resolved();
    EXPECT_TRUE(state().won) << "the author's plan clears the lesson";
  }
}

TEST_F(Results, ATurnTenDegreesFromTheGoalIsOneStepOfTen) {
  open_lesson(2);
  place_due();
  // The angle is changed on a copy and stored through the screen, then refreshed, so that phase,
  // cue and menu follow the new value. A usual turn is 15°, which from −20 would overshoot to −35;
  // a step of 10 lands on −30.
  PartRecord turned = *m().tuned_part();
  turned.data["angle"] = -20;
  ASSERT_TRUE(m()._store_part(turned));
  m().refresh();
  frame();
  // The practice cue points at the console; the part takes a tap all the same.
  const PartRecord* part = m().tuned_part();
  // The pointer is busy with the console, so aimed() is no help and the point is worked out from
  // the part. _target_rect is given the position in cells and answers in the screen's own
  // coordinates, hence to_global.
  const auto on_part = m()._target_rect(Catalog::position(*part) / MachineScreen::CELL, part->id());
  ASSERT_TRUE(on_part);
  tap(m().to_global(on_part->center()));
  ASSERT_TRUE(m().radial.get());
  tap(*aimed());  // its one petal
  ASSERT_TRUE(m().radial.get());
  ASSERT_FALSE(m().radial->is_root());
  tap(*aimed());  // the one enabled turn
  EXPECT_DOUBLE_EQ(json::number_or(m().tuned_part()->data, "angle", 0), -30);
  EXPECT_EQ(m().phase(), "run");
  EXPECT_FALSE(m().radial.get()) << "the goal met, the menu stays closed";
}

TEST_F(Results, LessonSixsRunTellsTheGatesChangeAndTheFunnelsCount) {
  open_lesson(6);
  // The condition is tested before each tap, so this stops as soon as "run" is reached, with the
  // launch button still untouched.
  ASSERT_TRUE(follow_pointer([this] { return m().phase() == "run"; }));
  std::set<std::string> notes;
  launch();
  // Steps of 0.02 s instead of the usual 0.1, with the note collected after each one, so that a
  // message soon replaced by another is not missed. The cap is 2000 × 0.02 = 40 s.
  for (int i = 0; i < 2000 && m().run && m().run->running; ++i) {
    tree.tick(0.02f);
    frame();
    notes.insert(m().note);
  }
  EXPECT_TRUE(notes.count(text::fill(game->say("changed_material"), {game->surface_option_name("materials", "stone")})));
  EXPECT_TRUE(notes.count(text::fill(game->say("received"), {"1", "1"})));
  EXPECT_TRUE(state().won);
}

TEST_F(Results, ThePointerScrollsWithItsTargetAndHidesOnceItLeavesTheField) {
  // Lesson 1 on a field twice as tall as the window.
  custom_lesson_one_level([](Json& level) { level["height"] = 32; });
  open_lesson(1);
  // Without room to scroll, the checks below would prove nothing.
  ASSERT_GT(m().camera.max_offset(), 0);
  ASSERT_TRUE(m().pointer->aimed());
  const ui::Rect before = m().pointer->target();
  const ui::Vec2 over_field = m().picture->global_rect().center();
  tree.feed(ui::InputEvent::wheel_steps(over_field, {0, -1}));
  frame();
  ASSERT_GT(m().camera.offset(), 0);
  ASSERT_TRUE(m().pointer->aimed());
  // The offset is in field units and display_scale turns it into screen ones: an offset of 40 at a
  // scale of 0.5 would move the target up by 20.
  EXPECT_NEAR(m().pointer->target().y, before.y - m().camera.offset() * m().camera.display_scale(m().picture->size()),
              0.5);
  EXPECT_FLOAT_EQ(m().pointer->target().x, before.x);
  for (int i = 0; i < 8; ++i) tree.feed(ui::InputEvent::wheel_steps(over_field, {0, -1}));
  frame();
  EXPECT_FALSE(m().pointer->aimed()) << "the outline is scrolled out of the field";
  // Nine steps were made downwards, so twelve back run past the top, and the offset must stop at 0
  // with the target where it began.
  for (int i = 0; i < 12; ++i) tree.feed(ui::InputEvent::wheel_steps(over_field, {0, 1}));
  frame();
  EXPECT_FLOAT_EQ(m().camera.offset(), 0);
  EXPECT_EQ(m().pointer->target(), before);
}

TEST_F(Results, ThePartsButtonOpensNothingWithoutTheDuePart) {
  open_lesson(1);
  // Replaced while the lesson is already open, so what the player owns has to be looked up at the
  // press. start_game had given every campaign part.
  Json owned = Json::array({"gate"});
  game->progress->profile()["owned"] = owned;
  tap(m().tray.parts->global_rect().center());
  EXPECT_FALSE(m().radial.get());
  tap(at_cells(m().due()->at));
  EXPECT_FALSE(m().radial.get()) << "nor does the outline";
  EXPECT_TRUE(state().parts.empty());
}

}  // namespace
}  // namespace cranklet::build_testing
