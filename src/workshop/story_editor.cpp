/*
 * Shows a StoryDraft as a form with a live picture beside it and turns the author's actions into
 * operations on that draft. An action changes the draft first and then reloads the widgets that
 * depend on it. The reloads run from wide to narrow, rows to line to participant to preview, so
 * starting at one level refreshes those below it and ends in a request for a new frame. The draft
 * is shared with the caller of edit, and until one is given the editing actions do nothing. Saving
 * hands the validated story to the caller's receiver, whose answer decides whether it counts as
 * saved.
 */
#include "workshop/story_editor.hpp"

#include <algorithm>

#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "model/story_markup.hpp"
#include "platform/text.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {
namespace {

constexpr std::string_view NO_LINES = "Нет реплик";
constexpr std::string_view ADD_A_LINE = "Добавьте реплику к выбранному событию.";

// A list with its caption above it.
ui::OptionList* captioned(ui::Control& parent, const std::string& caption, std::function<void(int)> chosen) {
  auto* box = parent.add<ui::VBox>(4);
  box->expand_h = true;
  Workshop::_label(*box, caption, Workshop::FONT_SIZE, Workshop::MUTED);
  auto* list = Workshop::_options(*box, {}, -1, std::move(chosen));
  list->accessibility_name = caption;
  list->max_rows = 12;
  return list;
}

// Gives -1 for an id the table does not have; callers pass that on to select as no row.
int row_of(std::span<const LabeledId> table, std::string_view id) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].id == id) return int(i);
  return -1;
}

std::string utf8_of(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) text::append_utf8(out, c);
  return out;
}

// The frame beside the form: the live picture fitted into the box over the
// stage colour, which is all that shows before the first frame.
class FramePicture : public ui::Control {
 public:
  // Asked at every draw, so the frame shows whatever picture the source has at that moment. It
  // stays empty until edit sets it.
  std::function<gfx::Picture(gfx::Canvas&)> source;
  void draw(gfx::Canvas& canvas) override {
    const ui::Rect box{0, 0, size().x, size().y};
    canvas.draw_style_box(box, Workshop::_style(Workshop::STAGE_SURFACE, 6, 0));
    if (!source) return;
    const gfx::Picture shown = source(canvas);
    if (!shown) return;
    const ui::PicturePlacement at = ui::place_picture(shown.size(), std::nullopt, box.size(), false);
    canvas.draw_picture_region(shown, at.source, at.dest, tinted(gfx::colors::white));
  }
  const char* accessibility_role() const override { return "image"; }
};

}  // namespace

