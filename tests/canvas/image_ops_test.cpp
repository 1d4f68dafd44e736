// Reading a render target back, scaling pixels with the Lanczos filter and
// writing them as PNG bytes: what the story preview's capture is made of.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/canvas.hpp"
#include "canvas/image_ops.hpp"
#include "canvas/sdl_canvas.hpp"
#include "platform/base64.hpp"

namespace cranklet::gfx {
namespace {

bool near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

// A canvas that decodes PNG bytes back, to check the encoder's output.
class Decoder : public Canvas {
 public:
  static std::optional<Image> png(const std::string& bytes) {
    return decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  }
};

TEST(ReadTarget, GivesTheTargetsPixelsAndNothingForOtherPictures) {
  auto canvas = HeadlessCanvas::create(64, 64);
  ASSERT_TRUE(canvas);
  const Picture target = canvas->create_target(30, 20);
  ASSERT_TRUE(target);
  canvas->begin_frame(Color::rgb(0x000000));
  ASSERT_TRUE(canvas->begin_target(target));
  canvas->clear(Color::rgb(0x2040a0));
  canvas->draw_rect({10, 5, 10, 10}, Color::rgb(0xff0000));
  canvas->end_target();
  // Read while the frame is still open and again after it ended: the
  // pending drawing is sent first, the screen is not disturbed.
  const Image inside = canvas->read_target(target);
  canvas->draw_rect({0, 0, 8, 8}, Color::rgb(0x00ff00));
  canvas->end_frame();
  ASSERT_TRUE(inside.valid());
  EXPECT_EQ(inside.width, 30);
  EXPECT_EQ(inside.height, 20);
  EXPECT_TRUE(near(inside.pixel(2, 2), Color::rgb(0x2040a0))) << inside.pixel(2, 2).to_hex();
  EXPECT_TRUE(near(inside.pixel(15, 10), Color::rgb(0xff0000))) << inside.pixel(15, 10).to_hex();
  EXPECT_TRUE(near(canvas->pixel(4, 4), Color::rgb(0x00ff00))) << "drawing after a read reaches the screen";
  EXPECT_EQ(canvas->read_target(target).rgba, inside.rgba);

  const Picture plain = canvas->create_picture(Image::filled(4, 4, colors::white));
  EXPECT_FALSE(canvas->read_target(plain).valid()) << "a loaded picture is no target";
  EXPECT_FALSE(canvas->read_target(Picture{}).valid());
}

TEST(Lanczos, KeepsFlatColourAndEdgesAndRefusesEmptySizes) {
  // A flat picture stays flat at any size, its alpha included.
  const Image flat = Image::filled(48, 96, Color{0.2f, 0.6f, 0.4f, 0.5f});
  for (const auto& [w, h] : {std::pair{39, 78}, std::pair{96, 192}, std::pair{1, 1}}) {
    const Image out = resize_lanczos(flat, w, h);
    ASSERT_TRUE(out.valid());
    EXPECT_EQ(out.width, w);
    EXPECT_EQ(out.height, h);
    EXPECT_TRUE(near(out.pixel(w / 2, h / 2), Color{0.2f, 0.6f, 0.4f, 0.5f})) << w;
    EXPECT_TRUE(near(out.pixel(0, 0), Color{0.2f, 0.6f, 0.4f, 0.5f})) << w;
  }
  // Black left, white right (the edge off the new pixel grid), 480 x 960 to
  // 390 x 780: the halves stay, the edge is narrow and the ringing is held
  // within 0..255.
  Image halves = Image::filled(480, 960, colors::black);
  for (int y = 0; y < 960; ++y)
    for (int x = 241; x < 480; ++x) halves.set_pixel(x, y, colors::white);
  const Image out = resize_lanczos(halves, 390, 780);
  ASSERT_TRUE(out.valid());
  EXPECT_TRUE(near(out.pixel(100, 400), colors::black));
  EXPECT_TRUE(near(out.pixel(300, 400), colors::white));
  int grey = 0;
  for (int x = 0; x < 390; ++x) {
    const float r = out.pixel(x, 390).r;
    if (r > 0.05f && r < 0.95f) ++grey;
  }
  EXPECT_GE(grey, 1);
  EXPECT_LE(grey, 6) << "a sharp edge stays sharp";
  // Transparent pixels lend no colour to their neighbours.
  Image dot = Image::filled(20, 20, Color{1, 0, 0, 0});
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) dot.set_pixel(x, y, Color::rgb(0x00ff00));
  const Image small = resize_lanczos(dot, 10, 10);
  const Color edge = small.pixel(2, 5);
  EXPECT_GT(edge.a, 0.05f);
  EXPECT_LT(edge.r, 0.05f) << "the transparent red does not bleed in";

  EXPECT_FALSE(resize_lanczos(flat, 0, 10).valid());
  EXPECT_FALSE(resize_lanczos(Image{}, 10, 10).valid());
}

TEST(EncodePng, WritesADecodablePictureAndADataUrl) {
  Image img = Image::filled(7, 5, Color::rgb(0x336699));
  img.set_pixel(3, 2, Color{1, 0, 0, 0.5f});
  const std::string bytes = encode_png(img);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const auto back = Decoder::png(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, img.rgba) << "lossless, alpha kept";
  EXPECT_EQ(bytes[25], 6) << "colour type RGBA while a pixel is see-through";
  // An opaque picture is written as RGB and reads back the same.
  img.set_pixel(3, 2, Color::rgb(0xff0000));
  const std::string opaque = encode_png(img);
  EXPECT_EQ(opaque[25], 2) << "colour type RGB";
  const auto opaque_back = Decoder::png(opaque);
  ASSERT_TRUE(opaque_back);
  EXPECT_EQ(opaque_back->rgba, img.rgba);
  EXPECT_EQ(encode_png(Image{}), "");
  const std::string url = "data:image/png;base64," + base64::encode(bytes);
  EXPECT_EQ(base64::decode(url.substr(22)).value_or(""), bytes);
}

TEST(LoadImage, DecodesAPackagedPictureAndNothingForAMissingOne) {
  const auto portrait = Canvas::load_image("art/murka.png");
  ASSERT_TRUE(portrait) << "the cat's portrait is packaged";
  EXPECT_TRUE(portrait->valid());
  EXPECT_FALSE(Canvas::load_image("art/no-such-picture.png"));
  EXPECT_FALSE(Canvas::load_image(""));
}

}  // namespace
}  // namespace cranklet::gfx
