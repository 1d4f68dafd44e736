// The chalk primitives and drawings on a recording canvas: the hand-drawn
// stroke's fixed wobble, ring shapes, accents, minimum widths, and the
// measurements of the part drawings.
#include <gtest/gtest.h>

#include <cmath>

#include "field/blueprint_chalk.hpp"
#include "field/board.hpp"
#include "model/guide_rails.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;
using Chalk = BlueprintChalk;

// The cross product with the unit direction gives the signed perpendicular distance, and fabs
// drops the side. The points a and b must differ, because the direction comes from normalizing b -
// a.
float distance_to_line(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = (b - a).normalized();
  return std::fabs(Vec2::cross(d, p - a));
}

TEST(ChalkStroke, OneDisplacedPointPerSeventeenUnits) {
  struct Case {
    float length;
    std::size_t points;
  };
  // The number of steps is the length divided by 17, rounded up, and there is one more point than
  // steps: 34 gives two steps and 3 points, while 35 already needs three steps and 4 points. A
  // stroke shorter than one step keeps its two ends.
  for (const Case c : {Case{34, 3}, Case{17, 2}, Case{10, 2}, Case{35, 4}}) {
    std::vector<Vec2> trail;
    const std::array<Vec2, 2> line{Vec2{3, 4}, Vec2{3 + c.length, 4}};
    Chalk::trail(line, false, trail);
    ASSERT_EQ(trail.size(), c.points) << c.length;
    // Only the inner points are compared; the loop leaves out both ends of the stroke.
    for (std::size_t i = 1; i + 1 < trail.size(); ++i) {
      EXPECT_LE(distance_to_line(trail[i], line[0], line[1]), Chalk::WOBBLE + 1e-5f);
    }
  }
  // At the middle of a 34-unit stroke, off the line by the fixed sine.
  std::vector<Vec2> trail;
  const std::array<Vec2, 2> line{Vec2{0, 0}, Vec2{34, 0}};
  Chalk::trail(line, false, trail);
  EXPECT_NEAR(trail[1].x, 17, 1e-4f);
  // The sine of 2.17 is about 0.826, so the middle point lies about 0.512 units above the line, y
  // growing downwards.
  EXPECT_NEAR(trail[1].y, -0.62f * std::sin(2.17f), 1e-4f);
  // A zero-length segment stays put.
  const std::array<Vec2, 2> dot{Vec2{5, 5}, Vec2{5, 5}};
  // The vector still holds the 34-unit stroke from above, so this passes only if trail() replaces
  // its contents instead of appending to them.
  Chalk::trail(dot, true, trail);
  for (Vec2 p : trail) EXPECT_TRUE(near(p, {5, 5}));
}

TEST(ChalkStroke, RingsHaveTheirVertexCountAndRipple) {
  struct Case {
    float radius;
    int vertices;
    float ripple;
  };
  // The ripple is 5 % of the radius, but at most 0.32: radius 2 gives 0.1, while radius 7 would
  // give 0.35 and is held at 0.32.
  for (const Case c : {Case{2, 10, 0.1f}, Case{20, 32, 0.32f}, Case{7, 15, 0.32f}}) {
    EXPECT_EQ(Chalk::ring_vertices(c.radius), c.vertices);
    RecordingCanvas canvas;
    Chalk::_ring(canvas, {0, 0}, c.radius, Chalk::CHALK, 1);
    auto lines = canvas.of_kind(DrawKind::polyline);
    ASSERT_EQ(lines.size(), 1u);
    // Closed: the trail returns to its first point.
    EXPECT_TRUE(near(lines[0].points.front(), lines[0].points.back()));
    // Two displacements add up in the worst case, the ring's own ripple and the 0.62 wobble of the
    // chalk stroke. For radius 2 a point may therefore stray 0.72 from the circle.
    for (Vec2 p : lines[0].points) EXPECT_LE(std::fabs(p.length() - c.radius), c.ripple + 0.62f + 1e-4f);
  }
}