// The widgets are made once, before there is a draft, which is why the callbacks test for one.
// Lists with fixed rows, such as backgrounds and emotions, are filled here; those that depend on
// the draft or the language are filled on loading.
StoryEditor::StoryEditor() {
  auto* switches = add<ui::HBox>(8);
  _switch_row = switches;
  form_switch = Workshop::_toggle(*switches, "Реплики", nullptr);
  form_switch->expand_h = true;
  form_switch->pressed.connect([this] { _switch(false); });
  preview_switch = Workshop::_toggle(*switches, "Предпросмотр", nullptr);
  preview_switch->expand_h = true;
  preview_switch->pressed.connect([this] { _switch(true); });

  auto* scroll = add<ui::ScrollContainer>(true, false);
  scroll->drag_with_mouse = false;
  _form = scroll;
  auto* form = scroll->add<ui::VBox>(8);
  form->expand_h = true;

  // 1. The event and its background.
  auto* top = form->add<ui::HBox>(10);
  event_list = captioned(*top, "Событие", [this](int row) {
    // The list is filled in the order of the draft's events, so the row is an index into them.
    if (!_draft || row < 0 || std::size_t(row) >= _draft->events.size()) return;
    _draft->select_event(_draft->events[std::size_t(row)].key);
    _load_rows();
  });
  background_list = captioned(*top, "Фон диалога", [this](int row) {
    if (!_draft || row < 0) return;
    _draft->set_background(StoryData::BACKGROUNDS[std::size_t(row)].id);
    // The background shows only in the picture, so a new frame is enough and no rows are reloaded.
    _request_frame();
  });
  for (const LabeledId& background : StoryData::BACKGROUNDS) background_list->add_item(std::string(background.label));

  // 2. The lines of the event.
  line_list = captioned(*form, "Реплика в диалоге", [this](int row) {
    if (!_draft) return;
    // An event without lines shows one row with a notice; should that row arrive here, select_line
    // turns its 0 into -1.
    _draft->select_line(row);
    _load_line();
  });
  auto* line_buttons = form->add<ui::FlowContainer>(8, 8);
  add_line = Workshop::_button(*line_buttons, "Добавить реплику", [this] {
    if (!_draft) return;
    // The draft selects the line it appends, so the reload below opens the new line and the focus
    // lands in its text. At the line limit the old selection stays.
    _draft->append();
    _load_rows();
    text->grab_focus();
  });
  line_up = Workshop::_button(*line_buttons, "Выше", [this] {
    if (!_draft) return;
    _draft->move(-1);
    _load_rows();
  });
  line_down = Workshop::_button(*line_buttons, "Ниже", [this] {
    if (!_draft) return;
    _draft->move(1);
    _load_rows();
  });
  remove_line = Workshop::_button(*line_buttons, "Удалить реплику", [this] {
    if (!_draft) return;
    _draft->remove();
    _load_rows();
  });

  // 3. The selected line.
  auto* fields = form->add<ui::VBox>(8);
  line_fields = fields;
  participant_list = captioned(*fields, "Участник реплики", [this](int row) {
    if (!_draft || row < 0) return;
    _draft->participant_index = row;
    _load_participant();
  });
  auto* cast_buttons = fields->add<ui::FlowContainer>(8, 8);
  // Serves the two operations that take no argument; moving needs an offset and has its own
  // callbacks. The line is relabelled because its label names the speakers, and the participant
  // fields are reloaded because the draft may have changed which one is selected.
  auto cast_action = [this](void (StoryDraft::*act)()) {
    return [this, act] {
      if (!_draft) return;
      ((*_draft).*act)();
      _relabel_line();
      _load_participant();
    };
  };
  add_participant = Workshop::_button(*cast_buttons, "Добавить участника", cast_action(&StoryDraft::append_participant));
  participant_up = Workshop::_button(*cast_buttons, "Ранее", [this] {
    if (!_draft) return;
    _draft->move_participant(-1);
    _relabel_line();
    _load_participant();
  });
  participant_down = Workshop::_button(*cast_buttons, "Позже", [this] {
    if (!_draft) return;
    _draft->move_participant(1);
    _relabel_line();
    _load_participant();
  });
  remove_participant =
      Workshop::_button(*cast_buttons, "Удалить участника", cast_action(&StoryDraft::remove_participant));

  auto* looks = fields->add<ui::FlowContainer>(10, 8);
  // The width goes on the list's parent, the box that captioned made, so the caption and the list
  // share it.
  auto sized = [](ui::OptionList* list, float width) {
    list->parent()->set_custom_minimum_size({width, 0});
    return list;
  };
  speaker_list = sized(captioned(*looks, "Говорящий", [this](int row) {
                         if (row >= 0) _set_participant_key("speaker", StoryData::SPEAKERS[std::size_t(row)]);
                       }),
                       150);
  side_list = sized(captioned(*looks, "Сторона", [this](int row) {
                      if (row >= 0) _set_participant_key("side", StoryData::SIDES[std::size_t(row)].id);
                    }),
                    120);
  for (const LabeledId& side : StoryData::SIDES) side_list->add_item(std::string(side.label));
  emotion_list = sized(captioned(*looks, "Эмоция", [this](int row) {
                         if (row >= 0) _set_participant_key("emotion", DialogueData::EMOTIONS[std::size_t(row)].id);
                       }),
                       190);
  for (const LabeledId& pose : DialogueData::EMOTIONS) emotion_list->add_item(std::string(pose.label));
  emotion_list->max_rows = 14;
  language_list = sized(captioned(*looks, "Язык реплики", [this](int row) {
                          if (!_draft || row < 0 || std::size_t(row) >= _draft->languages.size()) return;
                          _draft->locale = _draft->languages[std::size_t(row)];
                          // A full reload, since the speaker names, the line labels and the text
                          // in the box all depend on the language.
                          _load_rows();
                        }),
                        120);

  auto* adding = fields->add<ui::HBox>(8);
  new_language = adding->add<ui::LineEdit>();
  Workshop::_theme(*new_language.get());
  new_language->placeholder = "Код языка, например fr";
  new_language->set_max_length(16);
  new_language->set_custom_minimum_size({240, 33});
  new_language->text_submitted.connect([this](const std::string&) { _add_locale(); });
  add_language = Workshop::_button(*adding, "Добавить язык", [this] { _add_locale(); });

  auto* markup = fields->add<ui::FlowContainer>(8, 8);
  for (const LabeledId& tag : StoryMarkup::LABELS) {
    auto* button = Workshop::_button(*markup, std::string(tag.label), nullptr);
    // The caret and the selection of the text box stay where they are.
    button->focus_mode = ui::FocusMode::none;
    button->pressed.connect([this, id = tag.id] { _wrap_selection(id); });
  }

  text = fields->add<ui::TextEdit>();
  Workshop::_theme(*text.get());
  text->placeholder = "Введите реплику";
  text->accessibility_name = "Текст реплики";
  text->set_wrap(true);
  text->set_custom_minimum_size({0, 130});
  // Runs while the author types, so it refreshes the label and the preview only. Going through
  // _load_line would set the box's text again in the middle of typing.
  text->text_changed.connect([this](const std::string& value) {
    if (!_draft) return;
    _draft->set_caption(value);
    _relabel_line();
    _refresh_preview();
  });

  // 4. The status and the save.
  status = Workshop::_label(*form, "", Workshop::FONT_SIZE, Workshop::MUTED);
  status->set_wrap(true);
  save = Workshop::_button(*form, "Сохранить сюжет", [this] { _save(); });
  save->align_h = ui::Align::begin;

  picture = add<FramePicture>();
  picture->accessibility_name = "Предпросмотр реплики в игре";
  form_switch->set_on(true);
}

