#pragma once
// Pictures of the build tools written by the tests, for a person to look at.
#include <filesystem>
#include <string>

#include "canvas/sdl_canvas.hpp"
#include "ui/tree.hpp"

namespace cranklet::build_testing {

inline std::string picture_path(const std::string& name) {
  std::filesystem::create_directories(CRANKLET_BUILD_PICTURES_DIR);
  return std::string(CRANKLET_BUILD_PICTURES_DIR) + "/" + name + ".png";
}

// Draws the tree's region on a fresh headless canvas and writes it.
inline bool save_tree(ui::UiTree& tree, const std::string& name, gfx::Rect region,
                      gfx::Color background = gfx::Color::rgb(0xc99a64)) {
  auto canvas = gfx::HeadlessCanvas::create(int(region.w), int(region.h));
  if (!canvas) return false;
  canvas->set_reporter([](const std::string&) {});
  canvas->begin_frame(background);
  canvas->translate({-region.x, -region.y});
  tree.draw(*canvas);
  canvas->end_frame();
  return canvas->save_png(picture_path(name));
}

inline ui::Vec2 centre_of(const ui::Control& c) {
  const ui::Rect r = c.global_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace cranklet::build_testing
