// The journey map: the page's scenery, the stage bar, the rail with its ten
// crates, the play button, the future page's sign, and what a crate's tap
// does. The painters are JourneyArt's; this decides what they are given.
#include <algorithm>
#include <cmath>

#include "field/art.hpp"
#include "field/garage_ui.hpp"
#include "game/game.hpp"
#include "game/journey_art.hpp"
#include "game/scenery.hpp"
#include "model/campaign.hpp"
#include "platform/text.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// The bar ends at 150. At the standard height the first tap area begins at 196, 34 above its stop,
// so 46 units stay free between them.
constexpr float STAGE_Y = 96;
constexpr float STAGE_H = 54;
constexpr float FIRST_STOP_Y = 230;
constexpr float PLAY_X = 208;
constexpr ui::Vec2 PLAY_SIZE{64, 60};
// Distance from the page's bottom to the line the map stays above. The smaller value applies when
// _hide_development() is true and gives the rail 49 more units.
constexpr float LOWER_EDGE = 140;
constexpr float LOWER_EDGE_HIDDEN = 91;
constexpr gfx::Color STAGE_BLUE = gfx::Color::rgb(0x2e4c62);
constexpr gfx::Color BLUEPRINT_TINT = gfx::Color::rgb(0x4a4e54);
constexpr gfx::Color GARAGE_TINT = gfx::Color::rgb(0x75614c);

void embolden(ui::Label* label) { label->set_font(gfx::Font::bold_of(label->font().size)); }

// A crate's tap area: invisible at rest, lit on hover, darkened when held.
ui::Button* hit_area(ui::Control& parent, const ui::Rect& r) {
  auto* b = parent.add<ui::Button>();
  const auto face = [](gfx::Color c) {
    gfx::StyleBox s;
    s.background = c;
    s.set_radius(12);
    s.border_width = {0, 0, 0, 0};
    return s;
  };
  b->style_normal = face(gfx::colors::transparent);
  b->style_hover = face(JourneyArt::CREAM.faded(0.14f));
  b->style_pressed = face(JourneyArt::INK.faded(0.18f));
  // Copied after style_normal is filled in; placed earlier it would take the default style.
  b->style_disabled = b->style_normal;
  b->style_focus = face(gfx::colors::transparent);
  b->style_focus.draw_center = false;
  b->pointing_cursor = true;
  b->set_rect(r);
  return b;
}

}  // namespace

// A page is judged by its first level alone: index 3 covers 31 to 40 and is tested as 31. The page
// that contains GARAGE_LAST_LEVEL therefore keeps the garage look throughout. 10LL keeps the
// product from overflowing int.
bool Game::_journey_uses_blueprint(int index) const {
  const long long first = 10LL * index + 1;
  return first > Campaign::GARAGE_LAST_LEVEL && first <= Campaign::PLAYABLE_COUNT;
}

// Pages 0 to 4 have fixed names. Later ones are named by their levels, so index 5 gives 51 and 60,
// set into a translated phrase while the page starts within the playable levels and shown as a
// bare range after that.
std::string Game::_map_page_title(int index) const {
  static constexpr std::array<std::string_view, 5> FIXED{"page_one", "page_two", "page_three", "page_four", "page_five"};
  if (index >= 0 && index < int(FIXED.size())) return say(FIXED[std::size_t(index)]);
  const long long first = 10LL * index + 1, last = first + 9;
  if (first > Campaign::PLAYABLE_COUNT) return text::format_int(first) + "–" + text::format_int(last);
  return text::fill(say(_journey_uses_blueprint(index) ? "page_blueprint" : "page_garage"),
                    {text::format_int(first), text::format_int(last)});
}

void Game::_draw_journey_background(const ui::Rect& full_area) {
  ui::Control& root = *page_root.get();
  // _draw_map tests the same condition for its sign, so the two must change together.
  if (map_page >= Campaign::PAGE_COUNT - 1) {
    GarageUi::picture(root, full_area, GarageUi::art(GarageUi::MAP), true);
    return;
  }
  const bool blueprint = _journey_uses_blueprint(map_page);
  const std::string_view own = scenery::journey(blueprint);
  auto* backdrop = root.add<JourneyBackdrop>();
  backdrop->set_rect(full_area);
  // The column's left edge is x 0 in the root, while the backdrop starts at full_area.x: a start
  // of -200 puts the column at 200 inside the backdrop.
  backdrop->column_x = -full_area.x;
  backdrop->workbench = field::art_path(GarageUi::GARAGE);
  backdrop->tint = blueprint ? BLUEPRINT_TINT : GARAGE_TINT;
  backdrop->scenery = field::art_path(own);
  if (!blueprint) {
    auto* dressing = root.add<JourneyArt::WorkshopDressing>();
    dressing->set_rect({0, 0, WIDTH, height});
    dressing->tall = height;
    dressing->controls_y = ACTIVITY_Y;
  }
}

