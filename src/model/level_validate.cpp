// The one gate of level documents: the rules in their fixed order, each with
// its message, and a cleaned document built anew from what passed. Every
// value is read through the safe accessors, so a key that is missing or of
// another type is never taken for a present one, and an id is only compared
// once it is known to be a string.
#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_data.hpp"
#include "model/level_dialogue.hpp"
#include "model/overlap.hpp"
#include "model/packs.hpp"
#include "model/story_data.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

// Every message here that quotes the document quotes outside text (ids,
// kinds, setting keys, wire ends).
constexpr auto fill = text::fill_printable;
using text::format_int;

// The parts of the value being validated: the "parts" member of an outside
// value, or the records of a document in memory.
struct PartsSource {
  // One of the two must be set before size() or operator[] is called, since with both null they
  // would dereference a null array. When both are set, records wins.
  const Json* array = nullptr;
  const std::vector<PartRecord>* records = nullptr;

  std::size_t size() const { return records ? records->size() : array->size(); }
  const Json& operator[](std::size_t i) const { return records ? (*records)[i].data : (*array)[i]; }
};

// A value for a message: a string as it is, any other value as compact JSON,
// an absent one as "".
std::string as_text(const Json* v) {
  // Used for error texts only, so that a value of the wrong type can still be quoted in the
  // message.
  if (!v) return "";
  if (v->is_string()) return v->get<std::string>();
  return json::dump_compact(*v);
}

