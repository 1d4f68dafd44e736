/*
 * Edits a working copy of the dialogue through HTML controls and shows the chosen line on a card.
 * edit() replaces the copy with its step and language lists, builds the section if needed and ends
 * in _show(), which settles the shown step and language and loads their line; both lists call the
 * same _show() when they change. Typing and pose choices go into the copy at once and redraw the
 * card. The receiver sees nothing until save_current() has normalized the copy, and an empty
 * answer from it closes the page through the back action. The status line is shared by the
 * character count and the messages, so the later one replaces the earlier.
 */
#include "workshop/web_dialogue.hpp"

#include <algorithm>

#include "model/character_names.hpp"
#include "model/level_dialogue.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"
#include "workshop/page_form.hpp"

namespace cranklet {

namespace {

constexpr std::string_view EMPTY_STEP = "Пустой шаг";
constexpr std::string_view BAD_CODE = "Введите код языка, например fr или pt-br.";
constexpr std::string_view INFO = "Основной язык — %s · ключ шага — %s";

const std::string SECTION(WebDialogue::SECTION_ID);
const std::string TITLE(WebDialogue::TITLE_ID);
const std::string PREVIEW(WebDialogue::PREVIEW_ID);
const std::string TEXT(WebDialogue::TEXT_ID);
const std::string STATUS(WebDialogue::STATUS_ID);
const std::string STEP = "cranklet-dialogue-step", LANGUAGE = "cranklet-dialogue-language",
                  POSE = "cranklet-dialogue-pose", INFO_LINE = "cranklet-dialogue-info",
                  NEW_LANGUAGE = "cranklet-dialogue-new-language", PICTURE = "cranklet-dialogue-picture",
                  SPEAKER = "cranklet-dialogue-speaker";

// A dialogue may hold a step that the table does not list; its own key then serves as the label.
std::string step_label(std::string_view key) {
  for (const LabeledId& row : DialogueData::STEPS)
    if (row.id == key) return std::string(row.label);
  return std::string(key);
}

bool cat_speaks(std::string_view step) { return step == "hint_musya"; }
// The pose of these two steps cannot be chosen: _load_line() disables the list for them and
// _choose_pose() refuses a change.
bool pose_fixed(std::string_view step) { return step == "hint_vasya" || step == "hint_musya"; }

}  // namespace

WebDialogue::WebDialogue(page::Bridge& bridge) : pane(bridge), _bridge(bridge) {}

WebDialogue::~WebDialogue() {
  // The listeners' functions capture this, so they are closed before the pane and the members go.
  _listeners.close();
  pane.dispose();
}

void WebDialogue::_listen(const std::string& id, const std::string& event,
                          std::function<void(const page::Event&)> fn, bool bare) {
  _listeners.listen(id, event, std::move(fn), bare);
}

void WebDialogue::_options(const std::string& select, const std::vector<std::pair<std::string, std::string>>& rows,
                           const std::string& chosen) {
  // _option_counts is kept between calls because the language list is filled again on each
  // _show(), and its length can change.
  page_form::set_options(_bridge, _option_counts, select, rows, chosen);
}

bool WebDialogue::_build() {
  if (_built) return true;
  // On failure _built stays false and nothing else is made, so the next edit() tries again.
  if (!_bridge.create_in(SECTION, "section", "").ok) return false;
  _bridge.set_attribute(SECTION, "aria-labelledby", TITLE);
  // Only the first entry names std::pair; the remaining braces take its type.
  for (auto [property, value] :
       {std::pair{"overflow", "auto"}, {"color-scheme", "dark"}, {"background", "#263733"}, {"color", "#f1e6d3"},
        {"padding", "12px"}, {"border-radius", "8px"}, {"font", "15px sans-serif"}})
    _bridge.set_style(SECTION, property, value);
  _bridge.create_in(TITLE, "h2", SECTION);
  _bridge.set_text(TITLE, "Реплики наставницы");
  _bridge.set_style(TITLE, "font-size", "17px");
  _bridge.set_style(TITLE, "margin", "0 0 8px");

  const auto row = [this](const std::string& id) {
    _bridge.create_in(id, "div", SECTION);
    for (auto [property, value] : {std::pair{"display", "flex"}, {"flex-wrap", "wrap"}, {"gap", "8px"},
                                   {"margin", "6px 0"}, {"align-items", "center"}})
      _bridge.set_style(id, property, value);
  };
  const auto button = [this](const std::string& id, const std::string& caption, const std::string& parent,
                             std::function<void()> pressed) {
    page_form::add_button(_bridge, _listeners, id, caption, parent, std::move(pressed));
  };

  // 1. Step, language, the default language.
  row("cranklet-dialogue-lists");
  _bridge.create_in(STEP, "select", "cranklet-dialogue-lists");
  _bridge.set_attribute(STEP, "aria-label", "Шаг");
  // Each list changes its own half of the selection and keeps the other: this one passes the
  // current language, the language list passes the current step.
  _listen(STEP, "change", [this](const page::Event& e) { _show(e.value, language); }, false);
  _bridge.create_in(LANGUAGE, "select", "cranklet-dialogue-lists");
  _bridge.set_attribute(LANGUAGE, "aria-label", "Язык реплики");
  _listen(LANGUAGE, "change", [this](const page::Event& e) { _show(step, e.value); }, false);
  button("cranklet-dialogue-make-default", "Сделать основным", "cranklet-dialogue-lists", [this] { _make_default(); });

  // 2. The default language and the step's key.
  _bridge.create_in(INFO_LINE, "p", SECTION);
  _bridge.set_style(INFO_LINE, "margin", "4px 0");

  // 3. A new language.
  row("cranklet-dialogue-adding");
  _bridge.create_in(NEW_LANGUAGE, "input", "cranklet-dialogue-adding");
  _bridge.set_attribute(NEW_LANGUAGE, "type", "text");
  _bridge.set_attribute(NEW_LANGUAGE, "placeholder", "Код языка, например fr");
  _bridge.set_attribute(NEW_LANGUAGE, "aria-label", "Код нового языка");
  _bridge.set_attribute(NEW_LANGUAGE, "maxlength", std::to_string(WebText::LANGUAGE_CODE_LIMIT));
  _bridge.set_attribute(NEW_LANGUAGE, "spellcheck", "false");
  button("cranklet-dialogue-add-language", "Добавить", "cranklet-dialogue-adding", [this] { _add_language(); });

  // 4. The line.
  _bridge.create_in(TEXT, "textarea", SECTION);
  _bridge.set_attribute(TEXT, "aria-label", "Реплика");
  // The limit comes from the same constant that _read_text() reads with. Change the two together,
  // or the box may accept text that the reader is not prepared for.
  _bridge.set_attribute(TEXT, "maxlength", std::to_string(WebText::maxlength_for(WebText::DIALOGUE_TYPING_LIMIT)));
  for (auto [property, value] : {std::pair{"display", "block"}, {"width", "100%"}, {"box-sizing", "border-box"},
                                 {"min-height", "110px"}, {"resize", "vertical"}})
    _bridge.set_style(TEXT, property, value);
  // The handler ignores the event and reads the box itself, so typed text takes the same limited
  // path as the text read on saving.
  _listen(TEXT, "input", [this](const page::Event&) { _typed(); }, true);

  // 5. The pose.
  row("cranklet-dialogue-pose-row");
  _bridge.create_in("cranklet-dialogue-pose-label", "label", "cranklet-dialogue-pose-row");
  _bridge.create_in("cranklet-dialogue-pose-caption", "span", "cranklet-dialogue-pose-label");
  _bridge.set_text("cranklet-dialogue-pose-caption", "Поза Васи");
  _bridge.set_style("cranklet-dialogue-pose-caption", "margin-right", "8px");
  _bridge.create_in(POSE, "select", "cranklet-dialogue-pose-label");
  _bridge.set_attribute(POSE, "title", "Для всех языков");
  _bridge.set_attribute(POSE, "aria-label", "Поза Васи");
  // The empty id is the automatic choice. _choose_pose() lets it through without looking it up
  // among the emotions.
  std::vector<std::pair<std::string, std::string>> poses{{"", "Авто"}};
  for (const LabeledId& pose : DialogueData::EMOTIONS) poses.emplace_back(std::string(pose.id), std::string(pose.label));
  // Filled once, as the poses are the same for all steps; _load_line() later only changes the
  // selected value.
  _options(POSE, poses, "");
  _listen(POSE, "change", [this](const page::Event& e) { _choose_pose(e.value); }, false);

  // 6. The card: the picture beside the speaker's name and the line.
  row("cranklet-dialogue-card");
  _bridge.set_style("cranklet-dialogue-card", "align-items", "flex-start");
  _bridge.set_style("cranklet-dialogue-card", "background", "#1d2b27");
  _bridge.set_style("cranklet-dialogue-card", "padding", "10px");
  _bridge.set_style("cranklet-dialogue-card", "border-radius", "8px");
  _bridge.create_in(PICTURE, "img", "cranklet-dialogue-card");
  // An empty alt marks the picture as decoration for screen readers; the speaker's name stands
  // beside it as text.
  _bridge.set_attribute(PICTURE, "alt", "");
  _bridge.create_in("cranklet-dialogue-words", "div", "cranklet-dialogue-card");
  _bridge.set_style("cranklet-dialogue-words", "flex", "1");
  _bridge.create_in(SPEAKER, "strong", "cranklet-dialogue-words");
  _bridge.set_style(SPEAKER, "display", "block");
  _bridge.create_in(PREVIEW, "div", "cranklet-dialogue-words");
  // Keeps the line breaks typed in the text box, which HTML would otherwise fold into spaces.
  _bridge.set_style(PREVIEW, "white-space", "pre-wrap");

  // 7. The status, 8. the save.
  _bridge.create_in(STATUS, "p", SECTION);
  _bridge.set_attribute(STATUS, "aria-live", "polite");
  button("cranklet-dialogue-save", "Сохранить реплики", SECTION, [this] { _save(); });
  _bridge.set_style("cranklet-dialogue-save", "background", "#efb363");
  _bridge.set_style("cranklet-dialogue-save", "color", "#182622");

  // The pane's action may be called when this object is gone, so it tests the weak pointer before
  // touching a member.
  std::weak_ptr<bool> alive = _listeners.alive();
  pane.attach(SECTION, [this, alive] {
    if (alive.expired()) return;
    // Runs a copy, because the action may replace _back or destroy this page while it is still
    // running.
    auto back = _back;
    if (back) back();
  });
  _built = true;
  return true;
}

void WebDialogue::edit(const Json& value, Receiver callback, std::function<void()> back) {
  _back = std::move(back);
  _receiver = std::move(callback);
  // From here on the edits touch this copy, so leaving without saving does not change the caller's
  // value.
  dialogue = value.is_object() ? value : DialogueData::empty();
  steps = DialogueData::step_keys(dialogue);
  languages = DialogueData::languages(dialogue);
  if (!_build()) return;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& key : steps) rows.emplace_back(key, step_label(key));
  // No step is chosen yet; _show() below sets the list's value once it has settled the step.
  _options(STEP, rows, "");
  _bridge.set_value(NEW_LANGUAGE, "");
  _bridge.set_text(STATUS, "");
  const bool has_intro = std::find(steps.begin(), steps.end(), "intro") != steps.end();
  // Opens on "intro" if the dialogue has it, otherwise on the first step. Both calls to front()
  // need a list with at least one entry, as do the fallbacks in _show().
  _show(has_intro ? std::string("intro") : steps.front(), languages.front());
}

