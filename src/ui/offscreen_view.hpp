#pragma once
// A control tree of its own, drawn off-screen into a render target of its
// size, and only when asked: it hears no input, its tweens and timers never
// run by themselves, and a frame is drawn once per request. What it shows
// is the target's picture (OffscreenPicture puts it on a page live), and its
// pixels can be read back once drawn.
#include <cstdint>
#include <optional>

#include "canvas/canvas.hpp"
#include "platform/signal.hpp"
#include "ui/picture.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

class OffscreenView : public Trackable {
 public:
  explicit OffscreenView(Vec2 size);
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  UiTree& tree() { return _tree; }
  Control& root() { return _tree.root(); }
  Vec2 size() const { return _size; }

  // The next render draws a frame.
  void request_redraw() { _redraw = true; }
  bool redraw_requested() const { return _redraw; }
  // When a redraw was asked for: the tree's end of frame (deferred calls,
  // frees), its layout, and one frame drawn into the target on this canvas.
  // True when it drew.
  bool render(gfx::Canvas& canvas);

  // The target, once a frame has been drawn (on `canvas()`).
  gfx::Picture picture() const { return _picture; }
  gfx::Canvas* canvas() const { return _canvas; }
  // Frames drawn so far.
  std::uint64_t frames() const { return _frames; }
  // The last drawn frame's pixels; invalid before the first one or when the
  // canvas cannot read them.
  gfx::Image read();
  // After each frame is drawn.
  Signal<> drawn;

  gfx::Color background = gfx::colors::transparent;

 private:
  void _release();

  Vec2 _size;
  UiTree _tree;
  bool _redraw = true;
  gfx::Picture _picture;
  gfx::Canvas* _canvas = nullptr;
  std::uint64_t _frames = 0;
};

// The view on a page: draws the view when a redraw is due (on the page's
// canvas) and shows its picture, fitted in the rectangle.
class OffscreenPicture : public PictureRect {
 public:
  explicit OffscreenPicture(OffscreenView& view);
  OffscreenView* view() const { return _life.expired() ? nullptr : _view; }
  void draw(gfx::Canvas& canvas) override;
  bool animating() const override;

 private:
  OffscreenView* _view;
  std::weak_ptr<void> _life;
};

}  // namespace cranklet::ui
