// The workshop's side of the mentor-lines and story pages: what opens them,
// the receivers that store what they hand back, the story exchange texts and
// the entry story's own file.
#include <memory>

#include "model/level_dialogue.hpp"
#include "platform/files.hpp"
#include "platform/page_bridge.hpp"
#include "platform/storage.hpp"
#include "platform/text.hpp"
#include "workshop/dialogue_editor.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/story_code.hpp"
#include "workshop/story_draft.hpp"
#include "workshop/story_editor.hpp"
#include "workshop/story_web_editor.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {
namespace {

// Returned by _save_dialogue as the refusal message, with the title limit filled in for %d;
// nothing has been changed at that point.
constexpr std::string_view TITLE_TOO_LONG = "Название на каждом языке должно содержать до %d символов.";
constexpr std::string_view DIALOGUE_SAVED = "Реплики сохранены в черновике и входят в код уровня.";
constexpr std::string_view STORY_SAVED = "Сюжет сохранён в черновике и входит в код уровня.";
constexpr std::string_view ENTRY_SAVED = "Сюжет игры сохранён в черновике.";
constexpr std::string_view ENTRY_SAVE_FAILED = "Не удалось сохранить черновик сюжета игры.";
constexpr std::string_view ENTRY_TITLE = "Сюжет игры";
// %s: the reader's message.
constexpr std::string_view BROKEN_ENTRY =
    "Черновик сюжета игры не прочитан (%s). Он сохранён как «entry-story.json.bad», сюжет игры открыт пустым.";
// Used when the rename failed. It goes together with _entry_story_blocked, which makes later saves
// of the entry story refuse, so the promise not to overwrite holds.
constexpr std::string_view BROKEN_ENTRY_KEPT =
    "Черновик сюжета игры не прочитан (%s), и его не удалось отложить. Он не будет перезаписан.";
// Fills the %s of the two messages above when the reader failed without giving a reason.
constexpr std::string_view UNREADABLE = "файл не читается";

// Points into the document it is given, so the result lives no longer than that document. A
// "story" of any other type than an object counts as absent.
const Json* story_of(const Json& document) {
  const Json* story = json::find(document, "story");
  return story && story->is_object() ? story : nullptr;
}

}  // namespace

// ---- the entry story's file ------------------------------------------------------

void Workshop::_start_stories() {
  // Only the level's story session is dropped through this hook; the entry story's draft does not
  // depend on the level and stays.
  drop_story_draft = [this] { _drop_story("story"); };
  _read_entry_story_file();
}

std::string Workshop::entry_story_path() const { return files::join(_services.user_dir, ENTRY_STORY_FILE); }

// Settles what entry_story holds at start. Without a file of the author's own it is the packaged
// story, or an empty object if that one can't be read. A readable own file wins over the packaged
// one, and only then is the stored revision read as well.
void Workshop::_read_entry_story_file() {
  const std::string path = entry_story_path();
  entry_story = Json::object();
  if (!files::exists(path)) {
    ValidationResult packaged = StoryData::read_entries();
    if (packaged.ok) entry_story = std::move(packaged.value);
    return;
  }
  ValidationResult own = StoryData::read_entries(path);
  if (own.ok) {
    entry_story = std::move(own.value);
    files::ReadResult revision = files::read(files::join(_services.user_dir, ENTRY_REVISION_FILE), 4096);
    const std::string held = revision.ok ? text::trim(revision.data) : std::string();
    // It goes out in a request header: only a well-formed one is taken.
    _entry_revision = LocalProjectApi::revision_valid(held) ? held : std::string();
    return;
  }
  // The author's file opens empty, as a broken one always has; it is set
  // aside first, so the next save cannot overwrite what may still be mended.
  const std::string problem = own.error.empty() ? std::string(UNREADABLE) : own.error;
  const files::Status moved = files::rename(path, files::join(_services.user_dir, BROKEN_ENTRY_STORY_FILE));
  // A successful rename frees the path for a new file. After a failed one the unread file still
  // lies there, and this flag stops _save_entry_story before it writes.
  _entry_story_blocked = !moved.ok;
  const std::string notice = text::fill(moved.ok ? BROKEN_ENTRY : BROKEN_ENTRY_KEPT, {problem});
  // Appended rather than assigned, so a notice already waiting from elsewhere in the start-up is
  // still shown.
  _startup_notice = _startup_notice.empty() ? notice : _startup_notice + " " + notice;
}

