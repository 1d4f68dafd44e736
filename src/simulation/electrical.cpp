/*
 * Carries a press along the wires from a switch to a device, either directly or through one timer.
 * press checks the route and then powers the device or starts the timer; advance counts the timers
 * down, and those that run out power their own targets. The sets of pressed, finished and powered
 * ids make each step happen once. The parts table is held by pointer and must stay alive while
 * this object is used.
 */
#include "simulation/electrical.hpp"

#include "model/catalog.hpp"

namespace cranklet {

void Electrical::setup(const OrderedMap<PartRecord>* entries, const Json& connections) {
  _parts = entries;
  _targets.clear();
  if (!connections.is_array()) return;
  for (const Json& wire : connections) {
    if (!wire.is_object()) continue;
    const std::string from = json::string_or(wire, "from", "");
    const std::string to = json::string_or(wire, "to", "");
    if (from.empty() || to.empty()) continue;
    _targets.set(from, to);  // a later wire from the same source replaces the earlier
  }
}

const PartRecord* Electrical::part(std::string_view id) const { return _parts ? _parts->find(id) : nullptr; }

std::string Electrical::kind_of(std::string_view id) const {
  const PartRecord* p = part(id);
  return p ? p->kind() : std::string();
}

std::string Electrical::target(std::string_view source_id) const {
  const std::string* t = _targets.find(source_id);
  return t ? *t : std::string();
}

bool Electrical::press(const std::string& switch_id) {
  if (kind_of(switch_id) != "pressure_switch" || is_pressed(switch_id)) return false;
  const std::string to = target(switch_id);
  const std::string to_kind = kind_of(to);
  // A refused press leaves the switch unpressed, so it can be tried again.
  if (to.empty() || to_kind.empty() || !Catalog::wire_compatible("pressure_switch", to_kind)) return false;
  if (to_kind == "timer") {
    const std::string after = target(to);
    // The timer's own wire is checked before anything changes, so a press never starts a timer
    // that leads to no electrical device.
    if (after.empty() || !Catalog::is_electrical(kind_of(after))) return false;
  }
  // Recorded before any power flows, because listeners of energized run inside the call and may
  // ask about the switch.
  _pressed.set(switch_id, true);
  if (to_kind == "timer") {
    start_timer(to, switch_id);
  } else {
    power(to, {switch_id});
  }
  return true;
}

void Electrical::start_timer(const std::string& timer_id, const std::string& switch_id) {
  // The first switch to reach a timer owns it; a second one neither restarts the countdown nor
  // becomes its source.
  if (_remaining.contains(timer_id) || _finished.contains(timer_id)) return;
  _timer_sources.set(timer_id, switch_id);
  const PartRecord* timer = part(timer_id);
  const double delay = timer ? json::number_or(timer->settings(), "delay", 0.0) : 0.0;
  // Written as a negation so that a NaN delay also fires at once. Timers fired here emit no timing
  // signal.
  if (!(delay > 0.0)) {
    fire(timer_id);
    return;
  }
  _remaining.set(timer_id, delay);
  timing.emit(timer_id, delay);
}

void Electrical::advance(double delta) {
  // Collect first, then fire in the order the timers started: firing powers
  // devices whose listeners may touch the timer table.
  std::vector<std::string> firing;
  for (auto& [id, left] : _remaining) {
    left -= delta;
    // Repeated subtraction of a step such as 1/60 can leave a tiny remainder, which would
    // otherwise cost the timer one more tick.
    if (left <= TIMER_EPSILON) firing.push_back(id);
  }
  for (const std::string& id : firing) fire(id);
}

void Electrical::fire(const std::string& timer_id) {
  // Moved from running to finished before powering, so listeners see the timer as done.
  _remaining.erase(timer_id);
  _finished.set(timer_id, true);
  const std::string* source = _timer_sources.find(timer_id);
  const std::string switch_id = source ? *source : std::string();
  const std::string to = target(timer_id);
  if (to.empty() || !Catalog::is_electrical(kind_of(to))) return;
  power(to, {switch_id, timer_id});
}

void Electrical::power(const std::string& device_id, std::vector<std::string> origins) {
  // A device reached by two routes keeps the origins of the first and is announced once.
  if (_powered.contains(device_id)) return;
  _powered.set(device_id, true);
  _origins.set(device_id, std::move(origins));
  energized.emit(device_id);
}

double Electrical::timer_remaining(std::string_view timer_id) const {
  const double* left = _remaining.find(timer_id);
  return left ? *left : -1.0;
}

// Follows the same route as press without changing anything. The result is empty when a press
// would bring no new power, which includes a timer already running or finished.
std::string Electrical::unpowered_target(std::string_view source_id) const {
  if (kind_of(source_id) != "pressure_switch" || is_pressed(source_id)) return "";
  std::string to = target(source_id);
  if (kind_of(to) == "timer") {
    if (_remaining.contains(to) || _finished.contains(to)) return "";
    to = target(to);
  }
  if (to.empty() || !Catalog::is_electrical(kind_of(to)) || is_powered(to)) return "";
  return to;
}

// Covers only switches still to be pressed; power already on its way through a timer is reported
// by has_pending_signal.
bool Electrical::can_still_power(std::string_view kind) const {
  for (const auto& [source, to] : _targets) {
    const std::string device = unpowered_target(source);
    if (!device.empty() && kind_of(device) == kind) return true;
  }
  return false;
}

bool Electrical::can_still_press(std::string_view switch_id) const { return !unpowered_target(switch_id).empty(); }

std::vector<std::string> Electrical::origins(std::string_view device_id) const {
  const auto* o = _origins.find(device_id);
  return o ? *o : std::vector<std::string>{};
}

}  // namespace cranklet
