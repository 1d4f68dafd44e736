/*
 * Checks the surface that shows the field on screen, from the run inside the viewport to the
 * picture that draws it and takes the pointer. The viewport owns one run at a time, tells the
 * board about it, and is stepped by the frame loop once attached. The picture draws the viewport's
 * target, scaled to its own rectangle, and reports input in its own units, which the camera turns
 * into field units. The viewport may go away before its picture does. The last test covers how
 * controls inherit a cursor shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/sdl_canvas.hpp"
#include "game/build/field_viewport.hpp"
#include "model/level_data.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

// The surface a build screen makes: viewport, board, camera, picture.
struct Surface {
  // Declared first and so destroyed last: the camera, board and picture below are all set up with
  // the viewport or its target.
  FieldViewport viewport;
  field::FieldCamera camera;
  field::Board board;
  ui::UiTree tree{{480, 920}};
  FieldPicture* picture = nullptr;
  std::vector<ui::InputEvent> heard;

  Surface() {
    camera.bind_view(viewport.target());
    board.set_level(LevelData::demo());
    // The extent comes from the level, so the level has to be set first.
    camera.set_extent(board.extent());
    board.bind_theme(viewport.target(), nullptr, camera);
    viewport.set_board(&board);
    picture = tree.root().add<FieldPicture>(viewport);
    // The 40 units of offset make tree and picture coordinates differ, so a missing conversion
    // shows up in the tests.
    picture->set_rect({0, 40, 240, 384});  // half size: 0.5 px a unit
    picture->on_input = [this](ui::InputEvent& e) { heard.push_back(e); };
  }
};

TEST(FieldViewport, OneRunAtATimeAndEachSaysItIsLeavingWhileStillThere) {
  Surface s;
  std::vector<std::string> said;
  auto first = s.viewport.make_run();
  ASSERT_TRUE(first->begin(LevelData::demo()).ok);
  // The raw pointer is taken before ownership moves into the viewport, and it is good for
  // comparison only once the run has been replaced.
  cranklet::Run* first_raw = first.get();
  ScopedConnection a = first->leaving.connect([&] {
    // Still in the viewport and on the board when it says so.
    said.push_back(s.viewport.run() == first_raw && s.board.run == first_raw ? "first, present" : "first, gone");
  });
  s.viewport.add_run(std::move(first));
  EXPECT_EQ(s.board.run, first_raw);

  auto second = s.viewport.make_run();
  ASSERT_TRUE(second->begin(LevelData::demo()).ok);
  cranklet::Run* second_raw = second.get();
  ScopedConnection b = second->leaving.connect([&] { said.push_back("second"); });
  // Adding a run removes the one before it, which is what makes the first run say it is leaving.
  s.viewport.add_run(std::move(second));
  EXPECT_EQ(said, (std::vector<std::string>{"first, present"}));
  EXPECT_EQ(s.viewport.run(), second_raw);
  EXPECT_FALSE(a.connected());  // the first run and its signal are gone

  s.viewport.remove_run();
  s.viewport.remove_run();  // nothing left: nothing said twice
  EXPECT_EQ(said, (std::vector<std::string>{"first, present", "second"}));
  EXPECT_EQ(s.viewport.run(), nullptr);
  EXPECT_EQ(s.board.run, nullptr);
}

TEST(FieldViewport, ThePhysicsTickStepsTheRunAndEveryFrameRedrawsWhileItLives) {
  Surface s;
  FrameLoop loop;
  s.viewport.attach(loop);
  auto run = s.viewport.make_run();
  ASSERT_TRUE(run->begin(LevelData::demo()).ok);
  cranklet::Run* raw = run.get();
  s.viewport.add_run(std::move(run));
  // Taking the request clears it, so the check below sees just what the frames ask for.
  s.viewport.target().take_redraw();
  for (int frame = 0; frame < 30; ++frame) loop.advance(1.0 / 60);
  // 30 frames of 1/60 s make 0.5 s. Frames and physics ticks need not line up, hence the slack of
  // two ticks.
  EXPECT_NEAR(raw->elapsed, 0.5, 2 * physics::TICK);
  EXPECT_TRUE(s.viewport.target().redraw_requested());

  s.viewport.remove_run();
  // Clears any request still pending from before, so the next advance alone decides the result.
  s.viewport.target().take_redraw();
  loop.advance(0.1);  // nothing runs: no redraw wanted
  EXPECT_FALSE(s.viewport.target().redraw_requested());
  s.viewport.detach();
  s.viewport.detach();
}

TEST(FieldPicture, ShowsTheBoardTakesThePointerInPictureUnitsAndShowsTheCross) {
  Surface s;
  auto canvas = gfx::HeadlessCanvas::create(480, 920);
  ASSERT_TRUE(canvas);
  canvas->set_reporter([](const std::string&) {});
  canvas->begin_frame(gfx::Color::rgb(0x000000));
  s.tree.draw(*canvas);
  canvas->end_frame();
  // Drawn once for the request, then nothing pending.
  EXPECT_FALSE(s.viewport.target().redraw_requested());
  // The frame was cleared to black, so any brightness at this point, near the middle of the
  // picture, comes from the board. x 400 lies beyond the picture's 240 units of width.
  const gfx::Color inside = canvas->pixel(120, 240);
  EXPECT_GT(inside.r + inside.g + inside.b, 0.2f) << "the board shows in the picture";
  EXPECT_EQ(canvas->pixel(400, 240).r, 0.0f) << "nothing outside the picture";

  EXPECT_FLOAT_EQ(s.picture->display_scale(), 0.5f);
  EXPECT_EQ(s.picture->shown_cursor(), ui::Cursor::cross);
  s.tree.feed(ui::InputEvent::mouse_press({100, 140}));
  s.tree.feed(ui::InputEvent::mouse_release({100, 140}));
  ASSERT_EQ(s.heard.size(), 2u);
  EXPECT_FLOAT_EQ(s.heard[0].local.x, 100);
  // Tree y 140 less the picture's offset of 40 gives 100.
  EXPECT_FLOAT_EQ(s.heard[0].local.y, 100);
  const auto field = s.camera.world_at(s.heard[0].local, s.picture->size());
  ASSERT_TRUE(field);
  // At half size, 100 picture units are 200 field units.
  EXPECT_FLOAT_EQ(field->x, 200);
}

TEST(FieldPicture, WithoutAreaOrViewportItGivesNoScaleAndDrawsNothing) {
  auto canvas = gfx::HeadlessCanvas::create(100, 100);
  ASSERT_TRUE(canvas);
  ui::UiTree tree{{100, 100}};
  // Kept outside the block because the tree owns the picture, which outlives the viewport made
  // inside.
  FieldPicture* picture = nullptr;
  {
    FieldViewport viewport;
    picture = tree.root().add<FieldPicture>(viewport);
    EXPECT_EQ(picture->display_scale(), 0.0f);  // not laid out yet
    picture->set_rect({0, 0, 50, 80});
    EXPECT_GT(picture->display_scale(), 0.0f);
  }
  // The picture has to drop its link when the viewport is destroyed; otherwise the draw below
  // would reach a dead object.
  EXPECT_EQ(picture->viewport(), nullptr);
  EXPECT_EQ(picture->display_scale(), 0.0f);
  canvas->begin_frame(gfx::Color::rgb(0));
  tree.draw(*canvas);
  canvas->end_frame();
}

TEST(Cursor, ADescendantTakesTheShapeItsNearestAncestorAsksFor) {
  ui::Control root;
  auto* field = root.add<ui::Control>();
  field->cursor = ui::Cursor::cross;
  auto* handle = field->add<ui::Control>();
  handle->cursor = ui::Cursor::resize;
  auto* plain = field->add<ui::Control>();
  auto* button = root.add<ui::Control>();
  // This flag alone gives the hand, and the label inherits it just like a shape set through
  // cursor.
  button->pointing_cursor = true;
  auto* label = button->add<ui::Control>();
  EXPECT_EQ(root.shown_cursor(), ui::Cursor::arrow);
  EXPECT_EQ(handle->shown_cursor(), ui::Cursor::resize);
  EXPECT_EQ(plain->shown_cursor(), ui::Cursor::cross);
  EXPECT_EQ(label->shown_cursor(), ui::Cursor::hand);
}

}  // namespace
}  // namespace cranklet
