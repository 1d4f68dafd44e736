#pragma once
// The workshop's two level texts. "Код уровня" (LevelCode) is what a player
// gets: the published form, or for a level with campaign settings the
// authored level with its reference machine; in player-test mode the
// published form of the player's level, without the player's parts.
// "Код черновика" (DraftCode), editor mode only, is the authored level whole.
// Both are validated first and written tab-indented.
#include <string>

#include "model/level_data.hpp"

namespace cranklet {

class Workshop;

struct LevelCode {
  // The validated document (or the reason it is not offered).
  static LevelResult document(const Workshop& workshop);
  // Its text, "" when the document failed.
  static std::string text(const Workshop& workshop);
};

struct DraftCode {
  static LevelResult document(const Workshop& workshop);
  static std::string text(const Workshop& workshop);
};

}  // namespace cranklet
