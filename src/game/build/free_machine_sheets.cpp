// The free build screen's header (Back, the course's budget counter and hint
// buttons, the Opus field-height button, the status line), its sheets (field
// height, the showcase question, clearing the layout) and the level-hint card.
#include <algorithm>
#include <charconv>

#include "field/garage_ui.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "game/level_hints.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// The dim veil under a sheet.
class Veil : public ui::Control {
 public:
  // The veil takes no input itself; the full-size layer it lies on is what stops touches from
  // reaching the screen below.
  Veil() { mouse_filter = ui::MouseFilter::ignore; }
  void draw(gfx::Canvas& canvas) override {
    canvas.draw_rect({0, 0, size().x, size().y}, tinted(gfx::Color{0.08f, 0.05f, 0.03f, 0.55f}));
  }
};

// An actor's face filling the control.
class HintPortrait : public ui::Control {
 public:
  // Sits on top of a hint button and ignores the pointer, so a tap on the face still reaches the
  // button.
  explicit HintPortrait(std::string actor) : _actor(std::move(actor)) { mouse_filter = ui::MouseFilter::ignore; }
  void draw(gfx::Canvas& canvas) override { LevelHints::portrait(canvas, {0, 0, size().x, size().y}, _actor); }

 private:
  std::string _actor;
};

// The open level hint: the paper card with the actor's portrait, name and words.
class HintCard : public ui::Control {
 public:
  // Keeps its own copies of the texts, so it does not depend on the button that opened it. It
  // takes no input: the card is closed through _close_hint, for instance by a second tap on the
  // same portrait.
  HintCard(std::string actor, std::string hint, std::string language)
      : _actor(std::move(actor)), _hint(std::move(hint)), _language(std::move(language)) {
    mouse_filter = ui::MouseFilter::ignore;
  }
  void draw(gfx::Canvas& canvas) override {
    LevelHints::card(canvas, {0, 0, size().x, size().y}, _actor, _hint, _language);
  }

 private:
  std::string _actor, _hint, _language;
};

// A row of a sheet's column, held at its height.
template <class C>
C* row(C* control, float width, float height) {
  // A container lays its children out by their minimum size, so the size is set there and not
  // through the rectangle. The control is returned so that creation, sizing and assignment fit in
  // one expression.
  control->set_custom_minimum_size({width, height});
  return control;
}

