// The board's frame in pixels: the wall's repeated rows join without a step,
// and the blueprint grid stays on the field's cells in a taller window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/effects.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/board.hpp"

namespace cranklet::field {
namespace {

// The mean colour step between a row and the next one.
float row_step(const gfx::Image& image, int y) {
  float sum = 0;
  for (int x = 0; x < image.width; ++x) {
    const auto a = image.pixel(x, y).to_bytes();
    const auto b = image.pixel(x, y + 1).to_bytes();
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
  }
  return sum / (image.width * 3.f);
}

TEST(BoardWallPixels, TheRepeatedRowsJoinWithoutAStep) {
  for (int cells : {17, 24}) {
    const int height = cells * 48;
    auto canvas = gfx::HeadlessCanvas::create(480, height);
    ASSERT_TRUE(canvas);
    LevelDocument level;
    level.data["height"] = cells;
    Board board;
    board.set_level(level);
    canvas->begin_frame(gfx::colors::black);
    board.draw(*canvas);
    canvas->end_frame();
    const gfx::Image image = canvas->snapshot();
    std::vector<float> steps;
    for (int y = 120; y < height - 200; ++y) steps.push_back(row_step(image, y));
    std::vector<float> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const float typical = sorted[sorted.size() * 9 / 10];  // peg holes make steps of their own
    const float split = Board::WALL_SPLIT * 768;
    for (float join : {split, split + height - 768.f}) {
      const int y = int(std::floor(join));
      const float worst = std::max({row_step(image, y - 1), row_step(image, y), row_step(image, y + 1)});
      EXPECT_LE(worst, typical * 1.5f + 1) << cells << " cells, join at " << join;
    }
  }
}

TEST(BoardWallPixels, BlueprintGridStaysOnCellsInATallWindowWhenScrolled) {
  // A 480 x 1000 window over a 32-cell field scrolled by 100: the grid's
  // lines lie where field y is a multiple of 48.
  auto canvas = gfx::HeadlessCanvas::create(480, 1000);
  ASSERT_TRUE(canvas);
  gfx::BlueprintSheet sheet;
  sheet.window_size = {480, 1000};
  sheet.sheet_size = {480, 32 * 48};
  sheet.scroll_y = 100;
  canvas->begin_frame(gfx::colors::black);
  gfx::draw_blueprint_sheet(*canvas, {0, 0, 480, 1000}, sheet);
  canvas->end_frame();
  const gfx::Image image = canvas->snapshot();
  auto brightness = [&](int y) {
    float sum = 0;
    for (int x = 10; x < 470; x += 3) {
      if (x % 48 < 3 || x % 48 > 45) continue;  // off the vertical lines
      const auto p = image.pixel(x, y).to_bytes();
      sum += p[0] + p[1] + p[2];
    }
    return sum;
  };
  for (int k = 3; k < 22; ++k) {
    const int line = k * 48 - 100;  // screen y of field y 48k
    const float on = brightness(line);
    const float between = brightness(line + 24);
    EXPECT_GT(on, between) << "field y " << k * 48;
  }
}

}  // namespace
}  // namespace cranklet::field
