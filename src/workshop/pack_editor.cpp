// The pack page: the picker and buttons, the definition list, the form of
// one definition, the saves, pack codes and the native pack files.
#include "workshop/pack_editor.hpp"

#include <algorithm>
#include <cmath>

#include "model/catalog.hpp"
#include "model/surface_options.hpp"
#include "platform/files.hpp"
#include "platform/page_bridge.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"
#include "ui/file_dialog.hpp"
#include "ui/tree.hpp"
#include "workshop/pack_diff.hpp"
#include "workshop/pack_file_dialog.hpp"
#include "workshop/pack_review.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

constexpr std::string_view FIRST_NOTE = "Изменения пака применяются к текущему авторскому уровню.";
constexpr std::string_view DEFINITION_SAVED = "Деталь сохранена в каталоге.";
constexpr std::string_view PACK_SAVED = "Настройки пака сохранены.";
constexpr std::string_view PACK_CREATED = "Пак создан. Дайте ему название и добавьте детали.";
constexpr std::string_view IMPORT_SAVED = "Выбранные изменения пака сохранены в черновике.";
constexpr std::string_view NEW_PACK_TITLE = "Новый пак";
constexpr std::string_view NO_RANDOM_PACK = "Не удалось получить случайный ID для нового пака.";
constexpr std::string_view NO_RANDOM_DETAIL = "Не удалось получить случайный ID для новой детали.";
constexpr std::string_view FILE_UNREADABLE = "Не удалось открыть файл пака.";
constexpr std::string_view FILE_TOO_LARGE = "Файл пака слишком большой.";
constexpr std::string_view FILE_NOT_TEXT = "Файл пака не является текстом UTF-8.";
constexpr std::string_view FILE_SAVED = "Файл пака сохранён.";
constexpr std::string_view FILE_NOT_SAVED = "Не удалось сохранить файл пака.";
constexpr std::string_view SPRITE_TIP = "Загрузить свой PNG и задать геометрию.";
constexpr std::string_view SPRITE_SET_TIP = "Свой PNG и геометрия заданы.";
constexpr std::string_view SPRITE = "Спрайт и геометрия";
constexpr std::string_view SAVE_DEFINITION = "Сохранить деталь";
// The form lists the coatings in this order and falls back to row 0, "none", when a definition's
// stored value is not among them.
constexpr std::array<std::string_view, 4> COATINGS{"none", "oil", "sand", "carpet"};

// Null, a non-object and an empty object all count as having no sprite of its own, so the draft,
// the tooltip and the saved definition agree on one test.
bool has_asset(const Json& asset) { return asset.is_object() && !asset.empty(); }

// The fallback is a static empty array, so the returned reference stays valid even when the
// argument is a temporary without "parts". Callers can loop over the result without testing for a
// missing or malformed list.
const Json& parts_of(const Json& pack) {
  static const Json none = Json::array();
  const Json* parts = json::find(pack, "parts");
  return parts && parts->is_array() ? *parts : none;
}

std::string id_of(const Json& value) { return json::string_or(value, "id", ""); }

// A whole number as the field shows it now, typed but not yet confirmed
// included; the field's own value when the text is not a number.
long long whole_of(const ui::SpinBox& box) {
  double v = box.value();
  if (auto typed = text::parse_number(text::trim(box.edit()->text())); typed && std::isfinite(*typed)) v = *typed;
  // Rounds first, then clamps to the box's own range, so the cast gets a finite value within it.
  // In a box from 1 to 99, typed "12.6" gives 13 and typed "250" gives 99.
  v = std::clamp(std::round(v), box.min_value(), box.max_value());
  return static_cast<long long>(v);
}

ui::VBox* form_row(ui::Control& form, const std::string& label) {
  auto* row = form.add<ui::VBox>(3);
  Workshop::_label(*row, label, 13, Workshop::MUTED);
  return row;
}

ui::SpinBox* number_field(ui::Control& row, double min, double max, double value, const std::string& name) {
  auto* box = row.add<ui::SpinBox>(min, max, 1);
  box->set_value(value);
  box->set_custom_minimum_size({0, 33});
  box->edit()->accessibility_name = name;
  Workshop::_theme(*box->edit());
  return box;
}

ui::LineEdit* text_field(ui::Control& row, const std::string& text, const std::string& placeholder,
                         std::size_t max_length) {
  auto* edit = row.add<ui::LineEdit>();
  Workshop::_theme(*edit);
  edit->set_custom_minimum_size({0, 33});
  edit->set_max_length(max_length);
  edit->set_text(text);
  edit->placeholder = placeholder;
  return edit;
}

}  // namespace

