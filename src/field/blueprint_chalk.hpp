#pragma once
// The blueprint look: every part as white chalk line art on the dark sheet.
// Each outline is filled dark first and then stroked, so a part hides what
// lies behind it; each stroke wobbles a little, by a fixed function of its
// coordinates, so a drawing looks sketched yet never shimmers while its part
// moves. Colour is kept for small accents only. Chalk painters take no tint.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

struct BlueprintInks {
  struct Swatch {
    std::string_view material;
    Color color;
  };
  static constexpr std::array<Swatch, 9> SWATCHES{{{"wood", Color::rgb(0xefdbad)},
                                                   {"stone", Color::rgb(0xddd2eb)},
                                                   {"metal", Color::rgb(0xcbe5ec)},
                                                   {"rubber", Color::rgb(0xe7c7d5)},
                                                   {"cork", Color::rgb(0xe8deae)},
                                                   {"glass", Color::rgb(0xcbe7da)},
                                                   {"ceramic", Color::rgb(0xf0d3ca)},
                                                   {"ice", Color::rgb(0xcaddf1)},
                                                   {"natural_rubber", Color::rgb(0xebccaf)}}};
  static constexpr Color OTHER = Color::rgb(0xefefef);
  static Color accent(std::string_view material);
};

struct BlueprintChalk {
  static constexpr Color CHALK = Color::rgb(0xf1f1f1);
  static constexpr Color FAINT = Color::rgb(0xc6c6c6);
  static constexpr Color DARK = Color::rgb(0x202020);
  static constexpr Color BADGE_BAND = Color::rgb(0xe1e5e6);
  static constexpr Color GREEN = Color::rgb(0xbce6c9);
  // Segments longer than this get one displaced point per step.
  static constexpr float STROKE_STEP = 17;
  static constexpr float WOBBLE = 0.62f;

  // ---- primitives ------------------------------------------------------
  static void _stroke(Canvas& canvas, std::span<const Vec2> points, Color color, float width, bool closed = false);
  static void _line(Canvas& canvas, Vec2 from, Vec2 to, Color color, float width = 1.8f);
  static void _ring(Canvas& canvas, Vec2 centre, float radius, Color color, float width);
  static void _outline(Canvas& canvas, std::span<const Vec2> points, float width = 2.0f);
  static void _screw(Canvas& canvas, Vec2 centre, float radius);
  static std::array<Vec2, 4> _rect(const Rect& r);
  static std::vector<Vec2> _scaled(std::span<const Vec2> points, float factor);
  static void _cargo(Canvas& canvas, Vec2 centre, std::string_view kind, float scale, Color accent);
  // The points a hand-drawn stroke passes through (what _stroke draws).
  static void trail(std::span<const Vec2> points, bool closed, std::vector<Vec2>& out);
  // The vertex count of a _ring of that radius.
  static int ring_vertices(float radius);

  // ---- cargo, brackets and the field parts -----------------------------
  static void moving_shape(Canvas& canvas, std::string_view kind, std::string_view material, float scale = 1);
  static void mount(Canvas& canvas, std::string_view kind, Vec2 at, float angle, Vec2 size);
  static void start_box(Canvas& canvas, const PartRecord& part, bool front_only = false);
  static void funnel(Canvas& canvas, const PartRecord& part, bool front_only = false);

  // ---- machine parts ---------------------------------------------------
  static void beam(Canvas& canvas, Vec2 size, std::string_view material);
  static void lever(Canvas& canvas, Vec2 size, Vec2 axle, std::string_view material);
  static void rails(Canvas& canvas, const PartRecord& part, Vec2 size);
  static void spring(Canvas& canvas, Vec2 size, float travel);
  static void brake_net(Canvas& canvas, float width, float deflection);
  static void fan(Canvas& canvas, bool spinning, float phase);
  static void tray(Canvas& canvas, const Rect& box, Color liquid);
  static void boat(Canvas& canvas, float factor, std::string_view material, bool rim_only = false);
  static void gate(Canvas& canvas, std::string_view source, std::string_view target);
  static void material_gate(Canvas& canvas, std::string_view material);
  static void pressure_switch(Canvas& canvas, bool pressed);
  static void timer(Canvas& canvas, int seconds, bool fired);
  static void candle(Canvas& canvas, float time, bool electric, bool lit);
  static void dispenser(Canvas& canvas, bool released);
  static void crate(Canvas& canvas, Vec2 size, bool opened = false);
  static void tool(Canvas& canvas, std::string_view model, Vec2 size);
};

}  // namespace cranklet::field
