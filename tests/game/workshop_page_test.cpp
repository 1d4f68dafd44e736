// The workshop page's detail card and grid, and the inventory's order,
// through the tree's real router.
#include <gtest/gtest.h>

#include "game/game_fixture.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/surface_options.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"

namespace cranklet::testing {
namespace {

// The helpers look controls up afresh on each call, because going to a page or choosing a part can
// replace the controls found before.
struct WorkshopPage : GameFixture {
  // With no control given it reads the whole current page. The texts come from Label nodes, so
  // wording held by another kind of control is not in the list.
  std::vector<std::string> texts(ui::Control* from = nullptr) {
    std::vector<std::string> out;
    collect(from ? *from : *game->page_root.get(), out);
    return out;
  }
  // Walks parents before children and children in order, so the first text found under a row is
  // its first label. A hidden or queued for free control is left out with its whole subtree, so a
  // page on its way out does not count.
  void collect(ui::Control& c, std::vector<std::string>& out) {
    if (!c.visible() || c.is_queued_for_free()) return;
    if (auto* l = dynamic_cast<ui::Label*>(&c)) out.push_back(l->text());
    for (std::size_t i = 0; i < c.child_count(); ++i) collect(*c.child(i), out);
  }
  // The whole text of one label must match; a part of a longer text is not enough.
  bool shows(const std::string& text) {
    const auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // The part is set before _go, so that the page is opened with that choice, and a frame passes
  // before anything is read from it.
  void show(const std::string& part) {
    game->workshop_part = part;
    game->_go("workshop");
    frame();
  }
  // Replaces the owned list instead of adding to it: own({"ramp"}) after a longer list takes the
  // other parts away.
  void own(std::initializer_list<const char*> ids) {
    Json owned = Json::array();
    for (const char* id : ids) owned.push_back(id);
    set_profile("owned", owned);
  }
  // Null when the grid is missing or is not a scroll container, so callers assert it before use.
  ui::ScrollContainer* grid() {
    return dynamic_cast<ui::ScrollContainer*>(find("workshop_parts"));
  }
};

TEST_F(WorkshopPage, DetailCardReadsOwnershipAndUnlocks) {
  open();
  own({"ramp", "spring"});
  // With 200 levels completed, the level count is not what holds the two unowned parts back:
  // gap_ramp tells that guides are locked, gate that the part is missing. Both actions follow
  // ownership in all three cases.
  set_profile("completed", 200);
  struct Case {
    std::string part;
    std::string description;
    bool owned;
  };
  const DefinitionRef gate = game->part_definitions.at("gate");
  const Case cases[] = {
      {"spring", game->part_note("spring"), true},
      {"gap_ramp", game->say("guides_locked"), false},
      {"gate", game->say("missing_part"), false},
  };
  for (const Case& c : cases) {
    show(c.part);
    EXPECT_TRUE(shows(c.description)) << c.part;
    EXPECT_EQ(button(game->say("sandbox"))->disabled(), !c.owned) << c.part;
    EXPECT_EQ(button(game->say("try_part"))->disabled(), !c.owned) << c.part;
    // Only the owned spring tells its highest power.
    EXPECT_EQ(shows(text::fill(game->say("power_max"), {"5"})), c.part == "spring") << c.part;
  }
  // Still locked: its unlock level instead.
  set_profile("completed", 3);
  show("curved_ramp");
  // The level is read from the definition, so the test follows the catalog. The assertion after it
  // makes sure that 3 completed levels really fall short of it.
  const long long unlock = Campaign::threshold(*game->part_definitions.at("curved_ramp"));
  ASSERT_GT(unlock, 3);
  EXPECT_TRUE(shows(text::fill(game->say("unlock_level"), {text::format_int(unlock)})));

  // The actions refuse a part that is not owned, whatever calls them.
  show("gate");
  // Called directly, past the disabled buttons. The frame that follows gives a page change put off
  // until later the chance to show itself before the page is checked.
  game->_open_sandbox();
  game->_open_trial(*gate);
  frame();
  EXPECT_EQ(game->page, "workshop");
  // An owned one opens its trial bench.
  show("spring");
  ASSERT_TRUE(tap(game->say("try_part")));
  EXPECT_EQ(game->page, "trial");
  EXPECT_EQ(json::string_or(game->trial_definition, "id", ""), "spring");
  // Escape must lead back to the workshop, since the next tap looks for its button on that page.
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "workshop");
  ASSERT_TRUE(tap(game->say("opus_magnum")));
  EXPECT_EQ(game->page, "opus_magnum");
}

TEST_F(WorkshopPage, MaterialCardOnlyForBodyMaterials) {
  open();
  own({"ramp", "boat", "pressure_switch"});
  set_profile("completed", 40);
  const PartDefinition& boat = *game->part_definitions.at("boat");
  const std::string material = json::string_or(boat, "material", "");
  // An empty material would leave the lookup below without an entry to dereference, so the test
  // stops here instead.
  ASSERT_FALSE(material.empty());
  show("boat");
  const std::string heading = Catalog::body_material_title("boat", game->language()) + " · " +
                              SurfaceOptions::material_title(material, game->language());
  EXPECT_TRUE(shows(heading));
  EXPECT_TRUE(shows(SurfaceOptions::description(*SurfaceOptions::find_material(material), game->language(), true)));
  // A switch has no body material: no card.
  ASSERT_TRUE(Catalog::body_materials("pressure_switch").empty());
  show("pressure_switch");
  // The heading joins its two titles with this separator, so searching for it catches a card for
  // whatever material, not just the boat's.
  for (const std::string& t : texts()) EXPECT_EQ(t.find(" · "), std::string::npos) << t;
  // A part not owned shows none either.
  own({"ramp"});
  // The page is opened again after the owned list changes. The part and its heading are the same
  // as before; ownership alone differs.
  show("boat");
  EXPECT_FALSE(shows(heading));
}

TEST_F(WorkshopPage, GridStartsWithFanAndBoatAndKeepsTheChoiceInView) {
  open();
  show("ramp");
  ui::ScrollContainer* g = grid();
  ASSERT_TRUE(g);
  ui::Control* cells = g->content();
  ASSERT_GE(cells->child_count(), 3u);
  EXPECT_EQ(cells->child(0)->accessible_name(), game->part_name(*game->part_definitions.at("fan")));
  EXPECT_EQ(cells->child(1)->accessible_name(), game->part_name(*game->part_definitions.at("boat")));
  // No cell may bear the name of a kind listed in Campaign::PARTS. Names are compared because
  // cells show no part id here.
  for (std::size_t i = 0; i < cells->child_count(); ++i)
    for (std::string_view kind : Campaign::PARTS)
      EXPECT_NE(cells->child(i)->accessible_name(), game->part_name(*game->part_definitions.at(std::string(kind))));
  // The last one chosen is scrolled into view once the page is laid out again.
  const std::string last = cells->child(cells->child_count() - 1)->accessible_name();
  // The content must overflow, or a scroll above 0 further down could not be reached at all.
  EXPECT_GT(g->max_scroll().y, 0);
  g->set_scroll({0, g->max_scroll().y});
  ASSERT_TRUE(tap(last));
  // The container is fetched again after the tap; the old pointer belongs to the former layout.
  g = grid();
  ASSERT_TRUE(g);
  EXPECT_GT(g->scroll().y, 0);
  ui::Control* chosen = find(last, g);
  ASSERT_TRUE(chosen);
  // Both rectangles are global, so they compare directly whatever the scroll. The bottom edge is
  // allowed half a unit for rounding.
  const ui::Rect view = g->global_rect(), r = chosen->global_rect();
  EXPECT_GE(r.y, view.y);
  EXPECT_LE(r.bottom(), view.bottom() + 0.5f);
  EXPECT_EQ(game->part_name(*game->part_definitions.at(game->workshop_part)), last);
}

TEST_F(WorkshopPage, InventoryListsBoughtOptionsThenOwnedParts) {
  open();
  set_profile("completed", 30);
  own({"ramp", "spring", "boat"});
  game->progress->profile()["owned_materials"] = Json::array({"cork"});
  game->progress->profile()["owned_modifiers"] = Json::array({"sand"});
  game->progress->profile()["owned_liquids"] = Json::array({"brine"});
  game->_go("inventory");
  frame();
  auto* list = dynamic_cast<ui::ScrollContainer*>(find("inventory_list"));
  ASSERT_TRUE(list);
  // The list ends 148 units above the bottom of a 920 unit page, at 772.
  EXPECT_FLOAT_EQ(list->global_rect().bottom(), 920 - 148);
  EXPECT_FLOAT_EQ(list->rect().w, 366);
  std::vector<std::string> order;
  for (std::size_t i = 0; i < list->content()->child_count(); ++i) {
    // The first label of a row stands for its name. A row without labels still adds an empty
    // entry, so the count and the positions stay true to the list.
    const auto t = texts(list->content()->child(i));
    order.push_back(t.empty() ? "" : t.front());
  }
  const std::vector<std::string> want{game->surface_option_name("materials", "cork"),
                                      game->surface_option_name("modifiers", "sand"),
                                      game->surface_option_name("liquids", "brine"),
                                      game->say("ramp"), game->say("spring"), game->say("boat")};
  // Owned parts follow the offer order; compare the options exactly and the parts as a set.
  ASSERT_EQ(order.size(), want.size());
  // The three options must come in the order material, modifier, liquid. The size check before
  // this keeps begin() + 3 within both vectors.
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), std::vector<std::string>(want.begin(), want.begin() + 3));
  std::vector<std::string> parts(order.begin() + 3, order.end()), wanted(want.begin() + 3, want.end());
  std::sort(parts.begin(), parts.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(parts, wanted);
  // Never a stock option, never a price.
  EXPECT_FALSE(shows(game->surface_option_name("materials", "wood")));
  for (const std::string& t : texts()) EXPECT_FALSE(text::starts_with(t, game->say("buy_action"))) << t;
  // An owned part keeps its button, named by the part and the owned mark, but it is disabled as
  // there is nothing left to buy.
  ui::Button* owned = button(game->say("spring") + " · " + game->say("owned"));
  ASSERT_TRUE(owned);
  EXPECT_TRUE(owned->disabled());
}

}  // namespace
}  // namespace cranklet::testing
