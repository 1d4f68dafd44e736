#pragma once
// What the program does differently in a page. Each call is a no-op on the
// desktop (prepare_user_storage calls `then` at once), so the start-up path
// stays one.
#include <functional>

#include "host/screen_host.hpp"

namespace cranklet {

// Before the window opens. Web: SDL listens for keys on the canvas only, so
// typing into the page's own fields (the bridge's) reaches those fields.
void prepare_page();

// Web: mounts the browser's store over the per-user folder and calls `then`
// once it is loaded, so no screen reads the folder before its files are back.
void prepare_user_storage(std::function<void()> then);

// After the first screen has started. Web: the browser's back action becomes
// the back key (SDLK_AC_BACK, as a phone's back button arrives), the page is
// told when the first frame is drawn (the attribute data-cranklet-frame on
// <html> and a console line), and the page's own checks (?selftest=...) run.
void on_screen_started(ScreenHost& host);

}  // namespace cranklet
