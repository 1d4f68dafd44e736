/*
 * Cleans, reads and edits the dialogue JSON of one level through functions that keep no state and
 * share only the constant tables of the header. Validation is all or nothing: normalize rebuilds
 * the value from scratch, and one broken rule rejects the whole of it. The readers do not require
 * a normalized value; where a line, pose or language is missing they fall back to a default.
 * set_emotion applies the same pose and step rules as normalize before it writes, so the two have
 * to change together.
 */
#include "model/level_dialogue.hpp"

#include <algorithm>

#include "model/character_names.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

bool is_lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
bool holds(const std::array<LabeledId, N>& table, std::string_view id) {
  return std::any_of(table.begin(), table.end(), [&](const LabeledId& row) { return row.id == id; });
}

// Null stands both for absent steps and for steps that are not an object, so callers can iterate
// over the result without another type check.
const Json* steps_of(const Json& dialogue) {
  const Json* steps = json::find(dialogue, "steps");
  return steps && steps->is_object() ? steps : nullptr;
}

bool has_step(const Json& dialogue, std::string_view step) {
  const Json* steps = steps_of(dialogue);
  return steps && json::find(*steps, step) != nullptr;
}

// The dialogue's default language, "ru" when it names none.
std::string default_language_of(const Json& dialogue) {
  std::string code = json::string_or(dialogue, "default_language", "");
  return code.empty() ? std::string(DialogueData::DEFAULT_LANGUAGE) : code;
}

// The pointer leads into the dialogue's own string and is good only while that dialogue is alive
// and unchanged.
const std::string* line_under(const Json& lines, std::string_view code) {
  const Json* v = json::find(lines, code);
  return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Json DialogueData::empty() {
  Json d = Json::object();
  d["default_language"] = std::string(DEFAULT_LANGUAGE);
  d["steps"] = Json::object();
  return d;
}

bool DialogueData::language_code_valid(std::string_view code) {
  if (code.size() < 2 || code.size() > 16) return false;
  std::size_t start = 0;
  // The <= gives a trailing '-' one more pass: "ru-" yields the groups "ru" and "", and the empty
  // one is refused. For "pt-br" start goes 0, 3, 6, and 6 > 5 ends the loop.
  while (start <= code.size()) {
    std::size_t end = code.find('-', start);
    if (end == std::string_view::npos) end = code.size();
    const std::string_view group = code.substr(start, end - start);
    if (group.size() < 2 || is_digit(group.front())) return false;
    if (!std::all_of(group.begin(), group.end(), is_lower_or_digit)) return false;
    start = end + 1;
  }
  return true;
}

bool DialogueData::language_valid(const Json& value) {
  return value.is_string() && language_code_valid(value.get_ref<const std::string&>());
}

bool DialogueData::step_id_valid(std::string_view id) {
  if (id.empty() || id.size() > MAX_STEP_ID_LENGTH || is_digit(id.front())) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  });
}

bool DialogueData::is_standard_step(std::string_view id) { return holds(STEPS, id); }

bool DialogueData::is_emotion(std::string_view pose) { return holds(EMOTIONS, pose); }

Json DialogueData::normalize(const Json& value) {
  // Works as the failure mark because a successful result holds at least default_language and
  // steps, so callers can test it with empty().
  const Json fail = Json::object();
  if (!value.is_object()) return fail;
  const Json* language = json::find(value, "default_language");
  const Json* steps = json::find(value, "steps");
  if (!language || !language_valid(*language) || !steps || !steps->is_object()) return fail;
  if (steps->size() > MAX_STEPS) return fail;

  Json result = Json::object();
  result["default_language"] = *language;
  // A reference into result, so result must gain no key while it is in use. That is why the poses
  // are gathered in a separate object and added last.
  Json& clean_steps = result["steps"] = Json::object();
  for (const auto& [step, lines] : steps->items()) {
    if (!step_id_valid(step) || !lines.is_object() || lines.size() > MAX_LANGUAGES) return fail;
    Json clean_lines = Json::object();
    for (const auto& [code, line] : lines.items()) {
      if (!language_code_valid(code) || !line.is_string()) return fail;
      const auto& raw = line.get_ref<const std::string&>();
      // Counted before trimming: 318 letters with four spaces around them make 322 and are
      // refused.
      if (text::length(raw) > MAX_LINE_LENGTH) return fail;
      std::string trimmed = text::trim(raw);
      // A blank line is dropped, which lets line() go on to the next language. The step itself
      // stays even with no lines left, so it can still carry a pose.
      if (!trimmed.empty()) clean_lines[code] = std::move(trimmed);
    }
    clean_steps[step] = std::move(clean_lines);
  }

  Json emotions = Json::object();
  if (const Json* source = json::find(value, "emotions")) {
    if (!source->is_object() || source->size() > MAX_EMOTIONS) return fail;
    for (const auto& [step, pose] : source->items()) {
      // A standard step may have a pose without having lines; a custom one must be among the
      // cleaned steps, so this loop has to follow the one above.
      if (!is_standard_step(step) && !clean_steps.contains(step)) return fail;
      if (!pose.is_string() || !is_emotion(pose.get_ref<const std::string&>())) return fail;
      emotions[step] = pose;
    }
  }
  if (!emotions.empty()) result["emotions"] = std::move(emotions);
  return result;
}

