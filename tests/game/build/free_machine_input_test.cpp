// The free build screen's field under a synthetic mouse, through the game
// screen's router: a tap on an empty spot opens the parts picker there,
// a category and a ramp place the ramp at 30 degrees on the nearest free
// spot; a drag previews the part and drops it on the grid; a drop below
// the field's edge lands on the nearest spot inside; a press on the
// outline selects or drags by the short travel, one beside it by the long.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/recording_canvas.hpp"
#include "field/garage_ui.hpp"
#include "field/wire_art.hpp"
#include "free_screen_fixture.hpp"
#include "game/build/build_placement.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/radial_menu.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "game/build/run_console.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "pictures.hpp"
#include "platform/audio_recording.hpp"
#include "platform/files.hpp"
#include "platform/temp_dir.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

struct Field : build_testing::FreeScreen {
  // A device placed from the picker opened by a tap on the field point.
  void place(gfx::Vec2 at, const char* id) {
    tap(at_field(at));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "devices"; }));
    ASSERT_TRUE(tap_choice([id](const RadialChoice& c) { return c.id == id; }));
  }
  static std::string text_fill(std::string_view pattern, std::string_view a, std::string_view b) {
    return text::fill(pattern, {a, b});
  }
  // The player's wires as "from>to".
  std::vector<std::string> wire_pairs() {
    std::vector<std::string> out;
    for (const Json& w : m().layout.wires)
      out.push_back(json::string_or(w, "from", "") + ">" + json::string_or(w, "to", ""));
    return out;
  }
};

TEST_F(Field, ATapOnAnEmptySpotPicksAndPlacesARampThenADragMovesIt) {
  open("sandbox");
  const gfx::Vec2 spot{240, 400};
  tap(at_field(spot));
  ASSERT_TRUE(m().radial.get());
  EXPECT_TRUE(m().radial->is_root());
  shot("free-machine-picker");
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(m().radial.get());
  EXPECT_FALSE(m().radial->is_root());
  EXPECT_TRUE(m().layout.parts.empty());
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  frame();
  EXPECT_FALSE(m().radial.get());

  // Placed at once at 30 degrees on the free spot nearest the tap, selected, saved; no tool stays.
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord ramp = m().layout.parts.front();
  EXPECT_EQ(ramp.kind(), "ramp");
  EXPECT_DOUBLE_EQ(json::number_or(ramp.data, "angle", 0.0), 30.0);
  EXPECT_EQ(m().selected, ramp.id());
  EXPECT_TRUE(m().tool.empty());
  PartRecord wanted = ramp;
  const auto nearest = BuildPlacement::nearest(wanted, {spot.x / 48.0, spot.y / 48.0}, m().layout.level.parts,
                                               {m().camera.extent().x, m().camera.extent().y});
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(cells(ramp).x, cells(*nearest).x, 1e-9);
  EXPECT_NEAR(cells(ramp).y, cells(*nearest).y, 1e-9);
  ASSERT_EQ(draft().size(), 1u);
  EXPECT_EQ(draft()[0].data["x"], ramp.data["x"]);
  shot("free-machine-ramp-placed");
  // The field stands in its 6-unit ink frame.
  {
    const ui::Rect field = m().shot->global_rect();
    for (const ui::Vec2 p : {ui::Vec2{field.x - 3, field.center().y}, ui::Vec2{field.right() + 2, field.center().y},
                             ui::Vec2{field.center().x, field.bottom() + 3}})
      EXPECT_EQ(canvas->pixel(int(p.x), int(p.y)), field::GarageUi::INK) << p.x << ", " << p.y;
  }

  // A drag of 60 picture pixels to the right previews, then drops on the grid.
  const float scale = m().camera.display_scale(m().shot->size());
  const ui::Vec2 from = at_part(ramp);
  drag(from, from + ui::Vec2{60, 0}, false);
  EXPECT_EQ(m().board.pose_override, ramp.id());
  EXPECT_EQ(m().layout.parts.front(), ramp);  // nothing taken while dragging
  shot("free-machine-ramp-dragged");
  tree.feed(ui::InputEvent::mouse_release(from + ui::Vec2{60, 0}));
  frame();
  const PartRecord moved = m().layout.parts.front();
  EXPECT_NEAR(cells(moved).x, cells(ramp).x + 60 / scale / 48, BuildPlacement::GRID);
  EXPECT_NEAR(cells(moved).y, cells(ramp).y, BuildPlacement::GRID);
  EXPECT_DOUBLE_EQ(json::number_or(moved.data, "angle", 0.0), 30.0);
  EXPECT_TRUE(m().board.pose_override.empty());
  EXPECT_EQ(draft().at(0).data["x"], moved.data["x"]);

  // Dropped below the field's edge: it lands on the nearest spot inside and the layout stays valid.
  const ui::Rect picture = m().shot->global_rect();
  drag(at_part(moved), {at_part(moved).x, picture.bottom() + 120});
  const PartRecord low = m().layout.parts.front();
  EXPECT_GT(cells(low).y, cells(moved).y);
  EXPECT_LE(Catalog::position(low).y, m().camera.extent().y);
  EXPECT_TRUE(LevelData::validate(m().layout.layout()).ok);
  EXPECT_EQ(draft().at(0).data["y"], low.data["y"]);
}

