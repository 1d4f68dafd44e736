/*
 * Holds the player's save as one JSON document and keeps it on disk through crashes and bad files.
 * Opening reads the save, then the backup, then falls back to a fresh document, and reading
 * rebuilds each profile from defaults so that a rejected value cannot get in. Queries look at the
 * active profile in memory. Changes check their conditions, edit a copy of the document through
 * change, and _commit writes that copy to disk before it replaces the one in memory. A false
 * result from a change therefore leaves the document in memory as it was.
 */
#include "game/core/progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <unordered_set>

#include "game/core/pet_care.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "model/locale_choice.hpp"
#include "model/story_data.hpp"
#include "platform/storage.hpp"
#include "platform/text.hpp"

namespace cranklet {
namespace {

// Parts a version 1 save predates, and the guide rails it owned once the
// rails' lesson was behind it.
constexpr std::array<std::string_view, 5> VERSION_1_GRANTS{"short_ramp", "domino", "pressure_switch", "timer",
                                                           "brake_net"};

// Accepts ASCII letters, digits and underscores, with no digit in front. The empty id is refused
// first, because front() needs at least one character.
bool valid_identifier(std::string_view id) {
  if (id.empty() || id.size() > Progress::MAX_ID_LENGTH) return false;
  if (id.front() >= '0' && id.front() <= '9') return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool contains(const Json& list, std::string_view id) {
  if (!list.is_array()) return false;
  for (const Json& e : list) {
    if (e.is_string() && e.get_ref<const std::string&>() == id) return true;
  }
  return false;
}

// The entries of an object whose keys are the decimal texts of numbers in
// [low, high], by number. A key must be the number's own text ("7", not "07").
std::map<long long, Json*> numbered(Json* object, long long low, long long high) {
  // The pointers lead into the given object, so they hold only while its entries stay in place. A
  // range with high below low, such as 1 to 0 when no level is completed, gives an empty map.
  std::map<long long, Json*> out;
  if (!object || !object->is_object()) return out;
  for (auto& [key, value] : object->get_ref<Json::object_t&>()) {
    if (key.empty() || key.size() > 4) continue;
    const auto n = text::parse_int(key);
    // Formatting the number again and comparing it with the key rejects other spellings of the
    // same number, so two keys cannot compete for one level.
    if (!n || *n < low || *n > high || text::format_int(*n) != key) continue;
    out[*n] = &value;
  }
  return out;
}

// A draft or Opus part list: at most 160 objects, each of a known kind.
bool parts_list_valid(const Json* list) {
  if (!list || !list->is_array() || list->size() > Progress::MAX_LIST) return false;
  for (const Json& e : *list) {
    if (!e.is_object()) return false;
    const Json* type = json::find(e, "type");
    if (!type || !type->is_string() || !Catalog::known(type->get_ref<const std::string&>())) return false;
  }
  return true;
}

// A part's definition lives beside it in memory only; a saved entry never
// brings one back.
void drop_definitions(Json& list) {
  // Erasing by key needs objects, so parts_list_valid must have accepted the list first.
  for (Json& e : list) e.erase("_spec");
}

bool wires_valid(const Json* list) { return list && list->is_array() && list->size() <= Progress::MAX_LIST; }

// The set starts with what the list already holds, so a saved id that a fresh profile has too is
// not added twice. Entries that are not strings, or not valid identifiers, are skipped one by one
// and the rest of the list survives.
void read_id_list(const Json* saved, Json& into) {
  std::unordered_set<std::string> seen;
  for (const Json& e : into) {
    if (e.is_string()) seen.insert(e.get<std::string>());
  }
  if (!saved || !saved->is_array()) return;
  for (const Json& e : *saved) {
    if (!e.is_string()) continue;
    const auto& id = e.get_ref<const std::string&>();
    if (!valid_identifier(id) || !seen.insert(id).second) continue;
    into.push_back(id);
  }
}

void read_pet_state(const Json& saved, Json& into) {
  const long long day = Progress::_bounded(json::find(saved, "day"), 0, PetCare::MAX_DAY);
  into["day"] = day;
  // Day 0 means the pet was never fed, so calories, streak and plump keep their fresh values
  // whatever the save says.
  if (day <= 0) return;
  into["calories"] = Progress::_bounded(json::find(saved, "calories"), 0, PetCare::MAX_CALORIES);
  const Json* streak = json::find(saved, "streak");
  // A missing value would make _bounded answer the low end, here -2, so absence is turned into 0
  // explicitly.
  into["streak"] = streak ? Progress::_bounded(streak, -PetCare::MAX_STREAK, PetCare::MAX_STREAK) : 0;
  const Json* plump = json::find(saved, "plump");
  into["plump"] = plump && plump->is_boolean() && plump->get<bool>();
}

// Starts from a fresh room and copies in what passes, so the result has its full shape even when
// the save has no pet record at all.
Json read_pet_room(const Json* saved) {
  Json room = PetCare::fresh();
  if (!saved || !saved->is_object()) return room;
  if (const Json* stock = json::find(*saved, "stock"); stock && stock->is_object()) {
    for (const Treat& t : PetCare::TREATS) {
      const Json* count = json::find(*stock, t.id);
      if (!count) continue;
      const long long n = Progress::_bounded(count, 0, PetCare::STOCK_LIMIT);
      // Zero counts are left out, as feed_pet also removes a treat's entry when the last one is
      // eaten. treat_count reads a missing entry as 0.
      if (n > 0) room["stock"][std::string(t.id)] = n;
    }
  }
  if (const Json* selected = json::find(*saved, "selected"); selected && selected->is_string()) {
    const auto& id = selected->get_ref<const std::string&>();
    if (PetCare::is_pet(id)) room["selected"] = id;
  }
  // The room itself is the mentor's state, so its day and calories are read straight into the
  // room, while the cat's go one level down.
  read_pet_state(*saved, room);
  if (const Json* cat = json::find(*saved, "murka"); cat && cat->is_object()) read_pet_state(*cat, room["murka"]);
  return room;
}

// The saved profile is taken apart: the large values (drafts, the Opus
// machine) are moved into the record, not copied.
Json* member(Json& object, std::string_view key) { return const_cast<Json*>(json::find(object, key)); }

// Begins with a fresh record and overwrites what the save holds in acceptable form. The saved
// value is used up in the process: draft and Opus lists are moved out of it, so the caller must
// not read them there afterwards.
ProfileRecord read_profile(Json& saved, int version) {
  ProfileRecord p = Progress::_fresh();
  // Read before the rest because it sets the range for scores, stars and drafts, and decides which
  // free parts are granted.
  const long long completed = Progress::_bounded(json::find(saved, "completed"), 0, Progress::MAX_LEVEL);
  p["completed"] = completed;
  p["coins"] = Progress::_bounded(json::find(saved, "coins"), 0, Progress::MAX_COINS);
  p["bolts"] = Progress::_bounded(json::find(saved, "bolts"), 0, Progress::MAX_BOLTS);
  const long long spring = Progress::_bounded(json::find(saved, "spring_level"), 1, 2);
  p["spring_level"] = spring;
  long long character = Progress::_bounded(json::find(saved, "character_level"), 0, 3);
  // In a version 1 save, spring level 2 counts as at least character level 1. A higher saved
  // character level is kept.
  if (version == 1 && spring == 2) character = std::max(character, 1LL);
  p["character_level"] = character;

  if (const Json* language = json::find(saved, "language"); language && language->is_string()) p["language"] = *language;
  for (const char* key : {"sound_effects", "launch_cover_open", "hide_development"}) {
    if (const Json* v = json::find(saved, key); v && v->is_boolean()) p[key] = *v;
  }

  const Json* configured = json::find(saved, "configured");
  // A profile with a completed level counts as configured even when the flag is missing or false.
  // Otherwise the fresh identity stays: empty nickname, avatar 0, not configured.
  if ((configured && configured->is_boolean() && configured->get<bool>()) || completed > 0)
    Progress::_set_identity(p, json::find(saved, "nickname"), json::find(saved, "avatar"));

  if (const Json* menu = json::find(saved, "part_menu"); menu && menu->is_string()) {
    const auto& v = menu->get_ref<const std::string&>();
    if (std::find(Progress::PART_MENUS.begin(), Progress::PART_MENUS.end(), v) != Progress::PART_MENUS.end())
      p["part_menu"] = v;
  }
  if (const Json* chat = json::find(saved, "chat_source"); chat && chat->is_string()) {
    const auto& v = chat->get_ref<const std::string&>();
    if (std::find(Progress::CHAT_SOURCES.begin(), Progress::CHAT_SOURCES.end(), v) != Progress::CHAT_SOURCES.end())
      p["chat_source"] = v;
  }

  if (const Json* events = json::find(saved, "entry_events"); events && events->is_array()) {
    std::unordered_set<std::string_view> listed;
    for (const Json& e : *events) {
      if (e.is_string()) listed.insert(e.get_ref<const std::string&>());
    }
    // Walking the known events instead of the saved list drops unknown keys and duplicates, and
    // puts the result in the order of the table.
    for (const StoryEvent& event : StoryData::ENTRY_EVENTS()) {
      if (listed.count(event.key)) p["entry_events"].push_back(event.key);
    }
  }

  p["pet"] = read_pet_room(json::find(saved, "pet"));

  read_id_list(json::find(saved, "owned"), p["owned"]);
  for (const auto& [category, key] : Progress::SURFACE_INVENTORY) {
    (void)category;
    read_id_list(json::find(saved, key), p[std::string(key)]);
  }

  // Scores are kept for completed levels only. With completed at 4, an entry for level 5 is
  // dropped, while a score that is too high for a kept level is clamped.
  for (const auto& [level, value] : numbered(member(saved, "scores"), 1, completed))
    p["scores"][text::format_int(level)] = Progress::_bounded(value, 0, Progress::MAX_SCORE);
  for (const auto& [level, value] : numbered(member(saved, "stars"), 1, completed)) {
    // Unlike a score, a star count outside 1 to 3 is dropped instead of clamped, so best_stars
    // then reads 0 for that level.
    if (const auto stars = json::as_int_in(*value, 1, 3)) p["stars"][text::format_int(level)] = *stars;
  }

  // Drafts reach one level past the completed ones, since the next level can be under
  // construction. With completed at 4 the range is 0 to 5, and at the last level MAX_LEVEL stops
  // it.
  const auto drafts = numbered(member(saved, "drafts"), 0, std::min(completed + 1, Progress::MAX_LEVEL));
  const auto wires = numbered(member(saved, "draft_wires"), 0, std::min(completed + 1, Progress::MAX_LEVEL));
  for (const auto& [level, draft] : drafts) {
    if (!parts_list_valid(draft)) continue;
    const std::string key = text::format_int(level);
    // Definitions are removed before the move, because the list is empty of use once its contents
    // have gone into the record.
    drop_definitions(*draft);
    p["drafts"][key] = std::move(*draft);
    // Wires are kept only beside a draft that passed. If the wires fail their own test the draft
    // still stays, and draft_connections answers an empty array for it.
    if (auto w = wires.find(level); w != wires.end() && wires_valid(w->second))
      p["draft_wires"][key] = std::move(*w->second);
  }

  if (Json* opus = member(saved, "opus"); opus && opus->is_object()) {
    Json* height = member(*opus, "height");
    Json* parts = member(*opus, "parts");
    Json* connections = member(*opus, "connections");
    // The Opus machine is taken whole or not at all: one bad field among height, parts and
    // connections leaves the fresh empty object in place.
    if (height && json::as_number(*height) && parts_list_valid(parts) && wires_valid(connections)) {
      Json layout = Json::object();
      layout["height"] = *height;
      drop_definitions(*parts);
      layout["parts"] = std::move(*parts);
      layout["connections"] = std::move(*connections);
      p["opus"] = std::move(layout);
    }
  }

  // The grants add up by version: a version 1 save takes both blocks below, version 2 the second
  // one, and version 3 just the free parts. Overlaps between the lists do no harm, since
  // _grant_parts skips an id it has already seen.
  std::vector<std::string> grants;
  if (version == 1) {
    for (auto id : VERSION_1_GRANTS) grants.emplace_back(id);
    if (completed >= Campaign::GUIDE_UNLOCK_LESSON) {
      for (auto id : Campaign::GUIDES) grants.emplace_back(id);
    }
  }
  if (version <= 2) {
    for (const auto& row : Campaign::GARAGE_UNLOCKS) grants.emplace_back(row.first);
  }
  for (std::string& id : Campaign::free_parts(static_cast<int>(completed))) grants.push_back(std::move(id));
  Progress::_grant_parts(p, grants);

  if (const Json* discovered = json::find(saved, "discovered"); discovered && discovered->is_array()) {
    // Follows the order of the known flags, so unknown and repeated saved entries fall away.
    for (auto flag : Progress::DISCOVERIES) {
      if (contains(*discovered, flag)) p["discovered"].push_back(flag);
    }
  }
  return p;
}

// One fresh profile under "1", which is also the active one. The active id must name an existing
// profile, as profile() looks it up without a fallback.
SaveDocument fresh_document() {
  SaveDocument doc = Json::object();
  doc["version"] = Progress::SAVE_VERSION;
  doc["active"] = "1";
  doc["profiles"] = Json::object();
  doc["profiles"]["1"] = Progress::_fresh();
  return doc;
}

// Valid UTF-8 passes through unchanged. Other input is decoded to code points and encoded again
// before it goes into the document.
std::string sanitized(std::string_view s) {
  if (text::valid_utf8(s)) return std::string(s);
  std::string out;
  for (char32_t cp : text::code_points(s)) text::append_utf8(out, cp);
  return out;
}

}  // namespace

// ---- Opening ----

Progress::Progress(std::string save_path) : path(std::move(save_path)) {
  // Null stands for "no document yet" through the steps below, and each later source is tried only
  // while that holds. An empty path skips the disk and starts fresh.
  data = nullptr;
  if (!path.empty()) {
    const bool exists = files::exists(path);
    data = _read(path);
    if (!data.is_null()) {
      opening_.source = SaveSource::file;
    } else {
      if (exists) {
        // A save that exists but cannot be read is renamed rather than left where the next commit
        // would replace it. When the rename fails the path is remembered, and _commit tries again
        // before it writes anything.
        opening_.unreadable = true;
        const std::string aside = path + std::string(UNREAD_SUFFIX);
        if (files::rename(path, aside))
          opening_.moved_to = aside;
        else
          unread_source_ = path;
      }
      // Reached both when the save is missing and when it is unreadable. A missing save is the
      // state a commit leaves if it is cut off between its two renames, and the backup then holds
      // the previous document.
      data = _read(path + std::string(BACKUP_SUFFIX));
      if (!data.is_null()) opening_.source = SaveSource::backup;
    }
  }
  if (data.is_null()) {
    data = fresh_document();
    opening_.source = SaveSource::fresh;
  }
}

Progress::~Progress() = default;

// The reference leads into data, which a successful commit replaces. Code that keeps it across a
// call to change must fetch it again.
ProfileRecord& Progress::profile() { return data["profiles"][active_id()]; }

const ProfileRecord& Progress::profile() const {
  return data.at("profiles").at(active_id());
}

std::string Progress::active_id() const { return json::string_or(data, "active", "1"); }

// ---- The sanitising read ----

SaveDocument Progress::_read(const std::string& file) {
  // Null is the answer for a missing file, a failed read and a refused document alike. The
  // constructor tells missing from unreadable by its own earlier test for existence.
  if (!files::exists(file)) return nullptr;
  files::ReadResult r = files::read(file, MAX_FILE_BYTES);
  if (!r.ok) return nullptr;
  return _read_text(r.data);
}

SaveDocument Progress::_read_text(std::string_view text) {
  if (text.size() > MAX_FILE_BYTES) return nullptr;
  json::ParseResult parsed = json::parse(text);
  if (!parsed.ok || !parsed.value.is_object()) return nullptr;
  Json& doc = parsed.value;
  Json* profiles = member(doc, "profiles");
  if (!profiles || !profiles->is_object()) return nullptr;
  const Json* version_value = json::find(doc, "version");
  const auto version = version_value ? json::as_number(*version_value) : std::nullopt;
  // The version is compared as a number, so 2.0 passes and 2.5 is refused.
  if (!version || !(*version == 1 || *version == 2 || *version == 3)) return nullptr;

  Json kept = Json::object();
  for (auto& [key, value] : profiles->get_ref<Json::object_t&>()) {
    // A bad profile is skipped without refusing the others. The key "01", for example, is not a
    // valid id.
    if (!valid_profile_id(key) || !value.is_object()) continue;
    kept[key] = read_profile(value, static_cast<int>(*version));
  }
  const Json* active = json::find(doc, "active");
  // If the active profile was itself skipped, the whole document is refused. The constructor then
  // goes on to the backup instead of silently opening another profile.
  if (!active || !active->is_string() || !json::find(kept, active->get_ref<const std::string&>())) return nullptr;

  SaveDocument out = Json::object();
  // The result is stamped with SAVE_VERSION whichever accepted version was read, because
  // read_profile has already brought the records to the present shape.
  out["version"] = SAVE_VERSION;
  out["active"] = *active;
  out["profiles"] = std::move(kept);
  return out;
}

bool Progress::valid_profile_id(std::string_view id) {
  // No sign, no leading zero, and at most nine digits: 1 to MAX_PROFILE_ID.
  if (id.empty() || id.size() > 9 || id.front() < '1' || id.front() > '9') return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Record helpers ----

std::string Progress::system_language() {
  // The first variable that is set and not empty decides. With LC_ALL empty and LANG set, LANG is
  // used if LC_MESSAGES gives nothing either.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return LocaleChoice::supported(v);
  }
  return std::string(LocaleChoice::DEFAULT);
}

// Also the base that read_profile fills in, so a key added to the record needs its default here to
// exist in older saves once they are read.
ProfileRecord Progress::_fresh() {
  ProfileRecord p = Json::object();
  p["completed"] = 0;
  p["coins"] = 0;
  p["bolts"] = 0;
  p["owned"] = Json::array();
  for (const std::string& id : Campaign::free_parts(0)) p["owned"].push_back(id);
  p["owned_materials"] = Json::array();
  p["owned_modifiers"] = Json::array();
  p["owned_liquids"] = Json::array();
  p["spring_level"] = 1;
  p["character_level"] = 0;
  p["language"] = system_language();
  p["part_menu"] = "panel";
  p["chat_source"] = "general";
  p["discovered"] = Json::array();
  p["scores"] = Json::object();
  p["stars"] = Json::object();
  p["drafts"] = Json::object();
  p["draft_wires"] = Json::object();
  p["opus"] = Json::object();
  p["pet"] = PetCare::fresh();
  p["entry_events"] = Json::array();
  p["sound_effects"] = true;
  p["launch_cover_open"] = false;
  p["hide_development"] = false;
  p["nickname"] = "";
  p["avatar"] = 0;
  p["configured"] = false;
  return p;
}

// Missing and non-numeric values become the low bound, so low doubles as the default. Fractions
// are cut toward zero: with bounds 0 and 3, 2.9 gives 2, 7 gives 3 and -5 gives 0.
long long Progress::_bounded(const Json* value, long long low, long long high) {
  const auto number = value ? json::as_number(*value) : std::nullopt;
  if (!number) return low;
  // Clamped as a double first: 1e308 is a number above every bound, not a
  // value that fails to fit a whole number.
  const double v = std::clamp(std::trunc(*number), static_cast<double>(low), static_cast<double>(high));
  return static_cast<long long>(v);
}

void Progress::_set_identity(ProfileRecord& record, std::string_view nickname, long long avatar) {
  // Trimming comes before truncation, so blanks in front of a name do not use up its length limit.
  record["nickname"] = text::truncate(text::trim(sanitized(nickname)), MAX_NICKNAME);
  record["avatar"] = std::clamp(avatar, 0LL, MAX_AVATAR);
  // Set even when the cleaned nickname is empty: the flag records that an identity was given, not
  // that it has a name.
  record["configured"] = true;
}

// The form for saved values: a nickname that is not a string becomes empty and a missing avatar
// becomes 0, then both go through the checks above.
void Progress::_set_identity(ProfileRecord& record, const Json* nickname, const Json* avatar) {
  const std::string name = nickname && nickname->is_string() ? nickname->get<std::string>() : std::string();
  _set_identity(record, name, _bounded(avatar, 0, MAX_AVATAR));
}

// Granting is repeatable. An id already owned, or listed twice in ids, is added no second time, so
// callers can pass the full list of free parts after each clear.
void Progress::_grant_parts(ProfileRecord& record, const std::vector<std::string>& ids) {
  Json& owned = record["owned"];
  if (!owned.is_array()) owned = Json::array();
  std::unordered_set<std::string> seen;
  for (const Json& e : owned) {
    if (e.is_string()) seen.insert(e.get<std::string>());
  }
  for (const std::string& id : ids) {
    if (seen.insert(id).second) owned.push_back(id);
  }
}

// Sorts by number, not by text, so "2" comes before "10". delete_profiles takes the first entry as
// the new active profile.
std::vector<std::string> Progress::_sorted_ids(const Json& profiles) {
  std::vector<std::pair<long long, std::string>> ids;
  if (profiles.is_object()) {
    for (const auto& [key, value] : profiles.get_ref<const Json::object_t&>()) {
      (void)value;
      const auto n = text::parse_int(key);
      ids.emplace_back(n.value_or(0), key);
    }
  }
  std::sort(ids.begin(), ids.end());
  std::vector<std::string> out;
  for (auto& [n, key] : ids) out.push_back(std::move(key));
  return out;
}

Json Progress::_clean_draft_parts(const std::vector<PartRecord>& parts) {
  Json out = Json::array();
  for (const PartRecord& part : parts) {
    // Works on a copy, so the caller's parts keep their definitions. Without them the result can
    // be compared directly with a stored draft.
    Json stored = part.data;
    if (stored.is_object()) stored.erase("_spec");
    out.push_back(std::move(stored));
  }
  return out;
}

// ---- The commit ----
//
// What each failure leaves (the new document is never adopted on false):
//   the unreadable save cannot be moved aside -> nothing touched
//   the document cannot be written as text  -> nothing touched
//   the temporary file cannot be written     -> save and backup unchanged, ".tmp" maybe partial
//   the save cannot become the backup        -> save and backup unchanged, ".tmp" holds the new document
//   the new file cannot be moved into place  -> the backup moved back to the save
//   the folder cannot be synced              -> the new save is in place, its durability unproven

bool Progress::_commit(SaveDocument next) {
  // A store without a path refuses each commit, so changes made through change have no effect on
  // it.
  if (path.empty()) return false;
  // Before any file is touched: a document that cannot be written whole
  // (a non-finite number, too deep) or that the next read would refuse.
  const std::string text = json::dump_compact(next);
  // The limit is the one _read applies, so a document too large to be opened again never replaces
  // a good save.
  if (text.empty() || text.size() > MAX_FILE_BYTES) return false;

  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string save = ec ? path : absolute.string();
  const std::string temp = save + std::string(TEMP_SUFFIX);
  const std::string backup = save + std::string(BACKUP_SUFFIX);
  std::string folder = std::filesystem::path(save).parent_path().string();
  // A bare file name has no parent path, and syncing needs a folder to name.
  if (folder.empty()) folder = ".";

  // Must come before the new file is moved into place, since that rename would replace the
  // unreadable save. If the file has disappeared in the meantime there is nothing to keep, and the
  // path is simply forgotten.
  if (!unread_source_.empty()) {
    if (files::exists(unread_source_)) {
      const std::string aside = unread_source_ + std::string(UNREAD_SUFFIX);
      if (!files::rename(unread_source_, aside)) return false;
      opening_.moved_to = aside;
    }
    unread_source_.clear();
    // A true answer from stopped ends the commit right after the named step, leaving the files as
    // that step left them and data unchanged. The same test follows each later step.
    if (stopped(CommitStep::moved_aside)) return false;
  }

  // The whole new document is written and synced under another name first, so a crash during the
  // write leaves the save as it was.
  if (!files::write_synced(temp, text)) return false;
  if (stopped(CommitStep::written)) return false;

  // The save is read in full, not just tested for existence. A damaged save must not become the
  // backup, because it would replace the last copy that can still be opened.
  const bool backed_up = !_read(save).is_null();
  if (backed_up) {
    // Between this rename and the next no file has the save's name. That is why a failure below
    // moves the backup back, and why opening falls back to the backup.
    if (!files::rename(save, backup)) return false;
    if (stopped(CommitStep::backed_up)) return false;
  }
  if (!files::rename(temp, save)) {
    if (backed_up) (void)files::rename(backup, save);
    return false;
  }
  if (stopped(CommitStep::replaced)) return false;
  // The renames change the folder, not the file's contents, so the folder needs a sync of its own.
  if (!files::sync_folder(folder)) return false;
  if (stopped(CommitStep::synced)) return false;

  // The document in memory changes here and nowhere earlier, once the disk steps have succeeded.
  // References into the old document end at this point.
  data = std::move(next);
  // The web build's store is durable only after its flush, which answers
  // later; the commit has answered by then, so a late failure is reported
  // on its own, and only while this store is alive.
  auto report = [life = std::weak_ptr<char>(life_), this](files::Status status) {
    // The order of the tests matters: life is checked before on_flush_failed is touched, because
    // that member belongs to a store that may be gone when the answer arrives.
    if (status.ok || life.expired() || !on_flush_failed) return;
    on_flush_failed(status);
  };
  // A flush function set on the store takes the place of the platform's own.
  if (flush)
    flush(report);
  else
    storage::flush(report);
  return true;
}

// The edit works on a full copy, so it may stop halfway and return false without harm. What
// callers checked against the live profile also holds for the copy, as nothing changes in between.
bool Progress::change(const std::function<bool(SaveDocument&, ProfileRecord&)>& edit) {
  SaveDocument next = data;
  ProfileRecord& record = next["profiles"][active_id()];
  if (!edit(next, record)) return false;
  return _commit(std::move(next));
}

// ---- Reads ----

bool Progress::has_part(std::string_view part, const PartDefinition* definition) const {
  (void)definition;  // ownership is by id alone
  const Json* owned = json::find(profile(), "owned");
  return owned && contains(*owned, part);
}

bool Progress::has_surface_option(std::string_view category, std::string_view id) const {
  const SurfaceOption* option = CatalogOffers::find(category, id);
  if (!option) return false;
  // The level test comes before the ownership test, so a bought option also counts as missing
  // while the profile is below its unlock level.
  if (json::int_or(profile(), "completed", 0) < option->unlock_level()) return false;
  // An option that is not for sale needs no entry in a list: reaching its level is enough.
  if (!option->sold()) return true;
  for (const auto& [section, key] : SURFACE_INVENTORY) {
    if (section == category) {
      const Json* owned = json::find(profile(), key);
      return owned && contains(*owned, id);
    }
  }
  return false;
}

bool Progress::can_buy_surface_option(std::string_view category, std::string_view id) const {
  const SurfaceOption* option = CatalogOffers::find(category, id);
  // The test for sold() comes before the price is read at the end, where the optional is
  // dereferenced without another check.
  if (!option || !option->sold() || has_surface_option(category, id)) return false;
  const ProfileRecord& p = profile();
  // Only the sections with an owned list can hold a bought option.
  const bool listed = std::any_of(SURFACE_INVENTORY.begin(), SURFACE_INVENTORY.end(),
                                  [&](const auto& row) { return row.first == category; });
  return listed && json::int_or(p, "completed", 0) >= option->unlock_level() &&
         json::int_or(p, "coins", 0) >= *option->price;
}

long long Progress::treat_count(std::string_view id) const {
  const Json* pet = json::find(profile(), "pet");
  const Json* stock = pet ? json::find(*pet, "stock") : nullptr;
  return stock ? json::int_or(*stock, id, 0) : 0;
}

bool Progress::can_buy_treat(std::string_view id) const {
  const Treat* treat = PetCare::treat(id);
  // The stock test is strict: at 998 one more can be bought, at 999 none.
  return treat && json::int_or(profile(), "coins", 0) >= treat->price && treat_count(id) < PetCare::STOCK_LIMIT;
}

bool Progress::pet_is_plump(std::string_view pet_id) const {
  const Json* pet = json::find(profile(), "pet");
  return pet && json::bool_or(PetCare::state(*pet, pet_id), "plump", false);
}

bool Progress::pet_clock_ready(double unix_time, std::string_view pet_id) const {
  if (!PetCare::is_pet(pet_id)) return false;
  const Json* pet = json::find(profile(), "pet");
  const long long day = pet ? json::int_or(PetCare::state(*pet, pet_id), "day", 0) : 0;
  // Day 0 is reserved for "never fed", so a clock that gives it is not ready. Neither is a clock
  // behind the pet's own day: with day 20000 stored, day 19999 is refused and day 20000 accepted.
  return PetCare::day_at(unix_time) >= std::max(1LL, day);
}

long long Progress::best_score(long long number) const {
  const Json* scores = json::find(profile(), "scores");
  return scores ? json::int_or(*scores, text::format_int(number), 0) : 0;
}

long long Progress::best_stars(long long number) const {
  const Json* stars = json::find(profile(), "stars");
  return stars ? json::int_or(*stars, text::format_int(number), 0) : 0;
}

std::vector<PartRecord> Progress::draft(long long number) const {
  std::vector<PartRecord> saved;
  const Json* drafts = json::find(profile(), "drafts");
  const Json* list = drafts ? json::find(*drafts, text::format_int(number)) : nullptr;
  if (list && list->is_array()) {
    for (const Json& e : *list) saved.emplace_back(e);
  }
  // Numbers outside the campaign's levels, 0 among them, return the stored parts as they are. The
  // others go through Campaign::draft_parts with the level number.
  if (number < 1 || number > MAX_LEVEL) return saved;
  return Campaign::draft_parts(static_cast<int>(number), saved);
}

Json Progress::draft_connections(long long number) const {
  const Json* wires = json::find(profile(), "draft_wires");
  const Json* list = wires ? json::find(*wires, text::format_int(number)) : nullptr;
  return list && list->is_array() ? *list : Json::array();
}

OpusLayout Progress::opus_draft() const {
  const Json* opus = json::find(profile(), "opus");
  return opus && opus->is_object() ? *opus : Json::object();
}

std::optional<PayoutRecord> Progress::reward_for(long long number, long long base, long long used) const {
  const ProfileRecord& p = profile();
  // A level pays once: after its first clear, completed has reached its number and there is no
  // reward.
  if (number <= json::int_or(p, "completed", 0)) return std::nullopt;
  // Clamped before the cast, since a long long may not fit an int. One past the last level stays
  // distinct from the last level itself.
  const int level = static_cast<int>(std::clamp(number, 0LL, MAX_LEVEL + 1));
  return Economy::payout(base, used, Campaign::reward(level), json::int_or(p, "character_level", 0));
}

std::vector<std::string> Progress::profile_ids() const { return _sorted_ids(data.at("profiles")); }

long long Progress::next_profile_number() const {
  const Json& profiles = data.at("profiles");
  // Finds the lowest free number, so gaps are filled: with profiles 1 and 3 the answer is 2. The
  // loop ends because the document holds finitely many profiles.
  for (long long n = 1;; ++n) {
    if (!json::find(profiles, text::format_int(n))) return n;
  }
}

bool Progress::can_buy_bolt() const {
  const ProfileRecord& p = profile();
  return json::int_or(p, "completed", 0) >= MIN_BOLT_LEVELS && json::int_or(p, "coins", 0) >= Campaign::BOLT_COST &&
         json::int_or(p, "bolts", 0) < MAX_BOLTS;
}

// ---- Changes ----

bool Progress::complete(long long number, long long score, long long used) {
  const ProfileRecord& live = profile();
  const long long completed = json::int_or(live, "completed", 0);
  // Allows replays and the next level, but no skipping: with completed at 4, level 5 is accepted
  // and level 6 is not.
  if (number < 1 || number > MAX_LEVEL || number > completed + 1) return false;
  const long long base = Campaign::budget(Campaign::load_level(static_cast<int>(number)));
  // The budget comes from the level itself, and the amount used is checked against its limit
  // before any rating or payout is worked out.
  if (base <= 0 || used < 0 || used > Economy::limit(base)) return false;
  const long long stars = Economy::star_rating(base, used);
  const bool first = number > completed;
  const std::string key = text::format_int(number);
  const long long best = best_score(number);
  const long long best_star = best_stars(number);
  // A replay that improves neither value is a success with nothing to save, so the disk is left
  // alone.
  if (!first && score <= best && stars <= best_star) return true;
  // Worked out while completed still has its old value. Once the edit raises it, reward_for would
  // answer nothing for this level.
  const long long payout = first ? reward_for(number, base, used).value_or(PayoutRecord{}).total : 0;

  return change([&](SaveDocument&, ProfileRecord& p) {
    // Score and stars are kept as separate bests and can come from different runs. A replay with a
    // lower score but more stars leaves the score and raises the stars.
    p["scores"][key] = std::clamp(std::max(best, score), 0LL, MAX_SCORE);
    if (stars > best_star) p["stars"][key] = stars;
    // What follows belongs to a first clear: progress, free parts, coins and bolts are not given
    // again for a replay.
    if (!first) return true;
    p["completed"] = number;
    _grant_parts(p, Campaign::free_parts(static_cast<int>(number)));
    // What a clear adds stays within what the next read keeps.
    const long long coins = json::int_or(p, "coins", 0);
    // Compares the payout with the room left instead of adding first, so the sum cannot overflow.
    // With 5 coins of room and a payout of 20, the purse ends at MAX_COINS.
    p["coins"] = payout >= MAX_COINS - coins ? MAX_COINS : coins + std::max(0LL, payout);
    // One bolt for BOLT_LEVEL and for each tenth level. A level that meets both conditions still
    // gives one.
    if (number == BOLT_LEVEL || number % 10 == 0)
      p["bolts"] = std::min(MAX_BOLTS, json::int_or(p, "bolts", 0) + 1);
    return true;
  });
}

bool Progress::buy_part(const PartDefinition& definition) {
  const std::string id = json::string_or(definition, "id", "");
  const ProfileRecord& p = profile();
  if (id.empty() || !Campaign::purchased_definition(definition) || has_part(id)) return false;
  if (json::int_or(p, "completed", 0) < Campaign::threshold(definition)) return false;
  const long long price = Campaign::price(definition);
  if (json::int_or(p, "coins", 0) < price) return false;
  // Price and part are stored in a single commit, so a failure cannot take the coins without
  // giving the part.
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["coins"] = json::int_or(r, "coins", 0) - price;
    r["owned"].push_back(id);
    return true;
  });
}

