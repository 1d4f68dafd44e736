#pragma once
// The garage painters of the small, moving and animated things on the
// field: cargo toys, dominoes, obstacle sprites, candles, and the short
// effects of a running machine. No state: every animation is a function of
// the time, age or phase the caller passes, drawn in the caller's transform
// (part-local units, y down).
#include <array>
#include <string_view>

#include "field/art.hpp"

namespace cranklet::field {

struct BoardPartArt {
  static constexpr Color INK = Color::rgb(0x392b24);
  static constexpr Color CREAM = Color::rgb(0xfff0c8);
  static constexpr Color IVORY = Color::rgb(0xfff0cc);
  static constexpr Color BURST = Color::rgb(0xffcd69);
  static constexpr float SPRING_EFFECT_TIME = 0.33f;
  static constexpr float LAUNCH_EFFECT_TIME = 0.24f;
  static constexpr float SPARK_SECONDS = 0.24f;
  struct CargoColor {
    std::string_view material;
    Color color;
  };
  static constexpr std::array<CargoColor, 4> CARGO_COLORS{{{"wood", Color::rgb(0xf4a632)},
                                                           {"stone", Color::rgb(0x8d9ba5)},
                                                           {"metal", Color::rgb(0xb5d2d5)},
                                                           {"rubber", Color::rgb(0x7d9e6a)}}};
  static constexpr std::string_view OBSTACLE_ATLAS = art::GARAGE_OBSTACLES;
  static constexpr const auto& OBSTACLE_SPRITES = art::GARAGE_OBSTACLES_REGIONS;

  // The fill of a cargo toy of that material: its cargo colour, else the
  // material's colour, else (outside both tables) the wood cargo colour.
  static Color cargo_fill(std::string_view material);

  static void moving_shape(Canvas& canvas, std::string_view kind, std::string_view material, float factor = 1,
                           Color tint = gfx::colors::white);
  static void form(Canvas& canvas, std::string_view kind, Vec2 at, float factor, Color color);
  static void box(Canvas& canvas, Vec2 centre, Vec2 size, Color color, float edge);
  static void marble(Canvas& canvas, float radius, Color fill, Color tint = gfx::colors::white);
  static void domino(Canvas& canvas, Vec2 footprint, Color tint = gfx::colors::white);
  // Nothing for a model without a sprite.
  static void obstacle(Canvas& canvas, std::string_view model, Vec2 size, Color tint = gfx::colors::white);
  static void candle(Canvas& canvas, float time, Color tint = gfx::colors::white, bool electric = false,
                     bool lit = true);
  static std::array<Vec2, 5> candle_flame(float time);
  static void candle_spark(Canvas& canvas, float age, Color tint = gfx::colors::white);
  static float spring_motion(float age);
  static void spring_burst(Canvas& canvas, Vec2 at, float age, Color tint = gfx::colors::white);
  static void inlet_launch(Canvas& canvas, float age);
  static void rope_heat(Canvas& canvas, Vec2 at, float ratio);
  static void embers(Canvas& canvas, Vec2 at, float age);
  static void fan_rotor(Canvas& canvas, float phase, Color tint = gfx::colors::white);
};

}  // namespace cranklet::field
