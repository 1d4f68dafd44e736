/*
 * Checks JSON packs of part definitions and rebuilds them in one cleaned form. A catalogue enters
 * validate(), which hands each pack to validate_pack(), which in turn hands each definition to
 * validate_definition(); the first failure ends the run with its message. Packs and definitions
 * are built afresh from known fields, so extra keys on them drop out. merge() and decode() finish
 * in the same checks, while index(), source_pack() and encode() read packs as given. Kinds,
 * defaults and settings come from Catalog, and sprites are judged by PartAsset.
 */
#include "model/packs.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "model/catalog.hpp"
#include "model/surface_options.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

// Messages quote outside text (ids, titles, setting keys).
std::string quoted_fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  return text::fill_printable(pattern, args);
}

bool is_field_kind(const PartKindSpec& spec) { return spec.group == "field"; }

// The first row of the kind decides. A kind without a row and one with an empty rule both answer
// false, which leaves scale 100 as the only scale validate_definition() accepts for them.
bool has_resize_rule(std::string_view kind) {
  for (const auto& row : Catalog::resize_rows()) {
    if (row.first == kind) return !row.second.empty();
  }
  return false;
}

bool is_fixed_casing(std::string_view kind) {
  return std::find(Catalog::FIXED_CASINGS.begin(), Catalog::FIXED_CASINGS.end(), kind) !=
         Catalog::FIXED_CASINGS.end();
}

bool is_material_id(std::string_view id) {
  return std::find(SurfaceOptions::MATERIAL_IDS.begin(), SurfaceOptions::MATERIAL_IDS.end(), id) !=
         SurfaceOptions::MATERIAL_IDS.end();
}

// The sprite text length of a definition in characters, 0 without one. A
// cleaned sprite is base64, whose characters are single bytes.
std::size_t sprite_length(const Json& definition, bool cleaned = false) {
  const Json* asset = json::find(definition, "asset");
  const Json* png = asset != nullptr ? json::find(*asset, "png") : nullptr;
  // The raw pass in validate() calls this before anything is checked, so a missing or non-string
  // sprite counts as 0 here instead of failing.
  if (png == nullptr || !png->is_string()) return 0;
  const std::string& text = png->get_ref<const std::string&>();
  return cleaned ? text.size() : text::length(text);
}

// Returns a reference either way, so the fallback has to be static: a local array would be gone
// before the caller could loop over it. A malformed pack thus reads as one with no parts.
const Json& parts_of(const Json& pack) {
  static const Json empty = Json::array();
  const Json* parts = json::find(pack, "parts");
  return parts != nullptr && parts->is_array() ? *parts : empty;
}

// Shared texts: validate() tests both limits more than once, on the raw pack and again on the
// cleaned result.
const char* const kMedia = "Общий размер спрайтов в каталоге превышает 8 МБ.";
const char* const kLimit = "Достигнут предел каталога.";

}  // namespace

ValidationResult Packs::fail(std::string message) { return ValidationResult::failure(std::move(message)); }

bool Packs::valid_id(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& id = value.get_ref<const std::string&>();
  // Only ASCII is allowed, so bytes and characters agree.
  if (id.empty() || id.size() > MAX_ID_LENGTH) return false;
  // The cast matters where char is signed: a byte above 0x7F would reach isdigit as a negative
  // number, for which its behaviour is undefined.
  if (std::isdigit(static_cast<unsigned char>(id[0]))) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // isalnum depends on the C locale and may accept high bytes, so the ASCII bound is tested
    // separately.
    return u < 0x80 && (std::isalnum(u) || c == '_');
  });
}

// A title of 64 letters plus one leading space has 65 characters and is refused, although its
// trimmed form would fit.
bool Packs::valid_title(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& title = value.get_ref<const std::string&>();
  // Counted as written, like level titles: surrounding blanks count too.
  return text::length(title) <= MAX_TITLE_LENGTH && !text::trim(title).empty();
}

