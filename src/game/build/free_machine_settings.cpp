// The settings radial of a selected part on the free build screen: the first
// page of everything that can be changed on it, the inner pages that change
// one thing by step petals or one petal per allowed value, the edits behind
// them (each one through the layout's checked commit), and the access rules
// that hold materials, coatings, liquids and cargo materials to what the
// player has and the level's kits allow.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/build/build_picker.hpp"
#include "game/build/free_machine.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "model/boat_liquids.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// Linear search with plain equality, so one helper serves the catalog's constant id tables and the
// string vectors built further down.
template <class List>
bool holds(const List& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_material(std::string_view id) { return holds(SurfaceOptions::MATERIAL_IDS, id); }

// False for an id the options table does not know as well as for one that is not sold.
// _apply_surface_access relies on this to leave stock materials on restored parts.
bool purchasable(std::string_view material) {
  const SurfaceOption* option = SurfaceOptions::find_material(material);
  return option && option->sold();
}

// The angle wrapped into [-180, 180).
double wrapped(double degrees) {
  // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn. 170
  // + 15 = 185 gives 365, remainder 5, result -175; -190 gives -10, lifted to 350, result 170.
  // Exactly 180 comes out as -180.
  double a = std::fmod(degrees + 180.0, 360.0);
  if (a < 0) a += 360.0;
  return a - 180.0;
}

// Reads a stored number as an integer. A missing value, a non-number, NaN or infinity gives the
// fallback; halves round away from zero, so 2.5 becomes 3.
long long whole(const Json* value, long long fallback) {
  if (!value || !value->is_number()) return fallback;
  const double v = value->get<double>();
  // The clamp comes before the rounding because llround has no defined result for a value outside
  // the range of long long.
  return std::isfinite(v) ? (long long)std::llround(std::clamp(v, -1e15, 1e15)) : fallback;
}

}  // namespace

// ---- tables --------------------------------------------------------------------

std::string_view FreeMachine::_value_glyph(std::string_view value) {
  // The first matching row wins; a value without a row still gets a visible mark, so its petal is
  // not left blank.
  for (const ValueIcon& icon : VALUE_ICONS)
    if (icon.value == value) return icon.glyph;
  return "◇";
}

// The key decides first: everything under the liquid key or the modifier field belongs to that
// section, even the "none" value. Other keys are sorted by the value itself. An empty answer means
// the value is no surface option, and the callers then skip the offers lookup.
std::string_view FreeMachine::_option_section(std::string_view key, std::string_view value) {
  if (key == "liquid") return "liquids";
  if (key == SurfaceOptions::FIELD) return "modifiers";
  if (is_material(value)) return "materials";
  if (holds(CatalogOffers::FIBER_IDS, value)) return "fibers";
  return "";
}

// ---- titles --------------------------------------------------------------------

std::string FreeMachine::_item_title(const PartRecord* part) const {
  // A null part is accepted, and its title is the words for an unset wire. A part with a
  // definition is named by the game; the others go by kind.
  if (!part) return _say("wire_unset");
  if (game && part->definition()) return game->part_name(*part->definition());
  const std::string kind = part->kind();
  // A strings lookup that answers its own key has no row: the catalog names it.
  const std::string said = _say(kind);
  if (!kind.empty() && said != kind) return said;
  return Catalog::part_name(kind, game ? game->language() : "en");
}

// Some kinds need their own wording for a shared key, so the strings are asked for a replacement
// key first. The catalog fallback gets the original key, together with the kind, because the
// replacement is known to the strings alone.
std::string FreeMachine::_setting_title(std::string_view kind, std::string_view key) const {
  std::string_view own = key;
  if (kind == "cargo_dispenser" && key == "form") own = "cargo_form";
  if (kind == "cargo_dispenser" && key == "material") own = "cargo_material";
  if (kind == "rope" && key == "material") own = "rope_material";
  const std::string said = _say(own);
  if (said != own) return said;
  return Catalog::setting_label(kind, key, game ? game->language() : "en");
}

