#pragma once
// Boats, their trays and the fans of one run. A boat is one loose hull body;
// its tray has no body: buoyancy toward a float line, drag, soft end walls,
// a floor and a levelling torque, applied anew every tick in the tray's
// frame, keep the hull in it. One cargo may ride each boat, held on the deck
// by a spring force whose reaction acts on the hull; a boat driven against
// an end of its tray with a cargo aboard docks, tips, and lets it roll out.
// Powered fans push boats through a point on the sail.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "kinds/waterway_shapes.hpp"
#include "platform/signal.hpp"

namespace cranklet {

struct TrayFrame {
  physics::Transform basis;  // origin at the boat part's position, turned by its angle
  geometry::Vec2 half;       // half the tray's length and depth
  double density = 1.0;      // of its liquid
  double viscosity = 1.0;
};

struct BoatState {
  physics::BodyId body;
  physics::Transform previous;
  std::string cargo;
  std::string candidate;
  double bank = 0.0;
  TrayFrame tray;
  bool afloat = false;
  geometry::Vec2 scale{1.0, 1.0};
  double facing = 1.0;
};

struct FanState {
  std::string id;
  geometry::Vec2 axis;
  physics::Transform frame;  // origin at the fan, x along the airflow
  int rpm = 0;
};

class Waterway {
 public:
  static constexpr Rect BOAT_ART = WaterwayShapes::BOAT_ART;
  static constexpr geometry::Vec2 SAIL{1.0, -21.0};
  static constexpr double DECK_Y = 5.0;
  static constexpr double BOARDING_Y = -17.0;
  static constexpr double WATERLINE_Y = WaterwayShapes::WATERLINE_Y;
  static constexpr double FAN_START = 10.0;
  static constexpr double FAN_REACH = 195.0;
  static constexpr double HULL_HALF_WIDTH = WaterwayShapes::HULL_HALF_WIDTH;
  static constexpr double BANK_TILT = 0.72;
  static constexpr double FAN_PUSH = 310.0;

  using DriverRecorder = std::function<void(const std::string&, const std::string&)>;
  using PoweredTest = std::function<bool(std::string_view)>;

  Signal<const std::string&, const std::string&> boarded;         // boat, cargo
  Signal<const std::string&, const std::string&, bool> released;  // boat, cargo, at a bank

  static double airflow_angle(const PartRecord& fan);
  static double cone_half_width(double distance) { return 14.0 + 0.26 * distance; }
  static std::vector<Polygon> hull_shapes(geometry::Vec2 scale) { return WaterwayShapes::hull_shapes(scale); }

  void setup(physics::World& world, const OrderedMap<PartRecord>& entries, const OrderedMap<physics::BodyId>& bodies,
             DriverRecorder driver, PoweredTest powered);
  std::string cargo_on(std::string_view boat_id) const;
  void advance(const OrderedMap<physics::BodyId>& loose_bodies, const OrderedMap<std::string>& forms,
               const OrderedSet& unavailable);

  // The changing state (read and written by name by the run snapshots).
  OrderedMap<BoatState> _boats;
  std::vector<FanState> _fans;
  OrderedMap<geometry::Vec2> _frames;
  geometry::Vec2 _gravity{0.0, 980.0};

 private:
  double float_forces(BoatState& boat);
  void carry(const std::string& id, BoatState& boat, double dock, const OrderedMap<physics::BodyId>& loose,
             const OrderedMap<std::string>& forms, const OrderedSet& unavailable);
  void leave(const std::string& id, BoatState& boat, bool at_bank);
  bool aboard_any(std::string_view cargo) const;

  physics::World* _world = nullptr;
  DriverRecorder _driver;
  PoweredTest _powered;
};

}  // namespace cranklet
