// The radial menu on a real tree: taps go in through the router.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/recording_canvas.hpp"
#include "game/build/build_picker.hpp"
#include "game/build/radial_menu.hpp"
#include "model/campaign.hpp"
#include "pictures.hpp"
#include "platform/geometry.hpp"

namespace cranklet {
namespace {

using ui::Vec2;

// Drives the radial menu with synthetic mouse events on a 480 by 920 tree and checks its gestures,
// geometry, colours and drawing. Each choice built here appends its caption to a log when it runs,
// and MenuBench sends back and dismiss to the same log, so one list shows what reacted, in which
// order, and that nothing else did. The choices keep a bare pointer to that log, so it must
// outlive the menu. Presenting again replaces the menu, so a reference to the earlier one is good
// only until the next present.
RadialChoice choice(std::string caption, std::vector<std::string>* log, bool enabled = true) {
  RadialChoice c;
  c.title = caption + " title";
  c.caption = caption;
  c.enabled = enabled;
  c.action = [log, caption] { log->push_back(caption); };
  return c;
}

// Captions carry the index, so "petal 3" in the log names the petal that ran.
std::vector<RadialChoice> petals(int n, std::vector<std::string>* log, const std::string& prefix = "petal") {
  std::vector<RadialChoice> out;
  for (int i = 0; i < n; ++i) out.push_back(choice(prefix + " " + std::to_string(i), log));
  return out;
}

struct MenuBench {
  ui::UiTree tree{{480, 920}};
  RadialMenu* menu = nullptr;
  std::vector<std::string> log;
  Vec2 dismissed_at{-1, -1};