// Supplies the values a definition gets for fields it leaves out, since validate_definition()
// starts from this object and overwrites it. The exception is the unlock level, which that method
// sets to 0 when the key is absent. An unknown base still yields an object, titled with the base
// text and priced 0.
PartDefinition Packs::template_definition(std::string_view id, std::string_view base) {
  const PartKindSpec* spec = Catalog::kind_spec(base);
  PartDefinition d = Json::object();
  d["id"] = std::string(id);
  d["base"] = std::string(base);
  d["title"] = spec != nullptr ? spec->name : std::string(base);
  d["points"] = spec != nullptr ? spec->points : 0;
  // An empty string marks a kind without a choice of body material; the default is looked up only
  // for kinds that have one.
  d["material"] = Catalog::body_materials(base).empty() ? std::string() : Catalog::default_material(base);
  d["scale"] = 100;
  d["tint"] = "#ffffff";
  d["settings"] = Catalog::defaults(base);
  d["unlock_after_level"] = Catalog::unlock_after_level(base);
  // Kinds that take no coating lack the key altogether, instead of holding a "none" value.
  if (Catalog::supports_surface_modifier(base)) d["surface_modifier"] = std::string(SurfaceOptions::NONE);
  return d;
}

Json Packs::stock() {
  Json parts = Json::array();
  // Id and base are the same text, which is the form validate_definition() demands of a stock id.
  for (const PartKindSpec& spec : Catalog::parts()) parts.push_back(template_definition(spec.kind, spec.kind));
  Json pack = Json::object();
  pack["id"] = std::string(BASE_PACK);
  pack["title"] = std::string(BASE_TITLE);
  pack["parts"] = std::move(parts);
  return Json::array({std::move(pack)});
}

// Each entry owns its own copy of the definition, so it stays usable after the packs change or are
// destroyed. Definitions without a string id are skipped, and a catalogue that is not an array
// gives an empty map.
std::map<std::string, DefinitionRef> Packs::index(const Json& packs) {
  std::map<std::string, DefinitionRef> out;
  if (!packs.is_array()) return out;
  for (const Json& pack : packs) {
    for (const Json& definition : parts_of(pack)) {
      const Json* id = json::find(definition, "id");
      if (id == nullptr || !id->is_string()) continue;
      const std::string& key = id->get_ref<const std::string&>();
      // Tested before the copy is made, so a repeated id does not cost a copy of a definition that
      // may hold a large sprite.
      if (out.count(key) == 0) out.emplace(key, std::make_shared<const PartDefinition>(definition));
    }
  }
  return out;
}

// Walks packs and parts in the same order as index(), so for a repeated id both settle on the same
// definition.
std::string Packs::source_pack(const Json& packs, std::string_view definition_id) {
  if (!packs.is_array()) return "";
  for (const Json& pack : packs) {
    for (const Json& definition : parts_of(pack)) {
      const Json* id = json::find(definition, "id");
      if (id != nullptr && id->is_string() && id->get_ref<const std::string&>() == definition_id) {
        return json::string_or(pack, "id", "");
      }
    }
  }
  return "";
}

ValidationResult Packs::merge(const Json& installed, const Json& incoming) {
  // A value that is not an array goes to validate() just to obtain its usual refusal.
  if (!installed.is_array()) return validate(installed);
  if (!incoming.is_array()) return validate(incoming);
  Json merged = installed;
  // Sized before anything is appended, so the flags cover installed packs only. An index past the
  // end means a pack that this merge added itself.
  std::vector<bool> replaced(merged.size(), false);
  for (const Json& pack : incoming) {
    const Json* id = json::find(pack, "id");
    bool placed = false;
    if (id != nullptr && id->is_string()) {
      for (std::size_t i = 0; i < merged.size(); ++i) {
        const Json* other = json::find(merged[i], "id");
        if (other != nullptr && *other == *id) {
          // The installed pack of that id gives way once; a second incoming
          // pack of the same id is added and refused as a repeat.
          if (i < replaced.size() && !replaced[i]) {
            merged[i] = pack;
            replaced[i] = true;
            placed = true;
          }
          // Ends the search even when the slot was already used, leaving placed false. With
          // installed [garage, a] and incoming [a, a], the first a takes slot 1, the second is
          // appended at slot 2, and validate() refuses the repeated id.
          break;
        }
      }
    }
    if (!placed) merged.push_back(pack);
  }
  // Checked as a whole at the end, because repeated ids, the sprite total and the definition count
  // depend on all packs together: a pack that passes alone can still fail here.
  return validate(merged);
}

// Writes the pack without checking it; a malformed one is refused when decode() reads the text.
std::string Packs::encode(const Json& pack) {
  Json code = Json::object();
  code["format"] = std::string(FORMAT);
  code["version"] = VERSION;
  code["pack"] = pack;
  return json::dump_canonical(code);
}

