/*
 * Builds and drives an HTML form in the hosting page for editing a story draft: event, lines,
 * participants, languages and caption text, with a rendered frame beside it. edit() creates the
 * page elements once and binds a draft; page events then change that draft, and the form is
 * reloaded from it. Reloading cascades from _load_rows to _load_line to _load_participant to
 * _refresh_preview, so a handler starts at the widest level its change affects. Saving takes the
 * typed text, validates the draft and passes the result to the receiver, where an empty answer
 * means success and leads to the back action.
 */
#include "workshop/story_web_editor.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "model/level_dialogue.hpp"
#include "model/story_markup.hpp"
#include "platform/text.hpp"
#include "workshop/page_form.hpp"

namespace cranklet {

namespace {

// The section's own rules, keyed on its id: two columns, the frame pane at
// most 390 px; at most 769 px of section width one column with the switch
// row, showing the frame only while the section has "show-preview". The
// section itself has no padding, so its content width, which the container
// query reads, is its own width.
constexpr char STORY_STYLE[] = R"css(
#cranklet-story { container-type: inline-size; display: flex; flex-direction: column; overflow: hidden;
  background: #263733; color: #f1e6d3; padding: 0; border: 0; border-radius: 8px; font: 15px sans-serif;
  color-scheme: dark; }
#cranklet-story .story-switch { display: none; gap: 8px; margin: 10px 10px 0; flex: none; }
#cranklet-story .story-switch button { flex: 1; }
#cranklet-story .story-switch button[aria-pressed="true"] { background: #efb363; color: #182622; }
#cranklet-story .story-layout { display: grid; grid-template-columns: minmax(0, 1fr) minmax(0, 390px); gap: 12px;
  flex: 1; min-height: 0; margin: 10px; }
#cranklet-story .story-form, #cranklet-story .story-frame-pane { overflow: auto; min-height: 0; min-width: 0; }
#cranklet-story .story-frame-pane { position: relative; }
#cranklet-story .story-frame { display: block; width: 100%; max-width: 100%; max-height: 100%; min-width: min(320px, 100%);
  aspect-ratio: 1 / 2; height: auto; object-fit: contain; margin: 0 auto; }
#cranklet-story h2 { font-size: 17px; margin: 0 0 8px; }
#cranklet-story .story-row { display: flex; flex-wrap: wrap; gap: 8px 10px; margin: 6px 0; align-items: flex-end; }
#cranklet-story label { display: flex; flex-direction: column; gap: 3px; font-size: 13px; }
#cranklet-story select, #cranklet-story input, #cranklet-story textarea, #cranklet-story button { font: 14px sans-serif;
  background: #182622; color: #f1e6d3; border: 1px solid #475d52; border-radius: 5px; padding: 5px 8px; }
#cranklet-story button { background: #354741; cursor: pointer; }
#cranklet-story button:disabled { opacity: 0.45; cursor: default; }
#cranklet-story textarea { display: block; width: 100%; box-sizing: border-box; min-height: 130px; resize: vertical; }
#cranklet-story .story-save { background: #efb363; color: #182622; }
#cranklet-story .story-bubble { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden;
  clip: rect(0 0 0 0); white-space: nowrap; border: 0; }
#cranklet-story-preview s, #cranklet-story-preview u { text-decoration-thickness: 2px; text-decoration-color: currentColor; }
@container (max-width: 769px) {
  #cranklet-story .story-switch { display: flex; }
  #cranklet-story .story-layout { grid-template-columns: minmax(0, 1fr); }
  #cranklet-story .story-frame-pane { display: none; }
  #cranklet-story.show-preview .story-frame-pane { display: block; }
  #cranklet-story.show-preview .story-form { display: none; }
}
)css";

// Page ids as std::string, built once from the header's string views. Further ids are derived from
// them with suffixes: "-label" and "-caption" in _select, and "-o" plus a position for the options
// of a list, so a new id must not end up equal to a derived one.
const std::string SECTION(StoryWebEditor::SECTION_ID);
const std::string TEXT(StoryWebEditor::TEXT_ID);
const std::string STATUS(StoryWebEditor::STATUS_ID);
const std::string PREVIEW(StoryWebEditor::PREVIEW_ID);
const std::string FORM = "cranklet-story-form";
const std::string FIELDS = "cranklet-story-fields";
const std::string TITLE = "cranklet-story-title";
const std::string SPEAKERS = "cranklet-story-speakers";
const std::string EVENT = "cranklet-story-event", BACKGROUND = "cranklet-story-background",
                  LINE = "cranklet-story-line", PARTICIPANT = "cranklet-story-participant",
                  SPEAKER = "cranklet-story-speaker", SIDE = "cranklet-story-side",
                  EMOTION = "cranklet-story-emotion", LANGUAGE = "cranklet-story-language";
