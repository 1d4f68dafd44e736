#include "app/first_page.hpp"
#include "app/start.hpp"
#include "model/campaign.hpp"
#include "model/locale_choice.hpp"
#include "platform/sdl/facts.hpp"

namespace cranklet {

bool start_game(ScreenHost& host, std::string& error) {
  error.clear();
  // The game screen takes over from here once it exists: it reads the save,
  // loads the campaign and queues its first render.
  host.app().set_title(GAME_TITLE);
  // The game reads and caches every campaign level once at its start (the
  // languages of their dialogue are gathered from them); it is done here
  // already so that the start costs what it will.
  for (int number = 1; number <= Campaign::PLAYABLE_COUNT; ++number) Campaign::load_level(number);
  show_first_page(host, {GAME_TITLE, LocaleChoice::supported(sdl::locale_language()), GAME_BACKGROUND});
  return true;
}

}  // namespace cranklet
