#pragma once
// The shop and settings pictures of one option: a material, a coating, a
// tray liquid or a rope fibre (SurfaceIcon), and a guide rail kind drawn as
// the rail itself (GuideRailIcon). Both ignore the pointer and draw in
// draw() every frame at their current size.
#include <string>
#include <string_view>

#include "field/art.hpp"
#include "ui/control.hpp"

namespace cranklet::field {

class SurfaceIcon : public ui::Control {
 public:
  SurfaceIcon(std::string option_id = {}, std::string category = "materials");
  std::string option_id;
  std::string category;

  static constexpr float DESIGN = 48;
  static constexpr Color INK = Color::rgb(0x493125);
  static constexpr float OUTLINE = 2.2f;
  // Fibre pictures: the coil's points and the braid's lattice ticks.
  static constexpr int COIL_POINTS = 53;
  static constexpr int BRAID_TICKS = 11;

  // The 48-unit design box scaled to the shorter side and centred.
  static Rect design_box(Vec2 size);
  // Paints the option in a box of that size at the origin; false when the
  // option has no picture (nothing is drawn).
  static bool paint(Canvas& canvas, std::string_view option_id, std::string_view category, Vec2 size,
                    Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

class GuideRailIcon : public ui::Control {
 public:
  explicit GuideRailIcon(std::string kind = {});
  std::string kind;

  static constexpr Color HIGHLIGHT = Color::rgb(0xfff1b9);
  // The rail's design size for the kind.
  static Vec2 design_size(std::string_view kind);
  // The scale at which the rail fits the box with a 3-unit margin; 0 or
  // less when the box is too small to hold it.
  static float factor(std::string_view kind, Vec2 size);
  static void paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

}  // namespace cranklet::field