const std::string ADD_LINE = "cranklet-story-add-line", LINE_UP = "cranklet-story-line-up",
                  LINE_DOWN = "cranklet-story-line-down", REMOVE_LINE = "cranklet-story-remove-line";
const std::string ADD_PARTICIPANT = "cranklet-story-add-participant",
                  PARTICIPANT_UP = "cranklet-story-participant-up",
                  PARTICIPANT_DOWN = "cranklet-story-participant-down",
                  REMOVE_PARTICIPANT = "cranklet-story-remove-participant";
const std::string NEW_LANGUAGE = "cranklet-story-new-language", ADD_LANGUAGE = "cranklet-story-add-language";
const std::string SHOW_FORM = "cranklet-story-show-form", SHOW_FRAME = "cranklet-story-show-frame";

// Reads a whole decimal number or gives the fallback. Empty text, overflow and trailing characters
// all fail: "12" gives 12, while "12x" stops before the x, so the end check rejects it.
long long number_of(const std::string& value, long long fallback) {
  long long n = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  return error == std::errc() && end == value.data() + value.size() ? n : fallback;
}

}  // namespace

// _listeners is initialised in the class from _bridge, so _bridge has to stay declared before it.
StoryWebEditor::StoryWebEditor(page::Bridge& bridge) : pane(bridge), _bridge(bridge) {}

// The page handlers capture this, so they are closed first, before the pane is disposed of and the
// members they use are destroyed.
StoryWebEditor::~StoryWebEditor() {
  _listeners.close();
  pane.dispose();
}

void StoryWebEditor::_listen(const std::string& id, const std::string& event,
                             std::function<void(const page::Event&)> fn, bool bare) {
  _listeners.listen(id, event, std::move(fn), bare);
}

void StoryWebEditor::_button(const std::string& id, const std::string& caption, const std::string& parent,
                             std::function<void()> pressed) {
  page_form::add_button(_bridge, _listeners, id, caption, parent, std::move(pressed));
}

// The select sits inside its label element, which ties the visible caption to it without a "for"
// attribute. The options are not made here; _options fills them in later, and may do so again.
void StoryWebEditor::_select(const std::string& id, const std::string& caption,
                             std::function<void(const std::string&)> changed, const std::string& parent) {
  const std::string label = id + "-label";
  _bridge.create_in(label, "label", parent);
  _bridge.create_in(id + "-caption", "span", label);
  _bridge.set_text(id + "-caption", caption);
  _bridge.create_in(id, "select", label);
  // The caption is also set as the accessible name, which takes precedence over the text of the
  // surrounding label.
  _bridge.set_attribute(id, "aria-label", caption);
  // Option values are ours (ids, positions, codes); the value is read in.
  _listen(id, "change", [changed](const page::Event& e) { changed(e.value); }, false);
}

// _option_counts remembers how many options a list has, which is what lets the same list be
// rebuilt with a different number of rows.
void StoryWebEditor::_options(const std::string& select, const std::vector<std::pair<std::string, std::string>>& rows,
                              const std::string& chosen) {
  page_form::set_options(_bridge, _option_counts, select, rows, chosen);
}

void StoryWebEditor::_disable(const std::string& id, bool disabled) { page_form::set_disabled(_bridge, id, disabled); }

