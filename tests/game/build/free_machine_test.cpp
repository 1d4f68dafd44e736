// The free build screen hosted by the game screen: each mode opens on its
// own field; the run button's path in Opus Magnum counts down, then runs the
// showcase with the camera and status line following its stages; Back
// during the count drops the run; a sandbox run that misses says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/build/free_machine.hpp"
#include "game/build/opus_countdown.hpp"
#include "game/build/run_console.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "platform/audio_recording.hpp"
#include "pictures.hpp"
#include "platform/temp_dir.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

struct Host : ::testing::Test {
  testing::TempDir dir;
  audio::RecordingSink sink;
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  ui::Handle<FreeMachine> screen;

  void open(const std::string& page) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    GameServices services;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      auto* f = parent.add<FreeMachine>(sink);
      f->show_field(g, request.number, request.height, request.definition, request.opus);
      screen = f;
      return f;
    };
    auto progress = std::make_unique<Progress>(dir.file("save.json"));
    progress->profile()["configured"] = true;
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = Json::object();
    frame();
    game->_go(page);
    frame();
    ASSERT_TRUE(screen.get());
  }
  void frame(float dt = 0) {
    if (dt > 0) tree.tick(dt);
    tree.update_layout();
    tree.end_frame();
  }
  // The launch button through the router: a press on the shut cover opens
  // it, the next press launches.
  void launch() {
    FreeMachine& m = *screen.get();
    ASSERT_NE(m.console, nullptr);
    for (int press = 0; press < 2; ++press) {
      const ui::Rect r = m.console->launch_button->global_rect();
      const ui::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
      tree.feed(ui::InputEvent::mouse_press(at));
      tree.feed(ui::InputEvent::mouse_release(at));
      frame();
      if (m.countdown || m.run) return;
    }
  }
  // Pictures of the whole page, on one canvas so that the field's own
  // picture is there for each.
  std::unique_ptr<gfx::HeadlessCanvas> canvas = gfx::HeadlessCanvas::create(480, 920);
  void shot(const std::string& name) {
    frame();
    if (FreeMachine* m = screen.get()) m->viewport.request_redraw();
    ASSERT_TRUE(canvas);
    canvas->set_reporter([](const std::string&) {});
    canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
    tree.draw(*canvas);
    canvas->end_frame();
    ASSERT_TRUE(canvas->save_png(build_testing::picture_path(name)));
  }
  // Frames of 1/60 s until the condition holds or the seconds pass.
  template <typename F>
  void frames_until(double seconds, F done) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) frame(1.0f / 60);
  }
};

