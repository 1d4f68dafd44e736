/*
 * Computes a tileable noise image and layers it with flat fills, grid lines and a shaded rim to
 * draw two kinds of blueprint background. Both draw functions fetch the same grain picture by name
 * through the canvas and lay it as repeated tiles under their lines. They clip to their target
 * first, because tiles start before the area and run past it, and they restore the canvas state at
 * the end.
 */
#include "canvas/effects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cranklet::gfx {

namespace {

constexpr int kGrainSize = 128;
constexpr float kGrainUnits = 192;  // field units covered by one grain tile

// A fixed hash of lattice coordinates, wrapped so the noise tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
  // The second % brings negative coordinates into 0..period-1: with period 8, -1 stays -1 and then
  // becomes 7. Coordinate 8 gives 0, which is what joins opposite edges of the tile.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xffffff) / float(0xffffff);
}

float smooth_noise(float x, float y, int period, std::uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Picture grain_picture(Canvas& canvas) {
  return canvas.generated_picture("blueprint-grain", [] { return blueprint_grain(kGrainSize); });
}

// Covers rect (in the canvas's current frame) with the grain, tiled from the
// origin of `anchor` so the grain moves with what it belongs to.
void tile_grain(Canvas& canvas, const Rect& rect, Vec2 anchor, float tile, Color tint) {
  Picture grain = grain_picture(canvas);
  if (!grain || !(tile > 0)) return;
  // Steps back to the tile boundary at or before the rect's edge: with anchor 0, tile 192 and
  // rect.x 500, x0 is 384.
  float x0 = anchor.x + std::floor((rect.x - anchor.x) / tile) * tile;
  float y0 = anchor.y + std::floor((rect.y - anchor.y) / tile) * tile;
  // Counts tiles over both loops, so a tiny tile in a huge rect stops at 4096 draws.
  int guard = 0;
  for (float y = y0; y < rect.bottom() && guard < 4096; y += tile) {
    for (float x = x0; x < rect.right() && guard < 4096; x += tile, ++guard) {
      canvas.draw_picture(grain, {x, y, tile, tile}, tint);
    }
  }
}

void darkened_rim(Canvas& canvas, const Rect& r, float depth, Color shade) {
  Color clear = shade.with_alpha(0);
  Vec2 o[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  Vec2 i[4] = {{r.x + depth, r.y + depth}, {r.right() - depth, r.y + depth}, {r.right() - depth, r.bottom() - depth},
               {r.x + depth, r.bottom() - depth}};
  // Four trapezoids, one per side, run from the outer corners to the inset ones. Neighbours share
  // a slanted edge with the same colours at its ends, so the corners meet without a step.
  for (int k = 0; k < 4; ++k) {
    int n = (k + 1) % 4;
    Vec2 pts[4] = {o[k], o[n], i[n], i[k]};
    Color cols[4] = {shade, shade, clear, clear};
    canvas.draw_colored_polygon(pts, cols, false);
  }
}

}  // namespace

Image blueprint_grain(int size) {
  size = std::clamp(size, 8, 1024);
  Image img = Image::filled(size, size, colors::transparent);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // u and v stay below 1, and the periods 8 and 32 match the factors below, so the last column
      // blends towards the first.
      float u = float(x) / float(size), v = float(y) / float(size);
      // Two octaves of cloudiness and a pinch of fibre speckle.
      float n = 0.65f * smooth_noise(u * 8, v * 8, 8, 1) + 0.35f * smooth_noise(u * 32, v * 32, 32, 2);
      float speck = lattice(x, y, size, 3);
      // n lies in 0..1, so light is signed: above zero paints white, below it near-black. A speck
      // adds 0.6, which outweighs the lowest -0.5 and so ends up light. An n of 0.7 without a
      // speck gives alpha 0.2 * 0.12 = 0.024.
      float light = n - 0.5f;
      if (speck > 0.985f) light += 0.6f;
      float alpha = std::clamp(std::fabs(light) * 0.12f, 0.0f, 1.0f);
      img.set_pixel(x, y, light >= 0 ? Color{1, 1, 1, alpha} : Color{0, 0, 0.05f, alpha});
    }
  }
  return img;
}

