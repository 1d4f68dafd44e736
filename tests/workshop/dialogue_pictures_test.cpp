// The speaker pictures of the browser's mentor-lines card: 150 px wide PNG
// data URLs, each made once.
#include <gtest/gtest.h>

#include "model/mentor_portraits.hpp"
#include "model/png_decode.hpp"
#include "platform/base64.hpp"
#include "workshop/dialogue_pictures.hpp"

namespace cranklet {
namespace {

// Nearest-pixel scaling stands in for the renderer's filter.
gfx::Image nearest(const gfx::Image& from, int width, int height) {
  gfx::Image out;
  out.width = width;
  out.height = height;
  // Four bytes per pixel. Widening before the multiplication keeps the product out of int.
  out.rgba.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.set_pixel(x, y, from.pixel(x * from.width / width, y * from.height / height));
  return out;
}

TEST(DialoguePictures, SizesKeepTheProportionAndAtLeastOnePixel) {
  struct Case {
    int w, h, shown_h;
  };
  // The height is scaled by 150 / width and rounded: 384 * 150 / 512 = 112.5 becomes 113. For 1000
  // x 1 the result 0.15 is raised to 1, and a zero width also gives 1 instead of a division by
  // zero.
  const Case cases[] = {{300, 600, 300}, {150, 150, 150}, {512, 384, 113}, {1000, 1, 1}, {0, 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(DialoguePictures::scaled_size(c.w, c.h), std::make_pair(150, c.shown_h));
  }
}

TEST(DialoguePictures, EachPictureIsEncodedOnceAsA150PixelPng) {
  int reads = 0;
  // The reader is wrapped to count its calls, which is how the test sees whether a picture came
  // from the cache.
  DialoguePictures pictures(nearest, [&reads](const std::string& path) {
    ++reads;
    return DialoguePictures::read_file(path);
  });
  const std::string path = MentorPortraits::texture("happy");
  const std::string url = pictures.url(path);
  ASSERT_EQ(url.rfind("data:image/png;base64,", 0), 0u);
  // The prefix checked above is 22 characters long, and the Base64 text starts right after it.
  const std::optional<std::string> bytes = base64::decode(url.substr(22));
  ASSERT_TRUE(bytes);
  const std::optional<RgbaPicture> shown = png::decode_rgba(*bytes);
  ASSERT_TRUE(shown);
  // This read bypasses the counting wrapper, so reads stays at 1.
  const gfx::Image source = DialoguePictures::read_file(path);
  ASSERT_TRUE(source.valid());
  EXPECT_EQ(shown->width, 150);
  EXPECT_EQ(std::make_pair(shown->width, shown->height), DialoguePictures::scaled_size(source.width, source.height));
  EXPECT_EQ(pictures.url(path), url);
  EXPECT_EQ(reads, 1);
  EXPECT_NE(pictures.url("art/murka.png"), url);
  EXPECT_EQ(pictures.encoded(), 2);
  // A picture that cannot be read gives nothing, and is asked again.
  EXPECT_EQ(pictures.url("art/no-such-picture.png"), "");
  EXPECT_EQ(pictures.url("art/no-such-picture.png"), "");
  // One read for each of the two real pictures and two for the missing one, since a failure is not
  // cached.
  EXPECT_EQ(reads, 4);
}

}  // namespace
}  // namespace cranklet
