// A run made in a field viewport lives in the viewport's world, which the
// viewport's step moves: the demo level reaches its finish there as it does
// in a world of its own, and a paused viewport holds it still.
#include <gtest/gtest.h>

#include <string>

#include "game/build/field_viewport.hpp"
#include "model/level_data.hpp"

namespace cranklet {
namespace {

TEST(FieldViewportRun, TheViewportsStepMovesARunInItsWorld) {
  FieldViewport viewport;
  auto run = viewport.make_run();
  run->finish_on_rest = true;
  const LevelDocument demo = LevelData::validate(LevelData::demo()).level;
  ASSERT_TRUE(run->begin(demo).ok);
  cranklet::Run* raw = run.get();
  bool success = false, resolved = false;
  raw->resolved.connect([&](bool s, int, const std::string&) {
    resolved = true;
    success = s;
  });
  viewport.add_run(std::move(run));
  const auto start = viewport.world().position(raw->traveller);
  viewport.test_viewport().pause_physics();
  for (int i = 0; i < 30; ++i) viewport.step();
  EXPECT_EQ(viewport.world().position(raw->traveller), start);
  viewport.test_viewport().resume_physics();
  for (int i = 0; i < 60 * 60 && !resolved; ++i) viewport.step();
  EXPECT_TRUE(resolved);
  EXPECT_TRUE(success);
}

}  // namespace
}  // namespace cranklet
