#pragma once
// One row of the part-kind table and its settings. The row type lives beside
// the mechanism shapes because several mechanisms own their kind's row (the
// cargo dispenser, the brake net, the material gate, the rigged parts) and
// the data model takes those rows into its table unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "platform/geometry.hpp"

namespace cranklet {

// A setting of a part kind: a choice among ids, or a whole number in a range.
struct SettingSpec {
  std::string key;
  std::string label;                 // Russian
  std::string label_en;              // "" when the setting has no English label
  std::vector<std::string> choices;  // non-empty for a choice setting
  long long min = 0;
  long long max = 0;
  long long step = 1;  // increment of the editing controls (ranges only)
  Json value;          // the default: a choice id or a whole number

  bool is_choice() const { return !choices.empty(); }
  // A stored value this setting accepts: one of its choices, or a whole
  // number within min..max.
  bool accepts(const Json& stored) const;
};

SettingSpec choice_setting(std::string key, std::string label, std::string label_en,
                           std::vector<std::string> choices, std::string value);
SettingSpec range_setting(std::string key, std::string label, std::string label_en,
                          long long min, long long max, long long value, long long step = 1);

struct PartKindSpec {
  std::string kind;     // the key of the row
  std::string name;     // Russian
  std::string name_en;  // only where the row itself carries one
  std::string group;    // "field" or "machine"
  std::string body;     // "marker", "sensor", "fixed", "loose", "hinged", "spring", "link"
  geometry::Vec2 size;  // nominal width and height in field units
  int points = 0;
  long long unlock_after_level = 0;
  bool electrical = false;
  bool surface_modifier = true;  // false forbids coatings
  std::vector<SettingSpec> settings;

  // The setting of that key, or nullptr.
  const SettingSpec* setting(std::string_view key) const;
};

}  // namespace cranklet
