#pragma once
// Small controls that draw their icon with canvas primitives instead of
// pictures, so they stay sharp at any size: the cargo shapes and the parts
// without a sprite of their own, the coin, the pictograms of screen actions,
// resources and part settings, and the round "cleared" badge. They ignore
// the pointer and draw in draw() every frame, so a new size shows at once;
// all but the badge draw centred at their shorter side.
#include <array>
#include <string>
#include <string_view>

#include "field/art.hpp"
#include "ui/control.hpp"

namespace cranklet::field {

class CargoIcon : public ui::Control {
 public:
  explicit CargoIcon(std::string kind = {});
  std::string kind;
  static constexpr Color INK = Color::rgb(0x422a20);
  // Paints the icon of a kind in a w x h box with its top-left at the origin.
  static void paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

class CoinIcon : public ui::Control {
 public:
  CoinIcon();
  static constexpr Color OUTLINE = Color::rgb(0x50301e);
  static constexpr Color RIM = Color::rgb(0xcd721c);
  static constexpr Color GOLD = Color::rgb(0xffbf32);
  static constexpr Color HIGHLIGHT = Color::rgb(0xfff1a1);
  static constexpr Color CENTRE = Color::rgb(0xffe09b);
  static constexpr int TEETH = 8;
  static void paint(Canvas& canvas, Vec2 size, Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

class Pictogram : public ui::Control {
 public:
  explicit Pictogram(std::string kind = {});
  std::string kind;

  // Its own palette: TEAL and RUST are lighter than the kit's.
  static constexpr Color INK = Color::rgb(0x38241d);
  static constexpr Color PAPER = Color::rgb(0xfff0c8);
  static constexpr Color GOLD = Color::rgb(0xffc052);
  static constexpr Color TEAL = Color::rgb(0x67b7a0);
  static constexpr Color STEEL = Color::rgb(0xa6ced0);
  static constexpr Color RUST = Color::rgb(0xb75f40);
  static constexpr float GRID = 40;
  static constexpr float OUTLINE = 2.4f;
  static constexpr std::array<std::string_view, 21> KINDS{
      "build_points", "base_limit", "reference", "restart",  "edit",           "info",           "settings",
      "language",     "power",      "rpm",       "airflow",  "mass",           "delay",          "damping",
      "from",         "to",         "bend_profile", "bend_direction", "gap_position", "tray_direction", "boat_position"};

  // Paints a kind on the 40-unit grid, scaled to the box's shorter side and
  // centred; false (nothing drawn) for a kind outside the list.
  static bool paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

class ClearBadge : public ui::Control {
 public:
  ClearBadge();
  static constexpr float SIZE = 26;
  static void paint(Canvas& canvas, Vec2 centre, Color tint = gfx::colors::white);
  void draw(Canvas& canvas) override;
};

}  // namespace cranklet::field
