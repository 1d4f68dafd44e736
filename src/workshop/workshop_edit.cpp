// Placing, moving, removing, rotating and re-setting parts of the level,
// and the one placement check every such edit passes.
#include <algorithm>
#include <cmath>
#include <set>

#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/guide_rails.hpp"
#include "model/overlap.hpp"
#include "model/packs.hpp"
#include "platform/text.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;
using geometry::Vec2;

namespace {

// A part without a scope counts as "test".
std::string scope_of(const PartRecord& part) { return json::string_or(part.data, "scope", "test"); }

// A key holding null counts as missing.
bool has_key(const PartRecord& part, std::string_view key) {
  const Json* v = json::find(part.data, key);
  return v && !v->is_null();
}

// The ids a rope hangs on, by either end.
bool hangs_on(const PartRecord& rope, std::string_view id) {
  return rope.kind() == "rope" && (json::string_or(rope.data, "attach", "") == id ||
                                   json::string_or(rope.data, "attach_from", "") == id);
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The kinds for which a changed setting has to pass the placement check again; see
// _change_setting().
bool reshapes(std::string_view kind) {
  return kind == GuideRails::GAP || kind == GuideRails::CURVE || kind == GuideRails::SPIRAL || kind == "boat" ||
         kind == "obstacle";
}

}  // namespace

// Locks just the parts of scope "level", and just for the player. The author can edit them.
bool Workshop::player_locked(const PartRecord& part) const {
  return playing_as_user && scope_of(part) == "level";
}

const PartRecord* Workshop::_lookup(std::string_view id) const { return level().part(id); }

int Workshop::_index(std::string_view id) const {
  const auto& parts = level().parts;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].id() == id) return static_cast<int>(i);
  return -1;
}

PartRecord Workshop::visible_part(const PartRecord& part) const {
  if (visible_part_hook) return visible_part_hook(part);
  return part;
}

std::string Workshop::_hit(Vec2 at) const {
  const auto& parts = level().parts;
  // Goes from the last part to the first, so of two overlapping parts the later one in the list is
  // hit.
  for (std::size_t i = parts.size(); i-- > 0;) {
    // Locked parts let the pointer through to whatever lies beneath them.
    if (player_locked(parts[i])) continue;
    const PartRecord shown = visible_part(parts[i]);
    Vec2 box = Catalog::footprint(shown);
    // Thin or tiny parts get a larger area for the pointer than they show. The test runs in the
    // part's own frame, so the box turns with the part.
    box.x = std::max(box.x, HIT_MIN);
    box.y = std::max(box.y, HIT_MIN);
    const Vec2 local = (at - Catalog::position(shown)).rotated(-Catalog::angle_radians(shown));
    if (std::abs(local.x) <= box.x / 2 && std::abs(local.y) <= box.y / 2) return parts[i].id();
  }
  return "";
}

double Workshop::_default_angle(std::string_view kind) {
  if (kind == "ramp" || kind == "short_ramp" || kind == "gap_ramp") return 15.0;
  if (kind == "material_gate") return 90.0;
  if (kind == "axe") return -45.0;
  return 0.0;
}