// Creates the elements on the first successful call and returns true at once on later ones. If the
// section cannot be created nothing else is made and _built stays false, so the next edit() tries
// again. Parents must be created before their children, since create_in names the parent by id.
bool StoryWebEditor::_build() {
  if (_built) return true;
  if (!_bridge.create_in(SECTION, "section", "").ok) return false;
  _bridge.install_style(STYLE_ID, STORY_STYLE);
  _bridge.set_attribute(SECTION, "aria-label", "Сюжетные диалоги");

  _bridge.create_in("cranklet-story-switch", "div", SECTION);
  _bridge.set_attribute("cranklet-story-switch", "class", "story-switch");
  // The two switch buttons are always created; the style sheet alone decides whether they show,
  // from the width of the section.
  _button(SHOW_FORM, "Реплики", "cranklet-story-switch", [this] { show_preview(false); });
  _button(SHOW_FRAME, "Предпросмотр", "cranklet-story-switch", [this] { show_preview(true); });

  const std::string layout = "cranklet-story-layout";
  _bridge.create_in(layout, "div", SECTION);
  _bridge.set_attribute(layout, "class", "story-layout");
  _bridge.create_in(FORM, "div", layout);
  _bridge.set_attribute(FORM, "class", "story-form");
  _bridge.create_in(TITLE, "h2", FORM);

  // The event and its background.
  const std::string top = "cranklet-story-row-event";
  _bridge.create_in(top, "div", FORM);
  _bridge.set_attribute(top, "class", "story-row");
  // Another event brings other lines and possibly another background, so the reload starts at
  // _load_rows, the top of the cascade.
  _select(EVENT, "Событие", [this](const std::string& value) {
    if (!_draft) return;
    _draft->select_event(value);
    _load_rows();
  }, top);
  // The background appears in the frame and in no other field of the form, so a new frame is
  // enough here and the lists are not rebuilt.
  _select(BACKGROUND, "Фон диалога", [this](const std::string& value) {
    if (!_draft) return;
    _draft->set_background(value);
    _request_frame();
  }, top);
  std::vector<std::pair<std::string, std::string>> backgrounds;
  for (const LabeledId& b : StoryData::BACKGROUNDS) backgrounds.emplace_back(std::string(b.id), std::string(b.label));
  // "screen" is just the initial choice; _load_rows sets the list to the draft's own background.
  _options(BACKGROUND, backgrounds, "screen");

  // The lines of the event.
  const std::string lines = "cranklet-story-row-lines";
  _bridge.create_in(lines, "div", FORM);
  _bridge.set_attribute(lines, "class", "story-row");
  // Option values are line positions. The placeholder row of an empty event has the value "-1",
  // which equals the fallback for unreadable text, so both reach select_line as "no line".
  _select(LINE, "Реплика в диалоге", [this](const std::string& value) {
    if (!_draft) return;
    _draft->select_line(number_of(value, -1));
    _load_line();
  }, lines);
  const std::string line_buttons = "cranklet-story-line-buttons";
  _bridge.create_in(line_buttons, "div", FORM);
  _bridge.set_attribute(line_buttons, "class", "story-row");
  _button(ADD_LINE, "Добавить реплику", line_buttons, [this] {
    if (!_draft) return;
    _draft->append();
    _load_rows();
    // Focus moves last, after _load_rows has shown the fields again; in an event that had no lines
    // they were hidden until then, and a hidden text area cannot take focus.
    _bridge.focus(TEXT);
  });
  // Moving changes the order of the lines, and option values are positions, so the whole list is
  // rebuilt instead of one label being rewritten.
  _button(LINE_UP, "Выше", line_buttons, [this] {
    if (!_draft) return;
    _draft->move(-1);
    _load_rows();
  });
  _button(LINE_DOWN, "Ниже", line_buttons, [this] {
    if (!_draft) return;
    _draft->move(1);
    _load_rows();
  });
  _button(REMOVE_LINE, "Удалить реплику", line_buttons, [this] {
    if (!_draft) return;
    _draft->remove();
    _load_rows();
  });

  // The selected line.
  _bridge.create_in(FIELDS, "div", FORM);
  const std::string cast = "cranklet-story-row-cast";
  _bridge.create_in(cast, "div", FIELDS);
  _bridge.set_attribute(cast, "class", "story-row");
  _select(PARTICIPANT, "Участник реплики", [this](const std::string& value) {
    if (!_draft) return;
    const long long row = number_of(value, -1);
    // participant_index is assigned directly, so the range is checked here. The fallback -1 fails
    // the same test and leaves the current participant selected.
    if (row < 0 || row >= static_cast<long long>(_draft->participants().size())) return;
    _draft->participant_index = row;
    _load_participant();
  }, cast);
  const std::string cast_buttons = "cranklet-story-cast-buttons";
  _bridge.create_in(cast_buttons, "div", FIELDS);
  _bridge.set_attribute(cast_buttons, "class", "story-row");
  // Makes a handler for draft actions without arguments. The returned lambda copies the member
  // pointer, so it stays valid after _build returns. The two move buttons pass a direction and
  // therefore have handlers of their own.
  auto cast_action = [this](void (StoryDraft::*act)()) {
    return [this, act] {
      if (!_draft) return;
      ((*_draft).*act)();
      _relabel_line();
      _load_participant();
    };
  };
  _button(ADD_PARTICIPANT, "Добавить участника", cast_buttons, cast_action(&StoryDraft::append_participant));
  _button(PARTICIPANT_UP, "Ранее", cast_buttons, [this] {
    if (!_draft) return;
    _draft->move_participant(-1);
    _relabel_line();
    _load_participant();
  });
  _button(PARTICIPANT_DOWN, "Позже", cast_buttons, [this] {
    if (!_draft) return;
    _draft->move_participant(1);
    _relabel_line();
    _load_participant();
  });
  _button(REMOVE_PARTICIPANT, "Удалить участника", cast_buttons, cast_action(&StoryDraft::remove_participant));

  const std::string looks = "cranklet-story-row-looks";
  _bridge.create_in(looks, "div", FIELDS);
  _bridge.set_attribute(looks, "class", "story-row");
  _select(SPEAKER, "Говорящий", [this](const std::string& v) { _set_participant_key("speaker", v); }, looks);
  _select(SIDE, "Сторона", [this](const std::string& v) { _set_participant_key("side", v); }, looks);
  // Sides and emotions have fixed labels, so their lists are filled once here. Speaker names
  // depend on the draft's language and are filled in by _load_rows.
  std::vector<std::pair<std::string, std::string>> sides, poses;
  for (const LabeledId& s : StoryData::SIDES) sides.emplace_back(std::string(s.id), std::string(s.label));
  _options(SIDE, sides, "left");
  _select(EMOTION, "Эмоция", [this](const std::string& v) { _set_participant_key("emotion", v); }, looks);
  for (const LabeledId& p : DialogueData::EMOTIONS) poses.emplace_back(std::string(p.id), std::string(p.label));
  _options(EMOTION, poses, "neutral");
  _select(LANGUAGE, "Язык реплики", [this](const std::string& value) {
    if (!_draft) return;
    // The locale is assigned straight to the draft, so only a code the draft already lists is
    // accepted; new codes go through _add_locale.
    if (std::find(_draft->languages.begin(), _draft->languages.end(), value) == _draft->languages.end()) return;
    _draft->locale = value;
    // Speaker names and line labels depend on the locale as well as the caption, so all rows are
    // reloaded, not just the text box.
    _load_rows();
  }, looks);

  const std::string adding = "cranklet-story-row-language";
  _bridge.create_in(adding, "div", FIELDS);
  _bridge.set_attribute(adding, "class", "story-row");
  _bridge.create_in(NEW_LANGUAGE, "input", adding);
  _bridge.set_attribute(NEW_LANGUAGE, "type", "text");
  _bridge.set_attribute(NEW_LANGUAGE, "aria-label", "Код нового языка");
  _bridge.set_attribute(NEW_LANGUAGE, "placeholder", "Код языка, например fr");
  _bridge.set_attribute(NEW_LANGUAGE, "maxlength", std::to_string(WebText::LANGUAGE_CODE_LIMIT));
  _bridge.set_attribute(NEW_LANGUAGE, "spellcheck", "false");
  _button(ADD_LANGUAGE, "Добавить язык", adding, [this] { _add_locale(); });

  const std::string markup = "cranklet-story-markup";
  _bridge.create_in(markup, "div", FIELDS);
  _bridge.set_attribute(markup, "class", "story-row");
  _bridge.set_attribute(markup, "role", "group");
  _bridge.set_attribute(markup, "aria-label", "Форматирование текста");
  for (const LabeledId& tag : StoryMarkup::LABELS) {
    const std::string id = markup + "-" + std::string(tag.id);
    // The tag's letter is copied out for the lambda, which runs long after this loop has ended.
    // The same letter ends up in the brackets that _wrap_selection inserts.
    const char letter = tag.id[0];
    _button(id, std::string(tag.label), markup, [this, letter] { _wrap_selection(letter); });
    _bridge.set_attribute(id, "title", "Оформить выделенный текст");
  }

  _bridge.create_in(TEXT, "textarea", FIELDS);
  _bridge.set_attribute(TEXT, "aria-label", "Текст реплики");
  _bridge.set_attribute(TEXT, "placeholder", "Введите реплику");
  // The page's own limit stops most overlong typing early, but it is not relied on: _read_text
  // applies STORY_TYPING_LIMIT again when the value is read.
  _bridge.set_attribute(TEXT, "maxlength", std::to_string(WebText::maxlength_for(WebText::STORY_TYPING_LIMIT)));
  // The handler ignores the event's contents and fetches the text through _read_text, so typing,
  // formatting buttons and saving all share one limited way of reading the box.
  _listen(TEXT, "input", [this](const page::Event&) { _typed(); });

  _bridge.create_in(STATUS, "p", FORM);
  // Assistive technology announces changes to an element with the status role, so messages are
  // heard without the focus leaving the text box.
  _bridge.set_attribute(STATUS, "role", "status");
  _button("cranklet-story-save", "Сохранить сюжет", FORM, [this] { _save(); });
  _bridge.set_attribute("cranklet-story-save", "class", "story-save");

  const std::string frame_pane = "cranklet-story-frame-pane";
  _bridge.create_in(frame_pane, "div", layout);
  _bridge.set_attribute(frame_pane, "class", "story-frame-pane");
  _bridge.set_attribute(frame_pane, "role", "region");
  _bridge.set_attribute(frame_pane, "aria-label", "Предпросмотр реплики");
  const std::string frame(FRAME_ID);
  _bridge.create_in(frame, "img", frame_pane);
  _bridge.set_attribute(frame, "class", "story-frame");
  _bridge.set_attribute(frame, "alt", "Игровой кадр выбранной реплики");
  // The image can only offer a fixed alternative text. This block carries the speakers and the
  // caption as real text, clipped out of sight by the style but still read by assistive
  // technology; display: none would hide it from both.
  const std::string bubble = "cranklet-story-bubble";
  _bridge.create_in(bubble, "div", frame_pane);
  _bridge.set_attribute(bubble, "class", "story-bubble");
  _bridge.create_in(SPEAKERS, "strong", bubble);
  _bridge.create_in(PREVIEW, "div", bubble);

  // This callback is given to the pane, not to _listeners, so it carries a weak token of its own.
  // The token is checked before the first use of this, and an expired one makes the call do
  // nothing.
  std::weak_ptr<bool> alive = _listeners.alive();
  pane.attach(SECTION, [this, alive] {
    if (alive.expired()) return;
    // The action is copied before the call because it may lead to a new edit(), which replaces
    // _back, or to the end of this editor; either would destroy the function while it is running.
    auto back = _back;
    if (back) back();
  });
  _built = true;
  // Gives the switch buttons their pressed states and starts the one-column layout on the form.
  show_preview(false);
  return true;
}

