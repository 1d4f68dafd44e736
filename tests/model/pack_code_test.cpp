/*
 * Exercises the text form of a pack, in which Packs::encode wraps it in an envelope with a format
 * name and a version, and Packs::decode reads that text back. decode hands the inner pack to the
 * same validation as Packs::validate_pack, so what comes out is the cleaned pack and not the
 * text's literal content. Refusals go from the outside in: length, then JSON syntax, then the
 * envelope, then the pack. Errors are compared as the exact Russian text shown to the player, so
 * rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include "model/asset_png_fixture.hpp"
#include "model/packs.hpp"
#include "platform/base64.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

// Deliberately not in cleaned form: the ramp's title has blanks around it, its tint is in capitals
// and both definitions leave out fields. Validation has to change it, which is what makes raw and
// cleaned codes worth comparing.
Json sample_pack() {
  Json sprite = PartAsset::default_for(testing::png_text(5, 4), 36.5, 18);
  sprite["anchors"] = Json{{"snap_b", Json::array({1, 0.5})}, {"snap_a", Json::array({0, 0.5})}};
  sprite["resize"] = Json{{"mode", "x"}, {"step", 20}, {"min", -1}, {"max", 3}, {"cap_a", 15}, {"cap_b", 15}};
  Json ramp = Json{{"id", "brass_ramp"}, {"base", "ramp"}, {"title", " Латунный жёлоб "}, {"points", 4},
                   {"material", "metal"}, {"tint", "#C0A060"}, {"surface_modifier", "oil"}, {"asset", sprite}};
  Json fan = Json{{"id", "duct_fan"}, {"base", "fan"}, {"title", "Турбина"}, {"settings", {{"rpm", 5}}},
                  {"unlock_after_level", 20}};
  return Json{{"id", "workshop_extras"}, {"title", "Находки мастерской"}, {"parts", Json::array({ramp, fan})}};
}

TEST(PackCode, WrittenAndReadBackIdentical) {
  // The comparison starts from the cleaned pack because decode validates what it reads; the raw
  // sample would not come back equal to itself.
  const ValidationResult cleaned = Packs::validate_pack(sample_pack());
  ASSERT_TRUE(cleaned.ok) << cleaned.error;
  const std::string code = Packs::encode(cleaned.value);
  ASSERT_FALSE(code.empty());
  const ValidationResult read = Packs::decode(code);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value, cleaned.value);
  EXPECT_EQ(Packs::encode(read.value), code);
  // Reading a raw pack's code gives the cleaned pack, whose code is stable.
  const ValidationResult from_raw = Packs::decode(Packs::encode(sample_pack()));
  ASSERT_TRUE(from_raw.ok) << from_raw.error;
  EXPECT_EQ(Packs::encode(from_raw.value), code);
}

TEST(PackCode, TabIndentedWithSortedKeys) {
  const Json pack = Json{{"title", "П"}, {"id", "p"}, {"parts", Json::array()}};
  EXPECT_EQ(Packs::encode(pack),
            "{\n\t\"format\": \"cranklet.pack\",\n\t\"pack\": {\n\t\t\"id\": \"p\",\n\t\t\"parts\": [],\n"
            "\t\t\"title\": \"П\"\n\t},\n\t\"version\": 2\n}");
}

TEST(PackCode, VersionsAndFormat) {
  const std::string body = R"("pack": {"id": "p", "title": "Пак", "parts": []})";
  // Puts a variable envelope head in front of a fixed, valid pack, so a refusal can only come from
  // the head.
  auto code = [&](const std::string& head) { return "{" + head + ", " + body + "}"; };
  const ValidationResult v1 = Packs::decode(code(R"("format": "cranklet.pack", "version": 1)"));
  const ValidationResult v2 = Packs::decode(code(R"("format": "cranklet.pack", "version": 2)"));
  ASSERT_TRUE(v1.ok) << v1.error;
  ASSERT_TRUE(v2.ok) << v2.error;
  EXPECT_EQ(v1.value, v2.value);
  // A whole number written as 2.0 counts as version 2, while 1.5 and the string "2" below are
  // refused.
  EXPECT_TRUE(Packs::decode(code(R"("format": "cranklet.pack", "version": 2.0)")).ok);

  const char* const wrong = "Нужен код cranklet.pack версии 1 или 2.";
  for (const char* head : {R"("format": "cranklet.pack", "version": 3)", R"("format": "cranklet.pack", "version": 0)",
                           R"("format": "cranklet.pack", "version": "2")", R"("format": "cranklet.pack", "version": 1.5)",
                           R"("format": "cranklet.level", "version": 2)", R"("format": 7, "version": 2)",
                           R"("version": 2)", R"("format": "cranklet.pack")"}) {
    EXPECT_EQ(Packs::decode(code(head)).error, wrong) << head;
  }
  // Text that is valid JSON but not an object gets the envelope message too.
  EXPECT_EQ(Packs::decode("[1, 2]").error, wrong);
  // A good envelope without a pack passes the header check and fails one step later, with the
  // pack's own message.
  EXPECT_EQ(Packs::decode(R"({"format": "cranklet.pack", "version": 2})").error,
            "У пака должны быть корректные ID и название.");
}

TEST(PackCode, UnreadableText) {
  const ValidationResult r = Packs::decode("{\n\"format\": \"cranklet.pack\",\n\"version\": }");
  ASSERT_FALSE(r.ok);
  EXPECT_TRUE(r.error.starts_with("JSON пака, строка 3: ")) << r.error;
  EXPECT_TRUE(Packs::decode("").error.starts_with("JSON пака, строка 1: ")) << Packs::decode("").error;
}

TEST(PackCode, LengthLimitInCharacters) {
  EXPECT_EQ(Packs::MAX_CODE_LENGTH, 8u * 1024 * 1024 + 512000);
  // Blanks alone are not JSON either, so getting the size message shows that length is checked
  // before parsing.
  const std::string over(Packs::MAX_CODE_LENGTH + 1, ' ');
  EXPECT_EQ(Packs::decode(over).error, "Код пака слишком большой.");
  // At the limit the text is read (here refused at its first letter as JSON).
  const std::string at = "x" + std::string(Packs::MAX_CODE_LENGTH - 1, ' ');
  EXPECT_TRUE(Packs::decode(at).error.starts_with("JSON пака, строка 1: ")) << Packs::decode(at).error.substr(0, 80);
  // Characters, not bytes: two-byte letters up to the limit in characters
  // are read although their bytes are over it.
  std::string letters = "ж";
  while (letters.size() < 2 * (Packs::MAX_CODE_LENGTH - 1)) letters += letters;
  // Doubling overshoots the target, so the string is cut back. Each letter takes two bytes, and an
  // even byte count never splits one.
  letters.resize(2 * (Packs::MAX_CODE_LENGTH - 1));
  std::string wide = "x" + letters;
  // One "x" plus MAX_CODE_LENGTH - 1 letters is exactly the limit in characters, but nearly twice
  // that in bytes.
  ASSERT_EQ(text::length(wide), Packs::MAX_CODE_LENGTH);
  ASSERT_GT(wide.size(), Packs::MAX_CODE_LENGTH);
  EXPECT_TRUE(Packs::decode(wide).error.starts_with("JSON пака, строка 1: ")) << Packs::decode(wide).error.substr(0, 80);
  wide += "ж";
  EXPECT_EQ(Packs::decode(wide).error, "Код пака слишком большой.");
}

TEST(PackCode, PackIsNotCheckedAgainstACatalogue) {
  // A pack holding a definition id that a catalogue may already have reads
  // fine on its own; merge refuses the clash when it is installed.
  const std::string code = Packs::encode(
      Json{{"id", "p"}, {"title", "Пак"}, {"parts", Json::array({Json{{"id", "x"}, {"base", "ramp"}, {"title", "Икс"}}})}});
  const ValidationResult read = Packs::decode(code);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.to_json("pack")["pack"]["parts"][0]["id"], "x");
}

}  // namespace
}  // namespace cranklet
