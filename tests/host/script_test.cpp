/*
 * Checks the script language in two layers: parse_script turns text into steps that remember their
 * line, and ScriptPlayer carries the steps out on a headless ScreenHost. The parser tests need no
 * window and compare steps or error texts. The player tests use Page, a small screen whose
 * controls record what reached them. Its play method joins the layers: it parses, creates the
 * player, runs app frames until the player is finished and hands back the verdict with the failure
 * text.
 */
#include "host/script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "host/screen_host.hpp"
#include "platform/files.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

using namespace cranklet;
using gfx::Color;

TEST(Script, ParsesEveryStepKind) {
  const auto r = parse_script(
      "# a comment\n"
      "tap 10 20.5\n"
      "drag 1 2 3 4\n"
      "drag 1 2 3 4 5\n"
      "\n"
      "press Начать игру\n"
      "press \"Say \\\"hi\\\"\"\n"
      "key Escape\n"
      "text \"Кот \\\\ пёс\"\n"
      "back\n"
      "wait 3\n"
      "shot menu-1\n"
      "expect Начать игру\r\n");
  // Stops here on a failed parse, since the checks below index straight into the steps.
  ASSERT_TRUE(r.ok) << r.error;
  using K = ScriptStep::Kind;
  std::vector<K> kinds;
  for (const auto& s : r.steps) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::tap, K::drag, K::drag, K::press, K::press, K::key, K::text, K::back, K::wait,
                                    K::shot, K::expect}));
  EXPECT_EQ(r.steps[0].from, (gfx::Vec2{10, 20.5f}));
  EXPECT_EQ(r.steps[0].line, 2);
  // A drag without a fifth number takes 10 frames; the next one sets 5 itself.
  EXPECT_EQ(r.steps[1].frames, 10);
  EXPECT_EQ(r.steps[2].frames, 5);
  EXPECT_EQ(r.steps[3].name, "Начать игру");
  EXPECT_EQ(r.steps[3].line, 6);
  // An unquoted name runs to the end of its line, spaces included. In a quoted one, a backslash
  // lets a quote or another backslash stand for itself.
  EXPECT_EQ(r.steps[4].name, "Say \"hi\"");
  EXPECT_EQ(r.steps[5].key, SDLK_ESCAPE);
  EXPECT_EQ(r.steps[6].name, "Кот \\ пёс");
  EXPECT_EQ(r.steps[8].frames, 3);
  EXPECT_EQ(r.steps[9].name, "menu-1");
  // The last line ends in a carriage return and a newline; the return must not become part of the
  // name, or no control would match it.
  EXPECT_EQ(r.steps[10].name, "Начать игру");
}

TEST(Script, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap 1", "line 1: tap 1: tap takes X Y"},
      {"wait 1\ntap x 2", "line 2: tap x 2: tap takes X Y"},
      {"drag 1 2 3 4 0", "frame count above 0"},
      {"wait -1", "wait takes a frame count"},
      {"key Nonsense", "no key is named \"Nonsense\""},
      {"text unquoted", "text takes a quoted text"},
      {"text \"open", "the quote is not closed"},
      {"press", "a name is missing"},
      {"shot ../escape", "a shot name is"},
      {"shot a/b", "a shot name is"},
      {"back now", "back takes nothing"},
      {"jump 1 2", "no step is called \"jump\""},
  };
  for (const auto& c : cases) {
    const auto r = parse_script(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    // Looks for a part of the message, so most cases name just the reason. The first two also fix
    // the form in front of it: line number, the step as written, then the reason.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
  }
}

namespace {

// A small page that answers every step kind: a button, a drag pad, an
// edit, a key and back log.
struct Page {
  // Declared before host, which is built on it: members are destroyed in reverse order, so the
  // host goes while the app still exists.
  App app;
  // A pointer, because the app has to be opened in the constructor's body before the host can be
  // made.
  std::unique_ptr<ScreenHost> host;
  ui::Label* status = nullptr;
  ui::LineEdit* edit = nullptr;
  int taps = 0;
  gfx::Vec2 dragged;
  std::vector<std::string> keys;
  int backs = 0;

  Page() {
    AppOptions o;
    o.headless = true;
    // EXPECT and not ASSERT, as ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(app.open(o)) << app.error();
    host = std::make_unique<ScreenHost>(app);
    auto& root = host->tree().root();
    host->set_background(Color::rgb(0x1f2a44));
    auto* go = root.add<ui::Button>("Пуск");
    go->set_rect({40, 40, 200, 60});
    go->pressed.connect([this] {
      ++taps;
      status->set_text("Нажато " + std::to_string(taps));
    });
    status = root.add<ui::Label>("Ждёт");
    status->set_rect({40, 120, 300, 30});
    // Two buttons share a name on purpose, so that a press by that name is ambiguous.
    auto* twin_a = root.add<ui::Button>("Двойник");
    twin_a->set_rect({40, 700, 100, 40});
    auto* twin_b = root.add<ui::Button>("Двойник");
    twin_b->set_rect({200, 700, 100, 40});
    auto* hidden = root.add<ui::Button>("Скрытая");
    hidden->set_rect({40, 800, 100, 40});
    hidden->hide();
    auto* pad = root.add<ui::Panel>(ui::theme::flat(Color::rgb(0xe0a43a), 0, 0));
    pad->set_rect({40, 200, 400, 200});
    pad->accessibility_name = "Площадка";
    // Keeps the last point of a drag in the pad's own coordinates. The pad starts at 40, 200, so a
    // drag ending at 260, 320 on the page leaves 220, 120 here.
    pad->gui_input.connect([this](ui::InputEvent& e) {
      if (e.kind == ui::EventKind::mouse_motion && e.travel > 0) dragged = e.local;
    });
    edit = root.add<ui::LineEdit>();
    edit->set_rect({40, 450, 300, 40});
    edit->accessibility_name = "Имя";
    // Hears what no control has taken, so an Escape logged here has passed through the focused
    // edit.
    root.unhandled_input.connect([this](ui::InputEvent& e) {
      if (e.kind == ui::EventKind::back_request) ++backs;
      if (e.kind == ui::EventKind::key && e.pressed && e.key == ui::Key::escape) keys.push_back("escape");
    });
  }

