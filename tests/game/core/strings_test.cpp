// The strings table and its lookup.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/core/save_fixture.hpp"
#include "game/core/strings.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

// The placeholders of a text in order; "%%" is a literal sign, not one.
std::vector<std::string> placeholders(std::string_view s) {
  std::vector<std::string> out;
  // Stopping one short of the end keeps s[i + 1] in range and leaves a lone final '%' unrecorded.
  // The test is written as i + 1 < size because size - 1 would wrap round to a huge unsigned
  // number for an empty text.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    if (s[i + 1] == '%') {
      // With the loop's own step this passes both signs, so in "%%%d" the scan resumes at the
      // third sign and still finds "%d".
      ++i;
    } else if (s.substr(i, 4) == "%.2f") {
      out.emplace_back("%.2f");
      i += 3;
    } else {
      // Two bytes are kept whatever the second one is: "%5d" comes out as "%5", which
      // OnePlaceholderSequencePerRow then rejects, so a mistyped placeholder is reported instead
      // of skipped.
      out.emplace_back(s.substr(i, 2));
      ++i;
    }
  }
  return out;
}

// Joins the tables into one list and keeps repeated keys, since the first test below looks for a
// key that occurs twice, even in two different tables.
std::vector<TextRow> all_rows() {
  std::vector<TextRow> out;
  for (const auto table : Strings::tables()) out.insert(out.end(), table.begin(), table.end());
  return out;
}

TEST(Strings, EveryKeyAnswersInAllThreeLanguages) {
  std::set<std::string_view> keys;
  for (const TextRow& row : all_rows()) {
    EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
    // An assert, because the loop below indexes three columns and must not run on a row with
    // fewer.
    ASSERT_EQ(row.text.size(), 3u) << row.key;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FALSE(row.text[i].empty()) << row.key << " column " << i;
      EXPECT_TRUE(text::valid_utf8(row.text[i])) << row.key;
    }
    for (const auto& [code, name] : Strings::LANGUAGES) {
      (void)name;
      // line() answers an unknown key with the key itself, so equality here means the lookup
      // failed. It follows that no row may have a text equal to its own key in a listed language.
      EXPECT_NE(Strings::line(row.key, code), row.key) << row.key << " in " << code;
    }
  }
  // The loop would also pass over empty tables; naming one key that must exist rules that out.
  EXPECT_TRUE(keys.count("save_unreadable"));
}

TEST(Strings, GivenRowsWordForWord) {
  const Json given = Json::parse(testing::slurp(CRANKLET_GIVEN_TEXTS));
  // slurp() gives an empty string for a file it can't open, so the fixed count also keeps a wrong
  // path from passing as a loop over no rows. It has to change together with the given file.
  ASSERT_EQ(given.size(), 57u);
  for (const Json& row : given) {
    const std::string key = row[0];
    const TextRow* found = Strings::row(key);
    ASSERT_NE(found, nullptr) << key;
    // A given row is the key followed by its three texts, hence the shift: text[0] is compared
    // with row[1] and text[2] with row[3].
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(found->text[i], row[i + 1].get<std::string>()) << key << " " << i;
  }
}

// Callers of text::fill pass one argument order for every language, so a translation may move
// words around the placeholders but not swap two of different kinds. Column 0 is the reference:
// once columns 1 and 2 equal it, checking the allowed kinds there covers all three.
TEST(Strings, OnePlaceholderSequencePerRow) {
  for (const TextRow& row : all_rows()) {
    const auto ru = placeholders(row.text[0]);
    EXPECT_EQ(placeholders(row.text[1]), ru) << row.key;
    EXPECT_EQ(placeholders(row.text[2]), ru) << row.key;
    for (const auto& p : ru) EXPECT_TRUE(p == "%d" || p == "%s" || p == "%.2f") << row.key << " " << p;
  }
  EXPECT_EQ(placeholders("Kütle ×%.2f · Tutuş %%%d · Sekme %%%d"), (std::vector<std::string>{"%.2f", "%d", "%d"}));
}

