// The wiring logic and the dispenser's release queue, without a world.
#include <gtest/gtest.h>

#include "model/catalog.hpp"
#include "simulation/cargo_dispenser.hpp"
#include "simulation/electrical.hpp"

namespace cranklet::test {
namespace {

// Both setup calls receive the address of `parts`, and the listeners capture `this`, so a Circuit
// has to stay where it was built: a copy would leave them pointing into the old object. Signals
// are logged in the order they are emitted.
struct Circuit {
  OrderedMap<PartRecord> parts;
  Electrical circuit;
  CargoDispenser dispenser;
  std::vector<std::string> energized;
  std::vector<std::pair<std::string, double>> timing;

  Circuit(std::vector<std::pair<std::string, std::string>> kinds, Json wires) {
    for (const auto& [id, kind] : kinds) parts.set(id, Catalog::entry(id, kind, {1, 1}));
    circuit.energized.connect([this](const std::string& id) { energized.push_back(id); });
    circuit.timing.connect([this](const std::string& id, double s) { timing.push_back({id, s}); });
    circuit.setup(&parts, wires);
    dispenser.setup(&parts, wires, &circuit);
  }
  // Writes into the shared map after setup has run, so it relies on the circuit reading the delay
  // later through its pointer. Call it before the press that starts the timer. The id must exist,
  // as the result of find is dereferenced unchecked.
  void delay(const std::string& timer, double seconds) { parts.find(timer)->data["settings"]["delay"] = seconds; }
  // Ticks until `done` or max ticks; the tick count when it became true.
  template <class F>
  int ticks_until(F done, int max = 1000) {
    // `done` is asked after the advance, so a condition that was true before the call still
    // returns 1. At 1/60 s a tick the default 1000 covers about 16.7 s; -1 means it never came
    // true.
    for (int i = 1; i <= max; ++i) {
      circuit.advance(1.0 / 60.0);
      if (done()) return i;
    }
    return -1;
  }
};

Json wires(std::initializer_list<std::pair<const char*, const char*>> list) {
  Json out = Json::array();
  for (const auto& [from, to] : list) out.push_back(Json{{"from", from}, {"to", to}});
  return out;
}

TEST(Electrical, SwitchPowersItsDeviceOnce) {
  Circuit c({{"s", "pressure_switch"}, {"d", "cargo_dispenser"}}, wires({{"s", "d"}}));
  EXPECT_TRUE(c.circuit.can_still_press("s"));
  EXPECT_TRUE(c.circuit.can_still_power("cargo_dispenser"));
  EXPECT_TRUE(c.circuit.press("s"));
  EXPECT_FALSE(c.circuit.press("s"));
  EXPECT_FALSE(c.circuit.press("d"));  // not a switch
  EXPECT_EQ(c.energized, (std::vector<std::string>{"d"}));
  EXPECT_EQ(c.circuit.origins("d"), (std::vector<std::string>{"s"}));
  EXPECT_FALSE(c.circuit.can_still_press("s"));
  EXPECT_FALSE(c.circuit.can_still_power("cargo_dispenser"));
}

// No wiring here leads from the switch to an existing device that takes power, so press must
// refuse and leave the switch unpressed rather than spend it.
TEST(Electrical, SwitchWithoutAPoweredTargetIsNeverPressed) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> kinds;
    Json wires;
  };
  const Case cases[] = {
      {{{"s", "pressure_switch"}}, Json::array()},                                   // unwired
      {{{"s", "pressure_switch"}, {"t", "timer"}}, wires({{"s", "t"}})},             // timer wired nowhere
      {{{"s", "pressure_switch"}, {"r", "ramp"}}, wires({{"s", "r"}})},              // not a device
      {{{"s", "pressure_switch"}, {"t", "timer"}, {"r", "ramp"}}, wires({{"s", "t"}, {"t", "r"}})},
      {{{"s", "pressure_switch"}}, wires({{"s", "missing"}})},                       // a deleted part
  };
  for (const Case& k : cases) {
    Circuit c(k.kinds, k.wires);
    EXPECT_FALSE(c.circuit.press("s")) << k.wires.dump();
    EXPECT_FALSE(c.circuit.is_pressed("s"));
    EXPECT_TRUE(c.energized.empty());
  }
}

