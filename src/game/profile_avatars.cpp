/*
 * Chooses the picture behind an avatar number and paints the wanted part of it over the avatar's
 * rectangle. The static draw builds a ProfileAvatar from source and lays it over the area. For
 * numbers 0 to 2 the source already carries a face region, while sheet engineers get their cell
 * only at paint time, from the loaded sheet's size. Both places must therefore agree on which
 * sheet holds a number.
 */
#include "game/profile_avatars.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/level_hints.hpp"
#include "model/mentor_portraits.hpp"

namespace cranklet {

using field::GarageUi;

ProfileAvatar::ProfileAvatar(ui::PictureSource s, bool r, int i) : ui::PictureRect(std::move(s), true), round(r), index(i) {}

void ProfileAvatar::draw(gfx::Canvas& canvas) {
  const gfx::Rect box{0, 0, size().x, size().y};
  if (!(box.w > 0 && box.h > 0)) return;
  const gfx::Picture picture = resolve(canvas);
  if (!picture) return;
  gfx::Rect region{0, 0, picture.size().x, picture.size().y};
  // A sheet cell is found from the picture's real size, which the source
  // cannot know before the picture is loaded.
  if (index >= 3) {
    const bool more = index == ProfileAvatars::SPARE || index >= 21;
    // The second sheet's eight cells hold 21..27 in cells 0..6 and SPARE in cell 7. The first
    // sheet holds 3..20 in cells 0..17, so its cell 9, which would be 12, is never shown.
    const int cell = index == ProfileAvatars::SPARE ? 7 : more ? index - 21 : index - 3;
    region = more ? ProfileAvatars::_tile(picture.size(), cell, ProfileAvatars::MORE_COLUMNS, ProfileAvatars::MORE_ROWS)
                  : ProfileAvatars::_tile(picture.size(), cell, ProfileAvatars::ENGINEER_COLUMNS,
                                          ProfileAvatars::ENGINEER_ROWS);
  } else if (source.region) {
    region = *source.region;
  }
  const gfx::Rect shown = LevelHints::cover(region, picture.size(), box.size());
  if (shown.empty()) return;
  if (round) {
    canvas.draw_picture_circle(picture, shown, box, tinted(tint));
  } else {
    canvas.draw_picture_region(picture, shown, box, tinted(tint));
  }
}

gfx::Rect ProfileAvatars::_tile(gfx::Vec2 sheet, int cell, int columns, int rows) {
  const float w = sheet.x / float(columns), h = sheet.y / float(rows);
  // Cells run row by row. In a 600 by 300 sheet of 6 columns and 3 rows, cell 8 starts at (200,
  // 100) and gives {202, 102, 96, 96} after the inset.
  const float x = float(cell % columns) * w, y = float(cell / columns) * h;
  return {x + CELL_INSET, y + CELL_INSET, w - 2 * CELL_INSET, h - 2 * CELL_INSET};
}

ui::PictureSource ProfileAvatars::source(int index) {
  index = std::clamp(index, 0, COUNT - 1);
  if (index == MENTOR || index == CAT) {
    const std::string_view actor = index == CAT ? LevelHints::CAT : LevelHints::MENTOR;
    const std::string file = PortraitLocator::instance().find(LevelHints::portrait_art(actor));
    ui::PictureSource s = ui::PictureSource::file(file);
    s.region = LevelHints::face_of(actor);
    s.name = index == CAT ? "cat" : "mentor";
    return s;
  }
  if (index == HARLEQUIN) {
    ui::PictureSource s = GarageUi::art(COMMUNITY);
    s.region = HARLEQUIN_FACE;
    s.name = "harlequin";
    return s;
  }
  // This test must match the one in ProfileAvatar::draw, or a cell would be cut from the wrong
  // sheet.
  const bool more = index == SPARE || index >= 21;
  ui::PictureSource s = GarageUi::art(more ? MORE_ENGINEERS : ENGINEERS);
  s.name = "engineer " + std::to_string(index);
  return s;
}

ProfileAvatar* ProfileAvatars::draw(ui::Control& parent, const gfx::Rect& area, int index, bool round_frame) {
  index = std::clamp(index, 0, COUNT - 1);
  auto* a = parent.add<ProfileAvatar>(source(index), round_frame, index);
  GarageUi::box(*a, area);
  return a;
}

}  // namespace cranklet
