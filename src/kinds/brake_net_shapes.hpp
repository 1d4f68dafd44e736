#pragma once
// The brake net's kind id and catalog row, shared by the catalog and the run.
#include <string_view>

#include "kinds/part_kind_row.hpp"

namespace cranklet {

struct BrakeNetShapes {
  static constexpr std::string_view ID = "brake_net";
  static const PartKindSpec& base();
};

}  // namespace cranklet
