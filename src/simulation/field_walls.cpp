/*
 * Encloses the field with four rectangles on one static body and works out the corners of the
 * inset border frame.
 */
#include "simulation/field_walls.hpp"

namespace cranklet {

physics::BodyId FieldWalls::add_to(physics::World& world, physics::Vec2 extent) {
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  const physics::BodyId walls = world.create_body(def);
  world.set_surface(walls, physics::Surface{FRICTION, BOUNCE, false, false});
  const double w = extent.x, h = extent.y, t = THICKNESS;
  using physics::ShapeDesc;
  // The centre at -20 puts the inner face of a 40 thick wall on x = 0. The side walls run 40 past
  // both ends, from -40 to 640 for a height of 600, which closes the corners.
  world.add_shape(walls, ShapeDesc::rectangle({t, h + 2.0 * t}, {-t / 2.0, h / 2.0}));
  world.add_shape(walls, ShapeDesc::rectangle({t, h + 2.0 * t}, {w + t / 2.0, h / 2.0}));
  world.add_shape(walls, ShapeDesc::rectangle({w, t}, {w / 2.0, -t / 2.0}));
  world.add_shape(walls, ShapeDesc::rectangle({w, t}, {w / 2.0, h + t / 2.0}));
  return walls;
}

std::array<physics::Vec2, 4> FieldWalls::border_corners(physics::Vec2 extent) {
  const double i = BORDER_INSET;
  return {physics::Vec2{i, i}, physics::Vec2{extent.x - i, i}, physics::Vec2{extent.x - i, extent.y - i},
          physics::Vec2{i, extent.y - i}};
}

}  // namespace cranklet
