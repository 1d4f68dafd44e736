#pragma once
// Start-up: reads the command line, opens the app and hands it to the game
// or to the workshop.
#include <string>
#include <string_view>
#include <vector>

namespace cranklet {

enum class StartMode { game, workshop };

struct LaunchOptions {
  StartMode mode = StartMode::workshop;
  bool headless = false;   // --headless: no display (SDL dummy video driver)
  long long frames = -1;   // --frames N: stop after N frames
  std::string script;      // --script FILE: play the steps of the file (needs --headless)
  std::string shots;       // --shots DIR: where the script's shots go
};

struct LaunchParse {
  bool ok = false;
  LaunchOptions options;
  std::string error;
};

// True in a build made with the offline_game option.
bool offline_game_build();

// The game starts when the build is an offline game build or the arguments
// hold "--game"; the workshop otherwise. Arguments it does not know are left
// for the engine's callers and ignored here.
LaunchParse parse_launch(const std::vector<std::string_view>& args, bool offline_game);

// The whole program: exit code 0 on a normal end, 1 when the window cannot
// be opened, the start fails or a script step fails, 2 for a malformed
// command line or an unreadable script.
int boot(int argc, char** argv);

}  // namespace cranklet
