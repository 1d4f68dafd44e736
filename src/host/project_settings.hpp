#pragma once
// The project's own settings, read once at start from the packaged file
// content/project.cfg. A missing file gives the defaults below; a broken one
// gives the defaults and one logged message. The application's version is
// not in the file: it is the build's project version.
#include <string>

#include "canvas/canvas.hpp"
#include "platform/files.hpp"

namespace cranklet {

struct ProjectSettings {
  static constexpr const char* FILE = "content/project.cfg";
  // The messenger links of the community page, by their setting names.
  static constexpr const char* BUG_REPORTS = "cranklet/telegram_bug_reports";
  static constexpr const char* IDEAS = "cranklet/telegram_ideas";
  static constexpr const char* GAME_CHANNEL = "cranklet/telegram_game_channel";

  // The splash of the game path.
  bool splash_show = false;
  gfx::Color splash_background = gfx::Color::rgb(0x2b3a2f);
  std::string splash_picture;  // below the data root; "" for the colour alone

  std::string version;  // "0.1.0"

  // The default 2D gravity: 980 units/s² straight down.
  double gravity = 980;
  double gravity_x = 0;
  double gravity_y = 1;

  bool emulate_mouse_from_touch = true;

  std::string telegram_bug_reports;
  std::string telegram_ideas;
  std::string telegram_game_channel;

  // A link setting by its name ("" when absent or not one of the three).
  std::string link(std::string_view name) const;

  // Reads the file at the path; `status` tells why the defaults were kept.
  static ProjectSettings read(const std::string& path, files::Status* status = nullptr);
  // The packaged file, read once and then kept; a broken file is logged.
  static const ProjectSettings& get();
};

// The build's version (CMake's project version).
const char* build_version();

}  // namespace cranklet
