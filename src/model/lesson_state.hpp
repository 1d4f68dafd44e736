#pragma once
// The game shell's record of one guided lesson in progress. The lesson rules
// read only the parts the player has placed, in order of placement; the
// first of them is the part whose change the lesson asks for.
#include <vector>

#include "model/part_record.hpp"

namespace cranklet {

struct LessonState {
  std::vector<PartRecord> parts;  // empty before the first placement
};

}  // namespace cranklet
