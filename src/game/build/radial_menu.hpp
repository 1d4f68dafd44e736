#pragma once
// The petal menu of both build screens and the workshop: a ring of inner
// petals around a centre disc (close or back), optionally an outer ring
// fanned around one expanded inner petal, a caption box above the rings,
// a tape label under each captioned petal, and tooltips. A tap on a petal
// runs its action, on the centre the owner's back action, anywhere else in
// the layer the owner's dismiss action. It never closes itself: the owner
// removes or replaces it from those actions.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/board_gesture.hpp"
#include "game/build/radial_choice.hpp"
#include "ui/control.hpp"

namespace cranklet {

class Game;

class RadialMenu : public ui::Control {
 public:
  static constexpr int PAGE_SIZE = 6;
  static constexpr float LABEL_FONT = 13;
  static constexpr float LABEL_MARGIN = 10;
  static constexpr float ATLAS_TILE = 128;
  static constexpr const char* ATLAS = "art/part-categories.png";
  // Atlas tiles, three to a row.
  static constexpr std::array<const char*, 6> ATLAS_KEYS{"rails", "cargo", "motion", "gates", "devices", "field"};
  static constexpr float CENTRE_HIT = 27;
  static constexpr float CENTRE_RADIUS = 25;
  static constexpr float TAP_TRAVEL = BoardGesture::TAP_TRAVEL;
  // Hit indices besides the choices.
  static constexpr int CENTRE = -1;
  static constexpr int OUTSIDE = -2;
  static constexpr int NOTHING = -3;

  RadialMenu();

  // The area a menu should take in `parent`: centred on the game screen.
  static ui::Rect screen_bounds(const ui::Control& game, const ui::Control& parent);

  void present(const ui::Rect& bounds, std::vector<RadialChoice> entries, std::string heading, std::string detail,
               std::function<void()> back, std::function<void(ui::Vec2)> dismiss, std::string back_title,
               bool root_page, int expanded = -1, std::vector<RadialChoice> outer = {});

  // ---- read by the lesson screen and the tests -----------------------------
  const std::vector<RadialChoice>& choices() const { return _choices; }
  bool is_root() const { return _root; }
  ui::Vec2 center() const { return _center; }
  float radius() const { return _radius; }
  float outer_radius() const { return _outer_radius; }
  float caption_height() const { return _caption_height; }
  ui::Rect caption_box() const { return _caption_box; }
  int inner_count() const { return _inner; }
  int expanded() const { return _expanded; }
  // Whether choice i is laid out (outer petals need a valid expanded petal).
  bool shown(int i) const;
  float angle(int i) const { return _angles[i]; }
  float half_span(int i) const { return _halves[i]; }
  // The petal's outline, 38 points, in the menu's coordinates.
  std::vector<ui::Vec2> outline(int i) const;
  ui::Vec2 _icon_center(int i) const;
  ui::Vec2 art_center(int i) const;
  // The label rectangle of a captioned choice (empty when none).
  ui::Rect label_rect(int i) const { return _labels[i]; }
  std::vector<std::string> label_lines(int i) const { return _label_lines[i]; }
  gfx::Color petal_color(int i) const;
  int hit(ui::Vec2 point) const;
  int pressed_index() const { return _pressed; }
  int hovered_index() const { return _hovered; }

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(ui::InputEvent& e) override;
  void on_hover_changed(bool hovered) override;
  const char* accessibility_role() const override { return "menu"; }

  // Petal colours.
  static constexpr gfx::Color CREAM = gfx::Color::rgb(0xfff0c8);
  static constexpr gfx::Color GOLD = gfx::Color::rgb(0xf5b83d);
  static constexpr gfx::Color SEA = gfx::Color::rgb(0x5fa596);
  static constexpr gfx::Color WARNING = gfx::Color::rgb(0xee8b73);
  static constexpr gfx::Color DISABLED = gfx::Color::rgb(0xaaa096);
  static constexpr gfx::Color INK = gfx::Color::rgb(0x38241d);
  static constexpr gfx::Color PAPER = gfx::Color::rgb(0xf9dca6);
  static constexpr gfx::Color TAPE = gfx::Color::rgb(0xf6ecd2);
  static constexpr gfx::Color DIM_TEXT = gfx::Color::rgb(0x8f8172);
  static constexpr float HOVER_LIGHTEN = 0.21f;

 private:
  void _layout();
  void _add_icons();
  void _draw_art(gfx::Canvas& canvas, int i) const;
  void _set_hover(int index);

  std::vector<RadialChoice> _choices;
  int _inner = 0;
  int _expanded = -1;
  std::string _heading, _detail, _back_title;
  std::function<void()> _back;
  std::function<void(ui::Vec2)> _dismiss;
  bool _root = true;
  ui::Vec2 _center;
  float _radius = 106;
  float _outer_radius = 178;
  float _caption_height = 54;
  ui::Rect _caption_box;
  std::vector<float> _angles, _halves;
  std::vector<ui::Rect> _labels;
  std::vector<std::vector<std::string>> _label_lines;
  std::vector<std::vector<ui::Vec2>> _outlines;
  int _pressed = NOTHING;
  int _hovered = NOTHING;
  ui::Vec2 _press_point;
  bool _travelled = false;
};

}  // namespace cranklet
