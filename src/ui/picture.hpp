#pragma once
// A picture control. It never takes its size from the picture: it keeps the
// picture's aspect, fitted and centred inside its rectangle or covering it
// and cropped. The picture is a handle the caller already has, a file path
// or a custom sprite's base64 text; paths and sprite texts are resolved
// through the canvas's caches at draw time, so pages built before any canvas
// exists, and pages rebuilt whole every time, never load a file twice.
#include <functional>
#include <optional>
#include <string>

#include "ui/control.hpp"

namespace cranklet::ui {

struct PictureSource {
  gfx::Picture picture;  // used when valid
  std::string path;      // else a file, loaded with Canvas::load_picture
  std::string sprite;    // else base64 PNG text, loaded with Canvas::load_sprite
  // The part of the picture to show, in its pixels. It is cut to the
  // picture when drawn, and nothing outside it is ever sampled.
  std::optional<Rect> region;
  // The sprite's name in its atlas, when it is one (what a reader or a test
  // tells the icons apart by).
  std::string name;

  static PictureSource of(gfx::Picture picture) { return {picture, {}, {}, {}, {}}; }
  static PictureSource file(std::string path) { return {{}, std::move(path), {}, {}, {}}; }
  static PictureSource encoded(std::string base64) { return {{}, {}, std::move(base64), {}, {}}; }
  bool empty() const { return !picture && path.empty() && sprite.empty(); }
};

// Where a picture of picture_size with the region source lands in a box of
// box_size: the part of the source that shows and the rectangle it fills.
// Both are empty when there is nothing to show.
struct PicturePlacement {
  Rect source;
  Rect dest;
};
PicturePlacement place_picture(Vec2 picture_size, std::optional<Rect> region, Vec2 box_size, bool covered);

class PictureRect : public Control {
 public:
  PictureRect();
  explicit PictureRect(PictureSource source, bool covered = false);

  PictureSource source;
  bool covered = false;
  // Multiplies the picture's colours (the control's modulate applies too).
  Color tint = gfx::colors::white;
  // Drawn over the whole rectangle beneath the picture (a sheet behind a
  // transparent render target, say).
  std::function<void(gfx::Canvas&, const Rect&)> underlay;
  // A child shown only while the source gives no picture: a sprite text that
  // does not decode falls back to it.
  void set_fallback(Control* child) { _fallback = child; }
  Control* fallback() const { return _fallback; }

  // The picture the source names, through the canvas's caches.
  gfx::Picture resolve(gfx::Canvas& canvas) const;

  void draw(gfx::Canvas& canvas) override;
  const char* accessibility_role() const override { return "image"; }

 private:
  Control* _fallback = nullptr;
};

}  // namespace cranklet::ui