  // The old menu is only queued for freeing, so a page may be replaced from inside the action of
  // one of its own petals. An expanded index of -1 means no petal has an outer fan. The callbacks
  // capture this bench, so it must stay where it is while the menu lives.
  void present(std::vector<RadialChoice> inner, std::string detail = "Pick a part", int expanded = -1,
               std::vector<RadialChoice> outer = {}, bool root = true) {
    if (menu) menu->queue_free();
    menu = tree.root().add<RadialMenu>();
    menu->present(RadialMenu::screen_bounds(tree.root(), tree.root()), std::move(inner), "Parts", std::move(detail),
                  [this] { log.push_back("back"); },
                  [this](Vec2 at) {
                    log.push_back("dismiss");
                    dismissed_at = at;
                  },
                  "Close", root, expanded, std::move(outer));
  }
  // The menu's geometry is in its own coordinates while the router takes the tree's, so every
  // point fed in goes through here.
  Vec2 global(Vec2 local) const { return menu->to_global(local); }
  // Press and release share one point, so a tap has no travel that could void it.
  void tap(Vec2 local) {
    tree.feed(ui::InputEvent::mouse_press(global(local)));
    tree.feed(ui::InputEvent::mouse_release(global(local)));
  }
  void shot(const std::string& name) {
    // No frame has run since the menu was presented, so the layout is brought up to date before
    // drawing.
    tree.update_layout();
    build_testing::save_tree(tree, name, {0, 0, 480, 920}, gfx::Color::rgb(0x5a4636));
  }
};

TEST(RadialMenu, ACategoryThenAPartArePickedByTapsAndEachPageReplacesTheLast) {
  MenuBench b;
  const Palette palette = Campaign::ordered_definitions();
  const Grouped grouped = BuildPicker::groups(palette, -1, 0);
  ASSERT_FALSE(grouped.empty());
  std::string chosen;
  // Runs as the action of a category petal while that petal's menu is still handling the release,
  // then presents the parts page in its place.
  auto open = [&](const std::string& key) {
    for (const auto& [k, entries] : grouped) {
      if (k != key) continue;
      // A page takes at most six parts; the min keeps a shorter group from being read past its
      // end.
      std::vector<PickerEntry> page(entries.begin(), entries.begin() + std::min<std::size_t>(entries.size(), 6));
      b.present(BuildPicker::radial_parts([](const PartDefinition& d) { return json::string_or(d, "id", "?"); },
                                          {}, page, [&](const std::string& id) { chosen = id; }, false),
                "Pick a part", -1, {}, false);
    }
  };
  b.present(BuildPicker::radial_groups("en", grouped, open), "Pick a category");
  b.shot("radial-categories");
  // Kept to compare with the menu after the tap. It can still be read then, because no frame has
  // ended and the queued menu is not yet deleted.
  RadialMenu* first = b.menu;
  EXPECT_EQ(first->choices()[0].category, "rails");
  b.tap(first->_icon_center(0));
  ASSERT_NE(b.menu, first);
  EXPECT_TRUE(first->is_queued_for_free()) << "the old page goes";
  EXPECT_FALSE(b.menu->is_root());
  b.shot("radial-rails");
  b.tap(b.menu->_icon_center(1));
  // Picking a part only stores its id and presents nothing, so the same page is still there to be
  // read.
  EXPECT_EQ(chosen, b.menu->choices()[1].id);
  EXPECT_FALSE(chosen.empty());
}

TEST(RadialMenu, OnlyAPressAndReleaseOnOnePetalWithinEightPixelsRunsIt) {
  MenuBench b;
  b.present(petals(6, &b.log));
  RadialMenu& m = *b.menu;
  const Vec2 a = m._icon_center(0), c = m._icon_center(1);
  // Press on one petal, release on another.
  b.tree.feed(ui::InputEvent::mouse_press(b.global(a)));
  b.tree.feed(ui::InputEvent::mouse_move(b.global(c)));
  b.tree.feed(ui::InputEvent::mouse_release(b.global(c)));
  // A detour of more than 8 px that comes back.
  b.tree.feed(ui::InputEvent::mouse_press(b.global(a)));
  // Nine pixels out and back again: the release lands exactly on the press point, so comparing
  // only those two points would let this run. The menu has to remember that the pointer strayed.
  b.tree.feed(ui::InputEvent::mouse_move(b.global(a + Vec2{9, 0})));
  b.tree.feed(ui::InputEvent::mouse_move(b.global(a)));
  b.tree.feed(ui::InputEvent::mouse_release(b.global(a)));
  // Covers both gestures above, since neither may leave an entry.
  EXPECT_TRUE(b.log.empty());
  // A canceled release.
  b.tree.feed(ui::InputEvent::mouse_press(b.global(a)));
  ui::InputEvent lift = ui::InputEvent::mouse_release(b.global(a));
  // The release is on the press point, so only this flag can stop the petal.
  lift.canceled = true;
  b.tree.feed(lift);
  EXPECT_TRUE(b.log.empty());
  // Within 8 px: it runs.
  b.tree.feed(ui::InputEvent::mouse_press(b.global(a)));
  // Exactly 8 px, so the limit itself still counts as a tap.
  b.tree.feed(ui::InputEvent::mouse_move(b.global(a + Vec2{0, 8})));
  b.tree.feed(ui::InputEvent::mouse_release(b.global(a + Vec2{0, 8})));
  EXPECT_EQ(b.log, (std::vector<std::string>{"petal 0"}));
  // A right button does nothing; the menu still takes it.
  b.tree.feed(ui::InputEvent::mouse_press(b.global(c), ui::MouseButton::right));
  b.tree.feed(ui::InputEvent::mouse_release(b.global(c), ui::MouseButton::right));
  // Still the one entry from the tap before.
  EXPECT_EQ(b.log.size(), 1u);
}

TEST(RadialMenu, CentreOutsideDisabledAndALabelOverANeighbour) {
  MenuBench b;
  // Long captions make the labels wide enough to reach over neighbouring petals, which the search
  // below relies on.
  std::vector<RadialChoice> inner = petals(6, &b.log, "a rather long caption");
  inner[2].enabled = false;
  b.present(std::move(inner));
  RadialMenu& m = *b.menu;
  // 26 px from the centre is still inside the hub, which answers with back.
  b.tap(m.center() + Vec2{0, 26});
  EXPECT_EQ(b.log, (std::vector<std::string>{"back"}));
  b.log.clear();
  b.tap(m._icon_center(2));  // disabled: nothing, and no dismiss either
  EXPECT_TRUE(b.log.empty());
  // 20 px past the rim, clear of every petal.
  const Vec2 outside = m.center() + Vec2{0, m.outer_radius() + 20};
  b.tap(outside);
  EXPECT_EQ(b.log, (std::vector<std::string>{"dismiss"}));
  EXPECT_FLOAT_EQ(b.dismissed_at.x, m.position().x + outside.x) << "in the parent's coordinates";
  EXPECT_FLOAT_EQ(b.dismissed_at.y, m.position().y + outside.y);
  // The search below expects its tap to be the only entry.
  b.log.clear();

  // A point of one petal's label that lies inside a neighbour's petal.
  bool found = false;
  // Walks each label pixel by pixel until a point also lies in another petal's outline. The found
  // flag ends all four loops, so there is just one tap.
  for (int i = 0; i < 6 && !found; ++i) {
    // Petal 2 is disabled and would log nothing.
    if (i == 2) continue;
    const ui::Rect r = m.label_rect(i);
    for (float y = r.y; y <= r.y + r.h && !found; y += 1) {
      for (float x = r.x; x <= r.x + r.w && !found; x += 1) {
        for (int j = 0; j < 6 && !found; ++j) {
          if (j == i) continue;
          std::vector<geometry::Vec2> poly;
          // The polygon test has its own vector type, so the outline is copied over point by
          // point.
          for (Vec2 p : m.outline(j)) poly.push_back({p.x, p.y});
          if (!geometry::point_in_polygon(poly, {x, y})) continue;
          found = true;
          b.tap({x, y});
          // The label's owner i must run, not petal j whose face lies under the point.
          EXPECT_EQ(b.log, (std::vector<std::string>{"a rather long caption " + std::to_string(i)}));
        }
      }
    }
  }
  // Without this the test would pass unseen if the layout changed and no overlap was left to tap.
  EXPECT_TRUE(found) << "no label overlaps a neighbour in this layout";
  b.shot("radial-disabled");
}

TEST(RadialMenu, AMenuWithoutChoicesDrawsNothingButStillAnswers) {
  MenuBench b;
  b.present({});
  gfx::RecordingCanvas canvas;
  b.menu->draw(canvas);
  EXPECT_TRUE(canvas.commands().empty());
  // With no petals the hub still answers at 20 px, and 60 px already counts as outside.
  b.tap(b.menu->center() + Vec2{20, 0});
  b.tap(b.menu->center() + Vec2{60, 0});
  EXPECT_EQ(b.log, (std::vector<std::string>{"back", "dismiss"}));
}

TEST(RadialMenu, PetalAnglesSpansAndRings) {
  MenuBench b;
  constexpr float PI = std::numbers::pi_v<float>;
  b.present(petals(2, &b.log));
  // Two petals lie left and right of the centre: pi points left, 0 points right.
  EXPECT_FLOAT_EQ(b.menu->angle(0), PI);
  EXPECT_FLOAT_EQ(b.menu->angle(1), 0);
  b.shot("radial-two");
  b.present(petals(1, &b.log));
  // A lone petal points straight up, as y grows downward. It spans 0.85 radians to each side and
  // not the whole circle.
  EXPECT_FLOAT_EQ(b.menu->angle(0), -PI / 2);
  EXPECT_FLOAT_EQ(b.menu->half_span(0), 0.85f);
  b.shot("radial-one");

  // Three outer petals sit 1.07 radians apart, a little under 3.35 / 3 = 1.117. Seven share 3.35
  // radians, about 0.479 each.
  struct Case {
    int outer;
    float spacing;
  } cases[] = {{3, 1.07f}, {7, 3.35f / 7}};
  for (const Case& c : cases) {
    // Outer petals are numbered after the inner ones: with six inner, the fan starts at 6 and ends
    // at 5 + outer, which is 8 for three.
    b.present(petals(6, &b.log), "Pick a part", 1, petals(c.outer, &b.log, "outer"));
    const RadialMenu& m = *b.menu;
    EXPECT_NEAR(m.angle(7) - m.angle(6), c.spacing, 1e-5) << c.outer;
    // Each side gives up 0.02 radians, which leaves a gap of 0.04 between neighbours.
    EXPECT_NEAR(m.half_span(6), c.spacing / 2 - 0.02f, 1e-5);
    // The fan is centred on the expanded petal.
    EXPECT_NEAR((m.angle(6) + m.angle(5 + c.outer)) / 2, m.angle(1), 1e-5);
    EXPECT_EQ(m.outline(6).size(), 38u);
    // The rings keep at least 8 px from the menu's top edge, and the outer rim lies at least 65 px
    // beyond the inner one.
    EXPECT_LE(m.outer_radius(), m.center().y - 8);
    EXPECT_GE(m.outer_radius(), m.radius() + 65 - 1e-3);
  }
  b.shot("radial-seven-outer");
  // Outer petals without a valid expanded petal are not laid out.
  b.present(petals(3, &b.log), "x", 7, petals(2, &b.log, "outer"));
  // Index 3 would be the first outer petal, but 7 names none of the three inner ones.
  EXPECT_FALSE(b.menu->shown(3));
  EXPECT_TRUE(b.menu->outline(3).empty());
  // Seventy petals and more: the half span stays above 0 and labels finite.
  b.present(petals(80, &b.log));
  // With 80 petals half of an even share is only about 0.039 radians, so a gap taken from it must
  // not push it below zero.
  EXPECT_GT(b.menu->half_span(0), 0);
  for (int i = 0; i < 80; ++i) {
    const ui::Rect r = b.menu->label_rect(i);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.w) && r.w >= 0) << i;
  }
}

