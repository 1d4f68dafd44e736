/*
 * Reads the settings file into a struct that starts out with the defaults, so a key missing from
 * the file leaves its default in place. get() does that read on its first call and hands out the
 * same object from then on; link() picks one messenger link out of it.
 */
#include "host/project_settings.hpp"

#include "platform/data_root.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

#ifndef CRANKLET_VERSION
#define CRANKLET_VERSION "0.0.0"
#endif

namespace cranklet {

const char* build_version() { return CRANKLET_VERSION; }

std::string ProjectSettings::link(std::string_view name) const {
  // The name is section and key joined by a slash: "cranklet/telegram_ideas" matches,
  // "telegram_ideas" alone gives an empty string.
  if (name == BUG_REPORTS) return telegram_bug_reports;
  if (name == IDEAS) return telegram_ideas;
  if (name == GAME_CHANNEL) return telegram_game_channel;
  return {};
}

ProjectSettings ProjectSettings::read(const std::string& path, files::Status* status) {
  ProjectSettings s;
  // Set before the load, so that a failed load still returns the version.
  s.version = build_version();
  SettingsFile file;
  const auto loaded = file.load(path);
  if (status) *status = loaded;
  if (!loaded) return s;

  s.splash_show = file.get_bool("application", "splash_show", s.splash_show);
  // Text that does not parse as a colour keeps the default one.
  if (auto c = gfx::Color::parse(file.get_string("application", "splash_background"))) s.splash_background = *c;
  s.splash_picture = file.get_string("application", "splash_picture", s.splash_picture);
  s.gravity = file.get_float("physics", "default_gravity", s.gravity);
  s.gravity_x = file.get_float("physics", "default_gravity_x", s.gravity_x);
  s.gravity_y = file.get_float("physics", "default_gravity_y", s.gravity_y);
  s.emulate_mouse_from_touch = file.get_bool("input", "emulate_mouse_from_touch", s.emulate_mouse_from_touch);
  s.telegram_bug_reports = file.get_string("cranklet", "telegram_bug_reports");
  s.telegram_ideas = file.get_string("cranklet", "telegram_ideas");
  s.telegram_game_channel = file.get_string("cranklet", "telegram_game_channel");
  return s;
}

const ProjectSettings& ProjectSettings::get() {
  // The initialiser runs once even when several threads make the first call; later edits to the
  // file are not seen until the next start.
  static const ProjectSettings settings = [] {
    files::Status status;
    auto s = read(data::path(FILE), &status);
    if (!status) log_error(status.error);
    return s;
  }();
  return settings;
}

}  // namespace cranklet