// Sets the section's whole class attribute, so no other class can be kept on that element. In the
// wide layout the class has no visible effect, because the rules that use it are inside the
// container query.
void StoryWebEditor::show_preview(bool preview) {
  _preview_shown = preview;
  _bridge.set_attribute(SECTION, "class", preview ? "show-preview" : "");
  _bridge.set_attribute(SHOW_FORM, "aria-pressed", preview ? "false" : "true");
  _bridge.set_attribute(SHOW_FRAME, "aria-pressed", preview ? "true" : "false");
}

// May be called again for another draft: the elements are reused and the callbacks replaced. With
// a null draft it stops after the title and leaves the lists as they were; the handlers then
// return early.
void StoryWebEditor::edit(const std::string& title, std::shared_ptr<StoryDraft> draft, Receiver save,
                          std::function<void()> back, FrameRequest render_frame) {
  _back = std::move(back);
  _render_frame = std::move(render_frame);
  if (!_build()) return;
  _draft = std::move(draft);
  _receiver = std::move(save);
  _bridge.set_text(TITLE, title);
  if (!_draft) return;
  std::vector<std::pair<std::string, std::string>> events;
  for (const StoryEvent& e : _draft->events) events.emplace_back(e.key, e.caption);
  _options(EVENT, events, _draft->event);
  // A half-typed language code from the previous draft must not carry over to this one.
  _bridge.set_value(NEW_LANGUAGE, "");
  _load_languages();
  _load_rows();
}

