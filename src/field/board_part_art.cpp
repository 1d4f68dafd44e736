/*
 * Paints moving pieces, dominoes, obstacles, candles, the fan rotor and short effects straight
 * onto the canvas. Shapes are built around the origin or a given point, so the caller sets the
 * transform first. For a moving piece, moving_shape picks a colour through cargo_fill, draws the
 * body with marble or form, then adds cube marks and a material pattern. No state is kept:
 * animation comes entirely from the time, age, phase or ratio passed in. Later calls paint over
 * earlier ones, so the order of drawing is the layering.
 */
#include "field/board_part_art.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "field/surface_art.hpp"
#include "model/catalog.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Up is negative y, so a positive angle in rotated turns clockwise on screen.
constexpr Vec2 UP{0, -1};

Vec2 rotated(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Returns a pointer into the table, or null for a material it lacks. The loop must bind entries by
// reference, or the pointer would refer to a dead copy.
const Color* cargo_color(std::string_view material) {
  for (const auto& entry : BoardPartArt::CARGO_COLORS) {
    if (entry.material == material) return &entry.color;
  }
  return nullptr;
}

// An arc as a polyline through `count` evenly spaced points.
void arc(Canvas& canvas, Vec2 centre, float radius, float from, float to, int count, Color color, float width) {
  canvas.draw_arc(centre, radius, from, to, color, width, count);
}

}  // namespace

// The cargo table wins over the general material colour, and its first entry is the last resort,
// so every material name gets some colour.
Color BoardPartArt::cargo_fill(std::string_view material) {
  if (const Color* c = cargo_color(material)) return *c;
  if (const Color* c = material_color(material)) return *c;
  return CARGO_COLORS[0].color;
}

void BoardPartArt::moving_shape(Canvas& canvas, std::string_view kind, std::string_view material, float factor,
                                Color tint) {
  const Color fill = cargo_fill(material);
  if (kind == "ball") {
    // marble takes an already tinted fill; the separate tint is for its ink and cream parts.
    marble(canvas, 10.5f * factor, fill.tinted(tint), tint);
  } else {
    form(canvas, kind, {0, 0}, factor, fill.tinted(tint));
  }
  if (kind == "cube") {
    const Color accent = fill.darkened(0.25f);
    const float f = factor;
    canvas.draw_line(Vec2{6, -5} * f, Vec2{6, 7} * f, accent, 2 * f, false);
    canvas.draw_line(Vec2{-6, 6} * f, Vec2{6, 6} * f, accent, 2 * f, false);
    if (material == "wood") {
      const std::array<Vec2, 3> grain{Vec2{-6, 0} * f, Vec2{-2, -1} * f, Vec2{3, 1} * f};
      canvas.draw_polyline(grain, accent, 1 * f);
    } else if (material == "stone") {
      canvas.draw_line(Vec2{-5, -2} * f, Vec2{-2, 0} * f, accent, 1.5f * f);
    }
  }
  // Only materials outside the cargo table get a pattern, over the middle 10 by 10 units at factor
  // 1.
  if (!cargo_color(material)) SurfaceArt::draw_pattern(canvas, {-5 * factor, -5 * factor, 10 * factor, 10 * factor}, material, tint);
}

// Any kind other than "cube" or "star" ends up as a plain disc.
void BoardPartArt::form(Canvas& canvas, std::string_view kind, Vec2 at, float f, Color color) {
  if (kind == "cube") {
    box(canvas, at, Vec2{20, 20} * f, color, 2 * f);
    canvas.draw_line(at + Vec2{-6, -6} * f, at + Vec2{6, -6} * f, IVORY, 2 * f, false);
    return;
  }
  float body = 10.5f, face = 8.8f;
  if (kind == "star") {
    // Eight tips, 45 degrees apart, go down first so that the smaller body disc below covers their
    // inner halves and joins them into one shape.
    for (int k = 0; k < 8; ++k) {
      const Vec2 tip = at + rotated({10.2f * f, 0}, float(k) * 2 * PI / 8);
      canvas.draw_circle(tip, 4.1f * f, INK, 0, false);
      canvas.draw_circle(tip, 2.9f * f, color, 0, false);
    }
    body = 9.4f;
    face = 8.1f;
  }
  // The ink shows as a rim where the face is smaller than the body: 1.7 units for a disc, 1.3 for
  // a star, before scaling by f.
  canvas.draw_circle(at, body * f, INK, 0, false);
  canvas.draw_circle(at, face * f, color, 0, false);
  canvas.draw_circle(at + Vec2{-2, -3} * f, 2.4f * f, IVORY, 0, false);
}