TEST(ChalkInks, AccentsAndTheirFallback) {
  EXPECT_TRUE(near(BlueprintInks::accent("glass"), Color::rgb(0xcbe7da)));
  EXPECT_TRUE(near(BlueprintInks::accent("natural_rubber"), Color::rgb(0xebccaf)));
  // A name without an accent of its own gets one shared pale ink and is not an error.
  for (const char* other : {"any", "", "plutonium"}) {
    EXPECT_TRUE(near(BlueprintInks::accent(other), Color::rgb(0xefefef))) << other;
  }
}

TEST(ChalkCargo, SmallGlyphsKeepMinimumWidths) {
  RecordingCanvas canvas;
  // At scale 0.34 the strokes are held at their floors, which differ from stroke to stroke: 1.1
  // for the first and 1.0 for the second.
  Chalk::_cargo(canvas, {0, 0}, "cube", 0.34f, Chalk::CHALK);
  auto lines = canvas.of_kind(DrawKind::polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].width, 1.1f, 1e-5f);
  EXPECT_NEAR(lines[1].width, 1.0f, 1e-5f);
  // Without clearing, index 0 below would still find the cube's strokes.
  canvas.clear_commands();
  Chalk::_cargo(canvas, {0, 0}, "ball", 0.34f, Chalk::CHALK);
  EXPECT_NEAR(canvas.of_kind(DrawKind::arc)[0].width, 1.0f, 1e-5f);
  EXPECT_NEAR(canvas.of_kind(DrawKind::polyline)[0].width, 1.2f, 1e-5f);
  // "any": the small circle and square side by side, no fill.
  canvas.clear_commands();
  Chalk::_cargo(canvas, {0, 0}, "any", 1, Chalk::CHALK);
  EXPECT_EQ(count(canvas, DrawKind::polyline), 2u);
  EXPECT_EQ(count(canvas, DrawKind::polygon), 0u);
}

// Screws are the FAINT rings of width 1.25; their centres.
std::vector<Vec2> screws(const RecordingCanvas& canvas) {
  std::vector<Vec2> out;
  for (const DrawCommand& c : canvas.of_kind(DrawKind::polyline)) {
    // Ink and width alone do not single out a screw, since rail hatches share both. The point
    // count does: the smallest ring has 10 vertices and repeats its first point, which makes 11.
    if (near(c.colors[0], Chalk::FAINT) && std::fabs(c.width - 1.25f) < 1e-5f && c.points.size() >= 11) {
      Vec2 sum;
      // The closing point repeats the first one, so it is left out of the mean; counting it twice
      // would pull the centre towards it.
      for (std::size_t i = 0; i + 1 < c.points.size(); ++i) sum += c.points[i];
      out.push_back(sum / float(c.points.size() - 1));
    }
  }
  return out;
}

TEST(ChalkMount, TallBracketsStackTheirScrews) {
  RecordingCanvas canvas;
  // Starting from a shifted canvas shows at the end that mount() gives back the caller's transform
  // and does not merely reset it to identity.
  canvas.translate({7, 9});
  Chalk::mount(canvas, "bar", {0, 0}, 0, {10, 30});
  auto s = screws(canvas);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].x, s[1].x, 0.3f);
  // Each screw sits 0.58 of the half height from the middle, 8.7 units for a height of 30, so the
  // two are 17.4 apart. The tolerance absorbs the wobble in the averaged ring points.
  EXPECT_NEAR(std::fabs(s[0].y - s[1].y), 2 * 0.58f * 15, 0.3f);
  EXPECT_EQ(canvas.transform(), gfx::Transform::translation({7, 9}));
}