bool Progress::buy_surface_option(std::string_view category, std::string_view id) {
  if (!can_buy_surface_option(category, id)) return false;
  // The lookup is dereferenced without a test because can_buy_surface_option has just found the
  // option and its price.
  const long long price = *CatalogOffers::find(category, id)->price;
  std::string list;
  // The same check has made sure that the category is in this table, so list is not empty when the
  // edit uses it.
  for (const auto& [section, key] : SURFACE_INVENTORY) {
    if (section == category) list = key;
  }
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["coins"] = json::int_or(r, "coins", 0) - price;
    r[list].push_back(id);
    return true;
  });
}

bool Progress::buy_treat(std::string_view id) {
  if (!can_buy_treat(id)) return false;
  const Treat* treat = PetCare::treat(id);
  // Read before the edit and stored as count + 1, which also creates the entry for a treat that
  // was not in stock.
  const long long count = treat_count(id);
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["coins"] = json::int_or(r, "coins", 0) - treat->price;
    r["pet"]["stock"][std::string(id)] = count + 1;
    return true;
  });
}

bool Progress::buy_bolt() {
  // No clamping is needed in the edit: the check has ensured enough coins and a bolt count below
  // MAX_BOLTS.
  if (!can_buy_bolt()) return false;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["coins"] = json::int_or(r, "coins", 0) - Campaign::BOLT_COST;
    r["bolts"] = json::int_or(r, "bolts", 0) + 1;
    return true;
  });
}

