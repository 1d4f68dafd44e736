// The project tools: reading and writing the project's own level documents
// through the local project service, bound to the revision they were read at.
#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"
#include "platform/files.hpp"
#include "platform/page_bridge.hpp"
#include "platform/storage.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/story_code.hpp"
#include "workshop/story_web_editor.hpp"
#include "workshop/web_dialogue.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

// A string field of a reply, "" when it is missing or not a string.
std::string reply_text(const Json& reply, std::string_view key) {
  const Json* value = json::find(reply, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

// Every call appends another set of buttons to _project_tools, and _refresh_project_tools updates
// all sets together. The panel starts hidden and is shown only once the project service reports
// itself available.
void Workshop::_add_project_tools(ui::Control& column) {
  auto* panel = _panel(column);
  panel->set_visible(false);
  auto* box = _vbox(*panel, 8);
  auto* row = box->add<ui::FlowContainer>(8, 8);
  row->mouse_filter = ui::MouseFilter::pass;
  ProjectTools tools;
  tools.panel = panel;
  tools.save = _button(*row, "Сохранить в проект", [this] { _save_project(); });
  tools.build = _button(*row, "Собрать APK", [this] { _build_project_apk(); });
  tools.reload = _button(*row, "Открыть исходник", [this] { _reload_project_source(); });
  auto* notice = _label(*box, "", FONT_SIZE, MUTED);
  notice->set_wrap(true);
  notice->expand_h = true;
  tools.notice = notice;
  _project_tools.push_back(std::move(tools));
}

// Gives 0 for the entry story, the lesson number for a level with a source, and -1 when there is
// no project document. The open page is asked first, so the entry story wins even while a numbered
// level is loaded.
int Workshop::_project_number() const {
  if (_project_page() == "entry_story") return 0;
  return _source_lesson > 0 ? _source_lesson : -1;
}

// A number of -1 would still produce a path, so code that sends a request has to rule out negative
// numbers first.
std::string Workshop::_project_document() const {
  const int number = _project_number();
  if (number == 0) return "/documents/entry-story";
  return "/documents/levels/" + std::to_string(number);
}

// An empty revision means the draft is not bound to a project version. Saving is then refused
// until the source has been opened.
std::string Workshop::_project_revision() const { return _project_number() == 0 ? _entry_revision : _source_revision; }

bool Workshop::_project_can_save() const {
  if (playing_as_user || _project_number() < 0) return false;
  const std::string page = _project_page();
  return page == "level" || page == "story" || page == "entry_story" || page == "dialogue";
}

// All button states are derived here from the current flags, so whoever changes _project_busy,
// _project_building, _project_conflict or a revision has to call this afterwards, usually through
// _project_message.
void Workshop::_refresh_project_tools() {
  const int number = _project_number();
  const bool can_save = _project_can_save();
  const bool bound = !_project_revision().empty();
  std::string target;
  if (number == 0) {
    target = "Сюжет игры";
  } else if (number > 0) {
    target = text::fill("Уровень %d · %s", {text::format_int(number), _title_for("ru")});
  } else {
    target = "Ненумерованный уровень";
  }
  std::string message = _project_notice;
  // The hint about an unbound draft gives way to any message already set, so the result of an
  // operation is not hidden by it.
  if (message.empty() && can_save && !bound)
    message = "Черновик не привязан к версии проекта. При необходимости выгрузите его перед открытием исходника.";
  const std::string notice = message.empty() ? target : target + "\n" + message;
  const bool shown = _project_api && _project_api->available();
  // The conflict is remembered as a document path. A conflict on level 3 therefore does not show
  // while level 4 is open, but shows again on return to level 3 unless it was cleared in between.
  const bool conflict = !_project_conflict.empty() && _project_conflict == _project_document();
  for (ProjectTools& tools : _project_tools) {
    if (!tools.panel) continue;
    tools.panel->set_visible(shown);
    tools.save->set_disabled(!can_save || _project_busy || _project_building || !bound);
    tools.build->set_disabled(_project_busy || _project_building);
    // Opening the source replaces the draft, so the button appears only when the draft is unbound
    // or its last save met a conflict. A bound draft without a conflict does not show it.
    tools.reload->set_visible(can_save && (!bound || conflict));
    tools.reload->set_disabled(_project_busy);
    tools.notice->set_text(notice);
  }
  if (_journey_list) _journey_list->set_disabled(_project_busy);
}

void Workshop::_project_message(const std::string& text) {
  _project_notice = text;
  _refresh_project_tools();
}

void Workshop::_reload_project_source() {
  const int number = _project_number();
  if (number >= 0) _open_project_source(number);
}

// Requests the document and replaces the draft only when the reply arrives. One request runs at a
// time: _project_busy is set before sending, and the reply handler clears it.
void Workshop::_open_project_source(int number) {
  if (_project_busy || !_project_api || number < 0) return;
  // The draft generation and the page are noted before sending. If either differs when the reply
  // comes, the document is discarded, since it would overwrite work done in the meantime.
  const unsigned long long generation = _draft_generation;
  const std::string page = _project_page();
  const std::string path = number == 0 ? "/documents/entry-story" : "/documents/levels/" + std::to_string(number);
  _project_busy = true;
  _project_message("Открываю исходник…");
  std::weak_ptr<bool> alive = _alive;
  _project_api->request(path, "GET", "", "", [this, alive, generation, page, number](int status, const Json& reply) {
    // The reply can come after the workshop is gone, so no member may be touched before this
    // check.
    if (alive.expired() || !*alive.lock()) return;
    // Cleared ahead of all the early returns below; otherwise a failed or outdated reply would
    // leave the buttons disabled.
    _project_busy = false;
    if (generation != _draft_generation || page != _project_page() || playing_as_user) {
      _project_message("");
      return;
    }
    const Json* source = json::find(reply, "source");
    const std::string revision = reply_text(reply, "revision");
    // The source and a valid revision are needed together, because a text without its revision
    // could not be saved back later.
    if (status != 200 || !source || !source->is_string() || !LocalProjectApi::revision_valid(revision)) {
      _project_message(LocalProjectApi::reply_error(reply));
      return;
    }
    if (number == 0) {
      _receive_project_entry_story(source->get_ref<const std::string&>(), revision, reply_text(reply, "path"));
      return;
    }
    LevelResult read = LevelData::parse(source->get_ref<const std::string&>());
    if (!read.ok) {
      _project_message(read.error);
      return;
    }
    // The title is read before the level is moved into _replace, because the list row below still
    // needs it.
    const std::string title = LevelData::localized_title(read.level, "ru");
    if (drop_story_draft) drop_story_draft();
    _replace(std::move(read.level), text::fill("Уровень %d открыт из проекта.", {text::format_int(number)}), true,
             number, revision, false);
    // Rows are addressed by level number, so a number at or past the item count has no row to
    // rename.
    if (_journey_list && number < _journey_list->item_count())
      _journey_list->set_item_text(number, text::fill("%d · %s", {text::format_int(number), title}));
    // The page that was open shows the opened level's own story or lines.
    if (page == "story") {
      _open_story();
    } else if (page == "dialogue") {
      _open_dialogue();
    }
    // The conflict is cleared before the message is set, because setting the message recomputes
    // whether the reload button is visible.
    _project_conflict.clear();
    _project_message(text::fill("Открыт %s", {LocalProjectApi::notice_text(reply_text(reply, "path"))}));
  });
}

// Parses first, then puts the author's story aside, and only then replaces it. A parse error or a
// failed backup leaves both entry_story and its revision as they were.
void Workshop::_receive_project_entry_story(const std::string& source, const std::string& revision,
                                            const std::string& path) {
  ValidationResult read = StoryData::parse_entries(source);
  if (!read.ok) {
    _project_message(read.error);
    return;
  }
  std::string kept;
  // When the project's story equals the current one there is nothing to lose, so no backup file is
  // written and no download starts.
  if (read.value != entry_story) {
    // Opening the project's entry story has no undo: the author's own goes
    // to a file of its own before it is replaced.
    const std::string text = StoryCode::text(entry_story);
    // A failed write answers at once; a web flush that fails later has the
    // download beside it.
    auto failed = std::make_shared<bool>(false);
    // The flag is shared with the callback because a late write result can arrive after this
    // function has returned.
    storage::save(files::join(_services.user_dir, ENTRY_REPLACED_FILE), text,
                  [failed](files::Status s) { *failed = !s.ok; });
    if (*failed) {
      _project_message("Сюжет игры из проекта не открыт: не удалось отложить ваш в «entry-story-replaced.json».");
      return;
    }
    if (_services.page) _services.page->download(ENTRY_REPLACED_FILE, "application/json", text);
    kept = "\nВаш прежний сюжет игры сохранён в «entry-story-replaced.json».";
  }
  entry_story = std::move(read.value);
  _entry_revision = revision;
  // The old editing state is dropped before the editor is opened again, and by then entry_story
  // already holds the project's version.
  _drop_story("entry_story");
  _edit_story("entry_story", Json::object({{"title", "Сюжет игры"}, {"story", entry_story}}), StoryData::ENTRY_EVENTS());
  _project_conflict.clear();
  _project_message(text::fill("Открыт %s", {LocalProjectApi::notice_text(path)}) + kept);
}

// Collects what is typed in the open editor, checks it, and sends it together with the revision it
// was read at. An unbound draft is turned away before anything is collected.
void Workshop::_save_project() {
  const int number = _project_number();
  if (!_project_api || number < 0 || playing_as_user || _project_busy || _project_building) return;
  if (_project_revision().empty()) {
    _project_message("Откройте исходник, чтобы привязать черновик к версии проекта.");
    return;
  }
  // The open editor keeps what is typed in it first, through its own
  // receiver; what it refuses is shown and nothing goes out.
  const std::string page = _project_page();
  std::string refused;
  if (page == "level") {
    if (_title_ru) _rename(_title_ru->text(), "ru");
    if (_title_en) _rename(_title_en->text(), "en");
  } else if ((page == "story" || page == "entry_story") && story_web_editor && story_web_editor->built()) {
    // save_current answers with the reason for a refusal, and an empty string means the text was
    // accepted into the draft.
    refused = story_web_editor->save_current();
  } else if (page == "dialogue" && web_dialogue && web_dialogue->built()) {
    refused = web_dialogue->save_current();
  }
  if (!refused.empty()) {
    _project_message(refused);
    return;
  }
  std::string text;
  if (number == 0) {
    text = StoryCode::text(entry_story) + "\n";
  } else {
    // The level sent is the one validation returned, not the raw draft, and an invalid level stops
    // the save before the busy flag is set.
    LevelResult checked = LevelData::validate(_authored_level());
    if (!checked.ok) {
      _project_message(checked.error);
      return;
    }
    text = LevelData::dump(checked.level) + "\n";
  }
  // Path and revision are fixed before sending, so the reply is judged against what was sent even
  // if the author has moved to another document since.
  const std::string path = _project_document();
  const std::string revision = _project_revision();
  _project_busy = true;
  _project_message("Сохраняю в проект…");
  std::weak_ptr<bool> alive = _alive;
  _project_api->request(path, "PUT", text, revision, [this, alive, path, number, revision](int status,
                                                                                          const Json& reply) {
    if (alive.expired() || !*alive.lock()) return;
    _project_busy = false;
    const std::string next = reply_text(reply, "revision");
    if (status != 200 || !LocalProjectApi::revision_valid(next)) {
      // HTTP 409 marks this document as conflicting, which brings up the reload button. The old
      // revision stays bound, and the draft is not changed.
      if (status == 409) _project_conflict = path;
      _project_message(LocalProjectApi::reply_error(reply));
      return;
    }
    if (number == 0) {
      // The entry story is bound again and kept as the author's draft,
      // with the revision beside it.
      _entry_revision = next;
      _save_entry_story(entry_story);
    } else if (_source_lesson == number && _source_revision == revision) {
      // A draft replaced or rebound meanwhile keeps its own binding.
      _source_revision = next;
      _persist();
    }
    _project_conflict.clear();
    _project_message(text::fill("Сохранено в %s", {LocalProjectApi::notice_text(reply_text(reply, "path"))}));
  });
}

// The build works from the project's sources, so unsaved edits in the draft are not sent with it.
// Saving and building exclude each other through the two flags.
void Workshop::_build_project_apk() {
  if (!_project_api || _project_busy || _project_building) return;
  _project_building = true;
  _project_message("Запускаю сборку из исходников проекта…");
  std::weak_ptr<bool> alive = _alive;
  _project_api->request("/apk", "POST", "{}", "", [this, alive](int status, const Json& reply) {
    if (alive.expired() || !*alive.lock()) return;
    // HTTP 202 means the build was accepted, not finished. _project_building therefore stays set,
    // and polling decides when it ends.
    if (status != 202) {
      _project_building = false;
      _project_message(LocalProjectApi::reply_error(reply));
      return;
    }
    _poll_build();
  });
}

void Workshop::_poll_build() {
  if (!_project_api) return;
  std::weak_ptr<bool> alive = _alive;
  _project_api->request("/apk", "GET", "", "", [this, alive](int status, const Json& reply) {
    if (alive.expired() || !*alive.lock()) return;
    _receive_build(status, reply);
  });
}

void Workshop::_receive_build(int status, const Json& reply) {
  const std::string state = reply_text(reply, "state");
  // The flag is worked out anew from each reply: only status 200 with "running" keeps it set. An
  // error, a finished build or an unknown state frees the buttons again.
  _project_building = status == 200 && state == "running";
  const auto field = [&reply](std::string_view key) { return LocalProjectApi::notice_text(reply_text(reply, key)); };
  if (status != 200) {
    _project_message(LocalProjectApi::reply_error(reply));
  } else if (state == "running") {
    _project_message("Собираю APK из исходников проекта…");
    // The next poll is scheduled only once a reply has come, 0.8 seconds later, so a slow service
    // does not collect overlapping polls.
    if (ui::UiTree* t = tree()) t->after(0.8f, [this] { _poll_build(); }, this, true);
  } else if (state == "done") {
    _project_message(text::fill("APK собран\n%s\nSHA-256  %s\nЖурнал  %s", {field("path"), field("sha256"), field("log")}));
  } else if (state == "failed") {
    std::string message = text::fill("Сборка завершилась ошибкой. %s\nЖурнал  %s", {field("error"), field("log")});
    // A failed build may still report an earlier APK; its lines are added only when "previous" is
    // an object.
    if (const Json* previous = json::find(reply, "previous"); previous && previous->is_object())
      message += text::fill("\nПредыдущий APK  %s\nSHA-256  %s",
                            {LocalProjectApi::notice_text(reply_text(*previous, "path")),
                             LocalProjectApi::notice_text(reply_text(*previous, "sha256"))});
    _project_message(message);
  } else {
    // An unknown state keeps the last message, but the buttons must still be refreshed because the
    // building flag has just been cleared.
    _refresh_project_tools();
  }
}

}  // namespace cranklet
