/*
 * Runs the workshop page where an author edits a part's sprite, field size, collision outline,
 * role points and resize rule. All edits gather in draft: show_asset or a loaded PNG fills it,
 * _refresh copies it into the controls, _read_form copies the controls back, and the preview works
 * on the same object through a pointer. Pictures come in by two routes, a native file dialog or a
 * picker built in the hosting page, which meet in _load_png as base64 text. apply validates the
 * draft and emits it. The generation counter and weak handles keep an answer meant for an earlier
 * opening away from the current draft.
 */
#include "workshop/asset_editor.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "field/board_mounts.hpp"
#include "model/catalog.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "ui/edit.hpp"
#include "ui/file_dialog.hpp"
#include "workshop/page_dialog_style.hpp"
#include "ui/tree.hpp"
#include "workshop/asset_preview.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

// The 256 КБ in these texts is MAX_FILE_BYTES (262144 bytes) written out by hand, so a change to
// that constant needs the wording changed too.
constexpr std::string_view OPENED = "PNG с прозрачностью, до 256 КБ и 2048 × 2048.";
constexpr std::string_view BAD_PNG = "Не удалось прочитать PNG. Допустимый размер до 2048 × 2048.";
constexpr std::string_view LOADED = "Спрайт загружен. Настройте контур и точки, затем нажмите «Применить».";
constexpr std::string_view FILE_CHECK = "Проверьте доступность файла и размер PNG до 256 КБ.";
constexpr std::string_view DROPPED = "Примените правку, чтобы вернуть штатный спрайт.";
constexpr std::string_view PICK_TITLE = "Выберите спрайт PNG";
constexpr std::string_view PICKER_HINT = "До 256 КБ и 2048 × 2048.";
constexpr std::string_view PICKER_TOO_LARGE = "Размер PNG должен быть до 256 КБ.";

constexpr std::string_view BOX_GUIDE = "Потяните от одного угла коллизии к противоположному.";
constexpr std::string_view POLYGON_GUIDE = "Кликайте по контуру. Вершины можно перетаскивать. ПКМ удаляет последнюю.";
constexpr std::string_view ROLE_GUIDE = "Кликните на спрайте, чтобы поставить точку.";

// One numeric box of the form. The key names the box in fields; for the rows after width and
// height it is also the key in the draft's resize rule.
struct NumberRow {
  std::string_view key;
  std::string_view label;
  double min, max;
};
// The constructor picks rows by index: 0 and 1 are the size, 2 to 4 the steps group, 5 and 6 the
// caps group. Reordering or inserting rows means changing those indices.
constexpr std::array<NumberRow, 7> NUMBERS{{
    {"width", "Ширина в поле", AssetEditor::MIN_SIDE, AssetEditor::MAX_SIDE},
    {"height", "Высота в поле", AssetEditor::MIN_SIDE, AssetEditor::MAX_SIDE},
    {"step", "Шаг, % от базового размера", 5, 40},
    {"min", "Минимальная ступень", -3, 0},
    {"max", "Максимальная ступень", 0, 5},
    {"cap_a", "Первый край, %", 0, 80},
    {"cap_b", "Второй край, %", 0, 80},
}};

// An empty object and a null both mean the stock look, so neither counts as a sprite.
bool has_asset(const Json& asset) { return asset.is_object() && !asset.empty(); }

// What the box shows, typed but not yet confirmed included.
long long whole_of(const ui::SpinBox& box) {
  // Typed text wins over the box's value if it parses to a finite number; otherwise the value
  // stands. The result is rounded, then clamped: in a box from 8 to 320, "12.6" gives 13 and "500"
  // gives 320.
  double v = box.value();
  if (auto typed = text::parse_number(text::trim(box.edit()->text())); typed && std::isfinite(*typed)) v = *typed;
  v = std::clamp(std::round(v), box.min_value(), box.max_value());
  return static_cast<long long>(v);
}

// Returns the row with its caption already in place, so whatever the caller adds next sits under
// the caption.
ui::VBox* form_row(ui::Control& form, std::string_view label) {
  auto* row = form.add<ui::VBox>(3);
  row->mouse_filter = ui::MouseFilter::pass;
  Workshop::_label(*row, std::string(label), 13, Workshop::MUTED);
  return row;
}