// Returns "" when the story counts as stored, else the message. A write that has not reported by
// the time save returns counts as stored; only a failure already known here keeps entry_story at
// its old value.
std::string Workshop::_save_entry_story(const Json& story) {
  if (_entry_story_blocked) {
    _status(std::string(ENTRY_SAVE_FAILED));
    return std::string(ENTRY_SAVE_FAILED);
  }
  // The desktop answers at once; a web flush reports later, on the status
  // line, when it fails.
  struct Answer {
    bool done = false;
    bool ok = true;
  };
  // Shared, not a plain local: the callback may run after this function has returned, and it
  // writes into the answer then.
  auto answer = std::make_shared<Answer>();
  // Lets the late callback find out whether the workshop still exists before it touches the status
  // line. The answer itself belongs to the callback too, so writing to it needs no such check.
  std::weak_ptr<bool> alive = _alive;
  storage::save(entry_story_path(), StoryCode::text(story), [this, alive, answer](files::Status s) {
    answer->done = true;
    answer->ok = s.ok;
    if (!s.ok && !alive.expired() && *alive.lock()) _status(std::string(ENTRY_SAVE_FAILED));
  });
  if (answer->done && !answer->ok) return std::string(ENTRY_SAVE_FAILED);
  entry_story = story;
  // The revision is written after the story and only where the project service is available;
  // _read_entry_story_file picks both up together at the next start.
  if (_project_api && _project_api->available())
    storage::save(files::join(_services.user_dir, ENTRY_REVISION_FILE), _entry_revision, [](files::Status) {});
  _status(std::string(ENTRY_SAVED));
  return "";
}

// Replaces the stored entry story directly, without going through a draft. An open session is not
// touched here, but _edit_story then finds its source different from entry_story and builds a new
// draft. Text that does not parse changes nothing.
std::string Workshop::_read_entry_story(const std::string& raw) {
  ValidationResult read = StoryData::parse_entries(raw);
  if (!read.ok) return read.error;
  return _save_entry_story(read.value);
}

// ---- receivers ------------------------------------------------------------------------

std::string Workshop::_save_dialogue(const Json& dialogue) {
  if (!LevelData::title_variants_valid(dialogue))
    return text::fill(TITLE_TOO_LONG, {text::format_int(static_cast<long long>(LevelData::MAX_TITLE_LENGTH))});
  // Comes before the first change to the level, and after the title check, so a refused dialogue
  // leaves no checkpoint behind.
  _checkpoint();
  LevelDocument& doc = level();
  doc.data["dialogue"] = dialogue;
  const Json* steps = json::find(dialogue, "steps");
  const Json* titles = steps ? json::find(*steps, "title") : nullptr;
  const std::string russian = titles ? json::string_or(*titles, "ru", "") : "";
  // The level's own title follows the Russian title line: steps.title.ru = "Мост" makes the
  // level's title "Мост". With that line missing or empty the level keeps the title it had.
  if (!russian.empty()) doc.data["title"] = russian;
  _changed(std::string(DIALOGUE_SAVED));
  // A draft that would grow too long is taken back by the commit.
  const Json* kept = json::find(level().data, "dialogue");
  // The level is asked for again after _changed and compared with what was handed in. A difference
  // means the commit did not keep it, and the status line then holds the reason to return.
  if (!kept || *kept != dialogue) return status_text;
  return "";
}

std::string Workshop::_save_story(const Json& story) {
  _checkpoint();
  StoryDraft::store(level().data, story);
  _changed(std::string(STORY_SAVED));
  const Json* kept = story_of(level().data);
  // An empty story may end up as no "story" object at all, and that is a success. A non-empty one
  // must be found again exactly as given, else the status text is returned as the error.
  if (kept ? *kept != story : !story.empty()) return status_text;
  return "";
}

// The receiver behind the story form for both pages. A failed save leaves the recorded source
// alone, so it still names the story the draft was last in step with.
std::string Workshop::_commit_story(const Json& story, const std::string& page) {
  const std::string answer = page == "entry_story" ? _save_entry_story(story) : _save_story(story);
  // The draft lives on: the story under it is the one it saved.
  if (answer.empty()) _story_sources[page] = story;
  return answer;
}

