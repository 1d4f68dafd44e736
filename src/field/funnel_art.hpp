#pragma once
// The garage look of the two parts every level holds once: the finish
// funnel's metal mouth, the emblem plate that names the cargo a start box or
// funnel deals in, the count plate beside a funnel, and the cardboard start
// box with its torn outlet. Part-local art units in the caller's transform,
// except the count plate, which is drawn in the field frame.
#include <string_view>
#include <vector>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

struct FunnelArt {
  static constexpr Color INK = Color::rgb(0x392720);
  static constexpr Color OPENING = Color::rgb(0x292329);
  static constexpr Color ENAMEL = Color::rgb(0xe69a48);
  static constexpr Vec2 FIELD_EXTENT{480, 768};

  using Outline = Points<36>;
  // The closed outline of a mouth of that form (first point not repeated).
  static Outline mouth_outline(std::string_view form, Vec2 center, Vec2 half);
  static void draw_rim(Canvas& canvas, const PartRecord& part, bool front_only = false);
  static void draw_emblem(Canvas& canvas, Vec2 at, const PartRecord& part, float scale = 1.0f,
                          Color tint = gfx::colors::white);
  // Field units; empty when the part shows no count.
  static Rect count_plate(const PartRecord& part, Vec2 extent = FIELD_EXTENT);
  static void draw_count(Canvas& canvas, const PartRecord& part, Vec2 extent = FIELD_EXTENT);
  // Whether the front layer draws the ring's edge from a to b: its midpoint
  // lies at least one unit below the centre line.
  static bool front_edge(Vec2 a, Vec2 b, float centre_y);
  // The count a funnel asks for (1 when missing or not a number).
  static int count(const PartRecord& part);
};

struct StartBoxArt {
  static constexpr Color INK = Color::rgb(0x3a251e);
  static constexpr Color OAK = Color::rgb(0xc38247);
  static constexpr Color TOP = Color::rgb(0xe3aa62);

  // Box-local outlines; each call returns a fresh list.
  static std::vector<Vec2> shell();
  static std::vector<Vec2> lid();
  static std::vector<Vec2> opening();
  static std::vector<Vec2> overhang();
  static std::vector<Vec2> torn_edge();
  static std::vector<std::vector<Vec2>> scratches();
  static std::vector<std::vector<Vec2>> chips();
  static void draw(Canvas& canvas, const PartRecord& part, Color tint = gfx::colors::white, bool front_only = false);
};

}  // namespace cranklet::field
