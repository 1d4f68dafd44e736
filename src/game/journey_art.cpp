/*
 * Paints the journey map: the rail between stops, the crates with their numbers and state marks,
 * the pennant, the props beside the column and the scenery behind. The draw methods only read
 * fields that the owner sets beforehand and keep nothing between frames. Rail and crates meet
 * because both take their joints from Details::connection() and Details::connector_angle(), so a
 * change there moves both. A blueprint flag switches several painters between a wooden look and
 * chalk lines. Pictures are loaded through picture_of(), and where one is missing the rest is
 * still painted.
 */
#include "game/journey_art.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/canvas.hpp"

namespace cranklet {

namespace {

using Vec2 = JourneyArt::Vec2;
using Color = JourneyArt::Color;
using Rect = JourneyArt::Rect;

constexpr float PI = std::numbers::pi_v<float>;

// The garage palette of the rail, crates and dressing.
constexpr Color SHADOW{0.16f, 0.09f, 0.05f, 0.28f};
constexpr Color WOOD_BODY = Color::rgb(0x8a5a32);
constexpr Color WOOD_FACE = Color::rgb(0xc98d52);
constexpr Color WOOD_HIGHLIGHT = Color::rgb(0xf3d19b);
constexpr Color WOOD_GROOVE = Color::rgb(0x5a3520);
constexpr Color WOOD_EDGE = Color::rgb(0xe0873a);
constexpr Color WOOD_GRAIN{0.42f, 0.25f, 0.15f, 0.7f};
constexpr Color POST_WOOD = Color::rgb(0xa8703f);
constexpr Color STEEL = Color::rgb(0x9a968c);
constexpr Color STEEL_LIGHT = Color::rgb(0xd9d5cc);
constexpr Color STEEL_DARK = Color::rgb(0x4a4540);
// The blueprint look.
constexpr Color BED = Color::rgb(0x1d3a57);
constexpr Color NOTE_CHALK{0.78f, 0.87f, 0.93f, 0.55f};

// Cubic curve: t 0 gives p0 and t 1 gives p3, while p1 and p2 only pull the line toward
// themselves.
Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// With y growing downward, an angle of PI / 2 points down.
Vec2 unit_at(float angle) { return {std::cos(angle), std::sin(angle)}; }

// The direction of the rail between two samples, as a turn that never is NaN.
float local_turn(Vec2 a, Vec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Equal points would give 0 / 0, and a vertical step a division by zero, so both are answered
  // before the slope is taken.
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy > 0 ? PI / 2 : -PI / 2;
  // The plain arctangent stays within a quarter turn either way, so a collar is not turned upside
  // down on a rail running left. For dx -10 and dy 10 it gives -45 degrees, where atan2 would give
  // 135.
  return std::atan(dy / dx);
}

// Moves the whole line straight down by offset, not at right angles to it, so layers with a larger
// offset lie lower on the screen. The points are copied because other layers use the same samples.
void stroke(gfx::Canvas& canvas, std::span<const Vec2> points, float offset, Color color, float width) {
  std::vector<Vec2> shifted(points.begin(), points.end());
  for (Vec2& p : shifted) p.y += offset;
  canvas.draw_polyline(shifted, color, width);
}

// The picture of a packaged file; an empty handle when it is missing or does
// not decode (the painters then draw without it).
gfx::Picture picture_of(gfx::Canvas& canvas, std::string_view path) {
  const gfx::Picture p = canvas.load_optional_picture(std::string(path));
  // Pictures without width or height are refused as well, so callers can divide by the size of any
  // picture they get.
  return p && p.width > 0 && p.height > 0 ? p : gfx::Picture{};
}

void support(gfx::Canvas& canvas, Vec2 p, bool blueprint) {
  const Vec2 foot = p + Vec2{-2, 22};
  if (blueprint) {
    canvas.draw_line(p + Vec2{-4, 4}, foot - Vec2{4, 0}, JourneyArt::FAINT_CHALK, 1.4f);
    canvas.draw_line(p + Vec2{4, 4}, foot + Vec2{4, 0}, JourneyArt::CHALK, 1.4f);
    canvas.draw_line(foot - Vec2{9, 0}, foot + Vec2{9, 0}, JourneyArt::CHALK, 1.5f);
    canvas.draw_line(p + Vec2{-3, 8}, foot + Vec2{3, -3}, JourneyArt::FAINT_CHALK, 0.9f);
    return;
  }
  canvas.draw_line(foot, foot + Vec2{16, -3}, SHADOW, 5);
  // The 11-wide ink under the 8-wide wood leaves an outline of 1.5 on each side; the wood has to
  // come second.
  canvas.draw_line(p + Vec2{0, 4}, foot, JourneyArt::INK, 11);
  canvas.draw_line(p + Vec2{0, 4}, foot, WOOD_BODY, 8);
  canvas.draw_line(p + Vec2{-2, 5}, foot + Vec2{-2, -2}, WOOD_FACE, 1.4f);
  canvas.draw_line(foot - Vec2{5, 0}, foot + Vec2{5, 0}, JourneyArt::INK, 4);
}

void collar(gfx::Canvas& canvas, Vec2 at, float turn, bool blueprint) {
  canvas.push();
  // Moving before turning makes the strap rotate around its own place on the rail instead of
  // around the canvas corner.
  canvas.translate(at);
  canvas.rotate(turn);
  const Rect strap{-5, -8, 10, 18};
  if (blueprint) {
    canvas.draw_rect(strap, BED);
    canvas.draw_rect_outline(strap, JourneyArt::CHALK, 1.3f);
    canvas.draw_circle_outline({0, 5}, 1.6f, JourneyArt::CHALK, 1);
  } else {
    canvas.draw_rounded_rect(strap, 2, JourneyArt::INK);
    canvas.draw_rect({-3.5f, -6.5f, 7, 15}, STEEL);
    canvas.draw_line({-3.5f, -6}, {-3.5f, 8}, STEEL_LIGHT, 1);
    JourneyArt::Details::screw(canvas, {1, 5}, 1.8f);
  }
  canvas.pop();
}

// The underline and strikes take their length from the measured text, so they fit any wording. Two
// strikes are thin crossing lines, one is a broad faded smear, and other values leave the text
// unmarked.
void chalk_note(gfx::Canvas& canvas, std::string_view text, Vec2 at, float size, float turn, Color color, int strikes,
                bool underline) {
  const gfx::Font font = gfx::Font::of(size);
  const float w = canvas.measure_text(text, font).width;
  canvas.push();
  canvas.translate(at);
  canvas.rotate(turn);
  canvas.draw_text(text, {0, 0}, font, color);
  if (underline) canvas.draw_line({-2, size + 3}, {w + 3, size + 2}, color, 1.4f);
  if (strikes == 2) {
    canvas.draw_line({-3, size * 0.45f}, {w + 4, size * 0.62f}, color, 1.3f);
    canvas.draw_line({-2, size * 0.72f}, {w + 3, size * 0.38f}, color, 1.3f);
  } else if (strikes == 1) {
    canvas.draw_line({-4, size * 0.6f}, {w + 5, size * 0.5f}, color.faded(0.7f), 4.5f);
  }
  canvas.pop();
}

}  // namespace

// ---- details ----------------------------------------------------------------------

Vec2 JourneyArt::Details::connection(Vec2 center, float side, bool outgoing) {
  // Rails leave from the lower part of a crate and arrive at the upper part; side is 1 for right
  // and -1 for left and picks the flank.
  return outgoing ? center + Vec2{side * 43, 28} : center + Vec2{side * 46, -27};
}

float JourneyArt::Details::connector_angle(float side, bool outgoing) {
  // Outgoing angles point down and incoming ones up, both away from the crate and toward the given
  // side.
  return outgoing ? std::atan2(34.0f, side * 27) : std::atan2(-34.0f, side * 27);
}

void JourneyArt::Details::screw(gfx::Canvas& canvas, Vec2 point, float radius, Color ink) {
  canvas.draw_circle(point, radius, ink);
  canvas.draw_circle(point + Vec2{-0.3f, -0.4f}, 0.67f * radius, STEEL_LIGHT);
  // The slot has a least width so that it stays visible on small screws: radius 1.6 would give
  // 0.56 and is raised to 0.6, while radius 2.5 gives 0.875.
  canvas.draw_line(point + Vec2{-0.9f, -0.5f}, point + Vec2{0.9f, 0.5f}, ink, std::max(0.6f, radius * 0.35f));
}

Rect JourneyArt::Details::cell(int index, Vec2 size) {
  const int i = std::max(0, index);
  // The sheet has two columns read row by row, so index 3 is the right cell of the second row.
  // Negative indexes fall back to the first cell.
  return {float(i % 2) * size.x, float(i / 2) * size.y, size.x, size.y};
}

// ---- the rail --------------------------------------------------------------------------

JourneyArt::JourneyArt() { mouse_filter = ui::MouseFilter::ignore; }

std::array<Vec2, JourneyArt::RAIL_SAMPLES> JourneyArt::rail(Vec2 a, Vec2 b) {
  // A stop straight above or below counts as lying to the right, so side is not zero and the
  // joints stay on a flank.
  const float side = b.x > a.x ? 1.0f : b.x < a.x ? -1.0f : 1.0f;
  // The rail leaves a on the side facing b and enters b on the opposite flank. From (100, 0) to
  // (300, 200) it runs from (143, 28) to (254, 173).
  const Vec2 start = Details::connection(a, side, true);
  const Vec2 finish = Details::connection(b, -side, false);
  // The control points lie along the connector angles, so the rail leaves and meets the crates in
  // line with their housings.
  const Vec2 c1 = start + unit_at(Details::connector_angle(side, true)) * CONTROL_REACH;
  const Vec2 c2 = finish + unit_at(Details::connector_angle(-side, false)) * CONTROL_REACH;
  std::array<Vec2, RAIL_SAMPLES> out;
  // Dividing by one less than the sample count puts the first and last samples exactly on the two
  // joints.
  for (int j = 0; j < RAIL_SAMPLES; ++j) out[std::size_t(j)] = bezier(start, c1, c2, finish, float(j) / (RAIL_SAMPLES - 1));
  return out;
}

void JourneyArt::draw(gfx::Canvas& canvas) {
  if (stops.size() < 2) return;
  // The notes read the fourth stop from the end, so at least four stops are needed. With exactly
  // four, that is the first stop again.
  if (blueprint && stops.size() > 3) {
    const Vec2 first = stops.front();
    const Vec2 late = stops[stops.size() - 4];
    // Subtracting from the column width of 480 places the note across from the stop: a stop at x
    // 130 puts it at 308.
    chalk_note(canvas, "v = s / t", {480 - first.x - 42, first.y - 22}, 17, -0.095f, NOTE_CHALK, 0, true);
    const Vec2 second{480 - late.x - 34, late.y - 11};
    chalk_note(canvas, "t = s · v", second, 16, 0.09f, NOTE_CHALK, 2, false);
    chalk_note(canvas, "s = v / t", second + Vec2{10, 20}, 15, 0, NOTE_CHALK.faded(0.7f), 1, false);
  }
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const auto samples = rail(stops[i], stops[i + 1]);
    // Supports go under the rail layers, which then cover their tops; the collars follow after the
    // rail.
    for (int s : SUPPORTS) support(canvas, samples[std::size_t(s)], blueprint);
    const std::span<const Vec2> all(samples);
    if (blueprint) {
      stroke(canvas, all, 1.5f, BED, 14);
      stroke(canvas, all, 7, FAINT_CHALK, 1.1f);
      stroke(canvas, all, 3, CHALK, 1.8f);
      stroke(canvas, all, -5, CHALK, 1.6f);
      // The fixed ranges here and in the wooden branch need enough samples. The furthest, 19 plus
      // 7, needs at least 26, and a shorter rail would make the span invalid.
      stroke(canvas, all.subspan(8, 15), -1, CHALK.faded(0.55f), 0.8f);
    } else {
      // Layers go from broad and dark to narrow and light, each covering the middle of those
      // before it. The 19-wide ink under the 16-wide wood shows as a rim of 1.5.
      stroke(canvas, all, 9, SHADOW, 21);
      stroke(canvas, all, 3, INK, 19);
      stroke(canvas, all, 3, WOOD_BODY, 16);
      stroke(canvas, all, -1, WOOD_FACE, 12);
      stroke(canvas, all, -6, WOOD_HIGHLIGHT, 1.8f);
      stroke(canvas, all, 1, WOOD_GROOVE, 1.1f);
      stroke(canvas, all, 6, WOOD_EDGE, 1.4f);
      stroke(canvas, all.subspan(6, 7), -2, WOOD_GRAIN, 0.8f);
      stroke(canvas, all.subspan(19, 7), -2, WOOD_GRAIN, 0.8f);
    }
    for (int s : SUPPORTS) {
      const std::size_t k = std::size_t(s);
      // The tilt comes from the samples on both sides, so no entry of SUPPORTS may be the first or
      // last sample.
      collar(canvas, samples[k], local_turn(samples[k - 1], samples[k + 1]), blueprint);
    }
  }
}