ValidationResult Packs::decode(std::string_view text) {
  // Bytes never number fewer than characters, so a short text needs no count.
  if (text.size() > MAX_CODE_LENGTH && text::length(text) > MAX_CODE_LENGTH) {
    return fail("Код пака слишком большой.");
  }
  json::ParseResult parsed = json::parse(text, "JSON пака");
  if (!parsed.ok) return fail(parsed.error);
  const Json& code = parsed.value;
  const Json* format = json::find(code, "format");
  const Json* version = json::find(code, "version");
  const auto format_text = format != nullptr ? json::as_string(*format) : std::nullopt;
  // The version only opens the gate: 1 and 2 follow the same path from here on, while encode()
  // writes VERSION.
  if (!code.is_object() || !format_text || *format_text != FORMAT || version == nullptr ||
      !json::as_int_in(*version, 1, 2)) {
    return fail(quoted_fill("Нужен код %s версии 1 или 2.", {FORMAT}));
  }
  // A code without a pack is passed on as null, which validate_pack() refuses because it is not an
  // object.
  static const Json kMissing;
  const Json* pack = json::find(code, "pack");
  return validate_pack(pack != nullptr ? *pack : kMissing);
}

ValidationResult Packs::validate_pack(const Json& value) {
  // The object test must stay first, since value() throws on other JSON types. An absent key
  // becomes null, which fails the id or title check, so the value["id"] and value["title"] reads
  // below find strings.
  if (!value.is_object() || !valid_id(value.value("id", Json())) || !valid_title(value.value("title", Json()))) {
    return fail("У пака должны быть корректные ID и название.");
  }
  const Json* parts = json::find(value, "parts");
  // An empty list passes. This bound is per pack; validate() applies the same number to the whole
  // catalogue.
  if (parts == nullptr || !parts->is_array() || parts->size() > MAX_DEFINITIONS) {
    return fail("Некорректный список деталей пака.");
  }
  const std::string pack_id = value["id"].get<std::string>();
  Json cleaned_parts = Json::array();
  std::unordered_set<std::string> seen;
  for (const Json& raw : *parts) {
    ValidationResult r = validate_definition(raw, pack_id);
    if (!r.ok) return r;
    const std::string id = r.value["id"].get<std::string>();
    // Finds repeats inside this pack only; repeats between packs are found by validate().
    if (!seen.insert(id).second) return fail(quoted_fill("Деталь «%s» указана в паке дважды.", {id}));
    cleaned_parts.push_back(std::move(r.value));
  }
  Json pack = Json::object();
  pack["id"] = pack_id;
  pack["title"] = text::trim(value["title"].get_ref<const std::string&>());
  pack["parts"] = std::move(cleaned_parts);
  return ValidationResult::success(std::move(pack));
}

