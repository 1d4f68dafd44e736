// The import review's page: the overview, the title card, a card for every
// change, the footer with the count, and the merge of the ticked changes.
#include "workshop/pack_review.hpp"

#include "platform/text.hpp"
#include "ui/tree.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

constexpr std::string_view NEW_PACK = "Новый пак · %s";
constexpr std::string_view COMPARED = "Сравнение с текущим паком · %s";
constexpr std::string_view ADD_PACK = "Добавить пак";
constexpr std::string_view TAKE_TITLE = "Принять название пака";
constexpr std::string_view SAME_PACK = "Пак уже совпадает с файлом.";
constexpr std::string_view SELECTED = "Выбрано изменений: %d";
constexpr std::string_view APPLY = "Применить выбранное";
constexpr std::string_view CANCEL = "Отмена";
constexpr std::string_view HIDE_FIELDS = "Скрыть поля";
constexpr std::string_view SHOW_FIELDS = "Сравнить поля";
constexpr std::string_view MISSING_STOCK = "Нет во входящем файле. Штатная деталь.";
constexpr std::string_view MISSING = "Нет во входящем файле.";
constexpr std::string_view NOW = "Сейчас";
constexpr std::string_view IN_FILE = "В файле";

gfx::Color color_of(std::string_view hex) { return gfx::Color::hex(std::string(hex)); }

// A card stands out of the list a shade darker.
ui::Panel* card_panel(ui::Control& parent) {
  return parent.add<ui::Panel>(Workshop::_style(gfx::Color::hex("#1d2b27"), 6, 10));
}

ui::CheckBox* choice_box(ui::Control& parent, const std::string& caption, std::string_view color, bool on,
                         bool locked) {
  auto* box = Workshop::_check(parent, caption, on, nullptr);
  // The same colour in each state, so that a locked box looks no different from one that can be
  // changed.
  box->text_color = box->text_hover = box->text_pressed = box->text_disabled = color_of(color);
  box->set_custom_minimum_size({0, 30});
  box->set_disabled(locked);
  return box;
}

}  // namespace

PackReview::PackReview() {
  set_fill_parent(true);
  mouse_filter = ui::MouseFilter::pass;
  auto* column = add<ui::VBox>(8);
  column->set_fill_parent(true);
  column->mouse_filter = ui::MouseFilter::pass;
  overview = Workshop::_label(*column, "", 17, Workshop::IVORY);
  overview->set_wrap(true);
  auto* frame = Workshop::_panel(*column);
  frame->expand_v = true;
  auto* scroll = frame->add<ui::ScrollContainer>(true, false);
  scroll->drag_with_mouse = false;
  this->scroll = scroll;
  cards = scroll->add<ui::VBox>(8);
  cards->expand_h = true;
  error_line = Workshop::_label(*column, "", 14, color_of(ERROR_COLOR));
  error_line->set_wrap(true);
  error_line->hide();
  // The buttons wrap under the count on a narrow page.
  auto* footer = column->add<ui::FlowContainer>(8, 8);
  footer->mouse_filter = ui::MouseFilter::pass;
  count = Workshop::_label(*footer, "", 15, Workshop::IVORY);
  count->set_custom_minimum_size({200, 33});
  count->v_align = ui::VAlign::center;
  apply_button = Workshop::_button(*footer, std::string(APPLY), [this] { _apply(); });
  cancel_button = Workshop::_button(*footer, std::string(CANCEL), [this] { dismiss(); });
  cancel_button->focus_mode = ui::FocusMode::all;
  // Escape closes the review alone: the pack page under it stays open.
  input_hook.connect(*this, [this](ui::InputEvent& e) {
    // The hook stays connected while the review is closed, so a closed or hidden review has to let
    // the event pass.
    if (!_open || !is_visible_in_tree() || !e.is_cancel()) return;
    e.handled = true;
    dismiss();
  });
}

PackReview::~PackReview() = default;

// Drops what belongs to one presentation, for both present() and dismiss(). The packs and the
// receiver are not touched here; present() replaces them and dismiss() resets them.
void PackReview::_clear() {
  Workshop::_remove_children(*cards.get());
  _title_choice.reset();
  _choices.clear();
  _comparisons.clear();
  changes.clear();
  empty_note.reset();
  error_line->set_text("");
  error_line->hide();
}