// ---- workshop dressing -------------------------------------------------------------------

JourneyArt::WorkshopDressing::WorkshopDressing() { mouse_filter = ui::MouseFilter::ignore; }

// The first two props move with the controls and the other two with the bottom edge. Some areas
// reach past the 0 to 480 column on purpose of overlap with its edges.
Rect JourneyArt::WorkshopDressing::prop_area(int index, float tall, float controls_y) {
  switch (index) {
    case 0: return {-7, controls_y + 160, 72, 72};
    case 1: return {413, controls_y + 185, 74, 74};
    case 2: return {-11, tall - 242, 89, 89};
    default: return {404, tall - 240, 88, 88};
  }
}

void JourneyArt::WorkshopDressing::draw(gfx::Canvas& canvas) {
  const float top = controls_y - 44, bottom = controls_y + 147;
  for (float x : {32.0f, 448.0f}) {
    // Brackets point away from the column's middle: the left ones run from x 25 to -3, the right
    // ones from 455 to 483, both past the column's edge.
    const float out = x < 240 ? -1.0f : 1.0f;
    const std::array<Vec2, 5> post{{{x - 9, top + 5}, {x - 5, top}, {x + 7, top + 2}, {x + 10, bottom - 4}, {x - 8, bottom}}};
    std::array<Vec2, 5> shade = post;
    for (Vec2& p : shade) p += Vec2{5, 4};
    canvas.draw_polygon(shade, SHADOW);
    canvas.draw_polygon(post, tinted(POST_WOOD));
    canvas.draw_polyline(post, tinted(INK), 2.2f, true);
    canvas.draw_line({x - 2, top + 10}, {x - 1, bottom - 10}, WOOD_HIGHLIGHT.faded(0.7f), 1.2f);
    canvas.draw_line({x + 4, top + 14}, {x + 5, bottom - 14}, WOOD_GROOVE, 1);
    for (float cy : {top + 16, top + 106, bottom - 12}) {
      const Vec2 from{x + out * 7, cy}, to{x + out * 35, cy};
      canvas.draw_line(from, to, INK, 7);
      canvas.draw_line(from, to, STEEL, 4.5f);
      canvas.draw_line(from + Vec2{0, -1.5f}, to + Vec2{0, -1.5f}, STEEL_LIGHT, 1);
      Details::screw(canvas, {x + out * 11, cy}, 2.5f);
    }
  }
  // Fetched once for all four props. Without it the shadows are still drawn.
  const gfx::Picture props = picture_of(canvas, PROPS);
  for (int i = 0; i < 4; ++i) {
    const Rect r = prop_area(i, tall, controls_y);
    canvas.push();
    canvas.translate({r.x + r.w / 2 + 2, r.y + r.h - 9});
    // Flattens the circle into a floor shadow. The translation comes first, so the centre is not
    // squashed with it; for a 72-wide prop the ellipse reaches about 31 sideways and 5.9 up and
    // down.
    canvas.scale(Vec2{1, 0.19f});
    canvas.draw_circle({0, 0}, 0.43f * r.w, SHADOW);
    canvas.pop();
    if (props) canvas.draw_picture_region(props, Details::cell(i, PROP_CELL), r, tinted(gfx::colors::white));
  }
}