PartRecord Workshop::_new_part_at(Vec2 at) {
  // With next_id at 7 and part_7 and part_8 taken, this gives part_9. A free number is not used up
  // here, so the ghost can call this on every move of the pointer; _put() moves the counter on.
  std::string id = "part_" + text::format_int(next_id);
  while (_lookup(id)) id = "part_" + text::format_int(++next_id);
  auto found = catalog_index.find(placing);
  DefinitionRef definition = found != catalog_index.end() ? found->second : nullptr;
  // The tool may be a catalog entry built on a base kind. Without a definition, or without a base
  // in it, the tool's id is itself the kind.
  const std::string kind = definition ? json::string_or(*definition, "base", placing) : placing;
  PartRecord record = Catalog::entry(id, kind, {0, 0}, _default_angle(kind), definition);
  if (playing_as_user) {
    record.data["scope"] = "player";
    const std::vector<std::string> bodies = Catalog::body_materials(kind);
    if (!bodies.empty()) {
      // The default material may not be in the player's kit, and then the first allowed one is
      // taken. If the kit allows none, the default stays.
      const std::vector<std::string> allowed = _materials(bodies);
      if (!allowed.empty() && !contains(allowed, json::string_or(record.data, "material", "")))
        record.data["material"] = allowed.front();
    }
    if (const std::string key = Catalog::material_setting(kind); !key.empty()) {
      const std::vector<std::string> allowed = _materials();
      const Json* current = record.setting(key);
      const std::string value = current && current->is_string() ? current->get<std::string>() : "";
      if (!allowed.empty() && !contains(allowed, value)) record.data["settings"][key] = allowed.front();
    }
  }
  if (kind == "start" || kind == "finish") {
    // A level's existing start or finish is moved, not doubled: the record takes over its id, so
    // _put() replaces it.
    for (const PartRecord& part : level().parts)
      if (part.kind() == kind) {
        record = part;
        break;
      }
  }
  if (kind == "rope") {
    // A new rope hangs on the target nearest to the pointer. With no target it stays unattached
    // and the placement check decides.
    if (std::string target = _nearest_hanging_target(at); !target.empty()) record.data["attach"] = target;
  }
  return _moved(record, at);
}

PartRecord Workshop::_moved(const PartRecord& part, Vec2 at) const {
  PartRecord copy = part;
  if (snap) {
    // Rounds to the nearest half cell: if HALF_CELL were 10, 47 would become 50. A rail end close
    // by then overrides the grid, measured from the rounded place.
    at = {std::round(at.x / HALF_CELL) * HALF_CELL, std::round(at.y / HALF_CELL) * HALF_CELL};
    if (!Catalog::snap_offsets(copy).empty()) at = _snap_rails(copy, at);
  }
  // Parts store their place in cells, while `at` is in field units.
  copy.data["x"] = at.x / Catalog::CELL;
  copy.data["y"] = at.y / Catalog::CELL;
  return copy;
}

Vec2 Workshop::_snap_rails(const PartRecord& part, Vec2 at) const {
  const std::vector<Vec2> own = Catalog::snap_offsets(part);
  // Starts at the reach itself, so an end exactly that far away or farther does not catch.
  double best = RAIL_SNAP;
  std::optional<Vec2> answer;
  const std::string id = part.id();
  for (const PartRecord& other : level().parts) {
    if (other.id() == id) continue;
    const std::vector<Vec2> theirs = Catalog::snap_offsets(other);
    if (theirs.empty()) continue;
    const Vec2 base = Catalog::position(other);
    for (Vec2 mine : own) {
      for (Vec2 end : theirs) {
        const double d = geometry::distance(at + mine, base + end);
        if (d < best) {
          best = d;
          // Shifts the part so that its end lies on the other's. With their end at (100, 50), own
          // end at offset (20, 0) and `at` = (78, 50), the gap is 2 and the answer is (80, 50).
          answer = base + end - mine;
        }
      }
    }
  }
  return answer.value_or(at);
}

// The level as it would be with this part in it, made as a copy so that a check changes nothing.
std::vector<PartRecord> Workshop::_entries_with(const PartRecord& part) const {
  std::vector<PartRecord> entries = level().parts;
  const std::string id = part.id();
  bool replaced = false;
  for (PartRecord& entry : entries)
    if (entry.id() == id) {
      entry = part;
      replaced = true;
    }
  if (!replaced) entries.push_back(part);
  return entries;
}

