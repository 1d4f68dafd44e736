/*
 * Checks story documents and reads them back for display. Validation descends from document to
 * event, line and participant, builds a fresh document from the keys it knows instead of editing
 * the input, and stops at the first broken rule with a message. Entry stories take the same path
 * after a file read, size checks and a JSON parse. The lookup half picks backgrounds, captions,
 * names and portraits, falling back to defaults where keys are missing. Both halves rely on the
 * event tables, which are built once on first use and not changed afterwards.
 */
#include "model/story_data.hpp"

#include <algorithm>
#include <system_error>
#include <type_traits>

#include "model/character_names.hpp"
#include "model/economy.hpp"
#include "model/locale_choice.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_markup.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

template <std::size_t N>
bool holds(const std::array<LabeledId, N>& table, std::string_view id) {
  return std::any_of(table.begin(), table.end(), [&](const LabeledId& row) { return row.id == id; });
}

bool is_speaker(std::string_view s) {
  return std::find(StoryData::SPEAKERS.begin(), StoryData::SPEAKERS.end(), s) != StoryData::SPEAKERS.end();
}

// A missing value and a non-string both become "", which is neither a speaker nor a side, so
// clean_participants refuses them without a separate check.
std::string string_of(const Json* v) {
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The speakers of a line rebuilt from their three keys, or an empty array
// when they break the participant rule.
Json clean_participants(const Json& line) {
  const Json* source = json::find(line, "participants");
  // A line without a "participants" key carries speaker, side and emotion itself, so it is wrapped
  // as a list of one and goes through the same loop. The wrapper must outlive that loop, because
  // source points at it.
  const Json single = Json::array({line});
  if (!source) source = &single;
  // One to three entries are allowed. An accepted list has at least one entry, so clean_line can
  // take an empty array as the refusal.
  if (!source->is_array() || source->empty() || source->size() > 3) return Json::array();
  Json out = Json::array();
  std::vector<std::string> seen;
  for (const Json& p : *source) {
    if (!p.is_object()) return Json::array();
    const std::string speaker = string_of(json::find(p, "speaker"));
    const std::string side = string_of(json::find(p, "side"));
    const std::string emotion = string_of(json::find(p, "emotion"));
    if (!is_speaker(speaker) || !holds(StoryData::SIDES, side) || !DialogueData::is_emotion(emotion))
      return Json::array();
    if (std::find(seen.begin(), seen.end(), speaker) != seen.end()) return Json::array();
    seen.push_back(speaker);
    // Rebuilding from the three checked values drops other keys, such as the "text" of a wrapped
    // single line.
    out.push_back(StoryData::new_participant(speaker, side, emotion));
  }
  return out;
}

// Hands the accepted backgrounds back through out; the result itself carries just success or the
// message. A document without the key passes and leaves out an empty object.
ValidationResult clean_backgrounds(const Json& value, const EventTable& events, Json& out) {
  out = Json::object();
  const Json* source = json::find(value, StoryData::BACKGROUNDS_KEY);
  if (!source) return ValidationResult::success(Json());
  if (!source->is_object()) return ValidationResult::failure("Фоны диалогов должны быть объектом JSON.");
  for (const auto& [event, id] : source->items()) {
    if (!StoryData::find_event(events, event) || !id.is_string() ||
        !holds(StoryData::BACKGROUNDS, id.get_ref<const std::string&>()))
      return ValidationResult::failure(text::fill_printable("Неизвестное событие или фон диалога: %s.", {event}));
    // The current screen is what background() answers for an event without an entry, so it is not
    // stored: {"menu": "screen", "shop": "yard"} becomes {"shop": "yard"}.
    if (id != StoryData::CURRENT_SCREEN) out[event] = id;
  }
  return ValidationResult::success(Json());
}

// Cleans one line; on failure the message names its place.
ValidationResult clean_line(const Json& line, const std::string& place) {
  if (!line.is_object()) return ValidationResult::failure(text::fill("%s. Реплика должна быть объектом JSON.", {place}));
  Json speakers = clean_participants(line);
  if (speakers.empty())
    return ValidationResult::failure(text::fill(
        "%s. Проверьте говорящих, стороны и эмоции. Каждый участник может появиться в реплике один раз.", {place}));
  const Json* texts = json::find(line, "text");
  if (!texts || !texts->is_object() || texts->size() > StoryData::MAX_LANGUAGES)
    return ValidationResult::failure(
        text::fill("%s. Допустимо до %d языков.", {place, text::format_int(StoryData::MAX_LANGUAGES)}));
  Json clean_texts = Json::object();
  for (const auto& [code, body] : texts->items()) {
    // The length limit applies to the text as written, including its tags and outer spaces, before
    // any trimming.
    if (!DialogueData::language_code_valid(code) || !body.is_string() ||
        text::length(body.get_ref<const std::string&>()) > StoryData::MAX_LENGTH)
      return ValidationResult::failure(text::fill("%s. Проверьте коды языков и длину текста (до %d символов).",
                                                  {place, text::format_int(StoryData::MAX_LENGTH)}));
    const auto& raw = body.get_ref<const std::string&>();
    // A text that would show nothing is dropped without an error: "[b] [/b]" loses its paired
    // tags, trims to nothing and is skipped. The line fails below if no language is left.
    if (text::trim(StoryMarkup::plain_text(raw)).empty()) continue;
    clean_texts[code] = text::trim(raw);
  }
  if (clean_texts.empty())
    return ValidationResult::failure(text::fill("%s. Добавьте текст хотя бы на одном языке.", {place}));

  Json out = Json::object();
  // A single speaker is written flat on the line itself, even when the input used an array of one.
  // participants() reads both forms.
  if (speakers.size() == 1) {
    out = speakers[0];
  } else {
    out["participants"] = std::move(speakers);
  }
  // Set after the branch, because taking over a single speaker's object replaces the whole of out.
  out["text"] = std::move(clean_texts);
  return ValidationResult::success(std::move(out));
}

EventTable build_entry_events() {
  EventTable table;
  for (const auto& row : StoryData::SCREEN_EVENTS) table.push_back({std::string(row.id), std::string(row.label)});
  for (const auto& row : StoryData::ACTIVITY_EVENTS) table.push_back({std::string(row.id), std::string(row.label)});
  // Counting starts at 1, so page 0 gets no entry event. journey_page_event has the same bounds;
  // if this loop ran past them, it would put empty keys into the table.
  for (long long page = 1; page < JourneyPages::PLAYABLE_PAGE_COUNT; ++page) {
    const long long first = JourneyPages::first_level(page);
    // The last page may be short, so its caption stops at the last playable level. With 10 levels
    // a page and 95 in all, the page starting at 91 would read 91–95.
    const long long last = std::min(first + JourneyPages::LEVELS_PER_PAGE - 1, JourneyPages::PLAYABLE_LEVEL_COUNT);
    table.push_back({StoryData::journey_page_event(page),
                     text::fill("Путешествие · Вход на страницу %d–%d", {text::format_int(first), text::format_int(last)})});
  }
  return table;
}

}  // namespace

