#include "app/boot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/start.hpp"
#include "canvas/sdl_canvas.hpp"
#include "host/project_settings.hpp"
#include "host/script.hpp"

using cranklet::LaunchParse;
using cranklet::parse_launch;
using cranklet::StartMode;

TEST(Launch, GameWhenOfflineBuildOrGameArgument) {
  struct Case {
    std::vector<std::string_view> args;
    bool offline;
    StartMode mode;
  } cases[] = {
      {{}, false, StartMode::workshop},
      {{}, true, StartMode::game},
      {{"--game"}, false, StartMode::game},
      {{"--game"}, true, StartMode::game},
      {{"--headless", "--game", "--frames", "3"}, false, StartMode::game},
      {{"--gamex"}, false, StartMode::workshop},
      {{"game"}, false, StartMode::workshop},
      {{"--", "--game"}, false, StartMode::game},
  };
  for (const auto& c : cases) {
    const auto r = parse_launch(c.args, c.offline);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.mode, c.mode);
  }
}

TEST(Launch, HeadlessAndFrameCount) {
  auto r = parse_launch({"--headless", "--frames", "12"}, false);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 12);
  r = parse_launch({"--frames=0"}, false);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.frames, 0);
  EXPECT_EQ(parse_launch({}, false).options.frames, -1);

  for (auto bad : {std::vector<std::string_view>{"--frames"}, {"--frames", "-1"}, {"--frames", "x"},
                   {"--frames="}, {"--frames", "+3"}, {"--frames", "2.5"}}) {
    const auto b = parse_launch(bad, false);
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.error.find("--frames"), std::string::npos) << b.error;
  }
}

TEST(Launch, ScriptAndShotsNeedTheirValuesAndNoDisplay) {
  auto r = parse_launch({"--headless", "--script", "a.script", "--shots", "out", "--game"}, false);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.script, "a.script");
  EXPECT_EQ(r.options.shots, "out");
  EXPECT_EQ(r.options.mode, StartMode::game);
  for (auto bad : {std::vector<std::string_view>{"--headless", "--script"}, {"--headless", "--shots"},
                   {"--script", "a.script"}, {"--headless", "--script", ""}}) {
    const auto b = parse_launch(bad, false);
    EXPECT_FALSE(b.ok);
    EXPECT_FALSE(b.error.empty());
  }
}

namespace {
// Runs one start path headless through the screen host and reads back the
// frame it shows.
struct Shown {
  std::string title;
  cranklet::gfx::Color corner;
  std::size_t colours = 0;
  std::vector<std::string> names;
};

Shown show(bool (*start)(cranklet::ScreenHost&, std::string&)) {
  cranklet::App app;
  cranklet::AppOptions o;
  o.headless = true;
  o.frames = 3;
  Shown shown;
  if (!app.open(o)) {
    ADD_FAILURE() << app.error();
    return shown;
  }
  cranklet::ScreenHost host(app);
  std::string error;
  EXPECT_TRUE(start(host, error)) << error;
  EXPECT_EQ(app.run(), 0);
  EXPECT_GE(host.frames_drawn(), 1u);
  shown.title = app.title();
  const auto image = host.headless_canvas()->snapshot();
  shown.corner = image.pixel(5, 5);
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    seen.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  shown.colours = seen.size();
  shown.names = cranklet::visible_names(host.tree().root());
  return shown;
}

bool near(cranklet::gfx::Color a, cranklet::gfx::Color b) {
  const auto x = a.to_bytes(), y = b.to_bytes();
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(x[i]) - int(y[i])) > 1) return false;
  return true;
}
}  // namespace

TEST(Launch, EachStartPathDrawsItsFirstPageThroughTheHost) {
  const auto game = show(cranklet::start_game);
  const auto workshop = show(cranklet::start_workshop);
  EXPECT_EQ(game.title, cranklet::GAME_TITLE);
  EXPECT_EQ(workshop.title, cranklet::WORKSHOP_TITLE);
  EXPECT_TRUE(near(game.corner, cranklet::GAME_BACKGROUND));
  EXPECT_TRUE(near(workshop.corner, cranklet::WORKSHOP_BACKGROUND));
  // A real page, not a flat colour: a card with text and a button.
  EXPECT_GT(game.colours, 20u);
  EXPECT_GT(workshop.colours, 20u);
  EXPECT_NE(std::find(workshop.names.begin(), workshop.names.end(), "Проверить звук"), workshop.names.end());
  EXPECT_NE(std::find(workshop.names.begin(), workshop.names.end(), cranklet::WORKSHOP_TITLE), workshop.names.end());
  EXPECT_EQ(game.names.size(), workshop.names.size());
  const std::string version = std::string("Версия ") + cranklet::build_version();
  EXPECT_NE(std::find(workshop.names.begin(), workshop.names.end(), version), workshop.names.end());
  EXPECT_STRNE(cranklet::build_version(), "0.0.0") << "the version comes from the build";
}
