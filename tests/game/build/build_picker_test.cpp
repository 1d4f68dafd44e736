/*
 * Checks how the build screen offers parts: which ones a budget shows or enables, how they are
 * grouped and ordered, what their menu petals say, and how the tray and icons look. The budget
 * tests run from a single availability value up to groups, whose entries have the same shape as
 * those radial_parts turns into petals. The tray tests click through a real UI tree and save
 * pictures of each state. The last test records draw calls instead, so the grey filter's colours
 * can be compared as numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "build_fixture.hpp"
#include "canvas/recording_canvas.hpp"
#include "game/build/build_picker.hpp"
#include "game/core/strings.hpp"
#include "model/campaign.hpp"
#include "model/economy.hpp"
#include "model/packs.hpp"
#include "pictures.hpp"

namespace cranklet {
namespace {

// Points come in as Json rather than a number, so a case can pass a fraction or a string and reach
// the fallback cost.
DefinitionRef definition(std::string id, std::string base, Json points) {
  Json d = Json::object();
  d["id"] = std::move(id);
  d["base"] = std::move(base);
  d["points"] = std::move(points);
  return std::make_shared<const PartDefinition>(d);
}

Words english() {
  return [](std::string_view key) { return Strings::line(key, "en"); };
}

// The result is 1 for a part that can be placed, 0 for one shown but too dear for what is left,
// and -1 for one dearer than the whole limit, which is hidden. With limit 10 and 7 spent, 3 are
// left: 3 points give 1, 4 give 0 and 11 give -1. 2.9 points count as 2, which just fits the 2
// left after 8 spent.
TEST(BuildPicker, AvailabilityByTheBudget) {
  struct Case {
    Json points;
    long long limit, spent;
    int expected;
  } cases[] = {
      {3, 10, 7, 1},   {4, 10, 7, 0},   {11, 10, 7, -1},  // limit 10, 7 spent
      {0, 10, 9, 1},   {0, 10, 10, 0},                     // 0 points cost 1
      {2.9, 10, 8, 1},                                      // the whole points count
      {1, 0, 0, -1},                                        // limit 0 hides everything
      {500, -1, 999, 1},                                    // no budget: all enabled
      {"x", 10, 10, 0},                                     // not a number: costs 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildPicker::availability(*definition("d", "cube", c.points), c.limit, c.spent), c.expected)
        << c.points.dump() << " " << c.limit << " " << c.spent;
  // The economy's "no limit" is the picker's negative limit.
  EXPECT_LT(BuildPicker::picker_limit(Economy::limit(0)), 0);
  // A real limit passes through unchanged; "no limit" is the value that needs turning into a
  // negative one.
  EXPECT_EQ(BuildPicker::picker_limit(Economy::limit(20)), Economy::limit(20));
}

TEST(BuildPicker, GroupsKeepTheCategoryOrderAndThePaletteOrderAndDropEmptyOnes) {
  // Parts are offered with their categories mixed, so the grouped order can't come from the
  // offering order alone.
  Palette palette;
  palette.offer("fan", definition("fan", "fan", 2));
  palette.offer("mystery", definition("mystery", "teleporter", 1));  // an unlisted kind
  palette.offer("ball", definition("ball", "ball", 1));
  palette.offer("dear", definition("dear", "ramp", 40));  // hidden at limit 10
  palette.offer("ramp", definition("ramp", "ramp", 2));
  palette.offer("short", definition("short", "short_ramp", 9));
  // Limit 10 with 2 spent leaves 8. The 9-point part fits the limit but not the rest, so it stays
  // listed and disabled; the 40-point one exceeds the limit and is left out.
  const Grouped grouped = BuildPicker::groups(palette, 10, 2);
  std::vector<std::string> keys;
  for (const auto& g : grouped) keys.push_back(g.first);
  // There is no "motion" key because nothing in this palette belongs to that category.
  EXPECT_EQ(keys, (std::vector<std::string>{"rails", "cargo", "devices"}));
  ASSERT_EQ(grouped[0].second.size(), 2u);
  EXPECT_EQ(grouped[0].second[0].id, "ramp");
  EXPECT_EQ(grouped[0].second[1].id, "short");
  EXPECT_FALSE(grouped[0].second[1].enabled) << "9 points over 8 left";
  EXPECT_EQ(grouped[2].second[0].id, "fan");
  // A kind the picker doesn't list falls into devices, so such a part can still be reached.
  EXPECT_EQ(grouped[2].second[1].id, "mystery");
  EXPECT_TRUE(BuildPicker::groups(palette, 0, 0).empty()) << "the screen then says no_parts";
  EXPECT_EQ(BuildPicker::category("candle"), "motion");
  EXPECT_EQ(BuildPicker::category("electric_candle"), "devices");
  EXPECT_EQ(BuildPicker::category("boat"), "cargo");
  EXPECT_EQ(BuildPicker::category("bumper"), "rails");
}

TEST(BuildPicker, RailsComeInTheStockPacksOrder) {
  const Palette palette = Campaign::ordered_definitions();
  std::vector<std::string> stock_order;
  for (const Json& pack : Packs::stock())
    for (const Json& d : pack["parts"]) stock_order.push_back(json::string_or(d, "id", ""));
  std::vector<std::string> seen;
  for (const auto& [id, d] : palette) seen.push_back(id);
  // The palette follows the pack, whatever the ids' alphabetical order.
  std::vector<std::string> expected;
  // Walking the packs and keeping the ids that were seen gives the wanted order. An id in the
  // palette that no pack has would be missing here and fail the comparison.
  for (const std::string& id : stock_order)
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) expected.push_back(id);
  EXPECT_EQ(seen, expected);
  // A negative limit keeps cost from hiding any part.
  const Grouped grouped = BuildPicker::groups(palette, -1, 0);
  ASSERT_FALSE(grouped.empty());
  ASSERT_EQ(grouped[0].first, "rails");
  std::vector<std::string> rails;
  for (const auto& e : grouped[0].second) rails.push_back(e.id);
  EXPECT_EQ(rails.front(), "ramp");
  EXPECT_EQ(Campaign::definitions().size(), palette.size());
}

TEST(BuildPicker, PetalsTitlesAndSizeTitles) {
  // The enabled flags are set by hand, so the petals are tested apart from the budget rules.
  const std::vector<PickerEntry> entries{{"ramp", definition("ramp", "ramp", 3), true},
                                         {"free", definition("free", "cube", 0), false}};
  std::vector<std::string> chosen;
  auto name = [](const PartDefinition& d) { return "name of " + json::string_or(d, "id", ""); };
  // The last argument says whether a budget applies. With it the title carries the cost, while the
  // caption stays the bare name.
  const auto limited =
      BuildPicker::radial_parts(name, english(), entries, [&](const std::string& id) { chosen.push_back(id); }, true);
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_EQ(limited[0].title, "name of ramp · Cost 3");
  // Zero points are shown as cost 1, the same minimum that availability charges.
  EXPECT_EQ(limited[1].title, "name of free · Cost 1");
  EXPECT_EQ(limited[0].caption, "name of ramp");
  EXPECT_FALSE(limited[1].enabled);
  // The action of a disabled petal still reports its id when called, so whoever shows the petal
  // has to honour the enabled flag.
  limited[1].action();
  EXPECT_EQ(chosen, (std::vector<std::string>{"free"}));
  const auto open = BuildPicker::radial_parts(name, english(), entries, {}, false);
  EXPECT_EQ(open[0].title, "name of ramp");

  Palette one;
  one.offer("ramp", definition("ramp", "ramp", 1));
  const Grouped grouped = BuildPicker::groups(one, -1, 0);
  // The caption is translated, but the category stays the plain key, so code can compare it in any
  // language.
  const auto categories = BuildPicker::radial_groups("tr", grouped, {});
  EXPECT_EQ(categories[0].caption, "Oluklar");
  EXPECT_EQ(categories[0].category, "rails");
  EXPECT_EQ(BuildPicker::say("ru", "pick_group"), "Выбери категорию");

  using build_testing::part;
  EXPECT_EQ(BuildPicker::size_title_key(part("r", "ramp", 5, 5)), "length");
  EXPECT_EQ(BuildPicker::size_title_key(part("b", "ball", 5, 5)), "diameter");
  EXPECT_EQ(BuildPicker::size_title_key(part("c", "cube", 5, 5)), "size");
  // The same kind as the ball above, but with an asset of its own: the title key turns from
  // "diameter" to "size".
  PartRecord sprite_ball = part("s", "ball", 5, 5);
  Json def = Json::object();
  def["id"] = "painted";
  def["base"] = "ball";
  def["asset"] = Json::object({{"png", "iVBORw0KGgo="}, {"size", Json::array({30, 30})}});
  sprite_ball.spec = std::make_shared<const PartDefinition>(def);
  // Without this check, a definition whose asset is not recognised would make the next line fail
  // for an unclear reason.
  ASSERT_TRUE(Catalog::asset(sprite_ball));
  EXPECT_EQ(BuildPicker::size_title_key(sprite_ball), "size");
}

// The short ramp gives up 12 of the 100 units on either side, leaving 76 and staying centred; the
// height is untouched.
TEST(BuildPicker, TheShortRampIconIsNarrower) {
  ui::Control parent;
  ui::Control* ramp = BuildPicker::part_icon(parent, {0, 0, 100, 40}, *definition("ramp", "ramp", 1));
  ui::Control* short_ramp = BuildPicker::part_icon(parent, {0, 0, 100, 40}, *definition("short_ramp", "short_ramp", 1));
  EXPECT_FLOAT_EQ(ramp->size().x, 100);
  EXPECT_FLOAT_EQ(short_ramp->size().x, 76);
  EXPECT_FLOAT_EQ(short_ramp->position().x, 12);
  EXPECT_FLOAT_EQ(short_ramp->size().y, 40);
}

TEST(BuildPicker, TheTrayInEachStateAndMutedIcons) {
  struct Case {
    const char* name;
    bool running, can_reset, rewound, show_catalog;
    bool parts_enabled;
    const char* reset_tip;
  } cases[] = {
      {"tray-building", false, true, false, true, true, "Reset"},
      {"tray-running", true, true, true, true, false, "Rewind"},
      {"tray-no-catalog", false, false, false, false, false, "Reset"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh tree, so a click can't land on the tray of the case before.
    ui::UiTree tree{{480, 920}};
    int opened = 0;
    const TrayControls t = BuildPicker::tray(tree.root(), english(), false, 800, [&] { ++opened; }, {}, {}, c.running,
                                             true, c.can_reset, c.rewound, c.show_catalog, nullptr, {}, {}, true);
    ASSERT_TRUE(t.parts && t.run && t.reset && t.console);
    EXPECT_EQ(t.run, t.console->launch_button);
    // The parts button is off while a run is going, even with the catalog shown, and also when
    // there is no catalog.
    EXPECT_EQ(t.parts->disabled(), !c.parts_enabled) << c.name;
    EXPECT_EQ(t.parts->tooltip, "Parts");
    EXPECT_EQ(t.reset->tooltip, c.reset_tip) << c.name;
    EXPECT_EQ(t.reset->accessibility_name, c.reset_tip);
    EXPECT_EQ(t.reset->disabled(), !c.can_reset);
    EXPECT_FLOAT_EQ(t.console->position().x, 104);
    EXPECT_FLOAT_EQ(t.console->position().y, 801);
    // The click goes through the tree rather than calling the callback, so it proves that a
    // disabled button really stays silent.
    const ui::Vec2 at = build_testing::centre_of(*t.parts);
    tree.feed(ui::InputEvent::mouse_press(at));
    tree.feed(ui::InputEvent::mouse_release(at));
    EXPECT_EQ(opened, c.parts_enabled ? 1 : 0);
    build_testing::save_tree(tree, c.name, {0, 780, 480, 130});
  }

  // Icons: plain above, muted below, every descendant greyed with them.
  ui::UiTree tree{{480, 920}};
  const char* kinds[] = {"ramp", "cube", "spring", "gate", "fan", "boat"};
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) {
      // Six icons at a 76-unit step end at x 450, and the second row ends at y 140, so both rows
      // fit the saved 480 by 150 area.
      ui::Control* icon = BuildPicker::part_icon(tree.root(), {10.0f + 76 * float(i), 10.0f + 70 * float(row), 60, 60},
                                                 *definition(kinds[i], kinds[i], 1));
      if (row == 1) BuildPicker::mute(*icon);
    }
  }
  build_testing::save_tree(tree, "icons-muted", {0, 0, 480, 150}, gfx::Color::rgb(0xf9dca6));
}

TEST(GreyLook, ColoursTurnToTheirLuminanceAndTheFlagCarriesToDescendants) {
  // Draws one rectangle, one text and one polygon with a colour per corner, since each of these
  // paths has to apply the filter itself.
  struct Painter : ui::Control {
    void draw(gfx::Canvas& canvas) override {
      canvas.draw_rect({0, 0, 4, 4}, gfx::Color::rgb(0xff0000));
      canvas.draw_text("x", {0, 0}, gfx::Font::of(12), gfx::Color{0, 1, 0, 0.8f});
      const std::array<gfx::Vec2, 3> tri{gfx::Vec2{0, 0}, {4, 0}, {0, 4}};
      const std::array<gfx::Color, 3> colors{gfx::Color::rgb(0x0000ff), gfx::Color::rgb(0xffffff),
                                             gfx::Color::rgb(0x000000)};
      canvas.draw_colored_polygon(tri, colors);
    }
  };
  ui::UiTree tree{{100, 100}};
  auto* icon = tree.root().add<ui::Control>();
  // The flag is set on the parent, which draws nothing here; the painter below it must inherit the
  // grey.
  icon->greyed = true;
  icon->add<Painter>();
  tree.root().add<Painter>();  // a sibling keeps its colours
  gfx::RecordingCanvas canvas({100, 100});
  tree.draw(canvas);
  const auto rects = canvas.of_kind(gfx::DrawKind::rect);
  ASSERT_EQ(rects.size(), 2u);
  // Pure red has luminance 0.299. The filter scales that by 0.75 and adds 0.16, giving about 0.384
  // in each channel.
  const float red = 0.299f * 0.75f + 0.16f;
  EXPECT_NEAR(rects[0].colors[0].r, red, 1e-5);
  EXPECT_NEAR(rects[0].colors[0].g, red, 1e-5);
  EXPECT_NEAR(rects[0].colors[0].a, 0.75f, 1e-5);
  EXPECT_EQ(rects[1].colors[0].to_hex(), "#ff0000");
  const auto texts = canvas.of_kind(gfx::DrawKind::text);
  EXPECT_NEAR(texts[0].colors[0].b, 0.587f * 0.75f + 0.16f, 1e-5);
  // Alpha is scaled by 0.75 too, so the text's 0.8 becomes 0.6.
  EXPECT_NEAR(texts[0].colors[0].a, 0.6f, 1e-5);
  const auto polys = canvas.of_kind(gfx::DrawKind::colored_polygon);
  // Every corner is converted by itself: white gives 0.75 + 0.16 = 0.91, and black keeps just the
  // 0.16.
  EXPECT_NEAR(polys[0].colors[1].r, 0.91f, 1e-5);
  EXPECT_NEAR(polys[0].colors[2].r, 0.16f, 1e-5);
  EXPECT_FALSE(canvas.grey()) << "the filter ends with the control";
}

}  // namespace
}  // namespace cranklet
