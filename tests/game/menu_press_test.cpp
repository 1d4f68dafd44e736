// A press held on the menu's Play across frames: nothing happens until the
// release, and the one tap opens the journey, not what lies under the same
// spot on the journey page.
#include <gtest/gtest.h>

#include "game/game_fixture.hpp"

namespace cranklet::testing {
namespace {

struct MenuPress : GameFixture {
  void hold_and_release(bool touch) {
    open();
    game->_go("menu");
    frame();
    ui::Button* play = button(game->say("play"));
    ASSERT_NE(play, nullptr);
    const ui::Rect r = play->global_rect();
    const ui::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    tree.feed(touch ? ui::InputEvent::finger(0, at, true) : ui::InputEvent::mouse_press(at));
    for (int i = 0; i < 3; ++i) {
      tree.tick(0.05f);
      frame();
    }
    EXPECT_EQ(game->page, "menu");
    tree.feed(touch ? ui::InputEvent::finger(0, at, false) : ui::InputEvent::mouse_release(at));
    for (int i = 0; i < 3; ++i) {
      tree.tick(0.05f);
      frame();
    }
    EXPECT_EQ(game->page, "journey");
  }
};

TEST_F(MenuPress, PlayActsOnceOnTheMouseRelease) { hold_and_release(false); }
TEST_F(MenuPress, PlayActsOnceOnTheFingerLift) { hold_and_release(true); }

}  // namespace
}  // namespace cranklet::testing
