// The level screen: its controls, the layout rule, the level hints and the
// small widget helpers with the workshop's look.
#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "game/level_hints.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

namespace {

// Draws through a function: the hint portraits and the hint card.
class Painted : public ui::Control {
 public:
  // Left empty until the creator assigns it. The function runs on later redraws, so it should
  // capture its data by value, as the portrait and card lambdas below do.
  std::function<void(gfx::Canvas&, const ui::Rect&)> paint;
  void draw(gfx::Canvas& canvas) override {
    // The area starts at 0,0 because drawing happens in the control's own coordinates, so the
    // paint function need not know where the control sits. Without a function nothing is drawn.
    if (paint) paint(canvas, {0, 0, size().x, size().y});
  }
};

}  // namespace

// ---- widget helpers -------------------------------------------------------------

gfx::StyleBox Workshop::_style(gfx::Color color, float radius, float inset) {
  // One radius goes to all four corners and one inset to the content margin, so a caller describes
  // a whole box with two numbers.
  gfx::StyleBox s;
  s.background = color;
  s.corner_radius = {radius, radius, radius, radius};
  s.set_content_margin(inset);
  return s;
}

// The four states share one radius and one inset and differ only in background, so a change of
// state does not shift the caption. _options uses this overload for its list as well.
void Workshop::_theme(ui::Button& button) {
  button.set_font(gfx::Font::of(FONT_SIZE));
  button.style_normal = _style(gfx::Color::hex("#354741"), 5, 5);
  button.style_hover = _style(gfx::Color::hex("#475d52"), 5, 5);
  button.style_pressed = _style(gfx::Color::hex("#5a7767"), 5, 5);
  button.style_disabled = _style(gfx::Color::hex("#293833"), 5, 5);
  button.text_color = IVORY;
  button.text_hover = IVORY;
  button.text_pressed = IVORY;
  button.text_disabled = MUTED;
}

// Uses the same font, inset and normal colour as the buttons, so an input placed beside them
// matches. The read-only look has the colour of a disabled button.
void Workshop::_theme(ui::EditControl& edit) {
  edit.set_font(gfx::Font::of(FONT_SIZE));
  edit.style_normal = _style(gfx::Color::hex("#354741"), 5, 5);
  edit.style_focus = _style(gfx::Color::hex("#475d52"), 5, 5);
  edit.style_read_only = _style(gfx::Color::hex("#293833"), 5, 5);
  edit.text_color = IVORY;
  edit.caret_color = IVORY;
  edit.placeholder_color = MUTED;
}

ui::Label* Workshop::_label(ui::Control& parent, const std::string& text, float font_size, gfx::Color color) {
  auto* label = parent.add<ui::Label>(text);
  label->set_font_size(font_size);
  label->color = color;
  return label;
}

// The callback may be null. _toggle relies on that to keep pressed unconnected, and _refresh_hints
// connects its own handler once the texts are copied.
ui::Button* Workshop::_button(ui::Control& parent, const std::string& text, std::function<void()> callback) {
  auto* button = parent.add<ui::Button>(text);
  _theme(*button);
  button->set_custom_minimum_size({0, 33});
  if (callback) button->pressed.connect(std::move(callback));
  return button;
}

// The callback gets the new on or off state. With a null callback the caller connects pressed
// itself, as the mode buttons and the palette tabs do.
ui::Button* Workshop::_toggle(ui::Control& parent, const std::string& text, std::function<void(bool)> callback) {
  auto* button = _button(parent, text, nullptr);
  button->toggle_mode = true;
  if (callback) button->toggled.connect(std::move(callback));
  return button;
}

// The initial state goes in through the constructor, before the callback is connected, so building
// the box does not report a change.
ui::CheckBox* Workshop::_check(ui::Control& parent, const std::string& text, bool on,
                               std::function<void(bool)> callback) {
  auto* box = parent.add<ui::CheckBox>(text, on);
  box->set_font(gfx::Font::of(FONT_SIZE));
  box->style_normal = _style(gfx::colors::transparent, 5, 3);
  box->style_hover = _style(gfx::Color::hex("#2e413b"), 5, 3);
  box->style_pressed = box->style_hover;
  box->style_disabled = _style(gfx::colors::transparent, 5, 3);
  box->text_color = IVORY;
  box->text_hover = IVORY;
  box->text_pressed = IVORY;
  box->text_disabled = MUTED;
  box->text_align = ui::HAlign::left;
  box->box_color = gfx::Color::hex("#354741");
  box->tick_color = ACCENT;
  if (callback) box->toggled.connect(std::move(callback));
  return box;
}

