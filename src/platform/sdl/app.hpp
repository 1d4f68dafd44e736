#pragma once
// The window, the renderer and the app loop around FrameLoop.
//
// `frame()` is one whole step (events, loop advance, drawing, present) so a
// web build can hand it to the browser's frame callback; `run()` repeats it
// on the desktop until a quit is asked for.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_loop.hpp"
#include "platform/sdl/view.hpp"

namespace cranklet {

struct AppOptions {
  std::string title = "cranklet";
  int design_width = 480;
  int design_height = 920;
  // No display: the SDL dummy video driver, a software renderer, and a fixed
  // frame time of one tick, so a run of N frames is the same every time.
  bool headless = false;
  // Stop after this many frames; negative runs until a quit is asked for.
  long long frames = -1;
};

class App {
 public:
  using Id = std::uint64_t;
  using EventListener = std::function<void(const SDL_Event&)>;
  using Drawer = std::function<bool(SDL_Renderer*)>;

  App() = default;
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts SDL and opens the window; false with error() on failure.
  bool open(const AppOptions& options);
  const std::string& error() const { return _error; }

  // One frame. Does nothing once the app has stopped.
  void frame();
  // Repeats frame() until the app stops; gives the process exit code.
  int run();
  bool running() const { return _open && !_loop.quit_requested(); }
  void quit() { _loop.request_quit(); }

  FrameLoop& loop() { return _loop; }
  SDL_Window* window() const { return _window; }
  SDL_Renderer* renderer() const { return _renderer; }
  bool headless() const { return _options.headless; }
  bool vsync() const { return _vsync; }
  std::uint64_t frames_drawn() const { return _frames_drawn; }

  int design_width() const { return _options.design_width; }
  int design_height() const { return _options.design_height; }

  void set_title(std::string_view title);
  std::string title() const;
  void set_background(SDL_Color colour) { _background = colour; }
  SDL_Color background() const { return _background; }

  // Raw SDL events go to the listeners in the order they were added; a quit
  // event also stops the loop after the listeners have seen it.
  Id add_event_listener(EventListener listener);
  // Drawers paint the frame, in order, and then it is presented. Without
  // any drawer the frame is cleared to the background; with one, the
  // drawers own every pixel (the screen host clears through its canvas).
  // A drawer answers whether it drew: a frame that no drawer drew is not
  // presented, and the screen keeps showing the last one.
  Id add_drawer(Drawer drawer);
  void remove(Id id);
  // Runs once, after the next frame has been drawn and presented (or kept,
  // when no drawer drew). A call added while these run waits for the frame
  // after that one.
  void after_next_frame(std::function<void()> call);

 private:
  AppOptions _options;
  std::string _error;
  bool _open = false;
  bool _sdl_started = false;
  bool _vsync = false;
  bool _presented = false;  // the last frame was presented
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Color _background{0, 0, 0, 255};
  FrameLoop _loop;
  double _last_time = -1;
  std::uint64_t _frames_drawn = 0;
  Id _next_id = 1;
  std::vector<std::pair<Id, EventListener>> _listeners;
  std::vector<std::pair<Id, Drawer>> _drawers;
  std::vector<std::function<void()>> _after_frame;

  void _pump_events();
  void _draw();
  void _pace(double frame_start);
};

}  // namespace cranklet
