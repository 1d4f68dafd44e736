/*
 * Answers questions about the machine from SDL, the C library and /sys on the desktop, or from the
 * browser through one JavaScript function in an Emscripten build. The web branches that ask the
 * browser go through fact(), which picks an answer by number and turns the returned C string into
 * a std::string. Desktop answers about the display and touch need SDL video to be running and are
 * zeros or false before that.
 */
#include "platform/sdl/facts.hpp"

#include <SDL.h>

#include <cctype>

#include "platform/files.hpp"
#include "platform/text.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/utsname.h>
#endif

namespace cranklet::sdl {

namespace {

#ifdef __EMSCRIPTEN__
// stringToNewUTF8 allocates the result on the C heap, so the caller must free it. An unknown
// number or an exception still gives an allocated string, an empty one.
EM_JS(char*, cranklet_js_fact, (int which), {
  var s = "";
  try {
    if (which === 0) s = navigator.language || "";
    else if (which === 1) s = navigator.userAgent || "";
    else if (which === 2) s = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || "";
    else if (which === 3) s = String(screen.width) + "x" + String(screen.height);
    else if (which === 4) s = (("ontouchstart" in window) || navigator.maxTouchPoints > 0) ? "1" : "0";
    else if (which === 5) {
      var gl = document.createElement("canvas").getContext("webgl");
      // Without this extension the context's plain RENDERER text is used, which may be less
      // specific.
      var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
      s = gl ? String(ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : "";
    }
  } catch (e) {
    s = "";
  }
  return stringToNewUTF8(s);
});

std::string fact(int which) {
  char* p = cranklet_js_fact(which);
  std::string out = p ? p : "";
  free(p);
  return out;
}
#endif

#ifndef __EMSCRIPTEN__
std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}
#endif

}  // namespace

std::string locale_language() {
  std::string code;
#ifdef __EMSCRIPTEN__
  code = fact(0);
#else
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL lists the locales in order of preference, so the first is the one wanted. The list is a
    // single allocation, released by the one SDL_free below.
    if (locales[0].language) code = locales[0].language;
    SDL_free(locales);
  }
#endif
  // Keeps what stands before the region or encoding: "pt-BR" gives "pt" and "en_US.UTF-8" gives
  // "en". Without a separator the whole code stays.
  code = code.substr(0, code.find_first_of("-_.@"));
  return text::to_lower_ascii(code);
}

std::string os_name() {
#ifdef __EMSCRIPTEN__
  return "Web";
#else
  const std::string p = SDL_GetPlatform();
  return p == "Mac OS X" ? "macOS" : p;
#endif
}

std::string os_version() {
#ifdef __EMSCRIPTEN__
  return fact(1);
#else
  utsname u{};
  return uname(&u) == 0 ? std::string(u.release) : std::string();
#endif
}

std::string device_model() {
#ifdef __EMSCRIPTEN__
  return fact(2);
#else
  const auto r = files::read("/sys/devices/virtual/dmi/id/product_name");
  return r ? trim(r.data) : std::string();
#endif
}

Size screen_size() {
#ifdef __EMSCRIPTEN__
  const auto s = fact(3);
  const auto x = s.find('x');
  if (x == std::string::npos) return {};
  // "1920x1080" splits at index 4 into 1920 and 1080; a half that is not a number becomes 0.
  return {int(text::parse_int(s.substr(0, x)).value_or(0)), int(text::parse_int(s.substr(x + 1)).value_or(0))};
#else
  SDL_DisplayMode mode{};
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h};
#endif
}

Size window_size(SDL_Window* window) {
  Size s;
  if (window) SDL_GetWindowSize(window, &s.w, &s.h);
  return s;
}

std::string renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  return info.name;
}

std::string adapter_name(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
  (void)renderer;
  return fact(5);
#else
  // Only a GL renderer has a context to ask; the software one has no adapter.
  if (!renderer_name(renderer).starts_with("opengl") || !SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so no GL library has to be linked for this one call; a missing function
  // gives an empty name.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned GL_RENDERER_NAME = 0x1F01;
  const unsigned char* name = get ? get(GL_RENDERER_NAME) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
#endif
}

bool touchscreen() {
#ifdef __EMSCRIPTEN__
  return fact(4) == "1";
#else
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
#endif
}

bool debug_build() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool tester_build() {
#ifdef CRANKLET_TESTER
  return true;
#else
  return false;
#endif
}

bool developer_mode_available() { return debug_build() || tester_build(); }

}  // namespace cranklet::sdl