TEST_F(Field, APressOnTheOutlineSelectsOrDragsByTheShortTravel) {
  open("sandbox");
  tap(at_field({240, 400}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord ramp = m().layout.parts.front();
  struct Case {
    float travel;
    bool drags;
  };
  for (const Case c : {Case{3.0f, false}, Case{3.01f, true}}) {
    SCOPED_TRACE(c.travel);
    m().selected.clear();
    const ui::Vec2 start = at_part(m().layout.parts.front());
    drag(start, start + ui::Vec2{0, c.travel}, false);
    EXPECT_EQ(m().board.pose_override, c.drags ? ramp.id() : "");
    tree.feed(ui::InputEvent::mouse_release(start + ui::Vec2{0, c.travel}));
    frame();
    EXPECT_EQ(m().selected, c.drags ? "" : ramp.id());
    EXPECT_TRUE(m().board.pose_override.empty());
    // A tap opens the part's settings; Back closes them for the next press.
    EXPECT_EQ(m().radial.get() != nullptr, !c.drags);
    m().dismiss_sheet();
    frame();
  }
}

TEST_F(Field, ACategoryOfSevenPartsPagesBySixWithANextPetal) {
  owned = Json::array({"domino", "ball", "cube", "star", "bowling_ball", "weight", "boat"});
  open("sandbox");
  tap(at_field({240, 400}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "cargo"; }));
  auto outer = [&] {
    std::vector<RadialChoice> out;
    RadialMenu* menu = m().radial.get();
    for (int i = menu->inner_count(); i < int(menu->choices().size()); ++i) out.push_back(menu->choices()[i]);
    return out;
  };
  const std::string first_page = text_fill("Page %d of %d", "1", "2");
  ASSERT_EQ(outer().size(), 7u);
  EXPECT_EQ(outer().back().icon, "»");
  EXPECT_EQ(outer().back().title, first_page);
  const std::string first_id = outer().front().id;
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "»"; }));
  ASSERT_EQ(outer().size(), 2u);
  EXPECT_EQ(outer().back().title, text_fill("Page %d of %d", "2", "2"));
  EXPECT_NE(outer().front().id, first_id);
  // After the last page, the first again.
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.icon == "»"; }));
  ASSERT_EQ(outer().size(), 7u);
  EXPECT_EQ(outer().front().id, first_id);
  // The centre goes back to the categories, and Back closes the menu.
  RadialMenu* menu = m().radial.get();
  tap(menu->to_global(menu->center()));
  ASSERT_TRUE(m().radial.get());
  EXPECT_TRUE(m().radial->is_root());
  EXPECT_TRUE(m().dismiss_sheet());
  frame();
  EXPECT_FALSE(m().radial.get());
}

