/*
 * Builds the catalog row once, on the first call, and returns that same object afterwards, so a
 * caller may keep the reference.
 */
#include "kinds/brake_net_shapes.hpp"

namespace cranklet {

const PartKindSpec& BrakeNetShapes::base() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(ID);
    r.name = "Тормозящая сетка";
    r.group = "machine";
    r.body = "sensor";
    r.size = {128.0, 26.0};
    r.points = 7;
    r.settings = {range_setting("damping", "Торможение", "Damping", 1, 5, 3)};
    return r;
  }();
  return row;
}

}  // namespace cranklet