// The rows are filled and the choice is made before the callback is connected, so the initial
// selection does not reach it. A choice of -1 goes with lists that start empty, such as the kit
// and pack menus.
ui::OptionList* Workshop::_options(ui::Control& parent, const std::vector<std::string>& rows, int chosen,
                                   std::function<void(int)> callback) {
  auto* list = parent.add<ui::OptionList>();
  _theme(*list);
  list->set_custom_minimum_size({0, 33});
  for (const std::string& row : rows) list->add_item(row);
  list->select(chosen);
  if (callback) list->item_selected.connect(std::move(callback));
  return list;
}

ui::VBox* Workshop::_vbox(ui::Control& parent, float gap) { return parent.add<ui::VBox>(gap); }

ui::Panel* Workshop::_panel(ui::Control& parent) { return parent.add<ui::Panel>(_style(PANEL, 8, 10)); }

// Children are freed later, not on the spot, so a handler that runs inside one of them can ask for
// a rebuild of its own container.
void Workshop::_remove_children(ui::Control& parent) { parent.free_children_later(); }

// ---- building ---------------------------------------------------------------------

void Workshop::_build_ui() {
  // Builds the tree from top to bottom and keeps pointers to the controls that the refresh methods
  // update later. Texts and states that depend on the level are mostly left blank here, because
  // _refresh_ui fills them in.
  set_fill_parent(true);
  auto* backdrop = add<ui::Panel>(_style(BACKDROP, 0, 0));
  backdrop->set_fill_parent(true);
  // The backdrop covers the whole screen and is only a colour, so it must not take mouse events.
  backdrop->mouse_filter = ui::MouseFilter::ignore;
  auto* scroll = add<ui::ScrollContainer>(true, false);
  scroll->set_fill_parent(true);
  scroll->drag_with_mouse = false;
  _level_scroll = scroll;
  auto* margin = scroll->add<ui::Panel>(_style(gfx::colors::transparent, 0, 14));
  margin->mouse_filter = ui::MouseFilter::pass;
  margin->expand_h = true;
  auto* page = _vbox(*margin, 10);
  page->mouse_filter = ui::MouseFilter::pass;
  page->expand_h = true;

  // Heading row.
  auto* heading = page->add<ui::FlowContainer>(8, 8);
  heading->mouse_filter = ui::MouseFilter::pass;
  auto* title = _label(*heading, "Cranklet · Редактор", 22, IVORY);
  title->set_custom_minimum_size({0, 33});
  title->v_align = ui::VAlign::center;
  // Controls put in _editor_only are hidden and shown together by _refresh_ui according to the
  // mode. A new button that players must not see has to be added to this list too.
  _editor_only.push_back(_button(*heading, "Сюжет игры", [this] { _open_entry_story(); }));
  _editor_only.push_back(_button(*heading, "Выгрузить сюжет игры", [this] { _export_entry_story(); }));
  _editor_only.push_back(_button(*heading, "Загрузить сюжет игры", [this] { _import_entry_story(); }));
  // Both mode buttons act on pressed and pass a fixed target mode. _refresh_ui then sets them to
  // opposite states from playing_as_user, so one of the two is lit.
  _editor_toggle = _toggle(*heading, "Редактор", nullptr);
  _editor_toggle->pressed.connect([this] { _switch_mode(false); });
  _player_toggle = _toggle(*heading, "Игровой тест", nullptr);
  _player_toggle->pressed.connect([this] { _switch_mode(true); });

  // The project row needs both the http and the page service. With either one absent the row is
  // not built.
  if (_services.http && _services.page) _add_project_tools(*page);

  // Tools row.
  auto* tools = page->add<ui::FlowContainer>(8, 8);
  tools->mouse_filter = ui::MouseFilter::pass;
  _new_button = _button(*tools, "Новый уровень", [this] { _new_level(); });
  _editor_only.push_back(_button(*tools, "Пример", [this] { _demo_level(); }));
  _editor_only.push_back(_button(*tools, "Пример передачи", [this] { _relay_level(); }));
  _undo_button = _button(*tools, "Отменить", [this] { _undo(); });
  _button(*tools, "Импорт текста", [this] { _exchange("import"); });
  _button(*tools, "Код уровня", [this] { _exchange("level"); });
  _editor_only.push_back(_button(*tools, "Код черновика", [this] { _exchange("draft"); }));
  _editor_only.push_back(_button(*tools, "Паки", [this] { _open_packs(); }));
  auto* dialogue = _button(*tools, "Подсказки урока", [this] { _open_dialogue(); });
  dialogue->tooltip = "Подсказки Васи во время сборки и запуска машины.";
  _editor_only.push_back(dialogue);
  // Row 0 is a caption, which makes the row index equal to the lesson number: lesson 3 sits in row
  // 3. Lessons that do not exist still get a row, or the later numbers would slip.
  std::vector<std::string> journey{"Уровни путешествия"};
  for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n)
    journey.push_back(Campaign::has_level(n)
                          ? text::fill("%d · %s", {text::format_int(n), Campaign::dialogue(n, "title", "ru")})
                          : "В разработке");
  // The list jumps back to its caption after a choice, so the same lesson can be picked again. Row
  // 0 has no effect, as _load_lesson returns for numbers below 1.
  _journey_list = _options(*tools, journey, 0, [this](int row) {
    if (_journey_list) _journey_list->select(0);
    _load_lesson(row);
  });
  // Row n is lesson n because of the caption row, so the index needs no correction here.
  for (int n = 1; n <= Campaign::PLAYABLE_COUNT; ++n)
    if (!Campaign::has_level(n)) _journey_list->set_item_disabled(n, true);
  _journey_list->set_custom_minimum_size({230, 33});
  _journey_list->accessibility_name = "Уровни путешествия";
  _editor_only.push_back(_journey_list.get());
  auto* separator = tools->add<ui::Panel>(_style(MUTED, 0, 0));
  separator->set_custom_minimum_size({2, 33});
  _grid_toggle = _toggle(*tools, "Сетка", [this](bool on) {
    _grid = on;
    _redraw_board();
  });
  _grid_toggle->set_on(true);
  _snap_toggle = _toggle(*tools, "Привязка", [this](bool on) { snap = on; });
  _snap_toggle->set_on(true);
  auto* story = _button(*tools, "Сюжет уровня", [this] { _open_story(); });
  story->tooltip = "Реплики при входе в уровень и после прохождения.";
  _editor_only.push_back(story);

  // Columns: left panel, stage, right panel (reordered by the layout rule).
  auto* columns = page->add<ui::BoxContainer>(false, 10);
  columns->mouse_filter = ui::MouseFilter::pass;
  columns->expand_h = true;
  columns->expand_v = true;
  // The local variable hides the member of the same name, hence this->. The same holds for left,
  // stage and right below.
  this->columns = columns;

  auto* left = _panel(*columns);
  this->left = left;
  auto* left_box = _vbox(*left, 8);
  _label(*left_box, "Детали", 18, IVORY);
  // The menu starts empty and reports only a row number. _kit_rows turns that into a kit key, so
  // it must list the kits in the order of the menu; rows outside it are ignored.
  kit_menu = _options(*left_box, {}, -1, [this](int row) {
    if (row >= 0 && row < int(_kit_rows.size())) _set_kit(_kit_rows[std::size_t(row)]);
  });
  // A new filter also drops the part being placed and its draft, since that part may not belong to
  // the chosen pack. The board is redrawn to clear the draft and the palette is filled again.
  pack_menu = _options(*left_box, {}, -1, [this](int row) {
    if (row < 0 || row >= int(_pack_rows.size())) return;
    pack_filter = _pack_rows[std::size_t(row)];
    placing.clear();
    draft.reset();
    _redraw_board();
    _refresh_palette();
  });
  auto* tabs = left_box->add<ui::HBox>(6);
  // The two tabs only set show_field and rebuild the palette, which shows one group at a time in
  // the same box.
  machine_tab = _toggle(*tabs, "Механизмы", nullptr);
  machine_tab->expand_h = true;
  machine_tab->pressed.connect([this] {
    show_field = false;
    _refresh_palette();
  });
  field_tab = _toggle(*tabs, "Поле", nullptr);
  field_tab->expand_h = true;
  field_tab->pressed.connect([this] {
    show_field = true;
    _refresh_palette();
  });
  auto* palette_scroll = left_box->add<ui::ScrollContainer>(true, false);
  palette_scroll->expand_v = true;
  palette_scroll->set_custom_minimum_size({0, 240});
  palette = _vbox(*palette_scroll, 4);
  palette->expand_h = true;

  auto* stage = _vbox(*columns, 8);
  stage->expand_h = true;
  stage->stretch_ratio = 3;
  this->stage = stage;
  auto* field_row = stage->add<ui::HBox>(6);
  field_row->expand_v = true;
  // The field is added to the row before the scroll bar, which places the bar after it.
  _build_field(*field_row);
  auto* bar = field_row->add<ui::ScrollBar>(true);
  bar->thickness = 18;
  bar->set_custom_minimum_size({18, 0});
  bar->tooltip = "Прокрутка поля";
  bar->accessibility_name = "Прокрутка поля";
  _style_scroll_bar(*bar);
  bar->scrolled.connect([this](float value) { _field_scrolled(value); });
  field_scroll = bar;

  // The actions wrap onto a second line on a narrow stage.
  auto* actions = stage->add<ui::FlowContainer>(8, 6);
  actions->mouse_filter = ui::MouseFilter::pass;
  actions->set_custom_minimum_size({0, 42});
  _parts_button = _button(*actions, "Детали", [this] { _open_parts(); });
  _parts_button->accessibility_name = "Детали";
  _parts_button->align_v = ui::Align::center;
  // An empty control that reserves 347 by 84 in the wrapping row. Because it is a flow item, the
  // buttons after it move to the next line when the stage is narrow.
  auto* console = actions->add<ui::Control>();
  console->set_custom_minimum_size({347, 84});
  console->mouse_filter = ui::MouseFilter::pass;
  _console_space = console;
  _reset_button = _button(*actions, "Сброс", [this] { _reset_run(); });
  _reset_button->align_v = ui::Align::center;
  auto* size_row = actions->add<ui::HBox>(4);
  size_row->align_v = ui::Align::center;
  _size_row = size_row;
  // The two size buttons pass a step of -1 or 1. _refresh_size_controls disables the one that has
  // reached its limit and hides the whole row when the part cannot be resized.
  _minus = _button(*size_row, "−", [this] { _shift_size(-1); });
  _minus->tooltip = "Уменьшить деталь";
  _minus->set_custom_minimum_size({44, 33});
  _size_text = _label(*size_row, "", FONT_SIZE, IVORY);
  _size_text->v_align = ui::VAlign::center;
  _size_text->set_custom_minimum_size({0, 33});
  _plus = _button(*size_row, "+", [this] { _shift_size(1); });
  _plus->tooltip = "Увеличить деталь";
  _plus->set_custom_minimum_size({44, 33});

  auto* status_label = _label(*stage, std::string(t::FIRST_STATUS), FONT_SIZE, MUTED);
  status_label->set_wrap(true);
  status_label->set_custom_minimum_size({0, 32});
  status = status_label;
  // A message set before the screen was built is kept. The label itself starts with the first text
  // and takes status_text at the next _show_status.
  if (status_text.empty()) status_text = std::string(t::FIRST_STATUS);

  auto* right = _panel(*columns);
  this->right = right;
  auto* right_box = _vbox(*right, 8);
  // The language is read once, for the theme captions that are created here.
  const bool en = english();
  _label(*right_box, "Уровень", 18, IVORY);
  _title_ru_label = _label(*right_box, "Название на русском", FONT_SIZE - 2, MUTED);
  _title_ru = _title_input(*right_box, "ru");
  _title_en_label = _label(*right_box, "Название на английском", FONT_SIZE - 2, MUTED);
  _title_en = _title_input(*right_box, "en");
  _label(*right_box, en ? "Field theme" : "Тема поля", FONT_SIZE - 2, MUTED);
  // Row 0 is the garage theme and row 1 the blueprint. _refresh_ui selects by the same numbers, so
  // the order of the rows must stay.
  _theme_menu = _options(*right_box, {en ? "Garage" : "Гараж", en ? "Blueprint" : "Чертежи"}, 0,
                         [this](int row) { _set_field_theme(row == 1 ? "blueprint" : "garage"); });
  _field_size = _label(*right_box, "", FONT_SIZE, IVORY);
  auto* score = _label(*right_box, "", FONT_SIZE, ACCENT);
  score->set_wrap(true);
  scores = score;
  auto* rule = right_box->add<ui::Panel>(_style(gfx::Color::hex("#3a4d47"), 0, 0));
  rule->set_custom_minimum_size({0, 1});
  _cover_check = _check(*right_box, "Крышка «Пуска» открыта", _keep_cover_open,
                        [this](bool on) { _set_cover_preference(on); });
  _cover_check->tooltip = _say("keep_launch_open_note");
  _hint_buttons = right_box->add<ui::HBox>(6);
  inspector = _vbox(*right_box, 8);
  inspector->expand_h = true;
  // Set only after the controls that _refresh_ui uses without a null check have been assigned.
  // Until then _refresh_ui and _resize_layout return at once.
  _built = true;
  _build_workspace();
}

