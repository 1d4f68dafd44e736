/*
 * Checks how launch arguments become options and how the chosen start path reaches its first drawn
 * frame. The parsing tests feed argument lists to parse_launch and read the result without opening
 * an app. The drawing tests open an App, put a ScreenHost on it and run a few frames, then judge
 * the pixels by corner colour and by number of distinct colours, so no reference images are
 * needed. One helper takes a single snapshot after the run; the other collects each frame as the
 * host reports it drawn, which is what lets the order of splash and screen be tested.
 */
#include "app/boot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/start.hpp"
#include "canvas/sdl_canvas.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "host/project_settings.hpp"
#include "host/script.hpp"

using cranklet::LaunchParse;
using cranklet::parse_launch;
using cranklet::StartMode;

// The flag has to match whole: "--gamex" and a bare "game" still parse without error but leave the
// workshop mode. A "--" in front of "--game" does not stop it from being read, and an offline
// build gives the game with no argument at all.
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
  // Without the option the count is -1, which keeps "not given" distinct from an explicit 0.
  EXPECT_EQ(parse_launch({}, false).options.frames, -1);

  // The value must be plain digits. A missing or empty value, either sign, a letter or a fraction
  // is refused, and the error has to name the option.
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
  // Besides missing and empty values, the third case is refused although its value is present: a
  // script without "--headless" is an error.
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

// Takes the start function as a plain pointer so both paths share one run. The helper returns a
// value, so it cannot use ASSERT macros; a failed open is recorded with ADD_FAILURE and the empty
// result goes back to the caller.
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
  // Packs red, green and blue into one key, so bytes 16, 32, 48 become 0x102030, and leaves alpha
  // out: pixels that differ only in alpha count as one colour. Testing i + 3 keeps the loop inside
  // the buffer even when it is empty.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    seen.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  shown.colours = seen.size();
  shown.names = cranklet::visible_names(host.tree().root());
  return shown;
}

// Allows one byte step per channel for rounding and ignores alpha: 0x102030 matches 0x112030 but
// not 0x122030.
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
  // Expected texts are looked up in the system language, so the test holds on machines with
  // different locales.
  const std::string language = cranklet::Progress::system_language();
  EXPECT_EQ(game.title, cranklet::Strings::line("game", language));
  EXPECT_EQ(workshop.title, cranklet::WORKSHOP_TITLE);
  EXPECT_TRUE(near(workshop.corner, cranklet::WORKSHOP_BACKGROUND));
  // A real page, not a flat colour: a card with text and a button; the
  // workshop opens on its level screen with the field and its panels.
  EXPECT_GT(game.colours, 20u);
  EXPECT_GT(workshop.colours, 20u);
  for (const char* name : {"Cranklet · Редактор", "Новый уровень", "Детали", "Уровень", "Поле"})
    EXPECT_NE(std::find(workshop.names.begin(), workshop.names.end(), name), workshop.names.end()) << name;
  // The game opens on its menu: Play and Settings.
  EXPECT_NE(std::find(game.names.begin(), game.names.end(), cranklet::Strings::line("play", language)), game.names.end());
  EXPECT_NE(std::find(game.names.begin(), game.names.end(), cranklet::Strings::line("settings", language)),
            game.names.end());
  EXPECT_STRNE(cranklet::build_version(), "0.0.0") << "the version comes from the build";
}

namespace {
// The frame on the window's renderer, read back as it is drawn.
struct Frames {
  std::vector<cranklet::gfx::Image> drawn;
  explicit Frames(cranklet::ScreenHost& host) {
    // The handler keeps this object's address and a reference to the host, so the object must not
    // be copied or moved, and both must be alive whenever a frame is drawn.
    host.drawn.connect([this, &host] {
      auto& app = host.app();
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(app.renderer(), &w, &h);
      auto img = cranklet::gfx::Image::filled(w, h, cranklet::gfx::colors::transparent);
      // On a little-endian machine this format lies in memory as R, G, B, A, the byte order the
      // colour count reads. The pitch is four bytes a pixel with no row padding.
      SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), w * 4);
      drawn.push_back(std::move(img));
    });
  }
};

std::size_t colours(const cranklet::gfx::Image& image) {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    seen.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  return seen.size();
}
}  // namespace

// The fault: the first frame was the plain background while the screen was
// built. Now it is the screen's title card, or the splash, and then the
// screen; with the splash on and a display, the switch waits one drawn
// frame of it.
TEST(Launch, TheFirstFrameIsTheSplashOrTheTitleAndThenTheScreen) {
  using cranklet::StartMode;
  struct Case {
    bool splash;
    bool display;
    StartMode mode;
    int start_frame;  // the frame whose end runs the start
  } cases[] = {
      {true, true, StartMode::game, 2},
      {true, false, StartMode::game, 1},
      {false, true, StartMode::game, 1},
      {true, true, StartMode::workshop, 1},  // the workshop never shows the splash
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.splash ? "splash " : "") + (c.display ? "display " : "") +
                 (c.mode == StartMode::game ? "game" : "workshop"));
    cranklet::App app;
    cranklet::AppOptions o;
    o.headless = !c.display;  // the dummy driver stands in for the display
    ASSERT_TRUE(app.open(o)) << app.error();
    cranklet::HostOptions ho;
    // The frames are read back from the SDL renderer, so the host has to draw on the window canvas
    // even in the cases without a display.
    ho.canvas = cranklet::HostOptions::Canvas::window;
    cranklet::ScreenHost host(app, ho);
    Frames frames(host);
    cranklet::ProjectSettings project;
    project.splash_show = c.splash;
    project.splash_background = cranklet::gfx::Color::rgb(0x102030);
    project.splash_picture = "art/no-such-splash.png";  // undecodable: the colour alone stays
    // Zero stays if the start never runs, and it matches no row of the table, whose values are 1
    // and 2.
    int started_in = 0;
    auto ready = cranklet::stage_start(host, c.mode, project, [&] {
      started_in = int(app.loop().frames());
      std::string error;
      c.mode == StartMode::game ? cranklet::start_game(host, error) : cranklet::start_workshop(host, error);
    });
    ready();
    // Four turns leave room for the latest start, at the end of frame 2, and for the screen to be
    // drawn after it.
    for (int i = 0; i < 4; ++i) app.frame();
    EXPECT_EQ(started_in, c.start_frame);
    ASSERT_FALSE(frames.drawn.empty());
    const auto& first = frames.drawn.front();
    const bool splash_shown = c.splash && c.mode == StartMode::game;
    if (splash_shown && c.display) {
      EXPECT_TRUE(near(first.pixel(240, 460), cranklet::gfx::Color::rgb(0x102030))) << "the splash first";
      EXPECT_EQ(colours(first), 1u) << "its picture does not decode: the colour alone";
      // This counts drawn frames, not loop turns: four turns ran, yet exactly two draws are
      // expected.
      EXPECT_EQ(frames.drawn.size(), 2u) << "the splash once, then the screen";
    } else {
      EXPECT_GT(colours(first), 20u) << "a page, not a plain colour, in the first frame";
    }
    EXPECT_GT(colours(frames.drawn.back()), 20u) << "the screen after";
  }
}
