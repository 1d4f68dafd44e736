#include "ui/services.hpp"

#include <SDL.h>

namespace cranklet::ui {

namespace {

Clipboard system_clipboard() {
  Clipboard c;
  c.get = [] {
    std::string out;
    if (!SDL_HasClipboardText()) return out;
    if (char* t = SDL_GetClipboardText()) {
      out = t;
      SDL_free(t);
    }
    return out;
  };
  c.set = [](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; };
  return c;
}

Clipboard& clipboard() {
  static Clipboard c = system_clipboard();
  return c;
}

TextInputHandler& input_handler() {
  static TextInputHandler h;
  return h;
}

}  // namespace

void set_clipboard(Clipboard c) {
  if (!c.get || !c.set) c = system_clipboard();
  clipboard() = std::move(c);
}

std::string clipboard_text() { return clipboard().get(); }
bool set_clipboard_text(std::string_view text) { return clipboard().set(text); }

void set_text_input_handler(TextInputHandler h) { input_handler() = std::move(h); }

void text_input(bool active, Rect caret) {
  if (auto& h = input_handler()) h(active, caret);
}

}  // namespace cranklet::ui
