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
  struct Shot {
    const Window& window;
    int page;
    long long completed;
    bool hidden;
  };
  // Every page kind at a few values in the common size; fewer in the others.
  const Shot shots[] = {{PHONES[0], 0, 0, false},    {PHONES[0], 0, 7, false},    {PHONES[0], 1, 12, false},
                        {PHONES[0], 10, 104, false}, {PHONES[0], 10, 120, false}, {PHONES[0], 20, 200, false},
                        {PHONES[0], 1, 12, true},    {PHONES[0], 20, 200, true},  {PHONES[1], 1, 12, false},
                        {PHONES[1], 10, 104, false}, {PHONES[1], 20, 200, false}, {PHONES[1], 10, 104, true},
                        {WIDE, 1, 12, false},        {WIDE, 10, 120, false}};
  for (const Shot& s : shots) {
    use(s.window);
    set_profile("completed", s.completed);
    set_profile("hide_development", s.hidden);
    // A few best stars on the cleared crates.
    for (int n = 1; n <= s.completed && n <= 200; ++n) game->progress->profile()["stars"][std::to_string(n)] = 1 + n % 3;
    game->_go("journey", s.page);
    shot("journey-page-" + std::to_string(s.page) + "-completed-" + std::to_string(s.completed) +
             (s.hidden ? "-hidden-development" : ""),
         s.window);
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
  const auto section_shot = [&](const std::string& section, const std::string& sub, const Window& w) {
    use(w);
    game->shop_section = section;
    game->material_section = sub;
    game->_go("shop");
    shot("shop-" + section + (section == "materials" ? "-" + sub : ""), w);
  };
  for (const auto& tab : Game::SHOP_TABS) {
    const std::string section(tab.name);
    if (section != "materials") {
      section_shot(section, "materials", PHONES[0]);
      continue;
    }
    for (const auto& sub : Game::MATERIAL_TABS) section_shot(section, std::string(sub.section), PHONES[0]);
  }
  for (const Window& w : PHONES) {
    section_shot("parts", "materials", w);
    // The offer after a part is bought.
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
      if (w.height != 920 && std::string(part) != "boat") continue;
      game->workshop_part = part;
      game->_go("workshop");
      shot(std::string("workshop-") + part, w);
    }
    game->_go("inventory");
    shot("inventory", w);
  }
  use(PHONES[0]);
  set_profile("completed", 3);
  game->workshop_part = "curved_ramp";
  game->_go("workshop");
  shot("workshop-locked", PHONES[0]);
  for (int tier = 0; tier < 4; ++tier) {
    set_profile("character_level", tier);
    game->_go("profile");
    shot("upgrade-tier-" + std::to_string(tier), PHONES[0]);
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
}  // namespace cranklet::testing
