/*
 * Turns numbered JSON files into level documents and derives from them what a player may place,
 * buy and earn. Requests go through cached(), which reads a level on first use and keeps the
 * result or the failure. load_level() then reduces the document to the player's view and attaches
 * a guard built from the definitions on offer. The introduction table is derived from the same
 * cached levels and feeds the free-part thresholds and the shop. Both caches are process-wide and
 * must be cleared together when the content root changes.
 */
#include "model/campaign.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"
#include "model/packs.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace cranklet {

namespace {

using LevelRef = std::shared_ptr<const LevelDocument>;

// Levels read so far: nothing for a number not yet read, a null document for
// one that is missing, broken or mis-themed (remembered, never retried).
struct LevelCache {
  std::mutex lock;
  std::string root;  // "" for the default
  // One slot more than there are levels, so a level number is its own index and slot 0 stays
  // unused. The outer optional tells "not read yet" from "read and failed".
  std::array<std::optional<LevelRef>, Campaign::PLAYABLE_COUNT + 1> levels;
};

LevelCache& cache() {
  static LevelCache instance;
  return instance;
}

// The table built by introductions(). Its lock is taken before the level cache's lock, because the
// build calls cached() while holding it; taking the two in the opposite order elsewhere could
// deadlock.
struct IntroductionCache {
  std::mutex lock;
  bool built = false;
  std::vector<std::pair<std::string, int>> table;
};

IntroductionCache& introduction_cache() {
  static IntroductionCache instance;
  return instance;
}

std::string default_root() { return data::path("content"); }

// Pads to at least two digits to match the file names: 7 gives "07", 200 stays "200".
std::string format_number(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", number);
  return buffer;
}

void report(int number, std::string_view message) {
  log_error("Journey " + std::to_string(number) + ": " + std::string(message));
}

// Reads, validates and theme-checks one level file; null when missing.
LevelRef read_level(int number, const std::string& path) {
  // A missing file returns without a log line, unlike the failures below, which are reported.
  if (!files::exists(path)) return nullptr;
  // A file that cannot hold a level text (four bytes at most per character)
  // is refused before it is read into memory at all.
  files::ReadResult text = files::read(path, 4 * LevelData::MAX_TEXT);
  if (text.too_large) {
    report(number, "Текст уровня слишком большой.");
    return nullptr;
  }
  if (!text) {
    report(number, text.error.empty() ? "Не удалось прочитать файл." : text.error);
    return nullptr;
  }
  LevelResult parsed = LevelData::parse(text.data);
  if (!parsed.ok) {
    report(number, parsed.error);
    return nullptr;
  }
  // The boundary is inclusive: level 100 still expects the starter theme, level 101 the blueprint
  // one.
  const std::string_view expected =
      number <= Campaign::GARAGE_LAST_LEVEL ? Catalog::STARTER : LevelData::BLUEPRINT;
  if (json::string_or(parsed.level.data, "theme", "") != expected) {
    report(number, "expected theme " + std::string(expected));
    return nullptr;
  }
  return std::make_shared<const LevelDocument>(std::move(parsed.level));
}

// The single way to a level's data. A number outside 1 to PLAYABLE_COUNT gives null before the
// array is indexed. The returned pointer shares ownership, so a caller's document survives a later
// cache reset.
LevelRef cached(int number) {
  if (number < 1 || number > Campaign::PLAYABLE_COUNT) return nullptr;
  LevelCache& c = cache();
  // Held through the file read too, so two threads asking for the same level read it once. The
  // mutex is not recursive: nothing called below may use content_root() or cached(), which is why
  // the root is taken from the cache directly.
  std::lock_guard<std::mutex> hold(c.lock);
  auto& slot = c.levels[static_cast<std::size_t>(number)];
  if (slot) return *slot;
  slot = LevelRef();  // a failure below stays remembered
  const std::string root = c.root.empty() ? default_root() : c.root;
  const std::string folder = Campaign::guided(number) ? "tutorial" : "journey";
  slot = read_level(number, files::join(files::join(root, folder), format_number(number) + ".json"));
  return *slot;
}

// Built once on first use. ordered_definitions() hands out these shared pointers instead of
// copying the built-in definitions on each call.
const std::map<std::string, DefinitionRef>& stock_definitions() {
  static const std::map<std::string, DefinitionRef> index = Packs::index(Packs::stock());
  return index;
}

bool is_field_kind(std::string_view kind) {
  const PartKindSpec* spec = Catalog::kind_spec(kind);
  return spec && spec->group == "field";
}

// The kits a document names, in its order. Entries that are not strings or that the catalog does
// not know are skipped, so a document without usable kits gives an empty list.
std::vector<const Kit*> kits_of(const LevelDocument& document) {
  std::vector<const Kit*> out;
  if (const Json* kits = json::find(document.data, "kits"); kits && kits->is_array()) {
    for (const Json& id : *kits) {
      if (!id.is_string()) continue;
      if (const Kit* kit = Catalog::kit(id.get_ref<const std::string&>())) out.push_back(kit);
    }
  }
  return out;
}

bool kit_has(const Kit& kit, std::string_view kind) {
  return std::find(kit.parts.begin(), kit.parts.end(), kind) != kit.parts.end();
}

std::string id_of(const PartDefinition& definition) { return json::string_or(definition, "id", ""); }

// Compares a part's current value with a lesson's goal. Two numbers match within 1e-9, so 5 and
// 5.0 are equal; anything else needs plain JSON equality. An absent value matches nothing, not
// even a null goal.
bool same_value(const Json* current, const Json& goal) {
  if (current == nullptr) return false;
  const auto a = json::as_number(*current);
  const auto b = json::as_number(goal);
  if (a && b) return std::abs(*a - *b) < 1e-9;
  return *current == goal;
}

}  // namespace