// ---- crate ---------------------------------------------------------------------------------

JourneyArt::Crate::Crate() { mouse_filter = ui::MouseFilter::ignore; }

// Any state not named here, cleared among them, gets white, the same neutral colour used for
// untinted pictures.
Color JourneyArt::Crate::tint(std::string_view state) {
  if (state == "locked") return Color::rgb(0xd4b18b);
  if (state == "future") return Color::rgb(0xd8d0c4);
  if (state == "current") return Color::rgb(0xffe9bf);
  return gfx::colors::white;
}

// Drawn around the origin as the crate's centre, the same point the rail uses for its stops.
void JourneyArt::Crate::draw(gfx::Canvas& canvas) {
  if (blueprint) {
    canvas.draw_polygon(BLUEPRINT_BODY, BED);
    canvas.draw_polyline(BLUEPRINT_BODY, CHALK, 2, true);
    canvas.draw_line({-64, -32}, {-66, -21}, CHALK, 1.4f);
    canvas.draw_line({-66, -21}, {77, -20}, CHALK, 1.4f);
    canvas.draw_line({-66, -21}, {-67, 31}, CHALK, 1.6f);
    canvas.draw_line({-64, 24}, {76, 23}, FAINT_CHALK, 1);
    canvas.draw_line({-60, -27}, {70, -28}, FAINT_CHALK, 1);
    for (int k = 0; k < 6; ++k) {
      const float y = -12 + 5.0f * float(k);
      canvas.draw_line({-77, y}, {-70, y + 4}, FAINT_CHALK, 1);
    }
    for (float x : {-61.0f, 71.0f})
      for (float y : {-11.0f, 24.0f}) canvas.draw_circle_outline({x, y}, 1.8f, CHALK, 1);
  } else {
    canvas.push();
    canvas.translate({3, 31});
    canvas.scale(Vec2{1, 0.135f});
    canvas.draw_circle({0, 0}, 77, SHADOW);
    canvas.pop();
    if (const gfx::Picture sheet = picture_of(canvas, CRATES)) {
      canvas.push();
      // Only the picture is mirrored. The pop below restores the axes before the housings, whose
      // positions already contain side and would otherwise be flipped twice.
      if (side < 0) canvas.scale(Vec2{-1, 1});
      canvas.draw_picture_region(sheet, Details::cell(variant % 4, CRATE_CELL), BODY, tinted(tint(state)));
      canvas.pop();
    }
  }
  for (bool outgoing : {false, true}) {
    // A connector is drawn only where a rail exists: the incoming one needs previous, the outgoing
    // one following.
    if (outgoing ? !following : !previous) continue;
    canvas.push();
    canvas.translate(Details::connection({0, 0}, side, outgoing));
    canvas.rotate(Details::connector_angle(side, outgoing));
    const Rect housing{-8, -8, 19, 16};
    if (blueprint) {
      canvas.draw_rect(housing, BED);
      canvas.draw_rect_outline(housing, CHALK, 1.3f);
      canvas.draw_line({-6, 4}, {9, 4}, FAINT_CHALK, 0.9f);
      canvas.draw_circle_outline({-4, 1}, 1.6f, CHALK, 1);
    } else {
      canvas.draw_rounded_rect(housing.grown(1.5f), 3, INK);
      canvas.draw_rect(housing, STEEL);
      // After the rotation positive x points along the connector, so this dark opening sits at the
      // end where the rail enters.
      canvas.draw_rect({2, -3, 9, 6}, STEEL_DARK);
      canvas.draw_line({-7, -6.5f}, {10, -6.5f}, STEEL_LIGHT, 1);
      Details::screw(canvas, {-4, 1}, 2.3f);
    }
    canvas.pop();
  }
}

