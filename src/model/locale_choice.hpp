#pragma once
// Which column of a built-in three-language text a profile's language shows.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cranklet {

// A built-in shown text in the column order of LocaleChoice::LANGUAGES:
// index 0 Russian, 1 English, 2 Turkish. Every such text has at least the
// Russian and the English entry; one of two entries has no Turkish text, and
// Turkish then shows the English one.
//
// The entries are views: a TextVariants names constant text (string literals
// in the program's tables) and never owns it.
struct TextVariants {
  std::array<std::string_view, 3> entries{};
  std::size_t count = 0;

  constexpr TextVariants() = default;
  constexpr TextVariants(std::string_view ru, std::string_view en) : entries{ru, en, {}}, count(2) {}
  constexpr TextVariants(std::string_view ru, std::string_view en, std::string_view tr)
      : entries{ru, en, tr}, count(3) {}

  constexpr std::size_t size() const { return count; }
  constexpr bool empty() const { return count == 0; }
  // The entry at i, or "" past the end.
  constexpr std::string_view operator[](std::size_t i) const { return i < count ? entries[i] : std::string_view{}; }
  constexpr bool operator==(const TextVariants& o) const {
    if (count != o.count) return false;
    for (std::size_t i = 0; i < count; ++i)
      if (entries[i] != o.entries[i]) return false;
    return true;
  }
};

struct LanguageName {
  std::string_view code;
  std::string_view name;  // the language's name in that language
};

class LocaleChoice {
 public:
  static constexpr std::string_view DEFAULT = "en";
  // Key order is the column order of every TextVariants.
  static constexpr std::array<LanguageName, 3> LANGUAGES{{
      {"ru", "Русский"},
      {"en", "English"},
      {"tr", "Türkçe"},
  }};

  // The language code that a locale tag selects, always a code of LANGUAGES:
  // "ru_RU.UTF-8" gives "ru", " EN " gives "en", "de_DE" and "" give "en".
  static std::string supported(std::string_view locale);
  // The column of the tag's language (column index in LANGUAGES); a column the
  // variants lack gives the English entry.
  static std::size_t column(std::string_view locale);
  // The entry in the column that supported(locale) selects, else the English
  // entry (index 1); an array shorter than that gives its first entry, an
  // empty one "".
  static std::string text(const TextVariants& variants, std::string_view locale);
};

}  // namespace cranklet
