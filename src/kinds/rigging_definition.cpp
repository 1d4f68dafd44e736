/*
 * Supplies the catalog rows of the rigged parts and computes their outlines from a footprint.
 * Fixed design coordinates are scaled by the footprint's ratio to the nominal size. The balance is
 * assembled from a beam and two cups, which are then placed in the frame given by the basis.
 */
#include "kinds/rigging_definition.hpp"

namespace cranklet {

const std::vector<PartKindSpec>& RiggingDefinition::parts() {
  static const std::vector<PartKindSpec> rows = [] {
    PartKindSpec bowling;
    bowling.kind = std::string(BOWLING);
    bowling.name = "Шар для боулинга";
    bowling.name_en = "Bowling ball";
    bowling.group = "machine";
    bowling.body = "loose";
    bowling.size = {BALL_DIAMETER, BALL_DIAMETER};
    bowling.points = 15;
    bowling.settings = {range_setting("mass", "Масса", "Mass", 2, 8, 5)};

    PartKindSpec cradle;
    cradle.kind = std::string(CRADLE);
    cradle.name = "Ложемент для шара";
    cradle.name_en = "Ball cradle";
    cradle.group = "machine";
    cradle.body = "fixed";
    cradle.size = CRADLE_SIZE;
    cradle.points = 4;

    PartKindSpec balance;
    balance.kind = std::string(BALANCE);
    balance.name = "Чашечные весы";
    balance.name_en = "Pan balance";
    balance.group = "machine";
    balance.body = "hinged";
    balance.size = BALANCE_SIZE;
    balance.points = 9;
    return std::vector<PartKindSpec>{bowling, cradle, balance};
  }();
  return rows;
}

double RiggingDefinition::form_scale(std::string_view kind, geometry::Vec2 footprint, double fallback) {
  // Only the width counts: a footprint 42 wide gives 2.
  if (kind == BOWLING) return footprint.x / 21.0;
  return fallback;
}

std::vector<Polygon> RiggingDefinition::regions(std::string_view kind, geometry::Vec2 footprint) {
  if (kind != CRADLE) return {};
  // The trough makes the whole outline concave, so it is cut at x = -12 and 12 into three convex
  // pieces that share those edges.
  std::vector<Polygon> pieces = {
      {{-26, -3}, {-19, -3}, {-12, 1}, {-12, 10}, {-26, 10}},
      {{-12, 1}, {12, 1}, {12, 10}, {-12, 10}},
      {{12, 1}, {19, -3}, {26, -3}, {26, 10}, {12, 10}},
  };
  const double sx = footprint.x / CRADLE_SIZE.x, sy = footprint.y / CRADLE_SIZE.y;
  for (auto& piece : pieces) {
    for (auto& p : piece) p = {p.x * sx, p.y * sy};
  }
  return pieces;
}

Rect RiggingDefinition::beam_rect(double scale) {
  const geometry::Vec2 size{BEAM_SIZE.x * scale, BEAM_SIZE.y * scale};
  return Rect{{-size.x / 2.0, -size.y / 2.0}, size};
}

Polygon RiggingDefinition::rect_outline(const Rect& rect) {
  const double x0 = rect.position.x, y0 = rect.position.y;
  const double x1 = x0 + rect.size.x, y1 = y0 + rect.size.y;
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The origin is the middle of the floor's upper edge: the floor lies at positive y, the sides at
// negative y. At scale 1 the inside narrows from 40 at the rim to 28 at the floor.
std::vector<Polygon> RiggingDefinition::cup_regions(double s) {
  const double w = CUP_HALF_WIDTH * s, side = CUP_SIDE * s;
  return {
      rect_outline(Rect{{-w, 0.0}, {2.0 * w, CUP_FLOOR * s}}),
      {{-w, -side}, {-20.0 * s, -side}, {-14.0 * s, 0.0}, {-w, 0.0}},
      {{20.0 * s, -side}, {w, -side}, {w, 0.0}, {14.0 * s, 0.0}},
  };
}

std::vector<Polygon> RiggingDefinition::balance_regions(const Basis& basis, geometry::Vec2 footprint) {
  // The width alone sets the scale, so the balance keeps its proportions whatever the footprint's
  // height.
  const double s = footprint.x / BALANCE_SIZE.x;
  std::vector<Polygon> out;
  out.push_back(transformed(rect_outline(beam_rect(s)), basis));
  for (double side : {-1.0, 1.0}) {
    const geometry::Vec2 hang = basis.apply({side * ARM * s, 0.0});
    // Only the hanging point passes through the basis. The drop is added along the field's y and
    // the cup's points are merely shifted, so the cups stay upright when the beam turns.
    const geometry::Vec2 at{hang.x, hang.y + CUP_DROP * s};
    for (auto piece : cup_regions(s)) {
      for (auto& p : piece) p = {p.x + at.x, p.y + at.y};
      out.push_back(std::move(piece));
    }
  }
  return out;
}

}  // namespace cranklet
