/*
 * Feeds hand-built SDL events through SdlInput into a UiTree and compares what a recording control
 * hears with the expected text. The first test covers pointer and touch coordinates, the second
 * keys, text, back and focus loss. The last one skips SDL and drives a tree from a FrameLoop,
 * where one advance has to run both timers and deferred frees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame_loop.hpp"
#include "ui/sdl_input.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the pixel positions in
// mouse_button.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

// Emulated mouse buttons get a "*", and coordinates are cut to whole numbers. Motion falls to the
// default case and goes unlogged, and a cancelled release reads as a plain "release".
struct Log : Control {
  std::vector<std::string> got;
  Log() { set_rect({0, 0, 480, 920}); }
  void on_gui_input(InputEvent& e) override {
    switch (e.kind) {
      case EventKind::mouse_button:
        got.push_back(std::string(e.pressed ? "press" : "release") + (e.emulated ? "*" : "") + "@" +
                      std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)));
        break;
      case EventKind::touch:
        got.push_back((e.pressed ? "down" : "up") + std::to_string(e.pointer));
        break;
      case EventKind::key: got.push_back("key" + std::to_string(int(e.key)) + (e.ctrl() ? "^" : "")); break;
      case EventKind::text: got.push_back("text:" + e.text); break;
      default: break;
    }
  }
};

}  // namespace

TEST(SdlInput, MapsPointerAndTouchIntoDesignUnits) {
  UiTree tree;
  auto* log = tree.root().add<Log>();
  SdlInput in(tree);
  // The scale is 2, so pixel 200,100 becomes 100,50. The finger at 0.5, 0.25 is first 480,460 in
  // pixels, then 240,230.
  in.set_view(gfx::DesignView::fit({480, 920}, {960, 1840}), {960, 1840});  // a window twice the design size
  in.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 200, 100));
  in.handle(mouse_button(SDL_MOUSEBUTTONUP, 200, 100));
  // SDL's own mouse events made from a touch are left out: the router
  // makes its own from the first finger.
  in.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  in.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  // SDL ids 77 and 78 arrive as pointers 0 and 1. This finger adds only "down1", with no emulated
  // press, because the first one already drives the mouse.
  in.handle(finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
  in.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  in.handle(finger(SDL_FINGERUP, 78, 0.1f, 0.1f));
  in.handle(finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // a touch made from the mouse
  EXPECT_EQ(log->got, (std::vector<std::string>{"press@100,50", "release@100,50", "down0", "press*@240,230", "down1",
                                                "up0", "release*@240,230", "up1"}));
}

TEST(SdlInput, KeysBackRequestTextAndFocusLoss) {
  UiTree tree;
  auto* log = tree.root().add<Log>();
  log->focus_mode = FocusMode::click;
  // Keys and text go to the focused control, so without this the log would stay empty.
  log->grab_focus();
  int backs = 0;
  tree.root().unhandled_input.connect([&](InputEvent& e) { if (e.kind == EventKind::back_request) ++backs; });
  SdlInput in(tree);
  in.handle(key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
  // The scancode stays unknown here, so the keycode alone has to yield Key::enter.
  in.handle(key(SDL_KEYDOWN, SDLK_KP_ENTER));
  in.handle(key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  // The down and up of one back key must count as a single request, hence backs is 1.
  in.handle(key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "ж");
  in.handle(t);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(log->got, (std::vector<std::string>{"key" + std::to_string(int(Key::c)) + "^",
                                                "key" + std::to_string(int(Key::enter)), "text:ж"}));
  // Losing the window focus ends a press with a cancelled release.
  in.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5));
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  bool cancelled = false;
  // Connected after the press, so it sees only what focus loss sends; the "or" keeps a hit from
  // being overwritten by later events.
  log->gui_input.connect([&](InputEvent& e) { cancelled = cancelled || (e.is_release() && e.canceled); });
  EXPECT_TRUE(in.handle(w));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(tree.router().mouse_holder(), nullptr);
}

TEST(UiTree, RunsOnTheAppLoop) {
  UiTree tree;
  FrameLoop loop;
  attach_to_loop(tree, loop);
  int fired = 0;
  tree.after(0.05f, [&] { ++fired; });
  Control* c = tree.root().add<Control>();
  Handle<Control> h(c);
  c->queue_free();
  // One step of 0.1 passes the 0.05 delay, and the callback must still fire just once.
  loop.advance(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(h.exists());  // freed at the end of that frame
}
