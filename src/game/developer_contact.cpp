/*
 * Builds the community page: link buttons that open Telegram, and a button that copies a text
 * report about the device. Each link comes from a setting and passes through contact_url, which
 * yields either a full link or an empty string, and an empty one disables its button. The
 * functions in Services replace the platform's own calls where they are set. The buttons act long
 * after draw has returned, so their closures own copies of all they need and reach the shared
 * notice through handles.
 */
#include "game/developer_contact.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "field/garage_ui.hpp"
#include "host/project_settings.hpp"
#include "platform/sdl/system.hpp"
#include "platform/text.hpp"
#include "ui/services.hpp"

namespace cranklet {

using field::GarageUi;

// Each row is a key and its Russian, English and Turkish text. The action names in ACTION_SETTINGS
// are looked up here too, so an action without a row would show its raw key on the button.
const std::array<ContactCopy, 9> DeveloperContact::COPY{{
    {"title", "Сообщество игры", "Game Community", "Oyun topluluğu"},
    {"report_bug", "Сообщить об ошибке", "Report a bug", "Hata bildir"},
    {"suggest_idea", "Предложить идею", "Suggest an idea", "Öneride bulun"},
    {"game_channel", "Канал игры", "Game channel", "Oyun kanalı"},
    {"copy_report", "Скопировать данные для отчёта", "Copy report details", "Rapor bilgilerini kopyala"},
    {"copied", "Данные скопированы", "Details copied", "Bilgiler kopyalandı"},
    {"version", "Версия %s", "Version %s", "Sürüm %s"},
    {"missing", "Ссылка пока недоступна.", "The link is unavailable.", "Bağlantı şu anda kullanılamıyor."},
    {"error", "Не удалось открыть Telegram.", "Couldn’t open Telegram.", "Telegram açılamadı."},
}};

namespace {

// Takes an unsigned char and matches ASCII blanks alone, so trimming cannot cut into the bytes of
// a multi-byte UTF-8 character.
bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A fixed ASCII test, unlike std::isalnum, whose answer can change with the C locale.
bool ascii_word(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, hence the cast before the call.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// A language other than "ru" or "tr" reads the English column, and an unknown key comes back as it
// is.
std::string DeveloperContact::text(std::string_view key, std::string_view language) {
  for (const ContactCopy& row : COPY) {
    if (row.key != key) continue;
    if (language == "ru") return std::string(row.ru);
    if (language == "tr") return std::string(row.tr);
    return std::string(row.en);
  }
  return std::string(key);
}

// Accepts a bare name, "@name" or a full link and returns one canonical link, or an empty string
// for anything else. For example "@my_game/" loses the slash and the "@" and becomes LINK_BASE
// followed by "my_game".
std::string DeveloperContact::contact_url(std::string_view value) {
  std::string_view v = trim(value);
  if (!v.empty() && v.back() == '/') v.remove_suffix(1);
  // substr cuts its count to what is there, so a value shorter than the base simply compares
  // unequal.
  const bool based = v.substr(0, LINK_BASE.size()) == LINK_BASE;
  std::string_view name = based ? v.substr(LINK_BASE.size()) : v;
  if (!name.empty() && name.front() == '@') name.remove_prefix(1);
  if (!name.empty() && name.size() <= MAX_NAME &&
      std::all_of(name.begin(), name.end(), [](char c) { return ascii_word(static_cast<unsigned char>(c)); }))
    return std::string(LINK_BASE) + std::string(name);
  // Invite and list links count only with the base in front: a bare "+abc" ends here with an empty
  // result.
  if (!based) return {};
  const std::string_view rest = v.substr(LINK_BASE.size());
  // The "+" or "/" in these forms fails the name test above, so they get their own check. After
  // the base, "+ab-1" leaves the code "ab-1", which may hold hyphens; an empty code is refused.
  for (std::string_view prefix : {std::string_view("+"), std::string_view("joinchat/"), std::string_view("addlist/")}) {
    if (rest.substr(0, prefix.size()) != prefix) continue;
    const std::string_view code = rest.substr(prefix.size());
    if (!code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
          return ascii_word(static_cast<unsigned char>(c)) || c == '-';
        }))
      return std::string(LINK_BASE) + std::string(rest);
  }
  return {};
}

// The version card and report_details both call this, so a blank version shows as the same dash in
// both.
std::string DeveloperContact::shown_version(std::string_view version) {
  const std::string_view v = trim(version);
  return v.empty() ? std::string("—") : std::string(v);
}

// The version, language and OS lines are always written. The others appear only when their value
// is known, so the report carries no empty or zero entries.
std::string DeveloperContact::report_details(std::string_view version, std::string_view language, const DeviceFacts& f) {
  std::string out = "App version: " + shown_version(version);
  out += "\nApp language: " + std::string(language);
  // Trimming the joined text drops the space left over when the name or the version is empty. The
  // view points into a temporary, so it is copied within the same statement.
  out += "\nOS: " + std::string(trim(f.os_name + " " + f.os_version));
  const std::string model(trim(f.device_model));
  // The placeholder names are compared in lower case, but the model is printed as it was given.
  if (!model.empty() && lower(model) != "genericdevice" && lower(model) != "unknown") out += "\nDevice model: " + model;
  if (f.screen_w > 0 && f.screen_h > 0)
    out += "\nDisplay: " + std::to_string(f.screen_w) + " x " + std::to_string(f.screen_h) + " px";
  if (f.window_w > 0 && f.window_h > 0)
    out += "\nGame window: " + std::to_string(f.window_w) + " x " + std::to_string(f.window_h) + " px";
  const std::string adapter(trim(f.adapter));
  if (!adapter.empty() && lower(adapter) != "unknown") out += "\nGPU: " + adapter;
  const std::string renderer(trim(f.renderer));
  if (!renderer.empty()) out += "\nRenderer: " + renderer;
  return out;
}

namespace {

// The page's background: the community picture, or the workbench tinted
// grey-violet where the package lacks it.
ui::PictureRect* background(ui::Control& parent, const ui::Rect& window) {
  const std::string path = field::art_path(DeveloperContact::PICTURE);
  if (files::exists(path)) return GarageUi::picture(parent, window, ui::PictureSource::file(path), true);
  auto* p = GarageUi::picture(parent, window, GarageUi::art(GarageUi::GARAGE), true);
  p->tint = gfx::Color::rgb(0x9a8fb0);
  return p;
}

}  // namespace

ui::Control* DeveloperContact::draw(ui::Control& parent, const ui::Rect& window, std::string_view language,
                                    std::function<void()> back, const std::string& back_text, const Services& services,
                                    std::function<std::string()> report) {
  const std::string lang(language);
  auto* page = parent.add<ui::Control>();
  page->mouse_filter = ui::MouseFilter::ignore;
  page->set_rect(window);
  const float w = window.w, h = window.h;
  background(*page, {0, 0, w, h});

  // Centres a column 480 wide on a whole pixel: a window 1280 wide puts it at 400. The header,
  // notice and card take their x from it.
  const float column = std::round((w - 480) / 2);
  auto* b = GarageUi::button(*page, {column + 12, 18, 58, 58}, "‹", std::move(back), GarageUi::PAPER, 30);
  b->tooltip = back_text;
  b->accessibility_name = back_text;
  auto* board = GarageUi::panel(*page, {column + 82, 14, 386, 66}, GarageUi::WOOD, 14);
  GarageUi::panel(*board, {8, 8, 370, 50}, GarageUi::GOLD, 10);
  auto* heading = GarageUi::text(*board, {14, 8, 358, 50}, title(lang), 24, GarageUi::INK, true);
  heading->set_font(gfx::Font::bold_of(24));
  GarageUi::screws(*board, {0, 0, 386, 66});

  const std::string version = shown_version(services.version ? services.version() : std::string(build_version()));
  const float card_top = h - CARD_TOP;
  // The notice stands just above the card, hidden until something is told.
  auto* notice_panel = GarageUi::panel(*page, {column + 40, card_top - 54, 400, 44}, GarageUi::CREAM, 12);
  auto* notice = GarageUi::text(*notice_panel, {10, 0, 380, 44}, "", 16, GarageUi::INK, true);
  notice_panel->set_visible(false);
  // The callbacks keep handles instead of raw pointers and test them on each use, so a control
  // that is already gone is skipped.
  ui::Handle<ui::Control> notice_box(notice_panel);
  ui::Handle<ui::Label> notice_text(notice);
  const auto tell = [notice_box, notice_text](const std::string& line) {
    if (ui::Label* l = notice_text.get()) l->set_text(line);
    if (ui::Control* c = notice_box.get()) c->set_visible(true);
  };

  auto* card = GarageUi::panel(*page, {column + 30, card_top, 420, 318});
  // text::fill names the namespace even though this class has a function called text, because
  // lookup before "::" ignores functions.
  GarageUi::text(*card, {16, 10, 388, 30}, text::fill(text("version", lang), {version}), 16, GarageUi::INK, true);
  const std::string copied = text("copied", lang), error = text("error", lang);
  float y = 46;
  for (const auto& [action, setting] : ACTION_SETTINGS) {
    // The injected setting reader wins; without it the link comes from the project settings.
    const std::string value = services.setting ? services.setting(setting) : ProjectSettings::get().link(setting);
    const std::string url = contact_url(value);
    auto opener = services.open_url;
    auto* link = GarageUi::button(*card, {16, y, 388, 56}, text(action, lang), [url, opener, tell, notice_box, error] {
      const bool opened = opener ? opener(url) : sdl::open_url(url);
      // A successful opening hides the notice, so an error from an earlier press does not linger.
      if (opened) {
        if (ui::Control* c = notice_box.get()) c->set_visible(false);
      } else {
        tell(error);
      }
    }, GarageUi::GOLD);
    link->accessibility_name = text(action, lang);
    // Disabling the button keeps its callback from being pressed with an empty link, and the
    // tooltip gives the reason.
    if (url.empty()) {
      link->set_disabled(true);
      link->tooltip = text("missing", lang);
    }
    y += LINK_STEP;
  }
  auto copy = services.copy;
  auto* copy_button = GarageUi::button(*card, {16, y + 6, 388, 50}, text("copy_report", lang), [copy, report, tell, copied, error] {
    // The report is built at the press, not when the page is drawn, so it describes the state at
    // that moment. Without a report function the copied text is empty.
    const std::string details = report ? report() : std::string();
    const bool done = copy ? copy(details) : ui::set_clipboard_text(details);
    tell(done ? copied : error);
  }, GarageUi::CREAM, 17);
  copy_button->accessibility_name = text("copy_report", lang);
  return page;
}

}  // namespace cranklet
