// Material patterns and coatings on the recording canvas: the numbers that
// decide how a mark is drawn (widths, dot and grain counts, which segments
// glint), and what degenerate input leaves out.
#include <gtest/gtest.h>

#include "field/surface_art.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

TEST(SurfaceArt, PatternStrokeFollowsTheAreaHeightWithinItsLimits) {
  struct Case {
    Rect area;
    bool drawn;
    float width;
  };
  // The expected widths fit height / 13 held between 0.7 and 2.6: a height of 13 gives 1.0, 3
  // would give 0.23 and is raised, 40 would give 3.08 and is cut. The first two areas fall just
  // under the smallest drawn size, 4 wide and 3 high, each on one axis only.
  const Case cases[] = {
      {{0, 0, 3.9f, 20}, false, 0}, {{0, 0, 20, 2.9f}, false, 0}, {{0, 0, 4, 3}, true, 0.7f},
      {{0, 0, 40, 13}, true, 1.0f}, {{0, 0, 60, 40}, true, 2.6f},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    SurfaceArt::draw_pattern(canvas, c.area, "wood");
    // This must stop the test on a mismatch, because the width check below reads the first command
    // of a canvas that could be empty.
    ASSERT_EQ(!canvas.commands().empty(), c.drawn) << c.area.w << " x " << c.area.h;
    if (c.drawn) {
      EXPECT_NEAR(canvas.commands()[0].width, c.width, 1e-5f);
    }
  }
}

TEST(SurfaceArt, EveryMaterialHasMarksAndAnyOtherIdNone) {
  for (std::string_view material : SurfaceOptions::MATERIAL_IDS) {
    RecordingCanvas canvas;
    // The area is well above the smallest drawn size, so an empty canvas here or in the loop below
    // is down to the id alone.
    SurfaceArt::draw_pattern(canvas, {0, 0, 30, 20}, material);
    EXPECT_FALSE(canvas.commands().empty()) << material;
  }
  for (std::string_view other : {"any", "plutonium", ""}) {
    RecordingCanvas canvas;
    SurfaceArt::draw_pattern(canvas, {0, 0, 30, 20}, other);
    EXPECT_TRUE(canvas.commands().empty()) << other;
  }
}

TEST(SurfaceArt, CorkDotCountIsClampedAndTheFirstDotSitsAtASixthOfTheHeight) {
  struct Case {
    float width;
    std::size_t dots;
  };
  // At 60 wide there are 10 dots, one per 6 units. By that measure 20 would give 3 and 300 would
  // give 50, so these two show the limits of 6 and 28.
  for (const Case& c : {Case{20, 6}, Case{300, 28}, Case{60, 10}}) {
    RecordingCanvas canvas;
    SurfaceArt::draw_pattern(canvas, {10, 100, c.width, 26}, "cork");
    const auto dots = canvas.of_kind(DrawKind::circle);
    ASSERT_EQ(dots.size(), c.dots) << c.width;
    EXPECT_NEAR(dots[0].points[0].y, 100 + 0.18f * 26, 1e-4f);
    // Each dot sits in the middle of its share of the width: for 60 wide and 10 dots the first is
    // at 10 + 0.05 * 60 = 13.
    EXPECT_NEAR(dots[0].points[0].x, 10 + 0.5f / float(c.dots) * c.width, 1e-4f);
    // Light and dark dots alternate, starting with the light one.
    EXPECT_TRUE(near(dots[0].colors[0], Color::rgb(0xfff1bc)));
    EXPECT_TRUE(near(dots[1].colors[0], Color::rgb(0x824929)));
    EXPECT_NEAR(dots[2].width, 2.0f * (0.64f + 0.44f), 1e-4f);  // w = 26/13 = 2
  }
}

