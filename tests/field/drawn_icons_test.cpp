// The drawn icons and the surface and rail icons, read back from a
// recording canvas: their measures follow the shorter side, the coin's
// teeth, the pictogram grid, the surface icon's box, the braid's ticks and
// the rail icon's factor.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "field/drawn_icons.hpp"
#include "field/painter_fixture.hpp"
#include "field/surface_icons.hpp"
#include "model/boat_liquids.hpp"
#include "model/catalog_offers.hpp"
#include "model/guide_rails.hpp"
#include "model/surface_options.hpp"
#include "ui/tree.hpp"

namespace cranklet::field {
namespace {

using namespace testing;
constexpr float PI = std::numbers::pi_v<float>;

// Starts the frame first, so the recording begins with one clear command. A command count of 1
// therefore means the control drew nothing, and commands()[1] is the control's own first command.
// The caller owns the canvas and must keep the returned pointer in a named variable while it reads
// through a reference.
template <class T>
std::unique_ptr<RecordingCanvas> drawn(T& control) {
  auto canvas = std::make_unique<RecordingCanvas>();
  canvas->begin_frame(gfx::colors::white);
  control.draw(*canvas);
  return canvas;
}

// The 100 x 60 and 60 x 100 boxes must give the same r of 0.32 * 60 = 19.2, which shows that the
// shorter side decides whichever way the box lies. The square box gives 15.36.
TEST(CargoIcon, MeasuresFromAThirdOfTheShorterSide) {
  for (Vec2 size : {Vec2{100, 60}, Vec2{60, 100}, Vec2{48, 48}}) {
    CargoIcon icon("ball");
    icon.set_size(size);
    const auto owner = drawn(icon);
    const RecordingCanvas& canvas = *owner;
    const auto discs = canvas.of_kind(DrawKind::circle);
    // The checks below pick discs by drawing order, so the count has to hold before they index.
    ASSERT_EQ(discs.size(), 4u);
    const float r = 0.32f * std::min(size.x, size.y);
    const Vec2 m = size / 2;
    EXPECT_FLOAT_EQ(discs[0].width, 1.19f * r);
    EXPECT_TRUE(near(discs[0].points[0], m));
    // The third disc sits up and to the left of the centre. At r = 19.2 that is 2.304 left and
    // 3.648 up.
    EXPECT_TRUE(near(discs[2].points[0], m - Vec2{0.12f * r, 0.19f * r}));
    EXPECT_FLOAT_EQ(discs[3].width, 0.24f * r);
    EXPECT_TRUE(near(discs[3].colors[0], Color::rgb(0xffeeb7)));
  }
}

TEST(CargoIcon, EveryKindDrawsAndUnknownKindsAreTheStar) {
  for (std::string_view kind : {"candle", "electric_candle", "brake_net", "bowling_ball", "ball_cradle",
                                "balance_scale", "rope", "bumper", "ball", "cube", "star"}) {
    CargoIcon icon{std::string(kind)};
    icon.set_size({64, 64});
    const auto owner = drawn(icon);
    const RecordingCanvas& canvas = *owner;
    // The clear is one of the commands, so more than 2 means at least two commands from the icon
    // itself.
    EXPECT_GT(canvas.commands().size(), 2u) << kind;
    EXPECT_TRUE(all_finite(canvas)) << kind;
  }
  // A misspelt kind is not refused: it must give the same single ten-point polygon as "star".
  for (std::string_view kind : {"star", "strar", ""}) {
    CargoIcon icon{std::string(kind)};
    icon.set_size({50, 50});
    const auto owner = drawn(icon);
    const RecordingCanvas& canvas = *owner;
    const auto fills = canvas.of_kind(DrawKind::polygon);
    ASSERT_EQ(fills.size(), 1u) << kind;
    ASSERT_EQ(fills[0].points.size(), 10u);
    // 0.32 * 50, the same r as in the measures above. The tip is then 19.84 above the centre, at y
    // = 5.16.
    const float r = 16;
    EXPECT_TRUE(near(fills[0].points[0], Vec2{25, 25 - 1.24f * r}));  // the first point straight up
    // Points alternate between tips and notches, so the second one lies on the inner radius, 0.62
    // * 16 = 9.92 from the centre. Only its distance is checked, not its angle.
    EXPECT_NEAR((fills[0].points[1] - Vec2{25, 25}).length(), 0.62f * r, 1e-3f);
  }
}

TEST(CargoIcon, TheBalanceStandsOnItsPivotAndTheRopeCoils) {
  CargoIcon rope("rope");
  rope.set_size({80, 80});
  const auto owner = drawn(rope);
    const RecordingCanvas& canvas = *owner;
  const auto strokes = canvas.of_kind(DrawKind::polyline);
  // The rope is stroked twice, the wider 5.8 stroke first, so the 3.4 one lies on top and leaves a
  // border of the first showing.
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].points.size(), 56u);
  EXPECT_FLOAT_EQ(strokes[0].width, 5.8f);
  EXPECT_FLOAT_EQ(strokes[1].width, 3.4f);
  const float r = 0.32f * 80;
  // With r = 25.6 the coil begins 4.608 from the centre and ends 26.88 from it, so the path winds
  // from the inside outwards. Reversing the points would fail both distance checks.
  EXPECT_NEAR((strokes[0].points.front() - Vec2{40, 40}).length(), 0.18f * r, 1e-3f);
  EXPECT_NEAR((strokes[0].points.back() - Vec2{40, 40}).length(), 1.05f * r, 1e-3f);
  // A box too small to hold the balance draws nothing.
  CargoIcon balance("balance_scale");
  balance.set_size({3, 40});
  EXPECT_EQ(drawn(balance)->commands().size(), 1u);  // the frame's clear only
}

