/*
 * Turns a picture path and a pose into a file to load, trying the pose's own picture before the
 * neutral one. One shared locator caches every lookup and collects the required pictures that were
 * not found.
 */
#include "model/mentor_portraits.hpp"

#include <algorithm>

#include "model/level_dialogue.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"

namespace cranklet {

PortraitLocator::PortraitLocator() : root_(data::root()) {}

PortraitLocator& PortraitLocator::instance() {
  static PortraitLocator locator;
  return locator;
}

void PortraitLocator::set_root(std::string root) {
  root_ = std::move(root);
  found_.clear();
  missing_.clear();
}

std::string PortraitLocator::find(std::string_view picture) {
  if (picture.empty()) return {};
  // Failed lookups are cached as "" too, so a file added later stays unseen until set_root clears
  // the map.
  if (auto it = found_.find(picture); it != found_.end()) return it->second;
  const std::string file = files::join(root_, picture);
  std::string answer = files::exists(file) && !files::is_directory(file) ? file : std::string();
  found_.emplace(std::string(picture), answer);
  return answer;
}

void PortraitLocator::report_missing(std::string_view picture) {
  if (std::find(missing_.begin(), missing_.end(), picture) == missing_.end()) missing_.emplace_back(picture);
}

std::string PortraitLocator::pose_picture(std::string_view neutral, std::string_view pose) {
  if (pose == "neutral" || !DialogueData::is_emotion(pose)) return {};
  const std::size_t dot = neutral.rfind('.');
  const std::size_t slash = neutral.rfind('/');
  // A dot counts as an extension only after the last slash: "art.v2/murka" has none, and "happy"
  // then gives "art.v2/murka-happy".
  const bool has_extension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const std::string_view stem = has_extension ? neutral.substr(0, dot) : neutral;
  const std::string_view extension = has_extension ? neutral.substr(dot) : std::string_view();
  std::string name(stem);
  name += '-';
  name += pose;
  name += extension;
  return name;
}

std::string PortraitLocator::pose_file(std::string_view neutral, std::string_view pose) {
  // For the neutral pose or an unknown one pose_picture gives "", which find passes back as "", so
  // control falls through to the neutral picture. A missing pose picture is not reported.
  std::string file = find(pose_picture(neutral, pose));
  if (!file.empty()) return file;
  file = find(neutral);
  if (file.empty()) report_missing(neutral);
  return file;
}

std::string MentorPortraits::texture(std::string_view pose) {
  return PortraitLocator::instance().pose_file(NEUTRAL, pose);
}

}  // namespace cranklet