// Builds the fixed frame once: tools, pack row, list beside or above the form, and message line.
// The list rows and form fields are left empty here; _fill_list and _build_form fill them when a
// pack is shown, and replace them each time.
PackEditor::PackEditor(PackEditorServices services) : _services(std::move(services)) {
  set_fill_parent(true);
  mouse_filter = ui::MouseFilter::pass;

  auto* column = add<ui::VBox>(8);
  column->set_fill_parent(true);
  column->mouse_filter = ui::MouseFilter::pass;
  page = column;

  auto* tools = column->add<ui::FlowContainer>(8, 8);
  tools->mouse_filter = ui::MouseFilter::pass;
  // Picking a row opens that pack with no definition named, so _switch_to shows its first one. Row
  // numbers are indexes into packs, because _switch_to fills the picker in the same order.
  pack_picker = Workshop::_options(*tools, {}, -1, [this](int row) {
    if (row >= 0 && row < int(packs.size())) _switch_to(id_of(packs[std::size_t(row)]), "");
  });
  pack_picker->set_custom_minimum_size({200, 33});
  pack_picker->accessibility_name = "Пак";
  Workshop::_button(*tools, "Новый пак", [this] { _new_pack(); });
  Workshop::_button(*tools, "Импорт пака", [this] { exchange_requested.emit("pack_import", Json::object()); });
  Workshop::_button(*tools, "Код пака", [this] {
    // Exports the pack as held in packs, so a title or form input that has not been saved is left
    // out.
    const Json* pack = _pack_of(active_pack);
    if (pack) exchange_requested.emit("pack_export", *pack);
  });
  Workshop::_button(*tools, "Новая деталь", [this] { _new_definition(); });
  place_button = Workshop::_button(*tools, "Поставить на поле", [this] {
    // Placement needs the id of a stored definition. active_part is empty while a new one is being
    // written, and then nothing is emitted.
    if (!active_part.empty()) placement_requested.emit(active_part);
  });
  Workshop::_button(*tools, "Открыть JSON", [this] { _pick_file(false); });
  Workshop::_button(*tools, "Скачать JSON", [this] { _pick_file(true); });

  auto* pack_row = column->add<ui::FlowContainer>(8, 8);
  pack_row->mouse_filter = ui::MouseFilter::pass;
  pack_title = text_field(*pack_row, "", "Название пака", Packs::MAX_TITLE_LENGTH);
  pack_title->set_custom_minimum_size({260, 33});
  // The check box has no handler of its own: its state is read by _availability_from_check when
  // the pack or a definition is saved.
  available = Workshop::_check(*pack_row, "Доступен игроку", false, nullptr);
  available->set_custom_minimum_size({0, 33});
  Workshop::_button(*pack_row, "Сохранить пак", [this] { _save_pack(); });

  auto* body = column->add<ui::BoxContainer>(false, 10);
  body->expand_v = true;
  body->mouse_filter = ui::MouseFilter::pass;
  body->set_custom_minimum_size({0, BODY_MIN_HEIGHT});
  this->body = body;
  auto* list_panel = Workshop::_panel(*body);
  list_area = list_panel;
  auto* list_scroll = list_panel->add<ui::ScrollContainer>(true, false);
  list_scroll->drag_with_mouse = false;
  list = list_scroll->add<ui::VBox>(4);
  list->expand_h = true;
  auto* form_panel = Workshop::_panel(*body);
  form_panel->expand_h = true;
  form_panel->expand_v = true;
  form_area = form_panel;
  auto* form_scroll = form_panel->add<ui::ScrollContainer>(true, false);
  form_scroll->drag_with_mouse = false;
  form = form_scroll->add<ui::VBox>(8);
  form->expand_h = true;

  // A long message is cut on this one line, so tell() also puts the whole text in the tooltip.
  message_line = Workshop::_label(*column, "", 14, Workshop::ACCENT);
  message_line->set_elide(true);
  message_line->set_custom_minimum_size({0, 20});
  message_line->mouse_filter = ui::MouseFilter::stop;

  // The review is a child of the editor, not of the column, so _open_review can hide the whole
  // page and still show the review in its place.
  auto* review = add<PackReview>();
  review->hide();
  this->review = review;
  // Counterpart of _open_review, which hides the page: without this the editor would stay blank
  // after the review closes.
  review->closed.connect(*this, [this] {
    if (page) page->show();
  });
  // Leaving the page (its back button, another page) drops an open review.
  visibility_changed.connect(*this, [this] {
    if (visible()) return;
    if (this->review && this->review->is_open()) this->review->dismiss();
    if (_file_dialog) _file_dialog->close();
  });
  _lay_out();
}

PackEditor::~PackEditor() = default;

// Any language tag beginning with "en" counts, such as "en-GB". Every other language gets the
// Russian wording for the few labels chosen here instead of through Catalog.
bool PackEditor::_english() const { return _services.language.starts_with("en"); }

void PackEditor::on_resized() { _lay_out(); }