// ---- Content root ----

std::string Campaign::content_root() {
  LevelCache& c = cache();
  std::lock_guard<std::mutex> hold(c.lock);
  return c.root.empty() ? default_root() : c.root;
}

// The inner scope releases the lock before reset_for_tests(), which locks the same mutex again and
// would otherwise hang.
void Campaign::set_content_root(std::string root) {
  {
    LevelCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    c.root = std::move(root);
  }
  reset_for_tests();
}

// Takes the two locks one after the other, never nested. The introduction table is emptied in
// place, so references handed out by introductions() see the change and iterators into it become
// invalid.
void Campaign::reset_for_tests() {
  {
    LevelCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    for (auto& slot : c.levels) slot.reset();
  }
  IntroductionCache& i = introduction_cache();
  std::lock_guard<std::mutex> hold(i.lock);
  i.built = false;
  i.table.clear();
}

std::string Campaign::level_path(int number) {
  const std::string folder = guided(number) ? "tutorial" : "journey";
  return files::join(files::join(content_root(), folder), format_number(number) + ".json");
}

// ---- Level files ----

LevelDocument Campaign::load_level(int number) {
  const LevelRef level = cached(number);
  if (!level) return {};
  LevelDocument view = LevelData::for_player(*level);
  // Must come before the next line, which moves view away. The default restriction applies here,
  // so a campaign level offers just the kinds that may be placed in the campaign.
  auto offered = definitions(view);
  return CampaignBuild::guarded(std::move(view), std::move(offered));
}

LevelDocument Campaign::load_reference(int number) {
  const LevelRef level = cached(number);
  return level ? *level : LevelDocument{};
}

// The first question about a number reads and parses its file; later ones are answered from the
// cache.
bool Campaign::has_level(int number) { return cached(number) != nullptr; }

// ---- Budgets, rewards and dialogue ----

long long Campaign::reward(int number) {
  // A level that cannot be loaded pays 0, even a lesson with a reward in its row. Lessons pay by
  // their row, other levels by the coins of their campaign difficulty, and an unknown difficulty
  // pays 0.
  const LevelRef level = cached(number);
  if (!level) return 0;
  if (guided(number)) return lesson(number).reward;
  const Json* campaign = json::find(level->data, "campaign");
  if (campaign == nullptr) return 0;
  const EconomyDifficulty* difficulty = Economy::difficulty(json::string_or(*campaign, "difficulty", ""));
  return difficulty ? difficulty->coins : 0;
}

// A document without a campaign block, without a budget or with a budget that is not a whole
// number gives 0, so callers cannot tell these cases from a real budget of 0.
long long Campaign::budget(const LevelDocument& document) {
  const Json* campaign = json::find(document.data, "campaign");
  if (campaign == nullptr) return 0;
  const Json* value = json::find(*campaign, "budget");
  const auto whole = value ? json::as_whole(*value) : std::nullopt;
  return whole ? *whole : 0;
}

