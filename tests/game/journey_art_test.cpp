// The journey painters on a recording canvas: where the rail meets the
// sockets, mirroring, the numbers' centring and scale, the stars' places,
// and what the rail and the chalk notes need.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"
#include "game/journey_art.hpp"
#include "ui/tree.hpp"

namespace cranklet::testing {
namespace {

using gfx::DrawKind;

template <class T>
std::vector<gfx::DrawCommand> record(T& painter, ui::Vec2 size = {480, 920}) {
  ui::UiTree tree{size};
  // The tree is only lent the painter, which belongs to the caller. It must be taken out and
  // released before the tree goes, or the tree would delete an object it does not own.
  tree.root().add_child(std::unique_ptr<ui::Control>(&painter));
  gfx::RecordingCanvas canvas(size);
  canvas.begin_frame(gfx::colors::black);
  tree.draw(canvas);
  tree.root().remove_child(&painter).release();
  auto out = canvas.commands();
  // The frame's start records a clear of its own. Without it, an empty list means the painter drew
  // nothing.
  out.erase(out.begin());  // the clear
  return out;
}

// The points' average, used for the middle of a star. It needs at least one point, since it
// divides by their number.
ui::Vec2 mean(const std::vector<ui::Vec2>& points) {
  ui::Vec2 sum;
  for (ui::Vec2 p : points) sum += p;
  return sum / float(points.size());
}

TEST(JourneyArt, RailEndsInTheSockets) {
  using D = JourneyArt::Details;
  // A left and a right stop, one step of 48 units apart in height.
  const ui::Vec2 a{149, 230}, b{331, 278};
  const auto rail = JourneyArt::rail(a, b);
  // Left crate (side +1): out of its lower right; right crate (side -1): into its upper left.
  EXPECT_EQ(rail.front(), D::connection(a, 1, true));
  EXPECT_EQ(rail.back(), D::connection(b, -1, false));
  // That is (192, 258), and the other end is (285, 251). The rail ends 7 units higher than it
  // starts, so it cannot simply run downhill.
  EXPECT_EQ(rail.front(), (a + ui::Vec2{43, 28}));
  EXPECT_EQ(rail.back(), (b + ui::Vec2{-46, -27}));
  // It leaves downward and inward and enters from above.
  EXPECT_GT(rail[1].y, rail[0].y);
  EXPECT_GT(rail[1].x, rail[0].x);
  // These two neighbouring points near the far end show the rail moving down as it reaches the
  // socket.
  EXPECT_LT(rail[31].y, rail[32].y);

  // The crates' housings sit where the rail ends, turned along it.
  for (float side : {1.0f, -1.0f}) {
    JourneyArt::Crate crate;
    crate.side = side;
    // Both neighbours are needed for both housings to be drawn.
    crate.previous = crate.following = true;
    const auto drawn = record(crate);
    // A housing is known by its rectangle, and its transform applied to the origin gives its
    // place. The crate is drawn around its own stop, so the places compare with a connection at
    // (0, 0). The incoming one is drawn first.
    std::vector<ui::Vec2> housings;
    for (const auto& c : drawn)
      if (c.kind == DrawKind::rect && c.rect == (ui::Rect{-8, -8, 19, 16})) housings.push_back(c.transform.apply({0, 0}));
    ASSERT_EQ(housings.size(), 2u) << side;
    EXPECT_EQ(housings[0], D::connection({0, 0}, side, false));
    EXPECT_EQ(housings[1], D::connection({0, 0}, side, true));
  }
  // A rail between right and left crates mirrors it.
  const auto back = JourneyArt::rail(b, {149, 326});
  EXPECT_EQ(back.front(), D::connection(b, -1, true));
  EXPECT_EQ(back.back(), D::connection({149, 326}, 1, false));
  // About 51.5 degrees, and -128.5 for the one below: the two directions are exactly opposite.
  EXPECT_FLOAT_EQ(D::connector_angle(1, true), std::atan2(34.0f, 27.0f));
  EXPECT_FLOAT_EQ(D::connector_angle(-1, false), std::atan2(-34.0f, -27.0f));
  // Cells are counted along rows of two, so cell 3 is the second column of the second row.
  EXPECT_EQ(D::cell(3, {320, 128}), (ui::Rect{320, 128, 320, 128}));
}

TEST(JourneyArt, OneStopDrawsNothingAndTheNotesNeedFour) {
  JourneyArt one;
  // A rail needs two ends, so a single stop leaves nothing to draw.
  one.stops = {{149, 230}};
  EXPECT_TRUE(record(one).empty());
  // Three and four stops stand on either side of the limit: the first gives no text, the second
  // all three notes.
  for (std::size_t n : {3u, 4u}) {
    JourneyArt rail;
    rail.blueprint = true;
    for (std::size_t i = 0; i < n; ++i) rail.stops.push_back({i % 2 ? 331.0f : 149.0f, 230.0f + 48 * float(i)});
    int texts = 0;
    for (const auto& c : record(rail)) texts += c.kind == DrawKind::text ? 1 : 0;
    EXPECT_EQ(texts, n > 3 ? 3 : 0) << n;
  }
  // The garage look never writes them.
  JourneyArt garage;
  // Four stops again, enough for the notes, so it is the look and not the length that leaves them
  // out.
  garage.stops = {{149, 230}, {331, 278}, {149, 326}, {331, 374}};
  for (const auto& c : record(garage)) EXPECT_NE(c.kind, DrawKind::text);
}

TEST(JourneyArt, RightCratesAreMirrored) {
  for (float side : {1.0f, -1.0f}) {
    JourneyArt::Crate crate;
    crate.side = side;
    crate.variant = 2;
    const auto drawn = record(crate);
    int pictures = 0;
    for (const auto& c : drawn) {
      if (c.kind != DrawKind::picture_region) continue;
      ++pictures;
      // This is the horizontal scale: -1 flips the picture left to right while its rectangle and
      // source cell stay the same for both sides.
      EXPECT_FLOAT_EQ(c.transform.a, side);
      EXPECT_EQ(c.rect, JourneyArt::BODY);
      // Variant 2 is the first cell of the second row, one cell height of 128 down.
      EXPECT_EQ(c.source, (ui::Rect{0, 128, 320, 128}));
    }
    // Makes sure the checks in the loop ran, and that the crate's picture is drawn once only.
    EXPECT_EQ(pictures, 1) << side;
  }
}

TEST(JourneyArt, NumbersAreCentredAndCompactOnesSmaller) {
  struct Case {
    int number;
    bool compact;
    // Each digit takes 20 units, so 12 is 40 wide and 100 is 60. The compact 12 is 40 x 0.62 =
    // 24.8.
    float width;  // of the strokes' cells
  };
  const Case cases[] = {{12, false, 40}, {100, false, 60}, {12, true, 40 * 0.62f}};
  for (const Case& c : cases) {
    JourneyArt::CrateNumber n;
    n.number = c.number;
    n.compact = c.compact;
    n.set_size({100, 60});
    const auto drawn = record(n);
    std::vector<gfx::DrawCommand> lines;
    for (const auto& d : drawn)
      if (d.kind == DrawKind::polyline) lines.push_back(d);
    // One polyline for each digit: two for 12, three for 100.
    ASSERT_EQ(lines.size(), std::to_string(c.number).size());
    const float s = c.compact ? 0.62f : 1;
    // Centres the number in the 100 x 60 control. The full-size 12 starts at (30, 17), the compact
    // one at (37.6, 21.94).
    const ui::Vec2 origin{(100 - c.width) / 2, (60 - 26 * s) / 2};
    // The first digit is a "1": (4, 7) slanted.
    const ui::Vec2 first = JourneyArt::CrateNumber::slant({4, 7});
    EXPECT_NEAR(lines[0].points[0].x, origin.x + first.x * s, 1e-4) << c.number;
    EXPECT_NEAR(lines[0].points[0].y, origin.y + first.y * s, 1e-4) << c.number;
    // The stroke shrinks with the digits, to about 2.26 for the compact number.
    EXPECT_FLOAT_EQ(lines[0].width, 3.65f * s);
  }
}

TEST(JourneyArt, StarsStandSeventeenAndAHalfApart) {
  for (int stars : {1, 3}) {
    JourneyArt::CrateNumber n;
    n.number = 7;
    n.stars = stars;
    n.set_size({100, 60});
    std::vector<float> xs;
    for (const auto& d : record(n)) {
      // The digits are polylines, so the polygons are the stars alone.
      if (d.kind != DrawKind::polygon) continue;
      // Measured from the middle of the 100-wide control, which makes a single star 0 and puts
      // three evenly to both sides.
      xs.push_back(mean(d.points).x - 50);
      EXPECT_EQ(d.colors.at(0), JourneyArt::CrateNumber::STAR_GOLD);
      // The star's centre is at 60 - 9 = 51, and its first point, the tip, 7.5 higher at 43.5.
      EXPECT_FLOAT_EQ(d.points[0].y - 60 + 9, -7.5f);  // pointing up, 9 above the bottom
    }
    const std::vector<float> want = stars == 1 ? std::vector<float>{0} : std::vector<float>{-17.5f, 0, 17.5f};
    ASSERT_EQ(xs.size(), want.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 1e-3);
  }
  // The chalk look's stars are pale blue.
  JourneyArt::CrateNumber chalk;
  // The star colour follows the number's ink; no separate setting is given for it.
  chalk.ink = JourneyArt::CHALK;
  chalk.stars = 1;
  chalk.set_size({100, 60});
  for (const auto& d : record(chalk)) {
    if (d.kind != DrawKind::polygon) continue;
    EXPECT_EQ(d.colors.at(0), JourneyArt::CrateNumber::STAR_CHALK);
  }
}

TEST(JourneyArt, BlueprintCratesLookAlikeButForTheMark) {
  const auto crate_of = [](const std::string& state) {
    JourneyArt::Crate crate;
    crate.blueprint = true;
    crate.state = state;
    crate.previous = true;
    // Keeps the kind and points of each command and leaves out colours and rectangles, so the
    // comparison is about the shapes drawn.
    std::vector<std::pair<DrawKind, std::vector<ui::Vec2>>> out;
    for (const auto& c : record(crate)) out.emplace_back(c.kind, c.points);
    return out;
  };
  // On a blueprint the crate itself must not show the state, which is left to the mark checked
  // below.
  EXPECT_EQ(crate_of("locked"), crate_of("cleared"));
  const auto mark_of = [](const std::string& state) {
    JourneyArt::StateMark mark;
    mark.blueprint = true;
    mark.state = state;
    mark.set_size({32, 32});
    return record(mark);
  };
  const auto locked = mark_of("locked"), cleared = mark_of("cleared");
  // A different number of commands is enough to tell that the two marks are not the same drawing.
  EXPECT_NE(locked.size(), cleared.size());
  EXPECT_EQ(locked.front().kind, DrawKind::arc);  // the padlock's shackle
  EXPECT_EQ(cleared.front().kind, DrawKind::polyline);
  // The garage look tints the picture by state.
  EXPECT_EQ(JourneyArt::Crate::tint("locked"), gfx::Color::rgb(0xd4b18b));
  EXPECT_EQ(JourneyArt::Crate::tint("current"), gfx::Color::rgb(0xffe9bf));
  EXPECT_EQ(JourneyArt::Crate::tint("cleared"), gfx::colors::white);
}

}  // namespace
}  // namespace cranklet::testing