TEST_F(Field, AFullBoardAndARunningMachineTakeNoPart) {
  open("sandbox");
  // 158 player parts beside the two fixed ones: the board holds no more.
  for (int i = 0; i < 158; ++i) {
    m().layout.parts.push_back(Campaign::player_part("filler_" + std::to_string(i), "ball", {0.5, 0.5}, 0));
  }
  const std::vector<PartRecord> before = m().layout.parts;
  tap(at_field({240, 400}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  EXPECT_EQ(m().last_message, Strings::line("board_full", "en"));
  EXPECT_EQ(m().layout.parts, before);
  EXPECT_TRUE(draft().empty());
  m().layout.parts.clear();

  // While a run runs, a tap only pans: no picker opens.
  for (int press = 0; press < 2 && !m().run; ++press) {
    const ui::Rect r = m().console->launch_button->global_rect();
    tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  ASSERT_TRUE(m().run && m().run->running);
  tap(at_field({240, 400}));
  EXPECT_FALSE(m().radial.get());
  EXPECT_TRUE(m().layout.parts.empty());
}

TEST_F(Field, ATapOnAFixedPartSaysItIsLocked) {
  level = 11;
  open("course");
  ASSERT_EQ(m().number, 11);
  const std::vector<PartRecord> all = m().layout.layout().parts;
  const double tolerance = FreeMachine::TAP_TOLERANCE / m().camera.display_scale(m().shot->size());
  const PartRecord* fixed = nullptr;
  for (const PartRecord& p : m().layout.level.parts) {
    const geometry::Vec2 at = Catalog::position(p);
    if (p.kind() != "rope" && BuildPlacement::hit(all, at, tolerance) == p.id() &&
        m().board.funnel_at({float(at.x), float(at.y)}).empty() && at.y < m().camera.window().y) {
      fixed = &p;
      break;
    }
  }
  ASSERT_NE(fixed, nullptr);
  tap(at_part(*fixed));
  EXPECT_EQ(m().last_message, Strings::line("locked_part", "en"));
  EXPECT_FALSE(m().radial.get());
  EXPECT_TRUE(m().layout.parts.empty());
  EXPECT_EQ(m().layout.layout().parts, all);
}

TEST_F(Field, APartChosenFromThePartsButtonPlacesOnceAndTheCrossDropsIt) {
  open("sandbox");
  auto centre = [](ui::Control* c) {
    const ui::Rect r = c->global_rect();
    return ui::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto choose_ramp = [&] {
    ASSERT_NE(m().parts_button, nullptr);
    tap(centre(m().parts_button));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  };
  choose_ramp();
  EXPECT_EQ(m().tool, "ramp");
  EXPECT_TRUE(m().layout.parts.empty());
  ASSERT_NE(m().cancel_tool_button, nullptr);
  EXPECT_NE(m().last_message.find(Strings::line("tap_to_place", "en")), std::string::npos);
  shot("free-machine-tool");

  tap(at_field({200, 300}));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  EXPECT_TRUE(m().tool.empty());
  EXPECT_EQ(m().cancel_tool_button, nullptr);
  EXPECT_EQ(m().last_message, Strings::line("free_sandbox", "en"));
  // One placement per choice: the next tap on an empty spot opens the picker.
  tap(at_field({200, 600}));
  EXPECT_TRUE(m().radial.get());
  EXPECT_TRUE(m().dismiss_sheet());
  frame();

  choose_ramp();
  ASSERT_NE(m().cancel_tool_button, nullptr);
  tap(centre(m().cancel_tool_button));
  EXPECT_TRUE(m().tool.empty());
  tap(at_field({200, 600}));
  EXPECT_EQ(m().layout.parts.size(), 1u);
}

TEST_F(Field, ARopeFromTheBoardHangsAPartOnceAndBetweenTwoPartsAgain) {
  owned = Json::array({"ball", "rope"});
  open("sandbox");
  auto centre = [](ui::Control* c) {
    const ui::Rect r = c->global_rect();
    return ui::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto place_ball = [&](gfx::Vec2 at) {
    tap(at_field(at));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "cargo"; }));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ball"; }));
  };
  auto choose_rope = [&] {
    tap(centre(m().parts_button));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "motion"; }));
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "rope"; }));
    EXPECT_EQ(m().tool, "rope");
  };
  place_ball({240, 400});
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord ball = m().layout.parts.front();
  const geometry::Vec2 at = Catalog::body_position(ball);

  // Board first, then the ball: the pin is the fixed end where the board was tapped.
  choose_rope();
  EXPECT_EQ(m().last_message, Strings::line("rope_first", "en"));
  // The tray gives way to Cancel; the first end gets its gold marker.
  EXPECT_EQ(m().parts_button, nullptr);
  ASSERT_NE(m().rope_cancel_button, nullptr);
  EXPECT_EQ(m().rope_marker, nullptr);
  tap(at_field({float(at.x), float(at.y - 150)}));
  EXPECT_EQ(m().last_message, Strings::line("rope_moving_end", "en"));
  ASSERT_NE(m().rope_marker, nullptr);
  EXPECT_EQ(m().rope_marker->rect().w, 16);
  const ui::Vec2 pin = at_field({float(at.x), float(at.y - 150)});
  EXPECT_NEAR(centre(m().rope_marker).x, pin.x, 0.5);
  EXPECT_NEAR(centre(m().rope_marker).y, pin.y, 0.5);
  shot("free-machine-rope-first-end");
  tap(at_field({float(at.x), float(at.y - 150)}));  // a second board tap is no end
  EXPECT_EQ(m().layout.parts.size(), 1u);
  tap(at_part(ball));
  ASSERT_EQ(m().layout.parts.size(), 2u);
  const PartRecord rope = m().layout.parts.back();
  EXPECT_EQ(rope.kind(), "rope");
  EXPECT_EQ(json::string_or(rope.data, "attach", ""), ball.id());
  EXPECT_FALSE(json::find(rope.data, "attach_from"));
  EXPECT_NEAR(Catalog::world_anchor(rope, "hook").y, at.y - 150, 1.0);
  EXPECT_TRUE(m().tool.empty());
  EXPECT_EQ(m().last_message, Strings::line("rope_done", "en"));
  EXPECT_EQ(draft().size(), 2u);
  shot("free-machine-rope");

  // A second rope from the board to the same ball is refused.
  choose_rope();
  tap(at_field({float(at.x + 60), float(at.y - 120)}));
  tap(at_part(ball));
  EXPECT_EQ(m().last_message, Strings::line("rope_fixed_exists", "en"));
  EXPECT_EQ(m().layout.parts.size(), 2u);
  EXPECT_TRUE(m().dismiss_sheet());  // Back drops the rope tool
  EXPECT_TRUE(m().tool.empty());
  ASSERT_NE(m().parts_button, nullptr);
  choose_rope();
  tap(centre(m().rope_cancel_button));  // and so does Cancel
  EXPECT_TRUE(m().tool.empty());
  EXPECT_EQ(m().layout.parts.size(), 2u);

  // Between two balls it is taken.
  place_ball({240, 600});
  ASSERT_EQ(m().layout.parts.size(), 3u);
  const PartRecord other = m().layout.parts.back();
  choose_rope();
  tap(at_part(ball));
  EXPECT_EQ(m().last_message, Strings::line("rope_second", "en"));
  tap(at_part(other));
  ASSERT_EQ(m().layout.parts.size(), 4u);
  EXPECT_EQ(json::string_or(m().layout.parts.back().data, "attach_from", ""), ball.id());
  EXPECT_EQ(json::string_or(m().layout.parts.back().data, "attach", ""), other.id());
}