std::string FreeMachine::_option_name(std::string_view key, std::string_view value) const {
  const std::string language = game ? game->language() : "en";
  if (key == "tray_direction") return Catalog::option_label(key, value, language);
  // As with the titles, an answer equal to the value asked for counts as no name, and the catalog
  // is asked instead. Tray directions skip this step and go straight to the catalog.
  const std::string named = game ? game->surface_option_name(_option_section(key, value), value) : _say(value);
  if (named != value) return named;
  return Catalog::option_label(key, value, language);
}

// The words under a page's heading. hull is passed on to the description of a surface option;
// _radial_page sets it for the body material of a boat and leaves it false for coatings and
// settings.
std::string FreeMachine::_option_detail(std::string_view key, std::string_view value, bool hull) const {
  const std::string_view section = _option_section(key, value);
  if (const SurfaceOption* option = section.empty() ? nullptr : CatalogOffers::find(section, value))
    return SurfaceOptions::description(*option, game ? game->language() : "en", hull);
  if (value == SurfaceOptions::NONE) return _say("radial_plain_surface");
  if (value == "any") return _say("radial_any_shape");
  return "";
}

// ---- petals --------------------------------------------------------------------

RadialChoice FreeMachine::_value_petal(const std::string& key, const std::string& value) const {
  // Builds the look of one value: title, drawing and perhaps a caption. The action and the active
  // mark are left to the caller, which may also replace the title with the name of the whole
  // setting.
  RadialChoice c;
  c.title = _option_name(key, value);
  const std::string_view section = _option_section(key, value);
  if (key == "model") {
    c.obstacle = value;
  } else if (value == SurfaceOptions::NONE) {
    // Tested before the swatch, because under the modifier field "none" has a section too and
    // would otherwise be looked up as an offer.
    c.brush = true;
  } else if (!section.empty() && CatalogOffers::find(section, value)) {
    c.swatch = value;
    c.swatch_category = std::string(section);
  } else if (value == "ball" || value == "cube" || value == "star") {
    c.part = value;
  } else if (value.starts_with("gap_")) {
    // The number follows the four characters of "gap_", so "gap_3" gives 3. If no digits follow, n
    // stays 0 and the petal gets a caption below instead.
    int n = 0;
    const char* digits = value.data() + 4;
    std::from_chars(digits, value.data() + value.size(), n);
    c.gap = n;
  } else {
    c.icon = std::string(_value_glyph(value));
  }
  // Petals drawn as a glyph or a gap go without a caption; swatches, shapes, obstacles and the
  // brush carry their name. The root page replaces a caption only where one was set here, which
  // keeps this split.
  if (c.icon.empty() && c.gap == 0) c.caption = c.title;
  return c;
}

