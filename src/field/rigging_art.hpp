#pragma once
// The garage painters of the rigged parts: the bowling ball, the ball
// cradle, the pan balance, the spring and ropes. The ball, cradle and spring
// draw in part-local units in the caller's transform; the balance and ropes
// take field points and expect the field frame (the camera's, when a board
// draws them), setting their own transforms inside a push and pop.
#include <optional>
#include <span>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

// Where a run's body is: position in field units, rotation in radians.
struct BodyPose {
  Vec2 position;
  float angle = 0;
};

struct RiggingArt {
  static constexpr Color INK = Color::rgb(0x382821);
  static constexpr Color DARK_STEEL = Color::rgb(0x57534c);
  static constexpr Color STEEL = Color::rgb(0xa5a097);
  static constexpr Color IVORY = Color::rgb(0xfff0ce);
  static constexpr Color GOLD = Color::rgb(0xf2ac43);
  static constexpr Color TEAL = Color::rgb(0x4b9e91);

  // A slotted bolt head of radius r at a point.
  static void bolt(Canvas& canvas, Vec2 at, float r, Color tint = gfx::colors::white);

  static void draw_ball(Canvas& canvas, float radius, Color tint = gfx::colors::white);
  static void draw_cradle(Canvas& canvas, Vec2 footprint, Color tint = gfx::colors::white);
  // beam: the beam's body in a run, or none; cups: the cup bodies, left then
  // right (a missing one hangs at rest below its hinge).
  static void draw_balance(Canvas& canvas, const PartRecord& part, Vec2 footprint, Color tint = gfx::colors::white,
                           std::optional<BodyPose> beam = std::nullopt, std::span<const BodyPose> cups = {});
  static void draw_spring(Canvas& canvas, Vec2 footprint, float travel, Color tint = gfx::colors::white);
  // points: start, sag point, end (field units); nothing for fewer than three.
  static void draw_rope(Canvas& canvas, std::span<const Vec2> points, Color tint = gfx::colors::white,
                        bool broken = false, bool fixed_start = false);
};

}  // namespace cranklet::field