void WebDialogue::_show(const std::string& step_key, const std::string& code) {
  // Only what the lists hold: a value from the page is checked.
  step = std::find(steps.begin(), steps.end(), step_key) != steps.end() ? step_key : steps.front();
  // With languages "ru" and "en", a code of "xx" falls back to "ru", the first entry.
  language = std::find(languages.begin(), languages.end(), code) != languages.end() ? code : languages.front();
  // Writes the settled step back, so that the list agrees with it even when the requested key was
  // refused.
  _bridge.set_value(STEP, step);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& c : languages) rows.emplace_back(c, c);
  // Filled anew each time, since _add_language() may have made the list longer.
  _options(LANGUAGE, rows, language);
  _load_line();
}

// Loads what is stored under exactly this step and language. A missing or malformed level on the
// way leaves the line empty instead of failing.
void WebDialogue::_load_line() {
  std::string line;
  if (const Json* all = json::find(dialogue, "steps"); all && all->is_object())
    if (const Json* lines = json::find(*all, step); lines && lines->is_object())
      line = json::string_or(*lines, language, "");
  _bridge.set_value(TEXT, line);
  const Json* emotions = json::find(dialogue, "emotions");
  // A step without a stored pose gives "", which selects the automatic entry.
  _bridge.set_value(POSE, emotions ? json::string_or(*emotions, step, "") : "");
  page_form::set_disabled(_bridge, POSE, pose_fixed(step));
  _refresh_info();
  _refresh_preview();
  _refresh_count(line);
}

