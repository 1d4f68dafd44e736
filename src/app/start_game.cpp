#include "app/start.hpp"

namespace cranklet {

bool start_game(App& app, std::string& error) {
  error.clear();
  // The game screen takes over from here once it exists: it reads the save,
  // loads the campaign and queues its first render.
  app.set_title(GAME_TITLE);
  app.set_background(GAME_BACKGROUND);
  return true;
}

}  // namespace cranklet