TEST(CoinIcon, EightTeethOfFourCorners) {
  CoinIcon coin;
  coin.set_size({100, 80});
  const auto owner = drawn(coin);
    const RecordingCanvas& canvas = *owner;
  const auto fills = canvas.of_kind(DrawKind::polygon);
  ASSERT_EQ(fills.size(), 2u);  // the shadow, then the cog
  // For the 100 x 80 box R is 34.4, again from the shorter side. The cog's centre is raised by
  // 0.07 * R = 2.408 to y = 37.592, which leaves room for the shadow below it.
  const float R = 0.43f * 80;
  const Vec2 c = Vec2{50, 40} - Vec2{0, 0.07f * R};
  const auto& cog = fills[1].points;
  ASSERT_EQ(cog.size(), 32u);
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 4; ++j) {
      // Teeth repeat every 45 degrees, and the -90 turns tooth 0 straight up because y grows
      // downwards. Within a tooth, j = 0 to 3 gives offsets of about -15.19, -5.06, 5.06 and 15.19
      // degrees.
      const float a = ((k + (j - 1.5f) * 0.225f) * 45 - 90) * PI / 180;
      // The two middle corners form the tip at R and the outer two lie in the valley at 0.77 * R =
      // 26.488. The order of the corners matters, since the polygon is compared point by point.
      const float d = (j == 1 || j == 2) ? R : 0.77f * R;
      EXPECT_TRUE(near(cog[k * 4 + j], c + Vec2{std::cos(a), std::sin(a)} * d, 1e-3f)) << k << " " << j;
    }
  }
  // The shadow's first point is the cog's first point moved down by 0.15 * R = 5.16.
  EXPECT_TRUE(near(fills[0].points[0], cog[0] + Vec2{0, 0.15f * R}));
  EXPECT_TRUE(near(fills[0].colors[0], CoinIcon::OUTLINE));
  EXPECT_TRUE(near(fills[1].colors[0], CoinIcon::GOLD));
  const auto rim = canvas.of_kind(DrawKind::polyline);
  ASSERT_EQ(rim.size(), 1u);
  EXPECT_FLOAT_EQ(rim[0].width, 0.14f * R);
  const auto discs = canvas.of_kind(DrawKind::circle);
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_FLOAT_EQ(discs[0].width, 0.46f * R);
  EXPECT_TRUE(near(discs[2].colors[0], CoinIcon::CENTRE));
}

