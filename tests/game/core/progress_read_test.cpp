// The sanitising read: one fixture save per reading rule.
#include <gtest/gtest.h>

#include "game/core/pet_care.hpp"
#include "game/core/save_fixture.hpp"
#include "model/campaign.hpp"

namespace cranklet {
namespace {

using testing::save_fixture;

// Reads the text directly, with no store, backup or file move involved. The language is pinned
// first so that a value taken from the system is the same on every machine.
Json read_fixture(const std::string& name) {
  testing::pin_language();
  return Progress::_read_text(save_fixture(name));
}

const Json& profile(const Json& doc, const std::string& id) { return doc.at("profiles").at(id); }

bool owns(const Json& p, std::string_view id) {
  for (const Json& e : p.at("owned"))
    if (e == id) return true;
  return false;
}

TEST(ProgressRead, FreshProfileHasItsKeysInOrder) {
  testing::pin_language("ru_RU.UTF-8");
  const Json p = Progress::_fresh();
  std::vector<std::string> keys;
  // The names are compared as a sequence, so the document type has to keep insertion order. Sorted
  // keys would fail here.
  for (const auto& [k, v] : p.items()) keys.push_back(k);
  const std::vector<std::string> expected{
      "completed", "coins", "bolts", "owned", "owned_materials", "owned_modifiers", "owned_liquids",
      "spring_level", "character_level", "language", "part_menu", "chat_source", "discovered", "scores",
      "stars", "drafts", "draft_wires", "opus", "pet", "entry_events", "sound_effects", "launch_cover_open",
      "hide_development", "nickname", "avatar", "configured"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(p["language"], "ru");
  EXPECT_EQ(p["pet"], PetCare::fresh());
  // A new profile owns the parts that are free with 0 levels completed, in the order Campaign
  // lists them.
  Json owned = Json::array();
  for (const auto& id : Campaign::free_parts(0)) owned.push_back(id);
  EXPECT_EQ(p["owned"], owned);
  // A system language the game does not take over, here German, falls back to "en".
  testing::pin_language("de_DE");
  EXPECT_EQ(Progress::_fresh()["language"], "en");
}

TEST(ProgressRead, DocumentsThatCannotServe) {
  for (const char* name : {"version4.json", "version_text.json", "no_profiles.json", "array.json",
                           "active_dropped.json", "active_number.json"})
    EXPECT_TRUE(read_fixture(name).is_null()) << name;
  // These cover text that is not a complete document, profiles given as an array, a version that
  // is not a whole number, and extra text after a valid document.
  for (const char* text : {"", "{", "null", "{\"version\":3,\"active\":\"1\",\"profiles\":[]}",
                           "{\"version\":3.5,\"active\":\"1\",\"profiles\":{\"1\":{}}}",
                           "{\"version\":3,\"active\":\"1\",\"profiles\":{\"1\":{}}} trailing"})
    EXPECT_TRUE(Progress::_read_text(text).is_null()) << text;
  // 2.0 is a whole number despite its decimal point, so it passes where 3.5 does not, and version
  // 2 is then brought up to 3.
  const Json ok = Progress::_read_text("{\"version\":2.0,\"active\":\"1\",\"profiles\":{\"1\":{}}}");
  ASSERT_TRUE(ok.is_object());
  EXPECT_EQ(ok["version"], 3);  // migrated in memory
}

TEST(ProgressRead, OnlyCanonicalProfileIdsAreKept) {
  const Json doc = read_fixture("ids.json");
  std::vector<std::string> kept;
  for (const auto& [k, v] : doc["profiles"].items()) kept.push_back(k);
  EXPECT_EQ(kept, (std::vector<std::string>{"1", "999999999", "10"}));  // file order
  // Sorting is a separate step that returns a list; the document itself keeps the file's order.
  EXPECT_EQ(Progress::_sorted_ids(doc["profiles"]), (std::vector<std::string>{"1", "10", "999999999"}));
}

TEST(ProgressRead, NumbersAreCutAndBounded) {
  const Json doc = read_fixture("numbers.json");
  const Json& a = profile(doc, "1");
  EXPECT_EQ(a["completed"], 200);  // 1e308 is above every bound
  EXPECT_EQ(a["coins"], 12);
  EXPECT_EQ(a["bolts"], 10000);
  EXPECT_EQ(a["character_level"], 2);
  EXPECT_EQ(a["spring_level"], 1);  // missing reads as its low bound
  const Json& b = profile(doc, "2");
  EXPECT_EQ(b["coins"], 0);
  EXPECT_EQ(b["bolts"], 0);
  EXPECT_EQ(b["completed"], 0);
  EXPECT_EQ(b["spring_level"], 2);
  const Json& c = profile(doc, "3");
  EXPECT_EQ(c["coins"], 0);  // "100" is text
  EXPECT_EQ(c["bolts"], 0);
  EXPECT_EQ(c["character_level"], 0);

  struct Case {
    Json value;
    long long expected;
  };
  // A number is cut toward zero and then held within the bounds: 49.999 gives 49, not 50, and
  // -12.9 gives 0. Text, booleans, null and arrays are not converted and give the low bound. 1e308
  // has to be bounded before it becomes an integer, because C++ leaves such a conversion
  // undefined.
  const Case cases[] = {{12.9, 12},  {-12.9, 0}, {1e308, 50},  {-1e308, 0}, {"7", 0},  {true, 0},
                        {nullptr, 0}, {49.999, 49}, {Json::array(), 0}, {50, 50}};
  for (const auto& c2 : cases) EXPECT_EQ(Progress::_bounded(&c2.value, 0, 50), c2.expected) << c2.value.dump();
  // A null pointer stands for a missing key, unlike the JSON null in the table. The answer is the
  // low bound, so here it is -2 and not 0.
  EXPECT_EQ(Progress::_bounded(nullptr, -2, 2), -2);
}

TEST(ProgressRead, VersionOneAndTwoMigrate) {
  const Json doc = read_fixture("version1.json");
  const Json& a = profile(doc, "1");
  EXPECT_EQ(a["character_level"], 1);
  for (const char* id : {"short_ramp", "domino", "pressure_switch", "timer", "brake_net", "gap_ramp", "curved_ramp"})
    EXPECT_TRUE(owns(a, id)) << id;
  const Json& b = profile(doc, "2");
  EXPECT_EQ(b["character_level"], 3);
  // Parts are granted for each profile separately: this one gets brake_net but not gap_ramp, while
  // profile 1 of the same file gets both.
  EXPECT_FALSE(owns(b, "gap_ramp"));
  EXPECT_TRUE(owns(b, "brake_net"));
  // The expected ids come from the table itself, so a new entry there is checked here without
  // further change.
  for (const auto& [id, after] : Campaign::GARAGE_UNLOCKS) EXPECT_TRUE(owns(profile(doc, "3"), id)) << id;
  EXPECT_EQ(profile(doc, "3")["character_level"], 0);

  const Json two = read_fixture("version2.json");
  EXPECT_EQ(profile(two, "1")["character_level"], 0);  // the spring rule is version 1's only
  // A version 2 document still gains parts on reading, but not the same ones as the version 1
  // profiles above.
  EXPECT_TRUE(owns(profile(two, "1"), "balance_scale"));
  EXPECT_FALSE(owns(profile(two, "1"), "brake_net"));
}

TEST(ProgressRead, IdentityOnlyWhenConfiguredOrStarted) {
  const Json doc = read_fixture("identity.json");
  EXPECT_EQ(profile(doc, "1")["nickname"], "");
  EXPECT_EQ(profile(doc, "1")["avatar"], 0);
  EXPECT_EQ(profile(doc, "1")["configured"], false);
  // Forty Cyrillic letters take 80 bytes in UTF-8, so a limit counted in bytes would cut this
  // name, possibly in the middle of a letter.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "Щ";
  EXPECT_EQ(profile(doc, "2")["nickname"], forty);
  EXPECT_EQ(profile(doc, "2")["avatar"], 4);
  EXPECT_EQ(profile(doc, "3")["nickname"], "");
  // The same top value of 27 that new_profile clamps to.
  EXPECT_EQ(profile(doc, "3")["avatar"], 27);
  EXPECT_EQ(profile(doc, "3")["configured"], true);
  EXPECT_EQ(profile(doc, "4")["configured"], false);  // "yes" is no boolean
}

TEST(ProgressRead, ChoicesAndFlags) {
  const Json doc = read_fixture("choices.json");
  const Json& a = profile(doc, "1");
  EXPECT_EQ(a["part_menu"], "radial");
  EXPECT_EQ(a["chat_source"], "clan");
  EXPECT_EQ(a["sound_effects"], false);
  EXPECT_EQ(a["launch_cover_open"], true);
  EXPECT_EQ(a["hide_development"], true);
  EXPECT_EQ(a["language"], "pt_BR");  // any text
  const Json& b = profile(doc, "2");
  EXPECT_EQ(b["part_menu"], "panel");
  EXPECT_EQ(b["chat_source"], "general");
  EXPECT_EQ(b["sound_effects"], true);
  EXPECT_EQ(b["launch_cover_open"], false);
  EXPECT_EQ(b["language"], "en");
}

TEST(ProgressRead, EntryEventsKnownOnceInTableOrder) {
  const Json doc = read_fixture("entry_events.json");
  // The result follows the table of known events, not the order in the save.
  EXPECT_EQ(profile(doc, "1")["entry_events"], Json::parse(R"(["first_launch","menu"])"));
  EXPECT_EQ(profile(doc, "2")["entry_events"], Json::array());
}

TEST(ProgressRead, PetsKeepFreshValuesOnDayZero) {
  const Json doc = read_fixture("pets.json");
  const Json& room = profile(doc, "1")["pet"];
  EXPECT_EQ(room["day"], 0);
  EXPECT_EQ(room["calories"], 0);
  EXPECT_EQ(room["streak"], 0);
  EXPECT_EQ(room["plump"], false);
  // The stock is kept although the counters around it are reset, because it does not belong to any
  // day. 999 is also the count at which buying another treat is refused.
  EXPECT_EQ(room["stock"], Json::parse(R"({"pet_fish":999,"pet_bites":2})"));
  EXPECT_EQ(room["selected"], "murka");
  // Each pet is judged by its own day, so this state survives while the outer one, on day 0,
  // starts afresh.
  EXPECT_EQ(room["murka"], Json::parse(R"({"day":20000,"calories":61,"streak":-2,"plump":false})"));
  const Json& other = profile(doc, "2")["pet"];
  EXPECT_EQ(other["calories"], 44);
  EXPECT_EQ(other["streak"], 0);  // missing reads as 0
  EXPECT_EQ(other["plump"], true);
  EXPECT_EQ(other["selected"], "vasya");
  EXPECT_EQ(other["murka"], PetCare::fresh_state());
}

TEST(ProgressRead, OwnedListsTakeValidIdsOnce) {
  const Json doc = read_fixture("owned.json");
  const Json& p = profile(doc, "1");
  // Builds the expected list as the read does: the free parts first, then the saved ids in their
  // order.
  Json expected = Json::array();
  for (const auto& id : Campaign::free_parts(0)) expected.push_back(id);
  // The middle id is 48 characters long and must still be accepted.
  const std::vector<std::string> saved{"fan", std::string(48, 'y'), "boat"};
  for (const std::string& id : saved) {
    // A saved id may already be among the free parts, and then it must not appear twice.
    if (!owns(Json{{"owned", expected}}, id)) expected.push_back(id);
  }
  EXPECT_EQ(p["owned"], expected);
  EXPECT_EQ(p["owned_materials"], Json::parse(R"(["cork"])"));
  EXPECT_EQ(p["owned_modifiers"], Json::array());
  EXPECT_EQ(p["owned_liquids"], Json::parse(R"(["syrup"])"));
}

TEST(ProgressRead, ScoresAndStarsUpToCompleted) {
  const Json doc = read_fixture("scores.json");
  const Json& p = profile(doc, "1");
  // A score of 0 keeps its entry for level 2, so it is not treated like a missing one.
  EXPECT_EQ(p["scores"], Json::parse(R"({"1":100,"2":0,"3":999999})"));
  EXPECT_EQ(p["stars"], Json::parse(R"({"3":3})"));
}

TEST(ProgressRead, DraftsTakeTheirWiresOrNothing) {
  const Json doc = read_fixture("drafts.json");
  const Json& p = profile(doc, "1");
  std::vector<std::string> levels;
  for (const auto& [k, v] : p["drafts"].items()) levels.push_back(k);
  // Level 4 keeps its draft although it has no entry in draft_wires below, so a draft does not
  // depend on its wires.
  EXPECT_EQ(levels, (std::vector<std::string>{"0", "4"}));
  EXPECT_EQ(p["drafts"]["0"][0]["id"], "p1");  // stored as saved
  EXPECT_EQ(p["draft_wires"], Json::parse(R"({"0":[{"source":"p1","target":"p1"}]})"));
  const Json& top = profile(doc, "2");
  EXPECT_TRUE(top["drafts"].contains("200"));
  EXPECT_FALSE(top["drafts"].contains("201"));
  // Too many wires drop the whole list instead of being cut to fit, while the draft of level 200
  // stays.
  EXPECT_FALSE(top["draft_wires"].contains("200"));  // 161 wires
}

TEST(ProgressRead, OpusWholeOrNothing) {
  const Json doc = read_fixture("opus.json");
  EXPECT_EQ(profile(doc, "1")["opus"]["height"], 24);
  EXPECT_EQ(profile(doc, "1")["opus"]["parts"].size(), 1u);
  // A refused opus leaves an empty object, the same value opus_draft gives when nothing was saved,
  // so no half-read one can reach the caller.
  for (const char* id : {"2", "3", "4"}) EXPECT_EQ(profile(doc, id)["opus"], Json::object()) << id;
}

TEST(ProgressRead, DiscoveredFlags) {
  const Json doc = read_fixture("discovered.json");
  EXPECT_EQ(profile(doc, "1")["discovered"], Json::parse(R"(["gate","spring"])"));
  EXPECT_EQ(profile(doc, "2")["discovered"], Json::array());
}

TEST(ProgressRead, WrittenFormReadsBackTheSame) {
  // Reading, writing and reading again must settle after the first pass, or a save would change
  // each time it is opened and committed. The version 1 file also shows that a migrated document
  // is not migrated a second time.
  for (const char* name : {"numbers.json", "version1.json", "identity.json", "pets.json", "owned.json",
                           "scores.json", "drafts.json", "opus.json", "choices.json"}) {
    const Json once = read_fixture(name);
    const std::string written = json::dump_compact(once);
    // An empty text would pass the search for "_spec" below, so it is ruled out first.
    ASSERT_FALSE(written.empty()) << name;
    EXPECT_EQ(written.find("_spec"), std::string::npos) << name;
    // Comparing the texts and not the documents checks the order of the keys as well as their
    // values.
    EXPECT_EQ(json::dump_compact(Progress::_read_text(written)), written) << name;
  }
}

}  // namespace
}  // namespace cranklet
