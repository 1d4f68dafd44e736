#include "app/boot.hpp"

#include <cstdio>
#include <memory>

#include "app/start.hpp"
#include "app/web.hpp"
#include "platform/audio.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/text.hpp"

namespace cranklet {

bool offline_game_build() {
#ifdef CRANKLET_OFFLINE_GAME
  return true;
#else
  return false;
#endif
}

LaunchParse parse_launch(const std::vector<std::string_view>& args, bool offline_game) {
  LaunchParse r;
  r.options.mode = offline_game ? StartMode::game : StartMode::workshop;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto arg = args[i];
    if (arg == "--game") {
      r.options.mode = StartMode::game;
    } else if (arg == "--headless") {
      r.options.headless = true;
    } else if (arg == "--frames" || arg.starts_with("--frames=")) {
      std::string_view value;
      if (arg == "--frames") {
        if (i + 1 >= args.size()) {
          r.error = "--frames: missing frame count";
          return r;
        }
        value = args[++i];
      } else {
        value = arg.substr(9);
      }
      const auto n = text::parse_int(value);
      if (!n || *n < 0 || value.starts_with('+')) {
        r.error = text::fill("--frames: not a frame count: %s", {value});
        return r;
      }
      r.options.frames = *n;
    }
  }
  r.ok = true;
  return r;
}

int boot(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const auto launch = parse_launch(args, offline_game_build());
  if (!launch.ok) {
    std::fprintf(stderr, "cranklet: %s\n", launch.error.c_str());
    return 2;
  }

  struct BootState {
    App app;
    // Declared after the app so the device closes before SDL shuts down.
    sdl::SdlAudio audio;
    bool started = true;
    std::string error;
    ~BootState() { audio::install_sink(nullptr); }
  };
#ifdef __EMSCRIPTEN__
  // The browser drives the frames after boot returns, so the state outlives it.
  auto* state = new BootState;
#else
  auto owned = std::make_unique<BootState>();
  auto* state = owned.get();
#endif

  AppOptions options;
  options.headless = launch.options.headless;
  options.frames = launch.options.frames;
  prepare_page();
  if (!state->app.open(options)) {
    std::fprintf(stderr, "cranklet: %s\n", state->app.error().c_str());
    return 1;
  }
#ifndef __EMSCRIPTEN__
  // Sound effects play through one sink for the whole program. Without an
  // audio device the failure is logged once and the game goes on silent.
  // A page may start sound only after the player's first tap, so the web
  // build opens it later.
  state->audio.open();
  audio::install_sink(&state->audio);
#endif
  // The switch to the chosen screen happens at the end of the first frame,
  // as every top-level change does.
  // In a page the per-user files come back from the browser's store first.
  const auto mode = launch.options.mode;
  prepare_user_storage([state, mode] {
    state->app.loop().defer([state, mode] {
      state->started = mode == StartMode::game ? start_game(state->app, state->error)
                                               : start_workshop(state->app, state->error);
      if (!state->started) state->app.quit();
      else on_screen_started(state->app);
    });
  });
  const int code = state->app.run();
  if (!state->started) {
    std::fprintf(stderr, "cranklet: %s\n", state->error.c_str());
    return 1;
  }
  return code;
}

}  // namespace cranklet
