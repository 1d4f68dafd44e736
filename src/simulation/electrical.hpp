#pragma once
// The wiring of one run: pressure switches pressed once, timers that delay
// the power, and the devices they power (fans, electric candles, cargo
// dispensers). It only keeps state and emits events; the run and the
// mechanisms act on them.
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/part_record.hpp"
#include "simulation/ordered.hpp"
#include "platform/signal.hpp"

namespace cranklet {

class Electrical {
 public:
  // Remainders of a timer's countdown up to this count as run out.
  static constexpr double TIMER_EPSILON = 0.000001;

  // Once per device per run, when it is powered.
  Signal<const std::string&> energized;
  // When a timer with a delay above 0 starts: (timer id, seconds).
  Signal<const std::string&, double> timing;

  // The run's entries (kept by pointer: the run's own table) and its wires.
  void setup(const OrderedMap<PartRecord>* entries, const Json& connections);

  bool press(const std::string& switch_id);
  void advance(double delta);

  bool is_powered(std::string_view device_id) const { return _powered.contains(device_id); }
  bool is_pressed(std::string_view switch_id) const { return _pressed.contains(switch_id); }
  bool timer_finished(std::string_view timer_id) const { return _finished.contains(timer_id); }
  double timer_remaining(std::string_view timer_id) const;
  bool has_pending_signal() const { return !_remaining.empty(); }
  bool can_still_power(std::string_view kind) const;
  bool can_still_press(std::string_view switch_id) const;
  std::vector<std::string> origins(std::string_view device_id) const;
  // The wire target of a source, or "".
  std::string target(std::string_view source_id) const;

  // The changing state (read and written by name by the run snapshots).
  OrderedSet _powered;
  OrderedSet _pressed;
  OrderedMap<double> _remaining;
  OrderedSet _finished;
  OrderedMap<std::string> _timer_sources;
  OrderedMap<std::vector<std::string>> _origins;

 private:
  const PartRecord* part(std::string_view id) const;
  std::string kind_of(std::string_view id) const;
  void start_timer(const std::string& timer_id, const std::string& switch_id);
  void fire(const std::string& timer_id);
  void power(const std::string& device_id, std::vector<std::string> origins);
  std::string unpowered_target(std::string_view source_id) const;

  const OrderedMap<PartRecord>* _parts = nullptr;
  OrderedMap<std::string> _targets;
};

}  // namespace cranklet
