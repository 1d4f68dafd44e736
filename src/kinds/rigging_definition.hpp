#pragma once
// The rigged parts (bowling ball, ball cradle, pan balance): their catalog
// rows and the geometry that the catalog, the overlap test, the run and the
// painters share.
#include <string_view>
#include <vector>

#include "kinds/collision_shape.hpp"
#include "kinds/part_kind_row.hpp"

namespace cranklet {

struct RiggingDefinition {
  static constexpr std::string_view BOWLING = "bowling_ball";
  static constexpr std::string_view CRADLE = "ball_cradle";
  static constexpr std::string_view BALANCE = "balance_scale";

  // Part-local, at scale 1.
  static constexpr double BALL_DIAMETER = 30.0;
  static constexpr geometry::Vec2 CRADLE_SIZE{52.0, 20.0};
  static constexpr geometry::Vec2 BALANCE_SIZE{184.0, 132.0};
  static constexpr geometry::Vec2 BEAM_SIZE{139.0, 8.0};
  static constexpr double ARM = 66.0;
  static constexpr geometry::Vec2 STOP{42.0, 30.0};
  static constexpr double STOP_RADIUS = 5.0;
  static constexpr double CUP_DROP = 42.0;
  static constexpr double CUP_HALF_WIDTH = 24.0;
  static constexpr double CUP_SIDE = 11.0;
  static constexpr double CUP_FLOOR = 5.0;
  static constexpr double SPRING_TOP = -13.0;
  static constexpr double SPRING_TRAVEL = 11.0;

  // The three rows, in catalog order: bowling ball, ball cradle, pan balance.
  static const std::vector<PartKindSpec>& parts();

  // Footprint width over a marble's 21 for the bowling ball, else fallback.
  static double form_scale(std::string_view kind, geometry::Vec2 footprint, double fallback);
  // The ball cradle's left lip, floor and right lip scaled per axis to the
  // footprint; empty for any other kind.
  static std::vector<Polygon> regions(std::string_view kind, geometry::Vec2 footprint);
  // The balance beam, centred on the pivot.
  static Rect beam_rect(double scale);
  // Corners top-left, top-right, bottom-right, bottom-left.
  static Polygon rect_outline(const Rect& rect);
  // A pan's floor, left side and right side, relative to the point CUP_DROP
  // below its hanging point.
  static std::vector<Polygon> cup_regions(double scale);
  // The beam turned by the basis, then the left and the right pan's three
  // regions hanging upright below the arm ends, whatever the beam's angle.
  static std::vector<Polygon> balance_regions(const Basis& basis, geometry::Vec2 footprint);
};

}  // namespace cranklet