// ---- number ------------------------------------------------------------------------------

JourneyArt::CrateNumber::CrateNumber() { mouse_filter = ui::MouseFilter::ignore; }

// Each digit is one unbroken line with y growing downward, so corners that repeat, as in the 8,
// are needed to keep the pen down. The table is built once and shared.
const std::vector<Vec2>& JourneyArt::CrateNumber::glyph(int digit) {
  static const std::array<std::vector<Vec2>, 10> GLYPHS{{
      {{10, 2}, {5, 5}, {3, 12}, {4, 20}, {9, 24}, {14, 22}, {17, 15}, {16, 6}, {12, 2}, {9, 3}},
      {{4, 7}, {10, 2}, {10, 24}},
      {{4, 7}, {8, 2}, {14, 2}, {17, 6}, {16, 11}, {3, 24}, {18, 24}},
      {{4, 4}, {10, 2}, {16, 5}, {15, 10}, {9, 12}, {16, 15}, {17, 20}, {12, 24}, {4, 22}},
      {{13, 24}, {13, 2}, {3, 16}, {18, 16}},
      {{16, 2}, {6, 2}, {4, 11}, {10, 9}, {16, 12}, {17, 19}, {12, 24}, {4, 22}},
      {{15, 3}, {9, 2}, {4, 9}, {3, 17}, {6, 23}, {12, 24}, {16, 19}, {15, 13}, {9, 11}, {4, 15}},
      {{2, 2}, {17, 2}, {12, 11}, {8, 24}},
      {{10, 12}, {5, 9}, {5, 4}, {10, 2}, {15, 4}, {15, 9}, {10, 12}, {4, 16}, {4, 21}, {10, 24}, {16, 21}, {16, 16},
       {11, 13}},
      {{16, 9}, {11, 12}, {5, 10}, {4, 5}, {9, 2}, {15, 3}, {17, 9}, {15, 18}, {9, 24}, {4, 22}},
  }};
  // The clamp keeps the index inside the table for any argument.
  return GLYPHS[std::size_t(std::clamp(digit, 0, 9))];
}