// Text that does not begin with the PNG data URL prefix is ignored, so the previous frame stays in
// place. Nothing is set before the section is built, as the image does not exist yet.
void StoryWebEditor::display_frame(const std::string& encoded) {
  if (!_built || !encoded.starts_with(page::PNG_DATA_URL)) return;
  _bridge.set_attribute(std::string(FRAME_ID), "src", encoded);
}

void StoryWebEditor::show_notice(const std::string& text) {
  if (_built) _bridge.set_text(STATUS, text);
}

void StoryWebEditor::_load_languages() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& code : _draft->languages) rows.emplace_back(code, code);
  _options(LANGUAGE, rows, _draft->locale);
}

// Rebuilds what depends on the event or the language, then goes on to the selected line. Use it
// after lines are added, removed or reordered; _relabel_line is enough when only one label has
// changed.
void StoryWebEditor::_load_rows() {
  if (!_draft) return;
  _bridge.set_value(BACKGROUND, _draft->background());
  std::vector<std::pair<std::string, std::string>> speakers;
  for (std::string_view s : StoryData::SPEAKERS)
    speakers.emplace_back(std::string(s), StoryData::speaker_name(s, _draft->locale));
  // "mentor" only fills the choice for the moment. For a selected line, _load_participant sets the
  // real speaker and also disables the options taken by others, which has to follow every rebuild
  // of this list.
  _options(SPEAKER, speakers, "mentor");
  const std::size_t count = _draft->lines().size();
  // An event with lines always gets one selected, so the form is not left empty beside a filled
  // list.
  if (_draft->index < 0 && count > 0) _draft->select_line(0);
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::size_t i = 0; i < count; ++i)
    lines.emplace_back(std::to_string(i), _draft->line_label(static_cast<long long>(i)));
  // An empty event shows one placeholder row, and _load_line then disables the list.
  if (count == 0) lines.emplace_back("-1", std::string(NO_LINES));
  _options(LINE, lines, count == 0 ? "-1" : std::to_string(_draft->index));
  _load_line();
}