// Builds a page afresh from the selected part each time, so captions, active marks and enabled
// states follow the last edit. An empty name is the root, a few fixed names are special pages, and
// anything else is taken as a setting key. start picks the sheet of a long page; without it the
// sheet holding the active value is shown.
void FreeMachine::_radial_page(const std::string& page, std::optional<int> start) {
  const PartRecord* part = _part(selected);
  // A page can be asked for after the part has gone or a run has begun. The menu is closed then,
  // since an edit would be refused anyway.
  if (!part || !game || _running() || won()) {
    _dismiss_radial();
    return;
  }
  const std::string kind = part->kind();
  const std::string id = part->id();
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  const std::string language = game->language();
  std::vector<RadialChoice> petals;
  std::string heading, detail;
  auto glyph = [](std::string icon, std::string title, std::function<void()> action, bool enabled = true) {
    RadialChoice c;
    c.icon = std::move(icon);
    c.title = std::move(title);
    c.action = std::move(action);
    c.enabled = enabled;
    return c;
  };
  // The page name is captured by value: the action is kept in the menu and runs long after this
  // call has returned.
  auto opens = [this](std::string next) { return [this, next] { _radial_page(next); }; };
  const ResizeRule rule = Catalog::resize_rule(*part);
  const bool strip = rule.kind == "strip" || rule.kind == "handle";

  if (page.empty()) {
    heading = _item_title(part);
    detail = _say("radial_pick_category");
    // A rope with an "attach_from" entry gets no rotation petal.
    if (!(kind == "rope" && json::find(part->data, "attach_from")))
      petals.push_back(glyph("↻", _say("rotation"), opens("rotation")));
    if (!rule.empty()) {
      RadialChoice c;
      c.ruler = true;
      c.title = BuildPicker::size_title(*game, *part);
      c.action = opens("size");
      petals.push_back(std::move(c));
    }
    // Needs both a material stored on the part and a list of body materials for its kind; with
    // either missing there would be nothing to show or to choose.
    const Json* material = json::find(part->data, "material");
    if (material && material->is_string() && !Catalog::body_materials(kind).empty()) {
      // The petal shows the swatch of the present material but is titled with the name of the
      // setting, so the player sees the state and the subject at once.
      RadialChoice c = _value_petal("part_material", material->get<std::string>());
      c.title = Catalog::body_material_title(kind, language);
      if (!c.caption.empty()) c.caption = c.title;
      c.action = opens("part_material");
      petals.push_back(std::move(c));
    }
    if (Catalog::supports_surface_modifier(kind)) {
      RadialChoice c = _value_petal(std::string(SurfaceOptions::FIELD), SurfaceOptions::modifier(part->data));
      c.title = _say("surface_modifier");
      if (!c.caption.empty()) c.caption = c.title;
      c.action = opens(std::string(SurfaceOptions::FIELD));
      petals.push_back(std::move(c));
    }
    if (spec) {
      for (const SettingSpec& setting : spec->settings) {
        RadialChoice c;
        const std::string title = _setting_title(kind, setting.key);
        // Picks the drawing by setting: a ruler for the tray length, captioned pictograms for the
        // two ends, a pictogram for listed keys and all numeric settings, and the present value
        // itself for the remaining choices.
        if (setting.key == "tray_length") {
          c.ruler = true;
        } else if (setting.key == "from" || setting.key == "to") {
          c.pictogram = setting.key;
          c.caption = title;
        } else if (holds(SETTING_PICTOGRAMS, setting.key) || !setting.is_choice()) {
          c.pictogram = holds(SETTING_PICTOGRAMS, setting.key) ? setting.key : "settings";
        } else {
          // The part's own value comes first, then the default from the catalog's spec, and an
          // empty string if neither is text.
          const Json* value = part->setting(setting.key);
          const std::string current = value && value->is_string() ? value->get<std::string>()
                                      : setting.value.is_string() ? setting.value.get<std::string>()
                                                                  : std::string();
          c = _value_petal(setting.key, current);
          if (!c.caption.empty()) c.caption = title;
        }
        c.title = title;
        c.action = opens(setting.key);
        petals.push_back(std::move(c));
      }
    }
    if (Catalog::can_wire(kind)) petals.push_back(glyph("∿", _say("wire"), opens("wire")));
    // The start and the finish get no trash petal, and _remove checks the same two kinds again.
    if (kind != "start" && kind != "finish") {
      RadialChoice c;
      c.trash = true;
      c.title = _say("remove_short");
      c.action = [this] {
        // The menu closes before the part goes, so no petal is left standing for a part that is no
        // longer there.
        _dismiss_radial();
        _remove();
      };
      petals.push_back(std::move(c));
    }
  } else if (page == "rotation") {
    heading = _say("rotation");
    detail = GarageUi::turn_caption(*game, json::number_or(part->data, "angle", 0.0));
    // The inner function makes the turn, and _radial_edit then rebuilds this page, which is how
    // the caption comes to show the new angle.
    petals.push_back(glyph("↶", _say("part_rot_left"), [this] { _radial_edit("rotation", [this] { _rotate(-TURN_STEP); }); }));
    petals.push_back(glyph("↷", _say("part_rot_right"), [this] { _radial_edit("rotation", [this] { _rotate(TURN_STEP); }); }));
  } else if (page == "size") {
    // A part whose rule is empty cannot be resized, so the call falls back to the root page.
    if (rule.empty()) return _radial_page();
    const int step = int(whole(json::find(part->data, "size_step"), 0));
    heading = BuildPicker::size_title(*game, *part);
    detail = GarageUi::size_caption(*game, step, strip);
    // The petal goes dim at the limit. _resize clamps to the same rule, so a tap that still
    // arrives at the limit changes nothing.
    petals.push_back(glyph("−", _say("radial_less"), [this] { _radial_edit("size", [this] { _resize(-1); }); },
                           step > rule.min));
    petals.push_back(glyph("+", _say("radial_more"), [this] { _radial_edit("size", [this] { _resize(1); }); },
                           step < rule.max));
  } else if (page == "part_material" || page == SurfaceOptions::FIELD) {
    const bool coating = page == SurfaceOptions::FIELD;
    const std::string current =
        coating ? SurfaceOptions::modifier(part->data) : json::string_or(part->data, "material", "");
    heading = (coating ? _say("surface_modifier") : Catalog::body_material_title(kind, language)) + " · " +
              _option_name(page, current);
    detail = _option_detail(page, current, !coating && kind == "boat");
    // The lists are already narrowed by the access rules. A restored part may wear a stock
    // material outside its list; the heading still names it, but no petal is marked active.
    for (const std::string& value : coating ? _modifier_choices() : _material_choices(kind)) {
      RadialChoice c = _value_petal(page, value);
      c.active = value == current;
      c.action = [this, page, value] { _radial_edit(page, [this, page, value] { _set_choice(value, page); }); };
      petals.push_back(std::move(c));
    }
  } else if (page == "wire") {
    if (!Catalog::can_wire(kind)) return _radial_page();
    heading = _say("wire");
    // An empty target means this part feeds nothing. The petals go by the target id and the
    // caption by the part found for it, so a wire whose target part is not found can still be
    // replaced or cut.
    const std::string target = LevelData::wire_target(layout.wires, id);
    const PartRecord* fed = target.empty() ? nullptr : _any_part(target);
    detail = fed ? text::fill(_say("wire_device_value"), {_item_title(fed)}) : _say("wire_unset");
    petals.push_back(glyph("∿", _say(target.empty() ? "wire_connect" : "wire_replace"), [this] { _start_wire(); }));
    if (!target.empty()) {
      petals.push_back(glyph("×", _say("wire_disconnect"), [this] {
        // An empty target cuts the wire. The page is rebuilt, now offering a new connection, when
        // the call reports success.
        if (_set_wire("")) _radial_page("wire");
      }));
    }
  } else {
    // Any name not handled above is looked up as a setting of this kind; an unknown one leads back
    // to the root page.
    const SettingSpec* setting = spec ? spec->setting(page) : nullptr;
    if (!setting) return _radial_page();
    const std::string title = _setting_title(kind, page);
    const Json* value = part->setting(page);
    if (setting->is_choice()) {
      const std::string current = value && value->is_string() ? value->get<std::string>()
                                  : setting->value.is_string() ? setting->value.get<std::string>()
                                                               : std::string();
      heading = title + " · " + _option_name(page, current);
      detail = _option_detail(page, current, false);
      for (const std::string& choice : _setting_choices(kind, page)) {
        RadialChoice c = _value_petal(page, choice);
        c.active = choice == current;
        c.action = [this, page, choice] { _radial_edit(page, [this, page, choice] { _set_choice(choice, page); }); };
        petals.push_back(std::move(c));
      }
    } else {
      // Three levels of fallback: the number stored on the part, then the default of the setting,
      // then its minimum. _step_setting reads the value the same way, so the caption and the step
      // start from the same number.
      const long long current = whole(value, whole(&setting->value, setting->min));
      heading = title;
      detail = text::format_int(current);
      petals.push_back(glyph("−", _say("radial_less"), [this, page] { _radial_edit(page, [this, page] { _step_setting(page, -1); }); },
                             current > setting->min));
      petals.push_back(glyph("+", _say("radial_more"), [this, page] { _radial_edit(page, [this, page] { _step_setting(page, 1); }); },
                             current < setting->max));
    }
  }

  // Long pages: six petals and a seventh that turns to the next page.
  if (int(petals.size()) > MAX_PETALS) {
    // Division rounded up. With six petals to a page, 13 petals give (13 + 5) / 6 = 3 pages, the
    // last holding one petal.
    const int count = (int(petals.size()) + PAGE_PETALS - 1) / PAGE_PETALS;
    int shown = 0;
    if (start) {
      // The start was worked out for an earlier list, which may have been longer, so it is held
      // within the present page count.
      shown = std::clamp(*start, 0, count - 1);
    } else {
      // Opens on the page that holds the chosen value: an active petal at index 7 gives 7 / 6 =
      // page 1, counted from 0. With nothing active the first page is shown.
      for (int i = 0; i < int(petals.size()); ++i)
        if (petals[i].active) shown = i / PAGE_PETALS;
    }
    const auto first = petals.begin() + shown * PAGE_PETALS;
    // The last page may hold fewer than six, so the cut must not run past the end of the list.
    std::vector<RadialChoice> cut(first, first + std::min<int>(PAGE_PETALS, int(petals.end() - first)));
    RadialChoice more;
    more.icon = "»";
    more.title = more.caption = text::fill(_say("radial_page"), {text::format_int(shown + 1), text::format_int(count)});
    // Wraps round, so the one petal leads through all the pages and back to the first.
    const int next = (shown + 1) % count;
    more.action = [this, page, next] { _radial_page(page, next); };
    cut.push_back(std::move(more));
    petals = std::move(cut);
  }
  // Inner pages lie one level deep: Back returns from any of them to the root page, and from the
  // root it closes the menu.
  const bool root = page.empty();
  std::function<void()> back = root ? std::function<void()>([this] {
    _dismiss_radial();
  })
                                    : std::function<void()>([this] { _radial_page(); });
  _show_radial(std::move(petals), std::move(heading), std::move(detail), std::move(back), root);
  radial_page = page;
}