void BoardPartArt::box(Canvas& canvas, Vec2 centre, Vec2 size, Color color, float edge) {
  const Rect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
  canvas.draw_rect(r, color);
  canvas.draw_rect_outline(r, INK, edge);
}

void BoardPartArt::marble(Canvas& canvas, float r, Color fill, Color tint) {
  canvas.draw_circle({0, 0}, r, INK.tinted(tint));
  const float f = 0.875f * r;
  canvas.draw_circle({0, 0}, f, fill.darkened(0.32f));
  const Color dark = fill.darkened(0.22f), light = fill.lightened(0.46f);
  // Shading is a stack of nine discs that shrink, lighten and slide up and left. The last, at s =
  // 0.9, has radius 0.46 f and reaches about 0.9 r from the centre, still inside the ink disc.
  // Drawing them from small to large would hide the highlight.
  for (int i = 1; i <= 9; ++i) {
    const float s = float(i) / 10;
    canvas.draw_circle(Vec2{-0.43f, -0.47f} * (f * s), f * (1 - 0.6f * s), gfx::lerp(dark, light, s));
  }
  arc(canvas, {0, 0}, 0.73f * r, 0.34f, 1.39f, 16, fill.lightened(0.35f), 0.09f * r);
  canvas.draw_circle(Vec2{-0.39f, -0.43f} * r, 0.175f * r, CREAM.tinted(tint));
  canvas.draw_circle(Vec2{-0.12f, -0.6f} * r, 0.06f * r, CREAM.tinted(tint));
}

void BoardPartArt::domino(Canvas& canvas, Vec2 footprint, Color tint) {
  const Vec2 half = footprint / 2;
  // The bevel shrinks with narrow pieces: a width of 10 gives 1.5, and from about 11.3 up it stays
  // at 1.7.
  const float bevel = std::min(1.7f, 0.3f * half.x);
  const std::array<Vec2, 8> octagon{Vec2{-half.x + bevel, -half.y}, Vec2{half.x - bevel, -half.y},
                                    Vec2{half.x, -half.y + bevel},  Vec2{half.x, half.y - bevel},
                                    Vec2{half.x - bevel, half.y},   Vec2{-half.x + bevel, half.y},
                                    Vec2{-half.x, half.y - bevel},  Vec2{-half.x, -half.y + bevel}};
  canvas.draw_polygon(octagon, Color::rgb(0x754b36).tinted(tint));
  // The face is 2.5 bevels shorter than the piece but starts one bevel down, leaving 1.5 bevels of
  // brown showing at the bottom.
  canvas.draw_rect({-half.x + bevel, -half.y + bevel, footprint.x - 2 * bevel, footprint.y - 2.5f * bevel},
                   CREAM.tinted(tint));
  canvas.draw_line({-half.x + bevel, -half.y + 1.6f}, {half.x - bevel, -half.y + 1.6f}, Color::rgb(0xfff9df).tinted(tint), 1.2f);
  canvas.draw_polyline(octagon, INK.tinted(tint), 1.5f, true);
  canvas.draw_line({-half.x + bevel, 0}, {half.x - bevel, 0}, Color::rgb(0x9f7551).tinted(tint), 1.2f);
  const float pip = std::min(2.0f, 0.29f * half.x);
  // Pip positions are fractions of the half size: one above the dividing line and two below.
  for (Vec2 p : {Vec2{0, -0.5f}, Vec2{-0.34f, 0.34f}, Vec2{0.34f, 0.69f}}) {
    canvas.draw_circle({p.x * half.x, p.y * half.y}, pip, INK.tinted(tint));
  }
}

void BoardPartArt::obstacle(Canvas& canvas, std::string_view model, Vec2 size, Color tint) {
  const ArtRegion* region = find_region(OBSTACLE_SPRITES, model);
  if (!region) return;
  Rect dest{-size.x / 2, -size.y / 2, size.x, size.y};
  if (model == "crate_long") {
    // The carrying handle stands above the box body.
    const float handle = 22 * size.y / 68;
    // Growing the height by the same amount as the upward shift keeps the bottom edge in place. At
    // size.y = 68 the top moves from -34 to -56 and the bottom stays at 34.
    dest.y -= handle;
    dest.h += handle;
  }
  canvas.draw_picture_region(art_picture(canvas, OBSTACLE_ATLAS), region->rect, dest, tint);
}