// The title is committed both on Enter and when the field loses focus, through one shared
// function. A refused title is replaced by the stored one, so the field does not keep text the
// level lacks.
ui::LineEdit* Workshop::_title_input(ui::Control& parent, const std::string& language) {
  auto* field = parent.add<ui::LineEdit>();
  _theme(*field);
  field->set_max_length(LevelData::MAX_TITLE_LENGTH);
  field->set_custom_minimum_size({0, 33});
  // The signal handlers hold a handle instead of the bare pointer, and test it, because losing
  // focus can happen while the field is being removed.
  ui::Handle<ui::LineEdit> handle(field);
  auto rename = [this, handle, language] {
    if (!handle) return;
    if (!_rename(handle->text(), language)) handle->set_text(_title_for(language));
  };
  field->text_submitted.connect([rename](const std::string&) { rename(); });
  field->focus_exited.connect(rename);
  return field;
}

// Works only in editor mode. If a project service is available the lesson is opened from there and
// this method ends; otherwise the built-in reference level replaces the current one.
void Workshop::_load_lesson(int number) {
  if (number < 1 || playing_as_user) return;
  if (_project_api && _project_api->available()) {
    _open_project_source(number);
    return;
  }
  LevelDocument level = Campaign::load_reference(number);
  // A document with neither parts nor data means there is no reference. Returning before the story
  // draft is dropped leaves the present work untouched.
  if (level.parts.empty() && level.data.empty()) return;
  if (drop_story_draft) drop_story_draft();
  _replace(std::move(level), text::fill("Уровень путешествия %d загружен.", {text::format_int(number)}), true,
           number, "");
}