void FreeMachine::_radial_edit(const std::string& page, const std::function<void()>& edit) {
  // The page to come back to is copied: the petal that called may go with the menu.
  const std::string again = page;
  // The edit may close the menu, in which case radial is empty and nothing is reopened. After a
  // refused edit the page comes back with the unchanged values.
  edit();
  if (radial.get()) _radial_page(again);
}

// ---- edits ---------------------------------------------------------------------

bool FreeMachine::_update_selected(const PartRecord& copy) {
  // Shared end of the edits to a part. The callers change a copy, so a refusal leaves the stored
  // part as it was. store answers with an empty string when it accepts the copy, and otherwise
  // with the strings key of the reason, which goes to the status line.
  _remove_ended_run();
  const std::string refused = layout.store(copy);
  if (!refused.empty()) {
    _message(_say(refused));
    return false;
  }
  selected = copy.id();
  _message();
  _refresh();
  return true;
}

void FreeMachine::_rotate(double change) {
  const PartRecord* part = _part(selected);
  if (!part || _running() || won()) return;
  PartRecord copy = *part;
  // No free spot is sought: a turn into another part is refused.
  copy.data["angle"] = wrapped(json::number_or(part->data, "angle", 0.0) + change);
  _update_selected(copy);
}

// Moves the part by size steps within its rule; a part without a stored step counts as step 0. At
// a limit the clamped step equals the present one and nothing is stored. Catalog::resized builds
// the changed copy from the step.
void FreeMachine::_resize(int change) {
  const PartRecord* part = _part(selected);
  if (!part || _running() || won()) return;
  const ResizeRule rule = Catalog::resize_rule(*part);
  if (rule.empty()) return;
  const int step = int(whole(json::find(part->data, "size_step"), 0));
  const int next = std::clamp(step + change, rule.min, rule.max);
  if (next == step) return;
  _update_selected(Catalog::resized(*part, next));
}