TEST(Pictogram, EveryKindOnTheFortyUnitGrid) {
  for (std::string_view kind : Pictogram::KINDS) {
    Pictogram p{std::string(kind)};
    p.set_size({120, 80});
    const auto owner = drawn(p);
    const RecordingCanvas& canvas = *owner;
    // Stops here if the icon drew nothing, because the transform below is read from the last
    // command, which would otherwise be the clear.
    ASSERT_GT(canvas.commands().size(), 1u) << kind;
    // Scaled by the shorter side over 40 and centred across the longer one.
    const gfx::Transform& t = canvas.commands().back().transform;
    // The shorter side of 80 over the 40 unit grid gives a scale of 2. The picture is then 80
    // wide, so (120 - 80) / 2 = 20 is left on each side and nothing above.
    EXPECT_FLOAT_EQ(t.a, 2) << kind;
    EXPECT_FLOAT_EQ(t.d, 2) << kind;
    EXPECT_FLOAT_EQ(t.tx, 20) << kind;
    EXPECT_FLOAT_EQ(t.ty, 0) << kind;
    for (const DrawCommand& c : canvas.commands()) {
      for (Vec2 q : c.points) {
        // The recorded points are in grid units, before the transform, so the limits are 0 and 40
        // whatever the size of the box.
        EXPECT_TRUE(q.x >= 0 && q.x <= 40 && q.y >= 0 && q.y <= 40) << kind << " " << q.x << "," << q.y;
      }
      // Filled shapes are outlined in ink, 2.4 wide.
      if (c.kind == DrawKind::polyline && c.closed) {
        EXPECT_FLOAT_EQ(c.width, Pictogram::OUTLINE) << kind;
      }
    }
  }
  // Unlike a cargo icon, which falls back to the star, a pictogram with an unknown name draws
  // nothing and leaves just the clear.
  for (std::string_view kind : {"", "settngs", "coin"}) {
    Pictogram p{std::string(kind)};
    p.set_size({40, 40});
    EXPECT_EQ(drawn(p)->commands().size(), 1u) << kind;
  }
  Pictogram settings("settings"), language("language");
  settings.set_size({40, 40});
  language.set_size({40, 40});
  // Different command counts are enough to show that the two names do not end in the same picture.
  EXPECT_NE(drawn(settings)->commands().size(), drawn(language)->commands().size());
}

TEST(ClearBadge, FixedSizeAtTheCentre) {
  ClearBadge badge;
  EXPECT_EQ(badge.size(), (Vec2{26, 26}));
  badge.set_size({60, 40});
  const auto owner = drawn(badge);
    const RecordingCanvas& canvas = *owner;
  const auto discs = canvas.of_kind(DrawKind::circle);
  ASSERT_EQ(discs.size(), 4u);
  // The centre of the 60 x 40 box is (30, 20), so the first disc sits 3 below it. The tick's last
  // point is 5 to the right and 3.9 above.
  EXPECT_TRUE(near(discs[0].points[0], Vec2{30, 23}));
  // 13 is half the badge's own 26 and does not grow with the larger box.
  EXPECT_FLOAT_EQ(discs[1].width, 13);
  const auto check = canvas.of_kind(DrawKind::polyline);
  ASSERT_EQ(check.size(), 2u);
  EXPECT_TRUE(near(check[1].points[2], Vec2{35, 16.1f}));
}

// ---- surface and rail icons ---------------------------------------------------