// An empty optional means that the text could not be taken; both callers then leave the stored
// line as it was.
std::optional<std::string> WebDialogue::_read_text() {
  return page_form::read_typed(_bridge, TEXT, WebText::DIALOGUE_TYPING_LIMIT);
}

void WebDialogue::_typed() {
  if (const auto value = _read_text()) _store_text(*value);
}

void WebDialogue::_store_text(const std::string& value) {
  // Indexing by step needs an object here, so a missing or wrong "steps" is replaced first.
  // Starting from an empty dialogue, storing "Salut" for step "intro" and language "fr" gives
  // {"steps":{"intro":{"fr":"Salut"}}}.
  if (!dialogue.contains("steps") || !dialogue["steps"].is_object()) dialogue["steps"] = Json::object();
  Json& lines = dialogue["steps"][step];
  if (!lines.is_object()) lines = Json::object();
  lines[language] = value;
  _refresh_preview();
  _refresh_count(value);
}

// The pose is stored by step alone, so one choice holds for all languages of that step. The value
// comes from the page and is checked against the known emotions.
void WebDialogue::_choose_pose(const std::string& pose) {
  if (pose_fixed(step)) return;
  if (!pose.empty() && !DialogueData::is_emotion(pose)) return;
  DialogueData::set_emotion(dialogue, step, pose);
  _refresh_preview();
}

