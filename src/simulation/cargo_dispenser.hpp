#pragma once
// The powered cargo dispenser of a run: its release queue, and the geometry
// of its chute and socket. Each dispenser releases exactly one cargo a run;
// the run takes the releases once a tick, never inside a contact event.
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/part_record.hpp"
#include "platform/geometry.hpp"
#include "platform/signal.hpp"
#include "simulation/electrical.hpp"
#include "simulation/ordered.hpp"
#include "kinds/cargo_dispenser_shapes.hpp"

namespace cranklet {

class CargoDispenser {
 public:
  static constexpr std::string_view KIND = CargoDispenserShapes::KIND;
  static constexpr geometry::Vec2 SIZE = CargoDispenserShapes::SIZE;
  static constexpr geometry::Vec2 SAMPLE_OFFSET{-0.5, -8.0};
  static constexpr double SAMPLE_SCALE = 0.62;
  static constexpr geometry::Vec2 SOCKET{-24.0, 8.8};
  static constexpr geometry::Vec2 CHUTE_SPAWN{-0.5, 25.0};
  static constexpr double EJECTION_SPEED = 215.0;
  static constexpr double EXIT_GRACE_SECONDS = 0.2;
  static constexpr std::string_view SPRITE = "art/garage-dispenser.png";
  static constexpr std::string_view CARGO_PREFIX = "@cargo_dispenser:";

  CargoDispenser() = default;
  ~CargoDispenser();
  CargoDispenser(const CargoDispenser&) = delete;
  CargoDispenser& operator=(const CargoDispenser&) = delete;

  void setup(const OrderedMap<PartRecord>* parts, const Json& connections, Electrical* circuit);
  // The queued dispensers' records in queue order, now marked released.
  std::vector<PartRecord> take_releases();
  bool has_released(std::string_view device_id) const { return _released.contains(device_id); }
  bool has_pending_release() const;

  static std::string cargo_id(std::string_view device_id);
  static geometry::Vec2 spawn_position(geometry::Vec2 at, double angle_radians);
  static geometry::Vec2 exit_velocity(double angle_radians);
  static geometry::Vec2 input_terminal(geometry::Vec2 at, double angle_radians);
  static const std::vector<Polygon>& housing_shapes() { return CargoDispenserShapes::housing_shapes(); }

  // The changing state (read and written by name by the run snapshots).
  OrderedSet _queued;
  OrderedSet _released;

 private:
  void on_energized(const std::string& device_id);
  void disconnect();

  Electrical* _circuit = nullptr;
  ScopedConnection _connection;  // ends by itself if the circuit goes first
  const OrderedMap<PartRecord>* _parts = nullptr;
  OrderedMap<std::string> _timer_targets;
};

}  // namespace cranklet