// Sets the line buttons from the position and the count. With three lines and index 2, 2 + 1 >= 3
// disables the down button; index 0 disables the up button. The cast to size_t is made only after
// the index is known not to be negative.
void StoryWebEditor::_load_line() {
  const std::size_t count = _draft->lines().size();
  const bool has_line = _draft->index >= 0 && std::size_t(_draft->index) < count;
  _disable(LINE, !has_line);
  _disable(REMOVE_LINE, !has_line);
  _bridge.set_shown(FIELDS, has_line);
  _disable(LINE_UP, !has_line || _draft->index == 0);
  _disable(LINE_DOWN, !has_line || std::size_t(_draft->index) + 1 >= count);
  _disable(ADD_LINE, count >= StoryData::MAX_LINES);
  // Without a line there is no participant to load, so the cascade ends here. The text, status and
  // hidden bubble are reset by hand, and a frame is still requested so that the picture does not
  // keep showing the former line.
  if (!has_line) {
    _bridge.set_value(TEXT, "");
    _bridge.set_text(STATUS, std::string(ADD_A_LINE));
    _clear_bubble();
    _request_frame();
    return;
  }
  _bridge.set_value(TEXT, _draft->raw_caption());
  _load_participant();
}

void StoryWebEditor::_load_participant() {
  // as_const picks the read-only overload of participants(), since loading the form must not alter
  // the draft.
  const std::span<const Json> cast = std::as_const(*_draft).participants();
  const long long count = static_cast<long long>(cast.size());
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::size_t i = 0; i < cast.size(); ++i)
    rows.emplace_back(std::to_string(i),
                      text::fill("%d · %s", {text::format_int(static_cast<long long>(i) + 1),
                                             StoryData::speaker_name(json::string_or(cast[i], "speaker", ""),
                                                                     _draft->locale)}));
  _options(PARTICIPANT, rows, std::to_string(_draft->participant_index));
  // The limits show in the buttons: a line keeps at least one participant and gets no more than
  // three. With two participants and index 1, "up" is enabled and "down" is not, as 1 + 1 >= 2.
  _disable(PARTICIPANT, count <= 1);
  _disable(ADD_PARTICIPANT, count >= 3);
  _disable(PARTICIPANT_UP, _draft->participant_index <= 0);
  _disable(PARTICIPANT_DOWN, _draft->participant_index + 1 >= count);
  _disable(REMOVE_PARTICIPANT, count <= 1);
  // Option positions follow StoryData::SPEAKERS, the order in which _load_rows filled the list, so
  // both loops have to run over the same array. The current participant's own speaker stays
  // selectable; only those of the others are disabled.
  for (std::size_t i = 0; i < StoryData::SPEAKERS.size(); ++i)
    _disable(SPEAKER + "-o" + std::to_string(i), _draft->has_other_participant(StoryData::SPEAKERS[i]));
  const Json& shown = _draft->participant();
  _bridge.set_value(SPEAKER, json::string_or(shown, "speaker", "mentor"));
  _bridge.set_value(SIDE, json::string_or(shown, "side", "left"));
  _bridge.set_value(EMOTION, json::string_or(shown, "emotion", "neutral"));
  _refresh_preview();
}

