// Which parts get brackets, how many and where. The paint hook stands in
// for the blueprint's chalk painter and records each bracket it is handed.
#include <gtest/gtest.h>

#include <numbers>

#include "field/board_mounts.hpp"
#include "model/guide_rails.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

struct Bracket {
  std::string kind;
  Vec2 at;
  float angle;
  Vec2 size;
};

std::vector<Bracket> brackets(const PartRecord& part) {
  std::vector<Bracket> out;
  // A copy of the style, so the hook is never set on the shared garage one. The hook refers to the
  // local list and must not outlive this call.
  MountStyle style = BoardMounts::GARAGE;
  style.paint = [&out](Canvas&, std::string_view kind, Vec2 at, float angle, Vec2 size) {
    // The kind arrives as a view, so it is copied into a string that stays valid after the painter
    // returns.
    out.push_back({std::string(kind), at, angle, size});
  };
  RecordingCanvas canvas;
  BoardMounts::draw_mount(canvas, part, style);
  EXPECT_TRUE(canvas.commands().empty());  // the hook draws alone
  return out;
}

TEST(BoardMounts, RampBracketCountFollowsItsLength) {
  struct Case {
    const char* kind;
    int step;
    float length;
    std::size_t count;
  };
  const Case cases[] = {
      {"short_ramp", -1, 72, 1}, {"short_ramp", 0, 96, 2}, {"ramp", -2, 120, 2}, {"ramp", -1, 144, 3},
      {"ramp", 0, 168, 3},       {"ramp", 1, 192, 4},      {"ramp", 2, 216, 4},  {"ramp", 3, 240, 5},
      {"ramp", 4, 264, 5},
  };
  for (const Case& c : cases) {
    PartRecord ramp = part(c.kind);
    ramp.data["size_step"] = c.step;
    // Each step changes a ramp by 24 units, from 168 at step 0. Checking the length first keeps a
    // changed catalog from showing up as a wrong bracket count.
    ASSERT_NEAR(Catalog::footprint(ramp).x, c.length, 1e-9);
    const auto got = brackets(ramp);
    ASSERT_EQ(got.size(), c.count) << c.length;
    // The inset is 17 unless a quarter of the length is less, which happens below 68; even the
    // shortest ramp here, at 72, gives 18 and keeps 17.
    const float inset = std::min(17.0f, c.length / 4);
    // A single bracket sits at the ramp's centre, x = 240. Otherwise the first is one inset in
    // from the left end: for length 96 that is 240 - 48 + 17 = 209.
    EXPECT_NEAR(got.front().at.x, c.count == 1 ? 240 : 240 - c.length / 2 + inset, 1e-3f);
    EXPECT_NEAR(got.front().at.y, 384 + 7 + 9, 1e-3f);
    EXPECT_EQ(got.front().kind, "angle");
    EXPECT_TRUE(near(got.front().size, {30, 25.6f}));
  }
}

TEST(BoardMounts, DefinitionScaleIsClampedExceptForFixedSizeBrackets) {
  struct Case {
    const char* kind;
    double percent;
    Vec2 size;
  };
  const Case cases[] = {
      {"spring", 200, Vec2{60, 31} * 1.4f}, {"spring", 50, Vec2{60, 31} * 0.7f}, {"spring", 100, {60, 31}},
      {"cargo_dispenser", 200, {77, 17}},   {"ball_cradle", 50, {55, 22}},
  };
  // The scale is held between 0.7 and 1.4, so a spring at 200 % gets a bracket of 84 by 43.4 and
  // not 120 by 62. The dispenser and the cradle keep their size at any percentage.
  for (const Case& c : cases) {
    const auto got = brackets(scaled(part(c.kind), c.percent));
    ASSERT_EQ(got.size(), 1u) << c.kind;
    EXPECT_TRUE(near(got[0].size, c.size)) << c.kind << " at " << c.percent;
  }
}

