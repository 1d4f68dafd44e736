/*
 * Turns a material or coating name into a few strokes and dots on a canvas. Pattern marks are
 * placed as fractions of the rectangle and take their thickness from its height, so one set of
 * numbers serves every size. Coatings instead follow the points of an edge with fixed widths,
 * laying a dark or base stroke first and details over it. Nothing is kept between calls and no
 * randomness is used, so the same arguments always issue the same drawing.
 */
#include "field/surface_art.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet::field {

namespace {

// A position as shares of an area's width and height from its origin: {0.5, 0.5} is the centre.
struct Frac {
  float x, y;
};

// A polyline through fractions of the area.
template <std::size_t N>
void marks(Canvas& canvas, const Rect& area, const Frac (&points)[N], Color color, float width) {
  std::array<Vec2, N> p;
  for (std::size_t i = 0; i < N; ++i) p[i] = {area.x + points[i].x * area.w, area.y + points[i].y * area.h};
  canvas.draw_polyline(p, color, width);
}

void mark(Canvas& canvas, const Rect& area, Frac a, Frac b, Color color, float width) {
  canvas.draw_line({area.x + a.x * area.w, area.y + a.y * area.h}, {area.x + b.x * area.w, area.y + b.y * area.h},
                   color, width);
}

}  // namespace

// One thirteenth of the height, held between 0.7 and 2.6: a height of 26 gives 2.0, while one of 6
// stays at 0.7.
float SurfaceArt::stroke_width(float height) { return std::clamp(height / 13.0f, 0.7f, 2.6f); }

// One dot per 6 units of width, never fewer than 6 or more than 28: a width of 60 gives 10 dots,
// 18 still gives 6.
int SurfaceArt::cork_dots(float width) { return std::clamp(int(std::lround(width / 6.0f)), 6, 28); }

void SurfaceArt::draw_pattern(Canvas& canvas, const Rect& area, std::string_view material, Color tint) {
  // The test is negated as a whole so that a NaN width or height, which fails every comparison,
  // also returns here.
  if (!(area.w >= 4 && area.h >= 3)) return;
  const float w = stroke_width(area.h);
  auto c = [tint](std::uint32_t rgb) { return Color::rgb(rgb).tinted(tint); };
  if (material == "wood") {
    marks(canvas, area, {{0.1f, 0.33f}, {0.36f, 0.25f}, {0.58f, 0.39f}, {0.9f, 0.31f}}, c(0x945626), w);
    marks(canvas, area, {{0.16f, 0.72f}, {0.38f, 0.61f}, {0.66f, 0.75f}, {0.87f, 0.64f}}, c(0xe6b176), w);
  } else if (material == "stone") {
    marks(canvas, area, {{0.13f, 0.6f}, {0.34f, 0.31f}, {0.56f, 0.56f}, {0.88f, 0.42f}}, c(0x506484), w);
    marks(canvas, area, {{0.32f, 0.78f}, {0.58f, 0.7f}, {0.75f, 0.76f}}, c(0xbccce5), w);
  } else if (material == "metal") {
    mark(canvas, area, {0.09f, 0.23f}, {0.91f, 0.23f}, c(0xedf8f1), 1.5f * w);
    mark(canvas, area, {0.09f, 0.79f}, {0.91f, 0.79f}, c(0x5e7c86), w);
  } else if (material == "rubber") {
    for (int i = 0; i < 4; ++i) {
      const float x = 0.16f + 0.19f * float(i);
      mark(canvas, area, {x, 0.78f}, {x + 0.09f, 0.22f}, c(0xe6aacd), 1.15f * w);
    }
  } else if (material == "natural_rubber") {
    // The same zigzag twice, the second 0.28 of the height lower; its deepest point then sits at
    // 0.44 + 0.28 = 0.72, still inside the area.
    for (float o : {0.0f, 0.28f}) {
      marks(canvas, area, {{0.08f, 0.38f + o}, {0.29f, 0.17f + o}, {0.48f, 0.44f + o}, {0.69f, 0.2f + o}, {0.9f, 0.37f + o}},
            c(0xffddae), 1.25f * w);
    }
  } else if (material == "cork") {
    const int n = cork_dots(area.w);
    for (int i = 0; i < n; ++i) {
      const float fx = (float(i) + 0.5f) / float(n);
      // 13 and 19 share no factor, so the remainder visits all 19 values before repeating and the
      // dots look scattered yet stay put from frame to frame. Dots 0, 1 and 2 give 0, 13 and 7,
      // which is about 0.18, 0.64 and 0.43 of the height.
      const float fy = 0.18f + 0.64f * float((13 * i) % 19) / 18.0f;
      const float r = w * (0.64f + 0.22f * float(i % 3));
      canvas.draw_circle({area.x + fx * area.w, area.y + fy * area.h}, r, c(i % 3 == 0 ? 0xfff1bc : 0x824929));
    }
  } else if (material == "glass") {
    mark(canvas, area, {0.08f, 0.18f}, {0.92f, 0.18f}, c(0xe2fff7), w);
    mark(canvas, area, {0.08f, 0.83f}, {0.92f, 0.83f}, c(0x328880), w);
    mark(canvas, area, {0.32f, 0.7f}, {0.52f, 0.36f}, c(0xfbfffc), 1.5f * w);
    mark(canvas, area, {0.47f, 0.7f}, {0.61f, 0.46f}, c(0xc6fff1), w);
  } else if (material == "ceramic") {
    for (float x : {0.32f, 0.65f}) {
      mark(canvas, area, {x, 0.1f}, {x, 0.9f}, c(0x9c5e60), w);
      mark(canvas, area, {x + 0.02f, 0.15f}, {x + 0.02f, 0.85f}, c(0xfff1da), 0.5f * w);
    }
    mark(canvas, area, {0.07f, 0.25f}, {0.25f, 0.25f}, c(0xfff1da), w);
  } else if (material == "ice") {
    marks(canvas, area, {{0.11f, 0.83f}, {0.31f, 0.53f}, {0.55f, 0.68f}, {0.83f, 0.18f}}, c(0x4f93b9), w);
    marks(canvas, area, {{0.16f, 0.18f}, {0.43f, 0.44f}, {0.55f, 0.68f}, {0.73f, 0.84f}}, c(0xe9faff), w);
    mark(canvas, area, {0.09f, 0.11f}, {0.37f, 0.11f}, c(0xffffff), 1.25f * w);
  }
}

