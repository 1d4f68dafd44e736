/*
 * Owns the SDL window and renderer and runs the frame cycle on them. Opening must succeed before
 * the loop will run; each frame then pumps events, advances the loop by the elapsed time, draws,
 * runs the queued one-shot calls and may sleep to hold the pace. Listeners and drawers are kept as
 * pairs of id and callback. Quitting is a request to the loop, made by an SDL quit event or a
 * reached frame limit.
 */
#include "platform/sdl/app.hpp"

#include <algorithm>

#include "platform/clock.hpp"
#include "platform/text.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cranklet {

// Torn down in reverse order of creation, as the renderer depends on the window and both on SDL.
// The checks cover an open that stopped halfway.
App::~App() {
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_sdl_started) SDL_Quit();
}

bool App::open(const AppOptions& options) {
  if (_open || _sdl_started) {
    _error = "Окно уже открыто";
    return false;
  }
  _options = options;
  if (_options.headless) {
    // The hints must be set before SDL_Init picks its drivers; override priority lets them win
    // over environment variables.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    _error = text::fill("Не удалось запустить SDL: %s", {SDL_GetError()});
    return false;
  }
  _sdl_started = true;

  IntRect usable{};
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) usable = {bounds.x, bounds.y, bounds.w, bounds.h};
  const auto place = place_window(_options.design_width, _options.design_height, usable);
  // Without usable bounds the rectangle stays zero: SDL centres the window, while its size still
  // comes from place_window.
  const bool placed = usable.w > 0 && usable.h > 0;
  _window = SDL_CreateWindow(_options.title.c_str(), placed ? place.x : SDL_WINDOWPOS_CENTERED,
                             placed ? place.y : SDL_WINDOWPOS_CENTERED, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    _error = text::fill("Не удалось открыть окно: %s", {SDL_GetError()});
    return false;
  }

  // Accelerated with vsync where the system has it, software otherwise.
  if (!_options.headless)
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Headless runs come straight here, as they skip the accelerated attempt.
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    _error = text::fill("Не удалось создать отрисовщик: %s", {SDL_GetError()});
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_renderer, &info) == 0) _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

  _open = true;
  if (_options.frames == 0) _loop.request_quit();
  return true;
}

void App::frame() {
  if (!running()) return;
  const double start = clock::monotonic_seconds();
  _pump_events();

  // A headless frame advances by exactly one tick, so its simulated time does not depend on the
  // machine's speed.
  double dt = FrameLoop::TICK;
  if (!_options.headless) {
    // A negative `_last_time` marks the first frame, which has no earlier one to measure from.
    dt = _last_time < 0 ? FrameLoop::TICK : std::max(0.0, start - _last_time);
    _last_time = start;
  }
  _loop.advance(dt);
  _draw();
  ++_frames_drawn;
  if (!_after_frame.empty()) {
    std::vector<std::function<void()>> calls;
    // Swapped out before running: a call that queues another leaves it for the next frame and
    // cannot disturb this loop.
    calls.swap(_after_frame);
    for (auto& call : calls) call();
  }
  // A negative frame count sets no limit.
  if (_options.frames >= 0 && _frames_drawn >= static_cast<std::uint64_t>(_options.frames)) _loop.request_quit();
  _pace(start);
}

int App::run() {
  if (!_open) return 1;
#ifdef __EMSCRIPTEN__
  // The callback holds this App as a raw pointer, so the object must stay alive until the loop is
  // cancelled.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* app = static_cast<App*>(self);
        app->frame();
        if (!app->running()) emscripten_cancel_main_loop();
      },
      this, 0, 1);
#else
  while (running()) frame();
#endif
  return 0;
}

void App::_pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A copy, so a listener may add or remove listeners.
    const auto listeners = _listeners;
    for (const auto& entry : listeners) {
      const Id id = entry.first;  // a plain copy: older compilers cannot capture a structured binding
      // Checked against the live list, so a listener removed by an earlier one during the same
      // event is not called.
      const bool still_there = std::any_of(_listeners.begin(), _listeners.end(), [&](const auto& l) { return l.first == id; });
      if (still_there) entry.second(event);
    }
    if (event.type == SDL_QUIT) _loop.request_quit();
  }
}

void App::_draw() {
  if (_drawers.empty()) {
    SDL_SetRenderDrawColor(_renderer, _background.r, _background.g, _background.b, 255);
    SDL_RenderClear(_renderer);
  }
  bool drew = _drawers.empty();
  const auto drawers = _drawers;
  // The call stands left of || so that each drawer runs even after an earlier one has drawn.
  for (const auto& entry : drawers) drew = entry.second(_renderer) || drew;
  if (drew) SDL_RenderPresent(_renderer);
  _presented = drew;
}

void App::_pace(double frame_start) {
#ifdef __EMSCRIPTEN__
  // The browser paces its own frame callbacks; sleeping would stall the page.
  (void)frame_start;
  return;
#endif
  // Without vsync the loop would spin; hold it near the tick rate. A frame
  // that presented nothing is not held by vsync either. Headless runs with a
  // frame count exist to finish quickly and are not held.
  if ((_vsync && _presented) || (_options.headless && _options.frames >= 0)) return;
  const double spent = clock::monotonic_seconds() - frame_start;
  const double wait = FrameLoop::TICK - spent;
  // The fraction of a millisecond is dropped: a wait of 0.0107 s sleeps for 10 ms.
  if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

void App::set_title(std::string_view title) {
  _options.title = std::string(title);
  if (_window) SDL_SetWindowTitle(_window, _options.title.c_str());
}

std::string App::title() const { return _window ? SDL_GetWindowTitle(_window) : _options.title; }

App::Id App::add_event_listener(EventListener listener) {
  // Listeners and drawers share one counter, so remove can search both lists without an id meaning
  // two things.
  const Id id = _next_id++;
  _listeners.emplace_back(id, std::move(listener));
  return id;
}

App::Id App::add_drawer(Drawer drawer) {
  const Id id = _next_id++;
  _drawers.emplace_back(id, std::move(drawer));
  return id;
}

void App::after_next_frame(std::function<void()> call) {
  // An empty function is dropped here, since calling it in frame would throw.
  if (call) _after_frame.push_back(std::move(call));
}

void App::remove(Id id) {
  std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
  std::erase_if(_drawers, [id](const auto& d) { return d.first == id; });
}

}  // namespace cranklet
