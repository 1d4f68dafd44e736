/*
 * Translates SDL events into the tree's input events, in design coordinates, and feeds them to it.
 * It also serves the other direction, starting and stopping SDL text input and setting the system
 * cursor to suit the control under the pointer. The view and window size must be set before
 * pointer events arrive, because they place those events.
 */
#include "ui/sdl_input.hpp"

#include <cmath>
#include <string>

#include "ui/services.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

// Maps key codes, which follow the keyboard layout, rather than physical positions. Keys without a
// name here become other and can still be told apart by the scancode that the event carries.
Key key_from_sdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_TAB: return Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_DELETE: return Key::del;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    case SDLK_PAGEUP: return Key::page_up;
    case SDLK_PAGEDOWN: return Key::page_down;
    case SDLK_a: return Key::a;
    case SDLK_c: return Key::c;
    case SDLK_v: return Key::v;
    case SDLK_x: return Key::x;
    case SDLK_z: return Key::z;
    case SDLK_y: return Key::y;
    case SDLK_SPACE: return Key::space;
    default: return Key::other;
  }
}

unsigned modifiers_from_sdl(Uint16 mod) {
  unsigned m = 0;
  // The KMOD masks cover the left and the right key, so either one sets the flag.
  if (mod & KMOD_SHIFT) m |= mods::shift;
  if (mod & KMOD_CTRL) m |= mods::ctrl;
  if (mod & KMOD_ALT) m |= mods::alt;
  if (mod & KMOD_GUI) m |= mods::meta;
  return m;
}

SdlInput::SdlInput(UiTree& tree) : _tree(tree) {}

SdlInput::~SdlInput() {
  // The installed handler captures this object, so it has to be replaced before the object goes
  // away.
  if (_text_input_installed) set_text_input_handler({});
  for (SDL_Cursor* c : _cursors)
    if (c) SDL_FreeCursor(c);
}

void SdlInput::set_view(const gfx::DesignView& view, Vec2 window) {
  _view = view;
  _window = window;
}

// SDL finger ids can be large arbitrary numbers; the tree gets small reusable indexes. With
// fingers 0 and 1 down, lifting 0 frees that index, and the next finger down takes it while the
// other stays 1.
int SdlInput::_finger_index(SDL_FingerID id, bool add) {
  auto it = _fingers.find(id);
  if (it != _fingers.end()) return it->second;
  if (!add) return -1;
  // The lowest index no finger holds now: the first finger down is 0.
  int index = 0;
  // The map is ordered by finger id, not by index, so every increment needs a new scan from the
  // start.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [fid, i] : _fingers)
      if (i == index) {
        taken = true;
        ++index;
        break;
      }
  }
  _fingers[id] = index;
  return index;
}