TEST(SurfaceArt, OilGlintsOnEveryThirdSegment) {
  struct Case {
    std::vector<Vec2> edge;
    std::vector<float> glint_x;  // where each glint starts
  };
  const Case cases[] = {
      {{{0, 0}, {100, 0}}, {14}},
      {{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}, {14, 314}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    SurfaceArt::draw_coating(canvas, c.edge, gfx::colors::white, "oil");
    const auto glints = canvas.of_kind(DrawKind::line);
    ASSERT_EQ(glints.size(), c.glint_x.size());
    for (std::size_t i = 0; i < glints.size(); ++i) {
      EXPECT_NEAR(glints[i].points[0].x, c.glint_x[i], 1e-3f);
      EXPECT_NEAR(glints[i].points[1].x - glints[i].points[0].x, 28, 1e-3f);
    }
  }
}

TEST(SurfaceArt, SandGrainsPerSegmentAreClampedAndStepUpAndDown) {
  struct Case {
    float length;
    std::size_t grains;
  };
  // A length of 75 gives 10 grains, one per 7.5 units. A length of 3 is still given one grain, and
  // 300 stops at 30 instead of 40.
  for (const Case& c : {Case{3, 1}, Case{300, 30}, Case{75, 10}}) {
    RecordingCanvas canvas;
    const std::vector<Vec2> edge{{0, 50}, {c.length, 50}};
    SurfaceArt::draw_coating(canvas, edge, gfx::colors::white, "sand");
    const auto grains = canvas.of_kind(DrawKind::circle);
    ASSERT_EQ(grains.size(), c.grains) << c.length;
    EXPECT_NEAR(grains[0].points[0].y, 49, 1e-4f);  // (0 + 0) mod 3 - 1
    // The shortest edge has a single grain, so the third exists only in the longer cases. Its
    // offset is 2 mod 3 - 1 = 1, below the edge where the first lies above it.
    if (grains.size() > 2) {
      EXPECT_NEAR(grains[2].points[0].y, 51, 1e-4f);
    }
  }
}

TEST(SurfaceArt, CarpetStitchesRestartAtEachCorner) {
  RecordingCanvas canvas;
  // The first side is 10 long, not a multiple of the 7 unit dash and gap, so a pattern carried
  // round the corner would start the second side partway through. Each side must therefore be its
  // own command, starting at its own corner.
  const std::vector<Vec2> edge{{0, 0}, {10, 0}, {10, 17}};
  SurfaceArt::draw_coating(canvas, edge, gfx::colors::white, "carpet");
  const auto dashes = canvas.of_kind(DrawKind::dashed_polyline);
  ASSERT_EQ(dashes.size(), 2u);
  EXPECT_EQ(dashes[1].points[0], (Vec2{10, 0}));
  EXPECT_EQ(dashes[1].dash, 3.5f);
  EXPECT_EQ(dashes[1].gap, 3.5f);
}

TEST(SurfaceArt, DegenerateEdgesDrawNothingOrStayFinite) {
  for (std::string_view coating : {"oil", "sand", "carpet", "glue"}) {
    RecordingCanvas one;
    const std::vector<Vec2> point{{4, 4}};
    SurfaceArt::draw_coating(one, point, gfx::colors::white, coating);
    EXPECT_TRUE(one.commands().empty()) << coating;
    RecordingCanvas repeated;
    // Repeated points at both the start and the end give segments of zero length, where working
    // out a direction by dividing by the length would yield NaN.
    const std::vector<Vec2> edge{{4, 4}, {4, 4}, {30, 4}, {30, 4}};
    SurfaceArt::draw_coating(repeated, edge, gfx::colors::white, coating);
    EXPECT_TRUE(all_finite(repeated)) << coating;
  }
}

TEST(SurfaceArt, CoatingColoursCarryTheTintAndIconsDoNot) {
  RecordingCanvas canvas;
  const std::vector<Vec2> edge{{0, 0}, {40, 0}};
  const Color half{1, 1, 1, 0.5f};
  SurfaceArt::draw_coating(canvas, edge, half, "carpet");
  // The tint halves the alpha here, so a coating that ignored it would differ from the plain ink
  // colour. The icon call below takes no tint and must give the sand colour unchanged.
  EXPECT_TRUE(near(canvas.commands()[0].colors[0], SurfaceArt::INK.tinted(half)));
  RecordingCanvas icon;
  SurfaceArt::draw_modifier_icon(icon, {0, 0, 40, 30}, "sand");
  EXPECT_TRUE(near(icon.commands()[0].colors[0], SurfaceArt::SAND));
  EXPECT_EQ(count(icon, DrawKind::circle), 5u);
}

}  // namespace
}  // namespace cranklet::field
