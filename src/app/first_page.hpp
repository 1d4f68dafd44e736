#pragma once
// The first screens of the two start paths until the game screen and the
// workshop exist: a card with the title, the version and a button that
// sounds one effect and counts its taps, drawn through the screen host.
// The splash of the game path is here too.
#include <string>

#include "canvas/canvas.hpp"
#include "host/project_settings.hpp"
#include "host/screen_host.hpp"

namespace cranklet {

struct FirstPageLook {
  std::string title;
  std::string language;  // "ru", "en" or "tr"
  gfx::Color background;
};

// Replaces the tree's content with the page.
void show_first_page(ScreenHost& host, const FirstPageLook& look);

// The screen's title on its colour, while the screen is being built.
void show_title_card(ScreenHost& host, const std::string& title, gfx::Color background);

// The splash: its colour over the whole window and its picture, when it
// decodes, fitted inside the window and centred.
void show_splash(ScreenHost& host, const ProjectSettings& settings);

}  // namespace cranklet