bool Progress::upgrade_character() {
  const ProfileRecord& p = profile();
  const long long next = json::int_or(p, "character_level", 0) + 1;
  // Keeps the index inside the tier table before the price is read. At the last tier there is no
  // next one and the upgrade is refused.
  if (next < 1 || next >= static_cast<long long>(Economy::TIERS.size())) return false;
  const long long price = Economy::TIERS[static_cast<std::size_t>(next)].price;
  if (json::int_or(p, "coins", 0) < price || json::int_or(p, "bolts", 0) < Economy::BOLTS_PER_UPGRADE) return false;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["coins"] = json::int_or(r, "coins", 0) - price;
    r["bolts"] = json::int_or(r, "bolts", 0) - Economy::BOLTS_PER_UPGRADE;
    r["character_level"] = next;
    return true;
  });
}

bool Progress::select_pet(std::string_view pet_id) {
  if (!PetCare::is_pet(pet_id)) return false;
  const Json* pet = json::find(profile(), "pet");
  // Selecting the pet that is already selected succeeds without a write.
  if (pet && json::string_or(*pet, "selected", "") == pet_id) return true;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["pet"]["selected"] = std::string(pet_id);
    return true;
  });
}

bool Progress::refresh_pet_day(std::optional<double> unix_time) {
  const double now = unix_time ? *unix_time : static_cast<double>(std::time(nullptr));
  const long long today = PetCare::day_at(now);
  const Json* pet = json::find(profile(), "pet");
  if (!pet) return true;
  std::vector<std::string_view> due;
  for (auto id : PetCare::PETS) {
    const long long day = json::int_or(PetCare::state(*pet, id), "day", 0);
    // Takes fed pets whose day is behind. A pet at day 0 is left alone, since advancing it would
    // give it a day and make it look fed.
    if (day > 0 && day < today) due.push_back(id);
  }
  // With no day to close nothing is written, so repeated calls within one day cost no commit.
  if (due.empty()) return true;
  return change([&](SaveDocument&, ProfileRecord& r) {
    for (auto id : due) {
      // The pointer is taken from the copy being edited. The states read above come from the live
      // document and serve only to find which pets are due.
      if (Json* state = PetCare::state_in(r["pet"], id)) PetCare::advance(*state, today);
    }
    return true;
  });
}

