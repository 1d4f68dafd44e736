/*
 * Draws the cargo dispenser's housing, the brake net and the field's border. Sizes, curves and
 * corners come from the simulation's classes, so the picture follows the shapes those define. The
 * net and the border stack wide strokes under narrow ones to get outlined cords and edges.
 */
#include "field/mechanism_art.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "simulation/brake_net.hpp"
#include "simulation/cargo_dispenser.hpp"
#include "simulation/field_walls.hpp"

namespace cranklet::field {

static_assert(art::GARAGE_DISPENSER == CargoDispenser::SPRITE);

void DispenserArt::draw_housing(Canvas& canvas, bool spent, Color tint) {
  const Vec2 size = to_gfx(CargoDispenser::SIZE);
  const ArtRegion* region = find_region(art::GARAGE_DISPENSER_REGIONS, "housing");
  // The picture is centred on the origin, so a caller's transform places it by its middle; the dot
  // drawn next at 15, 5.5 is measured from there too.
  canvas.draw_picture_region(art_picture(canvas, SPRITE), region->rect, {-size.x / 2, -size.y / 2, size.x, size.y}, tint);
  canvas.draw_circle({15, 5.5f}, 2.8f, Color::rgb(0x39251b).tinted(tint));
  canvas.draw_circle({15, 5.5f}, 1.7f, Color::rgb(spent ? 0xa2d37e : 0xd78a4c).tinted(tint));
}

void NetArt::paint(Canvas& canvas, float width, float deflection, Color tint) {
  static const Color INK = Color::hex(BrakeNet::INK), CORD = Color::hex(BrakeNet::CORD),
                     HIGHLIGHT = Color::hex(BrakeNet::HIGHLIGHT), BRASS = Color::hex(BrakeNet::BRASS);
  const float half = float(BrakeNet::half_span(width));
  // deflection adds to the sag at rest, so 0 draws the net at REST_SAG.
  const float sag = float(BrakeNet::REST_SAG) + deflection;
  constexpr int SEGMENTS = 12;
  std::array<Vec2, SEGMENTS + 1> upper, lower;
  for (int i = 0; i <= SEGMENTS; ++i) {
    const float f = float(i) / SEGMENTS;
    // Twelve segments need 13 points: f runs from 0 to 1 and x from -half to half, so a half of 60
    // gives steps of 10.
    const float x = -half + 2 * half * f;
    const float y = float(BrakeNet::curve_y(x, half, sag));
    upper[std::size_t(i)] = {x, y};
    lower[std::size_t(i)] = {x, y + float(BrakeNet::lower_edge_drop(f))};
  }
  for (std::size_t i = 0; i < SEGMENTS; ++i) {
    const std::array<Vec2, 4> cell{upper[i], upper[i + 1], lower[i + 1], lower[i]};
    canvas.draw_polygon(cell, CORD.with_alpha(0.22f).tinted(tint));
    canvas.draw_line(upper[i], lower[i + 1], INK.tinted(tint), 1.2f);
    canvas.draw_line(lower[i], upper[i + 1], HIGHLIGHT.tinted(tint), 1.2f);
  }
  canvas.draw_polyline(upper, INK.tinted(tint), 3.8f);
  canvas.draw_polyline(upper, CORD.tinted(tint), 2.0f);
  canvas.draw_polyline(lower, CORD.tinted(tint), 2.4f);
  // The end fittings come after the cords so they lie over them; they stay at y 0 whatever the
  // deflection.
  for (float x : {-half, half}) {
    const Vec2 a{x, 0};
    canvas.draw_circle(a + Vec2{1, 2}, 5.8f, INK.with_alpha(0.24f).tinted(tint));
    canvas.draw_circle(a, 5.4f, INK.tinted(tint));
    canvas.draw_circle(a, 3.7f, BRASS.tinted(tint));
    canvas.draw_line(a + Vec2{-1.7f, -1.4f}, a + Vec2{1.7f, 1.4f}, INK.tinted(tint), 1.1f);
  }
}

void BorderArt::paint(Canvas& canvas, Vec2 extent) {
  static const Color INK = Color::hex(FieldWalls::INK), FIELD = Color::hex(FieldWalls::FIELD),
                     SPARK = Color::hex(FieldWalls::SPARK);
  const auto corners = FieldWalls::border_corners({extent.x, extent.y});
  std::array<Vec2, 4> frame;
  for (std::size_t i = 0; i < 4; ++i) frame[i] = to_gfx(corners[i]);
  canvas.draw_polyline(frame, FIELD.with_alpha(0.24f), 11, true);
  canvas.draw_polyline(frame, INK, 6, true);
  // Ink at 6 under the field colour at 3.6 leaves a rim of 1.2 on both sides.
  canvas.draw_polyline(frame, FIELD, 3.6f, true);
  // Each edge's dashes start at its own corner, so the frame looks the same
  // at every corner.
  for (std::size_t i = 0; i < 4; ++i) {
    // The modulo closes the frame: edge 3 runs from corner 3 back to corner 0.
    const std::array<Vec2, 2> edge{frame[i], frame[(i + 1) % 4]};
    canvas.draw_dashed_polyline(edge, SPARK, 1.15f, 9, 9);
  }
  for (Vec2 c : frame) {
    canvas.draw_circle(c, 4.2f, INK);
    canvas.draw_circle(c, 2.5f, SPARK);
  }
}

}  // namespace cranklet::field
