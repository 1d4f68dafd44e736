/*
 * Reduces a locale tag to a language code, the code to a column, and the column to a text. Each
 * step uses the one before it, so a tag of an unlisted language ends at the English entry.
 */
#include "model/locale_choice.hpp"

#include "platform/text.hpp"

namespace cranklet {

std::string LocaleChoice::supported(std::string_view locale) {
  std::string tag = text::to_lower_ascii(text::trim(locale));
  if (const auto dot = tag.find('.'); dot != std::string::npos) tag.resize(dot);
  if (const auto at = tag.find('@'); at != std::string::npos) tag.resize(at);
  for (char& c : tag)
    if (c == '_') c = '-';
  // Cutting at the dash comes after underscores became dashes, so "tr_TR" and "tr-TR" both leave
  // "tr".
  if (const auto dash = tag.find('-'); dash != std::string::npos) tag.resize(dash);
  for (const auto& language : LANGUAGES)
    if (language.code == tag) return tag;
  return std::string(DEFAULT);
}

std::size_t LocaleChoice::column(std::string_view locale) {
  const std::string code = supported(locale);
  for (std::size_t i = 0; i < LANGUAGES.size(); ++i)
    if (LANGUAGES[i].code == code) return i;
  return 1;
}

std::string LocaleChoice::text(const TextVariants& variants, std::string_view locale) {
  const std::size_t i = column(locale);
  if (i < variants.size()) return std::string(variants[i]);
  // Reached when the column is past the end: Turkish is column 2, and a two-entry text stops at 1.
  if (variants.size() > 1) return std::string(variants[1]);
  return std::string(variants[0]);
}

}  // namespace cranklet
