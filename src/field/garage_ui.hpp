#pragma once
// The widget kit of the game screens: one palette, one recipe for framed
// boxes, panels, shrink-to-fit texts, buttons and pictures, the page
// background and menu icon pictures, the icons of parts, definitions,
// obstacles, surfaces and resources, the mentor's avatar, screws, rules,
// the tutorial pointer, and the captions of a part's size step and turn.
//
// Every factory adds one control to the parent as its last child (drawn
// above the earlier ones), places it at a rectangle of the parent (in the
// 480-wide design column) and returns it. Everything but buttons ignores the
// pointer. Pictures are named by path or sprite text and resolved through
// the canvas's caches when drawn, so a page rebuilt whole loads nothing again.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "field/art.hpp"
#include "field/drawn_icons.hpp"
#include "field/guide_focus.hpp"
#include "field/surface_icons.hpp"
#include "model/mentor_portraits.hpp"
#include "model/part_record.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/picture.hpp"

namespace cranklet::field {

// A straight antialiased line between two points of the parent.
class KitRule : public ui::Control {
 public:
  KitRule(Vec2 from, Vec2 to, Color color, float width);
  Vec2 from, to;  // in the control's own coordinates
  Color color;
  float width;
  void draw(Canvas& canvas) override;
};

// Relative tolerance 1e-5, and the same absolute tolerance near zero.
bool approximately_equal(double a, double b);

struct GarageUi {
  // ---- palette ------------------------------------------------------------
  static constexpr Color INK = Color::rgb(0x38241d);
  static constexpr Color PAPER = Color::rgb(0xf9dca6);
  static constexpr Color CREAM = Color::rgb(0xfff0c8);
  static constexpr Color GOLD = Color::rgb(0xffc052);
  static constexpr Color TEAL = Color::rgb(0x438477);
  static constexpr Color WOOD = Color::rgb(0xce8040);
  static constexpr Color RUST = Color::rgb(0xa44931);
  static constexpr Color MUTED = Color::rgb(0x9d8c70);
  static constexpr Color SCREW = Color::rgb(0xbca586);
  static constexpr Color SHADOW{0.11f, 0.07f, 0.04f, 0.43f};
  static constexpr float BORDER = 3;
  static constexpr float INSET = 3;  // content stays this far inside a framed box

  // ---- pictures -------------------------------------------------------------
  static constexpr std::string_view MENTOR = MentorPortraits::NEUTRAL;
  static constexpr Rect MENTOR_AVATAR_REGION{224, 25, 748, 748};
  static constexpr std::string_view MAP = "art/journey.png";
  static constexpr std::string_view GARAGE = "art/workbench.png";
  static constexpr std::string_view ICONS = "art/game-icons.png";
  static constexpr float ICON_CELL = 418;
  static constexpr std::array<std::string_view, 9> ICON_NAMES{"journey",  "union", "shop", "workshop", "feed",
                                                              "calendar", "gift",  "dice", "trophy"};
  static constexpr std::string_view BOLT = "art/bolt.png";
  static constexpr Rect BOLT_REGION{245, 220, 770, 818};
  static constexpr Rect MENTOR_COPY{112, 91, 342, 100};
  // Borrowed pictures of the field painters.
  static constexpr std::string_view PARTS_ATLAS = art::GARAGE_PARTS;
  static constexpr std::string_view GATE_HOOD = art::MATERIAL_GATE_HOOD;
  static constexpr std::array<std::string_view, 11> CARGO_ICON_KINDS{
      "ball", "cube", "star", "bumper", "rope", "candle", "electric_candle", "bowling_ball", "ball_cradle",
      "balance_scale", "brake_net"};
  static constexpr std::array<std::string_view, 10> PART_SPRITES{"obstacle", "finish", "domino", "spring", "seesaw",
                                                                 "gate",     "fan",    "boat",   "axe",    "weight"};

  // ---- boxes and texts ------------------------------------------------------
  static void box(ui::Control& control, const Rect& rect);
  static gfx::StyleBox style(Color background, int radius, bool depth = true);
  static ui::Panel* panel(ui::Control& parent, const Rect& rect, Color color = PAPER, int radius = 16);
  static ui::Label* text(ui::Control& parent, const Rect& rect, std::string caption, float size = 20, Color color = INK,
                         bool centred = false);
  // The smallest size a text of that size shrinks to.
  static float shrink_floor(float size);
  static ui::Button* button(ui::Control& parent, const Rect& rect, std::string caption, std::function<void()> action,
                            Color color = PAPER, float size = 19, int radius = 13);
  // INK on light faces, CREAM on dark ones.
  static Color caption_color(Color face);

  // ---- pictures -------------------------------------------------------------
  // A packaged picture ("art/….png") by its file.
  static ui::PictureSource art(std::string_view relative);
  // The packaged picture, or the stand-in when the package does not hold it
  // (a backdrop whose own art is not painted yet), without a warning.
  static ui::PictureSource art_or(std::string_view relative, std::string_view stand_in);
  static ui::PictureRect* picture(ui::Control& parent, const Rect& rect, ui::PictureSource picture, bool covered = false);
  // The rectangle (pixels) of the picture; a region of a region is taken
  // inside the first one. Cut to the picture when drawn.
  static ui::PictureSource region(ui::PictureSource picture, const Rect& rect);
  // The cell of ICONS; a key outside ICON_NAMES gives an empty picture.
  static std::optional<Rect> icon_cell(std::string_view key);
  static ui::PictureRect* icon(ui::Control& parent, const Rect& rect, std::string_view key);
  static ui::Control* resource_icon(ui::Control& parent, const Rect& rect, std::string_view kind);
  static Pictogram* pictogram(ui::Control& parent, const Rect& rect, std::string_view kind);
  static ui::Control* part_icon(ui::Control& parent, const Rect& rect, std::string_view kind);
  static ui::Control* part_definition_icon(ui::Control& parent, const Rect& rect, const PartDefinition& definition);
  static ui::PictureRect* obstacle_icon(ui::Control& parent, const Rect& rect, std::string_view model);
  static SurfaceIcon* surface_icon(ui::Control& parent, const Rect& rect, std::string_view option_id,
                                   std::string_view category = "materials");
  // A sprite of the parts atlas by name (its region comes from the atlas's table).
  static ui::PictureSource part_sprite(std::string_view name);
  static ui::PictureRect* avatar(ui::Control& parent, const Rect& rect);

  // ---- decoration -----------------------------------------------------------
  static KitRule* rule(ui::Control& parent, Vec2 from, Vec2 to, Color color, float width);
  // Screw heads at the corners: top-left, top-right, bottom-left, bottom-right.
  static void screws(ui::Control& parent, const Rect& rect);
  static GuideFocus* focus(ui::Control& parent, const Rect& rect);

  // ---- captions -------------------------------------------------------------
  static std::string_view size_caption_key(int step, bool length);
  static std::string_view turn_caption_key(double degrees);
  template <class Screen>
  static std::string size_caption(Screen& screen, int step, bool length) {
    return std::string(screen.say(std::string(size_caption_key(step, length))));
  }
  template <class Screen>
  static std::string turn_caption(Screen& screen, double degrees) {
    return std::string(screen.say(std::string(turn_caption_key(degrees))));
  }
};

}  // namespace cranklet::field
