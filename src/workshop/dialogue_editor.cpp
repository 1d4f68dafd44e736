/*
 * Builds the mentor-lines form and keeps it in step with a working copy of the dialogue. edit
 * loads the copy; each change of step or language then goes through _show, which sets step and
 * language, and _load_line, which fills the controls from them. Typing and pose choices are
 * written into the copy at once, under the current step and language. _save passes a normalized
 * copy to the receiver and emits saved only when the answer is empty.
 */
#include "workshop/dialogue_editor.hpp"

#include <algorithm>

#include "model/character_names.hpp"
#include "model/level_dialogue.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"
#include "ui/theme.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {
namespace {

constexpr std::string_view EMPTY_STEP = "Пустой шаг";
constexpr std::string_view BAD_CODE = "Введите код языка, например fr или pt-br.";
constexpr std::string_view BAD_DIALOGUE = "Проверьте коды языков, позы и длину реплик (до 320 символов).";
constexpr std::string_view INFO = "Основной язык — %s · ключ шага — %s";
constexpr float CARD_PICTURE = 96;

// A step missing from the table is listed under its own key.
std::string step_label(std::string_view key) {
  for (const LabeledId& row : DialogueData::STEPS)
    if (row.id == key) return std::string(row.label);
  return std::string(key);
}

// Looks up without creating: null when the steps or this step's object are missing. The pointer
// leads into the dialogue, so use it before changing that.
Json* line_map(Json& dialogue, const std::string& step) {
  Json* steps = json::has_object(dialogue, "steps") ? &dialogue["steps"] : nullptr;
  if (!steps || !steps->contains(step) || !(*steps)[step].is_object()) return nullptr;
  return &(*steps)[step];
}

}  // namespace

bool DialogueEditor::cat_speaks(std::string_view step) { return step == "hint_musya"; }

bool DialogueEditor::pose_fixed(std::string_view step) { return step == "hint_vasya" || step == "hint_musya"; }

