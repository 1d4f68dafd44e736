// The widget kit sheets, drawn headless in Russian, English and Turkish over
// the workbench picture and over the blueprint backdrop, are written into
// the build folder as kit-<language>.png and kit-blueprint-<language>.png for
// a person to look at. The checks make sure no picture of the kit's own is
// missing and that the sheet is drawn down to its bottom.
#include <gtest/gtest.h>

#include <string>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/garage_ui.hpp"
#include "field/kit_scenes.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

TEST(KitSheets, WrittenInEveryLanguageOverBothBackdrops) {
  for (const char* language : {"ru", "en", "tr"}) {
    for (bool blueprint : {false, true}) {
      auto canvas = gfx::HeadlessCanvas::create(960, 1840, 2);
      ASSERT_TRUE(canvas);
      canvas->set_smooth_edges(true);
      std::vector<std::string> reports;
      canvas->set_reporter([&reports](const std::string& m) { reports.push_back(m); });
      canvas->begin_frame(Color::rgb(0x6b4a33));
      draw_kit_sheet(*canvas, language, blueprint);
      canvas->end_frame();
      // Only the pictures that come with the part drawing may be missing yet.
      for (const std::string& report : reports) {
        EXPECT_TRUE(report.find(std::string(GarageUi::PARTS_ATLAS)) != std::string::npos ||
                    report.find(std::string(GarageUi::GATE_HOOD)) != std::string::npos)
            << report;
      }
      const std::string file = std::string(blueprint ? "kit-blueprint-" : "kit-") + language + ".png";
      ASSERT_TRUE(canvas->save_png(file));
      EXPECT_NE(canvas->pixel(480, 1780), canvas->pixel(4, 1836)) << file;
    }
  }
}

TEST(KitSheets, TheSceneIsNamedAndUnknownNamesAreRefused) {
  gfx::RecordingCanvas canvas;
  canvas.set_reporter([](const std::string&) {});
  EXPECT_TRUE(draw_kit_scene(canvas, "kit", "tr"));
  EXPECT_GT(canvas.commands().size(), 300u);
  EXPECT_TRUE(testing::all_finite(canvas));
  EXPECT_FALSE(draw_kit_scene(canvas, "painters"));
  EXPECT_EQ(kit_scene_names(), (std::vector<std::string>{"kit", "kit-blueprint"}));
}

}  // namespace
}  // namespace cranklet::field