// The picture is twice as high as wide, so half the free height gives the width: 600 gives 300
// before the clamp. A compact panel first loses the switch row and its gap. The panel's own width
// is applied last and can push the result below PICTURE_MIN, but not below 1.
float StoryEditor::picture_width(ui::Vec2 panel, bool compact) {
  const float height = panel.y - (compact ? SWITCH_HEIGHT + SWITCH_GAP : 0.f);
  return std::min(std::clamp(height * 0.5f, PICTURE_MIN, PICTURE_MAX), std::max(1.f, panel.x - COLUMN_GAP));
}

void StoryEditor::layout() {
  const ui::Vec2 panel = size();
  const bool was_compact = _compact;
  _compact = panel.x < COMPACT_BELOW;
  // Entering the compact form starts on the lines, not the preview. _switch queues another layout,
  // but _compact is already set by then, so that pass does not switch again.
  if (_compact && !was_compact) _switch(false);
  const float w = picture_width(panel, _compact);
  _switch_row->set_visible(_compact);
  if (_compact) {
    _switch_row->set_rect({0, 0, panel.x, SWITCH_HEIGHT});
    const float top = SWITCH_HEIGHT + SWITCH_GAP;
    // Only one of the two panes fits, and _show_preview says which.
    _form->set_visible(!_show_preview);
    picture->set_visible(_show_preview);
    _form->set_rect({0, top, panel.x, std::max(0.f, panel.y - top)});
    picture->set_rect({std::max(0.f, (panel.x - w) / 2), top, w, 2 * w});
  } else {
    // The compact form may have hidden either pane, so both are shown again.
    _form->show();
    picture->show();
    _form->set_rect({0, 0, std::max(0.f, panel.x - w - COLUMN_GAP), panel.y});
    picture->set_rect({panel.x - w, 0, w, 2 * w});
  }
}

// Both toggles are set from the one flag, so one is on and the other off whichever was pressed.
// The panes themselves change at the next layout.
void StoryEditor::_switch(bool preview) {
  _show_preview = preview;
  form_switch->set_on(!preview);
  preview_switch->set_on(preview);
  queue_layout();
}

// Replaces the draft, the receiver and the picture source together. With a null draft it stops
// there: the widgets keep their old contents and the editing callbacks ignore input.
void StoryEditor::edit(std::shared_ptr<StoryDraft> draft, Receiver save_to, LivePicture live) {
  _draft = std::move(draft);
  _receiver = std::move(save_to);
  // The cast holds because the constructor makes picture a FramePicture.
  static_cast<FramePicture*>(picture.get())->source = std::move(live);
  if (!_draft) return;
  event_list->clear_items();
  int shown = -1;
  for (std::size_t i = 0; i < _draft->events.size(); ++i) {
    event_list->add_item(_draft->events[i].caption);
    if (_draft->events[i].key == _draft->event) shown = int(i);
  }
  event_list->select(shown);
  new_language->set_text("");
  // Loaded on its own because _load_rows does not touch the language list.
  _load_languages();
  _load_rows();
  queue_layout();
}

