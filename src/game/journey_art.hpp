#pragma once
// The painters of the journey map: the rail through the stops (with the
// chalk notes of the blueprint pages), the workshop dressing of the garage
// pages, the crates with their rail sockets, the pennant of the current
// level, the hand-drawn level numbers with stars and the state marks.
//
// Each painter is a control that draws itself from its fields alone, through
// the canvas only, and lets the pointer pass; the page makes new ones on
// every rebuild. Two looks: the garage look (wood, brass and dark ink) and
// the blueprint look (chalk over dark blue).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.hpp"

namespace cranklet {

class JourneyArt : public ui::Control {
 public:
  using Vec2 = ui::Vec2;
  using Rect = ui::Rect;
  using Color = ui::Color;

  static constexpr std::string_view CRATES = "art/journey-board/workshop-crates.png";
  static constexpr std::string_view PROPS = "art/journey-board/workshop-props.png";
  static constexpr std::string_view NEXT_LEVELS_CRATE = "art/journey-next-levels.png";
  static constexpr Vec2 CRATE_CELL{320, 128};
  static constexpr Vec2 PROP_CELL{180, 180};

  static constexpr Color INK = Color::rgb(0x41281f);
  static constexpr Color CREAM = Color::rgb(0xfff1c9);
  static constexpr Color CHALK = Color::rgb(0xf1ecd9);
  static constexpr Color FAINT_CHALK = Color::rgba(0xc7dfe8a0);
  static constexpr Color BLUEPRINT_BLUE = Color::rgb(0x294664);

  // The tap area of a crate around its stop, and where its picture goes.
  static constexpr Rect HIT_AREA{-84, -34, 168, 74};
  static constexpr Rect BODY{-80, -32, 160, 64};

  static constexpr int RAIL_SAMPLES = 33;
  static constexpr std::array<int, 2> SUPPORTS{12, 23};
  static constexpr float CONTROL_REACH = 48;

  JourneyArt();
  std::vector<Vec2> stops;
  bool blueprint = false;

  void draw(gfx::Canvas& canvas) override;

  // The rail from the crate at a to the one at b: 33 points of a cubic curve.
  static std::array<Vec2, RAIL_SAMPLES> rail(Vec2 a, Vec2 b);

  // Socket geometry, a screw head and picture-sheet cells, shared by the
  // rail and the crates so that rail ends and sockets meet.
  struct Details {
    static Vec2 connection(Vec2 center, float side, bool outgoing);
    static float connector_angle(float side, bool outgoing);
    static void screw(gfx::Canvas& canvas, Vec2 point, float radius, Color ink = INK);
    static Rect cell(int index, Vec2 size);
  };

  // Racks and props at the sides of a garage page.
  class WorkshopDressing : public ui::Control {
   public:
    WorkshopDressing();
    float tall = 920;
    float controls_y = 321;
    void draw(gfx::Canvas& canvas) override;
    // The square each prop is drawn into.
    static Rect prop_area(int index, float tall, float controls_y);
  };

  // One crate about its own origin, with the sockets the rail meets.
  class Crate : public ui::Control {
   public:
    Crate();
    int variant = 0;
    float side = 1;
    bool previous = false, following = false;
    bool blueprint = false;
    std::string state = "locked";
    void draw(gfx::Canvas& canvas) override;
    // The tint of the crate picture in the garage look.
    static Color tint(std::string_view state);
    static constexpr std::array<Vec2, 7> BLUEPRINT_BODY{
        {{-79, -24}, {-64, -32}, {61, -33}, {78, -22}, {77, 30}, {-67, 31}, {-79, 19}}};
  };

  // The level number in one slanted stroke per digit, with the best stars.
  class CrateNumber : public ui::Control {
   public:
    CrateNumber();
    int number = 1;
    Color ink = INK;
    bool compact = false;
    int stars = 0;
    void draw(gfx::Canvas& canvas) override;
    static constexpr Vec2 GLYPH_CELL{20, 26};
    static constexpr float STAR_STEP = 17.5f;
    static constexpr Color STAR_GOLD = Color::rgb(0xffc657);
    static constexpr Color STAR_CHALK = Color::rgb(0x82bfd4);
    // The stroke of a digit on its cell, before the slant.
    static const std::vector<Vec2>& glyph(int digit);
    static Vec2 slant(Vec2 p) { return {p.x + (24 - p.y) * 0.11f, p.y}; }
  };

  // The badge of a crate's state: "current", "cleared", "locked", "future".
  class StateMark : public ui::Control {
   public:
    StateMark();
    std::string state = "locked";
    bool blueprint = false;
    void draw(gfx::Canvas& canvas) override;
  };

  // The flag over the current crate, about its own origin.
  class Pennant : public ui::Control {
   public:
    Pennant();
    bool blueprint = false;
    void draw(gfx::Canvas& canvas) override;
  };
};

// The scenery of a map page over the whole window: the picture stretched
// into a strip as wide as its own aspect asks at the page's height, over the
// tinted workbench where the window is wider. The strip's width comes from
// the picture's size when it is drawn; a picture that is missing or does not
// decode leaves the tinted workbench alone (or nothing at all).
class JourneyBackdrop : public ui::Control {
 public:
  JourneyBackdrop();
  std::string scenery;    // a packaged path, "" for none
  std::string workbench;  // "" for none
  ui::Color tint{1, 1, 1, 1};
  float column_x = 0;     // the 480-wide column's left edge, in this control
  void draw(gfx::Canvas& canvas) override;
  // The strip's rectangle for a picture of that size; empty for a picture
  // without a size.
  static ui::Rect strip(ui::Vec2 window, ui::Vec2 picture, float column_x);

 private:
  void cover(gfx::Canvas& canvas, float w, float h);
};

}  // namespace cranklet
