#pragma once
// The campaign: 200 packaged levels, 1 to 10 guided lessons and 11 to 200
// free-build levels on the journey map. `Campaign` reads each level file once
// per process, hands out the player's view of a level with its build guard,
// and answers the shell's and build screens' questions about budgets,
// rewards, offered definitions, free parts, the shop and lesson passes.
//
// Files are "<root>/tutorial/NN.json" for lessons and "<root>/journey/NN.json"
// for the rest; levels up to 100 must be of theme "garage", later ones of
// theme "blueprint". A missing file is a level not yet made; a broken or
// mis-themed one is logged once and counts as missing for the whole process.
//
// The caches are guarded by a lock, so runs checked on several threads can
// share them.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The web build's C library defines PAGE_SIZE (the memory page) as a macro,
// which would swallow the campaign's own constant of that name.
#ifdef PAGE_SIZE
#undef PAGE_SIZE
#endif
#include <vector>

#include "json/json.hpp"
#include "model/lesson_state.hpp"
#include "model/offered_definitions.hpp"
#include "model/level_data.hpp"
#include "model/part_record.hpp"
#include "model/run_record.hpp"
#include "platform/geometry.hpp"

namespace cranklet {

// Where a lesson's part goes: kind, cell, angle and the settings it is
// given on placement.
struct LessonPlacement {
  std::string part;
  geometry::Vec2 at;
  double angle = 0.0;
  Json settings = Json::object();
};

// One guided lesson.
struct LessonSpec {
  std::string part;
  geometry::Vec2 at;
  double angle = 0.0;
  long long reward = 0;
  // "" or "rotate", "power_up", "power_down", "material", "size_up",
  // "form_next": the change asked for after placing.
  std::string tune;
  Json value;  // the goal of the change (null without one)
  Json settings = Json::object();
  std::optional<LessonPlacement> second;

  LessonPlacement first() const { return {part, at, angle, settings}; }
};

class Campaign {
 public:
  static constexpr int PLAYABLE_COUNT = 200;
  static constexpr int PAGE_SIZE = 10;
  static constexpr int PAGE_COUNT = 21;
  static constexpr int GARAGE_LAST_LEVEL = 100;
  static constexpr int LESSON_COUNT = 10;
  static constexpr std::array<std::pair<std::string_view, int>, 11> GARAGE_UNLOCKS{{
      {"ball", 2},
      {"cube", 3},
      {"star", 8},
      {"bumper", 10},
      {"seesaw", 20},
      {"weight", 20},
      {"axe", 30},
      {"rope", 30},
      {"bowling_ball", 30},
      {"ball_cradle", 30},
      {"balance_scale", 30},
  }};
  static constexpr std::array<std::string_view, 3> NEEDS_INTRODUCTION{"candle", "electric_candle", "spiral_ramp"};
  static constexpr std::array<std::string_view, 2> GUIDES{"gap_ramp", "curved_ramp"};
  static constexpr int GUIDE_UNLOCK_LESSON = 10;
  static constexpr std::array<std::string_view, 6> PARTS{"ramp",          "gate",     "spring",
                                                         "material_gate", "gap_ramp", "curved_ramp"};
  static constexpr long long BOLT_COST = 30;
  static constexpr long long UPGRADED_POWER = 5;
  static constexpr std::string_view RECEIVER = "receiver";

  static const std::array<LessonSpec, LESSON_COUNT>& lessons();

  // ---- Level files ----
  // The player view with a new guard, or an empty document when missing.
  static LevelDocument load_level(int number);
  // A deep copy of the authored level (reference solution included), or an
  // empty document.
  static LevelDocument load_reference(int number);
  static bool has_level(int number);
  // "<root>/tutorial/NN.json" or "<root>/journey/NN.json".
  static std::string level_path(int number);

  // ---- Budgets, rewards and dialogue ----
  static bool guided(int number) { return number >= 1 && number <= LESSON_COUNT; }
  static long long reward(int number);
  static long long budget(const LevelDocument& document);
  static std::string dialogue(int number, std::string_view step, std::string_view language,
                              std::string_view fallback = "");

  // ---- Free parts and the shop ----
  static int free_after(std::string_view id);
  static std::vector<std::string> free_parts(int cleared);
  static long long threshold(const PartDefinition& definition);
  static bool purchased_definition(const PartDefinition& definition);
  static long long price(const PartDefinition& definition);
  // Definition id -> the definition the document offers.
  static std::map<std::string, DefinitionRef> definitions(const LevelDocument& document = {},
                                                          bool restrict_campaign = true);
  static std::map<std::string, DefinitionRef> shop_definitions();
  // The same two, in the order the packs and levels offer them.
  static OfferedDefinitions ordered_definitions(const LevelDocument& document = {}, bool restrict_campaign = true);
  static OfferedDefinitions ordered_shop_definitions();
  // Kind -> the number of the first level whose "introduce" list names it,
  // in order of first introduction.
  static const std::vector<std::pair<std::string, int>>& introductions();
  static std::vector<PartRecord> draft_parts(int number, const std::vector<PartRecord>& saved);
  static std::vector<std::string> available_materials(const LevelDocument& document, std::string_view kind);

  // ---- Guided lessons ----
  // The lesson's row; number 1 to 10 (others give lesson 1's row).
  static const LessonSpec& lesson(int number);
  // The placement due after `count` placed parts, or nothing.
  static std::optional<LessonPlacement> placement(int number, std::size_t count);
  // The change still due, or "".
  static std::string tuning(int number, const LessonState& state);
  static bool passed(int number, const RunRecord& run, bool success, int spring_level = 0);
  static PartRecord player_part(std::string_view id, std::string_view kind, geometry::Vec2 at, double angle,
                                int spring_level = 0, DefinitionRef definition = nullptr);
  static LevelDocument sandbox();

  // ---- Content root ----
  // The folder holding "tutorial" and "journey": the one set here, else
  // "content" beside the executable, else the source tree's.
  static std::string content_root();
  // For tests and tools only: read from another folder, with every cache
  // dropped. An empty root goes back to the default. The game never calls it.
  static void set_content_root(std::string root);
  static void reset_for_tests();
};

}  // namespace cranklet
