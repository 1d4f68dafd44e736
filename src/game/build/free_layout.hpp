#pragma once
// The layout the free build screen edits, and the one road by which an edit
// is taken: the next parts and wires are laid over the screen's own copy of
// the level (guard riding along), held to the budget, validated, saved
// through the progress store's atomic commit, and only then taken. A refused
// edit or a failed save leaves the parts, the wires and the draft as they
// were. The screen keeps one of these for its mode and shows the status key
// each operation answers ("" when the edit was taken).
//
// Modes: a course level (number > 0), the sandbox (number 0), a part trial
// (a trial definition; never saved) and Opus Magnum (every part of the
// machine, start and finish included, is the player's; saved as the
// profile's Opus layout).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/level_data.hpp"
#include "model/part_record.hpp"

namespace cranklet {

class Progress;

class FreeLayout {
 public:
  static constexpr std::string_view BAD_POSITION = "bad_position";
  static constexpr std::string_view SAVE_ERROR = "save_error";
  static constexpr std::string_view BUDGET_EXCEEDED = "budget_exceeded";
  static constexpr std::string_view HEIGHT_FIT = "opus_height_fit";
  static constexpr std::string_view CONTENT_ERROR = "content_error";
  static constexpr std::string_view WIRE_NO_TARGET = "wire_no_target";
  // How far (cells) a trial's tried part may be moved to stand free of the
  // bench's fixtures, in steps of a quarter cell.
  static constexpr double FREE_SPOT_REACH = 4.0;

  // `progress` may be null: nothing is then saved and every save fails.
  explicit FreeLayout(Progress* progress);

  // ---- Set-up, one per mode ----
  // A course level's player view (its guard attached) or the sandbox level;
  // restores the draft of `number`.
  void set_up_course(LevelDocument view, long long number, long long base_budget);
  void set_up_sandbox(LevelDocument sandbox);
  // The bench of the definition. A bench that does not validate gets its
  // tried part moved to the nearest spot where it does; "content_error"
  // when there is none.
  std::string set_up_trial(const DefinitionRef& definition, int spring_level = 0);
  // The blank machine, then the profile's Opus layout when it validates.
  void set_up_opus(LevelDocument blank);

  // ---- The layout ----
  // The level's parts followed by `parts`, its wires followed by `wires`
  // (on a course through the campaign guard's own layout).
  LevelDocument layout(const std::vector<PartRecord>& parts, const Json& wires) const;
  LevelDocument layout() const { return layout(parts, wires); }
  long long spending(const std::vector<PartRecord>& list) const;
  bool saves() const { return !_trial; }

  // ---- Edits: "" when taken, else the status key of the refusal ----
  // Places or replaces (same id) one player part.
  std::string store(const PartRecord& part);
  // Connects the source to the target ("" disconnects); a pair that may
  // not be wired is "wire_no_target", a wired layout that does not
  // validate "bad_position".
  std::string set_wire(std::string_view source, std::string_view target);
  // Removes the part, the ropes that hold it or hang from it, and its wires.
  std::string remove(std::string_view id);
  // An empty layout (a trial: its bench's own parts again); Opus Magnum: the blank machine.
  std::string clear(const LevelDocument& blank = {});
  // Opus Magnum: the field height in rows.
  std::string set_height(int rows);
  // Opus Magnum: another whole machine (the showcase, the blank one).
  std::string replace_opus(const LevelDocument& machine);
  // A course's reference solution as the player's parts; the budget plays no part.
  std::string use_reference(const std::vector<PartRecord>& given, const Json& given_wires);

  // The id for the next new player part; never one in use.
  std::string next_id();
  bool in_use(std::string_view id) const;

  // Writes the parts and wires as the mode keeps them; a trial writes
  // nothing and answers true.
  bool save_layout(const std::vector<PartRecord>& list, const Json& list_wires);

  LevelDocument level;
  std::vector<PartRecord> parts;
  Json wires = Json::array();
  long long number = 0;
  long long base_budget = 0;
  long long budget_limit = 0;  // 0: no limit (outside a course)
  long long serial = 0;
  bool opus = false;
  bool opus_showcase = false;
  // The bench's own player parts and wires, for clearing a trial.
  std::vector<PartRecord> trial_parts;
  Json trial_wires = Json::array();
  // Applied to every part restored from a draft or a bench (the screen's
  // access rule for restored parts); identity when unset.
  std::function<PartRecord(PartRecord)> restore_access;
  // The palette's definition ids; a restored draft keeps only their parts.
  std::map<std::string, DefinitionRef> palette;

 private:
  std::string _commit(std::vector<PartRecord> next, Json next_wires, bool check_budget);
  void _restore_draft();
  void _restore_opus();
  void _set_opus_layout(const LevelDocument& machine);
  bool _course() const { return number > 0 && !opus && !_trial; }

  Progress* _progress = nullptr;
  bool _trial = false;
};

}  // namespace cranklet
