/*
 * Reaches the user folder, the clipboard, the link opener and the touch check, mostly through SDL.
 * Strings that SDL allocates are copied and then freed here, and string views are copied before
 * they go to SDL, which needs a terminating null. open_url() applies url_can_open() itself, so
 * callers need not ask first.
 */
#include "platform/sdl/system.hpp"

#include <SDL.h>

#include "platform/files.hpp"
#include "platform/page_bridge.hpp"
#include "platform/sdl/facts.hpp"
#include "platform/text.hpp"

namespace cranklet::sdl {

std::string user_data_dir(std::string* error) {
  std::string dir = files::user_dir_override();
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath(nullptr, "cranklet");
    if (!pref) {
      if (error) *error = text::fill("Нет папки данных пользователя: %s", {SDL_GetError()});
      return {};
    }
    // SDL's path ends in a separator; trailing slashes are dropped below, though a lone "/" stays.
    dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  }
  auto made = files::make_directories(dir);
  if (!made) {
    if (error) *error = made.error;
    return {};
  }
  return dir;
}

std::string clipboard_text() {
  if (!SDL_HasClipboardText()) return {};
  char* t = SDL_GetClipboardText();
  if (!t) return {};
  std::string out(t);
  SDL_free(t);
  return out;
}

bool set_clipboard_text(std::string_view value) {
  const std::string copy(value);
  return SDL_SetClipboardText(copy.c_str()) == 0;
}

bool url_can_open(std::string_view url) {
  if (url.size() > 4096 || !text::valid_utf8(url)) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  const auto lower = text::to_lower_ascii(url.substr(0, 8));
  std::size_t rest;
  if (lower.starts_with("https://"))
    rest = 8;
  else if (lower.starts_with("http://"))
    rest = 7;
  else
    return false;
  const auto host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool open_url(std::string_view url) {
  if (!url_can_open(url)) return false;
  const std::string copy(url);
  return SDL_OpenURL(copy.c_str()) == 0;
}

bool has_touchscreen() {
#ifdef __EMSCRIPTEN__
  return page::bridge().pointer_type() == "touch";
#else
  return touchscreen();
#endif
}

}  // namespace cranklet::sdl
