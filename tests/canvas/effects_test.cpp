// The blueprint sheet: its grid lies on the field's cell boundaries and
// stays fixed to the field as it scrolls; beyond the field a margin shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/effects.hpp"
#include "canvas/sdl_canvas.hpp"

namespace cranklet::gfx {
namespace {

float brightness(Color c) { return c.r + c.g + c.b; }

TEST(BlueprintSheet, GridFollowsTheFieldAndStopsAtItsEdge) {
  auto canvas = HeadlessCanvas::create(96, 96);
  ASSERT_TRUE(canvas);
  BlueprintSheet sheet;
  sheet.window_size = {96, 96};
  sheet.sheet_size = {96, 192};
  // How much a row (or column) stands out from its neighbours two pixels
  // away: the grain changes slowly, a grid line at once.
  auto row_contrast = [](const Image& img, int y) {
    float b = brightness(img.pixel(20, y));
    return b - std::max(brightness(img.pixel(20, y - 2)), brightness(img.pixel(20, y + 2)));
  };
  auto column_contrast = [](const Image& img, int x) {
    float b = brightness(img.pixel(x, 70));
    return b - std::max(brightness(img.pixel(x - 2, 70)), brightness(img.pixel(x + 2, 70)));
  };
  struct Case {
    float scroll;
    bool grid;
    int line_y;  // screen row of the horizontal grid line
  };
  const Case cases[] = {{0, true, 48}, {10, true, 38}, {30, true, 18}, {10, false, 38}};
  for (const auto& c : cases) {
    sheet.scroll_y = c.scroll;
    sheet.show_grid = c.grid;
    canvas->begin_frame(colors::black);
    draw_blueprint_sheet(*canvas, {0, 0, 96, 96}, sheet);
    Image img = canvas->snapshot();
    // The sheet itself is its own dark blue.
    Color plain = img.pixel(20, c.line_y - 8);
    EXPECT_NEAR(plain.b, kBlueprintSheet.b, 0.08f);
    EXPECT_GT(plain.b, plain.r);
    if (c.grid) {
      EXPECT_GT(row_contrast(img, c.line_y), 0.05f) << c.scroll;
      EXPECT_GT(column_contrast(img, 48), 0.05f) << c.scroll;
      EXPECT_LT(row_contrast(img, c.line_y + 5), 0.05f) << c.scroll;
    } else {
      EXPECT_LT(row_contrast(img, c.line_y), 0.05f);
      EXPECT_LT(column_contrast(img, 48), 0.05f);
    }
  }
  // Scrolled past the field's end (192): the rows below it show the margin.
  sheet.scroll_y = 150;
  sheet.show_grid = true;
  canvas->begin_frame(colors::black);
  draw_blueprint_sheet(*canvas, {0, 0, 96, 96}, sheet);
  Image img = canvas->snapshot();
  EXPECT_NEAR(img.pixel(20, 70).b, kBlueprintMargin.b, 0.02f);
  EXPECT_NEAR(img.pixel(20, 20).b, kBlueprintSheet.b, 0.08f);
}

TEST(BlueprintSheet, GrainTiles) {
  Image grain = blueprint_grain(64);
  ASSERT_TRUE(grain.valid());
  // Opposite edges meet without a seam: neighbouring texels across the wrap
  // differ no more than neighbours inside.
  float across = 0, inside = 0;
  for (int y = 0; y < 64; ++y) {
    across += std::fabs(grain.pixel(63, y).a - grain.pixel(0, y).a);
    inside += std::fabs(grain.pixel(31, y).a - grain.pixel(32, y).a);
  }
  EXPECT_LT(across, inside * 3 + 0.5f);
}

}  // namespace
}  // namespace cranklet::gfx
