#pragma once
// The two top-level screens the program can start. Each takes the open app,
// installs its own frame, drawers and listeners, and answers false with a
// message when it cannot start.
#include <string>

#include "platform/sdl/app.hpp"

namespace cranklet {

bool start_game(App& app, std::string& error);
bool start_workshop(App& app, std::string& error);

// The empty frames shown until the screens exist; the start-up test reads
// them back.
inline constexpr SDL_Color GAME_BACKGROUND{0x2b, 0x3a, 0x2f, 0xff};
inline constexpr SDL_Color WORKSHOP_BACKGROUND{0x1f, 0x2a, 0x44, 0xff};
inline constexpr const char* GAME_TITLE = "cranklet";
inline constexpr const char* WORKSHOP_TITLE = "cranklet — мастерская";

}  // namespace cranklet
