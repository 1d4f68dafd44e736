// Renders a named test scene of the drawing layer to a PNG, headless, so a
// person can look at what the canvas draws.
//
//   cranklet-render-scene <scene> <out.png> [--scale S] [--smooth] [--accelerated] [--lang ru|en|tr] [--theme garage|blueprint]
//   cranklet-render-scene sheet OUT.png FILE... (up to ten levels, a contact sheet)
//   cranklet-render-scene level FILE OUT.png [--theme T] [--at S] [--offset Y|--bottom|--full] [--select ID]
//                         [--badges all|none|ID] [--lang ru|en|tr]
//   cranklet-render-scene --list
//
// --smooth turns on the antialiasing fringe, which the software renderer
// leaves off by default. --accelerated draws through an accelerated
// renderer instead (try SDL_VIDEODRIVER=offscreen where there is no display).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "canvas/scenes.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/kit_scenes.hpp"
#include "field/level_scene.hpp"
#include "field/scenes.hpp"
#include "platform/files.hpp"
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
  std::fprintf(stderr, "usage: cranklet-render-scene <scene> <out.png> [--scale S] [--smooth] [--accelerated] [--lang ru|en|tr] [--theme garage|blueprint]\n       cranklet-render-scene --list\n");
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

// A level file run headless in a field target and drawn as its screen would.
int render_level(int argc, char** argv) {
  using namespace cranklet;
  if (argc < 4) return usage();
  const std::string file = argv[2];
  const std::string out = argv[3];
  field::LevelScene scene;
  for (int i = 4; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto number = [&](double lo, double hi) -> std::optional<double> {
      if (i + 1 >= argc) return std::nullopt;
      auto v = text::parse_number(argv[++i]);
      if (!v || !(*v >= lo && *v <= hi)) return std::nullopt;
      return *v;
    };
    if (arg == "--theme" && i + 1 < argc) {
      scene.theme = argv[++i];
      if (scene.theme != "garage" && scene.theme != "blueprint") return usage();
    } else if (arg == "--at") {
      auto v = number(0, 600);
      if (!v) return usage();
      scene.at = *v;
    } else if (arg == "--offset") {
      auto v = number(0, 1e5);
      if (!v) return usage();
      scene.offset = float(*v);
    } else if (arg == "--bottom") {
      scene.bottom = true;
    } else if (arg == "--full") {
      scene.full = true;
    } else if (arg == "--select" && i + 1 < argc) {
      scene.select = argv[++i];
    } else if (arg == "--badges" && i + 1 < argc) {
      scene.badges = argv[++i];
    } else if (arg == "--lang" && i + 1 < argc) {
      scene.language = argv[++i];
      if (scene.language != "ru" && scene.language != "en" && scene.language != "tr") return usage();
    } else {
      return usage();
    }
  }
  auto level_text = files::read(file);
  if (!level_text) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  field::LevelSceneResult drawn = field::render_level(level_text.data, scene);
  if (!drawn.ok) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), drawn.error.c_str());
    return 1;
  }
  if (!gfx::save_png(drawn.image, out)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d draw calls\n", out.c_str(), drawn.draw_calls);
  return 0;
}

// A contact sheet of up to ten level files (a journey page), five a row,
// each drawn as its screen shows it 1.5 s into the run, at half size, so a
// page's arc can be judged at a glance.
int render_sheet(int argc, char** argv) {
  using namespace cranklet;
  if (argc < 4 || argc > 13) return usage();
  const std::string out = argv[2];
  constexpr int CELL_W = 240, CELL_H = 384, GAP = 6, COLUMNS = 5;
  const int count = argc - 3;
  const int rows = (count + COLUMNS - 1) / COLUMNS;
  gfx::Image sheet = gfx::Image::filled(COLUMNS * (CELL_W + GAP) + GAP, rows * (CELL_H + GAP) + GAP, gfx::Color::rgb(0x2b211b));
  int code = 0;
  for (int k = 0; k < count; ++k) {
    const std::string file = argv[3 + k];
    auto text = files::read(file);
    field::LevelScene scene;
    scene.at = 1.5;
    field::LevelSceneResult drawn;
    if (text) drawn = field::render_level(text.data, scene);
    if (!text || !drawn.ok || !drawn.image.valid()) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), text ? drawn.error.c_str() : text.error.c_str());
      code = 1;
      continue;
    }
    // Box-filtered down to the cell, whatever size the field came out.
    const gfx::Image& img = drawn.image;
    const int x0 = GAP + (k % COLUMNS) * (CELL_W + GAP), y0 = GAP + (k / COLUMNS) * (CELL_H + GAP);
    for (int y = 0; y < CELL_H; ++y) {
      for (int x = 0; x < CELL_W; ++x) {
        const int sx0 = x * img.width / CELL_W, sx1 = std::max(sx0 + 1, (x + 1) * img.width / CELL_W);
        const int sy0 = y * img.height / CELL_H, sy1 = std::max(sy0 + 1, (y + 1) * img.height / CELL_H);
        double r = 0, g = 0, b = 0, a = 0;
        int n = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) {
            const gfx::Color c = img.pixel(sx, sy);
            r += c.r, g += c.g, b += c.b, a += c.a;
            ++n;
          }
        }
        sheet.set_pixel(x0 + x, y0 + y, gfx::Color{float(r / n), float(g / n), float(b / n), 1.0f});
      }
    }
  }
  if (!gfx::save_png(sheet, out)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cranklet;
  if (argc >= 2 && std::string_view(argv[1]) == "level") return render_level(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "sheet") return render_sheet(argc, argv);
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
    if (arg == "--theme" && i + 1 < argc) {
      // A sheet drawn in either theme: "parts" with --theme blueprint is "parts-blueprint".
      std::string_view theme = argv[++i];
      if (theme != "garage") scene += "-" + std::string(theme);
    } else if (arg == "--smooth") {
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
