#pragma once
// Turns SDL's window events into the tree's input events. The router does
// the touch-to-mouse emulation itself, so SDL's own synthesised events (mouse
// events made from touches, touches made from the mouse) are left out here.
#include <SDL.h>

#include <map>

#include "canvas/canvas.hpp"
#include "ui/control.hpp"
#include "ui/input.hpp"

namespace cranklet::ui {

class UiTree;

class SdlInput {
 public:
  explicit SdlInput(UiTree& tree);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The design view the canvas draws with and the window's size in its own
  // points (those of mouse events; touches come as fractions of it). Both
  // mappings come from this one view, so a tap lands on what is drawn there
  // at any pixel density and after any resize.
  void set_view(const gfx::DesignView& view, Vec2 window);
  const gfx::DesignView& view() const { return _view; }
  Vec2 window() const { return _window; }
  // Design units to the window's points and back, as this adapter maps.
  Vec2 to_design(Vec2 window_point) const { return _view.to_design(window_point, _window); }
  Vec2 to_window(Vec2 design_point) const { return _view.to_window(design_point, _window); }

  // Feeds the tree with what the event means; false for events that are
  // not input (they are left to others).
  bool handle(const SDL_Event& e);

  // The platform's back request from elsewhere (a browser's back button
  // passed on by the page bridge).
  void back();

  // Lets the edits drive SDL's text input: the on-screen keyboard and the
  // IME window beside the caret.
  void install_text_input();

  // Sets the system cursor of what the pointer is over (Control::shown_cursor).
  void update_cursor();

 private:
  Vec2 _to_design(float x, float y) const { return to_design({x, y}); }
  int _finger_index(SDL_FingerID id, bool add);

  UiTree& _tree;
  gfx::DesignView _view;
  Vec2 _window{480, 920};
  Vec2 _mouse;
  std::map<SDL_FingerID, int> _fingers;
  SDL_Cursor* _cursors[4] = {};
  Cursor _shape = Cursor::arrow;
  bool _shown = false;
  bool _text_input_installed = false;
};

// The key of an SDL key code (Key::other for keys the controls ignore).
Key key_from_sdl(SDL_Keycode code);
unsigned modifiers_from_sdl(Uint16 mod);

}  // namespace cranklet::ui