// An empty answer means that the part may be placed. The first problem found is the one reported,
// so the order of the checks decides what the user reads.
std::string Workshop::_placement_issue(const PartRecord& part) const {
  const LevelDocument& doc = level();
  const std::string id = part.id();
  const bool is_new = _index(id) < 0;
  // Moving or changing a part already in the level costs nothing more, so the budget is tested for
  // new ones alone.
  if (playing_as_user && is_new && json::find(doc.data, "campaign")) {
    const long long spent = Economy::spending(doc.parts) + Economy::cost(part);
    if (!Economy::within_limit(Campaign::budget(doc), spent)) return std::string(t::BUDGET_EXCEEDED);
  }
  if (!Catalog::in_field(part, 0.1, Catalog::world_size(doc.data))) return std::string(t::OUTSIDE_FIELD);
  const std::vector<PartRecord> entries = _entries_with(part);
  const std::string kind = part.kind();
  if (kind == "rope") {
    const std::string target = json::string_or(part.data, "attach", "");
    // A rope without "attach_from" has one fixed end, and two such ropes may not share a target.
    // Ropes tied to parts at both ends are free of this rule.
    if (!has_key(part, "attach_from") && !target.empty()) {
      for (const PartRecord& other : doc.parts) {
        if (other.kind() != "rope" || other.id() == id || has_key(other, "attach_from")) continue;
        if (json::string_or(other.data, "attach", "") == target)
          return std::string(english() ? t::FIXED_ROPE_TAKEN_EN : t::FIXED_ROPE_TAKEN);
      }
    }
    return LevelData::rope_issue(part, entries, language());
  }
  if (Catalog::solid(kind)) {
    for (const PartRecord& other : doc.parts) {
      if (other.id() == id || !Catalog::solid(other.kind())) continue;
      if (PartOverlap::intersects(part, other)) return text::fill(t::OVERLAPS, {Catalog::title(other)});
    }
  }
  // Moving a part takes its ropes along. Each is checked against the list with the new place in
  // it, and one that no longer works refuses the move.
  for (const PartRecord& rope : entries) {
    if (!hangs_on(rope, id)) continue;
    if (std::string issue = LevelData::rope_issue(rope, entries, language()); !issue.empty()) return issue;
  }
  return "";
}

// Where a part enters or replaces another in the level: lock, place and number are tested before
// the checkpoint, so a refusal leaves neither a change nor an undo step.
bool Workshop::_put(const PartRecord& part) {
  if (_run_blocks_editing()) return false;
  const std::string id = part.id();
  const PartRecord* stored = _lookup(id);
  // Both the new record and the stored one are tested, so a changed scope in the copy does not
  // unlock a level part.
  if (player_locked(part) || (stored && player_locked(*stored))) return false;
  if (std::string issue = _placement_issue(part); !issue.empty()) {
    _status(issue);
    return false;
  }
  if (!stored && level().parts.size() >= LevelData::MAX_PARTS) {
    _status(std::string(t::PART_LIMIT));
    return false;
  }
  _checkpoint();
  if (stored) {
    level().parts[static_cast<std::size_t>(_index(id))] = part;
  } else {
    level().parts.push_back(part);
    ++next_id;
  }
  selected = id;
  // The domino tool stays in hand so that a row can be set piece by piece.
  if (part.kind() != "domino") placing.clear();
  draft.reset();
  _changed(text::fill(t::PLACED, {Catalog::title(part)}));
  // Looked up afresh because the commit may have taken the edit back, and `stored` may point into
  // a list that has moved. True means that the level now holds exactly this part.
  const PartRecord* now = _lookup(id);
  return now && *now == part;
}

std::vector<PartRecord> Workshop::_hanging_targets(std::string_view rope_id, std::string_view exclude,
                                                   bool fixed_end) const {
  std::set<std::string, std::less<>> claimed;
  if (!exclude.empty()) claimed.insert(std::string(exclude));
  // For a fixed end, targets that already carry another rope's fixed end are left out, by the same
  // rule as in _placement_issue(). The rope named by rope_id does not block its own target.
  if (fixed_end) {
    for (const PartRecord& rope : level().parts) {
      if (rope.kind() != "rope" || rope.id() == rope_id || has_key(rope, "attach_from")) continue;
      if (std::string target = json::string_or(rope.data, "attach", ""); !target.empty()) claimed.insert(target);
    }
  }
  std::vector<PartRecord> answer;
  for (const PartRecord& part : level().parts) {
    if (!Catalog::can_suspend(part.kind()) || player_locked(part) || claimed.count(part.id())) continue;
    answer.push_back(part);
  }
  return answer;
}

