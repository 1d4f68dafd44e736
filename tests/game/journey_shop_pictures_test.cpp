// The journey pages, the shop's sections, the offer card, the workshop page,
// the inventory and the upgrade block drawn headless, written as pictures
// for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "canvas/sdl_canvas.hpp"
#include "game/game_fixture.hpp"
#include "model/campaign.hpp"

namespace cranklet::testing {
namespace {

struct Window {
  const char* name;
  float width, height;
};
constexpr Window PHONES[] = {{"920", 480, 920}, {"1066", 480, 1066}};
constexpr Window WIDE{"wide", 1280, 920};

struct JourneyShopPictures : GameFixture {
  std::vector<std::string> missing;
  std::map<std::pair<int, int>, std::unique_ptr<gfx::HeadlessCanvas>> canvases;

  void shot(const std::string& name, const Window& w) {
    frame();
    auto& canvas = canvases[{int(w.width), int(w.height)}];
    if (!canvas) canvas = gfx::HeadlessCanvas::create(int(w.width), int(w.height), 1);
    ASSERT_TRUE(canvas);
    canvas->set_reporter([this](const std::string& m) { missing.push_back(m); });
    canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
    tree.draw(*canvas);
    canvas->end_frame();
    std::filesystem::create_directories(CRANKLET_GAME_PAGES_DIR);
    const std::string file = std::string(CRANKLET_GAME_PAGES_DIR) + "/" + name + "-" + w.name + ".png";
    ASSERT_TRUE(canvas->save_png(file)) << file;
    // Something is drawn at both ends of the window, never the clear colour alone.
    EXPECT_NE(canvas->pixel(4, int(w.height) - 150), gfx::Color::rgb(0x2b3a2f)) << name;
    EXPECT_NE(canvas->pixel(int(w.width) - 4, 200), gfx::Color::rgb(0x2b3a2f)) << name;
  }
  void use(const Window& w) { tree.set_size({w.width, w.height}); }
};

TEST_F(JourneyShopPictures, JourneyPages) {
  open();
  struct Page {
    int page;
    long long completed;
  };
  const Page pages[] = {{0, 0}, {0, 7}, {1, 12}, {1, 20}, {10, 104}, {10, 120}, {20, 200}};
  for (const Window& w : {PHONES[0], PHONES[1], WIDE}) {
    use(w);
    for (const Page& p : pages) {
      set_profile("completed", p.completed);
      // A few best stars on the cleared crates.
      for (int n = 1; n <= p.completed && n <= 200; ++n) game->progress->profile()["stars"][std::to_string(n)] = 1 + n % 3;
      game->_go("journey", p.page);
      shot("journey-page-" + std::to_string(p.page) + "-completed-" + std::to_string(p.completed), w);
    }
    set_profile("hide_development", true);
    for (const Page& p : {Page{1, 12}, Page{10, 104}, Page{20, 200}}) {
      set_profile("completed", p.completed);
      game->_go("journey", p.page);
      shot("journey-page-" + std::to_string(p.page) + "-hidden-development", w);
    }
    set_profile("hide_development", false);
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(JourneyShopPictures, ShopSectionsAndTheOfferCard) {
  open();
  set_profile("completed", 14);
  set_profile("coins", 180);
  set_profile("bolts", 1);
  game->progress->profile()["owned_materials"] = Json::array({"cork"});
  game->progress->profile()["pet"]["stock"]["pet_fish"] = 999;
  for (const Window& w : PHONES) {
    use(w);
    for (const auto& tab : Game::SHOP_TABS) {
      const std::string section(tab.name);
      if (section == "materials") {
        for (const auto& sub : Game::MATERIAL_TABS) {
          game->shop_section = section;
          game->material_section = std::string(sub.section);
          game->_go("shop");
          shot("shop-" + section + "-" + std::string(sub.section), w);
        }
        continue;
      }
      game->shop_section = section;
      game->_go("shop");
      shot("shop-" + section, w);
    }
    // The offer after a part is bought.
    game->shop_section = "parts";
    game->_go("shop");
    frame();
    for (const auto& [id, d] : game->part_definitions) {
      if (!Campaign::purchased_definition(*d) || game->progress->has_part(id)) continue;
      game->_purchase_offer(*d);
      break;
    }
    shot("shop-offer-card", w);
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(JourneyShopPictures, WorkshopInventoryAndUpgrade) {
  open();
  set_profile("completed", 14);
  set_profile("coins", 320);
  set_profile("bolts", 2);
  game->progress->profile()["owned"] = Json::array({"ramp", "spring", "boat", "fan", "gate"});
  game->progress->profile()["owned_materials"] = Json::array({"cork", "glass"});
  game->progress->profile()["owned_modifiers"] = Json::array({"oil"});
  game->progress->profile()["owned_liquids"] = Json::array({"brine"});
  for (const Window& w : PHONES) {
    use(w);
    for (const char* part : {"spring", "boat", "material_gate", "gap_ramp"}) {
      game->workshop_part = part;
      game->_go("workshop");
      shot(std::string("workshop-") + part, w);
    }
    set_profile("completed", 3);
    game->workshop_part = "curved_ramp";
    game->_go("workshop");
    shot("workshop-locked", w);
    set_profile("completed", 14);
    game->_go("inventory");
    shot("inventory", w);
    for (int tier = 0; tier < 4; ++tier) {
      set_profile("character_level", tier);
      game->_go("pets");
      frame();
      game->_resource_strip(470);
      game->_draw_character_upgrade(300);
      shot("upgrade-tier-" + std::to_string(tier), w);
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
}  // namespace cranklet::testing