std::string Campaign::dialogue(int number, std::string_view step, std::string_view language,
                               std::string_view fallback) {
  const LevelRef level = cached(number);
  if (!level) return std::string(fallback);
  // The title comes from the level's localized title, not from the "dialogue" block that serves
  // the other steps.
  if (step == "title") return LevelData::localized_title(*level, language, fallback);
  static const Json kNone = Json::object();
  const Json* lines = json::find(level->data, "dialogue");
  return DialogueData::line(lines ? *lines : kNone, step, language, fallback);
}

// ---- Free parts and the shop ----

const std::vector<std::pair<std::string, int>>& Campaign::introductions() {
  // The lock covers the whole build, so a second caller waits for the finished table instead of
  // seeing half of it. The returned reference outlives the lock; that works because a built table
  // is left alone until reset_for_tests().
  IntroductionCache& c = introduction_cache();
  std::lock_guard<std::mutex> hold(c.lock);
  if (c.built) return c.table;
  auto find = [&](std::string_view kind) {
    return std::find_if(c.table.begin(), c.table.end(), [&](const auto& row) { return row.first == kind; });
  };
  for (int number = 1; number <= PLAYABLE_COUNT; ++number) {
    const LevelRef level = cached(number);
    if (!level) continue;
    const Json* campaign = json::find(level->data, "campaign");
    const Json* introduce = campaign ? json::find(*campaign, "introduce") : nullptr;
    if (introduce == nullptr || !introduce->is_array()) continue;
    for (const Json& kind : *introduce) {
      if (!kind.is_string()) continue;
      const std::string& name = kind.get_ref<const std::string&>();
      // Levels are visited in rising order, so the first mention wins: a kind named by levels 12
      // and 40 keeps 12.
      if (find(name) == c.table.end()) c.table.emplace_back(name, number);
    }
  }
  // The electric candle arrives with the candle at the latest; a level that
  // introduces it on its own earlier keeps that earlier number.
  if (auto candle = find("candle"); candle != c.table.end()) {
    // Copied out first, because emplace_back may reallocate the table and leave the candle
    // iterator dangling.
    const int level = candle->second;
    auto electric = find(Catalog::ELECTRIC_CANDLE);
    if (electric == c.table.end()) {
      c.table.emplace_back(std::string(Catalog::ELECTRIC_CANDLE), level);
    } else {
      // With the candle at 40, an electric candle at 60 moves to 40, while one at 25 stays at 25.
      electric->second = std::min(electric->second, level);
    }
  }
  c.built = true;
  return c.table;
}

// How many cleared levels make a kind free. A kind introduced by level 12 must be usable in it, so
// it is free after 11; one introduced by level 1 gives 0. The introduction table takes precedence
// over GARAGE_UNLOCKS, and -1 means that neither lists the kind.
int Campaign::free_after(std::string_view id) {
  for (const auto& [kind, level] : introductions()) {
    if (kind == id) return level - 1;
  }
  for (const auto& [kind, count] : GARAGE_UNLOCKS) {
    if (kind == id) return count;
  }
  return -1;
}

// Collects candidates from both tables without repeats, introductions first, and lets free_after()
// decide. The limit is inclusive: a kind with the value 30 appears once cleared reaches 30.
std::vector<std::string> Campaign::free_parts(int cleared) {
  std::vector<std::string> ids;
  for (const auto& row : introductions()) ids.push_back(row.first);
  for (const auto& row : GARAGE_UNLOCKS) {
    if (std::find(ids.begin(), ids.end(), row.first) == ids.end()) ids.emplace_back(row.first);
  }
  std::vector<std::string> out;
  for (std::string& id : ids) {
    const int after = free_after(id);
    if (after >= 0 && after <= cleared) out.push_back(std::move(id));
  }
  return out;
}

// The campaign's own tables override the definition's "unlock_after_level". Without either the
// result is 0, and a negative field is raised to 0.
long long Campaign::threshold(const PartDefinition& definition) {
  const int after = free_after(id_of(definition));
  if (after >= 0) return after;
  const Json* unlock = json::find(definition, "unlock_after_level");
  const auto whole = unlock ? json::as_whole(*unlock) : std::nullopt;
  return std::max(0LL, whole ? *whole : 0LL);
}