void PackEditor::_lay_out() {
  // body is unset until the constructor has built it, so a resize that arrives earlier has nothing
  // to arrange.
  if (!body) return;
  // At 620 and wider the list is a column 165 wide beside the form. At 619 the box turns vertical
  // and the list sits above the form with a minimum height of 118 instead.
  const bool wide = size().x >= WIDE_FROM;
  body->vertical = !wide;
  list_area->expand_h = false;
  list_area->expand_v = false;
  list_area->set_custom_minimum_size(wide ? ui::Vec2{LIST_WIDTH, 0} : ui::Vec2{0, LIST_MIN_HEIGHT});
  body->queue_layout();
  body->minimum_size_changed();
}

// Keeps the text in _message_text as well as on the label, so message() answers even when the
// label is gone.
void PackEditor::tell(const std::string& message) {
  _message_text = message;
  if (message_line) {
    message_line->set_text(message);
    message_line->tooltip = message;
  }
}

// ---- opening and switching ----------------------------------------------------

void PackEditor::show_packs(const Json& source, const Json& unlocked, Commit apply) {
  // The receiver is replaced before the early return below, so later saves go to the new one even
  // when the catalogue is unchanged and the form is left alone.
  commit = std::move(apply);
  const Json next_enabled = unlocked.is_array() ? unlocked : Json::array();
  // The comparison is with the last stored state, not with the form, which is how unsaved input
  // survives. The test of active_pack lets the first call through: packs and enabled start as
  // empty arrays, so an empty source would otherwise look unchanged and no pack would be opened.
  if (source.is_array() && PackDiff::same(packs, source) && PackDiff::same(enabled, next_enabled) &&
      !active_pack.empty())
    return;
  packs = source.is_array() ? source : Json::array();
  enabled = next_enabled;
  // Copied because _switch_to overwrites active_part. The author stays on the same pack and
  // definition if the pack still exists; otherwise the base pack opens and the old definition id
  // is dropped, as it belonged to the other pack.
  std::string part = active_part;
  if (!_pack_of(active_pack)) {
    active_pack = std::string(Packs::BASE_PACK);
    part.clear();
  }
  _switch_to(active_pack, part);
  tell(std::string(FIRST_NOTE));
}

// The pointer leads into packs and is good only until packs is changed or replaced. Code that runs
// later, such as a row's handler, looks the pack up again by id instead of keeping it.
const Json* PackEditor::_pack_of(std::string_view id) const {
  const int at = _pack_index(id);
  return at < 0 ? nullptr : &packs[std::size_t(at)];
}

// Gives -1 for an unknown id or when packs is not an array; the first match wins. The same number
// serves as the row in the pack picker and in the form's pack list.
int PackEditor::_pack_index(std::string_view id) const {
  if (!packs.is_array()) return -1;
  for (std::size_t i = 0; i < packs.size(); ++i)
    if (id_of(packs[i]) == id) return int(i);
  return -1;
}

bool PackEditor::_enabled(std::string_view id) const {
  if (!enabled.is_array()) return false;
  return std::any_of(enabled.begin(), enabled.end(), [&](const Json& e) { return e.is_string() && e == id; });
}

// Reloads everything from packs: picker, title, check box, list and form. Whatever was typed but
// not saved is lost, so _apply calls it only after a change has been accepted.
void PackEditor::_switch_to(const std::string& pack_id, const std::string& part_id) {
  active_pack = pack_id;
  active_part = part_id;
  pack_picker->clear_items();
  for (const Json& pack : packs) pack_picker->add_item(json::string_or(pack, "title", id_of(pack)));
  pack_picker->select(_pack_index(pack_id));
  const Json* pack = _pack_of(pack_id);
  pack_title->set_text(pack ? json::string_or(*pack, "title", "") : "");
  available->set_on(_enabled(pack_id));
  // The rows must exist before _edit runs below, since _edit marks the chosen one among them.
  _fill_list();
  const Json& parts = pack ? parts_of(*pack) : parts_of(Json());
  const Json* shown = nullptr;
  if (!part_id.empty())
    for (const Json& d : parts)
      if (id_of(d) == part_id) shown = &d;
  // An empty or unknown part id falls back to the pack's first definition. A pack without
  // definitions opens the form on a new, unsaved one.
  if (!shown && !parts.empty()) shown = &parts[0];
  if (shown) {
    _edit(*shown, true);
  } else {
    _new_definition();
  }
}

