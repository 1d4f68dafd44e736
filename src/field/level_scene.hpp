#pragma once
// A level drawn headless the way a field screen draws it: the board in a
// field target under a camera, with the level's run advanced to a time, so
// a person (or a test) can look at a real field frame.
#include <optional>
#include <string>

#include "canvas/canvas.hpp"

namespace cranklet::field {

struct LevelScene {
  std::string theme;            // "" keeps the level's own
  double at = 0;                // seconds of the run; below 0: no run
  std::optional<float> offset;  // the camera's offset; none: the top
  bool bottom = false;          // scrolled to the bottom
  bool full = false;            // the whole field in one picture
  std::string select;           // the selected part
  std::string badges = "all";   // "all", "none" or a funnel id
  std::string language = "en";
};

struct LevelSceneResult {
  bool ok = false;
  std::string error;
  gfx::Image image;
  int draw_calls = 0;
};

// From the level's text (a level file's contents).
LevelSceneResult render_level(std::string_view level_text, const LevelScene& scene);

}  // namespace cranklet::field