std::optional<std::string> string_of(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool is_field_kind(std::string_view kind) {
  // An unknown kind has no spec and counts as not a field kind.
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  return spec && spec->group == "field";
}

const Json& stock_packs() {
  // Built on the first call. C++ runs the initialiser of a function static once even when several
  // threads arrive together, and afterwards the value is only read.
  static const Json packs = Packs::stock();
  return packs;
}

const std::map<std::string, DefinitionRef>& stock_index() {
  static const std::map<std::string, DefinitionRef> index = Packs::index(stock_packs());
  return index;
}

// Catalogues are checked on every layout a build screen assembles, and a
// layout carries its view's catalogue unchanged. The last catalogue checked
// is remembered with its cleaned form and its definitions, so an unchanged
// one is not decoded again and its parts keep the very same definition
// objects (which the guard compares by identity first).
struct CatalogueMemo {
  // The catalogue as it came in, before cleaning. It is the key of the memo: a new document's
  // packs are compared with this, not with the cleaned form.
  Json raw;
  Json cleaned;
  std::map<std::string, DefinitionRef> index;
  bool valid = false;
};

// A box around everything the overlap test may look at for a part: the
// convex regions of a compound part, the outline of a part with its own
// sprite, else the turned footprint. Two parts whose boxes are apart (or
// only touch) have a separating axis, so the tolerant test could only say
// they do not overlap; it is asked only of parts whose boxes meet, which
// keeps a full field from costing a test of every pair.
struct Bounds {
  // The corners start inverted, so the first point added sets both of them. A box that received no
  // point is apart from every other box.
  geometry::Vec2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  geometry::Vec2 hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

  void add(geometry::Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Touching counts as apart: a box that ends at x = 2 and one that starts at x = 2 are not tested
  // further.
  bool apart(const Bounds& o) const { return hi.x <= o.lo.x || o.hi.x <= lo.x || hi.y <= o.lo.y || o.hi.y <= lo.y; }
};

Bounds overlap_bounds(const PartRecord& part) {
  Bounds b;
  if (PartOverlap::_has_compound_geometry(part.kind())) {
    for (const Polygon& region : PartOverlap::_world_regions(part)) {
      for (geometry::Vec2 p : region) b.add(p);
    }
    return b;
  }
  if (Catalog::asset(part)) {
    for (geometry::Vec2 p : PartOverlap::_world_polygon(part)) b.add(p);
    return b;
  }
  // Half sizes around the part's centre: a footprint of 4 by 2 gives corners at ±2 and ±1, which
  // the part's frame then carries into place.
  const geometry::Vec2 h = Catalog::footprint(part) * 0.5;
  const Polygon box{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (geometry::Vec2 p : PartOverlap::_transformed(box, PartOverlap::_frame(part))) b.add(p);
  return b;
}

// One memo per thread: the level tool checks levels on every core and the
// project service reads two saves at once, and a shared memo swapped by one
// reader under another's feet corrupts both.
CatalogueMemo& catalogue_memo() {
  thread_local CatalogueMemo memo;
  return memo;
}

// Both public overloads end here: outside JSON comes with given_parts, a document in memory with
// records. The first broken rule returns at once, so the order of the rules decides which message
// is seen. The input is only read, and a half-built result is dropped on failure.
LevelResult run(const Json& doc, const PartsSource* given_parts, const std::vector<PartRecord>* records,
                std::shared_ptr<const CampaignBuild> guard) {
  auto fail = [](std::string m) { return LevelData::fail(std::move(m)); };

  // 1. Format.
  const std::string format(LevelData::FORMAT);
  // string_of gives no value for a missing or non-string format, and an optional without a value
  // is unequal to any string, so this one comparison covers those cases too.
  if (!doc.is_object() || string_of(json::find(doc, "format")) != format) {
    return fail(fill("Нужен формат %s.", {format}));
  }
  // 2. Version.
  const Json* version = json::find(doc, "version");
  // Lower versions are accepted here, but the result is written with the current version whatever
  // the input said.
  if (!version || !json::as_int_in(*version, 1, LevelData::VERSION)) {
    return fail(fill("Нужен формат %s версии от 1 до %d.", {format, format_int(LevelData::VERSION)}));
  }
  // 3. Size.
  const Json* width = json::find(doc, "width");
  const Json* height_value = json::find(doc, "height");
  const auto width_number = width ? json::as_number(*width) : std::nullopt;
  const auto height_read =
      height_value ? json::as_int_in(*height_value, Catalog::MIN_FIELD_HEIGHT, Catalog::MAX_FIELD_HEIGHT)
                   : std::nullopt;
  if (!width_number || *width_number != Catalog::FIELD_WIDTH || !height_read) {
    return fail(fill("Ширина поля должна быть %d, высота — целое число от %d до %d.",
                     {format_int(Catalog::FIELD_WIDTH), format_int(Catalog::MIN_FIELD_HEIGHT),
                      format_int(Catalog::MAX_FIELD_HEIGHT)}));
  }
  // The default is never taken, because the check above has returned when the height was missing
  // or out of range.
  const long long height = height_read.value_or(Catalog::MIN_FIELD_HEIGHT);
  // 4. Title, counted as written.
  const auto title = string_of(json::find(doc, "title"));
  // Surrounding spaces count towards the limit here, although the stored title is trimmed.
  if (!title || text::length(*title) > LevelData::MAX_TITLE_LENGTH || text::trim(*title).empty()) {
    return fail(fill("Название должно содержать от 1 до %d символов.", {format_int(LevelData::MAX_TITLE_LENGTH)}));
  }
  // 5. Theme.
  const auto theme = string_of(json::find(doc, "theme"));
  if (!theme || (*theme != Catalog::STARTER && *theme != LevelData::BLUEPRINT)) {
    return fail("Неизвестное оформление поля.");
  }
  // 6. Parts.
  PartsSource parts;
  if (records) {
    parts.records = records;
  } else if (given_parts) {
    parts = *given_parts;
  }
  // The order of the tests matters: size() runs only once a source is known to exist and, for
  // outside JSON, to be an array.
  if ((!parts.records && (!parts.array || !parts.array->is_array())) || parts.size() > LevelData::MAX_PARTS) {
    return fail(fill("В поле parts ожидается список из не более чем %d деталей.", {format_int(LevelData::MAX_PARTS)}));
  }
  // 7. The campaign guard sees the layout before anything is rebuilt.
  if (guard && records) {
    // An empty string means the layout is allowed. Outside JSON arrives without a guard, so only
    // documents in memory reach this call.
    std::string problem = guard->issue(*records);
    if (!problem.empty()) return fail(std::move(problem));
  }

  // 8. The result, built anew.
  LevelDocument out;
  // The guard travels with the result, so validating that document again from memory checks it
  // against the same campaign build.
  out.guard = guard;
  Json& d = out.data;
  // Room for every key of the document up front: a growing object copies
  // its values as it moves them, and one of them is the whole "packs" list.
  d.get_ref<Json::object_t&>().reserve(16);
  d["format"] = format;
  d["version"] = LevelData::VERSION;
  d["title"] = text::trim(*title);
  d["theme"] = *theme;
  d["width"] = Catalog::FIELD_WIDTH;
  d["height"] = height;
  // The field's size in cells multiplied by the cell size, the form in which rule 31 passes it to
  // the bounds check.
  const geometry::Vec2 extent{Catalog::FIELD_WIDTH * Catalog::CELL, static_cast<double>(height) * Catalog::CELL};

  // 9. Field walls.
  bool field_walls = false;
  if (const Json* walls = json::find(doc, "field_walls")) {
    if (!walls->is_boolean()) return fail("Границы поля задаются значением true или false.");
    field_walls = walls->get<bool>();
  }

  // 10. Dialogue.
  Json dialogue;
  if (const Json* raw = json::find(doc, "dialogue")) {
    dialogue = DialogueData::normalize(*raw);
    // An empty object is how normalize reports failure. One bad line therefore fails the whole
    // level instead of being dropped quietly.
    if (dialogue.empty()) return fail("Некорректные реплики, ключи шагов, коды языков или позы в dialogue.");
    if (!LevelData::title_variants_valid(dialogue)) {
      return fail(fill("Название на каждом языке должно содержать до %d символов.",
                       {format_int(LevelData::MAX_TITLE_LENGTH)}));
    }
    const Json* steps = json::find(dialogue, "steps");
    const Json* title_step = steps ? json::find(*steps, "title") : nullptr;
    // The Russian line of the "title" step replaces the plain title, which still had to pass rule
    // 4 first. normalize has trimmed the line and removed blank ones, so the title cannot become
    // blank here.
    if (auto russian = title_step ? string_of(json::find(*title_step, "ru")) : std::nullopt) d["title"] = *russian;
  }

  // 11. Story.
  Json story;
  if (const Json* raw = json::find(doc, "story")) {
    ValidationResult checked = StoryData::validate(*raw);
    if (!checked.ok) return fail(std::move(checked.error));
    story = std::move(checked.value);
  }

  // 12. Packs: every definition of every pack counts, enabled or not.
  const std::map<std::string, DefinitionRef>* definitions = &stock_index();
  if (const Json* raw = json::find(doc, "packs")) {
    CatalogueMemo& memo = catalogue_memo();
    // A full comparison by value, so an equal catalogue from another document also reuses the
    // memo.
    if (!memo.valid || memo.raw != *raw) {
      ValidationResult checked = Packs::validate(*raw);
      // This return comes before the memo is touched, so a rejected catalogue leaves the previous
      // entry usable.
      if (!checked.ok) return fail(std::move(checked.error));
      // Cleared before the fields change and set again after the last one: if a copy or the
      // indexing throws halfway, the mixed contents are not taken for a checked catalogue.
      memo.valid = false;
      memo.raw = *raw;
      memo.cleaned = std::move(checked.value);
      memo.index = Packs::index(memo.cleaned);
      memo.valid = true;
    }
    d["packs"] = memo.cleaned;
    definitions = &memo.index;
  } else {
    d["packs"] = stock_packs();
  }
  // The memo may be replaced by a nested call no sooner than the next
  // validation; keep the definitions this one uses.
  const std::map<std::string, DefinitionRef> index = *definitions;

  // 13. Enabled packs.
  if (const Json* raw = json::find(doc, "enabled_packs")) {
    if (!raw->is_array()) return fail("Ожидался список доступных паков.");
    std::set<std::string> known, seen;
    // Taken from the cleaned packs, or from the stock ones when the document brings none, so the
    // packs step has to come first.
    for (const Json& pack : d["packs"]) known.insert(json::string_or(pack, "id", ""));
    for (const Json& id : *raw) {
      auto text = string_of(&id);
      // insert reports a repeat by itself: for the list "a", "a" the second call returns false. An
      // empty list passes, unlike the list of kits.
      if (!text || !known.count(*text) || !seen.insert(*text).second) {
        return fail("Неизвестный или повторяющийся доступный пак.");
      }
    }
    d["enabled_packs"] = *raw;
  } else {
    d["enabled_packs"] = Json::array({std::string(Packs::BASE_PACK)});
  }

  // 14. Kits.
  if (const Json* raw = json::find(doc, "kits")) {
    // The upper bound loses no valid list, since one longer than the catalogue must repeat a kit
    // or name an unknown one.
    if (!raw->is_array() || raw->empty() || raw->size() > Catalog::kits().size()) {
      return fail("Уровню нужен хотя бы один набор.");
    }
    std::set<std::string> seen;
    for (const Json& id : *raw) {
      auto text = string_of(&id);
      if (!text || !Catalog::kit(*text) || !seen.insert(*text).second) return fail("Неизвестный или повторяющийся набор.");
    }
    d["kits"] = *raw;
  } else {
    // Without the key, the level allows every kit of the catalogue.
    Json kits = Json::array();
    for (const Kit& kit : Catalog::kits()) kits.push_back(kit.id);
    d["kits"] = std::move(kits);
  }

  // 15-34. Each part, in order.
  const Json* traveller = json::find(doc, "traveller_material");
  std::unordered_set<std::string> ids;
  struct Solid {
    std::size_t index;  // into out.parts
    Bounds bounds;
  };
  std::vector<Solid> solids;
  out.parts.reserve(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Json& raw = parts[i];
    // 15.
    if (!raw.is_object()) return fail("Деталь должна быть объектом JSON.");
    // 16.
    const auto id = string_of(json::find(raw, "id"));
    // The empty test must stand before front(), which needs at least one character. ids holds the
    // parts accepted so far, so of two equal ids the later part is the one refused.
    if (!id || id->empty() || text::length(*id) > LevelData::MAX_ID_LENGTH || id->front() == '@' ||
        ids.count(*id)) {
      return fail("У деталей должны быть разные непустые ID длиной до 48 символов.");
    }
    // 17.
    const Json* type_value = json::find(raw, "type");
    const auto kind = string_of(type_value);
    const PartKindSpec* spec = kind ? Catalog::kind_spec(*kind) : nullptr;
    if (!spec) return fail(fill("Неизвестный тип детали «%s».", {as_text(type_value)}));
    // 18.
    const Json* xv = json::find(raw, "x");
    const Json* yv = json::find(raw, "y");
    const Json* av = json::find(raw, "angle");
    const auto x = xv ? json::as_number(*xv) : std::nullopt;
    const auto y = yv ? json::as_number(*yv) : std::nullopt;
    const auto angle = av ? json::as_number(*av) : std::nullopt;
    // The test is for a missing value, not for zero: 0 is a valid coordinate and a valid angle.
    if (!x || !y || !angle) return fail(fill("Некорректные координаты или угол детали «%s».", {*id}));
    // 19.
    const Json* catalog_value = json::find(raw, "catalog_id");
    // Without catalog_id the kind itself serves as the id. A catalog_id that is present but not a
    // string gives no id at all, so the part is refused instead of falling back to the kind.
    const std::optional<std::string> catalog_id = catalog_value ? string_of(catalog_value) : kind;
    DefinitionRef definition;
    if (catalog_id) {
      auto it = index.find(*catalog_id);
      // The base must equal the part's kind; otherwise a part could take the definition of a
      // different kind.
      if (it != index.end() && json::string_or(*it->second, "base", "") == *kind) definition = it->second;
    }
    if (!definition) {
      return fail(fill("Не найдена совместимая деталь каталога «%s».", {catalog_value ? as_text(catalog_value) : *kind}));
    }
    // 20.
    PartRecord record = Catalog::entry(*id, *kind, {*x, *y}, json::wrap_angle(*angle), definition);
    Json& r = record.data;
    // 21.
    const bool field = spec->group == "field";
    // The scope when none is given; a stated one replaces it below, and rules 22 and 23 then judge
    // the outcome of either path.
    std::string scope = field ? "level" : "test";
    if (const Json* sv = json::find(raw, "scope")) {
      auto s = string_of(sv);
      if (!s || (*s != "level" && *s != "test" && *s != "player")) {
        return fail(fill("У «%s» неизвестная область действия.", {*id}));
      }
      scope = *s;
    }
    // 22, 23.
    if ((*kind == "start" || *kind == "finish") && scope != "level") return fail("Вход и финиш должны входить в уровень.");
    if (field && scope == "player") return fail(fill("Предмет «%s» относится к полю.", {*id}));
    r["scope"] = scope;
    // 24.
    if (!Catalog::body_materials(*kind).empty()) {
      const Json* mv = json::find(raw, "material");
      // The record's own material goes through the same normalisation as a given one, so a missing
      // key does not bypass the check.
      const std::string material = Catalog::normalize_body_material(*kind, mv ? *mv : r["material"]);
      if (material.empty()) return fail(fill("Неизвестный материал детали «%s».", {*id}));
      r["material"] = material;
    }
    // 25.
    {
      const Json* cv = json::find(raw, "surface_modifier");
      // A copy, so that coating points into raw or at this local and not into r, which is changed
      // below.
      const Json fallback = r.contains("surface_modifier") ? r["surface_modifier"] : Json("none");
      const Json& coating = cv ? *cv : fallback;
      // Asked of every kind, even one that takes no coating. For such a kind the key is then
      // erased, so it does not appear in the result.
      if (!Catalog::valid_surface_modifier(*kind, coating)) {
        return fail(fill("Недопустимое покрытие детали «%s».", {*id}));
      }
      if (Catalog::supports_surface_modifier(*kind)) {
        r["surface_modifier"] = coating;
      } else {
        r.erase("surface_modifier");
      }
    }
    // 26.
    if (const Json* skin = json::find(raw, "skin"); skin && string_of(skin) != std::string(Catalog::STARTER)) {
      return fail(fill("Неизвестное оформление у детали «%s».", {*id}));
    }
    // 27.
    static const Json kNoSettings = Json::object();
    const Json* settings_value = json::find(raw, "settings");
    const Json& settings = settings_value ? *settings_value : kNoSettings;
    if (!settings.is_object()) return fail(fill("Настройки «%s» должны быть объектом JSON.", {*id}));
    // A reference into r, so r must gain no key while it is in use, since a growing object moves
    // its values. Its last use is in rule 29, before size_step is written.
    Json& stored = r["settings"];
    if (!stored.is_object()) stored = Json::object();
    // 28.
    if (*kind == "start" && !settings.contains("material")) {
      const Json cargo = traveller ? *traveller : stored.value("material", Json());
      const auto material = string_of(&cargo);
      const auto& allowed = Catalog::CARGO_MATERIALS;
      if (!material || std::find(allowed.begin(), allowed.end(), *material) == allowed.end()) {
        return fail("Неизвестный материал объекта на старте.");
      }
      stored["material"] = *material;
    }
    // 29.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
      const SettingSpec* setting = spec->setting(it.key());
      // The spec of the kind decides which keys exist, so a misspelt setting is an error and is
      // not skipped.
      if (!setting) return fail(fill("У «%s» нет настройки «%s».", {*id, it.key()}));
      if (setting->is_choice()) {
        auto choice = string_of(&it.value());
        if (!choice || std::find(setting->choices.begin(), setting->choices.end(), *choice) == setting->choices.end()) {
          return fail(fill("Неверное значение «%s» у детали «%s».", {it.key(), *id}));
        }
        stored[it.key()] = *choice;
      } else {
        auto n = json::as_int_in(it.value(), setting->min, setting->max);
        if (!n) return fail(fill("«%s» у детали «%s» вне разрешённого диапазона.", {it.key(), *id}));
        stored[it.key()] = *n;
      }
    }
    // 30.
    {
      const ResizeRule rule = Catalog::resize_rule(record);
      // An empty rule allows only step 0. A missing size_step is read as 0 and must fit as well:
      // with a range of 1 to 3 a part that names no size is refused.
      const long long lo = rule.empty() ? 0 : rule.min, hi = rule.empty() ? 0 : rule.max;
      long long step = 0;
      if (const Json* sv = json::find(raw, "size_step")) {
        auto n = json::as_int_in(*sv, lo, hi);
        if (!n) return fail(fill("У детали «%s» недоступный размер.", {*id}));
        step = *n;
      } else if (step < lo || step > hi) {
        return fail(fill("У детали «%s» недоступный размер.", {*id}));
      }
      r["size_step"] = step;
    }
    // 31.
    if (!Catalog::in_field(record, 0.1, extent)) return fail(fill("Деталь «%s» выходит за границы поля.", {*id}));
    // 32.
    if (*kind == "rope") {
      // Only the type is checked here. The part named may stand later in the list, so whether the
      // rope fits it is left to rules 39 and 40, after the loop.
      const auto attach = string_of(json::find(raw, "attach"));
      if (!attach) return fail(fill("У верёвки «%s» должен быть ID подвешенной детали.", {*id}));
      r["attach"] = *attach;
      if (const Json* from = json::find(raw, "attach_from")) {
        auto text = string_of(from);
        // An empty id is refused because the mere presence of attach_from marks the first end as
        // movable in the check on fixed ropes below.
        if (!text || text->empty()) {
          return fail(fill("У первого подвижного конца верёвки «%s» должен быть ID детали.", {*id}));
        }
        r["attach_from"] = *text;
      }
      for (const char* key : {"hook_from", "hook_to"}) {
        const Json* hook = json::find(raw, key);
        if (!hook) continue;
        std::optional<double> hx, hy;
        if (hook->is_array() && hook->size() == 2) {
          hx = json::as_number((*hook)[0]);
          hy = json::as_number((*hook)[1]);
        }
        if (!hx || !hy) return fail(fill("Точка крепления верёвки «%s» должна содержать две координаты.", {*id}));
        // Rebuilt from the two numbers that were read, not copied from the input.
        r[key] = Json::array({*hx, *hy});
      }
      if (const Json* length = json::find(raw, "length")) {
        auto n = json::as_number(*length);
        if (!n) return fail(fill("Некорректная длина верёвки «%s».", {*id}));
        r["length"] = *n;
      }
    }
    // 33.
    if (Catalog::solid(*kind)) {
      const Bounds bounds = overlap_bounds(record);
      // Each solid part is compared with the earlier ones only, so every pair is looked at once
      // and the message names the later part first.
      for (const Solid& earlier : solids) {
        if (bounds.apart(earlier.bounds)) continue;
        if (PartOverlap::intersects(record, out.parts[earlier.index])) {
          return fail(fill("Детали «%s» и «%s» перекрываются.", {*id, out.parts[earlier.index].id()}));
        }
      }
      // out.parts.size() is the index this record is about to get, so this line must run before
      // the push_back below.
      solids.push_back({out.parts.size(), bounds});
    }
    // 34.
    ids.insert(*id);
    out.parts.push_back(std::move(record));
  }

  // 35.
  const auto count_kind = [&](std::string_view kind) {
    return std::count_if(out.parts.begin(), out.parts.end(), [&](const PartRecord& p) { return p.kind() == kind; });
  };
  if (count_kind("start") != 1 || count_kind("finish") != 1) {
    return fail("На уровне должны быть ровно один вход и один финиш.");
  }

  // These pointers lead into out.parts, so the list must not gain or lose a part while lookup is
  // in use.
  std::unordered_map<std::string, const PartRecord*> by_id;
  for (const PartRecord& p : out.parts) by_id.emplace(p.id(), &p);
  const LevelData::PartLookup lookup = [&](std::string_view key) -> const PartRecord* {
    auto it = by_id.find(std::string(key));
    return it == by_id.end() ? nullptr : it->second;
  };

  // 36-38. Wires.
  Json wires = Json::array();
  if (const Json* raw = json::find(doc, "connections")) {
    if (!raw->is_array() || raw->size() > LevelData::MAX_PARTS) return fail("В connections ожидается список проводов.");
    std::unordered_set<std::string> sources;
    for (const Json& wire : *raw) {
      const auto from = string_of(json::find(wire, "from"));
      const auto to = string_of(json::find(wire, "to"));
      if (!wire.is_object() || !from || !to) return fail("У провода должны быть ID начала и конца.");
      // A part may start one wire only, but several wires may end at the same part: after A to B,
      // A to C is refused while C to B passes this test. An unknown id reaches wire_allowed as a
      // null part.
      if (sources.count(*from) || !LevelData::wire_allowed(lookup(*from), lookup(*to))) {
        return fail(fill("Несовместимый или повторный провод от «%s» к «%s».", {*from, *to}));
      }
      sources.insert(*from);
      // Only the two ends are carried over; other keys of the wire are left behind.
      Json clean = Json::object();
      clean["from"] = *from;
      clean["to"] = *to;
      wires.push_back(std::move(clean));
    }
  }
  // Written even when the document has no connections, so the result has the key in either case.
  d["connections"] = std::move(wires);
  d["field_walls"] = field_walls;

  // 39, 40. Ropes.
  std::unordered_set<std::string> fixed_hung;
  for (const PartRecord& p : out.parts) {
    if (p.kind() != "rope") continue;
    std::string problem = LevelData::rope_issue(p, lookup, "ru");
    if (!problem.empty()) return fail(std::move(problem));
    // Ropes with attach_from are not counted. Two ropes that both hang part "w" from a fixed first
    // end fail at the second one; if either has attach_from, both pass this test.
    if (!p.data.contains("attach_from")) {
      if (!fixed_hung.insert(json::string_or(p.data, "attach", "")).second) {
        return fail("У детали может быть только одна верёвка с неподвижным первым креплением.");
      }
    }
  }

  // Still null when the document had no dialogue, and the key is then left out.
  if (!dialogue.is_null()) d["dialogue"] = std::move(dialogue);
  if (story.is_object() && !story.empty()) d["story"] = std::move(story);

  // 41-47. Campaign settings.
  if (const Json* raw = json::find(doc, "campaign")) {
    if (!raw->is_object()) return fail("Настройки кампании должны быть объектом JSON.");
    static const Json kNone = Json::array();
    const Json* introduce_value = json::find(*raw, "introduce");
    const Json* budget_value = json::find(*raw, "budget");
    const Json& introduce = introduce_value ? *introduce_value : kNone;
    // A missing budget reads as 0; a given one must be a whole number from 0 to 15840.
    const auto budget = budget_value ? json::as_int_in(*budget_value, 0, 160 * 99) : std::optional<long long>(0);
    if (!introduce.is_array() || !budget) return fail("Некорректные настройки бюджета или знакомства с деталями.");
    std::set<std::string> seen;
    for (const Json& entry : introduce) {
      auto kind = string_of(&entry);
      // A kind may be introduced once, must be known to the catalogue and must not belong to the
      // field group.
      if (!kind || !Catalog::known(*kind) || is_field_kind(*kind) || !seen.insert(*kind).second) {
        return fail("Неизвестная или повторная обучающая деталь.");
      }
    }
    Json campaign = Json::object();
    const long long spent = Economy::spending(out.parts, "test");
    // What the parts cost takes precedence over the stated budget: with 120 spent and a budget of
    // 50 the result holds 120, while with nothing spent the 50 stays.
    campaign["budget"] = spent > 0 ? spent : *budget;
    campaign["introduce"] = introduce;
    const long long size = LevelData::campaign_reference_size(out);
    std::string difficulty = Economy::default_difficulty(size);
    if (const Json* dv = json::find(*raw, "difficulty")) {
      auto text = string_of(dv);
      if (!text || !Economy::difficulty(*text)) return fail("Сложность кампании должна быть easy, medium или hard.");
      difficulty = *text;
    }
    // A size of 0 leaves nothing to compare, so any known difficulty is then accepted. A default
    // taken from the size goes through the same check as a stated difficulty.
    if (size > 0 && !Economy::fits_difficulty(difficulty, size)) {
      return fail(fill("Число деталей в решении (%d) выходит за диапазон выбранной сложности.", {format_int(size)}));
    }
    // An empty default means there is no difficulty to store, so the key is left out.
    if (!difficulty.empty()) campaign["difficulty"] = difficulty;
    d["campaign"] = std::move(campaign);
  }

  return LevelResult::success(std::move(out));
}

}  // namespace

// A missing parts key is passed on as null and not refused here, so that rules 1 to 5 still report
// their problems first.
LevelResult LevelData::validate(const Json& source) {
  PartsSource parts;
  parts.array = json::find(source, "parts");
  return run(source, parts.array ? &parts : nullptr, nullptr, nullptr);
}

LevelResult LevelData::validate(const LevelDocument& source) {
  // The parts come from the records alone; a "parts" key inside source.data would not be read.
  return run(source.data, nullptr, &source.parts, source.guard);
}

}  // namespace cranklet