void PackEditor::_fill_list() {
  Workshop::_remove_children(*list.get());
  // _rows and _row_ids run in parallel: entry i of one belongs to entry i of the other. _edit
  // relies on this to find the row of a definition, so both are cleared and filled together.
  _rows.clear();
  _row_ids.clear();
  const Json* pack = _pack_of(active_pack);
  if (!pack) return;
  for (const Json& d : parts_of(*pack)) {
    const std::string id = id_of(d);
    auto* row = Workshop::_toggle(*list.get(), Catalog::definition_title(d, _services.language), nullptr);
    row->text_align = ui::HAlign::left;
    row->set_clip_text(true);
    // The handler keeps the id, not a reference to the definition, and searches the active pack
    // when pressed. A reference into packs would dangle once a save replaces the catalogue.
    row->pressed.connect(*this, [this, id] {
      const Json* p = _pack_of(active_pack);
      if (!p) return;
      for (const Json& def : parts_of(*p))
        if (id_of(def) == id) {
          _edit(def, true);
          return;
        }
    });
    _rows.emplace_back(row);
    _row_ids.push_back(id);
  }
}

// ---- the form -------------------------------------------------------------------

void PackEditor::_edit(const Json& definition, bool saved) {
  // From here the form works on copies. choice holds the definition as it was opened and
  // asset_draft the sprite, which apply_geometry may replace before a save; packs is not touched
  // by either.
  choice = definition;
  const Json* asset = json::find(definition, "asset");
  asset_draft = asset && asset->is_object() ? *asset : Json::object();
  // Only a stored definition sets these. active_part locks the mechanic and enables placing, while
  // selected_source remembers which pack the definition came from, so that saving it elsewhere can
  // take it out of there. For a new definition _new_definition has already cleared both.
  if (saved) {
    active_part = id_of(definition);
    selected_source = active_pack;
  }
  ui::Handle<ui::Button> chosen;
  for (std::size_t i = 0; i < _rows.size(); ++i) {
    if (!_rows[i]) continue;
    // Every row is set, not just the chosen one, so the earlier choice is switched off. With a new
    // definition no row stays on.
    _rows[i]->set_on(saved && _row_ids[i] == active_part);
    if (_rows[i]->is_on()) chosen = _rows[i];
  }
  // The chosen row in view once the list has been laid out.
  if (chosen && tree())
    tree()->call_deferred([chosen] {
      if (!chosen) return;
      // The row's parent is the list and the list's parent is the scroll area. The handle is
      // tested first because the list may have been refilled, and the row removed, before the
      // deferred call runs.
      if (auto* scroll = dynamic_cast<ui::ScrollContainer*>(chosen->parent() ? chosen->parent()->parent() : nullptr))
        scroll->ensure_visible(chosen.get());
    });
  _build_form();
}

