/*
 * Chooses a character's name by language and fills it into text. Languages are first brought to
 * one lower-case, hyphenated form, then matched by name_for as a full locale, a base language and
 * finally English, and expand scans its text once with names obtained that way.
 */
#include "model/character_names.hpp"

#include <algorithm>

#include "platform/text.hpp"

namespace cranklet {
namespace {

std::string_view lookup(const CharacterNames::NameTable& table, std::string_view code) {
  for (const auto& [key, name] : table)
    if (key == code) return name;
  return {};
}

// "zh_TW" becomes "zh-tw", misses, and then matches as "zh".
std::string name_for(const CharacterNames::NameTable& table, std::string_view language) {
  const std::string locale = CharacterNames::locale_of(language);
  std::string_view name = lookup(table, locale);
  if (name.empty()) name = lookup(table, CharacterNames::base_of(locale));
  if (name.empty()) name = lookup(table, "en");
  return std::string(name);
}

}  // namespace

std::string CharacterNames::locale_of(std::string_view language) {
  std::string locale = text::to_lower_ascii(language);
  std::replace(locale.begin(), locale.end(), '_', '-');
  return locale;
}

// Without a "-", find gives npos and substr keeps the whole locale. The result views the caller's
// storage and must not outlive it.
std::string_view CharacterNames::base_of(std::string_view locale) {
  return locale.substr(0, locale.find('-'));
}

std::string CharacterNames::mentor(std::string_view language) { return name_for(MENTOR, language); }

std::string CharacterNames::murka(std::string_view language) { return name_for(MURKA, language); }

std::string CharacterNames::expand(std::string_view text, std::string_view language) {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  const std::string mentor_name = mentor(language);
  const std::string murka_name = murka(language);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t brace = text.find('{', i);
    if (brace == std::string_view::npos) break;
    out.append(text.substr(i, brace - i));
    const std::string_view rest = text.substr(brace);
    if (rest.starts_with(TOKEN)) {
      out += mentor_name;
      i = brace + TOKEN.size();
    } else if (rest.starts_with(MURKA_TOKEN)) {
      out += murka_name;
      i = brace + MURKA_TOKEN.size();
    } else {
      // Only the brace is copied and the scan resumes right after it, so a token behind a stray
      // brace still matches: "{{mentor}" in English becomes "{Vicky".
      out.push_back('{');
      i = brace + 1;
    }
  }
  if (i < text.size()) out.append(text.substr(i));
  return out;
}

}  // namespace cranklet
