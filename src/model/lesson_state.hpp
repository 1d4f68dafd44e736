#pragma once
// The game shell's record of one guided lesson in progress, kept in memory
// only. The lesson rules read only the parts the player has placed, in order
// of placement; the first of them is the part whose change the lesson asks
// for.
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/part_record.hpp"

namespace cranklet {

struct LessonState {
  std::vector<PartRecord> parts;  // empty before the first placement
  std::string step = "intro";     // the dialogue step the lesson stands at
  std::string tool;               // the part kind chosen for placing
  std::string selected;           // the id of the selected part
  Json reward = Json::object();   // the reward of the win
  bool won = false;
};

}  // namespace cranklet
