#pragma once
// New ids for the player's parts: "player_" followed by a serial. A layout
// taken from a save, a bench or a reference solution sets the serial from
// the ids it holds; a new part then gets the next id that no part holds
// yet, so that storing it never replaces a part of the same id.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"

namespace cranklet {

class PartIds {
 public:
  static constexpr std::string_view PREFIX = "player_";

  // The whole number an id carries: the digits after its first underscore
  // up to the next underscore or the end ("player_12" and "player_12_b"
  // both give 12). 0 when there is no underscore, the run is empty or holds
  // anything but digits, or the number does not fit.
  static long long serial_of(std::string_view id);
  // The largest serial of the parts' ids; with `prefix`, of the ids that
  // begin with it only.
  static long long largest_serial(const std::vector<PartRecord>& parts, std::string_view prefix = "");
  // The id for the next new part: "player_" followed by serial + 1, and past
  // every id that is in use. `serial` becomes the number of the id given.
  static std::string next_id(long long& serial, const std::function<bool(std::string_view)>& in_use);
};

}  // namespace cranklet
