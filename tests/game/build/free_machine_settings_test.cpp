// The settings petals of a selected part on the free build screen, tapped
// through the router: the first page of each kind, turning, resizing,
// stepping a setting, choosing a material or coating within what the player
// may use, paging a long list, wiring and removing with the part's ropes and
// wires; every refused edit leaves memory, board and draft as they were. And
// the access rules on placed, restored and bench parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/garage_ui.hpp"
#include "free_screen_fixture.hpp"
#include "game/build/build_picker.hpp"
#include "game/core/strings.hpp"
#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "model/obstacle_models.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

using build_testing::centre_of;

// Fixture helpers for the settings tests. Edits go in as taps, and results are read back twice:
// stored() looks in the game's layout in memory and saved() looks in the draft, so a test can tell
// an edit that was only applied from one that was also written.
struct FreeSettings : build_testing::FreeScreen {
  // Places a part through the picker at a field point; returns it.
  PartRecord place(const std::string& id, gfx::Vec2 at) {
    // The count is taken before the first tap so that the later check proves exactly one part was
    // added, not merely that some part is there.
    const std::size_t before = m().layout.parts.size();
    tap(at_field(at));
    const std::string group(BuildPicker::category(id));
    // Two menus follow each other: the first tap picks the category of the part, which brings up
    // the petals among which the part's own id is then found.
    EXPECT_TRUE(tap_choice([&](const RadialChoice& c) { return c.category == group; })) << id;
    EXPECT_TRUE(tap_choice([&](const RadialChoice& c) { return c.id == id; })) << id;
    EXPECT_EQ(m().layout.parts.size(), before + 1) << id;
    // The record comes back by value, a snapshot from the moment of placing. After an edit it
    // still holds the old angle or material, so tests use its id to look the part up again. The
    // empty check is needed because a failed EXPECT above does not stop the function, and back()
    // on an empty vector is undefined.
    return m().layout.parts.empty() ? PartRecord() : m().layout.parts.back();
  }
  // Taps a player's part: it is selected and its first page opens.
  void open_settings(const PartRecord& part) {
    // The ASSERT lines return from this helper only, not from the test that called it. The radial
    // pointer is checked before is_root() is read through it.
    tap(at_part(part));
    ASSERT_EQ(m().selected, part.id());
    ASSERT_TRUE(m().radial.get());
    ASSERT_TRUE(m().radial->is_root());
  }
  // Returns a reference into the live layout, so a call that changes the parts can leave it
  // dangling or changed. Tests that need a state from before an edit copy the result or call this
  // again afterwards. An unknown id yields an empty record, so field reads then give the caller's
  // fallback value.
  const PartRecord& stored(const std::string& id) {
    for (const PartRecord& p : m().layout.parts)
      if (p.id() == id) return p;
    // Static because the function returns a reference, and a local record would be gone when the
    // caller reads it.
    static const PartRecord none;
    return none;
  }
  // Returns a copy, so the result does not depend on the list the loop walks. An id that is not in
  // the draft gives an empty record rather than a failure, and the caller's fallback value shows
  // it.
  PartRecord saved(const std::string& id) {
    for (const PartRecord& p : draft())
      if (p.id() == id) return p;
    return {};
  }
  // The way back is a tap on the menu's centre, converted from the menu's own coordinates to
  // global ones. On an inner page this leads to the first page.
  void tap_back() {
    RadialMenu* menu = m().radial.get();
    ASSERT_NE(menu, nullptr);
    tap(menu->to_global(menu->center()));
  }
  // Finds a petal of the page now shown by its title, or null if there is none. The pointer leads
  // to one static copy that the next successful call overwrites, so read what is needed from one
  // result before asking for another. It is also a snapshot: the copy does not follow later
  // changes to the page.
  const RadialChoice* petal(const std::string& title) {
    static RadialChoice found;
    for (const RadialChoice& c : petals())
      if (c.title == title) return &(found = c);
    return nullptr;
  }
};

