// The workspace pages: full-window pages over the level screen for every
// editor that is not the board (packs, sprite and geometry, mentor lines,
// the two stories, text exchange). One back stack, one heading, one body in
// which each editor is mounted once and then only hidden and shown, so an
// editor returned to shows its state as it was left. A web build lays an
// HTML section of the page over the body for the editors that have one.
#include <array>

#include "ui/tree.hpp"
#include "workshop/asset_editor.hpp"
#include "workshop/editor_web_page.hpp"
#include "workshop/pack_editor.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

struct PageRow {
  std::string_view id;
  std::string_view title;
};

// The page ids and their heading titles; "exchange" takes its title from
// whoever opened it.
constexpr std::array<PageRow, 6> PAGES = {{
    {"packs", "Паки деталей"},
    {"geometry", "Спрайт и геометрия"},
    {"dialogue", "Реплики наставницы"},
    {"story", "Сюжет уровня"},
    {"entry_story", "Сюжет игры"},
    {"exchange", ""},
}};

}  // namespace

std::string Workshop::workspace_title(const std::string& page) const {
  if (page == "exchange") return _exchange_caption;
  for (const PageRow& row : PAGES)
    if (row.id == page) return std::string(row.title);
  return "";
}

bool Workshop::web_build() const { return _services.page && _services.page->available(); }

void Workshop::_build_workspace() {
  auto* layer = add<ui::Panel>(_style(BACKDROP, 0, 14));
  layer->set_fill_parent(true);
  layer->set_visible(false);
  _workspace_layer = layer;
  auto* column = _vbox(*layer, 10);
  column->mouse_filter = ui::MouseFilter::pass;

  auto* heading = column->add<ui::HBox>(10);
  heading->mouse_filter = ui::MouseFilter::pass;
  _workspace_back = _button(*heading, "‹ К уровню", [this] { _back_workspace(); });
  auto* title = _label(*heading, "", 22, IVORY);
  title->set_elide(true);
  title->expand_h = true;
  title->v_align = ui::VAlign::center;
  title->set_custom_minimum_size({0, 33});
  _workspace_title = title;

  if (_services.http && _services.page) _add_project_tools(*column);

  auto* story = column->add<ui::FlowContainer>(8, 8);
  story->mouse_filter = ui::MouseFilter::pass;
  _button(*story, "Сюжет уровня", [this] { _open_story(); });
  _button(*story, "Сюжет игры", [this] { _open_entry_story(); });
  _story_code_button = _button(*story, "Код сюжета", [this] { _story_exchange(false); });
  _story_import_button = _button(*story, "Импорт сюжета", [this] { _story_exchange(true); });
  _story_actions = story;

  auto* body = column->add<ui::Panel>(_style(PANEL, 8, 0));
  body->expand_h = true;
  body->expand_v = true;
  body->mouse_filter = ui::MouseFilter::pass;
  body->accessibility_name = "Страница мастерской";
  _workspace_body = body;
  body->resized.connect([this] { _schedule_position_web(); });

  // Mounted in the order of the page table; the web build shows HTML
  // sections for the mentor lines and the stories instead of the native two.
  _workspace_editors["exchange"] = _mount_editor(_make_exchange_page());
  _workspace_editors["packs"] = _mount_editor(_make_pack_editor());
  _workspace_editors["geometry"] = _mount_editor(_make_geometry_editor());
  if (!web_build()) {
    _workspace_editors["dialogue"] = _mount_editor(_make_dialogue_editor());
    ui::Control* story_editor = _mount_editor(_make_story_editor());
    _workspace_editors["story"] = story_editor;
    _workspace_editors["entry_story"] = story_editor;
  }
}

ui::Control* Workshop::_mount_editor(std::unique_ptr<ui::Control> editor) {
  if (!editor || !_workspace_body) return nullptr;
  ui::Control* mounted = _workspace_body->add_child(std::move(editor));
  mounted->set_fill_parent(true, 10);
  mounted->set_visible(false);
  return mounted;
}

void Workshop::_show_workspace(const std::string& page, bool nested) {
  if (!nested) _workspace_stack.clear();
  _workspace_stack.push_back(page);
  _refresh_workspace();
}

void Workshop::_back_workspace() {
  if (!_workspace_stack.empty()) _workspace_stack.pop_back();
  _refresh_workspace();
}

void Workshop::_refresh_workspace() {
  if (_active_web) {
    _active_web->dismiss();
    _active_web = nullptr;
  }
  if (!_workspace_layer) return;
  for (auto& [id, editor] : _workspace_editors)
    if (editor) editor->set_visible(false);
  _refresh_project_tools();
  const std::string page = _workspace_page();
  _workspace_layer->set_visible(!page.empty());
  if (_level_scroll) _level_scroll->set_visible(page.empty());
  if (page.empty()) return;

  _workspace_title->set_text(workspace_title(page));
  std::string back = "‹ К уровню";
  if (_workspace_stack.size() > 1)
    back = _workspace_stack[_workspace_stack.size() - 2] == "packs" ? "‹ К паку" : "‹ К сюжету";
  _workspace_back->set_text(back);
  _story_actions->set_visible(page == "story" || page == "entry_story");

  if (web_build()) {
    if (EditorWebPage* section = _web_section(page); section && _workspace_body) {
      _active_web = section;
      section->present(*_workspace_body.get());
      _schedule_position_web();
      return;
    }
  }
  if (auto it = _workspace_editors.find(page); it != _workspace_editors.end() && it->second)
    it->second->set_visible(true);
}

void Workshop::_position_web() {
  if (_active_web) _active_web->update_bounds();
}

void Workshop::_schedule_position_web() {
  ui::UiTree* tree = this->tree();
  if (!tree || !_active_web) return;
  ui::Handle<Workshop> self(this);
  tree->call_deferred([self] {
    if (!self) return;
    if (ui::UiTree* t = self->tree()) t->update_layout();
    self->_position_web();
  });
}

EditorWebPage* Workshop::_web_section(const std::string& page) {
  if (page == "story" || page == "entry_story") return _story_web_section();
  if (page == "dialogue") return _dialogue_web_section();
  if (page == "exchange") return _exchange_web_section();
  return nullptr;
}

// ---- the sprite and geometry page ------------------------------------------------

std::unique_ptr<ui::Control> Workshop::_make_geometry_editor() {
  AssetEditorServices services;
  services.language = language();
  services.folder = _services.user_dir;
  services.page = web_build() ? _services.page : nullptr;
  auto editor = std::make_unique<AssetEditor>(std::move(services));
  editor->updated.connect(*this, [this](const Json& asset) {
    if (_pack_editor) _pack_editor->apply_geometry(asset);
    _back_workspace();
  });
  _asset_editor = editor.get();
  if (_pack_editor)
    _pack_editor->geometry_requested.connect(
        *this, [this](const std::string& kind, const Json& asset) { _open_geometry(kind, asset); });
  return editor;
}

AssetEditor* Workshop::asset_editor() const { return _asset_editor.get(); }

void Workshop::_open_geometry(const std::string& kind, const Json& asset) {
  if (!_asset_editor) return;
  _asset_editor->show_asset(kind, asset);
  _show_workspace("geometry", true);
}


}  // namespace cranklet