// The parts' stored form, for telling a saved machine from the blank one.
Json stored_parts(const Json& list) {
  // Compares data, not records: each entry is copied and loses its "_spec" key, which would
  // otherwise make equal parts differ. Anything but an array counts as no parts.
  Json out = Json::array();
  if (!list.is_array()) return out;
  for (Json p : list) {
    if (p.is_object()) p.erase("_spec");
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

// ---- header --------------------------------------------------------------------

void FreeMachine::_build_header() {
  // A numbered level outside Opus is a course. It gets the budget counter, the hints and a status
  // plate over the field; the other modes get a paper strip with the status text in it.
  const bool course = number > 0 && !opus;
  const float strip_bottom = board_rect.y - 6;
  // The handles are cleared first, since this build creates just some of the controls and the rest
  // must read as absent.
  hint_buttons.clear();
  field_height_button = nullptr;
  status_plate = nullptr;
  if (!course) {
    auto* strip = GarageUi::panel(*this, {0, 86, 480, strip_bottom - 86}, GarageUi::PAPER, 0);
    strip->mouse_filter = ui::MouseFilter::ignore;
  }
  back_button = GarageUi::button(*this, {8, 92, 96, 38}, "‹ " + _say("back"), [this] {
    if (game) game->_back();
  });
  // The label carries an arrow, so the spoken name is given without it.
  back_button->accessibility_name = _say("back");
  if (course) {
    if (game) budget_counter = game->add_budget_counter(*this, {112, 92, 212, 40});
    // The mentor first, then the cat, each opening its own card.
    const std::string language = game ? game->language() : "en";
    const LevelHintSet hints = LevelHints::for_level(Campaign::load_reference(number), language, number);
    for (std::size_t i = 0; i < hints.size(); ++i) {
      // Copied out of the local list, because the button's action needs them after this function
      // has ended.
      const std::string actor = hints[i].first, hint = hints[i].second;
      auto* b = GarageUi::button(*this, {HINT_X + float(i) * HINT_STEP, 88, 48, 48}, "",
                                 [this, actor, hint] { _show_hint(actor, hint); }, GarageUi::CREAM, 19, 24);
      // A 40 by 40 face centred in the 48 by 48 button, which leaves a rim of 4 on each side.
      b->add<HintPortrait>(actor)->set_rect({4, 4, 40, 40});
      b->tooltip = b->accessibility_name = LevelHints::name_for(actor, language);
      hint_buttons.push_back(b);
    }
    // Over the top edge of the field, drawn above the picture.
    status_plate = GarageUi::panel(*this, {20, board_rect.y - 15, 440, 30}, GarageUi::INK, 12);
    // The plate overlaps the top edge of the field, so it must let touches through to what lies
    // beneath.
    status_plate->mouse_filter = ui::MouseFilter::ignore;
    // Beside the plate, not in it: a panel would stretch its one child to its edges.
    status = GarageUi::text(*this, {32, board_rect.y - 15, 416, 30}, "", 16, GarageUi::CREAM, true);
    return;
  }
  // In Opus the text ends at 366, 4 short of the height button at 370, which leaves it 366 - 112 =
  // 254 wide. Without that button it runs on to 472.
  const float right = opus ? 366 : 472;
  status = GarageUi::text(*this, {112, 86, right - 112, strip_bottom - 86}, "", 16, GarageUi::INK, true);
  if (opus) {
    // Created without a label; _refresh_header writes the field size on it, so a refresh has to
    // follow.
    field_height_button = GarageUi::button(*this, {370, 92, 102, 38}, "", [this] { _open_height_sheet(); });
    field_height_button->tooltip = field_height_button->accessibility_name = _say("opus_height");
  }
}

void FreeMachine::_refresh_header() {
  if (field_height_button) {
    // A level without a stored height is shown at the minimum, the same fallback the height sheet
    // uses.
    const long long rows = json::int_or(layout.level.data, "height", Catalog::MIN_FIELD_HEIGHT);
    field_height_button->set_text(
        text::fill("%d × %d", {text::format_int(Catalog::FIELD_WIDTH), text::format_int(rows)}));
    // The height cannot change during a run, so the button is greyed out here, and
    // _open_height_sheet and _set_height check for it as well.
    field_height_button->set_disabled(_running());
  }
  // The counter exists only when the header was built with a game, hence the check of its button
  // before the update.
  if (game && number > 0 && !opus && budget_counter.button.get()) {
    game->update_budget_counter(budget_counter, layout.spending(layout.parts), layout.budget_limit,
                                layout.base_budget);
  }
}

void FreeMachine::_add_idle_extras(ui::Control& layer) {
  // Both handles are emptied first, so a button that does not belong to this mode reads as absent.
  reference_button = nullptr;
  showcase_button = nullptr;
  if (!game) return;
  if (number > 0 && !opus) reference_button = game->add_reference_button(layer, 76);
  // The showcase button needs both Opus and the developer setting.
  if (opus && game->_developer_enabled()) {
    showcase_button = GarageUi::button(layer, {8, board_rect.y + 8, 44, 44}, "★", [this] { _ask_showcase(); },
                                       GarageUi::GOLD, 22, 12);
    showcase_button->tooltip = showcase_button->accessibility_name = _say("opus_showcase");
  }
}

// ---- sheets --------------------------------------------------------------------

ui::Control* FreeMachine::_open_sheet(const std::string& title, const ui::Rect& rect, const PartRecord* part) {
  // One sheet at a time: the menu and any earlier sheet are closed before the new one is built.
  // The function returns the column for the caller's rows.
  _dismiss_radial();
  _close_sheet();
  auto* layer = add<ui::Control>();
  layer->set_rect({0, 0, size().x, size().y});
  // The layer covers the whole screen and stops the pointer, which makes the sheet modal. The
  // panels laid on it ignore the pointer.
  layer->mouse_filter = ui::MouseFilter::stop;
  layer->add<Veil>()->set_rect({0, 0, size().x, size().y});
  GarageUi::panel(*layer, rect, GarageUi::WOOD, 18)->mouse_filter = ui::MouseFilter::ignore;
  GarageUi::panel(*layer, {rect.x + 10, rect.y + 10, rect.w - 20, rect.h - 20}, GarageUi::PAPER, 12)->mouse_filter =
      ui::MouseFilter::ignore;
  GarageUi::screws(*layer, rect);
  // The strip's contents stand beside it: a panel would stretch its one child.
  const ui::Rect strip{rect.x + 20, rect.y + 20, rect.w - 40 - 52, 46};
  GarageUi::panel(*layer, strip, GarageUi::TEAL, 10)->mouse_filter = ui::MouseFilter::ignore;
  float text_x = 14;
  if (part && part->definition()) {
    GarageUi::part_definition_icon(*layer, {strip.x + 8, strip.y + 6, 34, 34}, *part->definition());
    // The title moves past the icon: 8 of margin, 34 of icon and 6 of gap make 48.
    text_x = 48;
  }
  GarageUi::text(*layer, {strip.x + text_x, strip.y, strip.w - text_x - 10, strip.h}, title, 21, GarageUi::CREAM);
  sheet_close = GarageUi::button(*layer, {rect.right() - 20 - 46, rect.y + 20, 46, 46}, "×", [this] { _close_sheet(); },
                                 GarageUi::CREAM, 24, 10);
  sheet_close->tooltip = sheet_close->accessibility_name = _say("close");
  auto* scroll = layer->add<ui::ScrollContainer>();
  // The view starts 76 below the top of the sheet and ends 20 above its bottom. A sheet 300 high
  // leaves 204, which just holds rows of 96, 50 and 46 with two gaps of 6.
  scroll->set_rect({rect.x + 24, rect.y + 76, rect.w - 48, rect.h - 96});
  scroll->show_scroll_bars = false;
  auto* column = scroll->add<ui::VBox>(6);
  column->set_rect({0, 0, rect.w - 48, 0});
  sheet = layer;
  sheet_column = column;
  // Cleared here, so a caller has to set its own buttons and number box after this call, not
  // before.
  sheet_confirm = sheet_cancel = nullptr;
  height_box = nullptr;
  if (RadialMenu* menu = radial.get()) menu->move_to_front();
  return column;
}

void FreeMachine::_close_sheet() {
  if (ui::Control* open = sheet.get()) {
    // A row of the sheet may be running its own action now.
    open->hide();
    // Deletion is put off, so the control whose action called this stays valid until that action
    // has returned.
    open->queue_free();
  }
  // The handles are emptied at once, even though the controls live a little longer; from here on
  // the screen counts as having no sheet.
  sheet = nullptr;
  sheet_column = nullptr;
  sheet_confirm = sheet_cancel = sheet_close = nullptr;
  height_box = nullptr;
}

void FreeMachine::_open_height_sheet() {
  if (!opus || _running()) return;
  // The same 48 that _open_sheet takes off for the column, giving rows 352 wide.
  const float w = 400 - 48;
  ui::Control* column = _open_sheet(_say("opus_height"), {40, 250, 400, 262});
  const long long rows = json::int_or(layout.level.data, "height", Catalog::MIN_FIELD_HEIGHT);
  auto* range = GarageUi::text(*column, {0, 0, w, 24},
                               text::format_int(Catalog::MIN_FIELD_HEIGHT) + " – " +
                                   text::format_int(Catalog::MAX_FIELD_HEIGHT),
                               16, GarageUi::INK, true);
  row(range, w, 24);
  auto* box = column->add<ui::LineEdit>(text::format_int(rows));
  row(box, w, 48);
  box->set_max_length(2);
  box->set_font(ui::Font::of(22));
  box->accessibility_name = _say("opus_height");
  // Submitting the text and pressing the confirm button both end in _set_height, so the checks are
  // in one place.
  box->text_submitted.connect(*this, [this](const std::string& typed) { _set_height(typed); });
  height_box = box;
  sheet_confirm = row(GarageUi::button(*column, {0, 0, w, 52}, _say("confirm"), [this] {
    if (height_box) _set_height(height_box->text());
  }, GarageUi::GOLD), w, 52);
}

void FreeMachine::_set_height(const std::string& typed) {
  // The sheet closes whatever happens next. The typed text may belong to the number box, which
  // stays readable after that because its deletion is put off.
  const bool refused_now = !opus || _running();
  _close_sheet();
  if (refused_now) return;
  const std::string digits = text::trim(typed);
  int rows = 0;
  // The whole trimmed text must be a number: "12" passes, while "12a" stops early and an empty
  // text gives an error. In both of those cases the height stays as it was and no message appears.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rows);
  if (error != std::errc() || end != digits.data() + digits.size()) return;
  // The number box holds the field's own range.
  rows = std::clamp(rows, Catalog::MIN_FIELD_HEIGHT, Catalog::MAX_FIELD_HEIGHT);
  // The layout decides whether its parts allow the new height; an empty answer means it was taken.
  // The ended run and the picture are touched after that, so a refusal changes nothing on the
  // field.
  const std::string refused = layout.set_height(rows);
  if (!refused.empty()) {
    _message(_say(refused));
    return;
  }
  _remove_ended_run();
  // The board takes the new level first, because the camera's limits are read from the board's
  // extent.
  board.set_level(layout.layout());
  camera.set_extent(board.extent());
  viewport.request_redraw();
  _message();
  _refresh();
}

void FreeMachine::_ask_showcase() {
  if (!opus || _running() || countdown) return;
  const LevelDocument blank = OpusMagnum::blank();
  // Without progress the draft is empty and counts as blank, so there is nothing to ask about.
  const OpusLayout saved = game && game->progress ? game->progress->opus_draft() : OpusLayout();
  bool saved_blank = true;
  if (saved.is_object() && !saved.empty()) {
    const Json* wires = json::find(saved, "connections");
    const Json* parts = json::find(saved, "parts");
    Json blank_parts = Json::array();
    for (const PartRecord& p : blank.parts) blank_parts.push_back(p.data);
    // Blank means the same height, no wires and the same parts in the same order as the blank
    // machine. A missing height or wire list counts as the blank one.
    saved_blank = json::number_or(saved, "height", OpusMagnum::BLANK_HEIGHT) ==
                      json::number_or(blank.data, "height", OpusMagnum::BLANK_HEIGHT) &&
                  (!wires || !wires->is_array() || wires->empty()) &&
                  stored_parts(parts ? *parts : Json::array()) == stored_parts(blank_parts);
  }
  // The question is skipped when the showcase is already open or the saved draft is blank, as no
  // saved work would be replaced.
  if (layout.opus_showcase || OpusMagnum::is_showcase(layout.layout()) || saved_blank) {
    _load_showcase();
    return;
  }
  const float w = 400 - 48;
  ui::Control* column = _open_sheet(_say("opus_showcase"), {40, 250, 400, 300});
  auto* question = GarageUi::text(*column, {0, 0, w, 96}, _say("opus_showcase_replace"), 17, GarageUi::INK, true);
  question->set_wrap(true);
  row(question, w, 96);
  sheet_confirm = row(GarageUi::button(*column, {0, 0, w, 50}, _say("opus_showcase"), [this] { _load_showcase(); },
                                       GarageUi::GOLD),
                      w, 50);
  sheet_cancel = row(GarageUi::button(*column, {0, 0, w, 46}, _say("cancel"), [this] { _close_sheet(); }), w, 46);
}

void FreeMachine::_load_showcase() {
  // Checked again, since this also runs from the confirm button, some time after the question was
  // put.
  if (!opus || _running() || countdown) return;
  // The showcase passes the same validation as any level document before it may replace the
  // machine; if it fails, the present machine stays.
  const LevelResult checked = LevelData::validate(OpusMagnum::showcase());
  if (!checked.ok) {
    _close_sheet();
    _message(_say("content_error"));
    return;
  }
  // An empty answer means the machine was replaced; the ready message is shown in that case alone.
  if (_replace_opus(checked.level).empty()) _message(_say("reference_ready"));
}

// ---- reset and clearing --------------------------------------------------------

void FreeMachine::_reset() {
  transform_gesture.reset();
  transform_fits = nullptr;
  _dismiss_radial();
  // With a run on the field, reset means rewinding it, and the machine is kept. Clearing is
  // offered when there is no run left.
  if (run) {
    _rewind();
    return;
  }
  // Nothing to clear, so no question is asked. Wires that are not an array count as none.
  if (layout.parts.empty() && (!layout.wires.is_array() || layout.wires.empty())) return;
  const float w = 400 - 48;
  ui::Control* column = _open_sheet(_say("reset"), {40, 250, 400, 300});
  auto* question = GarageUi::text(*column, {0, 0, w, 96}, _say("clear_board_hint"), 17, GarageUi::INK, true);
  question->set_wrap(true);
  row(question, w, 96);
  sheet_confirm = row(GarageUi::button(*column, {0, 0, w, 50}, _say("clear_board"), [this] { _clear_layout(); },
                                       GarageUi::RUST),
                      w, 50);
  sheet_cancel = row(GarageUi::button(*column, {0, 0, w, 46}, _say("cancel"), [this] { _close_sheet(); }), w, 46);
}

void FreeMachine::_clear_layout() {
  transform_gesture.reset();
  transform_fits = nullptr;
  if (_running() || won()) return;
  // Opus has no level of its own to return to, so clearing means replacing the machine with the
  // blank document.
  if (opus) {
    _close_sheet();
    if (_replace_opus(OpusMagnum::blank()).empty()) _message(_say("board_cleared"));
    return;
  }
  const std::string refused = layout.clear();
  _close_sheet();
  if (!refused.empty()) {
    _message(_say(refused));
    return;
  }
  _remove_ended_run();
  // The tool, the selection, the unfinished wire and the first rope end may refer to parts that
  // are gone now, so all four are dropped before the refresh.
  tool.clear();
  selected.clear();
  wiring.clear();
  rope_first.reset();
  _message(_say("board_cleared"));
  _refresh();
}

// ---- the reference solution ---------------------------------------------------

void FreeMachine::use_reference(const std::vector<PartRecord>& items, const Json& connections) {
  transform_gesture.reset();
  transform_fits = nullptr;
  // The reference belongs to numbered courses, outside trials and Opus, and is not put in during a
  // run or after a win. A gesture in progress has already been ended above, even if the call stops
  // here.
  if (number <= 0 || opus || trial || _running() || won()) return;
  // The budget plays no part: the reference is what the author built.
  const std::string refused = layout.use_reference(items, connections.is_array() ? connections : Json::array());
  if (!refused.empty()) {
    _message(_say(refused));
    return;
  }
  dismiss_sheet();
  _remove_ended_run();
  // Selection, gesture and half-made wires or ropes belong to the machine that was just replaced.
  gesture.clear();
  selected.clear();
  tool.clear();
  wiring.clear();
  rope_first.reset();
  _message(_say("reference_ready"));
  _refresh();
}

// ---- hints ---------------------------------------------------------------------

void FreeMachine::_show_hint(const std::string& actor, const std::string& hint) {
  // Worked out before _close_hint, which clears the actor. A second tap on the same portrait
  // therefore just closes the card, while another portrait swaps it.
  const bool same = hint_card.get() && hint_actor == actor;
  _close_hint();
  if (same) return;
  auto* card = add<HintCard>(actor, hint, game ? game->language() : "en");
  card->set_rect(HINT_CARD);
  hint_card = card;
  hint_actor = actor;
  // The card was added last and would cover an open menu, so the menu is brought back on top.
  if (RadialMenu* menu = radial.get()) menu->move_to_front();
}

void FreeMachine::_close_hint() {
  if (ui::Control* card = hint_card.get()) {
    // Hidden at once and deleted later, the same way as a sheet.
    card->hide();
    card->queue_free();
  }
  hint_card = nullptr;
  hint_actor.clear();
}

}  // namespace cranklet
