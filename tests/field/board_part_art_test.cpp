// Cargo, candles and effects: the timing windows and curves the Parts fix,
// the lookups that must fall back instead of reading past a table, and a
// pixel check that the marble's light comes from the upper left.
#include <gtest/gtest.h>

#include "canvas/sdl_canvas.hpp"
#include "field/board_part_art.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

// Travel is signed: positive is the dip, negative the overshoot past rest. The spring is at rest
// at age 0, dips to 4.2 at 0.065 s, swings to -1.6 at 0.145 s and stays at 0 from 0.25 s on, so an
// age of 3 must not run past the end of the curve.
TEST(BoardPartArt, SpringRecoilDipsOvershootsAndSettles) {
  struct Case {
    float age, travel;
  };
  for (const Case& c : {Case{0, 0}, Case{0.065f, 4.2f}, Case{0.145f, -1.6f}, Case{0.25f, 0}, Case{3, 0}}) {
    EXPECT_NEAR(BoardPartArt::spring_motion(c.age), c.travel, 1e-4f) << c.age;
  }
  // Between the fixed points only the sign is checked, so the easing may change as long as the dip
  // comes first and the overshoot second.
  EXPECT_GT(BoardPartArt::spring_motion(0.03f), 0);
  EXPECT_LT(BoardPartArt::spring_motion(0.2f), 0);
}

TEST(BoardPartArt, EffectWindows) {
  struct Case {
    const char* effect;
    float age;
    bool drawn;
  };
  // Both windows are half open: age 0 already draws, while exactly 0.24 (spark) or 0.5 (embers)
  // draws nothing. The spark must also stay dark at a negative age.
  const Case cases[] = {
      {"spark", -0.01f, false}, {"spark", 0, true},    {"spark", 0.2399f, true}, {"spark", 0.24f, false},
      {"embers", 0, true},      {"embers", 0.49f, true}, {"embers", 0.5f, false},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    if (std::string_view(c.effect) == "spark") {
      BoardPartArt::candle_spark(canvas, c.age);
    } else {
      BoardPartArt::embers(canvas, {0, 0}, c.age);
    }
    EXPECT_EQ(!canvas.commands().empty(), c.drawn) << c.effect << " at " << c.age;
  }
  // A spent burst and spent streaks still send their strokes, fully transparent.
  RecordingCanvas burst;
  BoardPartArt::spring_burst(burst, {0, 0}, BoardPartArt::SPRING_EFFECT_TIME, Color{0.2f, 0.4f, 0.6f, 1});
  // The count has to be an ASSERT: with no commands the alpha loop below would pass without having
  // checked anything.
  ASSERT_EQ(count(burst, DrawKind::line), 10u);
  for (const auto& c : burst.commands()) EXPECT_NEAR(c.colors[0].a, 0, 1e-6f);
  RecordingCanvas streaks;
  BoardPartArt::inlet_launch(streaks, 0.3f);
  ASSERT_EQ(count(streaks, DrawKind::line), 4u);
  for (const auto& c : streaks.commands()) EXPECT_NEAR(c.colors[0].a, 0, 1e-6f);
}

TEST(BoardPartArt, BurstKeepsItsColoursUnderATint) {
  RecordingCanvas canvas;
  BoardPartArt::spring_burst(canvas, {0, 0}, 0, Color{0.2f, 0.4f, 0.6f, 0.5f});
  const auto lines = canvas.of_kind(DrawKind::line);
  // Of the tint only the alpha of 0.5 may reach the strokes. Its red, green and blue differ from
  // one another, so multiplying them in would shift cream and burst colour and fail here.
  EXPECT_TRUE(near(lines[1].colors[0], BoardPartArt::CREAM.with_alpha(0.5f)));
  EXPECT_TRUE(near(lines[3].colors[0], BoardPartArt::BURST.with_alpha(0.5f)));
  // Odd rays reach 3.5 further.
  const float even = (lines[1].points[1] - lines[1].points[0]).length();
  // Index 1 belongs to an even ray and index 3 to an odd one, so the order in which the strokes
  // are sent is part of what this test fixes.
  const float odd = (lines[3].points[1] - lines[3].points[0]).length();
  EXPECT_NEAR(odd - even, 3.5f, 1e-3f);
}

TEST(BoardPartArt, CargoPatternsOnlyForMaterialsWithoutACargoColour) {
  struct Case {
    const char* material;
    bool patterned;
    Color fill;
  };
  // Cork and ice take their fill from the materials table, so both names must stay in it for these
  // rows to be built.
  const Case cases[] = {
      {"wood", false, Color::rgb(0xf4a632)},
      {"metal", false, Color::rgb(0xb5d2d5)},
      {"cork", true, Color::hex(SurfaceOptions::find_material("cork")->color)},
      {"ice", true, Color::hex(SurfaceOptions::find_material("ice")->color)},
      // Outside both tables: the wood cargo colour, no pattern.
      {"any", false, Color::rgb(0xf4a632)},
      {"handmade", false, Color::rgb(0xf4a632)},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    BoardPartArt::moving_shape(canvas, "star", c.material);
    // The star: 8 tips of two discs, the body's two discs and a glint.
    const std::size_t glyph = 8 * 2 + 3;
    // A plain star is 8 * 2 + 3 = 19 commands, so anything above 19 is the material's pattern.
    // Adding a disc to the star means changing this sum too.
    EXPECT_EQ(canvas.commands().size() > glyph, c.patterned) << c.material;
    EXPECT_TRUE(near(canvas.commands()[1].colors[0], c.fill)) << c.material;
  }
}