// Rebuilds all fields from choice and asset_draft, since the set of fields depends on the base
// kind. The handles in fields and settings_fields are reset first: a field left out for this kind
// stays null, and _form_definition takes null to mean that the kind has no such value.
void PackEditor::_build_form() {
  Workshop::_remove_children(*form.get());
  fields = Form();
  settings_fields.clear();
  const std::string& lang = _services.language;
  const bool en = _english();
  const std::string base = json::string_or(choice, "base", "ramp");
  const std::string id = id_of(choice);

  auto* title_row = form_row(*form.get(), "Название детали");
  fields.title = text_field(*title_row, json::string_or(choice, "title", ""), "Название детали",
                            Packs::MAX_TITLE_LENGTH);

  auto* base_row = form_row(*form.get(), "Шаблон механики");
  std::vector<std::string> base_rows;
  int base_at = -1;
  for (const PartKindSpec& spec : Catalog::parts()) {
    // Start and finish are offered only when the definition already has that kind, so a new
    // definition cannot be turned into one. base_ids is filled in step with the rows, because the
    // skipped kinds make row numbers differ from positions in Catalog::parts().
    if ((spec.kind == "start" || spec.kind == "finish") && spec.kind != base) continue;
    if (spec.kind == base) base_at = int(fields.base_ids.size());
    fields.base_ids.push_back(spec.kind);
    base_rows.push_back(Catalog::part_name(spec.kind, lang));
  }
  fields.base = Workshop::_options(*base_row, base_rows, base_at, [this](int row) {
    if (row >= 0 && row < int(fields.base_ids.size())) _change_base(fields.base_ids[std::size_t(row)]);
  });
  fields.base->accessibility_name = "Шаблон механики";
  // The mechanic can be chosen only until the first save. _change_base tests the same condition
  // again.
  fields.base->set_disabled(!active_part.empty());

  auto* pack_row = form_row(*form.get(), "Пак детали");
  std::vector<std::string> pack_rows;
  for (const Json& pack : packs) {
    fields.pack_ids.push_back(id_of(pack));
    pack_rows.push_back(json::string_or(pack, "title", id_of(pack)));
  }
  fields.pack = Workshop::_options(*pack_row, pack_rows, _pack_index(active_pack), nullptr);
  fields.pack->accessibility_name = "Пак детали";
  // Definitions whose id the catalogue itself knows cannot be moved to another pack;
  // _save_definition ignores this field for them as well.
  fields.pack->set_disabled(Catalog::known(id));

  const PartKindSpec* spec = Catalog::kind_spec(base);
  const bool field_group = spec && spec->group == "field";
  auto* points_row = form_row(*form.get(), "Очки");
  const double points = json::as_number(json::find(choice, "points") ? choice["points"] : Json()).value_or(1);
  // Kinds of the "field" group get a range of 0 to 0, so whole_of can give nothing but 0 for them.
  // The others take 1 to 99, and a missing or non-numeric value starts at 1.
  fields.points = number_field(*points_row, field_group ? 0 : 1, field_group ? 0 : 99, points, "Очки");

  const std::string unlock_label = Catalog::unlock_label(lang);
  auto* unlock_row = form_row(*form.get(), unlock_label);
  // Unlike the points this is a plain text field. _form_definition parses and limits the number,
  // so text that is no number can stand here until the save.
  fields.unlock = text_field(*unlock_row, text::format_int(Catalog::unlock_after_level(base, &choice)), "0", 16);
  fields.unlock->accessibility_name = unlock_label;

  const bool resizable = std::any_of(Catalog::resize_rows().begin(), Catalog::resize_rows().end(),
                                     [&](const auto& row) { return row.first == base; });
  // Kinds without a resize row get no size field, and _form_definition then writes 100.
  if (resizable) {
    auto* scale_row = form_row(*form.get(), "Базовый размер, %");
    const double scale = json::as_number(json::find(choice, "scale") ? choice["scale"] : Json()).value_or(100);
    fields.scale = number_field(*scale_row, 75, 150, scale, "Базовый размер, %");
  }

  auto* tint_row = form_row(*form.get(), "Цвет, #RRGGBB");
  fields.tint = text_field(*tint_row, json::string_or(choice, "tint", "#ffffff"), "#RRGGBB", 7);
  fields.tint->accessibility_name = "Цвет, #RRGGBB";

  const std::vector<std::string> materials = Catalog::body_materials(base);
  if (!materials.empty()) {
    const std::string label = Catalog::body_material_title(base, lang);
    auto* row = form_row(*form.get(), label);
    const std::string current = json::string_or(choice, "material", Catalog::default_material(base));
    std::vector<std::string> rows;
    // When the stored material is not one of those allowed for this kind, row 0 is shown, and the
    // next save writes that first material.
    int at = 0;
    for (const std::string& m : materials) {
      if (m == current) at = int(rows.size());
      rows.push_back(SurfaceOptions::material_title(m, lang));
    }
    fields.material_ids = materials;
    fields.material = Workshop::_options(*row, rows, at, nullptr);
    fields.material->accessibility_name = label;
  }

  if (Catalog::supports_surface_modifier(base)) {
    const std::string label = en ? "Default coating" : "Покрытие по умолчанию";
    auto* row = form_row(*form.get(), label);
    const std::string current = json::string_or(choice, "surface_modifier", std::string(SurfaceOptions::NONE));
    std::vector<std::string> rows;
    int at = 0;
    for (std::string_view c : COATINGS) {
      if (c == current) at = int(rows.size());
      fields.coating_ids.emplace_back(c);
      rows.push_back(SurfaceOptions::modifier_title(c, lang));
    }
    fields.coating = Workshop::_options(*row, rows, at, nullptr);
    fields.coating->accessibility_name = label;
  }

  if (spec) {
    const Json* settings = json::find(choice, "settings");
    for (const SettingSpec& setting : spec->settings) {
      const std::string label = text::fill(en ? "Default %s" : "%s по умолчанию",
                                           {Catalog::setting_label(base, setting.key, lang)});
      auto* row = form_row(*form.get(), label);
      const Json* stored = settings ? json::find(*settings, setting.key) : nullptr;
      // A stored setting that the spec does not accept is replaced in the form by the spec's
      // default, and saving then stores what the form shows.
      const Json value = stored && setting.accepts(*stored) ? *stored : setting.value;
      SettingField field;
      // Points at the catalogue's own entry, not a copy. _form_definition needs it to turn a
      // chosen row back into the text of the choice.
      field.spec = &setting;
      if (setting.is_choice()) {
        std::vector<std::string> rows;
        int at = 0;
        for (const std::string& c : setting.choices) {
          if (value.is_string() && value == c) at = int(rows.size());
          rows.push_back(Catalog::option_label(setting.key, c, lang));
        }
        field.choices = Workshop::_options(*row, rows, at, nullptr);
        field.choices->accessibility_name = label;
      } else {
        field.number = number_field(*row, double(setting.min), double(setting.max),
                                    json::as_number(value).value_or(double(setting.min)), label);
      }
      settings_fields[setting.key] = field;
    }
  }

  if (Catalog::supports_custom_asset(base)) {
    fields.geometry = Workshop::_button(*form.get(), std::string(SPRITE), [this] {
      // Sends the draft, so a sprite prepared earlier but not yet saved is what opens again.
      geometry_requested.emit(json::string_or(choice, "base", ""), asset_draft);
    });
    fields.geometry->tooltip = std::string(has_asset(asset_draft) ? SPRITE_SET_TIP : SPRITE_TIP);
  }
  fields.save = Workshop::_button(*form.get(), std::string(SAVE_DEFINITION), [this] { _save_definition(); });
  place_button->set_disabled(active_part.empty());
}

