#pragma once
// The one owner of a running screen: the canvas on the window's renderer,
// the design view, the control tree sized to it, the SDL input adapter with
// the same mapping, the HTTP client, and the frame. Both start paths build
// their first screen on it; nothing else draws on the window.
//
// One frame, in this order:
//   input (SDL events through the adapter to the router)
//   -> physics ticks (FrameLoop tick callbacks)
//   -> tweens and timers (the tree's tick), the HTTP client's poll
//   -> deferred calls (the loop's, then the tree's end of frame)
//   -> layout -> draw -> present.
//
// The design view keeps the 480-wide column at least 920 tall, scaled to
// the window and expanded along its longer side, drawn at the drawable size
// (every device pixel on a high-density screen). The input adapter maps
// pointer positions through the very same view, so a tap lands on what is
// drawn beneath it at any density and after any resize.
//
// Without a display (--headless) the host draws on a headless canvas of its
// own instead, at the design size unless told otherwise, so frames can be
// read back and written as pictures.
#include <functional>
#include <memory>
#include <string>

#include "canvas/canvas.hpp"
#include "platform/http.hpp"
#include "platform/signal.hpp"
#include "platform/sdl/app.hpp"
#include "ui/sdl_input.hpp"
#include "ui/tree.hpp"

namespace cranklet::gfx {
class SdlCanvas;
class HeadlessCanvas;
}  // namespace cranklet::gfx

namespace cranklet {

struct HostOptions {
  gfx::Vec2 design{480, 920};
  // Draw on a headless canvas rather than the window's renderer; by
  // default exactly when the app runs without a display.
  enum class Canvas { automatic, window, headless } canvas = Canvas::automatic;
  // The emulated window of a headless canvas: its size in points and its
  // pixels per point.
  gfx::Vec2 headless_window{480, 920};
  float headless_density = 1;
  // The first finger drives the mouse (the project's touch-to-mouse setting).
  bool emulate_mouse_from_touch = true;
};

class ScreenHost {
 public:
  explicit ScreenHost(App& app, HostOptions options = {});
  ~ScreenHost();
  ScreenHost(const ScreenHost&) = delete;
  ScreenHost& operator=(const ScreenHost&) = delete;

  App& app() { return _app; }
  gfx::Canvas& canvas();
  // The headless canvas, when the host draws on one (null otherwise).
  gfx::HeadlessCanvas* headless_canvas() const { return _headless.get(); }
  const gfx::DesignView& view() const { return _view; }
  // The window's size in its own points (that of mouse events).
  gfx::Vec2 window_points() const { return _window; }
  ui::UiTree& tree() { return _tree; }
  ui::SdlInput& input() { return _input; }
  http::Client& http() { return *_http; }

  // The colour behind the tree, cleared at the start of every frame.
  void set_background(gfx::Color c) { _background = c; }
  gfx::Color background() const { return _background; }

  // The window or its pixel density changed: the view, the tree's size and
  // the input mapping have already followed when this is heard.
  Signal<> resized;
  // After each frame is drawn, before it is presented.
  Signal<> drawn;
  // At the end of every frame of the app loop, whether it was drawn or the
  // window kept the last one.
  Signal<> frame_ended;

  // One SDL event, as the app loop hands it over (exposed for drivers and
  // tests that make their own events).
  void handle_event(const SDL_Event& e);
  // Re-reads the window's size and density; emits `resized` on a change.
  void sync_view();
  // The emulated window of a headless canvas changes (a resize or a move to
  // a screen of another density); the canvas is made anew at that size.
  bool resize_headless(gfx::Vec2 window_points, float density);

  // Window points to design units and back, by the one mapping.
  gfx::Vec2 to_design(gfx::Vec2 window_point) const { return _view.to_design(window_point, _window); }
  gfx::Vec2 to_window(gfx::Vec2 design_point) const { return _view.to_window(design_point, _window); }

  // Frames the host has drawn.
  std::uint64_t frames_drawn() const { return _frames; }
  // Draws one frame now. The app loop draws through the host only when the
  // frame may differ from the last one: an event came in, the view changed,
  // the tree is busy (UiTree::busy), an HTTP answer was awaited, or a
  // redraw was asked for. Otherwise the window keeps the last frame.
  void draw();
  // For changes the host cannot see: code outside the tree's own tweens,
  // timers and input (a running simulation's board) asks for its frame.
  void request_redraw() { _dirty = true; }

 private:
  void _apply(gfx::Vec2 window, gfx::Vec2 drawable);

  App& _app;
  HostOptions _options;
  std::unique_ptr<gfx::SdlCanvas> _window_canvas;
  std::unique_ptr<gfx::HeadlessCanvas> _headless;
  gfx::DesignView _view;
  gfx::Vec2 _window{0, 0};
  ui::UiTree _tree;
  ui::SdlInput _input;
  std::unique_ptr<http::Client> _http;
  gfx::Color _background = gfx::Color::rgb(0x1f2a44);
  std::uint64_t _frames = 0;
  bool _dirty = true;
  App::Id _listener = 0;
  App::Id _drawer = 0;
  FrameLoop::Id _frame_callback = 0;
  FrameLoop::Id _tree_callback = 0;
  FrameLoop::Id _busy_callback = 0;
};

}  // namespace cranklet
