#pragma once
// `cranklet-level verify`: proves every packaged level of a content folder
// solvable by the run that plays it.
#include <span>
#include <string>

#include "model/level_data.hpp"

namespace cranklet::level_tool {

// args: DIR [--jobs N]. For every level file of DIR (its "tutorial" and
// "journey" folders, as the campaign reads them): the file passes the
// tool's gate `read` and the campaign's theme rule; its reference solution
// runs to rest and succeeds; for a lesson, the lesson's placements as the
// lesson screen makes them fail the pass rule without the lesson's change
// and pass it with the change (lessons without a change: fail with no
// placement, pass with the placements). One line per level, in number
// order. Exit status: 0 when every level passed, 1 when any failed or none
// was found, 2 on a usage error.
int verify_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path));

inline constexpr const char* VERIFY_USAGE = "verify DIR [--jobs N]";

}  // namespace cranklet::level_tool