TEST_F(FreeSettings, ARampsPetalsTurnItBy15DegreesAndResizeItAndEachEditIsSaved) {
  open("sandbox");
  const PartRecord ramp = place("ramp", {240, 420});
  open_settings(ramp);
  EXPECT_EQ(petal_titles(), (std::vector<std::string>{say("rotation"), BuildPicker::size_title(*game, ramp),
                                                       Catalog::body_material_title("ramp", "en"),
                                                       say("surface_modifier"), say("remove_short")}));
  // The indexes follow the order of the titles just compared: turn, size, material, coating,
  // remove. A new petal in the middle shifts all of these checks.
  EXPECT_EQ(petals()[0].icon, "↻");
  EXPECT_TRUE(petals()[1].ruler);
  EXPECT_EQ(petals()[2].swatch, "wood");
  EXPECT_TRUE(petals()[3].brush);
  EXPECT_TRUE(petals()[4].trash);
  shot("free-settings-root");

  ASSERT_TRUE(tap_titled(say("rotation")));
  EXPECT_EQ(m().radial_page, "rotation");
  EXPECT_FALSE(m().radial->is_root());
  EXPECT_EQ(petal_titles(), (std::vector<std::string>{say("part_rot_left"), say("part_rot_right")}));
  ASSERT_TRUE(tap_titled(say("part_rot_right")));
  // The turn right lands on 45 and the two turns left that follow land on 15, so the ramp was
  // placed at 30: 30 + 15 = 45, then 45 - 15 - 15 = 15. Memory and draft are both read after the
  // first tap, to show that a single step is saved at once.
  EXPECT_DOUBLE_EQ(json::number_or(stored(ramp.id()).data, "angle", 0.0), 45.0);
  EXPECT_DOUBLE_EQ(json::number_or(saved(ramp.id()).data, "angle", 0.0), 45.0);
  EXPECT_EQ(m().radial_page, "rotation");  // the same page again
  ASSERT_TRUE(tap_titled(say("part_rot_left")));
  ASSERT_TRUE(tap_titled(say("part_rot_left")));
  EXPECT_DOUBLE_EQ(json::number_or(stored(ramp.id()).data, "angle", 0.0), 15.0);
  shot("free-settings-rotation");

  // Back on an inner page returns to the first page; the size page steps by one.
  tap_back();
  ASSERT_TRUE(m().radial.get());
  EXPECT_TRUE(m().radial->is_root());
  ASSERT_TRUE(tap_titled(BuildPicker::size_title(*game, ramp)));
  EXPECT_EQ(m().radial_page, "size");
  // The limits come from the catalog's rule for this ramp, so the test keeps working when the
  // range of sizes changes.
  const ResizeRule rule = Catalog::resize_rule(ramp);
  ASSERT_TRUE(tap_titled(say("radial_more")));
  EXPECT_EQ(json::int_or(stored(ramp.id()).data, "size_step", 0), 1);
  EXPECT_EQ(json::int_or(saved(ramp.id()).data, "size_step", 0), 1);
  // Taps the whole width of the range plus two, more than enough from any step. With a range of -2
  // to 2, say, that is six taps, where three suffice from step 1. The extra taps must leave the
  // value at the minimum, and the result of tap_titled is ignored because they are not expected to
  // change anything.
  for (int i = 0; i < rule.max - rule.min + 2; ++i) tap_titled(say("radial_less"));
  EXPECT_EQ(json::int_or(stored(ramp.id()).data, "size_step", 0), rule.min);
  // At the end of the range the petal stays on the page and is only disabled, so its title can
  // still be found.
  EXPECT_FALSE(petal(say("radial_less"))->enabled);
  EXPECT_TRUE(petal(say("radial_more"))->enabled);
  EXPECT_TRUE(LevelData::validate(m().layout.layout()).ok);
}

TEST_F(FreeSettings, TheFirstPageSpeaksTheProfilesLanguage) {
  for (const char* code : {"ru", "tr"}) {
    SCOPED_TRACE(code);
    // The language is set before open(), so the game starts in it. Both passes share one save,
    // which is why the second meets the first one's part.
    language = code;
    open("sandbox");
    // The second language finds the first one's ramp restored from the draft.
    const PartRecord ramp = m().layout.parts.empty() ? place("ramp", {240, 420}) : m().layout.parts.front();
    open_settings(ramp);
    const std::vector<std::string> titles = petal_titles();
    // The size is asserted first, since the indexes below would read past the end of a shorter
    // list.
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[0], Strings::line("rotation", code));
    EXPECT_EQ(titles[2], Catalog::body_material_title("ramp", code));
    EXPECT_EQ(titles[4], Strings::line("remove_short", code));
    shot(std::string("free-settings-root-") + code);
    // The first game is let go and a frame is run before the next pass opens another one.
    game->queue_free();
    frame();
  }
}