void BoardPartArt::candle(Canvas& canvas, float time, Color tint, bool electric, bool lit) {
  box(canvas, {0, 8}, {electric ? 28.0f : 18.0f, 6}, Color::rgb(0xad7954).tinted(tint), 1.6f);
  // The electric parts come before the wax body, so the body covers whatever overlaps it.
  if (electric) {
    box(canvas, {-9, 0.5f}, {10, 15}, Color::rgb(0x65968b).tinted(tint), 1.6f);
    const std::array<Vec2, 3> wire{Vec2{-11, -5}, Vec2{-9, -9}, Vec2{-3.5f, -13}};
    canvas.draw_polyline(wire, Color::rgb(0xa3673f).tinted(tint), 2.1f);
    const Vec2 socket = to_gfx(Catalog::CANDLE_SOCKET);
    canvas.draw_circle(socket, 2.7f, INK.tinted(tint));
    canvas.draw_circle_outline(socket, 2.7f, BURST.tinted(tint), 1.1f, 16);
  }
  box(canvas, {0, -2}, {12, 19}, Color::rgb(0xf1ce8c).tinted(tint), 1.65f);
  canvas.draw_line({-3.8f, -9.5f}, {-3.8f, 5}, CREAM.tinted(tint), 1.8f);
  canvas.draw_line({0, -11}, {0, -15}, INK.tinted(tint), 1.7f);
  if (lit) {
    const auto flame = candle_flame(time);
    canvas.draw_polygon(flame, Color::rgb(0xe4773b).tinted(tint));
    const std::array<Vec2, 4> core{Vec2{0.6f, -22}, Vec2{2.7f, -16.6f}, Vec2{0, -14.6f}, Vec2{-2.2f, -17.0f}};
    canvas.draw_polygon(core, IVORY.tinted(tint));
  }
}

// Only the first point, the tip, moves: 1.5 either way in x and between -27 and -25 in y. The
// other points are fixed, so the flame stays seated on the wick.
std::array<Vec2, 5> BoardPartArt::candle_flame(float t) {
  return {Vec2{1.5f * std::sin(19 * t), -26 + std::cos(13 * t)}, Vec2{5.1f, -18}, Vec2{3.2f, -14},
          Vec2{-2.8f, -13.8f}, Vec2{-5.2f, -18}};
}

void BoardPartArt::candle_spark(Canvas& canvas, float age, Color tint) {
  // Written as a negated range so that a NaN age is rejected too.
  if (!(age >= 0 && age < SPARK_SECONDS)) return;
  const float p = age / SPARK_SECONDS;
  const Color color = Color::rgb(0xb8f8ff).tinted(tint).with_alpha((1 - p) * tint.a);
  const Vec2 wick = to_gfx(Catalog::CANDLE_FLAME) + Vec2{0, 3};
  for (int k = 0; k < 5; ++k) {
    const Vec2 d = rotated(UP, float(k - 2) * 0.65f);
    // Each ray moves outward while it shortens: it starts 5 from the wick with length 5, and
    // halfway through it starts at 7.5 with length 4.
    const Vec2 from = wick + d * (5 + 5 * p);
    canvas.draw_line(from, from + d * (5 - 2 * p), color, 1.8f);
  }
}

// Three eased pieces that meet at their ends: 0 to 4.2 at 0.065, past rest to -1.6 at 0.145, then
// back to 0 at 0.25. Changing a peak or a time means changing it in both neighbouring pieces, or
// the spring jumps.
float BoardPartArt::spring_motion(float age) {
  if (age < 0.065f) return gfx::lerp(0, 4.2f, gfx::smoothstep(0, 0.065f, age));
  if (age < 0.145f) return gfx::lerp(4.2f, -1.6f, gfx::smoothstep(0.065f, 0.145f, age));
  return gfx::lerp(-1.6f, 0, gfx::smoothstep(0.145f, 0.25f, age));
}

