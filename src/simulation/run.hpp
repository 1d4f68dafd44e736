#pragma once
// One physics run of one level layout. `begin` turns every placed part into
// bodies, shapes, joints and sensor areas of the run's physics world,
// launches the traveller from the start box and wires the mechanisms
// together; `tick` then advances the run once per physics tick in a fixed
// order until it resolves with success, score and message.
//
// Driving a run: create it; set finish_on_rest, time_limit or testing;
// connect resolved, goal_progress and the circuit's signals; call begin with
// the validated layout; call tick(physics::TICK) once per physics tick (it
// advances the mechanisms, then steps the world, whose contact and sensor
// events and deferred calls are handled inside that step). To stop, set
// running false and drop the run: every body it built leaves the world.
//
// The run owns every mechanism (circuit, dispensers, material gates, brake
// nets, fractures, field walls, audio, ropes, rigged parts, boats and fans,
// rest detection) and calls each at its step of begin and of the tick, so
// every kind of the catalog runs.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/level_data.hpp"
#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/brake_net.hpp"
#include "simulation/cargo_dispenser.hpp"
#include "simulation/electrical.hpp"
#include "simulation/fractures.hpp"
#include "simulation/funnel.hpp"
#include "simulation/material_gate_simulation.hpp"
#include "simulation/ordered.hpp"
#include "simulation/rest_detection.hpp"
#include "simulation/rigging_simulation.hpp"
#include "simulation/run_audio.hpp"
#include "model/run_record.hpp"
#include "platform/signal.hpp"
#include "simulation/waterway.hpp"

namespace cranklet {

// A cargo being swallowed by the finish funnel; the board draws it.
struct CaptureRecord {
  geometry::Vec2 at;      // funnel space, lifted by half the mouth radius
  double angle = 0.0;     // the body's rotation minus the funnel's
  double age = 0.0;       // seconds since the capture
  std::string shape;      // "ball", "cube", "star" ("" for no form)
  std::string material;   // the cargo's material at capture
  double scale = 1.0;     // 1 for the traveller, else the part's cargo scale
};

class Run {
 public:
  static constexpr std::string_view TRAVELLER = RunRecord::TRAVELLER;
  static constexpr double TIME_LIMIT = 40.0;
  static constexpr double REST_WINDOW = RestDetection::REST_WINDOW;
  static constexpr double REST_TRAVEL = RestDetection::REST_TRAVEL;
  static constexpr double REST_TURN = RestDetection::REST_TURN;
  static constexpr double FEEDBACK_SECONDS = 0.45;
  static constexpr double FIELD_MARGIN = 60.0;

  // Collision layers of a run, numbered from 1.
  static constexpr int LAYER_DEFAULT = 1;
  static constexpr int LAYER_BALANCE_BEAM = RiggingSimulation::BEAM_LAYER;
  static constexpr int LAYER_BALANCE_STOP = RiggingSimulation::BALANCE_STOP_LAYER;
  static constexpr int LAYER_SEESAW = RiggingSimulation::LEVER_LAYER;
  static constexpr int LAYER_SPRING_CAP = RiggingSimulation::SPRING_LAYER;
  static constexpr int LAYER_GATE_GRILLE = 16;
  static constexpr int LAYER_SPIRAL_STOP = 17;

  // Cargo form sizes (before the cargo scale).
  static constexpr double CUBE_SIDE = 20.0;
  static constexpr double STAR_RADIUS = 9.5;
  static constexpr double BALL_RADIUS = 10.5;
  static constexpr double SPIKE_RADIUS = 3.8;
  static constexpr double SPIKE_DISTANCE = 10.2;
  static constexpr double STAR_MOUTH_RADIUS = 14.0;

  // A spring's trigger: a strip over its cap, so that only what comes down
  // on top is kicked, not what rolls into its side or passes beneath it.
  // An authored outline is lifted by SPRING_POLYGON_LIFT instead.
  static constexpr geometry::Vec2 SPRING_SENSOR_SIZE{42.0, 10.0};
  static constexpr double SPRING_SENSOR_LIFT = 11.0;
  static constexpr double SPRING_POLYGON_LIFT = 4.0;

  // Without a world the run makes and owns its own; with one (a field
  // viewport's), the run builds into it and removes what it built when it
  // is destroyed.
  explicit Run(physics::World* world = nullptr);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // ---- Signals ----
  Signal<bool, int, const std::string&> resolved;      // success, score, message
  Signal<int, int> goal_progress;                       // received, needed
  Signal<const std::string&, double> spring_fired;      // spring id, local x
  Signal<double> test_tick;                             // delta
  // Once, when the run is stopped and dropped: by leave(), else from the
  // destructor. Whatever animates a run's end (the victory overlay) lets go
  // of the run here.
  Signal<> leaving;

  // Stops the run and says so on `leaving`; later calls do nothing.
  void leave();

  // ---- Building ----
  // `level` is a validated level document; its "parts" are the records. The
  // overload takes the records separately (with their pack definitions).
  // Not ok, with nothing built, when the layout lacks exactly one start and
  // one finish or holds a kind this run cannot simulate yet.
  ValidationResult begin(const Json& level);
  ValidationResult begin(const Json& level, std::vector<PartRecord> parts);
  ValidationResult begin(const LevelDocument& level);

  // ---- Ticking ----
  // One physics tick: the run's own step (while running), then the world's.
  void tick(double delta = physics::TICK);