void JourneyArt::CrateNumber::draw(gfx::Canvas& canvas) {
  const float s = compact ? 0.62f : 1.0f;
  // Negative numbers are shown as 0, so no minus sign reaches the digit lookup.
  const std::string digits = std::to_string(std::max(0, number));
  const float n = float(digits.size());
  // Centres the whole row of digit cells in the control, using the scaled cell size.
  Vec2 origin = (size() - Vec2{GLYPH_CELL.x * n * s, GLYPH_CELL.y * s}) / 2;
  // Lifts the digits to make room for the stars along the lower edge.
  if (stars > 0) origin.y -= 9;
  const Color line = tinted(ink);
  std::vector<Vec2> points;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    points.clear();
    for (Vec2 p : glyph(digits[k] - '0')) {
      // The slant is applied in glyph units, before scaling, so compact digits lean at the same
      // angle.
      const Vec2 q = slant(p);
      points.push_back(origin + Vec2{(GLYPH_CELL.x * float(k) + q.x) * s, q.y * s});
    }
    canvas.draw_polyline(points, line, 3.65f * s);
    // Dots round off both ends of the stroke. They need a glyph with at least one point, which
    // every table entry has.
    canvas.draw_circle(points.front(), 1.7f * s, line);
    canvas.draw_circle(points.back(), 1.7f * s, line);
  }
  if (stars <= 0) return;
  // The ink colour alone decides the look of the stars; there is no separate flag, so a chalk
  // number has to use exactly CHALK.
  const bool chalk = ink == CHALK;
  const Color fill = tinted(chalk ? STAR_CHALK : STAR_GOLD);
  const Color edge = tinted(chalk ? CHALK : INK);
  const int count = std::min(stars, 3);
  const float y = size().y - 9;
  for (int i = 0; i < count; ++i) {
    // Centres the row for any count: three stars sit at -1, 0 and 1 steps from the middle, two at
    // -0.5 and 0.5.
    const Vec2 c{size().x / 2 + (float(i) - float(count - 1) / 2) * STAR_STEP, y};
    std::array<Vec2, 10> star;
    for (int k = 0; k < 10; ++k) {
      // Starts straight up and turns 36 degrees per corner, alternating between the outer and
      // inner radius to make five points.
      const float a = -PI / 2 + float(k) * PI / 5;
      const float r = k % 2 == 0 ? 7.5f : 3.7f;
      star[std::size_t(k)] = c + Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    canvas.draw_polygon(star, fill);
    canvas.draw_polyline(star, edge, 1.6f, true);
  }
}