TEST_F(FreeSettings, ATurnPastTheHalfCircleWrapsAndARefusedTurnChangesNothing) {
  open("sandbox");
  const PartRecord ramp = place("ramp", {240, 420});
  // 175 + 15 wraps to -170.
  PartRecord turned = ramp;
  // Steps of 15 from the starting 30 pass through 165 and 180 but never 175, so the angle is
  // written straight into the layout. store() answers with an empty string on success, otherwise
  // with a reason.
  turned.data["angle"] = 175.0;
  ASSERT_EQ(m().layout.store(turned), "");
  open_settings(stored(ramp.id()));
  ASSERT_TRUE(tap_titled(say("rotation")));
  ASSERT_TRUE(tap_titled(say("part_rot_right")));
  // 175 + 15 = 190, which lies past the half circle and becomes 190 - 360 = -170.
  EXPECT_DOUBLE_EQ(json::number_or(stored(ramp.id()).data, "angle", 0.0), -170.0);

  // A failed save: the status says so; memory, board and draft stay.
  const std::vector<PartRecord> parts = m().layout.parts;
  // Full copies of all three states, the layout, the draft and the board, are taken before the
  // failure so that each can be compared whole afterwards.
  const std::vector<PartRecord> file = draft();
  const std::vector<PartRecord> board = m().board.level().parts;
  {
    // The fault lasts only as long as this object, so the braces keep it to the one tap. The tap
    // itself must still succeed: the petal is there and is pressed, and it is the save behind it
    // that fails.
    files::FaultInjection inject(files::Step::open);
    ASSERT_TRUE(tap_titled(say("part_rot_right")));
  }
  EXPECT_EQ(m().last_message, say("save_error"));
  EXPECT_EQ(m().layout.parts, parts);
  EXPECT_EQ(draft(), file);
  EXPECT_EQ(m().board.level().parts, board);

  // A turn into another part: "bad_position", and nothing moves. The ball
  // goes where the turned ramp would reach but the ramp as it stands does not.
  const PartRecord now = stored(ramp.id());
  // The ramp stands at -170 here, so the next turn right would bring it to -155, with no wrap to
  // allow for.
  PartRecord next = now;
  next.data["angle"] = json::number_or(now.data, "angle", 0.0) + 15;
  bool blocked = false;
  // Searches a grid around the ramp's position for a suitable spot instead of relying on a fixed
  // one. Offsets run from -3 to 3 by 0.125, 49 values on each axis, so at most 2401 spots are
  // tried, and the flag in both loop conditions stops the search at the first hit.
  for (double dy = -3; dy <= 3 && !blocked; dy += 0.125) {
    for (double dx = -3; dx <= 3 && !blocked; dx += 0.125) {
      PartRecord ball = Campaign::player_part("blocker_1", "ball",
                                              {json::number_or(now.data, "x", 0.0) + dx, json::number_or(now.data, "y", 0.0) + dy},
                                              0, 0, m().layout.palette.at("ball"));
      std::vector<PartRecord> with = m().layout.parts;
      with.push_back(ball);
      std::vector<PartRecord> turned_with = with;
      // The ramp was the first part placed, so front() is the ramp; the ball was appended at the
      // back.
      turned_with.front() = next;
      // Both halves are needed. The layout must be valid with the ramp as it stands, or the ball
      // itself would be the error, and invalid with the ramp turned, or the tap below would not be
      // refused.
      if (LevelData::validate(m().layout.layout(with, m().layout.wires)).ok &&
          !LevelData::validate(m().layout.layout(turned_with, m().layout.wires)).ok) {
        ASSERT_EQ(m().layout.store(ball), "");
        blocked = true;
      }
    }
  }
  // Without a blocking ball the refusal below would never be put to the test, so the test stops
  // here if the search found no spot.
  ASSERT_TRUE(blocked);
  // The ball went into the layout directly and not through a tap, so the screen is refreshed to
  // match before the snapshots are taken.
  m()._refresh();
  const std::vector<PartRecord> before = m().layout.parts;
  const std::vector<PartRecord> before_file = draft();
  ASSERT_TRUE(tap_titled(say("part_rot_right")));
  EXPECT_EQ(m().last_message, say("bad_position"));
  EXPECT_EQ(m().layout.parts, before);
  EXPECT_EQ(draft(), before_file);
  // The board is compared with the layout as it is now, ball included, not with the earlier board
  // copy, which was made before the ball was added.
  EXPECT_EQ(m().board.level().parts, m().layout.layout().parts);
}