// The fallback covers both a key that is absent and a value that does not read as a number.
double number_in(const Json& object, std::string_view key, double fallback) {
  const Json* v = json::find(object, key);
  return v ? json::as_number(*v).value_or(fallback) : fallback;
}

}  // namespace

AssetEditor::AssetEditor(AssetEditorServices services) : _services(std::move(services)) {
  set_fill_parent(true);
  mouse_filter = ui::MouseFilter::pass;

  auto* column = add<ui::VBox>(8);
  column->set_fill_parent(true);
  column->mouse_filter = ui::MouseFilter::pass;

  auto* tools = column->add<ui::FlowContainer>(8, 8);
  tools->mouse_filter = ui::MouseFilter::pass;
  load_button = Workshop::_button(*tools, "Загрузить PNG", [this] { pick_png(); });
  stock_button = Workshop::_button(*tools, "Вернуть штатный спрайт", [this] { drop_sprite(); });

  auto* body = column->add<ui::BoxContainer>(false, 10);
  body->expand_v = true;
  body->mouse_filter = ui::MouseFilter::pass;
  this->body = body;
  auto* picture = body->add<AssetPreview>();
  picture->expand_h = true;
  picture->expand_v = true;
  // The preview keeps the address of the draft member. Assigning a new value to draft keeps that
  // address good, so the draft must stay a member and not be swapped for another object.
  picture->info = &draft;
  picture->language = _services.language;
  picture->changed.connect(*this, [this] { queue_layout(); });
  preview = picture;

  auto* form_panel = Workshop::_panel(*body);
  form_area = form_panel;
  auto* scroll = form_panel->add<ui::ScrollContainer>(true, false);
  scroll->drag_with_mouse = false;
  form_scroll = scroll;
  auto* form = scroll->add<ui::VBox>(8);
  form->expand_h = true;
  form->mouse_filter = ui::MouseFilter::pass;

  auto* tool_row = form_row(*form, "Редактировать на спрайте");
  // The list starts empty because the tools depend on the part kind; _refresh fills it together
  // with tool_ids, and row numbers index both.
  tool_list = Workshop::_options(*tool_row, {}, -1, [this](int row) { choose_tool(row); });
  tool_list->accessibility_name = "Редактировать на спрайте";
  guide = Workshop::_label(*form, "", 13, Workshop::IVORY);
  guide->set_wrap(true);
  // The caption is empty here because _set_tool words it for the current tool, while the action
  // stays the same: clear what that tool draws.
  reset_button = Workshop::_button(*form, "", [this] {
    if (!preview) return;
    preview->clear_current();
  });

  // Builds one row and registers its box in fields. A change to any box rereads the whole form, so
  // the handler needs no key.
  auto number = [this](ui::Control& parent, const NumberRow& row) {
    auto* r = form_row(parent, row.label);
    auto* box = r->add<ui::SpinBox>(row.min, row.max, 1);
    box->set_custom_minimum_size({0, 33});
    box->edit()->accessibility_name = std::string(row.label);
    Workshop::_theme(*box->edit());
    box->value_changed.connect(*this, [this](double) { _read_form(); });
    fields[std::string(row.key)] = box;
  };
  number(*form, NUMBERS[0]);
  number(*form, NUMBERS[1]);
  auto* resize_row = form_row(*form, "Изменение размера");
  std::vector<std::string> modes;
  // The rows are added in the order of MODES, which lets _read_form turn a selected row straight
  // back into a mode id.
  for (const AssetChoice& mode : PartAsset::MODES) modes.push_back(PartAsset::mode_label(mode.id));
  resize_list = Workshop::_options(*resize_row, modes, 0, [this](int) { _read_form(); });
  resize_list->accessibility_name = "Изменение размера";
  auto* steps = form->add<ui::VBox>(8);
  steps->mouse_filter = ui::MouseFilter::pass;
  steps_group = steps;
  for (std::size_t i = 2; i < 5; ++i) number(*steps, NUMBERS[i]);
  auto* caps = form->add<ui::VBox>(8);
  caps->mouse_filter = ui::MouseFilter::pass;
  caps_group = caps;
  for (std::size_t i = 5; i < 7; ++i) number(*caps, NUMBERS[i]);

  status = Workshop::_label(*column, "", 14, Workshop::ACCENT);
  status->set_elide(true);
  status->set_custom_minimum_size({0, 20});
  status->mouse_filter = ui::MouseFilter::stop;
  apply_button = Workshop::_button(*column, "Применить", [this] { apply(); });
  apply_button->align_h = ui::Align::begin;

  // Must come last, since it uses the controls made above. The draft is still empty, so the page
  // starts with the form hidden and the stock button disabled.
  _refresh();
}

