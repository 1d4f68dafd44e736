// The draft file, the commits, the undo stacks, the modes and the
// replacement of the whole level.
#include <algorithm>
#include <cmath>

#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"
#include "model/packs.hpp"
#include "platform/files.hpp"
#include "platform/settings.hpp"
#include "platform/storage.hpp"
#include "platform/text.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/pack_library.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;


std::string Workshop::draft_path() const { return files::join(_services.user_dir, DRAFT_FILE); }
std::string Workshop::interface_path() const { return files::join(_services.user_dir, INTERFACE_FILE); }

bool Workshop::english() const {
  const std::string& l = _services.locale;
  return l.size() >= 2 && (l[0] == 'e' || l[0] == 'E') && (l[1] == 'n' || l[1] == 'N');
}

// Keeps the part before the first separator, in lower case: "pt-BR" gives "pt". An empty locale
// counts as "ru".
std::string Workshop::language() const {
  std::string code;
  for (char c : _services.locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return code.empty() ? "ru" : code;
}

void Workshop::start_headless() {
  // The library has to be there before the draft is read, because a draft that falls back to the
  // demo or the blank level takes its packs from it.
  if (!_library_given) _services.library = _read_library();
  admin_level = _read_draft();
  _keep_cover_open = _read_cover_preference();
  _start_stories();
  _refresh();
  // Comes last so that the notice about a broken draft is what the author sees after the first
  // refresh.
  if (!_startup_notice.empty()) _status(_startup_notice);
}

// ---- draft file -----------------------------------------------------------

LevelDocument Workshop::_read_draft() {
  // A missing file is no problem: the demo is opened without a notice. A file that exists but
  // cannot be read or parsed is set aside first.
  const std::string path = draft_path();
  if (files::exists(path)) {
    // A character takes at most four bytes: anything longer is too long.
    files::ReadResult read = files::read(path, LevelData::MAX_TEXT * 4);
    std::string problem;
    if (read.ok) {
      LevelResult parsed = LevelData::parse(read.data);
      if (parsed.ok) {
        // The text is parsed a second time as plain JSON because the two keys that bind the draft
        // to a journey level are looked up there. Both fields are reset first, so a draft without
        // the keys ends up unbound.
        json::ParseResult raw = json::parse(read.data);
        _source_lesson = 0;
        _source_revision.clear();
        if (const Json* source = json::find(raw.value, SOURCE_LEVEL_KEY)) {
          // Clamped as a real number first: 1e300 must not reach an int.
          if (std::optional<double> n = json::as_number(*source)) {
            // 3.7 becomes 3, -2 becomes 0 and 1e300 becomes PLAYABLE_COUNT. Zero means that the
            // draft is bound to no journey level.
            const double held = std::clamp(*n, 0.0, static_cast<double>(Campaign::PLAYABLE_COUNT));
            _source_lesson = static_cast<int>(std::floor(held));
          }
        }
        if (_source_lesson > 0) {
          // The revision goes back into a request header: one that could not
          // leaves the draft unbound, so the author is offered the source.
          if (const Json* revision = json::find(raw.value, REVISION_KEY);
              revision && revision->is_string() && LocalProjectApi::revision_valid(revision->get_ref<const std::string&>()))
            _source_revision = revision->get<std::string>();
        }
        return std::move(parsed.level);
      }
      problem = parsed.error;
    } else {
      problem = read.too_large ? std::string(t::TOO_LARGE) : read.error;
    }
    // Set aside before anything can overwrite it: the author may still want it.
    const std::string aside = files::join(_services.user_dir, BROKEN_DRAFT_FILE);
    files::Status moved = files::rename(path, aside);
    if (moved) {
      _startup_notice = text::fill(t::BROKEN_DRAFT, {problem});
    } else {
      // The broken file is still in its place, so the flag keeps _persist(), _changed() and
      // _light_commit() from writing over it. Editing goes on, with a status that says nothing is
      // saved.
      _draft_blocked = true;
      _startup_notice = text::fill(t::BROKEN_DRAFT_KEPT, {problem});
    }
  }
  LevelDocument demo = LevelData::demo();
  demo.data["packs"] = _services.library;
  // The demo is checked together with the library's packs. If the two do not pass, the blank level
  // with the same packs is returned instead.
  LevelResult checked = LevelData::validate(demo);
  if (checked.ok) return std::move(checked.level);
  LevelDocument blank = LevelData::blank();
  blank.data["packs"] = _services.library;
  return blank;
}

namespace {

// Stands for the packs in the text while the rest is written; the packs'
// own text (megabytes of sprites) is written once and kept while they stay.
constexpr std::string_view PACKS_MARK = "cranklet-draft-packs-3f9c1d";

}  // namespace

// Builds the file text in two stages: the document is dumped with a short mark in place of the
// packs, then the kept text of the packs is spliced in. False means that a dump failed or the
// result is too long; `out` is then not fit for writing.
bool Workshop::_draft_text(std::string& out) const {
  Json stored = Json::object();
  for (const auto& [key, value] : admin_level.data.items())
    stored[key] = key == "packs" ? Json(std::string(PACKS_MARK)) : value;
  Json parts = Json::array();
  for (const PartRecord& p : admin_level.parts) parts.push_back(p.data);
  stored["parts"] = std::move(parts);
  // Works on the copy: the budget and difficulty in the file are the computed ones, while
  // admin_level keeps its own values.
  _apply_authored_campaign(stored);
  if (_source_lesson > 0) {
    stored[SOURCE_LEVEL_KEY] = _source_lesson;
    if (!_source_revision.empty()) stored[REVISION_KEY] = _source_revision;
  }
  out = LevelData::dump(stored);
  if (out.empty()) return false;
  if (const Json* packs = json::find(admin_level.data, "packs")) {
    // Compared by value against the packs the kept text was made from, so an edit that leaves the
    // packs alone skips the whole block.
    if (!_packs_text_of || *_packs_text_of != *packs) {
      // One level deeper than a document of its own: every line after the
      // first gets one more tab.
      const auto nest = [](const std::string& text, int tabs) { return PackLibrary::indent(text, tabs); };
      if (!_library_texts) _library_texts = std::make_shared<PackTextCache>();
      if (packs->is_array() && !packs->empty()) {
        // Pack by pack, so that a commit that changed one pack writes out
        // only that one again: the others keep their texts.
        std::vector<std::pair<Json, std::string>> kept;
        std::string text = "[";
        for (const Json& pack : *packs) {
          std::string piece;
          // The text is moved out, which leaves the entry empty, and the empty test then passes
          // over it. A second identical pack, or a retry after a failure halfway, therefore gets
          // its text written anew instead of receiving an empty one.
          for (auto& [held, held_text] : _draft_pack_texts)
            if (!held_text.empty() && held == pack) {
              piece = std::move(held_text);
              break;
            }
          if (piece.empty()) {
            const std::string own = PackLibrary::pack_canonical(pack, *_library_texts);
            if (own.empty()) return false;
            // A pack stands inside an array inside the document, hence two levels. The text of a
            // whole non-array or empty value below needs one.
            piece = nest(own, 2);
          }
          // A size of 1 means there is only the opening bracket, so the first pack gets no comma.
          text += text.size() > 1 ? ",\n\t\t" : "\n\t\t";
          text += piece;
          kept.emplace_back(pack, std::move(piece));
        }
        text += "\n\t]";
        _packs_text = std::move(text);
        // Replaces the old list, so texts of packs that have left the level are let go.
        _draft_pack_texts = std::move(kept);
      } else {
        std::string text = json::dump_canonical(*packs);
        if (text.empty()) return false;
        _packs_text = nest(text, 1);
      }
      // Set last: after a failure above, the old value stays and the next call tries again.
      _packs_text_of = std::make_shared<const Json>(*packs);
    }
    // The line break and single tab tie the search to the key at the top level of the document, so
    // the same words deeper inside are not matched.
    const std::string mark = "\n\t\"packs\": \"" + std::string(PACKS_MARK) + "\"";
    const std::size_t at = out.find(mark);
    if (at == std::string::npos) return false;
    // 11 is the length of the line break, the tab and `"packs": ` with its space. The key stays
    // and the quoted mark after it is replaced.
    out.replace(at + 11, mark.size() - 11, _packs_text);
  }
  // The limit is in characters. Their number cannot exceed the number of bytes, so when the bytes
  // fit, the slower count is skipped. Text in Cyrillic takes two bytes a letter and may pass on
  // the second test alone.
  return out.size() <= LevelData::MAX_TEXT || text::length(out) <= LevelData::MAX_TEXT;
}

bool Workshop::_persist() {
  // The player's layout is not the draft and must not end up in its file.
  if (playing_as_user) return false;
  if (_draft_blocked) {
    _status(std::string(t::SAVE_FAILED));
    return false;
  }
  std::string text;
  if (!_draft_text(text)) {
    _status(std::string(t::TOO_LARGE));
    return false;
  }
  return _write_draft(text);
}

bool Workshop::_write_draft(const std::string& text) {
  bool ok = true;
  std::weak_ptr<bool> alive = _alive;
  storage::save(draft_path(), text, [this, alive, &ok](files::Status s) {
    if (alive.expired() || !*alive.lock()) return;
    if (s.ok) return;
    ok = false;
    ++failed_writes;
    _status(std::string(t::SAVE_FAILED));
  });
  // On the web the answer comes later and `ok` is not waited for; the
  // status line tells the author then.
  return ok;
}

// ---- commits ----------------------------------------------------------------

void Workshop::_status(const std::string& message) {
  status_text = message;
  _show_status();
}

// The full commit, called after the level has been changed. The author's text is built before
// anything is reported, so an edit that makes the level too large is taken back and the file stays
// as it was. The player's level has no such check and is not written.
void Workshop::_changed(const std::string& message) {
  if (!playing_as_user) {
    std::string text;
    // A blocked draft is not written, so its size does not matter and the text is not built.
    const bool fits = _draft_blocked || _draft_text(text);
    if (!fits) {
      _take_back();
      _status(std::string(t::TOO_LARGE));
      _refresh();
      return;
    }
    last_score = -1;
    _checkpoint_pending = false;
    // Set before the write, so that a failure reported by the write replaces the message and not
    // the other way round.
    _status(message);
    if (_draft_blocked) {
      _status(std::string(t::SAVE_FAILED));
    } else {
      _write_draft(text);
    }
  } else {
    last_score = -1;
    _checkpoint_pending = false;
    _status(message);
  }
  _refresh();
}

// The commit for small edits: it gives no message of its own and does the lighter refresh. False
// means that the edit was taken back; a blocked draft still returns true, because the edit stays
// in the level.
bool Workshop::_light_commit() {
  if (!playing_as_user) {
    std::string text;
    if (!_draft_blocked && !_draft_text(text)) {
      _take_back();
      _status(std::string(t::TOO_LARGE));
      _refresh();
      return false;
    }
    _checkpoint_pending = false;
    if (_draft_blocked) {
      _status(std::string(t::SAVE_FAILED));
    } else {
      _write_draft(text);
    }
  }
  _checkpoint_pending = false;
  // A paused test takes the edited layout at once, as after a full commit.
  _sync_paused_test();
  _light_refresh();
  return true;
}

void Workshop::_take_back() {
  std::deque<LevelSnapshot>& stack = undo_stack();
  // Without a pending checkpoint the top of the stack belongs to an earlier, finished edit, and
  // restoring it would undo that one too.
  if (_checkpoint_pending && !stack.empty()) {
    _restore(stack.back());
    stack.pop_back();
  }
  _checkpoint_pending = false;
}

// ---- undo -------------------------------------------------------------------

LevelSnapshot Workshop::_snapshot() {
  // The packs are left out of the copied data and held through a shared pointer instead.
  // _document() puts the two together again.
  const LevelDocument& current = level();
  LevelSnapshot snap;
  for (const auto& [key, value] : current.data.items()) {
    if (key != "packs") snap.data[key] = value;
  }
  const Json* packs = json::find(current.data, "packs");
  static const Json none = Json::array();
  const Json& shown = packs ? *packs : none;
  // The packs are shared with the snapshot before while they are the same;
  // an 8 MiB sprite is then held once, not once per step.
  if (!_packs_share || *_packs_share != shown) _packs_share = std::make_shared<const Json>(shown);
  snap.packs = _packs_share;
  snap.parts = current.parts;
  snap.guard = current.guard;
  // Only the author's level is bound to a journey level. A player's snapshot stays unbound, and
  // restoring it leaves the binding alone.
  if (!playing_as_user) {
    snap.bound = true;
    snap.source_level = _source_lesson;
    snap.revision = _source_revision;
  }
  return snap;
}

LevelDocument Workshop::_document(const LevelSnapshot& snapshot) {
  LevelDocument doc;
  doc.data = snapshot.data;
  if (snapshot.packs) doc.data["packs"] = *snapshot.packs;
  doc.parts = snapshot.parts;
  doc.guard = snapshot.guard;
  return doc;
}

void Workshop::_restore(const LevelSnapshot& snapshot) {
  level() = _document(snapshot);
  // The next snapshot can then share these packs again if they have not changed.
  _packs_share = snapshot.packs;
  if (snapshot.bound) {
    _source_lesson = snapshot.source_level;
    _source_revision = snapshot.revision;
  }
}

// Call it before changing the level and after the last test that may refuse the edit; otherwise
// the undo step holds the wrong state or stands for no change. The pending flag lasts until the
// commit, which may need to take the edit back.
void Workshop::_checkpoint() {
  std::deque<LevelSnapshot>& stack = undo_stack();
  stack.push_back(_snapshot());
  while (stack.size() > UNDO_DEPTH) stack.pop_front();
  _checkpoint_pending = true;
}

void Workshop::_undo() {
  std::deque<LevelSnapshot>& stack = undo_stack();
  if (stack.empty()) return;
  LevelSnapshot snap = std::move(stack.back());
  stack.pop_back();
  // -1 tells _replace() to leave the binding to the journey level as it is.
  const int lesson = snap.bound ? snap.source_level : -1;
  std::string revision = snap.bound ? snap.revision : "";
  // On the same journey level the revision held now is kept, since the one in the snapshot may be
  // older.
  if (lesson == _source_lesson) revision = _source_revision;
  // The level story's draft belongs to the journey level it was made on.
  if (!playing_as_user && lesson >= 0 && lesson != _source_lesson && drop_story_draft) drop_story_draft();
  LevelDocument previous = _document(snap);
  _packs_share = snap.packs;
  // Passes no checkpoint, so undoing does not push a step of its own and repeated calls walk
  // further back.
  _replace(std::move(previous), std::string(t::UNDONE), false, lesson, revision);
}

// ---- replacement ------------------------------------------------------------

void Workshop::_clear_tools() {
  // Unlike _cancel_tools() this also drops the selection, and it draws nothing: the caller has to
  // refresh.
  placing.clear();
  selected.clear();
  dragging = false;
  dragged = false;
  size_drag.reset();
  draft.reset();
  valid_draft = true;
  _clear_gesture();
}

void Workshop::_replace(LevelDocument next, const std::string& message, bool checkpoint, int source_lesson,
                        const std::string& revision, bool persist) {
  _clear_run();
  _clear_tools();
  // Has to come before the level is overwritten, as the snapshot is taken from the current level.
  if (checkpoint) _checkpoint();
  _scroll_to_top();
  level() = std::move(next);
  ++_draft_generation;
  if (playing_as_user) {
    // Runs on the new level, whose kits may not include the one the player has chosen. A negative
    // source_lesson below leaves the author's binding untouched.
    _check_kit();
  } else if (source_lesson >= 0) {
    _source_lesson = source_lesson;
    _source_revision = revision;
  }
  if (persist) {
    _changed(message);
  } else {
    // Resets the same state as a commit but writes no file and does no size check.
    last_score = -1;
    _checkpoint_pending = false;
    _status(message);
    _refresh();
  }
}

void Workshop::_new_level() {
  if (playing_as_user) {
    _replace(LevelData::for_player(level()), std::string(t::PLAYER_CLEARED));
    return;
  }
  LevelDocument blank = LevelData::blank();
  blank.data["field_walls"] = true;
  _load_example(std::move(blank), std::string(t::BLANK_NOTE));
}

void Workshop::_demo_level() { _load_example(LevelData::demo(), std::string(t::DEMO_NOTE)); }

void Workshop::_relay_level() { _load_example(LevelData::relay(), std::string(t::RELAY_NOTE)); }

void Workshop::_load_example(LevelDocument next, const std::string& note) {
  next.data["packs"] = _services.library;
  // Checked before anything is dropped, so a failure leaves the level, the story draft and the
  // undo stack untouched.
  LevelResult checked = LevelData::validate(next);
  if (!checked.ok) {
    _status(checked.error);
    return;
  }
  if (drop_story_draft) drop_story_draft();
  // Lesson 0 unbinds the draft from its journey level. The checkpoint lets the author undo the
  // loading.
  _replace(std::move(checked.level), note, true, 0, "");
}

// ---- modes ------------------------------------------------------------------

void Workshop::_switch_mode(bool to_player) {
  if (to_player != playing_as_user) {
    _clear_run();
    _clear_tools();
    if (to_player) {
      LevelDocument published = LevelData::for_player(_authored_level());
      std::string text = LevelData::dump(published);
      // The player's layout and undo steps survive a visit to the editor as long as the published
      // text is the same. Any difference in that text starts the player afresh.
      if (!has_player_level || text != player_source) {
        player_level = std::move(published);
        player_source = std::move(text);
        player_history.clear();
        has_player_level = true;
      }
    }
    playing_as_user = to_player;
    // The packs of the other mode's level are not those of the last snapshot.
    _packs_share.reset();
    if (to_player) {
      // Must follow the change of mode, because _materials() filters by the kit in player mode
      // alone.
      _check_kit();
      show_field = false;
    }
    _status(std::string(to_player ? t::ENTER_PLAYER : t::ENTER_EDITOR));
  }
  _refresh();
}

LevelDocument Workshop::_authored_level() const {
  LevelDocument view = admin_level;
  _apply_authored_campaign(view.data);
  return view;
}

void Workshop::_apply_authored_campaign(Json& data) const {
  // A level without a campaign object is left as it is. Where there is one, the budget is reckoned
  // from the parts, so a stored number is overwritten in the copy.
  if (Json* campaign = data.contains("campaign") ? &data["campaign"] : nullptr; campaign && campaign->is_object()) {
    (*campaign)["budget"] = Economy::spending(admin_level.parts, "test");
    const std::string difficulty = _campaign_difficulty(LevelData::campaign_reference_size(admin_level));
    if (difficulty.empty()) {
      campaign->erase("difficulty");
    } else {
      (*campaign)["difficulty"] = difficulty;
    }
  }
}

std::string Workshop::_campaign_difficulty(long long part_count) const {
  const Json* campaign = json::find(admin_level.data, "campaign");
  const std::string stored = campaign ? json::string_or(*campaign, "difficulty", "") : "";
  // The author's choice holds while it fits the number of parts; after that the default for that
  // number takes over.
  if (!stored.empty() && Economy::fits_difficulty(stored, part_count)) return stored;
  return Economy::default_difficulty(part_count);
}

std::optional<LevelDocument> Workshop::_verified_run_layout() {
  LevelResult checked = LevelData::validate(playing_as_user ? level() : _authored_level());
  if (!checked.ok) {
    _status(checked.error);
    return std::nullopt;
  }
  if (playing_as_user) {
    // The budget counts just for a level with a campaign, the kit for the player's level in
    // general. The author's test run passes neither check.
    if (json::find(level().data, "campaign") &&
        !Economy::within_limit(Campaign::budget(level()), Economy::spending(level().parts))) {
      _status(std::string(t::BUDGET_EXCEEDED));
      return std::nullopt;
    }
    if (std::string issue = LevelData::kit_issue(level(), player_kit); !issue.empty()) {
      _status(issue);
      return std::nullopt;
    }
  }
  // Hands out the validated document, not the level being edited, so the caller gets its own copy.
  return std::move(checked.level);
}

// ---- titles -----------------------------------------------------------------

std::string Workshop::_title_for(const std::string& language) const {
  const Json* dialogue = json::find(level().data, "dialogue");
  const Json* steps = dialogue ? json::find(*dialogue, "steps") : nullptr;
  const Json* titles = steps ? json::find(*steps, "title") : nullptr;
  if (titles) {
    if (const Json* line = json::find(*titles, language); line && line->is_string()) return line->get<std::string>();
  }
  // The plain "title" is the Russian one. For another language a missing title gives an empty
  // string, not the Russian text.
  return language == "ru" ? json::string_or(level().data, "title", "") : "";
}

bool Workshop::_rename(const std::string& typed, const std::string& language) {
  if (playing_as_user) return false;
  const std::string current = _title_for(language);
  const std::string next = text::trim(typed);
  // An unchanged title makes no undo step. The Russian title cannot be emptied, while an empty
  // title in another language removes its entry.
  if (next == current || (next.empty() && language == "ru")) return false;
  if (text::length(next) > LevelData::MAX_TITLE_LENGTH) return false;
  _checkpoint();
  LevelDocument& doc = level();
  Json dialogue = doc.data.contains("dialogue") && doc.data["dialogue"].is_object() ? doc.data["dialogue"]
                                                                                   : DialogueData::empty();
  if (!dialogue.contains("steps") || !dialogue["steps"].is_object()) dialogue["steps"] = Json::object();
  Json titles = dialogue["steps"].contains("title") && dialogue["steps"]["title"].is_object()
                    ? dialogue["steps"]["title"]
                    : Json::object();
  if (next.empty()) {
    titles.erase(language);
  } else {
    titles[language] = next;
  }
  // Fills in the Russian line from the plain title. A level titled "A" that gets the English title
  // "Mill" ends up with en "Mill" and ru "A", and its plain title stays "A".
  if (!titles.contains("ru")) titles["ru"] = json::string_or(doc.data, "title", "");
  // Copied out before `titles` is moved away. It then goes into the plain title, which keeps the
  // two in step.
  const std::string russian = titles["ru"].get<std::string>();
  dialogue["steps"]["title"] = std::move(titles);
  doc.data["dialogue"] = std::move(dialogue);
  doc.data["title"] = russian;
  return _light_commit();
}


// ---- launch cover preference ---------------------------------------------------

bool Workshop::_read_cover_preference() {
  SettingsFile file;
  if (!file.load(interface_path())) return false;
  return file.get_bool("test", "keep_launch_open", false);
}

void Workshop::_set_cover_preference(bool open) {
  // Takes effect at once, whether or not the file can be saved.
  _keep_cover_open = open;
  SettingsFile file;
  file.set_bool("test", "keep_launch_open", open);
  // The answer may come when this object is gone. The callback therefore looks at the weak pointer
  // before it touches a member.
  std::weak_ptr<bool> alive = _alive;
  file.save(interface_path(), [this, alive](files::Status s) {
    if (alive.expired() || !*alive.lock()) return;
    if (!s.ok) _status(s.error);
  });
  _draw_run_console();
}

}  // namespace cranklet
