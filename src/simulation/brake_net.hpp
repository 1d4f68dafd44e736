#pragma once
// The damping net: a sagging net without a collision body that slows every
// loose body crossing it downward and sags deeper for a moment after a hit.
// Its painter lives with the field drawing; the net's shape is here so that
// the painter and the braking agree.
#include <string>
#include <string_view>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "platform/signal.hpp"

namespace cranklet {

class BrakeNet {
 public:
  static constexpr std::string_view ID = "brake_net";
  static constexpr double REST_SAG = 6.0;
  static constexpr double ANCHOR_WIDTH = 6.0;
  static constexpr std::string_view INK = "#483324";
  static constexpr std::string_view CORD = "#4b8c79";
  static constexpr std::string_view HIGHLIGHT = "#adc791";
  static constexpr std::string_view BRASS = "#d4a35f";
  // Extra sag relaxes toward 0 at this many units per second.
  static constexpr double RELAX_SPEED = 41.0;

  struct Net {
    physics::Transform inverse;  // the net's frame; apply_inverse maps world to net space
    physics::Vec2 normal;        // the frame's down direction: where the net brakes
    double half_width = 0.0;     // the half span
    double absorption = 0.0;
    double compression = 0.0;    // extra sag after a hit
  };

  // (cargo id, net id) each time a net slows a body.
  Signal<const std::string&, const std::string&> slowed;

  BrakeNet() = default;
  explicit BrakeNet(physics::World& world) : _world(&world) {}
  // The world the mechanism builds in and reads; set before any other call.
  void attach(physics::World& world) { _world = &world; }

  // A net at `frame` (the part's position and angle) of footprint width `width`.
  void register_net(const PartRecord& part, const physics::Transform& frame, double width);
  void prime(const OrderedMap<physics::BodyId>& loose_bodies);
  void advance(const OrderedMap<physics::BodyId>& loose_bodies, const OrderedSet& received, double delta);
  double compression(std::string_view net_id) const;

  // Shape of a net of footprint width `width`, in part space.
  static double half_span(double width);
  // The net's line: y of the sagging curve at x, with x held within the span.
  static double curve_y(double x, double half_span, double sag);
  // Depth of the net's lower edge below the upper one at a fraction 0..1 of the span.
  static double lower_edge_drop(double fraction);

  // Read and written by the run snapshots.
  OrderedMap<Net> _nets;
  OrderedMap<physics::Vec2> _previous;

 private:
  physics::World* _world = nullptr;
  bool _crossed(const Net& net, physics::Vec2 before, physics::Vec2 after) const;
};

}  // namespace cranklet
