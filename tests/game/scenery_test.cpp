// The painted scenery: the packaged pictures (WebP among them) load through
// the canvas's picture loader, stories draw them, and one that is missing or
// does not decode shows the workbench, with every rectangle finite.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/art.hpp"
#include "field/garage_ui.hpp"
#include "game/game_fixture.hpp"
#include "game/scenery.hpp"
#include "game/story_overlay.hpp"

namespace cranklet::testing {

using field::GarageUi;
namespace {

// Follows scenery pictures from file to screen on two kinds of canvas: a headless one whose pixels
// can be read, and a recording one whose draw commands can be inspected. Packaged files are loaded
// directly, then single pictures are placed in a UI tree and compared with what was drawn, and at
// last whole stories are played and sampled. The canvas tells of load trouble through a reporter
// callback, which has to be set before the first load. Layout comes before drawing, and drawing
// stays between begin_frame and end_frame.
TEST(Scenery, PackagedPicturesLoadThroughTheCanvas) {
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  for (std::string_view path : {scenery::YARD, scenery::GARAGE, scenery::BLUEPRINT}) {
    const gfx::Picture picture = canvas->load_picture(field::art_path(path));
    ASSERT_TRUE(picture) << path;
    // 960 by 1840 is exactly twice the 480 by 920 canvas in both directions, so the picture has
    // the same proportions and can fill it without stretching.
    EXPECT_EQ(picture.width, 960) << path;
    EXPECT_EQ(picture.height, 1840) << path;
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(scenery::journey(false), scenery::GARAGE);
  EXPECT_EQ(scenery::journey(true), scenery::BLUEPRINT);
}

TEST(Scenery, MissingOrBrokenShowsTheWorkbenchWithFiniteRectangles) {
  TempDir dir;
  const std::string broken = dir.path() + "/broken.webp";
  std::ofstream(broken, std::ios::binary) << "RIFF\x20\0\0\0WEBPVP8L not a picture";
  const std::string missing = dir.path() + "/missing.webp";
  struct Case {
    std::string path;
    bool shows_own;
  };
  // The garage row is the control: it proves that the workbench appears because a load failed and
  // not on every draw.
  const Case cases[] = {{std::string(scenery::GARAGE), true}, {broken, false}, {missing, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ui::UiTree tree{{480, 920}};
    gfx::RecordingCanvas canvas({480, 920});
    std::vector<std::string> reports;
    canvas.set_reporter([&](const std::string& m) { reports.push_back(m); });
    ui::PictureRect* picture = scenery::add(tree.root(), {0, 0, 480, 920}, c.path);
    tree.update_layout();
    canvas.begin_frame(gfx::Color::rgb(0));
    tree.draw(canvas);
    canvas.end_frame();
    // A broken file is told once; a missing one is the usual state and not.
    EXPECT_EQ(reports.size(), c.path == broken ? 1u : 0u);
    // These extra loads come after the report count was checked, so they cannot add to it.
    const gfx::Picture own = canvas.load_picture(field::art_path(c.path));
    const gfx::Picture workbench = canvas.load_picture(field::art_path(GarageUi::GARAGE));
    std::vector<gfx::DrawCommand> drawn;
    for (const gfx::DrawCommand& d : canvas.commands()) {
      // Both picture kinds count, so neither a whole nor a partial drawing escapes the checks
      // below.
      if (d.kind != gfx::DrawKind::picture && d.kind != gfx::DrawKind::picture_region) continue;
      for (float v : {d.rect.x, d.rect.y, d.rect.w, d.rect.h, d.source.x, d.source.y, d.source.w, d.source.h}) {
        EXPECT_TRUE(std::isfinite(v));
      }
      drawn.push_back(d);
    }
    // Exactly one drawing means the fallback replaces the picture instead of lying under or over
    // it. The assertion also guards drawn[0].
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].picture, c.shows_own ? own : workbench);
    EXPECT_EQ(drawn[0].rect, (gfx::Rect{0, 0, 480, 920}));
    EXPECT_EQ(picture->fallback()->visible(), !c.shows_own);
  }
}

struct SceneryStory : GameFixture {};

// A story on each painted backdrop shows that picture under its light shade:
// the garage's window glass, the blueprint's blue sheet, the yard's sky.
TEST_F(SceneryStory, StoriesDrawTheirBackdrop) {
  open();
  const Json line = Json::parse(R"({"participants": [{"speaker": "mentor", "side": "left", "emotion": "neutral"}],
                                    "text": {"en": "Look around."}})");
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  ASSERT_TRUE(canvas);
  struct Case {
    const char* backdrop;
    ui::Vec2 at;
    // The checks capture nothing, so they convert to plain function pointers.
    bool (*looks_right)(gfx::Color);
  };
  // Channels are compared instead of exact colours, because the shade changes the picture's
  // values. For the blueprint, a red of 0.2 needs a blue above 0.45.
  const Case cases[] = {
      {"garage", {100, 110}, [](gfx::Color c) { return c.b > c.r + 0.05f && c.g > 0.55f; }},
      {"blueprint", {240, 160}, [](gfx::Color c) { return c.b > c.r + 0.25f; }},
      {"yard", {420, 40}, [](gfx::Color c) { return c.b > c.r + 0.1f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backdrop);
    game->_play_story({line}, "en", nullptr, c.backdrop);
    frame();
    tree.tick(1);
    canvas->begin_frame(gfx::Color::rgb(0));
    tree.draw(*canvas);
    canvas->end_frame();
    const gfx::Color seen = canvas->pixel(int(c.at.x), int(c.at.y));
    EXPECT_TRUE(c.looks_right(seen)) << seen.r << " " << seen.g << " " << seen.b;
    // Each story is closed before the next begins, so the sampled pixel belongs to the current
    // row's backdrop.
    game->_finish_story(nullptr);
    frame();
  }
}

}  // namespace
}  // namespace cranklet::testing
