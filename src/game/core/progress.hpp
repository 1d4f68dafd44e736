#pragma once
// The player's progress: one JSON document holding every profile of the
// device, read once when the game screen starts and rewritten whole on every
// change.
//
// The save file is read through a sanitising read that never aborts on a bad
// value: it corrects or drops it, and refuses only a document that cannot
// serve at all. Opening falls back from the save to its ".bak" copy and then
// to a fresh document, writing nothing. A save that exists but does not read
// (broken, too large, too deep, from a newer game) is first moved aside to
// ".unread", so the next commit cannot destroy it.
//
// Every change is a transaction on a deep copy of the document, handed to
// _commit, which writes it beside the save (".tmp", synced), moves the last
// valid save to ".bak", renames the new file into place and syncs the folder.
// A failed commit leaves memory exactly as it was.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "model/economy.hpp"
#include "model/part_record.hpp"
#include "platform/files.hpp"

namespace cranklet {

// The records of the save are JSON objects; the names say which one a value
// holds.
using SaveDocument = Json;   // {"version", "active", "profiles"}
using ProfileRecord = Json;  // the 26 keys of a fresh profile
using OpusLayout = Json;     // {} or {"height", "parts", "connections"}
using PetRoomRecord = Json;  // see pet_care.hpp
using PetState = Json;

// Where the live document came from when the store opened.
enum class SaveSource {
  file,    // the save file read
  backup,  // the save did not serve; its ".bak" did
  fresh,   // neither served (or there was no path)
};

struct SaveOpening {
  SaveSource source = SaveSource::fresh;
  // The save file existed but did not read; the game shows the card
  // "save_unreadable".
  bool unreadable = false;
  // Where that file was moved ("" when it was not, or could not be, moved;
  // the first commit then tries again and refuses to go on without it).
  std::string moved_to;
};

class Progress {
 public:
  static constexpr std::string_view SAVE_PATH = "offline-progress-v1.json";
  static constexpr long long SAVE_VERSION = 3;
  static constexpr std::array<std::string_view, 2> PART_MENUS{"panel", "radial"};
  static constexpr std::array<std::string_view, 2> CHAT_SOURCES{"general", "clan"};
  static constexpr std::array<std::string_view, 2> DISCOVERIES{"gate", "spring"};
  // Shop category -> the profile's list of owned options.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> SURFACE_INVENTORY{{
      {"materials", "owned_materials"},
      {"modifiers", "owned_modifiers"},
      {"liquids", "owned_liquids"},
  }};
  static constexpr std::string_view TEMP_SUFFIX = ".tmp";
  static constexpr std::string_view BACKUP_SUFFIX = ".bak";
  static constexpr std::string_view UNREAD_SUFFIX = ".unread";

  // Read limits: the file's size, ids in the owned lists, draft and wire
  // lists, names, and the number bounds of a profile.
  static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;
  static constexpr std::size_t MAX_ID_LENGTH = 48;
  static constexpr std::size_t MAX_LIST = 160;
  static constexpr std::size_t MAX_NICKNAME = 40;
  static constexpr long long MAX_LEVEL = 200;
  static constexpr long long MAX_COINS = 999'999'999;
  static constexpr long long MAX_BOLTS = 10'000;
  static constexpr long long MAX_SCORE = 999'999;
  static constexpr long long MAX_AVATAR = 27;
  static constexpr long long MAX_PROFILE_ID = 999'999'999;
  static constexpr long long BOLT_LEVEL = 3;  // and every tenth level
  static constexpr long long MIN_BOLT_LEVELS = 4;

  // The steps of a commit after which a test may stop it, as a crash would.
  enum class CommitStep { moved_aside, written, backed_up, replaced, synced };

  // Opens the document at once. An empty path reads nothing and writes
  // nothing: the store starts fresh and every commit is refused.
  explicit Progress(std::string save_path = std::string(SAVE_PATH));
  virtual ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  SaveDocument data;
  std::string path;

  // The active profile, inside data itself: ask again after every change.
  ProfileRecord& profile();
  const ProfileRecord& profile() const;
  const SaveOpening& opening() const { return opening_; }

  // ---- Reads ----
  bool has_part(std::string_view part, const PartDefinition* definition = nullptr) const;
  bool has_surface_option(std::string_view category, std::string_view id) const;
  bool can_buy_surface_option(std::string_view category, std::string_view id) const;
  long long treat_count(std::string_view id) const;
  bool can_buy_treat(std::string_view id) const;
  bool pet_is_plump(std::string_view pet_id) const;
  bool pet_clock_ready(double unix_time, std::string_view pet_id) const;
  long long best_score(long long number) const;
  long long best_stars(long long number) const;
  std::vector<PartRecord> draft(long long number) const;
  Json draft_connections(long long number) const;
  OpusLayout opus_draft() const;
  // {} for a level already cleared.
  std::optional<PayoutRecord> reward_for(long long number, long long base, long long used) const;
  std::vector<std::string> profile_ids() const;
  long long next_profile_number() const;
  // The shop's rule for its bolt card as well: a bolt is sold only when the
  // profile could keep it.
  bool can_buy_bolt() const;

  // ---- Changes: true when saved (or already so), false when refused or
  // when the commit failed; memory is then unchanged. ----
  bool complete(long long number, long long score, long long used);
  bool buy_part(const PartDefinition& definition);
  bool buy_surface_option(std::string_view category, std::string_view id);
  bool buy_treat(std::string_view id);
  bool buy_bolt();
  bool upgrade_character();
  bool select_pet(std::string_view pet_id);
  bool refresh_pet_day(std::optional<double> unix_time = std::nullopt);
  bool feed_pet(std::string_view id, double unix_time, std::string_view pet_id = "vasya");
  bool save_draft(long long number, const std::vector<PartRecord>& parts, const Json& connections = Json::array());
  bool save_opus(double height, const std::vector<PartRecord>& parts, const Json& connections = Json::array());
  bool set_language(std::string_view language);
  bool set_sound_effects(bool enabled);
  bool set_launch_cover(bool open);
  bool set_hide_development(bool enabled);
  bool set_chat_source(std::string_view channel);
  // Marks the event seen; when the commit fails it is marked in memory all
  // the same, so it counts as seen for the rest of the run.
  void remember_entry_event(std::string_view event, bool leave_launch_cover_open = false);
  bool switch_profile(std::string_view id);
  bool delete_profiles(const std::vector<std::string>& ids);
  bool new_profile(std::string_view nickname, long long avatar);
  bool configure_profile(std::string_view nickname, long long avatar);

  // ---- The store's machinery, open to the game screen, tests and the
  // story preview's store. ----
  // Writes next and adopts it; false, with memory and files as they were
  // (see the commit table in progress.cpp), on any failure.
  virtual bool _commit(SaveDocument next);
  // The sanitising read of one file: a whole clean document, or null when
  // the file cannot serve.
  static SaveDocument _read(const std::string& file);
  // The same read of a text already in memory.
  static SaveDocument _read_text(std::string_view text);
  static ProfileRecord _fresh();
  // A finite number cut toward zero and held within the bounds; anything
  // else reads as low.
  static long long _bounded(const Json* value, long long low, long long high);
  static void _set_identity(ProfileRecord& record, const Json* nickname, const Json* avatar);
  static void _set_identity(ProfileRecord& record, std::string_view nickname, long long avatar);
  static void _grant_parts(ProfileRecord& record, const std::vector<std::string>& ids);
  static std::vector<std::string> _sorted_ids(const Json& profiles);
  static Json _clean_draft_parts(const std::vector<PartRecord>& parts);
  // The language of the system locale ("ru", "en" or "tr").
  static std::string system_language();
  // Profile ids are the canonical decimal texts of 1 to 999,999,999.
  static bool valid_profile_id(std::string_view id);

  // Called after a commit whose late durable flush (the web build's
  // storage) failed; the game screen shows "save_error".
  std::function<void(const files::Status&)> on_flush_failed;
  // The flush that follows a commit; storage::flush unless a test replaces it.
  std::function<void(std::function<void(files::Status)>)> flush;
  // A test stops the commit after a step (as a crash would) by answering
  // true; the commit then returns false at once.
  std::function<bool(CommitStep)> stop_after;

 private:
  bool change(const std::function<bool(SaveDocument&, ProfileRecord&)>& edit);
  bool stopped(CommitStep step) const { return stop_after && stop_after(step); }
  std::string active_id() const;

  SaveOpening opening_;
  std::string unread_source_;  // the unreadable save still to move aside
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace cranklet