AssetEditor::~AssetEditor() {
  // The picker's elements belong to the hosting page and not to this control's tree, so they have
  // to be taken down explicitly, along with a read still under way.
  if (_services.page && _read) _services.page->abort_read(_read);
  _close_picker();
}

void AssetEditor::on_resized() { _lay_out(); }

// The page hidden under an open picker (a back request reaches the workshop
// through the modal) takes the picker with it.
void AssetEditor::on_visibility_changed() {
  if (!visible()) _close_picker();
}

void AssetEditor::_lay_out() {
  if (!body || !form_area) return;
  // At a width of 620 the form stands beside the preview with a minimum width of 268; at 619 it
  // goes below with a minimum height of 180. Only the preview expands, so it takes the spare room
  // either way.
  const bool wide = size().x >= WIDE_FROM;
  body->vertical = !wide;
  form_area->expand_h = false;
  form_area->expand_v = false;
  form_area->set_custom_minimum_size(wide ? ui::Vec2{FORM_WIDTH, 0} : ui::Vec2{0, FORM_MIN_HEIGHT});
  body->queue_layout();
  body->minimum_size_changed();
}

void AssetEditor::tell(const std::string& message) {
  // The label shortens long text, so the full message also goes into the tooltip, and message()
  // returns it whole.
  _message_text = message;
  if (status) {
    status->set_text(message);
    status->tooltip = message;
  }
}

bool AssetEditor::_has_sprite() const { return has_asset(draft); }

// ---- tools ----------------------------------------------------------------------

std::vector<std::string> AssetEditor::tools_for(std::string_view kind) {
  // The outline tools come first, and only for kinds that support collision; the roles follow in
  // the order of ROLES. An "axe", for example, is offered "blade" but not "outlet", which is for
  // "start" alone. _refresh takes the first entry as the default tool.
  std::vector<std::string> tools;
  if (Catalog::supports_collision(kind)) {
    tools.emplace_back("box");
    tools.emplace_back("polygon");
  }
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  for (const AssetChoice& role : PartAsset::ROLES) {
    bool offered = false;
    // Only a kind whose spec exists and has a hinged body gets a pivot; a kind without a spec is
    // simply not offered one.
    if (role.id == "pivot") offered = spec && spec->body == "hinged";
    else if (role.id == "hook") offered = kind == "rope" || Catalog::can_suspend(kind);
    else if (role.id == "blade") offered = kind == "axe";
    else if (role.id == "mount") offered = field::BoardMounts::attached(kind);
    else if (role.id == "outlet") offered = kind == "start";
    else offered = true;  // the two snap ends
    if (offered) tools.emplace_back(role.id);
  }
  return tools;
}

void AssetEditor::choose_tool(int row) {
  // Selections reported while _refresh fills the list are ignored, and so is a row outside
  // tool_ids, such as -1 for no selection.
  if (binding || row < 0 || row >= int(tool_ids.size())) return;
  _set_tool(tool_ids[std::size_t(row)]);
}

void AssetEditor::_set_tool(const std::string& tool) {
  if (!preview) return;
  preview->set_mode(tool);
  // Selects the matching row as well, because _refresh calls this directly and the list must then
  // show the tool the preview is using.
  for (std::size_t i = 0; i < tool_ids.size(); ++i)
    if (tool_ids[i] == tool && tool_list) tool_list->select(int(i));
  if (tool == "box") {
    guide->set_text(std::string(BOX_GUIDE));
    reset_button->set_text("Контур по краям спрайта");
  } else if (tool == "polygon") {
    guide->set_text(std::string(POLYGON_GUIDE));
    reset_button->set_text("Очистить контур");
  } else {
    guide->set_text(std::string(ROLE_GUIDE));
    reset_button->set_text("Убрать точку");
  }
}

// ---- the form ----------------------------------------------------------------------

