#pragma once
// What the text controls need from the system: the clipboard and the text
// input of the platform (on-screen keyboards and IME composition windows,
// placed beside the caret). The defaults go to SDL; tests put their own in.
#include <functional>
#include <string>
#include <string_view>

#include "ui/geometry.hpp"

namespace cranklet::ui {

struct Clipboard {
  std::function<std::string()> get;
  std::function<bool(std::string_view)> set;
};
// Replaces the clipboard (an empty one restores the system's).
void set_clipboard(Clipboard c);
std::string clipboard_text();
bool set_clipboard_text(std::string_view text);

// Called with true and the caret rectangle (root coordinates) when an edit
// takes the focus or moves its caret, and with false when it lets go.
using TextInputHandler = std::function<void(bool active, Rect caret)>;
void set_text_input_handler(TextInputHandler h);
void text_input(bool active, Rect caret);

}  // namespace cranklet::ui
