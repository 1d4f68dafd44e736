/*
 * Checks that a campaign layout holds the level's own parts unchanged and adds only parts the
 * level offers. The constructor copies the fixed parts and takes the offered definitions into two
 * maps keyed by id; issue then walks a layout, ticks off the fixed parts and passes the rest to
 * allows_player_part. guarded attaches such a checker to a view, and layout carries it over
 * together with the view's parts.
 */
#include "model/campaign_build.hpp"

#include <set>

namespace cranklet {

namespace {

// Two null references count as equal; one null and one set do not.
bool same_definition(const DefinitionRef& a, const DefinitionRef& b) {
  if (a == b) return true;
  return a && b && *a == *b;
}

const std::string* string_member(const Json& obj, std::string_view key) {
  const Json* v = json::find(obj, key);
  return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

}  // namespace

CampaignBuild::CampaignBuild(const std::vector<PartRecord>& parts, std::map<std::string, DefinitionRef> definitions)
    : _choices(std::move(definitions)) {
  for (const PartRecord& part : parts) {
    // A part without a string id could never be matched; it is no fixed part.
    if (const std::string* id = string_member(part.data, "id")) _fixed.emplace(*id, part);
  }
  // Null definitions are dropped here so that allows_player_part can dereference whatever it finds
  // in the map.
  for (auto it = _choices.begin(); it != _choices.end();) {
    it = it->second ? std::next(it) : _choices.erase(it);
  }
}

bool CampaignBuild::allows_player_part(const PartRecord& item) const {
  const Json& data = item.data;
  if (!data.is_object()) return false;
  const std::string* scope = string_member(data, "scope");
  if (!scope || *scope != "player") return false;
  const std::string* id = string_member(data, "id");
  if (!id || id->empty() || id->front() == '@' || _fixed.count(*id)) return false;
  const std::string* type = string_member(data, "type");
  if (!type) return false;
  const Json* catalog_value = json::find(data, "catalog_id");
  // A missing catalog_id falls back to the type; one that is present but not a string is refused.
  const std::string* catalog_id = catalog_value ? string_member(data, "catalog_id") : type;
  if (!catalog_id) return false;
  auto it = _choices.find(*catalog_id);
  if (it == _choices.end()) return false;
  const std::string* base = string_member(*it->second, "base");
  if (!base || *base != *type) return false;
  return !item.spec || same_definition(item.spec, it->second);
}

std::string CampaignBuild::issue(const std::vector<PartRecord>& parts) const {
  // The views point at the keys of _fixed, which does not change during this const call.
  std::set<std::string_view> expected;
  for (const auto& [id, part] : _fixed) expected.insert(id);
  for (const PartRecord& entry : parts) {
    if (!entry.data.is_object()) return "Деталь должна быть объектом JSON.";
    const std::string* id = string_member(entry.data, "id");
    if (id && expected.count(*id)) {
      // Stored keys by value; the definition by identity, then by value.
      if (!(entry == _fixed.at(*id))) return "Расстановка содержит изменённую деталь уровня.";
      // Erasing the id makes a second copy of a fixed part fail: it goes to allows_player_part,
      // which refuses ids held in _fixed.
      expected.erase(*id);
    } else if (!allows_player_part(entry)) {
      return "Деталь недоступна для размещения в этом уровне.";
    }
  }
  if (!expected.empty()) return "В расстановке не хватает закреплённых деталей уровня.";
  return "";
}

LevelDocument CampaignBuild::guarded(LevelDocument view, std::map<std::string, DefinitionRef> definitions) {
  view.guard = std::make_shared<const CampaignBuild>(view.parts, std::move(definitions));
  return view;
}

LevelDocument CampaignBuild::layout(const LevelDocument& view, const std::vector<PartRecord>& player_parts) {
  LevelDocument out;
  out.data = view.data;
  out.guard = view.guard;
  out.parts = view.parts;
  out.parts.insert(out.parts.end(), player_parts.begin(), player_parts.end());
  return out;
}

}  // namespace cranklet