// The notice shares its line with the character count, so the next refresh of the preview replaces
// it.
void StoryEditor::show_notice(const std::string& notice) { status->set_text(notice); }

void StoryEditor::_load_languages() {
  language_list->clear_items();
  int chosen = -1;
  for (std::size_t i = 0; i < _draft->languages.size(); ++i) {
    language_list->add_item(_draft->languages[i]);
    if (_draft->languages[i] == _draft->locale) chosen = int(i);
  }
  language_list->select(chosen);
}

void StoryEditor::_load_rows() {
  if (!_draft) return;
  background_list->select(row_of(StoryData::BACKGROUNDS, _draft->background()));
  speaker_list->clear_items();
  // The names are shown in the edited language, so these rows are made anew, in the order of
  // SPEAKERS, which the callback relies on.
  for (std::string_view speaker : StoryData::SPEAKERS)
    speaker_list->add_item(StoryData::speaker_name(speaker, _draft->locale));
  const std::size_t count = _draft->lines().size();
  // Must come before the list's selection is set: a draft with lines but none selected gets its
  // first one, so -1 is left only for an event without lines.
  if (_draft->index < 0 && count > 0) _draft->select_line(0);
  line_list->clear_items();
  for (std::size_t i = 0; i < count; ++i) line_list->add_item(_draft->line_label(static_cast<long long>(i)));
  if (count == 0) line_list->add_item(std::string(NO_LINES));
  line_list->select(count == 0 ? 0 : int(_draft->index));
  _load_line();
}

// Needs a draft, which its callers have tested for. The buttons follow the draft's limits: with 3
// lines and index 2, 2 + 1 reaches the count and moving down is off.
void StoryEditor::_load_line() {
  const std::size_t count = _draft->lines().size();
  const bool has_line = _draft->index >= 0 && std::size_t(_draft->index) < count;
  line_list->set_disabled(!has_line);
  remove_line->set_disabled(!has_line);
  line_fields->set_visible(has_line);
  line_up->set_disabled(!has_line || _draft->index == 0);
  line_down->set_disabled(!has_line || std::size_t(_draft->index) + 1 >= count);
  add_line->set_disabled(count >= StoryData::MAX_LINES);
  if (!has_line) {
    text->set_text("");
    status->set_text(std::string(ADD_A_LINE));
    // The picture is still refreshed, to show the event without a line. The return keeps the hint
    // in the status, which _load_participant would replace with the character count.
    _request_frame();
    return;
  }
  // The raw text, not the preview's: a fallback from another language in the box would be stored
  // as this language's text at the first edit.
  text->set_text(_draft->raw_caption());
  _load_participant();
}

void StoryEditor::_load_participant() {
  const std::span<const Json> cast = std::as_const(*_draft).participants();
  const long long count = static_cast<long long>(cast.size());
  participant_list->clear_items();
  for (std::size_t i = 0; i < cast.size(); ++i)
    participant_list->add_item(text::fill(
        "%d · %s", {text::format_int(static_cast<long long>(i) + 1),
                    StoryData::speaker_name(json::string_or(cast[i], "speaker", ""), _draft->locale)}));
  participant_list->select(int(_draft->participant_index));
  // One participant must stay and three is the most, the same bounds the draft keeps, so the
  // buttons are off where its operations would do nothing.
  participant_list->set_disabled(count <= 1);
  add_participant->set_disabled(count >= 3);
  participant_up->set_disabled(_draft->participant_index <= 0);
  participant_down->set_disabled(_draft->participant_index + 1 >= count);
  remove_participant->set_disabled(count <= 1);
  // Speakers held by the line's other participants cannot be chosen, which keeps a speaker from
  // appearing twice; the selected participant's own stays open.
  for (std::size_t i = 0; i < StoryData::SPEAKERS.size(); ++i)
    speaker_list->set_item_disabled(int(i), _draft->has_other_participant(StoryData::SPEAKERS[i]));
  const Json& shown = _draft->participant();
  // Missing keys are shown with the same values that append_participant fills in: mentor, left and
  // neutral.
  const std::string speaker = json::string_or(shown, "speaker", "mentor");
  const auto at = std::find(StoryData::SPEAKERS.begin(), StoryData::SPEAKERS.end(), speaker);
  speaker_list->select(at == StoryData::SPEAKERS.end() ? -1 : int(at - StoryData::SPEAKERS.begin()));
  side_list->select(row_of(StoryData::SIDES, json::string_or(shown, "side", "left")));
  emotion_list->select(row_of(DialogueData::EMOTIONS, json::string_or(shown, "emotion", "neutral")));
  _refresh_preview();
}

