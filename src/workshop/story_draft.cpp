/*
 * Keeps the author's working copy of a story and edits its JSON directly, so half-finished states
 * are allowed until validation. The operations work on a selection of event, line and participant,
 * and each one that changes a list also puts the selection back in range. A request that cannot be
 * met, such as a move past the end, leaves the story as it was. The text operations use the edited
 * language, and the preview and the line labels may fall back to the default one.
 */
#include "workshop/story_draft.hpp"

#include <algorithm>
#include <array>

#include "model/level_dialogue.hpp"
#include "model/story_markup.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

constexpr std::size_t LABEL_TEXT_LENGTH = 32;
// The order in which new participants join a line.
constexpr std::array<std::string_view, 3> JOIN_ORDER{"mentor", "murka", "player"};
constexpr std::array<std::string_view, 3> PARTICIPANT_KEYS{"speaker", "side", "emotion"};

const Json& empty_object() {
  static const Json empty = Json::object();
  return empty;
}

// Keeps the first place of a code that comes up again, so the order of the sources decides the
// order of the list.
void add_language(std::vector<std::string>& list, std::string_view code) {
  if (std::find(list.begin(), list.end(), code) == list.end()) list.emplace_back(code);
}

bool in_range(long long i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// Moves element `from` of the array to `to`, the others keeping their order.
void shift(Json& array, std::size_t from, std::size_t to) {
  // One rotation carries the element across: in a b c d, moving 0 to 2 gives b c a d, and moving 2
  // to 0 gives c a b d. Both positions must already be in range.
  auto& items = array.get_ref<Json::array_t&>();
  if (from < to)
    std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
  else
    std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

// Line breaks of a label text become blanks, a CR LF pair one blank.
std::string one_row(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only the CR of a pair is skipped; its LF comes next and gives the one blank. A CR on its own
    // becomes a blank itself.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i] == '\n' || s[i] == '\r' ? ' ' : s[i];
  }
  return out;
}

}  // namespace

StoryDraft::StoryDraft(const Json& document, const EventTable& offered) : events(offered) {
  // A document may carry a story that is no object only when it was never
  // validated; such a story reads as none rather than breaking every edit.
  if (const Json* story = json::find(document, "story"); story && story->is_object()) data = *story;
  const Json* dialogue = json::find(document, "dialogue");
  const Json& mentor_lines = dialogue ? *dialogue : empty_object();
  languages = StoryData::languages(data);
  // Codes the story already has are not added twice.
  for (const std::string& code : DialogueData::languages(mentor_lines)) add_language(languages, code);
  const std::string fallback = json::string_or(mentor_lines, "default_language", "");
  if (!fallback.empty()) default_language = fallback;
  // Comes last, because selecting an event reads both the events and the copied story. With no
  // events the event stays empty and no line is selected.
  if (!events.empty()) select_event(events.front().key);
}

bool StoryDraft::offers(std::string_view id) const { return StoryData::find_event(events, id) != nullptr; }

// Null when no event is shown, or when the story has no array under its key; append is the
// operation that creates one.
Json* StoryDraft::event_lines() {
  if (event.empty()) return nullptr;
  const auto found = data.find(event);
  return found != data.end() && found->is_array() ? &*found : nullptr;
}

const Json* StoryDraft::event_lines() const {
  const Json* list = json::find(data, event);
  return list && list->is_array() ? list : nullptr;
}

// The span points into the story's own array, so writing through it edits the draft. It must be
// fetched again after lines are added or removed, since the array may move its storage.
std::span<Json> StoryDraft::lines() {
  Json* list = event_lines();
  if (!list) return {};
  auto& items = list->get_ref<Json::array_t&>();
  return {items.data(), items.size()};
}

std::span<const Json> StoryDraft::lines() const {
  const Json* list = event_lines();
  if (!list) return {};
  const auto& items = list->get_ref<const Json::array_t&>();
  return {items.data(), items.size()};
}

Json* StoryDraft::selected() {
  const std::span<Json> all = lines();
  return in_range(index, all.size()) ? &all[static_cast<std::size_t>(index)] : nullptr;
}

const Json* StoryDraft::selected() const {
  const std::span<const Json> all = lines();
  return in_range(index, all.size()) ? &all[static_cast<std::size_t>(index)] : nullptr;
}

// The empty object is a shared constant, so callers can read keys from the result without testing
// for a selection first.
const Json& StoryDraft::line() const {
  const Json* current = selected();
  return current ? *current : empty_object();
}

