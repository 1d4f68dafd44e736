#pragma once
// The names of the two characters who talk to the player, and the filling of
// their tokens in any shown text. The name rule is its own: it knows a
// Chinese column, sends every other language to English, and strips no
// encoding or variant suffix.
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace cranklet {

struct CharacterNames {
  using NameTable = std::array<std::pair<std::string_view, std::string_view>, 4>;

  // Language code -> name.
  static constexpr NameTable MENTOR{{{"ru", "Вася"}, {"en", "Vicky"}, {"tr", "Boncuk"}, {"zh", "小薇"}}};
  static constexpr NameTable MURKA{{{"ru", "Муся"}, {"en", "Tilly"}, {"tr", "Duman"}, {"zh", "小栗"}}};

  static constexpr std::string_view TOKEN = "{mentor}";
  static constexpr std::string_view MURKA_TOKEN = "{murka}";

  static std::string mentor(std::string_view language);
  static std::string murka(std::string_view language);

  // Replaces every "{mentor}" and "{murka}" (lower case only) by the names
  // for the language; any other brace stays as written.
  static std::string expand(std::string_view text, std::string_view language);

  // The language lower-cased with every "_" turned into "-": the form in
  // which every authored-text look-up compares languages.
  static std::string locale_of(std::string_view language);
  // The part of a locale before its first "-".
  static std::string_view base_of(std::string_view locale);
};

}  // namespace cranklet
