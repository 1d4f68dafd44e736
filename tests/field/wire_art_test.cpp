// Circuit colours, the wire's path and paint, terminals and the timer's
// number: the places where the build screens' hit tests and the drawing
// must agree.
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "field/wire_art.hpp"
#include "painter_fixture.hpp"
#include "simulation/cargo_dispenser.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

// Builds well-formed connections only, with text at both ends; tests that need malformed entries
// append them by hand.
Json wires(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  Json out = Json::array();
  for (const auto& [from, to] : pairs) out.push_back(Json{{"from", from}, {"to", to}});
  return out;
}

// Turns a colour back into its palette index so that tests can speak of slots. The comparison is
// exact, so it suits untinted colours only, and 99 marks a colour that is not in the palette.
std::size_t slot(Color c) {
  for (std::size_t i = 0; i < WireArt::PALETTE.size(); ++i) {
    if (WireArt::PALETTE[i] == c) return i;
  }
  return 99;
}

TEST(WireArt, HashIsFnv1a) {
  EXPECT_EQ(WireArt::hash(""), 2166136261u);
  // The hash picks a circuit's preferred slot, so any change to it recolours existing levels. This
  // value ends in binary 100, so a circuit led by "a" would prefer slot 4.
  EXPECT_EQ(WireArt::hash("a"), 0xe40c292cu);
  EXPECT_EQ(WireArt::hash("switch"), WireArt::hash(std::string("swi") + "tch"));
}

TEST(WireArt, CircuitColours) {
  EXPECT_TRUE(WireArt::circuit_colors(Json::array()).empty());
  EXPECT_TRUE(WireArt::circuit_colors(Json()).empty());
  // A chain switch -> timer -> fan is one circuit in its smallest id's slot.
  Json connections = wires({{"switch", "timer"}, {"timer", "fan"}});
  // Neither a numeric end nor an entry that is not an object may join a circuit or raise an error:
  // the map still has three ids, and "x" gets no colour.
  connections.push_back(Json{{"from", "x"}, {"to", 0}});
  connections.push_back(Json("loose"));
  const auto chain = WireArt::circuit_colors(connections);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain.at("switch"), chain.at("fan"));
  // Ids compare as text, so "fan" leads "switch" and "timer" although it comes last in the chain.
  EXPECT_EQ(chain.at("timer"), WireArt::PALETTE[WireArt::hash("fan") % 8]);
  EXPECT_FALSE(chain.contains("x"));
}

TEST(WireArt, ClashingCircuitsTakeTheNextFreeSlotWrappingToZero) {
  // Two circuits whose smallest ids both prefer slot 7.
  std::vector<std::string> sevens;
  // The search finds "a1" and "a9", in that order, which is also their order as text.
  for (int i = 0; sevens.size() < 2; ++i) {
    const std::string id = "a" + std::to_string(i);
    if (WireArt::hash(id) % 8 == 7) sevens.push_back(id);
  }
  Json connections = Json::array();
  // The larger id is listed first on purpose. The smaller one still gets slot 7 and the other
  // wraps to 0, so colours follow the ids and not the order in which the wires were made.
  connections.push_back(Json{{"from", sevens[1]}, {"to", "z1"}});
  connections.push_back(Json{{"from", sevens[0]}, {"to", "z0"}});
  const auto colors = WireArt::circuit_colors(connections);
  EXPECT_EQ(slot(colors.at(sevens[0])), 7u);
  EXPECT_EQ(slot(colors.at("z0")), 7u);
  EXPECT_EQ(slot(colors.at(sevens[1])), 0u);
  // Past eight circuits, colours repeat.
  Json many = Json::array();
  for (int i = 0; i < 9; ++i) many.push_back(Json{{"from", "s" + std::to_string(i)}, {"to", "t" + std::to_string(i)}});
  const auto nine = WireArt::circuit_colors(many);
  std::set<std::size_t> used;
  for (int i = 0; i < 9; ++i) used.insert(slot(nine.at("s" + std::to_string(i))));
  // Nine circuits must fill all eight slots before one repeats, whatever slots their ids prefer.
  EXPECT_EQ(used.size(), 8u);
}