void StoryEditor::_refresh_preview() {
  _request_frame();
  // Counts the characters of the raw text, tags included, and overwrites any message in the
  // status. A message that should stay must be set after this call.
  status->set_text(
      text::fill("%d / %d", {text::format_int(static_cast<long long>(text::length(_draft->raw_caption()))),
                             text::format_int(static_cast<long long>(StoryData::MAX_LENGTH))}));
}

void StoryEditor::_request_frame() {
  if (_draft) preview_requested.emit(*_draft);
}

// Changes the text of one row and leaves the rest of the list alone. With no line selected the
// index is -1 and the notice row keeps its text.
void StoryEditor::_relabel_line() {
  if (_draft->index >= 0 && _draft->index < line_list->item_count())
    line_list->set_item_text(int(_draft->index), _draft->line_label(_draft->index));
}

void StoryEditor::_set_participant_key(const char* key, std::string_view value) {
  if (!_draft) return;
  const std::span<Json> cast = _draft->participants();
  if (_draft->participant_index < 0 || std::size_t(_draft->participant_index) >= cast.size()) return;
  // The span refers to the draft's own data, so this assignment is the edit. A new speaker changes
  // both the line's label and the speakers left to choose, hence the two reloads.
  cast[std::size_t(_draft->participant_index)][key] = std::string(value);
  _relabel_line();
  _load_participant();
}

void StoryEditor::_wrap_selection(std::string_view tag) {
  // The fields are visible only while a line is selected, so a tag is not written without one.
  if (!_draft || !line_fields->visible()) return;
  // The buffer counts code points, so the pair never lands inside a
  // character's bytes.
  ui::EditBuffer& buffer = text->buffer();
  const auto [from, to] = buffer.selection();
  const std::u32string& chars = buffer.chars();
  const std::string open = text::fill("[%s]", {tag});
  const std::string inner = utf8_of(std::u32string_view(chars).substr(from, to - from));
  const std::string wrapped = text::fill("[%s]%s[/%s]", {tag, inner, tag});
  // Put together in full before set_text, because chars refers to the buffer that call replaces.
  const std::string next = utf8_of(std::u32string_view(chars).substr(0, from)) + wrapped +
                           utf8_of(std::u32string_view(chars).substr(to));
  text->set_text(next);
  // The wrapped text stays selected; an empty pair takes the caret inside.
  const std::size_t start = from + text::length(open);
  text->buffer().select(start, start + (to - from));
  _draft->set_caption(next);
  _relabel_line();
  _refresh_preview();
  text->grab_focus();
}

void StoryEditor::_add_locale() {
  if (!_draft) return;
  const std::string message = _draft->add_locale(new_language->text());
  // On success the message is empty, which clears an earlier error. On failure the typed code
  // stays in its box to be corrected.
  status->set_text(message);
  if (!message.empty()) return;
  new_language->set_text("");
  // The language list comes first, as the new code has to be among its rows to be selected; the
  // rows then follow in that language.
  _load_languages();
  _load_rows();
  text->grab_focus();
}

void StoryEditor::_save() {
  if (!_draft) return;
  const ValidationResult checked = _draft->validated();
  if (!checked.ok) {
    status->set_text(checked.error);
    return;
  }
  // An empty answer means the story was accepted, and having no receiver counts the same. Any
  // other answer is shown as the reason, and saved is not emitted.
  const std::string answer = _receiver ? _receiver(checked.value) : std::string();
  if (!answer.empty()) {
    status->set_text(answer);
    return;
  }
  saved.emit();
}

}  // namespace cranklet
