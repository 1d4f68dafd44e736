// The pets page hosted by the game screen.
#include "game/game.hpp"
#include "game/pet_room.hpp"

namespace cranklet {

void Game::_draw_pets() {
  auto* room = page_root->add<PetRoom>(pet_clock, pet_seed);
  room->set_rect({0, 0, WIDTH, height});
  room->show_room(*progress, height, [this] { _open_treat_shop_from_pets(); });
}

void Game::_open_treat_shop_from_pets() {
  // The shop's treats, scrolled to the top, pushed so Back returns here.
  shop_section = "treats";
  shop_scroll_offset = 0;
  _push("shop");
}

}  // namespace cranklet
