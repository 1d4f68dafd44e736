// The funnel's count plate, its front layer and emblem, and the start box's
// outlines; a pixel check that the front-only box paints only its flap.
#include <gtest/gtest.h>

#include "canvas/sdl_canvas.hpp"
#include "field/funnel_art.hpp"
#include "painter_fixture.hpp"
#include "simulation/funnel.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

TEST(FunnelArt, CountPlateSizeSideAndClamp) {
  struct Case {
    double x, y;
    int count;
    Rect expected;  // empty: no plate
  };
  const float h = float(Funnel::mouth(part("finish")).x);
  const Case cases[] = {
      {5, 8, 1, {}},
      {5, 8, 2, {240 + h + 15 - 16.5f, 384 - 34 - 11.5f, 33, 23}},
      {5, 8, 9, {240 + h + 15 - 16.5f, 384 - 34 - 11.5f, 33, 23}},
      {5, 8, 10, {240 + h + 15 - 20.5f, 384 - 34 - 11.5f, 41, 23}},
      {5, 8, 30, {240 + h + 15 - 20.5f, 384 - 34 - 11.5f, 41, 23}},
      // Near the right edge the plate moves to the left.
      {9.3, 8, 4, {446.4f - h - 15 - 16.5f, 384 - 34 - 11.5f, 33, 23}},
      // Too near the top for either side: on the left, held 5 inside.
      {9.3, 0.2, 4, {446.4f - h - 15 - 16.5f, 5, 33, 23}},
  };
  for (const Case& c : cases) {
    const Rect plate = FunnelArt::count_plate(part("finish", c.x, c.y, 0, Json{{"count", c.count}}));
    if (c.expected.empty()) {
      EXPECT_TRUE(plate.empty()) << c.count;
      continue;
    }
    EXPECT_NEAR(plate.x, c.expected.x, 1e-3f) << c.x << " " << c.count;
    EXPECT_NEAR(plate.y, c.expected.y, 1e-3f) << c.y << " " << c.count;
    EXPECT_EQ(plate.w, c.expected.w);
    EXPECT_EQ(plate.h, c.expected.h);
  }
  // Neither side fits in a field narrower than the plate's room: left, clamped.
  const Rect squeezed = FunnelArt::count_plate(part("finish", 0.6, 8, 0, Json{{"count", 5}}), {60, 768});
  EXPECT_EQ(squeezed.x, 5);
  EXPECT_TRUE(FunnelArt::count_plate(part("start", 5, 8, 0, Json{{"count", 5}})).empty());
  EXPECT_TRUE(FunnelArt::count_plate(part("finish", 5, 8, 0, Json{{"count", "many"}})).empty());
}

TEST(FunnelArt, DrawCountWritesTheCountOnThePlate) {
  RecordingCanvas none;
  FunnelArt::draw_count(none, part("finish", 5, 8, 0, Json{{"count", 1}}));
  EXPECT_TRUE(none.commands().empty());
  RecordingCanvas canvas;
  FunnelArt::draw_count(canvas, part("finish", 5, 8, 0, Json{{"count", 12}}));
  const auto texts = canvas.of_kind(DrawKind::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "\xc3\x97" "12");
  EXPECT_EQ(texts[0].font.size, 19);
  EXPECT_EQ(texts[0].origin, gfx::TextOrigin::baseline);
  EXPECT_GT(canvas.descent(gfx::Font::of(19)), 0);
}

TEST(FunnelArt, FrontLayerTakesEdgesAtLeastOneUnitBelowTheCentre) {
  EXPECT_TRUE(FunnelArt::front_edge({0, 11}, {4, 11}, 10));
  EXPECT_FALSE(FunnelArt::front_edge({0, 10.99f}, {4, 10.99f}, 10));
  EXPECT_TRUE(FunnelArt::front_edge({0, 10.5f}, {4, 11.5f}, 10));
  // The whole rim draws both rings; the front layer none of the far half.
  RecordingCanvas whole, front;
  const PartRecord funnel = part("finish", 5, 8, 0, Json{{"form", "cube"}, {"material", "metal"}});
  FunnelArt::draw_rim(whole, funnel);
  FunnelArt::draw_rim(front, funnel, true);
  const float centre = float(Funnel::mouth(funnel).y);
  for (const auto& quad : front.of_kind(DrawKind::polygon)) {
    if (quad.points.size() != 4) continue;
    EXPECT_GE((quad.points[0].y + quad.points[1].y) / 2 - centre, 1.0f);
  }
}