const EventTable& StoryData::EVENTS() {
  static const EventTable table{{"before_start", "При входе в уровень"}, {"after_clear", "После прохождения"}};
  return table;
}

// The local static is initialised once, even if several threads make the first call together, so
// references to the table and pointers to its rows stay valid while the program runs.
const EventTable& StoryData::ENTRY_EVENTS() {
  static const EventTable table = build_entry_events();
  return table;
}

// The result points into events and is valid as long as that table lives unchanged; null means the
// key is not listed. Keys must match exactly.
const StoryEvent* StoryData::find_event(const EventTable& events, std::string_view key) {
  for (const StoryEvent& e : events)
    if (e.key == key) return &e;
  return nullptr;
}

ValidationResult StoryData::validate(const Json& value, const EventTable& events) {
  if (!value.is_object()) return ValidationResult::failure("Сюжет должен быть объектом JSON.");
  Json backgrounds;
  // Backgrounds are checked before any event, so their error is reported first wherever the key
  // stands in the document.
  if (ValidationResult r = clean_backgrounds(value, events, backgrounds); !r.ok) return r;

  // Built in source order, so a document read and written on its own keeps
  // the author's order of events (and of "backgrounds" among them).
  Json story = Json::object();
  for (const auto& [key, lines] : value.items()) {
    if (key == BACKGROUNDS_KEY) {
      if (!backgrounds.empty()) story[key] = backgrounds;
      continue;
    }
    const StoryEvent* event = find_event(events, key);
    if (!event || !lines.is_array())
      return ValidationResult::failure(
          text::fill_printable("Неизвестное событие сюжета или отсутствует список реплик: %s.", {key}));
    if (lines.size() > MAX_LINES)
      return ValidationResult::failure(text::fill("На событие можно добавить до %d реплик.", {text::format_int(MAX_LINES)}));
    Json clean = Json::array();
    long long number = 0;
    for (const Json& line : lines) {
      // The number is raised before it is formatted, so the first line is reported as 1.
      const std::string place = text::fill("%s · реплика %d", {event->caption, text::format_int(++number)});
      ValidationResult r = clean_line(line, place);
      if (!r.ok) return r;
      clean.push_back(std::move(r.value));
    }
    // An event with an empty list is valid but left out, so {"menu": []} is cleaned to {}.
    if (!clean.empty()) story[key] = std::move(clean);
  }
  return ValidationResult::success(std::move(story));
}

