#include "ui/offscreen_view.hpp"

namespace cranklet::ui {

OffscreenView::OffscreenView(Vec2 size) : _size(size), _tree(size) { _tree.input_enabled = false; }

// The target lives as long as its canvas; the canvas may already be gone
// here, so it is not released (the canvas frees its targets itself).
OffscreenView::~OffscreenView() = default;

bool OffscreenView::render(gfx::Canvas& canvas) {
  if (!_redraw && _picture && _canvas == &canvas) return false;
  if (!_picture || _canvas != &canvas) {
    _picture = canvas.create_target(int(_size.x), int(_size.y));
    _canvas = _picture ? &canvas : nullptr;
    if (!_picture) return false;
  }
  _redraw = false;
  _tree.end_frame();
  _tree.update_layout();
  if (!canvas.begin_target(_picture)) return false;
  canvas.clear(background);
  _tree.draw(canvas);
  canvas.end_target();
  ++_frames;
  drawn.emit();
  return true;
}

gfx::Image OffscreenView::read() {
  if (!_picture || !_canvas || _frames == 0) return {};
  return _canvas->read_target(_picture);
}

OffscreenPicture::OffscreenPicture(OffscreenView& view) : _view(&view), _life(view.life_token()) {
  mouse_filter = MouseFilter::ignore;
}

void OffscreenPicture::draw(gfx::Canvas& canvas) {
  if (OffscreenView* v = view()) {
    v->render(canvas);
    source = PictureSource::of(v->picture());
  } else {
    source = {};
  }
  PictureRect::draw(canvas);
}

bool OffscreenPicture::animating() const {
  OffscreenView* v = view();
  return v && v->redraw_requested();
}

}  // namespace cranklet::ui