void AssetEditor::show_asset(const std::string& kind, const Json& asset) {
  // Raising the generation comes first: a file dialog or page read started for the previous asset
  // carries the old number, and its answer is then dropped even if it still arrives.
  ++_generation;
  if (_services.page && _read) _services.page->abort_read(_read);
  _read = 0;
  _close_picker();
  base = kind;
  // A copy, so edits do not touch the caller's asset. Anything that is not a filled object becomes
  // an empty one.
  draft = has_asset(asset) ? asset : Json::object();
  if (form_scroll) form_scroll->set_scroll({0, 0});
  _refresh();
  tell(std::string(OPENED));
}

void AssetEditor::_refresh() {
  // While this is set, _read_form and choose_tool return at once. Without it, setting the width
  // could write the draft back while the height and the resize boxes still show the previous
  // asset.
  binding = true;
  AssetPreview& picture = *preview.get();
  picture.info = &draft;
  // Drops the preview's drawing state, so a half-drawn outline or a held vertex of the previous
  // picture does not carry over to the new one.
  picture.mode.clear();
  picture.drawing = false;
  picture.vertex = -1;
  picture.texture.reset();
  const bool sprite = _has_sprite();
  form_area->set_visible(sprite);
  stock_button->set_disabled(!sprite);
  tool_list->clear_items();
  tool_ids.clear();

  if (sprite) {
    // Only the decoded picture's pixel size is handed on here; if the PNG does not decode, the
    // texture size stays unset.
    if (auto image = PartAsset::image(json::string_or(draft, "png", "")))
      picture.texture = ui::Vec2{float(image->width), float(image->height)};
    tool_ids = tools_for(base);
    const std::string lang = _services.language;
    for (const std::string& tool : tool_ids) {
      if (tool == "box") tool_list->add_item("Прямоугольник");
      else if (tool == "polygon") tool_list->add_item("Выпуклый многоугольник");
      else tool_list->add_item(PartAsset::role_label(tool, lang));
    }
    const Json* collision = json::find(draft, "collision");
    const std::string collision_mode = collision ? json::string_or(*collision, "mode", "") : "";
    // Opens on the first tool unless the draft's collision mode names another on offer: a draft
    // with a "polygon" outline opens on the polygon tool rather than on "box".
    std::string chosen = tool_ids.empty() ? std::string() : tool_ids.front();
    for (const std::string& tool : tool_ids)
      if (tool == collision_mode) chosen = tool;
    if (!chosen.empty()) _set_tool(chosen);

    const Json* size = json::find(draft, "size");
    if (size && size->is_array() && size->size() == 2) {
      fields["width"]->set_value(json::as_number((*size)[0]).value_or(MIN_SIDE));
      fields["height"]->set_value(json::as_number((*size)[1]).value_or(MIN_SIDE));
    }
    const Json* resize = json::find(draft, "resize");
    // A missing or malformed rule is treated as an empty one, which gives mode "fixed" and asks
    // for 0 in the numeric boxes.
    const Json rule = resize && resize->is_object() ? *resize : Json::object();
    for (const char* key : {"step", "min", "max", "cap_a", "cap_b"})
      fields[key]->set_value(number_in(rule, key, 0));
    const std::string mode = json::string_or(rule, "mode", "fixed");
    for (std::size_t i = 0; i < PartAsset::MODES.size(); ++i)
      if (PartAsset::MODES[i].id == mode) resize_list->select(int(i));
    _show_groups(mode);
  }
  queue_layout();
  binding = false;
}

void AssetEditor::_show_groups(const std::string& mode) {
  // "fixed" hides both groups, "x" and "y" show both, and any other mode shows the steps without
  // the caps.
  steps_group->set_visible(mode != "fixed");
  caps_group->set_visible(mode == "x" || mode == "y");
}

void AssetEditor::_read_form() {
  // Without a sprite the draft must stay empty, since writing a size into it would make it count
  // as an asset.
  if (binding || !_has_sprite()) return;
  draft["size"] = Json::array({whole_of(*fields["width"].get()), whole_of(*fields["height"].get())});
  const int row = resize_list->selected();
  const std::string mode =
      row >= 0 && row < int(PartAsset::MODES.size()) ? std::string(PartAsset::MODES[std::size_t(row)].id) : "fixed";
  Json rule = Json::object();
  rule["mode"] = mode;
  // Values of hidden groups are stored too, so switching the mode to "fixed" and back keeps the
  // numbers. The rule is built afresh, and keys not listed here are not carried over.
  for (const char* key : {"step", "min", "max", "cap_a", "cap_b"}) rule[key] = whole_of(*fields[key].get());
  draft["resize"] = rule;
  _show_groups(mode);
  queue_layout();
}