TEST_F(Host, TheShowcaseCountsDownThenRunsItsStagesInOrder) {
  open("opus_magnum");
  FreeMachine& m = *screen.get();
  EXPECT_TRUE(m.opus);
  EXPECT_EQ(m.board_rect, (ui::Rect{(480 - 633 * 480.0f / 768) / 2, 155, 633 * 480.0f / 768, 633}));
  ASSERT_EQ(m._replace_opus(OpusMagnum::showcase()), "");
  EXPECT_EQ(m.camera.extent().y, 96 * 48);
  launch();
  ASSERT_NE(m.countdown, nullptr);
  EXPECT_EQ(m.run, nullptr);
  shot("free-machine-opus-countdown");
  // While it counts, the tray's run, test and Parts controls are shut.
  ASSERT_NE(m.console, nullptr);
  EXPECT_TRUE(m.console->launch_button->disabled());
  EXPECT_TRUE(m.console->toggle_button->disabled());
  EXPECT_TRUE(!m.parts_button || m.parts_button->disabled());
  // The start box stands 0.3 of the view below its top (the top row clamps it).
  EXPECT_FLOAT_EQ(*m.camera_offset(), 0.0f);
  // The later beats over the hosted field, for a person to look at.
  frames_until(0.75, [] { return false; });
  shot("free-machine-opus-countdown-2");
  frames_until(0.7, [] { return false; });
  shot("free-machine-opus-countdown-1");
  frames_until(0.55, [] { return false; });
  EXPECT_EQ(m.run, nullptr);
  frames_until(0.2, [&] { return m.run != nullptr; });
  ASSERT_NE(m.run, nullptr);
  EXPECT_EQ(m.countdown, nullptr);
  EXPECT_TRUE(m.opus_showcase);
  EXPECT_EQ(m.last_message, Strings::line("opus_stage_domino", "en"));
  std::vector<std::string> said;
  frames_until(60, [&] {
    if (said.empty() || said.back() != m.last_message) {
      said.push_back(m.last_message);
      if (said.size() == 6) shot("free-machine-opus-running");
    }
    return m.run && !m.run->running;
  });
  std::vector<std::string> expected{Strings::line("opus_stage_domino", "en")};
  for (auto it = OpusMagnum::CAMERA_STAGES.rbegin(); it != OpusMagnum::CAMERA_STAGES.rend(); ++it) {
    expected.push_back(Strings::line(it->message_key, "en"));
  }
  expected.push_back(Strings::line("sandbox_done", "en"));
  // The run's own events (devices powered, gates, timers) speak between the
  // stages; the stages themselves come once each, in order.
  std::vector<std::string> stages;
  for (const std::string& line : said)
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) stages.push_back(line);
  EXPECT_EQ(stages, expected);
  const std::string powered = Strings::line("powered", "en");
  EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                          [&](const std::string& line) { return line.rfind(powered.substr(0, 10), 0) == 0; }));
  // The camera went down the field with the chain.
  EXPECT_GT(*m.camera_offset(), 80 * 48 - 768);
}

TEST_F(Host, BackDuringTheCountdownDropsTheRun) {
  open("opus_magnum");
  FreeMachine& m = *screen.get();
  launch();
  ASSERT_NE(m.countdown, nullptr);
  frame(0.5f);
  game->_back();
  frame();
  EXPECT_EQ(m.countdown, nullptr);
  // The default status again, and the launch button is offered anew.
  EXPECT_EQ(m.last_message, Strings::line("opus_help", "en"));
  ASSERT_NE(m.console, nullptr);
  EXPECT_FALSE(m.console->launch_button->disabled());
  frames_until(3.0, [] { return false; });
  EXPECT_EQ(m.run, nullptr);
  EXPECT_EQ(game->page, "opus_magnum");
}

TEST_F(Host, ASandboxRunThatMissesSaysSo) {
  open("sandbox");
  FreeMachine& m = *screen.get();
  EXPECT_FALSE(m.opus);
  launch();
  ASSERT_NE(m.run, nullptr);
  EXPECT_EQ(m.last_message, Strings::line("running", "en"));
  frames_until(13, [&] { return !m.run->running; });
  EXPECT_FALSE(m.run->running);
  EXPECT_LE(m.run->elapsed, 12.0 + 1e-9);
  EXPECT_EQ(m.last_message, Strings::line("sandbox_missed", "en"));
  shot("free-machine-sandbox-missed");
}

TEST_F(Host, AnOpusRunThatMissesEndsAfterNinetySeconds) {
  open("opus_magnum");
  FreeMachine& m = *screen.get();
  // The blank machine: its ball stays on the field and never reaches the finish.
  launch();
  ASSERT_NE(m.countdown, nullptr);
  frames_until(3, [&] { return m.run != nullptr; });
  ASSERT_NE(m.run, nullptr);
  frames_until(95, [&] { return !m.run->running; });
  EXPECT_FALSE(m.run->running);
  EXPECT_NEAR(m.run->elapsed, FreeMachine::OPUS_TIME, 0.05);
  EXPECT_EQ(m.last_message, Strings::line("sandbox_missed", "en"));
}

}  // namespace
}  // namespace cranklet
