#pragma once
// `cranklet-level verify`: proves every packaged level of a content folder
// solvable by the run that plays it.
#include <span>
#include <string>

#include "model/level_data.hpp"

namespace cranklet::level_tool {

// args: DIR [--jobs N] [--report]. For every level file of DIR (its
// "tutorial" and "journey" folders, as the campaign reads them): the file
// passes the tool's gate `read` and the campaign's theme rule, then six
// checks: 1 its reference solution runs to rest and succeeds; 2 the fixed
// field alone fails and so does the reference without any one of its parts
// (for a lesson instead: the lesson's placements as the lesson screen makes
// them fail the pass rule without the lesson's change and pass it with the
// change; lessons without a change fail with no placement and pass with the
// placements); 3 the reference is within a player's reach (grid, turns,
// kits, budget); 4 each reference part still succeeds in three of its four
// one-step shifts, unless the level gives its reason under the dialogue
// step "knife_edge"; 5 introduced kinds appear and no reference kind comes
// before it can be had; 6 the level differs from the one before. Lessons
// skip checks 3 and 4. One line per level, in number order; with --report
// a table of the campaign instead, also written to DIR/CAMPAIGN.md. Exit
// status: 0 when every level passed, 1 when any failed or none was found,
// 2 on a usage error.
int verify_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path));

inline constexpr const char* VERIFY_USAGE = "verify DIR [--jobs N] [--report]";

}  // namespace cranklet::level_tool
