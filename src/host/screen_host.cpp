/*
 * Joins the app loop, the control tree, input, HTTP and a canvas into one frame cycle that draws
 * only when something may have changed. Events, size changes, pending requests and a busy tree set
 * a shared dirty flag; the drawer registered with the app reads it, draws if needed and reports
 * whether it did. A size change runs through sync_view() to _apply(), which gives the canvas, the
 * tree and the input the same view. The callbacks registered in the constructor hold this object's
 * address, so the destructor has to take them back.
 */
#include "host/screen_host.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/sdl_canvas.hpp"
#include "platform/log.hpp"

namespace cranklet {

namespace {

bool changes_size(const SDL_Event& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
#if SDL_VERSION_ATLEAST(2, 0, 18)
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
#endif
      return true;
    default:
      return false;
  }
}

}  // namespace

ScreenHost::ScreenHost(App& app, HostOptions options)
    : _app(app), _options(options), _tree(options.design), _input(_tree), _http(http::make_client()) {
  const bool headless = _options.canvas == HostOptions::Canvas::headless ||
                        (_options.canvas == HostOptions::Canvas::automatic && app.headless());
  _tree.router().emulate_mouse_from_touch = _options.emulate_mouse_from_touch;
  if (headless) {
    if (!resize_headless(_options.headless_window, _options.headless_density))
      log_error("The headless canvas could not be made");
  } else {
    _window_canvas = std::make_unique<gfx::SdlCanvas>(app.renderer(), gfx::DesignView{}, false);
    sync_view();
  }
  _input.install_text_input();

  _listener = app.add_event_listener([this](const SDL_Event& e) { handle_event(e); });
  // The tree's tweens and timers run after the physics ticks; its end of
  // frame (deferred calls, then frees) joins the loop's deferred calls.
  // A tween or timer that ends in this frame's tick still changed the look.
  _busy_callback = app.loop().on_frame([this](double) {
    if (_tree.busy()) _dirty = true;
  });
  _tree_callback = ui::attach_to_loop(_tree, app.loop());
  _frame_callback = app.loop().on_frame([this](double) {
    // Counted before the poll: a request that completes in this poll is no longer pending after
    // it, yet its answer may have changed the screen.
    if (_http->pending() > 0) _dirty = true;
    _http->poll();
    if (_tree.busy()) _dirty = true;
  });
  _drawer = app.add_drawer([this](SDL_Renderer*) {
    // A window resize reaches SDL's renderer before its event reaches us.
    if (!_headless) sync_view();
    // Taken before draw(), which clears the flag, because the result is still needed for the
    // return value.
    const bool draws = _dirty || _tree.busy();
    if (draws) draw();
    frame_ended.emit();
    return draws;
  });
}

ScreenHost::~ScreenHost() {
  _app.remove(_listener);
  _app.remove(_drawer);
  _app.loop().remove(_frame_callback);
  _app.loop().remove(_tree_callback);
  _app.loop().remove(_busy_callback);
  _tree.cancel_input();
}

gfx::Canvas& ScreenHost::canvas() {
  if (_headless) return *_headless;
  return *_window_canvas;
}

void ScreenHost::handle_event(const SDL_Event& e) {
  // Sizes first, so that pointer events behind a resize already map by
  // the new view.
  if (changes_size(e)) sync_view();
  _input.handle(e);
  _dirty = true;
}

void ScreenHost::sync_view() {
  if (_headless) {
    _apply(_options.headless_window,
           {float(_headless->pixel_width()), float(_headless->pixel_height())});
    return;
  }
  int ww = 0, wh = 0, pw = 0, ph = 0;
  if (_app.window()) SDL_GetWindowSize(_app.window(), &ww, &wh);
  if (_app.renderer()) SDL_GetRendererOutputSize(_app.renderer(), &pw, &ph);
  // Without a pixel size the window's points stand in, which amounts to a density of 1.
  if (pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  _apply({float(ww), float(wh)}, {float(pw), float(ph)});
}

bool ScreenHost::resize_headless(gfx::Vec2 window_points, float density) {
  if (_window_canvas) return false;
  // The negated form refuses NaN as well, since every comparison with it is false.
  if (!(window_points.x >= 1 && window_points.y >= 1 && density > 0)) return false;
  // 480 x 920 points at density 2 make a canvas of 960 x 1840 pixels.
  const int pw = int(std::lround(window_points.x * density));
  const int ph = int(std::lround(window_points.y * density));
  auto made = gfx::HeadlessCanvas::create(pw, ph, 1);
  if (!made) return false;
  // Nothing has changed up to here, so a failed call keeps the old canvas and its sizes.
  _options.headless_window = window_points;
  _options.headless_density = density;
  // The old canvas is destroyed here, so a pointer or reference taken earlier from
  // headless_canvas() or canvas() no longer holds.
  _headless = std::move(made);
  _view = {};  // the new canvas needs the view whatever it was
  _window = {};
  sync_view();
  return true;
}

void ScreenHost::_apply(gfx::Vec2 window, gfx::Vec2 drawable) {
  const auto view = gfx::DesignView::fit(_options.design, drawable);
  // sync_view() runs before every windowed frame, so without this return each frame would be
  // redrawn and announced as a resize. The window counts too: the same pixels over a different
  // number of points change the pointer mapping.
  if (view.pixels == _view.pixels && view.scale == _view.scale && view.size == _view.size && window == _window)
    return;
  _view = view;
  _window = window;
  if (_headless) _headless->set_view(view);
  if (_window_canvas) _window_canvas->set_view(view);
  _tree.set_size(view.size);
  _input.set_view(view, window);
  _dirty = true;
  resized.emit();
}

void ScreenHost::draw() {
  auto& c = canvas();
  c.begin_frame(_background);
  _tree.draw(c);  // lays out first
  c.end_frame();
  // Cleared before the signal, so a listener that asks for a redraw gets it in the next frame.
  _dirty = false;
  ++_frames;
  drawn.emit();
}

}  // namespace cranklet
