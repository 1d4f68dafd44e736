#include "model/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "model/catalog.hpp"
#include "model/level_dialogue.hpp"
#include "model/locale_choice.hpp"
#include "model/packs.hpp"
#include "model/rope_preview.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

constexpr std::array<TextVariants, 5> ROPE_MESSAGES{{
    {"Выберите две разные детали.", "Choose two different parts.", "İki farklı parça seç."},
    {"Закрепите каждый подвижный конец на подвижной детали.", "Attach each moving end to a movable part.",
     "Hareketli uçları hareketli parçalara bağla."},
    {"Эту верёвку нельзя закрепить на выбранной детали.", "This rope cannot attach to that part.",
     "Bu halat seçilen parçaya bağlanamaz."},
    {"Раздвиньте крепления минимум на 20 пикселей.", "Move the hooks at least 20 px apart.",
     "Bağlantı noktalarını birbirinden en az 20 piksel uzaklaştır."},
    {"Длина верёвки должна покрывать начальное расстояние между креплениями.",
     "Rope length must cover the initial distance between the hooks.",
     "Halat, bağlantı noktalarının başlangıçtaki arasını kapatacak kadar uzun olmalı."},
}};

std::string rope_message(int number, std::string_view language) {
  return LocaleChoice::text(ROPE_MESSAGES[static_cast<std::size_t>(number - 1)], language);
}

// A string member, or nothing when it is absent or of another type.
std::optional<std::string> string_member(const Json& obj, std::string_view key) {
  const Json* v = json::find(obj, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::string scope_of(const PartRecord& part) { return json::string_or(part.data, "scope", ""); }

// The definition id a record names: its "catalog_id", else its kind.
std::string catalog_id_of(const PartRecord& part) {
  if (auto id = string_member(part.data, "catalog_id")) return *id;
  return part.kind();
}

const Json& array_member(const Json& obj, std::string_view key) {
  static const Json empty = Json::array();
  const Json* v = json::find(obj, key);
  return v && v->is_array() ? *v : empty;
}

long long saturated_add(long long a, long long b) {
  long long out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<long long>::max()
                                                        : std::numeric_limits<long long>::min();
  return out;
}

// Folds the older top-level cargo material into a stored document's start
// part and drops what is in memory only.
void clean_for_text(Json& doc) {
  if (!doc.is_object()) return;
  doc.erase("_campaign_build");
  const Json* traveller = json::find(doc, "traveller_material");
  const std::string cargo = traveller && traveller->is_string() ? traveller->get<std::string>() : "wood";
  if (Json* parts = doc.contains("parts") ? &doc["parts"] : nullptr; parts && parts->is_array()) {
    for (Json& part : *parts) {
      if (!part.is_object()) continue;
      part.erase("_spec");
      const Json* type = json::find(part, "type");
      if (!type || !type->is_string() || type->get_ref<const std::string&>() != "start") continue;
      Json& settings = part["settings"];
      if (!settings.is_object()) settings = Json::object();
      if (!settings.contains("material")) settings["material"] = cargo;
    }
  }
  doc.erase("traveller_material");
}

PartRecord stock_entry(const std::map<std::string, DefinitionRef>& stock, std::string_view id, std::string_view kind,
                       geometry::Vec2 at, double angle) {
  auto it = stock.find(std::string(kind));
  return Catalog::entry(id, kind, at, angle, it != stock.end() ? it->second : nullptr);
}

const std::map<std::string, DefinitionRef>& stock_definitions() {
  static const std::map<std::string, DefinitionRef> index = Packs::index(Packs::stock());
  return index;
}

}  // namespace

// ---- LevelDocument ----

Json LevelDocument::to_json() const {
  Json out = data.is_object() ? data : Json::object();
  Json parts_json = Json::array();
  for (const PartRecord& p : parts) parts_json.push_back(p.data);
  out["parts"] = std::move(parts_json);
  return out;
}

LevelDocument LevelDocument::from_json(const Json& value) {
  LevelDocument doc;
  if (!value.is_object()) return doc;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() == "parts" || text::starts_with(it.key(), "_")) continue;
    doc.data[it.key()] = it.value();
  }
  for (const Json& p : array_member(value, "parts")) doc.parts.emplace_back(p);
  return doc;
}

const PartRecord* LevelDocument::part(std::string_view id) const {
  for (const PartRecord& p : parts) {
    const Json* v = json::find(p.data, "id");
    if (v && v->is_string() && v->get_ref<const std::string&>() == id) return &p;
  }
  return nullptr;
}

PartRecord* LevelDocument::part(std::string_view id) {
  return const_cast<PartRecord*>(static_cast<const LevelDocument*>(this)->part(id));
}

