/*
 * Queues a dispenser when the circuit energizes it and hands over its record when the run next
 * asks for releases. Taking the queue marks its ids as released, which keeps later signals from
 * queuing them again.
 */
#include "simulation/cargo_dispenser.hpp"

namespace cranklet {

CargoDispenser::~CargoDispenser() { disconnect(); }

void CargoDispenser::disconnect() {
  _connection.disconnect();
  _circuit = nullptr;
}

void CargoDispenser::setup(const OrderedMap<PartRecord>* parts, const Json& connections, Electrical* circuit) {
  // Dropping the old connection first keeps a repeated setup from listening twice.
  disconnect();
  _parts = parts;
  _timer_targets.clear();
  _queued.clear();
  _released.clear();
  auto kind_of = [&](const std::string& id) {
    const PartRecord* p = parts ? parts->find(id) : nullptr;
    return p ? p->kind() : std::string();
  };
  if (connections.is_array()) {
    for (const Json& wire : connections) {
      if (!wire.is_object()) continue;
      const std::string from = json::string_or(wire, "from", "");
      const std::string to = json::string_or(wire, "to", "");
      // Only timers wired straight to a dispenser are kept; has_pending_release needs them to see
      // a release that is still counting down.
      if (kind_of(from) == "timer" && kind_of(to) == KIND) _timer_targets.set(from, to);
    }
  }
  _circuit = circuit;
  if (_circuit) _connection = _circuit->energized.connect([this](const std::string& id) { on_energized(id); });
}

void CargoDispenser::on_energized(const std::string& device_id) {
  const PartRecord* p = _parts ? _parts->find(device_id) : nullptr;
  if (!p || p->kind() != KIND || _released.contains(device_id)) return;
  _queued.set(device_id, true);
}

std::vector<PartRecord> CargoDispenser::take_releases() {
  std::vector<PartRecord> out;
  for (const auto& [id, queued] : _queued) {
    // Marked even when the record is not found, so the result can be shorter than the queue.
    _released.set(id, true);
    if (const PartRecord* p = _parts ? _parts->find(id) : nullptr) out.push_back(*p);
  }
  _queued.clear();
  return out;
}

bool CargoDispenser::has_pending_release() const {
  if (!_queued.empty()) return true;
  if (!_circuit) return false;
  for (const auto& [timer, device] : _timer_targets) {
    // A timer that is not running reports -1, so only a live countdown counts as pending.
    if (!_released.contains(device) && _circuit->timer_remaining(timer) > 0.0) return true;
  }
  return false;
}

std::string CargoDispenser::cargo_id(std::string_view device_id) {
  return std::string(CARGO_PREFIX) + std::string(device_id);
}

geometry::Vec2 CargoDispenser::spawn_position(geometry::Vec2 at, double angle_radians) {
  // The offset turns with the part: at angle 0, a dispenser at (100, 100) spawns its cargo at
  // (99.5, 125).
  return at + CHUTE_SPAWN.rotated(angle_radians);
}

geometry::Vec2 CargoDispenser::exit_velocity(double angle_radians) {
  return geometry::Vec2{0.0, EJECTION_SPEED}.rotated(angle_radians);
}

geometry::Vec2 CargoDispenser::input_terminal(geometry::Vec2 at, double angle_radians) {
  return at + SOCKET.rotated(angle_radians);
}

}  // namespace cranklet