void PackReview::present(const Json& current, const Json& incoming, Commit commit_changes) {
  _clear();
  // Anything but an object becomes a null value, which from here on means that there is no current
  // pack and the incoming one is new.
  _current = current.is_object() ? current : Json();
  _incoming = incoming;
  _commit = std::move(commit_changes);
  _open = true;
  const bool fresh = !_current.is_object();
  const std::string incoming_id = json::string_or(_incoming, "id", "");
  overview->set_text(text::fill_printable(fresh ? NEW_PACK : COMPARED, {incoming_id}));

  const std::string before_title = fresh ? std::string() : json::string_or(_current, "title", "");
  const std::string after_title = json::string_or(_incoming, "title", "");
  if (fresh || before_title != after_title) {
    auto* card = card_panel(*cards.get());
    auto* box = Workshop::_vbox(*card, 6);
    // For a new pack this box is ticked and locked, so the selection is at least 1 and the pack
    // can be applied even with every other box off. For a known pack it appears only when the
    // titles differ, and it can be unticked.
    _title_choice = choice_box(*box, std::string(fresh ? ADD_PACK : TAKE_TITLE), PackDiff::color("add"), true, fresh);
    _title_choice->toggled.connect(*this, [this](bool) { _update_selection(); });
    _comparison(*box, PackDiff::format_value("title", fresh ? nullptr : json::find(_current, "title")),
                PackDiff::format_value("title", json::find(_incoming, "title")));
  }

  changes = PackDiff::compare(_current, _incoming);
  bool first_edit = true;
  for (const PackChange& change : changes) {
    // Only the first edit starts with its fields open; the rows of later ones are not built until
    // their button is pressed.
    const bool open_fields = change.kind == "edit" && first_edit;
    if (change.kind == "edit") first_edit = false;
    _card(change, open_fields);
  }
  if (changes.empty() && !_title_choice) {
    empty_note = Workshop::_label(*cards.get(), std::string(SAME_PACK), 15, Workshop::MUTED);
  }
  // Runs after all cards exist, because it counts their boxes and sets the state of the apply
  // button from the result.
  _update_selection();
  show();
  _lay_out_comparisons();
  if (ui::UiTree* tree = this->tree()) {
    ui::Handle<ui::ScrollContainer> list = scroll;
    // The call runs later, when the list may already be gone, so it holds a handle and checks it
    // instead of keeping a plain pointer.
    tree->call_deferred([list] {
      if (list) list->set_scroll({0, 0});
    });
  }
  if (cancel_button && is_visible_in_tree()) cancel_button->grab_focus();
}

void PackReview::_card(const PackChange& change, bool open_fields) {
  auto* card = card_panel(*cards.get());
  auto* box = Workshop::_vbox(*card, 6);
  const std::string caption(PackDiff::caption(change.kind));
  // The starting tick comes from the status table; a kind not listed there starts unticked.
  bool ticked = false;
  for (const ChangeStatus& status : PackDiff::STATUS)
    if (status.kind == change.kind) ticked = status.ticked;
  auto* check = choice_box(*box, caption, PackDiff::color(change.kind), ticked, change.required);
  check->accessibility_name = caption + " " + change.title;
  check->toggled.connect(*this, [this](bool) { _update_selection(); });
  // Kept under the change's id, the key by which _apply() reports the tick to the merge. Ids have
  // to be distinct, or a later card would replace an earlier one in both the count and the merge.
  _choices[change.id] = check;
  auto* line = Workshop::_label(*box, text::fill("%s  ·  %s", {change.title, change.id}), 15, Workshop::IVORY);
  line->set_wrap(true);
  if (change.kind == "edit") {
    auto* toggle = Workshop::_button(*box, std::string(SHOW_FIELDS), nullptr);
    toggle->align_h = ui::Align::begin;
    auto* rows = Workshop::_vbox(*box, 8);
    rows->hide();
    ui::Handle<ui::Button> toggle_handle(toggle);
    ui::Handle<ui::VBox> rows_handle(rows);
    // Connecting the closure copies it, and the local copy may run below as well. The shared flag
    // lets both know that the rows exist; a plain bool would be separate in each copy, and the
    // rows would be built twice.
    auto built = std::make_shared<bool>(false);
    // Copied, because the closure outlives this call and must not refer to an element of changes,
    // which _clear() empties.
    std::vector<FieldChange> fields = change.fields;
    auto flip = [this, toggle_handle, rows_handle, built, fields] {
      if (!toggle_handle || !rows_handle) return;
      if (rows_handle->visible()) {
        rows_handle->hide();
        toggle_handle->set_text(std::string(SHOW_FIELDS));
        return;
      }
      // The rows are built once, on first opening. For a card that starts closed, the first press
      // builds and shows them, the second hides them, and the third shows the same rows again.
      if (!*built) {
        *built = true;
        for (const FieldChange& field : fields) {
          auto* row = Workshop::_vbox(*rows_handle.get(), 3);
          Workshop::_label(*row, field.label, 14, color_of(FIELD_LABEL_COLOR));
          _comparison(*row, field.before, field.after);
        }
        _lay_out_comparisons();
      }
      rows_handle->show();
      toggle_handle->set_text(std::string(HIDE_FIELDS));
    };
    toggle->pressed.connect(*this, flip);
    if (open_fields) flip();
  } else if (change.kind == "remove") {
    auto* note = Workshop::_label(*box, std::string(change.required ? MISSING_STOCK : MISSING), 14, Workshop::MUTED);
    note->set_wrap(true);
  }
}

