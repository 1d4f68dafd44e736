// The project tools on the level screen, driven through the control tree
// against the reference service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"
#include "platform/text.hpp"
#include "tools/project_service/service_fixture.hpp"
#include "ui/edit.hpp"
#include "ui/option_list.hpp"
#include "model/story_data.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/story_code.hpp"
#include "workshop/story_draft.hpp"
#include "workshop/story_web_editor.hpp"
#include "workshop/fake_page.hpp"
#include "workshop/page_at.hpp"
#include "workshop/screen_fixture.hpp"

namespace cranklet {
namespace {

using testing::PageAt;
using testing::ServiceFixture;

// Relative to the project root. The tests use the same string to read the file through the
// service, to overwrite it on disk and to match the path shown in the notice, so all three must
// keep the same spelling.
constexpr const char* LEVEL_11 = "content/journey/11.json";
constexpr const char* ENTRY = "content/entry-story.json";
// Second line of the notice when the draft names a journey level but holds no revision. Saving is
// disabled in that state and the source is offered instead.
constexpr const char* UNBOUND =
    "Черновик не привязан к версии проекта. При необходимости выгрузите его перед открытием исходника.";

// Runs the workshop against a real local service. Member order matters: `page` is built from
// `service.port()`, so the service has to be declared first. `page` here also hides the pointer of
// that name in ScreenFixture, so the inherited `open()` would start a workshop with neither this
// page nor the client; tests go through `open_served` or `open_in_browser`.
struct ProjectTools : testing::ScreenFixture {
  ServiceFixture service;
  std::unique_ptr<http::Client> client = http::make_client();
  PageAt page = PageAt::served_by(service.port());

  // A page that builds the browser's own sections (stories, mentor lines),
  // served by the service.
  testing::FakePage browser;
  // The workshop goes before the pages and the client it hangs on.
  void TearDown() override {
    // The tree belongs to the base class, and C++ destroys a derived class's members before those
    // of its base. Left to the destructors, the client and both pages would be gone while the
    // workshop still held pointers to them, so the tree is dropped by hand here.
    ws = nullptr;
    tree.reset();
  }

  // Closes the client's kept connections, so a service of the test's own
  // stops at once instead of waiting them out.
  void close_client() {
    // A ServiceFixture local to a test body is destroyed before TearDown runs, so such a test
    // calls this as its last step. Afterwards there is no tree, workshop or client, and the other
    // helpers can't be used.
    ws = nullptr;
    tree.reset();
    client.reset();
  }