// ---- state mark ----------------------------------------------------------------------------

JourneyArt::StateMark::StateMark() { mouse_filter = ui::MouseFilter::ignore; }

void JourneyArt::StateMark::draw(gfx::Canvas& canvas) {
  canvas.push();
  // The shapes below use coordinates around the mark's centre. A state without a branch leaves the
  // control blank.
  canvas.translate(size() / 2);
  const Color ink = tinted(blueprint ? CHALK : INK);
  if (state == "current") {
    const std::array<Vec2, 3> play{{{-6, -8}, {8, 0}, {-6, 8}}};
    // The outline goes first, and the fill then covers its inner half, leaving about 2.1 of the
    // 4.2 width visible.
    canvas.draw_polyline(play, tinted(blueprint ? CREAM : INK), 4.2f, true);
    canvas.draw_polygon(play, tinted(Color::rgb(0xe8553a)));
  } else if (state == "cleared") {
    const std::array<Vec2, 3> tick{{{-8, 0}, {-2, 6}, {9, -7}}};
    // The wider dark stroke stays visible as a rim of 1.4 around the lighter tick.
    canvas.draw_polyline(tick, tinted(Color::rgb(0x2f6b2a)), 6.2f);
    canvas.draw_polyline(tick, tinted(blueprint ? Color::rgb(0xc8f060) : Color::rgb(0x6fbf4a)), 3.4f);
  } else if (state == "locked") {
    // With y growing downward, PI to 2 * PI is the upper half of the circle. Its ends stop at y
    // -3, just below the body's top at -4, so the body drawn next hides them.
    canvas.draw_arc({0, -3}, 5.6f, PI, 2 * PI, ink, 2.7f);
    const Rect body{-8, -4, 16, 14};
    canvas.draw_rect(body, tinted(blueprint ? BLUEPRINT_BLUE : Color::rgb(0xbf8b56)));
    canvas.draw_rect_outline(body, ink, 2);
    canvas.draw_circle({0, 1}, 1.6f, ink);
    canvas.draw_line({0, 2}, {0, 6}, ink, 1.4f);
  } else if (state == "future") {
    const std::array<Vec2, 3> sign{{{0, -7}, {8, 7}, {-8, 7}}};
    canvas.draw_polyline(sign, tinted(INK), 2, true);
    canvas.draw_line({0, -2}, {0, 3}, tinted(INK), 1.8f);
    canvas.draw_circle({0, 5.2f}, 1, tinted(INK));
  }
  canvas.pop();
}

