#pragma once
// Portrait pictures of the characters. The model names pictures by their path
// under the package root ("art/mentor.png") and hands the shell the file to
// load; it never decodes an image itself.
#include <string>
#include <string_view>
#include <vector>
#include <map>

namespace cranklet {

// Finds pictures of the art on disk and remembers each answer, so a picture
// is looked for once. One per process (the game runs on one thread); tests
// point it at a temporary folder with set_root.
class PortraitLocator {
 public:
  static PortraitLocator& instance();

  // The folder that picture paths are relative to; forgets every answer.
  void set_root(std::string root);
  const std::string& root() const { return root_; }

  // The file of the picture, or "" when the art does not hold it.
  std::string find(std::string_view picture);

  // A required picture was asked for and is missing: remembered (once) so
  // the shell can warn about it; drawing goes on without the picture.
  void report_missing(std::string_view picture);
  const std::vector<std::string>& missing_required() const { return missing_; }

  // The picture of a pose beside a neutral one: "art/murka.png" and "happy"
  // give "art/murka-happy.png". Only pose ids of the pose table make a name,
  // so no outside text ever becomes part of a path; anything else, and the
  // neutral pose, gives "".
  static std::string pose_picture(std::string_view neutral, std::string_view pose);

  // The file for a pose: its own picture when the art holds one, else the
  // neutral picture, else "" (and the neutral picture is reported missing).
  std::string pose_file(std::string_view neutral, std::string_view pose);

 private:
  PortraitLocator();
  std::string root_;
  std::map<std::string, std::string, std::less<>> found_;
  std::vector<std::string> missing_;
};

struct MentorPortraits {
  // The mentor's neutral portrait, required; the widget kit cuts the face
  // out of it. Pose portraits "art/mentor-<pose>.png" are optional.
  static constexpr std::string_view NEUTRAL = "art/mentor.png";

  // The file of the mentor's picture for a pose (neutral when the pose has
  // none of its own); "" only when the neutral portrait itself is missing.
  static std::string texture(std::string_view pose);
};

}  // namespace cranklet
