#pragma once
// Facts about the system the program runs on, each answered on the desktop
// (SDL and the operating system) and in a web build (the browser). Nothing
// here fails: an answer that cannot be had is "" or 0.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace cranklet::sdl {

struct Size {
  int w = 0;
  int h = 0;
};

// The user's language code, lower case ("ru", "en", "tr"; "" when unknown).
std::string locale_language();
// "Linux", "Windows", "macOS", "Android", "iOS" or "Web".
std::string os_name();
// The system's release ("6.1.0-18-amd64"), or the browser's user agent.
std::string os_version();
// The machine's product name where the system tells it, else "".
std::string device_model();
// The main display's size in pixels (the browser's screen in CSS pixels).
Size screen_size();
// The window's size in its own points.
Size window_size(SDL_Window* window);
// The graphics adapter ("llvmpipe (LLVM 15.0.6, 256 bits)", "" without a GPU
// context) and the renderer's name ("opengl", "software", "opengles2").
std::string adapter_name(SDL_Renderer* renderer);
std::string renderer_name(SDL_Renderer* renderer);
bool touchscreen();

// A debug build (no NDEBUG).
bool debug_build();
// A build made with the `tester` option.
bool tester_build();
// Developer mode may be unlocked: debug builds and tester builds.
bool developer_mode_available();

}  // namespace cranklet::sdl