TEST(Strings, Typography) {
  for (const TextRow& row : all_rows()) {
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string_view t = row.text[i];
      EXPECT_EQ(t.find('\''), std::string_view::npos) << row.key << ": the apostrophe is ’";
      EXPECT_EQ(t.find("..."), std::string_view::npos) << row.key << ": the ellipsis is …";
      EXPECT_EQ(t.find("  "), std::string_view::npos) << row.key;
      EXPECT_EQ(t.find('"'), std::string_view::npos) << row.key << ": quotes are «» or none";
    }
  }
}

TEST(Strings, NameTokens) {
  EXPECT_EQ(Strings::line("pet_vasya", "ru_RU"), "Вася");
  EXPECT_EQ(Strings::line("pet_vasya", "en_US"), "Vicky");
  EXPECT_EQ(Strings::line("pet_murka", "tr"), "Duman");
  EXPECT_EQ(Strings::line("mentor", "zh"), "小薇");
  EXPECT_EQ(Strings::line("back", "zh"), "Back");
  EXPECT_EQ(Strings::line("trail_note", "ru"), "Вася пока придумывает, как достать эту игрушку.");
  EXPECT_EQ(Strings::line("trail_note", "en"), "Vicky is still figuring out how to get this toy.");
  EXPECT_EQ(Strings::line("objective_default", "tr"), "Boncuk oyuncağını arıyor. Oyuncağı bitiş hunisine ulaştır.");
  // A column of English with the Chinese names.
  EXPECT_EQ(Strings::line("chat_note", "zh"), "For now only 小薇 and 小栗 chat here.");
  for (const TextRow& row : all_rows()) {
    const std::string_view ru = row.text[0];
    if (row.key == "trail_note" || row.key == "objective_default") {
      EXPECT_EQ(ru.find("{mentor}"), std::string_view::npos) << row.key;
    }
    for (const auto& [code, name] : Strings::LANGUAGES) {
      (void)name;
      // A brace left in the answer means a token that was not replaced, so a text can't use '{'
      // for itself either.
      EXPECT_EQ(Strings::line(row.key, code).find('{'), std::string::npos) << row.key;
    }
  }
}