// Starts over from the new kind's template and keeps just the id and the typed title. Points,
// tint, settings and the sprite draft of the former kind are dropped, because they may not fit the
// new one.
void PackEditor::_change_base(const std::string& base) {
  if (!active_part.empty()) return;
  const std::string typed = fields.title ? fields.title->text() : "";
  PartDefinition next = Packs::template_definition(id_of(choice), base);
  next["title"] = typed;
  choice = std::move(next);
  asset_draft = Json::object();
  _build_form();
}

// Changes only the draft and the button's tooltip. The sprite reaches the definition when the
// author saves it, and switching to another definition before that discards it.
void PackEditor::apply_geometry(const Json& asset) {
  asset_draft = has_asset(asset) ? asset : Json::object();
  if (fields.geometry)
    fields.geometry->tooltip = std::string(has_asset(asset_draft) ? SPRITE_SET_TIP : SPRITE_TIP);
}

void PackEditor::_new_definition() {
  // The id is drawn before any state is cleared, so when no random value is to be had the form
  // stays as it was and only the message changes.
  std::optional<std::string> hex = random::hex_id(8);
  if (!hex || hex->empty()) {
    tell(std::string(NO_RANDOM_DETAIL));
    return;
  }
  active_part.clear();
  selected_source.clear();
  PartDefinition fresh = Packs::template_definition("detail_" + *hex, "ramp");
  fresh["title"] = "";
  _edit(fresh, false);
}

// Reads the form without changing anything. It starts from a fresh template of the same id and
// kind, not from choice, so a key of choice that is not written below is not carried over.
PartDefinition PackEditor::_form_definition() const {
  const std::string base = json::string_or(choice, "base", "ramp");
  PartDefinition out = Packs::template_definition(id_of(choice), base);
  out["title"] = fields.title ? fields.title->text() : "";
  if (fields.points) out["points"] = whole_of(*fields.points.get());
  if (fields.unlock) {
    // A whole number up to the largest a double holds exactly; anything
    // else typed keeps what the definition had.
    long long unlock = Catalog::unlock_after_level(base, &choice);
    if (auto typed = text::parse_int(text::trim(fields.unlock->text())))
      unlock = std::clamp(*typed, 0LL, Catalog::MAX_UNLOCK_AFTER_LEVEL);
    out["unlock_after_level"] = unlock;
  }
  out["scale"] = fields.scale ? whole_of(*fields.scale.get()) : 100;
  if (fields.tint) out["tint"] = fields.tint->text();
  // Written only when there is a sprite, which is how clearing it in the sprite editor removes it
  // from the saved definition.
  if (has_asset(asset_draft)) out["asset"] = asset_draft;
  if (fields.material) {
    const int at = fields.material->selected();
    if (at >= 0 && at < int(fields.material_ids.size())) out["material"] = fields.material_ids[std::size_t(at)];
  }
  if (fields.coating) {
    const int at = fields.coating->selected();
    if (at >= 0 && at < int(fields.coating_ids.size())) out["surface_modifier"] = fields.coating_ids[std::size_t(at)];
  }
  Json settings = Json::object();
  for (const auto& [key, field] : settings_fields) {
    if (!field.spec) continue;
    if (field.choices) {
      const int at = field.choices->selected();
      if (at >= 0 && at < int(field.spec->choices.size())) settings[key] = field.spec->choices[std::size_t(at)];
    } else if (field.number) {
      settings[key] = whole_of(*field.number.get());
    }
  }
  // In the catalogue's order of settings, as the template has them.
  Json ordered = Json::object();
  // settings_fields is sorted by key, so the template's own list is walked instead. A setting
  // whose field gave no value keeps the template's, and keys the template does not have are
  // dropped.
  for (const auto& [key, value] : out["settings"].items()) ordered[key] = settings.contains(key) ? settings[key] : value;
  out["settings"] = std::move(ordered);
  return out;
}

// ---- saves ------------------------------------------------------------------------

Json PackEditor::_availability_from_check(const Json& catalogue) const {
  Json next = Json::array();
  const bool on = available->is_on();
  for (const Json& id : enabled)
    if (!(id.is_string() && id == active_pack)) next.push_back(id);
  if (on) {
    // Kept in catalogue order.
    Json ordered = Json::array();
    for (const Json& pack : catalogue) {
      const std::string pid = id_of(pack);
      const bool listed = pid == active_pack || std::any_of(next.begin(), next.end(), [&](const Json& e) {
                            return e.is_string() && e == pid;
                          });
      if (listed) ordered.push_back(pid);
    }
    // Available ids that are not in the catalogue are kept too, after the ordered ones, so that
    // saving one pack does not drop them.
    for (const Json& id : next)
      if (!std::any_of(ordered.begin(), ordered.end(), [&](const Json& e) { return e == id; })) ordered.push_back(id);
    return ordered;
  }
  return next;
}

