// Renders a named test scene of the drawing layer to a PNG, headless, so a
// person can look at what the canvas draws.
//
//   cranklet-render-scene <scene> <out.png> [--scale S] [--smooth] [--accelerated] [--lang ru|en|tr]
//   cranklet-render-scene --list
//
// --smooth turns on the antialiasing fringe, which the software renderer
// leaves off by default. --accelerated draws through an accelerated
// renderer instead (try SDL_VIDEODRIVER=offscreen where there is no display).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "canvas/scenes.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/kit_scenes.hpp"
#include "field/scenes.hpp"
#include "platform/text.hpp"

namespace {

// The language of the scenes that show texts (the widget kit's).
std::string language = "en";

// The canvas's own scenes, then the field's, then the widget kit's.
bool draw(cranklet::gfx::Canvas& canvas, const std::string& scene) {
  return cranklet::gfx::draw_scene(canvas, scene) || cranklet::field::draw_scene(canvas, scene) ||
         cranklet::field::draw_kit_scene(canvas, scene, language);
}

int usage() {
  std::fprintf(stderr, "usage: cranklet-render-scene <scene> <out.png> [--scale S] [--smooth] [--accelerated] [--lang ru|en|tr]\n       cranklet-render-scene --list\n");
  return 2;
}

// Through an accelerated renderer of a hidden window (with no display, the
// offscreen video driver and a GL driver can provide one), read back.
int render_accelerated(const std::string& scene, const std::string& out, float scale) {
  using namespace cranklet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video driver: %s\n", SDL_GetError());
    return 1;
  }
  int w = int(480 * scale + 0.5f), h = int(920 * scale + 0.5f);
  SDL_Window* window = SDL_CreateWindow("render-scene", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  int code = 1;
  if (!renderer) {
    std::fprintf(stderr, "no accelerated renderer: %s\n", SDL_GetError());
  } else {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    gfx::Image img;
    int calls = 0;
    {
      gfx::SdlCanvas canvas(renderer, gfx::DesignView::fit({480, 920}, {float(ow), float(oh)}), false);
      if (!draw(canvas, scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"; --list shows them\n", scene.c_str());
        code = 2;
      } else {
        calls = canvas.draw_calls();
        img.width = ow;
        img.height = oh;
        img.rgba.resize(std::size_t(ow) * oh * 4);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), ow * 4) != 0) {
          std::fprintf(stderr, "cannot read the pixels back: %s\n", SDL_GetError());
        } else if (!gfx::save_png(img, out)) {
          std::fprintf(stderr, "cannot write %s\n", out.c_str());
        } else {
          std::printf("%s: %d draw calls (%s)\n", out.c_str(), calls, info.name);
          code = 0;
        }
      }
    }
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cranklet;
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const auto& name : gfx::scene_names()) std::printf("%s\n", name.c_str());
    for (const auto& name : field::scene_names()) std::printf("%s\n", name.c_str());
    for (const auto& name : field::kit_scene_names()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argc < 3) return usage();
  std::string scene = argv[1];
  std::string out = argv[2];
  float scale = 1;
  bool smooth = false;
  bool accelerated = false;
  for (int i = 3; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--smooth") {
      smooth = true;
    } else if (arg == "--accelerated") {
      accelerated = true;
    } else if (arg == "--lang" && i + 1 < argc) {
      language = argv[++i];
      if (language != "ru" && language != "en" && language != "tr") return usage();
    } else if (arg == "--scale" && i + 1 < argc) {
      auto value = text::parse_number(argv[++i]);
      if (!value || !(*value >= 0.25 && *value <= 4)) return usage();
      scale = float(*value);
    } else {
      return usage();
    }
  }
  if (accelerated) return render_accelerated(scene, out, scale);
  auto canvas = gfx::HeadlessCanvas::create(int(480 * scale + 0.5f), int(920 * scale + 0.5f), scale);
  if (!canvas) {
    std::fprintf(stderr, "cannot make a headless canvas\n");
    return 1;
  }
  canvas->set_smooth_edges(smooth);
  if (!draw(*canvas, scene)) {
    std::fprintf(stderr, "unknown scene \"%s\"; --list shows them\n", scene.c_str());
    return 2;
  }
  if (!canvas->save_png(out)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d draw calls\n", out.c_str(), canvas->draw_calls());
  return 0;
}