ui::BoxContainer* PackReview::_comparison(ui::Control& parent, const std::string& before, const std::string& after) {
  // Narrow pages stack the two sides: a width of 494 gives a vertical pair, 495 a horizontal one.
  // The width can change after this, so the pair is also recorded in _comparisons for
  // _lay_out_comparisons() to turn.
  auto* pair = parent.add<ui::BoxContainer>(size().x < SIDE_BY_SIDE_FROM, 10);
  for (int side = 0; side < 2; ++side) {
    auto* column = Workshop::_vbox(*pair, 2);
    column->expand_h = true;
    column->stretch_ratio = 1;
    Workshop::_label(*column, std::string(side == 0 ? NOW : IN_FILE), 12, Workshop::MUTED);
    auto* value = Workshop::_label(*column, side == 0 ? before : after, 14, Workshop::IVORY);
    value->set_wrap(true);
  }
  _comparisons.emplace_back(pair);
  return pair;
}

void PackReview::on_resized() { _lay_out_comparisons(); }

void PackReview::_lay_out_comparisons() {
  const bool stacked = size().x < SIDE_BY_SIDE_FROM;
  for (const auto& pair : _comparisons) {
    // Skips pairs whose control is gone and those that already stand the right way, so a resize
    // that does not cross the limit queues no layout.
    if (!pair || pair->vertical == stacked) continue;
    pair->vertical = stacked;
    pair->queue_layout();
    pair->minimum_size_changed();
  }
}

// Counts the title box along with the change boxes: a ticked title and two ticked cards out of
// three give 3. Empty handles count as unticked.
int PackReview::selection() const {
  int n = _title_choice && _title_choice->is_on() ? 1 : 0;
  for (const auto& [id, box] : _choices)
    if (box && box->is_on()) ++n;
  return n;
}

void PackReview::_update_selection() {
  const int n = selection();
  count->set_text(text::fill(SELECTED, {text::format_int(n)}));
  apply_button->set_disabled(n == 0);
  // A message from the receiver was about the earlier selection, so any toggle takes it away.
  error_line->hide();
}

void PackReview::_apply() {
  if (!_open || apply_button->disabled()) return;
  std::map<std::string, bool> selected;
  // Unticked changes are entered too, as false, so the merge gets a decision for each id that has
  // a card.
  for (const auto& [id, box] : _choices) selected[id] = box && box->is_on();
  const bool rename = _title_choice && _title_choice->is_on();
  const Json merged = PackDiff::merge(_current, _incoming, selected, rename);
  const std::string answer = _commit ? _commit(_current, merged) : std::string();
  // Empty means accepted, which is also the outcome when no receiver was given. Otherwise the
  // cards are left alone, so the author can alter the ticks and apply again.
  if (answer.empty()) {
    dismiss();
    return;
  }
  error_line->set_text(answer);
  error_line->show();
}

void PackReview::dismiss() {
  // Remembered before the reset, so that dismissing a review that is not open emits nothing. The
  // signal goes out last, when the state is already cleared, so a handler that calls present()
  // again does not have its new contents wiped.
  const bool was_open = _open;
  _clear();
  _current = Json();
  _incoming = Json();
  _commit = nullptr;
  _open = false;
  hide();
  if (was_open) closed.emit();
}

}  // namespace cranklet