TEST(BoardPartArt, CubeAccentsStayUntintedWhileTheFaceIsTinted) {
  RecordingCanvas canvas;
  const Color tint{0.5f, 0.5f, 1, 1};
  BoardPartArt::moving_shape(canvas, "cube", "stone", 2, tint);
  const Color fill = Color::rgb(0x8d9ba5);
  // The tint multiplies the face only. The outline stays pure ink, and the accents are darkened
  // from the untinted stone colour.
  EXPECT_TRUE(near(canvas.of_kind(DrawKind::rect)[0].colors[0], fill.tinted(tint)));
  EXPECT_TRUE(near(canvas.of_kind(DrawKind::rect_outline)[0].colors[0], BoardPartArt::INK));
  const auto lines = canvas.of_kind(DrawKind::line);
  // Ivory top, two accents, the stone's crack.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(near(lines[1].colors[0], fill.darkened(0.25f)));
  EXPECT_EQ(lines[1].points[0], (Vec2{12, -10}));
  EXPECT_FALSE(lines[1].antialiased);
  EXPECT_NEAR(lines[3].width, 3, 1e-5f);
}

TEST(BoardPartArt, ObstaclesStretchTheirSpriteAndUnknownModelsDrawNothing) {
  RecordingCanvas canvas;
  BoardPartArt::obstacle(canvas, "crate_long", {204, 68});
  BoardPartArt::obstacle(canvas, "wrench", {90, 28});
  BoardPartArt::obstacle(canvas, "crate", {120, 68});
  BoardPartArt::obstacle(canvas, "partition", {336, 16});
  const auto sprites = canvas.of_kind(DrawKind::picture_region);
  // Four models are asked for but only two come from the sprite sheet: "crate" and "partition"
  // must add no picture region.
  ASSERT_EQ(sprites.size(), 2u);
  // The long crate's picture stands 22 units higher than its 204 x 68 box: it starts at y -56 and
  // is 90 tall, so its bottom stays on the box's bottom at 34. The wrench below fills its box
  // exactly.
  EXPECT_EQ(sprites[0].rect, (Rect{-102, -34 - 22, 204, 68 + 22}));
  EXPECT_EQ(sprites[1].rect, (Rect{-45, -14, 90, 28}));
  EXPECT_EQ(sprites[1].source, find_region(BoardPartArt::OBSTACLE_SPRITES, "wrench")->rect);
}

TEST(BoardPartArt, CandleFlameAndItsLayers) {
  const auto rest = BoardPartArt::candle_flame(0);
  EXPECT_EQ(rest[0], (Vec2{0, -25}));
  RecordingCanvas lit, out, electric;
  BoardPartArt::candle(lit, 0);
  BoardPartArt::candle(out, 0, gfx::colors::white, false, false);
  BoardPartArt::candle(electric, 0, gfx::colors::white, true, false);
  // The flame is the only polygon work: two layers when lit, none when out. The last two arguments
  // choose the electric body and whether it burns.
  EXPECT_EQ(count(lit, DrawKind::polygon), 2u);
  EXPECT_EQ(count(out, DrawKind::polygon), 0u);
  EXPECT_EQ(lit.of_kind(DrawKind::rect)[0].rect.w, 18);
  EXPECT_EQ(electric.of_kind(DrawKind::rect)[0].rect.w, 28);
  EXPECT_EQ(electric.of_kind(DrawKind::circle)[0].points[0], (Vec2{-12, 4}));
}

TEST(BoardPartArt, FormAnyIsThePlainDisc) {
  RecordingCanvas canvas;
  BoardPartArt::form(canvas, "any", {8, -22}, 0.26f, Color::rgb(0x4b9e91));
  const auto discs = canvas.of_kind(DrawKind::circle);
  ASSERT_EQ(discs.size(), 3u);
  // The scale applies to the disc itself: 10.5 * 0.26 = 2.73.
  EXPECT_NEAR(discs[0].width, 10.5f * 0.26f, 1e-5f);
  EXPECT_FALSE(discs[0].antialiased);
}

TEST(BoardPartArt, MarbleIsLighterUpperLeft) {
  auto canvas = gfx::HeadlessCanvas::create(64, 64);
  ASSERT_TRUE(canvas);
  canvas->begin_frame(gfx::colors::black);
  canvas->translate({32, 32});
  BoardPartArt::marble(*canvas, 28, Color::rgb(0x7d9e6a));
  // The two samples lie on one diagonal at equal distance from the centre at (32, 32), so shading
  // alone can tell them apart.
  const Color upper_left = canvas->pixel(32 - 9, 32 - 9), lower_right = canvas->pixel(32 + 9, 32 + 9);
  EXPECT_GT(upper_left.luminance(), lower_right.luminance() + 0.15f);
  EXPECT_GT(canvas->pixel(32, 32).a, 0.99f);
}

}  // namespace
}  // namespace cranklet::field