// Numeric settings alone are stepped; a setting with a list of choices goes through _set_choice.
void FreeMachine::_step_setting(const std::string& key, long long change) {
  const PartRecord* part = _part(selected);
  if (!part || _running() || won()) return;
  const PartKindSpec* spec = Catalog::kind_spec(part->kind());
  const SettingSpec* setting = spec ? spec->setting(key) : nullptr;
  if (!setting || setting->is_choice()) return;
  const long long current = whole(part->setting(key), whole(&setting->value, setting->min));
  // A step of zero or less in the spec is taken as 1, otherwise the buttons would do nothing or
  // work backwards.
  const long long step = setting->step > 0 ? setting->step : 1;
  // The result is clamped, not refused: from 8 with a step of 5 and a maximum of 10, one tap gives
  // 10, and the next tap down gives 5.
  const long long next = std::clamp(current + change * step, setting->min, setting->max);
  if (next == current) return;
  PartRecord copy = *part;
  // Anything but an object under "settings" is replaced by an empty one, so that the key can be
  // written into it.
  if (!copy.data["settings"].is_object()) copy.data["settings"] = Json::object();
  copy.data["settings"][key] = next;
  _update_selected(copy);
}

void FreeMachine::_set_choice(const std::string& value, const std::string& key) {
  const PartRecord* part = _part(selected);
  if (!part || _running() || won()) return;
  const std::string kind = part->kind();
  PartRecord copy = *part;
  // A value that is not (or no longer) allowed is ignored.
  if (key == "part_material") {
    // The list is worked out again at the moment of the tap and not taken from the petal, as
    // access may have changed since the page was built.
    if (!holds(_material_choices(kind), value)) return;
    copy.data["material"] = value;
  } else if (key == SurfaceOptions::FIELD) {
    if (!Catalog::supports_surface_modifier(kind) || !holds(_modifier_choices(), value)) return;
    copy.data[std::string(SurfaceOptions::FIELD)] = value;
  } else {
    if (!holds(_setting_choices(kind, key), value)) return;
    if (!copy.data["settings"].is_object()) copy.data["settings"] = Json::object();
    copy.data["settings"][key] = value;
  }
  // Picking the value already in place ends here, without a new commit or a refresh.
  if (copy == *part) return;
  _update_selected(copy);
}