TEST(WireArt, CurveSagsAndCapsItsSlackAndSteps) {
  struct Case {
    Vec2 span;
    std::size_t points;
    Vec2 middle_offset;  // of the middle point from the chord's middle
  };
  // The slack fits 0.19 of the length, held between 2 and 33: 100 gives 19, while 5 would give
  // 0.95 and is raised to 2. The steps fit one per 12 units, held between 10 and 30, and a path
  // has one point more than it has steps: 300 / 12 = 25 steps, 26 points.
  const Case cases[] = {
      {{100, 0}, 11, {0, 19}},
      {{300, 0}, 26, {0, 33}},   // slack capped at 33
      {{400, 0}, 31, {0, 33}},   // steps capped at 30
      {{0, 100}, 11, {0.48f * 19, 0.15f * 19}},
      {{0, -100}, 11, {0.48f * 19, 0.15f * 19}},  // bulges right either way
      {{5, 0}, 11, {0, 2}},      // slack at least 2
  };
  for (const Case& c : cases) {
    const Vec2 start{50, 60};
    const WirePath path = WireArt::curve(start, start + c.span);
    ASSERT_EQ(path.size(), c.points) << c.span.x << ", " << c.span.y;
    EXPECT_TRUE(near(path[0], start));
    EXPECT_TRUE(near(path[path.size() - 1], start + c.span, 1e-3f));
    // Only an odd number of points has one in the middle. The 26 point path has none, so its count
    // and ends are checked but not its offset.
    if (path.size() % 2 == 1) {
      EXPECT_TRUE(near(path[path.size() / 2] - (start + c.span / 2), c.middle_offset, 1e-3f)) << c.span.x;
    }
  }
  // Equal ends give just the two points, not the usual minimum of 11.
  const WirePath same = WireArt::curve({3, 4}, {3, 4});
  EXPECT_EQ(same.size(), 2u);
}

TEST(WireArt, PaintAndPulseEnds) {
  RecordingCanvas none;
  // Being selected and having a pulse halfway along do not bring back a wire of no length.
  WireArt::paint(none, {10, 10}, {10, 10}, WireArt::PALETTE[0], true, 0.5f);
  EXPECT_TRUE(none.commands().empty());
  struct Case {
    float pulse;
    bool dot;
    Vec2 at;
  };
  // Both ends of the range 0 to 1 count as on the wire, and anything outside it means no pulse. A
  // visible pulse is two circles, and at 0 and 1 it sits exactly on the wire's ends.
  for (const Case& c : {Case{0, true, {0, 0}}, Case{1, true, {100, 0}}, Case{-1, false, {}}, Case{1.01f, false, {}}}) {
    RecordingCanvas canvas;
    WireArt::paint(canvas, {0, 0}, {100, 0}, WireArt::PALETTE[2], false, c.pulse);
    const auto dots = canvas.of_kind(DrawKind::circle);
    ASSERT_EQ(dots.size(), c.dot ? 2u : 0u) << c.pulse;
    if (c.dot) {
      EXPECT_TRUE(near(dots[0].points[0], c.at)) << c.pulse;
    }
    EXPECT_TRUE(all_finite(canvas));
  }
  RecordingCanvas selected;
  WireArt::paint(selected, {0, 0}, {100, 0}, WireArt::PALETTE[2], true);
  const auto lines = selected.of_kind(DrawKind::polyline);
  // The halo is looked up by its place in the drawing order, so adding or moving a stroke in the
  // painter means updating these indices too.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NEAR(lines[1].width, 9.4f, 1e-5f);  // the halo
  EXPECT_TRUE(near(lines[1].colors[0], WireArt::PALETTE[2].lightened(0.48f)));
}

