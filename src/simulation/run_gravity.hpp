#pragma once
// The one place every mechanism of a run reads gravity from. A world whose
// gravity was never set (or was set to nothing) behaves, for the mechanisms'
// limits and predictions, as the standard field: 980 units/s² downward.
#include <cmath>

#include "physics/world.hpp"

namespace cranklet {

struct RunGravity {
  static constexpr physics::Vec2 FALLBACK{0.0, physics::DEFAULT_GRAVITY};

  // The world's gravity, or FALLBACK when it has no usable magnitude.
  static physics::Vec2 of(const physics::World& world) {
    const physics::Vec2 g = world.gravity();
    const double m = g.length();
    return std::isfinite(m) && m > 1e-9 ? g : FALLBACK;
  }
  static double magnitude(const physics::World& world) { return of(world).length(); }
};

}  // namespace cranklet
