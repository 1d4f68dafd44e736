#pragma once
// One petal of the radial menu: it brings its own title, label, art or icon
// and action; the menu knows nothing of parts or settings.
#include <functional>
#include <string>

#include "model/part_record.hpp"

namespace cranklet {

struct RadialChoice {
  std::string title;    // the tooltip
  std::string caption;  // the tape label under the petal; none when empty
  std::function<void()> action;
  bool enabled = true;
  bool active = false;  // an inner petal in gold: the current choice

  // Drawn art: the first one set, in this order.
  std::string category;  // a tile of the category atlas
  std::string icon;      // a glyph at 34 pt ("×" also takes the warning colour)
  bool ruler = false;
  int gap = 0;  // 1..5: a bar with its opening shifted by (gap - 3) x 5 px
  bool brush = false;
  bool trash = false;  // a waste bin, in the warning colour

  // An icon control: the first one set, in this order.
  std::string swatch;
  std::string swatch_category = "materials";
  std::string pictogram;
  DefinitionRef definition;
  std::string obstacle;
  std::string part;

  std::string id;  // carried by part petals; not read by the menu
};

}  // namespace cranklet
