#pragma once
// The free build screen as the game screen's field page: what the program
// hands the game as its `make_field` for "course", "sandbox", "trial" and
// "opus_magnum". Other requests (the lesson screen's) get null, so the
// caller may answer them itself.
#include "game/field_screen.hpp"
#include "platform/audio.hpp"

namespace cranklet {

class Game;

FieldScreen* make_free_field(Game& game, ui::Control& parent, const FieldRequest& request,
                             audio::AudioSink& sink = audio::sink());

}  // namespace cranklet