void FreeMachine::_remove() {
  const PartRecord* part = _part(selected);
  if (!part || _running() || won()) return;
  // Both are refused here too, so the rule holds whichever control asked for the removal.
  if (part->kind() == "start" || part->kind() == "finish") return;
  // The ropes on it and its wires go with it; the rest is checked and saved first.
  const std::string refused = layout.remove(part->id());
  if (!refused.empty()) {
    _message(_say(refused));
    return;
  }
  _remove_ended_run();
  // The id no longer names a part, so the selection is dropped before the screen is refreshed.
  selected.clear();
  _message();
  _refresh();
}

// ---- access rules --------------------------------------------------------------

std::vector<std::string> FreeMachine::_material_choices(std::string_view kind) const {
  // Opus gets the full list. Elsewhere a material must be allowed by the level's kits and held by
  // the player: of A, B, C with kits A, B and the player holding B, C, only B is left. Without
  // progress the list is empty. Catalog order is kept, and it matters: _apply_surface_access takes
  // the first entry as its replacement.
  std::vector<std::string> all = Catalog::body_materials(kind);
  if (opus) return all;
  const std::vector<std::string> kits = Campaign::available_materials(layout.level, kind);
  const Progress* progress = game ? game->progress.get() : nullptr;
  std::vector<std::string> out;
  for (const std::string& id : all) {
    if (holds(kits, id) && progress && progress->has_surface_option("materials", id)) out.push_back(id);
  }
  return out;
}