TEST_F(FreeSettings, NumericSettingsStepWithinTheirRange) {
  owned = Json::array({"spring", "timer", "boat"});
  open("sandbox");
  // One row for each setting: which petal to tap and how often, the value that must result, and
  // whether that petal can still be tapped afterwards.
  struct Case {
    const char* kind;
    const char* key;
    const char* petal;  // "radial_more" or "radial_less"
    int taps;
    long long want;
    bool still_enabled;
  };
  // One spot for each part, well apart, because all three stay on the field together.
  const gfx::Vec2 spots[] = {{120, 240}, {360, 260}, {240, 560}};
  int spot = 0;
  // The spring reaches 5 and the timer 0 with their petals disabled, so these two rows cover an
  // upper and a lower end. The boat stops at -65 with its petal still enabled, a step inside the
  // range, and shows that negative values are kept.
  for (const Case& c : {Case{"spring", "power", "radial_more", 3, 5, false},
                        Case{"timer", "delay", "radial_less", 2, 0, false},
                        Case{"boat", "boat_position", "radial_more", 1, -65, true}}) {
    SCOPED_TRACE(c.kind);
    const PartRecord part = place(c.kind, spots[spot++]);
    open_settings(part);
    const std::string title = m()._setting_title(c.kind, c.key);
    const RadialChoice* setting = petal(title);
    ASSERT_NE(setting, nullptr);
    // Read before the next petal() call, which would overwrite the copy this points to.
    EXPECT_EQ(setting->pictogram, c.key);
    ASSERT_TRUE(tap_titled(title));
    EXPECT_EQ(m().radial_page, c.key);
    for (int i = 0; i < c.taps; ++i) tap_titled(say(c.petal));
    // The fallback of -999 is none of the wanted values, so a missing key fails the check. With 0
    // as the fallback, the timer row would pass even if nothing had been stored.
    EXPECT_EQ(json::int_or(stored(part.id()).settings(), c.key, -999), c.want);
    EXPECT_EQ(json::int_or(saved(part.id()).settings(), c.key, -999), c.want);
    EXPECT_EQ(petal(say(c.petal))->enabled, c.still_enabled);
    // The menu is closed before the next pass taps the field to place its part.
    m().dismiss_sheet();
    frame();
  }
}

TEST_F(FreeSettings, MaterialsAndCoatingsOfferOnlyWhatThePlayerMayChoose) {
  // The profile is filled in before open(), so the game starts with this progress and these owned
  // items.
  profile["completed"] = 12;
  profile["owned_materials"] = Json::array({"cork", "glass"});
  profile["owned_modifiers"] = Json::array({"sand"});
  open("sandbox");
  const PartRecord ramp = place("ramp", {240, 420});
  open_settings(ramp);
  ASSERT_TRUE(tap_titled(Catalog::body_material_title("ramp", "en")));
  EXPECT_EQ(m().radial_page, "part_material");
  std::vector<std::string> swatches;
  for (const RadialChoice& c : petals()) swatches.push_back(c.swatch);
  // Cork is no ramp material; ceramic, ice and natural rubber are not the player's.
  EXPECT_EQ(swatches, (std::vector<std::string>{"wood", "stone", "metal", "rubber", "glass"}));
  EXPECT_TRUE(petals()[0].active);
  // A material petal shows its name as a caption too, the same text as its title.
  EXPECT_EQ(petals()[4].caption, petals()[4].title);
  shot("free-settings-material");
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.swatch == "glass"; }));
  EXPECT_EQ(json::string_or(stored(ramp.id()).data, "material", ""), "glass");
  EXPECT_EQ(json::string_or(saved(ramp.id()).data, "material", ""), "glass");
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.swatch == "wood"; }));

  // Glass is gone from the player's stock while the page shows it: the tap is ignored.
  game->progress->profile()["owned_materials"] = Json::array({"cork"});
  const std::vector<PartRecord> file = draft();
  // The ASSERT proves only that the petal was found and tapped. That the choice was dropped shows
  // in the next two checks: the ramp is still wood and the draft has not changed.
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.swatch == "glass"; }));
  EXPECT_EQ(json::string_or(stored(ramp.id()).data, "material", ""), "wood");
  EXPECT_EQ(draft(), file);

  // Coatings: none and the one the player has.
  tap_back();
  ASSERT_TRUE(tap_titled(say("surface_modifier")));
  std::vector<std::string> coatings;
  // The petal for no coating carries a brush instead of a swatch, so it is given the name "none"
  // here to let the whole list be compared at once.
  for (const RadialChoice& c : petals()) coatings.push_back(c.brush ? "none" : c.swatch);
  EXPECT_EQ(coatings, (std::vector<std::string>{"none", "sand"}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.swatch == "sand"; }));
  EXPECT_EQ(json::string_or(saved(ramp.id()).data, "surface_modifier", ""), "sand");
}

TEST_F(FreeSettings, APlayerWithoutCoatingsSeesOnlyTheBareSurface) {
  open("sandbox");
  const PartRecord ramp = place("ramp", {240, 420});
  open_settings(ramp);
  ASSERT_TRUE(tap_titled(say("surface_modifier")));
  // With no coating owned the page still opens, and its one petal is the bare surface, marked as
  // the current choice.
  ASSERT_EQ(petals().size(), 1u);
  EXPECT_TRUE(petals()[0].brush);
  EXPECT_TRUE(petals()[0].active);
  EXPECT_EQ(petals()[0].title, Strings::line("none", "en"));
}

