#pragma once
// The community page: the game's messenger links and a button that copies
// device details for a bug report. Only a link that contact_url built from a
// checked public name or invitation ever reaches the system's opener.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/button.hpp"

namespace cranklet {

// What the report tells of the device; "" or 0 where it is unknown.
struct DeviceFacts {
  std::string os_name, os_version, device_model;
  int screen_w = 0, screen_h = 0, window_w = 0, window_h = 0;
  std::string adapter, renderer;
};

struct ContactCopy {
  std::string_view key;
  std::string_view ru, en, tr;
};

class DeveloperContact {
 public:
  static constexpr std::string_view LINK_BASE = "https://t.me/";
  static constexpr std::string_view PICTURE = "art/developer-contact.webp";
  static constexpr std::size_t MAX_NAME = 32;
  static constexpr float CARD_TOP = 340;  // above the window's bottom
  static constexpr float LINK_STEP = 65;
  // Action id -> the project setting that holds its link, in button order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> ACTION_SETTINGS{{
      {"report_bug", "cranklet/telegram_bug_reports"},
      {"suggest_idea", "cranklet/telegram_ideas"},
      {"game_channel", "cranklet/telegram_game_channel"},
  }};
  static const std::array<ContactCopy, 9> COPY;

  // What the page asks of the world; the defaults are the project's
  // settings, the build's version, the system's opener and the clipboard.
  struct Services {
    std::function<std::string(std::string_view setting)> setting;
    std::function<std::string()> version;
    std::function<bool(std::string_view url)> open_url;
    std::function<bool(std::string_view text)> copy;
  };

  // The page's own text by the exact language id; English for any other.
  static std::string text(std::string_view key, std::string_view language);
  static std::string title(std::string_view language) { return text("title", language); }
  // A messenger link for a setting value, or "" when it is not a valid one.
  static std::string contact_url(std::string_view value);
  // The version as the page shows it: trimmed, "—" when empty.
  static std::string shown_version(std::string_view version);
  // The report's lines, joined by line breaks, without a final one.
  static std::string report_details(std::string_view version, std::string_view language, const DeviceFacts& facts);

  // Draws the whole page into parent over the window rectangle; `report`
  // makes the text the copy button puts on the clipboard.
  static ui::Control* draw(ui::Control& parent, const ui::Rect& window, std::string_view language,
                           std::function<void()> back, const std::string& back_text, const Services& services,
                           std::function<std::string()> report);
};

}  // namespace cranklet
