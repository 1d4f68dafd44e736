#pragma once
// The 28 faces a profile can wear, wherever a profile is shown: the header,
// the profile page and the tiles of the profile card. Four pictures feed
// them: the mentor's and the cat's portrait art, the harlequin's face on the
// community picture, and two sheets of engineers.
#include <string_view>

#include "ui/picture.hpp"

namespace cranklet {

// One avatar: the picture covering its rectangle, square or (round) inside
// the inscribed circle with a soft edge. The circle is the canvas's one
// shared mask, so every round avatar costs the same as a square one.
class ProfileAvatar : public ui::PictureRect {
 public:
  ProfileAvatar(ui::PictureSource source, bool round, int index);
  bool round = false;
  int index = 0;
  void draw(gfx::Canvas& canvas) override;
};

class ProfileAvatars {
 public:
  static constexpr int COUNT = 28;
  static constexpr int MENTOR = 0;
  static constexpr int CAT = 1;
  static constexpr int HARLEQUIN = 2;
  // The one engineer of the first sheet that is shown from the second.
  static constexpr int SPARE = 12;
  static constexpr std::string_view ENGINEERS = "art/profile-engineers.png";
  static constexpr std::string_view MORE_ENGINEERS = "art/profile-engineers-more.png";
  static constexpr std::string_view COMMUNITY = "art/developer-contact.webp";
  static constexpr gfx::Rect HARLEQUIN_FACE{140, 527, 728, 728};
  static constexpr int ENGINEER_COLUMNS = 6, ENGINEER_ROWS = 3;
  static constexpr int MORE_COLUMNS = 4, MORE_ROWS = 2;
  static constexpr float CELL_INSET = 2;

  // Adds the avatar `index` (held within 0..27) over `area` of the parent.
  static ProfileAvatar* draw(ui::Control& parent, const gfx::Rect& area, int index, bool round_frame = false);
  // The picture and region that show an avatar.
  static ui::PictureSource source(int index);
  // A cell of a sheet of `size` pixels, inset on every side.
  static gfx::Rect _tile(gfx::Vec2 sheet, int cell, int columns, int rows);
};

}  // namespace cranklet
