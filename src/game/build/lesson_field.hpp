#pragma once
// The game screen's field page "lesson" made as the lesson build screen.
#include "game/field_screen.hpp"

namespace cranklet {

class Game;

// The lesson screen for a request of the machine kind, else null (the page
// is someone else's to make).
FieldScreen* make_lesson_field(Game& game, ui::Control& parent, const FieldRequest& request);

}  // namespace cranklet
