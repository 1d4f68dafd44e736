#pragma once
// Stories: short scenes in which the mentor, the cat and the player talk, one
// line after another. A `StoryDocument` maps event names to arrays of
// `StoryLine`, plus optional "backgrounds" (event -> background id). Events
// and lines keep their source order; texts are maps language -> text with
// inline markup (see story_markup.hpp).
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/level_dialogue.hpp"

namespace cranklet {

// An event a story can be shown on, with its Russian caption.
struct StoryEvent {
  std::string key;
  std::string caption;
};
using EventTable = std::vector<StoryEvent>;

enum class NameAlignment { left, right, center };

// What a story file reader hands back.
struct StoryFileRead {
  enum class Status { ok, unreadable, too_large };
  Status status = Status::unreadable;
  std::string text;
};
// Reads a whole file, refusing (too_large) one of more than max_bytes bytes
// without reading it all.
using StoryFileReader = std::function<StoryFileRead(const std::string& path, std::size_t max_bytes)>;

struct StoryData {
  static constexpr std::string_view FIRST_LAUNCH = "first_launch";
  static constexpr std::string_view JOURNEY_PAGE_PREFIX = "journey_page_";
  static constexpr std::string_view ENTRY_PATH = "content/entry-story.json";
  static constexpr std::string_view BACKGROUNDS_KEY = "backgrounds";
  static constexpr std::string_view CURRENT_SCREEN = "screen";
  static constexpr std::string_view MURKA_NEUTRAL = "art/murka.png";

  static constexpr std::size_t MAX_LINES = 32;
  static constexpr std::size_t MAX_LANGUAGES = 24;
  static constexpr std::size_t MAX_LENGTH = 2000;
  // The entry story is read with the same ceiling as a level text, in
  // characters; the file itself may take at most four bytes per character.
  static constexpr std::size_t MAX_ENTRY_TEXT = 9u * 1024u * 1024u;
  static constexpr std::size_t MAX_ENTRY_FILE_BYTES = 4u * MAX_ENTRY_TEXT;

  static constexpr std::array<LabeledId, 4> BACKGROUNDS{{
      {"screen", "Текущий экран"},
      {"yard", "Двор у сарая"},
      {"garage", "Внутри гаража"},
      {"blueprint", "Чертёжный стол"},
  }};
  static constexpr std::array<std::string_view, 3> SPEAKERS{"mentor", "player", "murka"};
  static constexpr std::array<LabeledId, 2> SIDES{{{"left", "Слева"}, {"right", "Справа"}}};

  // First start and the first visit of each page, keyed by page name.
  static constexpr std::array<LabeledId, 17> SCREEN_EVENTS{{
      {"first_launch", "Первый запуск игры"},
      {"menu", "Первый вход · Главное меню"},
      {"journey", "Первый вход · Путешествие"},
      {"lesson", "Первый вход · Обучающий уровень"},
      {"course", "Первый вход · Самостоятельный уровень"},
      {"shop", "Первый вход · Магазин"},
      {"workshop", "Первый вход · Мастерская"},
      {"opus_magnum", "Первый вход · Opus Magnum"},
      {"sandbox", "Первый вход · Песочница"},
      {"trial", "Первый вход · Проба детали"},
      {"pets", "Первый вход · Питомцы"},
      {"union", "Первый вход · Союз"},
      {"feed", "Первый вход · Лента"},
      {"profile", "Первый вход · Профиль"},
      {"inventory", "Первый вход · Инвентарь"},
      {"settings", "Первый вход · Настройки"},
      {"chat", "Первый вход · Чат"},
  }};
  // First use of each activity button of the menu.
  static constexpr std::array<LabeledId, 4> ACTIVITY_EVENTS{{
      {"calendar", "Первый вход · Календарь"},
      {"gift", "Первый вход · Подарок"},
      {"dice", "Первый вход · Кубик"},
      {"trophy", "Первый вход · Трофей"},
  }};

  // The level story events.
  static const EventTable& EVENTS();
  // The 17 screen events, the 4 activity events, then the entry of every
  // journey page 1 to 19: 40 events, in editor order. Built on first use.
  static const EventTable& ENTRY_EVENTS();

  // {"ok": true, "story": cleaned document} or the first broken rule's
  // message.
  static ValidationResult validate(const Json& value, const EventTable& events = EVENTS());
  // A JSON text checked against ENTRY_EVENTS.
  static ValidationResult parse_entries(std::string_view text);
  // parse_entries of the file's whole text: a missing or unreadable file
  // reads as empty text, a file over the size ceiling fails like a broken
  // one. Relative paths lie under the package root.
  static ValidationResult read_entries(const std::string& path = std::string(ENTRY_PATH),
                                       const StoryFileReader& reader = read_file);
  // The package's own file reader.
  static StoryFileRead read_file(const std::string& path, std::size_t max_bytes);

  // The event's background id, "screen" when it has none.
  static std::string background(const Json& story, std::string_view event);
  // "journey_page_<first level>" for pages 1 to 19, "" otherwise.
  static std::string journey_page_event(long long page);
  // The journey page of a listed journey-page event; -1 for any other.
  static long long journey_page_index(std::string_view event);

  static Json new_line();
  static Json new_participant(std::string_view speaker = "mentor", std::string_view side = "left",
                              std::string_view emotion = "neutral");
  // The line's participants, held by the line itself: the entries of its
  // "participants" array, or the line alone for a one-speaker line, so a
  // speaker, side or emotion changed through the result changes the line.
  // Empty for an empty object or anything but an object. Valid until the
  // line is moved or its "participants" array changes size.
  static std::span<Json> participants(Json& line);
  static std::span<const Json> participants(const Json& line);
  static void participants(const Json&& line) = delete;  // would point into a temporary

  // "ru", "en", then every language of any line's text, in order of first
  // appearance, each once.
  static std::vector<std::string> languages(const Json& story);

  // The text to show for a line in a language, names expanded; "" when it
  // has none.
  static std::string caption(const Json& line, std::string_view language, std::string_view default_language = "ru");

  static std::string speaker_name(std::string_view speaker, std::string_view language);
  // {speaker: name} for the three speakers, in SPEAKERS order.
  static Json speaker_labels(std::string_view language);
  // The participants' names joined by ", " in line order.
  static std::string speaker_names(std::span<const Json> participants, std::string_view language);
  static NameAlignment name_alignment(std::span<const Json> participants);

  // The file of the speaker's picture for its pose; "" for the player, who
  // is never drawn, and when the required neutral picture is missing.
  static std::string portrait(const Json& participant);

  static const StoryEvent* find_event(const EventTable& events, std::string_view key);
};

}  // namespace cranklet
