#pragma once
// The optional static walls round the field, and the corners of the border
// frame the board draws when they are on.
#include <array>
#include <string_view>

#include "physics/world.hpp"

namespace cranklet {

struct FieldWalls {
  static constexpr double THICKNESS = 40.0;
  static constexpr double BOUNCE = 0.42;
  static constexpr double FRICTION = 0.08;
  static constexpr double BORDER_INSET = 6.0;
  static constexpr std::string_view INK = "#284947";
  static constexpr std::string_view FIELD = "#52b8ba";
  static constexpr std::string_view SPARK = "#c6ffef";

  // One static body without a part, wholly outside the field of `extent`.
  static physics::BodyId add_to(physics::World& world, physics::Vec2 extent);
  // The border frame's corners, inset from the field's edges, clockwise from
  // the top left.
  static std::array<physics::Vec2, 4> border_corners(physics::Vec2 extent);
};

}  // namespace cranklet