TEST(BoardMounts, AttachedKindsOnly) {
  for (const char* kind : {"spiral_ramp", "rope", "domino", "ball", "timer", "candle", "brake_net", "obstacle"}) {
    EXPECT_FALSE(BoardMounts::attached(kind)) << kind;
    EXPECT_TRUE(brackets(part(kind)).empty()) << kind;
  }
  struct Case {
    const char* kind;
    std::size_t count;
    const char* bracket;
  };
  const Case cases[] = {{"start", 1, "upright"}, {"finish", 1, "bar"},  {"gate", 2, "clamp"},
                        {"fan", 2, "clamp"},      {"material_gate", 2, "clamp"}, {"seesaw", 1, "axle"},
                        {"axe", 1, "axle"},       {"curved_ramp", 2, "angle"},   {"gap_ramp", 2, "angle"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(BoardMounts::attached(c.kind));
    const auto got = brackets(part(c.kind));
    EXPECT_EQ(got.size(), c.count) << c.kind;
    // A wrong count above does not stop the test, so the list may be empty here.
    if (!got.empty() && *c.bracket) {
      EXPECT_EQ(got[0].kind, c.bracket) << c.kind;
    }
  }
  EXPECT_FALSE(BoardMounts::attached("any"));
}

TEST(BoardMounts, ClampsTurnAQuarterAndAxlesSitOnThePivot) {
  const auto gate = brackets(part("gate", 5, 8, 30));
  ASSERT_EQ(gate.size(), 2u);
  // A clamp stands across its part, a quarter turn further on: a gate at 30 degrees has its clamps
  // at 120.
  EXPECT_NEAR(gate[0].angle, float(30 * std::numbers::pi / 180 + std::numbers::pi / 2), 1e-5f);
  const PartRecord axe = part("axe");
  const auto axle = brackets(axe);
  ASSERT_EQ(axle.size(), 1u);
  // The axle belongs on the point the axe swings about, which the catalog gives as an offset from
  // the part's origin.
  EXPECT_TRUE(near(axle[0].at, Vec2{240, 384} + to_gfx(Catalog::axle_offset(axe))));
}

TEST(BoardMounts, CustomSpritesUseTheirMountAnchorOrNone) {
  // Builds a part whose own definition replaces the stock drawing with a sprite; the mount flag
  // decides whether that sprite names an anchor for a bracket.
  auto with_asset = [](const char* kind, bool mount) {
    PartRecord p = part(kind);
    Json def = Json::object();
    def["id"] = "custom";
    def["base"] = kind;
    def["scale"] = 100;
    Json asset = Json::object();
    asset["image"] = "AAAA";
    asset["size"] = Json::array({40, 40});
    if (mount) asset["anchors"] = Json{{"mount", Json::array({0.5, 1.0})}};
    def["asset"] = asset;
    p.spec = std::make_shared<const Json>(def);
    return p;
  };
  if (!Catalog::asset(with_asset("ramp", true))) GTEST_SKIP() << "this catalog wants a fuller sprite record";
  const auto mounted = brackets(with_asset("ramp", true));
  ASSERT_EQ(mounted.size(), 1u);
  EXPECT_EQ(mounted[0].kind, "upright");
  EXPECT_TRUE(near(mounted[0].size, {16, 30}));
  // Without an anchor there is no bracket at all; the part does not fall back on the stock ramp's
  // angle brackets.
  EXPECT_TRUE(brackets(with_asset("ramp", false)).empty());
}

TEST(BoardMounts, GarageShadowFallsTheSameWayWhateverTheTurn) {
  RecordingCanvas canvas;
  BoardMounts::draw_mount(canvas, part("short_ramp", 5, 8, 90), BoardMounts::GARAGE);
  const auto sprites = canvas.of_kind(DrawKind::picture_region);
  ASSERT_EQ(sprites.size(), 4u);  // two brackets, each shadow then sprite
  const Vec2 shadow = sprites[0].transform.apply({0, 0}), sprite = sprites[1].transform.apply({0, 0});
  // The offset is measured on the board, not in the ramp's frame. Turned with the ramp by 90
  // degrees, it would come out as -5.1, 3.5.
  EXPECT_TRUE(near(shadow - sprite, {3.5f, 5.1f}));
  EXPECT_TRUE(near(sprites[0].colors[0], BoardMounts::GARAGE.shadow));
  EXPECT_TRUE(near(sprites[1].colors[0], gfx::colors::white));
  EXPECT_EQ(sprites[1].source, find_region(art::GARAGE_MOUNTS_REGIONS, "angle")->rect);
  EXPECT_EQ(canvas.transform(), gfx::Transform::identity());
  // The addresses are compared: an unknown theme gets the very same style object as the garage.
  EXPECT_EQ(&BoardMounts::for_theme("no such theme"), &BoardMounts::for_theme("garage"));
}

TEST(BoardMounts, GapRampSkipsPiecesTooShortForABracket) {
  // Every opening position gives finite brackets of positive width.
  for (std::string_view gap : GuideRails::GAP_POSITIONS) {
    PartRecord p = part("gap_ramp", 5, 8, 0, Json{{"gap_position", gap}});
    // Size and opening together decide how long the two pieces are. A piece that is too short gets
    // no bracket, never one of zero or negative width.
    for (int step = -1; step <= 4; ++step) {
      p.data["size_step"] = step;
      for (const Bracket& b : brackets(p)) {
        EXPECT_GT(b.size.x, 0) << gap << " step " << step;
        EXPECT_TRUE(std::isfinite(b.at.x) && std::isfinite(b.at.y));
      }
    }
  }
}

}  // namespace
}  // namespace cranklet::field
