#pragma once
// The rigged parts of one run: the pan balance (a self-righting beam on an
// axle with two stops and two hanging cups), the cap riding on every spring
// that pushes seesaws back, the seesaws' collision setup, the ball cradle's
// shapes, and the run's ropes, for which it is the front.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "simulation/rigging_rope.hpp"
#include "kinds/rigging_definition.hpp"

namespace cranklet {

struct SpringState {
  physics::BodyId guide;  // shapeless, at the cap's rest point; its +y is the travel
  physics::BodyId cap;
  int power = 1;
};

class RiggingSimulation {
 public:
  static constexpr int BEAM_LAYER = 12;
  static constexpr int BALANCE_STOP_LAYER = 13;
  static constexpr int LEVER_LAYER = 14;
  static constexpr int SPRING_LAYER = 15;
  static constexpr std::string_view SPRING_CAP = "rigging_spring_cap";
  using Definition = RiggingDefinition;

  static constexpr double BEAM_DROP = 6.0;  // centre of mass below the pivot
  static constexpr double BEAM_DAMPING = 2.4;
  static constexpr double CUP_MASS = 0.48;  // times the scale squared
  static constexpr double CUP_DAMPING = 4.0;
  static constexpr double CAP_MASS = 0.5;   // times the scale
  static constexpr double CAP_WIDTH = 0.93;  // of the footprint width
  static constexpr double CAP_HEIGHT = 5.0;
  static constexpr double SPRING_BASE = 105.0;
  static constexpr double SPRING_PER_POWER = 37.0;
  static constexpr double SPRING_DAMPING = 3.2;
  static constexpr double BALANCE_WIDTH = 184.0;  // nominal, for the scale
  static constexpr double SPRING_HEIGHT = 27.0;

  // Makes a body as a child of the run (the run names it by its part key).
  using BodyMaker = std::function<physics::BodyId(const physics::BodyDef&)>;

  RiggingSimulation() = default;
  RiggingSimulation(const RiggingSimulation&) = delete;
  RiggingSimulation& operator=(const RiggingSimulation&) = delete;

  // The world the run builds into; bodies made here are made by `maker`
  // (the world's own create_body when empty).
  void bind(physics::World& world, BodyMaker maker = nullptr);

  static void add_cradle(physics::World& world, physics::BodyId body, geometry::Vec2 footprint);
  // Builds beam shape, axle, stops and cups; returns [left cup, right cup].
  std::array<physics::BodyId, 2> add_balance(const PartRecord& part, physics::BodyId beam,
                                             geometry::Vec2 footprint);
  void add_lever(physics::BodyId seesaw);
  void add_spring(const PartRecord& part);
  void setup_ropes(const OrderedMap<PartRecord>& entries, const OrderedMap<physics::BodyId>& bodies);
  void ignite_candle(const PartRecord& candle) { _links.ignite_candle(candle); }
  // Called by the run for every contact that a seesaw begins.
  void lever_contact(physics::BodyId seesaw, physics::BodyId other);
  void advance(double delta, const RiggingRope::DriverRecorder& remember_driver);
  void release(physics::BodyId body) { _links.release(body); }
  bool has_pending_release() const { return _links.has_pending_release(); }
  double spring_travel(std::string_view spring_id) const;
  // The spring part id of a cap body, or "" for any other body.
  std::string spring_of_cap(physics::BodyId body) const;

  static geometry::Vec2 rope_start(const physics::World& w, const RopeState& r) { return RiggingRope::start_point(w, r); }
  static geometry::Vec2 rope_end(const physics::World& w, const RopeState& r) { return RiggingRope::end_point(w, r); }
  static std::array<geometry::Vec2, 3> rope_points(const physics::World& w, const RopeState& r) {
    return RiggingRope::points(w, r);
  }
  static std::array<geometry::Vec2, 3> preview_rope(const PartRecord& rope, const OrderedMap<PartRecord>& entries) {
    return RiggingRope::preview(rope, entries);
  }

  // Every body built here, in the order built.
  const std::vector<physics::BodyId>& built() const { return _built; }

  RiggingRope _links;
  OrderedMap<RopeState>& ropes = _links.ropes;
  OrderedMap<std::array<physics::BodyId, 2>> balance_cups;
  OrderedMap<SpringState> _springs;
  // Seesaw part id -> the springs whose caps it touched since the last tick.
  OrderedMap<OrderedSet> _spring_contacts;

 private:
  physics::BodyId make(const physics::BodyDef& def);

  physics::World* _world = nullptr;
  BodyMaker _maker;
  std::vector<physics::BodyId> _built;
  std::vector<physics::BodyId> _levers;
};

}  // namespace cranklet
