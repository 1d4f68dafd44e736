#include "app/boot.hpp"

#include <cstdio>
#include <memory>

#include "app/first_page.hpp"
#include "app/start.hpp"
#include "app/web.hpp"
#include "host/project_settings.hpp"
#include "host/screen_host.hpp"
#include "host/script.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/text.hpp"

#ifdef __EMSCRIPTEN__
extern "C" void cranklet_js_audio_links();  // web/audio.js
#endif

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
    } else if (arg == "--script" || arg == "--shots") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = text::fill("%s: missing %s", {arg, arg == "--script" ? "script file" : "folder"});
        return r;
      }
      (arg == "--script" ? r.options.script : r.options.shots) = std::string(args[++i]);
    }
  }
  if (!r.options.script.empty() && !r.options.headless) {
    r.error = "--script: plays only without a display (--headless)";
    return r;
  }
  r.ok = true;
  return r;
}

std::function<void()> stage_start(ScreenHost& host, StartMode mode, const ProjectSettings& project,
                                  std::function<void()> start) {
  const bool splash = mode == StartMode::game && project.splash_show;
  if (splash) show_splash(host, project);
  else show_title_card(host, mode == StartMode::game ? GAME_TITLE : WORKSHOP_TITLE,
                       mode == StartMode::game ? GAME_BACKGROUND : WORKSHOP_BACKGROUND);
  const bool wait_for_splash = splash && !host.app().headless();
  auto shared = std::make_shared<std::function<void()>>(std::move(start));
  return [&host, wait_for_splash, shared] {
    host.app().loop().defer([&host, wait_for_splash, shared] {
      if (!wait_for_splash) {
        (*shared)();
        return;
      }
      // The splash may have been on the screen for a while (a page waiting
      // for its store): one more frame of it is drawn, then the switch.
      auto once = std::make_shared<Connection>();
      *once = host.drawn.connect([&host, shared, once] {
        once->disconnect();
        host.app().loop().defer([shared] { (*shared)(); });
      });
      host.request_redraw();
    });
  };
}

int boot(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const auto launch = parse_launch(args, offline_game_build());
  if (!launch.ok) {
    std::fprintf(stderr, "cranklet: %s\n", launch.error.c_str());
    return 2;
  }
  ScriptParse script;
  if (!launch.options.script.empty()) {
    const auto read = files::read(launch.options.script);
    script = read ? parse_script(read.data) : ScriptParse{false, {}, read.error};
    if (!script.ok) {
      std::fprintf(stderr, "cranklet: %s: %s\n", launch.options.script.c_str(), script.error.c_str());
      return 2;
    }
  }

  struct BootState {
    App app;
    // Declared after the app so the device closes before SDL shuts down.
    sdl::SdlAudio audio;
    // The host goes before the app, whose renderer its canvas draws with.
    std::unique_ptr<ScreenHost> host;
    std::unique_ptr<ScriptPlayer> player;
    bool started = true;
    bool script_failed = false;
    std::string error;
    ~BootState() {
      player.reset();
      host.reset();
      audio::install_sink(nullptr);
    }
  };
#ifdef __EMSCRIPTEN__
  // The browser drives the frames after boot returns, so the state outlives it.
  auto* state = new BootState;
#else
  auto owned = std::make_unique<BootState>();
  auto* state = owned.get();
#endif

  const auto& project = ProjectSettings::get();
  AppOptions options;
  options.headless = launch.options.headless;
  options.frames = launch.options.frames;
  prepare_page();
  if (!state->app.open(options)) {
    std::fprintf(stderr, "cranklet: %s\n", state->app.error().c_str());
    return 1;
  }
  // Sound effects play through one sink for the whole program. Without an
  // audio device the failure is logged once and the game goes on silent.
  audio::install_sink(&state->audio);
#ifdef __EMSCRIPTEN__
  cranklet_js_audio_links();
  // A page may start sound only after the player's first tap or key: the
  // device opens then. This listener comes before the screen's, so the tap
  // that opens it can already sound.
  state->app.add_event_listener([state](const SDL_Event& e) {
    if (state->audio.device_open()) return;
    if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) state->audio.open();
  });
#else
  state->audio.open();
#endif

  HostOptions host_options;
  host_options.emulate_mouse_from_touch = project.emulate_mouse_from_touch;
  state->host = std::make_unique<ScreenHost>(state->app, host_options);
  auto& host = *state->host;

  auto start = [state, mode = launch.options.mode, steps = std::move(script.steps), name = launch.options.script,
                shots = launch.options.shots]() mutable {
    auto& h = *state->host;
    state->started = mode == StartMode::game ? start_game(h, state->error) : start_workshop(h, state->error);
    if (!state->started) {
      state->app.quit();
      return;
    }
    on_screen_started(h);
    if (name.empty()) return;
    state->player = std::make_unique<ScriptPlayer>(h, std::move(steps), shots, name);
    state->player->on_end = [state](bool ok) {
      state->script_failed = !ok;
      state->app.loop().defer([state] { state->app.quit(); });
    };
  };
  // In a page the per-user files come back from the browser's store first.
  prepare_user_storage(stage_start(host, launch.options.mode, project, std::move(start)));
  const int code = state->app.run();
  if (!state->started) {
    std::fprintf(stderr, "cranklet: %s\n", state->error.c_str());
    return 1;
  }
#ifndef __EMSCRIPTEN__
  if (state->player) {
    if (state->script_failed) {
      std::fprintf(stderr, "cranklet: %s\n", state->player->failure().c_str());
      return 1;
    }
    if (!state->player->finished()) {
      std::fprintf(stderr, "cranklet: %s: the script stopped before its end\n", launch.options.script.c_str());
      return 1;
    }
  } else if (!launch.options.script.empty()) {
    std::fprintf(stderr, "cranklet: %s: the script never started\n", launch.options.script.c_str());
    return 1;
  }
#endif
  return code;
}

}  // namespace cranklet
