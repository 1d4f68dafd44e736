#pragma once
// The geometry of a rope before and during a run that needs no physics: the
// default hook of an end part and the three-point span of a rope. The data
// model's rope preview and the rope solver both build on these.
#include <array>
#include <string_view>

#include "platform/geometry.hpp"

namespace cranklet {

struct RopeGeometry {
  // Where a rope hooks on a part of that kind when neither the record nor a
  // custom sprite says otherwise, in the part's body frame: near the far end
  // of a seesaw, the right pan's hanging point of a pan balance, else the
  // part's origin.
  static geometry::Vec2 default_hook(std::string_view kind, double footprint_width, double visual_scale);

  // [start, middle, end] of a rope of `length` between two ends. The middle
  // is the chord's midpoint, lowered straight down by the sag when the rope
  // is slack.
  static std::array<geometry::Vec2, 3> span(geometry::Vec2 start, geometry::Vec2 end, double length);
};

}  // namespace cranklet
