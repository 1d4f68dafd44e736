#pragma once
// Small level documents for the level tests: the least document that passes,
// and parts placed where they touch nothing else.
#include <string>

#include "json/json.hpp"

namespace cranklet::testing {

// A stored part record: id, type, x, y, angle.
inline Json part(const char* id, const char* type, double x, double y, double angle = 0) {
  return Json{{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"angle", angle}};
}

// The least document that passes: the format, the field and a start and a
// finish.
inline Json minimal_level() {
  Json doc = Json::object();
  doc["format"] = "cranklet.level";
  doc["version"] = 6;
  doc["title"] = "Уровень";
  doc["theme"] = "garage";
  doc["width"] = 10;
  doc["height"] = 16;
  doc["parts"] = Json::array({part("start", "start", 2, 1.5), part("finish", "finish", 7.5, 14.5)});
  return doc;
}

}  // namespace cranklet::testing