DialogueEditor::DialogueEditor() : ui::VBox(8) {
  auto* lists = add<ui::FlowContainer>(8, 8);
  step_list = Workshop::_options(*lists, {}, -1, [this](int row) {
    // Keeps the other list's row. Without the max, a selection of -1 would become a huge index,
    // which _show would cut to the last row instead of the first.
    if (row >= 0) _show(std::size_t(row), std::size_t(std::max(0, language_list->selected())));
  });
  step_list->set_custom_minimum_size({300, 33});
  step_list->accessibility_name = "Шаг";
  step_list->max_rows = 14;
  language_list = Workshop::_options(*lists, {}, -1, [this](int row) {
    if (row >= 0) _show(std::size_t(std::max(0, step_list->selected())), std::size_t(row));
  });
  language_list->set_custom_minimum_size({110, 33});
  language_list->accessibility_name = "Язык реплики";
  make_default = Workshop::_button(*lists, "Сделать основным", [this] { _make_default(); });

  info = Workshop::_label(*this, "", Workshop::FONT_SIZE, Workshop::MUTED);
  info->set_wrap(true);

  auto* adding = add<ui::HBox>(8);
  new_language = adding->add<ui::LineEdit>();
  Workshop::_theme(*new_language.get());
  new_language->placeholder = "Код нового языка, например fr";
  new_language->set_max_length(16);
  new_language->set_custom_minimum_size({300, 33});
  new_language->text_submitted.connect([this](const std::string&) { _add_language(); });
  add_language = Workshop::_button(*adding, "Добавить", [this] { _add_language(); });

  text = add<ui::TextEdit>();
  Workshop::_theme(*text.get());
  text->placeholder = "Введите реплику";
  text->set_wrap(true);
  text->set_custom_minimum_size({0, 110});
  text->text_changed.connect([this](const std::string& value) { _store_text(value); });

  auto* pose_row = add<ui::HBox>(8);
  auto* pose_caption = Workshop::_label(*pose_row, "Поза Васи", Workshop::FONT_SIZE, Workshop::IVORY);
  pose_caption->v_align = ui::VAlign::center;
  // Row 0 is the automatic pose, so entry i of EMOTIONS stands in row i + 1. _load_line and
  // _choose_pose both count on this shift.
  std::vector<std::string> poses{"Авто"};
  for (const LabeledId& pose : DialogueData::EMOTIONS) poses.emplace_back(pose.label);
  pose_list = Workshop::_options(*pose_row, poses, 0, [this](int row) { _choose_pose(row); });
  pose_list->set_custom_minimum_size({220, 33});
  pose_list->tooltip = "Для всех языков";
  pose_list->accessibility_name = "Поза Васи";
  pose_list->max_rows = 15;

  // The card: the speaker's picture beside the name and the line.
  auto* card = add<ui::Panel>(Workshop::_style(gfx::Color::hex("#1d2b27"), 8, 10));
  auto* card_row = card->add<ui::HBox>(12);
  portrait = card_row->add<ui::PictureRect>();
  portrait->set_custom_minimum_size({CARD_PICTURE, CARD_PICTURE});
  portrait->align_v = ui::Align::begin;
  auto* words = card_row->add<ui::VBox>(4);
  words->expand_h = true;
  speaker = Workshop::_label(*words, "", Workshop::FONT_SIZE + 1, Workshop::ACCENT);
  speaker->set_font(gfx::Font::bold_of(Workshop::FONT_SIZE + 1));
  // Five lines of the text at most; the rest is cut off below them.
  auto* window = words->add<ui::Control>();
  window->clip_contents = true;
  window->mouse_filter = ui::MouseFilter::ignore;
  // Rounded up so the last line is not shaved: a line height of 18.5 gives 92.5 for five lines,
  // hence 93.
  window->set_custom_minimum_size({0, std::ceil(ui::line_height(gfx::Font::of(Workshop::FONT_SIZE)) * PREVIEW_LINES)});
  preview = Workshop::_label(*window, "", Workshop::FONT_SIZE, Workshop::IVORY);
  preview->set_wrap(true);
  preview->set_fill_parent(true);

  status = Workshop::_label(*this, "", Workshop::FONT_SIZE, Workshop::MUTED);
  status->set_wrap(true);
  status->accessibility_description = "status";
  save = Workshop::_button(*this, "Сохранить реплики", [this] { _save(); });
  save->align_h = ui::Align::begin;

  // Has to come last, because loading writes to the controls made above. It also gives step and
  // language their first values.
  edit(DialogueData::empty(), nullptr);
}

void DialogueEditor::edit(const Json& value, Receiver callback) {
  _receiver = std::move(callback);
  // A copy, so edits reach the caller only through the receiver.
  dialogue = value.is_object() ? value : DialogueData::empty();
  steps = DialogueData::step_keys(dialogue);
  // Read from the dialogue just once per load. Codes added later live in this list alone until a
  // line is stored for them.
  languages = DialogueData::languages(dialogue);
  step_list->clear_items();
  for (const std::string& key : steps) step_list->add_item(step_label(key));
  new_language->set_text("");
  status->set_text("");
  // The page opens on the task shown before the level, in the first
  // language.
  _show(std::min<std::size_t>(1, steps.size() - 1), 0);
}

// An index past the end falls to the last row: with three languages, 7 shows row 2. Both lists
// must hold at least one entry, since size() - 1 wraps around on an empty one.
void DialogueEditor::_show(std::size_t step_index, std::size_t language_index) {
  step_index = std::min(step_index, steps.size() - 1);
  language_index = std::min(language_index, languages.size() - 1);
  step = steps[step_index];
  language = languages[language_index];
  step_list->select(int(step_index));
  // Rebuilt on every call, which is how a code just added by _add_language gets its row.
  language_list->clear_items();
  for (const std::string& code : languages) language_list->add_item(code);
  language_list->select(int(language_index));
  _load_line();
}

