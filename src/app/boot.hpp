#pragma once
// Start-up: reads the command line, opens the app and hands it to the game
// or to the workshop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/project_settings.hpp"
#include "host/screen_host.hpp"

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

// What the first frame shows and when the chosen screen takes over. At once
// the splash (game path, splash on) or the screen's title on its colour, so
// no frame is a plain colour. The answer is to be called when the per-user
// files are ready; `start` then runs at the end of a frame, and after a
// splash at the end of the frame after one more that drew the splash (at
// once without a display).
std::function<void()> stage_start(ScreenHost& host, StartMode mode, const ProjectSettings& project,
                                  std::function<void()> start);

// The whole program: exit code 0 on a normal end, 1 when the window cannot
// be opened, the start fails or a script step fails, 2 for a malformed
// command line or an unreadable script.
int boot(int argc, char** argv);

}  // namespace cranklet