TEST(FunnelArt, EmblemFallsBackForMissingAndUnknownMaterials) {
  // A funnel without a material: enamel, no pattern. A start box without one: wood.
  RecordingCanvas funnel, box, any;
  FunnelArt::draw_emblem(funnel, {0, 0}, part("finish", 5, 8, 0, Json{{"form", "ball"}, {"material", "plutonium"}}));
  EXPECT_TRUE(near(funnel.of_kind(DrawKind::rect)[1].colors[0], FunnelArt::ENAMEL.lightened(0.28f)));
  EXPECT_EQ(count(funnel, DrawKind::polyline), 1u);  // only the form's outline
  PartRecord start = part("start");
  start.data["settings"].erase("material");
  FunnelArt::draw_emblem(box, {0, 0}, start);
  EXPECT_TRUE(near(box.of_kind(DrawKind::rect)[1].colors[0],
                   Color::hex(SurfaceOptions::find_material("wood")->color).lightened(0.28f)));
  FunnelArt::draw_emblem(any, {0, 0}, part("finish", 5, 8, 0, Json{{"form", "any"}, {"material", "any"}}));
  // Disc, square and star, in untinted ink.
  EXPECT_EQ(count(any, DrawKind::circle), 1u);
  EXPECT_EQ(count(any, DrawKind::polygon), 1u);
  EXPECT_EQ(any.of_kind(DrawKind::polygon)[0].points.size(), 10u);
}

TEST(FunnelArt, MouthOutlines) {
  EXPECT_EQ(FunnelArt::mouth_outline("cube", {0, 0}, {10, 5}).size(), 8u);
  const auto star = FunnelArt::mouth_outline("star", {0, 0}, {10, 10});
  ASSERT_EQ(star.size(), 10u);
  EXPECT_TRUE(near(star[0], {10, 0}));
  EXPECT_NEAR(star[1].length(), 6, 1e-4f);
  EXPECT_EQ(FunnelArt::mouth_outline("ball", {0, 0}, {10, 5}).size(), 36u);
  EXPECT_EQ(FunnelArt::mouth_outline("triangle", {0, 0}, {10, 5}).size(), 36u);
}

TEST(StartBoxArt, OutlinesStayWithinTheirExtentsAndAreFreshCopies) {
  const auto opening = StartBoxArt::opening();
  ASSERT_EQ(opening.size(), 26u);
  float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
  for (Vec2 p : opening) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    top = std::min(top, p.y - 17);
    bottom = std::max(bottom, p.y - 17);
  }
  EXPECT_FLOAT_EQ(lo, -21.3f);
  EXPECT_FLOAT_EQ(hi, 21.3f);
  EXPECT_FLOAT_EQ(top, -9.0f);
  EXPECT_FLOAT_EQ(bottom, 3.1f);
  EXPECT_EQ(StartBoxArt::torn_edge().size(), 12u);
  EXPECT_EQ(StartBoxArt::overhang().size(), 22u);
  EXPECT_EQ(StartBoxArt::scratches().size(), 4u);
  auto chips = StartBoxArt::chips();
  ASSERT_EQ(chips.size(), 3u);
  chips[0][0] = {99, 99};
  EXPECT_NE(StartBoxArt::chips()[0][0], (Vec2{99, 99}));
}

TEST(StartBoxArt, FrontOnlyPaintsOnlyTheFlap) {
  auto canvas = gfx::HeadlessCanvas::create(80, 60);
  ASSERT_TRUE(canvas);
  canvas->begin_frame(gfx::colors::transparent);
  canvas->translate({40, 30});
  StartBoxArt::draw(*canvas, part("start"), gfx::colors::white, true);
  // The flap lies just above the outlet; the lid, sides and emblem stay empty.
  EXPECT_GT(canvas->pixel(40, 30 + 17 - 7).a, 0.9f);
  for (Vec2 empty : {Vec2{40, 30 - 15}, Vec2{40 - 25, 30}, Vec2{40 + 25, 30 + 5}, Vec2{40, 30 - 1.5f}}) {
    EXPECT_LT(canvas->pixel(int(empty.x), int(empty.y)).a, 0.01f) << empty.x << ", " << empty.y;
  }
  canvas->begin_frame(gfx::colors::transparent);
  canvas->set_transform(gfx::Transform::translation({40, 30}));
  StartBoxArt::draw(*canvas, part("start"));
  EXPECT_GT(canvas->pixel(40, 30 - 15).a, 0.9f);
}

}  // namespace
}  // namespace cranklet::field
