#pragma once
// The painted scenery: the yard behind the union page and "yard" stories,
// the garage inside and the blueprint desk behind "garage" and "blueprint"
// stories and behind the journey's pages of the two themes. Large pictures
// that the game can still do without: one that is missing or does not
// decode shows the workbench instead, never an empty or broken rectangle.
#include <string_view>

#include "ui/geometry.hpp"
#include "ui/picture.hpp"

namespace cranklet::scenery {

inline constexpr std::string_view YARD = "art/alliance-yard.png";
inline constexpr std::string_view GARAGE = "art/journey-board/garage-interior.webp";
inline constexpr std::string_view BLUEPRINT = "art/journey-board/blueprint-desk.webp";

// The journey's scenery for a page of the theme.
constexpr std::string_view journey(bool blueprint) { return blueprint ? BLUEPRINT : GARAGE; }

// The scenery as a picture over `rect` of `parent` (covering it, or fitted
// and centred), with the workbench beneath for when it does not show. A
// relative path is below the packaged data; an absolute one is kept.
ui::PictureRect* add(ui::Control& parent, const ui::Rect& rect, std::string_view path, bool covered = true);

// The same for a picture already placed: its source becomes the scenery and
// its fallback child the workbench.
void show(ui::PictureRect& picture, std::string_view path);

}  // namespace cranklet::scenery
