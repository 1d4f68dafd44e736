/*
 * Checks the badges that tell what each start box gives out and each funnel waits for: their
 * wording, where their plates are placed, and how a plate and its bracket are drawn. Tests build a
 * small level, let layout turn it into badges with start boxes ahead of funnels, and read the
 * texts and rectangles. The drawing test then passes a laid out badge to a recording canvas.
 */
#include "field/funnel_badges.hpp"

#include <gtest/gtest.h>

#include "canvas/recording_canvas.hpp"
#include "field/painter_fixture.hpp"

namespace cranklet::field {
namespace {

using testing::near;
using testing::part;

// True when b stays clear of a grown by the gap. Edges that just touch count as apart: if a ends
// at 100 and the gap is 5, a b that starts at 105 passes.
bool gap_of(const Rect& a, const Rect& b, float gap) {
  const Rect g = a.grown(gap);
  return !(g.x < b.right() && b.x < g.right() && g.y < b.bottom() && b.y < g.bottom());
}

// Takes the record by value, so the caller's copy keeps its id. The id is what lets a test tell
// two badges of the same type apart.
PartRecord named(PartRecord p, std::string id) {
  p.data["id"] = std::move(id);
  return p;
}

TEST(FunnelBadges, WhatEachBadgeSays) {
  // Parts that are neither start boxes nor funnels get no badge.
  EXPECT_TRUE(FunnelBadges::layout({part("ramp")}, "en").empty());
  auto only = FunnelBadges::layout({part("finish", 5, 8, 0, {{"count", 1}})}, "en");
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].title, "Needs");
  // A count of 1 is left unwritten, while 3 becomes ×3 below.
  EXPECT_EQ(only[0].count, "");
  EXPECT_FALSE(only[0].rect.empty());

  // The funnel is listed before the start box on purpose, so that the order of the badges cannot
  // come from the order of the level.
  std::vector<PartRecord> level{named(part("finish", 3, 12, 0, {{"count", 3}, {"form", "star"}}), "f"),
                                named(part("start", 6, 3), "s"), part("ramp", 5, 7)};
  // Without a material of its own the start box takes the fallback given to layout, here "steel".
  level[1].data["settings"].erase("material");
  auto badges = FunnelBadges::layout(level, "ru", "steel");
  ASSERT_EQ(badges.size(), 2u);
  EXPECT_EQ(badges[0].id, "s");  // start boxes first
  EXPECT_TRUE(badges[0].inlet);
  EXPECT_EQ(badges[0].title, "Выдаёт");
  EXPECT_EQ(badges[0].material, "steel");
  EXPECT_EQ(badges[0].count, "");
  EXPECT_EQ(badges[1].title, "Ждёт");
  EXPECT_EQ(badges[1].count, "×3");
  EXPECT_EQ(badges[1].shape, "star");
  EXPECT_EQ(FunnelBadges::layout(level, "tr")[0].title, "Bırakır");
  EXPECT_EQ(FunnelBadges::layout(level, "tr")[1].title, "İster");
  // The count widens the title line only when it shows.
  const float with = 78 + FunnelBadges::text_width("Ждёт", 28) + FunnelBadges::text_width("×3", 28) + 19;
  // A lower bound, since other content may make the plate wider than its title line. The expected
  // width is rounded up first.
  EXPECT_GE(badges[1].size.x, std::ceil(with));
  EXPECT_EQ(badges[1].size.y, FunnelBadges::HEIGHT);
}