TEST(Electrical, TimerFiresWhenItsAccumulatedTimeReachesTheDelay) {
  Circuit c({{"s", "pressure_switch"}, {"t", "timer"}, {"d", "cargo_dispenser"}}, wires({{"s", "t"}, {"t", "d"}}));
  c.delay("t", 1);
  // -1 stands for a timer that is not counting, before the press as well as after firing, which
  // keeps it apart from zero seconds left.
  EXPECT_EQ(c.circuit.timer_remaining("t"), -1.0);
  ASSERT_TRUE(c.circuit.press("s"));
  EXPECT_EQ(c.timing, (std::vector<std::pair<std::string, double>>{{"t", 1.0}}));
  EXPECT_TRUE(c.circuit.has_pending_signal());
  // The dispenser reports a pending release while the timer still counts, though nothing is queued
  // yet. The answer stays true through the firing and turns false only when take_releases empties
  // the queue.
  EXPECT_TRUE(c.dispenser.has_pending_release());
  EXPECT_DOUBLE_EQ(c.circuit.timer_remaining("t"), 1.0);
  // Sixty ticks of 1/60 s leave a floating-point remainder; it counts as reached.
  EXPECT_EQ(c.ticks_until([&] { return !c.energized.empty(); }), 60);
  EXPECT_TRUE(c.circuit.timer_finished("t"));
  EXPECT_EQ(c.circuit.timer_remaining("t"), -1.0);
  EXPECT_FALSE(c.circuit.has_pending_signal());
  // Origins run from the pressed switch down to the last link before the device.
  EXPECT_EQ(c.circuit.origins("d"), (std::vector<std::string>{"s", "t"}));
  EXPECT_TRUE(c.dispenser.has_pending_release());  // queued, not yet taken
  ASSERT_EQ(c.dispenser.take_releases().size(), 1u);
  EXPECT_FALSE(c.dispenser.has_pending_release());
  EXPECT_TRUE(c.dispenser.has_released("d"));
}

TEST(Electrical, ZeroDelayFiresAtOnceAndASecondSwitchChangesNothing) {
  Circuit c({{"a", "pressure_switch"}, {"b", "pressure_switch"}, {"t", "timer"}, {"d", "cargo_dispenser"}},
            wires({{"a", "t"}, {"b", "t"}, {"t", "d"}}));
  c.delay("t", 0);
  EXPECT_TRUE(c.circuit.press("a"));
  EXPECT_EQ(c.energized, (std::vector<std::string>{"d"}));
  // A zero delay skips counting altogether: the device is powered inside press itself, with no
  // advance and no timing signal.
  EXPECT_TRUE(c.timing.empty());
  EXPECT_TRUE(c.circuit.press("b"));  // pressed (its sound plays) but nothing changes
  EXPECT_TRUE(c.circuit.is_pressed("b"));
  EXPECT_EQ(c.energized.size(), 1u);
  // The first switch to get through stays the recorded origin; b does not replace it.
  EXPECT_EQ(c.circuit.origins("d"), (std::vector<std::string>{"a", "t"}));
}

TEST(Electrical, TimersFiringInOneTickFireInTheOrderTheyStarted) {
  Circuit c({{"s1", "pressure_switch"}, {"s2", "pressure_switch"}, {"t1", "timer"}, {"t2", "timer"},
             {"d1", "cargo_dispenser"}, {"d2", "cargo_dispenser"}},
            wires({{"s1", "t1"}, {"s2", "t2"}, {"t1", "d1"}, {"t2", "d2"}}));
  c.delay("t1", 1);
  c.delay("t2", 1);
  // Pressed against the order of the parts and of the wires, so d2 before d1 can only come from
  // the order of starting.
  ASSERT_TRUE(c.circuit.press("s2"));
  ASSERT_TRUE(c.circuit.press("s1"));
  EXPECT_EQ(c.ticks_until([&] { return c.energized.size() == 2; }), 60);
  EXPECT_EQ(c.energized, (std::vector<std::string>{"d2", "d1"}));
  std::vector<std::string> released;
  for (const PartRecord& r : c.dispenser.take_releases()) released.push_back(r.id());
  EXPECT_EQ(released, (std::vector<std::string>{"d2", "d1"}));
  EXPECT_TRUE(c.dispenser.take_releases().empty());
}

TEST(Electrical, LaterWireFromTheSameSourceWins) {
  Circuit c({{"s", "pressure_switch"}, {"d1", "cargo_dispenser"}, {"d2", "cargo_dispenser"}},
            wires({{"s", "d1"}, {"s", "d2"}}));
  // A source holds one target: the wire to d2 replaces the one to d1, which then gets no power at
  // all.
  EXPECT_EQ(c.circuit.target("s"), "d2");
  ASSERT_TRUE(c.circuit.press("s"));
  EXPECT_EQ(c.energized, (std::vector<std::string>{"d2"}));
}

TEST(CargoDispenserGeometry, ChuteSocketAndExitTurnWithTheDispenser) {
  const double quarter = std::acos(-1.0) / 2;
  EXPECT_EQ(CargoDispenser::cargo_id("d7"), "@cargo_dispenser:d7");
  const geometry::Vec2 at{100, 200};
  EXPECT_EQ(CargoDispenser::spawn_position(at, 0.0), (geometry::Vec2{99.5, 225.0}));
  EXPECT_EQ(CargoDispenser::input_terminal(at, 0.0), (geometry::Vec2{76.0, 208.8}));
  EXPECT_EQ(CargoDispenser::exit_velocity(0.0), (geometry::Vec2{0.0, 215.0}));
  // A quarter turn maps (x, y) to (-y, x), so (0, 215) becomes (-215, 0). The cosine of a computed
  // right angle is not exactly zero, hence the tolerance.
  const geometry::Vec2 turned = CargoDispenser::exit_velocity(quarter);  // down turns to -x
  EXPECT_NEAR(turned.x, -215.0, 1e-9);
  EXPECT_NEAR(turned.y, 0.0, 1e-9);
  EXPECT_EQ(CargoDispenser::housing_shapes().size(), 4u);
}

}  // namespace
}  // namespace cranklet::test