// ---- the layout rule ------------------------------------------------------------

float Workshop::compact_stage_height(float width, float height) {
  // The height grows with the width but leaves 165 of the screen free, and stays between 335 and
  // 640. A 390 by 844 screen gives min(624.2, 679) = 624.2; at 390 by 480 the second term is 315,
  // so the result is raised to 335.
  return std::clamp(std::min((width - 28) * 1.6f + 45, height - 165), 335.0f, 640.0f);
}

// Picks one of two arrangements by width. The narrow one stacks the columns with the stage first;
// the wide one sets them side by side with the stage in the middle.
void Workshop::_resize_layout() {
  if (!_built || !columns) return;
  const float w = size().x, h = size().y;
  compact = w < COMPACT_BELOW;
  columns->vertical = compact;
  if (compact) {
    // Placing the children at 0, 1 and 2 in turn gives the same order whatever the previous one
    // was, so repeated resizes need no memory of the last layout.
    columns->move_child(stage.get(), 0);
    columns->move_child(left.get(), 1);
    columns->move_child(right.get(), 2);
    left->set_custom_minimum_size({0, 280});
    right->set_custom_minimum_size({0, 0});
    stage->set_custom_minimum_size({0, compact_stage_height(w, h)});
  } else {
    columns->move_child(left.get(), 0);
    columns->move_child(stage.get(), 1);
    columns->move_child(right.get(), 2);
    left->set_custom_minimum_size({208, 0});
    right->set_custom_minimum_size({251, 0});
    stage->set_custom_minimum_size({330, 475});
  }
  columns->queue_layout();
  _schedule_position_web();
  if (ui::UiTree* tree = this->tree()) {
    // The deferred call may run after the screen has been destroyed, so it holds a handle and
    // checks it. It is deferred because the stage height depends on where the new layout puts the
    // columns.
    ui::Handle<Workshop> self(this);
    tree->call_deferred([self] {
      if (self) self->_fit_desktop_stage();
    });
  }
}

