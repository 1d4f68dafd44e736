#pragma once
// The game's interface texts: one constant table of key -> Russian, English
// and Turkish text, and the one lookup through which every screen turns a
// key into shown words. The lookup also answers for the names of body
// materials, coatings, tray liquids and guide-rail labels, which live with
// their definitions in the model.
//
// Texts carry "%d", "%s", "%.2f" and "%%" for the caller to fill with
// text::fill after the lookup (all three columns hold the same ones in the
// same order), "\n" for a line break, and the name tokens "{mentor}" and
// "{murka}", which the lookup fills.
#include <span>
#include <string>
#include <string_view>

#include "model/locale_choice.hpp"

namespace cranklet {

struct TextRow {
  std::string_view key;
  TextVariants text;  // ru, en, tr
};

class Strings {
 public:
  // Key -> texts, every row with all three columns. The table is kept in
  // one file per screen family so that each family's texts stay together;
  // `tables()` lists them all, keys unique across them.
  static const std::span<const TextRow> TEXT;          // shell, menu, stories, results, pets
  static const std::span<const TextRow> JOURNEY_TEXT;  // journey map, shop, workshop page
  static const std::span<const TextRow> PROFILE_TEXT;  // profiles, settings, chats, community
  static const std::span<const TextRow> BUILD_TEXT;    // the build tools: picker, console, radial
  static const std::span<const TextRow> FREE_BUILD_TEXT;  // free build, sandbox, trials, Opus Magnum
  static const std::span<const TextRow> LESSON_TEXT;   // the lesson build screen
  static std::span<const std::span<const TextRow>> tables();
  static constexpr const auto& LANGUAGES = LocaleChoice::LANGUAGES;

  // The key's text in the language; never fails: a key without a text comes
  // back unchanged, a language without a column of its own reads English.
  static std::string line(std::string_view key, std::string_view language);

  // The table's row of a key, or nullptr.
  static const TextRow* row(std::string_view key);
};

}  // namespace cranklet
