#pragma once
// Pictures of a running run. `capture` copies everything that changes while
// a run goes (flags, timers, the mechanisms' records, every part body's pose
// and velocity); `restore` writes such a picture into a run that has just
// been built from a layout, carrying it over onto parts that were moved,
// retuned, added or removed since it was taken.
//
// A picture outlives the run it was taken from: bodies are named by their
// body key (part id, n), never by a handle of one world.
//
#include <array>
#include <compare>
#include <map>
#include <string>
#include <vector>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/fractures.hpp"
#include "simulation/ordered.hpp"
#include "simulation/run.hpp"

namespace cranklet {

struct BodyKey {
  std::string part_id;
  int n = 0;
  // Spelled out: the web build's standard library has no three-way
  // comparison of strings, so a defaulted <=> would not build there.
  friend bool operator<(const BodyKey& a, const BodyKey& b) {
    return a.part_id != b.part_id ? a.part_id < b.part_id : a.n < b.n;
  }
  friend bool operator==(const BodyKey&, const BodyKey&) = default;
};

// Layer and mask of every body; the rest only for rigid bodies.
struct BodyPose {
  std::uint32_t layer = 0;
  std::uint32_t mask = 0;
  bool rigid = false;
  physics::Transform transform;
  physics::Vec2 linear_velocity;
  double angular_velocity = 0.0;
  bool frozen = false;
  bool sleeping = false;
};

struct RunSnapshot {
  struct RunFields {
    OrderedSet used;
    OrderedSet active;
    OrderedSet received;
    OrderedMap<CaptureRecord> captures;
    double elapsed = 0.0;
    double time_limit = Run::TIME_LIMIT;
    std::string funnel_feedback;
    double _funnel_feedback_time = 0.0;
    OrderedSet _switched;
    OrderedSet _spent_springs;
    OrderedMap<OrderedSet> _drivers;
    bool _goal_reached = false;
    OrderedMap<physics::Vec2> _previous_loose;
    double _rest_elapsed = 0.0;
    OrderedMap<double> candle_ignitions;
  };
  struct CircuitFields {
    OrderedSet _powered;
    OrderedSet _pressed;
    OrderedMap<double> _remaining;
    OrderedSet _finished;
    OrderedMap<std::string> _timer_sources;
    OrderedMap<std::vector<std::string>> _origins;
  };
  struct DispenserFields {
    OrderedSet _queued;
    OrderedSet _released;
  };
  struct FractureFields {
    OrderedSet broken;
    std::vector<FractureEffect> effects;
    OrderedMap<Fractures::Fragile> _fragile;
    OrderedMap<physics::Vec2> _incoming;
  };
  struct BoatFields {
    physics::Transform previous;
    std::string cargo;
    std::string candidate;
    double bank = 0.0;
    bool afloat = false;
  };
  struct RopeFields {
    bool broken = false;
    double tension = 0.0;
    double stress = 0.0;
    std::string break_reason;
    double heat = 0.0;
    physics::Vec2 hot_spot;
    double burn_age = 0.0;
    std::array<physics::Vec2, 3> before{};
  };
  struct AxeFields {
    physics::Vec2 before;
    physics::Vec2 after;
  };
  struct CargoFields {
    physics::Transform previous;
    std::string material;
    OrderedMap<int> passages;
    OrderedSet spent;
  };

  RunFields run;
  CircuitFields circuit;
  DispenserFields dispenser;
  FractureFields fractures;
  OrderedMap<CargoFields> cargo;
  OrderedMap<BoatFields> boats;
  OrderedMap<RopeFields> ropes;
  OrderedMap<AxeFields> axes;
  OrderedMap<OrderedSet> springs;  // the rigging's seesaw-spring contacts
  bool heating = false;
  OrderedMap<physics::Vec2> water_frames;
  OrderedMap<physics::Vec2> net_prev;
  OrderedMap<double> nets;  // net id -> compression
  std::map<BodyKey, BodyPose> poses;
  std::map<BodyKey, physics::Transform> rest_poses;  // the rest watch's, by body key
  OrderedMap<std::string> forms;
  OrderedMap<PartRecord> spawned;
  std::string inlet_material = "wood";
};

struct RunState {
  static RunSnapshot capture(const Run& run);
  // `run` has just been built by begin from the current layout, is not
  // running and is not being stepped. `previous` holds the part records of
  // the layout the snapshot was taken with.
  static void restore(Run& run, const RunSnapshot& snapshot, const OrderedMap<PartRecord>& previous);
};

}  // namespace cranklet
