/*
 * Checks the geometry that GuideRails derives for three kinds of part: the ramp with an opening,
 * the curved ramp and the spiral. The tests build a PartRecord from a kind and a few settings,
 * turn it into strips (paired inside and outside point lists), and compare points, sizes and
 * counts with fixed numbers. The later tests feed those strips on into outlines, convex quads and
 * collision shapes, so an error in strips() shows up there too. Coordinates are relative to the
 * part's centre, and y grows downwards.
 */
#include "model/guide_rails.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/vec_expect.hpp"

namespace cranklet {
namespace {

using geometry::Vec2;

// A scale above zero attaches a custom definition, while the default of 0.0 leaves the definition
// null, so the part is measured at its built size. The scale is a percentage: 150 makes an offset
// of 42 into 63.
PartRecord rail(std::string_view kind, Json settings = Json::object(), double scale = 0.0) {
  DefinitionRef def;
  if (scale > 0.0) def = std::make_shared<const Json>(Json{{"id", "custom"}, {"scale", scale}});
  return PartRecord(Json{{"type", kind}, {"settings", std::move(settings)}}, def);
}

using test::expect_near;

// Takes the cross product at each corner and requires all turns to have one sign, so either
// winding is accepted. Nearly straight corners are skipped rather than counted as a change of
// direction. An empty or fully collinear polygon never sets a sign and is reported as not convex.
bool convex(const Polygon& p) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const double turn = (b - a).cross(c - b);
    if (std::abs(turn) < 1e-9) continue;
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

TEST(GuideRails, DropRampStripsLeaveTheOpeningWhereThePositionSays) {
  auto centred = GuideRails::strips(rail("gap_ramp", {{"gap_position", "gap_3"}}), {192, 14});
  ASSERT_EQ(centred.size(), 2u);
  // A 192 by 14 part reaches from -96 to 96 and from -7 to 7. The opening is 52 wide, so around
  // the centre it runs from -26 to 26.
  expect_near(centred[0].inside.front(), {-96, -7});
  expect_near(centred[0].inside.back(), {-26, -7});
  expect_near(centred[0].outside.back(), {-26, 7});
  expect_near(centred[1].inside.front(), {26, -7});
  expect_near(centred[1].inside.back(), {96, -7});

  auto far_left = GuideRails::strips(rail("gap_ramp", {{"gap_position", "gap_1"}}), {192, 14});
  // The fraction is measured from the left end, so half is subtracted to get a centred x: 192 *
  // (0.33 - 0.5) = -32.64. The rails then stop at -58.64 and resume at -6.64.
  const double opening = 192 * (0.33 - 0.5);
  EXPECT_NEAR(far_left[0].inside.back().x, opening - 26, 1e-9);
  EXPECT_NEAR(far_left[1].inside.front().x, opening + 26, 1e-9);

  // Resizing changes the rails' lengths, never the opening's width.
  auto longer = GuideRails::strips(rail("gap_ramp", {{"gap_position", "gap_5"}}), {288, 14});
  // At length 288 the opening is centred on 288 * 0.17 = 48.96 and runs from 22.96 to 74.96, still
  // 52 wide.
  EXPECT_NEAR(longer[1].inside.front().x - longer[0].inside.back().x, GuideRails::GAP_WIDTH, 1e-9);
}

TEST(GuideRails, GapFractionsAndUnknownValues) {
  EXPECT_NEAR(GuideRails::gap_fraction("gap_1"), 0.33, 1e-12);
  EXPECT_NEAR(GuideRails::gap_fraction("gap_3"), 0.5, 1e-12);
  EXPECT_NEAR(GuideRails::gap_fraction("gap_5"), 0.67, 1e-12);
  // An unknown position falls back to the middle instead of failing.
  EXPECT_EQ(GuideRails::gap_fraction("gap_9"), 0.5);
  // A rail missing its settings reads their defaults.
  auto bare = GuideRails::strips(PartRecord(Json{{"type", "gap_ramp"}}), {192, 14});
  expect_near(bare[0].inside.back(), {-26, -7});
  // Kinds without guide rails, and a record with no kind at all, give an empty list, so callers
  // need no check beforehand.
  EXPECT_TRUE(GuideRails::strips(rail("ramp"), {168, 14}).empty());
  EXPECT_TRUE(GuideRails::strips(PartRecord(), {10, 10}).empty());
}

TEST(GuideRails, BendProfilesHaveTheirBuiltSizes) {
  const Vec2 quarter = GuideRails::curve_size("quarter_bend");
  EXPECT_NEAR(quarter.x, 89.0, 1e-9);
  EXPECT_NEAR(quarter.y, 87.0, 1e-9);
  auto tight = GuideRails::strips(rail("curved_ramp", {{"bend_profile", "quarter_bend"}}), quarter);
  ASSERT_EQ(tight.size(), 1u);
  EXPECT_EQ(tight[0].inside.size(), 21u);
  auto gentle = GuideRails::strips(rail("curved_ramp"), GuideRails::curve_size("gentle_bend"));
  EXPECT_EQ(gentle[0].inside.size(), 10u);
  EXPECT_EQ(GuideRails::curve_size("no_such_bend"), GuideRails::curve_size("gentle_bend"));

  // The path's bounding box is centred on the origin.
  Vec2 lo{1e9, 1e9}, hi{-1e9, -1e9};
  // Both sides have to be measured, because the box of 89 by 87 encloses the whole thickness of
  // the rail and not one edge of it.
  for (const auto* side : {&tight[0].inside, &tight[0].outside}) {
    for (auto p : *side) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  expect_near(lo, {-44.5, -43.5});
  expect_near(hi, {44.5, 43.5});
}

TEST(GuideRails, LeftBendIsTheMirrorOfTheRightBend) {
  for (std::string_view kind : {"curved_ramp", "spiral_ramp"}) {
    for (std::string_view profile : {"gentle_bend", "quarter_bend"}) {
      const Vec2 size{60, 90};
      auto right = GuideRails::strips(rail(kind, {{"bend_profile", profile}, {"bend_direction", "right_bend"}}), size);
      auto left = GuideRails::strips(rail(kind, {{"bend_profile", profile}, {"bend_direction", "left_bend"}}), size);
      ASSERT_EQ(right.size(), left.size());
      for (std::size_t s = 0; s < right.size(); ++s) {
        ASSERT_EQ(right[s].inside.size(), left[s].inside.size());
        for (std::size_t i = 0; i < right[s].inside.size(); ++i) {
          // Mirroring negates x and keeps y, and the points stay in the same order, so equal
          // indices can be compared directly.
          expect_near(left[s].inside[i], {-right[s].inside[i].x, right[s].inside[i].y});
          expect_near(left[s].outside[i], {-right[s].outside[i].x, right[s].outside[i].y});
        }
      }
    }
  }
}

TEST(GuideRails, SpiralWallsOpeningsAndStop) {
  auto walls = GuideRails::strips(rail("spiral_ramp"), GuideRails::SPIRAL_SIZE);
  ASSERT_EQ(walls.size(), 2u);
  for (const auto& wall : walls) {
    ASSERT_EQ(wall.inside.size(), 51u);
    ASSERT_EQ(wall.outside.size(), 51u);
    for (std::size_t i = 0; i < 51; ++i) {
      // The wall's thickness is measured horizontally, with both faces at the same y, and not at
      // right angles to the curve.
      EXPECT_NEAR(std::abs(wall.outside[i].x - wall.inside[i].x), 7.0, 1e-9);
      EXPECT_EQ(wall.outside[i].y, wall.inside[i].y);
    }
  }
  for (std::size_t i = 0; i < 51; ++i) {
    const double width = walls[1].inside[i].x - walls[0].inside[i].x;
    EXPECT_GT(width, 0.0);
    EXPECT_LE(width, 68.0 + 1e-9);
  }

  auto openings = GuideRails::spiral_openings(rail("spiral_ramp"));
  expect_near(openings[0], {-42, -92});
  expect_near(openings[1], {39, 92});
  auto large = GuideRails::spiral_openings(rail("spiral_ramp", Json::object(), 150));
  // The 150 percent definition scales both axes about the centre: -42 becomes -63 and -92 becomes
  // -138.
  expect_near(large[0], {-63, -138});
  expect_near(large[1], {58.5, 138});
  auto mirrored = GuideRails::spiral_openings(rail("spiral_ramp", {{"bend_direction", "left_bend"}}));
  expect_near(mirrored[0], {42, -92});

  auto bar = GuideRails::spiral_stop(rail("spiral_ramp"), GuideRails::SPIRAL_SIZE);
  ASSERT_EQ(bar.size(), 4u);
  double top = 1e9, bottom = -1e9;
  for (auto p : bar) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    EXPECT_TRUE(std::abs(p.y + 14.3) < 1e-9 || std::abs(p.y + 9.7) < 1e-9) << p.y;
  }
  // The loop accepts either edge for each corner, so these two lines make sure that both edges
  // occur. The bar is 4.6 thick and centred on y = -12, the height of wall point 20.
  EXPECT_NEAR(top, -14.3, 1e-9);
  EXPECT_NEAR(bottom, -9.7, 1e-9);
  // It spans the channel between the walls' running faces at the fifth station.
  EXPECT_NEAR(std::min(bar[0].x, bar[1].x), walls[0].inside[20].x, 1e-9);
  EXPECT_NEAR(std::max(bar[0].x, bar[1].x), walls[1].inside[20].x, 1e-9);
  EXPECT_EQ(walls[0].inside[20].y, -12.0);
}

TEST(GuideRails, OutlinesRegionsAndShapes) {
  for (auto [kind, size] : {std::pair<std::string_view, Vec2>{"gap_ramp", {192, 14}},
                            {"curved_ramp", GuideRails::curve_size("gentle_bend")},
                            {"spiral_ramp", GuideRails::SPIRAL_SIZE}}) {
    auto part = rail(kind);
    auto strips = GuideRails::strips(part, size);
    auto shapes = GuideRails::shapes(part, size);
    ASSERT_EQ(shapes.size(), strips.size());
    for (std::size_t s = 0; s < strips.size(); ++s) {
      const auto outline = GuideRails::outline(strips[s]);
      ASSERT_EQ(outline.size(), strips[s].inside.size() * 2);
      EXPECT_EQ(outline.front(), strips[s].inside.front());
      // The outline runs along the inside and returns along the outside in reverse, so it ends
      // beside its starting point. Joining the two lists without reversing the second would make
      // the outline cross itself.
      EXPECT_EQ(outline.back(), strips[s].outside.front());
      EXPECT_EQ(shapes[s].points, outline);
      EXPECT_EQ(shapes[s].kind, kind == "gap_ramp" ? CollisionShape::Kind::convex_polygon
                                                   : CollisionShape::Kind::closed_chain);
      auto quads = GuideRails::regions(strips[s]);
      // Each pair of neighbouring stations makes one quad, so the 10 stations of a gentle bend
      // give 9. The quads must be convex even where the whole outline isn't.
      EXPECT_EQ(quads.size(), strips[s].inside.size() - 1);
      for (const auto& quad : quads) EXPECT_TRUE(convex(quad)) << kind;
    }
  }
}

TEST(GuideRails, LabelsAndRows) {
  EXPECT_EQ(GuideRails::label("gap_ramp", "ru", "x"), "Жёлоб с проёмом");
  EXPECT_EQ(GuideRails::label("curved_ramp", "en_GB", "x"), "Curved ramp");
  EXPECT_EQ(GuideRails::label("gap_1", "tr", "x"), "1 · En sol");
  // A language without a column of its own gets the English label, and a key that isn't in the
  // table returns the caller's fallback.
  EXPECT_EQ(GuideRails::label("quarter_bend", "de", "x"), "Tight 90°");
  EXPECT_EQ(GuideRails::label("ramp", "en", "Длинный желоб"), "Длинный желоб");
  EXPECT_TRUE(GuideRails::contains("spiral_ramp"));
  EXPECT_FALSE(GuideRails::contains("ramp"));
  EXPECT_EQ(GuideRails::gap_spec().setting("gap_position")->value, "gap_3");
  EXPECT_EQ(GuideRails::curve_spec().settings.size(), 2u);
  EXPECT_EQ(GuideRails::spiral_spec().points, 7);
}

}  // namespace
}  // namespace cranklet