TEST_F(FreeSettings, EightMaterialsPageBySixOnThePageOfTheCurrentOne) {
  profile["completed"] = 16;
  // These four join wood, stone, metal and rubber, which the ramp offers without their being
  // owned, and make the eight of the test's name.
  profile["owned_materials"] = Json::array({"glass", "ceramic", "ice", "natural_rubber"});
  open("sandbox");
  const PartRecord ramp = place("ramp", {240, 420});
  open_settings(ramp);
  ASSERT_TRUE(tap_titled(Catalog::body_material_title("ramp", "en")));
  auto fill = [](const char* a, const char* b) { return text::fill(Strings::line("radial_page", "en"), {a, b}); };
  // Six materials and the petal that turns the page make seven. The second page holds the other
  // two and the same petal, which makes three.
  ASSERT_EQ(petals().size(), 7u);
  EXPECT_EQ(petals().back().icon, "»");
  EXPECT_EQ(petals().back().title, fill("1", "2"));
  EXPECT_EQ(petals().front().swatch, "wood");
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "»"; }));
  ASSERT_EQ(petals().size(), 3u);
  EXPECT_EQ(petals().back().title, fill("2", "2"));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.swatch == "natural_rubber"; }));
  EXPECT_EQ(json::string_or(stored(ramp.id()).data, "material", ""), "natural_rubber");
  // Shown again on the page that holds the current value.
  ASSERT_EQ(petals().size(), 3u);
  // Natural rubber is the second of the two materials on page 2, hence index 1.
  EXPECT_TRUE(petals()[1].active);
  shot("free-settings-paged");
  // After the last page, the first.
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "»"; }));
  EXPECT_EQ(petals().back().title, fill("1", "2"));
  // Reopened from the first page, the list opens on page 2 where the value is.
  tap_back();
  ASSERT_TRUE(tap_titled(Catalog::body_material_title("ramp", "en")));
  // As the eighth material, it has index 7, and 7 / 6 rounds down to 1, the second page counting
  // from zero.
  EXPECT_EQ(petals().back().title, fill("2", "2"));
}

TEST_F(FreeSettings, RemovingAPartTakesItsRopesAndWiresAndAFailedSaveKeepsAll) {
  owned = Json::array({"ball", "rope", "pressure_switch", "fan"});
  open("sandbox");
  const PartRecord ball = place("ball", {240, 420});
  const PartRecord other = place("ball", {120, 600});
  const PartRecord source = place("pressure_switch", {300, 160});
  const PartRecord fan = place("fan", {420, 250});
  // A rope from the board to the ball and one between the two balls.
  PartRecord pinned = Campaign::player_part("rope_a", "rope", {5, 6}, 0, 0, m().layout.palette.at("rope"));
  // A rope with only "attach" set hangs from the board. The second rope also has "attach_from" and
  // so joins two parts. The ball to be removed is the "attach" end of one and the "attach_from"
  // end of the other, so both links are covered.
  pinned.data["attach"] = ball.id();
  PartRecord between = Campaign::player_part("rope_b", "rope", {3.7, 10.5}, 0, 0, m().layout.palette.at("rope"));
  between.data["attach"] = other.id();
  between.data["attach_from"] = ball.id();
  ASSERT_EQ(m().layout.store(pinned), "");
  ASSERT_EQ(m().layout.store(between), "");
  ASSERT_EQ(m().layout.set_wire(source.id(), fan.id()), "");
  // Ropes and wire were added to the layout directly, so the screen is brought up to date before
  // anything is tapped.
  m()._refresh();
  frame();
  // Four placed parts and two ropes.
  ASSERT_EQ(m().layout.parts.size(), 6u);

  // A failed save: nothing goes.
  open_settings(ball);
  const std::vector<PartRecord> parts = m().layout.parts;
  const std::vector<PartRecord> file = draft();
  {
    files::FaultInjection inject(files::Step::open);
    // The petal is picked by its trash flag, so the test does not depend on the wording of its
    // title.
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.trash; }));
  }
  EXPECT_EQ(m().last_message, say("save_error"));
  EXPECT_EQ(m().layout.parts, parts);
  EXPECT_EQ(draft(), file);
  EXPECT_EQ(m().board.level().parts, m().layout.layout().parts);

  // Removed: the ball and both ropes on it.
  open_settings(ball);
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.trash; }));
  EXPECT_FALSE(m().radial.get());
  EXPECT_TRUE(m().selected.empty());
  std::vector<std::string> left;
  for (const PartRecord& p : m().layout.parts) left.push_back(p.id());
  // Six parts less the ball and its two ropes leave three, in their old order. The other ball
  // stays although one of the ropes was tied to it.
  EXPECT_EQ(left, (std::vector<std::string>{other.id(), source.id(), fan.id()}));
  EXPECT_EQ(draft().size(), 3u);
  // The wire runs from the switch to the fan, and neither of them was removed, so it must survive.
  EXPECT_EQ(m().layout.wires.size(), 1u);

  // The fan goes with the switch's wire to it.
  open_settings(fan);
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.trash; }));
  EXPECT_TRUE(m().layout.wires.empty());
  // A new Progress reads the save file afresh, so this shows that the wire is gone from disk and
  // not only from the running game.
  EXPECT_TRUE(Progress(dir.file("save.json")).draft_connections(0).empty());
  EXPECT_TRUE(LevelData::validate(m().layout.layout()).ok);
}