TEST(RadialMenu, ALongDetailMakesTheCaptionBoxTallAndTheRingsShrink) {
  MenuBench b;
  // 46 and 47 characters lie on either side of the length at which the caption box grows from 54
  // to 86 px.
  const std::string short_detail(46, 'a'), long_detail(47, 'a');
  b.present(petals(6, &b.log), short_detail, 0, petals(4, &b.log, "outer"));
  EXPECT_FLOAT_EQ(b.menu->caption_height(), 54);
  // Copied out now, because the next present replaces this menu.
  const float outer_short = b.menu->outer_radius();
  b.present(petals(6, &b.log), long_detail, 0, petals(4, &b.log, "outer"));
  EXPECT_FLOAT_EQ(b.menu->caption_height(), 86);
  EXPECT_LE(b.menu->outer_radius(), outer_short);
  // The caption box ends 10 px above the outer rim.
  EXPECT_FLOAT_EQ(b.menu->caption_box().y + b.menu->caption_box().h,
                  b.menu->center().y - b.menu->outer_radius() - 10);
  b.shot("radial-tall-caption");
  // Cyrillic counts characters, not bytes.
  b.present(petals(6, &b.log), "Выбери деталь из этого списка, их тут немного");
  // The text has 45 characters but takes 82 bytes in UTF-8, so counting bytes would give the tall
  // box.
  EXPECT_FLOAT_EQ(b.menu->caption_height(), 54);
}

