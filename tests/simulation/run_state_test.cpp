// Run snapshots: restoring into fresh runs, carrying a picture over onto an
// edited layout, parts deleted while paused, dispensed cargo.
#include <gtest/gtest.h>

#include "run_fixture.hpp"
#include "simulation/run_state.hpp"

namespace cranklet::test {
namespace {

// Layout coordinates are in cells and body positions in world units; this converts the first to
// the second.
constexpr double CELL = Catalog::CELL;

// Parts keyed by id, in the form restore takes the earlier layout. Tests pass the layout the
// snapshot was taken from, even when the new run is built from an edited one.
OrderedMap<PartRecord> entries_of(const LevelDocument& doc) {
  OrderedMap<PartRecord> out;
  for (const PartRecord& part : doc.parts) out.set(part.id(), part);
  return out;
}

// A run built from `doc` with `snapshot` written into it, running again.
std::unique_ptr<cranklet::Run> restored(const LevelDocument& doc, const RunSnapshot& snapshot,
                                        const OrderedMap<PartRecord>& previous) {
  auto run = std::make_unique<cranklet::Run>();
  // begin comes first, since it builds the bodies and tables that the snapshot is then written
  // into.
  EXPECT_TRUE(run->begin(doc).ok);
  // The run is held stopped while its state is replaced and set going by hand afterwards, whatever
  // the snapshot says about running.
  run->running = false;
  RunState::restore(*run, snapshot, previous);
  run->running = true;
  return run;
}

// Two comparisons: each level's first copy against its source right after the restore, then the
// two copies against each other after more ticks. The source itself stays at the tick of the
// capture.
TEST(RunState, SameSnapshotGivesBitIdenticalRunsAndReproducesTheSource) {
  const LevelDocument levels[] = {LevelData::demo(), LevelData::relay()};
  for (const LevelDocument& doc : levels) {
    cranklet::Run live;
    ASSERT_TRUE(live.begin(doc).ok);
    for (int i = 0; i < 150; ++i) live.tick();
    const RunSnapshot snapshot = RunState::capture(live);
    const auto previous = entries_of(doc);
    auto a = restored(doc, snapshot, previous);
    auto b = restored(doc, snapshot, previous);
    // At once: every pose, velocity and record of the source.
    EXPECT_EQ(a->state_hash(), live.state_hash());
    EXPECT_EQ(a->score(), live.score());
    // Both copies advance in step, so a difference in the final hash comes from the restore or
    // from ticking that is not repeatable, not from a different number of ticks.
    for (int i = 0; i < 400; ++i) {
      a->tick();
      b->tick();
    }
    EXPECT_EQ(a->state_hash(), b->state_hash());
    EXPECT_EQ(a->running, b->running);
    EXPECT_EQ(a->elapsed, b->elapsed);
  }
}

// Mechanism records (boats, ropes, candles, axes, rest poses) carry over: a
// run restored mid-way ends like the run it was taken from, on the same tick
// and in the same state.
TEST(RunState, RestoredMechanismLevelsEndLikeTheirSource) {
  const struct {
    const char* file;
    // The tick of the snapshot. It must fall before the level's end, because play connects to the
    // resolved signal only afterwards and would miss an earlier ending.
    int at;
  } cases[] = {{"boat_dock.json", 150}, {"rope_candle.json", 30}, {"material_gate.json", 30},
               {"brake_net.json", 30}, {"glass_ramp.json", 30}};
  for (const auto& c : cases) {
    const LevelDocument doc = level_file(c.file);
    cranklet::Run live;
    ASSERT_TRUE(live.begin(doc).ok) << c.file;
    for (int i = 0; i < c.at; ++i) live.tick();
    const RunSnapshot snapshot = RunState::capture(live);
    auto copy = restored(doc, snapshot, entries_of(doc));
    // The source goes on from the same tick the copy starts at, so both tick counts run from the
    // snapshot and can be compared directly.
    const Outcome a = play(live);
    const Outcome b = play(*copy);
    // Needed before the comparisons: two runs that never resolved would both report 3000 ticks and
    // an empty message, and so would pass as equal.
    ASSERT_TRUE(a.resolved) << c.file;
    EXPECT_EQ(b.success, a.success) << c.file;
    EXPECT_EQ(b.message, a.message) << c.file;
    EXPECT_EQ(b.score, a.score) << c.file;
    EXPECT_EQ(b.ticks, a.ticks) << c.file;
  }
}

TEST(RunState, FormChangedByAGateComesBackWithItsCollider) {
  const LevelDocument doc = validated(layout({place("start", "start", 5, 1.5), place("gate", "gate", 5, 4),
                                              place("finish", "finish", 5, 10)}));
  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  // The gate stands between start and finish in the same column, so the traveller falls through
  // it. The loop stops at the change of form, or after 60 ticks, which the assertion below then
  // reports.
  for (int i = 0; i < 60 && live.form != "cube"; ++i) live.tick();
  ASSERT_EQ(live.form, "cube");
  live.tick();
  auto copy = restored(doc, RunState::capture(live), entries_of(doc));
  EXPECT_EQ(copy->form, "cube");
  // The form is held twice, in the run's own field and in the table by cargo key; a restore has to
  // set both.
  EXPECT_EQ(*copy->forms.find(std::string(cranklet::Run::TRAVELLER)), "cube");
  // The mask depends on the form, so a copy that took only the name "cube" and kept the ball's
  // mask would fail here.
  EXPECT_EQ(copy->world().mask(copy->traveller), live.world().mask(live.traveller));
  EXPECT_EQ(copy->state_hash(), live.state_hash());
  // The two runs share nothing, so it does not matter which of the calls is made first.
  EXPECT_EQ(play(*copy).ticks, play(live).ticks);
}

// A captured body meets nothing. Its form comes back with the restore, but
// not the cube's spiral-stop bit in its mask.
TEST(RunState, CapturedCubeComesBackWithoutLayerOrMask) {
  const LevelDocument doc = validated(layout({place("start", "start", 5, 1.5), place("gate", "gate", 5, 4),
                                              place("finish", "finish", 5, 10)}));
  const std::string traveller(cranklet::Run::TRAVELLER);
  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  // Runs past the gate until the finish has taken the traveller, so the snapshot holds a body that
  // is both a cube and captured.
  for (int i = 0; i < 240 && !live.received.contains(traveller); ++i) live.tick();
  ASSERT_TRUE(live.received.contains(traveller));
  // The test needs the cube: restoring its form is what could put a bit back into a mask that
  // capture had cleared.
  ASSERT_EQ(live.form, "cube");
  ASSERT_EQ(live.world().mask(live.traveller), 0u);
  auto copy = restored(doc, RunState::capture(live), entries_of(doc));
  EXPECT_EQ(copy->form, "cube");
  EXPECT_EQ(copy->world().layer(copy->traveller), 0u);
  EXPECT_EQ(copy->world().mask(copy->traveller), 0u);
  EXPECT_EQ(copy->state_hash(), live.state_hash());
}

TEST(RunState, GateConversionOutlivesAMaterialEditButAnUnconvertedCargoTakesTheEdit) {
  const LevelDocument doc = level_file("material_gate.json");
  LevelDocument edited = doc;
  // The start's material setting is what the traveller is made of until a gate converts it.
  edited.part("start")->data["settings"]["material"] = "rubber";
  const std::string traveller(cranklet::Run::TRAVELLER);

  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  live.tick();
  // Taken after a single tick, before the gate has converted anything; the second snapshot waits
  // for stone.
  const RunSnapshot early = RunState::capture(live);
  for (int i = 0; i < 120 && live.traveller_material != "stone"; ++i) live.tick();
  ASSERT_EQ(live.traveller_material, "stone");
  const RunSnapshot late = RunState::capture(live);

  // Built from the edited layout, with the unedited one passed as the previous. The recorded
  // conversion must win over the new setting.
  auto converted = restored(edited, late, entries_of(doc));
  EXPECT_EQ(converted->traveller_material, "stone");
  EXPECT_EQ(converted->material_gates._cargo.find(traveller)->material, "stone");
  // Compares with the source's stone mass, so a copy that restored the material's name but kept a
  // rubber body would fail.
  EXPECT_NEAR(converted->world().mass(converted->traveller), live.world().mass(live.traveller), 1e-6);

  // The same edit with the early snapshot: no conversion is on record, so the traveller must come
  // back as rubber, both in the run's field and in the gates' own cargo record.
  auto fresh = restored(edited, early, entries_of(doc));
  EXPECT_EQ(fresh->traveller_material, "rubber");
  EXPECT_EQ(fresh->material_gates._cargo.find(traveller)->material, "rubber");
}

TEST(RunState, ElectricCandleBurnsAgainOnlyWhenItWasLit) {
  // Placed right below the start, so the falling traveller presses it and the wire lights the
  // candle.
  PartRecord sw = place("switch", "pressure_switch", 2, 3);
  PartRecord candle = place("candle", "electric_candle", 7, 8);
  const LevelDocument doc = validated(layout({place("start", "start", 2, 1.5), sw, candle,
                                              place("finish", "finish", 7.5, 14.5)},
                                             Json::array({wire("switch", "candle")})));
  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  live.tick();
  // One tick in, before the switch has been pressed: the unlit picture for the second half of the
  // test.
  const RunSnapshot dark = RunState::capture(live);
  for (int i = 0; i < 90 && !live.candle_ignitions.contains("candle"); ++i) live.tick();
  ASSERT_TRUE(live.candle_ignitions.contains("candle"));
  // An ignition is on record in the run, and the flame itself in the rigging; both must be there
  // before the lit snapshot is worth taking.
  ASSERT_TRUE(live.rigging._links._flames.contains("candle"));
  const RunSnapshot lit = RunState::capture(live);

  // The restored run is a temporary that lives until the end of this statement, long enough for
  // the lookup.
  EXPECT_TRUE(restored(doc, lit, entries_of(doc))->rigging._links._flames.contains("candle"));
  auto unlit = restored(doc, dark, entries_of(doc));
  EXPECT_FALSE(unlit->rigging._links._flames.contains("candle"));
  EXPECT_TRUE(unlit->candle_ignitions.empty());
}

TEST(RunState, CountdownTowardADeletedTargetStops) {
  PartRecord timer = place("timer", "timer", 5, 3);
  // The delay leaves a stretch between the press and the timer's signal in which the countdown can
  // be captured.
  timer.data["settings"]["delay"] = 5;
  const LevelDocument doc = validated(layout({place("start", "start", 2, 1.5), place("switch", "pressure_switch", 2, 3),
                                              timer, place("disp", "cargo_dispenser", 7, 3),
                                              place("finish", "finish", 7.5, 14.5)},
                                             Json::array({wire("switch", "timer"), wire("timer", "disp")})));
  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  for (int i = 0; i < 90 && !live.circuit.has_pending_signal(); ++i) live.tick();
  ASSERT_TRUE(live.circuit.has_pending_signal());
  const RunSnapshot snapshot = RunState::capture(live);

  // The control: on the unchanged layout the countdown carries over, so its absence below is due
  // to the deletion.
  EXPECT_TRUE(restored(doc, snapshot, entries_of(doc))->circuit.has_pending_signal());
  LevelDocument edited = doc;
  // Index 3 is the dispenser: start, switch, timer, disp, finish. The order of the list above must
  // stay in step with this.
  edited.parts.erase(edited.parts.begin() + 3);
  // The wire from the timer goes with its target, so that no connection names a part that is gone.
  edited.data["connections"] = Json::array({wire("switch", "timer")});
  auto run = restored(validated(edited), snapshot, entries_of(doc));
  EXPECT_FALSE(run->circuit.has_pending_signal());
  // Ticks on to show that the dropped countdown does not bring out cargo later.
  for (int i = 0; i < 400; ++i) run->tick();
  EXPECT_TRUE(run->spawned_cargo.empty());
}

// A ball resting on a shelf straight above the funnel's mouth.
LevelDocument shelf_above_funnel(double ball_y = 7.0) {
  // The first ramp lies under the start and the second under the ball. Ball and finish share the
  // column 7.5, so a straight line down from the ball meets the mouth.
  std::vector<PartRecord> parts{place("start", "start", 2, 1.5), place("shelf", "ramp", 2, 3),
                                place("high", "ramp", 7.5, 8), place("b", "ball", 7.5, ball_y),
                                place("finish", "finish", 7.5, 14.5)};
  return validated(layout(parts));
}

TEST(RunState, PartMovedWhilePausedStandsAtItsNewPlaceWithoutACrossing) {
  const LevelDocument before = shelf_above_funnel();
  cranklet::Run live;
  ASSERT_TRUE(live.begin(before).ok);
  for (int i = 0; i < 60; ++i) live.tick();
  const RunSnapshot snapshot = RunState::capture(live);
  // The source's state at the capture, kept to tell what the restore carries over from what the
  // edit replaces.
  const physics::BodyState then = live.world().state(*live.bodies.find("b"));

  // Moved from above the mouth to inside the funnel, below its lip.
  LevelDocument after = before;
  // The finish is centred at the same 14.5, so the ball jumps from about 336 to 696 units, from
  // one side of the mouth to the other.
  after.part("b")->data["y"] = 14.5;
  auto run = restored(after, snapshot, entries_of(before));
  const physics::BodyId body = *run->bodies.find("b");
  const physics::BodyState now = run->world().state(body);
  EXPECT_NEAR(now.position.x, 7.5 * CELL, 1e-3);  // the engine keeps floats
  EXPECT_NEAR(now.position.y, 14.5 * CELL, 1e-3);
  EXPECT_EQ(now.linear_velocity, then.linear_velocity);
  // A ball put down asleep would hang where it was placed, as sleeping bodies are not simulated.
  EXPECT_FALSE(now.sleeping);
  // The remembered position must be the new one. With the old one above the mouth, the next tick
  // would see a path through it and count the ball as received.
  EXPECT_EQ(*run->_previous_loose.find("b"), now.position);
  run->tick();
  EXPECT_FALSE(run->received.contains("b"));

  // The control: the same picture on the unchanged layout keeps the ball
  // where it rested.
  auto same = restored(before, snapshot, entries_of(before));
  // Compared exactly, unlike the moved ball, since both positions come from the engine itself.
  EXPECT_EQ(same->world().state(*same->bodies.find("b")).position, then.position);
}

TEST(RunState, DispensedCargoAndDeletedPartsCarryOver) {
  PartRecord sw = place("switch", "pressure_switch", 2, 3);
  PartRecord disp = place("disp", "cargo_dispenser", 7, 3);
  disp.data["settings"]["form"] = "cube";
  const LevelDocument doc = validated(layout(
      {place("start", "start", 2, 1.5), sw, disp, place("finish", "finish", 7.5, 14.5)},
      Json::array({wire("switch", "disp")})));
  cranklet::Run live;
  ASSERT_TRUE(live.begin(doc).ok);
  for (int i = 0; i < 90; ++i) live.tick();
  // Dispensed cargo has no part in the layout; its key is made from the dispenser's id.
  const std::string cargo = "@cargo_dispenser:disp";
  ASSERT_TRUE(live.spawned_cargo.contains(cargo));
  ASSERT_TRUE(live.used.contains("switch"));
  const RunSnapshot snapshot = RunState::capture(live);

  // Unchanged layout: the cargo is rebuilt under its own key and pose.
  auto same = restored(doc, snapshot, entries_of(doc));
  ASSERT_TRUE(same->spawned_cargo.contains(cargo));
  EXPECT_EQ(same->world().state(*same->bodies.find(cargo)).position,
            live.world().state(*live.bodies.find(cargo)).position);
  EXPECT_EQ(*same->forms.find(cargo), "cube");
  EXPECT_EQ(same->state_hash(), live.state_hash());

  // The switch deleted while paused: no table names it any more.
  LevelDocument edited = doc;
  // Index 1 is the switch. The only wire started at it, so the connections become an empty array.
  edited.parts.erase(edited.parts.begin() + 1);
  edited.data["connections"] = Json::array();
  auto run = restored(validated(edited), snapshot, entries_of(doc));
  EXPECT_FALSE(run->used.contains("switch"));
  // The dispenser is still in the layout and keeps its credit, though the part that set it off is
  // gone.
  EXPECT_TRUE(run->used.contains("disp"));
  // Drivers are listed by target, so the deleted id has to be looked for among the sources of each
  // one.
  for (const auto& [target, sources] : run->_drivers) EXPECT_FALSE(sources.contains("switch")) << target;
  for (const auto& [device, origins] : run->circuit._origins) {
    for (const std::string& origin : origins) EXPECT_NE(origin, "switch") << device;
  }
  EXPECT_FALSE(run->circuit._pressed.contains("switch"));
  // Only the dispenser's points are left: the switch's went with its credit.
  EXPECT_EQ(run->score(), Catalog::points(*run->entries.find("disp")));
  // Nothing is compared after this; the ticks show that the run can go on without the deleted
  // part.
  for (int i = 0; i < 60; ++i) run->tick();
}

}  // namespace
}  // namespace cranklet::test
