// The shipped portrait art holds every region the game cuts out of it, in
// every picture of it that the tree holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/sdl_canvas.hpp"
#include "game/level_hints.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"

namespace cranklet {
namespace {

namespace fs = std::filesystem;

// Opens the neutral and posed portraits found under the source root and holds each against its row
// in `arts`: a least size, and regions that must end inside the picture. Missing files are passed
// over and the opened ones counted, so a tree without art is reported as skipped, not as passed.
struct Art {
  std::string neutral;
  std::vector<std::string> poses;
  gfx::Vec2 least;
  std::vector<gfx::Rect> regions;
};

TEST(PortraitArt, EveryRegionFits) {
  const fs::path root = CRANKLET_SOURCE_ROOT;
  const Art arts[] = {
      {std::string(StoryData::MURKA_NEUTRAL), {"explain"}, {1091, 844},
       {LevelHints::CAT_FACE, {275, 14, 672, 672}, {318, 16, 640, 640}}},
      {std::string(MentorPortraits::NEUTRAL), {"crying", "explain", "thinking", "happy", "oops"}, {1068, 828},
       {LevelHints::MENTOR_FACE, {224, 25, 748, 748}}},
  };
  // Only loads pictures, so its own size does not matter.
  auto canvas = gfx::HeadlessCanvas::create(16, 16);
  int checked = 0;
  for (const Art& art : arts) {
    std::vector<std::string> files{art.neutral};
    for (const auto& pose : art.poses) files.push_back(PortraitLocator::pose_picture(art.neutral, pose));
    for (const std::string& file : files) {
      if (!fs::exists(root / file)) continue;
      ++checked;
      const gfx::Picture p = canvas->load_picture((root / file).string());
      ASSERT_TRUE(p) << file;
      EXPECT_GE(p.width, art.least.x) << file;
      EXPECT_GE(p.height, art.least.y) << file;
      for (const gfx::Rect& r : art.regions) {
        // For example {275, 14, 672, 672} ends at 947 and 686, inside the least size of 1091 x
        // 844.
        EXPECT_LE(r.right(), float(p.width)) << file;
        EXPECT_LE(r.bottom(), float(p.height)) << file;
      }
    }
  }
  if (checked == 0) GTEST_SKIP() << "no portrait art in the tree yet";
}

}  // namespace
}  // namespace cranklet
