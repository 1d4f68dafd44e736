/*
 * Keeps one clipboard and one text input handler for the whole process, each in a function-local
 * static made on first use. The clipboard starts with SDL's functions; the handler starts empty,
 * so text_input() does nothing until one is set.
 */
#include "ui/services.hpp"

#include "platform/sdl/system.hpp"

namespace cranklet::ui {

namespace {

Clipboard system_clipboard() {
  Clipboard c;
  c.get = [] { return sdl::clipboard_text(); };
  c.set = [](std::string_view text) { return sdl::set_clipboard_text(text); };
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
  // Both functions must be there, since the callers below use them unchecked; half a clipboard
  // counts as an empty one.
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
