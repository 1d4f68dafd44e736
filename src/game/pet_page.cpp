// The pets page hosted by the game screen.
#include "game/game.hpp"
#include "game/pet_room.hpp"

namespace cranklet {

void Game::_draw_pets() {
  auto* room = page_root->add<PetRoom>(pet_clock, pet_seed);
  room->set_rect({0, 0, WIDTH, height});
  // The shop opens on its treats, scrolled to the top, pushed so that Back
  // returns here.
  room->show_room(*progress, height, [this] { _open_treat_shop(); });
}

}  // namespace cranklet
