#pragma once
// The two top-level screens the program can start. Each takes the screen
// host, builds its first screen on it, and answers false with a message
// when it cannot start.
#include <string>

#include "canvas/canvas.hpp"
#include "host/screen_host.hpp"

namespace cranklet {

bool start_game(ScreenHost& host, std::string& error);
bool start_workshop(ScreenHost& host, std::string& error);

// The colours and titles of the two first screens.
inline constexpr gfx::Color GAME_BACKGROUND = gfx::Color::rgb(0x2b3a2f);
inline constexpr gfx::Color WORKSHOP_BACKGROUND = gfx::Color::rgb(0x182622);
inline constexpr const char* GAME_TITLE = "cranklet";
inline constexpr const char* WORKSHOP_TITLE = "cranklet — мастерская";

}  // namespace cranklet