TEST(ElectricArt, TerminalsAndIcons) {
  const PartRecord sw = part("pressure_switch", 2, 3);
  const Vec2 fp = to_gfx(Catalog::footprint(sw));
  // A cell is 48 units, so (2, 3) lies at (96, 144). The flag only mirrors the terminal from the
  // right side to the left; the height stays the same.
  EXPECT_TRUE(near(ElectricArt::terminal(sw, true), Vec2{96, 144} + Vec2{0.44f * fp.x, 0.24f * fp.y}));
  EXPECT_TRUE(near(ElectricArt::terminal(sw, false), Vec2{96, 144} + Vec2{-0.44f * fp.x, 0.24f * fp.y}));
  const PartRecord dispenser = part("cargo_dispenser", 4, 4, 90);
  // The dispenser has one terminal for both directions. It is compared with the simulation's own
  // function, so the drawn point and the simulated one cannot drift apart; the part's 90 degrees
  // become pi / 2 there.
  EXPECT_EQ(ElectricArt::terminal(dispenser, true), ElectricArt::terminal(dispenser, false));
  EXPECT_TRUE(near(ElectricArt::terminal(dispenser, true), to_gfx(CargoDispenser::input_terminal({192, 192}, std::numbers::pi / 2))));
  const PartRecord candle = part("electric_candle", 4, 4);
  EXPECT_TRUE(near(ElectricArt::terminal(candle, true), Vec2{192 - 12, 192 + 4}));
  // The offset grows with the part: 150 percent turns (-12, 4) into (-18, 6).
  EXPECT_TRUE(near(ElectricArt::terminal(scaled(candle, 150), true), Vec2{192 - 18, 192 + 6}));
  EXPECT_EQ(ElectricArt::icon("pressure_switch"), ElectricArt::SWITCH_OFF);
  EXPECT_EQ(ElectricArt::icon("timer"), ElectricArt::TIMER);
  // A kind without an icon of its own falls back to the timer's.
  EXPECT_EQ(ElectricArt::icon("fan"), ElectricArt::TIMER);
  // Equal sizes let the two pictures share one target rectangle without the switch being stretched
  // or jumping when it changes state.
  EXPECT_EQ(ElectricArt::SWITCH_ON.w, ElectricArt::SWITCH_OFF.w);
  EXPECT_EQ(ElectricArt::SWITCH_ON.h, ElectricArt::SWITCH_OFF.h);
}

TEST(ElectricArt, TimerNumbers) {
  struct Case {
    int delay;
    float remaining;
    bool fired;
    const char* shown;
  };
  // A negative remaining time means the countdown is not running, so the full delay is shown.
  // Otherwise the time is rounded up, 1.2 to 2 and 9.01 to 10, and 0 appears only when nothing is
  // left. Having fired wins over the negative time and shows 0 in its own colour.
  for (const Case& c : {Case{3, -1, false, "3"}, Case{3, 1.2f, false, "2"}, Case{3, 0, false, "0"}, Case{3, -1, true, "0"},
                        Case{10, 9.01f, false, "10"}}) {
    RecordingCanvas canvas;
    ElectricArt::draw_timer(canvas, c.delay, c.remaining, c.fired);
    const auto texts = canvas.of_kind(DrawKind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.shown);
    EXPECT_NEAR(texts[0].points[0].y, 10.2f, 1e-5f);
    EXPECT_TRUE(near(texts[0].colors[0], c.fired ? Color::rgb(0x235b3e) : Color::rgb(0x493122)));
  }
  RecordingCanvas sw;
  ElectricArt::draw_switch(sw, true, Color{1, 1, 1, 0.5f});
  ASSERT_EQ(count(sw, DrawKind::picture_region), 1u);
  EXPECT_EQ(sw.commands()[0].source, ElectricArt::SWITCH_ON);
  EXPECT_EQ(sw.commands()[0].rect, ElectricArt::SWITCH_ART);
}

}  // namespace
}  // namespace cranklet::field
