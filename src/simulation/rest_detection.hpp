#pragma once
// Rest detection of a run that ends on rest: the run fails once, for a
// short window, nothing that could still matter has moved. Motion is judged
// by displacement since the pose at which a body was last seen moving, not
// by velocity, and motion that can no longer change the outcome (a lever
// rocking on its own, a weight swinging on a rope that nothing can reach, a
// body flying away) does not count.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "simulation/rigging_rope.hpp"

namespace cranklet {

// What the rest check reads of the run, for one tick.
struct RestScene {
  const physics::World* world = nullptr;
  const OrderedMap<PartRecord>* entries = nullptr;
  const OrderedMap<std::string>* forms = nullptr;  // cargo id -> form
  const OrderedMap<physics::BodyId>* bodies = nullptr;
  const OrderedMap<RopeState>* ropes = nullptr;
  // The run's bodies in the order it built them.
  const std::vector<physics::BodyId>* children = nullptr;
  std::function<bool(std::string_view id)> unavailable;       // received or broken
  std::function<bool(std::string_view id)> can_still_press;   // a pressure switch
  std::function<bool(std::string_view kind)> can_still_power;
  std::function<bool(std::string_view id)> is_powered;
  // The field grown by the run's margin.
  geometry::Vec2 bounds_min;
  geometry::Vec2 bounds_max;
  // A capture animating, a fracture effect alive, a form change or spring
  // kick waiting, a timer running, a dispenser release or a rope burning.
  bool work_pending = false;
  double elapsed = 0.0;  // run time
  int received = 0;
  int required = 0;
};

struct RestVerdict {
  bool ended = false;
  std::string message;  // the failure message when ended
};

class RestDetection {
 public:
  static constexpr double REST_WINDOW = 0.85;
  static constexpr double REST_TRAVEL = 1.5;
  static constexpr double REST_TURN = 0.028;
  // A machine that never loses energy would keep a run that ends on rest
  // going forever; past this much run time it fails anyway.
  static constexpr double RUN_CAP = 120.0;
  static constexpr double TRAVELLER_RADIUS = 16.0;

  // One rest check; `rest_elapsed` is the run's time seen at rest.
  RestVerdict check(const RestScene& scene, double delta, double& rest_elapsed);

  // The helpers, for the check and for tests.
  static bool can_reach_field(const RestScene& scene, physics::BodyId body);
  bool observed_motion(const RestScene& scene);
  static std::vector<physics::BodyId> movers(const RestScene& scene);
  static bool hinge_can_reach(const RestScene& scene, physics::BodyId body, const PartRecord& part,
                              const std::vector<physics::BodyId>& movers);
  static double body_radius(const RestScene& scene, physics::BodyId body);
  static bool live_switch_within(const RestScene& scene, geometry::Vec2 center, double radius);
  static bool isolated_tether(const RestScene& scene, physics::BodyId body,
                              const std::vector<physics::BodyId>& movers);

  // Body -> the transform at which it was last seen moving (by body handle).
  std::map<std::uint32_t, physics::Transform> _rest_poses;
};

}  // namespace cranklet
