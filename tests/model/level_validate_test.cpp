/*
 * Feeds LevelData::validate small altered copies of the least level and checks either the exact
 * message or the cleaned document that comes back. A table pairs each alteration with its message,
 * and two tests run that table, one on the document itself and one on its text through
 * LevelData::parse. Further tests cover which of two faults is reported, how values are
 * normalised, and how packs, ropes, campaign settings and older versions are read. The last test
 * compares the overlap verdict with PartOverlap::intersects on generated pairs. Each test builds
 * its own documents, so the tests share no changing state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/economy.hpp"
#include "model/level_data.hpp"
#include "model/level_fixture.hpp"
#include "model/overlap.hpp"
#include "model/packs.hpp"

namespace cranklet {
namespace {

using testing::minimal_level;
using testing::part;

// One way to break the least document, with the message it must give.
struct RuleCase {
  const char* name;
  // Gets a fresh least document and may replace it altogether, as the first case does by making it
  // an array.
  std::function<void(Json&)> change;
  // The whole message is compared, so a change of wording in the validator has to be repeated
  // here.
  const char* message;
};

// In the least document index 0 is the start and index 1 the finish; the cases that alter or erase
// them rely on that order.
Json& parts_of(Json& doc) { return doc["parts"]; }
// Appends without any check, so a case can put in a bare number as easily as a part.
void add(Json& doc, Json record) { doc["parts"].push_back(std::move(record)); }

// The position is that of the fixed first end, and attach names the part hung on the other. A case
// that needs the first end to move adds attach_from itself.
Json rope(const char* id, double x, double y, const char* attach) {
  Json r = part(id, "rope", x, y);
  r["attach"] = attach;
  return r;
}

const std::vector<RuleCase>& rule_cases() {
  // Built once, on the first call, and shared by both tests that walk the table.
  static const std::vector<RuleCase> cases = {
      // Document.
      {"not an object", [](Json& d) { d = Json::array(); }, "Нужен формат cranklet.level."},
      {"other format", [](Json& d) { d["format"] = "cranklet.pack"; }, "Нужен формат cranklet.level."},
      {"format missing", [](Json& d) { d.erase("format"); }, "Нужен формат cranklet.level."},
      {"version 7", [](Json& d) { d["version"] = 7; }, "Нужен формат cranklet.level версии от 1 до 6."},
      {"version 2.5", [](Json& d) { d["version"] = 2.5; }, "Нужен формат cranklet.level версии от 1 до 6."},
      {"version as text", [](Json& d) { d["version"] = "6"; }, "Нужен формат cranklet.level версии от 1 до 6."},
      {"version 2^63", [](Json& d) { d["version"] = 9223372036854775808ULL; },
       "Нужен формат cranklet.level версии от 1 до 6."},
      {"version missing", [](Json& d) { d.erase("version"); }, "Нужен формат cranklet.level версии от 1 до 6."},
      {"width 11", [](Json& d) { d["width"] = 11; }, "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"width missing", [](Json& d) { d.erase("width"); },
       "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"height 16.5", [](Json& d) { d["height"] = 16.5; },
       "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"height 97", [](Json& d) { d["height"] = 97; }, "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"height 1e308", [](Json& d) { d["height"] = 1e308; },
       "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"height NaN as text", [](Json& d) { d["height"] = "NaN"; },
       "Ширина поля должна быть 10, высота — целое число от 16 до 96."},
      {"title 73 letters", [](Json& d) { d["title"] = std::string(73, 'a'); },
       "Название должно содержать от 1 до 72 символов."},
      {"title 70 letters in four blanks", [](Json& d) { d["title"] = "  " + std::string(70, 'a') + "  "; },
       "Название должно содержать от 1 до 72 символов."},
      {"blank title", [](Json& d) { d["title"] = " \t "; }, "Название должно содержать от 1 до 72 символов."},
      {"title a number", [](Json& d) { d["title"] = 5; }, "Название должно содержать от 1 до 72 символов."},
      {"theme", [](Json& d) { d["theme"] = "dark"; }, "Неизвестное оформление поля."},
      {"parts missing", [](Json& d) { d.erase("parts"); },
       "В поле parts ожидается список из не более чем 160 деталей."},
      {"parts an object", [](Json& d) { d["parts"] = Json::object(); },
       "В поле parts ожидается список из не более чем 160 деталей."},
      {"161 parts",
       [](Json& d) {
         // With the start and the finish this makes 161, one over the limit. The copies also share
         // one id, so the expected message shows that the count is checked before the parts.
         for (int i = 0; i < 159; ++i) add(d, part("p", "domino", 1, 1));
       },
       "В поле parts ожидается список из не более чем 160 деталей."},
      {"field walls", [](Json& d) { d["field_walls"] = "yes"; }, "Границы поля задаются значением true или false."},
      {"dialogue", [](Json& d) { d["dialogue"] = Json{{"steps", 5}}; },
       "Некорректные реплики, ключи шагов, коды языков или позы в dialogue."},
      {"dialogue title 73",
       [](Json& d) {
         // The long title is in a language other than the default, so the limit holds for every
         // language given.
         d["dialogue"] = Json{{"default_language", "ru"}, {"steps", {{"title", {{"en", std::string(73, 'x')}}}}}};
       },
       "Название на каждом языке должно содержать до 72 символов."},
      {"story", [](Json& d) { d["story"] = 5; }, "Сюжет должен быть объектом JSON."},
      {"packs", [](Json& d) { d["packs"] = 5; }, "В каталоге допустимо до 24 паков."},
      {"enabled packs", [](Json& d) { d["enabled_packs"] = "garage"; }, "Ожидался список доступных паков."},
      {"enabled pack unknown", [](Json& d) { d["enabled_packs"] = Json::array({"mine"}); },
       "Неизвестный или повторяющийся доступный пак."},
      {"enabled pack twice", [](Json& d) { d["enabled_packs"] = Json::array({"garage", "garage"}); },
       "Неизвестный или повторяющийся доступный пак."},
      {"no kits", [](Json& d) { d["kits"] = Json::array(); }, "Уровню нужен хотя бы один набор."},
      {"five kits", [](Json& d) { d["kits"] = Json::array({"basic", "wind", "rigging", "workshop", "basic"}); },
       "Уровню нужен хотя бы один набор."},
      {"kit twice", [](Json& d) { d["kits"] = Json::array({"basic", "basic"}); }, "Неизвестный или повторяющийся набор."},
      {"kit unknown", [](Json& d) { d["kits"] = Json::array({"space"}); }, "Неизвестный или повторяющийся набор."},
      // Each part.
      {"part not an object", [](Json& d) { add(d, 5); }, "Деталь должна быть объектом JSON."},
      {"id repeated", [](Json& d) { add(d, part("start", "domino", 5, 5)); },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {"id empty", [](Json& d) { add(d, part("", "domino", 5, 5)); },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {"id of the run", [](Json& d) { add(d, part("@traveller", "domino", 5, 5)); },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {"id 49 letters", [](Json& d) { add(d, part(std::string(49, 'a').c_str(), "domino", 5, 5)); },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {"id a number",
       [](Json& d) {
         // The helper takes ids as text only, so the number is put in afterwards.
         Json p = part("x", "domino", 5, 5);
         p["id"] = 7;
         add(d, p);
       },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {"type unknown", [](Json& d) { add(d, part("p", "laser", 5, 5)); }, "Неизвестный тип детали «laser»."},
      {"type a number",
       [](Json& d) {
         // The type is a number here, and the message prints it as the number would be written.
         Json p = part("p", "x", 5, 5);
         p["type"] = 12;
         add(d, p);
       },
       "Неизвестный тип детали «12»."},
      {"x as text",
       [](Json& d) {
         // Text that reads as a number is not converted.
         Json p = part("p", "domino", 5, 5);
         p["x"] = "5";
         add(d, p);
       },
       "Некорректные координаты или угол детали «p»."},
      {"angle missing",
       [](Json& d) {
         // The angle has no default; a record without it is refused.
         Json p = part("p", "domino", 5, 5);
         p.erase("angle");
         add(d, p);
       },
       "Некорректные координаты или угол детали «p»."},
      {"catalog id unknown",
       [](Json& d) {
         // The message names the catalogue entry that was asked for, not the part's id.
         Json p = part("p", "domino", 5, 5);
         p["catalog_id"] = "heavy_domino";
         add(d, p);
       },
       "Не найдена совместимая деталь каталога «heavy_domino»."},
      {"catalog id of another base",
       [](Json& d) {
         // The stock pack has this entry, but an entry only serves a part whose type matches the
         // entry's base.
         Json p = part("p", "domino", 5, 5);
         p["catalog_id"] = "ball";
         add(d, p);
       },
       "Не найдена совместимая деталь каталога «ball»."},
      {"scope",
       [](Json& d) {
         Json p = part("p", "domino", 5, 5);
         p["scope"] = "world";
         add(d, p);
       },
       "У «p» неизвестная область действия."},
      {"start in the test", [](Json& d) { parts_of(d)[0]["scope"] = "test"; }, "Вход и финиш должны входить в уровень."},
      {"obstacle of the player",
       [](Json& d) {
         // An obstacle belongs to the field, so it cannot be given the player's scope.
         Json p = part("o", "obstacle", 5, 7);
         p["scope"] = "player";
         add(d, p);
       },
       "Предмет «o» относится к полю."},
      {"material",
       [](Json& d) {
         Json p = part("p", "domino", 5, 5);
         p["material"] = "gold";
         add(d, p);
       },
       "Неизвестный материал детали «p»."},
      {"coating unknown",
       [](Json& d) {
         Json p = part("p", "ramp", 5, 5);
         p["surface_modifier"] = "lava";
         add(d, p);
       },
       "Недопустимое покрытие детали «p»."},
      {"skin",
       [](Json& d) {
         Json p = part("p", "domino", 5, 5);
         p["skin"] = "blueprint";
         add(d, p);
       },
       "Неизвестное оформление у детали «p»."},
      {"settings a list",
       [](Json& d) {
         // An empty list does not pass for an empty object.
         Json p = part("p", "domino", 5, 5);
         p["settings"] = Json::array();
         add(d, p);
       },
       "Настройки «p» должны быть объектом JSON."},
      {"cargo material", [](Json& d) { d["traveller_material"] = "gold"; }, "Неизвестный материал объекта на старте."},
      {"setting unknown",
       [](Json& d) {
         // The allowed settings depend on the kind: a spring has power, and a name it does not
         // know is refused instead of being dropped like an unknown key of the part.
         Json p = part("s", "spring", 5, 5);
         p["settings"] = {{"colour", 1}};
         add(d, p);
       },
       "У «s» нет настройки «colour»."},
      {"choice unknown", [](Json& d) { parts_of(d)[0]["settings"] = {{"form", "pyramid"}}; },
       "Неверное значение «form» у детали «start»."},
      {"number out of range",
       [](Json& d) {
         // The same setting at 4 passes in CleanedValues, so it is the size of the number that is
         // refused here.
         Json p = part("s", "spring", 5, 5);
         p["settings"] = {{"power", 9}};
         add(d, p);
       },
       "«power» у детали «s» вне разрешённого диапазона."},
      {"number 2^63",
       [](Json& d) {
         // 2^63 does not fit a signed 64-bit integer. It must be refused as out of range and not
         // wrap to a negative value on conversion.
         Json p = part("s", "spring", 5, 5);
         p["settings"] = {{"power", 9223372036854775808ULL}};
         add(d, p);
       },
       "«power» у детали «s» вне разрешённого диапазона."},
      {"size step",
       [](Json& d) {
         Json p = part("p", "ramp", 5, 5);
         p["size_step"] = 5;
         add(d, p);
       },
       "У детали «p» недоступный размер."},
      {"size step on a fixed-size part",
       [](Json& d) {
         // A spring comes in one size, so even a step of 1, which another kind may allow, is
         // refused.
         Json p = part("p", "spring", 5, 5);
         p["size_step"] = 1;
         add(d, p);
       },
       "У детали «p» недоступный размер."},
      {"outside the field", [](Json& d) { add(d, part("p", "ramp", 0.5, 5)); }, "Деталь «p» выходит за границы поля."},
      {"far outside the field", [](Json& d) { add(d, part("p", "ramp", 1e308, 5)); },
       "Деталь «p» выходит за границы поля."},
      {"rope without a hung part", [](Json& d) { add(d, part("r", "rope", 5, 5)); },
       "У верёвки «r» должен быть ID подвешенной детали."},
      {"rope first end empty",
       [](Json& d) {
         // An empty attach_from is not the same as none: the key makes the first end a moving one,
         // which then needs a part.
         Json r = rope("r", 5, 5, "x");
         r["attach_from"] = "";
         add(d, r);
       },
       "У первого подвижного конца верёвки «r» должен быть ID детали."},
      {"rope hook of one number",
       [](Json& d) {
         Json r = rope("r", 5, 5, "x");
         r["hook_to"] = Json::array({1});
         add(d, r);
       },
       "Точка крепления верёвки «r» должна содержать две координаты."},
      {"rope length as text",
       [](Json& d) {
         // The text is refused as it stands and is not read as an infinite length.
         Json r = rope("r", 5, 5, "x");
         r["length"] = "Infinity";
         add(d, r);
       },
       "Некорректная длина верёвки «r»."},
      {"overlap",
       [](Json& d) {
         // The ramps are half a cell apart. The message names the later part first, then the
         // earlier one it meets.
         add(d, part("a", "ramp", 5, 5));
         add(d, part("b", "ramp", 5.5, 5));
       },
       "Детали «b» и «a» перекрываются."},
      // After the parts.
      {"no finish", [](Json& d) { parts_of(d).erase(1); }, "На уровне должны быть ровно один вход и один финиш."},
      {"two starts", [](Json& d) { add(d, part("start_2", "start", 5, 5)); },
       "На уровне должны быть ровно один вход и один финиш."},
      {"connections", [](Json& d) { d["connections"] = Json::object(); }, "В connections ожидается список проводов."},
      {"161 connections",
       [](Json& d) {
         // The entries are not even objects, yet the message is about the list, so the count is
         // checked before any wire.
         d["connections"] = Json::array();
         for (int i = 0; i < 161; ++i) d["connections"].push_back(5);
       },
       "В connections ожидается список проводов."},
      {"wire end a number", [](Json& d) { d["connections"] = Json::array({Json{{"from", "start"}, {"to", 3}}}); },
       "У провода должны быть ID начала и конца."},
      {"wire from a ramp",
       [](Json& d) {
         // Both ends exist, but a ramp cannot be the start of a wire.
         add(d, part("a", "ramp", 5, 5));
         d["connections"] = Json::array({Json{{"from", "a"}, {"to", "finish"}}});
       },
       "Несовместимый или повторный провод от «a» к «finish»."},
      {"wire to a missing part",
       [](Json& d) {
         // A wire to an id that no part has gets the same message as one between kinds that do not
         // fit.
         add(d, part("t", "timer", 5, 5));
         d["connections"] = Json::array({Json{{"from", "t"}, {"to", "lamp"}}});
       },
       "Несовместимый или повторный провод от «t» к «lamp»."},
      {"second wire of a switch",
       [](Json& d) {
         // The first wire from the switch is accepted and the second refused, although it leads to
         // a different timer.
         add(d, part("s", "pressure_switch", 5, 5));
         add(d, part("t", "timer", 5, 8));
         add(d, part("u", "timer", 5, 11));
         d["connections"] = Json::array({Json{{"from", "s"}, {"to", "t"}}, Json{{"from", "s"}, {"to", "u"}}});
       },
       "Несовместимый или повторный провод от «s» к «u»."},
      {"rope on a fixed part",
       [](Json& d) {
         // The part exists, but a ramp does not move, so a rope cannot hang it. This is decided
         // after all parts are read.
         add(d, part("a", "ramp", 5, 8));
         add(d, rope("r", 5, 5, "a"));
       },
       "Закрепите каждый подвижный конец на подвижной детали."},
      {"rope hooks too close",
       [](Json& d) {
         // Positions are in cells and the message counts pixels; a gap of 0.2 cell between the two
         // centres is too little.
         add(d, part("dom", "domino", 5, 5.2));
         add(d, rope("r", 5, 5, "dom"));
       },
       "Раздвиньте крепления минимум на 20 пикселей."},
      {"rope too short",
       [](Json& d) {
         // The length is not counted in cells: 100 falls short of the three cells from y 5 to y 8.
         add(d, part("dom", "domino", 5, 8));
         Json r = rope("r", 5, 5, "dom");
         r["length"] = 100;
         add(d, r);
       },
       "Длина верёвки должна покрывать начальное расстояние между креплениями."},
      {"two fixed ropes on one part",
       [](Json& d) {
         // Either rope would pass alone. The fault is that both have a fixed first end and hang
         // the same part.
         add(d, part("dom", "domino", 5, 8));
         add(d, rope("r", 5, 5, "dom"));
         add(d, rope("q", 6, 5, "dom"));
       },
       "У детали может быть только одна верёвка с неподвижным первым креплением."},
      // Campaign settings.
      {"campaign", [](Json& d) { d["campaign"] = Json::array(); }, "Настройки кампании должны быть объектом JSON."},
      {"budget negative", [](Json& d) { d["campaign"] = {{"budget", -1}}; },
       "Некорректные настройки бюджета или знакомства с деталями."},
      {"budget over 160 x 99", [](Json& d) { d["campaign"] = {{"budget", 15841}}; },
       "Некорректные настройки бюджета или знакомства с деталями."},
      {"introduce an object", [](Json& d) { d["campaign"] = {{"introduce", Json::object()}}; },
       "Некорректные настройки бюджета или знакомства с деталями."},
      {"introduce a field kind", [](Json& d) { d["campaign"] = {{"introduce", {"obstacle"}}}; },
       "Неизвестная или повторная обучающая деталь."},
      {"introduce twice", [](Json& d) { d["campaign"] = {{"introduce", {"ramp", "ramp"}}}; },
       "Неизвестная или повторная обучающая деталь."},
      {"difficulty", [](Json& d) { d["campaign"] = {{"difficulty", "extreme"}}; },
       "Сложность кампании должна быть easy, medium или hard."},
      {"eleven reference parts",
       [](Json& d) {
         // The last domino stands at 0.5 + 0.8 * 10 = 8.5, so the row fits the width of 10 and its
         // parts keep clear of each other. Only their number, eleven, is left to be refused.
         for (int i = 0; i < 11; ++i) add(d, part(("d" + std::to_string(i)).c_str(), "domino", 0.5 + 0.8 * i, 8));
         d["campaign"] = Json::object();
       },
       "Число деталей в решении (11) выходит за диапазон выбранной сложности."},
      {"reference too small for hard",
       [](Json& d) {
         // One reference part is too few for hard, while a level with none passes, as
         // CampaignBudgetAndDifficulty shows.
         add(d, part("dom", "domino", 5, 8));
         d["campaign"] = {{"difficulty", "hard"}};
       },
       "Число деталей в решении (1) выходит за диапазон выбранной сложности."},
  };
  return cases;
}

// Everything the least document leaves out must come back filled with its default, so later code
// can read these keys without testing for them.
TEST(LevelValidate, MinimalDocumentPasses) {
  const LevelResult r = LevelData::validate(minimal_level());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.parts.size(), 2u);
  EXPECT_EQ(r.level.data["version"], 6);
  // A document without packs gets the stock catalogue.
  EXPECT_EQ(r.level.data["packs"], Packs::stock());
  EXPECT_EQ(r.level.data["enabled_packs"], Json::array({"garage"}));
  EXPECT_EQ(r.level.data["kits"], Json::array({"basic", "wind", "rigging", "workshop"}));
  EXPECT_EQ(r.level.data["connections"], Json::array());
  EXPECT_EQ(r.level.data["field_walls"], false);
  // The start had no settings at all; the cargo material is filled in as wood.
  EXPECT_EQ(r.level.parts[0].data["settings"]["material"], "wood");
  // A guard comes from CampaignBuild::guarded; plain validation does not make one.
  EXPECT_FALSE(r.level.guard);
}

TEST(LevelValidate, EachRuleOnItsSmallestFailingDocument) {
  for (const RuleCase& c : rule_cases()) {
    // Each case starts from a new document, so no alteration carries over to the next.
    Json doc = minimal_level();
    c.change(doc);
    const LevelResult r = LevelData::validate(doc);
    EXPECT_FALSE(r.ok) << c.name;
    // Checks that do not stop the test let one run list every failing case by name.
    EXPECT_EQ(r.error, c.message) << c.name;
  }
}

TEST(LevelValidate, EveryRuleCaseFailsTheSameWayFromText) {
  // Text goes through the same rules; the dump of the changed document is
  // read back (non-object values are written as they are).
  for (const RuleCase& c : rule_cases()) {
    Json doc = minimal_level();
    c.change(doc);
    const std::string text = doc.dump();
    EXPECT_EQ(LevelData::parse(text).error, c.message) << c.name;
  }
}

// Each document breaks two rules, and the message must be that of the rule checked first. Moving a
// check within the validator shows up here even when each rule still works alone.
TEST(LevelValidate, FirstBrokenRuleWins) {
  struct Pair {
    std::function<void(Json&)> change;
    const char* message;
  };
  // For example, the second entry has an empty title and an unknown theme, and only the title is
  // reported.
  const std::vector<Pair> pairs = {
      {[](Json& d) { d["version"] = 9; d["width"] = 3; }, "Нужен формат cranklet.level версии от 1 до 6."},
      {[](Json& d) { d["title"] = ""; d["theme"] = "dark"; }, "Название должно содержать от 1 до 72 символов."},
      {[](Json& d) { d["theme"] = "dark"; d["parts"] = 1; }, "Неизвестное оформление поля."},
      {[](Json& d) { d["kits"] = Json::array(); d["field_walls"] = 1; },
       "Границы поля задаются значением true или false."},
      {[](Json& d) { d["kits"] = Json::array(); d["parts"][0]["type"] = "laser"; }, "Уровню нужен хотя бы один набор."},
      // Within one part: the id before the kind, the kind before the place.
      {[](Json& d) { add(d, Json{{"id", ""}, {"type", "laser"}}); },
       "У деталей должны быть разные непустые ID длиной до 48 символов."},
      {[](Json& d) { add(d, Json{{"id", "p"}, {"type", "laser"}}); }, "Неизвестный тип детали «laser»."},
      // An earlier part's fault before a later one's.
      {[](Json& d) {
         // The ramp at x 0.2 sticks out of the field and the next part has an unknown type. Each
         // part is checked in full before the next, so the place of the first is reported.
         add(d, part("a", "ramp", 0.2, 5));
         add(d, part("b", "laser", 5, 5));
       },
       "Деталь «a» выходит за границы поля."},
      // Parts before wires, wires before ropes, ropes before the campaign.
      {[](Json& d) {
         parts_of(d).erase(1);
         d["connections"] = 5;
       },
       "На уровне должны быть ровно один вход и один финиш."},
      {[](Json& d) {
         // The rope hangs a ramp, which is refused too, but the wires are checked earlier.
         add(d, part("a", "ramp", 5, 8));
         add(d, rope("r", 5, 5, "a"));
         d["connections"] = 5;
       },
       "В connections ожидается список проводов."},
      {[](Json& d) {
         add(d, part("a", "ramp", 5, 8));
         add(d, rope("r", 5, 5, "a"));
         d["campaign"] = 5;
       },
       "Закрепите каждый подвижный конец на подвижной детали."},
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Json doc = minimal_level();
    pairs[i].change(doc);
    // The pairs have no names, so the index tells which one failed.
    EXPECT_EQ(LevelData::validate(doc).error, pairs[i].message) << "pair " << i;
  }
}

// Accepted input is brought to one form: whole numbers become integers, titles are trimmed,
// unknown keys are dropped and angles are wrapped.
TEST(LevelValidate, CleanedValues) {
  Json doc = minimal_level();
  doc["width"] = 10.0;
  doc["height"] = 20.0;
  doc["title"] = "  Спуск  ";
  doc["extra"] = "dropped";
  // Angles are kept from -180 up to but not including 180. So 180 becomes -180, and the 190 below
  // becomes 190 - 360 = -170.
  Json a = part("a", "domino", 3, 5, 180);
  a["comment"] = "dropped";
  Json b = part("b", "domino", 5, 5, 190);
  // A whole number written with a fraction point is accepted and stored as an integer, here as 2.
  b["size_step"] = 2.0;
  Json s = part("s", "spring", 7, 5);
  s["settings"] = {{"power", 4.0}};
  add(doc, a);
  add(doc, b);
  add(doc, s);
  doc["connections"] = Json::array();
  const LevelResult r = LevelData::validate(doc);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.data["title"], "Спуск");
  // JSON numbers compare by value, so 20 equals 20.0 and the integer type needs a check of its
  // own.
  EXPECT_TRUE(r.level.data["height"].is_number_integer());
  EXPECT_EQ(r.level.data["height"], 20);
  EXPECT_FALSE(r.level.data.contains("extra"));
  // The start and the finish take indexes 0 and 1, so the added parts begin at 2.
  EXPECT_EQ(r.level.parts[2].data["angle"], -180.0);
  EXPECT_FALSE(r.level.parts[2].data.contains("comment"));
  EXPECT_EQ(r.level.parts[3].data["angle"], -170.0);
  EXPECT_TRUE(r.level.parts[3].data["size_step"].is_number_integer());
  EXPECT_TRUE(r.level.parts[4].data["settings"]["power"].is_number_integer());
  EXPECT_EQ(r.level.parts[4].data["settings"]["power"], 4);
  // The record gave neither a scope nor a catalogue id. The scope becomes that of the test, and
  // the catalogue id is taken from the type.
  EXPECT_EQ(r.level.parts[2].data["scope"], "test");
  EXPECT_EQ(r.level.parts[2].data["catalog_id"], "domino");
  ASSERT_TRUE(r.level.parts[2].definition());
  EXPECT_EQ((*r.level.parts[2].definition())["base"], "domino");
  // The cleaned document is its own cleaned form.
  const LevelResult again = LevelData::validate(r.level);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(LevelData::dump(again.level), LevelData::dump(r.level));
}

// The title in the default language, Russian here, is trimmed and replaces the document's own
// title.
TEST(LevelValidate, DialogueTitleReplacesTheTitle) {
  Json doc = minimal_level();
  doc["dialogue"] = {{"default_language", "ru"}, {"steps", {{"title", {{"ru", " Другое "}, {"en", "Other"}}}}}};
  const LevelResult r = LevelData::validate(doc);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.data["title"], "Другое");
  EXPECT_EQ(LevelData::localized_title(r.level, "en"), "Other");
  // With no dialogue there is no Turkish title, and the document's own title is given instead.
  EXPECT_EQ(LevelData::localized_title(LevelData::validate(minimal_level()).level, "tr"), "Уровень");
}

TEST(LevelValidate, PacksEnabledOrNot) {
  Json doc = minimal_level();
  // An empty list is accepted, whereas a missing one is filled with the garage pack.
  doc["enabled_packs"] = Json::array();
  ASSERT_TRUE(LevelData::validate(doc).ok);
  // A part from a pack that is not enabled still validates.
  Json mine = {{"id", "mine"}, {"title", "Мой пак"},
               {"parts", {{{"id", "heavy_domino"}, {"base", "domino"}, {"title", "Тяжёлое домино"}, {"points", 7}}}}};
  doc["packs"] = Json::array({mine});
  Json p = part("p", "domino", 5, 5);
  p["catalog_id"] = "heavy_domino";
  add(doc, p);
  const LevelResult r = LevelData::validate(doc);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.data["packs"].size(), 2u);  // the stock pack is put in
  // The 7 points come from the pack's own definition; the start and the finish add nothing.
  EXPECT_EQ(LevelData::score(r.level), 7);
}

TEST(LevelValidate, LevelsWithTheirOwnPacksCheckOnTwoThreadsAtOnce) {
  // Each level's part comes from its own pack; a checker that took the other
  // thread's catalogue would call the part unknown or score it wrongly.
  auto level_with_pack = [](const char* definition, int points) {
    Json doc = minimal_level();
    Json pack = {{"id", "mine"}, {"title", "Мой пак"},
                 {"parts", {{{"id", definition}, {"base", "domino"}, {"title", "Домино"}, {"points", points}}}}};
    doc["packs"] = Json::array({pack});
    Json p = part("p", "domino", 5, 5);
    p["catalog_id"] = definition;
    add(doc, p);
    return doc;
  };
  // Both packs have the same id but differ in the definition's name and points, so a mixed-up
  // catalogue shows either as an unknown part or as a score of 9 instead of 7.
  const Json a = level_with_pack("domino_a", 7);
  const Json b = level_with_pack("domino_b", 9);
  // Each thread counts into its own integer, and the main thread reads it only after the join, so
  // no lock is needed. The checks of the test library stay on the main thread.
  auto check = [](const Json& doc, int points, int* wrong) {
    // Many rounds make it likely that the two threads are validating at the same moment.
    for (int i = 0; i < 300; ++i) {
      const LevelResult r = LevelData::validate(doc);
      if (!r.ok || LevelData::score(r.level) != points) ++*wrong;
    }
  };
  int wrong_a = 0, wrong_b = 0;
  // A thread copies its arguments, so the document is passed by reference wrapper. It must outlive
  // the thread, which the joins below ensure.
  std::thread ta(check, std::cref(a), 7, &wrong_a);
  std::thread tb(check, std::cref(b), 9, &wrong_b);
  ta.join();
  tb.join();
  EXPECT_EQ(wrong_a, 0);
  EXPECT_EQ(wrong_b, 0);
}

TEST(LevelValidate, RopesWithFixedAndMovingFirstEnds) {
  Json doc = minimal_level();
  add(doc, part("dom", "domino", 5, 8));
  add(doc, part("dom2", "domino", 3, 8));
  add(doc, rope("r", 5, 5, "dom"));
  Json q = rope("q", 6, 5, "dom");
  // This rope hangs the same domino as the first one, but its first end moves with another part,
  // so the limit of one rope with a fixed first end is not reached.
  q["attach_from"] = "dom2";
  add(doc, q);
  const LevelResult r = LevelData::validate(doc);
  ASSERT_TRUE(r.ok) << r.error;
  // The second domino already carries the moving end of the rope above. That does not count
  // against it, and it may still hang from a fixed point.
  Json hooked = rope("h", 4, 5, "dom2");
  hooked["hook_to"] = Json::array({1, 2});
  hooked["length"] = 200;
  add(doc, hooked);
  const LevelResult with_hooks = LevelData::validate(doc);
  ASSERT_TRUE(with_hooks.ok) << with_hooks.error;
  // A reference into the result, valid as long as the result itself is.
  const Json& stored = with_hooks.level.parts.back().data;
  EXPECT_EQ(stored["hook_to"], Json::array({1.0, 2.0}));
  // The length was given as the integer 200. Comparing values would not tell the two number types
  // apart, so the type is checked.
  EXPECT_TRUE(stored["length"].is_number_float());
}

TEST(LevelValidate, CampaignBudgetAndDifficulty) {
  // Places a row of dominoes without a scope, which makes them the reference solution, and
  // validates it with the given campaign settings.
  auto with_test_parts = [](int count, Json campaign) {
    Json doc = minimal_level();
    for (int i = 0; i < count; ++i) add(doc, part(("d" + std::to_string(i)).c_str(), "domino", 0.5 + 0.8 * i, 8));
    doc["campaign"] = std::move(campaign);
    return LevelData::validate(doc);
  };
  // The budget of 3 gives way to what the eight reference parts cost, so the stored budget covers
  // the solution. The difficulty is not given and is chosen from the number of parts: eight make
  // medium.
  const LevelResult eight = with_test_parts(8, {{"budget", 3}, {"introduce", {"domino"}}});
  ASSERT_TRUE(eight.ok) << eight.error;
  EXPECT_EQ(eight.level.data["campaign"]["difficulty"], "medium");
  EXPECT_EQ(eight.level.data["campaign"]["budget"], Economy::spending(eight.level.parts, "test"));
  EXPECT_EQ(eight.level.data["campaign"]["introduce"], Json::array({"domino"}));

  // With no reference parts there is no count to hold against the difficulty, so hard is kept as
  // stated, and so is the budget of 40.
  const LevelResult hard = with_test_parts(0, {{"difficulty", "hard"}, {"budget", 40}});
  ASSERT_TRUE(hard.ok) << hard.error;
  EXPECT_EQ(hard.level.data["campaign"]["difficulty"], "hard");
  EXPECT_EQ(hard.level.data["campaign"]["budget"], 40);

  // With neither parts nor a stated difficulty none is chosen, and the key stays absent, while the
  // budget is still filled in as 0.
  const LevelResult none = with_test_parts(0, Json::object());
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_FALSE(none.level.data["campaign"].contains("difficulty"));
  EXPECT_EQ(none.level.data["campaign"]["budget"], 0);
}

// Every version from 1 to 6 is read by the same rules and stored as version 6. The cargo material
// of the older top-level key moves into the settings of the start, and the old key is not written
// again.
TEST(LevelValidate, OlderVersionsReadAlike) {
  for (int version = 1; version <= 6; ++version) {
    Json doc = minimal_level();
    doc["version"] = version;
    doc["traveller_material"] = "stone";
    const LevelResult r = LevelData::validate(doc);
    ASSERT_TRUE(r.ok) << "version " << version << ": " << r.error;
    EXPECT_EQ(r.level.data["version"], 6);
    EXPECT_FALSE(r.level.data.contains("traveller_material"));
    EXPECT_EQ(r.level.parts[0].data["settings"]["material"], "stone");
    const std::string text = LevelData::dump(r.level);
    EXPECT_EQ(text.find("traveller_material"), std::string::npos);
  }
  // The start's own setting wins over the older top-level key.
  Json doc = minimal_level();
  doc["version"] = 3;
  doc["traveller_material"] = "stone";
  doc["parts"][0]["settings"] = {{"material", "glass"}};
  EXPECT_EQ(LevelData::validate(doc).level.parts[0].data["settings"]["material"], "glass");
}

TEST(LevelValidate, OutsideTextInMessagesIsEscaped) {
  // A crafted kind or id must not print a line of its own, such as a
  // verdict on another file, after the tool's "FILE: ".
  Json kind = minimal_level();
  add(kind, part("a", "ramp\nother.json: ok", 3, 5));
  EXPECT_EQ(LevelData::validate(kind).error, "Неизвестный тип детали «ramp\\nother.json: ok».");
  Json id = minimal_level();
  // The id is within 48 characters and so is accepted, control characters included. The unknown
  // scope set next produces a message that has to print it.
  add(id, part("a\r\x1b[1A\x1b[2Kother.json: ok", "domino", 3, 5, 0));
  id["parts"].back()["scope"] = "nowhere";
  EXPECT_EQ(LevelData::validate(id).error,
            "У «a\\r\\u001b[1A\\u001b[2Kother.json: ok» неизвестная область действия.");
  Json setting = minimal_level();
  add(setting, part("a", "domino", 3, 5, 0));
  // The name of a setting is outside text as well and is escaped in the same way.
  setting["parts"].back()["settings"] = {{"x\ny", 1}};
  EXPECT_EQ(LevelData::validate(setting).error, "У «a» нет настройки «x\\ny».");
}

// The old material key and the angle of 190 are both rewritten in the cleaned form, so a validator
// working on the caller's document would be noticed.
TEST(LevelValidate, NeverChangesItsArgument) {
  Json doc = minimal_level();
  doc["traveller_material"] = "stone";
  add(doc, part("a", "domino", 3, 5, 190));
  const Json before = doc;
  ASSERT_TRUE(LevelData::validate(doc).ok);
  EXPECT_EQ(doc, before);
}

}  // namespace
}  // namespace cranklet

namespace cranklet {
namespace {

// Validation asks the overlap test only of parts whose bounds meet; its
// verdict must be the test's own on every pair, whatever the kinds.
TEST(LevelValidate, OverlapVerdictIsTheOverlapTestsOwn) {
  const char* kinds[] = {"ramp", "gap_ramp", "curved_ramp", "obstacle", "boat", "cargo_dispenser",
                         "balance_scale", "ball_cradle", "domino", "bumper", "seesaw", "bowling_ball", "timer"};
  // A fixed seed, so a failing pair can be met again by running the test once more.
  std::uint32_t state = 12345u;
  auto next = [&](double lo, double hi) {
    // Unsigned 32-bit arithmetic wraps by definition, which the generator relies on.
    state = state * 1664525u + 1013904223u;
    // The low 8 bits, the least random ones of such a generator, are dropped. The other 24 are
    // divided by 2^24, giving a fraction from 0 to just under 1 that is scaled to the range from
    // lo to hi.
    return lo + (hi - lo) * (state >> 8) / double(1u << 24);
  };
  // Validates one part with only the start and the finish beside it. Gives back its cleaned record
  // with the definition, which the overlap test needs, or nothing when the part is refused.
  auto alone = [](const Json& p) -> std::optional<PartRecord> {
    Json doc = testing::minimal_level();
    // The centres of the parts lie between y 5.5 and 22.5, so a taller field with the finish at 29
    // keeps them away from the start and the finish.
    doc["height"] = 30;
    doc["parts"][1]["y"] = 29;
    doc["parts"].push_back(p);
    LevelResult r = LevelData::validate(doc);
    if (!r.ok) return std::nullopt;
    return r.level.parts.back();
  };
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 160; ++i) {
    const char* ka = kinds[i % std::size(kinds)];
    // In the first 13 rounds both kinds are equal. Each further 13 rounds shift the second kind by
    // one more, so round 13 pairs a ramp with a gap_ramp, and no ordered pair of kinds comes up
    // twice in the 160 rounds.
    const char* kb = kinds[(i / std::size(kinds) + i) % std::size(kinds)];
    const double x = next(3, 7), y = next(8, 20);
    Json a = testing::part("a", ka, x, y, next(-180, 180));
    // The second part lies within 2.5 cells of the first on each axis, close enough for both
    // meeting and separate pairs to turn up.
    Json b = testing::part("b", kb, x + next(-2.5, 2.5), y + next(-2.5, 2.5), next(-180, 180));
    auto ra = alone(a), rb = alone(b);
    if (!ra || !rb) continue;  // outside the field
    Json doc = testing::minimal_level();
    doc["height"] = 30;
    doc["parts"][1]["y"] = 29;
    doc["parts"].push_back(a);
    doc["parts"].push_back(b);
    // The later part goes first, the order in which the validator's message names them.
    const bool expected = PartOverlap::intersects(*rb, *ra);
    const LevelResult r = LevelData::validate(doc);
    // Both parts have passed alone, so a refusal of the pair is put down to their overlap.
    EXPECT_EQ(!r.ok, expected) << ka << " and " << kb << " at pair " << i << ": " << r.error;
    (expected ? overlapping : apart) += 1;
  }
  // Guards against a test that proves nothing: if nearly all pairs were skipped or fell on one
  // side, the comparison above would pass without having tried both verdicts.
  EXPECT_GT(overlapping, 10);
  EXPECT_GT(apart, 10);
}

}  // namespace
}  // namespace cranklet