bool Progress::feed_pet(std::string_view id, double unix_time, std::string_view pet_id) {
  const Treat* treat = PetCare::treat(id);
  // A clock that is behind the pet's day is refused before the treat is used up, so setting the
  // time back cannot feed an earlier day.
  if (!treat || treat_count(id) <= 0 || !pet_clock_ready(unix_time, pet_id)) return false;
  const long long today = PetCare::day_at(unix_time);
  const long long count = treat_count(id);
  return change([&](SaveDocument&, ProfileRecord& r) {
    Json& room = r["pet"];
    // For the mentor this is the room itself, and for the cat an object inside it. The stock
    // changes below touch a different entry, so the pointer stays valid.
    Json* state = PetCare::state_in(room, pet_id);
    if (!state) return false;
    // The past days are closed before the new calories are added, otherwise today's treat would
    // count toward the last fed day. The later addition is capped: 35 + 35 gives 61 instead of 70,
    // still above the allowance of 60.
    PetCare::advance(*state, today);
    if (count - 1 > 0)
      room["stock"][std::string(id)] = count - 1;
    else
      room["stock"].erase(std::string(id));
    (*state)["calories"] = std::min(PetCare::MAX_CALORIES, json::int_or(*state, "calories", 0) + treat->calories);
    return true;
  });
}