// Resolves the base kind first, because the rules for price, scale, material, coating, sprite and
// settings all depend on it. Then it lays the given fields over the kind's template, so the result
// is complete even when the input holds little more than id, title and base.
ValidationResult Packs::validate_definition(const Json& value, std::string_view pack_id) {
  // 1. Id and title.
  if (!value.is_object() || !valid_id(value.value("id", Json())) || !valid_title(value.value("title", Json()))) {
    return fail("У детали должны быть корректные ID и название.");
  }
  const std::string id = value["id"].get<std::string>();
  const std::string& title = value["title"].get_ref<const std::string&>();

  // 2-4. The base kind.
  const Json* base_value = json::find(value, "base");
  const PartKindSpec* spec =
      base_value != nullptr && base_value->is_string() ? Catalog::kind_spec(base_value->get<std::string>()) : nullptr;
  if (spec == nullptr) return fail(quoted_fill("Неизвестный шаблон механики у «%s».", {title}));
  const std::string base = spec->kind;
  // A stock id may stand only in the base pack and only with itself as base. Other ids may sit in
  // any pack, the base pack included.
  if (Catalog::known(id) && (pack_id != BASE_PACK || id != base)) {
    return fail("Штатная деталь должна остаться в паке «Гараж» со своим шаблоном.");
  }
  // These two kinds cannot serve as the base of a definition with another id.
  if ((base == "start" || base == "finish") && id != base) {
    return fail("Вход и финиш используются как общие шаблоны уровня.");
  }

  // 5. Start from the kind's own values.
  PartDefinition d = template_definition(id, base);
  d["title"] = text::trim(title);

  // 6. Points.
  if (const Json* points = json::find(value, "points")) {
    auto n = json::as_whole(*points);
    // A field kind must cost exactly 0 and any other kind 1 to 99, so a price of 0 on an ordinary
    // part is refused.
    const bool ok = n && (is_field_kind(*spec) ? *n == 0 : (*n >= 1 && *n <= 99));
    if (!ok) return fail(quoted_fill("Недопустимая стоимость детали «%s».", {title}));
    d["points"] = *n;
  }

  // 7. Scale.
  if (const Json* scale = json::find(value, "scale")) {
    auto n = json::as_int_in(*scale, 75, 150);
    // 100 is open to every kind. A scale of 120 is in range but passes only if the kind has a
    // resize rule.
    if (!n || (*n != 100 && !has_resize_rule(base))) {
      return fail(quoted_fill("Недопустимый базовый размер детали «%s».", {title}));
    }
    d["scale"] = *n;
  }

  // 8. Unlock level.
  if (const Json* unlock = json::find(value, "unlock_after_level")) {
    auto n = json::as_int_in(*unlock, 0, Catalog::MAX_UNLOCK_AFTER_LEVEL);
    if (!n) return fail(quoted_fill("Порог открытия «%s» должен быть неотрицательным целым числом.", {title}));
    d["unlock_after_level"] = *n;
  } else {
    // Replaces the threshold that the template took from Catalog: a definition that omits the key
    // gets 0, not its kind's own level.
    d["unlock_after_level"] = 0;
  }

  // 9. Tint.
  if (const Json* tint = json::find(value, "tint")) {
    const bool ok = tint->is_string() && tint->get_ref<const std::string&>().size() == 7 &&
                    tint->get_ref<const std::string&>()[0] == '#' &&
                    std::all_of(tint->get_ref<const std::string&>().begin() + 1,
                                tint->get_ref<const std::string&>().end(),
                                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!ok) return fail("Цвет детали задаётся как #RRGGBB.");
    // Lower case gives one spelling per colour: "#FFAA00" is stored as "#ffaa00".
    d["tint"] = text::to_lower_ascii(tint->get_ref<const std::string&>());
  }

  // 10. Material.
  if (const Json* material = json::find(value, "material")) {
    const std::vector<std::string> allowed = Catalog::body_materials(base);
    const auto text_value = json::as_string(*material);
    bool ok = false;
    if (!allowed.empty()) {
      ok = text_value && std::find(allowed.begin(), allowed.end(), *text_value) != allowed.end();
      if (ok) d["material"] = *text_value;
    } else {
      // Kinds without a body material keep "": a fixed casing may name a
      // material (older packs did), which is accepted and not stored.
      ok = text_value && (text_value->empty() || (is_fixed_casing(base) && is_material_id(*text_value)));
    }
    if (!ok) return fail(quoted_fill("Недопустимый материал детали «%s».", {title}));
  }

  // 11. Coating.
  {
    static const Json kNone = std::string(SurfaceOptions::NONE);
    const Json* coating = json::find(value, "surface_modifier");
    // An omitted coating is checked as if NONE had been written, so both spellings lead to the
    // same result.
    const Json& read = coating != nullptr ? *coating : kNone;
    if (!Catalog::valid_surface_modifier(base, read)) {
      return fail(quoted_fill("Недопустимое покрытие у «%s».", {title}));
    }
    if (Catalog::supports_surface_modifier(base)) {
      d["surface_modifier"] = read;
    } else {
      d.erase("surface_modifier");
    }
  }

  // 12. Custom sprite.
  if (const Json* asset = json::find(value, "asset")) {
    if (!Catalog::supports_custom_asset(base)) {
      return fail(quoted_fill("Геометрию «%s» задаёт механизм этой детали.", {title}));
    }
    ValidationResult checked = PartAsset::validate(*asset, Catalog::supports_collision(base));
    // The sprite checker knows nothing of the part, so its message is set behind the title here.
    if (!checked.ok) return fail(quoted_fill("У «%s» — %s", {title, checked.error}));
    d["asset"] = std::move(checked.value);
  }

  // 13. Settings.
  {
    static const Json kEmpty = Json::object();
    const Json* found = json::find(value, "settings");
    const Json& settings = found != nullptr ? *found : kEmpty;
    if (!settings.is_object()) return fail(quoted_fill("Некорректные настройки детали «%s».", {title}));
    // A reference into d that already holds the kind's defaults, so a definition may list just the
    // settings it changes.
    Json& stored = d["settings"];
    if (!stored.is_object()) stored = Json::object();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
      const SettingSpec* setting = spec->setting(it.key());
      if (setting == nullptr) return fail(quoted_fill("У «%s» нет настройки «%s».", {title, it.key()}));
      if (!setting->accepts(it.value())) return fail(quoted_fill("Недопустимое значение «%s».", {setting->label}));
      if (setting->is_choice()) {
        stored[it.key()] = it.value();
      } else {
        // The dereference relies on accepts() having let through only values that as_whole() can
        // read.
        stored[it.key()] = *json::as_whole(it.value());
      }
    }
  }

  return ValidationResult::success(std::move(d));
}

