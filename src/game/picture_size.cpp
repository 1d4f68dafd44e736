/*
 * Turns the optional header reading into a plain vector, so callers test for zero instead of an
 * empty optional.
 */
#include "game/picture_size.hpp"

#include "platform/data_root.hpp"
#include "platform/picture_header.hpp"

namespace cranklet {

ui::Vec2 packaged_png_size(std::string_view relative) {
  const auto size = picture_header::of_file(data::path(relative));
  if (!size) return {0, 0};
  return {float(size->shown_width), float(size->shown_height)};
}

}  // namespace cranklet