// Replaces the page's draft and stores nothing: _story_sources stays as it was, so the imported
// text counts as unsaved edits and survives leaving and reopening the page.
std::string Workshop::_import_story_draft(const std::string& raw, const std::string& page) {
  const auto found = _story_sessions.find(page);
  const EventTable& events = found != _story_sessions.end() && found->second ? found->second->events : story_events(page);
  ValidationResult read = StoryCode::read(raw, events);
  if (!read.ok) return read.error;
  Json document = Json::object();
  document["story"] = std::move(read.value);
  const std::string fallback =
      found != _story_sessions.end() && found->second ? found->second->default_language : std::string("ru");
  // The story text is put into a small document with a default language, taken from the draft
  // being replaced, or "ru" when there is none.
  document["dialogue"] = Json::object({{"default_language", fallback}});
  auto next = std::make_shared<StoryDraft>(document, events);
  if (found != _story_sessions.end() && found->second) {
    const StoryDraft& old = *found->second;
    next->select_event(old.event);
    // The edited language carries over only if the imported story has it. With "en" selected and a
    // story that has just "ru", the new draft keeps its own starting language.
    if (std::find(next->languages.begin(), next->languages.end(), old.locale) != next->languages.end())
      next->locale = old.locale;
  }
  _story_sessions[page] = std::move(next);
  // The editor still holds the old draft through its shared pointer; this hands it the new one.
  _prepare_story(page, story_title(page));
  return "";
}

// ---- pages ----------------------------------------------------------------------------

namespace {

// The page body's panel has no inner margin of its own.
std::unique_ptr<ui::Panel> inset() {
  auto frame = std::make_unique<ui::Panel>(Workshop::_style(gfx::colors::transparent, 0, 12));
  frame->mouse_filter = ui::MouseFilter::pass;
  return frame;
}

}  // namespace

std::unique_ptr<ui::Control> Workshop::_make_dialogue_editor() {
  auto frame = inset();
  auto* editor = frame->add<DialogueEditor>();
  editor->saved.connect([this] { _back_workspace(); });
  dialogue_editor = editor;
  return frame;
}

std::unique_ptr<ui::Control> Workshop::_make_story_editor() {
  auto frame = inset();
  auto* editor = frame->add<StoryEditor>();
  editor->saved.connect([this] { _back_workspace(); });
  editor->preview_requested.connect([this](StoryDraft& draft) { _preview_story(draft); });
  story_editor = editor;
  return frame;
}

void Workshop::_open_dialogue() {
  if (playing_as_user) return;
  const Json* own = json::find(level().data, "dialogue");
  const Json value = own && own->is_object() ? *own : DialogueData::empty();
  // A web build edits the lines in the page's own section; the native
  // editor exists only outside one.
  if (DialogueEditor* editor = dialogue_editor.get())
    editor->edit(value, [this](const Json& dialogue) { return _save_dialogue(dialogue); });
  if (web_build()) _edit_web_dialogue(value);
  _show_workspace("dialogue");
}

void Workshop::_open_story() {
  if (playing_as_user) return;
  _edit_story("story", level().data, StoryData::EVENTS());
}

void Workshop::_open_entry_story() {
  if (playing_as_user) return;
  // With the project service available but neither a revision nor a local file, there is no local
  // copy to edit, so the project's source is opened instead of the editor.
  if (_project_api && _project_api->available() && _entry_revision.empty() && !files::exists(entry_story_path())) {
    _open_project_source(0);
    return;
  }
  _edit_story("entry_story", Json::object({{"title", ENTRY_TITLE}, {"story", entry_story}}),
              StoryData::ENTRY_EVENTS());
}

