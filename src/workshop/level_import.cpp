/*
 * Parses a level text and returns either the player form or an editor draft, validated in both
 * cases. A parse failure goes back unchanged, before any rewriting.
 */
#include "workshop/level_import.hpp"

#include "model/packs.hpp"
#include "model/part_record.hpp"

namespace cranklet {

LevelResult LevelImport::take(std::string_view raw, bool player_test, const Json& library) {
  LevelResult parsed = LevelData::parse(raw);
  if (!parsed.ok) return parsed;
  LevelDocument next = std::move(parsed.level);
  if (player_test) return LevelData::validate(LevelData::for_player(next));
  for (PartRecord& part : next.parts)
    if (json::string_or(part.data, "scope", "") == "player") part.data["scope"] = "test";
  const Json* own = json::find(next.data, "packs");
  const Json brought = own ? *own : Json::array();
  // The join is tried on a copy. If the merge or the check of the joined level fails, next still
  // has its own packs and is validated alone below.
  if (ValidationResult merged = Packs::merge(library, brought); merged.ok) {
    LevelDocument joined = next;
    joined.data["packs"] = std::move(merged.value);
    if (LevelResult with_library = LevelData::validate(joined); with_library.ok) return with_library;
  }
  return LevelData::validate(next);
}

}  // namespace cranklet
