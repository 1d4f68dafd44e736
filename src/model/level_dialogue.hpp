#pragma once
// The mentor's lines of one level (`LevelDialogue`): a JSON object
//   {"default_language": code, "steps": {step: {language: line}},
//    "emotions": {step: pose}}
// Steps, and languages inside a step, keep the order of the source object;
// every operation here works on whatever key order it is given, so a
// dialogue read back from a key-sorted level text works the same.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"

namespace cranklet {

// One row of a constant table: an id and its Russian editor label.
struct LabeledId {
  std::string_view id;
  std::string_view label;
};

struct DialogueData {
  static constexpr std::string_view DEFAULT_LANGUAGE = "ru";
  static constexpr std::array<std::string_view, 2> BASE_LANGUAGES{"ru", "en"};

  static constexpr std::size_t MAX_STEPS = 48;
  static constexpr std::size_t MAX_LANGUAGES = 24;
  static constexpr std::size_t MAX_LINE_LENGTH = 320;
  static constexpr std::size_t MAX_STEP_ID_LENGTH = 48;
  static constexpr std::size_t MAX_EMOTIONS = 48;

  // Pose id -> label, in the order the editors list the poses.
  static constexpr std::array<LabeledId, 14> EMOTIONS{{
      {"neutral", "Спокойная"},
      {"explain", "Объясняет"},
      {"thinking", "Задумалась"},
      {"oops", "Упс!"},
      {"happy", "Радуется"},
      {"sad", "Грусть"},
      {"embarrassed", "Смущение"},
      {"angry", "Злость"},
      {"crying", "Плач"},
      {"irony", "Ирония"},
      {"sarcasm", "Сарказм"},
      {"determined", "Решимость"},
      {"pleading", "Умоляющий взгляд"},
      {"whisper", "Шёпот"},
  }};

  // Standard step id -> label, in editor order.
  static constexpr std::array<LabeledId, 28> STEPS{{
      {"title", "Название уровня"},
      {"objective", "Задание перед уровнем"},
      {"intro", "Вход в уровень"},
      {"missing", "Не хватает детали"},
      {"gate_needed", "Врата нужны до первого прогона"},
      {"shop", "В магазине"},
      {"bought", "После покупки"},
      {"upgrade_needed", "Нужна прокачка"},
      {"workshop", "В мастерской"},
      {"upgraded", "После прокачки"},
      {"resumed", "Возврат в уровень"},
      {"place", "Пора поставить деталь"},
      {"placed", "Деталь установлена"},
      {"choose_second", "Выбор второй детали"},
      {"place_second", "Расстановка второй детали"},
      {"tune", "Настройка детали или материала"},
      {"test_try", "Вася предлагает запустить тест"},
      {"test_watch", "Муся наблюдает за тестом"},
      {"test_rewind", "Муся предлагает перемотать тест"},
      {"test_corrected", "Вася о повторной проверке"},
      {"cover_closed", "Муся о закрытом кожухе"},
      {"cover_opened", "Вася об открытом кожухе"},
      {"cover_always_open", "Вася о пуске с открытым кожухом"},
      {"ready", "Расстановка готова к запуску"},
      {"hint", "Подсказка на случай промаха"},
      {"hint_vasya", "Комментарий Васи по нажатию"},
      {"hint_musya", "Комментарий Муси по нажатию"},
      {"success", "Уровень пройден"},
  }};

  // Step id -> the pose shown when the dialogue sets none (id = step,
  // label = pose id). A step missing here is neutral.
  static constexpr std::array<LabeledId, 28> DEFAULT_EMOTIONS{{
      {"title", "neutral"},        {"objective", "explain"},      {"intro", "explain"},
      {"missing", "thinking"},     {"gate_needed", "thinking"},   {"shop", "neutral"},
      {"bought", "happy"},         {"upgrade_needed", "thinking"}, {"workshop", "neutral"},
      {"upgraded", "happy"},       {"resumed", "neutral"},        {"place", "explain"},
      {"placed", "thinking"},      {"choose_second", "thinking"}, {"place_second", "explain"},
      {"tune", "thinking"},        {"test_try", "neutral"},       {"test_watch", "neutral"},
      {"test_rewind", "neutral"},  {"test_corrected", "neutral"}, {"cover_closed", "neutral"},
      {"cover_opened", "neutral"}, {"cover_always_open", "neutral"}, {"ready", "neutral"},
      {"hint", "explain"},         {"hint_vasya", "neutral"},     {"hint_musya", "neutral"},
      {"success", "happy"},
  }};

  // {"default_language": "ru", "steps": {}}
  static Json empty();

  // A cleaned copy, or an empty object when any rule is broken.
  static Json normalize(const Json& value);

  // The 28 standard ids in editor order, then the dialogue's custom steps in
  // its own order.
  static std::vector<std::string> step_keys(const Json& dialogue);

  // The pose of a step: its own, else "oops" after a miss, else its default.
  static std::string emotion(const Json& dialogue, std::string_view step, bool missed = false);

  // Sets the step's pose, or removes it for "". A pose that is not in
  // EMOTIONS, or a step that `normalize` would not accept a pose for (not a
  // standard step and not held by the dialogue), is refused: the dialogue is
  // left unchanged and the answer is false, so an editor slip can never make
  // the whole dialogue invalid later.
  static bool set_emotion(Json& dialogue, std::string_view step, std::string_view pose);

  static bool language_valid(const Json& value);
  static bool language_code_valid(std::string_view code);
  static bool step_id_valid(std::string_view id);
  static bool is_standard_step(std::string_view id);
  static bool is_emotion(std::string_view pose);

  // The step's line in the language (then its base language, then the
  // dialogue's default language), else the fallback; names expanded.
  static std::string line(const Json& dialogue, std::string_view step, std::string_view language,
                          std::string_view fallback = "");

  // "ru", "en", the default language, then every language with a line, in
  // order of first appearance, each once.
  static std::vector<std::string> languages(const Json& dialogue);
};

}  // namespace cranklet