std::vector<std::string> DialogueData::step_keys(const Json& dialogue) {
  std::vector<std::string> keys;
  for (const auto& row : STEPS) keys.emplace_back(row.id);
  if (const Json* steps = steps_of(dialogue))
    for (const auto& [step, lines] : steps->items())
      if (!is_standard_step(step)) keys.push_back(step);
  return keys;
}

std::string DialogueData::emotion(const Json& dialogue, std::string_view step, bool missed) {
  if (const Json* emotions = json::find(dialogue, "emotions")) {
    const Json* pose = json::find(*emotions, step);
    // A stored pose outside EMOTIONS is passed over as if it were absent.
    if (pose && pose->is_string() && is_emotion(pose->get_ref<const std::string&>()))
      return pose->get<std::string>();
  }
  if (missed) return "oops";
  for (const auto& row : DEFAULT_EMOTIONS)
    if (row.id == step) return std::string(row.label);
  return "neutral";
}

bool DialogueData::set_emotion(Json& dialogue, std::string_view step, std::string_view pose) {
  if (!dialogue.is_object()) return false;
  // The edit is made on a copy, so each refusal below leaves the dialogue as it was.
  Json emotions = Json::object();
  if (const Json* current = json::find(dialogue, "emotions"); current && current->is_object()) emotions = *current;
  if (pose.empty()) {
    // Removal does not check the step, so a pose kept for an unknown step can still be cleared.
    emotions.erase(std::string(step));
  } else {
    if (!is_emotion(pose)) return false;
    if (!is_standard_step(step) && !(step_id_valid(step) && has_step(dialogue, step))) return false;
    // A new step beyond the cap would make the whole dialogue invalid.
    if (!emotions.contains(step) && emotions.size() >= MAX_EMOTIONS) return false;
    emotions[std::string(step)] = std::string(pose);
  }
  if (emotions.empty())
    dialogue.erase("emotions");
  else
    dialogue["emotions"] = std::move(emotions);
  return true;
}

std::string DialogueData::line(const Json& dialogue, std::string_view step, std::string_view language,
                               std::string_view fallback) {
  const std::string locale = CharacterNames::locale_of(language);
  const std::string_view base = CharacterNames::base_of(locale);
  const std::string default_language = default_language_of(dialogue);

  const std::string* found = nullptr;
  if (const Json* steps = steps_of(dialogue)) {
    if (const Json* lines = json::find(*steps, step)) {
      for (std::string_view code : {std::string_view(locale), base, std::string_view(default_language)}) {
        // A string that is present but empty counts as found, and the fallback is then not used.
        found = line_under(*lines, code);
        if (found) break;
      }
    }
  }
  // Names are expanded for the requested locale even when the text came from the default language
  // or the fallback.
  return CharacterNames::expand(found ? std::string_view(*found) : fallback, locale);
}

std::vector<std::string> DialogueData::languages(const Json& dialogue) {
  std::vector<std::string> out;
  auto add = [&](std::string_view code) {
    if (std::find(out.begin(), out.end(), code) == out.end()) out.emplace_back(code);
  };
  for (auto code : BASE_LANGUAGES) add(code);
  add(default_language_of(dialogue));
  if (const Json* steps = steps_of(dialogue))
    for (const auto& [step, lines] : steps->items())
      if (lines.is_object())
        for (const auto& [code, text] : lines.items())
          if (text.is_string()) add(code);
  return out;
}

}  // namespace cranklet
