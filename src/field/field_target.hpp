#pragma once
// The off-screen field of one field screen: the picture the board draws
// into, the physics world and test viewport that runs build into, and the
// redraw request. The screen's field viewport owns one; the camera and the
// board bind to it and never own it.
//
// The picture is window-sized and made at the first draw (a canvas is
// needed to make it); binding another window size makes the next draw make
// it anew. Its identity is its pixels: nothing else is kept.
#include <memory>

#include "canvas/canvas.hpp"
#include "physics/world.hpp"
#include "simulation/test_player.hpp"

namespace cranklet::field {

class FieldTarget {
 public:
  FieldTarget() : _world(std::make_unique<physics::World>()) {}

  // The window in field units, rounded to whole units; the picture has
  // exactly this many pixels. Sizes below one unit are refused.
  gfx::Vec2 size() const { return _size; }
  void set_size(gfx::Vec2 size);

  // The picture, made on the canvas when missing or of the wrong size.
  gfx::Picture ensure_picture(gfx::Canvas& canvas);
  // The current picture; empty before the first draw and after a resize.
  gfx::Picture picture() const {
    return _picture.width == int(_size.x) && _picture.height == int(_size.y) ? _picture : gfx::Picture{};
  }

  // When set, the frame draws the board into the picture before the tree draws.
  void request_redraw() { _redraw = true; }
  bool redraw_requested() const { return _redraw; }
  // Takes the request (the frame is about to draw it).
  bool take_redraw() {
    bool r = _redraw;
    _redraw = false;
    return r;
  }

  // Cleared transparent when true (the blueprint sheet shows behind it).
  bool transparent_background = false;

  physics::World& world() { return *_world; }
  TestViewport& viewport() { return _viewport; }

 private:
  gfx::Vec2 _size{480, 768};
  gfx::Picture _picture;
  gfx::Canvas* _owner = nullptr;
  bool _redraw = true;
  std::unique_ptr<physics::World> _world;
  TestViewport _viewport;
};

}  // namespace cranklet::field
