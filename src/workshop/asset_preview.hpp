#pragma once
// The sprite as the author edits its geometry: the picture over a
// checkerboard (so transparency shows), the resize edges, the collision
// outline and the role points, and the pointer tools that change them. It
// works on the editor's draft in place; the editor owns the draft and reads
// the form around it.
#include <optional>
#include <string>

#include "json/json.hpp"
#include "model/part_asset.hpp"
#include "platform/signal.hpp"
#include "ui/control.hpp"

namespace cranklet {

class AssetPreview : public ui::Control {
 public:
  static constexpr float MIN_WIDTH = 290;
  static constexpr float MIN_HEIGHT = 240;
  // A polygon point within this many pixels of a press is grabbed.
  static constexpr float GRAB_REACH = 10;
  static constexpr std::size_t MAX_POINTS = 16;
  // A box drag must span more than this share of the sprite both ways.
  static constexpr double MIN_BOX_SPAN = 0.009;

  AssetPreview();

  // The draft being edited (the editor's), or null.
  Json* info = nullptr;
  // The sprite's pixel size, none without a picture.
  std::optional<ui::Vec2> texture;
  // The interface language of the role labels.
  std::string language = "ru";
  // "box", "polygon" or a role key; "" for no tool.
  std::string mode;
  SpritePoint first{0, 0}, current{0, 0};
  bool drawing = false;
  int vertex = -1;

  // The pointer changed the draft.
  Signal<> changed;

  // Chooses a tool; the collision mode follows a collision tool.
  void set_mode(const std::string& tool);
  // Resets what the current tool edits.
  void clear_current();

  // Where the sprite stands in the control (local units); empty without a
  // picture.
  ui::Rect sprite_rect() const;
  // A local point in sprite coordinates, held between 0 and 1.
  SpritePoint to_sprite(ui::Vec2 local) const;
  ui::Vec2 to_local(SpritePoint p) const;

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(ui::InputEvent& e) override;
  const char* accessibility_role() const override { return "image"; }

 private:
  Json& _collision();
  Json& _points();
  void _press(ui::Vec2 local);
};

}  // namespace cranklet
