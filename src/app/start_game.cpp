#include "app/first_page.hpp"
#include "app/start.hpp"
#include "model/locale_choice.hpp"
#include "platform/sdl/facts.hpp"

namespace cranklet {

bool start_game(ScreenHost& host, std::string& error) {
  error.clear();
  // The game screen takes over from here once it exists: it reads the save,
  // loads the campaign and queues its first render.
  host.app().set_title(GAME_TITLE);
  show_first_page(host, {GAME_TITLE, LocaleChoice::supported(sdl::locale_language()), GAME_BACKGROUND});
  return true;
}

}  // namespace cranklet