// Reads step and language, so _show sets those first. A missing line loads as empty text.
void DialogueEditor::_load_line() {
  std::string line;
  if (const Json* lines = line_map(dialogue, step)) line = json::string_or(*lines, language, "");
  text->set_text(line);
  const Json* emotions = json::find(dialogue, "emotions");
  const std::string pose = emotions ? json::string_or(*emotions, step, "") : "";
  // A pose that is missing or unknown stays on row 0; the third entry, i = 2, selects row 3.
  int row = 0;
  for (std::size_t i = 0; i < DialogueData::EMOTIONS.size(); ++i)
    if (DialogueData::EMOTIONS[i].id == pose) row = int(i) + 1;
  pose_list->select(row);
  pose_list->set_disabled(pose_fixed(step));
  _refresh_info();
  _refresh_preview();
  // The counter shares the status label, so loading a line also replaces an earlier message.
  _refresh_count();
}

// Creates the missing objects on the way down, first the steps and then this step. Emptied text is
// stored as an empty line; the key is not removed.
void DialogueEditor::_store_text(const std::string& value) {
  if (!dialogue.contains("steps") || !dialogue["steps"].is_object()) dialogue["steps"] = Json::object();
  Json& lines = dialogue["steps"][step];
  if (!lines.is_object()) lines = Json::object();
  lines[language] = value;
  _refresh_preview();
  _refresh_count();
}

void DialogueEditor::_choose_pose(int row) {
  if (row < 0 || pose_fixed(step)) return;
  // Undoes the shift of the list: row 3 is EMOTIONS[2], and row 0 passes an empty pose.
  const std::string_view pose = row == 0 ? std::string_view() : DialogueData::EMOTIONS[std::size_t(row - 1)].id;
  DialogueData::set_emotion(dialogue, step, pose);
  _refresh_preview();
}

void DialogueEditor::_add_language() {
  const std::string code = text::trim(new_language->text());
  if (!DialogueData::language_code_valid(code)) {
    status->set_text(std::string(BAD_CODE));
    return;
  }
  auto at = std::find(languages.begin(), languages.end(), code);
  // A known code is not added twice; the page simply turns to it.
  if (at == languages.end()) {
    languages.push_back(code);
    // push_back may move the vector's storage, so the iterator is taken afresh.
    at = languages.end() - 1;
  }
  _show(std::size_t(std::max(0, step_list->selected())), std::size_t(at - languages.begin()));
}

// Changes the working copy only; the receiver learns of it on the next save.
void DialogueEditor::_make_default() {
  dialogue["default_language"] = language;
  _refresh_info();
  _refresh_preview();
}

// An empty result from normalize counts as a refusal. The working copy itself is never replaced by
// the cleaned one, so the author's text stays as typed whether the save succeeds or fails.
void DialogueEditor::_save() {
  Json cleaned = DialogueData::normalize(dialogue);
  if (cleaned.empty()) {
    status->set_text(std::string(BAD_DIALOGUE));
    return;
  }
  // With no receiver the answer is empty, which counts as accepted, and saved is still emitted.
  const std::string answer = _receiver ? _receiver(cleaned) : std::string();
  if (!answer.empty()) {
    status->set_text(answer);
    return;
  }
  saved.emit();
}

void DialogueEditor::_refresh_info() {
  const std::string fallback = json::string_or(dialogue, "default_language", DialogueData::DEFAULT_LANGUAGE);
  // The order follows the template, language before step: fr and hint_musya give "Основной язык —
  // fr · ключ шага — hint_musya".
  info->set_text(text::fill(INFO, {fallback, step}));
}

// The cat has one fixed picture, so only the mentor's depends on the step's pose. Trimming affects
// the card alone; the stored line keeps its spaces.
void DialogueEditor::_refresh_preview() {
  const bool cat = cat_speaks(step);
  speaker->set_text(cat ? CharacterNames::murka(language) : CharacterNames::mentor(language));
  portrait->source = ui::PictureSource::file(cat ? std::string(StoryData::MURKA_NEUTRAL)
                                                 : MentorPortraits::texture(DialogueData::emotion(dialogue, step)));
  preview->set_text(text::trim(DialogueData::line(dialogue, step, language, EMPTY_STEP)));
}

void DialogueEditor::_refresh_count() {
  // Only reports the length against the limit; nothing here stops a longer line.
  status->set_text(text::fill("%d / %d", {text::format_int(static_cast<long long>(text->buffer().length())),
                                          text::format_int(static_cast<long long>(DialogueData::MAX_LINE_LENGTH))}));
}

}  // namespace cranklet
