// The two side panels: the palette with its kit, pack and tab choices, the
// inspector of the selected part, and the level settings.
#include <algorithm>

#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/packs.hpp"
#include "model/surface_options.hpp"
#include "platform/text.hpp"
#include "ui/option_list.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

namespace {

// A null pointer or a value that is not an array gives an empty list, and entries that are not
// strings are skipped, so callers can pass the result of json::find unchecked. Order and
// duplicates are kept.
std::vector<std::string> strings_of(const Json* list) {
  std::vector<std::string> out;
  if (list && list->is_array())
    for (const Json& v : *list)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

bool listed(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- palette ----------------------------------------------------------------------

std::vector<std::string> Workshop::_available_packs() const {
  // The author gets the level's packs whether enabled or not; a player gets those also named in
  // enabled_packs. A pack without an id is left out, because the empty id stands for "no filter"
  // in pack_filter.
  std::vector<std::string> ids;
  const std::vector<std::string> enabled = strings_of(json::find(level().data, "enabled_packs"));
  if (const Json* packs = json::find(level().data, "packs"); packs && packs->is_array())
    for (const Json& pack : *packs) {
      const std::string id = json::string_or(pack, "id", "");
      if (id.empty() || (playing_as_user && !listed(enabled, id))) continue;
      ids.push_back(id);
    }
  return ids;
}

// The result points into the level's own JSON, so use it before the level is changed and do not
// store it. With duplicate ids the first pack wins; an unknown id gives null.
const Json* Workshop::_pack(std::string_view id) const {
  if (const Json* packs = json::find(level().data, "packs"); packs && packs->is_array())
    for (const Json& pack : *packs)
      if (json::string_or(pack, "id", "") == id) return &pack;
  return nullptr;
}

// Builds the palette in pack order, then part order. A definition passes the pack filter first,
// then the tab, and for a player also the kit. A pack whose parts are absent or not an array adds
// nothing.
std::vector<std::string> Workshop::_palette_ids() const {
  std::vector<std::string> out;
  const Kit* kit = Catalog::kit(player_kit);
  for (const std::string& pack_id : _available_packs()) {
    if (!pack_filter.empty() && pack_filter != pack_id) continue;
    const Json* pack = _pack(pack_id);
    const Json* parts = pack ? json::find(*pack, "parts") : nullptr;
    if (!parts || !parts->is_array()) continue;
    for (const Json& definition : *parts) {
      const std::string base = json::string_or(definition, "base", "");
      const PartKindSpec* spec = Catalog::kind_spec(base);
      // The two sides must agree: a "field" part shows on the field tab and parts of other groups
      // on the machine tab. A base the catalog does not know shows on neither.
      if (!spec || (spec->group == "field") != show_field) continue;
      // The kit lists base kinds, not definition ids, so an authored variant is allowed when its
      // base is. With no valid kit the player's palette is empty.
      if (playing_as_user && (!kit || !listed(kit->parts, base))) continue;
      out.push_back(json::string_or(definition, "id", ""));
    }
  }
  return out;
}

// Rebuilds both menus and the buttons from the level and the current choices. The order matters:
// the pack filter is checked against the available packs before _palette_ids reads it.
void Workshop::_refresh_palette() {
  if (!_built) return;
  machine_tab->set_on(!show_field);
  field_tab->set_on(show_field);
  field_tab->set_disabled(playing_as_user);
  const bool blocked = _run_blocks_editing();

  kit_menu->set_visible(playing_as_user);
  kit_menu->set_disabled(blocked);
  kit_menu->clear_items();
  // _kit_rows runs parallel to the menu, so a row number can be turned back into a kit id. A kit
  // the catalog does not know is skipped in both, which keeps the indexes equal: if the second of
  // three is unknown, the third sits at row 1 in each.
  _kit_rows.clear();
  for (const std::string& id : strings_of(json::find(level().data, "kits"))) {
    const Kit* kit = Catalog::kit(id);
    if (!kit) continue;
    kit_menu->add_item(kit->name);
    _kit_rows.push_back(id);
  }
  kit_menu->select(int(std::find(_kit_rows.begin(), _kit_rows.end(), player_kit) - _kit_rows.begin()));

  const std::vector<std::string> packs = _available_packs();
  // The chosen pack may have gone from the level or, for a player, no longer be enabled. Falling
  // back to the empty filter keeps the palette from staying empty, and means the search for the
  // selected row below finds an entry.
  if (!listed(packs, pack_filter)) pack_filter.clear();
  pack_menu->set_visible(packs.size() > 1);
  pack_menu->clear_items();
  // Row 0 is the empty id, meaning no filter, so the pack at index i in packs lands on row i + 1.
  _pack_rows = {""};
  pack_menu->add_item("Все паки");
  for (const std::string& id : packs) {
    const Json* pack = _pack(id);
    pack_menu->add_item(pack ? json::string_or(*pack, "title", id) : id);
    _pack_rows.push_back(id);
  }
  pack_menu->select(int(std::find(_pack_rows.begin(), _pack_rows.end(), pack_filter) - _pack_rows.begin()));

  _remove_children(*palette.get());
  for (const std::string& id : _palette_ids()) {
    auto found = catalog_index.find(id);
    // An id can stand in the level's packs without an entry in catalog_index; it gets no button.
    if (found == catalog_index.end()) continue;
    const PartDefinition& definition = *found->second;
    std::string caption = Catalog::definition_title(definition, language());
    const long long points = json::int_or(definition, "points", 0);
    if (points != 0) caption += text::fill("   ·   %d", {text::format_int(points)});
    auto* entry = _toggle(*palette.get(), caption, nullptr);
    entry->text_align = ui::HAlign::left;
    // The pressed look follows placing at the time of the rebuild, so a change of the held tool
    // shows after a refresh.
    entry->set_on(placing == id);
    entry->set_disabled(blocked);
    // The id is captured by copy, because the loop's list is gone by the time the button is
    // pressed.
    entry->pressed.connect([this, id] { _select_tool(id); });
  }
}

// ---- inspector ----------------------------------------------------------------------

void Workshop::_material_option(ui::Control& parent, const std::string& title, const std::string& current,
                                const std::vector<std::string>& allowed, std::function<void(std::string)> changed) {
  // The allowed ids pass through _materials first, so the rows may be fewer than the caller
  // listed. A current material that is not offered leaves chosen at -1, with no row marked.
  _label(parent, title, FONT_SIZE - 2, MUTED);
  const std::vector<std::string> offered = _materials(allowed);
  std::vector<std::string> rows;
  int chosen = -1;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    rows.push_back(Catalog::option_label("material", offered[i], language()));
    if (offered[i] == current) chosen = int(i);
  }
  // The offered list is copied into the handler so that a row number still means the same material
  // after this method returns; a row outside the list is ignored.
  _options(parent, rows, chosen, [offered, changed](int row) {
    if (row >= 0 && row < int(offered.size())) changed(offered[std::size_t(row)]);
  });
}

// Rebuilds the whole panel. A blocked run shows a note, no selection shows the level settings, and
// otherwise the controls of the selected part follow. The edit handlers made here keep the part's
// id, not a pointer to it.
void Workshop::_refresh_inspector() {
  if (!_built || !inspector) return;
  _remove_children(*inspector.get());
  const bool en = english();
  const PartRecord* stored = _lookup(selected);
  if (!stored || _run_blocks_editing()) {
    if (!_run_blocks_editing()) {
      _level_settings();
    } else {
      auto* note = _label(*inspector.get(), "Чтобы менять детали, сбросьте прогон.", FONT_SIZE, MUTED);
      note->set_wrap(true);
    }
    return;
  }
  // A copy, because the stored record belongs to the level and may be replaced by an edit while
  // the panel still describes it.
  const PartRecord part = *stored;
  const std::string id = part.id();
  const std::string kind = part.kind();
  ui::VBox& box = *inspector.get();

  // A part without a catalog_id is looked up by its kind; if that has no entry either, the heading
  // falls back to the kind's own name.
  auto found = catalog_index.find(json::string_or(part.data, "catalog_id", kind));
  std::string heading = found != catalog_index.end() ? Catalog::definition_title(*found->second, language())
                                                     : Catalog::part_name(kind, language());
  if (const long long points = Catalog::points(part); points != 0)
    heading += text::fill("   ·   %d очк.", {text::format_int(points)});
  auto* title = _label(box, heading, 17, IVORY);
  title->set_wrap(true);

  // The start and finish markers get neither the scope box nor the delete button.
  const bool marker = kind == "start" || kind == "finish";
  if (!playing_as_user && !marker) {
    const bool in_level = json::string_or(part.data, "scope", "") == "level";
    _check(box, "Включить в уровень", in_level, [this, id](bool on) {
      // Looked up again on the click, since the part may have changed or been removed since the
      // panel was built. The edit is made on a copy and handed to _put.
      const PartRecord* now = _lookup(id);
      if (!now) return;
      PartRecord copy = *now;
      copy.data["scope"] = on ? "level" : "test";
      _put(copy);
      // _put returns nothing that is used here, so the outcome is read back from the level. If the
      // scope took, the status line says so; if not, the panel is rebuilt so that the box shows
      // the stored state again.
      const PartRecord* after = _lookup(id);
      if (after && json::string_or(after->data, "scope", "") == (on ? "level" : "test")) {
        _status(std::string(on ? t::SCOPE_LEVEL : t::SCOPE_TEST));
      } else {
        _refresh_inspector();
      }
    });
    _label(box, in_level ? "Закреплено у игрока" : "Только авторский тест", FONT_SIZE - 2, MUTED);
  }

  // Kinds without a choice of body material return an empty list and get no row.
  if (const std::vector<std::string> bodies = Catalog::body_materials(kind); !bodies.empty()) {
    _material_option(box, Catalog::body_material_title(kind, language()), json::string_or(part.data, "material", ""),
                     bodies, [this, id](const std::string& material) {
                       const PartRecord* now = _lookup(id);
                       if (!now) return;
                       PartRecord copy = *now;
                       copy.data["material"] = material;
                       _put(copy);
                     });
  }

  if (Catalog::supports_surface_modifier(kind)) {
    _label(box, en ? "Surface coating" : "Покрытие поверхности", FONT_SIZE - 2, MUTED);
    // NONE comes first, so row 0 takes the coating off and the modifiers start at row 1.
    std::vector<std::string> ids{std::string(SurfaceOptions::NONE)};
    for (std::string_view m : SurfaceOptions::MODIFIER_IDS) ids.emplace_back(m);
    std::vector<std::string> rows;
    int chosen = -1;
    const std::string current = SurfaceOptions::modifier(part.data);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      rows.push_back(SurfaceOptions::modifier_title(ids[i], language()));
      if (ids[i] == current) chosen = int(i);
    }
    _options(box, rows, chosen, [this, id, ids](int row) {
      const PartRecord* now = _lookup(id);
      if (!now || row < 0 || row >= int(ids.size())) return;
      PartRecord copy = *now;
      copy.data["surface_modifier"] = ids[std::size_t(row)];
      _put(copy);
    });
  }

  auto* turn = box.add<ui::HBox>(6);
  _button(*turn, "−15°", [this] { _rotate(-15); });
  _button(*turn, "+15°", [this] { _rotate(15); });
  // A missing angle reads as 0, and one decimal is shown, so 15 appears as 15.0°.
  auto* angle = _label(*turn, "Угол " + text::format_fixed(json::number_or(part.data, "angle", 0), 1) + "°",
                       FONT_SIZE, IVORY);
  angle->v_align = ui::VAlign::center;
  angle->set_custom_minimum_size({0, 33});

  if (const PartKindSpec* spec = Catalog::kind_spec(kind)) {
    const std::string cargo_key = Catalog::material_setting(kind);
    for (const SettingSpec& setting : spec->settings) {
      _label(box, Catalog::setting_label(kind, setting.key, language()), FONT_SIZE - 2, MUTED);
      const Json* value = part.setting(setting.key);
      const std::string key = setting.key;
      if (setting.is_choice()) {
        std::vector<std::string> offered = setting.choices;
        // A player may choose only cargo that the kit offers, with "any" kept whatever the kit
        // holds. From any, A and B with a kit of A, the list becomes any and A. Other settings,
        // and the author, keep the full list.
        if (playing_as_user && key == cargo_key) {
          const std::vector<std::string> kit = _materials();
          std::vector<std::string> kept;
          for (const std::string& choice : offered)
            if (choice == "any" || listed(kit, choice)) kept.push_back(choice);
          offered = std::move(kept);
        }
        std::vector<std::string> rows;
        // Stays at -1 when the setting is absent, is not a string, or holds a choice that was
        // filtered out above, so no row claims to be the stored value.
        int chosen = -1;
        for (std::size_t i = 0; i < offered.size(); ++i) {
          rows.push_back(Catalog::option_label(key, offered[i], language()));
          if (value && value->is_string() && value->get<std::string>() == offered[i]) chosen = int(i);
        }
        _options(box, rows, chosen, [this, key, offered](int row) {
          if (row >= 0 && row < int(offered.size())) _change_setting(key, offered[std::size_t(row)]);
        });
      } else {
        auto* spin = box.add<ui::SpinBox>(double(setting.min), double(setting.max), 1);
        spin->set_custom_minimum_size({0, 33});
        spin->accessibility_name = Catalog::setting_label(kind, setting.key, language());
        // An absent setting shows the lowest permitted value; nothing is written to the part by
        // this.
        spin->set_value(value ? json::number_or(part.settings(), key, 0) : double(setting.min));
        _theme(*spin->edit());
        // Connected after the stored value is put in, so filling the box cannot count as an edit.
        // The value is rounded to a whole number, halves away from zero: 2.5 becomes 3.
        spin->value_changed.connect([this, key](double v) { _change_setting(key, (long long)std::llround(v)); });
      }
    }
  }

  if (kind == "rope") _rope_controls(box, part, language());
  if (Catalog::can_wire(kind)) _wire_controls(box, part, language());
  if (!marker) _button(box, "Удалить деталь", [this] { _remove_selected(); });
}

void Workshop::_rope_controls(ui::Control& box, const PartRecord& rope, const std::string& language) {
  const bool en = english();
  const std::string id = rope.id();
  const std::string from = json::string_or(rope.data, "attach_from", "");
  const std::string to = json::string_or(rope.data, "attach", "");
  // The absence of the attach_from key, not an empty value, is what marks the first end as fixed
  // to the board.
  const bool fixed_first = !json::find(rope.data, "attach_from");
  struct End {
    const char* key;
    const char* caption_en;
    const char* caption_ru;
  };
  for (const End& end : {End{"attach_from", "First end", "Первый конец"}, End{"attach", "Second end", "Второй конец"}}) {
    const bool first = std::string_view(end.key) == "attach_from";
    _label(box, en ? end.caption_en : end.caption_ru, FONT_SIZE - 2, MUTED);
    // The two lists share their indexes. Only the first end gets the extra board row with the
    // empty id; the second end must hang from a part.
    std::vector<std::string> rows, ids;
    if (first) {
      rows.push_back(en ? "Fixed to board" : "На доске");
      ids.push_back("");
    }
    // The part at the opposite end goes to _hanging_targets along with the rope's own id. The last
    // argument is true only for the second end of a rope whose first end is on the board.
    const std::string other = first ? to : from;
    for (const PartRecord& target : _hanging_targets(id, other, !first && fixed_first)) {
      rows.push_back(text::fill("%s · %s", {Catalog::part_name(target.kind(), language), target.id()}));
      ids.push_back(target.id());
    }
    const std::string current = first ? from : to;
    // A search that finds nothing gives the list's size, which the next line turns into -1: with
    // three ids, a missing one gives 3 and no row is marked.
    const int chosen = int(std::find(ids.begin(), ids.end(), current) - ids.begin());
    _options(box, rows, chosen < int(ids.size()) ? chosen : -1, [this, id, ids, first](int row) {
      const PartRecord* now = _lookup(id);
      if (!now || row < 0 || row >= int(ids.size())) return;
      PartRecord copy = *now;
      const std::string& choice = ids[std::size_t(row)];
      // Fixing the first end to the board removes the key itself, as fixed_first tests for its
      // absence. hook_from goes with it, since it describes the fastening on a part that is no
      // longer attached.
      if (first && choice.empty()) {
        copy.data.erase("attach_from");
        copy.data.erase("hook_from");
      } else {
        copy.data[first ? "attach_from" : "attach"] = choice;
      }
      _put(copy);
      // The first hook's field exists only while that end hangs from a part, so the panel is
      // rebuilt to add or remove it.
      _refresh_inspector();
    });
  }
  // One builder for a length and for a point: a number is shown as it is, a two-element array as
  // "x, y". Anything else leaves the box empty, and the placeholder then reads as automatic.
  auto field = [&](const char* caption_en, const char* caption_ru, const char* key) {
    _label(box, en ? caption_en : caption_ru, FONT_SIZE - 2, MUTED);
    auto* edit = box.add<ui::LineEdit>();
    _theme(*edit);
    edit->set_custom_minimum_size({0, 33});
    edit->placeholder = en ? "Automatic" : "Авто";
    edit->accessibility_name = en ? caption_en : caption_ru;
    const Json* v = json::find(rope.data, key);
    if (v && v->is_number()) edit->set_text(text::format_number(v->get<double>()));
    if (v && v->is_array() && v->size() == 2)
      edit->set_text(text::format_number((*v)[0].get<double>()) + ", " + text::format_number((*v)[1].get<double>()));
    return ui::Handle<ui::LineEdit>(edit);
  };
  auto length = field("Rope length, px", "Длина верёвки, пикс.", "length");
  // Stays empty for a rope fixed to the board at its first end; the button below then passes an
  // empty text for it.
  ui::Handle<ui::LineEdit> hook_from;
  if (!fixed_first) hook_from = field("First hook x, y", "Первое крепление x, y", "hook_from");
  auto hook_to = field("Second hook x, y", "Второе крепление x, y", "hook_to");
  // The boxes are not applied while typing. The button reads all the texts at once, and the
  // handles are tested because a box may be gone by then.
  _button(box, en ? "Apply rope settings" : "Применить настройки верёвки", [this, id, length, hook_from, hook_to] {
    _apply_rope_settings(id, length ? length->text() : "", hook_from ? hook_from->text() : "",
                         hook_to ? hook_to->text() : "");
  });
}

void Workshop::_wire_controls(ui::Control& box, const PartRecord& source, const std::string& /*language*/) {
  const bool en = english();
  const std::string id = source.id();
  // A level without connections is treated as having an empty list, so the part simply has no
  // wire.
  const std::string current = LevelData::wire_target(json::find(level().data, "connections")
                                                         ? level().data["connections"]
                                                         : Json::array(),
                                                     id);
  _label(box, en ? "Connect wire to" : "Подключить провод к", FONT_SIZE - 2, MUTED);
  // Row 0 carries the empty id, which _change_wire receives when the wire is to be removed.
  std::vector<std::string> rows{en ? "No wire" : "Без провода"}, ids{""};
  for (const PartRecord& target : LevelData::wire_targets(level().parts, source)) {
    auto found = catalog_index.find(json::string_or(target.data, "catalog_id", target.kind()));
    const std::string title = found != catalog_index.end() ? json::string_or(*found->second, "title", target.kind())
                                                           : Catalog::title(target);
    rows.push_back(text::fill("%s · %s", {title, target.id()}));
    ids.push_back(target.id());
  }
  const int chosen = int(std::find(ids.begin(), ids.end(), current) - ids.begin());
  // A wire to a part that is not among the targets falls back to row 0, unlike the rope's lists,
  // which mark no row in that case.
  _options(box, rows, chosen < int(ids.size()) ? chosen : 0, [this, id, ids](int row) {
    if (row >= 0 && row < int(ids.size())) _change_wire(id, ids[std::size_t(row)]);
  });
  if (!current.empty()) _button(box, en ? "Remove wire" : "Удалить провод", [this, id] { _change_wire(id, ""); });
  // A pressure switch wired to a timer also shows the timer's delay, so it can be set without
  // selecting the timer. The lookup may give null, hence the test before its kind is read.
  const PartRecord* timer = _lookup(current);
  if (source.kind() == "pressure_switch" && timer && timer->kind() == "timer") {
    _label(box, Catalog::setting_label("timer", "delay", language()), FONT_SIZE - 2, MUTED);
    const PartKindSpec* spec = Catalog::kind_spec("timer");
    const SettingSpec* delay = spec ? spec->setting("delay") : nullptr;
    // The limits come from the timer's own setting; 0 to 10 is used if the catalog has none.
    auto* spin = box.add<ui::SpinBox>(delay ? double(delay->min) : 0, delay ? double(delay->max) : 10, 1);
    spin->set_custom_minimum_size({0, 33});
    spin->accessibility_name = Catalog::setting_label("timer", "delay", language());
    spin->set_value(json::number_or(timer->settings(), "delay", 0));
    _theme(*spin->edit());
    spin->edit()->editable = !player_locked(*timer);
    // The id is copied out because the timer pointer leads into the level's data, while the
    // handler lives on after this method.
    const std::string timer_id = timer->id();
    spin->value_changed.connect([this, timer_id](double v) { _set_timer_delay(timer_id, std::llround(v)); });
  }
}

// ---- level settings -------------------------------------------------------------------

void Workshop::_level_settings() {
  // Shown when no part is selected. The inlet's material comes first, then the boundaries; a
  // player's panel ends there, and the author's goes on to height, campaign and kits.
  ui::VBox& box = *inspector.get();
  const bool en = english();
  const bool busy = run_exists;
  // Kept as a local for the whole method, because material points into it.
  const PartRecord inlet = _inlet();
  const Json* material = inlet.setting("material");
  std::vector<std::string> cargo;
  for (std::string_view m : Catalog::CARGO_MATERIALS) cargo.emplace_back(m);
  _material_option(box, Catalog::setting_label("start", "material", language()),
                   material && material->is_string() ? material->get<std::string>() : "", cargo,
                   [this](const std::string& value) { _set_traveller_material(value); });
  auto* walls = _check(box, en ? "Field boundaries" : "Границы поля", json::bool_or(level().data, "field_walls", false),
                       [this](bool on) { _toggle_field_walls(on); });
  // A player can see the boundaries setting but not change it; for the author it is locked while a
  // run exists.
  walls->set_disabled(playing_as_user || busy);
  if (playing_as_user) {
    auto* tip = _label(box, "Набор меняется в панели деталей. Нажмите на свою деталь для настройки.", FONT_SIZE, MUTED);
    tip->set_wrap(true);
    return;
  }
  _label(box, en ? "Field height" : "Высота поля", FONT_SIZE - 2, MUTED);
  std::vector<std::string> heights;
  for (int rows = Catalog::MIN_FIELD_HEIGHT; rows <= Catalog::MAX_FIELD_HEIGHT; ++rows)
    heights.push_back(text::fill("%d × %d", {text::format_int(Catalog::FIELD_WIDTH), text::format_int(rows)}));
  // The row is the height less the minimum: a field two rows above the minimum selects row 2, and
  // the handler adds the minimum back. A level without a height counts as the minimum, row 0.
  const int current = int(json::int_or(level().data, "height", Catalog::MIN_FIELD_HEIGHT)) - Catalog::MIN_FIELD_HEIGHT;
  auto* height = _options(box, heights, current,
                          [this](int row) { _set_field_height(row + Catalog::MIN_FIELD_HEIGHT); });
  height->accessibility_name = en ? "Field height" : "Высота поля";
  height->set_disabled(busy);
  // The budget counts as on only when campaign is an object; a null or any other value leaves the
  // box unticked and the difficulty list out.
  const bool campaign = level().data.contains("campaign") && level().data["campaign"].is_object();
  auto* budget = _check(box, en ? "Campaign budget from reference" : "Бюджет кампании по эталону", campaign,
                        [this](bool on) { _toggle_campaign_budget(on); });
  budget->set_disabled(busy);
  if (campaign) _campaign_difficulty_options(box, language());
  _label(box, "Наборы игрока", FONT_SIZE - 2, MUTED);
  const std::vector<std::string> kits = strings_of(json::find(level().data, "kits"));
  // Goes through the catalog's kits, not the level's, so kits that are switched off can be ticked
  // too.
  for (const Kit& kit : Catalog::kits()) {
    const std::string key = kit.id;
    _check(box, kit.name, listed(kits, key), [this, key](bool on) { _toggle_kit(key, on); });
  }
}

// Gives the difficulties that suit this number of parts, in the order of Economy::DIFFICULTIES;
// the list may be empty.
std::vector<std::string> Workshop::difficulty_choices(long long part_count) {
  std::vector<std::string> out;
  for (const EconomyDifficulty& d : Economy::DIFFICULTIES)
    if (Economy::fits_difficulty(d.id, part_count)) out.emplace_back(d.id);
  return out;
}

void Workshop::_campaign_difficulty_options(ui::Control& box, const std::string& /*language*/) {
  const bool en = english();
  const long long n = LevelData::campaign_reference_size(level());
  _label(box, en ? text::fill("Difficulty · %d parts", {text::format_int(n)})
                 : text::fill("Сложность · деталей %d", {text::format_int(n)}),
         FONT_SIZE - 2, MUTED);
  const std::vector<std::string> ids = difficulty_choices(n);
  // With no fitting difficulty a hint takes the place of the list, so the code below can count on
  // at least one id.
  if (ids.empty()) {
    _label(box, en ? "Use 1–10 player parts" : "Нужно 1–10 деталей игрока", FONT_SIZE, MUTED);
    return;
  }
  std::vector<std::string> rows;
  // Any id other than easy and medium is captioned as hard, so a new difficulty needs its own case
  // here.
  for (const std::string& id : ids)
    rows.push_back(id == "easy" ? (en ? "Easy" : "Простой") : id == "medium" ? (en ? "Medium" : "Средний")
                                                                             : (en ? "Hard" : "Сложный"));
  // Asked with the same part count as the list of ids, so the marked row and the offered rows rest
  // on one number.
  const std::string chosen = _campaign_difficulty(n);
  auto* list = _options(box, rows, int(std::find(ids.begin(), ids.end(), chosen) - ids.begin()), [this, ids](int row) {
    if (row >= 0 && row < int(ids.size())) _set_campaign_difficulty(ids[std::size_t(row)]);
  });
  list->accessibility_name = en ? "Difficulty" : "Сложность";
  // A single fitting difficulty leaves nothing to choose, so the list shows it but is locked, as
  // it is while a run exists.
  list->set_disabled(ids.size() == 1 || run_exists);
}

}  // namespace cranklet
