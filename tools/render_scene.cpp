// Renders a named test scene of the drawing layer to a PNG, headless, so a
// person can look at what the canvas draws.
//
//   cranklet-render-scene <scene> <out.png> [--scale S] [--smooth]
//   cranklet-render-scene --list
//
// --smooth turns on the antialiasing fringe, which the software renderer
// leaves off by default.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "canvas/scenes.hpp"
#include "canvas/sdl_canvas.hpp"
#include "platform/text.hpp"

namespace {

int usage() {
  std::fprintf(stderr, "usage: cranklet-render-scene <scene> <out.png> [--scale S] [--smooth]\n       cranklet-render-scene --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cranklet;
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const auto& name : gfx::scene_names()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argc < 3) return usage();
  std::string scene = argv[1];
  std::string out = argv[2];
  float scale = 1;
  bool smooth = false;
  for (int i = 3; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--smooth") {
      smooth = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      auto value = text::parse_number(argv[++i]);
      if (!value || !(*value >= 0.25 && *value <= 4)) return usage();
      scale = float(*value);
    } else {
      return usage();
    }
  }
  auto canvas = gfx::HeadlessCanvas::create(int(480 * scale + 0.5f), int(920 * scale + 0.5f), scale);
  if (!canvas) {
    std::fprintf(stderr, "cannot make a headless canvas\n");
    return 1;
  }
  canvas->set_smooth_edges(smooth);
  if (!gfx::draw_scene(*canvas, scene)) {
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