TEST(ChalkParts, BeamBevelAndScrewsFollowItsHeight) {
  struct Case {
    float height;
    float bevel;
    float screw;
  };
  // The bevel is a quarter of the height up to 4: height 6 gives 1.5, 16 gives exactly 4, and 30
  // would give 7.5 but stays at 4. The screw radius likewise stops growing at 2.65.
  for (const Case c : {Case{6, 1.5f, 1.38f}, Case{16, 4, 2.65f}, Case{30, 4, 2.65f}}) {
    RecordingCanvas canvas;
    Chalk::beam(canvas, {100, c.height}, "wood");
    auto fill = canvas.of_kind(DrawKind::polygon);
    ASSERT_EQ(fill[0].points.size(), 8u);
    // Eight points are a rectangle with its four corners cut. The first lies one bevel in from the
    // left end, which is at -50 for a beam of length 100.
    EXPECT_NEAR(fill[0].points[0].x, -50 + c.bevel, 1e-4f);
    // The screw rings' radii (0.32 ripple at most... small rings ripple 5 %).
    auto s = canvas.of_kind(DrawKind::polyline);
    float biggest = 0;
    for (const DrawCommand& d : s) {
      // The same filter as in screws(), applied here to measure the radius as well as the centre.
      if (!near(d.colors[0], Chalk::FAINT) || std::fabs(d.width - 1.25f) > 1e-5f || d.points.size() < 11) continue;
      Vec2 centre;
      for (std::size_t i = 0; i + 1 < d.points.size(); ++i) centre += d.points[i];
      centre = centre / float(d.points.size() - 1);
      biggest = std::max(biggest, (d.points[0] - centre).length());
    }
    EXPECT_NEAR(biggest, c.screw, 0.1f) << c.height;
  }
}