  std::string cargo_material(std::string_view id) const;

  physics::World& world() { return *_world; }
  const physics::World& world() const { return *_world; }
  // The world's digest mixed with the run's own changing state.
  std::uint64_t state_hash() const;
  // Catalog points of the credited parts (ids without an entry count 0).
  int score() const;

  // ---- Builders (also used by the form gates and the snapshots) ----
  physics::BodyId _add_body(const PartRecord& part);
  static physics::ShapeDesc _form_shape(std::string_view kind, double factor = 1.0);
  void _set_form_collision(physics::BodyId body, std::string_view kind);
  void _update_spikes(physics::BodyId body, std::string_view kind, double factor = 1.0);
  // A cargo form's collision shapes, spikes included (what the material gates measure).
  static std::vector<physics::ShapeDesc> _form_shapes(std::string_view kind, double factor);

  // ---- Public state ----
  OrderedMap<PartRecord> entries;
  OrderedMap<physics::BodyId> bodies;
  OrderedSet used;
  OrderedSet active;
  OrderedMap<std::string> forms;
  OrderedMap<physics::BodyId> loose_bodies;
  OrderedSet received;
  OrderedMap<CaptureRecord> captures;
  MaterialGateSimulation material_gates;
  Electrical circuit;
  OrderedMap<double> candle_ignitions;
  CargoDispenser cargo_dispenser;
  BrakeNet nets;
  Fractures fractures;
  RiggingSimulation rigging;
  // The very table of the rigging's rope solver.
  OrderedMap<RopeState>& ropes = rigging.ropes;
  Waterway waterway;
  OrderedMap<physics::BodyId> spawned_cargo;
  std::string form = "ball";
  std::string traveller_material = "wood";
  physics::BodyId traveller;
  bool running = false;
  double elapsed = 0.0;
  double time_limit = TIME_LIMIT;
  bool finish_on_rest = false;
  std::string funnel_feedback;
  bool testing = false;
  std::string test_inlet_material = "wood";

  // ---- Internal state (read and written by name by the snapshots) ----
  double _funnel_feedback_time = 0.0;
  OrderedSet _switched;
  OrderedSet _spent_springs;
  OrderedMap<OrderedSet> _drivers;
  OrderedMap<std::string> _pending_forms;
  int _pending_springs = 0;
  bool _goal_reached = false;
  std::optional<PartRecord> _funnel;
  physics::Transform _funnel_space;
  geometry::Vec2 _opening;
  OrderedMap<geometry::Vec2> _previous_loose;
  geometry::Vec2 _field_extent{480.0, 768.0};
  double _rest_elapsed = 0.0;
  // The rest check, with the pose at which each body was last seen moving.
  RestDetection _rest;
  // The run's sound, made by begin.
  std::unique_ptr<RunAudio> _audio;

  // ---- Handlers ----
  void _contact(physics::BodyId other, const std::string& id);
  void _entered(physics::BodyId body, const std::string& part_id);
  void _device_energized(const std::string& device_id);
  void _remember_driver(const std::string& target, const std::string& source);
  void _material_converted(const std::string& cargo, const std::string& gate, const std::string& material);
  void _remove_fractured(const std::string& id, const std::string& striker);
  // The material a body sounds like.
  std::string _sound_material(physics::BodyId body) const;
  void _finish(bool success, const std::string& message);

 private:
  void _advance_run(double delta);
  void _check_mouth();
  void _capture(const std::string& id, physics::BodyId body, geometry::Vec2 hit, double radius);
  void _release_dispenser_cargo();
  void _check_rest(double delta, geometry::Vec2 low, geometry::Vec2 high, const OrderedSet& unavailable);
  void _engage(const std::string& id);
  void _credit(const std::string& id);
  void _build_traveller(const PartRecord& start, const Json& level);
  physics::BodyId _make_body(const std::string& part_id, physics::BodyType type, geometry::Vec2 at,
                             double angle);
  void _register(physics::BodyId body, const std::string& id, std::optional<physics::ShapeDesc> shape);
  void _add_sensor(const PartRecord& part);
  void _add_spiral_stop(const PartRecord& part, physics::BodyId rail);
  void _apply_form(const std::string& id, const std::string& gate_id, const std::string& to);
  void _kick(const std::string& spring_id, const std::string& id);
  bool _broken(std::string_view id) const;
  bool _unavailable(std::string_view id) const;
  bool _time_reached() const;
  void _on_world_contact(physics::BodyId self, physics::BodyId other);
  void _on_world_sensor(physics::BodyId sensor, physics::BodyId body);

  std::unique_ptr<physics::World> _own_world;
  physics::World* _world = nullptr;
  // Cleared when the run goes away: deferred calls queued in a world that
  // outlives the run check it before touching anything.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  OrderedMap<int> _body_counts;  // n of the next body key per part id
  std::vector<physics::BodyId> _built;  // every body this run added, in order
  std::map<std::uint32_t, std::string> _sensors;  // sensor body -> its part id
  // What the funnel check needs of each loose body, fixed at its building so
  // that the per-tick walk does no catalog look-ups.
  struct LooseInfo {
    double half_width = 0.0;   // half the footprint width
    double cargo_scale = 1.0;  // 1 for the traveller
    bool cargo = false;        // the traveller, a ball, cube or star part
  };
  OrderedMap<LooseInfo> _loose_info;
  bool _begun = false;
  bool _left = false;
};

}  // namespace cranklet
