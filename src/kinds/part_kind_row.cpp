/*
 * Builds settings of two forms, tests stored values against them and looks them up by key; an
 * empty choice list is what marks a setting as a range.
 */
#include "kinds/part_kind_row.hpp"

#include <algorithm>

namespace cranklet {

bool SettingSpec::accepts(const Json& stored) const {
  if (is_choice()) {
    auto text = json::as_string(stored);
    return text && std::find(choices.begin(), choices.end(), *text) != choices.end();
  }
  // 3.0 passes as 3, while 2.5 and the text "3" are refused. The step is not checked, so off-step
  // values within the range pass.
  return json::as_int_in(stored, min, max).has_value();
}

SettingSpec choice_setting(std::string key, std::string label, std::string label_en,
                           std::vector<std::string> choices, std::string value) {
  SettingSpec s;
  s.key = std::move(key);
  s.label = std::move(label);
  s.label_en = std::move(label_en);
  s.choices = std::move(choices);
  s.value = std::move(value);
  return s;
}

SettingSpec range_setting(std::string key, std::string label, std::string label_en,
                          long long min, long long max, long long value, long long step) {
  SettingSpec s;
  s.key = std::move(key);
  s.label = std::move(label);
  s.label_en = std::move(label_en);
  s.min = min;
  s.max = max;
  s.step = step;
  s.value = value;
  return s;
}

const SettingSpec* PartKindSpec::setting(std::string_view key) const {
  for (const auto& s : settings) {
    // The pointer leads into this row's own vector and is valid only while that vector is
    // unchanged.
    if (s.key == key) return &s;
  }
  return nullptr;
}

}  // namespace cranklet