bool Progress::save_draft(long long number, const std::vector<PartRecord>& parts, const Json& connections) {
  if (number < 0 || number > MAX_LEVEL) return false;
  const std::string key = text::format_int(number);
  Json cleaned = _clean_draft_parts(parts);
  // Anything but an array is stored as an empty one, which is also what draft_connections returns
  // for a missing entry, so the two compare equal.
  const Json wires = connections.is_array() ? connections : Json::array();
  const Json* drafts = json::find(profile(), "drafts");
  const Json* saved = drafts ? json::find(*drafts, key) : nullptr;
  // Both parts and wires must match to skip the write, since moving a wire alone is a change worth
  // saving.
  if (saved && *saved == cleaned && draft_connections(number) == wires) return true;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["drafts"][key] = std::move(cleaned);
    r["draft_wires"][key] = wires;
    return true;
  });
}

bool Progress::save_opus(double height, const std::vector<PartRecord>& parts, const Json& connections) {
  Json layout = Json::object();
  layout["height"] = height;
  layout["parts"] = _clean_draft_parts(parts);
  layout["connections"] = connections.is_array() ? connections : Json::array();
  // With no machine saved, opus_draft gives an empty object, which never equals a layout with its
  // three keys, so the first save is written.
  if (opus_draft() == layout) return true;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["opus"] = std::move(layout);
    return true;
  });
}

