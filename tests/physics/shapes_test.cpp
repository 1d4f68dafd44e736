// Shape checks: what the engine would quietly repair is refused instead.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/world.hpp"
#include "physics_fixture.hpp"

namespace cranklet::physics {
namespace {

using test::make_ball;
using test::run;

// Corner i lies at angle 2πi/n on a circle of radius r around the origin, starting at {r, 0}. With
// y down, the order runs clockwise on screen.
std::vector<Vec2> regular(int n, double r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

TEST(PhysicsShapes, PolygonChecks) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    bool accepted;
  };
  // Winding, a point on an edge and a concave outline are no reason for refusal. Points 0.05 apart
  // count as one, which leaves that case with two corners, too few for a polygon.
  const Case cases[] = {
      {"triangle", {{0, 0}, {20, 0}, {0, 20}}, true},
      {"triangle wound the other way", {{0, 0}, {0, 20}, {20, 0}}, true},
      {"square with a point on an edge", {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}}, true},
      {"sixteen-gon", regular(16, 30), true},
      {"two points", {{0, 0}, {20, 0}}, false},
      {"collinear", {{0, 0}, {10, 0}, {20, 0}}, false},
      {"welded to two points", {{0, 0}, {0.05, 0}, {20, 0}}, false},
      {"sliver without area", {{0, 0}, {40, 0}, {40, 0.001}}, false},
      {"concave arrow", {{0, 0}, {20, 10}, {0, 20}, {8, 10}}, true},
      {"concave comb of 12 points", {{0, 0}, {60, 0}, {60, 30}, {50, 30}, {50, 10}, {40, 10}, {40, 30},
                                     {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, true},
      {"bow tie", {{0, 0}, {20, 20}, {20, 0}, {0, 20}}, false},
      {"not finite", {{0, 0}, {NAN, 0}, {0, 20}}, false},
  };
  for (const auto& c : cases) {
    World w;
    BodyDef d;
    d.type = BodyType::Rigid;
    BodyId b = w.create_body(d);
    const ShapeDesc s = ShapeDesc::polygon(c.points);
    // The check and the world must agree: an empty problem text goes with acceptance, and a
    // refused shape adds nothing to the count.
    EXPECT_EQ(shape_problem(s).empty(), c.accepted) << c.name << ": " << shape_problem(s);
    EXPECT_EQ(w.add_shape(b, s), c.accepted) << c.name;
    EXPECT_EQ(w.shape_count(b), c.accepted ? 1 : 0) << c.name;
  }
}

TEST(PhysicsShapes, LargePolygonKeepsItsOutline) {
  // A sixteen-gon is split into pieces of at most eight points; together they
  // keep the outline: a point just inside every edge belongs to the body, one
  // just outside does not, and the inertia is the polygon's.
  World w;
  BodyDef d;
  d.type = BodyType::Static;
  BodyId b = w.create_body(d);
  const auto pts = regular(16, 30);
  ASSERT_TRUE(w.add_shape(b, ShapeDesc::polygon(pts)));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // Scaling a midpoint about the origin moves it straight across its edge. The midpoints lie
    // 30·cos(11.25°) ≈ 29.42 out, so the two probes sit at about 28.54 and 30.89.
    const Vec2 mid = (pts[i] + pts[(i + 1) % pts.size()]) * 0.5;
    EXPECT_EQ(w.point_query(mid * 0.97).size(), 1u) << i;
    EXPECT_TRUE(w.point_query(mid * 1.05).empty()) << i;
  }
  // One body gives one hit, even where several pieces of the split may meet.
  EXPECT_EQ(w.point_query({0, 0}).size(), 1u);
}

TEST(PhysicsShapes, ConcavePolygonKeepsItsNotch) {
  // An arrow head: the notch between its barbs stays empty.
  World w;
  BodyDef d;
  BodyId b = w.create_body(d);
  ASSERT_TRUE(w.add_shape(b, ShapeDesc::polygon({{0, 0}, {20, 10}, {0, 20}, {8, 10}})));
  EXPECT_EQ(w.point_query({12, 10}).size(), 1u);
  EXPECT_EQ(w.point_query({3, 3}).size(), 1u);
  // At y 10 the body spans x 8 to 20, so x 3 lies in the notch. A convex hull of the four points
  // would wrongly cover it.
  EXPECT_TRUE(w.point_query({3, 10}).empty());
}

TEST(PhysicsShapes, SmallAndThinShapesRefused) {
  EXPECT_FALSE(shape_problem(ShapeDesc::circle(0.1)).empty());
  EXPECT_TRUE(shape_problem(ShapeDesc::circle(3.8 * 0.5)).empty());
  EXPECT_FALSE(shape_problem(ShapeDesc::rectangle({20, 0.1})).empty());
  EXPECT_TRUE(shape_problem(ShapeDesc::rectangle({20, 1})).empty());
  // A chain is closed unless the second argument is false. Three points on a line enclose nothing,
  // and the open chain below has its two points just 0.1 apart.
  EXPECT_FALSE(shape_problem(ShapeDesc::chain({{0, 0}, {10, 0}, {20, 0}})).empty());
  EXPECT_FALSE(shape_problem(ShapeDesc::chain({{0, 0}, {0.1, 0}}, false)).empty());
}

TEST(PhysicsShapes, ClosedChainFacesOutwardWhicheverWayItIsWound) {
  const std::vector<Vec2> square{{-50, -10}, {50, -10}, {50, 10}, {-50, 10}};
  for (bool reversed : {false, true}) {
    auto pts = square;
    if (reversed) std::reverse(pts.begin(), pts.end());
    World w;
    BodyDef d;
    BodyId rail = w.create_body(d);
    ASSERT_TRUE(w.add_shape(rail, ShapeDesc::chain(pts)));
    // Dropped from above it lands on the outline; started inside, it falls
    // out through the bottom (a hollow outline collides from outside only).
    BodyId above = make_ball(w, {0, -40}, 8);
    BodyId inside = make_ball(w, {30, 0}, 5);
    run(w, 90);
    // The outline's top is at y -10, so a ball of radius 8 rests with its center at -10 - 8 = -18,
    // whichever way the points run.
    EXPECT_NEAR(w.position(above).y, -18.0, 1.0) << reversed;
    // Free fall in 1.5 s covers far more than 40 units, so a ball still above that would have been
    // held in by the outline.
    EXPECT_GT(w.position(inside).y, 40.0) << reversed;
  }
}

TEST(PhysicsShapes, OpenChainIsTwoSided) {
  World w;
  BodyDef d;
  BodyId rail = w.create_body(d);
  ASSERT_TRUE(w.add_shape(rail, ShapeDesc::chain({{-50, 0}, {0, 5}, {50, 0}}, false)));
  w.set_gravity({0, 0});
  BodyId up = make_ball(w, {-20, -30}, 5);
  BodyId down = make_ball(w, {20, 30}, 5);
  w.set_linear_velocity(up, {0, 300});
  w.set_linear_velocity(down, {0, -300});
  // Half a second at 300 units/s is up to 150 units, enough to pass the line from 30 away. Ending
  // on its own side means the ball was stopped or turned back.
  run(w, 30);
  EXPECT_LT(w.position(up).y, 0.0);
  EXPECT_GT(w.position(down).y, 0.0);
}

TEST(PhysicsShapes, RemoveShapesByTag) {
  World w;
  BodyId b = make_ball(w, {0, 0}, 9.5);
  for (int k = 0; k < 8; ++k) {
    const double a = k * std::numbers::pi / 4;
    ASSERT_TRUE(w.add_shape(b, ShapeDesc::circle(3.8, {10.2 * std::cos(a), 10.2 * std::sin(a)}), "spike"));
  }
  EXPECT_EQ(w.shape_count(b), 9);
  // Spikes centered 10.2 out with radius 3.8 reach 14, past the ball's own 9.5, so this point is
  // covered by the spike at k = 0 alone.
  EXPECT_EQ(w.point_query({13.5, 0}).size(), 1u);
  // The return value is the number of shapes taken off. The ball's first shape has no such tag and
  // stays: 9 - 8 = 1.
  EXPECT_EQ(w.remove_shapes(b, "spike"), 8);
  EXPECT_EQ(w.shape_count(b), 1);
  EXPECT_TRUE(w.point_query({13.5, 0}).empty());
}

}  // namespace
}  // namespace cranklet::physics
