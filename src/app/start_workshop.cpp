#include "app/first_page.hpp"
#include "app/start.hpp"

namespace cranklet {

bool start_workshop(ScreenHost& host, std::string& error) {
  error.clear();
  // The workshop takes over from here once it exists: it reads its draft
  // and interface settings from the per-user folder and builds its editor.
  // It speaks Russian only.
  host.app().set_title(WORKSHOP_TITLE);
  show_first_page(host, {WORKSHOP_TITLE, "ru", WORKSHOP_BACKGROUND});
  return true;
}

}  // namespace cranklet