bool Progress::set_language(std::string_view language) {
  // There is no comparison with the stored value, so setting the same language again still
  // commits. The same goes for the three switches below.
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["language"] = sanitized(language);
    return true;
  });
}

bool Progress::set_sound_effects(bool enabled) {
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["sound_effects"] = enabled;
    return true;
  });
}

bool Progress::set_launch_cover(bool open) {
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["launch_cover_open"] = open;
    return true;
  });
}

bool Progress::set_hide_development(bool enabled) {
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["hide_development"] = enabled;
    return true;
  });
}

bool Progress::set_chat_source(std::string_view channel) {
  // Checked against the list that read_profile uses, so an accepted channel is still accepted at
  // the next opening.
  if (std::find(CHAT_SOURCES.begin(), CHAT_SOURCES.end(), channel) == CHAT_SOURCES.end()) return false;
  if (json::string_or(profile(), "chat_source", "") == channel) return true;
  return change([&](SaveDocument&, ProfileRecord& r) {
    r["chat_source"] = std::string(channel);
    return true;
  });
}

void Progress::remember_entry_event(std::string_view event, bool leave_launch_cover_open) {
  const Json* events = json::find(profile(), "entry_events");
  // An event already remembered ends the call here, and the launch cover is then left as it is
  // even when the caller asks for it open.
  if (events && contains(*events, event)) return;
  auto mark = [&](ProfileRecord& r) {
    if (!r["entry_events"].is_array()) r["entry_events"] = Json::array();
    r["entry_events"].push_back(std::string(event));
    if (leave_launch_cover_open) r["launch_cover_open"] = true;
  };
  const bool saved = change([&](SaveDocument&, ProfileRecord& r) {
    mark(r);
    return true;
  });
  // The one change made directly to the document in memory. If the commit fails, the event still
  // counts as seen while the store lives, and it reaches the disk with the next commit that
  // succeeds, because change copies this document.
  if (!saved) mark(profile());
}

