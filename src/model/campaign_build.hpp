#pragma once
// The guard of a campaign level's player view: it keeps the level's fixed
// parts and the definitions the player may place, so that no layout of the
// level can change a fixed part or bring in a part the level does not offer.
//
// A guard exists only in memory, beside the view it was made for
// (`LevelDocument::guard`), and is shared by every layout made from that
// view; it is never written and nothing read from text can make one.
//
// Fixed parts are compared by value, but a definition is first compared by
// identity: a layout's fixed parts are the view's own records, which share
// the guard's definitions, so a sprite's text is never walked on an edit.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/level_data.hpp"
#include "model/part_record.hpp"

namespace cranklet {

class CampaignBuild {
 public:
  static constexpr std::string_view KEY = "_campaign_build";

  // Ids the lesson build screen gives its first and second placed part.
  static constexpr std::string_view PLAYER_PART = "player_part";
  static constexpr std::string_view PLAYER_PART_2 = "player_part_2";

  // parts: the view's parts (every one of them is fixed); definitions: the
  // definitions the level offers its player, by id.
  CampaignBuild(const std::vector<PartRecord>& parts, std::map<std::string, DefinitionRef> definitions);

  // Whether the item may stand in a layout of this level as a player's part.
  bool allows_player_part(const PartRecord& item) const;
  // "" or the first problem of a layout's parts, in Russian.
  std::string issue(const std::vector<PartRecord>& parts) const;

  const std::map<std::string, PartRecord>& fixed() const { return _fixed; }
  const std::map<std::string, DefinitionRef>& choices() const { return _choices; }

  // A view with a new guard made from its own parts.
  static LevelDocument guarded(LevelDocument view, std::map<std::string, DefinitionRef> definitions);
  // The layout the build screens check: the view (sharing its guard) whose
  // parts are the view's own records, unchanged and in order, followed by
  // the player's.
  static LevelDocument layout(const LevelDocument& view, const std::vector<PartRecord>& player_parts);

 private:
  std::map<std::string, PartRecord> _fixed;
  std::map<std::string, DefinitionRef> _choices;
};

}  // namespace cranklet
