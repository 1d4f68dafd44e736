/*
 * Keeps the player's parts and wires in lists of their own, apart from the level's, and joins the
 * two only in layout(), which validation reads. A set-up method fills the level first and then
 * restores saved work against it, so the palette and the access rule must be in place before it is
 * called. Single edits build the next lists on the side and pass them to _commit, which checks,
 * saves and then swaps them in. Whole replacements follow the same order by themselves: validate,
 * save, take over.
 */
#include "game/build/free_layout.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/build/build_placement.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/build/part_ids.hpp"
#include "game/build/part_trials.hpp"
#include "game/core/progress.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"

namespace cranklet {

namespace {

// Anything that is not an array counts as empty, so the result is an array even when both inputs
// are missing.
Json concat(const Json& first, const Json& second) {
  Json out = first.is_array() ? first : Json::array();
  if (second.is_array()) {
    for (const Json& w : second) out.push_back(w);
  }
  return out;
}

// A missing end reads as "", which matches only if the set itself holds an empty id.
bool touches(const Json& wire, const std::set<std::string>& ids) {
  return ids.contains(json::string_or(wire, "from", "")) || ids.contains(json::string_or(wire, "to", ""));
}

}  // namespace

FreeLayout::FreeLayout(Progress* progress) : _progress(progress) {}

// ---- Set-up ----

void FreeLayout::set_up_course(LevelDocument view, long long level_number, long long base) {
  // Level and number must be set before the draft is restored: the number selects the draft, and
  // its parts are validated against this level.
  level = std::move(view);
  number = level_number;
  base_budget = base;
  budget_limit = Economy::limit(base);
  _restore_draft();
}

void FreeLayout::set_up_sandbox(LevelDocument sandbox) {
  level = std::move(sandbox);
  number = 0;
  _restore_draft();
}

// Splits the bench's wires between level and player, then makes sure the bench validates. On
// failure the player's lists are left empty.
std::string FreeLayout::set_up_trial(const DefinitionRef& definition, int spring_level) {
  _trial = true;
  number = 0;
  TrialScenario bench = PartTrials::scenario(definition, spring_level);
  level = std::move(bench.level);
  std::set<std::string> player_ids;
  for (PartRecord& part : bench.parts) {
    if (restore_access) part = restore_access(std::move(part));
    player_ids.insert(part.id());
  }
  // Wires that touch no player part stay the level's; the rest are the player's.
  Json fixed = Json::array(), own = Json::array();
  // One wire end on a player part is enough to make the wire the player's. The fixed ones go back
  // into the level, so layout() joins each wire exactly once.
  for (const Json& wire : level.data["connections"]) (touches(wire, player_ids) ? own : fixed).push_back(wire);
  level.data["connections"] = std::move(fixed);
  parts = std::move(bench.parts);
  wires = std::move(own);
  // A bench whose tried part stands on a fixture would refuse every run:
  // move the part to the nearest spot where the bench validates.
  if (!parts.empty() && !LevelData::validate(layout()).ok) {
    // A reference into the list, not a copy: each position written through it is what the next
    // layout() call validates.
    PartRecord& tried = parts.front();
    const double x0 = json::number_or(tried.data, "x", 0), y0 = json::number_or(tried.data, "y", 0);
    // The placement rules' nearest free spot first; when the full check
    // still refuses it, the nearest quarter-cell spot that passes.
    const auto spot = BuildPlacement::nearest(tried, {x0, y0}, layout().parts, Catalog::world_size(level.data));
    // The nearest free spot may still fail the full check, so the original is kept to search from.
    const PartRecord before = tried;
    if (spot) tried = *spot;
    if (spot && LevelData::validate(layout()).ok) {
      trial_parts = parts;
      trial_wires = wires;
      serial = static_cast<long long>(parts.size());
      return "";
    }
    tried = before;
    struct Spot {
      double distance, x, y;
    };
    std::vector<Spot> spots;
    // With a reach of 4 cells this is 16 quarter steps each way. The offset i=3, j=4 lies 5/4 =
    // 1.25 cells away and is kept; i=16, j=1 lies just beyond 4 and is dropped, which makes the
    // square a disc.
    const int steps = int(FREE_SPOT_REACH * 4);
    for (int i = -steps; i <= steps; ++i) {
      for (int j = -steps; j <= steps; ++j) {
        if (i == 0 && j == 0) continue;
        const double d = std::hypot(i, j) / 4;
        if (d <= FREE_SPOT_REACH) spots.push_back({d, x0 + i / 4.0, y0 + j / 4.0});
      }
    }
    // Nearest first, so the first spot that validates is the closest one. The stable sort keeps
    // equal distances in loop order, which gives the same bench the same result each time.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
    bool placed = false;
    for (const Spot& spot : spots) {
      tried.data["x"] = spot.x;
      tried.data["y"] = spot.y;
      if (LevelData::validate(layout()).ok) {
        placed = true;
        break;
      }
    }
    if (!placed) {
      parts.clear();
      wires = Json::array();
      return std::string(CONTENT_ERROR);
    }
  }
  trial_parts = parts;
  trial_wires = wires;
  serial = static_cast<long long>(parts.size());
  return "";
}

void FreeLayout::set_up_opus(LevelDocument blank) {
  opus = true;
  number = 0;
  level = std::move(blank);
  // The machine's parts and wires move out of the level, which keeps only its other data. Left in
  // both places, they would appear twice in layout().
  parts = std::move(level.parts);
  level.parts.clear();
  wires = concat(Json::array(), level.data["connections"]);
  level.data["connections"] = Json::array();
  _restore_opus();
}

// ---- The layout ----

LevelDocument FreeLayout::layout(const std::vector<PartRecord>& list, const Json& list_wires) const {
  LevelDocument out;
  if (level.guard) {
    out = CampaignBuild::layout(level, list);
  } else {
    out.data = level.data;
    out.guard = level.guard;
    out.parts.reserve(level.parts.size() + list.size());
    out.parts = level.parts;
    out.parts.insert(out.parts.end(), list.begin(), list.end());
  }
  // Set after both branches, so the joined wires replace whatever connections the branch put
  // there.
  out.data["connections"] = concat(level.data["connections"], list_wires);
  return out;
}

long long FreeLayout::spending(const std::vector<PartRecord>& list) const { return Economy::spending(list); }

// Looks through the level's parts as well as the player's, so a new id cannot collide with a
// fixture.
bool FreeLayout::in_use(std::string_view id) const {
  for (const PartRecord& p : level.parts)
    if (p.id() == id) return true;
  for (const PartRecord& p : parts)
    if (p.id() == id) return true;
  return false;
}

std::string FreeLayout::next_id() {
  return PartIds::next_id(serial, [this](std::string_view id) { return in_use(id); });
}

bool FreeLayout::save_layout(const std::vector<PartRecord>& list, const Json& list_wires) {
  // Tested before the store, so a trial can be edited even without one.
  if (_trial) return true;
  if (!_progress) return false;
  if (opus) return _progress->save_opus(json::number_or(level.data, "height", OpusMagnum::BLANK_HEIGHT), list, list_wires);
  return _progress->save_draft(number, list, list_wires);
}

// The lists come by value, so the current ones stay whole until validation and saving have both
// succeeded.
std::string FreeLayout::_commit(std::vector<PartRecord> next, Json next_wires, bool check_budget) {
  if (check_budget && _course()) {
    const long long next_spent = spending(next);
    // Over the limit, only an edit that raises the spending is refused. With a limit of 100 and
    // 130 already spent, a change to 120 passes and one to 140 does not, so a costly layout can be
    // reduced step by step.
    if (next_spent > budget_limit && next_spent > spending(parts)) return std::string(BUDGET_EXCEEDED);
  }
  if (!LevelData::validate(layout(next, next_wires)).ok) return std::string(BAD_POSITION);
  if (!save_layout(next, next_wires)) return std::string(SAVE_ERROR);
  parts = std::move(next);
  wires = std::move(next_wires);
  if (opus) opus_showcase = OpusMagnum::is_showcase(layout());
  return "";
}

// ---- Edits ----

std::string FreeLayout::store(const PartRecord& part) {
  std::vector<PartRecord> next = parts;
  auto same = std::find_if(next.begin(), next.end(), [&](const PartRecord& p) { return p.id() == part.id(); });
  if (same != next.end()) {
    *same = part;
  } else {
    next.push_back(part);
  }
  return _commit(std::move(next), wires, true);
}

std::string FreeLayout::set_wire(std::string_view source, std::string_view target) {
  // The player's wires on a scratch layout, so that the wiring rules see
  // every part; only the player's list comes back.
  LevelDocument scratch = layout(parts, Json::array());
  // Only the player's wires go in. With the level's among them, the list handed to _commit would
  // repeat them, since layout() adds them again.
  scratch.data["connections"] = wires;
  if (!LevelData::set_wire(scratch, source, target)) return std::string(WIRE_NO_TARGET);
  return _commit(parts, scratch.data["connections"], false);
}

std::string FreeLayout::remove(std::string_view id) {
  std::set<std::string> gone{std::string(id)};
  std::vector<PartRecord> next;
  for (const PartRecord& p : parts) {
    if (p.id() == id) continue;
    // A rope names its ends by part id, so it goes when either end does. Its own id joins the set,
    // and wires touching it are dropped too.
    if (p.kind() == "rope" && (json::string_or(p.data, "attach", "") == id || json::string_or(p.data, "attach_from", "") == id)) {
      gone.insert(p.id());
      continue;
    }
    next.push_back(p);
  }
  // Nothing left the list: the id is unknown or belongs to one of the level's own parts, which
  // cannot be removed here.
  if (next.size() == parts.size()) return std::string(BAD_POSITION);
  Json next_wires = Json::array();
  for (const Json& wire : wires) {
    if (!touches(wire, gone)) next_wires.push_back(wire);
  }
  return _commit(std::move(next), std::move(next_wires), false);
}

std::string FreeLayout::clear(const LevelDocument& blank) {
  if (opus) return replace_opus(blank);
  if (!save_layout({}, Json::array())) return std::string(SAVE_ERROR);
  parts = _trial ? trial_parts : std::vector<PartRecord>{};
  wires = _trial ? trial_wires : Json::array();
  serial = static_cast<long long>(parts.size());
  return "";
}

// The new height is tried on a copy and reaches the level only after the save, so a machine that
// does not fit keeps its old height.
std::string FreeLayout::set_height(int rows) {
  if (!opus) return std::string(BAD_POSITION);
  LevelDocument resized = layout();
  resized.data["height"] = rows;
  if (!LevelData::validate(resized).ok) return std::string(HEIGHT_FIT);
  if (!_progress || !_progress->save_opus(rows, parts, wires)) return std::string(SAVE_ERROR);
  level.data["height"] = rows;
  return "";
}

std::string FreeLayout::replace_opus(const LevelDocument& machine) {
  const LevelResult checked = LevelData::validate(machine);
  if (!checked.ok) return std::string(CONTENT_ERROR);
  if (!_progress ||
      !_progress->save_opus(json::number_or(checked.level.data, "height", OpusMagnum::BLANK_HEIGHT), checked.level.parts,
                            checked.level.data["connections"])) {
    return std::string(SAVE_ERROR);
  }
  // Takes the level that validation returned, the same one that was saved, rather than the
  // argument.
  _set_opus_layout(checked.level);
  return "";
}

std::string FreeLayout::use_reference(const std::vector<PartRecord>& given, const Json& given_wires) {
  if (!LevelData::validate(layout(given, given_wires)).ok) return std::string(BAD_POSITION);
  if (!_progress || !_progress->save_draft(number, given, given_wires)) return std::string(SAVE_ERROR);
  parts = given;
  wires = given_wires;
  // Numbering goes on from the largest serial among the given parts, not from their count.
  serial = PartIds::largest_serial(parts);
  return "";
}

// ---- Drafts ----

void FreeLayout::_restore_draft() {
  if (!_progress) return;
  std::vector<PartRecord> kept;
  for (PartRecord part : _progress->draft(number)) {
    if (!part.data.is_object() || json::string_or(part.data, "scope", "") != "player") continue;
    auto found = palette.find(json::string_or(part.data, "catalog_id", ""));
    // An empty palette would drop every saved part here.
    if (found == palette.end()) continue;
    if (!part.spec) part.spec = found->second;
    kept.push_back(restore_access ? restore_access(std::move(part)) : std::move(part));
  }
  // Ropes and wires may also end on the level's own parts, so those ids count as well.
  std::set<std::string> allowed;
  for (const PartRecord& p : kept) allowed.insert(p.id());
  for (const PartRecord& p : level.parts) allowed.insert(p.id());
  std::vector<PartRecord> hung;
  for (PartRecord& p : kept) {
    if (p.kind() == "rope") {
      if (!allowed.contains(json::string_or(p.data, "attach", ""))) continue;
      // The second end is checked only when the rope has one; the first is required.
      if (p.data.contains("attach_from") && !allowed.contains(json::string_or(p.data, "attach_from", ""))) continue;
    }
    hung.push_back(std::move(p));
  }
  Json kept_wires = Json::array();
  for (const Json& wire : _progress->draft_connections(number)) {
    if (wire.is_object() && allowed.contains(json::string_or(wire, "from", "")) &&
        allowed.contains(json::string_or(wire, "to", ""))) {
      kept_wires.push_back(wire);
    }
  }
  const LevelResult checked = LevelData::validate(layout(hung, kept_wires));
  // A draft that no longer validates is ignored whole; the next accepted
  // edit overwrites it.
  if (!checked.ok) return;
  wires = std::move(kept_wires);
  for (const PartRecord& p : checked.level.parts) {
    // The validated level holds fixtures and player parts together; the scope picks out the
    // player's.
    if (json::string_or(p.data, "scope", "") == "player") parts.push_back(p);
  }
  serial = PartIds::largest_serial(parts);
}

void FreeLayout::_restore_opus() {
  if (!_progress) return;
  const OpusLayout saved = _progress->opus_draft();
  if (!saved.is_object() || saved.empty()) return;
  LevelDocument machine;
  // Starts from the blank machine's data, so only height, parts and connections come from the
  // save. If the result does not validate, the blank machine already set up stays.
  machine.data = level.data;
  machine.data["height"] = json::number_or(saved, "height", OpusMagnum::BLANK_HEIGHT);
  const Json* saved_parts = json::find(saved, "parts");
  if (saved_parts && saved_parts->is_array()) {
    for (const Json& p : *saved_parts) machine.parts.push_back(PartRecord(p));
  }
  const Json* saved_wires = json::find(saved, "connections");
  machine.data["connections"] = saved_wires && saved_wires->is_array() ? *saved_wires : Json::array();
  const LevelResult checked = LevelData::validate(machine);
  if (checked.ok) _set_opus_layout(checked.level);
}

void FreeLayout::_set_opus_layout(const LevelDocument& machine) {
  // Height and walls are the only level data taken over, and they are set before layout() is
  // called for the showcase test below.
  level.data["height"] = machine.data.value("height", Json(OpusMagnum::BLANK_HEIGHT));
  level.data["field_walls"] = machine.data.value("field_walls", Json(true));
  parts = machine.parts;
  wires = concat(Json::array(), machine.data.value("connections", Json::array()));
  opus_showcase = OpusMagnum::is_showcase(layout());
  serial = PartIds::largest_serial(parts, PartIds::PREFIX);
}

}  // namespace cranklet