void BoardPartArt::spring_burst(Canvas& canvas, Vec2 at, float age, Color tint) {
  // There is no range check here, so age is expected to lie between 0 and SPRING_EFFECT_TIME.
  const float p = age / SPRING_EFFECT_TIME;
  // The burst keeps its own colours; a tint only fades it.
  const float alpha = (1 - gfx::smoothstep(0.28f, 1.0f, p)) * tint.a;
  for (int k = 0; k < 5; ++k) {
    const Vec2 d = rotated(UP, float(k - 2) * 0.54f);
    const Vec2 inner = at + d * (4.3f + 17 * p);
    // Odd rays are 3.5 longer, and they take the BURST colour below while even ones are cream.
    const Vec2 outer = inner + d * (5.0f + 4.8f * (1 - p) + 3.5f * float(k % 2));
    // The wider ink line goes first and remains visible as a border around the coloured one.
    canvas.draw_line(inner, outer, INK.with_alpha(alpha * 0.66f), 4.8f);
    canvas.draw_line(inner, outer, (k % 2 == 0 ? CREAM : BURST).with_alpha(alpha), 2.7f);
  }
  arc(canvas, at + UP * (9 * p), 5 + 13 * p, 1.13f * PI, 1.88f * PI, 14, BURST.with_alpha(alpha * 0.86f), 2.1f);
}

void BoardPartArt::inlet_launch(Canvas& canvas, float age) {
  const float p = age / LAUNCH_EFFECT_TIME;
  const float alpha = 1 - gfx::smoothstep(0, 1, p);
  // A mirrored pair of streaks. The right one runs from {8, -2} to {12, 7} at the start and from
  // {16, 8} to {20, 13} at the end, by which time it has faded out.
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 from{s * (8 + 8 * p), -2 + 10 * p};
    const Vec2 to = from + Vec2{4 * s, 9 - 4 * p};
    canvas.draw_line(from, to, INK.with_alpha(alpha * 0.55f), 4.0f);
    canvas.draw_line(from, to, CREAM.with_alpha(alpha), 2.5f);
  }
}

void BoardPartArt::rope_heat(Canvas& canvas, Vec2 at, float ratio) {
  // A ratio of 0 gives an orange dot of radius 2, and 1 gives a BURST dot of radius 4.
  canvas.draw_circle(at, 2 + 2 * ratio, gfx::lerp(Color::rgb(0xe77030), BURST, ratio));
}

void BoardPartArt::embers(Canvas& canvas, Vec2 at, float age) {
  if (!(age < 0.5f)) return;
  const float alpha = 1 - 2 * age;
  for (int i = 0; i < 6; ++i) {
    // Directions spread evenly to both sides of straight up, with speeds cycling through 17, 24
    // and 31. At age 0.25 the slowest has gone 4.25 units and the dots are at half size and half
    // alpha.
    const Vec2 velocity = rotated(UP, (float(i) - 2.5f) * 0.43f) * (17.0f + 7.0f * float(i % 3));
    canvas.draw_circle(at + velocity * age, 2.1f * alpha, BURST.with_alpha(alpha));
  }
}

void BoardPartArt::fan_rotor(Canvas& canvas, float phase, Color tint) {
  // The hub sits slightly off the origin, so blade points are stored relative to it and rotated
  // before c is added; rotating afterwards would make the hub orbit.
  const Vec2 c{-1.4f, -1.2f};
  canvas.draw_circle(c, 13.5f, Color::rgb(0x233c3c).tinted(tint));
  canvas.draw_circle_outline(c, 11.9f, Color::rgb(0x5a7770).tinted(tint), 0.9f, 24);
  static constexpr std::array<Vec2, 8> BLADE{Vec2{0, 1},     Vec2{3.8f, -3.1f}, Vec2{9.6f, -4.7f}, Vec2{12.1f, -1.7f},
                                             Vec2{12, 1.9f}, Vec2{9.4f, 5.0f},  Vec2{5.8f, 5.1f},  Vec2{1.5f, 2.8f}};
  for (int k = 0; k < 4; ++k) {
    // phase is in radians, and because the four blades are a quarter turn apart the picture
    // repeats every PI / 2.
    const float turn = phase + float(k) * PI / 2;
    std::array<Vec2, 8> blade;
    for (std::size_t i = 0; i < BLADE.size(); ++i) blade[i] = c + rotated(BLADE[i], turn);
    canvas.draw_polygon(blade, Color::rgb(0xe4cc9b).tinted(tint));
    canvas.draw_polyline(blade, INK.tinted(tint), 1.2f, true);
    canvas.draw_line(c + rotated({4, -2}, turn), c + rotated({9, -3}, turn), CREAM.tinted(tint), 1.1f);
  }
  // The hub goes last to cover the blade roots.
  canvas.draw_circle(c, 3.9f, INK.tinted(tint));
  canvas.draw_circle(c, 2.7f, BURST.tinted(tint));
}

}  // namespace cranklet::field