// Stretches the wide stage to the bottom of the screen with 28 to spare, but not below 475. With a
// height of 900 and columns starting at 150 the stage gets 722; with a height of 600 the result
// 422 becomes 475.
void Workshop::_fit_desktop_stage() {
  // The compact flag is tested again because another resize may have happened between scheduling
  // and running.
  if (!_built || compact || !columns || !stage) return;
  // Pending layout is carried out first, otherwise the position of the columns read below would be
  // the old one.
  if (ui::UiTree* tree = this->tree()) tree->update_layout();
  const float top = columns->global_rect().y - global_rect().y;
  const float wanted = std::max(475.0f, size().y - top - 28);
  if (stage->custom_minimum_size().y != wanted) stage->set_custom_minimum_size({330, wanted});
}

// ---- refresh of the screen --------------------------------------------------------

void Workshop::_show_status() {
  if (status) status->set_text(status_text);
}

// The cheap refresh for changes that affect only the board and the undo button. It leaves the
// panels as they are, so a change to their content needs _refresh_ui.
void Workshop::_light_refresh() {
  if (_undo_button) _undo_button->set_disabled(undo_stack().empty());
  _redraw_board();
}

void Workshop::_refresh_ui() {
  if (!_built) return;
  const bool editor = !playing_as_user;
  _editor_toggle->set_on(editor);
  _player_toggle->set_on(!editor);
  // Titles.
  if (editor) {
    _title_ru->set_text(_title_for("ru"));
    _title_en->set_text(_title_for("en"));
  } else {
    // A player sees one title in the current language, shown in the Russian field, which is made
    // read-only while the English field is hidden.
    _title_ru->set_text(LevelData::localized_title(level(), language()));
  }
  _title_ru->editable = editor;
  _title_en->set_visible(editor);
  _title_ru_label->set_visible(editor);
  _title_en_label->set_visible(editor);
  // Theme and size.
  _theme_menu->select(json::string_or(level().data, "theme", "garage") == "blueprint" ? 1 : 0);
  // The menu is locked for players and while a run exists. _set_field_theme makes its own check
  // for these cases.
  _theme_menu->set_disabled(!editor || _has_run());
  _field_size->set_text(
      text::fill("%d × %d", {text::format_int(json::int_or(level().data, "width", Catalog::FIELD_WIDTH)),
                             text::format_int(json::int_or(level().data, "height", Catalog::MIN_FIELD_HEIGHT))}));
  // Mode-dependent controls.
  _new_button->set_text(editor ? "Новый уровень" : "Снять свою сборку");
  for (auto& control : _editor_only)
    if (control) control->set_visible(editor);
  _undo_button->set_disabled(undo_stack().empty());
  _draw_run_console();
  // The two buttons follow different tests: parts are locked only while the run blocks editing,
  // whereas a reset is possible as soon as a run exists.
  _parts_button->set_disabled(_run_blocks_editing());
  _reset_button->set_disabled(!_has_run());
  _refresh_field();
  _refresh_score();
  _refresh_size_controls();
  _refresh_palette();
  _refresh_inspector();
  _refresh_hints();
  _show_status();
  _refresh_project_tools();
}