std::string Workshop::_nearest_hanging_target(Vec2 at) const {
  std::string best;
  double best_distance = 0;
  for (const PartRecord& part : _hanging_targets("")) {
    const double d = geometry::distance(Catalog::position(part), at);
    // Of two equally near targets the earlier in the list wins. Without targets the answer is
    // empty.
    if (best.empty() || d < best_distance) {
      best = part.id();
      best_distance = d;
    }
  }
  return best;
}

void Workshop::_remove_selected() {
  if (selected.empty() || _run_blocks_editing()) return;
  const PartRecord* part = _lookup(selected);
  if (!part || player_locked(*part)) return;
  const std::string kind = part->kind();
  // The start and the finish can be moved but not removed.
  if (kind == "start" || kind == "finish") return;
  _checkpoint();
  const std::string id = selected;
  std::vector<PartRecord>& parts = level().parts;
  // Ropes hanging on the part by either end go with it, and its wires are removed below, so
  // nothing refers to a missing id. `part` must not be used after this line.
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [&](const PartRecord& p) { return p.id() == id || hangs_on(p, id); }),
              parts.end());
  LevelData::remove_wires(level(), id);
  selected.clear();
  _changed(std::string(t::REMOVED));
}

void Workshop::_rotate(double degrees) {
  if (_run_blocks_editing()) return;
  const PartRecord* part = _lookup(selected);
  if (!part) return;
  PartRecord copy = *part;
  double angle = json::number_or(copy.data, "angle", 0.0) + degrees;
  // Folds the angle into -180 up to but not including 180: 170 + 15 gives 365, then 5, then -175.
  // fmod keeps the sign, so -170 - 15 gives -5, which the next line lifts to 355, and the result
  // is 175.
  angle = std::fmod(angle + 180.0, 360.0);
  if (angle < 0) angle += 360.0;
  copy.data["angle"] = angle - 180.0;
  _put(copy);
}

void Workshop::_change_setting(const std::string& key, const Json& value) {
  if (selected.empty() || _run_blocks_editing()) return;
  const PartRecord* part = _lookup(selected);
  if (!part || player_locked(*part)) return;
  const Json* current = part->setting(key);
  // The same value again makes no undo step.
  if (current && *current == value) return;
  const PartKindSpec* spec = Catalog::kind_spec(part->kind());
  const SettingSpec* setting = spec ? spec->setting(key) : nullptr;
  // Nothing reaches the level unchecked: a value outside the setting's
  // range or choices is no change.
  if (!setting || !setting->accepts(value)) {
    // Brings the stored value back into the inspector in place of the refused one.
    _refresh_inspector();
    return;
  }
  if (reshapes(part->kind())) {
    PartRecord copy = *part;
    copy.data["settings"][key] = value;
    if (key == "model") {
      const ResizeRule rule = Catalog::resize_rule(copy);
      const long long step = json::int_or(copy.data, "size_step", 0);
      // Another model may have a narrower range of sizes: step 5 in a range of -2 to 3 becomes 3.
      // A model that cannot be resized goes back to 0.
      copy.data["size_step"] = rule.empty() ? 0 : std::clamp<long long>(step, rule.min, rule.max);
    }
    // _put() would test this too, but a refusal here also has to reset the inspector.
    if (std::string issue = _placement_issue(copy); !issue.empty()) {
      _status(issue);
      _refresh_inspector();
      return;
    }
    _put(copy);
    return;
  }
  _checkpoint();
  level().parts[static_cast<std::size_t>(_index(selected))].data["settings"][key] = value;
  _light_commit();
}

void Workshop::_show_draft(const std::optional<PartRecord>& part) {
  draft = part;
  // No ghost counts as valid, so the mark of a bad place does not outlive it.
  valid_draft = part ? _placement_issue(*part).empty() : true;
  _redraw_board();
}

std::string Workshop::_label_size(const PartRecord& part) const {
  const ResizeRule rule = Catalog::resize_rule(part);
  if (rule.kind == "uniform")
    return text::fill(t::SIZE_PERCENT,
                      {text::format_int(static_cast<long long>(std::round(Catalog::uniform_scale(part) * 100)))});
  const long long step = json::int_or(part.data, "size_step", 0);
  if (step == 0) return std::string(t::SIZE_BASE);
  // The minus sign comes with the number, so the plus alone is added: "+2", "-1".
  return text::fill(t::SIZE_SECTIONS, {step > 0 ? "+" : "", text::format_int(step)});
}