// Works on the open draft, unsaved edits included, unlike _export_entry_story, which gives out the
// stored story. Other pages and a page without a session are ignored.
void Workshop::_story_exchange(bool importing) {
  const std::string page = _workspace_page();
  if (page != "story" && page != "entry_story") return;
  const auto found = _story_sessions.find(page);
  if (found == _story_sessions.end() || !found->second) return;
  std::string raw;
  if (!importing) {
    ValidationResult code = StoryCode::write(found->second->data, found->second->events);
    if (!code.ok) {
      // A draft that can't be written as text opens no exchange window; the reason appears in the
      // native editor, where there is one.
      if (StoryEditor* editor = story_editor.get()) editor->show_notice(code.error);
      return;
    }
    raw = code.value.get<std::string>();
  }
  _open_text_exchange(importing, raw, [this, page](const std::string& text) { return _import_story_draft(text, page); },
                      importing ? "Импорт сюжета" : "Код сюжета");
}

void Workshop::_import_entry_story() {
  if (playing_as_user) return;
  _open_text_exchange(true, "", [this](const std::string& text) { return _read_entry_story(text); },
                      "Загрузить сюжет игры");
}

void Workshop::_export_entry_story() {
  if (playing_as_user) return;
  const std::string text = StoryCode::text(entry_story);
  if (web_build()) {
    _services.page->download(ENTRY_STORY_FILE, "application/json", text);
    return;
  }
  _open_text_exchange(false, text, nullptr, std::string(ENTRY_STORY_FILE));
}

const EventTable& Workshop::story_events(const std::string& page) {
  return page == "entry_story" ? StoryData::ENTRY_EVENTS() : StoryData::EVENTS();
}

std::string Workshop::story_title(const std::string& page) const {
  if (page == "entry_story") return std::string(ENTRY_TITLE);
  return _title_for("ru");
}

// Both maps are cleared together, so the next _edit_story builds the draft from the document
// again. An editor still holding the draft keeps its own share of it.
void Workshop::_drop_story(const std::string& page) {
  _story_sessions.erase(page);
  _story_sources.erase(page);
}

// Reopens a page with its unsaved edits as long as the story beneath is the one the draft came
// from or last saved. If the source was A and the document now holds B, for instance after another
// level was loaded, the draft is rebuilt from B. A document without a story compares as an empty
// object.
void Workshop::_edit_story(const std::string& page, const Json& document, const EventTable& events) {
  static const Json none = Json::object();
  const Json* story = story_of(document);
  const Json& under = story ? *story : none;
  std::shared_ptr<StoryDraft>& session = _story_sessions[page];
  const auto source = _story_sources.find(page);
  if (!session || source == _story_sources.end() || source->second != under) {
    session = std::make_shared<StoryDraft>(document, events);
    _story_sources[page] = under;
  }
  _prepare_story(page, json::string_or(document, "title", ""));
  _show_workspace(page);
}

void Workshop::_prepare_story(const std::string& page, const std::string& title) {
  // Made once, on the first story page opened, and then shared by both pages; only its context
  // changes.
  if (!_story_preview && make_story_preview) _story_preview = make_story_preview(*this);
  if (_story_preview && _story_preview->set_context) {
    if (page == "story") {
      _story_preview->set_context(_authored_level(), _source_lesson);
    } else {
      // An empty level with number 0 tells the renderer that the entry story is shown, so it
      // builds the game's own pages rather than a level.
      _story_preview->set_context(LevelDocument{}, 0);
    }
  }
  const std::shared_ptr<StoryDraft>& session = _story_sessions[page];
  if (StoryEditor* editor = story_editor.get()) {
    // The session is passed as a shared pointer, so edits made in the form are in _story_sessions
    // when the page is opened again. The page name is captured by value because the receiver
    // outlives this call.
    editor->edit(
        session, [this, page](const Json& story) { return _commit_story(story, page); },
        _story_preview ? _story_preview->picture : StoryEditor::LivePicture());
  }
  if (web_build()) _edit_web_story(page, title);
}

void Workshop::_preview_story(const StoryDraft& draft) {
  if (_story_preview && _story_preview->present) _story_preview->present(draft);
}

void Workshop::_receive_story_frame(const std::string& encoded) {
  // Frames as data go to the browser's story form only; the native editor
  // draws the renderer's picture itself.
  const std::string page = _workspace_page();
  // The page is checked on arrival, since a frame is finished some time after its request and the
  // author may have left the story pages by then.
  if (story_web_editor && (page == "story" || page == "entry_story")) story_web_editor->display_frame(encoded);
}

}  // namespace cranklet