TEST_F(Field, ATwoFingerTwistTurnsTheHeldPartAndAMousePressTakesNoSecondFinger) {
  open("sandbox");
  tap(at_field({240, 400}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord ramp = m().layout.parts.front();
  const ui::Vec2 hold = at_part(ramp);

  // Two fingers: the second circles a quarter turn round the first in steps.
  tree.feed(ui::InputEvent::finger(0, hold, true));
  tree.feed(ui::InputEvent::finger(1, hold + ui::Vec2{70, 0}, true));
  ASSERT_NE(m().transform_gesture, nullptr);
  for (int step = 1; step <= 6; ++step) {
    const float turn = float(step) / 6 * 3.14159265f / 4;
    tree.feed(ui::InputEvent::finger_drag(1, hold + ui::Vec2{70 * std::cos(turn), 70 * std::sin(turn)}));
  }
  EXPECT_EQ(m().layout.parts.front(), ramp);  // a preview until the fingers lift
  const ui::Vec2 last = hold + ui::Vec2{70 * std::cos(3.14159265f / 4), 70 * std::sin(3.14159265f / 4)};
  tree.feed(ui::InputEvent::finger(1, last, false));
  tree.feed(ui::InputEvent::finger(0, hold, false));
  frame();
  EXPECT_EQ(m().transform_gesture, nullptr);
  const PartRecord turned = m().layout.parts.front();
  EXPECT_NE(json::number_or(turned.data, "angle", 30.0), 30.0);
  EXPECT_EQ(draft().at(0).data["angle"], turned.data["angle"]);
  EXPECT_TRUE(LevelData::validate(m().layout.layout()).ok);

  // A mouse press on the part and a finger beside it: no transform.
  tree.feed(ui::InputEvent::mouse_press(hold));
  tree.feed(ui::InputEvent::finger(1, hold + ui::Vec2{70, 0}, true));
  EXPECT_EQ(m().transform_gesture, nullptr);
  tree.feed(ui::InputEvent::finger(1, hold + ui::Vec2{70, 0}, false));
  tree.feed(ui::InputEvent::mouse_release(hold));
  frame();
  EXPECT_EQ(m().layout.parts.front(), turned);
}

TEST_F(Field, ADragOnAnEmptySpotScrollsTheTallField) {
  open("opus_magnum");
  ASSERT_GT(m().camera.max_offset(), 0);
  const float scale = m().camera.display_scale(m().shot->size());
  const ui::Rect r = m().shot->global_rect();
  const ui::Vec2 from{r.x + r.w / 2, r.y + r.h * 0.8f};
  ASSERT_TRUE(m()._hit(*m().camera.world_at(m().shot->to_local(from), m().shot->size())).empty());
  drag(from, from - ui::Vec2{0, 120});
  EXPECT_NEAR(m().camera.offset(), 120 / scale, 0.5);
  EXPECT_FALSE(m().radial.get());  // a drag is no tap
  EXPECT_EQ(m().layout.layout().parts, m().board.level().parts);
}

TEST_F(Field, ATapOnAPlayersWireSelectsItsSwitch) {
  owned = Json::array({"pressure_switch", "fan"});
  open("sandbox");
  place({140, 300}, "pressure_switch");
  place({330, 520}, "fan");
  ASSERT_EQ(m().layout.parts.size(), 2u);
  const PartRecord source = m().layout.parts[0];
  const PartRecord fan = m().layout.parts[1];
  ASSERT_EQ(m().layout.set_wire(source.id(), fan.id()), "");
  const field::WirePath path =
      field::WireArt::curve(field::ElectricArt::terminal(source, true), field::ElectricArt::terminal(fan, false));
  const gfx::Vec2 middle = path[path.size() / 2];
  ASSERT_TRUE(m()._hit(middle).empty());
  m().selected.clear();
  tap(at_field(middle));
  EXPECT_EQ(m().selected, source.id());
  // The switch's settings open; Back closes them.
  ASSERT_TRUE(m().radial.get());
  EXPECT_TRUE(m().radial->is_root());
  EXPECT_TRUE(m().dismiss_sheet());
  frame();
  // Near the fan's input terminal the fan itself is meant.
  tap(at_field(field::ElectricArt::terminal(fan, false)));
  EXPECT_EQ(m().selected, fan.id());
  EXPECT_EQ(m().layout.parts.size(), 2u);
}

TEST_F(Field, AFixedSwitchIsWiredToAPlayersFanThenDisconnectedAndARefusedWireChangesNothing) {
  owned = Json::array({"pressure_switch", "fan"});
  open("sandbox");
  auto centre = [](ui::Control* c) {
    const ui::Rect r = c->global_rect();
    return ui::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  tap(at_field({330, 520}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "devices"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "fan"; }));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord fan = m().layout.parts[0];
  // The level's own switch, with no wire of the level's from it.
  const auto defs = Campaign::definitions(Campaign::sandbox(), false);
  PartRecord fixed = Campaign::player_part("lever", "pressure_switch", {2.5, 4}, 0, 0, defs.at("pressure_switch"));
  fixed.data["scope"] = "level";
  m().layout.level.parts.push_back(fixed);
  ASSERT_TRUE(LevelData::validate(m().layout.layout()).ok);
  m().selected.clear();
  m()._refresh();
  frame();
  const std::string title = game->part_name(*fixed.definition());

  // The fixed output: a compact gold button on the switch's terminal.
  ASSERT_EQ(m().fixed_outputs.size(), 1u);
  ui::Button* output = m().fixed_outputs[0];
  EXPECT_EQ(output->rect().w, 34);
  EXPECT_EQ(output->rect().h, 32);
  EXPECT_EQ(output->tooltip, text_fill("%s · %s", Strings::line("wire_connect", "en"), title));
  const ui::Vec2 terminal = at_field(field::ElectricArt::terminal(fixed, true));
  EXPECT_NEAR(centre(output).x, terminal.x, 0.5);
  EXPECT_NEAR(centre(output).y, terminal.y, 0.5);
  tap(centre(output));
  EXPECT_EQ(m().wiring, "lever");
  EXPECT_EQ(m().last_message, Strings::line("wire_choose", "en"));
  // The tray gives way to Cancel and the terminals.
  EXPECT_EQ(m().parts_button, nullptr);
  ASSERT_NE(m().wire_cancel_button, nullptr);
  EXPECT_EQ(m().wire_disconnect_button, nullptr);
  ui::Button* input = nullptr;
  for (ui::Control* c : m().markers.get()->children_in_order()) {
    if (auto* b = dynamic_cast<ui::Button*>(c); b && b->text() == "↙") input = b;
  }
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->rect().w, 48);
  EXPECT_EQ(input->rect().h, 46);
  EXPECT_EQ(input->tooltip, game->part_name(*fan.definition()));
  shot("free-machine-wiring");

  // A tap far from every target connects nothing; a failed save takes nothing.
  tap(at_field({60, 700}));
  EXPECT_EQ(m().wiring, "lever");
  EXPECT_TRUE(m().layout.wires.empty());
  const std::vector<PartRecord> before = draft();
  {
    files::FaultInjection inject(files::Step::open);
    tap(centre(input));
  }
  EXPECT_EQ(m().last_message, Strings::line("save_error", "en"));
  EXPECT_TRUE(m().layout.wires.empty());
  EXPECT_EQ(draft(), before);

  // The fan's terminal connects it.
  ASSERT_NE(m().markers.get(), nullptr);
  for (ui::Control* c : m().markers.get()->children_in_order()) {
    if (auto* b = dynamic_cast<ui::Button*>(c); b && b->text() == "↙") input = b;
  }
  tap(centre(input));
  EXPECT_TRUE(m().wiring.empty());
  EXPECT_EQ(m().last_message, Strings::line("wire_done", "en"));
  EXPECT_EQ(wire_pairs(), (std::vector<std::string>{"lever>" + fan.id()}));
  ASSERT_NE(m().parts_button, nullptr);
  ASSERT_EQ(m().fixed_outputs.size(), 1u);
  EXPECT_EQ(m().fixed_outputs[0]->tooltip, text_fill("%s · %s", Strings::line("wire_replace", "en"), title));

  // Wiring it again offers Remove wire beside a half-width Cancel.
  tap(centre(m().fixed_outputs[0]));
  ASSERT_NE(m().wire_disconnect_button, nullptr);
  EXPECT_LT(m().wire_cancel_button->rect().w, 240);
  shot("free-machine-wiring-fixed");
  tap(centre(m().wire_disconnect_button));
  EXPECT_TRUE(m().wiring.empty());
  EXPECT_TRUE(m().layout.wires.empty());

  // Cancel ends wiring with nothing changed; so does Back.
  tap(centre(m().fixed_outputs[0]));
  tap(centre(m().wire_cancel_button));
  EXPECT_TRUE(m().wiring.empty());
  EXPECT_EQ(m().last_message, Strings::line("free_sandbox", "en"));
  tap(centre(m().fixed_outputs[0]));
  EXPECT_TRUE(m().dismiss_sheet());
  EXPECT_TRUE(m().wiring.empty());
  EXPECT_TRUE(m().layout.wires.empty());
}

TEST_F(Field, APlayersSwitchConnectsByATapNearItsTargetAndTheMarkersScrollWithTheField) {
  owned = Json::array({"pressure_switch", "fan"});
  open("opus_magnum");
  place({140, 300}, "pressure_switch");
  place({330, 520}, "fan");
  const PartRecord source = m().layout.parts.end()[-2];
  const PartRecord fan = m().layout.parts.back();
  ASSERT_EQ(source.kind(), "pressure_switch");
  ASSERT_EQ(fan.kind(), "fan");
  // A player's part has no fixed output button; its wiring starts from its settings.
  EXPECT_TRUE(m().fixed_outputs.empty());
  m().selected = source.id();
  m()._start_wire();
  frame();
  ASSERT_EQ(m().wiring, source.id());
  // The markers stand over the field's points as the camera scrolls.
  auto marker_at = [&](const char* glyph) {
    for (ui::Control* c : m().markers.get()->children_in_order()) {
      if (auto* b = dynamic_cast<ui::Button*>(c); b && b->text() == glyph) {
        const ui::Rect r = b->global_rect();
        return ui::Vec2{r.x + r.w / 2, r.y + r.h / 2};
      }
    }
    return ui::Vec2{-1, -1};
  };
  ASSERT_GT(m().camera.max_offset(), 0);
  m().camera.set_offset(std::min(m().camera.max_offset(), 120.0f));
  frame();
  const ui::Vec2 want = at_field(field::ElectricArt::terminal(fan, false));
  EXPECT_NEAR(marker_at("↙").x, want.x, 0.5);
  EXPECT_NEAR(marker_at("↙").y, want.y, 0.5);
  const ui::Vec2 out = at_field(field::ElectricArt::terminal(source, true));
  EXPECT_NEAR(marker_at("↗").y, out.y, 0.5);
  // Within 35 units of the fan's origin, off its terminal, the tap connects.
  const geometry::Vec2 origin = Catalog::position(fan);
  // 33 units from the origin, on the side away from the terminal button.
  const gfx::Vec2 input_at = field::ElectricArt::terminal(fan, false);
  const float side = input_at.x > origin.x ? -33.0f : 33.0f;
  const ui::Vec2 near = at_field({float(origin.x) + side, float(origin.y)});
  const ui::Vec2 button = marker_at("↙");
  ASSERT_TRUE(std::abs(near.x - button.x) > 24 || std::abs(near.y - button.y) > 23) << "the tap must miss the button";
  tap(near);
  EXPECT_TRUE(m().wiring.empty());
  EXPECT_EQ(wire_pairs(), (std::vector<std::string>{source.id() + ">" + fan.id()}));
}

TEST_F(Field, ADropWhereTheDragStartedChangesNothingAndSavesNothing) {
  open("sandbox");
  tap(at_field({240, 400}));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.category == "rails"; }));
  ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return c.id == "ramp"; }));
  ASSERT_EQ(m().layout.parts.size(), 1u);
  const PartRecord ramp = m().layout.parts.front();
  const std::string saved = files::read(dir.file("save.json")).data;
  ASSERT_FALSE(saved.empty());
  // Out by 70 pixels and back: a drag, previewed on the way, dropped on its own spot.
  const ui::Vec2 from = at_part(ramp);
  tree.feed(ui::InputEvent::mouse_press(from));
  for (int i = 1; i <= 7; ++i) tree.feed(ui::InputEvent::mouse_move(from + ui::Vec2{10.0f * i, 0}));
  EXPECT_EQ(m().board.pose_override, ramp.id());
  for (int i = 6; i >= 0; --i) tree.feed(ui::InputEvent::mouse_move(from + ui::Vec2{10.0f * i, 0}));
  tree.feed(ui::InputEvent::mouse_release(from));
  frame();
  EXPECT_EQ(m().layout.parts.front(), ramp);
  EXPECT_TRUE(m().board.pose_override.empty());
  EXPECT_EQ(files::read(dir.file("save.json")).data, saved);
  // A drag is no tap: the settings menu stays shut.
  EXPECT_FALSE(m().radial.get());
}

