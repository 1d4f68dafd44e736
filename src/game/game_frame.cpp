// The frame around the pages: the menu, the header, the footer with its tabs,
// the chat shortcut, the activity buttons, and developer mode.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "field/garage_ui.hpp"
#include "game/game.hpp"
#include "game/chat_view.hpp"
#include "game/pet_icon.hpp"
#include "game/profile_avatars.hpp"
#include "game/picture_size.hpp"
#include "model/story_data.hpp"
#include "platform/data_root.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// Keeps the label's present size and changes only the weight, so the size has to be set before
// this call.
void embolden(ui::Label* label) { label->set_font(gfx::Font::bold_of(label->font().size)); }

// Even-odd test: an edge toggles the answer when it crosses the height of p to the right of p, so
// an odd number of crossings means inside. The index j trails i and starts at the last corner,
// which includes the closing edge.
bool inside_polygon(ui::Vec2 p, const std::array<ui::Vec2, 11>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const ui::Vec2 a = poly[i], b = poly[j];
    // The first half skips level edges, so the division by b.y - a.y has no zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A wooden sign with a plate, a light rule and screws.
ui::Panel* sign(ui::Control& parent, const ui::Rect& r, gfx::Color plate) {
  // The plate, rule and screws are children of the wood, so their coordinates start at the sign's
  // own corner. Callers add their text to the returned wood in the same coordinates.
  auto* wood = GarageUi::panel(parent, r, GarageUi::WOOD, 14);
  GarageUi::panel(*wood, {10, 10, r.w - 20, r.h - 20}, plate, 10);
  GarageUi::rule(*wood, {22, r.h - 16}, {r.w - 22, r.h - 16}, GarageUi::CREAM.faded(0.55f), 2);
  GarageUi::screws(*wood, {0, 0, r.w, r.h});
  return wood;
}

}  // namespace

// ---- menu -------------------------------------------------------------------------

void Game::_draw_menu() {
  ui::Control& root = *page_root.get();
  auto* board = sign(root, {40, 54, 400, 112}, GarageUi::GOLD);
  embolden(GarageUi::text(*board, {16, 14, 368, 80}, say("game"), 42, GarageUi::INK, true));

  // The picture ends 10 units above the play button, which shares the same min(). At height 800
  // the button starts at 610 and the picture spans 176 to 600; from height 883 upward both stay
  // put.
  const ui::Rect mentor_area{20, 176, 440, std::min(height - 190, 693.0f) - 186};
  const std::string_view picture = _developer_enabled() ? MENU_DEVELOPER : GarageUi::MENTOR;
  // The handle is kept because the paw test measures this picture and the unlock swaps its source
  // in place.
  _menu_mentor = GarageUi::picture(root, mentor_area, GarageUi::art(picture));

  auto* play = GarageUi::button(root, {90, std::min(height - 190, 693.0f), 300, 76}, "▶   " + say("play"),
                                [this] { _go("journey"); }, GarageUi::GOLD, 28, 18);
  // The spoken name leaves out the arrow and spaces of the visible caption.
  play->accessibility_name = say("play");
  _settings_button({140, std::min(height - 102, 781.0f), 200, 58});
}

ui::Button* Game::_settings_button(const ui::Rect& area) {
  auto* b = GarageUi::button(*page_root.get(), area, "", [this] { _push("settings"); });
  b->accessibility_name = say("settings");
  const std::string caption = say("settings");
  // The width is estimated from the string's length and capped so that icon and text stay inside
  // the button. For "settings" it gives 14 + 10.5 * 8 * 0.8 = 81.2, so the row is 115.2 wide and
  // starts at x 42.4 in a 200-wide button.
  const float text_w = std::min(area.w - 50, 14.0f + 10.5f * float(caption.size()) * 0.8f);
  const float row = 27 + 7 + text_w;
  const float x = (area.w - row) / 2;
  GarageUi::pictogram(*b, {x, (area.h - 27) / 2, 27, 27}, "settings");
  GarageUi::text(*b, {x + 34, 0, text_w, area.h}, caption, 19, GarageUi::INK);
  return b;
}

// ---- header ------------------------------------------------------------------------