// Works on a copy of packs, so a refused save leaves the editor's data and form as they were. The
// title and the check box of the active pack are saved along with the definition.
void PackEditor::_save_definition() {
  PartDefinition definition = _form_definition();
  const std::string id = id_of(definition);
  Json next = packs;
  const int active = _pack_index(active_pack);
  // The title field belongs to the active pack, even when the definition is going to another one.
  if (active >= 0) next[std::size_t(active)]["title"] = pack_title->text();
  std::string destination = active_pack;
  if (fields.pack && !Catalog::known(id)) {
    const int at = fields.pack->selected();
    if (at >= 0 && at < int(fields.pack_ids.size())) destination = fields.pack_ids[std::size_t(at)];
  }
  const int dest = _pack_index(destination);
  if (dest < 0) return;
  Json& dest_parts = next[std::size_t(dest)]["parts"];
  if (!dest_parts.is_array()) dest_parts = Json::array();
  // Saved back into the pack it came from, the definition is replaced where it stands and keeps
  // its place in the list. It is appended only if the id is no longer there.
  if (!selected_source.empty() && selected_source == destination) {
    bool replaced = false;
    for (Json& d : dest_parts)
      if (id_of(d) == id) {
        d = definition;
        replaced = true;
        break;
      }
    if (!replaced) dest_parts.push_back(definition);
  } else {
    // A move: the definition leaves its former pack before it is added at the end of the
    // destination, so the id does not stand in both. A new definition has no source pack and is
    // simply appended.
    if (const int source = _pack_index(selected_source); source >= 0) {
      Json& source_parts = next[std::size_t(source)]["parts"];
      if (source_parts.is_array()) {
        Json kept = Json::array();
        for (Json& d : source_parts)
          if (id_of(d) != id) kept.push_back(std::move(d));
        source_parts = std::move(kept);
      }
    }
    next[std::size_t(dest)]["parts"].push_back(definition);
  }
  Json next_enabled = _availability_from_check(next);
  _apply(std::move(next), std::move(next_enabled), destination, id, std::string(DEFINITION_SAVED));
}

// Saves just the title and availability. The definition form is not read, and on success
// _switch_to reloads it, so input not yet saved there is dropped.
void PackEditor::_save_pack() {
  Json next = packs;
  const int active = _pack_index(active_pack);
  if (active < 0) return;
  next[std::size_t(active)]["title"] = pack_title->text();
  Json next_enabled = _availability_from_check(next);
  _apply(std::move(next), std::move(next_enabled), active_pack, active_part, std::string(PACK_SAVED));
}

void PackEditor::_new_pack() {
  std::optional<std::string> hex = random::hex_id(8);
  if (!hex || hex->empty()) {
    tell(std::string(NO_RANDOM_PACK));
    return;
  }
  Json pack = Json::object();
  pack["id"] = "pack_" + *hex;
  pack["title"] = std::string(NEW_PACK_TITLE);
  pack["parts"] = Json::array();
  Json next = packs;
  next.push_back(pack);
  // enabled is passed on unchanged, so a new pack is not available to the player until its box is
  // ticked and saved. It opens empty, with a new definition in the form.
  _apply(std::move(next), enabled, "pack_" + *hex, "", std::string(PACK_CREATED));
}

std::string PackEditor::_apply(Json next, Json next_enabled, const std::string& show_pack,
                               const std::string& show_part, const std::string& note) {
  // Checks the whole catalogue, not just the changed pack. What goes on from here is
  // checked.value, the normalised form, so the receiver and the editor hold the same data.
  ValidationResult checked = Packs::validate(next);
  if (!checked.ok) {
    tell(checked.error);
    return checked.error;
  }
  // An empty answer means stored; without a receiver the change counts as stored too. Any other
  // answer stops here, before packs, enabled or the form change, so the author can correct the
  // input and save again.
  const std::string answer = commit ? commit(checked.value, next_enabled) : std::string();
  if (!answer.empty()) {
    tell(answer);
    return answer;
  }
  packs = std::move(checked.value);
  enabled = std::move(next_enabled);
  _switch_to(show_pack, show_part);
  tell(note);
  return "";
}

// ---- pack codes and the review ------------------------------------------------