void WebDialogue::_add_language() {
  std::string code;
  const auto length = _bridge.value_length(NEW_LANGUAGE);
  // A UTF-8 character takes at most four bytes, hence the factor. A longer or unmeasured value is
  // not read, and the empty code goes on to the validity check.
  if (length && *length <= 4 * WebText::LANGUAGE_CODE_LIMIT)
    _bridge.read_value(NEW_LANGUAGE, 4 * WebText::LANGUAGE_CODE_LIMIT, code);
  code = text::trim(code);
  if (!DialogueData::language_code_valid(code)) {
    _bridge.set_text(STATUS, std::string(BAD_CODE));
    return;
  }
  // A code already listed is simply shown. A new one is added to the list alone; the dialogue gets
  // it when a line is stored under it or it is made the default.
  if (std::find(languages.begin(), languages.end(), code) == languages.end()) languages.push_back(code);
  _bridge.set_value(NEW_LANGUAGE, "");
  // Loading the line also writes the count to the status, which clears an earlier complaint about
  // the code.
  _show(step, code);
}

void WebDialogue::_make_default() {
  dialogue["default_language"] = language;
  _refresh_info();
  // The card is redrawn too, because its line is looked up in the whole dialogue, default language
  // included.
  _refresh_preview();
}

std::string WebDialogue::save_current() {
  // Reads the box once more, so the shown line is saved even if no input event has stored it.
  if (const auto value = _read_text()) _store_text(*value);
  Json cleaned = DialogueData::normalize(dialogue);
  // An empty result of normalize() means refusal. The working copy is not overwritten by the
  // cleaned one, so the author can go on correcting it.
  if (cleaned.empty()) return std::string(BAD_DIALOGUE);
  return _receiver ? _receiver(cleaned) : std::string();
}

void WebDialogue::_save() {
  const std::string answer = save_current();
  // An empty answer means success and leaves the page; another answer keeps the page open and is
  // shown. Without a receiver the answer is empty as well.
  if (answer.empty()) {
    auto back = _back;
    if (back) back();
    return;
  }
  _bridge.set_text(STATUS, answer);
}

void WebDialogue::_refresh_info() {
  const std::string fallback = json::string_or(dialogue, "default_language", DialogueData::DEFAULT_LANGUAGE);
  _bridge.set_text(INFO_LINE, text::fill(INFO, {fallback, step}));
}

void WebDialogue::_refresh_preview() {
  // The speaker decides both the name and the picture: the cat has one fixed picture, while the
  // mentor's follows the step's emotion.
  const bool cat = cat_speaks(step);
  _bridge.set_text(SPEAKER, cat ? CharacterNames::murka(language) : CharacterNames::mentor(language));
  _bridge.set_text(PREVIEW, DialogueData::line(dialogue, step, language, EMPTY_STEP));
  const std::string picture = cat ? std::string(StoryData::MURKA_NEUTRAL)
                                  : MentorPortraits::texture(DialogueData::emotion(dialogue, step));
  // The element changes only when the picture does.
  if (picture == shown_picture) return;
  // The name starts empty, so the first picture is set here and not in _build(). Typing redraws
  // the card on each input but leaves the image element alone.
  shown_picture = picture;
  const std::string& url = pictures.url(picture);
  if (url.empty()) {
    // Without this the previous picture would stay beside the new speaker.
    _bridge.remove_attribute(PICTURE, "src");
  } else {
    _bridge.set_attribute(PICTURE, "src", url);
  }
}

// Counts with text::length(), not in bytes: "Мяу" alone is six bytes in UTF-8. The count is
// information; nothing is cut or refused here.
void WebDialogue::_refresh_count(const std::string& value) {
  _bridge.set_text(STATUS, text::fill("%d / %d", {text::format_int(static_cast<long long>(text::length(value))),
                                                  text::format_int(static_cast<long long>(DialogueData::MAX_LINE_LENGTH))}));
}

}  // namespace cranklet