TEST(SurfaceIcon, DrawsInItsCentredDesignBox) {
  SurfaceIcon icon("wood");
  icon.set_size({96, 48});
  // The shorter side of 48 gives a unit of 1 and a box 48 wide, so (96 - 48) / 2 = 24 is left on
  // either side.
  EXPECT_EQ(SurfaceIcon::design_box(icon.size()), (Rect{24, 0, 48, 48}));
  const auto owner = drawn(icon);
    const RecordingCanvas& canvas = *owner;
  for (const DrawCommand& c : canvas.commands()) {
    if (c.kind == DrawKind::clear) continue;
    // World points have the transform applied, so they compare directly with the box. The 2 units
    // of slack let a picture reach slightly past its edge.
    for (Vec2 p : c.world_points()) EXPECT_TRUE(p.x >= 24 - 2 && p.x <= 72 + 2) << p.x;
  }
  // Twice as big at 96 x 192: the unit is 2 and the box sits in the middle.
  EXPECT_EQ(SurfaceIcon::design_box({96, 192}), (Rect{0, 48, 96, 96}));
}

TEST(SurfaceIcon, EveryOptionOfTheFourSectionsHasAPicture) {
  // No frame is begun here, so there is no clear in the recording and the counts below are drawing
  // commands alone.
  gfx::RecordingCanvas canvas;
  for (std::string_view section : {"materials", "modifiers", "liquids", "fibers"}) {
    for (const SurfaceOption& o : CatalogOffers::options(section)) {
      // Each option starts from an empty recording. Otherwise the commands of the previous one
      // would satisfy the count.
      canvas.clear_commands();
      EXPECT_TRUE(SurfaceIcon::paint(canvas, o.id, section, {48, 48})) << section << " " << o.id;
      EXPECT_GE(canvas.commands().size(), 2u) << section << " " << o.id;
      EXPECT_TRUE(all_finite(canvas));
    }
  }
  canvas.clear_commands();
  // A refused id must return false and also leave the canvas untouched, as the empty check below
  // shows.
  EXPECT_FALSE(SurfaceIcon::paint(canvas, "plastic", "materials", {48, 48}));
  EXPECT_FALSE(SurfaceIcon::paint(canvas, "wire", "fibers", {48, 48}));  // outside the fibre table
  EXPECT_TRUE(canvas.commands().empty());
}

// The id alone does not decide the picture: "oil" is in two sections, and the section passed to
// paint picks which one is drawn.
TEST(SurfaceIcon, OilIsAPlankOrAGlassByItsSection) {
  gfx::RecordingCanvas plank, glass, unknown;
  SurfaceIcon::paint(plank, "oil", "modifiers", {48, 48});
  SurfaceIcon::paint(glass, "oil", "liquids", {48, 48});
  SurfaceIcon::paint(unknown, "lava", "liquids", {48, 48});
  const auto plank_fills = plank.of_kind(DrawKind::polygon);
  ASSERT_FALSE(plank_fills.empty());
  EXPECT_TRUE(near(plank_fills[0].colors[0], Color::rgb(0x83502f)));
  const auto glass_fills = glass.of_kind(DrawKind::polygon);
  ASSERT_GE(glass_fills.size(), 2u);
  EXPECT_TRUE(near(glass_fills[0].colors[0], Color::rgb(0xedecd5)));
  // The indices 3 and 0 rely on the order of the liquids table. The id is printed on failure, so a
  // reordered table shows itself at once.
  EXPECT_TRUE(near(glass_fills[1].colors[0], Color::hex(BoatLiquids::OPTIONS[3].fill))) << BoatLiquids::OPTIONS[3].id;
  // A liquid outside the table is pictured as water.
  const auto water = unknown.of_kind(DrawKind::polygon);
  ASSERT_GE(water.size(), 2u);
  EXPECT_TRUE(near(water[1].colors[0], Color::hex(BoatLiquids::OPTIONS[0].fill))) << BoatLiquids::OPTIONS[0].id;
}

