#include "app/web.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/page_bridge.hpp"
#include "platform/sdl/system.hpp"
#include "platform/storage.hpp"
#include "platform/text.hpp"
#endif

namespace cranklet {

#ifndef __EMSCRIPTEN__

void prepare_user_storage(std::function<void()> then) { then(); }
void on_screen_started(App&) {}

#else

namespace {

// Marks the page once a frame of the started screen is on it.
EM_JS(void, cranklet_js_first_frame, (int pixels_w, int pixels_h, int window_w, int window_h), {
  var root = document.documentElement;
  root.setAttribute("data-cranklet-pixels", pixels_w + "x" + pixels_h);
  root.setAttribute("data-cranklet-window", window_w + "x" + window_h);
  root.setAttribute("data-cranklet-frame", "1");
  console.log("cranklet: first frame");
});

// The page's checks report into elements of their own, which the browser
// test reads.
void report(const std::string& id, const std::string& text) {
  auto& page = page::bridge();
  if (!page.exists(id)) page.create(id, "output");
  page.set_text(id, text);
}

std::string selftest_file() { return files::join(sdl::user_data_dir(), "selftest.txt"); }

// ?selftest=persist&step=write&value=V saves V; &step=read reads it back.
void selftest_persist() {
  auto& page = page::bridge();
  const auto step = page.query_value("step");
  if (step == "write") {
    storage::save(selftest_file(), page.query_value("value"), [](files::Status s) {
      report("cranklet-selftest", s ? "saved" : "failed: " + s.error);
    });
  } else {
    const auto r = files::read(selftest_file());
    report("cranklet-selftest", r ? "read:" + r.data : "missing: " + r.error);
  }
}

// ?selftest=bridge: a button of ours that answers taps; the second tap
// removes it.
void selftest_bridge() {
  auto& page = page::bridge();
  const std::string id = "cranklet-probe";
  std::string failures;
  auto check = [&](files::Status s) {
    if (!s) failures += s.error + "; ";
  };
  check(page.create(id, "button"));
  check(page.set_text(id, "probe"));
  for (auto [k, v] : {std::pair{"position", "fixed"}, {"left", "10px"}, {"top", "10px"}, {"z-index", "5"},
                      {"padding", "8px 16px"}})
    check(page.set_style(id, k, v));
  check(page.set_attribute(id, "title", "probe"));
  if (page.create("canvas", "div")) failures += "foreign id accepted; ";
  if (page.create("cranklet-script", "script")) failures += "script tag accepted; ";
  if (page.set_attribute(id, "onclick", "alert(1)")) failures += "handler attribute accepted; ";
  auto taps = std::make_shared<int>(0);
  const auto listener = page.listen(id, "click", [taps, id](const page::Event& e) {
    auto& p = page::bridge();
    if (++*taps == 1) {
      p.set_text(id, "clicked " + e.type);
    } else {
      p.remove(id);
      report("cranklet-selftest", p.exists(id) ? "failed: still there" : "removed");
    }
  });
  if (!listener) failures += "listen failed; ";
  report("cranklet-selftest", failures.empty() ? "ready pointer=" + page.pointer_type() : "failed: " + failures);
}

}  // namespace

void prepare_user_storage(std::function<void()> then) {
  std::string error;
  const auto dir = sdl::user_data_dir(&error);
  if (dir.empty()) {
    log_error(error);
    then();
    return;
  }
  storage::mount(dir, [then = std::move(then)](files::Status s) {
    // Without the store the game still runs; its saves just do not outlive
    // the page, which the player is told by the log.
    if (!s) log_error(s.error);
    then();
  });
}

void on_screen_started(App& app) {
  page::bridge().on_back([] {
    for (auto type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_AC_BACK;
      e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      SDL_PushEvent(&e);
    }
  });

  // The frame callback runs before the frame is drawn: the one after the
  // first has the started screen's frame on the page.
  auto seen = std::make_shared<int>(0);
  auto id = std::make_shared<FrameLoop::Id>(0);
  *id = app.loop().on_frame([&app, seen, id](double) {
    if (++*seen < 2) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(app.renderer(), &pw, &ph);
    SDL_GetWindowSize(app.window(), &ww, &wh);
    cranklet_js_first_frame(pw, ph, ww, wh);
    app.loop().remove(*id);
  });

  const auto selftest = page::bridge().query_value("selftest");
  if (selftest.empty()) return;
  app.add_event_listener([](const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) report("cranklet-selftest-tap", text::fill("finger %s %s", {text::format_number(e.tfinger.x), text::format_number(e.tfinger.y)}));
    if (e.type == SDL_MOUSEBUTTONDOWN) report("cranklet-selftest-click", text::fill("mouse %s %s", {text::format_int(e.button.x), text::format_int(e.button.y)}));
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_AC_BACK) report("cranklet-selftest-back", "back");
  });
  if (selftest == "persist") selftest_persist();
  if (selftest == "bridge") selftest_bridge();
}

#endif

}  // namespace cranklet