// ---- pictures ----------------------------------------------------------------------

void AssetEditor::_load_png(std::string_view encoded) {
  std::optional<RgbaPicture> image = PartAsset::image(encoded);
  // A picture that fails to decode leaves the draft and the form as they were; only the message
  // changes.
  if (!image) {
    tell(std::string(BAD_PNG));
    return;
  }
  // The first picture gets a whole new asset based on its pixel size. A later one replaces just
  // the PNG, so the size, outline, points and resize rule already set are kept.
  if (!_has_sprite())
    draft = first_asset(base, encoded, image->width, image->height);
  else
    draft["png"] = std::string(encoded);
  _refresh();
  tell(std::string(LOADED));
}

void AssetEditor::load_data_url(std::string_view url) {
  std::optional<std::string_view> encoded = data_url_png(url);
  if (!encoded) {
    tell(std::string(FILE_CHECK));
    return;
  }
  _load_png(*encoded);
}

void AssetEditor::pick_png() {
  // The hosting page's own picker is preferred when there is one; otherwise the native dialog
  // opens, which needs this control to be in a tree.
  if (_services.page && _services.page->available()) {
    _open_picker();
    return;
  }
  ui::UiTree* tree = this->tree();
  if (!tree) return;
  const std::string folder = _services.folder.empty() ? std::string("/") : _services.folder;
  ui::FileDialog* dialog = ui::FileDialog::show(*tree, ui::FileMode::open, folder, {"*.png"}, std::string(),
                                                std::string(PICK_TITLE), {680, 460});
  ui::Handle<AssetEditor> self(this);
  const unsigned generation = _generation;
  // The dialog may answer after this page is destroyed or shows another asset: the handle covers
  // the first case, the generation the second.
  dialog->file_chosen.connect(*this, [self, generation](const std::string& path) {
    if (self && self->_generation == generation) self->open_file(path);
  });
}

void AssetEditor::open_file(const std::string& path) {
  // Measured before a byte is read.
  files::SizeResult size = files::size(path);
  if (!size.ok || size.bytes > MAX_FILE_BYTES) {
    tell(std::string(FILE_CHECK));
    return;
  }
  // The limit is given again because the file can grow between the measuring and the reading.
  files::ReadResult read = files::read(path, MAX_FILE_BYTES);
  if (!read.ok) {
    tell(std::string(FILE_CHECK));
    return;
  }
  _load_png(base64::encode(read.data));
}

void AssetEditor::drop_sprite() {
  // Only the draft is emptied. Listeners hear of it when apply runs, which then emits an empty
  // object.
  draft = Json::object();
  _refresh();
  tell(std::string(DROPPED));
}

void AssetEditor::apply() {
  if (!_has_sprite()) {
    updated.emit(Json::object());
    return;
  }
  // Picks up a number typed into a box but not yet confirmed, which would otherwise be missing
  // from what is validated.
  _read_form();
  ValidationResult checked = PartAsset::validate(draft, Catalog::supports_collision(base));
  if (!checked.ok) {
    tell(checked.error);
    return;
  }
  // The draft takes the validated value, so the page goes on from exactly what is emitted. After a
  // failed check it keeps the author's input for correction.
  draft = checked.value;
  updated.emit(draft);
}

// ---- the browser's picker ----------------------------------------------------------