TEST(ChalkParts, RailHatchCounts) {
  // A straight gap-ramp strip: four hatch lines; a curved strip of n points:
  // lines at inside points 4, 10, 16, ... below the last index.
  auto hatches = [](const PartRecord& p) {
    RecordingCanvas canvas;
    Chalk::rails(canvas, p, to_gfx(Catalog::footprint(p)));
    int n = 0;
    for (const DrawCommand& c : canvas.of_kind(DrawKind::polyline)) {
      // No point count is asked for here, so the result is right only while rails() draws nothing
      // but hatches in this ink and width.
      n += near(c.colors[0], Chalk::FAINT) && std::fabs(c.width - 1.25f) < 1e-5f ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(hatches(part("gap_ramp")), 8);  // two pieces, four each
  const auto curve = GuideRails::strips(part("curved_ramp"), Catalog::footprint(part("curved_ramp")));
  ASSERT_EQ(curve.size(), 1u);
  int expected = 0;
  // This repeats the painter's spacing on the real strip. With 11 inside points only index 4
  // qualifies; a twelfth point lets index 10 in as well.
  for (std::size_t i = 4; i + 1 < curve[0].inside.size(); i += 6) ++expected;
  EXPECT_EQ(hatches(part("curved_ramp")), expected);
}

TEST(ChalkParts, NetKeepsItsMinimumSpanAndSag) {
  RecordingCanvas canvas;
  Chalk::brake_net(canvas, 20, 0);
  auto lines = canvas.of_kind(DrawKind::polyline);
  // The last two strokes before the screws: the upper and lower edges.
  const DrawCommand* upper = nullptr;
  const DrawCommand* lower = nullptr;
  // The edges are told apart by width alone, and a later match replaces an earlier one. The
  // pointers refer into lines, which must stay alive and unchanged while they are used.
  for (const DrawCommand& c : lines) {
    if (std::fabs(c.width - 2.35f) < 1e-5f) upper = &c;
    if (std::fabs(c.width - 2.15f) < 1e-5f) lower = &c;
  }
  ASSERT_TRUE(upper && lower);
  EXPECT_NEAR(upper->points.front().x, -8, 1e-4f);
  EXPECT_NEAR(upper->points.back().x, 8, 1e-4f);
  // Since y grows downwards, the deepest sag is the largest y. The tolerance of 0.7 leaves room
  // for the 0.62 wobble.
  float deepest_upper = 0, deepest_lower = 0;
  for (Vec2 p : upper->points) deepest_upper = std::max(deepest_upper, p.y);
  for (Vec2 p : lower->points) deepest_lower = std::max(deepest_lower, p.y);
  EXPECT_NEAR(deepest_upper, 6, 0.7f);
  EXPECT_NEAR(deepest_lower, 17, 0.7f);
}

TEST(ChalkParts, SwitchCapBoatRimAndDispenserChevron) {
  auto cap_top = [](bool pressed) {
    RecordingCanvas canvas;
    Chalk::pressure_switch(canvas, pressed);
    auto fills = canvas.of_kind(DrawKind::polygon);
    // The cap is the last polygon filled, and pressing it moves its top down by 6.
    return fills.back().points[0].y;
  };
  EXPECT_NEAR(cap_top(true) - cap_top(false), 6, 1e-4f);
  RecordingCanvas canvas;
  Chalk::pressure_switch(canvas, false);
  EXPECT_TRUE(near(canvas.of_kind(DrawKind::circle).back().colors[0], Chalk::FAINT));

  RecordingCanvas whole, rim;
  Chalk::boat(whole, 1, "wood");
  Chalk::boat(rim, 1, "wood", true);
  EXPECT_EQ(count(rim, DrawKind::polygon), 1u);    // the hull alone
  EXPECT_EQ(count(whole, DrawKind::polygon), 3u);  // two sails and the hull

  RecordingCanvas waiting, released;
  Chalk::dispenser(waiting, false);
  Chalk::dispenser(released, true);
  // Releasing adds exactly one stroke, drawn after the others, which is why the green one is
  // looked for at the back.
  EXPECT_EQ(count(released, DrawKind::polyline), count(waiting, DrawKind::polyline) + 1);
  EXPECT_TRUE(near(released.of_kind(DrawKind::polyline).back().colors[0], Chalk::GREEN));
}

TEST(ChalkParts, OpenLongCrateSpreadsItsHandles) {
  RecordingCanvas canvas;
  Chalk::crate(canvas, {204, 142}, true);
  std::vector<float> xs;
  for (const DrawCommand& c : canvas.of_kind(DrawKind::polyline)) {
    // A handle's stroke starts 3 units left of its centre, so adding 3 recovers the centre. The
    // crate is 204 wide, which puts the outer handles at 0.55 of 102, or 56.1, to either side.
    if (std::fabs(c.width - 2.8f) < 1e-5f) xs.push_back(c.points.front().x + 3);
  }
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], -0.55f * 102, 1e-3f);
  EXPECT_NEAR(xs[1], 0, 1e-3f);
  EXPECT_NEAR(xs[2], 0.55f * 102, 1e-3f);
}

// The wobble is a function of part coordinates: the same part drawn twice,
// or moved and turned, gives the same strokes in its own frame.
TEST(ChalkParts, StrokesStayPutWhileAPartMoves) {
  Board board;
  board.theme = "blueprint";
  PartRecord lever = part("seesaw", 3, 4);
  RecordingCanvas a, b, c;
  board._part(a, lever);
  board._part(b, lever);
  PartRecord moved = lever;
  moved.data["x"] = 6.5;
  moved.data["angle"] = 35.0;
  board._part(c, moved);
  ASSERT_EQ(a.commands().size(), c.commands().size());
  for (std::size_t i = 0; i < a.commands().size(); ++i) {
    // Points are recorded before the canvas transform is applied, so moving and turning the lever
    // must show only in the transforms. Two identical draws must agree bit for bit; the moved one
    // may differ by rounding.
    EXPECT_EQ(a.commands()[i].points, b.commands()[i].points);
    ASSERT_EQ(a.commands()[i].points.size(), c.commands()[i].points.size());
    for (std::size_t k = 0; k < a.commands()[i].points.size(); ++k) {
      EXPECT_TRUE(near(a.commands()[i].points[k], c.commands()[i].points[k], 1e-4f));
    }
  }
}

}  // namespace
}  // namespace cranklet::field
