#pragma once
// Services of the operating system reached through SDL.
#include <string>
#include <string_view>

namespace cranklet::sdl {

// The per-user data folder, created when missing: CRANKLET_USER_DIR when set,
// else the system's own per-user folder for "cranklet". Empty, with a
// message in *error, when neither can be had.
std::string user_data_dir(std::string* error = nullptr);

// The clipboard's text ("" when empty or unavailable).
std::string clipboard_text();
bool set_clipboard_text(std::string_view text);

// Only web links are handed to the system: "http://" or "https://" (any
// letter case) with a host, no white space or control characters and valid
// UTF-8. Anything else (file:, javascript:, a bare path, an option-like
// text) could run or open something on the player's machine.
bool url_can_open(std::string_view url);
bool open_url(std::string_view url);

// Whether the author's pointer is a finger: in a page, the hosting page's
// "(pointer: coarse)"; elsewhere, whether SDL knows a touch device.
bool has_touchscreen();

}  // namespace cranklet::sdl
