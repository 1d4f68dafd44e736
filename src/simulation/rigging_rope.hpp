#pragma once
// The ropes of one run. A rope is no engine joint: it is a one-sided
// distance constraint between two hooks (it pulls, never pushes), solved
// once a tick by a small sequential-impulse solver whose result reaches the
// end bodies as impulses. A rope that would have to pull harder than its
// fibre allows breaks; so does one that a fast axe blade sweeps through or a
// candle flame heats long enough.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/catalog.hpp"
#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"

namespace cranklet {

using physics::BodyId;
using geometry::Vec2;

struct RopeState {
  BodyId source;  // none: the rope hangs from `anchor`
  BodyId target;
  std::optional<Vec2> source_pivot;  // axle offset of a hinged end, body frame
  std::optional<Vec2> target_pivot;
  Vec2 anchor;       // the first end's world point at setup
  Vec2 source_hook;  // body frame of the source
  Vec2 hook;         // body frame of the target
  double length = 0.0;
  RopeFibre material = Catalog::ROPE[0];
  bool broken = false;
  std::string break_reason;  // "", "cut", "burn", "overload", "capture"
  double tension = 0.0;      // last tick's pull as a force
  double stress = 0.0;       // tension smoothed over time
  double heat = 0.0;         // seconds of flame exposure
  Vec2 hot_spot;
  double burn_age = 0.0;  // seconds since it broke
  std::array<Vec2, 3> before{};
};

struct AxeState {
  BodyId body;
  Vec2 blade;  // body frame
  Vec2 before;
  Vec2 after;
};

class RiggingRope {
 public:
  static constexpr int SOLVER_PASSES = 6;
  static constexpr double SLOP = 0.35;
  static constexpr double STRESS_RESPONSE = 0.045;
  static constexpr double FLAME_RADIUS = 9.0;
  // Pull held beyond the fibre's rated load before it snaps.
  static constexpr double OVERLOAD_MARGIN = 1.02;
  static constexpr double MAX_CORRECTION_SPEED = 60.0;
  static constexpr double CORRECTION_SHARE = 0.22;
  static constexpr double COOLING_RATE = 0.8;
  static constexpr Vec2 FLAME_OFFSET = Catalog::CANDLE_FLAME;

  // (driven part id, driver part id)
  using DriverRecorder = std::function<void(const std::string&, const std::string&)>;

  // Clears and rebuilds the ropes, axes and lit candles from the run's
  // entries and main bodies, in the order of the entries.
  void setup(physics::World& world, const OrderedMap<PartRecord>& entries, const OrderedMap<BodyId>& bodies);
  // Lights a candle (again moves its flame when it is already lit).
  void ignite_candle(const PartRecord& candle);
  // One tick of cutting, heating and solving.
  void advance(double delta, const DriverRecorder& remember_driver);
  // Breaks with "capture" every intact rope on this body.
  void release(BodyId body);
  // True while some intact rope is being heated toward burning through.
  bool has_pending_release() const;

  static std::array<Vec2, 3> preview(const PartRecord& rope, const OrderedMap<PartRecord>& entries);
  static Vec2 local_hook(const PartRecord& rope, std::string_view key, const PartRecord* end);
  static Vec2 start_point(const physics::World& world, const RopeState& rope);
  static Vec2 end_point(const physics::World& world, const RopeState& rope);
  static std::array<Vec2, 3> points(const physics::World& world, const RopeState& rope);
  // The point of the flame of a candle part, in the world.
  static Vec2 flame_point(const PartRecord& candle);
  // Whether a blade moving from b0 to b1 crosses a segment moving from
  // (s0, e0) to (s1, e1) within the tick.
  static bool blade_crosses(Vec2 s0, Vec2 e0, Vec2 s1, Vec2 e1, Vec2 b0, Vec2 b1);

  // The changing state (read and written by name by the run snapshots).
  OrderedMap<RopeState> ropes;
  OrderedMap<AxeState> _axes;
  OrderedMap<Vec2> _flames;
  bool heating = false;

 private:
  struct Sample;
  struct Row;
  void break_rope(const std::string& id, RopeState& rope, std::string_view reason);
  void credit(const RopeState& rope, const std::string& driver, const DriverRecorder& remember_driver) const;
  std::string part_of(BodyId body) const;

  physics::World* world_ = nullptr;
};

}  // namespace cranklet
