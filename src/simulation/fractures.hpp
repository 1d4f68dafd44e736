#pragma once
// Breakable materials: a part or cargo of glass or ceramic breaks when struck
// hard enough. Keeps the shard effects the board draws and slows the body
// that broke through.
#include <string>
#include <string_view>
#include <vector>

#include "physics/world.hpp"
#include "simulation/ordered.hpp"
#include "platform/signal.hpp"

namespace cranklet {

struct FractureEffect {
  physics::Vec2 at;        // world point of the impact
  physics::Vec2 normal;    // the contact normal as seen from the broken body
  physics::Vec2 velocity;  // the striking body's velocity on impact
  std::string material;
  double age = 0.0;
};

class Fractures {
 public:
  static constexpr double EFFECT_SECONDS = 0.46;

  struct Fragile {
    double speed = 0.0;
    double absorption = 0.0;
    std::string material;
  };

  // (broken part id, striker id; "" for a striker without a part).
  Signal<const std::string&, const std::string&> fractured;

  Fractures() = default;
  explicit Fractures(physics::World& world) : _world(&world) {}
  // The world the mechanism builds in and reads; set before any other call.
  void attach(physics::World& world) { _world = &world; }

  // Rigid bodies are watched for impacts; static ones only break when struck.
  void register_body(const std::string& id, physics::BodyId body);
  // Makes the body fragile when the material breaks, and not fragile otherwise.
  void set_material(const std::string& id, std::string_view material);
  void advance(double delta);

  bool is_fragile(std::string_view id) const { return _fragile.contains(id); }

  // Read by the board and the run; copied by the snapshots.
  OrderedSet broken;
  std::vector<FractureEffect> effects;
  OrderedMap<Fragile> _fragile;
  OrderedMap<physics::BodyId> _moving;
  OrderedMap<physics::Vec2> _incoming;

 private:
  physics::World* _world = nullptr;

  bool _check_contacts(const std::string& id, physics::BodyId body, physics::Vec2 prediction);
  // Returns whether the moving body broke.
  bool _resolve_impact(const std::string& id, physics::BodyId body, physics::BodyId collider,
                       physics::Vec2 point, physics::Vec2 normal, physics::Vec2 velocity, bool from_contact);
  void _break_at(const std::string& id, physics::Vec2 point, physics::Vec2 normal, physics::Vec2 striker_velocity,
                 const std::string& material, const std::string& striker);
  physics::Vec2 _point_velocity(physics::BodyId body, physics::Vec2 velocity, physics::Vec2 point) const;
};

}  // namespace cranklet