void Game::_draw_header() {
  ui::Control& root = *page_root.get();
  std::string title = say(page);
  if (page == "lesson" || page == "course") {
    title = _field_heading();
  } else if (page == "journey" && map_page == 1) {
    title = say("trail");
  } else if (page == "journey" && map_page == 20) {
    title = say("next_trail");
  }
  const bool field = page == "lesson" || page == "course";
  // The two hangers run down to y 22 while the board starts at y 14, so the board, added after
  // them, overlaps their lower ends.
  GarageUi::rule(root, {118, 0}, {118, 22}, GarageUi::INK, 4);
  GarageUi::rule(root, {362, 0}, {362, 22}, GarageUi::INK, 4);
  auto* board = sign(root, {92, 14, 296, 70}, gfx::Color::rgb(0xe9893f));
  auto* label = GarageUi::text(*board, {14, 10, 268, 44}, title, field ? 20 : 26, GarageUi::INK, true);
  embolden(label);

  const bool lesson = _in_tutorial();
  auto* avatar = GarageUi::button(root, {10, 14, 70, 70}, "", [this] { _push("profile"); }, GarageUi::TEAL, 19, 14);
  avatar->tooltip = say("profile");
  avatar->accessibility_name = say("profile");
  auto* face = ProfileAvatars::draw(*avatar, {5, 5, 60, 60}, int(json::int_or(progress->profile(), "avatar", 0)), true);
  if (lesson) face->set_modulate(gfx::Color{1, 1, 1, 0.75f});
  // Disabled on the profile page itself, where a tap would push the profile on top of itself, and
  // during trials and the tutorial.
  avatar->set_disabled(page == "profile" || page == "trial" || lesson);

  auto* purse = GarageUi::button(root, {392, 26, 80, 46}, "", [this] { _tap_tab("shop"); });
  purse->tooltip = say("coins");
  purse->accessibility_name = say("coins");
  GarageUi::resource_icon(*purse, {6, 9, 28, 28}, "coins");
  coin_label = GarageUi::text(*purse, {36, 0, 40, 46},
                              std::to_string(json::int_or(progress->profile(), "coins", 0)), 18, GarageUi::INK);
  // A purse of four digits or more keeps one line: the figure shrinks rather
  // than breaking under itself.
  coin_label->set_wrap(false);
  coin_label->set_shrink_floor(10);
  purse->set_disabled(lesson || page == "trial");

  // These pages can be reached by a tab or pushed from another page. A back button appears only
  // when there is a page to return to.
  const bool back_under_avatar = (page == "shop" || page == "workshop" || page == "pets") && !previous_pages.empty();
  if (back_under_avatar) {
    auto* b = GarageUi::button(root, {10, 92, 112, 42}, "‹ " + say("back"), [this] { _back(); });
    b->accessibility_name = say("back");
  } else if (lesson) {
    // Below the guide panel, left of the lesson's budget counter (which
    // starts at x 96): a long caption shrinks rather than running under it.
    auto* b = GarageUi::button(root, {8, 198, 84, 31}, "", [this] { _back(); });
    auto* caption = GarageUi::text(*b, {3, 0, 78, 31}, "‹ " + say("exit_lesson"), 13, GarageUi::INK, true);
    caption->set_wrap(false);
    caption->set_shrink_floor(8);
    // The caption lies on top of the button, so it has to let the pointer through for the press to
    // reach the button.
    caption->mouse_filter = ui::MouseFilter::ignore;
    b->accessibility_name = say("exit_lesson");
  }
}

// ---- footer --------------------------------------------------------------------------

void Game::_draw_footer() {
  ui::Control& root = *page_root.get();
  const bool hidden = _hide_development();
  if (!hidden) _draw_chat_shortcut();
  // Begins column_left() units left of the column's zero and takes the larger of window and column
  // width, so the strip also fills a window wider than the column.
  GarageUi::panel(root, {-column_left(), height - 84, std::max(size().x, WIDTH), 84}, GarageUi::WOOD, 0);

  std::string selected = page;
  // Pages without a tab of their own light the tab they belong to: lesson and course light
  // journey, sandbox and trial light workshop.
  if (page == "lesson" || page == "course") selected = "journey";
  if (page == "sandbox" || page == "trial") selected = "workshop";
  float x = 8;
  for (const Tab& tab : TABS) {
    const bool development = std::find(DEVELOPMENT_TABS.begin(), DEVELOPMENT_TABS.end(), tab.name) != DEVELOPMENT_TABS.end();
    if (hidden && development) continue;
    // With development tabs hidden, four tabs share 464 units with gaps of 3: each is 113.75 wide,
    // and 4 * 113.75 + 3 * 3 = 464. The 4 has to match the number of tabs that remain.
    const float w = hidden ? (464 + 3) / 4.0f - 3 : tab.width;
    const std::string name(tab.name);
    auto* b = GarageUi::button(root, {x, height - 75, w, 68}, "", [this, name] { _tap_tab(name); },
                               name == selected ? GarageUi::GOLD : GarageUi::PAPER);
    b->tooltip = say(name);
    b->accessibility_name = say(name);
    ui::Control* icon = name == "pets" ? static_cast<ui::Control*>(PetIcon::place(*b, {(w - 43) / 2, 4, 43, 43}, "pets"))
                                   : GarageUi::icon(*b, {(w - 43) / 2, 4, 43, 43}, name);
    auto* caption = GarageUi::text(*b, {2, 46, w - 4, 18}, say(name), 13, GarageUi::INK, true);
    // Keeping the parts by name lets refresh_lesson_tabs() change their state without building the
    // footer again.
    tab_buttons[name] = TabParts{b, icon, caption};
    x += w + 3;
  }
  refresh_lesson_tabs();
}