void SdlInput::back() { _tree.feed(InputEvent::back()); }

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // SDL makes mouse events out of touches too. The router does its own emulation, so letting
      // these through would deliver each tap twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      InputEvent ev = InputEvent::mouse_move(_to_design(float(e.motion.x), float(e.motion.y)));
      ev.relative = _to_design(float(e.motion.xrel), float(e.motion.yrel));
      ev.modifiers = modifiers_from_sdl(Uint16(SDL_GetModState()));
      // Kept because the wheel event below is placed at the last known mouse position.
      _mouse = ev.position;
      _tree.feed(ev);
      update_cursor();
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      MouseButton b = MouseButton::none;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: b = MouseButton::left; break;
        case SDL_BUTTON_MIDDLE: b = MouseButton::middle; break;
        case SDL_BUTTON_RIGHT: b = MouseButton::right; break;
        case SDL_BUTTON_X1: b = MouseButton::x1; break;
        case SDL_BUTTON_X2: b = MouseButton::x2; break;
        default: return true;
      }
      Vec2 p = _to_design(float(e.button.x), float(e.button.y));
      InputEvent ev = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouse_press(p, b) : InputEvent::mouse_release(p, b);
      // The third and later clicks of a quick series count as double clicks as well.
      ev.double_click = e.button.clicks >= 2 && e.type == SDL_MOUSEBUTTONDOWN;
      ev.modifiers = modifiers_from_sdl(Uint16(SDL_GetModState()));
      _mouse = p;
      _tree.feed(ev);
      update_cursor();
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float sx = e.wheel.preciseX, sy = e.wheel.preciseY;
      // A flipped direction reports reversed signs; undoing that keeps the meaning of the steps
      // the same under either scroll setting.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        sx = -sx;
        sy = -sy;
      }
      // SDL counts right and away from the user as positive; the tree's
      // steps are +y away from the user and +x to the left.
      InputEvent ev = InputEvent::wheel_steps(_mouse, {-sx, sy});
      ev.modifiers = modifiers_from_sdl(Uint16(SDL_GetModState()));
      _tree.feed(ev);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // The reverse case: touches that SDL made from the mouse, which already arrives as mouse
      // events.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 wide becomes
      // 400 before the mapping to design coordinates.
      Vec2 p = _to_design(e.tfinger.x * _window.x, e.tfinger.y * _window.y);
      int index = _finger_index(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (index < 0) return true;  // a finger whose press was never seen
      InputEvent ev;
      if (e.type == SDL_FINGERMOTION) {
        ev = InputEvent::finger_drag(index, p);
        ev.relative = _to_design(e.tfinger.dx * _window.x, e.tfinger.dy * _window.y);
      } else {
        ev = InputEvent::finger(index, p, e.type == SDL_FINGERDOWN);
      }
      // The index was read above, so the release still carries it although the finger is already
      // forgotten.
      if (e.type == SDL_FINGERUP) _fingers.erase(e.tfinger.fingerId);
      _tree.feed(ev);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system back key becomes a back request on its first press. Repeats and the release are
      // swallowed, so one press goes back one step.
      if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) back();
        return true;
      }
      InputEvent ev = e.type == SDL_KEYDOWN ? InputEvent::key_press(key_from_sdl(e.key.keysym.sym))
                                            : InputEvent::key_release(key_from_sdl(e.key.keysym.sym));
      ev.scancode = int(e.key.keysym.scancode);
      ev.modifiers = modifiers_from_sdl(e.key.keysym.mod);
      ev.echo = e.key.repeat != 0;
      _tree.feed(ev);
      return true;
    }
    case SDL_TEXTINPUT:
      _tree.feed(InputEvent::text_input(e.text.text));
      return true;
    case SDL_TEXTEDITING:
      _tree.feed(InputEvent::composing(e.edit.text, e.edit.start));
      return true;
#if SDL_VERSION_ATLEAST(2, 0, 22)
    case SDL_TEXTEDITING_EXT: {
      std::string t = e.editExt.text ? e.editExt.text : "";
      // The receiver owns the text of this extended event and must free it, which is done only
      // after the copy is made.
      if (e.editExt.text) SDL_free(e.editExt.text);
      _tree.feed(InputEvent::composing(t, e.editExt.start));
      return true;
    }
#endif
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases may not arrive once the window has lost focus, so held fingers are forgotten;
        // otherwise their indexes would stay taken.
        _fingers.clear();
        _tree.cancel_input();
        return true;
      }
      return false;
    // Going to the background interrupts gestures in the same way.
    case SDL_APP_WILLENTERBACKGROUND:
      _fingers.clear();
      _tree.cancel_input();
      return true;
    default:
      return false;
  }
}

void SdlInput::install_text_input() {
  _text_input_installed = true;
  set_text_input_handler([this](bool on, Rect caret) {
    if (!on) {
      SDL_StopTextInput();
      return;
    }
    // The system places its IME window and on-screen keyboard in window
    // points, by the same mapping the pointer uses.
    const Vec2 a = to_window(caret.position());
    const Vec2 b = to_window(caret.position() + caret.size());
    SDL_Rect r{int(std::floor(a.x)), int(std::floor(a.y)), int(std::ceil(b.x - a.x)), int(std::ceil(b.y - a.y))};
    SDL_SetTextInputRect(&r);
    // A moved caret only updates the rectangle above; text input that is already running is not
    // started again.
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
  });
}

void SdlInput::update_cursor() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  Control* h = _tree.router().hovered();
  Control* held = _tree.router().mouse_holder();
  // The holder decides the shape during a drag, even when the pointer has left it.
  const Control* over = held ? held : h;
  const Cursor shape = over ? over->shown_cursor() : Cursor::arrow;
  // The flag forces the first call through, when the stored shape does not yet describe what SDL
  // shows.
  if (_shown && shape == _shape) return;
  // Indexed by the value of the Cursor enum, so its entries must stay in that order.
  static constexpr SDL_SystemCursor SYSTEM[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZENWSE};
  const auto index = static_cast<std::size_t>(shape);
  // Cursors are created on first use and kept until the destructor frees them.
  if (!_cursors[index]) _cursors[index] = SDL_CreateSystemCursor(SYSTEM[index]);
  if (_cursors[index]) SDL_SetCursor(_cursors[index]);
  _shape = shape;
  _shown = true;
}

}  // namespace cranklet::ui
