/*
 * Creates a body with a single shape in the caller's world and moves that world on by whole ticks,
 * so a test states just places, sizes and masses.
 */
#pragma once
// Small builders shared by the physics tests.
#include "physics/world.hpp"

namespace cranklet::physics::test {

// The size is the full width and height around the center: {200, 20} at y 20 puts the top face at
// y 10.
inline BodyId make_static_box(World& w, Vec2 center, Vec2 size, double angle = 0.0) {
  BodyDef d;
  d.type = BodyType::Static;
  d.position = center;
  d.angle = angle;
  BodyId id = w.create_body(d);
  w.add_shape(id, ShapeDesc::rectangle(size));
  return id;
}

inline BodyId make_ball(World& w, Vec2 at, double radius, double mass = 1.0) {
  BodyDef d;
  d.type = BodyType::Rigid;
  d.position = at;
  BodyId id = w.create_body(d);
  w.add_shape(id, ShapeDesc::circle(radius));
  w.set_mass(id, mass);
  return id;
}

inline BodyId make_box(World& w, Vec2 at, Vec2 size, double mass = 1.0) {
  BodyDef d;
  d.type = BodyType::Rigid;
  d.position = at;
  BodyId id = w.create_body(d);
  w.add_shape(id, ShapeDesc::rectangle(size));
  w.set_mass(id, mass);
  return id;
}

inline void run(World& w, int steps) {
  for (int i = 0; i < steps; ++i) w.step();
}

}  // namespace cranklet::physics::test