// completed is read once and passed to each crate, so one drawing of the page judges them all
// against the same count. The last page returns after its sign, before any stop is computed.
void Game::_draw_map() {
  ui::Control& root = *page_root.get();
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  const bool blueprint = _journey_uses_blueprint(map_page);
  const bool future = map_page >= Campaign::PAGE_COUNT - 1;
  const int last_unlocked = _last_unlocked_map_page();

  // The stage bar.
  const ui::Rect bar{20, STAGE_Y, 440, STAGE_H};
  auto* panel = GarageUi::panel(root, bar, blueprint ? STAGE_BLUE : GarageUi::PAPER, 14);
  auto* previous = GarageUi::button(*panel, {7, 6, 50, 42}, "‹", [this] { _set_map_page(map_page - 1); },
                                    GarageUi::CREAM, 24);
  previous->tooltip = say("journey_previous_stage");
  previous->accessibility_name = previous->tooltip;
  previous->set_disabled(map_page <= 0);
  // Right limit of the heading: 432 without a next button, 322 with one, which leaves 6 units
  // before the button at 328.
  float title_right = bar.w - 8;
  if (!future) {
    auto* next = GarageUi::button(*panel, {bar.w - 112, 6, 105, 42}, say("next"), [this] { _set_map_page(map_page + 1); },
                                  GarageUi::GOLD, 18);
    next->accessibility_name = say("next");
    // The condition shown is the last level of this page: 10 on page 0, 20 on page 1.
    if (map_page >= last_unlocked) {
      next->set_disabled(true);
      next->tooltip = text::fill(say("journey_stage_locked"), {text::format_int((map_page + 1) * 10LL)});
      next->accessibility_description = next->tooltip;
    } else {
      next->tooltip = say("next");
    }
    title_right = bar.w - 118;
  }
  const std::string title = _map_page_title(map_page);
  auto* heading = GarageUi::text(*panel, {64, 2, title_right - 64, STAGE_H - 4}, title, future ? 17 : 18,
                                 blueprint ? JourneyArt::CHALK : JourneyArt::INK, true);
  embolden(heading);
  heading->accessibility_name = text::fill(say("journey_stage"), {title});

  if (future) {
    _draw_next_levels();
    return;
  }

  // The cap is applied while the value is still long long, so the cast to int cannot cut off a
  // large count.
  const int next_level = int(std::min<long long>(completed + 1, 1'000'000));
  const bool can_play = Campaign::has_level(next_level);
  const float chat_y = height - (_hide_development() ? LOWER_EDGE_HIDDEN : LOWER_EDGE);
  const ui::Rect play_area{PLAY_X, chat_y - 68, PLAY_SIZE.x, PLAY_SIZE.y};
  const float first = FIRST_STOP_Y + 0.16f * (height - HEIGHT);
  // The last tap area, which ends 40 below its stop, must clear what lies beneath. With a height
  // of 920 and an edge of 140, chat_y is 780, the play button starts at 712 and the last stop is
  // at 666. Without a next level to play there is no button, and the stop moves to 735.
  const float last = (can_play ? play_area.y - 6 : chat_y - 5) - JourneyArt::HIT_AREA.bottom();
  std::vector<ui::Vec2> stops;
  for (int i = 0; i < Campaign::PAGE_SIZE; ++i) {
    // The page number is part of the parity, so with ten stops page 0 ends on the right and page 1
    // starts there. The sine shifts a stop by 4 units at most, well clear of the middle at 240 by
    // which _draw_crate picks a side.
    const float x = ((i + map_page) % 2 == 0 ? 149.0f : 331.0f) + 4 * std::sin(1.6f * float(i));
    stops.push_back({x, first + (last - first) * float(i) / float(Campaign::PAGE_SIZE - 1)});
  }
  auto* rail = root.add<JourneyArt>();
  rail->set_rect({0, 0, WIDTH, height});
  rail->stops = stops;
  rail->blueprint = blueprint;
  for (int slot = 0; slot < Campaign::PAGE_SIZE; ++slot) _draw_crate(slot, stops[std::size_t(slot)], completed, blueprint);

  if (can_play) {
    auto* play = GarageUi::button(root, play_area, "▶", [this, next_level] { _open_lesson(next_level, true); },
                                  GarageUi::GOLD, 28, 16);
    play->tooltip = say("play");
    play->accessibility_name = say("play");
  }
}

