/*
 * Builds a deck and a starboard side, mirrors that side for port, then scales the points.
 */
#include "kinds/waterway_shapes.hpp"

namespace cranklet {

std::vector<Polygon> WaterwayShapes::hull_shapes(geometry::Vec2 scale) {
  const Polygon deck = {{-16, 5}, {16, 5}, {16, 10}, {-16, 10}};
  const Polygon starboard = {{15, 5}, {21, -3}, {21, 4}, {16, 10}, {15, 10}};
  Polygon port;
  // Negating x also reverses the winding, so port runs opposite to the other two.
  for (const auto& p : starboard) port.push_back({-p.x, p.y});
  std::vector<Polygon> shapes = {deck, starboard, port};
  for (auto& shape : shapes) {
    for (auto& p : shape) p = {p.x * scale.x, p.y * scale.y};
  }
  return shapes;
}

}  // namespace cranklet
