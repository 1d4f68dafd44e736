#include "model/overlap.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/catalog.hpp"
#include "model/level_data.hpp"

namespace cranklet {
namespace {

using geometry::Vec2;

// A part of the kind with its centre at `at` in field units.
PartRecord at(std::string_view kind, Vec2 units, double angle = 0.0, DefinitionRef def = nullptr) {
  return Catalog::entry("p", kind, units / Catalog::CELL, angle, std::move(def));
}

DefinitionRef with_sprite(std::string_view base, Vec2 size, Json points) {
  return std::make_shared<const Json>(
      Json{{"id", "custom"},
           {"base", base},
           {"scale", 100},
           {"asset",
            {{"png", "x"},
             {"size", {size.x, size.y}},
             {"collision", {{"mode", "polygon"}, {"points", std::move(points)}}},
             {"anchors", Json::object()},
             {"resize", {{"mode", "fixed"}, {"step", 20}, {"min", -1}, {"max", 3}, {"cap_a", 20}, {"cap_b", 20}}}}}});
}

const Json BOX_POINTS = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(PartOverlap, TouchingAndTheTolerance) {
  struct Case {
    double push;
    bool overlap;
  } cases[] = {{0.0, false}, {1.5, false}, {1.6, true}, {-3.0, false}};
  for (const auto& c : cases) {
    // Two level ramps end to end, pushed into each other.
    const auto left = at("ramp", {200, 300});
    const auto right = at("ramp", {200 + 168 - c.push, 300});
    EXPECT_EQ(PartOverlap::intersects(left, right), c.overlap) << c.push;
    EXPECT_EQ(PartOverlap::intersects(right, left), c.overlap) << c.push;
    EXPECT_EQ(LevelData::intersects(left, right), c.overlap) << "the level's name for the same test";
    // The same through the polygon test.
    EXPECT_EQ(PartOverlap::_polygon_overlap(PartOverlap::_world_polygon(left), PartOverlap::_world_polygon(right)),
              c.overlap);
  }
  // Corners overlapping by 1 unit in x and 10 in y: one axis within the
  // tolerance is enough.
  const auto a = at("cube", {100, 100});
  const auto b = at("cube", {100 + 19, 100 + 10});
  EXPECT_FALSE(PartOverlap::intersects(a, b));
  EXPECT_TRUE(PartOverlap::intersects(a, at("cube", {100 + 17, 100 + 10})));
}

TEST(PartOverlap, BoxLimitsAnswerLikeIntersectsAtAnyPosition) {
  for (double angle_a : {0.0, 17.0, 90.0, -135.0}) {
    for (double angle_b : {0.0, 45.0, 200.0}) {
      const auto first = at("ramp", {240, 300}, angle_a);
      auto second = at("short_ramp", {0, 0}, angle_b);
      const BoxLimits limits = PartOverlap::_box_limits(first, second);
      for (int i = -20; i <= 20; ++i) {
        for (int j = -12; j <= 12; ++j) {
          const Vec2 offset{i * 7.3, j * 4.1};
          second.data["x"] = (240 + offset.x) / Catalog::CELL;
          second.data["y"] = (300 + offset.y) / Catalog::CELL;
          ASSERT_EQ(PartOverlap::_overlaps_box(Catalog::position(second) - Catalog::position(first), limits),
                    PartOverlap::intersects(first, second))
              << angle_a << " " << angle_b << " " << offset.x << "," << offset.y;
          // The limits do not depend on where the parts stand.
          ASSERT_EQ(PartOverlap::_box_limits(first, second)[3].limit, limits[3].limit);
        }
      }
    }
  }
}

TEST(PartOverlap, CompoundPartsLeaveTheirOpenSpacesFree) {
  struct Case {
    const char* what;
    PartRecord compound;
    PartRecord other;
    bool overlap;
  } cases[] = {
      // Under a pan balance's beam, between its pans.
      {"ball under the beam", at("balance_scale", {240, 384}), at("ball", {240, 400}), false},
      {"ball on the beam", at("balance_scale", {240, 384}), at("ball", {240, 380}), true},
      {"ball in a pan", at("balance_scale", {240, 384}), at("ball", {240 + 66, 384 + 42 - 2}), true},
      {"ball above the tilted arm", at("balance_scale", {240, 384}, 30), at("ball", {240 - 40, 384 - 50}), false},
      {"ball across the tilted arm", at("balance_scale", {240, 384}, 30), at("ball", {240 - 40, 384 - 23}), true},
      // Over a boat's tray but clear of its hull (the hull sits left by default).
      {"ramp over the tray", at("boat", {240, 384}), at("short_ramp", {240 + 50, 384}), false},
      {"ramp over the hull", at("boat", {240, 384}), at("short_ramp", {240 - 52, 384}), true},
      // In the opening of a drop ramp.
      {"ball in the opening", at("gap_ramp", {240, 384}), at("ball", {240, 384}), false},
      {"ball on a rail", at("gap_ramp", {240, 384}), at("ball", {240 + 50, 384}), true},
      // Down the spiral's channel, and against its wall.
      {"ball in the channel", at("spiral_ramp", {240, 384}), at("ball", {240 - 42, 384 - 80}), false},
      {"ball in the wall", at("spiral_ramp", {240, 384}), at("ball", {240 - 42 - 24, 384 - 80}), true},
      // Between the dispenser's chute walls.
      {"ball in the chute", at("cargo_dispenser", {240, 384}), at("cube", {240, 384 + 20}, 0), false},
      {"cube on the flange", at("cargo_dispenser", {240, 384}), at("cube", {240 + 28, 384}), true},
      // In the cradle's hollow, and beside a hammer's handle.
      {"ball in the cradle", at("ball_cradle", {240, 384}), at("ball", {240, 384 - 10}), false},
      {"domino through the floor", at("ball_cradle", {240, 384}), at("domino", {240, 384 + 4}), true},
      {"ball under the handle", at("obstacle", {240, 384}), at("ball", {240 - 20, 384 + 20}), false},
  };
  cases[std::size(cases) - 1].compound.data["settings"]["model"] = "hammer";
  for (const auto& c : cases) {
    EXPECT_EQ(PartOverlap::intersects(c.compound, c.other), c.overlap) << c.what;
    EXPECT_EQ(PartOverlap::intersects(c.other, c.compound), c.overlap) << c.what;
  }
}

TEST(PartOverlap, CompoundAnswerIsEveryRegionAgainstEveryRegion) {
  // The early outs on bounds never change what the region-by-region test says.
  const char* kinds[] = {"spiral_ramp", "curved_ramp", "gap_ramp", "boat", "obstacle", "balance_scale",
                         "ball_cradle", "cargo_dispenser", "ramp", "bowling_ball"};
  int overlapping = 0, apart = 0;
  for (const char* a_kind : kinds) {
    for (const char* b_kind : kinds) {
      const auto first = at(a_kind, {240, 384}, 25);
      for (int i = -4; i <= 4; ++i) {
        for (int j = -3; j <= 3; ++j) {
          const auto second = at(b_kind, {240 + i * 23.0, 384 + j * 19.0}, i * 40.0);
          if (!PartOverlap::_has_compound_geometry(a_kind) && !PartOverlap::_has_compound_geometry(b_kind)) continue;
          bool brute = false;
          const auto regions_a = PartOverlap::_world_regions(first);
          const auto regions_b = PartOverlap::_world_regions(second);
          for (const auto& ra : regions_a) {
            for (const auto& rb : regions_b) brute = brute || PartOverlap::_polygon_overlap(ra, rb);
          }
          ASSERT_EQ(PartOverlap::intersects(first, second), brute) << a_kind << " " << b_kind << " " << i << "," << j;
          (brute ? overlapping : apart)++;
        }
      }
    }
  }
  EXPECT_GT(overlapping, 100);
  EXPECT_GT(apart, 100);
}

TEST(PartOverlap, ChoiceOfShapePerPair) {
  // Two bowling balls without sprites are compared as boxes: their corners
  // overlap though the balls do not.
  const auto ball = at("bowling_ball", {200, 200});
  EXPECT_TRUE(PartOverlap::intersects(ball, at("bowling_ball", {227, 227})));
  // Against a part with a custom sprite, the ball is a 20-sided polygon.
  const auto custom = at("weight", {227, 227}, 0, with_sprite("weight", {30, 30}, BOX_POINTS));
  EXPECT_FALSE(PartOverlap::intersects(ball, custom));
  EXPECT_TRUE(PartOverlap::intersects(ball, at("weight", {220, 220}, 0, with_sprite("weight", {30, 30}, BOX_POINTS))));
  const auto ring = PartOverlap::_world_polygon(ball);
  ASSERT_EQ(ring.size(), 20u);
  EXPECT_NEAR(ring[0].x, 215, 1e-9);
  EXPECT_NEAR(ring[0].y, 200, 1e-9);

  // An obstacle with a custom sprite is compared through its own outline,
  // though obstacles are compound: a triangle leaves its box's far corner free.
  const auto triangle = at("obstacle", {300, 300}, 0, with_sprite("obstacle", {60, 60}, {{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(PartOverlap::_world_regions(triangle).size(), 1u);
  EXPECT_FALSE(PartOverlap::intersects(triangle, at("cube", {320, 320})));
  EXPECT_TRUE(PartOverlap::intersects(triangle, at("cube", {285, 285})));

  EXPECT_TRUE(PartOverlap::_has_compound_geometry("boat"));
  EXPECT_TRUE(PartOverlap::_has_compound_geometry("spiral_ramp"));
  EXPECT_FALSE(PartOverlap::_has_compound_geometry("ramp"));
  EXPECT_FALSE(PartOverlap::_has_compound_geometry("bowling_ball"));
  EXPECT_FALSE(PartOverlap::_has_compound_geometry("no_such_kind"));
}

TEST(PartOverlap, DegenerateEdgesAndPolygons) {
  // A repeated point makes a zero-length edge, whose normal has no direction.
  const Polygon square{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}};
  const Polygon near{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  const Polygon far{{11.4, 0}, {20, 0}, {20, 10}, {11.4, 10}};
  EXPECT_TRUE(PartOverlap::_polygon_overlap(square, near));
  EXPECT_TRUE(PartOverlap::_polygon_overlap(near, square));
  EXPECT_FALSE(PartOverlap::_polygon_overlap(square, far));
  EXPECT_FALSE(PartOverlap::_polygon_overlap(far, square));
  // A polygon squeezed to one point has no edges at all.
  const Polygon dot{{5, 5}, {5, 5}, {5, 5}};
  EXPECT_TRUE(PartOverlap::_polygon_overlap(dot, near) == PartOverlap::_polygon_overlap(near, dot));
  EXPECT_FALSE(PartOverlap::_polygon_overlap({}, near));

  const auto p = PartOverlap::_projection(near, {1, 0});
  EXPECT_EQ(p.min, 5);
  EXPECT_EQ(p.max, 15);
}

TEST(PartOverlap, WorldRegionsAnswerForEveryKind) {
  for (const auto& row : Catalog::parts()) {
    const auto part = at(row.kind, {240, 384}, 20);
    const auto regions = PartOverlap::_world_regions(part);
    ASSERT_FALSE(regions.empty()) << row.kind;
    // Every region lies around the part, and the part overlaps itself when solid.
    for (const auto& region : regions) {
      for (auto v : region) EXPECT_LT((v - Vec2{240, 384}).length(), 200) << row.kind;
    }
    if (Catalog::solid(row.kind)) {
      EXPECT_TRUE(PartOverlap::intersects(part, part)) << row.kind;
    }
  }
  // The boat's regions stand at the hull, not at the tray's centre.
  const auto boat = at("boat", {240, 384});
  const auto hull = PartOverlap::_world_regions(boat);
  ASSERT_EQ(hull.size(), 3u);
  EXPECT_NEAR(hull[0][0].x, Catalog::body_position(boat).x - 16, 1e-9);
}

}  // namespace
}  // namespace cranklet
