// Real levels drawn as their screens draw them, written to the build folder
// as level-<name>-<theme>-<time>-<top|bottom>.png for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/sdl_canvas.hpp"
#include "field/level_scene.hpp"
#include "platform/files.hpp"
#include "simulation/funnel.hpp"
#include "simulation/run.hpp"

namespace cranklet::field {
namespace {

std::string source(const std::string& relative) {
  auto text = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/" + relative);
  return text ? text.data : std::string();
}

TEST(LevelScenes, DenseAndJourneyLevelsInBothThemes) {
  const std::pair<const char*, const char*> levels[] = {
      {"dense-160", "bench/levels/dense-160.json"}, {"journey-19", "content/journey/19.json"},
      {"journey-29", "content/journey/29.json"}};
  for (const auto& [name, path] : levels) {
    const std::string text = source(path);
    ASSERT_FALSE(text.empty()) << path;
    for (const char* theme : {"garage", "blueprint"}) {
      for (double at : {0.0, 3.0}) {
        for (bool bottom : {false, true}) {
          LevelScene scene;
          scene.theme = theme;
          scene.at = at;
          scene.bottom = bottom;
          LevelSceneResult drawn = render_level(text, scene);
          ASSERT_TRUE(drawn.ok) << name << ": " << drawn.error;
          EXPECT_EQ(drawn.image.width, 480);
          EXPECT_EQ(drawn.image.height, 768);
          // Something besides the wall or the sheet was drawn.
          EXPECT_GT(drawn.draw_calls, 1);
          const std::string file = std::string("level-") + name + "-" + theme + "-" + (at > 0 ? "3s" : "0s") + "-" +
                                   (bottom ? "bottom" : "top") + ".png";
          EXPECT_TRUE(gfx::save_png(drawn.image, file)) << file;
        }
      }
    }
  }
}

TEST(LevelScenes, AStandardFieldShowsTheWallStretchedOnce) {
  LevelScene scene;
  scene.at = -1;
  scene.badges = "none";
  // A level with its start and finish only, in a corner each.
  const std::string text = source("content/journey/19.json");
  LevelSceneResult drawn = render_level(text, scene);
  ASSERT_TRUE(drawn.ok) << drawn.error;
  auto canvas = gfx::HeadlessCanvas::create(480, 768);
  ASSERT_TRUE(canvas);
  gfx::Picture wall = canvas->load_picture(std::string(CRANKLET_SOURCE_ROOT) + "/art/garage.png");
  ASSERT_TRUE(wall);
  canvas->begin_frame(gfx::colors::black);
  canvas->draw_picture(wall, {0, 0, 480, 768});
  gfx::Image expected = canvas->snapshot();
  // The wall's top rail, away from the field walls and the parts.
  int same = 0, total = 0;
  for (int x = 60; x < 420; x += 7) {
    for (int y = 2; y < 20; y += 3) {
      const auto a = drawn.image.pixel(x, y).to_bytes();
      const auto b = expected.pixel(x, y).to_bytes();
      ++total;
      if (std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3 && std::abs(a[2] - b[2]) <= 3) ++same;
    }
  }
  EXPECT_GT(same, total * 9 / 10);
}

TEST(LevelScenes, ARunDrawnLaterShowsTheCargoWhereTheRunHasTakenIt) {
  const std::string text = source("content/journey/11.json");
  // Where the traveller is one second into the same run, on a world of its own.
  LevelResult level = LevelData::parse(text);
  ASSERT_TRUE(level.ok) << level.error;
  cranklet::Run run;
  ASSERT_TRUE(run.begin(level.level).ok);
  for (int i = 0; i < physics::TICK_RATE; ++i) run.tick();
  const auto at = run.world().position(run.traveller);
  const auto spawn = Funnel::spawn_point(*level.level.part("start"));
  ASSERT_GT(std::hypot(at.x - spawn.x, at.y - spawn.y), 48.0) << "the traveller should have left the start";

  LevelScene still, later;
  still.at = 0;
  later.at = 1;
  still.badges = later.badges = "none";
  LevelSceneResult a = render_level(text, still), b = render_level(text, later);
  ASSERT_TRUE(a.ok && b.ok);
  // Changed pixels within a ball's radius of a point, between the two pictures.
  auto changed_near = [&](double cx, double cy) {
    int n = 0;
    for (int y = int(cy) - 8; y <= int(cy) + 8; ++y) {
      for (int x = int(cx) - 8; x <= int(cx) + 8; ++x) {
        const auto p = a.image.pixel(x, y).to_bytes(), q = b.image.pixel(x, y).to_bytes();
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
      }
    }
    return n;
  };
  EXPECT_GT(changed_near(at.x, at.y), 60) << "no cargo drawn where the run has it";
  EXPECT_TRUE(gfx::save_png(b.image, "level-journey-11-1s.png"));
}

}  // namespace
}  // namespace cranklet::field
