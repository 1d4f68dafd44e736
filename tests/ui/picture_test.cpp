// The picture control: fit and cover keep the aspect, a region is cut to its
// picture and never lets the neighbouring pixels show, and a sprite that
// does not decode gives way to its fallback.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "ui/picture.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;

namespace {

bool near(Rect a, Rect b) {
  return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.w - b.w) < 1e-3f &&
         std::fabs(a.h - b.h) < 1e-3f;
}

}  // namespace

TEST(PictureRect, PlacesThePictureFittedOrCovered) {
  struct Case {
    Vec2 picture;
    std::optional<Rect> region;
    Vec2 box;
    bool covered;
    Rect source, dest;
  };
  const Case cases[] = {
      // A wide picture fitted into a square: full width, centred vertically.
      {{200, 100}, std::nullopt, {100, 100}, false, {0, 0, 200, 100}, {0, 25, 100, 50}},
      // Covered: full height, the sides cut evenly.
      {{200, 100}, std::nullopt, {100, 100}, true, {50, 0, 100, 100}, {0, 0, 100, 100}},
      // A region of the picture, covered into a wide box: its top and bottom cut.
      {{400, 400}, Rect{100, 100, 100, 100}, {200, 100}, true, {100, 125, 100, 50}, {0, 0, 200, 100}},
      // A region reaching past the picture is cut to it first.
      {{300, 200}, Rect{224, 25, 748, 748}, {50, 50}, false, {224, 25, 76, 175}, {25 - 76.0f * 50 / 175 / 2, 0, 76.0f * 50 / 175, 50}},
      // Nothing to show: a region wholly outside, or a box of no size.
      {{100, 100}, Rect{150, 0, 20, 20}, {50, 50}, false, {}, {}},
      {{100, 100}, std::nullopt, {0, 50}, true, {}, {}},
  };
  for (const Case& c : cases) {
    const PicturePlacement at = place_picture(c.picture, c.region, c.box, c.covered);
    EXPECT_TRUE(near(at.source, c.source)) << at.source.x << " " << at.source.y << " " << at.source.w << " " << at.source.h;
    EXPECT_TRUE(near(at.dest, c.dest)) << at.dest.x << " " << at.dest.y << " " << at.dest.w << " " << at.dest.h;
  }
}

TEST(PictureRect, DrawsTheRegionOnlyAndUnderlayBeneath) {
  gfx::RecordingCanvas canvas;
  const gfx::Picture pic = canvas.create_picture(gfx::Image::filled(64, 32, gfx::colors::white));
  UiTree tree{{200, 200}};
  auto* p = tree.root().add<PictureRect>(PictureSource::of(pic));
  p->source.region = Rect{32, 0, 64, 32};  // half of it past the right edge
  p->set_rect({10, 10, 64, 64});
  p->tint = Color{1, 0, 0, 1};
  int underlays = 0;
  p->underlay = [&](gfx::Canvas& c, const Rect& r) {
    ++underlays;
    c.draw_rect(r, gfx::colors::black);
  };
  canvas.begin_frame(gfx::colors::white);
  tree.draw(canvas);
  ASSERT_EQ(underlays, 1);
  const auto& cmds = canvas.commands();
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[cmds.size() - 2].kind, gfx::DrawKind::rect);
  const gfx::DrawCommand& drawn = cmds.back();
  EXPECT_EQ(drawn.kind, gfx::DrawKind::picture_region);
  EXPECT_TRUE(near(drawn.source, {32, 0, 32, 32}));
  EXPECT_TRUE(near(drawn.rect, {0, 0, 64, 64}));
  EXPECT_EQ(drawn.colors.at(0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(p->mouse_filter, MouseFilter::ignore);
}

TEST(PictureRect, ARegionNeverShowsItsNeighbours) {
  // Red | green | red, each 8 pixels wide: the green middle blown up to 96
  // pixels must stay green right up to its edges.
  gfx::Image atlas = gfx::Image::filled(24, 8, Color{1, 0, 0, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) atlas.set_pixel(x, y, Color{0, 1, 0, 1});
  auto canvas = gfx::HeadlessCanvas::create(128, 128);
  ASSERT_TRUE(canvas);
  const gfx::Picture pic = canvas->create_picture(atlas);
  UiTree tree{{128, 128}};
  auto* p = tree.root().add<PictureRect>(PictureSource::of(pic), true);
  p->source.region = Rect{8, 0, 8, 8};
  p->set_rect({16, 16, 96, 96});
  canvas->begin_frame(gfx::colors::white);
  tree.draw(*canvas);
  for (int i = 16; i < 112; i += 5) {
    for (Vec2 at : {Vec2{16, float(i)}, Vec2{111, float(i)}, Vec2{float(i), 16}, Vec2{float(i), 111}}) {
      const Color c = canvas->pixel(int(at.x), int(at.y));
      EXPECT_LT(c.r, 0.05f) << at.x << "," << at.y;
      EXPECT_GT(c.g, 0.9f) << at.x << "," << at.y;
    }
  }
}

TEST(PictureRect, ASpriteThatDoesNotDecodeShowsItsFallback) {
  gfx::RecordingCanvas canvas;
  canvas.set_reporter([](const std::string&) {});
  UiTree tree{{100, 100}};
  auto* p = tree.root().add<PictureRect>(PictureSource::encoded("bm90IGEgcG5n"));  // "not a png"
  p->set_rect({0, 0, 40, 40});
  auto* fallback = p->add<PictureRect>(PictureSource::of(canvas.create_picture(gfx::Image::filled(4, 4, gfx::colors::white))));
  fallback->set_rect({0, 0, 40, 40});
  p->set_fallback(fallback);
  canvas.begin_frame(gfx::colors::white);
  tree.draw(canvas);
  EXPECT_TRUE(fallback->visible());
  ASSERT_EQ(canvas.of_kind(gfx::DrawKind::picture_region).size(), 1u);
  EXPECT_EQ(canvas.of_kind(gfx::DrawKind::picture_region)[0].picture, fallback->source.picture);
}