void Game::_draw_chat_shortcut() {
  ui::Control& root = *page_root.get();
  const ui::Rect r{8, height - CHAT_BOTTOM_OFFSET, 464, 58};
  // The tap reads chat_source when it happens, while the caption and preview show the value from
  // the time of drawing.
  auto* b = GarageUi::button(root, r, "", [this] { _show_chat(chat_source); });
  b->tooltip = say(chat_source);
  b->accessibility_name = say(chat_source);
  GarageUi::screws(*b, {0, 0, r.w, r.h});
  auto* badge = GarageUi::panel(*b, {14, 12, 44, 34}, GarageUi::TEAL, 10);
  GarageUi::text(*badge, {0, 0, 44, 34}, "•••", 16, GarageUi::CREAM, true);
  embolden(GarageUi::text(*b, {66, 1, 200, 17}, say(chat_source), 12, GarageUi::INK));
  ChatView::preview(*b, {66, 18}, ChatExamples::MESSAGES(chat_source), language());
  GarageUi::text(*b, {440, 0, 20, r.h}, "›", 24, GarageUi::INK, true);
}

void Game::_draw_activities() {
  // Cleared before the early return, so no handles from an earlier drawing are left when the
  // activities are hidden.
  _activity_buttons.clear();
  if (_hide_development()) return;
  ui::Control& root = *page_root.get();
  const auto& events = StoryData::ACTIVITY_EVENTS;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string key(events[i].id);
    // The first two events go to the left edge and the rest to the right; even indexes sit above
    // odd ones. Event 2 is therefore upper right and event 3 lower right. A fifth event would land
    // on event 2's place.
    const float x = i < 2 ? 7 : 421;
    const float y = ACTIVITY_Y + (i % 2 == 0 ? 0 : ACTIVITY_STEP);
    auto* b = GarageUi::button(root, {x, y, 51, 54}, "", [this, key] { _open_activity(key); }, GarageUi::TEAL, 19, 12);
    b->tooltip = say(key);
    b->accessibility_name = say(key);
    GarageUi::icon(*b, {4, 5, 43, 43}, key);
    _activity_buttons.push_back(b);
  }
}

void Game::_keep_activities_clear(const ui::Rect& field) {
  // Beside the field's 6-unit ink frame: at their own place when there is
  // room, else centred in what the column leaves beside the frame.
  constexpr float FRAME = 6;
  const float left = field.x - FRAME, right = field.right() + FRAME;
  for (const auto& handle : _activity_buttons) {
    ui::Control* b = handle.get();
    // A handle can outlive its button, and a field without width gives nothing to keep clear of.
    if (!b || field.w <= 0) continue;
    const ui::Rect r = b->rect();
    // 240 is the middle of the 480-unit column and tells the left buttons from the right ones.
    if (r.x < 240) {
      // With the field at x 60 the frame starts at 54, so a 51-wide button moves from 7 to 1.5.
      // With the field at x 100 the centred place would be 21.5, and the smaller value keeps the
      // button at 7.
      b->set_position({std::min(r.x, (left - r.w) / 2), r.y});
    } else {
      b->set_position({std::max(r.x, right + (480 - right - r.w) / 2), r.y});
    }
  }
}

// ---- tabs ------------------------------------------------------------------------------

bool Game::_tab_available(std::string_view tab) const {
  // Tabs do not lead out of a lesson or a trial, whichever tab is asked for.
  if (page == "lesson" || page == "trial") return false;
  if (_hide_development() && std::find(DEVELOPMENT_TABS.begin(), DEVELOPMENT_TABS.end(), tab) != DEVELOPMENT_TABS.end())
    return false;
  return true;
}

// Applies _tab_available() to the tabs already drawn. Icon and caption are separate controls and
// are dimmed here on their own, and each handle is checked because its control may be gone.
void Game::refresh_lesson_tabs() {
  for (auto& [name, parts] : tab_buttons) {
    const bool available = _tab_available(name);
    if (ui::Button* b = parts.button.get()) b->set_disabled(!available);
    if (ui::Control* icon = parts.icon.get()) icon->set_modulate(gfx::Color{1, 1, 1, available ? 1.0f : 0.52f});
    if (ui::Label* caption = parts.caption.get()) caption->set_modulate(gfx::Color{1, 1, 1, available ? 1.0f : 0.68f});
  }
}