// ---- pennant -------------------------------------------------------------------------------

JourneyArt::Pennant::Pennant() { mouse_filter = ui::MouseFilter::ignore; }

void JourneyArt::Pennant::draw(gfx::Canvas& canvas) {
  constexpr int N = 23;
  const Vec2 tip{64, -37};
  std::array<Vec2, N> upper, lower, fold, lit;
  for (int i = 0; i < N; ++i) {
    const float t = float(i) / (N - 1);
    upper[std::size_t(i)] = bezier({6, -47}, {28, -56}, {44, -32}, tip, t);
    lower[std::size_t(i)] = bezier({4, -23}, {28, -33}, {42, -17}, tip, t);
    // The share of the lower edge grows from 0.35 at both ends to 0.67 in the middle, so the fold
    // sags where the cloth is longest from its ends.
    const float f = 0.35f + 0.32f * std::sin(t * PI);
    fold[std::size_t(i)] = upper[std::size_t(i)] * (1 - f) + lower[std::size_t(i)] * f;
    lit[std::size_t(i)] = upper[std::size_t(i)] * (1 - 0.17f) + lower[std::size_t(i)] * 0.17f;
  }
  std::vector<Vec2> cloth(upper.begin(), upper.end());
  // Walks back along the lower edge to close the outline. It starts at N - 2 because both edges
  // end in the same tip, which would otherwise appear twice; 23 plus 22 points make 45.
  for (int i = N - 2; i >= 0; --i) cloth.push_back(lower[std::size_t(i)]);
  std::vector<Vec2> under(fold.begin(), fold.end());
  for (int i = N - 2; i >= 0; --i) under.push_back(lower[std::size_t(i)]);

  // The pole first, so the cloth hangs over it.
  const Vec2 foot{-1, 16}, head{4, -49};
  if (blueprint) {
    canvas.draw_line(foot, head, tinted(BED), 5.3f);
    canvas.draw_line(foot + Vec2{-1.6f, 0}, head + Vec2{-1.6f, 0}, tinted(CHALK), 1.1f);
    canvas.draw_line(foot + Vec2{1.6f, 0}, head + Vec2{1.6f, 0}, tinted(FAINT_CHALK), 0.9f);
  } else {
    canvas.draw_line(foot + Vec2{3, 2}, head + Vec2{3, 2}, SHADOW, 6);
    canvas.draw_line(foot, head, tinted(INK), 6.2f);
    canvas.draw_line(foot, head, tinted(Color::rgb(0xb77a45)), 3.4f);
    canvas.draw_line(foot + Vec2{-0.8f, 0}, head + Vec2{-0.8f, 0}, tinted(WOOD_HIGHLIGHT), 0.9f);
  }
  canvas.draw_polyline(cloth, tinted(Color{1.0f, 0.72f, 0.45f, 0.6f}), 4.6f, true);
  canvas.draw_polygon(cloth, tinted(Color::rgb(0xfb6044)));
  canvas.draw_polygon(under, tinted(Color::rgb(0xa52e29)));
  // Uses samples 2 to 19, so the highlight stops short of pole and tip. A smaller N has to keep
  // this range and the one below valid.
  canvas.draw_polyline(std::span<const Vec2>(fold).subspan(2, 18), tinted(Color{1.0f, 0.62f, 0.5f, 0.75f}), 1.3f);
  canvas.draw_polyline(std::span<const Vec2>(lit).subspan(1, 17), tinted(Color{1.0f, 0.85f, 0.72f, 0.85f}), 1.2f);
  canvas.draw_polyline(cloth, tinted(Color::rgb(0x602c25)), 2.3f, true);

  // The tape round the pole's foot.
  std::array<Vec2, 13> tape;
  for (int k = 0; k < 13; ++k) {
    const float a = 2 * PI * float(k) / 13;
    // The edge cycles through factors 0.91, 1 and 1.09 as k goes 0, 1, 2. Being computed from k
    // and not from chance, the torn shape is the same in every frame.
    const float ragged = 1 + 0.09f * float((k * 7) % 3 - 1);
    tape[std::size_t(k)] = Vec2{0, 8} + Vec2{std::cos(a) * 15 * ragged, std::sin(a) * 6.5f * ragged};
  }
  std::array<Vec2, 13> drop = tape;
  for (Vec2& p : drop) p += Vec2{1.3f, 2.2f};
  canvas.draw_polygon(drop, SHADOW);
  canvas.draw_polygon(tape, tinted(blueprint ? Color::rgb(0x7fb6d6) : Color::rgb(0x3f8fa3)));
  canvas.draw_polyline(tape, tinted(blueprint ? CHALK : INK), 1.5f, true);
  canvas.draw_line({-10, 5}, {9, 4}, tinted(Color{1, 1, 1, 0.45f}), 1.1f);
  if (blueprint)
    for (int k = 0; k < 4; ++k) canvas.draw_line({-8 + 5.0f * float(k), 9}, {-5 + 5.0f * float(k), 12}, tinted(CHALK), 0.8f);

  // The knob comes after the cloth and covers the pole's end, as three discs from large to small.
  canvas.draw_circle(head, 5.4f, tinted(Color::rgb(0x602c25)));
  canvas.draw_circle(head, 3.7f, tinted(Color::rgb(0xffc657)));
  canvas.draw_circle(head, 1.35f, tinted(CREAM));
  canvas.draw_line({-8, -37}, {-16, -42}, tinted(CREAM), 1.6f);
  canvas.draw_line({-10, -28}, {-19, -29}, tinted(CREAM), 1.6f);
}

