#include "app/start.hpp"

namespace cranklet {

bool start_workshop(App& app, std::string& error) {
  error.clear();
  // The workshop takes over from here once it exists: it reads its draft
  // and interface settings from the per-user folder and builds its editor.
  app.set_title(WORKSHOP_TITLE);
  app.set_background(WORKSHOP_BACKGROUND);
  return true;
}

}  // namespace cranklet
