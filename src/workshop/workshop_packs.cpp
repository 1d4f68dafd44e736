// The workshop's side of the pack page: the author's library read at
// start-up and written after every pack commit, the commit itself (one undo
// step), pack codes, and sending a saved definition to the board.
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"
#include "workshop/pack_editor.hpp"
#include "workshop/pack_library.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

constexpr std::string_view IMPORT_CAPTION = "Импорт авторского пака";
constexpr std::string_view EXPORT_CAPTION = "Код авторского пака";
constexpr std::string_view EDITOR_ONLY = "Откройте режим редактора для изменения пака.";
constexpr std::string_view NOT_APPLIED = "Пак не применён. %s";
constexpr std::string_view COMMITTED = "Паки и детали сохранены в авторском каталоге.";
// %s: the file system's message.
constexpr std::string_view LIBRARY_NOT_WRITTEN =
    "Паки сохранены в черновике, но авторский каталог не записан (%s).";
constexpr std::string_view LIBRARY_KEPT = "Авторский каталог паков не перезаписан: прежний файл не удалось отложить.";

}  // namespace

Json Workshop::_read_library() {
  LibraryRead read = PackLibrary::read(_services.user_dir);
  _library_blocked = read.blocked;
  if (!read.notice.empty())
    _startup_notice = _startup_notice.empty() ? read.notice : _startup_notice + " " + read.notice;
  return std::move(read.packs);
}

std::unique_ptr<ui::Control> Workshop::_make_pack_editor() {
  PackEditorServices services;
  services.language = language();
  services.folder = _services.user_dir;
  if (web_build()) services.page = _services.page;
  auto editor = std::make_unique<PackEditor>(std::move(services));
  editor->exchange_requested.connect(*this, [this](const std::string& action, const Json& pack) {
    _pack_exchange(action, pack);
  });
  editor->placement_requested.connect(*this, [this](const std::string& id) { _place_definition(id); });
  _pack_editor = editor.get();
  return editor;
}

PackEditor& Workshop::pack_editor() {
  // Without the screen (headless) the editor stands alone, hidden.
  if (!_pack_editor) {
    ui::Control* made = add_child(_make_pack_editor());
    made->hide();
  }
  return *_pack_editor.get();
}

std::string Workshop::_commit_packs(const Json& packs, const Json& enabled) {
  if (playing_as_user) return std::string(EDITOR_ONLY);
  LevelDocument next = level();
  next.data["packs"] = packs;
  next.data["enabled_packs"] = enabled;
  LevelResult checked = LevelData::validate(next);
  if (!checked.ok) return text::fill(NOT_APPLIED, {checked.error});
  const Json* level_packs = json::find(checked.level.data, "packs");
  ValidationResult combined = Packs::merge(_services.library, level_packs ? *level_packs : Json::array());
  if (!combined.ok) return combined.error;
  _services.library = std::move(combined.value);

  // The draft and the library in memory stand whatever the disk says; a
  // failed write is told on the message lines once the commit has shown.
  auto failure = std::make_shared<std::string>();
  auto pending = std::make_shared<bool>(true);
  auto tell = [this, alive = std::weak_ptr<bool>(_alive)](const std::string& message) {
    if (alive.expired()) return;
    ++failed_library_writes;
    _status(message);
    if (_pack_editor) _pack_editor->tell(message);
  };
  if (_library_blocked) {
    *failure = std::string(LIBRARY_KEPT);
  } else {
    if (!_library_texts) _library_texts = std::make_shared<PackTextCache>();
    PackLibrary::write(
        _services.user_dir, _services.library,
        [failure, pending, tell](files::Status status) {
          if (status) return;
          const std::string message = text::fill_printable(LIBRARY_NOT_WRITTEN, {status.error});
          if (*pending)
            *failure = message;
          else
            tell(message);
        },
        _library_texts.get());
  }
  *pending = false;
  _replace(std::move(checked.level), std::string(COMMITTED));
  if (!failure->empty()) {
    // After the editor has put its own note on its line.
    if (ui::UiTree* tree = this->tree())
      tree->call_deferred([tell, message = *failure] { tell(message); });
    else
      tell(*failure);
  }
  return "";
}

void Workshop::_open_packs() {
  if (playing_as_user) return;
  const Json* packs = json::find(level().data, "packs");
  const Json* enabled = json::find(level().data, "enabled_packs");
  pack_editor().show_packs(packs ? *packs : Json::array(), enabled ? *enabled : Json::array(),
                           [this](const Json& next, const Json& available) { return _commit_packs(next, available); });
  _show_workspace("packs");
}

void Workshop::_pack_exchange(const std::string& action, const Json& pack) {
  if (playing_as_user) return;
  if (action == "pack_import") {
    ui::Handle<PackEditor> editor = _pack_editor;
    _open_text_exchange(
        true, "",
        [editor](const std::string& raw) { return editor ? editor->load_code(raw) : std::string(); },
        std::string(IMPORT_CAPTION));
  } else if (action == "pack_export") {
    _open_text_exchange(false, Packs::encode(pack), nullptr, std::string(EXPORT_CAPTION));
  }
}

void Workshop::_place_definition(const std::string& id) {
  if (playing_as_user) return;
  // Straight back to the level screen, whatever pages were open.
  _workspace_stack.clear();
  _refresh_workspace();
  _clear_run();
  auto found = catalog_index.find(id);
  if (found == catalog_index.end()) return;
  const std::string base = json::string_or(*found->second, "base", "");
  const PartKindSpec* spec = Catalog::kind_spec(base);
  show_field = spec && spec->group == "field";
  const Json* packs = json::find(level().data, "packs");
  pack_filter = packs ? Packs::source_pack(*packs, id) : std::string();
  // Cleared first: choosing the held tool again would drop it.
  placing.clear();
  _select_tool(id);
}

}  // namespace cranklet