// ---- backdrop -------------------------------------------------------------------------------

JourneyBackdrop::JourneyBackdrop() { mouse_filter = ui::MouseFilter::ignore; }

// Fits the scenery to the window's height and centres it on the column, at least 480 wide. A 900 x
// 1200 picture in a 1000 x 800 window becomes 600 wide and, with column_x 260, starts at x 200. A
// window no wider than the strip is filled edge to edge. Unusable sizes give an empty rectangle.
Rect JourneyBackdrop::strip(Vec2 window, Vec2 picture, float column_x) {
  if (!(picture.x > 0 && picture.y > 0) || !(window.y > 0)) return {};
  const float w = std::max(480.0f, window.y * picture.x / picture.y);
  if (window.x > w) return {column_x + 240 - w / 2, 0, w, window.y};
  return {0, 0, window.x, window.y};
}

void JourneyBackdrop::draw(gfx::Canvas& canvas) {
  const float W = size().x, H = size().y;
  if (!(W > 0 && H > 0)) return;
  const gfx::Picture picture = scenery.empty() ? gfx::Picture{} : picture_of(canvas, scenery);
  const Rect r = picture ? strip(size(), picture.size(), column_x) : Rect{};
  // The workbench is needed only where the scenery is absent or narrower than the window, and has
  // to be painted first so the scenery lies over it.
  if (r.empty() || r.w < W) cover(canvas, W, H);
  if (!r.empty()) canvas.draw_picture(picture, r, tinted(gfx::colors::white));
}

void JourneyBackdrop::cover(gfx::Canvas& canvas, float W, float H) {
  const gfx::Picture bench = workbench.empty() ? gfx::Picture{} : picture_of(canvas, workbench);
  if (!bench) return;
  // The larger scale fills both directions and lets the excess be clipped. A 500 x 200 picture in
  // a 1000 x 800 area is scaled by 4 to 2000 x 800 and starts at x -500.
  const float k = std::max(W / float(bench.width), H / float(bench.height));
  const float bw = float(bench.width) * k, bh = float(bench.height) * k;
  canvas.push();
  canvas.clip({0, 0, W, H});
  canvas.draw_picture(bench, {(W - bw) / 2, (H - bh) / 2, bw, bh}, tinted(tint));
  canvas.pop();
}

}  // namespace cranklet
