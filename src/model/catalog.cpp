/*
 * Holds the built-in tables of part kinds, kits, resize rules and names, and answers questions
 * about a kind from them. build_parts makes the rows once, and kind_spec finds one by its kind
 * string, giving null for an unknown kind, upon which its callers use a fallback. entry turns a
 * kind, with an optional definition, into a new part record. Where a definition is given, its
 * usable values go before those of the row. The naming functions pick Russian, English or Turkish
 * text and fall back step by step when a translation is lacking.
 */
#include "model/catalog.hpp"

#include <algorithm>

#include "model/boat_liquids.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "kinds/brake_net_shapes.hpp"
#include "kinds/cargo_dispenser_shapes.hpp"
#include "kinds/rigging_definition.hpp"

namespace cranklet {

namespace {

template <typename List>
std::vector<std::string> strings(const List& list) {
  return {list.begin(), list.end()};
}

// Compares through string_view, so one search serves both the vectors of strings and the constant
// arrays.
template <typename List>
bool has(const List& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Fields not passed here, such as electrical, unlock_after_level and name_en, keep the defaults of
// PartKindSpec. A row that needs another value is changed after this call and before it is moved
// into the table.
PartKindSpec row(std::string kind, std::string name, std::string group, std::string body, geometry::Vec2 size,
                 int points, std::vector<SettingSpec> settings = {}) {
  PartKindSpec r;
  r.kind = std::move(kind);
  r.name = std::move(name);
  r.group = std::move(group);
  r.body = std::move(body);
  r.size = size;
  r.points = points;
  r.settings = std::move(settings);
  return r;
}

// Puts an extra choice ahead of the material ids. The finish uses it to offer "any" first, while
// the start box takes the plain list, since a toy must be made of something definite.
std::vector<std::string> materials_and(std::string first) {
  std::vector<std::string> out{std::move(first)};
  for (auto id : MaterialGateDefinition::MATERIAL_IDS) out.emplace_back(id);
  return out;
}

// The kind string is the key that joins a row to the kits, the resize rules, the name tables and
// the predicates below, so renaming a kind here means changing it there too. kind_spec stops at
// the first match, so a second row with the same kind would never be found by it.
std::vector<PartKindSpec> build_parts() {
  const auto nine = MaterialGateDefinition::material_ids();
  const std::vector<std::string> forms = {"ball", "cube", "star"};
  const std::vector<std::string> any_form = {"any", "ball", "cube", "star"};

  std::vector<PartKindSpec> parts;
  parts.push_back(row("start", "Стартовый коробок", "field", "marker", {58, 42}, 0,
                      {choice_setting("form", "Форма игрушки", "Toy shape", forms, "ball"),
                       choice_setting("material", "Материал игрушки", "Toy material", nine, "wood")}));
  parts.push_back(row("finish", "Финиш", "field", "sensor", {65, 44}, 0,
                      {choice_setting("form", "Допустимая форма", "Accepted shape", any_form, "any"),
                       choice_setting("material", "Допустимый материал битка", "Accepted material",
                                      materials_and("any"), "any"),
                       range_setting("count", "Нужно предметов", "Required cargo", 1, 30, 1)}));
  parts.push_back(row("obstacle", "Препятствие", "field", "fixed", {120, 68}, 0,
                      {choice_setting("model", "Модель", "Model", ObstacleModels::ids(),
                                      std::string(ObstacleModels::DEFAULT))}));
  parts.push_back(row("ramp", "Длинный желоб", "machine", "fixed", {168, 14}, 3));
  parts.push_back(row("short_ramp", "Короткий желоб", "machine", "fixed", {96, 14}, 2));
  parts.push_back(GuideRails::gap_spec());
  parts.push_back(GuideRails::curve_spec());
  parts.push_back(GuideRails::spiral_spec());
  parts.push_back(row("domino", "Домино", "machine", "loose", {11, 36}, 1));
  parts.push_back(row("bumper", "Отбойник", "machine", "fixed", {42, 24}, 4));
  parts.push_back(row("spring", "Пружина", "machine", "spring", {44, 27}, 5,
                      {range_setting("power", "Сила", "", 1, 5, 3)}));
  parts.push_back(row("seesaw", "Рычаг", "machine", "hinged", {116, 12}, 6));
  parts.push_back(row("gate", "Врата", "machine", "sensor", {50, 46}, 12,
                      {choice_setting("from", "На входе", "", any_form, "any"),
                       choice_setting("to", "На выходе", "", forms, "cube")}));
  parts.push_back(MaterialGateDefinition::catalog_entry());
  parts.push_back(CargoDispenserShapes::catalog_entry());
  parts.push_back(BrakeNetShapes::base());
  for (const auto& rigged : RiggingDefinition::parts()) parts.push_back(rigged);
  {
    auto fan = row("fan", "Вентилятор", "machine", "sensor", {37, 42}, 9,
                   {range_setting("rpm", "Обороты (0 — выкл.)", "Speed (0 is off)", 0, 5, 3),
                    choice_setting("airflow", "Направление ветра", "Airflow direction", {"forward", "reverse"},
                                   "forward")});
    // Level 15 is only the row's value; unlock_after_level lets a definition override it. The
    // electrical flag is what makes the fan a valid wire target in wire_compatible.
    fan.unlock_after_level = 15;
    fan.electrical = true;
    parts.push_back(std::move(fan));
  }
  {
    auto boat = row("boat", "Парусник с лотком", "machine", "loose", {192, Catalog::TRAY_DEPTH}, 7,
                    {choice_setting("liquid", "Жидкость в лотке", "Tray liquid", strings(BoatLiquids::IDS),
                                    std::string(BoatLiquids::DEFAULT)),
                     range_setting("tray_length", "Длина лотка, кл.", "Tray length, cells", 2, 8, 4),
                     choice_setting("tray_direction", "Направление лотка", "Tray direction", {"right", "left"},
                                    "right"),
                     range_setting("boat_position", "Положение корпуса, %", "Hull position, %", -100, 100, -70, 5)});
    boat.unlock_after_level = 16;
    parts.push_back(std::move(boat));
  }
  parts.push_back(row("pressure_switch", "Нажимной выключатель", "machine", "fixed", {36, 14}, 3));
  parts.push_back(row("timer", "Таймер", "machine", "fixed", {36, 25}, 3,
                      {range_setting("delay", "Задержка, с", "Delay, s", 0, 10, 1)}));
  parts.push_back(row("weight", "Груз", "machine", "loose", {26, 26}, 8,
                      {range_setting("mass", "Вес груза", "", 1, 5, 3)}));
  parts.push_back(row("axe", "Топор", "machine", "hinged", {76, 17}, 11,
                      {range_setting("mass", "Вес топорища", "", 1, 5, 3)}));
  parts.push_back(row("rope", "Верёвка", "machine", "link", {18, 20}, 10,
                      {choice_setting("material", "Волокно верёвки", "Rope fiber", {"thread", "cord", "braid"},
                                      "cord")}));
  parts.push_back(row("candle", "Свеча", "machine", "fixed", {18, 22}, 5));
  {
    auto candle = row(std::string(Catalog::ELECTRIC_CANDLE), "Свеча с электроподжигом", "machine", "fixed",
                      {28, 22}, 7);
    // The flag sets this row apart from the plain candle in wiring: a switch or timer can be wired
    // to this kind, but not to "candle".
    candle.electrical = true;
    parts.push_back(std::move(candle));
  }
  parts.push_back(row("ball", "Шарик", "machine", "loose", {21, 21}, 13));
  parts.push_back(row("cube", "Кубик", "machine", "loose", {20, 20}, 14));
  parts.push_back(row("star", "Звёздочка", "machine", "loose", {28, 28}, 15));
  return parts;
}

using NamePair = std::pair<std::string_view, std::string_view>;

// The row count is part of the array type. More rows than the count do not compile, while fewer
// leave pairs with empty keys at the end, which lookup would match for an empty kind. A kind that
// is not listed goes on to name_en of its row.
constexpr std::array<NamePair, 19> PART_NAMES_EN{{
    {"start", "Start box"},
    {"finish", "Finish"},
    {"obstacle", "Obstacle"},
    {"domino", "Domino"},
    {"seesaw", "Seesaw"},
    {"cargo_dispenser", "Cargo dispenser"},
    {"brake_net", "Damping net"},
    {"fan", "Fan"},
    {"boat", "Sailboat with tray"},
    {"pressure_switch", "Pressure switch"},
    {"timer", "Timer"},
    {"weight", "Weight"},
    {"axe", "Axe"},
    {"rope", "Rope"},
    {"candle", "Candle"},
    {"electric_candle", "Electric-ignition candle"},
    {"ball", "Marble"},
    {"cube", "Cube"},
    {"star", "Star"},
}};

// A kind missing from this table gets its English name, found by the same steps as for an English
// reader.
constexpr std::array<NamePair, 28> PART_NAMES_TR{{
    {"start", "Başlangıç kutusu"},
    {"finish", "Bitiş hunisi"},
    {"obstacle", "Engel"},
    {"ramp", "Uzun oluk"},
    {"short_ramp", "Kısa oluk"},
    {"domino", "Domino"},
    {"bumper", "Tampon"},
    {"spring", "Yay"},
    {"seesaw", "Kaldıraç"},
    {"gate", "Şekil kapısı"},
    {"material_gate", "Malzeme kapısı"},
    {"cargo_dispenser", "Oyuncak dağıtıcısı"},
    {"brake_net", "Fren ağı"},
    {"bowling_ball", "Bovling topu"},
    {"ball_cradle", "Top yuvası"},
    {"balance_scale", "Kefeli terazi"},
    {"fan", "Vantilatör"},
    {"boat", "Hazneli yelkenli"},
    {"pressure_switch", "Basınç düğmesi"},
    {"timer", "Zamanlayıcı"},
    {"weight", "Ağırlık"},
    {"axe", "Balta"},
    {"rope", "Halat"},
    {"candle", "Mum"},
    {"electric_candle", "Elektrikli ateşlemeli mum"},
    {"ball", "Misket"},
    {"cube", "Küp"},
    {"star", "Yıldız"},
}};

// Keyed by the setting alone, so one label serves every kind that has a setting of that name.
// Where the shared wording does not fit, as for the form and material of the finish or the fiber
// of the rope, setting_label answers before it looks here.
constexpr std::array<NamePair, 17> SETTING_LABELS_TR{{
    {"form", "Oyuncak şekli"},
    {"material", "Oyuncak malzemesi"},
    {"count", "Gereken oyuncak sayısı"},
    {"model", "Model"},
    {"power", "Güç"},
    {"from", "Giriş şekli"},
    {"to", "Çıkış şekli"},
    {"target_material", "Çıkış malzemesi"},
    {"damping", "Frenleme"},
    {"rpm", "Hız (0 kapalı)"},
    {"airflow", "Rüzgâr yönü"},
    {"liquid", "Haznedeki sıvı"},
    {"tray_length", "Hazne uzunluğu (kare)"},
    {"tray_direction", "Hazne yönü"},
    {"boat_position", "Gövde konumu (%)"},
    {"delay", "Gecikme (sn)"},
    {"mass", "Ağırlık"},
}};

// Keyed by the value alone. "any" is worded for shapes here; option_label handles "any" under the
// material key before it reaches this table.
constexpr std::array<std::pair<std::string_view, TextVariants>, 11> LOCALIZED_OPTIONS{{
    {"any", {"Любая форма", "Any shape", "Her şekil"}},
    {"ball", {"Шарик", "Marble", "Misket"}},
    {"cube", {"Кубик", "Cube", "Küp"}},
    {"star", {"Звезда", "Star", "Yıldız"}},
    {"thread", {"Хлопок", "Cotton", "Pamuk"}},
    {"cord", {"Джут", "Jute", "Jüt"}},
    {"braid", {"Нейлон", "Nylon", "Naylon"}},
    {"forward", {"Вперёд", "Forward", "İleri"}},
    {"reverse", {"Назад", "Reverse", "Geri"}},
    {"right", {"Вправо", "Right", "Sağa"}},
    {"left", {"Влево", "Left", "Sola"}},
}};

constexpr TextVariants ANY_MATERIAL{"Любой материал", "Any material", "Her malzeme"};
constexpr TextVariants UNLOCK_LABEL{"Открывается после уровня (0 — сразу)",
                                    "Unlocks after level (0 is available immediately)",
                                    "Bölümden sonra açılır (0 = hemen)"};
constexpr TextVariants HULL_MATERIAL{"Материал корпуса", "Hull material", "Gövde malzemesi"};
constexpr TextVariants CARGO_MATERIAL{"Материал битка", "Cargo material", "Oyuncak malzemesi"};
constexpr TextVariants SURFACE_MATERIAL{"Материал поверхности", "Surface material", "Yüzey malzemesi"};

// Returns a pointer into the table itself, not to a copy: the loop binds by reference and the
// tables live as long as the program. Null means the key is not listed, which callers take as the
// sign to fall back.
template <std::size_t N>
const std::string_view* lookup(const std::array<NamePair, N>& table, std::string_view key) {
  for (const auto& [k, v] : table) {
    if (k == key) return &v;
  }
  return nullptr;
}

constexpr std::array<std::string_view, 3> RAIL_SETTINGS{"gap_position", "bend_profile", "bend_direction"};

// Tells whether the value belongs to one of the three guide rail option lists, so that
// option_label hands only those values to GuideRails.
bool is_rail_option(std::string_view value) {
  return has(GuideRails::GAP_POSITIONS, value) || has(GuideRails::PROFILES, value) ||
         has(GuideRails::DIRECTIONS, value);
}

}  // namespace

// ---- Tables ----

const std::vector<PartKindSpec>& Catalog::parts() {
  // Built on the first call and never changed afterwards, so the pointers that kind_spec returns
  // stay valid between calls. The language makes this first initialization happen once even with
  // several threads.
  static const std::vector<PartKindSpec> table = build_parts();
  return table;
}

// Null for an unknown kind; callers must test the result before they read the row.
const PartKindSpec* Catalog::kind_spec(std::string_view kind) {
  for (const auto& r : parts()) {
    if (r.kind == kind) return &r;
  }
  return nullptr;
}

const std::vector<Kit>& Catalog::kits() {
  // The first list of a kit holds part kinds and the second holds materials. Kinds are plain
  // strings that nothing here checks against parts(), so a misspelled one would go unnoticed at
  // this point.
  static const std::vector<Kit> table = {
      {"basic", "Базовый", {"ramp", "short_ramp", "domino", "bumper", "spring", "seesaw", "ball", "cube"}, {"wood"}},
      {"wind",
       "Ветер",
       {"ramp", "short_ramp", "domino", "bumper", "fan", "boat", "pressure_switch", "timer", "cargo_dispenser",
        "ball", "cube"},
       {"wood", "metal"}},
      {"rigging",
       "Подвесы",
       {"ramp", "short_ramp", "domino", "seesaw", "weight", "axe", "rope", "candle", "electric_candle", "ball", "cube",
        "bowling_ball", "ball_cradle", "balance_scale"},
       {"wood", "stone"}},
      {"workshop",
       "Мастерская",
       {"ramp",   "short_ramp", "gap_ramp",        "curved_ramp", "spiral_ramp",     "domino",    "bumper",
        "spring", "seesaw",     "gate",            "material_gate", "fan",           "boat",      "pressure_switch",
        "timer",  "cargo_dispenser", "weight",     "axe",         "rope",            "candle",    "electric_candle",
        "ball",   "cube",       "star",            "bowling_ball", "ball_cradle",    "balance_scale", "brake_net"},
       strings(MaterialGateDefinition::MATERIAL_IDS)},
  };
  return table;
}

const Kit* Catalog::kit(std::string_view id) {
  for (const auto& k : kits()) {
    if (k.id == id) return &k;
  }
  return nullptr;
}

const std::vector<std::pair<std::string, ResizeRule>>& Catalog::resize_rows() {
  // The lambda runs once, on the first call, because the rules need a few steps to build. Kinds
  // without a row, such as boat or rope, have no resize rule in this table.
  static const std::vector<std::pair<std::string, ResizeRule>> table = [] {
    std::vector<std::pair<std::string, ResizeRule>> t;
    t.push_back({"ramp", {"strip", 24.0, -2, 4}});
    t.push_back({"short_ramp", {"strip", 24.0, -1, 4}});
    t.push_back({"gap_ramp", {"strip", 24.0, -1, 4}});
    ResizeRule seesaw{"strip", 24.0, -1, 3};
    // Only the seesaw sets this; the other rows keep the default of ResizeRule.
    seesaw.fixed_center = true;
    t.push_back({"seesaw", seesaw});
    t.push_back({"axe", {"handle", 24.0, -1, 3}});
    // These six kinds share one rule, so a change to it affects them together.
    for (const char* kind : {"domino", "obstacle", "weight", "ball", "cube", "star"}) {
      t.push_back({kind, {"uniform", 0.2, -1, 2}});
    }
    return t;
  }();
  return table;
}

const RopeFibre* Catalog::rope_fibre(std::string_view id) {
  for (const auto& f : ROPE) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// ---- Construction ----

Json Catalog::defaults(std::string_view kind) {
  // Starts as an object rather than null, so an unknown kind or one without settings, such as
  // domino, yields {} and the record still gets a settings object.
  Json out = Json::object();
  if (const auto* spec = kind_spec(kind)) {
    for (const auto& s : spec->settings) out[s.key] = s.value;
  }
  return out;
}

PartRecord Catalog::entry(std::string_view id, std::string_view kind, geometry::Vec2 at, double angle,
                          DefinitionRef definition) {
  // May be null for an unknown kind. The record is still built: the settings are then empty unless
  // the definition has some, the scope is "test", and the material key is left out.
  const PartKindSpec* spec = kind_spec(kind);
  const bool has_body_materials = !body_materials(kind).empty();
  // The definition's values are looked up before the record is built, so
  // that each key is written once; the keys keep their order either way.
  const Json* def_id = nullptr;
  const Json* def_settings = nullptr;
  const Json* def_material = nullptr;
  if (definition) {
    // A value of the wrong type is treated like a missing one: the pointer goes back to null and
    // the later code takes the kind's own value. These pointers look into the definition, so it
    // must stay in place until the values have been copied.
    def_id = json::find(*definition, "id");
    if (def_id && !def_id->is_string()) def_id = nullptr;
    def_settings = json::find(*definition, "settings");
    if (def_settings && !def_settings->is_object()) def_settings = nullptr;
    // A definition's material is ignored for a kind without body materials. The fan is one: its
    // body is "sensor", so it is not solid and the record gets no material key.
    def_material = has_body_materials ? json::find(*definition, "material") : nullptr;
    if (def_material && !def_material->is_string()) def_material = nullptr;
  }
  Json data = Json::object();
  // Room for every key up front: a growing object copies its values
  // (settings included) each time it moves.
  data.get_ref<Json::object_t&>().reserve(12);
  data["id"] = id;
  data["type"] = kind;
  data["x"] = at.x;
  data["y"] = at.y;
  data["angle"] = angle;
  data["skin"] = STARTER;
  // The definition's settings replace the defaults as a whole and are not merged with them. A key
  // the definition leaves out is therefore not filled in from the row here.
  data["settings"] = def_settings ? *def_settings : defaults(kind);
  // Start, finish and obstacle are in the "field" group and get "level"; a ramp gets "test".
  // Neither is "player", the scope CampaignBuild::allows_player_part asks for, so a record needs
  // that scope set before a guard accepts it.
  data["scope"] = spec && spec->group == "field" ? "level" : "test";
  data["size_step"] = 0;
  if (def_id) {
    data["catalog_id"] = *def_id;
  } else {
    // Without a usable definition id the kind names itself, which matches the fallback from
    // catalog_id to type in CampaignBuild::allows_player_part.
    data["catalog_id"] = kind;
  }
  if (has_body_materials) {
    if (def_material) {
      data["material"] = *def_material;
    } else {
      data["material"] = default_material(kind);
    }
  }
  // This key and the material are the optional ones. With both present the record has twelve keys,
  // the number reserved above, so a new key should raise that number as well.
  if (supports_surface_modifier(kind)) {
    data["surface_modifier"] = definition ? SurfaceOptions::modifier(*definition) : std::string(SurfaceOptions::NONE);
  }
  // The definition is moved last, after the values its pointers lead to have been copied into
  // data.
  return PartRecord(std::move(data), std::move(definition));
}

// Tries the definition's title, then the row's Russian name, then the bare kind. It takes no
// language; definition_title and part_name are the ones that translate.
std::string Catalog::title(const PartRecord& part) {
  if (const auto* def = part.definition()) {
    if (auto t = json::find(*def, "title"); t && t->is_string()) return t->get<std::string>();
  }
  const std::string kind = part.kind();
  const auto* spec = kind_spec(kind);
  return spec ? spec->name : kind;
}

long long Catalog::points(const PartRecord& part) {
  if (const auto* def = part.definition()) {
    if (auto p = json::find(*def, "points")) {
      // A value that is not a whole number is passed over, and the row's points apply. An unknown
      // kind is worth 0.
      if (auto whole = json::as_whole(*p)) return *whole;
    }
  }
  const auto* spec = kind_spec(part.kind());
  return spec ? spec->points : 0;
}

long long Catalog::unlock_after_level(std::string_view kind, const PartDefinition* definition) {
  if (definition) {
    if (auto u = json::find(*definition, "unlock_after_level")) {
      // Tests whether there is a whole number, not whether it is nonzero. A fan definition with 0
      // thus returns 0 and does not fall through to the 15 of the fan's row.
      if (auto whole = json::as_whole(*u)) return *whole;
    }
  }
  const auto* spec = kind_spec(kind);
  return spec ? spec->unlock_after_level : 0;
}

std::string Catalog::unlock_label(std::string_view language) { return LocaleChoice::text(UNLOCK_LABEL, language); }

std::string Catalog::tint(const PartRecord& part) {
  if (const auto* def = part.definition()) {
    if (auto t = json::find(*def, "tint"); t && t->is_string()) return t->get<std::string>();
  }
  // White is the answer when there is no definition or its tint is not a string.
  return "#ffffff";
}

// ---- Names ----

std::string Catalog::part_name(std::string_view kind, std::string_view language) {
  // The language is brought to a supported one first, so the comparisons below need only "ru" and
  // "tr"; what remains is treated as English.
  const std::string lang = LocaleChoice::supported(language);
  const auto* spec = kind_spec(kind);
  const std::string russian = spec ? spec->name : std::string(kind);
  // Tries the English table, then the row's own name_en, then the Russian name or the kind. It is
  // a lambda because Turkish needs the same steps when its own table has no entry.
  auto english = [&]() -> std::string {
    if (const auto* en = lookup(PART_NAMES_EN, kind)) return std::string(*en);
    if (spec && !spec->name_en.empty()) return spec->name_en;
    return russian;
  };
  std::string name;
  if (lang == "ru") {
    name = russian;
  } else if (lang == "tr") {
    const auto* tr = lookup(PART_NAMES_TR, kind);
    name = tr ? std::string(*tr) : english();
  } else {
    name = english();
  }
  // Guide rails have the last word on their names; the name found so far is passed along.
  if (GuideRails::contains(kind)) return GuideRails::label(kind, lang, name);
  return name;
}

std::string Catalog::setting_label(std::string_view kind, std::string_view key, std::string_view language) {
  const std::string lang = LocaleChoice::supported(language);
  const auto* spec = kind_spec(kind);
  const SettingSpec* setting = spec ? spec->setting(key) : nullptr;
  std::string label;
  // An unknown kind or setting shows its raw key, so the caller still gets some text.
  if (!setting) {
    label = std::string(key);
  } else if (lang == "tr") {
    // These cases must come before the table lookup. The table has "form" and "material" too,
    // worded for the toy itself, while the finish describes what it accepts and the rope describes
    // its fiber.
    if (kind == "finish" && key == "form") {
      label = "Kabul edilen şekil";
    } else if (kind == "finish" && key == "material") {
      label = "Kabul edilen malzeme";
    } else if (kind == "rope" && key == "material") {
      label = "Halat lifi";
    } else if (const auto* tr = lookup(SETTING_LABELS_TR, key)) {
      label = std::string(*tr);
    } else {
      label = setting->label_en.empty() ? setting->label : setting->label_en;
    }
  } else if (lang == "ru") {
    // The Russian wording for the dispenser is fixed here and takes the place of the label in its
    // row.
    if (kind == CargoDispenserShapes::KIND) {
      label = key == "form" ? "Форма битка" : "Материал битка";
    } else {
      label = setting->label;
    }
  } else {
    // An empty English label means none was given, so the Russian one is shown.
    label = setting->label_en.empty() ? setting->label : setting->label_en;
  }
  if (has(RAIL_SETTINGS, key)) return GuideRails::label(key, lang, label);
  return label;
}

// The key is tested before the value because the same value can mean different things. "any" under
// "material" gives "Any material", while "any" under "from" goes on to the option table and gives
// "Any shape". A value that nothing recognizes is returned as it stands.
std::string Catalog::option_label(std::string_view key, std::string_view value, std::string_view language) {
  if (key == "liquid") return BoatLiquids::name_for(value, language);
  if (key == "model") return ObstacleModels::label(value, language);
  if (value == "any" && key == "material") return LocaleChoice::text(ANY_MATERIAL, language);
  if (SurfaceOptions::find_material(value)) return SurfaceOptions::material_title(value, language);
  for (const auto& [id, variants] : LOCALIZED_OPTIONS) {
    if (id == value) return LocaleChoice::text(variants, language);
  }
  if (is_rail_option(value)) return GuideRails::label(value, language, value);
  return std::string(value);
}

std::string Catalog::definition_title(const PartDefinition& definition, std::string_view language) {
  const std::string id = json::string_or(definition, "id", "");
  const std::string base = json::string_or(definition, "base", "");
  const std::string own = json::string_or(definition, "title", "");
  const auto* spec = kind_spec(base);
  // Only an untouched stock definition is translated: its id equals its base and its title is
  // still the row's Russian name. For example, id and base "fan" with the title "Вентилятор" give
  // "Fan" in English. A definition with a title of its own keeps that title in every language,
  // apart from the case below.
  if (spec && id == base && own == spec->name) return part_name(base, language);
  if (LocaleChoice::supported(language) == "tr" && base == "fan" && id == "duct_fan" && own == "Турбина") {
    return "Türbin";
  }
  return own;
}

// ---- Predicates ----

bool Catalog::is_electrical(std::string_view kind) {
  const auto* spec = kind_spec(kind);
  return spec && spec->electrical;
}

bool Catalog::can_wire(std::string_view kind) { return kind == "pressure_switch" || kind == "timer"; }

// The source must be a switch or a timer. Electrical targets accept both; the timer is not marked
// electrical, so it needs its own case, and only a pressure switch may start it. A chain can thus
// run from pressure_switch to timer to fan, but not from one timer to another.
bool Catalog::wire_compatible(std::string_view source, std::string_view target) {
  return can_wire(source) && (is_electrical(target) || (source == "pressure_switch" && target == "timer"));
}

bool Catalog::solid(std::string_view kind) {
  const auto* spec = kind_spec(kind);
  if (!spec) return false;
  // The bodies left out are "marker", "sensor" and "link". So the start box, fan, gate, finish and
  // rope are not solid, and body_materials gives them no materials.
  const auto& b = spec->body;
  return b == "fixed" || b == "loose" || b == "hinged" || b == "spring";
}

// Fixed and spring bodies cannot hang. Hinged ones can, so the seesaw and the axe qualify along
// with loose parts such as the weight.
bool Catalog::can_suspend(std::string_view kind) {
  const auto* spec = kind_spec(kind);
  return spec && (spec->body == "loose" || spec->body == "hinged");
}

bool Catalog::supports_collision(std::string_view kind) {
  // The gate and the finish are sensors, which solid refuses, so they are named here.
  return solid(kind) || kind == "gate" || kind == "finish";
}

bool Catalog::supports_custom_asset(std::string_view kind) {
  // This is a list of exceptions: a kind that is not in it, even an unknown one, is supported. A
  // new kind that cannot take a custom asset must be added here.
  static constexpr std::array<std::string_view, 10> without = {
      "gap_ramp",        "curved_ramp",     "spiral_ramp", "boat",          "candle",
      "electric_candle", "cargo_dispenser", "ball_cradle", "balance_scale", "brake_net"};
  return !has(without, kind);
}

// The bowling ball counts as a ball. An empty result means the kind is not cargo, and
// body_materials and body_material_title test for exactly that.
std::string Catalog::cargo_form(std::string_view kind) {
  if (kind == "ball" || kind == "cube" || kind == "star") return std::string(kind);
  if (kind == RiggingDefinition::BOWLING) return "ball";
  return "";
}

// Refuses a kind whose name is also one of the forms in FORM_LABELS. Other kinds pass, unknown
// ones included.
bool Catalog::can_place_in_campaign(std::string_view kind) {
  for (const auto& [form, label] : FORM_LABELS) {
    if (form == kind) return false;
  }
  return true;
}

std::string Catalog::default_material(std::string_view kind) {
  return kind == "weight" || kind == "obstacle" || kind == "spring" ? "metal" : "wood";
}

// An empty list means the kind offers no choice of material, and entry then writes no material
// key. The fixed casings are taken out first, although some of them may be solid.
std::vector<std::string> Catalog::body_materials(std::string_view kind) {
  if (!solid(kind) || has(FIXED_CASINGS, kind)) return {};
  if (kind == "boat") return strings(HULL_MATERIALS);
  if (!cargo_form(kind).empty()) return strings(CARGO_MATERIALS);
  return strings(SURFACE_MATERIALS);
}

std::string Catalog::body_material_title(std::string_view kind, std::string_view language) {
  if (kind == "boat") return LocaleChoice::text(HULL_MATERIAL, language);
  if (!cargo_form(kind).empty()) return LocaleChoice::text(CARGO_MATERIAL, language);
  return LocaleChoice::text(SURFACE_MATERIAL, language);
}

// Returns the material only if this kind may have it. An empty string stands for a value that is
// not text, is not in the list, or belongs to a kind without materials.
std::string Catalog::normalize_body_material(std::string_view kind, const Json& value) {
  auto text = json::as_string(value);
  if (!text) return "";
  return has(body_materials(kind), *text) ? *text : "";
}

PhysicsSurface Catalog::physical_material(std::string_view key, std::string_view coating) {
  return SurfaceOptions::physical_material(key, coating);
}

bool Catalog::supports_surface_modifier(std::string_view kind) {
  const auto* spec = kind_spec(kind);
  // The null test comes first because supports_modifier takes the row by reference.
  return spec && !has(FIXED_CASINGS, kind) && SurfaceOptions::supports_modifier(*spec);
}

bool Catalog::valid_surface_modifier(std::string_view kind, const Json& value) {
  auto text = json::as_string(value);
  if (!text) return false;
  // NONE is valid for any kind, even one that takes no modifier. Other values need both a kind
  // that supports modifiers and a known id.
  if (*text == SurfaceOptions::NONE) return true;
  return supports_surface_modifier(kind) && has(SurfaceOptions::MODIFIER_IDS, *text);
}

std::string Catalog::material_setting(std::string_view kind) {
  if (kind == MaterialGateDefinition::KIND) return std::string(MaterialGateDefinition::TARGET);
  const auto* spec = kind_spec(kind);
  if (!spec) return "";
  const auto* material = spec->setting("material");
  // The rope has a setting called "material" too, but its choices are thread, cord and braid.
  // Looking for "wood" among the choices tells a real material setting from that one, so the rope
  // gives an empty string.
  if (material && has(material->choices, "wood")) return "material";
  return "";
}

}  // namespace cranklet
