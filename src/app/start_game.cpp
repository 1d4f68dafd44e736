/*
 * Puts the game on the screen host by filling a GameServices with callbacks into the app, the
 * audio sink and the platform, then giving it to a new Game together with the saved progress. The
 * callbacks run later, when the game asks, so they hold references and not results.
 */
#include <SDL.h>

#include <memory>

#include "app/start.hpp"
#include "game/build/free_field_page.hpp"
#include "game/build/lesson_field.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/sdl/facts.hpp"
#include "platform/sdl/system.hpp"

namespace cranklet {

bool start_game(ScreenHost& host, std::string& error) {
  // Nothing below sets the message or returns false, so a caller gets an empty error and true.
  error.clear();
  auto& root = host.tree().root();
  root.free_children_later();
  host.set_background(GAME_BACKGROUND);
  host.app().set_title(GAME_TITLE);

  GameServices services;
  App& app = host.app();
  // The app is captured by reference here and in device_facts, so it must outlive the game that
  // holds these callbacks.
  services.set_title = [&app](const std::string& title) { app.set_title(title); };
  services.mute_effects = [](bool muted) { audio::sink().set_bus_muted(audio::SFX_BUS, muted); };
  services.developer_mode_available = sdl::developer_mode_available();
  // The field pages' build screens: the lesson screen, else the free one.
  services.make_field = [](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
    // A null answer means the request is not a lesson's, and the free field takes it.
    if (FieldScreen* lesson = make_lesson_field(g, parent, request)) return lesson;
    return make_free_field(g, parent, request);
  };
  // Gathered afresh on each call, so a resized window is reported at its current size.
  services.device_facts = [&app] {
    DeviceFacts f;
    f.os_name = sdl::os_name();
    f.os_version = sdl::os_version();
    f.device_model = sdl::device_model();
    const sdl::Size screen = sdl::screen_size();
    f.screen_w = screen.w;
    f.screen_h = screen.h;
    // The window in pixels: the renderer's output where there is one.
    int w = 0, h = 0;
    // SDL returns 0 on success. The null check comes first, so a run without a renderer goes
    // straight to the window's size.
    if (!app.renderer() || SDL_GetRendererOutputSize(app.renderer(), &w, &h) != 0) {
      const sdl::Size window = sdl::window_size(app.window());
      w = window.w;
      h = window.h;
    }
    f.window_w = w;
    f.window_h = h;
    f.adapter = sdl::adapter_name(app.renderer());
    f.renderer = sdl::renderer_name(app.renderer());
    return f;
  };
  // Per-user files are ready here: the start path waited for them.
  auto progress = std::make_unique<Progress>(files::join(sdl::user_data_dir(), std::string(Progress::SAVE_PATH)));
  // Both arguments are moved from, so every service has to be set before this line.
  Game* game = root.add<Game>(std::move(progress), std::move(services));
  game->start();
  return true;
}

}  // namespace cranklet