TEST(SurfaceIcon, OnlyTheBraidHasLatticeTicks) {
  struct Case {
    std::string_view id;
    std::size_t ticks;
  };
  for (const Case& c : {Case{"thread", 0}, Case{"cord", 0}, Case{"braid", 11}}) {
    gfx::RecordingCanvas canvas;
    SurfaceIcon::paint(canvas, c.id, "fibers", {48, 48});
    const auto coil = canvas.of_kind(DrawKind::polyline);
    ASSERT_EQ(coil.size(), 2u);
    EXPECT_EQ(coil[0].points.size(), 53u);
    // The coil winds around (24, 23): it starts 4 to the right of that point and its last point is
    // 18 away.
    EXPECT_TRUE(near(coil[0].points[0], Vec2{28, 23}));
    EXPECT_NEAR((coil[0].points[52] - Vec2{24, 23}).length(), 18, 1e-3f);
    std::size_t ticks = 0;
    for (const DrawCommand& line : canvas.of_kind(DrawKind::line)) {
      // Counts by colour and width, so that other lines in the picture are not taken for ticks.
      // Each match adds 1.
      ticks += near(line.colors[0], Color::rgb(0xecd5a9)) && line.width == 1.2f;
    }
    EXPECT_EQ(ticks, c.ticks) << c.id;
  }
}

TEST(GuideRailIcon, ScalesTheRailToItsBoxOrStaysEmpty) {
  struct Case {
    std::string_view kind;
    Vec2 size;
    float factor;
  };
  // The bend's size comes from the rail table, so the cases built on it follow if that size
  // changes.
  const Vec2 bend = to_gfx(GuideRails::curve_size("quarter_bend"));
  // Three units are taken off each side of the box and the tighter direction wins. For the first
  // case (99 - 3) / 192 = 0.5 against (40 - 3) / 14, about 2.64, so the width decides. For the
  // spiral the height does, (97 - 3) / 188 = 0.5. The last two have no room left and give 0 and
  // about -0.07.
  const Case cases[] = {{"gap_ramp", {99, 40}, 96.0f / 192},
                        {"spiral_ramp", {150, 97}, 94.0f / 188},
                        {"curved_ramp", {bend.x + 3, bend.y + 3}, 1},
                        {"made_up", {bend.x / 2 + 3, 400}, 0.5f},
                        {"gap_ramp", {3, 40}, 0},
                        {"gap_ramp", {80, 2}, (2.0f - 3) / 14}};
  for (const Case& c : cases) {
    EXPECT_NEAR(GuideRailIcon::factor(c.kind, c.size), c.factor, 1e-5f) << c.kind;
    GuideRailIcon icon{std::string(c.kind)};
    icon.set_size(c.size);
    const auto owner = drawn(icon);
    const RecordingCanvas& canvas = *owner;
    // A factor of zero or less must draw nothing. Scaling by it would collapse or mirror the rail.
    if (c.factor <= 0) {
      EXPECT_EQ(canvas.commands().size(), 1u) << c.kind;
      continue;
    }
    if (!GuideRails::contains(c.kind)) continue;  // sized as a bend, but no rail of its own
    ASSERT_GT(canvas.commands().size(), 2u) << c.kind;
    const DrawCommand& first = canvas.commands()[1];
    EXPECT_FLOAT_EQ(first.transform.a, c.factor) << c.kind;
    // The rail is drawn around its own origin, so the translation has to be the middle of the box.
    EXPECT_TRUE(near(Vec2{first.transform.tx, first.transform.ty}, c.size / 2));
    // Everything lies inside the box.
    for (const DrawCommand& d : canvas.commands()) {
      // The slack of 0.01 absorbs float rounding. The points are path points, so stroke widths are
      // not covered by this check.
      for (Vec2 p : d.world_points()) EXPECT_TRUE(p.x >= -0.01f && p.x <= c.size.x + 0.01f && p.y >= -0.01f && p.y <= c.size.y + 0.01f) << c.kind;
    }
  }
}

}  // namespace
}  // namespace cranklet::field
