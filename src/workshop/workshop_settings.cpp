// The settings of the inspector and the level panel: rope ends and hooks,
// wires, the timer delay, and the level's own settings.
#include <algorithm>
#include <cmath>

#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "platform/text.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

namespace {

// A plain decimal number: digits with an optional sign, point and exponent,
// and finite. "nan", "inf", hex floats and 1e999 are none.
std::optional<double> plain_decimal(std::string_view piece) {
  // The character test runs before parsing, so "0x10" stops at the x and "inf" at the i. It says
  // nothing about order: "1-2" passes it and is left to the parser.
  if (piece.empty()) return std::nullopt;
  for (char c : piece) {
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  std::optional<double> value = text::parse_number(piece);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The field's numbers: none for an empty field, else exactly `count` of
// them, or an error.
bool read_numbers(const std::string& field, std::size_t count, std::vector<double>& out) {
  // With a count of 2, "12, -4.5" gives 12 and -4.5. "12," fails on its empty second piece, and
  // "1,2,3" fails on the final count. After a failure out may hold the leading numbers, so callers
  // must not use it.
  out.clear();
  const std::string whole = text::trim(field);
  // An empty field succeeds with no numbers. _apply_rope_settings takes that as a request to
  // remove the setting.
  if (whole.empty()) return true;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = whole.find(',', from);
    // For the last piece comma is npos, and the huge length that results is cut to the end of the
    // text by substr.
    const std::string piece = text::trim(std::string_view(whole).substr(from, comma - from));
    std::optional<double> value = plain_decimal(piece);
    if (!value) return false;
    out.push_back(*value);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out.size() == count;
}

}  // namespace

// Edits a copy and stores it only after all fields have been read, so one bad field leaves the
// rope unchanged. Returns the refusal text, which also goes to the status line, or an empty
// string; a part that is missing or not a rope gives the empty string too.
std::string Workshop::_apply_rope_settings(const std::string& part_id, const std::string& length,
                                           const std::string& hook_from, const std::string& hook_to) {
  const PartRecord* rope = _lookup(part_id);
  if (!rope || rope->kind() != "rope") return "";
  PartRecord copy = *rope;
  const std::string refusal(english() ? t::ROPE_FIELDS_EN : t::ROPE_FIELDS);
  const bool fixed_first = !json::find(copy.data, "attach_from");
  struct Field {
    const char* key;
    const std::string* text;
    std::size_t count;
  };
  std::vector<Field> fields{{"length", &length, 1}, {"hook_to", &hook_to, 2}};
  // The first hook is read only if the rope has attach_from; otherwise its text is ignored. It
  // goes in at position 1 to keep the order length, first hook, second hook.
  if (!fixed_first) fields.insert(fields.begin() + 1, Field{"hook_from", &hook_from, 2});
  for (const Field& f : fields) {
    std::vector<double> numbers;
    if (!read_numbers(*f.text, f.count, numbers)) {
      _status(refusal);
      return refusal;
    }
    if (numbers.empty()) {
      // Removing the key is different from storing 0: the rope then has no value of its own for
      // this setting.
      copy.data.erase(f.key);
    } else if (f.count == 1) {
      copy.data[f.key] = numbers[0];
    } else {
      copy.data[f.key] = Json::array({numbers[0], numbers[1]});
    }
  }
  _put(copy);
  _refresh_inspector();
  return "";
}

// An empty target id removes the wire. The change is tried on a copy first, so a refused pair
// leaves neither a changed level nor an undo step.
void Workshop::_change_wire(const std::string& source_id, const std::string& target_id) {
  if (_run_blocks_editing()) return;
  const PartRecord* source = _lookup(source_id);
  if (!source || player_locked(*source)) return;
  LevelDocument trial;
  trial.data = level().data;
  trial.parts = level().parts;
  if (!LevelData::set_wire(trial, source_id, target_id)) {
    _status(std::string(t::WIRES_INCOMPATIBLE));
    // Rebuilds the inspector so that its controls show the stored wiring again after the refused
    // choice.
    _refresh_inspector();
    return;
  }
  // The checkpoint comes before the level is touched, so that undo returns to the old wiring. The
  // other setters here keep the same order.
  _checkpoint();
  level().data["connections"] = trial.data["connections"];
  _changed(std::string(target_id.empty() ? t::WIRE_REMOVED : t::WIRE_CONNECTED));
}

void Workshop::_set_timer_delay(const std::string& timer_id, long long delay) {
  if (_run_blocks_editing()) return;
  const int index = _index(timer_id);
  if (index < 0) return;
  const PartRecord& timer = level().parts[static_cast<std::size_t>(index)];
  if (timer.kind() != "timer" || player_locked(timer)) return;
  const Json value = delay;
  // Choosing the present delay again ends here, so it adds no undo step.
  if (const Json* current = timer.setting("delay"); current && *current == value) return;
  const PartKindSpec* spec = Catalog::kind_spec("timer");
  const SettingSpec* setting = spec ? spec->setting("delay") : nullptr;
  // The catalog decides which delays are valid. A refused value is dropped without a message.
  if (!setting || !setting->accepts(value)) return;
  _checkpoint();
  level().parts[static_cast<std::size_t>(index)].data["settings"]["delay"] = value;
  _light_commit();
}

// Changes the material of the part returned by _inlet. Values that are already set or not in
// _materials are ignored before a checkpoint is made.
void Workshop::_set_traveller_material(const std::string& value) {
  const int index = _index(_inlet().id());
  if (index < 0) return;
  const Json* current = level().parts[static_cast<std::size_t>(index)].setting("material");
  if (current && current->is_string() && current->get<std::string>() == value) return;
  const std::vector<std::string> allowed = _materials();
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) return;
  _checkpoint();
  level().parts[static_cast<std::size_t>(index)].data["settings"]["material"] = value;
  // The id serves as the name if no catalog row matches it.
  std::string name = value;
  for (const auto& row : Catalog::MATERIALS)
    if (row.id == value) name = std::string(row.name);
  _changed(text::fill(t::TRAVELLER_MATERIAL, {name}));
}

void Workshop::_set_field_theme(const std::string& theme) {
  if (playing_as_user || run_exists) return;
  if (theme != "garage" && theme != "blueprint") return;
  // A level without a theme counts as garage, so choosing garage there changes nothing.
  if (json::string_or(level().data, "theme", "garage") == theme) return;
  _checkpoint();
  level().data["theme"] = theme;
  _changed(theme == "blueprint" ? (english() ? "Blueprint" : "Чертежи") : (english() ? "Garage" : "Гараж"));
}

void Workshop::_set_field_height(int rows) {
  if (playing_as_user || run_exists) return;
  if (json::int_or(level().data, "height", Catalog::MIN_FIELD_HEIGHT) == rows) return;
  // The new height is checked on a copy of the authored level, because parts may no longer be
  // valid at another size. On refusal the validator's message is shown and the screen is refreshed
  // from the unchanged level.
  LevelDocument trial = _authored_level();
  trial.data["height"] = rows;
  LevelResult checked = LevelData::validate(trial);
  if (!checked.ok) {
    _status(checked.error);
    _refresh();
    return;
  }
  _checkpoint();
  level().data["height"] = rows;
  _changed(text::fill(t::FIELD_SIZE, {text::format_int(Catalog::FIELD_WIDTH), text::format_int(rows)}));
}

// Switching on writes a new object with budget 0 and an empty introduce list; switching off erases
// the whole object, including a difficulty stored in it.
void Workshop::_toggle_campaign_budget(bool enabled) {
  if (playing_as_user || run_exists) return;
  _checkpoint();
  if (enabled) {
    level().data["campaign"] = Json{{"budget", 0}, {"introduce", Json::array()}};
  } else {
    level().data.erase("campaign");
  }
  _changed(std::string(t::BUDGET_SAVED));
}

void Workshop::_set_campaign_difficulty(const std::string& id) {
  if (playing_as_user || run_exists) return;
  // A difficulty can be stored only while the campaign object exists, and only if it fits the
  // reference size of the level.
  if (!level().data.contains("campaign") || !level().data["campaign"].is_object()) return;
  if (!Economy::fits_difficulty(id, LevelData::campaign_reference_size(level()))) return;
  _checkpoint();
  level().data["campaign"]["difficulty"] = id;
  _changed(std::string(t::DIFFICULTY_SAVED));
}

void Workshop::_toggle_field_walls(bool enabled) {
  if (playing_as_user || run_exists) return;
  // A missing flag counts as off, so switching off a level that lacks it adds no undo step.
  if (json::bool_or(level().data, "field_walls", false) == enabled) return;
  _checkpoint();
  level().data["field_walls"] = enabled;
  _light_commit();
}

void Workshop::_toggle_kit(const std::string& key, bool value) {
  if (!Catalog::kit(key)) return;
  // Works on a copy of the list, with a missing or malformed one taken as empty. The iterator
  // found below points into this copy and is used before the copy changes.
  Json kits = level().data.contains("kits") && level().data["kits"].is_array() ? level().data["kits"] : Json::array();
  auto found = std::find(kits.begin(), kits.end(), Json(key));
  if (value == (found != kits.end())) return;
  // The list may not become empty: with one kit left, removing it is refused and the inspector is
  // rebuilt to show it as still chosen.
  if (!value && kits.size() <= 1) {
    _status(std::string(t::KEEP_ONE_KIT));
    _refresh_inspector();
    return;
  }
  _checkpoint();
  if (value) {
    kits.push_back(key);
  } else {
    kits.erase(found);
  }
  level().data["kits"] = std::move(kits);
  _changed(std::string(t::KITS_UPDATED));
}

}  // namespace cranklet
