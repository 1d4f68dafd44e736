// The text exchange page: one page that shows a code to copy out or takes
// one pasted in, opened by every exchange of the workshop; and the level's
// own two codes with the import that takes a level over.
#include "workshop/text_exchange.hpp"

#include "ui/services.hpp"
#include "workshop/level_import.hpp"
#include "workshop/web_exchange.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

namespace {

constexpr std::string_view LOADED = "Уровень загружен из текста.";
constexpr std::string_view SELECTED = "Текст выделен. Можно скопировать его и через Ctrl+C.";

LevelResult checked(const LevelDocument& level) { return LevelData::validate(level); }

std::string text_of(const LevelResult& result) { return result.ok ? LevelData::dump(result.level) : std::string(); }

}  // namespace

// ---- the two level texts ------------------------------------------------------------

LevelResult LevelCode::document(const Workshop& w) {
  const bool campaign = json::find(w.admin_level.data, "campaign") != nullptr;
  if (!w.playing_as_user && campaign) return checked(w._authored_level());
  return checked(LevelData::for_player(w.playing_as_user ? w.player_level : w.admin_level));
}

std::string LevelCode::text(const Workshop& w) { return text_of(document(w)); }

LevelResult DraftCode::document(const Workshop& w) {
  if (w.playing_as_user) return LevelResult::failure("Код черновика есть только в редакторе.");
  return checked(w._authored_level());
}

std::string DraftCode::text(const Workshop& w) { return text_of(document(w)); }

// ---- the page ---------------------------------------------------------------------

std::unique_ptr<ui::Control> Workshop::_make_exchange_page() {
  auto page = std::make_unique<ui::VBox>(8);
  page->mouse_filter = ui::MouseFilter::pass;
  auto* margin = page.get();
  auto* text = margin->add<ui::TextEdit>();
  _theme(*text);
  text->set_wrap(true);
  text->expand_v = true;
  text->expand_h = true;
  // One code point over the longest level text: a longer paste is cut
  // there and then refused by the reader as too long, never half taken.
  text->set_max_length(LevelData::MAX_TEXT + 1);
  text->accessibility_name = "Текст обмена";
  exchange_text = text;
  auto* error = _label(*margin, "", FONT_SIZE, ACCENT);
  error->set_wrap(true);
  error->expand_h = true;
  exchange_error = error;
  auto* submit = _button(*margin, "Загрузить", [this] { _confirm_exchange(); });
  submit->align_h = ui::Align::begin;
  exchange_submit = submit;
  return page;
}

EditorWebPage* Workshop::_exchange_web_section() {
  return web_exchange && web_exchange->built() ? &web_exchange->pane : nullptr;
}

void Workshop::_open_text_exchange(bool importing, const std::string& raw, ExchangeReceiver receiver,
                                   const std::string& caption) {
  const std::string action = importing ? "import" : "export";
  _exchange_caption = caption;
  const bool nested = !_workspace_page().empty();
  if (web_build()) {
    if (!web_exchange) web_exchange = std::make_shared<WebExchange>(*_services.page);
    web_exchange->edit(action, raw, receiver, caption, [this] { _back_workspace(); });
    if (web_exchange->built()) {
      _show_workspace("exchange", nested);
      web_exchange->focus_text();
      return;
    }
  }
  edit_action = action;
  exchange_import = importing ? std::move(receiver) : ExchangeReceiver();
  if (exchange_error) exchange_error->set_text("");
  if (exchange_text) {
    exchange_text->editable = true;
    exchange_text->set_text(raw);
    exchange_text->editable = importing;
    exchange_text->placeholder = "Вставьте JSON и нажмите «Загрузить».";
  }
  if (exchange_submit) exchange_submit->set_text(importing ? "Загрузить" : "Скопировать");
  _show_workspace("exchange", nested);
  if (exchange_text && exchange_text->tree()) {
    exchange_text->grab_focus();
    if (!importing) exchange_text->buffer().select_all();
  }
}

void Workshop::_confirm_exchange() {
  if (!exchange_text) return;
  if (edit_action != "import") {
    ui::set_clipboard_text(exchange_text->text());
    exchange_text->buffer().select_all();
    if (exchange_error) exchange_error->set_text(std::string(SELECTED));
    return;
  }
  if (!exchange_import) return;
  auto receiver = exchange_import;
  const std::string answer = receiver(exchange_text->text());
  if (answer.empty()) {
    _back_workspace();
  } else if (exchange_error) {
    exchange_error->set_text(answer);
  }
}

void Workshop::_exchange(const std::string& action) {
  if (action == "import") {
    _open_text_exchange(true, "", [this](const std::string& raw) { return _import_text(raw); }, "Импорт уровня");
    return;
  }
  if (action == "draft" && playing_as_user) return;
  const LevelResult code = action == "draft" ? DraftCode::document(*this) : LevelCode::document(*this);
  if (!code.ok) {
    _status(code.error);
    return;
  }
  _open_text_exchange(false, LevelData::dump(code.level), nullptr, "Текст уровня");
}

std::string Workshop::_import_text(const std::string& raw) {
  LevelResult taken = LevelImport::take(raw, playing_as_user, _services.library);
  if (!taken.ok) return taken.error;
  LevelDocument next = std::move(taken.level);
  // The level story page starts from the imported level.
  if (!playing_as_user && drop_story_draft) drop_story_draft();
  _replace(std::move(next), std::string(LOADED), true, playing_as_user ? -1 : 0, "");
  // A draft text grown too long is taken back by the commit: the import
  // did not happen, and the page says so instead of closing.
  if (status_text == t::TOO_LARGE) return std::string(t::TOO_LARGE);
  return "";
}

}  // namespace cranklet