// ---- LevelResult ----

LevelResult LevelResult::success(LevelDocument level) {
  LevelResult r;
  r.ok = true;
  r.level = std::move(level);
  return r;
}

LevelResult LevelResult::failure(std::string message) {
  LevelResult r;
  r.error = std::move(message);
  return r;
}

Json LevelResult::to_json() const {
  Json out = Json::object();
  out["ok"] = ok;
  if (ok) {
    out["level"] = level.to_json();
  } else {
    out["error"] = error;
  }
  return out;
}

LevelResult LevelData::fail(std::string message) { return LevelResult::failure(std::move(message)); }

// ---- New documents ----

LevelDocument LevelData::blank() {
  LevelDocument doc;
  Json& d = doc.data;
  d["format"] = std::string(FORMAT);
  d["version"] = VERSION;
  d["title"] = "Новый уровень";
  d["theme"] = std::string(Catalog::STARTER);
  d["width"] = Catalog::FIELD_WIDTH;
  d["height"] = Catalog::MIN_FIELD_HEIGHT;
  Json kits = Json::array();
  for (const Kit& kit : Catalog::kits()) kits.push_back(kit.id);
  d["kits"] = std::move(kits);
  d["packs"] = Packs::stock();
  d["enabled_packs"] = Json::array({std::string(Packs::BASE_PACK)});
  d["connections"] = Json::array();
  d["field_walls"] = false;
  const auto& stock = stock_definitions();
  doc.parts.push_back(stock_entry(stock, "start", "start", {2, 1.5}, 0));
  doc.parts.push_back(stock_entry(stock, "finish", "finish", {7.5, 14.5}, 0));
  return doc;
}

LevelDocument LevelData::demo() {
  LevelDocument doc = blank();
  doc.data["title"] = "Гаражный спуск";
  struct Row {
    const char* id;
    const char* kind;
    double x, y, angle;
  };
  // The wall stands close enough to rail_c's upper end that the spinning
  // cube, sliding down the wall, comes down on the rail's slope: a cube held
  // against the wall has its centre left of the rail's top corner, so it
  // cannot wedge on that corner.
  static constexpr Row rows[] = {
      {"start", "start", 2, 1.5, 0},       {"finish", "finish", 4.5, 13.0, 0}, {"crate", "obstacle", 3.25, 9.8, 0},
      {"rail_a", "ramp", 3.0, 3.5, 30},    {"rail_b", "ramp", 6.0, 6.0, 35},   {"gate", "gate", 5.5, 5.25, 0},
      {"wall", "short_ramp", 9.3, 7.65, 90}, {"rail_c", "ramp", 7.65, 9.8, -37},
  };
  const auto& stock = stock_definitions();
  doc.parts.clear();
  for (const Row& r : rows) doc.parts.push_back(stock_entry(stock, r.id, r.kind, {r.x, r.y}, r.angle));
  return doc;
}

LevelDocument LevelData::relay() {
  LevelDocument doc = blank();
  doc.data["title"] = "Передача через домино";
  if (PartRecord* finish = doc.part("finish")) {
    finish->data["x"] = 8.55;
    finish->data["y"] = 7.8;
  }
  const auto& stock = stock_definitions();
  doc.parts.push_back(stock_entry(stock, "incline", "ramp", {3, 3.5}, 30));
  doc.parts.push_back(stock_entry(stock, "table", "ramp", {6.15, 5.28}, 0));
  doc.parts.push_back(stock_entry(stock, "domino", "domino", {6.61, 4.759}, 0));
  // The ball hits the domino below its centre, so the domino slides a little
  // as it topples; the receiver stands far enough on that its top edge
  // strikes the receiver's side and rolls it off the table's end.
  doc.parts.push_back(stock_entry(stock, "receiver", "ball", {7.75, 4.913}, 0));
  return doc;
}

// ---- Text ----

std::string LevelData::dump(const Json& level) {
  Json copy = level;
  clean_for_text(copy);
  return json::dump_canonical(copy);
}

std::string LevelData::dump(const LevelDocument& level) { return dump(level.to_json()); }

LevelResult LevelData::parse(std::string_view text) {
  // Characters never outnumber bytes, so only a long text needs counting.
  if (text.size() > MAX_TEXT && text::length(text) > MAX_TEXT) return fail("Текст уровня слишком большой.");
  json::ParseResult parsed = json::parse(text, "JSON");
  if (!parsed.ok) return fail(parsed.error);
  return validate(parsed.value);
}

// ---- Titles and sizes ----