std::string StoryDraft::background() const { return StoryData::background(data, event); }

void StoryDraft::set_background(std::string_view id) {
  if (event.empty()) return;
  const std::string key(StoryData::BACKGROUNDS_KEY);
  // The current screen is stored as the absence of an entry. Once the last event's entry is erased
  // the whole key goes too, so no empty table stays in the story.
  if (id == StoryData::CURRENT_SCREEN) {
    const auto found = data.find(key);
    if (found == data.end()) return;
    if (found->is_object()) found->erase(event);
    if (!found->is_object() || found->empty()) data.erase(key);
    return;
  }
  Json& backgrounds = data[key];
  if (!backgrounds.is_object()) backgrounds = Json::object();
  backgrounds[event] = std::string(id);
}

void StoryDraft::select_event(std::string_view id) {
  // Only the page's own events are shown: lines written under any other key
  // could never be saved.
  if (!offers(id)) return;
  event = std::string(id);
  select_line(lines().empty() ? -1 : 0);
}

void StoryDraft::select_line(long long i) {
  // An index outside the list clears the selection instead of being clamped. The participant goes
  // back to the first, as another line may have fewer of them.
  index = in_range(i, lines().size()) ? i : -1;
  participant_index = 0;
}

void StoryDraft::append() {
  if (event.empty()) return;
  Json* list = event_lines();
  if (!list) {
    // An event gets its array with its first line, and a value of another kind under the key is
    // replaced. The pointer is then looked up again, because it was null.
    data[event] = Json::array();
    list = event_lines();
  }
  // At the limit neither the story nor the selection changes.
  if (list->size() >= StoryData::MAX_LINES) return;
  list->push_back(StoryData::new_line());
  select_line(static_cast<long long>(list->size()) - 1);
}

void StoryDraft::move(long long offset) {
  Json* list = event_lines();
  if (!list || !in_range(index, list->size())) return;
  const long long target = index + offset;
  if (!in_range(target, list->size())) return;
  shift(*list, static_cast<std::size_t>(index), static_cast<std::size_t>(target));
  // Set directly rather than through select_line: the same line stays selected, and so does its
  // participant.
  index = target;
}

void StoryDraft::remove() {
  Json* list = event_lines();
  if (!list || !in_range(index, list->size())) return;
  list->erase(static_cast<std::size_t>(index));
  // The emptied list stays: validation drops it on saving.
  select_line(std::min(index, static_cast<long long>(list->size()) - 1));
}

std::span<Json> StoryDraft::participants() {
  Json* current = selected();
  return current ? StoryData::participants(*current) : std::span<Json>();
}

std::span<const Json> StoryDraft::participants() const {
  const Json* current = selected();
  return current ? StoryData::participants(*current) : std::span<const Json>();
}

const Json& StoryDraft::participant() const {
  const std::span<const Json> cast = participants();
  return in_range(participant_index, cast.size()) ? cast[static_cast<std::size_t>(participant_index)]
                                                  : empty_object();
}

// The selected participant is left out of the search, so its own speaker does not count as taken.
bool StoryDraft::has_other_participant(std::string_view speaker) const {
  const std::span<const Json> cast = participants();
  for (std::size_t i = 0; i < cast.size(); ++i)
    if (static_cast<long long>(i) != participant_index && json::string_or(cast[i], "speaker", "") == speaker)
      return true;
  return false;
}

void StoryDraft::append_participant() {
  Json* current = selected();
  if (!current || !current->is_object()) return;
  // A line with one speaker holds speaker, side and emotion itself. Before a second can join, they
  // move into a list as its first participant and are erased from the line, so the values do not
  // stand in two places.
  if (!current->contains("participants")) {
    Json first = StoryData::new_participant(json::string_or(*current, "speaker", "mentor"),
                                            json::string_or(*current, "side", "left"),
                                            json::string_or(*current, "emotion", "neutral"));
    for (std::string_view key : PARTICIPANT_KEYS) current->erase(std::string(key));
    (*current)["participants"] = Json::array({std::move(first)});
  }
  Json& cast = (*current)["participants"];
  if (!cast.is_array() || cast.size() >= 3) return;
  auto taken = [&](std::string_view speaker) {
    return std::any_of(cast.begin(), cast.end(),
                       [&](const Json& p) { return json::string_or(p, "speaker", "") == speaker; });
  };
  const auto free = std::find_if_not(JOIN_ORDER.begin(), JOIN_ORDER.end(), taken);
  if (free == JOIN_ORDER.end()) return;
  // Sides alternate from the last participant: after a mentor on the left, murka joins on the
  // right, and player then joins on the left. An empty list starts on the right.
  const bool after_left = cast.empty() || json::string_or(cast.back(), "side", "") == "left";
  cast.push_back(StoryData::new_participant(*free, after_left ? "right" : "left", "neutral"));
  participant_index = static_cast<long long>(cast.size()) - 1;
}

