#pragma once
// `cranklet-level run`: runs a level headless to its end.
#include <span>
#include <string>

#include "model/level_data.hpp"

namespace cranklet::level_tool {

// args: FILE [--testing] [--finish-on-rest] [--time-limit S]. The level is
// read through `read`, the tool's one gate for level files. Prints success,
// score, message, elapsed, ticks and the final state's hash. Exit status: 0
// when the run succeeded, 1 when it failed or could not start, 2 on a usage
// error.
int run_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path));

// The usage line of the command.
inline constexpr const char* RUN_USAGE = "run FILE [--testing] [--finish-on-rest] [--time-limit S]";

}  // namespace cranklet::level_tool
