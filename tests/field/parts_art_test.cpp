// The parts atlas holds each stock region at its stock pixel size, and the
// rails' wood strip where the rail painter reads it, clear of every region
// and its gutter.
#include <gtest/gtest.h>

#include "field/board.hpp"
#include "field/guide_rail_art.hpp"

namespace cranklet::field {
namespace {

TEST(PartsAtlas, StockSizesAndAClearWoodStrip) {
  struct Size {
    std::string_view key;
    float w, h;
  };
  const Size sizes[] = {{"plank", 342, 80},  {"obstacle", 327, 245}, {"finish", 223, 303}, {"domino", 127, 240},
                        {"spring", 206, 278}, {"seesaw", 346, 84},  {"gate", 304, 288},   {"fan", 295, 281},
                        {"boat", 315, 305},   {"axe", 336, 175},    {"weight", 217, 259}};
  EXPECT_EQ(Board::SPRITES.size(), std::size(sizes));
  const gfx::Rect wood = GuideRailArt::WOOD.grown(2);
  for (const Size& s : sizes) {
    const ArtRegion* r = Board::region(s.key);
    ASSERT_TRUE(r) << s.key;
    EXPECT_EQ(r->rect.w, s.w) << s.key;
    EXPECT_EQ(r->rect.h, s.h) << s.key;
    EXPECT_TRUE(r->rect.grown(2).intersection(wood).empty()) << s.key;
  }
}

}  // namespace
}  // namespace cranklet::field