  // The workshop gets a raw pointer to the page, so the argument is moved into the fixture's
  // member, which outlives the tree, rather than being passed on directly.
  void open_served(PageAt at) {
    page = std::move(at);
    open_on(page);
  }
  void open_in_browser(int port) {
    browser.served_protocol = "http:";
    browser.served_host = "127.0.0.1";
    browser.served_origin = "http://127.0.0.1:" + std::to_string(port);
    open_on(browser);
  }
  // Replaces any earlier workshop with a new one on the given page. The user folder stays the same
  // across calls, so drafts and revision files written before a reopen are read again; the test of
  // bad stored revisions depends on that. Client and page are lent as raw pointers and must
  // outlive the tree.
  void open_on(page::Bridge& at) {
    ws = nullptr;
    tree = std::make_unique<ui::UiTree>(ui::Vec2{1280, 900});
    WorkshopServices services;
    services.user_dir = dir.path();
    services.locale = "ru_RU.UTF-8";
    services.http = client.get();
    services.page = &at;
    ws = tree->root().add<Workshop>(std::move(services));
    ws->start();
    // Starting may already send requests, for example to learn whether a build is running, so
    // their replies are taken in before the test looks at the screen.
    settle();
  }
  // Answers every request under way, frame by frame.
  void settle() {
    // Polls until no request is pending, sleeping 1 ms a round, so it gives up after 4000 rounds,
    // four seconds or more. Giving up reports nothing; the expectations after the call have to
    // catch it. It never ticks the tree, so work that waits on the tree's clock, such as the next
    // build poll, needs a `tick` from the test.
    frame();
    for (int i = 0; i < 4000 && client->pending() > 0; ++i) {
      client->poll();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    frame();
  }
  // Text of the first tools panel, or an empty string when no panel exists. The first line names
  // what the tools act on; the lines after it, if there are any, tell the state of the last
  // operation.
  std::string notice() const {
    return ws->_project_tools.empty() ? "" : ws->_project_tools.front().notice->text();
  }
  // Finds the field by its content: the first visible line edit, depth first, whose text equals
  // the current Russian title. The title is read afresh on each call, so it still finds the field
  // after an earlier edit was submitted.
  ui::LineEdit* title_field() {
    struct Walk {
      static ui::LineEdit* run(ui::Control& c, const std::string& text) {
        if (auto* edit = dynamic_cast<ui::LineEdit*>(&c); edit && edit->visible() && edit->text() == text)
          return edit;
        for (std::size_t i = 0; i < c.child_count(); ++i)
          if (auto* hit = run(*c.child(i), text)) return hit;
        return nullptr;
      }
    };
    return Walk::run(tree->root(), ws->_title_for("ru"));
  }
  // Types at the end of the Russian title and submits it.
  void append_to_title(const std::string& text) {
    // A failed ASSERT leaves only this helper, not the calling test. The tap focuses the field but
    // may put the caret inside the text, so End moves it behind the last character before typing;
    // Enter then submits the title.
    ui::LineEdit* edit = title_field();
    ASSERT_NE(edit, nullptr);
    const ui::Rect r = edit->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
    tree->feed(ui::InputEvent::key_press(ui::Key::end));
    tree->feed(ui::InputEvent::text_input(text));
    tree->feed(ui::InputEvent::key_press(ui::Key::enter));
    frame();
  }
  // Returns without polling the client, so when the project tools are available the open request
  // is still under way. Callers check the busy state or replace the draft at this point, and call
  // `settle()` when they want the reply. The label is built from the campaign's own title, not
  // from the draft's.
  void choose_journey_level(int number) {
    ASSERT_TRUE(tap("Уровни путешествия"));
    ASSERT_TRUE(tap(text::fill("%d · %s", {text::format_int(number), Campaign::dialogue(number, "title", "ru")})));
  }
  // False both when the button is missing and when it is disabled. Tests that care which of the
  // two it is look the button up themselves.
  bool save_enabled() { return button("Сохранить в проект") && !button("Сохранить в проект")->disabled(); }
};

// Follows one level through the whole round: open, edit, save, a refused save, reopening the
// source, undo and a second save. Each step starts from the revision the step before left behind,
// so the order can't be changed.
TEST_F(ProjectTools, OpenEditSaveThenAConflictAndUndoKeepTheAuthorsVersion) {
  open_served(PageAt::served_by(service.port()));
  ASSERT_TRUE(ws->_project_api && ws->_project_api->available());
  // A fresh draft has no target: nothing to save, nothing to open.
  EXPECT_EQ(notice(), "Ненумерованный уровень");
  EXPECT_FALSE(save_enabled());
  EXPECT_EQ(button("Открыть исходник"), nullptr);
  shot("project_tools_unnumbered");

  const std::string original = service.read(LEVEL_11);
  choose_journey_level(11);
  EXPECT_TRUE(ws->_project_busy);
  EXPECT_EQ(notice(), "Ненумерованный уровень\nОткрываю исходник…");
  shot("project_tools_busy");
  settle();
  EXPECT_FALSE(ws->_project_busy);
  EXPECT_EQ(ws->_source_lesson, 11);
  EXPECT_FALSE(ws->_source_revision.empty());
  EXPECT_EQ(ws->status_text, "Уровень 11 открыт из проекта.");
  const std::string title = ws->_title_for("ru");
  EXPECT_EQ(notice(), "Уровень 11 · " + title + "\nОткрыт " + LEVEL_11);
  EXPECT_TRUE(save_enabled());
  EXPECT_EQ(button("Открыть исходник"), nullptr);  // bound, no conflict

  append_to_title(" (правка)");
  ASSERT_EQ(ws->_title_for("ru"), title + " (правка)");
  // Kept to show that a successful save moves the draft to a new revision. Without that, the
  // author's next save would be sent under the revision of the old content.
  const std::string opened_revision = ws->_source_revision;
  ASSERT_TRUE(tap("Сохранить в проект"));
  EXPECT_EQ(notice(), "Уровень 11 · " + title + " (правка)\nСохраняю в проект…");
  settle();
  EXPECT_EQ(notice(), "Уровень 11 · " + title + " (правка)\nСохранено в " + LEVEL_11);
  const std::string saved = service.read(LEVEL_11);
  EXPECT_NE(saved, original);
  EXPECT_NE(saved.find(" (правка)"), std::string::npos);
  EXPECT_NE(ws->_source_revision, opened_revision);
  // The draft file carries the new binding.
  const std::string draft = files::read(ws->draft_path()).data;
  EXPECT_NE(draft.find(ws->_source_revision), std::string::npos);
  // The saved text reads back as the level the workshop holds.
  LevelResult back = LevelData::parse(saved);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(LevelData::localized_title(back.level, "ru"), title + " (правка)");

  // Someone changes the file on disk: the next save is refused and nothing is lost.
  const std::string elsewhere = original;
  // Puts the first content back. It equals what was opened but not what was last saved, and the
  // draft is now bound to the saved revision, so the next save conflicts. It is also why the title
  // has no suffix once the source is reopened.
  ASSERT_TRUE(files::write_atomic(service.project().file(LEVEL_11), elsewhere).ok);
  append_to_title(" 2");
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  // Holds the service's path of the refused document, not its file path, and is empty while there
  // is no conflict.
  EXPECT_EQ(ws->_project_conflict, "/documents/levels/11");
  EXPECT_EQ(service.read(LEVEL_11), elsewhere);
  EXPECT_EQ(ws->_title_for("ru"), title + " (правка) 2");
  // The wording of the refusal is left open: the notice must have a second line, and that line
  // must not claim a save.
  EXPECT_NE(notice().find('\n'), std::string::npos);
  EXPECT_EQ(notice().find("Сохранено"), std::string::npos);
  ASSERT_NE(button("Открыть исходник"), nullptr);
  shot("project_tools_conflict");

  // Opening the source takes the project's version; one undo brings the
  // author's back, bound to the revision just fetched, and it saves.
  ASSERT_TRUE(tap("Открыть исходник"));
  settle();
  EXPECT_EQ(ws->_title_for("ru"), title);
  EXPECT_TRUE(ws->_project_conflict.empty());
  EXPECT_EQ(button("Открыть исходник"), nullptr);
  // Undo must bring back the content but not the old binding. If the revision went back too, the
  // save below would be refused again, though the author has already fetched the project's
  // version.
  const std::string fetched = ws->_source_revision;
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_EQ(ws->_title_for("ru"), title + " (правка) 2");
  EXPECT_EQ(ws->_source_revision, fetched);
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_NE(service.read(LEVEL_11).find(" (правка) 2"), std::string::npos);
  EXPECT_EQ(notice(), "Уровень 11 · " + title + " (правка) 2\nСохранено в " + LEVEL_11);
}

TEST_F(ProjectTools, PackagedLevelIsUnboundAndLateRepliesLeaveTheNewDraftAlone) {
  open_served(PageAt::served_by(service.port()));
  // An open under way while the author starts a new level: its reply changes nothing.
  choose_journey_level(11);
  ASSERT_TRUE(ws->_project_busy);
  // Tapped before any polling, so the reply to the open arrives when the draft it was meant for is
  // gone.
  ASSERT_TRUE(tap("Новый уровень"));
  settle();
  EXPECT_FALSE(ws->_project_busy);
  EXPECT_EQ(ws->_source_lesson, 0);
  EXPECT_TRUE(ws->_source_revision.empty());
  EXPECT_EQ(ws->admin_level.parts.size(), LevelData::blank().parts.size());
  EXPECT_NE(ws->status_text, "Уровень 11 открыт из проекта.");
  EXPECT_EQ(notice(), "Ненумерованный уровень");

  // A draft bound to a journey level without a revision offers the source.
  ws->_replace(Campaign::load_reference(11), "", true, 11, "");
  frame();
  EXPECT_EQ(notice(), "Уровень 11 · " + ws->_title_for("ru") + "\n" + UNBOUND);
  EXPECT_FALSE(save_enabled());
  ASSERT_NE(button("Открыть исходник"), nullptr);
  shot("project_tools_unbound");
  ASSERT_TRUE(tap("Открыть исходник"));
  settle();
  EXPECT_FALSE(ws->_source_revision.empty());
  EXPECT_TRUE(save_enabled());

  // A save answered after the draft was replaced: the file changes, the new
  // draft keeps its own (empty) binding.
  const std::string before = service.read(LEVEL_11);
  ASSERT_TRUE(tap("Сохранить в проект"));
  ASSERT_TRUE(ws->_project_busy);
  ASSERT_TRUE(tap("Новый уровень"));
  settle();
  // The draft was not edited after opening, so this also relies on a save writing the workshop's
  // own rendering of the level, which differs from the text the file held before.
  EXPECT_NE(service.read(LEVEL_11), before);
  EXPECT_EQ(ws->_source_lesson, 0);
  EXPECT_TRUE(ws->_source_revision.empty());
  // The two lines refer to different things: the first names the new draft, the second reports the
  // save that was sent for the level before it.
  EXPECT_EQ(notice(), std::string("Ненумерованный уровень\nСохранено в ") + LEVEL_11);
}

// A stand-in build that waits for a "release" file beside it, then fails
// when a "fail" file lies there too, else writes its package.
std::string gated_build(const testing::TempDir& tools) {
  // The wait lasts at most 1000 rounds of 0.01 s, about ten seconds, after which the script goes
  // on even without the release file. Nothing deletes that file, so once a test has written it
  // later builds are not held. The second argument is the package path, and `printf` adds no
  // newline, so the package is exactly the three bytes "APK". Paths stand in single quotes and
  // must not contain one.
  return testing::write_script(tools, "build.sh",
                               "i=0; while [ ! -e '" + tools.file("release") +
                                   "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                                   "if [ -e '" + tools.file("fail") + "' ]; then echo broken >&2; exit 3; fi\n"
                                   "printf APK > \"$2\"\n");
}

TEST_F(ProjectTools, BuildIsPolledToDoneThenToFailedWithThePreviousPackage) {
  testing::TempDir tools;
  const std::string release = tools.file("release");
  // Takes the place of the fixture's own service, whose build is not gated. It is declared after
  // `tools`, so the service stops before the folder with its build script is removed.
  ServiceFixture builder(gated_build(tools));
  open_served(PageAt::served_by(builder.port()));
  ASSERT_TRUE(ws->_project_api->available());
  // Each round moves the tree's clock on by 0.85 s without waiting that long, takes in the
  // replies, then sleeps 5 ms so the script gets real time to run. After 200 rounds it stops
  // quietly, so the caller checks `_project_building` itself.
  const auto run_build = [&] {
    for (int i = 0; i < 200 && ws->_project_building; ++i) {
      tree->tick(0.85f);
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };

  ASSERT_TRUE(tap("Собрать APK"));
  settle();
  EXPECT_TRUE(ws->_project_building);
  EXPECT_EQ(notice(), "Ненумерованный уровень\nСобираю APK из исходников проекта…");
  EXPECT_TRUE(button("Собрать APK")->disabled());
  shot("project_tools_building");
  ASSERT_TRUE(files::write_atomic(release, "").ok);
  run_build();
  ASSERT_FALSE(ws->_project_building);
  const std::string done = notice();
  const std::string head = "Ненумерованный уровень\nAPK собран\n";
  // `rfind` with position 0 can match only at the very start, which makes it a prefix test.
  ASSERT_EQ(done.rfind(head, 0), 0u) << done;
  const std::size_t sha_at = done.find("\nSHA-256  ");
  const std::size_t log_at = done.find("\nЖурнал  ");
  ASSERT_NE(sha_at, std::string::npos);
  ASSERT_NE(log_at, std::string::npos);
  const std::string path = done.substr(head.size(), sha_at - head.size());
  // The label "\nSHA-256  " is 10 bytes: the newline, seven characters and two spaces. The digest
  // therefore starts at `sha_at + 10` and runs up to the newline that opens the log line. The path
  // above is cut the same way, between the end of `head` and `sha_at`.
  const std::string sha = done.substr(sha_at + 10, log_at - sha_at - 10);
  EXPECT_EQ(files::read(builder.project().file(path)).data, "APK") << path;
  // A SHA-256 digest is 32 bytes, written as two hexadecimal digits each.
  EXPECT_EQ(sha.size(), 64u);
  EXPECT_FALSE(button("Собрать APK")->disabled());
  shot("project_tools_built");

  // The release file is still there, so this build passes the gate at once and ends with exit code
  // 3.
  ASSERT_TRUE(files::write_atomic(tools.file("fail"), "").ok);
  ASSERT_TRUE(tap("Собрать APK"));
  settle();
  run_build();
  const std::string failed = notice();
  EXPECT_EQ(failed.rfind("Ненумерованный уровень\nСборка завершилась ошибкой. ", 0), 0u) << failed;
  EXPECT_NE(failed.find("\nЖурнал  "), std::string::npos);
  // A failed build must still name the package of the last good one, with the same path and digest
  // as reported then.
  EXPECT_NE(failed.find("\nПредыдущий APK  " + path + "\nSHA-256  " + sha), std::string::npos) << failed;
  shot("project_tools_build_failed");
  close_client();
}

TEST_F(ProjectTools, HiddenAwayFromTheNumericLoopbackAddress) {
  const std::string port = std::to_string(service.port());
  // Each address differs from an accepted one in a single respect, the protocol or the host name.
  // The port is the service's real one, so the tools are missing because of the address and not
  // because nobody answers.
  for (const PageAt& at : {PageAt("https:", "127.0.0.1", "https://127.0.0.1:" + port),
                           PageAt("http:", "localhost", "http://localhost:" + port)}) {
    SCOPED_TRACE(at.origin());
    open_served(at);
    EXPECT_FALSE(ws->_project_api->available());
    EXPECT_EQ(button("Сохранить в проект"), nullptr);
    EXPECT_EQ(find("Собрать APK"), nullptr);
    // The journey picker loads the packaged level then.
    choose_journey_level(11);
    // No `settle()` is needed: the packaged level is loaded at once, without a request. It has no
    // revision because it didn't come from the project.
    EXPECT_EQ(ws->status_text, "Уровень путешествия 11 загружен.");
    EXPECT_TRUE(ws->_source_revision.empty());
  }
}


// The smallest story the tests need: one line under `first_launch` with Russian text, its other
// fields as `new_line()` leaves them. The result serves both as file content and as the expected
// value, so whole stories can be compared.
Json story_with(const std::string& text) {
  Json line = StoryData::new_line();
  line["text"] = Json::object({{"ru", text}});
  return Json::object({{"first_launch", Json::array({line})}});
}

TEST_F(ProjectTools, TheEntryStoryIsOpenedFromTheProjectAndSavedBackUnderItsRevision) {
  // The project's story differs from the packaged one the workshop holds.
  ASSERT_TRUE(files::write_atomic(service.project().file(ENTRY), StoryCode::text(story_with("Из проекта")) + "\n").ok);
  open_served(PageAt::served_by(service.port()));
  const Json authors = ws->entry_story;
  ASSERT_FALSE(authors.empty());

  // No revision and no draft file: the page opens on the project's story.
  ASSERT_TRUE(tap("Сюжет игры"));
  settle();
  EXPECT_EQ(ws->_workspace_page(), "entry_story");
  EXPECT_EQ(ws->entry_story, story_with("Из проекта"));
  EXPECT_FALSE(ws->_entry_revision.empty());
  ASSERT_TRUE(ws->_story_sessions["entry_story"]);
  EXPECT_EQ(ws->_story_sessions["entry_story"]->data, story_with("Из проекта"));
  // What it replaced is kept in a file of its own; the draft file is not
  // written by an open.
  EXPECT_EQ(files::read(dir.file("entry-story-replaced.json")).data, StoryCode::text(authors));
  EXPECT_FALSE(files::exists(dir.file("entry-story.json")));
  EXPECT_EQ(notice(), std::string("Сюжет игры\nОткрыт ") + ENTRY +
                          "\nВаш прежний сюжет игры сохранён в «entry-story-replaced.json».");
  EXPECT_TRUE(save_enabled());
  shot("project_tools_entry_story");

  // The page's editor saves the story as a draft; the tools send it.
  const std::string opened = ws->_entry_revision;
  // An empty string means the story was accepted. The commit writes only the author's files, so
  // the stored revision is still the one that was opened; it changes once the service has answered
  // a save.
  ASSERT_EQ(ws->_commit_story(story_with("Правка автора"), "entry_story"), "");
  EXPECT_EQ(files::read(dir.file("entry-story-project.sha256")).data, opened);
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(notice(), std::string("Сюжет игры\nСохранено в ") + ENTRY);
  EXPECT_EQ(service.read(ENTRY), StoryCode::text(story_with("Правка автора")) + "\n");
  EXPECT_NE(ws->_entry_revision, opened);
  EXPECT_EQ(files::read(dir.file("entry-story-project.sha256")).data, ws->_entry_revision);
  EXPECT_EQ(files::read(dir.file("entry-story.json")).data, StoryCode::text(story_with("Правка автора")));

  // A change in the project meanwhile: 409, nothing lost, the source can be
  // opened again, and the author's version is set aside before it goes.
  ASSERT_TRUE(files::write_atomic(service.project().file(ENTRY), StoryCode::text(story_with("Чужая")) + "\n").ok);
  ASSERT_EQ(ws->_commit_story(story_with("Вторая правка"), "entry_story"), "");
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(ws->_project_conflict, "/documents/entry-story");
  EXPECT_EQ(ws->entry_story, story_with("Вторая правка"));
  ASSERT_TRUE(tap("Открыть исходник"));
  settle();
  EXPECT_EQ(ws->entry_story, story_with("Чужая"));
  // The file of replaced stories keeps one version: the packaged story set aside at the first open
  // has given way to the author's second edit.
  EXPECT_EQ(files::read(dir.file("entry-story-replaced.json")).data, StoryCode::text(story_with("Вторая правка")));
  EXPECT_TRUE(ws->_project_conflict.empty());

  // With a draft file of its own the entry story opens without asking.
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Сюжет игры"));
  // Checked without `settle()`: a draft file now exists, so no request may have been started at
  // all.
  EXPECT_FALSE(ws->_project_busy);
  EXPECT_EQ(ws->_workspace_page(), "entry_story");
}

TEST_F(ProjectTools, AStoryPageOpenWhenALevelArrivesShowsThatLevelsStory) {
  open_served(PageAt::served_by(service.port()));
  choose_journey_level(11);
  settle();
  ASSERT_EQ(ws->_source_lesson, 11);
  ASSERT_TRUE(tap("Сюжет уровня"));
  std::shared_ptr<StoryDraft> before = ws->_story_sessions["story"];
  ASSERT_TRUE(before);
  // Changes the page's session without committing it, so the level itself does not have this line.
  before->append();
  // The project's level comes in again while the page is open: the page
  // stays and shows the arrived level's story, not the unsaved draft.
  ws->_open_project_source(11);
  settle();
  EXPECT_EQ(ws->_workspace_page(), "story");
  std::shared_ptr<StoryDraft> after = ws->_story_sessions["story"];
  ASSERT_TRUE(after);
  // The arrival must create a new session. `before` still owns the old one, so its address can't
  // be reused and the comparison of pointers is reliable.
  EXPECT_NE(after, before);
  const Json* story = json::find(ws->level().data, "story");
  EXPECT_EQ(after->data, story ? *story : Json::object());
}

TEST_F(ProjectTools, OnAStoryPageTheToolsActOnTheLevelThroughEveryState) {
  testing::TempDir tools;
  ServiceFixture builder(gated_build(tools));
  open_served(PageAt::served_by(builder.port()));
  ASSERT_TRUE(ws->_project_api->available());
  const auto run_build = [&] {
    for (int i = 0; i < 200 && ws->_project_building; ++i) {
      tree->tick(0.85f);
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  // A packaged journey level under the story page: nothing bound yet.
  ws->_replace(Campaign::load_reference(11), "", true, 11, "");
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_EQ(ws->_workspace_page(), "story");
  const std::string target = "Уровень 11 · " + ws->_title_for("ru");
  EXPECT_EQ(notice(), target + "\n" + UNBOUND);
  EXPECT_FALSE(save_enabled());
  ASSERT_NE(button("Открыть исходник"), nullptr);
  shot("project_tools_story_unbound");

  ASSERT_TRUE(tap("Открыть исходник"));
  EXPECT_EQ(notice(), target + "\nОткрываю исходник…");
  EXPECT_FALSE(save_enabled());
  EXPECT_TRUE(button("Собрать APK")->disabled());
  shot("project_tools_story_busy");
  settle();
  EXPECT_EQ(ws->_workspace_page(), "story");
  EXPECT_FALSE(ws->_source_revision.empty());
  EXPECT_EQ(notice(), target + "\nОткрыт " + LEVEL_11);
  EXPECT_TRUE(save_enabled());
  EXPECT_EQ(button("Открыть исходник"), nullptr);

  // The level changed in the project meanwhile: refused, the page stays and
  // offers the source again.
  const std::string elsewhere = builder.read(LEVEL_11) + "\n";
  ASSERT_TRUE(files::write_atomic(builder.project().file(LEVEL_11), elsewhere).ok);
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(ws->_project_conflict, "/documents/levels/11");
  EXPECT_EQ(builder.read(LEVEL_11), elsewhere);
  EXPECT_EQ(ws->_workspace_page(), "story");
  EXPECT_EQ(notice().rfind(target + "\n", 0), 0u);
  EXPECT_EQ(notice().find("Сохранено"), std::string::npos);
  ASSERT_NE(button("Открыть исходник"), nullptr);
  shot("project_tools_story_conflict");

  // An unresolved conflict does not block a build. Its progress takes the place of the conflict
  // text in the notice.
  ASSERT_TRUE(tap("Собрать APK"));
  settle();
  EXPECT_TRUE(ws->_project_building);
  EXPECT_EQ(notice(), target + "\nСобираю APK из исходников проекта…");
  EXPECT_FALSE(save_enabled());
  shot("project_tools_story_building");
  ASSERT_TRUE(files::write_atomic(tools.file("release"), "").ok);
  run_build();
  ASSERT_FALSE(ws->_project_building);
  EXPECT_EQ(notice().rfind(target + "\nAPK собран\n", 0), 0u) << notice();
  EXPECT_NE(notice().find("\nSHA-256  "), std::string::npos);
  shot("project_tools_story_built");

  ASSERT_TRUE(files::write_atomic(tools.file("fail"), "").ok);
  ASSERT_TRUE(tap("Собрать APK"));
  settle();
  run_build();
  EXPECT_EQ(notice().rfind(target + "\nСборка завершилась ошибкой. ", 0), 0u) << notice();
  EXPECT_NE(notice().find("\nПредыдущий APK  "), std::string::npos) << notice();
  EXPECT_EQ(ws->_workspace_page(), "story");
  shot("project_tools_story_build_failed");
  close_client();
}

TEST_F(ProjectTools, TheOpenEditorKeepsWhatIsTypedBeforeTheProjectSave) {
  open_in_browser(service.port());
  ASSERT_TRUE(ws->_project_api->available());
  choose_journey_level(11);
  settle();
  const std::string target = "Уровень 11 · " + ws->_title_for("ru");
  // Sets the value before firing the event, as a browser does, so a handler that reads the element
  // finds the new choice.
  const auto choose = [this](const std::string& select, const std::string& value) {
    browser.elements[select].value = value;
    browser.fire(select, "change");
  };

  // The level's story: the text box's last value, never announced by an
  // input event, goes out; what the editor refuses stops the save.
  ASSERT_TRUE(tap("Сюжет уровня"));
  ASSERT_TRUE(browser.exists("cranklet-story"));
  browser.click("cranklet-story-add-line");
  const std::string before = service.read(LEVEL_11);
  std::string long_text;
  // 2100 letters of two bytes each, long enough for the editor to refuse the line.
  for (int i = 0; i < 2100; ++i) long_text += "ё";
  browser.elements["cranklet-story-text"].value = long_text;
  ASSERT_TRUE(tap("Сохранить в проект"));
  EXPECT_FALSE(ws->_project_busy) << "nothing is sent";
  settle();
  EXPECT_EQ(service.read(LEVEL_11), before);
  // The long text is still in the box, so asking the editor again gives the same refusal. The
  // notice can then be compared without fixing its wording here.
  const std::string refusal = ws->story_web_editor->save_current();
  ASSERT_FALSE(refusal.empty());
  EXPECT_EQ(notice(), target + "\n" + refusal);

  browser.elements["cranklet-story-text"].value = "Сказано перед сохранением";
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(notice(), target + "\nСохранено в " + LEVEL_11);
  EXPECT_EQ(ws->_workspace_page(), "story") << "the page stays open";
  LevelResult saved = LevelData::parse(service.read(LEVEL_11));
  ASSERT_TRUE(saved.ok) << saved.error;
  const Json* story = json::find(saved.level.data, "story");
  ASSERT_TRUE(story);
  EXPECT_NE(story->dump().find("Сказано перед сохранением"), std::string::npos);

  // The mentor lines: the title typed in the section is the one saved.
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Подсказки урока"));
  ASSERT_TRUE(browser.exists("cranklet-dialogue"));
  choose("cranklet-dialogue-step", "title");
  choose("cranklet-dialogue-language", "ru");
  const std::string kept = service.read(LEVEL_11);
  std::string too_long;
  // 73 letters, one more than the 72 the notice allows.
  for (int i = 0; i < 73; ++i) too_long += "я";
  browser.elements["cranklet-dialogue-text"].value = too_long;
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(notice(), target + "\nНазвание на каждом языке должно содержать до 72 символов.");
  EXPECT_EQ(service.read(LEVEL_11), kept);
  browser.elements["cranklet-dialogue-text"].value = "Горка из реплик";
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  // `target` can't be used here: the title is part of the notice's first line and has just
  // changed.
  EXPECT_EQ(notice(), std::string("Уровень 11 · Горка из реплик\nСохранено в ") + LEVEL_11);
  EXPECT_EQ(ws->_workspace_page(), "dialogue");
  saved = LevelData::parse(service.read(LEVEL_11));
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(LevelData::localized_title(saved.level, "ru"), "Горка из реплик");

  // The entry story: the project's differs from the author's, which the
  // page offers as a download before it goes; a line typed then is saved.
  ASSERT_TRUE(files::write_atomic(service.project().file(ENTRY), StoryCode::text(story_with("Из проекта")) + "\n").ok);
  const Json authors = ws->entry_story;
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Сюжет игры"));
  settle();
  ASSERT_EQ(ws->_workspace_page(), "entry_story");
  ASSERT_EQ(browser.downloads.size(), 1u);
  EXPECT_EQ(browser.downloads[0].name, "entry-story-replaced.json");
  EXPECT_EQ(browser.downloads[0].mime, "application/json");
  EXPECT_EQ(browser.downloads[0].data, StoryCode::text(authors));
  browser.click("cranklet-story-add-line");
  browser.elements["cranklet-story-text"].value = "Строка игры перед сохранением";
  ASSERT_TRUE(tap("Сохранить в проект"));
  settle();
  EXPECT_EQ(notice(), std::string("Сюжет игры\nСохранено в ") + ENTRY);
  const std::string entry = service.read(ENTRY);
  // Both texts must be present: the typed line is added to the story that came from the project
  // and does not replace it.
  EXPECT_NE(entry.find("Из проекта"), std::string::npos);
  EXPECT_NE(entry.find("Строка игры перед сохранением"), std::string::npos);
  EXPECT_EQ(files::read(dir.file("entry-story.json")).data + "\n", entry);
  EXPECT_EQ(files::read(dir.file("entry-story-project.sha256")).data, ws->_entry_revision);
}

TEST_F(ProjectTools, ADraftRevisionThatCouldNotBeSentLeavesTheDraftUnbound) {
  open_served(PageAt::served_by(service.port()));
  choose_journey_level(11);
  settle();
  append_to_title(" (правка)");
  const std::string draft = files::read(ws->draft_path()).data;
  ASSERT_NE(draft.find(ws->_source_revision), std::string::npos);
  const std::string good = ws->_source_revision;
  // Three values that can't be used as a revision: one whose line break would begin another header
  // line, one of 257 characters, and one with letters outside ASCII. Only this field of the draft
  // is altered, so the level number survives while the revision is dropped.
  for (const std::string& bad : {good + "\r\nX-Other: 1", std::string(257, 'a'), std::string("ревизия")}) {
    SCOPED_TRACE(bad);
    Json stored = json::parse(draft).value;
    stored["workshop_project_revision"] = bad;
    ASSERT_TRUE(files::write_atomic(ws->draft_path(), stored.dump()).ok);
    open_served(PageAt::served_by(service.port()));
    EXPECT_EQ(ws->_source_lesson, 11);
    EXPECT_TRUE(ws->_source_revision.empty());
    EXPECT_EQ(notice(), "Уровень 11 · " + ws->_title_for("ru") + "\n" + UNBOUND);
    EXPECT_NE(button("Открыть исходник"), nullptr);
  }
  // A sound one is kept.
  ASSERT_TRUE(files::write_atomic(ws->draft_path(), draft).ok);
  open_served(PageAt::served_by(service.port()));
  EXPECT_EQ(ws->_source_revision, good);
}

TEST_F(ProjectTools, OpenedWhileABuildRunsTheToolsShowItAndKeepPolling) {
  testing::TempDir tools;
  ServiceFixture builder(gated_build(tools));
  // Starts the build by a direct request, so the workshop has no part in it. The gate holds the
  // build open until the release file is written, which guarantees that it is still running when
  // the screen opens.
  testing::Call start = builder.good("POST", "/__project/apk");
  start.type = "application/json";
  start.body = "{}";
  ASSERT_EQ(builder.send(start).status, 202);
  open_served(PageAt::served_by(builder.port()));
  EXPECT_TRUE(ws->_project_building);
  EXPECT_EQ(notice(), "Ненумерованный уровень\nСобираю APK из исходников проекта…");
  EXPECT_TRUE(button("Собрать APK")->disabled());
  ASSERT_TRUE(files::write_atomic(tools.file("release"), "").ok);
  for (int i = 0; i < 200 && ws->_project_building; ++i) {
    tree->tick(0.85f);
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(ws->_project_building);
  EXPECT_EQ(notice().rfind("Ненумерованный уровень\nAPK собран\n", 0), 0u) << notice();
  close_client();
}

}  // namespace
}  // namespace cranklet
