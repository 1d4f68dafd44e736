/*
 * Checks level documents from creation through validation, text and back, and then the operations
 * on a level that is already valid. Most tests start from minimal_level(), add or alter a few JSON
 * fields, and pass the result through validate() or parse() to get a cleaned LevelDocument. Its
 * dump() is the canonical text, so two documents count as equal when their dumps match. The
 * remaining tests use such documents, or bare part records, to check the player's view, wires,
 * ropes, kits and score. Error messages are compared in full, so changing their wording means
 * changing the tests too.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/level_fixture.hpp"
#include "model/packs.hpp"

namespace cranklet {
namespace {

using testing::minimal_level;
using testing::part;

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
// refusal the test is marked as failed but carries on with whatever level the result holds.
LevelDocument valid(const Json& doc) {
  LevelResult r = LevelData::validate(doc);
  EXPECT_TRUE(r.ok) << r.error;
  return std::move(r.level);
}

TEST(LevelDocuments, NewDocumentsPassAndAreTheirOwnCleanedForm) {
  struct Case {
    const char* name;
    LevelDocument doc;
    const char* title;
    std::size_t parts;
  };
  const Case cases[] = {
      {"blank", LevelData::blank(), "Новый уровень", 2},
      {"demo", LevelData::demo(), "Гаражный спуск", 8},
      {"relay", LevelData::relay(), "Передача через домино", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.doc.data["title"], c.title) << c.name;
    EXPECT_EQ(c.doc.parts.size(), c.parts) << c.name;
    const LevelResult r = LevelData::validate(c.doc);
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    // Validating a new document must change nothing. Otherwise a level would differ from its own
    // saved text as soon as it was checked.
    EXPECT_EQ(LevelData::dump(r.level), LevelData::dump(c.doc)) << c.name;
  }
  // The document is kept in a named variable because part() returns a pointer into it.
  const LevelDocument demo = LevelData::demo();
  EXPECT_EQ(demo.part("rail_c")->data["angle"], -37);
  EXPECT_EQ(demo.part("rail_a")->data["scope"], "test");
  EXPECT_EQ(demo.part("crate")->data["scope"], "level");
  const LevelDocument relay = LevelData::relay();
  EXPECT_EQ(relay.part("finish")->data["x"], 8.55);
  EXPECT_EQ(relay.parts.back().data["id"], "receiver");
}

TEST(LevelText, CanonicalWhateverTheSpellingOrKeyOrder) {
  const std::string text = LevelData::dump(LevelData::demo());
  // Indentation is one tab per level, and a run of four spaces must not occur anywhere in the
  // text.
  EXPECT_NE(text.find("\n\t\"connections\""), std::string::npos);
  EXPECT_EQ(text.find("    "), std::string::npos);
  // Read back and written again: byte for byte the same.
  const LevelResult read = LevelData::parse(text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(LevelData::dump(read.level), text);

  // The same document with other number spellings and another key order.
  Json a = minimal_level();
  Json b = Json::object();
  for (const char* key : {"parts", "height", "width", "theme", "title", "version", "format"}) b[key] = a[key];
  b["height"] = 16.0;
  // These values are floats where a document would normally have integers: 1e1 must be written
  // like 10 and 6.0 like 6. Negative zero must likewise lose its sign, or equal levels would give
  // different texts.
  b["width"] = 1e1;
  b["version"] = 6.0;
  b["parts"][0]["x"] = 2.0;
  b["parts"][0]["angle"] = -0.0;
  EXPECT_EQ(LevelData::dump(valid(a)), LevelData::dump(valid(b)));
  // Two separate validations of the same input must also agree, so nothing that varies between
  // calls may reach the text.
  EXPECT_EQ(LevelData::dump(valid(a)), LevelData::dump(valid(a)));
}

TEST(LevelText, DumpFoldsTheCargoMaterialAndDropsWhatIsInMemory) {
  // A stored document of an older version, as it is, not validated.
  Json old = minimal_level();
  old["version"] = 3;
  // The older form keeps the cargo material at the top level. dump() moves it into the settings of
  // the first part, the start box, and drops the old key.
  old["traveller_material"] = "stone";
  old["parts"][0]["_spec"] = {{"points", 99}};
  old["_campaign_build"] = {{"anything", 1}};
  const std::string text = LevelData::dump(old);
  EXPECT_EQ(text.find("traveller_material"), std::string::npos);
  EXPECT_EQ(text.find("_spec"), std::string::npos);
  EXPECT_EQ(text.find("_campaign_build"), std::string::npos);
  EXPECT_EQ(Json::parse(text)["parts"][0]["settings"]["material"], "stone");
  // Without either, the cargo is wooden.
  EXPECT_EQ(Json::parse(LevelData::dump(minimal_level()))["parts"][0]["settings"]["material"], "wood");
}

TEST(LevelText, StepIdsBeginningWithAnUnderscoreSurviveAndTheirEditsShow) {
  Json doc = minimal_level();
  // Keys that begin with an underscore are dropped elsewhere as in-memory data, but here they are
  // step ids chosen by the level's writer. The filter therefore must not reach into the dialogue.
  // The braces in the line are ordinary text and must come back unchanged.
  doc["dialogue"] = Json::parse(R"({"default_language": "ru",
    "steps": {"intro": {"ru": "Привет"}, "_aside": {"ru": "Тихо, {murka} спит."}},
    "emotions": {"_aside": "whisper"}})");
  const std::string text = LevelData::dump(valid(doc));
  const LevelResult read = LevelData::parse(text);
  ASSERT_TRUE(read.ok) << read.error;
  const Json& dialogue = read.level.data["dialogue"];
  EXPECT_EQ(dialogue["steps"]["_aside"]["ru"], "Тихо, {murka} спит.");
  EXPECT_EQ(dialogue["emotions"]["_aside"], "whisper");
  EXPECT_EQ(LevelData::dump(read.level), text);

  // An edit of that line alone, or of its pose alone, is a change of text.
  Json line = doc;
  line["dialogue"]["steps"]["_aside"]["ru"] = "Тихо.";
  Json pose = doc;
  pose["dialogue"]["emotions"]["_aside"] = "sad";
  // If the step were lost in dump(), both edits would give the old text and a change to it would
  // go unnoticed.
  EXPECT_NE(LevelData::dump(valid(line)), text);
  EXPECT_NE(LevelData::dump(valid(pose)), text);
}

TEST(LevelText, InMemoryKeysOfOutsideTextAreNeverHonoured) {
  // A text that tries to carry a guard and a definition of its own.
  Json doc = minimal_level();
  doc["_campaign_build"] = {{"_fixed", Json::object()}, {"_choices", Json::object()}};
  Json p = part("cheap", "domino", 5, 5);
  p["_spec"] = {{"id", "domino"}, {"base", "domino"}, {"points", 0}, {"title", "Даром"}};
  doc["parts"].push_back(p);
  // Json's own dump() is used on purpose: LevelData::dump() would strip the underscore keys before
  // parse() ever saw them.
  const LevelResult r = LevelData::parse(doc.dump());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.level.guard);
  const PartRecord* cheap = r.level.part("cheap");
  ASSERT_TRUE(cheap && cheap->definition());
  // The definition is looked up in the catalogue, so the title and points carried in the text have
  // no effect.
  EXPECT_EQ((*cheap->definition())["title"], "Домино");
  EXPECT_FALSE(cheap->data.contains("_spec"));
  // The start and finish add nothing, so the score is that of one domino from the catalogue and
  // not the 0 the text claims.
  EXPECT_EQ(LevelData::score(r.level), Catalog::kind_spec("domino")->points);
  const std::string text = LevelData::dump(r.level);
  EXPECT_EQ(text.find("_campaign_build"), std::string::npos);
  EXPECT_EQ(text.find("_spec"), std::string::npos);
  // Nor does a document made from stored form.
  EXPECT_FALSE(LevelDocument::from_json(doc).guard);
  EXPECT_FALSE(LevelDocument::from_json(doc).data.contains("_campaign_build"));
}

TEST(LevelText, ParseRefusals) {
  EXPECT_EQ(LevelData::parse("{\n\"format\": ]").error.rfind("JSON, строка 2: ", 0), 0u);
  EXPECT_EQ(LevelData::parse("").error.rfind("JSON, строка 1: ", 0), 0u);
  // Over-long text is refused before any JSON is read.
  const std::string huge(LevelData::MAX_TEXT + 1, ' ');
  EXPECT_EQ(LevelData::parse(huge).error, "Текст уровня слишком большой.");
  // Nine megabytes of two-byte letters are fewer characters than the limit,
  // so they reach the JSON reader (which refuses them at once).
  std::string cyrillic;
  // The letter takes two bytes in UTF-8, so the text is slightly longer than MAX_TEXT in bytes but
  // only about half of it in characters. A limit counted in bytes would return the size message
  // instead.
  for (std::size_t i = 0; i < LevelData::MAX_TEXT / 2 + 8; ++i) cyrillic += "ж";
  EXPECT_EQ(LevelData::parse(cyrillic).error.rfind("JSON, строка 1: ", 0), 0u);
}

TEST(LevelView, ForPlayerKeepsTheLevelsOwnParts) {
  Json doc = minimal_level();
  Json mine = {{"id", "mine"}, {"title", "Мой пак"},
               {"parts", {{{"id", "big_domino"}, {"base", "domino"}, {"title", "Большое домино"}}}}};
  Json other = {{"id", "other"}, {"title", "Чужой пак"},
                {"parts", {{{"id", "odd_ramp"}, {"base", "ramp"}, {"title", "Странный желоб"}}}}};
  doc["packs"] = Json::array({Packs::stock()[0], mine, other});
  // Only "garage" is enabled. The pack "mine" has to survive in the view because the level's block
  // uses its big_domino, whereas nothing uses "other".
  doc["enabled_packs"] = Json::array({"garage"});
  Json fixed = part("block", "domino", 3, 5);
  fixed["scope"] = "level";
  fixed["catalog_id"] = "big_domino";  // from a pack that is not enabled
  Json lamp = part("lamp", "electric_candle", 8, 5);
  lamp["scope"] = "level";
  Json sw = part("sw", "pressure_switch", 5, 8);
  sw["scope"] = "level";
  Json timer = part("timer", "timer", 5, 11);  // a "test" part
  Json mine_switch = part("psw", "pressure_switch", 2, 11);
  mine_switch["scope"] = "player";
  for (Json* p : {&fixed, &lamp, &sw, &timer, &mine_switch}) doc["parts"].push_back(*p);
  // Each wire tests a different case: both ends stay, only the target stays, and neither end
  // stays. Only the first may remain, since a wire to or from a removed part would point at
  // nothing.
  doc["connections"] = Json::array({Json{{"from", "sw"}, {"to", "lamp"}}, Json{{"from", "timer"}, {"to", "lamp"}},
                                    Json{{"from", "psw"}, {"to", "timer"}}});
  doc["campaign"] = {{"budget", 10}};
  const LevelDocument level = valid(doc);
  const LevelDocument view = LevelData::for_player(level);

  std::vector<std::string> ids;
  for (const PartRecord& p : view.parts) ids.push_back(p.id());
  // The order of the document is kept. The timer has scope "test" and psw has scope "player", so
  // both are left out.
  EXPECT_EQ(ids, (std::vector<std::string>{"start", "finish", "block", "lamp", "sw"}));
  EXPECT_EQ(view.data["connections"], Json::array({Json{{"from", "sw"}, {"to", "lamp"}}}));
  ASSERT_EQ(view.data["packs"].size(), 2u);
  EXPECT_EQ(view.data["packs"][0]["id"], "garage");
  EXPECT_EQ(view.data["packs"][1]["id"], "mine");
  EXPECT_EQ(view.data["campaign"], level.data["campaign"]);
  EXPECT_EQ(view.data["enabled_packs"], level.data["enabled_packs"]);
  // The level itself is untouched, and the view still passes.
  EXPECT_EQ(level.parts.size(), 7u);
  EXPECT_TRUE(LevelData::validate(view).ok);
}

TEST(LevelWires, SetReplaceAndRemove) {
  Json doc = minimal_level();
  doc["parts"].push_back(part("sw", "pressure_switch", 5, 8));
  doc["parts"].push_back(part("t", "timer", 5, 11));
  doc["parts"].push_back(part("lamp", "electric_candle", 8, 5));
  doc["parts"].push_back(part("r", "ramp", 5, 4));
  LevelDocument level = valid(doc);

  EXPECT_FALSE(LevelData::set_wire(level, "r", "lamp"));       // a ramp carries no wire
  EXPECT_FALSE(LevelData::set_wire(level, "missing", "lamp"));
  EXPECT_FALSE(LevelData::set_wire(level, "sw", "r"));          // a ramp takes none
  EXPECT_FALSE(LevelData::set_wire(level, "sw", "nothing"));
  // Refused calls must leave the list as it was, with no half-made wire.
  EXPECT_EQ(level.data["connections"], Json::array());

  EXPECT_TRUE(LevelData::set_wire(level, "sw", "t"));
  EXPECT_TRUE(LevelData::set_wire(level, "t", "lamp"));
  EXPECT_EQ(LevelData::wire_target(level.data["connections"], "sw"), "t");
  EXPECT_TRUE(LevelData::set_wire(level, "sw", "lamp"));  // replaces
  // A source has at most one wire, so its old one is removed and the new one goes to the end of
  // the list. That is why t now comes before sw. A target may be shared: both wires lead to the
  // lamp.
  EXPECT_EQ(level.data["connections"],
            Json::array({Json{{"from", "t"}, {"to", "lamp"}}, Json{{"from", "sw"}, {"to", "lamp"}}}));
  // An empty target id removes the source's wire and counts as success, unlike an unknown id.
  EXPECT_TRUE(LevelData::set_wire(level, "sw", ""));  // disconnects
  EXPECT_EQ(LevelData::wire_target(level.data["connections"], "sw"), "");
  EXPECT_TRUE(LevelData::validate(level).ok);

  LevelData::set_wire(level, "sw", "t");
  // At this point the wires are t to lamp and sw to t. Removing those of t clears both, because a
  // part's wires are matched at either end.
  LevelData::remove_wires(level, "t");
  EXPECT_EQ(level.data["connections"], Json::array());

  // The targets come in document order and leave out the switch itself, the ramp, the start and
  // the finish.
  const auto targets = LevelData::wire_targets(level.parts, *level.part("sw"));
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].id(), "t");
  EXPECT_EQ(targets[1].id(), "lamp");
  EXPECT_FALSE(LevelData::wire_allowed(level.part("sw"), nullptr));
  const PartRecord empty;
  EXPECT_FALSE(LevelData::wire_allowed(level.part("sw"), &empty));
}

// The position is the rope's own hook, and "attach" names the part that holds its moving end.
PartRecord rope_record(double x, double y, const char* attach, const char* scope = "test") {
  Json r = part("rope", "rope", x, y);
  r["attach"] = attach;
  r["scope"] = scope;
  return PartRecord(r);
}

// A domino is used because it can move; a rope's moving end is refused on a fixed part such as the
// ramp below.
PartRecord loose(const char* id, double x, double y, const char* scope = "level") {
  Json p = part(id, "domino", x, y);
  p["scope"] = scope;
  return PartRecord(p);
}

TEST(LevelRopes, MessagesInTheirOrderAndLanguage) {
  const std::vector<PartRecord> parts = {loose("a", 5, 8), loose("b", 3, 8), loose("mine", 7, 8, "player"),
                                         PartRecord(part("fixed", "ramp", 5, 12))};
  struct Case {
    const char* name;
    PartRecord rope;
    int message;  // 0 for none
  };
  PartRecord same = rope_record(5, 5, "a");
  // Naming the same part at both ends is reported before either id is looked up, which the pair of
  // "ghost" ends confirms.
  same.data["attach_from"] = "a";
  PartRecord same_missing = rope_record(5, 5, "ghost");
  same_missing.data["attach_from"] = "ghost";
  PartRecord number_end = rope_record(5, 5, "a");
  // An id that isn't a string is treated like a missing part and gets the same message, not an
  // error.
  number_end.data["attach"] = 5;
  PartRecord level_on_player = rope_record(5, 5, "mine", "level");
  PartRecord player_on_player = rope_record(5, 5, "mine", "player");
  PartRecord long_rope = rope_record(5, 5, "a");
  // There is no upper limit on the length as long as the number is finite.
  long_rope.data["length"] = 1e308;
  PartRecord short_rope = rope_record(5, 5, "a");
  short_rope.data["length"] = 19.5;
  PartRecord hooks_far = rope_record(5, 5, "a");
  // Each coordinate is finite, but the distance between the hooks overflows to infinity. That has
  // to be caught by the distance check, because no length could cover it.
  hooks_far.data["hook_to"] = Json::array({1.7e308, 1.7e308});
  // The scopes decide who may hold on to what: a level rope can't depend on a player's part, while
  // a player's or reference rope can.
  const Case cases[] = {
      {"same ends", same, 1},
      {"same ends that do not exist", same_missing, 1},
      {"missing end", rope_record(5, 5, "ghost"), 2},
      {"end id a number", number_end, 2},
      {"fixed end part", rope_record(5, 5, "fixed"), 2},
      {"level rope on a player's part", level_on_player, 3},
      {"player's rope on a player's part", player_on_player, 0},
      {"reference rope on a player's part", rope_record(5, 5, "mine"), 0},
      {"hooks too close", rope_record(5, 7.8, "a"), 4},
      {"hooks infinitely far", hooks_far, 4},
      {"hung rope", rope_record(5, 5, "a"), 0},
      {"a long rope", long_rope, 0},
      {"length 19.5", short_rope, 5},
  };
  const TextVariants messages[] = {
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
  };
  for (const Case& c : cases) {
    for (std::size_t column = 0; column < 3; ++column) {
      const char* language = column == 0 ? "ru" : column == 1 ? "en" : "tr";
      // Message numbers start at 1 so that 0 can mean no issue, and the index is therefore one
      // lower. The columns are Russian, English and Turkish.
      const std::string expected = c.message ? std::string(messages[c.message - 1][column]) : "";
      EXPECT_EQ(LevelData::rope_issue(c.rope, parts, language), expected) << c.name << " " << language;
    }
  }
  // An unknown language gets the English text, while leaving the language out gives the Russian
  // one.
  EXPECT_EQ(LevelData::rope_issue(rope_record(5, 5, "ghost"), parts, "de"), messages[1][1]);
  EXPECT_EQ(LevelData::rope_issue(rope_record(5, 5, "ghost"), parts), messages[1][0]);
}

TEST(LevelRopes, DistanceAndLengthBounds) {
  // The rope's own hook is its position; the domino's hook is its centre.
  const std::vector<PartRecord> parts = {loose("a", 5, 5)};
  auto at_distance = [&](double units, double length) {
    // Distances are given in pixels but positions are stored in cells, hence the division. The
    // rope hangs straight above the domino, so the difference in y is the whole distance. A length
    // of 0 leaves the key out.
    PartRecord r = rope_record(5, 5 - units / Catalog::CELL, "a");
    if (length > 0) r.data["length"] = length;
    return LevelData::rope_issue(r, parts);
  };
  // The minimum of 20 has a small tolerance: falling short by 0.00005 is accepted and by 0.0002 is
  // refused.
  EXPECT_EQ(at_distance(19.99995, 20.0), "");
  EXPECT_EQ(at_distance(19.9998, 20.0), "Раздвиньте крепления минимум на 20 пикселей.");
  EXPECT_EQ(at_distance(20.00005, 20.0), "");
  EXPECT_EQ(at_distance(30, 0), "");
  // Without a length the rope is as long as the distance, which must then
  // reach 20 too.
  EXPECT_EQ(at_distance(19.99995, 0), "Длина верёвки должна покрывать начальное расстояние между креплениями.");
  // Length has a tolerance against the distance as well: a rope of 20 may be 0.00005 short, as
  // above, but not 0.0002.
  EXPECT_EQ(at_distance(20.0002, 20.0), "Длина верёвки должна покрывать начальное расстояние между креплениями.");
  EXPECT_EQ(at_distance(19.99995, 19.5), "Длина верёвки должна покрывать начальное расстояние между креплениями.");
}

TEST(LevelKits, FirstConflictWithTheKit) {
  // The basic kit: ramps, domino, bumper, spring, seesaw, ball and cube, all
  // of wood.
  auto level_with = [](Json extra, Json start_settings = Json::object()) {
    Json doc = minimal_level();
    // Replaces the start's settings as a whole; an empty object leaves the cargo at its default,
    // wood.
    doc["parts"][0]["settings"] = std::move(start_settings);
    if (!extra.is_null()) doc["parts"].push_back(std::move(extra));
    return valid(doc);
  };
  Json mine = part("p", "domino", 5, 5);
  mine["scope"] = "player";
  EXPECT_EQ(LevelData::kit_issue(level_with(mine), "basic"), "");
  // "test" and "level" parts other than the start box are not looked at.
  Json reference = part("t", "timer", 5, 5);
  EXPECT_EQ(LevelData::kit_issue(level_with(reference), "basic"), "");
  reference["scope"] = "player";
  EXPECT_EQ(LevelData::kit_issue(level_with(reference), "basic"),
            "«" + Catalog::title(PartRecord(reference)) + "» отсутствует в выбранном наборе.");
  // The start's cargo comes first.
  EXPECT_EQ(LevelData::kit_issue(level_with(reference, {{"material", "stone"}}), "basic"),
            "Выберите материал движущегося объекта из этого набора.");
  EXPECT_EQ(LevelData::kit_issue(level_with(reference, {{"material", "stone"}}), "rigging"),
            "«" + Catalog::title(PartRecord(reference)) + "» отсутствует в выбранном наборе.");
  Json metal = mine;
  metal["material"] = "metal";
  // The basic kit has the domino but not in metal, so the message asks for another material
  // instead of calling the part missing. The "wind" kit includes metal and accepts the same level.
  EXPECT_EQ(LevelData::kit_issue(level_with(metal), "basic"), "Измените материал детали «Домино» на доступный в наборе.");
  EXPECT_EQ(LevelData::kit_issue(level_with(metal), "wind"), "");
  // A kind whose setting names a cargo material.
  Json dispenser = part("cd", "cargo_dispenser", 5, 5);
  dispenser["scope"] = "player";
  dispenser["settings"] = {{"material", "glass"}};
  // The dispenser itself belongs to the kit; it is the glass in its settings that doesn't. This is
  // checked apart from the material the part is made of.
  EXPECT_EQ(LevelData::kit_issue(level_with(dispenser), "wind"),
            "Выберите доступный материал груза для «" + Catalog::title(PartRecord(dispenser)) + "».");
  // A part of a pack that is not enabled.
  Json doc = minimal_level();
  doc["enabled_packs"] = Json::array();
  doc["parts"].push_back(mine);
  // The kit does contain the domino, yet with no pack enabled the pack's message is the one
  // returned.
  EXPECT_EQ(LevelData::kit_issue(valid(doc), "basic"), "Пак детали «Домино» недоступен в этом уровне.");
}

TEST(LevelScore, PointsOfEveryPartNotOfTheLevel) {
  LevelDocument demo = LevelData::demo();
  long long expected = 0;
  for (const PartRecord& p : demo.parts) {
    if (p.data["scope"] != "level") expected += Catalog::points(p);
  }
  // Makes sure the comparison below isn't merely 0 against 0, which would pass even if no part
  // were counted.
  EXPECT_GT(expected, 0);
  EXPECT_EQ(LevelData::score(demo), expected);
  EXPECT_EQ(LevelData::campaign_reference_size(demo), 5);
  EXPECT_EQ(LevelData::score(LevelData::blank()), 0);
}

TEST(LevelNumbers, FiniteNumber) {
  EXPECT_TRUE(LevelData::finite_number(Json(3)));
  EXPECT_TRUE(LevelData::finite_number(Json(-2.5)));
  // Large values are accepted as long as they are finite. The string "NaN" and null further down
  // are refused because they aren't numbers at all.
  EXPECT_TRUE(LevelData::finite_number(Json(1e308)));
  EXPECT_FALSE(LevelData::finite_number(Json(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(LevelData::finite_number(Json(std::nan(""))));
  EXPECT_FALSE(LevelData::finite_number(Json("NaN")));
  EXPECT_FALSE(LevelData::finite_number(Json()));
}

}  // namespace
}  // namespace cranklet