TEST(Strings, LookupCases) {
  struct Case {
    const char* key;
    const char* language;
    const char* expected;
  };
  // The language column shows how a tag is read: outer spaces, letter case, region, encoding and
  // an @ suffix don't matter, so " TR " and "tr_TR@euro" both select Turkish, while de_DE gets
  // English. The last two rows fix the answer for an unknown key and for an empty one: the key
  // itself.
  const Case cases[] = {
      {"oil", "ru", "Масло"},
      {"tray_oil", "ru", "Масло для лотка"},
      {"oil_coating", "en", "Oil coating"},
      {"none", "tr", "Kaplamasız"},
      {"wood", "tr", "Ahşap"},
      {"natural_rubber", "en", "Natural rubber"},
      {"brine", "ru", "Солёная вода"},
      {"syrup", "tr", "Şurup"},
      {"spiral_ramp", "en", "Spiral ramp"},
      {"gap_3", "ru", "3 · По центру"},
      {"quarter_bend", "tr", "Keskin 90°"},
      {"game", "ru", "Cranklet"},
      {"game", "tr", "Cranklet"},
      {"run", " TR ", "Başlat"},
      {"run", "ru.UTF-8", "Пуск"},
      {"run", "de_DE", "Run"},
      {"result_title", "tr_TR@euro", "Bölüm tamamlandı!"},
      {"no_such_key", "ru", "no_such_key"},
      {"", "en", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Strings::line(c.key, c.language), c.expected) << c.key << " " << c.language;
}

TEST(Strings, FilledTexts) {
  // Arguments arrive as finished strings, so rounding to two digits belongs to format_fixed. "%%"
  // turns into one sign, which lets Turkish put it before the number, %23, and Russian after it,
  // 76%.
  EXPECT_EQ(text::fill(Strings::line("material_stats", "tr"), {text::format_fixed(1.85, 2), "23", "4"}),
            "Kütle ×1.85 · Tutuş %23 · Sekme %4");
  EXPECT_EQ(text::fill(Strings::line("material_stats", "ru"), {text::format_fixed(0.32, 2), "76", "12"}),
            "Масса ×0.32 · Сцепление 76% · Отскок 12%");
  EXPECT_EQ(text::fill(Strings::line("character_effects", "tr"), {"125"}), "Jeton %125");
  EXPECT_EQ(text::fill(Strings::line("received", "en"), {"1", "2"}), "In the funnel · 1 of 2");
  EXPECT_EQ(text::fill(Strings::line("opus_help", "en"), {}), "Drag the start and finish.\nTap to set their rules.");
  // A nickname is only ever an argument: its own signs stay as written.
  EXPECT_EQ(text::fill(Strings::line("profile_delete_one", "ru"), {"%d%%s"}),
            "Удалить «%d%%s» вместе с прогрессом, покупками и сборками?");
}

TEST(Strings, KeyFamiliesResolve) {
  // The first test walks the rows that exist and can't notice one that is gone. Here the keys are
  // written out, so a removed or renamed row fails. The grouping is for reading only; the loop
  // treats each group alike.
  const std::vector<std::string> families[] = {
      {"journey", "union", "shop", "workshop", "feed", "pets", "profile", "settings", "inventory", "chat", "sandbox",
       "trial", "opus_magnum", "trail", "next_trail"},
      {"calendar", "gift", "dice", "trophy"},
      {"general", "clan", "direct"},
      {"parts", "materials", "modifiers", "resources", "treats", "standard_materials", "fibers", "liquids"},
      {"ramp", "short_ramp", "domino", "bumper", "seesaw", "weight", "axe", "rope", "gate", "material_gate", "spring",
       "fan", "boat", "pressure_switch", "timer", "gap_ramp", "curved_ramp", "spiral_ramp"},
      {"ramp_note", "gap_ramp_note", "curved_ramp_note", "gate_note", "material_gate_note", "spring_note", "fan_note",
       "boat_note"},
      {"gap_ramp_short", "curved_ramp_short", "material_gate_short"},
      {"pet_vasya", "pet_murka", "pet_crunch", "pet_fish", "pet_bites"},
      {"wood", "stone", "metal", "rubber", "cork", "glass", "ceramic", "ice", "natural_rubber", "oil", "sand",
       "carpet", "none", "water", "brine", "syrup"},
      {"power", "length", "form", "rpm", "mass", "delay", "target_material", "from", "to", "material",
       "surface_modifier", "ball", "cube", "star", "any", "forward", "reverse", "thread", "cord", "braid",
       "gap_position", "bend_profile", "bend_direction", "gap_1", "gap_5", "gentle_bend", "left_bend", "right_bend"},
      {"length_shortest", "length_short", "length_base", "length_plus_one", "length_plus_two", "length_plus_three",
       "length_plus_four", "part_size_mini", "part_size_small", "part_size_standard", "part_size_large",
       "part_size_big", "turn_flat", "turn_left", "turn_right", "turn_steep_left", "turn_steep_right", "turn_upright",
       "turn_inverted"},
      {"bolts", "coins"},
      {"opus_stage_domino", "opus_stage_fuse", "opus_stage_brine", "opus_stage_net", "opus_stage_spring",
       "opus_stage_oil", "opus_stage_scale", "opus_stage_spiral", "opus_stage_axe", "opus_stage_bowling",
       "opus_stage_finish"},
  };
  for (const auto& family : families) {
    for (const std::string& key : family) {
      for (const char* language : {"ru", "en", "tr"})
        EXPECT_NE(Strings::line(key, language), key) << key << " " << language;
    }
  }
  // A kind without a description answers its own key.
  EXPECT_EQ(Strings::line("domino_note", "en"), "domino_note");
}

}  // namespace
}  // namespace cranklet
