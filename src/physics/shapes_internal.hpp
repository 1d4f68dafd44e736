#pragma once
// Engine pieces of a shape. Internal to the physics layer: only its own .cpp
// files include this (and with it the engine).
#include <algorithm>
#include <string>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "physics/world.hpp"

namespace cranklet::physics {

struct Piece {
  enum class Kind { Circle, Polygon, Edge, Loop };
  Kind kind = Kind::Circle;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  std::vector<b2Vec2> chain;  // loop points, already wound outward
};

// Fills pieces (metres) or says why the shape is refused.
std::string build_pieces(const ShapeDesc& shape, std::vector<Piece>& pieces);

}  // namespace cranklet::physics