void Game::_tap_tab(const std::string& tab) {
  // Checked here too, since the coin purse calls this directly and refresh_lesson_tabs() does not
  // govern it.
  if (!_tab_available(tab)) return;
  // From a course or the sandbox these pages are pushed instead of switched to, so the current
  // page stays on the stack and the header can offer a way back.
  if ((page == "course" || page == "sandbox") && (tab == "shop" || tab == "workshop" || tab == "pets")) {
    _push(tab);
    return;
  }
  _go(tab);
}

void Game::_open_activity(const std::string& key) {
  if (_hide_development() || _story_showing()) return;
  auto message = [this, key] { _message(say(key), say("soon"), key); };
  // While a run is going or has been won, no story starts over the field; the message comes at
  // once.
  if (page == "course" && free_view && (free_view->running() || free_view->won())) {
    message();
    return;
  }
  // A true result means a story has started and the message follows as its continuation. On false
  // the continuation is not kept, so the message is shown here. An event without lines is not
  // remembered, because the second argument is false.
  if (!_dispatch_entry_event(key, false, message)) message();
}

// ---- developer mode --------------------------------------------------------------------

bool Game::_developer_enabled() const {
  // The unlock is held per profile id, so changing the active profile can change the answer.
  return _developer_mode_available() && _developer_profiles.count(_active_id()) > 0;
}

void Game::_reset_paw_taps() {
  _paw_taps = 0;
  _paw_gesture.clear();
}

// Turns the point into a fraction of the picture as drawn, fitted and centred in its box, because
// MENU_PAW is given in such fractions. For a 1000 x 1000 picture in a 440 x 424 box the scale is
// 0.424 and the side margin 8, so local x 220 becomes (220 - 8) / 424 = 0.5.
bool Game::_menu_paw_contains(ui::Vec2 point) const {
  const ui::PictureRect* picture = _menu_mentor.get();
  if (!picture) return false;
  const ui::Vec2 local = picture->to_local(point);
  // The neutral picture's size, read once.
  static const ui::Vec2 pic = packaged_png_size(GarageUi::MENTOR);
  // Written as a negated comparison so that a NaN size is turned away as well as zero.
  if (!(pic.x > 0 && pic.y > 0)) return false;
  const ui::Vec2 box = picture->size();
  const float k = std::min(box.x / pic.x, box.y / pic.y);
  const ui::Vec2 drawn{pic.x * k, pic.y * k};
  if (!(drawn.x > 0 && drawn.y > 0)) return false;
  const ui::Vec2 at{(local.x - (box.x - drawn.x) / 2) / drawn.x, (local.y - (box.y - drawn.y) / 2) / drawn.y};
  return inside_polygon(at, MENU_PAW);
}

void Game::_handle_menu_paw(const ui::InputEvent& event) {
  // Once the active profile is unlocked, further taps on the paw do nothing.
  if (!_developer_mode_available() || _developer_enabled() || !_menu_mentor) return;
  const auto normal = BoardGesture::pointer_event(event, _services.touch_emulates_mouse);
  if (!normal) return;
  const ui::InputEvent& e = *normal;
  if (e.kind == ui::EventKind::mouse_motion) {
    // A press that turns into a drag breaks the row of taps, not just the current one.
    if (_paw_gesture.move(e.position)) _reset_paw_taps();
    return;
  }
  if (e.pressed) {
    if (_menu_paw_contains(e.position)) {
      // A new press on the paw restarts the gesture but keeps the count. A press elsewhere clears
      // both.
      _paw_gesture.clear();
      _paw_gesture.begin(e.position, "");
    } else {
      _reset_paw_taps();
    }
    return;
  }
  // A release without a press on the paw before it leaves the count alone.
  if (!_paw_gesture.active) return;
  // A tap counts only if it was not canceled, did not travel and ended on the paw.
  if (e.canceled || _paw_gesture.move(e.position) || !_menu_paw_contains(e.position)) {
    _reset_paw_taps();
    return;
  }
  _paw_gesture.clear();
  if (++_paw_taps < PAW_TAPS_TO_UNLOCK) return;
  _developer_profiles.insert(_active_id());
  _paw_taps = 0;
  // The picture changes at once without drawing the menu again; later drawings choose it through
  // _developer_enabled().
  if (ui::PictureRect* picture = _menu_mentor.get()) picture->source = GarageUi::art(MENU_DEVELOPER);
}

}  // namespace cranklet