// Runs pack by pack while the totals grow, then makes sure the base pack is there. The order of
// packs is kept.
ValidationResult Packs::validate(const Json& value) {
  if (!value.is_array() || value.size() > MAX_PACKS) {
    return fail(quoted_fill("В каталоге допустимо до %d паков.", {text::format_int(MAX_PACKS)}));
  }
  Json packs = Json::array();
  std::unordered_set<std::string> pack_ids;
  std::unordered_set<std::string> definition_ids;
  std::size_t media = 0;
  std::size_t definitions = 0;
  bool has_base = false;

  for (const Json& raw : value) {
    // Bounds first, from the raw pack: a catalogue over its sprite budget or
    // its definition count is refused before any of its pictures is decoded.
    // (A pack over its own length limit is left to the pack check.)
    const Json& raw_parts = parts_of(raw);
    if (raw_parts.size() <= MAX_DEFINITIONS) {
      std::size_t raw_media = 0;
      for (const Json& definition : raw_parts) raw_media += sprite_length(definition);
      // media holds the cleaned sprites of earlier packs and raw_media those of this one before
      // checking.
      if (media + raw_media > PartAsset::MAX_MEDIA) return fail(kMedia);
      if (definitions + raw_parts.size() > MAX_DEFINITIONS) return fail(kLimit);
    }

    ValidationResult checked = validate_pack(raw);
    if (!checked.ok) return checked;
    Json pack = std::move(checked.value);
    const std::string id = pack["id"].get<std::string>();
    if (!pack_ids.insert(id).second) return fail(quoted_fill("Повторяется ID пака «%s».", {id}));

    if (id == BASE_PACK) {
      has_base = true;
      std::unordered_set<std::string> present;
      for (const Json& definition : pack["parts"]) present.insert(definition["id"].get<std::string>());
      for (const PartKindSpec& spec : Catalog::parts()) {
        // Missing kinds are added before the loop below, so they take part in its check for
        // repeated ids and in the count.
        if (present.count(spec.kind) == 0) pack["parts"].push_back(template_definition(spec.kind, spec.kind));
      }
    }

    for (const Json& definition : pack["parts"]) {
      const std::string definition_id = definition["id"].get<std::string>();
      if (!definition_ids.insert(definition_id).second) {
        return fail(quoted_fill("Повторяется ID детали «%s».", {definition_id}));
      }
      media += sprite_length(definition, true);
      if (media > PartAsset::MAX_MEDIA) return fail(kMedia);
    }
    definitions += pack["parts"].size();
    // Needed besides the raw count above, which could not include the kinds just filled in.
    if (definitions > MAX_DEFINITIONS) return fail(kLimit);
    packs.push_back(std::move(pack));
  }

  if (!has_base) {
    Json base = stock()[0];
    definitions += base["parts"].size();
    // A base pack that was supplied keeps its place; only a missing one is put in front. Its ids
    // are not checked for repeats here, which relies on validate_definition() keeping stock ids
    // out of other packs.
    packs.insert(packs.begin(), std::move(base));
  }
  // Adding the stock pack can break a limit that held before: 24 packs without "garage" become 25
  // and are refused.
  if (definitions > MAX_DEFINITIONS || packs.size() > MAX_PACKS) return fail(kLimit);
  return ValidationResult::success(std::move(packs));
}

}  // namespace cranklet