void Workshop::_refresh_score() {
  if (scores) scores->set_text(score_text());
}

void Workshop::_refresh_size_controls() {
  if (!_size_row) return;
  const PartRecord* part = _lookup(selected);
  // The row appears only for a selected part that may be edited now, is not locked for the player
  // and has a resize rule that is not empty.
  const bool shown = part && !_run_blocks_editing() && !player_locked(*part) && !Catalog::resize_rule(*part).empty();
  _size_row->set_visible(shown);
  if (!shown) return;
  // During a size drag the draft holds the size not yet stored, so the text and the button limits
  // follow it. Visibility and the rule still come from the stored part.
  const PartRecord& shown_part = size_drag && draft ? *draft : *part;
  _size_text->set_text(_label_size(shown_part));
  const ResizeRule rule = Catalog::resize_rule(*part);
  // A part without size_step counts as step 0. With a rule from -1 to 2 and step 2, plus is
  // disabled and minus stays active.
  const long long step = json::int_or(shown_part.data, "size_step", 0);
  _minus->set_disabled(step <= rule.min);
  _plus->set_disabled(step >= rule.max);
}

// ---- level hints ------------------------------------------------------------------

void Workshop::_refresh_hints() {
  if (!_hint_buttons) return;
  _remove_children(*_hint_buttons.get());
  // In the player mode the hints come from admin_level, not from the level being assembled, unless
  // admin_level has no parts.
  const LevelDocument& source = playing_as_user && !admin_level.parts.empty() ? admin_level : level();
  for (const auto& [actor, hint] : LevelHints::for_level(source, "ru", _source_lesson)) {
    auto* button = _button(*_hint_buttons.get(), "", nullptr);
    button->set_custom_minimum_size({48, 44});
    const std::string name = LevelHints::name_for(actor, "ru");
    button->tooltip = name;
    button->accessibility_name = name;
    auto* face = button->add<Painted>();
    // The portrait leaves 3 at each side and 2 above and below within the 48 by 44 button: 3 + 42
    // + 3 and 2 + 40 + 2.
    face->set_rect({3, 2, 42, 40});
    // The portrait covers most of the button, so it must let clicks through to it.
    face->mouse_filter = ui::MouseFilter::ignore;
    // The actor is copied because the lambdas outlive the list this loop walks over. The caption
    // below is copied for the same reason.
    const std::string who = actor;
    face->paint = [who](gfx::Canvas& canvas, const ui::Rect& area) { LevelHints::portrait(canvas, area, who); };
    const std::string caption = hint;
    button->pressed.connect([this, who, caption] { _show_level_hint(who, caption); });
  }
}