TEST_F(FreeSettings, TheWirePageConnectsReplacesAndDisconnects) {
  owned = Json::array({"pressure_switch", "fan"});
  open("sandbox");
  const PartRecord source = place("pressure_switch", {120, 260});
  const PartRecord fan = place("fan", {360, 560});
  open_settings(source);
  ASSERT_TRUE(tap_titled(say("wire")));
  EXPECT_EQ(m().radial_page, "wire");
  // With no wire yet there is nothing to replace or cut, so connecting is the only petal.
  EXPECT_EQ(petal_titles(), (std::vector<std::string>{say("wire_connect")}));
  ASSERT_TRUE(tap_titled(say("wire_connect")));
  EXPECT_FALSE(m().radial.get());
  // Connecting closes the menu and leaves the switch's id in wiring, the source still waiting for
  // a target. The next call supplies the fan as that target directly, without a tap on the field.
  EXPECT_EQ(m().wiring, source.id());
  m()._set_wire(fan.id());
  frame();
  ASSERT_EQ(m().layout.wires.size(), 1u);

  open_settings(source);
  ASSERT_TRUE(tap_titled(say("wire")));
  EXPECT_EQ(petal_titles(), (std::vector<std::string>{say("wire_replace"), say("wire_disconnect")}));
  shot("free-settings-wire");
  ASSERT_TRUE(tap_titled(say("wire_disconnect")));
  EXPECT_TRUE(m().layout.wires.empty());
  EXPECT_TRUE(Progress(dir.file("save.json")).draft_connections(0).empty());
  // Cutting the wire keeps the page open and rebuilds it, so it again offers only the connection.
  EXPECT_EQ(m().radial_page, "wire");
  EXPECT_EQ(petal_titles(), (std::vector<std::string>{say("wire_connect")}));
}

TEST_F(FreeSettings, EachKindsFirstPageOffersWhatItHas) {
  owned = Json::array({"boat", "ball", "rope"});
  // No liquid is owned, yet the boat's liquid petal must still show a swatch, as checked below.
  profile["owned_liquids"] = Json::array();
  open("sandbox");
  // The boat: turn, hull, the liquid by its swatch, the tray's length by a
  // ruler, its direction and the hull's place by pictograms; no size, no coating.
  const PartRecord boat = place("boat", {240, 520});
  open_settings(boat);
  const std::vector<RadialChoice> got = petals();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].title, say("rotation"));
  EXPECT_EQ(got[1].title, Catalog::body_material_title("boat", "en"));
  EXPECT_EQ(got[1].swatch, "wood");
  EXPECT_EQ(got[2].title, m()._setting_title("boat", "liquid"));
  EXPECT_EQ(got[2].swatch_category, "liquids");
  EXPECT_FALSE(got[2].swatch.empty());
  EXPECT_EQ(got[3].title, m()._setting_title("boat", "tray_length"));
  EXPECT_TRUE(got[3].ruler);
  EXPECT_EQ(got[4].pictogram, "tray_direction");
  EXPECT_EQ(got[5].pictogram, "boat_position");
  EXPECT_TRUE(got[6].trash);
  shot("free-settings-boat");
  m().dismiss_sheet();
  frame();

  // A rope between two parts turns with them; a rope from the board turns.
  const PartRecord a = place("ball", {100, 300});
  const PartRecord b = place("ball", {100, 560});
  PartRecord pinned = Campaign::player_part("rope_a", "rope", {2, 4}, 0, 0, m().layout.palette.at("rope"));
  pinned.data["attach"] = a.id();
  PartRecord between = Campaign::player_part("rope_b", "rope", {2, 9}, 0, 0, m().layout.palette.at("rope"));
  between.data["attach"] = b.id();
  between.data["attach_from"] = a.id();
  ASSERT_EQ(m().layout.store(pinned), "");
  ASSERT_EQ(m().layout.store(between), "");
  // rope_a has no "attach_from" and offers the turn first. rope_b is held by a part at both ends,
  // so the turn is left out and its first petal is the material.
  for (const auto& [id, turns] : {std::pair<std::string, bool>{"rope_a", true}, {"rope_b", false}}) {
    SCOPED_TRACE(id);
    // The rope is selected by id and its page opened directly, without tapping it on the field.
    m().selected = id;
    m()._radial_page();
    ASSERT_TRUE(m().radial.get());
    EXPECT_EQ(petals().front().title == say("rotation"), turns);
    EXPECT_EQ(petals().front().title, turns ? say("rotation") : m()._setting_title("rope", "material"));
  }
}

