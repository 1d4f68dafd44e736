#pragma once
// Material gates of one run: a frame with a narrow opening; a body that
// passes it cleanly, without brushing the bars, takes the gate's material
// (mass, friction, bounce). A grille across the opening stops machine parts
// (seesaws, axes, balance beams) and lets cargo through.
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "platform/signal.hpp"

namespace cranklet {

class MaterialGateSimulation {
 public:
  static constexpr int MACHINE_LAYER = 16;  // the grille's collision layer
  static constexpr double CLEARANCE_TOLERANCE = 0.6;

  struct Gate {
    std::string id;
    physics::Transform inverse;  // the gate's frame; apply_inverse maps world to gate space
    std::string target;
    double edge = 0.0;     // x of the inlet and the outlet
    double opening = 0.0;  // half height of the opening
    physics::BodyId frame;
    physics::BodyId grille;
  };

  struct Cargo {
    physics::BodyId body;
    physics::Transform previous;
    std::string material;
    double mass_per_density = 1.0;
    OrderedMap<int> passages;  // gate id -> direction (+1 / -1) of a passage under way
    OrderedSet spent;          // gates done with this body
    std::vector<physics::ShapeDesc> shapes;  // its collision shapes in body space
  };

  // (cargo id, gate id, material) when a body takes a gate's material.
  Signal<const std::string&, const std::string&, const std::string&> converted;

  MaterialGateSimulation() = default;
  explicit MaterialGateSimulation(physics::World& world) : _world(&world) {}
  // The world the mechanism builds in and reads; set before any other call.
  void attach(physics::World& world) { _world = &world; }

  // Builds the gate's frame and grille in the world; returns the gate.
  const Gate& add_gate(const PartRecord& part);
  // A body that passes gates and may be converted. `shapes` are the body's
  // collision shapes in body space (the clearance test reads them).
  void register_cargo(const std::string& id, physics::BodyId body, const std::string& material,
                      std::vector<physics::ShapeDesc> shapes);
  // The body's collision outline changed (a form change).
  void set_shapes(std::string_view id, std::vector<physics::ShapeDesc> shapes);
  // A seesaw, axe or balance beam: the grilles stop it.
  void register_machine_body(physics::BodyId body);
  std::string material_for(std::string_view id, std::string_view fallback) const;
  // One tick of passage checks; `received` holds the received or broken ids.
  void advance(const OrderedSet& received);

  const OrderedMap<Gate>& gates() const { return _gates; }
  bool has_gate() const { return !_gates.empty(); }

  // Read and written by the run snapshots.
  OrderedMap<Cargo> _cargo;
  std::vector<physics::BodyId> _pending_machines;

 private:
  physics::World* _world = nullptr;
  OrderedMap<Gate> _gates;

  void _give_grille_collision(physics::BodyId body);
  // A crossing's fraction of the tick, or a negative value for none.
  double _crossing(const Cargo& cargo, const Gate& gate, const physics::Transform& before,
                   const physics::Transform& after, int& direction) const;
  bool _fits(const Cargo& cargo, const Gate& gate, const physics::Transform& world_pose) const;
  void _convert(const std::string& id, Cargo& cargo, const Gate& gate);
};

}  // namespace cranklet
