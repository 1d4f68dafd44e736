// The shared lookups of the painters: material colours and tints, regions
// and art paths, each with the fallback for an id outside its table.
#include <gtest/gtest.h>

#include "field/art.hpp"
#include "model/surface_options.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

TEST(FieldArt, MaterialLookupsFallBackOutsideTheTable) {
  for (const SurfaceOption& m : SurfaceOptions::MATERIALS) {
    ASSERT_TRUE(material_color(m.id)) << m.id;
    EXPECT_EQ(*material_color(m.id), Color::hex(m.color));
    EXPECT_EQ(material_tint(m.id), Color::hex(m.tint));
  }
  for (std::string_view other : {"any", "", "oil", "wood "}) {
    EXPECT_EQ(material_color(other), nullptr) << other;
    EXPECT_EQ(material_tint(other), gfx::colors::white) << other;
  }
}

TEST(FieldArt, RegionsAndPaths) {
  EXPECT_EQ(find_region(art::GARAGE_CONTROLS_REGIONS, "timer")->name, "timer");
  EXPECT_EQ(find_region(art::GARAGE_CONTROLS_REGIONS, "lamp"), nullptr);
  EXPECT_TRUE(art_path("art/garage-mounts.png").ends_with("/art/garage-mounts.png"));
  RecordingCanvas canvas;
  std::vector<std::string> reports;
  canvas.set_reporter([&reports](const std::string& m) { reports.push_back(m); });
  for (auto file : {art::GARAGE_OBSTACLES, art::GARAGE_MOUNTS, art::GARAGE_CONTROLS, art::GARAGE_DISPENSER}) {
    EXPECT_TRUE(art_picture(canvas, file).valid()) << file;
  }
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace cranklet::field