TEST_F(FreeSettings, InOpusMagnumTheStartAndFinishOfferTheirCargoAndNoRemoval) {
  open("opus_magnum");
  for (const auto& [kind, keys] : {std::pair<std::string, std::vector<std::string>>{"start", {"form", "material"}},
                                   {"finish", {"form", "material", "count"}}}) {
    SCOPED_TRACE(kind);
    // The start and the finish are already in the layout when the screen opens, so they are looked
    // up by kind and not placed.
    const PartRecord* part = nullptr;
    for (const PartRecord& p : m().layout.parts)
      if (p.kind() == kind) part = &p;
    ASSERT_NE(part, nullptr);
    m().selected = part->id();
    m()._radial_page();
    // The whole list is compared, in order: the turn and then one petal for each setting. An
    // additional petal such as size or removal would fail the check.
    std::vector<std::string> want{say("rotation")};
    for (const std::string& key : keys) want.push_back(m()._setting_title(kind, key));
    std::vector<std::string> titles = petal_titles();
    EXPECT_EQ(titles, want);
    for (const RadialChoice& c : petals()) EXPECT_FALSE(c.trash);
    // Every cargo material is offered here, over two petal pages.
    m()._radial_page("material");
    // The petal that turns the page has no swatch and is not counted, so the sum over both pages
    // is the number of materials offered.
    std::size_t materials = 0;
    for (int page = 0; page < 2; ++page) {
      for (const RadialChoice& c : petals()) materials += c.swatch.empty() ? 0 : 1;
      EXPECT_EQ(petals().back().icon, "»");
      // The tap after the second page only leads on from it, as its petals have been counted by
      // then.
      ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "»"; }));
    }
    EXPECT_EQ(materials, Catalog::CARGO_MATERIALS.size());
  }
}

TEST_F(FreeSettings, AnOpusObstacleChoosesItsModelByPicture) {
  open("opus_magnum");
  const PartRecord obstacle = place("obstacle", {240, 400});
  open_settings(obstacle);
  const std::string title = m()._setting_title("obstacle", "model");
  const RadialChoice* model = petal(title);
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->obstacle.empty());
  ASSERT_TRUE(tap_titled(title));
  EXPECT_EQ(m().radial_page, "model");
  const std::vector<std::string> models = ObstacleModels::ids();
  std::string other;
  for (const RadialChoice& c : petals()) {
    // The petal that turns the page stands for no model, so the checks on picture and caption do
    // not apply to it.
    if (c.icon == "»") continue;
    EXPECT_FALSE(c.obstacle.empty());
    EXPECT_EQ(c.caption, c.title);
    // The first other model that fits where the obstacle stands.
    PartRecord changed = stored(obstacle.id());
    // Each model is tried out on a copy of the layout first. Models can differ in whether they
    // fit, and one that does not would be refused when tapped, so only a model that passes
    // validation is chosen.
    changed.data["settings"]["model"] = c.obstacle;
    std::vector<PartRecord> next = m().layout.parts;
    for (PartRecord& p : next)
      if (p.id() == obstacle.id()) p = changed;
    if (!c.active && other.empty() && LevelData::validate(m().layout.layout(next, m().layout.wires)).ok)
      other = c.obstacle;
  }
  shot("free-settings-obstacle");
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.obstacle == other; }));
  EXPECT_EQ(json::string_or(stored(obstacle.id()).settings(), "model", ""), other);
  // The Opus screen keeps its draft apart from the one read by draft(), hence opus_draft(). The
  // obstacle was the last part placed, so it is at the back of the saved list.
  const Json saved = Progress(dir.file("save.json")).opus_draft();
  EXPECT_EQ(json::string_or(saved["parts"].back()["settings"], "model", ""), other);
  // Shown again with the new model active.
  bool active = false;
  for (const RadialChoice& c : petals()) active = active || (c.active && c.obstacle == other);
  EXPECT_TRUE(active);
}

