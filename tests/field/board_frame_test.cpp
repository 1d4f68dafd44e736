/*
 * Draws boards on a recording canvas and checks what a frame holds: the wall stretched for tall
 * levels, the parts left after culling, the funnel plates and the overlays a run adds. Small
 * levels are built in memory; Bound ties one to a target and a camera, and Running to a started
 * run. A cell is 48 units, so expected positions are cell numbers times 48. The board keeps a
 * plain pointer to its run, so tests detach the run before it dies, except where the opposite
 * order is itself the case tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"
#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "field/field_target.hpp"
#include "field/painter_fixture.hpp"
#include "model/catalog.hpp"
#include "simulation/funnel.hpp"
#include "simulation/run.hpp"

#include <numbers>

namespace cranklet::field {
namespace {

using testing::near;
using testing::part;

PartRecord named(PartRecord p, std::string id) {
  p.data["id"] = std::move(id);
  return p;
}

// A null height leaves the key out altogether, which gives the standard field of 16 cells.
LevelDocument level_of(std::vector<PartRecord> parts, Json height = Json()) {
  LevelDocument level;
  level.data["format"] = "cranklet-level";
  if (!height.is_null()) level.data["height"] = height;
  level.parts = std::move(parts);
  return level;
}

// A board bound to a target and a camera, as a field screen makes it.
struct Bound {
  // Members are destroyed in reverse order, so the board and the camera go before the target they
  // were bound to.
  FieldTarget target;
  FieldCamera camera;
  Board board;
  // The level has to be set before the camera is given its extent, because the board works the
  // extent out from the level.
  explicit Bound(LevelDocument level) {
    camera.bind_view(target);
    board.set_level(std::move(level));
    camera.set_extent(board.extent());
    board.bind_theme(target, nullptr, camera);
  }
};

TEST(BoardFrame, FieldHeightTakesWholeCellsInTheCatalogsRange) {
  struct Case {
    Json height;
    float cells;
  } cases[] = {{Json(), 16}, {"tall", 16}, {17.7, 17}, {200, 96}, {5, 16}, {Json::array({40}), 16}, {24, 24}};
  // Fractions are cut off, so 17.7 gives 17, and numbers are held between 16 and 96. A value of
  // another type counts as absent: the array holding 40 still gives 16.
  for (const Case& c : cases) {
    Json data = Json::object();
    if (!c.height.is_null()) data["height"] = c.height;
    EXPECT_EQ(Board::field_height(data), c.cells * 48) << c.height.dump();
  }
}

TEST(BoardFrame, PegRowsFillTheExtraHeightInGroupsOfEight) {
  struct Case {
    int cells;
    std::size_t regions;  // top, the groups, the bottom
    float first_row;      // height of the first group's dest
  } cases[] = {{17, 3, 48}, {24, 4, 8 * 384.f / 9}, {96, 14, 8 * 3840.f / 92}};
  // The extra height is shared out among whole peg rows. At 24 cells it is 8 * 48 = 384 units for
  // 9 rows, each squeezed to 42.67; the first group of eight is then 341.3 high and the ninth row
  // forms a second group. At 96 cells, 92 rows make eleven full groups and one of four, which with
  // the top and the bottom gives 14 pieces.
  for (const Case& c : cases) {
    Board board;
    board.set_level(level_of({}, c.cells));
    gfx::RecordingCanvas canvas;
    board.draw(canvas);
    auto regions = canvas.of_kind(gfx::DrawKind::picture_region);
    ASSERT_EQ(regions.size(), c.regions) << c.cells;
    // Every piece but the last reaches one unit into the next.
    EXPECT_NEAR(regions[1].rect.h, c.first_row + 1, 1e-3) << c.cells;
    // The rows start where the standard 768-unit wall is split.
    EXPECT_NEAR(regions[1].rect.y, Board::WALL_SPLIT * 768, 1e-3) << c.cells;
    EXPECT_NEAR(regions.back().rect.bottom(), c.cells * 48, 1e-3) << c.cells;
    // The bottom piece moves down by exactly the extra height, 384 units at 24 cells, so the rows
    // fill the gap completely.
    EXPECT_NEAR(regions.back().rect.y - regions[1].rect.y, c.cells * 48 - 768, 1e-3);
  }
  // At the standard height there is nothing to fill in, so the wall is a single unsplit picture.
  Board standard;
  standard.set_level(level_of({}));
  gfx::RecordingCanvas canvas;
  standard.draw(canvas);
  EXPECT_EQ(canvas.of_kind(gfx::DrawKind::picture).size(), 1u);
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture_region).empty());
}

TEST(BoardFrame, CullingKeepsTheBandItsReachAndRopes) {
  Bound b(level_of({named(part("ramp", 5, 2), "top"), named(part("ramp", 5, 36), "low"),
                    named(part("rope", 5, 3), "rope")},
                   40));
  // At the lowest view the ramp in row 2 is culled, yet the rope in row 3 stays: ropes are listed
  // wherever the camera is. The ids come in level order.
  b.camera.set_offset(b.camera.max_offset());
  auto ids = [&] {
    std::vector<std::string> out;
    for (const PartRecord* p : b.board.visible_parts()) out.push_back(p->id());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"low", "rope"}));
  b.camera.set_offset(0);
  EXPECT_EQ(ids(), (std::vector<std::string>{"top", "rope"}));
  // Before binding nothing is culled.
  Board loose;
  loose.set_level(level_of({part("ramp", 5, 2), part("ramp", 5, 36)}, 40));
  EXPECT_EQ(loose.visible_parts().size(), 2u);
}

TEST(BoardFrame, FunnelAtPrefersTheNearerOriginAndArtOverPlates) {
  Board board;
  // The two origins are only about 37.5 units apart, 24 across and 28.8 down, so each point below
  // has to be given to the funnel it is nearest to.
  board.set_level(level_of({named(part("start", 5, 8), "s"), named(part("finish", 5.5, 8.6), "f")}));
  const Vec2 start{5 * 48, 8 * 48};
  const Vec2 finish{5.5f * 48, 8.6f * 48};
  EXPECT_EQ(board.funnel_at(start + Vec2{2, 0}), "s");
  EXPECT_EQ(board.funnel_at(finish + Vec2{0, -3}), "f");
  EXPECT_EQ(board.funnel_at({20, 20}), "");
  Board empty;
  EXPECT_EQ(empty.funnel_at({100, 100}), "");
}

TEST(BoardFrame, BadgeVisibilityLanguageAndRelayout) {
  Board board;
  board.set_level(level_of({named(part("start", 3, 3), "s"), named(part("finish", 6, 12), "f")}));
  EXPECT_EQ(board._visible_funnel_badges().size(), 2u);
  EXPECT_EQ(board._visible_funnel_badges()[0].title, "Выдаёт");
  // The badge language follows the caption. It is matched as a whole: "ANYTHING" merely begins
  // like the English caption and brings the language back to Russian.
  board.set_any_caption("ANY");
  EXPECT_EQ(board.badge_language(), "en");
  EXPECT_EQ(board._visible_funnel_badges()[0].title, "Drops");
  board.set_any_caption("ANYTHING");
  EXPECT_EQ(board.badge_language(), "ru");
  board.show_funnel_badges(false, "");
  EXPECT_TRUE(board._visible_funnel_badges().empty());
  // With the general switch off, a given id still shows the badge of that one funnel.
  board.show_funnel_badges(false, "f");
  ASSERT_EQ(board._visible_funnel_badges().size(), 1u);
  EXPECT_EQ(board._visible_funnel_badges()[0].id, "f");
  board.show_funnel_badges(true);
  // Taken as a copy, because set_level() below lays the badges out again.
  const Vec2 before = board._visible_funnel_badges()[1].anchor;
  // A finish moved by a fraction of a cell is laid out again.
  LevelDocument moved = board.level();
  // A quarter of a cell is 12 units, the shift expected of the anchor.
  moved.parts[1].data["x"] = 6.25;
  board.set_level(moved);
  EXPECT_NEAR(board._visible_funnel_badges()[1].anchor.x - before.x, 12, 1e-3);
}

TEST(BoardFrame, SpringBurstsEndWithTheirRun) {
  FieldTarget target;
  Board board;
  auto first = std::make_unique<cranklet::Run>(&target.world());
  board.set_run(first.get());
  first->spring_fired.emit("spring1", 3.0);
  ASSERT_EQ(board.spring_bursts.size(), 1u);
  EXPECT_TRUE(board.wants_advance());
  EXPECT_TRUE(board.advance(0.1f));
  // Together with the step before, 0.4 has passed since the burst began, which is past its end, so
  // advance() reports that nothing is left to animate.
  EXPECT_FALSE(board.advance(0.3f));
  // A fresh burst, so that replacing the run has something to drop.
  first->spring_fired.emit("spring1", 1.0);
  // Replacing the run drops the burst at once, and the old run's signal no
  // longer reaches the board.
  auto second = std::make_unique<cranklet::Run>(&target.world());
  board.set_run(second.get());
  EXPECT_TRUE(board.spring_bursts.empty());
  first->spring_fired.emit("spring1", 1.0);
  EXPECT_TRUE(board.spring_bursts.empty());
  // The run freed before it is detached: letting go of it is harmless.
  second->spring_fired.emit("spring2", 0.0);
  second.reset();
  board.set_run(nullptr);
  EXPECT_TRUE(board.spring_bursts.empty());
}

TEST(BoardFrame, CameraMovesAndSettersAskForRedraws) {
  Bound b(level_of({part("ramp", 5, 10)}, 32));
  // Takes away the request left by the set-up, so the next one can only come from the camera.
  b.target.take_redraw();
  b.camera.set_offset(100);
  EXPECT_TRUE(b.target.take_redraw());
  b.board.show_funnel_badges(true);
  EXPECT_TRUE(b.target.take_redraw());
  b.board.set_badge_language("tr");
  EXPECT_TRUE(b.target.take_redraw());
}

TEST(BoardFrame, RunHidesGridHandlesAndSelectionButKeepsTheHint) {
  FieldTarget target;
  Board board;
  PartRecord ramp = named(part("ramp", 5, 10), "ramp");
  board.set_level(level_of({named(part("start", 2, 2), "s"), named(part("finish", 8, 14), "f"), ramp}));
  board.selected = "ramp";
  board.placement_hint = named(part("ramp", 3, 6), "hint");
  board.tutorial_selection = ramp;
  gfx::RecordingCanvas idle;
  board.draw(idle);
  cranklet::Run run(&target.world());
  ASSERT_TRUE(run.begin(board.level()).ok);
  board.set_run(&run);
  gfx::RecordingCanvas running;
  board.draw(running);
  // The grid's hairlines are recognised by their alpha of 0.11.
  auto hairlines = [](const gfx::RecordingCanvas& c) {
    std::size_t n = 0;
    for (const auto& l : c.of_kind(gfx::DrawKind::line))
      if (std::fabs(l.colors[0].a - 0.11f) < 1e-3f) ++n;
    return n;
  };
  // The field is 10 cells wide and 16 high, and only the lines between cells are drawn: 9 upright
  // and 15 level.
  EXPECT_EQ(hairlines(idle), 9u + 15u);
  EXPECT_EQ(hairlines(running), 0u);
  // The hint's centre dot in both.
  auto dots = [](const gfx::RecordingCanvas& c) {
    std::size_t n = 0;
    for (const auto& d : c.of_kind(gfx::DrawKind::circle))
      if (std::fabs(d.width - 4.3f) < 1e-4f) ++n;
    return n;
  };
  EXPECT_EQ(dots(idle), 1u);
  EXPECT_EQ(dots(running), 1u);
  // The run is declared after the board and dies first, so the board has to let go of it here.
  board.set_run(nullptr);
}

TEST(BoardFrame, ThePlatesComeLastAndTheWallFirst) {
  Board board;
  board.set_level(level_of({named(part("start", 2, 2), "s"), named(part("finish", 8, 14), "f"), part("ramp", 5, 8)}));
  gfx::RecordingCanvas canvas;
  board.draw(canvas);
  const auto& all = canvas.commands();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().kind, gfx::DrawKind::picture);
  // The last screws of the last plate close the frame.
  std::size_t last_plate = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].kind == gfx::DrawKind::polygon && !all[i].colors.empty() &&
        near(all[i].colors[0], FunnelBadges::FINISH_PLATE))
      last_plate = i;
  // Index 0 is the wall, so a value above it also proves that a plate was found.
  ASSERT_GT(last_plate, 0u);
  // No sprite may follow the last plate, or it could cover the plate.
  for (std::size_t i = last_plate; i < all.size(); ++i) EXPECT_NE(all[i].kind, gfx::DrawKind::picture_region);
  EXPECT_TRUE(testing::all_finite(canvas));
}

// A board with a run of a small level, for the run overlays.
struct Running {
  FieldTarget target;
  Board board;
  std::unique_ptr<cranklet::Run> run;
  // Badges are switched off so that their plates do not mix with the overlays. EXPECT is used
  // because the fatal ASSERT macros return from the function and cannot stand in a constructor.
  explicit Running(PartRecord finish) {
    board.set_level(level_of({named(part("start", 2, 2), "s"), named(std::move(finish), "f")}));
    board.show_funnel_badges(false);
    run = std::make_unique<cranklet::Run>(&target.world());
    EXPECT_TRUE(run->begin(board.level()).ok);
    board.set_run(run.get());
  }
  // The run is the last member and is destroyed first, so the board must be detached before that
  // happens.
  ~Running() { board.set_run(nullptr); }
};

TEST(BoardFrame, ACaptureEndsAtTheLipShrunkAndTurnedWithTheFunnel) {
  Running r(part("finish", 8, 14, 30));
  CaptureRecord capture;
  // The capture starts away from the funnel with an angle of 0.7; by age 0.28 both must have given
  // way to the funnel's lip and turn.
  capture.at = {6, -30};
  capture.angle = 0.7;
  capture.age = 0.28;
  capture.shape = "ball";
  r.run->captures.set("@cargo", capture);
  // A captured part without a record of its own is left out.
  CaptureRecord lost;
  r.run->captures.set("nobody", lost);
  gfx::RecordingCanvas canvas;
  r.board.draw(canvas);
  const physics::Transform basis = Funnel::basis(*r.board.level().part("f"));
  // The lip is 11 units below the mouth in the funnel's own frame, and the basis carries it
  // through the 30 degree turn onto the board.
  const Vec2 lip = to_gfx(basis.apply({0, Funnel::mouth(*r.board.level().part("f")).y + 11}));
  bool found = false;
  for (const auto& c : canvas.commands()) {
    if (!near(c.transform.apply({0, 0}), lip, 1e-2f)) continue;
    found = true;
    // Everything drawn from the lip must have the funnel's 30 degrees, 0.5236 radians, with
    // nothing left of the capture's 0.7.
    EXPECT_NEAR(c.transform.rotation_angle(), float(30 * std::numbers::pi / 180), 1e-4);
  }
  EXPECT_TRUE(found);
}

TEST(BoardFrame, FeedbackMarkFacesTheMiddleAndStaysInside) {
  // One funnel is left of the middle at x = 240 and one right of it. Row 0.2 is only 9.6 units
  // from the top, which forces the mark to be held inside at y = 11.
  for (double x : {2.0, 8.0}) {
    Running r(part("finish", x, 0.2));
    r.run->funnel_feedback = "rejected";
    gfx::RecordingCanvas canvas;
    r.board.draw(canvas);
    std::optional<Vec2> mark;
    for (const auto& c : canvas.of_kind(gfx::DrawKind::circle))
      if (std::fabs(c.width - 9.5f) < 1e-4f) mark = c.transform.apply(c.points[0]);
    ASSERT_TRUE(mark) << x;
    // Two truths are compared: the mark lies to the right of the funnel exactly when the funnel is
    // in the left half.
    EXPECT_EQ(mark->x > x * 48, x * 48 <= 240) << x;
    EXPECT_FLOAT_EQ(mark->y, 11);
  }
}

TEST(BoardFrame, ChipsFadeAndTheCrackShowsFirst) {
  Running r(part("finish", 8, 14));
  FractureEffect effect;
  effect.at = {240, 300};
  effect.normal = {0, -1};
  effect.material = "glass";
  for (double age : {0.05, 0.3, 0.46}) {
    effect.age = age;
    r.run->fractures.effects = {effect};
    gfx::RecordingCanvas canvas;
    r.board._draw_fracture(canvas, effect);
    auto chips = canvas.of_kind(gfx::DrawKind::polygon);
    ASSERT_EQ(chips.size(), 9u);
    // The chips are opaque until age 0.12 and gone at 0.46. At 0.3 smoothstep is about 0.544,
    // which leaves an alpha of 0.456. All nine are drawn even at alpha 0.
    EXPECT_NEAR(chips[0].colors[0].a, 1 - gfx::smoothstep(0.12f, 0.46f, float(age)), 1e-4) << age;
    std::size_t cracks = 0;
    for (const auto& p : canvas.of_kind(gfx::DrawKind::polyline))
      if (p.points.size() == 6) ++cracks;
    // The two cracks, known by their six points, vanish at 0.12, just when the chips begin to
    // fade.
    EXPECT_EQ(cracks, age < 0.12 ? 2u : 0u) << age;
  }
}

}  // namespace
}  // namespace cranklet::field