// The wiring tool as drawn: both terminals as 48 x 46 buttons over the
// parts' terminals, drawn above the field picture, and the status line.
TEST_F(Field, TheWiringTerminalsTheMarkersLayerAndTheStatusAreDrawnOverTheField) {
  owned = Json::array({"pressure_switch", "fan"});
  open("sandbox");
  place({140, 300}, "pressure_switch");
  place({330, 520}, "fan");
  const PartRecord source = m().layout.parts.end()[-2];
  const PartRecord fan = m().layout.parts.back();
  // The switch's settings, its wire page, and "connect".
  tap(at_part(source));
  ASSERT_TRUE(m().radial.get());
  ASSERT_TRUE(tap_titled(Strings::line("wire", "en")));
  ASSERT_TRUE(tap_titled(Strings::line("wire_connect", "en")));
  ASSERT_EQ(m().wiring, source.id());

  frame();
  m().viewport.request_redraw();
  gfx::RecordingCanvas canvas({480, 920});
  canvas.begin_frame(gfx::Color::rgb(0x2b3a2f));
  tree.draw(canvas);
  const auto& all = canvas.commands();
  // The field picture: the picture drawn into the field rectangle.
  const ui::Rect field = m().shot->global_rect();
  int picture = -1;
  for (int i = 0; i < int(all.size()); ++i) {
    const gfx::DrawCommand& c = all[i];
    if (c.kind != gfx::DrawKind::picture && c.kind != gfx::DrawKind::picture_region) continue;
    const gfx::Vec2 at = c.transform.apply({c.rect.x, c.rect.y});
    if (std::abs(at.x - field.x) < 0.5f && std::abs(at.y - field.y) < 0.5f && std::abs(c.rect.w - field.w) < 0.5f)
      picture = i;
  }
  ASSERT_GE(picture, 0) << "no field picture drawn";
  struct Terminal {
    const char* glyph;
    gfx::Vec2 at;
  };
  for (const Terminal& t : {Terminal{"↙", field::ElectricArt::terminal(fan, false)},
                            Terminal{"↗", field::ElectricArt::terminal(source, true)}}) {
    const ui::Vec2 want = at_field(t.at);
    int glyph = -1, box = -1;
    for (int i = 0; i < int(all.size()); ++i) {
      const gfx::DrawCommand& c = all[i];
      if (c.kind == gfx::DrawKind::text && c.text == t.glyph) glyph = i;
      if (c.kind == gfx::DrawKind::style_box && c.rect.w == 48 && c.rect.h == 46) {
        const gfx::Vec2 centre = c.transform.apply({c.rect.x + 24, c.rect.y + 23});
        if (std::abs(centre.x - want.x) < 0.5f && std::abs(centre.y - want.y) < 0.5f) box = i;
      }
    }
    ASSERT_GE(glyph, 0) << t.glyph;
    ASSERT_GE(box, 0) << t.glyph << ": no 48 x 46 button over the terminal";
    EXPECT_GT(box, picture) << t.glyph;
    // See-through, so the part it stands on stays in sight.
    EXPECT_LT(all[box].style.background.a, 0.75f) << t.glyph;
    EXPECT_GT(glyph, box) << t.glyph;
    // Drawn inside its button, under the clip of the field rectangle.
    const gfx::Vec2 g = all[glyph].world_points().at(0);
    EXPECT_LT(std::abs(g.x - want.x), 24.0f) << t.glyph;
    EXPECT_LT(std::abs(g.y - want.y), 23.0f) << t.glyph;
    ASSERT_TRUE(all[box].clip.has_value()) << t.glyph;
    EXPECT_NEAR(all[box].clip->x, field.x, 0.5f);
    EXPECT_NEAR(all[box].clip->w, field.w, 0.5f);
  }
  // The status line says what to do, at 16 pt, above the field picture.
  ASSERT_EQ(m().last_message, Strings::line("wire_choose", "en"));
  std::string said;
  int status = -1;
  for (int i = 0; i < int(all.size()); ++i) {
    const gfx::DrawCommand& c = all[i];
    if (c.kind != gfx::DrawKind::text || c.font.size != 16) continue;
    if (m().last_message.find(c.text) != std::string::npos && c.text.size() > 2) {
      said += said.empty() ? c.text : " " + c.text;
      status = i;
    }
  }
  EXPECT_EQ(said, m().last_message);
  ASSERT_GE(status, 0);
  EXPECT_LT(all[status].world_points().at(0).y, field.bottom());
}

