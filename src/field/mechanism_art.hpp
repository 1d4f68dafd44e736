#pragma once
// The painters the run's mechanisms leave to the field: the dispenser's
// housing with its lamp, the brake net, and the border frame of the field
// walls.
#include "field/art.hpp"

namespace cranklet::field {

struct DispenserArt {
  static constexpr std::string_view SPRITE = art::GARAGE_DISPENSER;
  // Part space, the lamp green once the dispenser has released.
  static void draw_housing(Canvas& canvas, bool spent, Color tint = gfx::colors::white);
};

struct NetArt {
  // Part space; deflection deepens the sag.
  static void paint(Canvas& canvas, float width, float deflection = 0, Color tint = gfx::colors::white);
};

struct BorderArt {
  // The field frame of extent (field units).
  static void paint(Canvas& canvas, Vec2 extent);
};

}  // namespace cranklet::field