std::vector<std::string> FreeMachine::_modifier_choices() const {
  // The plain surface heads the list whatever the player holds, so this list is never empty and a
  // coating can be taken off again.
  std::vector<std::string> out{std::string(SurfaceOptions::NONE)};
  const Progress* progress = game ? game->progress.get() : nullptr;
  for (std::string_view id : SurfaceOptions::MODIFIER_IDS) {
    if (opus || (progress && progress->has_surface_option("modifiers", id))) out.emplace_back(id);
  }
  return out;
}

std::vector<std::string> FreeMachine::_setting_choices(std::string_view kind, std::string_view key) const {
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  const SettingSpec* setting = spec ? spec->setting(key) : nullptr;
  // An unknown setting has no choices, so _set_choice ignores any value offered for it.
  if (!setting) return {};
  const Progress* progress = game ? game->progress.get() : nullptr;
  if (key == "liquid") {
    // The sailboat's own bench shows every liquid.
    if (opus || (trial && trial_base == "boat")) return setting->choices;
    std::vector<std::string> out;
    for (const std::string& id : setting->choices)
      if (progress && progress->has_surface_option("liquids", id)) out.push_back(id);
    return out;
  }
  // Settings without a material among their values are not subject to access, so their lists pass
  // unchanged.
  if (opus || std::none_of(setting->choices.begin(), setting->choices.end(), is_material)) return setting->choices;
  const std::vector<std::string> kits = Campaign::available_materials(layout.level, kind);
  std::vector<std::string> out;
  for (const std::string& id : setting->choices) {
    // Values that are not materials pass freely. A material has to meet three conditions: be a
    // cargo material, be in the kits for this kind, and be held by the player.
    if (!is_material(id) || (holds(Catalog::CARGO_MATERIALS, id) && holds(kits, id) && progress &&
                             progress->has_surface_option("materials", id))) {
      out.push_back(id);
    }
  }
  return out;
}

// Brings a part within the access rules and returns the changed copy. Nothing is refused here: a
// value that is not allowed is exchanged for one from the rules or the spec.
PartRecord FreeMachine::_apply_surface_access(PartRecord part, bool placing) const {
  const std::string kind = part.kind();
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  if (!spec) return part;
  // A stock material on a restored part stays, even where the kits do not list it.
  if (const Json* material = json::find(part.data, "material"); material && material->is_string()) {
    const std::string current = material->get<std::string>();
    // When placing, every material is checked; otherwise just the sold ones are, so that a stock
    // material survives. If nothing at all is allowed, the material stays as it is.
    if (placing || purchasable(current)) {
      const std::vector<std::string> allowed = _material_choices(kind);
      if (!allowed.empty() && !holds(allowed, current)) part.data["material"] = allowed.front();
    }
  }
  // Coatings are checked whether the part is being placed or restored, and one the player lacks is
  // replaced by the plain surface.
  if (Catalog::supports_surface_modifier(kind) && !holds(_modifier_choices(), SurfaceOptions::modifier(part.data)))
    part.data[std::string(SurfaceOptions::FIELD)] = SurfaceOptions::NONE;
  for (const SettingSpec& setting : spec->settings) {
    const Json* value = part.setting(setting.key);
    if (!value || !value->is_string() || !setting.is_choice()) continue;
    const std::string current = value->get<std::string>();
    // Liquids and material values are the ones held to access; shapes, directions and other
    // choices are left alone.
    if (setting.key != "liquid" && !is_material(current)) continue;
    // Falls back to the default of the setting in the catalog's spec.
    if (!holds(_setting_choices(kind, setting.key), current)) part.data["settings"][setting.key] = setting.value;
  }
  return part;
}

void FreeMachine::_set_up_access(const PartDefinition& definition) {
  // Kept for _setting_choices, which opens all liquids while the sailboat is on trial. A
  // definition that is not an object gives an empty base.
  trial_base = definition.is_object() ? json::string_or(definition, "base", "") : "";
  // Lets the layout put restored parts through the same rules. The function holds this screen's
  // pointer, so it must not be called once the screen is gone.
  layout.restore_access = [this](PartRecord part) { return _apply_surface_access(std::move(part)); };
}

}  // namespace cranklet