void Workshop::_shift_size(int direction) {
  if (_run_blocks_editing()) return;
  const PartRecord* part = _lookup(selected);
  if (!part || player_locked(*part) || Catalog::resize_rule(*part).empty()) return;
  const int step = static_cast<int>(json::int_or(part->data, "size_step", 0));
  _put(Catalog::resized(*part, step + direction));
}

// ---- tools, kits and materials -------------------------------------------------

void Workshop::_select_tool(const std::string& id) {
  // Choosing the tool in hand a second time puts it away.
  const bool dropping = placing == id;
  placing = dropping ? "" : id;
  selected.clear();
  draft.reset();
  if (dropping) {
    _status(std::string(t::TOOL_DROPPED));
  } else {
    auto found = catalog_index.find(id);
    const bool rope = found != catalog_index.end() && json::string_or(*found->second, "base", "") == "rope";
    // The rope tool stays chosen even without a target; the status just tells what is needed
    // first.
    if (rope && _hanging_targets("").empty()) {
      _status(std::string(t::ROPE_NEEDS_TARGET));
    } else {
      const std::string title = found != catalog_index.end() ? json::string_or(*found->second, "title", id) : id;
      _status(text::fill(t::PLACE_TOOL, {title}));
    }
  }
  _refresh();
}

std::vector<std::string> Workshop::_materials(const std::vector<std::string>& allowed) const {
  // The author may use the whole list. The player gets what the kit holds, in the order of the
  // list passed in, and nothing if the kit is unknown.
  if (!playing_as_user) return allowed;
  const Kit* kit = Catalog::kit(player_kit);
  std::vector<std::string> answer;
  for (const std::string& id : allowed)
    if (kit && contains(kit->materials, id)) answer.push_back(id);
  return answer;
}

std::vector<std::string> Workshop::_materials() const {
  std::vector<std::string> cargo;
  for (std::string_view id : Catalog::CARGO_MATERIALS) cargo.emplace_back(id);
  return _materials(cargo);
}

PartRecord Workshop::_inlet() const {
  for (const PartRecord& part : level().parts)
    if (part.kind() == "start") return part;
  // Without a start the answer is a default record, not an error.
  return PartRecord();
}

void Workshop::_check_kit() {
  LevelDocument& doc = level();
  std::vector<std::string> kits;
  if (const Json* list = json::find(doc.data, "kits"); list && list->is_array())
    for (const Json& k : *list)
      if (k.is_string()) kits.push_back(k.get<std::string>());
  // A kit the level offers is kept, otherwise its first one is taken. A level that names no kits
  // leaves the choice alone.
  if (!kits.empty() && !contains(kits, player_kit)) player_kit = kits.front();
  const std::vector<std::string> allowed = _materials();
  for (PartRecord& part : doc.parts) {
    if (part.kind() != "start" || allowed.empty()) continue;
    const Json* material = part.setting("material");
    const std::string value = material && material->is_string() ? material->get<std::string>() : "";
    // Changes the level directly, with no checkpoint or commit: the callers do this as part of a
    // larger step and refresh afterwards.
    if (!contains(allowed, value)) part.data["settings"]["material"] = allowed.front();
  }
}

void Workshop::_set_kit(const std::string& kit) {
  player_kit = kit;
  // A ghost in hand may be made of a material the new kit lacks, so the tools are cleared first.
  _clear_tools();
  _check_kit();
  // Parts already placed may not fit the new kit. They stay where they are, and the status names
  // the problem instead of the kit.
  const std::string issue = LevelData::kit_issue(level(), player_kit);
  const Kit* row = Catalog::kit(player_kit);
  _status(issue.empty() ? text::fill(t::KIT_CHOSEN, {row ? row->name : player_kit}) : issue);
  _refresh();
}

}  // namespace cranklet