TEST(FunnelBadges, PlatesKeepApartAndOffTheEdges) {
  // The start right above the funnel: their cheapest places would collide.
  std::vector<PartRecord> level{part("start", 5, 6), part("finish", 5, 9)};
  level[1].data["id"] = "finish2";
  auto badges = FunnelBadges::layout(level, "en");
  ASSERT_EQ(badges.size(), 2u);
  // The two plates must leave at least 5 between them.
  EXPECT_TRUE(gap_of(badges[0].rect, badges[1].rect, 5));
  FunnelBadges::Scene scene;
  scene.extent = FunnelBadges::FIELD;
  for (const FunnelBadge& b : badges) {
    const auto all = scene.candidates(b);
    // Every candidate place is checked, not just the chosen one, so a change in the scoring cannot
    // bring out a bad place.
    EXPECT_LE(all.size(), 204u);
    for (const auto& c : all) {
      // Plates keep 11 from each edge, so in the 480 x 768 field they lie between 11 and 469
      // across and 11 and 757 down.
      EXPECT_GE(c.rect.x, 11);
      EXPECT_GE(c.rect.y, 11);
      EXPECT_LE(c.rect.right(), 480 - 11);
      EXPECT_LE(c.rect.bottom(), 768 - 11);
      EXPECT_EQ(c.rect.x, std::round(c.rect.x));
    }
  }
}

TEST(FunnelBadges, AFieldNarrowerThanThePlateKeepsToItsLeft) {
  std::vector<PartRecord> level{part("start", 1, 3), part("finish", 1, 9)};
  level[1].data["id"] = "finish2";
  auto badges = FunnelBadges::layout(level, "en", "wood", {100, 200});
  ASSERT_EQ(badges.size(), 2u);
  // Both plates land on the same corner and overlap. When there is no room, holding the left and
  // top margin wins over keeping apart.
  for (const FunnelBadge& b : badges) {
    EXPECT_EQ(b.rect.x, 11);
    EXPECT_EQ(b.rect.y, 11);
  }
}

TEST(FunnelBadges, ASecondFinishGetsItsOwnPlace) {
  std::vector<PartRecord> level{part("start", 5, 3), named(part("finish", 2, 12), "a"), named(part("finish", 8, 12), "b")};
  auto badges = FunnelBadges::layout(level, "en");
  ASSERT_EQ(badges.size(), 3u);
  for (const FunnelBadge& b : badges) EXPECT_FALSE(b.rect.empty()) << b.id;
  // The plate's middle stays within half the field's width of its anchor, so it is not sent to the
  // far side.
  EXPECT_LT(std::fabs(badges[2].rect.center().x - badges[2].anchor.x), 240);
}

TEST(FunnelBadges, PlateBandOverrideAndPill) {
  auto badges = FunnelBadges::layout({part("finish", 5, 8, 0, {{"count", 4}})}, "en");
  ASSERT_EQ(badges.size(), 1u);
  gfx::RecordingCanvas canvas;
  FunnelBadges::draw_plate(canvas, badges[0]);
  auto polys = canvas.of_kind(gfx::DrawKind::polygon);
  ASSERT_GE(polys.size(), 3u);
  // Picked by drawing order: the band is the third polygon, after two others of the plate.
  EXPECT_TRUE(near(polys[2].colors[0], FunnelBadges::FINISH_BAND));
  std::size_t pills = 0;
  for (const auto& r : canvas.of_kind(gfx::DrawKind::rect))
    if (near(r.colors[0], Color::rgb(0xfff1c3))) ++pills;
  // A count above 1 adds one pill, found by its colour among the rectangles.
  EXPECT_EQ(pills, 1u);
  canvas.clear_commands();
  // The optional last argument replaces the band colour that otherwise follows from the badge. The
  // recording is cleared first so that index 2 is the band again.
  FunnelBadges::draw_plate(canvas, badges[0], Color::rgb(0xe1e5e6));
  EXPECT_TRUE(near(canvas.of_kind(gfx::DrawKind::polygon)[2].colors[0], Color::rgb(0xe1e5e6)));
  canvas.clear_commands();
  FunnelBadges::draw_bracket(canvas, badges[0]);
  auto lines = canvas.of_kind(gfx::DrawKind::line);
  ASSERT_EQ(lines.size(), 2u);
  // The bracket's first line starts at the anchor, which ties the plate to its part.
  EXPECT_TRUE(near(lines[0].points[0], badges[0].anchor));
  EXPECT_EQ(lines[0].width, 6);
}

}  // namespace
}  // namespace cranklet::field
