// Every painter in every state, drawn headless: the garage sheet and its
// blueprint twin are written into the build folder as painters-garage.png
// and painters-blueprint.png for a person to look at. The checks here only
// make sure something was drawn across the sheet and no picture is missing.
#include <gtest/gtest.h>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/scenes.hpp"
#include "painter_fixture.hpp"

namespace cranklet::field {
namespace {

using namespace testing;

void write_sheet(const char* file, void (*draw)(gfx::Canvas&)) {
  auto canvas = gfx::HeadlessCanvas::create(960, 1840, 2);
  ASSERT_TRUE(canvas);
  canvas->set_smooth_edges(true);
  std::vector<std::string> reports;
  canvas->set_reporter([&reports](const std::string& m) { reports.push_back(m); });
  canvas->begin_frame(Color::rgb(0x808080));
  draw(*canvas);
  canvas->end_frame();
  EXPECT_TRUE(reports.empty()) << reports.front();
  ASSERT_TRUE(canvas->save_png(file));
  // Drawn over its whole height, not only at the top.
  EXPECT_NE(canvas->pixel(480, 1700), canvas->pixel(4, 1836));
}

TEST(PainterSheets, GarageAndBlueprintSheetsAreWritten) {
  write_sheet("painters-garage.png", draw_painters_sheet);
  write_sheet("painters-blueprint.png", draw_blueprint_sheet);
}

TEST(PainterSheets, SheetIsFiniteAndLeavesTheTransformAsFound) {
  RecordingCanvas canvas;
  canvas.translate({0, -40});
  draw_painters_sheet(canvas);
  EXPECT_TRUE(all_finite(canvas));
  EXPECT_EQ(canvas.transform(), gfx::Transform::translation({0, -40}));
  EXPECT_GT(canvas.commands().size(), 1000u);
  EXPECT_TRUE(draw_scene(canvas, "painters"));
  EXPECT_FALSE(draw_scene(canvas, "no-such-scene"));
}

}  // namespace
}  // namespace cranklet::field