std::string LevelData::localized_title(const LevelDocument& level, std::string_view language,
                                       std::string_view fallback) {
  const Json* dialogue = json::find(level.data, "dialogue");
  const std::string title = json::string_or(level.data, "title", fallback);
  if (!dialogue || !dialogue->is_object()) return DialogueData::line(DialogueData::empty(), "title", language, title);
  return DialogueData::line(*dialogue, "title", language, title);
}

bool LevelData::title_variants_valid(const Json& dialogue) {
  const Json* steps = json::find(dialogue, "steps");
  const Json* title = steps ? json::find(*steps, "title") : nullptr;
  if (!title || !title->is_object()) return true;
  for (const auto& [language, line] : title->items()) {
    if (line.is_string() && text::length(line.get_ref<const std::string&>()) > MAX_TITLE_LENGTH) return false;
  }
  return true;
}

long long LevelData::campaign_reference_size(const LevelDocument& level) {
  return std::count_if(level.parts.begin(), level.parts.end(),
                       [](const PartRecord& p) { return scope_of(p) == "test"; });
}

// ---- The player's view ----

LevelDocument LevelData::for_player(const LevelDocument& level) {
  LevelDocument view;
  view.data = level.data;
  view.guard = level.guard;
  std::set<std::string> kept;
  for (const PartRecord& p : level.parts) {
    if (scope_of(p) != "level") continue;
    view.parts.push_back(p);
    if (auto id = string_member(p.data, "id")) kept.insert(*id);
  }

  if (const Json* wires = json::find(level.data, "connections"); wires && wires->is_array()) {
    Json kept_wires = Json::array();
    for (const Json& w : *wires) {
      auto from = string_member(w, "from"), to = string_member(w, "to");
      if (from && to && kept.count(*from) && kept.count(*to)) kept_wires.push_back(w);
    }
    view.data["connections"] = std::move(kept_wires);
  }

  if (const Json* packs = json::find(level.data, "packs"); packs && packs->is_array()) {
    std::set<std::string> needed{std::string(Packs::BASE_PACK)};
    for (const Json& id : array_member(level.data, "enabled_packs")) {
      if (id.is_string()) needed.insert(id.get<std::string>());
    }
    for (const PartRecord& p : view.parts) {
      std::string source = Packs::source_pack(*packs, catalog_id_of(p));
      if (!source.empty()) needed.insert(std::move(source));
    }
    Json kept_packs = Json::array();
    for (const Json& pack : *packs) {
      auto id = string_member(pack, "id");
      if (id && needed.count(*id)) kept_packs.push_back(pack);
    }
    view.data["packs"] = std::move(kept_packs);
  }
  return view;
}

// ---- Wiring ----

bool LevelData::wire_allowed(const PartRecord* source, const PartRecord* target) {
  if (!source || !target || !source->data.is_object() || !target->data.is_object()) return false;
  if (source->data.empty() || target->data.empty()) return false;
  return Catalog::wire_compatible(source->kind(), target->kind());
}

std::vector<PartRecord> LevelData::wire_targets(const std::vector<PartRecord>& parts, const PartRecord& source) {
  std::vector<PartRecord> out;
  for (const PartRecord& p : parts) {
    if (wire_allowed(&source, &p)) out.push_back(p);
  }
  return out;
}

std::string LevelData::wire_target(const Json& wires, std::string_view source_id) {
  if (!wires.is_array()) return "";
  for (const Json& w : wires) {
    auto from = string_member(w, "from");
    if (from && *from == source_id) return string_member(w, "to").value_or("");
  }
  return "";
}

bool LevelData::set_wire(LevelDocument& level, std::string_view source_id, std::string_view target_id) {
  const PartRecord* source = level.part(source_id);
  if (!source || !Catalog::can_wire(source->kind())) return false;
  if (!target_id.empty() && !wire_allowed(source, level.part(target_id))) return false;
  Json wires = Json::array();
  for (const Json& w : array_member(level.data, "connections")) {
    auto from = string_member(w, "from");
    if (from && *from == source_id) continue;
    wires.push_back(w);
  }
  if (!target_id.empty()) {
    Json wire = Json::object();
    wire["from"] = std::string(source_id);
    wire["to"] = std::string(target_id);
    wires.push_back(std::move(wire));
  }
  if (!level.data.is_object()) level.data = Json::object();
  level.data["connections"] = std::move(wires);
  return true;
}

void LevelData::remove_wires(LevelDocument& level, std::string_view part_id) {
  if (!level.data.is_object()) return;
  Json wires = Json::array();
  for (const Json& w : array_member(level.data, "connections")) {
    auto from = string_member(w, "from"), to = string_member(w, "to");
    if ((from && *from == part_id) || (to && *to == part_id)) continue;
    wires.push_back(w);
  }
  level.data["connections"] = std::move(wires);
}