// Bought means that the campaign gives it away at no point. A result of 0 from free_after() is a
// free part, so the test must be for -1 and not for falsehood.
bool Campaign::purchased_definition(const PartDefinition& definition) {
  return free_after(id_of(definition)) == -1;
}

// Five per point with a floor of 25: 3 points cost 25, 12 points cost 60. Missing or fractional
// points count as 0 and so cost 25.
long long Campaign::price(const PartDefinition& definition) {
  const Json* points = json::find(definition, "points");
  const auto whole = points ? json::as_whole(*points) : std::nullopt;
  return std::max(25LL, (whole ? *whole : 0LL) * 5);
}

std::map<std::string, DefinitionRef> Campaign::definitions(const LevelDocument& document, bool restrict_campaign) {
  return ordered_definitions(document, restrict_campaign).sorted();
}

// Walks the enabled packs in order and offers the definitions that pass the filters for base kind,
// campaign and kit. The restriction takes effect just for documents with a campaign block,
// whatever the caller asks.
OfferedDefinitions Campaign::ordered_definitions(const LevelDocument& document, bool restrict_campaign) {
  const Json& data = document.data;
  const bool restrict = restrict_campaign && json::find(data, "campaign") != nullptr;
  // A blank document skips the kit filter and so offers the full range, which the shop starts
  // from. A document with any content but no usable kits offers nothing.
  const bool empty = data.empty() && document.parts.empty();
  const Json* packs = json::find(data, "packs");
  // Without a "packs" array the built-in packs apply. The flag also guards the sharing below: a
  // document's own pack may reuse a built-in id for a different definition.
  const bool stock = packs == nullptr || !packs->is_array();
  static const Json kStock = Packs::stock();
  static const Json kEnabled = Json::array({std::string(Packs::BASE_PACK)});
  const Json& pack_list = stock ? kStock : *packs;
  const Json* enabled = json::find(data, "enabled_packs");
  const Json& enabled_list = enabled && enabled->is_array() ? *enabled : kEnabled;
  const std::vector<const Kit*> kits = kits_of(document);

  OfferedDefinitions out;
  for (const Json& pack_id : enabled_list) {
    if (!pack_id.is_string()) continue;
    const Json* pack = nullptr;
    for (const Json& candidate : pack_list) {
      // The first pack with the id is taken; a later duplicate in the list is ignored.
      if (json::string_or(candidate, "id", "") == pack_id.get_ref<const std::string&>()) {
        pack = &candidate;
        break;
      }
    }
    const Json* parts = pack ? json::find(*pack, "parts") : nullptr;
    if (parts == nullptr || !parts->is_array()) continue;
    for (const Json& definition : *parts) {
      const std::string base = json::string_or(definition, "base", "");
      const std::string id = id_of(definition);
      // Dropped for any document: definitions without an id, those whose base the catalog does not
      // know, and field kinds.
      if (id.empty() || !Catalog::known(base) || is_field_kind(base)) continue;
      if (restrict && !Catalog::can_place_in_campaign(base)) continue;
      if (!empty && std::none_of(kits.begin(), kits.end(), [&](const Kit* k) { return kit_has(*k, base); })) {
        continue;
      }
      // The stock pack's definitions are shared, never copied per call.
      DefinitionRef ref;
      if (stock) {
        auto it = stock_definitions().find(id);
        if (it != stock_definitions().end()) ref = it->second;
      }
      // Reached for packs carried by the document, and for a built-in id absent from the index.
      // The copy owns its data, so it stays valid after the document is gone.
      if (!ref) ref = std::make_shared<const PartDefinition>(definition);
      out.offer(id, std::move(ref));
    }
  }
  return out;
}

std::map<std::string, DefinitionRef> Campaign::shop_definitions() { return ordered_shop_definitions().sorted(); }