std::string PackEditor::load_code(std::string_view raw) {
  ValidationResult decoded = Packs::decode(raw);
  if (!decoded.ok) return decoded.error;
  ui::UiTree* tree = this->tree();
  if (!tree) return "";
  ui::Handle<PackEditor> self(this);
  // At the end of the frame, so that the exchange page closes first.
  tree->call_deferred([self, incoming = std::move(decoded.value)]() mutable {
    // The editor may have been removed or hidden by the time this runs. The incoming pack is then
    // dropped instead of opening a review on a page nobody sees.
    if (!self || !self->is_visible_in_tree()) return;
    self->_open_review(std::move(incoming));
  });
  return "";
}

void PackEditor::_open_review(Json incoming) {
  const Json* current = _pack_of(id_of(incoming));
  page->hide();
  review->show();
  // A pack whose id is not in the catalogue is presented against null, so the review has no former
  // version to compare it with.
  review->present(current ? *current : Json(), incoming,
                  [this](const Json& former, const Json& merged) { return _review_answer(former, merged); });
}

// Merges into packs as they are now, given the former version the review was opened on. Errors
// from placing or from _apply go back to the review as its answer. Availability is left unchanged,
// so an imported new pack starts out unavailable.
std::string PackEditor::_review_answer(const Json& former, const Json& merged) {
  PackPlacement placed = PackDiff::place(packs, former, merged);
  if (!placed.ok) return placed.error;
  return _apply(std::move(placed.packs), enabled, id_of(merged), "", std::string(IMPORT_SAVED));
}

// ---- native pack files ----------------------------------------------------------

void PackEditor::_pick_file(bool saving) {
  const Json* pack = _pack_of(active_pack);
  if (saving && !pack) return;
  if (_services.page && _services.page->available()) {
    if (saving) {
      const std::string code = Packs::encode(*pack);
      // An empty code means the pack could not be encoded; it is turned into a failure so that no
      // empty file is handed out. Only failure is reported on this path.
      const files::Status sent =
          code.empty() ? files::Status::failure("")
                       : _services.page->download(text::fill("%s.pack.json", {active_pack}), "application/json", code);
      if (!sent) tell(std::string(FILE_NOT_SAVED));
      return;
    }
    // Made at the first use and kept for later ones. The callback holds a handle to the editor, so
    // text that arrives after the editor is gone is ignored.
    if (!_file_dialog) {
      ui::Handle<PackEditor> self(this);
      _file_dialog = std::make_unique<PackFileDialog>(*_services.page, MAX_FILE_BYTES, [self](const std::string& text) {
        return self ? self->load_code(text) : std::string();
      });
    }
    // One at a time: while it is open the button does nothing.
    _file_dialog->open();
    return;
  }
  ui::UiTree* tree = this->tree();
  if (!tree) return;
  const std::string folder = _services.folder.empty() ? std::string(".") : _services.folder;
  ui::FileDialog* dialog =
      ui::FileDialog::show(*tree, saving ? ui::FileMode::save : ui::FileMode::open, folder, {"*.json", "*.pack"},
                           saving ? text::fill("%s.pack.json", {active_pack}) : std::string());
  dialog->set_title(saving ? "Сохранить JSON пака" : "Открыть JSON пака");
  dialog->panel_size = {640, 440};
  ui::Handle<PackEditor> self(this);
  // The choice comes long after this method has returned, so saving is captured by value and the
  // editor is tested through its handle. save_file looks up the active pack afresh at that moment.
  dialog->file_chosen.connect(*this, [self, saving](const std::string& path) {
    if (!self) return;
    if (saving)
      self->save_file(path);
    else
      self->open_file(path);
  });
}

void PackEditor::open_file(const std::string& path) {
  // Measured before a byte is read: a huge file is never taken in.
  files::SizeResult size = files::size(path);
  if (!size.ok) {
    tell(std::string(FILE_UNREADABLE));
    return;
  }
  // The limit itself is allowed: 8900608 bytes pass and 8900609 are refused.
  if (size.bytes > MAX_FILE_BYTES) {
    tell(std::string(FILE_TOO_LARGE));
    return;
  }
  // The limit is given again because the file can grow between measuring and reading.
  files::ReadResult read = files::read(path, MAX_FILE_BYTES);
  if (!read.ok) {
    tell(std::string(read.too_large ? FILE_TOO_LARGE : FILE_UNREADABLE));
    return;
  }
  if (!text::valid_utf8(read.data)) {
    tell(std::string(FILE_NOT_TEXT));
    return;
  }
  const std::string answer = load_code(read.data);
  if (!answer.empty()) tell(answer);
}

// Writes the active pack as last saved, without the form's pending input. A pack that gives an
// empty code is reported as not saved, and the chosen file is not touched.
void PackEditor::save_file(const std::string& path) {
  const Json* pack = _pack_of(active_pack);
  if (!pack) return;
  const std::string code = Packs::encode(*pack);
  files::Status written = code.empty() ? files::Status::failure("") : files::write_atomic(path, code);
  tell(std::string(written ? FILE_SAVED : FILE_NOT_SAVED));
}

}  // namespace cranklet
