#pragma once
// Trial benches: a small sandbox field on which the player tries one part
// definition before building with it. The bench holds the start box and the
// finish funnel placed so that the cargo meets the part, the fixtures the
// part needs to show what it does (fixed for the player) with their wires,
// and the player's own copy of the part. Each kind also has a one-line tip
// that the free build screen shows as its status line.
//
// Stateless: every call builds a new bench.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/level_data.hpp"
#include "model/locale_choice.hpp"
#include "model/part_record.hpp"

namespace cranklet {

struct TrialScenario {
  // Start, finish and fixtures (scope "level") and every bench wire, also
  // those that lead to the player's parts.
  LevelDocument level;
  // The player's parts (scope "player"): the tried part first.
  std::vector<PartRecord> parts;
};

class PartTrials {
 public:
  static constexpr std::string_view PACK_ID = "trial_parts";
  static constexpr std::string_view PACK_TITLE = "Trial";
  static constexpr std::string_view PLAYER_PART = "player_1";
  static constexpr std::string_view PLAYER_WEIGHT = "player_2";
  // The kinds that share the device bench (fan, sailboat, switch, timer).
  static constexpr std::array<std::string_view, 4> DEVICE_KINDS{"fan", "boat", "pressure_switch", "timer"};

  // Kind -> its tip; every kind not listed gets GENERAL_TIP.
  static const std::array<std::pair<std::string_view, TextVariants>, 15> TIPS;
  static const TextVariants GENERAL_TIP;

  // The bench for a part definition (a stock one or a pack's variant);
  // `spring_level` goes on to the making of the player's parts.
  static TrialScenario scenario(const DefinitionRef& definition, int spring_level = 0);
  // The tip of the kind in the language (English for a language without a
  // column of its own), the general tip for a kind without one.
  static std::string instruction(std::string_view kind, std::string_view language);
};

}  // namespace cranklet
