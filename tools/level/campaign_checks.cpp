/*
 * Judges one level document at a time and answers with a text: empty for a pass, otherwise the
 * reason it fails. Parts whose scope is "test" form the reference solution, and most checks turn
 * on telling them from the rest of the field. Two checks replay altered copies of the level
 * through the caller's runner, with `without_parts` building the copies that lack parts; the
 * others only read the document and the campaign tables. The level passed in is never modified.
 */
#include "level/campaign_checks.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"

namespace cranklet::level_tool {
namespace {

// Measured in steps, not in the value's own unit, because `whole_multiple` compares after
// dividing.
constexpr double TOLERANCE = 1e-6;

bool is_test(const PartRecord& part) { return json::string_or(part.data, "scope", "") == "test"; }

bool whole_multiple(double value, double step) {
  // The distance to the nearest whole count is what matters, so negative values work too: 0.1875 /
  // 0.0625 is 3 and passes, while 0.1 / 0.0625 is 1.6, off by 0.4, and fails.
  const double n = value / step;
  return std::abs(n - std::round(n)) < TOLERANCE;
}

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A part's stored keys as they define the field, without its id.
std::string layout_key(const PartRecord& part) {
  // Erases from a copy, so the part keeps its id. Ids must not count here, or renaming a part
  // would make two equal fields look different.
  Json data = part.data;
  data.erase("id");
  return json::dump_canonical(data);
}

}  // namespace

LevelDocument without_parts(const LevelDocument& level, const std::set<std::string>& ids) {
  LevelDocument out = level;
  std::erase_if(out.parts, [&](const PartRecord& p) { return ids.count(p.id()) > 0; });
  Json wires = Json::array();
  if (const Json* old = json::find(level.data, "connections"); old && old->is_array()) {
    for (const Json& wire : *old) {
      // One removed end is enough to drop a wire; keeping it would leave a connection naming a
      // part that is gone.
      if (ids.count(json::string_or(wire, "from", "")) || ids.count(json::string_or(wire, "to", ""))) continue;
      wires.push_back(wire);
    }
  }
  out.data["connections"] = std::move(wires);
  // The difficulty was chosen for the whole reference: one part fewer may no
  // longer fit it, and a variant refused for that alone would pass for a
  // failing machine, hiding a part that does nothing.
  if (auto campaign = out.data.find("campaign"); campaign != out.data.end() && campaign->is_object())
    campaign->erase("difficulty");
  return out;
}

std::string decoration_fault(const LevelDocument& level, const Succeeds& succeeds) {
  std::set<std::string> tests;
  for (const PartRecord& p : level.parts) {
    if (is_test(p)) tests.insert(p.id());
  }
  if (tests.empty()) return "no reference solution";
  // All test parts go at once first, then one at a time. With three test parts that makes at most
  // four runs, and the first success ends the search.
  if (succeeds(without_parts(level, tests))) return "the fixed field alone succeeds";
  for (const PartRecord& p : level.parts) {
    if (!is_test(p)) continue;
    if (succeeds(without_parts(level, {p.id()}))) return "succeeds without " + p.id();
  }
  return "";
}

std::string knife_edge_fault(const LevelDocument& level, const Succeeds& succeeds) {
  static constexpr double SHIFTS[4][2] = {{0, -GRID}, {0, GRID}, {-GRID, 0}, {GRID, 0}};
  std::string fault;
  // Unlike the decoration check, this goes through all test parts and gathers the faults, at a
  // cost of four runs each.
  for (std::size_t i = 0; i < level.parts.size(); ++i) {
    if (!is_test(level.parts[i])) continue;
    int held = 0;
    for (const auto& shift : SHIFTS) {
      // A fresh copy for each shift keeps the shifts from adding up; only this part moves,
      // everything else stays put.
      LevelDocument moved = level;
      Json& data = moved.parts[i].data;
      data["x"] = json::number_or(data, "x", 0.0) + shift[0];
      data["y"] = json::number_or(data, "y", 0.0) + shift[1];
      // Verify's runner also answers false for a layout that validation refuses, so a shift into
      // an illegal spot counts as not held.
      if (succeeds(moved)) ++held;
    }
    // One failing direction is tolerated, such as a part resting against a wall; two or more are
    // reported.
    if (held < 3) {
      if (!fault.empty()) fault += ", ";
      fault += level.parts[i].id() + " holds " + std::to_string(held) + " of 4 shifts";
    }
  }
  return fault;
}

std::string budget_fault(const LevelDocument& level) {
  const long long budget = Campaign::budget(level);
  if (budget > 0) return "";
  return "budget " + std::to_string(budget) + " is not positive";
}

std::string reach_fault(const LevelDocument& level) {
  const auto offered = Campaign::definitions(level);
  long long count = 0;
  for (const PartRecord& p : level.parts) {
    if (!is_test(p)) continue;
    ++count;
    const std::string id = p.id();
    const double x = json::number_or(p.data, "x", 0.0), y = json::number_or(p.data, "y", 0.0);
    // The per-part checks come before the totals, so a misplaced part is named before any budget
    // or difficulty mismatch.
    if (!whole_multiple(x, GRID) || !whole_multiple(y, GRID)) {
      return id + " is off the placement grid at (" + number_text(x) + ", " + number_text(y) + ")";
    }
    const double angle = json::number_or(p.data, "angle", 0.0);
    if (!whole_multiple(angle, TURN_STEP)) return id + " is turned by " + number_text(angle) + "°";
    // A part without its own catalogue id is looked up under its kind.
    const std::string catalog_id = json::string_or(p.data, "catalog_id", p.kind());
    if (!offered.count(catalog_id)) return id + ": the kits do not offer " + catalog_id;
    // A part that stores no material, or one that is not a string, skips this check.
    if (const Json* material = json::find(p.data, "material"); material && material->is_string()) {
      const auto materials = Campaign::available_materials(level, p.kind());
      if (std::find(materials.begin(), materials.end(), material->get<std::string>()) == materials.end()) {
        return id + ": the kits do not offer the material " + material->get<std::string>();
      }
    }
  }
  if (count == 0) return "no reference solution";
  const long long spent = Economy::spending(level.parts, "test");
  // The match is exact in both directions: with a reference cost of 100, a budget of 120 is
  // refused just like one of 80.
  if (Campaign::budget(level) != spent) {
    return "budget " + std::to_string(Campaign::budget(level)) + " is not the reference cost " + std::to_string(spent);
  }
  const Json* campaign = json::find(level.data, "campaign");
  const std::string difficulty = campaign ? json::string_or(*campaign, "difficulty", "") : "";
  if (!Economy::fits_difficulty(difficulty, count)) {
    return "difficulty \"" + difficulty + "\" does not fit " + std::to_string(count) + " parts";
  }
  return "";
}

int first_allowed_level(const std::string& kind) {
  int level = 1;
  for (const auto& [id, cleared] : Campaign::GARAGE_UNLOCKS) {
    // Clearing level 4 makes a kind usable from level 5, hence the added one. The highest bound
    // wins.
    if (id == kind) level = std::max(level, cleared + 1);
  }
  level = std::max<long long>(level, Catalog::unlock_after_level(kind) + 1);
  for (const auto& [id, introduced] : Campaign::introductions()) {
    // An introduction can only delay a kind, and the introducing level itself may use it:
    // introduced at 7 but sold after level 9 gives 10.
    if (id == kind) return std::max(level, introduced);
  }
  for (std::string_view id : Campaign::NEEDS_INTRODUCTION) {
    // Reached only when no introduction was found. The huge value keeps the kind out of ordinary
    // level numbers, and `unlock_fault` words it as never introduced.
    if (id == kind) return INT_MAX;
  }
  return level;
}

std::string unlock_fault(int number, const LevelDocument& level) {
  const Json* campaign = json::find(level.data, "campaign");
  const Json* introduce = campaign ? json::find(*campaign, "introduce") : nullptr;
  if (introduce && introduce->is_array()) {
    for (const Json& kind : *introduce) {
      const std::string k = kind.is_string() ? kind.get<std::string>() : "";
      // Any part counts here, fixed or test, whereas the loop below looks only at the solution's
      // kinds.
      const bool present = std::any_of(level.parts.begin(), level.parts.end(),
                                       [&](const PartRecord& p) { return p.kind() == k; });
      if (!present) return "introduces " + k + " without using it";
    }
  }
  for (const std::string& kind : solution_kinds(level)) {
    const int first = first_allowed_level(kind);
    if (number < first) {
      return kind + " cannot be had before level " + (first == INT_MAX ? std::string("(never introduced)")
                                                                        : std::to_string(first));
    }
  }
  return "";
}

std::string repeat_fault(const LevelDocument& level, const LevelDocument& previous) {
  if (solution_kinds(level) != solution_kinds(previous)) return "";
  auto fixed = [](const LevelDocument& d) {
    // A multiset ignores the order of parts but keeps duplicates, so two identical walls differ
    // from one.
    std::multiset<std::string> keys;
    for (const PartRecord& p : d.parts) {
      if (json::string_or(p.data, "scope", "") == "level") keys.insert(layout_key(p));
    }
    return keys;
  };
  if (fixed(level) != fixed(previous)) return "";
  return "same solution kinds and fixed field as the level before";
}

std::set<std::string> solution_kinds(const LevelDocument& level) {
  // Quantities are lost on purpose of the set: three parts of one kind count once, so
  // `repeat_fault` does not see a changed number of them.
  std::set<std::string> kinds;
  for (const PartRecord& p : level.parts) {
    if (is_test(p)) kinds.insert(p.kind());
  }
  return kinds;
}

std::string author_note(const LevelDocument& level, const std::string& step) {
  const Json* dialogue = json::find(level.data, "dialogue");
  // Verify treats an empty note as no excuse, so a missing dialogue leaves a knife-edge fault
  // standing.
  if (!dialogue || !dialogue->is_object()) return "";
  return DialogueData::line(*dialogue, step, "en");
}

}  // namespace cranklet::level_tool