  // Plays the script to its end; the player's verdict.
  bool play(const std::string& text, const std::string& shots, std::string* failure = nullptr) {
    const auto parsed = parse_script(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    ScriptPlayer player(*host, parsed.steps, shots, "page.script");
    // The limit of 600 frames makes a script that gets stuck fail the test instead of hanging it.
    for (int i = 0; i < 600 && !player.finished(); ++i) app.frame();
    EXPECT_TRUE(player.finished());
    // Copied out now, because the player is gone once play returns.
    if (failure) *failure = player.failure();
    return player.finished() && !player.failed();
  }
};

// Clears what an earlier run left, so that old shots cannot pass for new ones. The folder is named
// here but not created.
std::string temp_folder(const std::string& name) {
  const auto dir = std::filesystem::path(testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  return dir.string();
}

}  // namespace

TEST(Script, EveryStepKindWorksThePageThroughTheRouter) {
  Page page;
  const auto shots = temp_folder("script-shots");
  std::string failure;
  // The first shot comes before the press, so the two pictures differ. The tap at 140, 70 hits the
  // middle of the button, and the one at 100, 470 focuses the edit before any text is sent. The
  // text is longer than the 32 bytes an SDL2 text event holds, so it has to arrive in pieces
  // without a two-byte letter being cut. BackSpace then removes its last letter.
  ASSERT_TRUE(page.play("shot start\n"
                        "press Пуск\n"
                        "expect Нажато 1\n"
                        "tap 140 70\n"
                        "expect Нажато 2\n"
                        "drag 60 220 260 320 4\n"
                        "tap 100 470\n"
                        "text \"Мурка и кот, очень длинное имя для одного события\"\n"
                        "key BackSpace\n"
                        "key Escape\n"
                        "back\n"
                        "wait 5\n"
                        "shot end\n",
                        shots, &failure))
      << failure;
  // One from the press by name and one from the tap by position.
  EXPECT_EQ(page.taps, 2);
  EXPECT_NEAR(page.dragged.x, 220, 1);
  EXPECT_NEAR(page.dragged.y, 120, 1);
  EXPECT_EQ(page.edit->text(), "Мурка и кот, очень длинное имя для одного событи");
  EXPECT_EQ(page.backs, 1);
  EXPECT_EQ(page.keys, std::vector<std::string>{"escape"}) << "Escape leaves the edit and nobody takes it";

  // The shots are the frames as drawn: the first before the taps, the last
  // with the status changed.
  for (const char* name : {"start", "end"}) EXPECT_TRUE(files::exists(shots + "/" + name + ".png")) << name;
  const auto start = files::read(shots + "/start.png");
  const auto end = files::read(shots + "/end.png");
  ASSERT_TRUE(start && end);
  EXPECT_NE(start.data, end.data);
  // The canvas is there just to read the picture back; its own size of 1 by 1 has no bearing on
  // the size checked.
  auto canvas = gfx::HeadlessCanvas::create(1, 1);
  const auto picture = canvas->load_picture(shots + "/end.png");
  EXPECT_EQ(picture.width, 480);
  EXPECT_EQ(picture.height, 920);
}

TEST(Script, AFailingStepSaysWhichAndWhatIsThere) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"wait 1\npress Нет такой", "page.script, line 2: press Нет такой: no visible control is named \"Нет такой\""},
      {"press Двойник", "line 1: press Двойник: 2 visible controls are named \"Двойник\""},
      {"press Скрытая", "no visible control is named \"Скрытая\""},
      {"expect Нажато 1", "line 1: expect Нажато 1: no visible control is named \"Нажато 1\""},
  };
  for (const auto& c : cases) {
    // A new page for each case, so no status text or count carries over from the one before.
    Page page;
    std::string failure;
    EXPECT_FALSE(page.play(c.script, "", &failure)) << c.script;
    EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    // The names of what shows follow, one a line; hidden ones are left out.
    EXPECT_NE(failure.find("\nvisible controls:\n  Пуск\n  Ждёт\n"), std::string::npos) << failure;
    // The newline tells a list entry from the message, which quotes the same name when that press
    // fails but follows it with a colon or a quote mark.
    EXPECT_EQ(failure.find("Скрытая\n"), std::string::npos) << failure;
    EXPECT_EQ(page.taps, 0);
  }
  Page page;
  std::string failure;
  // The step itself parses, as play expects; the missing folder is found when the player comes to
  // the shot.
  EXPECT_FALSE(page.play("shot x", "", &failure));
  EXPECT_NE(failure.find("no folder for shots"), std::string::npos) << failure;
}