// Works as a switch. A second press on the same actor closes the card, while a press on another
// actor replaces it, so at most one card is tracked.
void Workshop::_show_level_hint(const std::string& actor, const std::string& caption) {
  if (_hint_card) {
    // The card is freed later, so the handle is reset at once to stop the rest of the code from
    // treating it as open.
    _hint_card->queue_free();
    _hint_card.reset();
    if (_hint_actor == actor) {
      _hint_actor.clear();
      return;
    }
  }
  if (!_field_surface) return;
  _hint_actor = actor;
  auto* card = _field_surface->add<Painted>();
  const ui::Rect picture = _picture_rect();
  // The card follows the picture width between 270 and 440 and is centred on it. A picture 600
  // wide gets a card of 440 with 80 free on each side; one 200 wide gets 270, which reaches 35
  // past each edge.
  const float width = std::min(440.0f, std::max(270.0f, picture.w));
  card->set_rect({picture.x + (picture.w - width) / 2, picture.y + 14, width, 96});
  card->accessibility_name = caption;
  const std::string who = actor, said = caption;
  card->paint = [who, said](gfx::Canvas& canvas, const ui::Rect& area) {
    LevelHints::card(canvas, area, who, said, "ru");
  };
  _hint_card = card;
}

}  // namespace cranklet
