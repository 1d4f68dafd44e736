// The off-screen tree: drawn into its own target only when asked, deaf to
// input, and shown live on a page by its picture control.
#include <gtest/gtest.h>

#include "canvas/sdl_canvas.hpp"
#include "ui/offscreen_view.hpp"

namespace cranklet::ui {
namespace {

// A probe that counts its draws and the presses it hears. It stops the mouse and counts a press
// that reaches it, so a zero count means that the tree kept the press away.
class Square : public Control {
 public:
  gfx::Color colour = gfx::Color::rgb(0xff0000);
  int draws = 0;
  int presses = 0;
  Square() { mouse_filter = MouseFilter::stop; }
  void draw(gfx::Canvas& canvas) override {
    ++draws;
    canvas.draw_rect({0, 0, size().x, size().y}, colour);
  }
  void on_gui_input(InputEvent& e) override {
    if (e.is_press()) ++presses;
    e.handled = true;
  }
};

TEST(OffscreenView, DrawsOnlyOnRequestAndHearsNoInput) {
  auto canvas = gfx::HeadlessCanvas::create(100, 100);
  ASSERT_TRUE(canvas);
  OffscreenView view({48, 96});
  view.background = gfx::Color::rgb(0x0000ff);
  auto* square = view.root().add<Square>();
  square->set_rect({8, 8, 16, 16});

  EXPECT_TRUE(view.redraw_requested()) << "a new view draws its first frame";
  EXPECT_FALSE(view.read().valid()) << "nothing to read before the first frame";
  canvas->begin_frame(gfx::colors::black);
  EXPECT_TRUE(view.render(*canvas));
  EXPECT_FALSE(view.render(*canvas)) << "no request, no frame";
  canvas->end_frame();
  EXPECT_EQ(square->draws, 1);
  EXPECT_EQ(view.frames(), 1u);
  EXPECT_EQ(view.picture().width, 48);
  EXPECT_EQ(view.picture().height, 96);

  gfx::Image img = view.read();
  ASSERT_TRUE(img.valid());
  // (12, 12) lies inside the square, which spans 8 to 24 both ways, and (40, 80) outside it, so
  // the pair checks both the drawing and the background.
  EXPECT_EQ(img.pixel(12, 12).to_hex(), "#ff0000");
  EXPECT_EQ(img.pixel(40, 80).to_hex(), "#0000ff");

  square->colour = gfx::Color::rgb(0x00ff00);
  view.request_redraw();
  int heard = 0;
  auto c = view.drawn.connect([&] { ++heard; });
  ASSERT_TRUE(view.render(*canvas));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(view.read().pixel(12, 12).to_hex(), "#00ff00");

  // The same point has just read as the square's colour, so the press would land on it if the tree
  // took input.
  EXPECT_FALSE(view.tree().feed(InputEvent::mouse_press({12, 12})));
  EXPECT_EQ(square->presses, 0);
}

TEST(OffscreenView, ThePictureShowsItLiveAndRunsTheViewsEndOfFrame) {
  auto canvas = gfx::HeadlessCanvas::create(200, 200);
  ASSERT_TRUE(canvas);
  OffscreenView view({50, 100});
  view.background = gfx::Color::rgb(0xffffff);
  auto* square = view.root().add<Square>();
  square->set_rect({0, 0, 50, 50});
  bool deferred = false;
  // Nothing in this test ends the view's own frame, so the call runs only if drawing the picture
  // on the page does it.
  view.tree().call_deferred([&] { deferred = true; });

  UiTree page({200, 200});
  auto* shown = page.root().add<OffscreenPicture>(view);
  // The 50 by 100 view fills a box twice its size, so page pixel (50, 50) shows the view's (25,
  // 25), inside the square, and (50, 150) shows (25, 75), below it. (150, 150) lies right of the
  // picture and keeps the frame's black.
  shown->set_rect({0, 0, 100, 200});
  EXPECT_TRUE(shown->animating()) << "a due redraw keeps the page drawing";
  canvas->begin_frame(gfx::colors::black);
  page.draw(*canvas);
  canvas->end_frame();
  EXPECT_TRUE(deferred);
  EXPECT_FALSE(shown->animating());
  // Scaled twice: the red top half and the white bottom half.
  EXPECT_EQ(canvas->pixel(50, 50).to_hex(), "#ff0000");
  EXPECT_EQ(canvas->pixel(50, 150).to_hex(), "#ffffff");
  EXPECT_EQ(canvas->pixel(150, 150).to_hex(), "#000000");
}

}  // namespace
}  // namespace cranklet::ui
