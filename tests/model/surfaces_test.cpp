/*
 * Checks the fixed option tables for materials, coatings, liquids and fibers, and the functions
 * that look rows up, translate them and derive physical values from them. Most tests walk a local
 * table of cases and stream the id or input into the failure message, so a failing row can be told
 * from its neighbours. The tables share one row type, and their texts are arrays with one column
 * per language, which ties the language order checked here to every translated text. The catalog
 * tests come last and rely on the sections being the same storage as those tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "model/boat_liquids.hpp"
#include "model/catalog_offers.hpp"
#include "model/locale_choice.hpp"
#include "model/surface_options.hpp"
#include "kinds/part_kind_row.hpp"

namespace cranklet {
namespace {

// The tag is trimmed, lowercased and cut at the first separator, one of _ - . or @, and what is
// left must equal a known code. "rus" therefore does not count as "ru", and "-ru" leaves nothing
// before the dash; both give "en".
TEST(LocaleChoice, SupportedLanguageOfATag) {
  struct Case {
    const char* tag;
    const char* code;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", "ru"}, {"tr-TR", "tr"},     {"  EN  ", "en"},     {"de_DE", "en"},
      {"", "en"},            {"RU", "ru"},        {"tr@euro", "tr"},    {"ru.KOI8-R", "ru"},
      {"\ttr_TR\n", "tr"},   {"en_GB@x.y", "en"}, {"-ru", "en"},        {"rus", "en"},
      {"ru-", "ru"},         {"zh_CN", "en"},     {"tr_TR.UTF-8@x", "tr"}, {"_", "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleChoice::supported(c.tag), c.code) << '"' << c.tag << '"';
}

TEST(LocaleChoice, TextColumnFallsBackToEnglish) {
  // The columns run Russian, English, Turkish. With only two of them Turkish has no column, so
  // "tr_TR" gets the English "yes" instead.
  const TextVariants three{"да", "yes", "evet"};
  const TextVariants two{"да", "yes"};
  struct Case {
    const TextVariants& variants;
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {three, "ru_RU", "да"}, {three, "en", "yes"}, {three, "tr", "evet"}, {three, "fr", "yes"},
      {two, "tr_TR", "yes"},  {two, "ru", "да"},    {two, "en", "yes"},    {two, "", "yes"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleChoice::text(c.variants, c.locale), c.expected) << c.locale;
  // A malformed short array still answers without reading past its end.
  EXPECT_EQ(LocaleChoice::text(TextVariants{}, "tr"), "");
}

// The position of a language here is its column in each TextVariants, so reordering this list
// without the texts would show the wrong language.
TEST(LocaleChoice, LanguagesInColumnOrder) {
  ASSERT_EQ(LocaleChoice::LANGUAGES.size(), 3u);
  EXPECT_EQ(LocaleChoice::LANGUAGES[0].code, "ru");
  EXPECT_EQ(LocaleChoice::LANGUAGES[0].name, "Русский");
  EXPECT_EQ(LocaleChoice::LANGUAGES[1].code, "en");
  EXPECT_EQ(LocaleChoice::LANGUAGES[1].name, "English");
  EXPECT_EQ(LocaleChoice::LANGUAGES[2].code, "tr");
  EXPECT_EQ(LocaleChoice::LANGUAGES[2].name, "Türkçe");
  EXPECT_EQ(LocaleChoice::DEFAULT, "en");
}

TEST(SurfaceOptions, TablesFollowTheirIdOrder) {
  // The sizes are asserted before each loop because the loop indexes both arrays by the length of
  // the first; a shorter id list would otherwise be read past its end.
  ASSERT_EQ(SurfaceOptions::MATERIALS.size(), SurfaceOptions::MATERIAL_IDS.size());
  for (std::size_t i = 0; i < SurfaceOptions::MATERIALS.size(); ++i)
    EXPECT_EQ(SurfaceOptions::MATERIALS[i].id, SurfaceOptions::MATERIAL_IDS[i]);
  ASSERT_EQ(SurfaceOptions::MODIFIERS.size(), SurfaceOptions::MODIFIER_IDS.size());
  for (std::size_t i = 0; i < SurfaceOptions::MODIFIERS.size(); ++i)
    EXPECT_EQ(SurfaceOptions::MODIFIERS[i].id, SurfaceOptions::MODIFIER_IDS[i]);
  ASSERT_EQ(BoatLiquids::OPTIONS.size(), BoatLiquids::IDS.size());
  for (std::size_t i = 0; i < BoatLiquids::OPTIONS.size(); ++i) EXPECT_EQ(BoatLiquids::OPTIONS[i].id, BoatLiquids::IDS[i]);
  ASSERT_EQ(CatalogOffers::FIBERS.size(), CatalogOffers::FIBER_IDS.size());
  for (std::size_t i = 0; i < CatalogOffers::FIBERS.size(); ++i)
    EXPECT_EQ(CatalogOffers::FIBERS[i].id, CatalogOffers::FIBER_IDS[i]);
}

TEST(SurfaceOptions, MaterialRows) {
  struct Case {
    const char* id;
    double density, friction, bounce;
    bool rough;
    const char* color;
    const char* tint;
    long long unlock;
    long long price;  // 0: stock
    bool hull;
  };
  const Case cases[] = {
      {"wood", 1.0, 0.62, 0.035, false, "#c18951", "#ffffff", 0, 0, true},
      {"stone", 2.25, 0.9, 0.015, true, "#899fbc", "#b7bed5", 0, 0, false},
      {"metal", 1.85, 0.23, 0.04, false, "#a9c1c4", "#b9d8d5", 0, 0, true},
      {"rubber", 0.85, 0.97, 0.42, true, "#874a75", "#cf99b7", 0, 0, false},
      {"cork", 0.32, 0.76, 0.12, false, "#cc9d60", "#ffdc9d", 10, 55, true},
      {"glass", 1.38, 0.13, 0.24, false, "#73ceb8", "#91eed3", 12, 65, false},
      {"ceramic", 1.62, 0.39, 0.08, false, "#e7b5ac", "#fbc0ab", 14, 75, false},
      {"ice", 0.92, 0.035, 0.02, false, "#94d7ee", "#a8e5ff", 16, 90, false},
      {"natural_rubber", 0.74, 0.71, 0.81, true, "#d88e62", "#ffa58b", 13, 70, false},
  };
  for (const Case& c : cases) {
    const SurfaceOption* row = SurfaceOptions::find_material(c.id);
    // An assertion, since the checks below dereference the row.
    ASSERT_NE(row, nullptr) << c.id;
    // These comparisons of doubles are exact: the table has to hold the very value written in the
    // case, with no rounding allowed.
    EXPECT_EQ(row->density, c.density) << c.id;
    EXPECT_EQ(row->friction, c.friction) << c.id;
    EXPECT_EQ(row->bounce, c.bounce) << c.id;
    EXPECT_EQ(row->rough, c.rough) << c.id;
    EXPECT_EQ(row->color, c.color) << c.id;
    EXPECT_EQ(row->tint, c.tint) << c.id;
    // A stock row answers 0 here, so the same column serves both stock and sold materials.
    EXPECT_EQ(row->unlock_level(), c.unlock) << c.id;
    EXPECT_EQ(row->sold(), c.price != 0) << c.id;
    // The price is optional and is read only for sold rows; a stock row has none to dereference.
    if (c.price != 0) {
      EXPECT_EQ(*row->price, c.price) << c.id;
    }
    EXPECT_EQ(row->hull_description.has_value(), c.hull) << c.id;
    EXPECT_EQ(row->description.size(), 3u) << c.id;
  }
  // "oil" is a coating and a liquid but not a material, and the lookup must not stray into those
  // tables.
  EXPECT_EQ(SurfaceOptions::find_material("oil"), nullptr);
}

// The language goes through the same fallback as the locale tests, so "de" reads as English. An id
// missing from the chosen table comes back unchanged as its own title, in whatever language was
// asked for.
TEST(SurfaceOptions, Titles) {
  struct Case {
    bool coating;
    const char* id;
    const char* language;
    const char* title;
  };
  const Case cases[] = {
      {false, "wood", "ru", "Дерево"},
      {false, "wood", "en_US", "Wood"},
      {false, "wood", "tr", "Ahşap"},
      {false, "natural_rubber", "en", "Natural rubber"},
      {false, "natural_rubber", "tr_TR.UTF-8", "Kauçuk"},
      {false, "ice", "ru", "Лёд"},
      {false, "ice", "de", "Ice"},
      {false, "plastic", "ru", "plastic"},
      {false, "oil", "en", "oil"},  // a coating is not a material
      {true, "none", "ru", "Без покрытия"},
      {true, "none", "en", "Uncoated"},
      {true, "none", "tr", "Kaplamasız"},
      {true, "none", "fr", "Uncoated"},
      {true, "carpet", "ru", "Ковёр"},
      {true, "sand", "tr", "Kum"},
      {true, "oil", "tr", "Yağ"},
      {true, "wax", "ru", "wax"},
      {true, "wood", "en", "wood"},  // a material is not a coating
  };
  for (const Case& c : cases) {
    const std::string title = c.coating ? SurfaceOptions::modifier_title(c.id, c.language)
                                        : SurfaceOptions::material_title(c.id, c.language);
    EXPECT_EQ(title, c.title) << c.id << " in " << c.language;
  }
}

TEST(SurfaceOptions, DescriptionsAndHullTexts) {
  const auto& wood = *SurfaceOptions::find_material("wood");
  const auto& stone = *SurfaceOptions::find_material("stone");
  const auto& cork = *SurfaceOptions::find_material("cork");
  EXPECT_EQ(SurfaceOptions::description(wood, "en"), "Grainy. Cargo slows on it and barely rebounds on impact.");
  // The third argument asks for the hull text in place of the ordinary description.
  EXPECT_EQ(SurfaceOptions::description(wood, "ru", true), "Деревянный корпус имеет обычную осадку в воде.");
  EXPECT_EQ(SurfaceOptions::description(cork, "tr", true), "Hafif mantar gövde daha az batar ve daha çabuk hızlanır.");
  // Stone has no hull text: the ordinary description stands in.
  EXPECT_EQ(SurfaceOptions::description(stone, "ru", true), "Тяжёлый, цепкий и гасит отскок.");
  EXPECT_EQ(SurfaceOptions::description(stone, "ru", true), SurfaceOptions::description(stone, "ru"));
}

// Two conditions must both hold: the row's own flag is set, and the body is fixed, hinged or
// spring. A loose body is refused even with the flag set, and a fixed one is refused without it.
TEST(SurfaceOptions, SupportsModifier) {
  struct Case {
    const char* body;
    bool allowed;  // the row's own surface_modifier flag
    bool supports;
  };
  const Case cases[] = {
      {"fixed", true, true},   {"hinged", true, true},  {"spring", true, true},  {"fixed", false, false},
      {"spring", false, false}, {"loose", true, false}, {"marker", true, false}, {"sensor", true, false},
      {"link", true, false},
  };
  for (const Case& c : cases) {
    PartKindSpec spec;
    spec.kind = "probe";
    spec.body = c.body;
    spec.surface_modifier = c.allowed;
    EXPECT_EQ(SurfaceOptions::supports_modifier(spec), c.supports) << c.body << " " << c.allowed;
  }
}

TEST(SurfaceOptions, Fragility) {
  const auto glass = SurfaceOptions::fragility("glass");
  ASSERT_TRUE(glass.has_value());
  EXPECT_EQ(glass->speed, 360.0);
  EXPECT_EQ(glass->absorption, 0.37);
  const auto ceramic = SurfaceOptions::fragility("ceramic");
  ASSERT_TRUE(ceramic.has_value());
  // Compares the whole struct, speed first and absorption second.
  EXPECT_EQ(*ceramic, (FractureSpec{510.0, 0.48}));
  for (const char* id : {"wood", "ice", "natural_rubber", "unknown", ""})
    EXPECT_FALSE(SurfaceOptions::fragility(id).has_value()) << id;
  // Each row adds 0 or 1, so the total shows that glass and ceramic are the only breakable
  // materials. Giving a third one a fracture means updating this count.
  int fragile = 0;
  for (const auto& row : SurfaceOptions::MATERIALS) fragile += row.fracture.has_value();
  EXPECT_EQ(fragile, 2);
}

// Whatever is not a known coating id in the right field reads as "none". That covers wrong case,
// numbers, null, arrays and records that are not objects at all, so callers get a usable id from
// any parsed value.
TEST(SurfaceOptions, ModifierOfARecord) {
  struct Case {
    const char* record;
    const char* coating;
  };
  const Case cases[] = {
      {R"({"surface_modifier": "oil"})", "oil"},
      {R"({"surface_modifier": "sand"})", "sand"},
      {R"({"surface_modifier": "carpet", "material": "wood"})", "carpet"},
      {R"({"surface_modifier": "none"})", "none"},
      {R"({"surface_modifier": "wax"})", "none"},
      {R"({"surface_modifier": "Oil"})", "none"},
      {R"({"surface_modifier": 3})", "none"},
      {R"({"surface_modifier": null})", "none"},
      {R"({"surface_modifier": ["oil"]})", "none"},
      {R"({"material": "oil"})", "none"},
      {R"({})", "none"},
      {R"(["surface_modifier", "oil"])", "none"},
      {R"("oil")", "none"},
  };
  for (const Case& c : cases) {
    const auto parsed = json::parse(c.record);
    ASSERT_TRUE(parsed.ok) << c.record;
    EXPECT_EQ(SurfaceOptions::modifier(parsed.value), c.coating) << c.record;
  }
}

TEST(SurfaceOptions, PhysicalMaterial) {
  struct Case {
    const char* material;
    const char* coating;
    PhysicsSurface surface;
  };
  // Oil multiplies friction by 0.09 and clears the rough flag but keeps the bounce. Sand brings
  // both ice and rubber to 0.98 and makes ice rough. Carpet lifts friction to at least 0.74, so
  // ice rises from 0.035 while rubber keeps 0.97, and it sets the bounce to 0.86 and marks the
  // surface absorbent.
  const Case cases[] = {
      {"wood", "none", {0.62, 0.035, false, false}},
      {"wood", "oil", {0.62 * 0.09, 0.035, false, false}},
      {"stone", "oil", {0.9 * 0.09, 0.015, false, false}},  // oil makes rough stone smooth
      {"ice", "sand", {0.98, 0.02, true, false}},
      {"rubber", "sand", {0.98, 0.42, true, false}},
      {"rubber", "carpet", {0.97, 0.86, true, true}},  // its own friction exceeds 0.74
      {"ice", "carpet", {0.74, 0.86, true, true}},
      {"natural_rubber", "none", {0.71, 0.81, true, false}},
      {"metal", "wax", {0.23, 0.04, false, false}},  // an unknown coating leaves the material
      {"glass", "", {0.13, 0.24, false, false}},
  };
  for (const Case& c : cases) {
    const PhysicsSurface s = SurfaceOptions::physical_material(c.material, c.coating);
    // Friction alone gets a tolerance of a few units in the last place, because with oil it is a
    // product; the bounce is copied or replaced and must match exactly.
    EXPECT_DOUBLE_EQ(s.friction, c.surface.friction) << c.material << " + " << c.coating;
    EXPECT_EQ(s.bounce, c.surface.bounce) << c.material << " + " << c.coating;
    EXPECT_EQ(s.rough, c.surface.rough) << c.material << " + " << c.coating;
    EXPECT_EQ(s.absorbent, c.surface.absorbent) << c.material << " + " << c.coating;
  }
  // Leaving out the coating gives the bare material, still rough here, unlike the oiled stone
  // above.
  EXPECT_EQ(SurfaceOptions::physical_material("stone"), (PhysicsSurface{0.9, 0.015, true, false}));
  // An id outside the table falls back to wood rather than to a zero surface.
  EXPECT_EQ(SurfaceOptions::physical_material("plastic"), SurfaceOptions::physical_material("wood"));
}

// An unknown liquid resolves to the water row, where find_material answers null, so spec() can
// return a reference. The name follows the same path: "mercury" in English is "Water", and the
// material id "wood" is no liquid either.
TEST(BoatLiquids, SpecAndNames) {
  struct Case {
    const char* id;
    const char* language;
    const char* row;
    const char* name;
  };
  const Case cases[] = {
      {"water", "ru", "water", "Вода"},       {"brine", "en", "brine", "Salt water"},
      {"brine", "tr", "brine", "Tuzlu su"},   {"syrup", "ru", "syrup", "Сироп"},
      {"oil", "tr", "oil", "Yağ"},            {"mercury", "en", "water", "Water"},
      {"", "tr", "water", "Su"},              {"wood", "ru", "water", "Вода"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoatLiquids::spec(c.id).id, c.row) << c.id;
    EXPECT_EQ(BoatLiquids::name_for(c.id, c.language), c.name) << c.id;
  }
  const SurfaceOption& syrup = BoatLiquids::spec("syrup");
  EXPECT_EQ(syrup.density, 1.6);
  EXPECT_EQ(syrup.viscosity, 2.65);
  EXPECT_EQ(syrup.fill, "#d48c47");
  EXPECT_EQ(syrup.shade, "#9d582c");
  EXPECT_EQ(syrup.surface, "#ffe0a0");
  EXPECT_EQ(syrup.unlock_level(), 18);
  // The price is optional, and an empty one never equals a number, so this also proves that syrup
  // is sold.
  EXPECT_EQ(syrup.price, 75);
  EXPECT_FALSE(BoatLiquids::spec("water").sold());
  EXPECT_EQ(BoatLiquids::spec(BoatLiquids::DEFAULT).id, "water");
}

// The offset is (mass / density - 1) * 4.5, held between -4 and 8, and positive means lower in the
// liquid. Cork in syrup: 0.32 / 1.6 = 0.2, then -0.8 * 4.5 = -3.6. A mass of 10 in water would
// give 40.5 and stops at 8.
TEST(BoatLiquids, DraftOffset) {
  struct Case {
    double mass, density, offset;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The odd inputs follow from the division. 1 / 0 is infinite and clamps to 8, 1 / inf is 0 and
  // clamps from -4.5 to -4, and a NaN, including the one from 0 / 0, must end as 0 because it
  // would otherwise spread into the boat's position.
  const Case cases[] = {
      {1.0, 1.0, 0.0},
      {0.32, 1.6, -3.6},              // cork in syrup: the highest hull
      {1.85, 1.0, (1.85 - 1.0) * 4.5},
      {1.85, 0.88, (1.85 / 0.88 - 1.0) * 4.5},  // metal in oil: the lowest hull, inside the clamp
      {10.0, 1.0, 8.0},               // clamped below
      {0.0, 1.0, -4.0},               // clamped above
      {1.0, 0.0, 8.0},                // no buoyancy at all
      {0.0, 0.0, 0.0},
      {nan, 1.0, 0.0},
      {1.0, nan, 0.0},
      {inf, 1.0, 8.0},
      {1.0, inf, -4.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BoatLiquids::draft_offset(c.mass, c.density), c.offset, 1e-12) << c.mass << " in " << c.density;
  // A plain number worked out apart from the formula: 1.85 / 0.88 is about 2.102, and 1.102 * 4.5
  // is about 4.96.
  EXPECT_NEAR(BoatLiquids::draft_offset(1.85, 0.88), 4.96, 0.01);
}

TEST(CatalogOffers, SectionsAreTheTablesThemselves) {
  // Equal data pointers prove that a section is a view of the table and not a copy, so a row
  // changed in the table shows in the catalog too.
  EXPECT_EQ(CatalogOffers::options("materials").data(), SurfaceOptions::MATERIALS.data());
  EXPECT_EQ(CatalogOffers::options("modifiers").data(), SurfaceOptions::MODIFIERS.data());
  EXPECT_EQ(CatalogOffers::options("fibers").data(), CatalogOffers::FIBERS.data());
  EXPECT_EQ(CatalogOffers::options("liquids").data(), BoatLiquids::OPTIONS.data());
  EXPECT_EQ(CatalogOffers::options("materials").size(), 9u);
  EXPECT_EQ(CatalogOffers::options("liquids").size(), 4u);
  // Section names match exactly, including case and the plural; any other name gives an empty
  // list.
  for (const char* other : {"", "coatings", "Materials", "fiber", "treats"})
    EXPECT_TRUE(CatalogOffers::options(other).empty()) << other;
  ASSERT_EQ(CatalogOffers::ENTRIES.size(), 4u);
  EXPECT_EQ(CatalogOffers::ENTRIES[0].id, "materials");
  EXPECT_EQ(CatalogOffers::ENTRIES[1].id, "modifiers");
  EXPECT_EQ(CatalogOffers::ENTRIES[2].id, "fibers");
  EXPECT_EQ(CatalogOffers::ENTRIES[3].id, "liquids");
  // The result points into the table itself, so it can be compared with the address of a row. The
  // search stays within its section, which is why brine is not found among the materials.
  EXPECT_EQ(CatalogOffers::find("liquids", "brine"), &BoatLiquids::OPTIONS[1]);
  EXPECT_EQ(CatalogOffers::find("materials", "brine"), nullptr);
}

// Fibers have descriptions but no name, price or unlock level, so code that lists sections
// together has to cope with an empty name.
TEST(CatalogOffers, FibersAreNeverSold) {
  struct Case {
    const char* id;
    const char* color;
    double width;
    const char* english;
  };
  const Case cases[] = {
      {"thread", "#e2b078", 2.1, "Thin and weak. Suits light loads and is easier to cut."},
      {"cord", "#ae713e", 3.3, "Holds a medium load. Takes a harder strike to cut."},
      {"braid", "#78544a", 4.9, "The strongest fiber. Holds heavy loads and takes a strong axe strike."},
  };
  for (const Case& c : cases) {
    const SurfaceOption* row = CatalogOffers::find("fibers", c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->color, c.color);
    EXPECT_EQ(row->width, c.width);
    EXPECT_EQ(LocaleChoice::text(row->description, "en"), c.english);
    EXPECT_FALSE(row->price.has_value()) << c.id;
    EXPECT_FALSE(row->unlock_after_level.has_value()) << c.id;
    EXPECT_TRUE(row->name.empty()) << c.id;
  }
}

TEST(CatalogOffers, EverySoldOptionHasAnUnlockLevelAndUniqueIds) {
  for (const auto& section : CatalogOffers::ENTRIES) {
    // A fresh set for each section: ids need to be unique only within one, and "oil" appears both
    // as a coating and as a liquid.
    std::set<std::string_view> ids;
    for (const auto& row : section.options) {
      EXPECT_TRUE(ids.insert(row.id).second) << section.id << ": " << row.id;
      // Only sold rows need a level; stock rows may leave it empty.
      if (row.sold()) {
        EXPECT_TRUE(row.unlock_after_level.has_value()) << row.id;
      }
      EXPECT_EQ(row.description.size(), 3u) << row.id;
    }
  }
  // With the loop above, this means that every coating in the table has both a price and an unlock
  // level.
  for (const auto& row : SurfaceOptions::MODIFIERS) EXPECT_TRUE(row.sold()) << row.id;
}

}  // namespace
}  // namespace cranklet
