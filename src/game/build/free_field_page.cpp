/*
 * Adds a FreeMachine under the given parent and shows the requested field on it; a request of
 * another kind leaves the parent untouched.
 */
#include "game/build/free_field_page.hpp"

#include "game/build/free_machine.hpp"

namespace cranklet {

FieldScreen* make_free_field(Game& game, ui::Control& parent, const FieldRequest& request, audio::AudioSink& sink) {
  if (request.kind != FieldRequest::Kind::free) return nullptr;
  auto* screen = parent.add<FreeMachine>(sink);
  screen->show_field(game, request.number, request.height, request.definition, request.opus);
  return screen;
}

}  // namespace cranklet