void SurfaceArt::draw_coating(Canvas& canvas, std::span<const Vec2> edge, Color tint, std::string_view coating) {
  if (edge.size() < 2) return;
  if (coating == "oil") {
    // The wider dark stroke must come first: the 2.0 stroke over it leaves a rim of 0.7 on each
    // side.
    canvas.draw_polyline(edge, OIL_EDGE.tinted(tint), 3.4f);
    canvas.draw_polyline(edge, OIL_COLOR.tinted(tint), 2.0f);
    // Every third segment gets a glint, so an edge of 8 points has them on segments 0, 3 and 6.
    for (std::size_t i = 0; i + 1 < edge.size(); i += 3) {
      const Vec2 a = edge[i], b = edge[i + 1];
      if (a == b) continue;  // a repeated point has no length to glint along
      canvas.draw_line(gfx::lerp(a, b, 0.14f), gfx::lerp(a, b, 0.42f), OIL_LIGHT.tinted(tint), 1.1f);
    }
  } else if (coating == "sand") {
    canvas.draw_polyline(edge, SAND.tinted(tint), 3.9f);
    for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
      const Vec2 a = edge[i], b = edge[i + 1];
      const float d = (b - a).length();
      // About one grain per 7.5 units: a segment of 30 gets 4, at 1/8, 3/8, 5/8 and 7/8 of its
      // length. The lower bound keeps the divisor below from being zero, so a repeated point still
      // gets one grain.
      const int g = std::clamp(int(std::lround(d / 7.5f)), 1, 30);
      for (int k = 0; k < g; ++k) {
        Vec2 p = gfx::lerp(a, b, (float(k) + 0.5f) / float(g));
        // Moves the grain by -1, 0 or 1 to break up the row. The remainder is unsigned, so it is
        // cast to int before the subtraction; otherwise 0 - 1 would wrap to a huge number.
        p.y += float(int((i + std::size_t(k)) % 3) - 1);
        canvas.draw_circle(p, 1.1f, SAND_LIGHT.tinted(tint));
      }
    }
  } else if (coating == "carpet") {
    canvas.draw_polyline(edge, INK.tinted(tint), 6.0f);
    canvas.draw_polyline(edge, CARPET.tinted(tint), 4.4f);
    // The stitching restarts at every corner; the canvas's own dashes would
    // run on across them.
    for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
      if (edge[i] == edge[i + 1]) continue;
      const std::array<Vec2, 2> segment{edge[i], edge[i + 1]};
      canvas.draw_dashed_polyline(segment, CARPET_LIGHT.tinted(tint), 0.8f, 3.5f, 3.5f);
    }
  }
}

// Positions follow the area's size, but stroke widths, grain radii and the carpet's border inset
// are fixed units, so they weigh more in a small area.
void SurfaceArt::draw_modifier_icon(Canvas& canvas, const Rect& area, std::string_view coating) {
  auto at = [&area](float fx, float fy) { return Vec2{area.x + fx * area.w, area.y + fy * area.h}; };
  if (coating == "sand") {
    const std::array<Vec2, 6> mound{at(0.06f, 0.85f), at(0.26f, 0.63f), at(0.48f, 0.23f),
                                    at(0.61f, 0.36f), at(0.76f, 0.66f), at(0.94f, 0.85f)};
    canvas.draw_polygon(mound, SAND);
    canvas.draw_polyline(mound, INK, 2.0f, true);
    for (Vec2 g : {at(0.49f, 0.41f), at(0.4f, 0.61f), at(0.56f, 0.59f), at(0.31f, 0.73f), at(0.67f, 0.74f)}) {
      canvas.draw_circle(g, 2.2f, SAND_LIGHT);
    }
  } else if (coating == "carpet") {
    const Rect tile{area.x + 0.12f * area.w, area.y + 0.23f * area.h, 0.76f * area.w, 0.53f * area.h};
    canvas.draw_rect(tile.grown(1.6f), INK);
    canvas.draw_rect(tile, CARPET);
    canvas.draw_rect_outline(tile.grown(-4), CARPET_LIGHT, 1.2f);
    for (float y : {0.35f, 0.5f, 0.65f}) canvas.draw_line(at(0.26f, y), at(0.74f, y), CARPET_LIGHT, 1.2f);
  }
}

}  // namespace cranklet::field
