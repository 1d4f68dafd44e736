/*
 * Looks up obstacle models and turns them into geometry. A model with a drawn outline has it
 * scaled to the requested size, stripped of straight points and cut into convex pieces, while any
 * other model becomes a plain centred box. The collision shapes are made from those same regions,
 * so physics and the overlap test see one geometry.
 */
#include "model/obstacle_models.hpp"

#include <cmath>

#include "platform/geometry.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

// Gives drawn_outline something lasting to return by reference when a model has no outline.
const Polygon& no_outline() {
  static const Polygon empty;
  return empty;
}

struct DrawnOutline {
  std::string_view model;
  Polygon points;
};

// Points are centred on the origin and span the model's size in MODELS: the wrench runs from -45
// to 45 and -14 to 14, matching 90 by 28. Changing one without the other would make the scaled
// outline miss its requested size.
const std::vector<DrawnOutline>& outlines() {
  static const std::vector<DrawnOutline> table = {
      {"wrench",
       {{-45, -10}, {-36, -14}, {-35, -6}, {-27, -5}, {-24, -10}, {-29, -14}, {-19, -13},
        {-12, -5},  {27, -5},   {33, -10}, {42, -10}, {45, -3},   {45, 4},    {40, 10},
        {32, 10},   {26, 5},    {-12, 5},  {-19, 14}, {-33, 14},  {-42, 8},   {-45, 1}}},
      {"hammer", {{-43, -4}, {18, -4}, {18, -23}, {39, -23}, {43, -17}, {40, 7}, {43, 23}, {34, 23}, {28, 10}, {-43, 8}}},
      {"screwdriver",
       {{-50, -6}, {-45, -10}, {-19, -10}, {-12, -5}, {-12, -3}, {45, -3}, {50, 0}, {45, 3}, {-12, 3}, {-12, 5},
        {-19, 10}, {-45, 10}, {-50, 6}}},
      {"saw", {{-56, -18}, {-32, -21}, {-19, -13}, {47, -12}, {56, -5}, {56, 3}, {-24, 18}, {-40, 21}, {-51, 14}, {-56, 2}}},
  };
  return table;
}

// Drops the points where the outline runs straight on. The saw's drawn outline
// has one; once scaled, rounding leaves it a hair off the line, and a piece
// keeping it would turn the wrong way after any rotation.
Polygon without_straight_points(const Polygon& outline) {
  Polygon out;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 before = outline[i] - outline[(i + n - 1) % n];
    const Vec2 after = outline[(i + 1) % n] - outline[i];
    // The cross product over both lengths is the sine of the turn, so the limit does not depend on
    // scale. At the saw's (-24, 18) the edges (-80, 15) and (-16, 3) give -240 + 240 = 0, and the
    // point goes.
    if (std::abs(before.cross(after)) <= 1e-9 * before.length() * after.length()) continue;
    out.push_back(outline[i]);
  }
  return out;
}

}  // namespace

const ObstacleModel* ObstacleModels::find(std::string_view model) {
  for (const auto& m : MODELS) {
    if (m.id == model) return &m;
  }
  return nullptr;
}

std::vector<std::string> ObstacleModels::ids() {
  std::vector<std::string> out;
  for (const auto& m : MODELS) out.emplace_back(m.id);
  return out;
}

std::string ObstacleModels::label(std::string_view model, std::string_view language) {
  const auto* m = find(model);
  return m ? LocaleChoice::text(m->label, language) : std::string(model);
}

const Polygon& ObstacleModels::drawn_outline(std::string_view model) {
  for (const auto& o : outlines()) {
    if (o.model == model) return o.points;
  }
  return no_outline();
}

Polygon ObstacleModels::outline(std::string_view model, Vec2 size) {
  const Polygon& drawn = drawn_outline(model);
  const auto* m = find(model);
  if (!drawn.empty() && m) {
    Polygon out;
    // Each axis scales on its own: a wrench asked for at 180 by 28 moves x = -45 to -90 and leaves
    // y alone.
    for (auto p : drawn) out.push_back({p.x * size.x / m->size.x, p.y * size.y / m->size.y});
    return out;
  }
  const Vec2 h = size * 0.5;
  return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

std::vector<Polygon> ObstacleModels::regions(std::string_view model, Vec2 size) {
  Polygon shape = outline(model, size);
  // A box is already convex, so it skips the cutting.
  if (drawn_outline(model).empty()) return {shape};
  auto cut = geometry::decompose_convex(without_straight_points(shape), geometry::MAX_PIECE_VERTICES);
  if (!cut.ok() || cut.pieces.empty()) {
    // An outline squeezed flat by its size has no convex pieces left; its
    // box still answers where it stands.
    const Vec2 h = size * 0.5;
    return {{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}};
  }
  return cut.pieces;
}

std::vector<CollisionShape> ObstacleModels::shapes(std::string_view model, Vec2 size) {
  std::vector<CollisionShape> out;
  // The regions are a temporary that lives through the loop, so each polygon can be moved out of
  // it.
  for (auto& region : regions(model, size)) out.push_back({CollisionShape::Kind::convex_polygon, std::move(region)});
  return out;
}

}  // namespace cranklet