ValidationResult StoryData::parse_entries(std::string_view text) {
  // Checked before parsing, so an oversized text never reaches the JSON parser.
  if (text::length(text) > MAX_ENTRY_TEXT) return ValidationResult::failure("Текст сюжета слишком большой.");
  json::ParseResult parsed = json::parse(text);
  if (!parsed.ok) return ValidationResult::failure(parsed.error);
  return validate(parsed.value, ENTRY_EVENTS());
}

StoryFileRead StoryData::read_file(const std::string& path, std::size_t max_bytes) {
  // The status starts as unreadable, so returning out untouched after a failed read already
  // reports the failure.
  StoryFileRead out;
  const std::string file = data::path(path);
  // The reader refuses an oversized file before loading it, and one that
  // grows past the limit while it is read.
  files::ReadResult read = files::read(file, max_bytes);
  // Kept apart from other failures, because read_entries turns too_large into an error but reads
  // an unreadable file as empty text.
  if (read.too_large) {
    out.status = StoryFileRead::Status::too_large;
    return out;
  }
  if (!read.ok) return out;
  out.status = StoryFileRead::Status::ok;
  out.text = std::move(read.data);
  return out;
}

ValidationResult StoryData::read_entries(const std::string& path, const StoryFileReader& reader) {
  // Calling an empty std::function would throw, so a missing reader counts as an unreadable file.
  StoryFileRead file = reader ? reader(path, MAX_ENTRY_FILE_BYTES) : StoryFileRead{};
  switch (file.status) {
    case StoryFileRead::Status::ok:
      // A reader passed in by the caller may ignore the limit it was given, so the size is checked
      // again here, in bytes; parse_entries then counts characters.
      if (file.text.size() > MAX_ENTRY_FILE_BYTES) return ValidationResult::failure("Текст сюжета слишком большой.");
      return parse_entries(file.text);
    case StoryFileRead::Status::too_large:
      return ValidationResult::failure("Текст сюжета слишком большой.");
    case StoryFileRead::Status::unreadable:
      break;
  }
  return parse_entries("");
}

// The id is returned as stored, without a check against BACKGROUNDS; that check belongs to
// validate.
std::string StoryData::background(const Json& story, std::string_view event) {
  if (const Json* backgrounds = json::find(story, BACKGROUNDS_KEY)) {
    const Json* id = json::find(*backgrounds, event);
    if (id && id->is_string()) return id->get<std::string>();
  }
  return std::string(CURRENT_SCREEN);
}

std::string StoryData::journey_page_event(long long page) {
  if (page < 1 || page >= JourneyPages::PLAYABLE_PAGE_COUNT) return {};
  // The key holds the page's first level, not the page number, and journey_page_index maps that
  // level back to its page.
  return std::string(JOURNEY_PAGE_PREFIX) + text::format_int(JourneyPages::first_level(page));
}

long long StoryData::journey_page_index(std::string_view event) {
  // The lookup in the table refuses keys that merely have the prefix, such as one ending in a
  // level that does not begin a listed page.
  if (!event.starts_with(JOURNEY_PAGE_PREFIX) || !find_event(ENTRY_EVENTS(), event)) return -1;
  const auto level = text::parse_int(event.substr(JOURNEY_PAGE_PREFIX.size()));
  if (!level) return -1;
  return JourneyPages::index_for_level(*level);
}

// A starting point for editing: the empty text map makes validate refuse the line until some
// language has visible text.
Json StoryData::new_line() {
  Json line = new_participant();
  line["text"] = Json::object();
  return line;
}

Json StoryData::new_participant(std::string_view speaker, std::string_view side, std::string_view emotion) {
  Json p = Json::object();
  p["speaker"] = std::string(speaker);
  p["side"] = std::string(side);
  p["emotion"] = std::string(emotion);
  return p;
}

namespace {

// One body serves both the mutable and the const overload, and the array type takes its constness
// from J. The span views the line's own storage, so nothing is copied.
template <typename J>  // Json or const Json
std::span<J> participants_of(J& line) {
  using Array = std::conditional_t<std::is_const_v<J>, const Json::array_t, Json::array_t>;
  if (!line.is_object() || line.empty()) return {};
  const auto list = line.find("participants");
  // The flat form is its own single participant, so the span covers the line object itself.
  if (list == line.end()) return std::span<J>(&line, 1);
  if (!list->is_array()) return {};
  Array& entries = list->template get_ref<Array&>();
  return std::span<J>(entries.data(), entries.size());
}

}  // namespace