TEST(RadialMenu, ColoursOutlinesAndGlyphsAsDrawn) {
  MenuBench b;
  std::vector<RadialChoice> inner = petals(6, &b.log);
  inner[0].active = true;
  inner[1].enabled = false;
  inner[2].trash = true;
  inner[3].icon = "»";
  inner[3].caption.clear();
  // This glyph alone gives the warning colour; the trash flag is not set here.
  inner[4].icon = "×";
  b.present(std::move(inner), "Pick", -1, {}, false);
  RadialMenu& m = *b.menu;
  EXPECT_EQ(m.petal_color(0).to_hex(), RadialMenu::GOLD.to_hex());
  EXPECT_EQ(m.petal_color(1).to_hex(), RadialMenu::DISABLED.to_hex());
  EXPECT_EQ(m.petal_color(2).to_hex(), RadialMenu::WARNING.to_hex());
  EXPECT_EQ(m.petal_color(4).to_hex(), RadialMenu::WARNING.to_hex());
  EXPECT_EQ(m.petal_color(5).to_hex(), RadialMenu::SEA.to_hex());
  // Hovered: lightened by 21 %; the tooltip follows.
  b.tree.feed(ui::InputEvent::mouse_move(b.global(m._icon_center(5))));
  EXPECT_EQ(m.petal_color(5).to_hex(), RadialMenu::SEA.lightened(0.21f).to_hex());
  EXPECT_EQ(m.tooltip, "petal 5 title");
  b.tree.feed(ui::InputEvent::mouse_move(b.global(m.center())));
  // The tooltip is the text handed to present, even off the root page, where the drawn glyph is
  // the back arrow.
  EXPECT_EQ(m.tooltip, "Close");

  gfx::RecordingCanvas canvas;
  m.draw(canvas);
  int petal_fills = 0;
  // Petals are told from other polygons by their 38 outline points; six petals drawn twice make
  // 12.
  for (const auto& c : canvas.of_kind(gfx::DrawKind::polygon))
    if (c.points.size() == 38) ++petal_fills;
  EXPECT_EQ(petal_fills, 12) << "a shadow and a face per petal";
  std::vector<std::string> texts;
  for (const auto& c : canvas.of_kind(gfx::DrawKind::text)) texts.push_back(c.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "↶"), texts.end()) << "back, not close, off the root page";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "»"), texts.end());
  // The label rectangles are the ones laid out.
  EXPECT_GT(m.label_rect(0).w, 0);
  EXPECT_EQ(m.label_rect(3).w, 0) << "no caption, no label";
  b.shot("radial-page");
}

}  // namespace
}  // namespace cranklet