// ---- Checks ----

std::string LevelData::rope_issue(const PartRecord& rope, const PartLookup& parts, std::string_view language) {
  // An end of another type than a string names no part: it is a missing end,
  // never compared with an id.
  const Json* attach_value = json::find(rope.data, "attach");
  const Json* from_value = json::find(rope.data, "attach_from");
  const bool attach_text = attach_value && attach_value->is_string();
  const std::string attach = attach_text ? attach_value->get<std::string>() : "";
  const bool from_text = from_value && from_value->is_string();
  if (from_text && from_value->get_ref<const std::string&>() == attach) return rope_message(1, language);

  const std::string rope_scope = scope_of(rope);
  auto check_end = [&](const Json* value) -> int {
    const PartRecord* end = value && value->is_string() && parts ? parts(value->get_ref<const std::string&>()) : nullptr;
    if (!end || !Catalog::can_suspend(end->kind())) return 2;
    const std::string end_scope = scope_of(*end);
    if (rope_scope != "test" && end_scope != "level" && end_scope != rope_scope) return 3;
    return 0;
  };
  if (int m = check_end(attach_value)) return rope_message(m, language);
  if (from_value) {
    if (int m = check_end(from_value)) return rope_message(m, language);
  }

  const auto points = RopePreview::preview(rope, parts);
  const double distance = (points[2] - points[0]).length();
  if (!std::isfinite(distance) || distance < 19.9999) return rope_message(4, language);

  double length = distance;
  if (const Json* stored = json::find(rope.data, "length")) {
    auto n = json::as_number(*stored);
    if (!n) return rope_message(5, language);
    length = *n;
  }
  if (!std::isfinite(length) || length < 20.0 || length + 0.0001 < distance) return rope_message(5, language);
  return "";
}

std::string LevelData::rope_issue(const PartRecord& rope, const std::vector<PartRecord>& parts,
                                  std::string_view language) {
  std::unordered_map<std::string, const PartRecord*> by_id;
  for (const PartRecord& p : parts) {
    if (auto id = string_member(p.data, "id")) by_id.emplace(*id, &p);
  }
  return rope_issue(
      rope,
      [&](std::string_view id) -> const PartRecord* {
        auto it = by_id.find(std::string(id));
        return it == by_id.end() ? nullptr : it->second;
      },
      language);
}

std::string LevelData::kit_issue(const LevelDocument& level, std::string_view kit_id) {
  static const Kit none;
  const Kit* found = Catalog::kit(kit_id);
  const Kit& kit = found ? *found : none;
  auto in = [](const std::vector<std::string>& list, std::string_view v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  const std::string traveller = json::string_or(level.data, "traveller_material", "wood");
  const Json* packs = json::find(level.data, "packs");
  std::set<std::string> enabled;
  for (const Json& id : array_member(level.data, "enabled_packs")) {
    if (id.is_string()) enabled.insert(id.get<std::string>());
  }

  for (const PartRecord& part : level.parts) {
    const std::string kind = part.kind();
    if (kind == "start") {
      const Json* m = part.setting("material");
      const std::string cargo = m && m->is_string() ? m->get<std::string>() : traveller;
      if (!in(kit.materials, cargo)) return "Выберите материал движущегося объекта из этого набора.";
    }
    if (scope_of(part) != "player") continue;
    const std::string title = Catalog::title(part);
    const std::string pack = packs ? Packs::source_pack(*packs, catalog_id_of(part)) : std::string();
    if (!enabled.count(pack)) return text::fill("Пак детали «%s» недоступен в этом уровне.", {title});
    if (!in(kit.parts, kind)) return text::fill("«%s» отсутствует в выбранном наборе.", {title});
    if (auto material = string_member(part.data, "material"); material && !in(kit.materials, *material)) {
      return text::fill("Измените материал детали «%s» на доступный в наборе.", {title});
    }
    const std::string key = Catalog::material_setting(kind);
    if (!key.empty()) {
      const Json* v = part.setting(key);
      if (!v || !v->is_string() || !in(kit.materials, v->get_ref<const std::string&>())) {
        return text::fill("Выберите доступный материал груза для «%s».", {title});
      }
    }
  }
  return "";
}

long long LevelData::score(const LevelDocument& level) {
  long long total = 0;
  for (const PartRecord& p : level.parts) {
    if (scope_of(p) != "level") total = saturated_add(total, Catalog::points(p));
  }
  return total;
}

bool LevelData::finite_number(const Json& value) { return json::as_number(value).has_value(); }

}  // namespace cranklet
