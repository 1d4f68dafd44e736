/*
 * Makes the lesson build screen under the given parent and hands it the level number, saved state
 * and page height from the request.
 */
#include "game/build/lesson_field.hpp"

#include "game/build/machine_screen.hpp"
#include "game/game.hpp"

namespace cranklet {

FieldScreen* make_lesson_field(Game& game, ui::Control& parent, const FieldRequest& request) {
  if (request.kind != FieldRequest::Kind::machine) return nullptr;
  auto* screen = parent.add<MachineScreen>();
  screen->show_machine(game, request.number, game._state(request.number), request.height);
  return screen;
}

}  // namespace cranklet