std::span<Json> StoryData::participants(Json& line) { return participants_of(line); }
std::span<const Json> StoryData::participants(const Json& line) { return participants_of(line); }

// Works on unchecked stories too: events that are not arrays and lines without a text map are
// passed over. A language counts even if its text is blank.
std::vector<std::string> StoryData::languages(const Json& story) {
  std::vector<std::string> out;
  auto add = [&](std::string_view code) {
    if (std::find(out.begin(), out.end(), code) == out.end()) out.emplace_back(code);
  };
  add("ru");
  add("en");
  if (!story.is_object()) return out;
  for (const auto& [event, lines] : story.items()) {
    if (event == BACKGROUNDS_KEY || !lines.is_array()) continue;
    for (const Json& line : lines) {
      const Json* texts = json::find(line, "text");
      if (!texts || !texts->is_object()) continue;
      for (const auto& [code, body] : texts->items()) add(code);
    }
  }
  return out;
}

std::string StoryData::caption(const Json& line, std::string_view language, std::string_view default_language) {
  const Json* texts = json::find(line, "text");
  if (!texts || !texts->is_object() || texts->empty()) return {};
  // Kept in a named string because the list of codes below holds a view of it.
  const std::string locale = CharacterNames::locale_of(language);
  auto shown = [](const Json* body) {
    return body && body->is_string() && !text::trim(body->get_ref<const std::string&>()).empty();
  };
  const Json* chosen = nullptr;
  // The first text that is not blank wins, from the exact locale through its base language and the
  // caller's default to Russian and English. With only "en" and "de" filled in, a French request
  // shows "en".
  for (std::string_view code : {std::string_view(locale), CharacterNames::base_of(locale), default_language,
                                std::string_view("ru"), std::string_view("en")}) {
    const Json* body = json::find(*texts, code);
    if (shown(body)) {
      chosen = body;
      break;
    }
  }
  // As a last resort, takes the first text with something in it in any language, so a line written
  // in just one language still shows.
  if (!chosen) {
    for (const auto& [code, body] : texts->items())
      if (shown(&body)) {
        chosen = &body;
        break;
      }
  }
  if (!chosen) return {};
  // Names are expanded for the requested locale, even when the text itself comes from a fallback
  // language.
  return CharacterNames::expand(chosen->get_ref<const std::string&>(), locale);
}

// Any id other than the mentor's or the cat's, including an empty one, gets the player's name.
std::string StoryData::speaker_name(std::string_view speaker, std::string_view language) {
  if (speaker == "mentor") return CharacterNames::mentor(language);
  if (speaker == "murka") return CharacterNames::murka(language);
  static constexpr TextVariants PLAYER{"Игрок", "Player", "Oyuncu"};
  return LocaleChoice::text(PLAYER, language);
}

Json StoryData::speaker_labels(std::string_view language) {
  Json labels = Json::object();
  for (std::string_view speaker : SPEAKERS) labels[std::string(speaker)] = speaker_name(speaker, language);
  return labels;
}

std::string StoryData::speaker_names(std::span<const Json> participants, std::string_view language) {
  std::string out;
  for (const Json& p : participants) {
    if (!out.empty()) out += ", ";
    out += speaker_name(json::string_or(p, "speaker", ""), language);
  }
  return out;
}

// Speakers who share a side put the name there, and mixed sides centre it: left and left give
// left, left and right give center. An empty list, or sides missing throughout, gives left.
NameAlignment StoryData::name_alignment(std::span<const Json> participants) {
  if (participants.empty()) return NameAlignment::left;
  const std::string first = json::string_or(participants[0], "side", "");
  for (const Json& p : participants)
    if (json::string_or(p, "side", "") != first) return NameAlignment::center;
  return first == "right" ? NameAlignment::right : NameAlignment::left;
}

// A missing emotion is treated as neutral. Speakers other than the mentor and the cat have no
// picture and get "".
std::string StoryData::portrait(const Json& participant) {
  const std::string speaker = json::string_or(participant, "speaker", "");
  const std::string emotion = json::string_or(participant, "emotion", "neutral");
  if (speaker == "mentor") return MentorPortraits::texture(emotion);
  if (speaker == "murka") return PortraitLocator::instance().pose_file(MURKA_NEUTRAL, emotion);
  return {};
}

}  // namespace cranklet