void draw_blueprint_sheet(Canvas& canvas, const Rect& dest, const BlueprintSheet& sheet) {
  if (dest.empty() || !(sheet.window_size.x > 0) || !(sheet.window_size.y > 0)) return;
  canvas.push();
  canvas.clip(dest);
  canvas.draw_rect(dest, kBlueprintMargin);
  // Field units from here on: the window's top-left at dest's.
  float kx = dest.w / sheet.window_size.x, ky = dest.h / sheet.window_size.y;
  canvas.translate(dest.position());
  canvas.scale(Vec2{kx, ky});
  // The last transform added acts on points first: with dest half the window's size and scroll_y
  // 100, field y 196 becomes 96, then 48 below dest's top.
  canvas.translate({0, -sheet.scroll_y});
  Rect visible{0, sheet.scroll_y, sheet.window_size.x, sheet.window_size.y};
  Rect paper = Rect{0, 0, sheet.sheet_size.x, sheet.sheet_size.y}.intersection(visible);
  if (!paper.empty()) {
    canvas.draw_rect(paper, kBlueprintSheet);
    canvas.push();
    canvas.clip(paper);
    tile_grain(canvas, paper, {0, 0}, kGrainUnits, colors::white);
    canvas.pop();
    if (sheet.show_grid && sheet.cell > 0) {
      float width = 1.0f / std::max(canvas.transform().scale_factor(), 1e-3f);  // a hairline on screen
      int first_col = std::max(1, int(std::ceil(paper.x / sheet.cell)));
      for (int k = first_col; float(k) * sheet.cell < paper.right() && k < 10000; ++k) {
        float x = float(k) * sheet.cell;
        if (x >= sheet.sheet_size.x) break;
        canvas.draw_line({x, paper.y}, {x, paper.bottom()}, kBlueprintGrid, width, false);
      }
      // Skips lines above the view and the sheet's own edge at 0: paper.y 100 with cell 48 gives
      // row 3, at y 144.
      int first_row = std::max(1, int(std::ceil(paper.y / sheet.cell)));
      for (int k = first_row; float(k) * sheet.cell < paper.bottom() && k < 10000; ++k) {
        float y = float(k) * sheet.cell;
        if (y >= sheet.sheet_size.y) break;
        canvas.draw_line({paper.x, y}, {paper.right(), y}, kBlueprintGrid, width, false);
      }
    }
  }
  canvas.pop();
}

void draw_blueprint_backdrop(Canvas& canvas, const Rect& area) {
  if (area.empty()) return;
  canvas.push();
  canvas.clip(area);
  canvas.draw_rect(area, kBlueprintSheet);
  tile_grain(canvas, area, area.position(), kGrainUnits, colors::white);
  const float cell = 24;
  float hair = 1.0f / std::max(canvas.transform().scale_factor(), 1e-3f);
  int cols = int(area.w / cell), rows = int(area.h / cell);
  for (int k = 1; k <= cols && k < 4000; ++k) {
    float x = area.x + float(k) * cell;
    bool major = k % 4 == 0;
    canvas.draw_line({x, area.y}, {x, area.bottom()}, kBlueprintGrid.faded(major ? 1.6f : 0.8f), major ? 1.5f * hair : hair,
                     false);
  }
  for (int k = 1; k <= rows && k < 4000; ++k) {
    float y = area.y + float(k) * cell;
    bool major = k % 4 == 0;
    canvas.draw_line({area.x, y}, {area.right(), y}, kBlueprintGrid.faded(major ? 1.6f : 0.8f), major ? 1.5f * hair : hair,
                     false);
  }
  // Comes last so that it darkens the grid and grain too. At 12% of the shorter side, opposite
  // strips cannot meet.
  darkened_rim(canvas, area, std::min(area.w, area.h) * 0.12f, Color{0.02f, 0.05f, 0.1f, 0.45f});
  canvas.pop();
}

}  // namespace cranklet::gfx
