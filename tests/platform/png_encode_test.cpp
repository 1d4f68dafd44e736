// The PNG encoder: the header it writes, what it refuses, and a file that
// holds exactly the bytes made in memory. That the pixels come back whole
// is shown by the model's sprite tests, which decode its pictures.
#include "platform/png_encode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/temp_dir.hpp"

namespace png = cranklet::png;
namespace files = cranklet::files;
using cranklet::testing::TempDir;

namespace {

std::uint32_t be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

std::vector<std::uint8_t> pixels(int width, int height, int channels) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 29);
  return out;
}

}  // namespace

TEST(PngEncode, HeaderNamesTheSizeAndTheChannels) {
  struct Case {
    int channels;
    int colour_type;  // PNG colour types: grey, grey + alpha, RGB, RGBA
  } cases[] = {{1, 0}, {2, 4}, {3, 2}, {4, 6}};
  for (const Case& c : cases) {
    const std::string file = png::encode(pixels(5, 3, c.channels), 5, 3, c.channels);
    ASSERT_GT(file.size(), 33u) << c.channels;
    EXPECT_EQ(file.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(file.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(file, 16), 5u);
    EXPECT_EQ(be32(file, 20), 3u);
    EXPECT_EQ(file[24], 8) << "8 bits a channel";
    EXPECT_EQ(file[25], c.colour_type) << c.channels;
    EXPECT_EQ(file.substr(file.size() - 8, 4), "IEND");
  }
}

TEST(PngEncode, RefusesWhatItCannotEncode) {
  const auto four = pixels(4, 4, 4);
  struct Case {
    const char* what;
    std::size_t bytes;
    int width, height, channels;
  } cases[] = {
      {"no width", four.size(), 0, 4, 4},
      {"negative height", four.size(), 4, -4, 4},
      {"no channels", four.size(), 4, 4, 0},
      {"five channels", four.size(), 4, 4, 5},
      {"one byte short", four.size() - 1, 4, 4, 4},
      {"no pixels at all", 0, 4, 4, 4},
      // The encoder counts its working copy in int: refused before any
      // byte is read, whatever the buffer.
      {"larger than the encoder counts", four.size(), 70000, 70000, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(png::encode(std::span(four.data(), c.bytes), c.width, c.height, c.channels), "") << c.what;
  }
  EXPECT_NE(png::encode(four, 4, 4, 4), "");
  EXPECT_NE(png::encode(four, 2, 2, 4), "") << "more pixels than needed are fine";
}

TEST(PngEncode, FileHoldsTheEncodedBytesAndFailuresSayWhy) {
  TempDir dir;
  const auto picture = pixels(6, 2, 4);
  const std::string path = dir.file("picture.png");
  ASSERT_TRUE(png::write_file(path, picture, 6, 2, 4).ok);
  EXPECT_EQ(files::read(path).data, png::encode(picture, 6, 2, 4));

  const files::Status no_folder = png::write_file(dir.file("missing/picture.png"), picture, 6, 2, 4);
  EXPECT_FALSE(no_folder.ok);
  EXPECT_NE(no_folder.error.find("missing/picture.png"), std::string::npos) << no_folder.error;

  const files::Status bad = png::write_file(dir.file("bad.png"), picture, 6, 3, 4);
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("bad.png"), std::string::npos) << bad.error;
  EXPECT_FALSE(files::exists(dir.file("bad.png"))) << "nothing is written for a picture that cannot be encoded";
  EXPECT_EQ(dir.listing(), "picture.png");
}