TEST_F(FreeSettings, AccessRulesHoldPlacedRestoredAndBenchParts) {
  profile["completed"] = 12;
  profile["owned_materials"] = Json::array({"cork"});
  open("sandbox");
  // The kits are replaced after opening, in the level the screen has loaded, so that some stock
  // materials fall outside them: stone is then not in the kits while metal is.
  m().layout.level.data["kits"] = Json::array({"basic", "wind"});
  struct Case {
    const char* what;
    std::string kind, key, value;  // key "" the body material, "surface_modifier" the coating, else a setting
    bool placing;
    std::string want;
  };
  // The two stone ramps differ only in the placing flag: restored, the ramp keeps its stone, but
  // placed, it falls back to wood. For the liquid and the cargo the expected fallback is read from
  // the catalog's default, so a changed default does not break the row.
  const std::vector<Case> cases{
      {"a bought material not the player's, restored", "ramp", "", "glass", false, "wood"},
      {"a stock material outside the kits, restored, stays", "ramp", "", "stone", false, "stone"},
      {"a stock material outside the kits, placed", "ramp", "", "stone", true, "wood"},
      {"the player's own allowed material", "ramp", "", "metal", true, "metal"},
      {"a coating not the player's", "ramp", "surface_modifier", "oil", false, "none"},
      {"a liquid not the player's", "boat", "liquid", "oil", false,
       Catalog::kind_spec("boat")->setting("liquid")->value.get<std::string>()},
      {"a cargo material outside the kits", "cargo_dispenser", "material", "stone", false,
       Catalog::kind_spec("cargo_dispenser")->setting("material")->value.get<std::string>()},
      {"a cargo material the kits hold", "cargo_dispenser", "material", "metal", false, "metal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartRecord part = Catalog::entry("player_9", c.kind, {5, 5});
    if (c.key.empty()) {
      part.data["material"] = c.value;
    } else if (c.key == "surface_modifier") {
      part.data["surface_modifier"] = c.value;
    } else {
      part.data["settings"][c.key] = c.value;
    }
    // The rule is called directly on a record that is never added to the layout, so position and
    // saving play no part in the result.
    const PartRecord out = m()._apply_surface_access(part, c.placing);
    const Json& got = c.key.empty()                    ? out.data["material"]
                      : c.key == "surface_modifier"    ? out.data["surface_modifier"]
                                                       : out.data["settings"][c.key];
    EXPECT_EQ(got, Json(c.want));
  }
  // In Opus Magnum every choice stays.
  m().opus = true;
  // Glass and oil are not in this player's profile, so outside Opus Magnum both would be replaced.
  // Here the complete record must come back equal, even with placing set.
  PartRecord glass = Catalog::entry("player_9", "ramp", {5, 5});
  glass.data["material"] = "glass";
  glass.data["surface_modifier"] = "oil";
  EXPECT_EQ(m()._apply_surface_access(glass, true), glass);
  m().opus = false;
  // The sailboat's own bench shows every liquid.
  PartRecord boat = Catalog::entry("player_9", "boat", {5, 5});
  boat.data["settings"]["liquid"] = "oil";
  // The same boat is first checked off the bench, where oil is replaced. Without this the bench
  // check below would pass even if the rule never touched liquids.
  EXPECT_NE(m()._apply_surface_access(boat).data["settings"]["liquid"], "oil");
  m().trial = true;
  m().trial_base = "boat";
  EXPECT_EQ(m()._apply_surface_access(boat).data["settings"]["liquid"], "oil");
  m().trial = false;
}

TEST_F(FreeSettings, ADraftOfABoughtMaterialThePlayerLacksComesBackInTheFirstAllowedOne) {
  {
    // The draft is written by a separate Progress in its own scope, before open() starts the game
    // on the same save file.
    Progress seed(dir.file("save.json"));
    seed.profile()["configured"] = true;
    PartRecord ramp = Catalog::entry("player_1", "ramp", {5, 8}, 30);
    // The scope and the catalog id are filled in by hand, because the record comes straight from
    // the catalog and not through the picker.
    ramp.data["scope"] = "player";
    ramp.data["catalog_id"] = "ramp";
    ramp.data["material"] = "ice";
    ramp.data["surface_modifier"] = "carpet";
    ASSERT_TRUE(seed.save_draft(0, {ramp}));
  }
  open("sandbox");
  // The part itself must survive: only its ice and its carpet are replaced, by wood and by no
  // coating, and the ramp is not dropped from the draft.
  ASSERT_EQ(m().layout.parts.size(), 1u);
  EXPECT_EQ(json::string_or(m().layout.parts[0].data, "material", ""), "wood");
  EXPECT_EQ(json::string_or(m().layout.parts[0].data, "surface_modifier", ""), "none");
}

}  // namespace
}  // namespace cranklet