// Updates everything that shows the caption except the text box itself, so it can run on each
// keystroke without moving the caret.
void StoryWebEditor::_refresh_preview() {
  _request_frame();
  _bridge.set_text(STATUS, WebText::story_status(*_draft));
  _show_bubble();
}

void StoryWebEditor::_request_frame() {
  if (_draft && _render_frame) _render_frame(*_draft);
}

// Rewrites the text of one option in place, leaving the list and its selection alone. For index 2
// the option is "cranklet-story-line-o2", which relies on options being numbered by position from
// 0.
void StoryWebEditor::_relabel_line() {
  if (_draft->index < 0) return;
  _bridge.set_text(LINE + "-o" + std::to_string(_draft->index), _draft->line_label(_draft->index));
}

// Writes one property of the selected participant, if the value is allowed. Any key other than
// "speaker" and "side" is checked as an emotion, so a new key needs a branch of its own.
void StoryWebEditor::_set_participant_key(const char* key, const std::string& value) {
  if (!_draft) return;
  const std::span<Json> cast = _draft->participants();
  if (_draft->participant_index < 0 || std::size_t(_draft->participant_index) >= cast.size()) return;
  // Only values the lists offer.
  bool offered = false;
  if (std::string_view(key) == "speaker") {
    // A speaker may appear only once in a line, so a name held by another participant is refused
    // even though it is in the list.
    offered = std::find(StoryData::SPEAKERS.begin(), StoryData::SPEAKERS.end(), value) != StoryData::SPEAKERS.end() &&
              !_draft->has_other_participant(value);
  } else if (std::string_view(key) == "side") {
    offered = std::any_of(StoryData::SIDES.begin(), StoryData::SIDES.end(), [&](const auto& s) { return s.id == value; });
  } else {
    offered = DialogueData::is_emotion(value);
  }
  if (offered) cast[std::size_t(_draft->participant_index)][key] = value;
  _relabel_line();
  // Runs for refused values too: the draft is unchanged then, and reloading puts the list back to
  // what the draft holds.
  _load_participant();
}

std::optional<std::string> StoryWebEditor::_read_text() {
  return page_form::read_typed(_bridge, TEXT, WebText::STORY_TYPING_LIMIT);
}

// Copies the text box into the draft. If the text cannot be read the draft keeps its last caption
// and nothing is refreshed.
void StoryWebEditor::_typed() {
  if (!_draft || _draft->index < 0) return;
  const auto value = _read_text();
  if (!value) return;
  _draft->set_caption(*value);
  _relabel_line();
  _refresh_preview();
}