void StoryDraft::remove_participant() {
  Json* current = selected();
  if (!current) return;
  const auto found = current->find("participants");
  // The last participant cannot be removed, and a line without a list has only its own speaker.
  if (found == current->end() || !found->is_array() || found->size() <= 1) return;
  Json& cast = *found;
  if (!in_range(participant_index, cast.size())) return;
  cast.erase(static_cast<std::size_t>(participant_index));
  participant_index = std::min(participant_index, static_cast<long long>(cast.size()) - 1);
  if (cast.size() != 1) return;
  // One speaker left: the line goes back to the single-speaker form.
  const Json remaining = cast.front();
  current->erase("participants");
  for (std::string_view key : PARTICIPANT_KEYS) {
    const std::string name(key);
    if (const Json* value = json::find(remaining, name)) (*current)[name] = *value;
  }
  participant_index = 0;
}

void StoryDraft::move_participant(long long offset) {
  Json* current = selected();
  if (!current) return;
  const auto found = current->find("participants");
  // A line in the single-speaker form has no list, so there is nothing to reorder.
  if (found == current->end() || !found->is_array() || !in_range(participant_index, found->size())) return;
  const long long target = participant_index + offset;
  if (!in_range(target, found->size())) return;
  shift(*found, static_cast<std::size_t>(participant_index), static_cast<std::size_t>(target));
  participant_index = target;
}

std::string StoryDraft::add_locale(std::string_view code) {
  const std::string trimmed = text::trim(code);
  if (!DialogueData::language_code_valid(trimmed)) return "Введите код языка, например fr или pt-br.";
  // A code already in the list is not added again but still becomes the edited language.
  add_language(languages, trimmed);
  locale = trimmed;
  return {};
}

void StoryDraft::set_caption(std::string_view value) {
  Json* current = selected();
  if (!current || !current->is_object()) return;
  Json& texts = (*current)["text"];
  if (!texts.is_object()) texts = Json::object();
  // Clearing the text removes the language's key instead of storing an empty string under it.
  if (value.empty())
    texts.erase(locale);
  else
    texts[locale] = std::string(value);
}

// Reads the edited language alone, without the fallback of preview_caption, so an untranslated
// line gives an empty text.
std::string StoryDraft::raw_caption() const {
  const Json* texts = json::find(line(), "text");
  const Json* body = texts ? json::find(*texts, locale) : nullptr;
  return body && body->is_string() ? body->get<std::string>() : std::string();
}

std::string StoryDraft::preview_caption() const {
  const Json* current = selected();
  return current ? StoryData::caption(*current, locale, default_language) : std::string();
}

std::string StoryDraft::line_label(long long i) const {
  const std::span<const Json> all = lines();
  if (!in_range(i, all.size())) return {};
  const Json& entry = all[static_cast<std::size_t>(i)];
  const std::string label =
      text::fill("%d · %s", {text::format_int(i + 1), StoryData::speaker_names(StoryData::participants(entry), locale)});
  // The markup is taken out before the cut, so tags use up none of the label's length. Row 1 reads
  // "2 · names · text", or "2 · names" when no text is left.
  const std::string shown = text::truncate(
      one_row(StoryMarkup::plain_text(StoryData::caption(entry, locale, default_language))), LABEL_TEXT_LENGTH);
  return shown.empty() ? label : text::fill("%s · %s", {label, shown});
}

// The draft itself is not changed: the cleaned story is in the result, and editing can go on from
// the same data whether or not the check passes.
ValidationResult StoryDraft::validated() const { return StoryData::validate(data, events); }

void StoryDraft::store(Json& document, const Json& story) {
  if (!document.is_object()) return;
  if (story.is_object() && story.empty())
    document.erase("story");
  else
    document["story"] = story;
}

}  // namespace cranklet