// Starts from the blank document's offer and adds ids that appear in the free-build levels. The
// first level to offer an id supplies its definition. This reads all level files on the first
// call.
OfferedDefinitions Campaign::ordered_shop_definitions() {
  OfferedDefinitions out = ordered_definitions();
  for (int number = LESSON_COUNT + 1; number <= PLAYABLE_COUNT; ++number) {
    const LevelRef level = cached(number);
    if (!level) continue;
    // Passing false lifts the campaign restriction, so a kind that may not be placed in the
    // campaign can still reach the shop.
    for (const auto& [id, definition] : ordered_definitions(*level, false)) {
      if (!out.contains(id)) out.offer(id, std::make_shared<const PartDefinition>(*definition));
    }
  }
  // Removal comes last, because both the base offer and the levels may have added these kinds. A
  // kind from NEEDS_INTRODUCTION stays just when some level introduces it.
  const auto& introduced = introductions();
  for (std::string_view kind : NEEDS_INTRODUCTION) {
    const bool known = std::any_of(introduced.begin(), introduced.end(),
                                   [&](const auto& row) { return row.first == kind; });
    if (!known) out.erase(kind);
  }
  return out;
}

// Filters a saved draft through the level's current guard, keeping its order. A number below 1 has
// no level to check against, so the parts come back unchanged; a level that cannot be loaded has
// no guard and gives an empty draft.
std::vector<PartRecord> Campaign::draft_parts(int number, const std::vector<PartRecord>& saved) {
  if (number < 1 || saved.empty()) return saved;
  const LevelDocument view = load_level(number);
  if (!view.guard) return {};
  std::vector<PartRecord> out;
  for (const PartRecord& part : saved) {
    if (view.guard->allows_player_part(part)) out.push_back(part);
  }
  return out;
}

// Merges the materials of the document's kits that contain the kind, in order of first appearance
// and without repeats. Kits lacking the kind contribute nothing.
std::vector<std::string> Campaign::available_materials(const LevelDocument& document, std::string_view kind) {
  std::vector<std::string> out;
  for (const Kit* kit : kits_of(document)) {
    if (!kit_has(*kit, kind)) continue;
    for (const std::string& material : kit->materials) {
      if (std::find(out.begin(), out.end(), material) == out.end()) out.push_back(material);
    }
  }
  return out;
}

// ---- Guided lessons ----

const std::array<LessonSpec, Campaign::LESSON_COUNT>& Campaign::lessons() {
  // Filled once, on first use. Row i belongs to lesson i + 1. The values follow the field order of
  // LessonSpec: part, cell, angle, reward, change, goal, settings, second placement.
  static const std::array<LessonSpec, LESSON_COUNT> table = [] {
    std::array<LessonSpec, LESSON_COUNT> t;
    t[0] = {"ramp", {3, 3.5}, 30, 35, "", Json(), Json::object(), std::nullopt};
    t[1] = {"ramp", {7.75, 8.75}, 0, 50, "rotate", Json(-30), Json::object(), std::nullopt};
    t[2] = {"gate", {6.25, 7.5}, 0, 65, "", Json(), Json::object(), std::nullopt};
    t[3] = {"spring", {1.5, 5}, 60, 80, "power_up", Json(5), Json::object(), std::nullopt};
    t[4] = {"ramp", {7, 3.5}, -30, 100, "", Json(), Json::object(),
            LessonPlacement{"domino", {3.39, 4.759}, 0, Json::object()}};
    // Placed with wood as its target, so the change to stone is still due right after placing.
    t[5] = {"material_gate", {1.5, 2.8}, 90, 40, "material", Json("stone"), Json{{"target_material", "wood"}},
            std::nullopt};
    t[6] = {"ramp", {3.35, 3.8}, 30, 45, "size_up", Json(2), Json::object(), std::nullopt};
    t[7] = {"gate", {6.05, 6.55}, 0, 50, "form_next", Json("star"), Json::object(), std::nullopt};
    // Placed at power 5 with a goal of 3, so the player has to step down, the reverse of lesson 4.
    t[8] = {"spring", {8.5, 5}, -60, 55, "power_down", Json(3), Json{{"power", 5}}, std::nullopt};
    t[9] = {"ramp", {7.45, 8.7}, -30, 120, "", Json(), Json::object(),
            LessonPlacement{"gate", {4.75, 10.5}, 0, Json::object()}};
    return t;
  }();
  return table;
}

const LessonSpec& Campaign::lesson(int number) {
  // Numbers outside the lessons fall back to row 0, so callers that must tell them apart check
  // guided() first, as placement() and tuning() do.
  const int index = guided(number) ? number - 1 : 0;
  return lessons()[static_cast<std::size_t>(index)];
}