bool Progress::switch_profile(std::string_view id) {
  if (!json::find(data.at("profiles"), id)) return false;
  // The edit uses the document and not the record, which is still the profile that was active
  // before the switch.
  return change([&](SaveDocument& next, ProfileRecord&) {
    next["active"] = std::string(id);
    return true;
  });
}

bool Progress::delete_profiles(const std::vector<std::string>& ids) {
  const Json& profiles = data.at("profiles");
  std::unordered_set<std::string> doomed(ids.begin(), ids.end());
  // The set removes repeated ids first, so the sizes compare correctly: with two profiles, "2"
  // given twice counts as one. At least one profile must remain for the document to have an active
  // one.
  if (doomed.empty() || doomed.size() >= profiles.size()) return false;
  // One unknown id refuses the whole request before anything is deleted.
  for (const std::string& id : doomed) {
    if (!json::find(profiles, id)) return false;
  }
  return change([&](SaveDocument& next, ProfileRecord&) {
    for (const std::string& id : doomed) next["profiles"].erase(id);
    // When the active profile is among the deleted, the lowest number left takes over: deleting 1
    // from 1, 2 and 10 activates 2. The size test above ensures that front() has an entry.
    if (doomed.count(json::string_or(next, "active", ""))) next["active"] = _sorted_ids(next["profiles"]).front();
    return true;
  });
}

bool Progress::new_profile(std::string_view nickname, long long avatar) {
  const std::string id = text::format_int(next_profile_number());
  // Taken from the profile active now, so a new player starts in the language on screen and not in
  // the system's.
  const Json language = json::find(profile(), "language") ? profile().at("language") : Json(system_language());
  return change([&](SaveDocument& next, ProfileRecord&) {
    ProfileRecord fresh = _fresh();
    fresh["language"] = language;
    _set_identity(fresh, nickname, avatar);
    next["profiles"][id] = std::move(fresh);
    // The profile is added and made active in the same commit, so no saved state has one without
    // the other.
    next["active"] = id;
    return true;
  });
}

bool Progress::configure_profile(std::string_view nickname, long long avatar) {
  return change([&](SaveDocument&, ProfileRecord& r) {
    _set_identity(r, nickname, avatar);
    return true;
  });
}

}  // namespace cranklet
