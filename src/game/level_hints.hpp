#pragma once
// The two characters' nudges on a campaign level: the mentor ("vasya")
// speaks about the track and the cargo, the cat ("musya") about the
// mechanisms. The hints are chosen from built-in tables by the part kinds the
// level is about; a level's own dialogue may override either. Stateless.
//
// The portrait and the hint card are drawn straight onto a canvas here; the
// widget kit's picture and panel controls will host them.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/canvas.hpp"
#include "model/level_data.hpp"

namespace cranklet {

// Actor -> hint text, at most "vasya" then "musya"; an actor whose hint came
// out empty is absent.
using LevelHintSet = std::vector<std::pair<std::string, std::string>>;

struct HintText {
  std::string_view key;  // part or cargo kind
  std::string_view ru;
  std::string_view en;
};

struct LevelLine {
  long long number;
  std::string_view ru;
  std::string_view en;
};

struct TurkishHint {
  std::string_view key;  // kind, or "wired_chain"
  std::string_view tr;
};

class LevelHints {
 public:
  static constexpr std::string_view MENTOR = "vasya";
  static constexpr std::string_view CAT = "musya";
  static constexpr std::string_view WIRED_CHAIN_KEY = "wired_chain";

  static const std::array<HintText, 10> SIMPLE;
  static const std::array<HintText, 17> MECHANISM;
  static const std::array<LevelLine, 3> LEVEL_LINES;
  static const std::pair<std::string_view, std::string_view> WIRED_CHAIN;  // ru, en
  static const std::array<TurkishHint, 28> TURKISH;

  // The faces within the characters' portrait art, in its pixels.
  static constexpr gfx::Rect CAT_FACE{183, 15, 908, 829};
  static constexpr gfx::Rect MENTOR_FACE{184, 18, 884, 810};

  // The card's layout, in its own units.
  static constexpr float CARD_RADIUS = 13;
  static constexpr gfx::Rect CARD_PORTRAIT{8, 7, 53, 70};
  static constexpr gfx::Vec2 CARD_NAME_AT{67, 4};
  static constexpr float CARD_NAME_LINE = 23;
  static constexpr float CARD_NAME_SIZE = 14;
  static constexpr gfx::Vec2 CARD_TEXT_AT{67, 25};
  static constexpr float CARD_TEXT_SIZE = 13;
  static constexpr float CARD_TEXT_INSET = 78;  // card width less this is the text width

  // The hints of a level document in a language; number is the campaign
  // level number (0 for none).
  static LevelHintSet for_level(const LevelDocument& level, std::string_view language, long long number = 0);

  // The cat's name for "musya", the mentor's for any other actor.
  static std::string name_for(std::string_view actor, std::string_view language);

  // The picture path of an actor's portrait art and its face region.
  static std::string_view portrait_art(std::string_view actor);
  static gfx::Rect face_of(std::string_view actor);
  // The part of `region` that covers an area of `size` with the aspect
  // kept: the region cut down on one side, centred. A region reaching past
  // the picture is first held within it.
  static gfx::Rect cover(gfx::Rect region, gfx::Vec2 picture, gfx::Vec2 size);

  // Draws the actor's face covering the area; returns the picture (empty,
  // and nothing drawn, when the art is missing).
  static gfx::Picture portrait(gfx::Canvas& canvas, const gfx::Rect& area, std::string_view actor);
  // Draws the hint card filling the area: the paper panel, the portrait,
  // the actor's name and the hint text wrapped to the card and clipped to it.
  static void card(gfx::Canvas& canvas, const gfx::Rect& area, std::string_view actor, std::string_view hint,
                   std::string_view language);

  // The table text of a kind in a language ("" when the table has none).
  static std::string entry(const HintText* row, std::string_view language);
};

}  // namespace cranklet