// The sandbox's activity buttons stand at their place beside the field,
// and on a tall page, where the field grows to the column's width, they
// move clear of its frame and still open their activity.
TEST_F(Field, TheSandboxsActivityButtonsKeepClearOfTheFieldOnEveryPageHeight) {
  for (float height : {920.0f, 1100.0f}) {
    tree.set_size({480, height});
    open("sandbox");
    ASSERT_EQ(m().page_height, height);
    const ui::Rect field = m().shot->global_rect();
    const ui::Rect framed{field.x - 6, field.y - 6, field.w + 12, field.h + 12};
    int found = 0;
    for (const char* key : {"calendar", "gift", "dice", "trophy"}) {
      ui::Control* b = nullptr;
      for (const auto& h : game->_activity_buttons)
        if (h.get() && h.get()->accessibility_name == game->say(key)) b = h.get();
      ASSERT_NE(b, nullptr) << key;
      ++found;
      const ui::Rect r = b->global_rect();
      const bool overlaps = r.x < framed.right() && framed.x < r.right() && r.y < framed.bottom() && framed.y < r.bottom();
      EXPECT_FALSE(overlaps) << key << " at page height " << height;
      EXPECT_GE(r.x, 0) << key;
      EXPECT_LE(r.right(), 480) << key;
      if (height == 920) {
        EXPECT_TRUE(r.x == 7 || r.x == 421) << key << " moved although there was room";
      }
    }
    EXPECT_EQ(found, 4);
    // A tap on the calendar reaches it through the router.
    ui::Control* calendar = game->_activity_buttons.front().get();
    ASSERT_NE(calendar, nullptr);
    const ui::Rect r = calendar->global_rect();
    tap(ui::Vec2{r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_NE(game->overlay_kind, CardKind::none) << "the activity's card did not open at " << height;
    if (height > 920) shot("free-sandbox-tall");
    game->queue_free();
    frame();
  }
}

TEST(RopeOrigin, StaysInTheFieldAndAWideFootprintDoesNotCrossItsBounds) {
  struct Case {
    geometry::Vec2 marker, half, want;
  };
  const geometry::Vec2 field{480, 768};
  for (const Case& c : {Case{{4, 5}, {9, 10}, {9, 10}}, Case{{479, 767}, {9, 10}, {471, 758}},
                        Case{{240, 300}, {9, 10}, {240, 300}},
                        // 600 units wide in a field of 480: between 180 and 300.
                        Case{{50, 300}, {300, 10}, {180, 300}}, Case{{470, 300}, {300, 10}, {300, 300}}}) {
    const geometry::Vec2 got = FreeMachine::_rope_origin(c.marker, c.half, field);
    EXPECT_DOUBLE_EQ(got.x, c.want.x) << c.marker.x;
    EXPECT_DOUBLE_EQ(got.y, c.want.y) << c.marker.y;
  }
}

}  // namespace
}  // namespace cranklet
