// The chat page, the two network pages and the community page.
#include <algorithm>
#include <cmath>

#include "canvas/fonts.hpp"
#include "field/garage_ui.hpp"
#include "game/chat_examples.hpp"
#include "game/chat_view.hpp"
#include "game/game.hpp"
#include "game/picture_size.hpp"
#include "host/project_settings.hpp"
#include "platform/sdl/facts.hpp"

namespace cranklet {

using field::GarageUi;

void Game::_draw_back_row() {
  auto* b = GarageUi::button(*page_root.get(), {10, 92, 112, 42}, "‹  " + say("back"), [this] { _back(); });
  // Leaves out the arrow sign, so a screen reader gets only the word.
  b->accessibility_name = say("back");
}

void Game::_draw_chat() {
  ui::Control& root = *page_root.get();
  _draw_back_row();
  constexpr float widths[] = {127, 127, 166};
  // The three tab widths and two gaps of 5 make 430, centred on the page: x is 25 if WIDTH is 480.
  float x = std::round((WIDTH - (127 + 127 + 166 + 10)) / 2);
  for (std::size_t i = 0; i < ChatExamples::CHANNELS.size(); ++i) {
    const std::string channel(ChatExamples::CHANNELS[i]);
    const std::string caption = say(channel);
    const bool selected = channel == open_chat;
    // The channel is captured by value, because the loop's string is gone by the time the tab is
    // pressed.
    _catalog_tab({x, 142, widths[i], 44}, caption, [this, channel] { _show_chat(channel); }, selected);
    x += widths[i] + 5;
  }
  const auto& messages = ChatExamples::MESSAGES(open_chat);
  // Four messages give 123 + 264 = 387 and an empty channel 123. Beyond the cap of 425 the panel
  // stops growing and the history scrolls.
  const float panel_h = std::min(425.0f, 123.0f + 66.0f * float(messages.size()));
  const ui::Rect panel_rect{20, 196, 440, panel_h};
  auto* panel = GarageUi::panel(root, panel_rect);
  // The 16 is the top margin and the 61 is kept for the rule and the note. A panel of 387 leaves
  // 310 for the history.
  ChatView::history(*panel, {14, 16, panel_rect.w - 28, panel_h - 16 - 61}, messages, language());
  GarageUi::rule(*panel, {18, panel_h - 57}, {panel_rect.w - 18, panel_h - 57}, GarageUi::INK.faded(0.35f), 2);
  GarageUi::text(*panel, {18, panel_h - 53, panel_rect.w - 36, 53}, say("chat_note"), 14, GarageUi::INK, true);
}

void Game::_draw_network() {
  ui::Control& root = *page_root.get();
  _draw_back_row();
  const std::string_view art = page == "union" ? std::string_view("art/network-union.png") : "art/network-feed.png";
  const ui::Vec2 pic = packaged_png_size(art);
  const float bottom = height - CHAT_BOTTOM_OFFSET - 22;
  // Without a usable picture size this value stands, and the sign moves up to 152.
  float picture_bottom = 140;
  if (pic.x > 0 && pic.y > 0) {
    // Fits the picture into 360 across and into the height left after the sign (44) and its gap
    // (12). With bottom at 700, a 720 by 720 picture gets min(0.5, 0.7) and is drawn 360 by 360.
    const float scale = std::min(360 / pic.x, (bottom - 140 - 44 - 12) / pic.y);
    // On a very short page the height left is zero or negative, and the picture is left out.
    if (scale > 0 && std::isfinite(scale)) {
      const ui::Vec2 drawn{pic.x * scale, pic.y * scale};
      const float lowest = bottom - (drawn.y + 12 + 44);
      // Puts 53 per cent of the spare height above the picture. In the same example lowest is 284,
      // so top is 140 + 0.53 * 144, about 216.
      const float top = 140 + 0.53f * std::max(0.0f, lowest - 140);
      GarageUi::picture(root, {std::round((WIDTH - drawn.x) / 2), top, drawn.x, drawn.y}, GarageUi::art(art));
      picture_bottom = top + drawn.y;
    }
  }
  auto* wood = GarageUi::panel(root, {(WIDTH - 224) / 2, picture_bottom + 12, 224, 44}, GarageUi::WOOD, 12);
  auto* soon = GarageUi::text(*wood, {6, 0, 212, 44}, say("soon"), 18, GarageUi::CREAM, true);
  soon->set_font(gfx::Font::bold_of(18));
  GarageUi::screws(*wood, {0, 0, 224, 44});
}

void Game::_draw_developer_contact() {
  ui::Control& root = *page_root.get();
  // The report details go in as a callback, so they are gathered when asked for and not when the
  // page is drawn.
  DeveloperContact::draw(root, whole_window(), language(), [this] { _back(); }, say("back"), contact,
                         [this] { return _report_details(); });
}

std::string Game::_report_details() const {
  DeviceFacts facts;
  // The injected source replaces the platform's facts completely; the two are not mixed.
  if (_services.device_facts) {
    facts = _services.device_facts();
  } else {
    facts.os_name = sdl::os_name();
    facts.os_version = sdl::os_version();
    facts.device_model = sdl::device_model();
    const sdl::Size screen = sdl::screen_size();
    facts.screen_w = screen.w;
    facts.screen_h = screen.h;
  }
  const std::string version = contact.version ? contact.version() : std::string(build_version());
  return DeveloperContact::report_details(version, language(), facts);
}

}  // namespace cranklet
