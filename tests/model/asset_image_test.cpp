#include <gtest/gtest.h>

#include "model/asset_png_fixture.hpp"
#include "model/part_asset.hpp"
#include "platform/base64.hpp"

namespace cranklet {
namespace {

using testing::make_png;
using testing::padded_to;
using testing::with_header_size;

TEST(AssetImage, DecodesSmallPicturesToRgba) {
  struct Case {
    int width, height, channels;
  };
  const Case cases[] = {{1, 1, 4}, {4, 3, 4}, {5, 2, 3}, {3, 7, 1}, {2, 2, 2}, {2048, 1, 4}, {1, 2048, 1}};
  for (const Case& c : cases) {
    const std::string png = make_png(c.width, c.height, c.channels);
    auto picture = PartAsset::image(base64::encode(png));
    ASSERT_TRUE(picture.has_value()) << c.width << "x" << c.height << "x" << c.channels;
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
  }
}

TEST(AssetImage, KeepsThePixels) {
  // make_png fills byte i with (i * 37) & 0xff; RGBA keeps them in order.
  auto picture = PartAsset::image(base64::encode(make_png(3, 2, 4)));
  ASSERT_TRUE(picture.has_value());
  for (std::size_t i = 0; i < picture->rgba.size(); ++i) {
    EXPECT_EQ(picture->rgba[i], static_cast<std::uint8_t>((i * 37) & 0xff)) << i;
  }
}

TEST(AssetImage, RefusesBrokenFiles) {
  const std::string good = make_png(4, 3);
  std::string not_ihdr = good;
  not_ihdr.replace(12, 4, "IHDX");
  std::string bad_signature = good;
  bad_signature[1] = 'Q';
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"signature only", good.substr(0, 8)},
      {"32 bytes", good.substr(0, 32)},
      {"truncated in the middle", good.substr(0, good.size() / 2)},
      {"missing its last byte", good.substr(0, good.size() - 1)},
      {"not a PNG", std::string("GIF89a") + std::string(60, '\x01')},
      {"text", "this is not a picture at all, only some words of text"},
      {"bad signature", bad_signature},
      {"first chunk is not IHDR", not_ihdr},
      {"width 0", with_header_size(good, 0, 3)},
      {"height 0", with_header_size(good, 4, 0)},
      {"width 2049", with_header_size(good, 2049, 3)},
      {"height 2049", with_header_size(good, 4, 2049)},
      {"width 2^32-1", with_header_size(good, 0xffffffffu, 3)},
      {"header disagrees with the pixels", with_header_size(good, 8, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PartAsset::image_from_bytes(c.bytes).has_value()) << c.what;
    EXPECT_FALSE(PartAsset::image(base64::encode(c.bytes)).has_value()) << c.what;
  }
  EXPECT_TRUE(PartAsset::image_from_bytes(good).has_value());
}

TEST(AssetImage, DataChunksOfNoBytesAreSkipped) {
  // Found by a long fuzz run: a 70 x 4 header and one IDAT chunk of length 0
  // (the decoder would copy it from a null buffer). It holds no pixels.
  const auto found = base64::decode("iVBORw0KGgoAAAANSUhEUgAAAEYAAAAECAIAAAFRlDC/AAAAAElEQVR4nGMAAAAAAElFTkSuQmCC");
  ASSERT_TRUE(found && found->size() == 57);
  EXPECT_FALSE(PartAsset::image_from_bytes(*found).has_value());
  EXPECT_FALSE(PartAsset::image(base64::encode(*found)).has_value());

  // Empty data chunks before, between and after the real ones carry nothing:
  // the picture decodes to the same pixels.
  const std::string good = make_png(5, 3);
  const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
  const auto data = good.find("IDAT") - 4;
  const auto end = good.find("IEND") - 4;
  std::string padded = good;
  padded.insert(end, empty);
  padded.insert(data, empty + empty);
  const auto want = PartAsset::image_from_bytes(good);
  const auto got = PartAsset::image_from_bytes(padded);
  ASSERT_TRUE(want && got);
  EXPECT_EQ(got->width, 5);
  EXPECT_EQ(got->rgba, want->rgba);
}

TEST(AssetImage, HeaderDimensionsCheckedBeforeAnyDecode) {
  // A real 2049-pixel-wide picture is refused on its header alone; the same
  // width claimed by a header in front of a small picture is refused too.
  const std::string wide = make_png(2049, 1, 1);
  EXPECT_FALSE(PartAsset::header_ok(wide));
  EXPECT_FALSE(PartAsset::image(base64::encode(wide)).has_value());
  const std::string tall = make_png(1, 2049, 1);
  EXPECT_FALSE(PartAsset::image(base64::encode(tall)).has_value());
  EXPECT_TRUE(PartAsset::header_ok(with_header_size(make_png(4, 3), 2048, 2048)));
  EXPECT_FALSE(PartAsset::header_ok(with_header_size(make_png(4, 3), 0, 3)));
}

TEST(AssetImage, DecodedSizeLimit) {
  const std::string good = make_png(4, 3);
  EXPECT_TRUE(PartAsset::image_from_bytes(padded_to(good, PartAsset::MAX_PNG)).has_value());
  EXPECT_FALSE(PartAsset::image_from_bytes(padded_to(good, PartAsset::MAX_PNG + 1)).has_value());
  // A picture whose own data is too big.
  const std::string noisy = make_png(300, 300, 4, true);
  ASSERT_GT(noisy.size(), PartAsset::MAX_PNG);
  EXPECT_FALSE(PartAsset::image(base64::encode(noisy)).has_value());
}

TEST(AssetImage, TextLimitBeforeDecoding) {
  EXPECT_EQ(PartAsset::MAX_PNG_TEXT, 349530u);
  // The largest file that may be embedded has a text within the limit.
  const std::string biggest = base64::encode(padded_to(make_png(4, 3), PartAsset::MAX_PNG));
  ASSERT_LE(biggest.size(), PartAsset::MAX_PNG_TEXT);
  EXPECT_TRUE(PartAsset::image(biggest).has_value());
  // One character over the limit is refused by its length.
  EXPECT_FALSE(PartAsset::image(std::string(PartAsset::MAX_PNG_TEXT + 1, 'A')).has_value());
  EXPECT_FALSE(PartAsset::image("").has_value());
}

TEST(AssetImage, StrictBase64) {
  const std::string text = base64::encode(make_png(4, 3));
  ASSERT_TRUE(PartAsset::image(text).has_value());
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"line break", text.substr(0, 20) + "\n" + text.substr(20)},
      {"leading space", " " + text},
      {"url alphabet", [&] {
         std::string t = text;
         for (char& c : t) {
           if (c == '+') c = '-';
           if (c == '/') c = '_';
         }
         return t == text ? std::string("-") + text : t;
       }()},
      {"padding dropped", [&] {
         std::string t = text;
         while (!t.empty() && t.back() == '=') t.pop_back();
         return t == text ? text.substr(0, text.size() - 1) : t;
       }()},
      {"data URL prefix", "data:image/png;base64," + text},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PartAsset::image(c.text).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace cranklet
