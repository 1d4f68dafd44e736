/*
 * Pins down the rules for packs of part definitions, from single ids and titles through one
 * definition and one pack up to a whole catalogue. Validation returns a cleaned copy: titles
 * trimmed, gaps filled from the template of the base kind, unknown keys dropped. Catalogue checks
 * build on the pack checks and add the stock pack "garage", whose templates count towards the
 * limits. Lookup and merge are then tried on such catalogues. Expected errors are the exact
 * Russian messages, so the tests also fix which rule answers first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/asset_png_fixture.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "platform/base64.hpp"

namespace cranklet {
namespace {

// Holds just the three required fields. Everything else is left for validation to fill in, so a
// test sets only the field it is about.
Json definition(const char* id, const char* base, const char* title = "Своя деталь") {
  return Json{{"id", id}, {"base", base}, {"title", title}};
}

// Builds a raw pack without checking it, so broken packs can be made with it too.
Json pack(const char* id, Json parts, const char* title = "Мой пак") {
  return Json{{"id", id}, {"title", title}, {"parts", std::move(parts)}};
}

// The error of one definition standing in a pack of that id ("" when ok).
std::string definition_error(const Json& d, const char* pack_id = "mine") {
  return Packs::validate_definition(d, pack_id).error;
}

TEST(PackStock, OneTemplateOfEveryKindInTableOrder) {
  const Json stock = Packs::stock();
  // A catalogue is an array of packs even when it holds one, hence the index 0 below.
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(stock[0]["id"], "garage");
  EXPECT_EQ(stock[0]["title"], "Гараж");
  const Json& parts = stock[0]["parts"];
  ASSERT_EQ(parts.size(), Catalog::parts().size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // In the stock pack the id, the base and the table's kind are the same word. Adding a kind to
    // the table therefore also reserves its name as a definition id.
    EXPECT_EQ(parts[i]["id"], Catalog::parts()[i].kind);
    EXPECT_EQ(parts[i]["base"], Catalog::parts()[i].kind);
    EXPECT_EQ(parts[i]["title"], Catalog::parts()[i].name);
  }
  // The stock pack is its own cleaned form.
  const ValidationResult r = Packs::validate(stock);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value, stock);
}

TEST(PackStock, TemplateValues) {
  EXPECT_EQ(Packs::template_definition("ramp", "ramp"),
            Json::parse(R"({"id":"ramp","base":"ramp","title":"Длинный желоб","points":3,"material":"wood",
                            "scale":100,"tint":"#ffffff","settings":{},"unlock_after_level":0,
                            "surface_modifier":"none"})"));
  // The id and the kind are separate arguments: a template can be made under a new id and still
  // take its values from the kind.
  const Json weight = Packs::template_definition("heavy", "weight");
  EXPECT_EQ(weight["material"], "metal");
  EXPECT_EQ(weight["settings"], Json::parse(R"({"mass":3})"));
  // A kind that takes no coating has no such key at all, whereas the ramp above carries "none".
  EXPECT_FALSE(weight.contains("surface_modifier"));
  const Json timer = Packs::template_definition("t", "timer");
  // An empty material is a real value here, meaning that the kind has no choice of its own to
  // store.
  EXPECT_EQ(timer["material"], "");
  EXPECT_FALSE(timer.contains("surface_modifier"));
  EXPECT_EQ(Packs::template_definition("f", "fan")["unlock_after_level"], 15);
  EXPECT_EQ(Packs::template_definition("s", "start")["points"], 0);
}

TEST(PackIds, OneToFortyEightLettersDigitsAndUnderscores) {
  struct Case {
    Json id;
    bool ok;
  };
  const Case cases[] = {
      {"", false},  // an empty id names nothing
      {"a", true},
      {"_x", true},
      {"duct_fan2", true},
      {std::string(48, 'a'), true},
      {std::string(49, 'a'), false},
      {"9lives", false},
      {"a-b", false},
      {"a b", false},
      {"ключ", false},
      {"é", false},
      {5, false},
      {nullptr, false},
  };
  // The same ids go through the bare check, a pack and a definition, so the three cannot drift
  // apart. Values that are not strings are tried on the bare check alone.
  for (const Case& c : cases) {
    EXPECT_EQ(Packs::valid_id(c.id), c.ok) << c.id.dump();
    if (c.id.is_string()) {
      // The id is replaced afterwards because the helper takes a C string and the table holds
      // Json.
      Json p = pack("p", Json::array());
      p["id"] = c.id;
      EXPECT_EQ(Packs::validate_pack(p).ok, c.ok) << c.id.dump();
      EXPECT_EQ(definition_error(Json{{"id", c.id}, {"base", "ramp"}, {"title", "Т"}}).empty(), c.ok)
          << c.id.dump();
    }
  }
}

TEST(PackTitles, SixtyFourCharactersCountedBeforeTrimming) {
  // Like level titles, the limit counts the title as written: 64 letters
  // pass, the same 64 letters with blanks around them do not.
  std::string sixty_four;
  // Each letter is two bytes, so the accepted title is 128 bytes long and a limit counted in bytes
  // would refuse it.
  for (int i = 0; i < 64; ++i) sixty_four += "ж";
  struct Case {
    std::string title;
    bool ok;
  };
  // With a blank on each side, 64 letters make 66 characters and fail, while 62 letters (62 * 2
  // bytes in substr) make exactly 64 and pass. Titles of nothing but blanks fail because nothing
  // is left after trimming.
  const Case cases[] = {
      {sixty_four, true},
      {sixty_four + "ж", false},
      {" " + sixty_four + " ", false},
      {" " + sixty_four.substr(0, 62 * 2) + " ", true},
      {"", false},
      {"   ", false},
      {"\t\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Packs::valid_title(c.title), c.ok) << c.title;
  }
  // The limit looks at the title as written, but the trimmed title is what gets stored, for the
  // pack and for its parts alike.
  ValidationResult r = Packs::validate_pack(pack("p", Json::array({definition("x", "ramp", "  Жёлоб  ")}), "  Пак "));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["title"], "Пак");
  EXPECT_EQ(r.value["parts"][0]["title"], "Жёлоб");
  EXPECT_EQ(Packs::validate_pack(pack("p", Json::array(), " ")).error, "У пака должны быть корректные ID и название.");
  EXPECT_EQ(definition_error(definition("x", "ramp", " ")), "У детали должны быть корректные ID и название.");
}

// Each row starts from a valid "my_part" in the pack "mine" and breaks or sets one thing, so the
// message points at a single rule.
TEST(PackDefinition, FieldRules) {
  struct Case {
    const char* what;
    const char* base;
    // Runs on a finished definition, so it can overwrite the id or the base as well as add a
    // field.
    std::function<void(Json&)> edit;
    const char* error;  // nullptr: accepted
  };
  // Rows come in pairs around a limit: 99 points pass and 100 do not, and 2^53 - 1 is the last
  // unlock level accepted, the largest integer a double holds without ambiguity. Limits depend on
  // the base: an obstacle may cost only 0 of the values tried, and a timer refuses the scale of
  // 120 that a ramp takes. The tint "a0b1c2d" has the right seven characters, so a length check
  // alone would let it through. A boat refuses even an empty asset, before the sprite is looked
  // at.
  const Case cases[] = {
      {"unknown base", "rocket", [](Json&) {}, "Неизвестный шаблон механики у «Своя деталь»."},
      {"base not a string", "ramp", [](Json& d) { d["base"] = 3; }, "Неизвестный шаблон механики у «Своя деталь»."},
      {"stock id outside garage", "ramp", [](Json& d) { d["id"] = "ramp"; },
       "Штатная деталь должна остаться в паке «Гараж» со своим шаблоном."},
      {"own start", "start", [](Json&) {}, "Вход и финиш используются как общие шаблоны уровня."},
      {"own finish", "finish", [](Json&) {}, "Вход и финиш используются как общие шаблоны уровня."},
      {"points 0", "ramp", [](Json& d) { d["points"] = 0; }, "Недопустимая стоимость детали «Своя деталь»."},
      {"points 100", "ramp", [](Json& d) { d["points"] = 100; }, "Недопустимая стоимость детали «Своя деталь»."},
      {"points 2.5", "ramp", [](Json& d) { d["points"] = 2.5; }, "Недопустимая стоимость детали «Своя деталь»."},
      {"points 99", "ramp", [](Json& d) { d["points"] = 99; }, nullptr},
      {"obstacle points 1", "obstacle", [](Json& d) { d["points"] = 1; },
       "Недопустимая стоимость детали «Своя деталь»."},
      {"obstacle points 0", "obstacle", [](Json& d) { d["points"] = 0; }, nullptr},
      {"timer scale 120", "timer", [](Json& d) { d["scale"] = 120; }, "Недопустимый базовый размер детали «Своя деталь»."},
      {"timer scale 100", "timer", [](Json& d) { d["scale"] = 100; }, nullptr},
      {"ramp scale 120", "ramp", [](Json& d) { d["scale"] = 120; }, nullptr},
      {"ramp scale 74", "ramp", [](Json& d) { d["scale"] = 74; }, "Недопустимый базовый размер детали «Своя деталь»."},
      {"ramp scale 151", "ramp", [](Json& d) { d["scale"] = 151; }, "Недопустимый базовый размер детали «Своя деталь»."},
      {"unlock -1", "ramp", [](Json& d) { d["unlock_after_level"] = -1; },
       "Порог открытия «Своя деталь» должен быть неотрицательным целым числом."},
      {"unlock 2^53", "ramp", [](Json& d) { d["unlock_after_level"] = 9007199254740992LL; },
       "Порог открытия «Своя деталь» должен быть неотрицательным целым числом."},
      {"unlock 2^53-1", "ramp", [](Json& d) { d["unlock_after_level"] = 9007199254740991LL; }, nullptr},
      {"tint #abc", "ramp", [](Json& d) { d["tint"] = "#abc"; }, "Цвет детали задаётся как #RRGGBB."},
      {"tint without #", "ramp", [](Json& d) { d["tint"] = "a0b1c2d"; }, "Цвет детали задаётся как #RRGGBB."},
      {"tint not hex", "ramp", [](Json& d) { d["tint"] = "#a0b1cg"; }, "Цвет детали задаётся как #RRGGBB."},
      {"timer of stone", "timer", [](Json& d) { d["material"] = "stone"; }, nullptr},
      {"timer of gold", "timer", [](Json& d) { d["material"] = "gold"; }, "Недопустимый материал детали «Своя деталь»."},
      {"fan of stone", "fan", [](Json& d) { d["material"] = "stone"; }, "Недопустимый материал детали «Своя деталь»."},
      {"fan of nothing", "fan", [](Json& d) { d["material"] = ""; }, nullptr},
      {"ramp of cork", "ramp", [](Json& d) { d["material"] = "cork"; }, "Недопустимый материал детали «Своя деталь»."},
      {"ramp of nothing", "ramp", [](Json& d) { d["material"] = ""; }, "Недопустимый материал детали «Своя деталь»."},
      {"boat of cork", "boat", [](Json& d) { d["material"] = "cork"; }, nullptr},
      {"ramp in oil", "ramp", [](Json& d) { d["surface_modifier"] = "oil"; }, nullptr},
      {"ramp in glitter", "ramp", [](Json& d) { d["surface_modifier"] = "glitter"; },
       "Недопустимое покрытие у «Своя деталь»."},
      {"weight in oil", "weight", [](Json& d) { d["surface_modifier"] = "oil"; },
       "Недопустимое покрытие у «Своя деталь»."},
      {"settings not an object", "fan", [](Json& d) { d["settings"] = Json::array(); },
       "Некорректные настройки детали «Своя деталь»."},
      {"unknown setting", "fan", [](Json& d) { d["settings"] = Json{{"color", 1}}; },
       "У «Своя деталь» нет настройки «color»."},
      {"rpm 6", "fan", [](Json& d) { d["settings"] = Json{{"rpm", 6}}; }, "Недопустимое значение «Обороты (0 — выкл.)»."},
      {"rpm as text", "fan", [](Json& d) { d["settings"] = Json{{"rpm", "3"}}; },
       "Недопустимое значение «Обороты (0 — выкл.)»."},
      {"airflow sideways", "fan", [](Json& d) { d["settings"] = Json{{"airflow", "sideways"}}; },
       "Недопустимое значение «Направление ветра»."},
      {"sprite on a boat", "boat", [](Json& d) { d["asset"] = Json::object(); },
       "Геометрию «Своя деталь» задаёт механизм этой детали."},
      {"broken sprite", "ramp", [](Json& d) { d["asset"] = Json{{"png", "AAAA"}}; },
       "У «Своя деталь» — Нужен корректный PNG до 256 КБ и 2048 × 2048."},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so one row's edit cannot leak into the next.
    Json d = definition("my_part", c.base);
    c.edit(d);
    const std::string error = definition_error(d);
    // Accepted rows need their own branch: comparing a std::string with a null C string is
    // undefined behaviour.
    if (c.error == nullptr) {
      EXPECT_EQ(error, "") << c.what;
    } else {
      EXPECT_EQ(error, c.error) << c.what;
    }
  }
}

TEST(PackDefinition, MessagesNameTheRawTitle) {
  // The blanks inside the quotes are the point: messages quote the title as the author typed it,
  // though the stored one is trimmed.
  EXPECT_EQ(definition_error(Json{{"id", "x"}, {"base", "ramp"}, {"title", "  Жёлоб "}, {"points", 0}}),
            "Недопустимая стоимость детали «  Жёлоб ».");
}

TEST(PackDefinition, CleanedValues) {
  // Every field set here differs from its cleaned form or from the template: the tint loses its
  // capitals, 7.0 becomes 7 and "extra" disappears. Material, settings and unlock level are left
  // out and come from the ramp's template.
  Json d = definition("my_ramp", "ramp", " Длинный ");
  d["tint"] = "#A0B1C2";
  d["surface_modifier"] = "sand";
  d["points"] = 7.0;
  d["scale"] = 120;
  d["extra"] = "dropped";
  ValidationResult r = Packs::validate_definition(d, "mine");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value, Json::parse(R"({"id":"my_ramp","base":"ramp","title":"Длинный","points":7,"material":"wood",
                                     "scale":120,"tint":"#a0b1c2","settings":{},"unlock_after_level":0,
                                     "surface_modifier":"sand"})"));
  // Checked apart from the comparison above, because Json treats 7 and 7.0 as equal and would not
  // notice a number left as a double.
  EXPECT_TRUE(r.value["points"].is_number_integer());

  // A material accepted for a fixed casing is not kept; no coating on a
  // kind that takes none.
  Json t = definition("my_timer", "timer");
  t["material"] = "stone";
  // "none" is allowed on a kind without coatings, where a real coating such as oil is refused, but
  // the key is still dropped.
  t["surface_modifier"] = "none";
  t["settings"] = Json{{"delay", 4.0}};
  r = Packs::validate_definition(t, "mine");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["material"], "");
  EXPECT_FALSE(r.value.contains("surface_modifier"));
  EXPECT_EQ(r.value["settings"], Json::parse(R"({"delay":4})"));
  EXPECT_TRUE(r.value["settings"]["delay"].is_number_integer());

  // Settings read replace the defaults one by one.
  Json f = definition("duct_fan", "fan", "Турбина");
  // Only the airflow is given, so the rpm of 3 in the result must come from the fan's template.
  f["settings"] = Json{{"airflow", "reverse"}};
  r = Packs::validate_definition(f, "mine");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["settings"], Json::parse(R"({"rpm":3,"airflow":"reverse"})"));
}

TEST(PackDefinition, SpritesFollowTheBase) {
  Json asset = PartAsset::default_for(testing::png_text(), 40, 20);
  Json ramp = definition("sprite_ramp", "ramp");
  ramp["asset"] = asset;
  ValidationResult r = Packs::validate_definition(ramp, "mine");
  ASSERT_TRUE(r.ok) << r.error;
  // A sprite from default_for on a colliding kind passes through unchanged, outline included.
  EXPECT_EQ(r.value["asset"], asset);

  // A fan does not collide: its sprite keeps no outline.
  Json fan = definition("sprite_fan", "fan");
  fan["asset"] = asset;
  r = Packs::validate_definition(fan, "mine");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["asset"]["collision"], Json::parse(R"({"mode":"none","points":[]})"));

  // One unit over the upper limit of 320, with the width on the lower limit of 8. The asset has to
  // be put into the ramp again because Json assignment copies, so editing the local value does not
  // reach the definition.
  asset["size"] = Json::array({8, 321});
  ramp["asset"] = asset;
  EXPECT_EQ(definition_error(ramp), "У «Своя деталь» — Ширина и высота должны быть от 8 до 320 единиц.");
}

TEST(PackDefinition, StockIdsStayInGarageWithTheirOwnBase) {
  // Three things must agree for a stock id: the id, the base of the same name and the pack
  // "garage". The two refusals below break the base and the pack in turn, and both get the same
  // message.
  EXPECT_EQ(definition_error(definition("ramp", "ramp"), "garage"), "");
  EXPECT_EQ(definition_error(definition("ramp", "short_ramp"), "garage"),
            "Штатная деталь должна остаться в паке «Гараж» со своим шаблоном.");
  EXPECT_EQ(definition_error(definition("ramp", "ramp"), "other"),
            "Штатная деталь должна остаться в паке «Гараж» со своим шаблоном.");
  // The same base that is refused under an id of its own is accepted here as the stock template.
  EXPECT_EQ(definition_error(definition("start", "start"), "garage"), "");
  Json start = definition("start", "start");
  // Being stock does not lift the other rules: the start's cost is fixed at 0.
  start["points"] = 1;
  EXPECT_EQ(definition_error(start, "garage"), "Недопустимая стоимость детали «Своя деталь».");
}

TEST(PackSingle, ListOfParts) {
  // Something that is not an object fails as a pack without id and title, not with an exception.
  EXPECT_EQ(Packs::validate_pack(Json::array()).error, "У пака должны быть корректные ID и название.");
  // A missing list is an error and is not read as an empty one; an empty pack has to say so with
  // [].
  EXPECT_EQ(Packs::validate_pack(Json{{"id", "p"}, {"title", "T"}}).error, "Некорректный список деталей пака.");
  Json many = Json::array();
  // Runs up to and including 200, which makes 201 parts, one too many. Removing the last one below
  // lands exactly on the limit.
  for (int i = 0; i <= 200; ++i) many.push_back(definition(("d" + std::to_string(i)).c_str(), "ramp"));
  EXPECT_EQ(Packs::validate_pack(pack("p", many)).error, "Некорректный список деталей пака.");
  many.erase(many.size() - 1);
  EXPECT_TRUE(Packs::validate_pack(pack("p", many)).ok);
  // The bases differ, so it is the id alone that makes a repeat.
  EXPECT_EQ(Packs::validate_pack(pack("p", Json::array({definition("x", "ramp"), definition("x", "bumper")}))).error,
            "Деталь «x» указана в паке дважды.");
  ValidationResult r = Packs::validate_pack(pack("p", Json::array({definition("x", "ramp")})));
  ASSERT_TRUE(r.ok);
  // The cleaned pack holds id, title and parts, and nothing more.
  EXPECT_EQ(r.value.size(), 3u);
}

TEST(PackCatalogue, StockPackPutFirstWhenMissing) {
  // The catalogue comes without a garage, and validation supplies it at index 0, moving the
  // player's pack to index 1.
  ValidationResult r = Packs::validate(Json::array({pack("mine", Json::array({definition("x", "ramp")}))}));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(r.value[0], Packs::stock()[0]);
  EXPECT_EQ(r.value[1]["id"], "mine");

  Json many = Json::array();
  // 24 packs are within the limit as given, but the added garage makes 25. With 23 the total is
  // exactly 24, so a catalogue without a garage has room for one pack fewer.
  for (int i = 0; i < 24; ++i) many.push_back(pack(("p" + std::to_string(i)).c_str(), Json::array()));
  EXPECT_EQ(Packs::validate(many).error, "Достигнут предел каталога.");
  many.erase(many.size() - 1);
  EXPECT_TRUE(Packs::validate(many).ok);
}

TEST(PackCatalogue, GarageGetsTheMissingTemplatesAppended) {
  // A garage that is present but incomplete: its own title and its edited ramp must survive while
  // the other kinds are filled in.
  Json garage = pack("garage", Json::array({definition("ramp", "ramp", "Мой жёлоб")}), "Мой гараж");
  ValidationResult r = Packs::validate(Json::array({garage}));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.value.size(), 1u);
  EXPECT_EQ(r.value[0]["title"], "Мой гараж");
  const Json& parts = r.value[0]["parts"];
  ASSERT_EQ(parts.size(), Catalog::parts().size());
  EXPECT_EQ(parts[0]["title"], "Мой жёлоб");
  // Index 0 is the player's ramp, so the appended templates start at 1. The loop skips the ramp in
  // the table to keep both sides in step, which also checks that the rest follow in table order.
  std::size_t at = 1;
  for (const PartKindSpec& spec : Catalog::parts()) {
    if (spec.kind == "ramp") continue;
    EXPECT_EQ(parts[at], Packs::template_definition(spec.kind, spec.kind)) << spec.kind;
    ++at;
  }
}

TEST(PackCatalogue, CatalogueErrors) {
  // Both packs are valid alone. They clash only once they stand in one catalogue, since definition
  // ids are shared by all packs.
  const Json a = pack("a", Json::array({definition("same", "ramp")}));
  const Json b = pack("b", Json::array({definition("same", "bumper")}));
  struct Case {
    const char* what;
    Json catalogue;
    const char* error;
  };
  Json too_many = Json::array();
  // 25 packs are refused on the count as given, with a different message from the one for 24 packs
  // plus an added garage.
  for (int i = 0; i < 25; ++i) too_many.push_back(pack(("p" + std::to_string(i)).c_str(), Json::array()));
  // Giving pack "a" twice repeats its definition as well, and the expected message shows that the
  // pack id is reported first. Errors from a single pack or definition come through unchanged.
  const Case cases[] = {
      {"not an array", Json::object(), "В каталоге допустимо до 24 паков."},
      {"25 packs", too_many, "В каталоге допустимо до 24 паков."},
      {"repeated pack", Json::array({a, a}), "Повторяется ID пака «a»."},
      {"definition in two packs", Json::array({a, b}), "Повторяется ID детали «same»."},
      {"bad pack", Json::array({a, Json::object()}), "У пака должны быть корректные ID и название."},
      {"bad definition", Json::array({pack("c", Json::array({definition("ramp", "ramp")}))}),
       "Штатная деталь должна остаться в паке «Гараж» со своим шаблоном."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Packs::validate(c.catalogue).error, c.error) << c.what;
  }
}

TEST(PackCatalogue, TwoHundredDefinitionsInAll) {
  auto with = [](int count) {
    Json parts = Json::array();
    for (int i = 0; i < count; ++i) parts.push_back(definition(("d" + std::to_string(i)).c_str(), "ramp"));
    return Json::array({pack("mine", parts)});
  };
  // The garage templates are added during validation and count as definitions, so a player's pack
  // gets only what they leave. One more than that still fits in a single pack's list, so the
  // refusal comes from the catalogue's total.
  const int room = static_cast<int>(Packs::MAX_DEFINITIONS - Catalog::parts().size());
  EXPECT_TRUE(Packs::validate(with(room)).ok);
  EXPECT_EQ(Packs::validate(with(room + 1)).error, "Достигнут предел каталога.");
}

TEST(PackCatalogue, SpriteTextBudget) {
  // The largest embeddable file: 23 of them fit in 8 MiB of text, 24 do not.
  const std::string big = base64::encode(testing::padded_to(testing::make_png(4, 3), PartAsset::MAX_PNG));
  // 262144 bytes encode to 87382 groups of 4 characters. 23 such texts take 8039144 characters; 24
  // take 8388672, just 64 over the 8388608 allowed.
  ASSERT_EQ(big.size(), 349528u);
  const Json asset = PartAsset::default_for(big, 40, 20);
  // The number range gives the two packs different ids, which would otherwise be refused as
  // repeats before or instead of the size.
  auto sprites = [&](int from, int to) {
    Json parts = Json::array();
    for (int i = from; i < to; ++i) {
      Json d = definition(("s" + std::to_string(i)).c_str(), "bumper");
      d["asset"] = asset;
      parts.push_back(d);
    }
    return parts;
  };
  // Neither pack comes near the budget alone, so the second check below shows that the sum runs
  // over the whole catalogue.
  EXPECT_TRUE(Packs::validate(Json::array({pack("a", sprites(0, 12)), pack("b", sprites(12, 23))})).ok);
  EXPECT_EQ(Packs::validate(Json::array({pack("a", sprites(0, 12)), pack("b", sprites(12, 24))})).error,
            "Общий размер спрайтов в каталоге превышает 8 МБ.");
  // Texts over the budget are refused on their length, before any picture
  // in them is looked at.
  Json junk = Json::array();
  // 30 texts of 300000 characters make 9000000, over the budget, though each is shorter than the
  // largest single sprite. They are not PNG files, so a picture check made first would give
  // another message.
  for (int i = 0; i < 30; ++i) {
    Json d = definition(("j" + std::to_string(i)).c_str(), "bumper");
    d["asset"] = Json{{"png", std::string(300000, 'A')}};
    junk.push_back(d);
  }
  EXPECT_EQ(Packs::validate(Json::array({pack("j", junk)})).error, "Общий размер спрайтов в каталоге превышает 8 МБ.");
}

TEST(PackLookup, IndexAndSourcePack) {
  // Going through validate puts the garage in, which is why stock ids such as "ramp" and "timer"
  // can be looked up below.
  const Json catalogue = Packs::validate(Json::array({pack("a", Json::array({definition("x", "ramp")})),
                                                      pack("b", Json::array({definition("y", "fan")}))}))
                             .value;
  const auto index = Packs::index(catalogue);
  // Every table kind from the garage plus the two own definitions, x and y.
  EXPECT_EQ(index.size(), Catalog::parts().size() + 2);
  ASSERT_TRUE(index.count("y"));
  EXPECT_EQ((*index.at("y"))["base"], "fan");
  EXPECT_EQ((*index.at("ramp"))["title"], "Длинный желоб");
  EXPECT_EQ(Packs::source_pack(catalogue, "x"), "a");
  EXPECT_EQ(Packs::source_pack(catalogue, "y"), "b");
  EXPECT_EQ(Packs::source_pack(catalogue, "timer"), "garage");
  // An unknown id gives an empty name, and so does a catalogue of the wrong type; neither throws.
  EXPECT_EQ(Packs::source_pack(catalogue, "nothing"), "");
  EXPECT_TRUE(Packs::index(Json("junk")).empty());
  EXPECT_EQ(Packs::source_pack(Json::object(), "x"), "");
}

TEST(PackMerge, ReplacesInPlaceAndAppendsNewPacks) {
  const Json garage = Packs::stock()[0];
  const Json a = pack("a", Json::array({definition("xa", "ramp")}));
  const Json b = pack("b", Json::array({definition("xb", "ramp")}));
  // Same pack id as b but another title and another definition, so a replacement can be told from
  // a leftover or a mixture of both.
  const Json b2 = pack("b", Json::array({definition("xb2", "bumper")}), "Новый b");
  const Json c = pack("c", Json::array({definition("xc", "ramp")}));
  // The installed catalogue comes first and the incoming packs second. b2 takes over b's place at
  // index 2 and its parts replace the old ones whole, while c, which is new, goes to the end.
  ValidationResult r = Packs::merge(Json::array({garage, a, b}), Json::array({b2, c}));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.value.size(), 4u);
  EXPECT_EQ(r.value[0]["id"], "garage");
  EXPECT_EQ(r.value[1]["id"], "a");
  EXPECT_EQ(r.value[2]["title"], "Новый b");
  EXPECT_EQ(r.value[2]["parts"][0]["id"], "xb2");
  EXPECT_EQ(r.value[3]["id"], "c");

  // A definition id taken by another installed pack is refused.
  const Json clash = pack("d", Json::array({definition("xa", "ramp")}));
  // Replacement works by pack id only: a new pack cannot take over a definition that belongs to
  // another one.
  EXPECT_EQ(Packs::merge(Json::array({garage, a}), Json::array({clash})).error, "Повторяется ID детали «xa».");
  // The same incoming pack twice is a repeat.
  EXPECT_EQ(Packs::merge(Json::array({garage, b}), Json::array({b2, b2})).error, "Повторяется ID пака «b».");
}

}  // namespace
}  // namespace cranklet
