/*
 * Pins the static Catalog tables and lookups to literal values: kinds, settings, names and labels
 * in three languages, wiring, materials, kits and rope fibres. There is no fixture and no file
 * access; the tests read shared tables and build part records with Catalog::entry. Such a record
 * joins JSON data with an optional shared definition, and several tests follow which of the two an
 * answer comes from. Adding, removing or reordering a kind means changing the expected table here,
 * and often the lists in the materials test, which are collected in catalogue order.
 */
#include "model/catalog.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "model/surface_options.hpp"
#include "kinds/cargo_dispenser_shapes.hpp"

namespace cranklet {
namespace {

// One expected catalogue row. The fields are compared with the real row at the same index, so the
// position in the table is part of the expectation.
struct KindRow {
  const char* kind;
  const char* group;
  const char* body;
  double w, h;
  int points;
  long long unlock;
  bool electrical;
};

// The whole kind table, in catalogue order.
const KindRow KINDS[] = {
    {"start", "field", "marker", 58, 42, 0, 0, false},
    {"finish", "field", "sensor", 65, 44, 0, 0, false},
    {"obstacle", "field", "fixed", 120, 68, 0, 0, false},
    {"ramp", "machine", "fixed", 168, 14, 3, 0, false},
    {"short_ramp", "machine", "fixed", 96, 14, 2, 0, false},
    {"gap_ramp", "machine", "fixed", 192, 14, 5, 0, false},
    {"curved_ramp", "machine", "fixed", 48, 96, 5, 0, false},
    {"spiral_ramp", "machine", "fixed", 144, 188, 7, 0, false},
    {"domino", "machine", "loose", 11, 36, 1, 0, false},
    {"bumper", "machine", "fixed", 42, 24, 4, 0, false},
    {"spring", "machine", "spring", 44, 27, 5, 0, false},
    {"seesaw", "machine", "hinged", 116, 12, 6, 0, false},
    {"gate", "machine", "sensor", 50, 46, 12, 0, false},
    {"material_gate", "machine", "sensor", 64, 62, 12, 0, false},
    {"cargo_dispenser", "machine", "fixed", 64, 54, 16, 17, true},
    {"brake_net", "machine", "sensor", 128, 26, 7, 0, false},
    {"bowling_ball", "machine", "loose", 30, 30, 15, 0, false},
    {"ball_cradle", "machine", "fixed", 52, 20, 4, 0, false},
    {"balance_scale", "machine", "hinged", 184, 132, 9, 0, false},
    {"fan", "machine", "sensor", 37, 42, 9, 15, true},
    {"boat", "machine", "loose", 192, 45, 7, 16, false},
    {"pressure_switch", "machine", "fixed", 36, 14, 3, 0, false},
    {"timer", "machine", "fixed", 36, 25, 3, 0, false},
    {"weight", "machine", "loose", 26, 26, 8, 0, false},
    {"axe", "machine", "hinged", 76, 17, 11, 0, false},
    {"rope", "machine", "link", 18, 20, 10, 0, false},
    {"candle", "machine", "fixed", 18, 22, 5, 0, false},
    {"electric_candle", "machine", "fixed", 28, 22, 7, 0, true},
    {"ball", "machine", "loose", 21, 21, 13, 0, false},
    {"cube", "machine", "loose", 20, 20, 14, 0, false},
    {"star", "machine", "loose", 28, 28, 15, 0, false},
};

TEST(Catalog, KindTableMatchesRowByRow) {
  const auto& parts = Catalog::parts();
  // Must stop the test on a mismatch, since the loop uses one index for both tables and could run
  // past the end of the shorter one.
  ASSERT_EQ(parts.size(), std::size(KINDS));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& want = KINDS[i];
    const auto& row = parts[i];
    SCOPED_TRACE(want.kind);
    EXPECT_EQ(row.kind, want.kind);
    EXPECT_EQ(row.group, want.group);
    EXPECT_EQ(row.body, want.body);
    // Exact comparison of doubles is fine here because the sizes are whole numbers.
    EXPECT_EQ(row.size.x, want.w);
    EXPECT_EQ(row.size.y, want.h);
    EXPECT_EQ(row.points, want.points);
    EXPECT_EQ(row.unlock_after_level, want.unlock);
    EXPECT_EQ(row.electrical, want.electrical);
    EXPECT_EQ(Catalog::is_electrical(want.kind), want.electrical);
    // Compares addresses: the lookup has to return the row inside the table itself, not a copy.
    // Code may therefore hold on to the pointer without owning it.
    EXPECT_EQ(Catalog::kind_spec(want.kind), &row);
  }
  EXPECT_FALSE(Catalog::kind_spec("cargo_dispenser")->surface_modifier);
  // The mechanism's own row is the catalog's row.
  EXPECT_EQ(Catalog::kind_spec("cargo_dispenser")->name, CargoDispenserShapes::catalog_entry().name);
}

// Settings are checked against their own rules, so a new setting is covered without any change
// here. The exact numbers below it pin a few ranges and choice counts.
TEST(Catalog, EverySettingDefaultIsOneOfItsOwnValues) {
  for (const auto& row : Catalog::parts()) {
    std::set<std::string> keys;
    for (const auto& s : row.settings) {
      SCOPED_TRACE(row.kind + "." + s.key);
      // The second member of the insert result is false for a repeated key, which catches two
      // settings of one kind sharing a name.
      EXPECT_TRUE(keys.insert(s.key).second);
      // A default outside its own range or choices would make a freshly placed part invalid.
      EXPECT_TRUE(s.accepts(s.value));
      EXPECT_FALSE(s.label.empty());
    }
    // One default per setting. The sizes can only agree when no key repeats, as a JSON object
    // would fold duplicates into one.
    EXPECT_EQ(Catalog::defaults(row.kind).size(), row.settings.size());
  }
  EXPECT_EQ(Catalog::defaults("finish"), (Json{{"form", "any"}, {"material", "any"}, {"count", 1}}));
  const auto* boat_position = Catalog::kind_spec("boat")->setting("boat_position");
  // The negative minimum lets the boat position go to either side of zero, in steps of 5.
  EXPECT_EQ(boat_position->min, -100);
  EXPECT_EQ(boat_position->step, 5);
  EXPECT_EQ(Catalog::kind_spec("timer")->setting("delay")->max, 10);
  EXPECT_EQ(Catalog::kind_spec("obstacle")->setting("model")->choices.size(), 9u);
  // One more than the nine cargo materials, which leaves room for the default any.
  EXPECT_EQ(Catalog::kind_spec("finish")->setting("material")->choices.size(), 10u);
}

TEST(Catalog, EntryGivesEachKindItsDefaults) {
  auto start = Catalog::entry("s", "start", {2, 1.5});
  // A field kind gets the level scope, whereas the machine kinds below get test.
  EXPECT_EQ(start.data["scope"], "level");
  EXPECT_EQ(start.data["settings"], (Json{{"form", "ball"}, {"material", "wood"}}));
  // The start keeps its material inside settings, because it describes the toy and not the body of
  // the start. A material at the top level would be a second, conflicting place for it.
  EXPECT_FALSE(start.data.contains("material"));
  EXPECT_FALSE(start.data.contains("surface_modifier"));
  EXPECT_EQ(start.data["x"], 2.0);
  EXPECT_EQ(start.data["y"], 1.5);
  EXPECT_EQ(start.data["skin"], "garage");
  EXPECT_EQ(start.data["size_step"], 0);
  EXPECT_EQ(start.data["catalog_id"], "start");
  // No definition was passed, so the record has none and titles and points fall back to the
  // catalogue.
  EXPECT_EQ(start.spec, nullptr);

  auto weight = Catalog::entry("w", "weight", {1, 1});
  // The default body material depends on the kind: metal for the weight, wood for the ramp below.
  EXPECT_EQ(weight.data["material"], "metal");
  // The key is left out, not set to none, for a kind that can't be coated. The ramp can, and so
  // gets none as its starting value.
  EXPECT_FALSE(weight.data.contains("surface_modifier"));
  EXPECT_EQ(weight.data["scope"], "test");

  auto ramp = Catalog::entry("r", "ramp", {1, 1}, 30);
  EXPECT_EQ(ramp.data["material"], "wood");
  EXPECT_EQ(ramp.data["surface_modifier"], "none");
  EXPECT_EQ(ramp.data["angle"], 30.0);

  auto timer = Catalog::entry("t", "timer", {1, 1});
  // A timer has no body material to choose, so neither key is written.
  EXPECT_FALSE(timer.data.contains("material"));
  EXPECT_FALSE(timer.data.contains("surface_modifier"));
}

TEST(Catalog, EntryFromADefinitionSharesItAndCopiesItsSettings) {
  // The definition is held as const behind a shared pointer, so records can share it without one
  // of them changing it for the others.
  auto def = std::make_shared<const Json>(Json{{"id", "oiled_ramp"},
                                               {"base", "ramp"},
                                               {"title", "Скользкий"},
                                               {"points", 4},
                                               {"material", "ice"},
                                               {"scale", 120},
                                               {"settings", Json::object()},
                                               {"surface_modifier", "oil"}});
  auto part = Catalog::entry("p", "ramp", {3, 4}, 0, def);
  EXPECT_EQ(part.spec.get(), def.get());
  // The catalogue id comes from the definition's id, not from the base kind given to entry.
  EXPECT_EQ(part.data["catalog_id"], "oiled_ramp");
  EXPECT_EQ(part.data["material"], "ice");
  EXPECT_EQ(part.data["surface_modifier"], "oil");
  // Title and points are read through the attached definition: 4 points here against 3 for the
  // plain ramp.
  EXPECT_EQ(Catalog::title(part), "Скользкий");
  EXPECT_EQ(Catalog::points(part), 4);

  auto fan_def = std::make_shared<const Json>(
      Json{{"id", "duct_fan"}, {"base", "fan"}, {"title", "Турбина"}, {"settings", {{"rpm", 5}, {"airflow", "reverse"}}}});
  auto fan = Catalog::entry("f", "fan", {3, 4}, 0, fan_def);
  EXPECT_EQ(fan.data["settings"]["rpm"], 5);
  // Changes the record's own settings. The definition must still say 5 afterwards, which would
  // fail if entry had handed out a reference to its settings.
  fan.data["settings"]["rpm"] = 1;
  EXPECT_EQ((*fan_def)["settings"]["rpm"], 5);
  // The definition never reaches text, and copies share it.
  EXPECT_EQ(json::dump_compact(fan.data).find("Турбина"), std::string::npos);
  PartRecord copy = fan;
  // Copying a record copies the pointer only, so both records name the same definition object.
  EXPECT_EQ(copy.spec.get(), fan_def.get());
  EXPECT_EQ(copy, fan);
  PartRecord other_def = fan;
  other_def.spec = std::make_shared<const Json>(Json{{"id", "duct_fan"}, {"title", "Другая"}});
  // The data of both records is identical and even the definition ids match. The definitions
  // differ in title, and that alone makes the records unequal.
  EXPECT_FALSE(other_def == fan);
}

TEST(Catalog, ADefinitionNeverComesFromText) {
  // A "_spec" key read from outside text is just an unknown key: titles,
  // points, scale and sprite come only from the attached definition.
  auto parsed = json::parse(R"({"id": "p", "type": "ramp", "_spec": {"title": "Чужой", "points": 99, "scale": 150}})");
  ASSERT_TRUE(parsed.ok);
  const PartRecord part(parsed.value);
  // Title and points come from the catalogue's ramp row, so the 99 points in the text have no
  // effect.
  EXPECT_EQ(Catalog::title(part), "Длинный желоб");
  EXPECT_EQ(Catalog::points(part), 3);
  // The 150 in the text is ignored too, and the scale stays at the neutral 1.0.
  EXPECT_EQ(Catalog::visual_scale(part), 1.0);
  EXPECT_EQ(Catalog::asset(part), nullptr);
}

TEST(Catalog, UnknownKindsGetNeutralAnswers) {
  // An empty name, an invented one and a known one in capitals: lookups are case-sensitive, so
  // RAMP is as unknown as teleporter.
  for (std::string_view kind : {"", "teleporter", "RAMP"}) {
    SCOPED_TRACE(std::string(kind));
    EXPECT_EQ(Catalog::kind_spec(kind), nullptr);
    EXPECT_EQ(Catalog::defaults(kind), Json::object());
    EXPECT_FALSE(Catalog::solid(kind));
    EXPECT_FALSE(Catalog::is_electrical(kind));
    EXPECT_FALSE(Catalog::can_suspend(kind));
    EXPECT_FALSE(Catalog::supports_surface_modifier(kind));
    EXPECT_TRUE(Catalog::body_materials(kind).empty());
    EXPECT_EQ(Catalog::material_setting(kind), "");
    EXPECT_EQ(Catalog::unlock_after_level(kind), 0);
    // The kind itself serves as the name, so a caller still has something to show for a kind it
    // doesn't know.
    EXPECT_EQ(Catalog::part_name(kind, "en"), kind);
    EXPECT_EQ(Catalog::setting_label(kind, "power", "tr"), "power");
    // Building a record for an unknown kind still works and yields a part worth 0 points. Callers
    // that need a real kind have to check it themselves.
    auto part = Catalog::entry("x", kind, {1, 1});
    EXPECT_EQ(Catalog::title(part), kind);
    EXPECT_EQ(Catalog::points(part), 0);
    EXPECT_EQ(part.data["scope"], "test");
  }
  // Here the kind is known but has no such setting, and the key is echoed in the same way.
  EXPECT_EQ(Catalog::setting_label("ramp", "power", "ru"), "power");
}

// Covers longer locale names as well: en_US and ru_RU.UTF-8 act like en and ru. German has no
// names, and the boat shows its English one.
TEST(Catalog, PartNamesPerLanguage) {
  struct Case {
    const char* kind;
    const char* language;
    const char* name;
  } cases[] = {
      // Six kinds have only their Russian name, and English shows it.
      {"ramp", "en", "Длинный желоб"},
      {"short_ramp", "en", "Короткий желоб"},
      {"bumper", "en_US", "Отбойник"},
      {"spring", "en", "Пружина"},
      {"gate", "en", "Врата"},
      {"material_gate", "en", "Ворота смены материала"},
      {"gap_ramp", "ru", "Жёлоб с проёмом"},
      {"gap_ramp", "en", "Drop ramp"},
      {"spiral_ramp", "tr", "Spiral oluk"},
      {"ball", "tr", "Misket"},
      {"ball", "en", "Marble"},
      {"bowling_ball", "en", "Bowling ball"},
      {"balance_scale", "tr", "Kefeli terazi"},
      {"boat", "de", "Sailboat with tray"},
      {"electric_candle", "ru_RU.UTF-8", "Свеча с электроподжигом"},
      {"brake_net", "en", "Damping net"},
  };
  for (const auto& c : cases) EXPECT_EQ(Catalog::part_name(c.kind, c.language), c.name) << c.kind << " " << c.language;
  // Walks the whole catalogue, so a new kind without any usable name fails here even if no row
  // above mentions it.
  for (const auto& row : Catalog::parts()) {
    for (const char* language : {"ru", "en", "tr"}) EXPECT_FALSE(Catalog::part_name(row.kind, language).empty());
  }
}

// One key can read differently per kind: form is the cargo shape on a dispenser, the toy shape on
// the start and the accepted shape on the finish. Where English is missing, as for the spring's
// power, the Russian label is shown.
TEST(Catalog, SettingLabelsPerLanguage) {
  struct Case {
    const char* kind;
    const char* key;
    const char* language;
    const char* label;
  } cases[] = {
      {"spring", "power", "en", "Сила"},
      {"spring", "power", "tr", "Güç"},
      {"cargo_dispenser", "form", "en", "Cargo shape"},
      {"cargo_dispenser", "form", "ru", "Форма битка"},
      {"cargo_dispenser", "material", "ru", "Материал битка"},
      {"start", "form", "tr", "Oyuncak şekli"},
      {"finish", "form", "tr", "Kabul edilen şekil"},
      {"finish", "material", "tr", "Kabul edilen malzeme"},
      {"rope", "material", "tr", "Halat lifi"},
      {"rope", "material", "en", "Rope fiber"},
      {"weight", "mass", "en", "Вес груза"},
      {"bowling_ball", "mass", "en", "Mass"},
      {"fan", "rpm", "ru", "Обороты (0 — выкл.)"},
      {"gap_ramp", "gap_position", "en", "Opening position"},
      {"curved_ramp", "bend_direction", "tr", "Dönüş yönü"},
      {"spiral_ramp", "bend_direction", "ru", "Направление"},
      {"boat", "boat_position", "tr", "Gövde konumu (%)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Catalog::setting_label(c.kind, c.key, c.language), c.label) << c.kind << "." << c.key << " " << c.language;
  }
}

// Unknown values fall back in two ways. An unknown model or form comes back as its own id, as with
// anvil and pyramid, while the unknown liquid lava is labelled as water.
TEST(Catalog, OptionLabels) {
  struct Case {
    const char* key;
    const char* value;
    const char* language;
    const char* label;
  } cases[] = {
      {"material", "any", "en", "Any material"},
      {"form", "any", "en", "Any shape"},
      {"to", "star", "ru", "Звезда"},
      {"material", "cork", "tr", "Mantar"},
      {"target_material", "natural_rubber", "en", "Natural rubber"},
      {"material", "braid", "en", "Nylon"},
      {"liquid", "syrup", "ru", "Сироп"},
      {"liquid", "lava", "en", "Water"},
      {"model", "hammer", "tr", "Çekiç"},
      {"model", "anvil", "en", "anvil"},
      {"gap_position", "gap_2", "en", "2 · Left of centre"},
      {"bend_profile", "quarter_bend", "ru", "Крутой 90°"},
      {"tray_direction", "left", "tr", "Sola"},
      {"airflow", "reverse", "en", "Reverse"},
      {"form", "pyramid", "en", "pyramid"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Catalog::option_label(c.key, c.value, c.language), c.label) << c.key << "=" << c.value;
  }
}

TEST(Catalog, DefinitionTitles) {
  // The title equals the catalogue's own Russian name, so it counts as untouched and is
  // translated.
  const Json stock{{"id", "fan"}, {"base", "fan"}, {"title", "Вентилятор"}};
  EXPECT_EQ(Catalog::definition_title(stock, "tr"), "Vantilatör");
  // Same id and base, but the title was changed. It is then the user's own text and must appear as
  // written in any language.
  const Json renamed{{"id", "fan"}, {"base", "fan"}, {"title", "Мой вентилятор"}};
  EXPECT_EQ(Catalog::definition_title(renamed, "en"), "Мой вентилятор");
  const Json turbine{{"id", "duct_fan"}, {"base", "fan"}, {"title", "Турбина"}};
  EXPECT_EQ(Catalog::definition_title(turbine, "tr"), "Türbin");
  // Turbine has a Turkish translation but no English one, so English shows the stored title.
  EXPECT_EQ(Catalog::definition_title(turbine, "en"), "Турбина");
  EXPECT_EQ(Catalog::definition_title(Json::object(), "en"), "");
}

TEST(Catalog, WiringAndUnlocking) {
  // Direction matters: a switch may drive a timer and a timer a fan, but not the reverse. A timer
  // can't drive another timer, so timers can't be chained.
  EXPECT_TRUE(Catalog::wire_compatible("pressure_switch", "timer"));
  EXPECT_FALSE(Catalog::wire_compatible("timer", "timer"));
  EXPECT_TRUE(Catalog::wire_compatible("timer", "fan"));
  EXPECT_FALSE(Catalog::wire_compatible("fan", "timer"));
  EXPECT_TRUE(Catalog::wire_compatible("pressure_switch", "cargo_dispenser"));
  EXPECT_FALSE(Catalog::wire_compatible("pressure_switch", "candle"));

  EXPECT_EQ(Catalog::unlock_after_level("fan"), 15);
  const Json def{{"unlock_after_level", 3}};
  // A definition's own unlock level replaces the kind's: 3 instead of the fan's 15.
  EXPECT_EQ(Catalog::unlock_after_level("fan", &def), 3);
  EXPECT_EQ(Catalog::unlock_after_level("no_such_kind"), 0);
  EXPECT_EQ(Catalog::unlock_label("tr"), "Bölümden sonra açılır (0 = hemen)");
}

TEST(Catalog, MaterialsAndCoatingsByKind) {
  std::vector<std::string> coated, surface, cargo, none;
  for (const auto& row : Catalog::parts()) {
    if (Catalog::supports_surface_modifier(row.kind)) coated.push_back(row.kind);
    // Kinds are sorted by the number of materials they allow: none, nine for cargo or eight for
    // surfaces. The boat allows three and lands in no group, so it is checked by itself below.
    const auto materials = Catalog::body_materials(row.kind);
    if (materials.empty()) none.push_back(row.kind);
    else if (materials.size() == 9) cargo.push_back(row.kind);
    else if (materials.size() == 8) surface.push_back(row.kind);
  }
  // The lists are filled while walking the catalogue, so they follow its order; moving a row there
  // changes them.
  EXPECT_EQ(coated, (std::vector<std::string>{"obstacle", "ramp", "short_ramp", "gap_ramp", "curved_ramp",
                                              "spiral_ramp", "bumper", "spring", "seesaw", "ball_cradle",
                                              "balance_scale", "axe"}));
  EXPECT_EQ(cargo, (std::vector<std::string>{"bowling_ball", "ball", "cube", "star"}));
  EXPECT_EQ(none, (std::vector<std::string>{"start", "finish", "gate", "material_gate", "cargo_dispenser",
                                            "brake_net", "fan", "pressure_switch", "timer", "rope", "candle",
                                            "electric_candle"}));
  // The remainder of the 31 kinds: 4 cargo, 12 without materials and the boat leave 14.
  EXPECT_EQ(surface.size(), 14u);
  EXPECT_EQ(Catalog::body_materials("boat"), (std::vector<std::string>{"wood", "cork", "metal"}));

  EXPECT_EQ(Catalog::normalize_body_material("boat", "cork"), "cork");
  // A material the kind doesn't allow gives an empty string, not a substitute such as wood. The
  // caller decides what to do then.
  EXPECT_EQ(Catalog::normalize_body_material("ramp", "cork"), "");
  // Takes any JSON value, so a number from a damaged document is turned down instead of throwing.
  EXPECT_EQ(Catalog::normalize_body_material("ramp", 3), "");
  EXPECT_TRUE(Catalog::valid_surface_modifier("ramp", "sand"));
  // None is accepted even for a kind that can't be coated, so a record that spells it out stays
  // valid.
  EXPECT_TRUE(Catalog::valid_surface_modifier("weight", "none"));
  EXPECT_FALSE(Catalog::valid_surface_modifier("weight", "sand"));
  EXPECT_FALSE(Catalog::valid_surface_modifier("ramp", "wax"));
  // JSON null isn't the same as none and is refused.
  EXPECT_FALSE(Catalog::valid_surface_modifier("ramp", Json()));

  // Names the settings key that holds a toy's material, which differs by kind. The rope does have
  // a material setting, but that is its fibre, so it answers with an empty string.
  EXPECT_EQ(Catalog::material_setting("material_gate"), "target_material");
  EXPECT_EQ(Catalog::material_setting("start"), "material");
  EXPECT_EQ(Catalog::material_setting("finish"), "material");
  EXPECT_EQ(Catalog::material_setting("cargo_dispenser"), "material");
  EXPECT_EQ(Catalog::material_setting("rope"), "");
  EXPECT_EQ(Catalog::body_material_title("boat", "en"), "Hull material");
  EXPECT_EQ(Catalog::body_material_title("bowling_ball", "ru"), "Материал битка");
  EXPECT_EQ(Catalog::body_material_title("ramp", "tr"), "Yüzey malzemesi");

  // A bowling ball has the form of a ball, though it is a kind of its own. The weight isn't cargo
  // and has no form.
  EXPECT_EQ(Catalog::cargo_form("bowling_ball"), "ball");
  EXPECT_EQ(Catalog::cargo_form("star"), "star");
  EXPECT_EQ(Catalog::cargo_form("weight"), "");
  // Being cargo doesn't decide this: cube is barred from placement in the campaign, while the
  // bowling ball is allowed.
  EXPECT_FALSE(Catalog::can_place_in_campaign("cube"));
  EXPECT_TRUE(Catalog::can_place_in_campaign("bowling_ball"));
  EXPECT_TRUE(Catalog::supports_collision("finish"));
  EXPECT_FALSE(Catalog::supports_collision("fan"));
  EXPECT_FALSE(Catalog::supports_custom_asset("boat"));
  EXPECT_TRUE(Catalog::supports_custom_asset("ramp"));
  // Catalog has to give the same physical material as SurfaceOptions, so the two can't drift
  // apart.
  EXPECT_EQ(Catalog::physical_material("ice", "sand"), SurfaceOptions::physical_material("ice", "sand"));
}

TEST(Catalog, KitsResizeRowsAndFibres) {
  ASSERT_EQ(Catalog::kits().size(), 4u);
  for (const auto& kit : Catalog::kits()) {
    SCOPED_TRACE(kit.id);
    // Wood is in each kit, so a level with any single kit has at least one material to offer.
    EXPECT_NE(std::find(kit.materials.begin(), kit.materials.end(), "wood"), kit.materials.end());
    for (const auto& kind : kit.parts) EXPECT_TRUE(Catalog::known(kind)) << kind;
    // Kits name kinds and materials by string. These lookups catch a misspelt or removed id, which
    // the compiler can't see.
    for (const auto& m : kit.materials) EXPECT_NE(SurfaceOptions::find_material(m), nullptr) << m;
  }
  // The same number as the machine kinds in the table above: 31 rows less start, finish and
  // obstacle.
  EXPECT_EQ(Catalog::kit("workshop")->parts.size(), 28u);
  EXPECT_EQ(Catalog::kit("workshop")->materials.size(), 9u);
  EXPECT_EQ(Catalog::kit("rigging")->name, "Подвесы");
  EXPECT_EQ(Catalog::kit("nope"), nullptr);

  for (const auto& [kind, rule] : Catalog::resize_rows()) {
    EXPECT_TRUE(Catalog::known(kind)) << kind;
    // The range has to include 0, because entry gives a new part size step 0; otherwise a fresh
    // part would start outside its own limits.
    EXPECT_LE(rule.min, 0);
    EXPECT_GE(rule.max, 0);
  }
  // Fibres are found by id and unknown ones give null, so check the pointer before reading a limit
  // from it.
  EXPECT_EQ(Catalog::rope_fibre("braid")->cut, 620.0);
  EXPECT_EQ(Catalog::rope_fibre("thread")->burn_seconds, 0.55);
  EXPECT_EQ(Catalog::rope_fibre("silk"), nullptr);
  // Cargo materials must match the first nine surface material ids, in the same order. A new id
  // put among those nine in one list only breaks the match.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(Catalog::CARGO_MATERIALS[i], SurfaceOptions::MATERIAL_IDS[i]);
}

}  // namespace
}  // namespace cranklet
