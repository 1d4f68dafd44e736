#include "app/boot.hpp"

#include <gtest/gtest.h>

#include "app/start.hpp"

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

namespace {
// Runs one start path headless and reads the frame it shows back.
struct Shown {
  std::string title;
  Uint32 pixel = 0;
};

Shown show(bool (*start)(cranklet::App&, std::string&)) {
  cranklet::App app;
  cranklet::AppOptions o;
  o.headless = true;
  o.frames = 3;
  Shown shown;
  if (!app.open(o)) {
    ADD_FAILURE() << app.error();
    return shown;
  }
  std::string error;
  EXPECT_TRUE(start(app, error)) << error;
  app.add_drawer([&](SDL_Renderer* r, const cranklet::ViewMapping&) {
    SDL_Rect one{5, 5, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &shown.pixel, 4);
  });
  EXPECT_EQ(app.run(), 0);
  shown.title = app.title();
  return shown;
}

Uint32 rgba(SDL_Color c) {
  return (Uint32(c.r) << 24) | (Uint32(c.g) << 16) | (Uint32(c.b) << 8) | Uint32(c.a);
}
}  // namespace

TEST(Launch, EachStartPathShowsItsOwnFrame) {
  const auto game = show(cranklet::start_game);
  const auto workshop = show(cranklet::start_workshop);
  EXPECT_EQ(game.title, cranklet::GAME_TITLE);
  EXPECT_EQ(workshop.title, cranklet::WORKSHOP_TITLE);
  EXPECT_EQ(game.pixel, rgba(cranklet::GAME_BACKGROUND));
  EXPECT_EQ(workshop.pixel, rgba(cranklet::WORKSHOP_BACKGROUND));
  EXPECT_NE(game.pixel, workshop.pixel);
}
