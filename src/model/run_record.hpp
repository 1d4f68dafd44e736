#pragma once
// What the lesson rules need to know of a finished run, as plain tables. A
// run fills one at its end (`run_record` of the simulation), and tests make
// them by hand, so the rules never need a physics world.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "model/part_record.hpp"

namespace cranklet {

struct RunRecord {
  static constexpr std::string_view TRAVELLER = "@traveller";

  // Ids of the credited parts (not of scope "level", worth points) that took
  // part in the chain.
  std::set<std::string, std::less<>> used;
  // Part id -> the record the run was built from.
  std::map<std::string, PartRecord, std::less<>> entries;
  // Body id -> the current cargo shape ("ball", "cube" or "star").
  std::map<std::string, std::string, std::less<>> forms;
  // Body ids the finish captured.
  std::set<std::string, std::less<>> received;
  // Body ids the chain set moving.
  std::set<std::string, std::less<>> active;
  // The launched cargo's material after any material gate.
  std::string traveller_material = "wood";

  // The traveller's current shape, or "".
  std::string traveller_form() const {
    auto it = forms.find(TRAVELLER);
    return it == forms.end() ? std::string() : it->second;
  }
};

}  // namespace cranklet