// Puts tags around the selected text. With "hello", positions 1 to 3 selected and the letter b,
// the closing tag gives "hel[/b]lo", then the opening one "h[b]el[/b]lo". With nothing selected
// the caret ends up between the two tags.
void StoryWebEditor::_wrap_selection(char tag) {
  if (!_draft || _draft->index < 0) return;
  // A text area keeps its selection while a button takes the focus.
  const auto selected = _bridge.selection(TEXT);
  if (!selected) return;
  const std::string open = text::fill("[%s]", {std::string(1, tag)});
  const std::string close = text::fill("[/%s]", {std::string(1, tag)});
  const std::size_t start = std::min(selected->start, selected->end), end = std::max(selected->start, selected->end);
  // The closing tag first, so the opening one does not move where it goes;
  // the page counts the positions in its own units throughout.
  _bridge.replace_range(TEXT, end, end, close);
  _bridge.replace_range(TEXT, start, start, open);
  _bridge.focus(TEXT);
  // Both ends move by the length of the opening tag, here from 1 and 3 to 4 and 6, so "el" stays
  // selected and another tag can be added. The tags are ASCII, so their byte length equals the
  // page's count.
  _bridge.set_selection(TEXT, start + open.size(), end + open.size());
  // Called directly so that the draft, the line's label and the preview take up the inserted tags.
  _typed();
}

void StoryWebEditor::_add_locale() {
  if (!_draft) return;
  std::string code;
  const auto length = _bridge.value_length(NEW_LANGUAGE);
  // The length is checked before anything is copied. Four times the limit leaves room for the
  // longest UTF-8 form of each character. If the value is too long or unreadable, code stays empty
  // and add_locale decides on that.
  if (length && *length <= 4 * WebText::LANGUAGE_CODE_LIMIT) _bridge.read_value(NEW_LANGUAGE, 4 * WebText::LANGUAGE_CODE_LIMIT, code);
  const std::string message = _draft->add_locale(code);
  _bridge.set_text(STATUS, message);
  // A message means the code was not added; it stays in the input so it can be corrected.
  if (!message.empty()) return;
  _bridge.set_value(NEW_LANGUAGE, "");
  _load_languages();
  _load_rows();
  _bridge.focus(TEXT);
}

// Returns "" on success and otherwise a message to show. With no draft, or with no receiver set,
// the answer is also "", which _save takes as done.
std::string StoryWebEditor::save_current() {
  if (!_draft) return "";
  if (_draft->index >= 0) {
    // Picks up the box as it stands now, whatever input events came before. If it cannot be read,
    // the caption already in the draft is used.
    if (const auto value = _read_text()) _draft->set_caption(*value);
  }
  const ValidationResult checked = _draft->validated();
  if (!checked.ok) return checked.error;
  return _receiver ? _receiver(checked.value) : std::string();
}

void StoryWebEditor::_save() {
  const std::string answer = save_current();
  if (answer.empty()) {
    // Copied for the same reason as in the pane's callback, and no member is touched after the
    // call.
    auto back = _back;
    if (back) back();
    return;
  }
  _bridge.set_text(STATUS, answer);
}

// Removing an element from the page takes its children with it, so _bubble_ids needs to hold only
// the top-level pieces.
void StoryWebEditor::_clear_bubble() {
  for (const std::string& id : _bubble_ids) _bridge.remove(id);
  _bubble_ids.clear();
  _bridge.set_text(SPEAKERS, "");
}

void StoryWebEditor::_show_bubble() {
  _clear_bubble();
  if (!_draft || _draft->index < 0) return;
  _bridge.set_text(SPEAKERS, StoryData::speaker_names(std::as_const(*_draft).participants(), _draft->locale));
  // Elements made here, text set as text: nothing of the caption is markup
  // to the page.
  std::function<void(const std::vector<WebText::Node>&, const std::string&, bool)> add;
  add = [&](const std::vector<WebText::Node>& nodes, const std::string& parent, bool top) {
    for (const WebText::Node& node : nodes) {
      // The counter is not reset when the bubble is cleared, so a new piece never gets the id of
      // an earlier one.
      const std::string id = PREVIEW + "-" + std::to_string(_next_piece++);
      // A zero tag marks plain text; any other tag is itself the element's name. A b node holding
      // the text "hi" becomes a b element with a span inside, and only the id of the b element is
      // recorded.
      if (node.tag == 0) {
        _bridge.create_in(id, "span", parent);
        _bridge.set_text(id, node.text);
      } else {
        _bridge.create_in(id, std::string(1, node.tag), parent);
        add(node.children, id, false);
      }
      if (top) _bubble_ids.push_back(id);
    }
  };
  add(WebText::bubble(_draft->preview_caption()), PREVIEW, true);
}

}  // namespace cranklet
