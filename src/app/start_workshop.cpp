#include "app/start.hpp"
#include "platform/page_bridge.hpp"
#include "platform/sdl/facts.hpp"
#include "platform/sdl/system.hpp"
#include "game/build/free_field_page.hpp"
#include "game/build/lesson_field.hpp"
#include "workshop/story_preview.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

bool start_workshop(ScreenHost& host, std::string& error) {
  error.clear();
  auto& root = host.tree().root();
  root.free_children_later();
  host.set_background(WORKSHOP_BACKGROUND);
  host.app().set_title(WORKSHOP_TITLE);
  WorkshopServices services;
  // Per-user files are ready here: the start path waited for them.
  services.user_dir = sdl::user_data_dir(&error);
  if (services.user_dir.empty()) return false;
  services.locale = sdl::locale_language();
  services.touch_input = sdl::has_touchscreen();
  services.loop = &host.app().loop();
#ifdef __EMSCRIPTEN__
  // Only a web build looks for the local project service.
  services.http = &host.http();
  services.page = &page::bridge();
#endif
  Workshop* workshop = root.add<Workshop>(std::move(services));
  // The frame beside the story form; a page that shows no live picture (the
  // browser's form) has each frame captured after it is drawn.
  StoryEditorPreview::Services preview;
  // The game's own field pages, as the game screen makes them.
  preview.make_field = [](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
    if (FieldScreen* lesson = make_lesson_field(g, parent, request)) return lesson;
    return make_free_field(g, parent, request);
  };
  preview.canvas = [&host] { return &host.canvas(); };
#ifdef __EMSCRIPTEN__
  preview.after_next_frame = [&host](std::function<void()> call) { host.app().after_next_frame(std::move(call)); };
#endif
  use_story_preview(*workshop, std::move(preview));
  workshop->start();
  return true;
}

}  // namespace cranklet