// The count is of parts already placed: 0 asks for the first, 1 for the second if the lesson has
// one, and from 2 on nothing is due.
std::optional<LessonPlacement> Campaign::placement(int number, std::size_t count) {
  if (!guided(number)) return std::nullopt;
  const LessonSpec& row = lesson(number);
  if (count == 0) return row.first();
  if (count == 1) return row.second;
  return std::nullopt;
}

std::string Campaign::tuning(int number, const LessonState& state) {
  if (state.parts.empty() || !guided(number)) return "";
  const LessonSpec& row = lesson(number);
  if (row.tune.empty()) return "";
  // The change concerns the first placed part alone; a second one is not looked at.
  const PartRecord& part = state.parts.front();
  const Json* current = nullptr;
  if (row.tune == "rotate") {
    // Angle and size step sit directly in the part's data, while the other goals are read through
    // setting(). Looking in the wrong place gives null, which same_value() rejects, and the change
    // would stay due forever.
    current = json::find(part.data, "angle");
  } else if (row.tune == "material") {
    current = part.setting("target_material");
  } else if (row.tune == "size_up") {
    current = json::find(part.data, "size_step");
  } else if (row.tune == "form_next") {
    current = part.setting("to");
  } else if (row.tune == "power_up" || row.tune == "power_down") {
    current = part.setting("power");
  } else {
    return "";
  }
  return same_value(current, row.value) ? std::string() : row.tune;
}

// Judges a finished run. Success and use of the first player part are required whatever the
// number; the switch then adds the lesson's own condition. Numbers without a case pass on that
// common check alone.
bool Campaign::passed(int number, const RunRecord& run, bool success, int /*spring_level*/) {
  const std::string player(CampaignBuild::PLAYER_PART);
  const std::string second(CampaignBuild::PLAYER_PART_2);
  if (!success || !run.used.count(player)) return false;
  // Reads a value from the player part as recorded in the run, either from its settings or
  // directly from its data. A part with no entry gives null, which fails the comparison.
  auto entry_value = [&](std::string_view key, bool setting) -> const Json* {
    auto it = run.entries.find(player);
    if (it == run.entries.end()) return nullptr;
    return setting ? it->second.setting(key) : json::find(it->second.data, key);
  };
  const std::string form = run.traveller_form();
  switch (number) {
    case 1:
    case 3:
      return form == "cube";
    case 2:
      return true;
    case 4:
      // Equals the goal of 5 in lesson 4's row; the two are separate values and have to change
      // together, as do the 2 and 3 checked for lessons 7 and 9.
      return same_value(entry_value("power", true), Json(UPGRADED_POWER));
    case 5: {
      const std::string receiver(RECEIVER);
      // Both player parts must have been used, and the receiver must have been reached and be
      // active as well.
      return run.used.count(second) && run.received.count(receiver) && run.active.count(receiver);
    }
    case 6:
      return run.traveller_material == "stone";
    case 7:
      return same_value(entry_value("size_step", false), Json(2));
    case 8:
      return form == "star";
    case 9:
      return same_value(entry_value("power", true), Json(3));
    case 10:
      return run.used.count(second) && form == "cube" && run.traveller_material == "stone";
    default:
      return true;
  }
}

PartRecord Campaign::player_part(std::string_view id, std::string_view kind, geometry::Vec2 at, double angle,
                                 int /*spring_level*/, DefinitionRef definition) {
  PartRecord part = Catalog::entry(id, kind, at, angle, std::move(definition));
  // Set after Catalog::entry() has built the record, marking the part as the player's.
  part.data["scope"] = "player";
  return part;
}

// A blank level with its start moved near the top left and its finish to the lower right. Other
// parts of the blank level keep their places.
LevelDocument Campaign::sandbox() {
  LevelDocument level = LevelData::blank();
  for (PartRecord& part : level.parts) {
    if (part.kind() == "start") {
      part.data["x"] = 2.5;
      part.data["y"] = 1.5;
    } else if (part.kind() == "finish") {
      part.data["x"] = 7.5;
      part.data["y"] = 14.5;
    }
  }
  return level;
}

}  // namespace cranklet
