#pragma once
// What a level text pasted into the workshop becomes, in each mode. In
// player-test mode: its published form (the level's own parts, their wires
// and the packs they need). In editor mode: its packs joined to the
// author's library (the library first, a pack of the level replacing the
// library's pack of its id in place, the level's others after; when the
// two cannot be joined the level keeps its own packs), and every part of
// scope "player" made a part of scope "test", so the draft holds no player
// parts. The answer has passed the level checks, or is their message.
//
// It leans on the model alone, so the fuzz build takes it without the
// screens.
#include <string_view>

#include "json/json.hpp"
#include "model/level_data.hpp"

namespace cranklet {

struct LevelImport {
  static LevelResult take(std::string_view raw, bool player_test, const Json& library);
};

}  // namespace cranklet