void AssetEditor::_open_picker() {
  page::Bridge* bridge = _services.page;
  if (!bridge || _picker_open) return;
  const std::string picker(PICKER_ID), caption(CAPTION_ID), input(INPUT_ID), note(PICKER_MESSAGE_ID),
      cancel(PICKER_CANCEL_ID);
  // Element ids must be unique in the page, so a leftover dialog with this id is removed before a
  // new one is built.
  if (bridge->exists(picker)) bridge->remove(picker);
  // The chain stops at the first step that fails, and the branch below then removes the partly
  // built dialog. Parents come before their children, as create_in needs the parent's id.
  bool made = bool(bridge->create(picker, "dialog")) &&
              bool(bridge->set_attribute(picker, "aria-labelledby", caption)) &&
              bool(bridge->create_in(caption, "h2", picker)) && bool(bridge->set_text(caption, PICK_TITLE)) &&
              bool(bridge->create_in(input, "input", picker)) && bool(bridge->set_attribute(input, "type", "file")) &&
              bool(bridge->set_attribute(input, "accept", ".png,image/png")) &&
              bool(bridge->set_attribute(input, "aria-label", "Спрайт PNG")) &&
              bool(bridge->create_in(note, "p", picker)) && bool(bridge->set_attribute(note, "aria-live", "polite")) &&
              bool(bridge->set_text(note, PICKER_HINT)) && bool(bridge->create_in(cancel, "button", picker)) &&
              bool(bridge->set_attribute(cancel, "type", "button")) && bool(bridge->set_text(cancel, "Отмена"));
  if (!made) {
    bridge->remove(picker);
    tell(std::string(FILE_CHECK));
    return;
  }
  // Set before any listener is attached, because _picker_chosen and _close_picker do nothing while
  // it is false.
  _picker_open = true;
  ui::Handle<AssetEditor> self(this);
  _picker_listeners.push_back(bridge->listen_bare(input, "change", [self](const page::Event&) {
    if (self) self->_picker_chosen();
  }));
  // Shared by the cancel button and the dialog's own close event, so a dialog dismissed by the
  // browser, as with Escape, is cleaned up the same way.
  auto close = [self](const page::Event&) {
    if (self) self->_close_picker();
  };
  _picker_listeners.push_back(bridge->listen_bare(cancel, "click", close));
  _picker_listeners.push_back(bridge->listen_bare(picker, "close", close));
  install_page_dialog_style(*bridge);
  bridge->open_modal(picker);
  bridge->focus(input);
}

void AssetEditor::_close_picker() {
  page::Bridge* bridge = _services.page;
  if (!bridge || !_picker_open) return;
  // The flag is cleared and the listeners removed before the dialog is closed, so the close event
  // this causes cannot lead back in here. Calling this with no picker open does nothing.
  _picker_open = false;
  for (page::Id id : _picker_listeners) bridge->unlisten(id);
  _picker_listeners.clear();
  const std::string picker(PICKER_ID);
  bridge->close_modal(picker);
  bridge->remove(picker);
  bridge->focus_canvas();
}

void AssetEditor::_picker_chosen() {
  page::Bridge* bridge = _services.page;
  if (!bridge || !_picker_open) return;
  const std::string input(INPUT_ID);
  std::optional<std::size_t> size = bridge->chosen_file_size(input);
  // No file is chosen, so the picker just stays open.
  if (!size) return;
  if (*size > MAX_FILE_BYTES) {
    bridge->set_text(PICKER_MESSAGE_ID, PICKER_TOO_LARGE);
    // Browsers send no change event when the same file is picked again, so the input is emptied to
    // let the author retry with that file after shrinking it. A file of exactly 262144 bytes
    // passes.
    bridge->set_value(input, "");
    return;
  }
  // One read at a time: a newer choice replaces the one still under way.
  if (_read) bridge->abort_read(_read);
  ui::Handle<AssetEditor> self(this);
  const unsigned generation = _generation;
  _read = bridge->read_chosen_file(input, page::FileRead::data_url, MAX_FILE_BYTES,
                                   [self, generation](const page::FileText& read) {
                                     if (!self) return;
                                     // The read is over, so its id is forgotten before any early
                                     // return; otherwise a later show_asset or the destructor
                                     // would try to abort it.
                                     self->_read = 0;
                                     // The page was left (or opened anew) meanwhile.
                                     if (self->_generation != generation || !self->is_visible_in_tree()) return;
                                     if (!read.ok) {
                                       self->tell(std::string(FILE_CHECK));
                                       return;
                                     }
                                     self->load_data_url(read.text);
                                   });
  _close_picker();
  // Zero stands for no read under way. The message goes to the page's status line, as the picker
  // and its note are already gone.
  if (!_read) tell(std::string(FILE_CHECK));
}

}  // namespace cranklet
