// The profile, settings, card, pets, chat, network and community pages drawn
// headless in both window sizes, written for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "canvas/sdl_canvas.hpp"
#include "game/developer_contact.hpp"
#include "game/game_fixture.hpp"
#include "game/pet_room.hpp"
#include "game/profile_setup.hpp"

namespace cranklet::testing {
namespace {

// Puts the pages into one state after another and writes each as a PNG, once for each window
// height. shot() runs a frame, draws the tree on a canvas of that height and saves it, with a
// single pixel check of its own. The tests run both heights on the same game, so each pass has to
// undo the profile values and extra profiles that would show in the next one.
struct Size {
  const char* name;
  float height;
};
constexpr Size SIZES[] = {{"920", 920}, {"1066", 1066}};

struct ProfilePages : GameFixture {
  std::map<int, std::unique_ptr<gfx::HeadlessCanvas>> canvases;
  gfx::HeadlessCanvas* shot(const std::string& name, float h) {
    frame();
    // One canvas for each height, made at its first use and kept by the fixture. Where none can be
    // made, the shot is given up and null returned.
    auto& canvas = canvases[int(h)];
    if (!canvas) canvas = gfx::HeadlessCanvas::create(480, int(h), 1);
    if (!canvas) return nullptr;
    canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
    tree.draw(*canvas);
    canvas->end_frame();
    std::filesystem::create_directories(CRANKLET_GAME_PAGES_DIR);
    const std::string file = std::string(CRANKLET_GAME_PAGES_DIR) + "/" + name + ".png";
    EXPECT_TRUE(canvas->save_png(file)) << file;
    // The canvas was filled with this colour first, so finding it 4 px above the lower edge would
    // mean the page does not reach the bottom.
    EXPECT_NE(canvas->pixel(240, int(h) - 4), gfx::Color::rgb(0x2b3a2f)) << name;
    return canvas.get();
  }
  ProfileSetup* card() { return game->profile_card.get(); }
};

TEST_F(ProfilePages, ProfileSettingsAndTheCard) {
  open();
  set_profile("nickname", "Ada");
  set_profile("avatar", 12);
  set_profile("completed", 37);
  set_profile("coins", 1250);
  set_profile("bolts", 6);
  for (const Size& size : SIZES) {
    tree.set_size({480, size.height});
    const std::string s = std::string("-") + size.name;
    game->_go("profile");
    shot("profile" + s, size.height);
    game->_go("settings");
    shot("settings" + s, size.height);
    // The circular header avatar of a square picture shows only its circle.
    if (gfx::HeadlessCanvas* c = shot("settings" + s, size.height)) {
      EXPECT_NE(c->pixel(45, 49), c->pixel(12, 16)) << "inside and outside the round avatar differ";
    }

    while (game->progress->profile_ids().size() < 3) ASSERT_TRUE(game->progress->new_profile("", 5));
    // A new profile becomes the active one, so the first is made active again before its settings
    // are drawn.
    ASSERT_TRUE(game->progress->switch_profile("1"));
    game->_go("settings");
    frame();
    game->_edit_profiles(true);
    frame();
    ASSERT_TRUE(tap("Engineer 2"));
    shot("settings-selection" + s, size.height);
    game->_confirm_profile_removal();
    shot("settings-removal" + s, size.height);
    game->_back();
    game->_edit_profiles(false);
    // From 3 profiles up to 12. Odd counts add the long name and even ones a blank name, so the
    // list shows both kinds of row.
    while (game->progress->profile_ids().size() < 12)
      ASSERT_TRUE(game->progress->new_profile(game->progress->profile_ids().size() % 2 ? "Konstantin Eduardovich" : "", 20));
    ASSERT_TRUE(game->progress->switch_profile("1"));
    game->_go("settings");
    shot("settings-12-profiles" + s, size.height);
    set_profile("hide_development", true);
    game->_go("settings");
    shot("settings-development-hidden" + s, size.height);
    set_profile("hide_development", false);
    // Leaves profile 1 alone, so the next height starts with the same short list.
    ASSERT_TRUE(game->progress->delete_profiles({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));

    // The card's three uses and its error line.
    game->_go("profile");
    frame();
    game->_open_profile_setup(false, true);
    shot("card-edit" + s, size.height);
    game->_close_profile_setup();
    game->_go("settings");
    frame();
    game->_create_profile();
    shot("card-new" + s, size.height);
    // The message is set by hand; no save has to fail for this picture.
    card()->error_line->set_text(game->say("save_error"));
    card()->select(2);
    shot("card-error" + s, size.height);
    game->_close_profile_setup();
    // The menu opens the card by itself for a profile not yet configured. Both values are put back
    // below for the next height.
    set_profile("configured", false);
    set_profile("completed", 0);
    game->_go("menu");
    shot("card-first-run" + s, size.height);
    ASSERT_NE(card(), nullptr);
    game->_close_profile_setup();
    set_profile("configured", true);
    set_profile("completed", 37);
  }
}

TEST_F(ProfilePages, PetsChatsNetworkAndCommunity) {
  open();
  double now = 20000 * 86400.0;
  game->pet_clock = [&now] { return now; };
  set_profile("coins", 500);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->progress->buy_treat("pet_fish"));
  ASSERT_TRUE(game->progress->buy_treat("pet_bites"));
  for (const Size& size : SIZES) {
    tree.set_size({480, size.height});
    const std::string s = std::string("-") + size.name;
    for (const char* pet : {"vasya", "murka"}) {
      for (const bool plump : {false, true}) {
        game->progress->profile()["pet"]["selected"] = pet;
        // Vasya's state is "pet" itself and Murka's the object nested in it, so the plump flag has
        // to be written to a different place for each.
        Json& state = std::string(pet) == "vasya" ? game->progress->profile()["pet"] : game->progress->profile()["pet"]["murka"];
        state["plump"] = plump;
        game->_go("pets");
        shot(std::string("pets-") + pet + (plump ? "-plump" : "") + s, size.height);
      }
    }
    for (const char* channel : {"general", "clan", "direct"}) {
      // Set directly rather than by tapping, so each channel is drawn without a way through the
      // others.
      game->open_chat = channel;
      game->_go("chat");
      shot(std::string("chat-") + channel + s, size.height);
    }
    game->_go("union");
    shot("network-union" + s, size.height);
    game->_go("feed");
    shot("network-feed" + s, size.height);

    // The opener answers false, which is what brings up the error line after the bug report is
    // tapped.
    bool opens = false;
    game->contact.setting = [](std::string_view key) {
      // The ideas link alone is empty, so one picture shows a disabled button beside working ones.
      return std::string(key == "cranklet/telegram_ideas" ? "" : "@cranklet_game");
    };
    game->contact.open_url = [&opens](std::string_view) { return opens; };
    game->contact.copy = [](std::string_view) { return true; };
    game->_go("developer_contact");
    shot("community" + s, size.height);
    ASSERT_TRUE(tap(DeveloperContact::text("report_bug", "en")));
    shot("community-error" + s, size.height);
    ASSERT_TRUE(tap(DeveloperContact::text("copy_report", "en")));
    shot("community-copied" + s, size.height);
  }
}

}  // namespace
}  // namespace cranklet::testing