void Game::_draw_crate(int slot, ui::Vec2 center, long long completed, bool blueprint) {
  ui::Control& root = *page_root.get();
  const int number = map_page * Campaign::PAGE_SIZE + 1 + slot;
  const bool future = !Campaign::has_level(number);
  if (future && _hide_development()) return;
  // The existence test comes first: a level Campaign does not have is future even when it is
  // completed + 1. With 12 completed, 12 is cleared, 13 current and 14 locked.
  const std::string state = future                ? "future"
                            : number == completed + 1 ? "current"
                            : number > completed + 1  ? "locked"
                                                      : "cleared";
  const int index = number - 1;
  auto* crate = root.add<JourneyArt::Crate>();
  crate->set_position(center);
  // Each run of four is shifted by one: indexes 0 to 3 give 0, 1, 2, 3 and indexes 4 to 7 give 1,
  // 2, 3, 0.
  crate->variant = (index + index / 4) % 4;
  crate->side = center.x < 240 ? 1.0f : -1.0f;
  crate->previous = slot != 0;
  crate->following = slot != Campaign::PAGE_SIZE - 1;
  crate->blueprint = blueprint;
  crate->state = state;
  if (state == "current") {
    auto* pennant = root.add<JourneyArt::Pennant>();
    pennant->set_position(center + ui::Vec2{0, -23});
    pennant->blueprint = blueprint;
  }

  const ui::Rect hit = JourneyArt::HIT_AREA;
  auto* tap = hit_area(root, {center.x + hit.x, center.y + hit.y, hit.w, hit.h});
  tap->tooltip = future ? say("soon") : _phrase(number, "title");
  tap->accessibility_name = text::fill("%d · %s", {text::format_int(number), tap->tooltip});
  tap->pressed.connect([this, number] { _tap_mound(number); });

  auto* digits = root.add<JourneyArt::CrateNumber>();
  // The number ends 7 right of the centre and the state mark starts at 8, so they do not overlap.
  digits->set_rect({center.x - 63, center.y - 28, 70, 56});
  digits->number = number;
  digits->ink = blueprint ? JourneyArt::CHALK : JourneyArt::INK;
  digits->compact = future;
  digits->stars = state == "cleared" ? int(progress->best_stars(number)) : 0;
  if (future) {
    GarageUi::text(root, {center.x - 66, center.y + 8, 76, 18}, say("soon_short"), 12,
                   blueprint ? JourneyArt::CHALK : JourneyArt::INK, true);
  }
  auto* mark = root.add<JourneyArt::StateMark>();
  mark->set_rect({center.x + 8, center.y - 16, 32, 32});
  mark->state = state;
  mark->blueprint = blueprint;
}

void Game::_draw_next_levels() {
  ui::Control& root = *page_root.get();
  const float lower_edge = height - (_hide_development() ? LOWER_EDGE_HIDDEN : LOWER_EDGE);
  // Halves the room left between 178 and the lower edge once 345 is set aside. With a height of
  // 920 and an edge of 140 this is 306.5, rounded to 307.
  const float y = std::round((178 + lower_edge - 345) / 2);
  GarageUi::picture(root, {50, y, 380, 285}, GarageUi::art(JourneyArt::NEXT_LEVELS_CRATE));
  const std::string caption = say("next_levels_in_development");
  auto* sign = GarageUi::panel(root, {60, y + 285 + 6, 360, 58}, GarageUi::PAPER, 14);
  GarageUi::screws(*sign, {0, 0, 360, 58});
  auto* label = GarageUi::text(*sign, {16, 4, 328, 50}, caption, 18, GarageUi::INK, true);
  embolden(label);
  label->accessibility_name = caption;
}

// Reads completed again at the tap instead of using the state the crate was drawn with. With 12
// completed, levels up to 13 open, so cleared ones can be replayed, and 14 brings the locked
// message.
void Game::_tap_mound(int number) {
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  if (!Campaign::has_level(number)) {
    if (_hide_development()) return;
    _development(say("next_trail") + " · " + text::format_int(number), say("trail_note"), "workshop");
    return;
  }
  if (number <= completed + 1) {
    _open_lesson(number, true);
    return;
  }
  _message(_phrase(number, "title"), say("locked"), "journey");
}

}  // namespace cranklet
