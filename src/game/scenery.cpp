#include "game/scenery.hpp"

#include <string>

#include "field/art.hpp"
#include "field/garage_ui.hpp"
#include "platform/files.hpp"

namespace cranklet::scenery {

using field::GarageUi;

void show(ui::PictureRect& picture, std::string_view path) {
  const std::string file = field::art_path(path);
  // A missing file is the usual state of a package without the scenery,
  // so it is not even tried (and not reported); a broken one is reported by
  // the canvas and then covered by the workbench.
  picture.source = files::exists(file) ? ui::PictureSource::file(file) : ui::PictureSource{};
  auto* fallback = dynamic_cast<ui::PictureRect*>(picture.fallback());
  if (fallback == nullptr) {
    fallback = picture.add<ui::PictureRect>(GarageUi::art(GarageUi::GARAGE), true);
    fallback->set_fill_parent(true);
    picture.set_fallback(fallback);
  }
  fallback->covered = picture.covered;
  fallback->set_visible(picture.source.empty());
}

ui::PictureRect* add(ui::Control& parent, const ui::Rect& rect, std::string_view path, bool covered) {
  ui::PictureRect* picture = GarageUi::picture(parent, rect, ui::PictureSource{}, covered);
  show(*picture, path);
  return picture;
}

}  // namespace cranklet::scenery
