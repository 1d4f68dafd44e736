/*
 * Turns a text key and a language tag into the words a screen shows. The lookup tries the ids that
 * the model names itself, then a hash index over the six text tables, and last the guide-rail
 * labels with the key as their fallback. The index is built once, on the first table lookup, and
 * points into the constant tables instead of copying their rows.
 */
#include "game/core/strings.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "model/boat_liquids.hpp"
#include "model/character_names.hpp"
#include "model/guide_rails.hpp"
#include "model/surface_options.hpp"

namespace cranklet {
namespace {

template <class Ids>
bool listed(const Ids& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::unordered_map<std::string_view, const TextRow*>& index() {
  static const auto table = [] {
    std::unordered_map<std::string_view, const TextRow*> out;
    // emplace keeps the first row of a repeated key, so a later table cannot override an earlier
    // one.
    for (const auto table : Strings::tables())
      for (const TextRow& row : table) out.emplace(row.key, &row);
    return out;
  }();
  return table;
}

}  // namespace

std::span<const std::span<const TextRow>> Strings::tables() {
  static const std::span<const TextRow> all[] = {TEXT,       JOURNEY_TEXT,    PROFILE_TEXT,
                                                       BUILD_TEXT, FREE_BUILD_TEXT, LESSON_TEXT};
  return all;
}

const TextRow* Strings::row(std::string_view key) {
  const auto& table = index();
  const auto it = table.find(key);
  return it == table.end() ? nullptr : it->second;
}

std::string Strings::line(std::string_view key, std::string_view language) {
  const std::string locale = LocaleChoice::supported(language);
  // These ids are matched before the tables, so a table row that shared a key with one of them
  // would not be reached.
  if (listed(SurfaceOptions::MATERIAL_IDS, key)) return SurfaceOptions::material_title(key, locale);
  if (listed(SurfaceOptions::MODIFIER_IDS, key) || key == SurfaceOptions::NONE)
    return SurfaceOptions::modifier_title(key, locale);
  if (listed(BoatLiquids::IDS, key)) return BoatLiquids::name_for(key, locale);
  if (const TextRow* found = row(key)) {
    // The names follow the profile's own tag, so a language without a
    // column still gets its own names where the model has them.
    return CharacterNames::expand(LocaleChoice::text(found->text, locale), language);
  }
  return GuideRails::label(key, locale, key);
}

}  // namespace cranklet
