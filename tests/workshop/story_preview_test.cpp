// The story preview: the game screen each event plays over, built off-screen
// on a store that never writes, with one line of the overlay on top, and the
// capture that folds a burst of requests into one more frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas/sdl_canvas.hpp"
#include "game/build/free_field_page.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/lesson_field.hpp"
#include "platform/audio_recording.hpp"
#include "model/campaign.hpp"
#include "model/story_data.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "platform/temp_dir.hpp"  // tests/platform
#include "ui/label.hpp"
#include "workshop/story_preview.hpp"

namespace cranklet {
namespace {

using testing::TempDir;

// Drives the story preview through its events and checks the screen and overlay it builds, the
// pictures it hands out and the files it must not touch. Each test makes one preview with chosen
// services, gives it a level and number through set_context, then edits a draft and passes it to
// present, so order matters: context first, present after each edit. Small helpers build dialogue
// lines as JSON and collect label texts. The builds counter tells a rebuilt screen from a reused
// one, and a hand-run frame queue steps the capture test.
Json J(const std::string& text) { return Json::parse(text); }

// Starts from StoryData::new_line(), so whatever else a line holds keeps its default; only these
// four fields are set.
Json said(const std::string& speaker, const std::string& side, const std::string& emotion, const std::string& ru) {
  Json line = StoryData::new_line();
  line["speaker"] = speaker;
  line["side"] = side;
  line["emotion"] = emotion;
  line["text"]["ru"] = ru;
  return line;
}

// A line with a list of participants in place of a single speaker. It starts from an empty object,
// so it has no other fields than these two.
Json cast_of(std::vector<Json> participants, const std::string& ru) {
  Json line = Json::object();
  line["participants"] = Json::array();
  for (Json& p : participants) line["participants"].push_back(std::move(p));
  line["text"]["ru"] = ru;
  return line;
}

// The arguments are pasted into the JSON text unescaped, so they must hold no quotes or
// backslashes.
Json participant(const std::string& speaker, const std::string& side, const std::string& emotion) {
  return J(R"({"speaker": ")" + speaker + R"(", "side": ")" + side + R"(", "emotion": ")" + emotion + R"("})");
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = std::filesystem::relative(e.path(), folder).string();
    // Folders get a marker in place of bytes, so a new empty folder also makes two snapshots
    // differ.
    out[rel] = e.is_regular_file() ? files::read(e.path().string()).data : std::string("<dir>");
  }
  return out;
}

// A part without a scope reads as "" and is not counted.
long long test_parts(const std::vector<PartRecord>& parts) {
  return std::count_if(parts.begin(), parts.end(),
                       [](const PartRecord& p) { return json::string_or(p.data, "scope", "") == "test"; });
}

// Every text of the labels under a control.
void texts_under(const ui::Control& c, std::vector<std::string>& out) {
  if (const auto* label = dynamic_cast<const ui::Label*>(&c)) out.push_back(label->text());
  for (std::size_t i = 0; i < c.child_count(); ++i) texts_under(*c.child(i), out);
}

// Matches a label's whole text, not a piece of it. Visibility is not looked at, so a hidden label
// counts too.
bool shows_text(const ui::Control& root, const std::string& text) {
  std::vector<std::string> all;
  texts_under(root, all);
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Members go in reverse order of declaration: the field handle first, then the preview, then the
// sink and the folder.
struct Preview : ::testing::Test {
  TempDir home;
  // Before the preview: its screens play into it until they go.
  audio::RecordingSink sink;
  std::unique_ptr<StoryEditorPreview> preview;
  ui::Handle<FreeMachine> field;

  void SetUp() override {
    // Whatever might reach for the player's folder finds this one.
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  }

  // The game's own field hosting: the lesson screen and the free build
  // screen, as the program makes them.
  StoryEditorPreview::Services hosting() {
    StoryEditorPreview::Services s;
    s.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      // The lesson screen gets the first try; a null answer means the request is not its own and
      // the free build screen takes it.
      if (FieldScreen* lesson = make_lesson_field(g, parent, request)) return lesson;
      FieldScreen* f = make_free_field(g, parent, request, sink);
      // The cast gives null for any other kind of screen, so a test's ASSERT on the handle also
      // checks the type.
      field = dynamic_cast<FreeMachine*>(f);
      return f;
    };
    return s;
  }

  void make(StoryEditorPreview::Services services) {
    preview = std::make_unique<StoryEditorPreview>(std::move(services));
  }
  // Fetched anew on each call, so a test that presents again reads the game the preview holds
  // then. There is no null check: make and a present that built a game must come first.
  PreviewGame& game() { return *preview->_game.get(); }
  PreviewOverlay& overlay() { return *preview->overlay.get(); }
};

TEST_F(Preview, BuildingEveryEventsScreenLeavesThePlayersFolderAlone) {
  // A file that already exists lets the comparison catch a rewrite in place as well as a new file.
  ASSERT_TRUE(files::write_atomic(home.file("offline-progress-v1.json"), R"({"version": 3})"));
  // Taken after the seed file but before the preview exists, so writes made while constructing it
  // count too.
  const auto before = snapshot(home.path());
  make(hosting());

  Json level_story = Json::object();
  level_story["title"] = "Проба";
  StoryDraft entry(J(R"({"title": "Сюжет игры", "story": {}})"), StoryData::ENTRY_EVENTS());
  preview->set_context({}, 0);
  for (const StoryEvent& e : StoryData::ENTRY_EVENTS()) {
    entry.select_event(e.key);
    preview->present(entry);
    ASSERT_TRUE(preview->_game) << e.key;
  }
  const LevelDocument reference = Campaign::load_reference(11);
  // 0 stands for a level without a journey number; 5 and 11 are numbered ones. All three use the
  // same reference level, so only the number varies.
  for (int number : {0, 5, 11}) {
    preview->set_context(reference, number);
    StoryDraft draft(reference.to_json());
    for (const StoryEvent& e : StoryData::EVENTS()) {
      draft.select_event(e.key);
      preview->present(draft);
      ASSERT_TRUE(preview->_game) << e.key;
    }
  }
  // Each present above follows a new event or a new context, so each one must build exactly once.
  // With two level events, the three numbers would add 3 * 2 = 6 builds to those of the entry
  // events.
  EXPECT_EQ(preview->builds, int(StoryData::ENTRY_EVENTS().size() + 3 * StoryData::EVENTS().size()));

  // What the screens would store is refused, and marked seen only in memory.
  Progress& store = *game().progress;
  EXPECT_FALSE(store.buy_bolt());
  EXPECT_FALSE(store.complete(11, 100, 10));
  EXPECT_FALSE(store.save_draft(11, reference.parts));
  EXPECT_FALSE(store.set_language("en"));
  // Returns nothing to check here; the folder comparison at the end shows whether it wrote.
  store.remember_entry_event("shop");
  auto canvas = gfx::HeadlessCanvas::create(480, 960);
  ASSERT_TRUE(canvas);
  canvas->set_reporter([](const std::string&) {});
  // Drawn before the last snapshot, so a write made only while rendering would show up too.
  EXPECT_TRUE(preview->viewport.render(*canvas));
  EXPECT_EQ(snapshot(home.path()), before);
}

TEST_F(Preview, EntryEventsShowTheirPages) {
  make(hosting());
  preview->set_context({}, 0);
  // The story is empty on purpose: an event's page must come up without any line written for it.
  StoryDraft entry(J(R"({"story": {}})"), StoryData::ENTRY_EVENTS());

  entry.select_event("journey_page_21");
  preview->present(entry);
  EXPECT_EQ(game().page, "journey");
  EXPECT_EQ(game().map_page, 2) << "the third page, counted from 0";
  EXPECT_EQ(json::int_or(game().progress->profile(), "completed", -1), 20) << "level 21 is the current one";
  // The title is asked of the game itself, so the check holds when its wording changes.
  EXPECT_TRUE(shows_text(game(), game()._map_page_title(2)));

  entry.select_event("course");
  preview->present(entry);
  EXPECT_EQ(game().page, "course");
  EXPECT_EQ(game().level_number, 11);
  ASSERT_TRUE(field.get());
  EXPECT_EQ(field->number, 11);

  entry.select_event("trial");
  preview->present(entry);
  EXPECT_EQ(game().page, "trial");
  EXPECT_EQ(json::string_or(game().trial_definition, "id", ""), "ramp");
  ASSERT_TRUE(field.get());
  EXPECT_TRUE(field->trial) << "the bench of the ramp";

  entry.select_event("first_launch");
  preview->present(entry);
  EXPECT_EQ(game().page, "menu");

  entry.select_event("dice");
  preview->present(entry);
  EXPECT_EQ(game().page, "journey");
  // The first event here opened map page 2, so 0 also shows that the earlier page is not carried
  // over.
  EXPECT_EQ(game().map_page, 0);
}

TEST_F(Preview, ALevelStoryShowsTheDraftAsItsLevel) {
  make({});  // the stand-in field, which shows the heading
  LevelDocument draft_level = Campaign::load_reference(11);
  // The level's own title and its dialogue title differ, so the headings below prove that the
  // dialogue's Russian title is the one shown.
  draft_level.data["title"] = "Черновик";
  draft_level.data["dialogue"] = J(R"({"default_language": "ru", "steps": {"title": {"ru": "Мост из досок"}}})");
  StoryDraft draft(draft_level.to_json());

  // Unnumbered: course 11 under its own title alone.
  preview->set_context(draft_level, 0);
  preview->present(draft);
  EXPECT_EQ(game().page, "course");
  EXPECT_EQ(game().level_number, 11);
  EXPECT_EQ(game()._field_heading(), "Мост из досок");
  EXPECT_TRUE(shows_text(game(), "Мост из досок"));

  // From journey level 5: the lesson page of lesson 5, numbered.
  preview->set_context(draft_level, 5);
  preview->present(draft);
  EXPECT_EQ(game().page, "lesson");
  EXPECT_EQ(game().level_number, 5);
  EXPECT_EQ(game()._field_heading(), "5 · Мост из досок");
  EXPECT_TRUE(shows_text(game(), "5 · Мост из досок"));

  // After the clear the lesson stands won.
  draft.select_event("after_clear");
  preview->present(draft);
  // The context is still number 5, so the won state is looked up under 5 and not under the
  // reference's 11.
  EXPECT_TRUE(game()._state(5).won);
}

TEST_F(Preview, BeforeStartLacksTheReferenceMachineAfterClearHasItCleared) {
  make(hosting());
  const LevelDocument reference = Campaign::load_reference(11);
  // Without this guard the zero counts below would pass even if nothing had been stripped.
  ASSERT_GT(test_parts(reference.parts), 0) << "level 11 carries a reference machine";
  StoryDraft draft(reference.to_json());
  preview->set_context(reference, 11);

  draft.select_event("before_start");
  preview->present(draft);
  ASSERT_TRUE(field.get());
  EXPECT_EQ(test_parts(game().field_level(11).parts), 0);
  // Checks the parts the screen laid out, besides the level the game hands over on the line above.
  EXPECT_EQ(test_parts(field->layout.level.parts), 0);
  EXPECT_FALSE(field->won());

  draft.select_event("after_clear");
  preview->present(draft);
  ASSERT_TRUE(field.get());
  // Compares counts only, which is enough to tell the full machine from a stripped one.
  EXPECT_EQ(test_parts(field->layout.level.parts), test_parts(reference.parts));
  EXPECT_TRUE(field->won()) << "the course screen stands cleared";
}

TEST_F(Preview, PromptsPortraitsAndTheEmptyScene) {
  make({});
  LevelDocument level = Campaign::load_reference(11);
  level.data["story"]["before_start"] =
      Json::array({said("mentor", "left", "happy", "Первая"),
                   // Two pictured speakers on one side stand stacked and fade in.
                   cast_of({participant("mentor", "left", "neutral"), participant("murka", "left", "neutral"),
                            participant("player", "right", "neutral")},
                           "Вторая")});
  StoryDraft draft(level.to_json());
  preview->set_context(level, 11);
  preview->present(draft);
  // Read from the game after the first present, since there is no game before it. The ASSERT keeps
  // the two prompt checks from passing on equal words.
  const std::string next = game().say("next"), close = game().say("close");
  ASSERT_NE(next, close);
  EXPECT_EQ(overlay().prompt()->text(), next + "  ›");

  draft.select_line(1);
  preview->present(draft);
  EXPECT_EQ(overlay().prompt()->text(), close + "  ›") << "the last line shows the close prompt";
  EXPECT_EQ(preview->builds, 1) << "a new line keeps the backdrop";
  int shown = 0;
  for (const ui::PictureRect* p : overlay().portraits()) {
    // The overlay's list also holds pictures not in use for this line, so only visible ones are
    // counted.
    if (!p->visible()) continue;
    ++shown;
    EXPECT_FLOAT_EQ(p->modulate().a, 1.0f) << "stacked portraits stand fully shown";
  }
  EXPECT_EQ(shown, 2) << "the player has no portrait";

  // No line: the bare screen with "screen", the picture alone with a backdrop.
  draft.select_line(-1);
  preview->present(draft);
  EXPECT_FALSE(overlay().visible());
  draft.set_background("yard");
  preview->present(draft);
  EXPECT_TRUE(overlay().visible());
  EXPECT_FALSE(overlay().bubble()->visible());
  for (const ui::PictureRect* p : overlay().portraits()) EXPECT_FALSE(p->visible());

  // A new language or event rebuilds; text edits do not.
  draft.select_line(0);
  draft.set_caption("Правка");
  preview->present(draft);
  // Still the first build, although the line, the background and the caption have all changed
  // since.
  EXPECT_EQ(preview->builds, 1);
  draft.add_locale("en");
  preview->present(draft);
  EXPECT_EQ(preview->builds, 2);
  draft.select_event("after_clear");
  preview->present(draft);
  EXPECT_EQ(preview->builds, 3);
}

TEST_F(Preview, ABurstOfRequestsDuringACaptureGivesOneMoreCaptureOfTheLastState) {
  std::deque<std::function<void()>> queued;
  auto canvas = gfx::HeadlessCanvas::create(480, 960);
  ASSERT_TRUE(canvas);
  canvas->set_reporter([](const std::string&) {});
  StoryEditorPreview::Services s;
  // Calls are held here instead of run, so the test decides when a frame passes.
  s.after_next_frame = [&](std::function<void()> call) { queued.push_back(std::move(call)); };
  s.canvas = [&]() -> gfx::Canvas* { return canvas.get(); };
  make(std::move(s));
  // One frame of the app: what waited for it runs.
  const auto frame = [&] {
    std::deque<std::function<void()>> now;
    // Swapped out first, so a call that queues another leaves it for the next frame. Running the
    // queue in place would also let it grow under the loop and invalidate its iterators.
    now.swap(queued);
    for (auto& call : now) call();
  };

  std::vector<std::string> frames, texts;
  auto c = preview->rendered.connect([&](const std::string& url) {
    frames.push_back(url);
    // The text is read as the picture arrives, which pairs each frame with the line the overlay
    // held then.
    texts.push_back(preview->overlay->body()->plain_text());
  });
  LevelDocument level = Campaign::load_reference(11);
  level.data["story"]["before_start"] = Json::array({said("mentor", "left", "neutral", "Текст 0")});
  StoryDraft draft(level.to_json());
  preview->set_context(level, 11);
  preview->present(draft);
  EXPECT_TRUE(preview->_capturing);
  EXPECT_EQ(queued.size(), 1u);
  frame();  // settled: the frame to keep is asked for
  for (int i = 1; i <= 20; ++i) {
    draft.set_caption("Текст " + std::to_string(i));
    preview->present(draft);
  }
  EXPECT_EQ(queued.size(), 1u) << "requests during a capture schedule nothing more";
  // The bound of 8 ends the test with a failure, not a hang, if captures keep asking for more.
  for (int i = 0; i < 8 && !queued.empty(); ++i) frame();
  EXPECT_TRUE(queued.empty());
  EXPECT_FALSE(preview->_capturing);
  ASSERT_EQ(frames.size(), 1u) << "one more capture, not one per request";
  EXPECT_EQ(texts[0], "Текст 20");
  ASSERT_EQ(frames[0].rfind("data:image/png;base64,", 0), 0u);
  // 22 is the length of the "data:image/png;base64," prefix checked above.
  const auto png = base64::decode(frames[0].substr(22));
  ASSERT_TRUE(png);
  // The PNG's own header: 390 x 780.
  auto be32 = [&](std::size_t at) {
    // Each byte goes through unsigned char because plain char may be signed. The width 390 is 00
    // 00 01 86: 1 * 256 + 134. As a negative char, 0x86 would fill the upper bits and spoil the
    // sum.
    return (unsigned((unsigned char)(*png)[at]) << 24) | (unsigned((unsigned char)(*png)[at + 1]) << 16) |
           (unsigned((unsigned char)(*png)[at + 2]) << 8) | unsigned((unsigned char)(*png)[at + 3]);
  };
  // In a PNG the width follows the 8-byte signature and the header chunk's 4-byte length and
  // 4-byte type, so it starts at 16, and the height at 20.
  EXPECT_EQ(be32(16), 390u);
  EXPECT_EQ(be32(20), 780u);

  // A quiet request is captured on its own.
  draft.set_caption("Тихо");
  preview->present(draft);
  // Two frames per capture: the first lets the screen settle, the second yields the picture.
  frame();
  frame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(texts[1], "Тихо");
}

// Frames for a person to look at: the entry pages and a level's story with
// one, two and three speakers.
TEST_F(Preview, FramesToLookAt) {
  const std::string dir =
#ifdef CRANKLET_WORKSHOP_PICTURES_DIR
      CRANKLET_WORKSHOP_PICTURES_DIR;
#else
      home.path();
#endif
  std::filesystem::create_directories(dir);
  auto canvas = gfx::HeadlessCanvas::create(480, 960);
  ASSERT_TRUE(canvas);
  canvas->set_reporter([](const std::string&) {});
  make(hosting());
  const auto save = [&](const std::string& name) {
    // An ASSERT inside the lambda leaves only the lambda, so a failed picture does not stop the
    // ones after it.
    ASSERT_TRUE(preview->viewport.render(*canvas));
    const gfx::Image frame = preview->viewport.read();
    ASSERT_TRUE(frame.valid());
    // The viewport reads back at its full 480 x 960, unlike the 390 x 780 picture a capture sends
    // out.
    EXPECT_EQ(frame.width, 480);
    EXPECT_EQ(frame.height, 960);
    EXPECT_TRUE(gfx::save_png(frame, dir + "/preview-" + name + ".png"));
  };

  Json entry_doc = J(R"({"story": {}})");
  entry_doc["story"]["first_launch"] = Json::array({said("mentor", "left", "happy", "Привет! Я Вася, а это наш гараж.")});
  entry_doc["story"]["course"] = Json::array({said("murka", "right", "neutral", "Мур. Теперь сам, без подсказок.")});
  entry_doc["story"]["trial"] = Json::array({said("player", "left", "neutral", "Попробую [b]горку[/b] на стенде.")});
  entry_doc["story"]["journey_page_21"] = Json::array({said("mentor", "left", "thinking", "Третья страница пути.")});
  StoryDraft entry(entry_doc, StoryData::ENTRY_EVENTS());
  preview->set_context({}, 0);
  for (const char* event : {"first_launch", "course", "trial", "journey_page_21"}) {
    entry.select_event(event);
    preview->present(entry);
    save(event);
  }

  LevelDocument level = Campaign::load_reference(11);
  level.data["story"]["before_start"] = Json::array(
      {said("mentor", "left", "happy", "Одна Вася: начнём с [i]простого[/i]."),
       cast_of({participant("mentor", "left", "neutral"), participant("murka", "right", "happy")},
               "Вдвоём: Вася и Мурка.")});
  level.data["story"]["after_clear"] = Json::array(
      {cast_of({participant("mentor", "left", "happy"), participant("murka", "right", "neutral"),
                participant("player", "left", "neutral")},
               "Втроём — и уровень пройден! [u]Отлично[/u]."),
       said("mentor", "left", "happy", "Дальше!")});
  level.data["story"]["backgrounds"] = J(R"({"after_clear": "yard"})");
  StoryDraft draft(level.to_json());
  preview->set_context(level, 11);
  draft.select_event("before_start");
  preview->present(draft);
  save("before_start-1");
  draft.select_line(1);
  preview->present(draft);
  save("before_start-2");
  draft.select_event("after_clear");
  // Overrides the "yard" stored for this event above, so the three speakers stand over the game
  // screen; the yard comes back for the next picture.
  draft.set_background("screen");
  preview->present(draft);
  save("after_clear-3");
  draft.set_background("yard");
  // With no line selected, the picture shows the yard without bubble or portraits.
  draft.select_line(-1);
  preview->present(draft);
  save("after_clear-empty-yard");
}

}  // namespace
}  // namespace cranklet
