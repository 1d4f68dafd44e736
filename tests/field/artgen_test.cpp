// The committed pictures under art/ and their region table are what the
// generator makes: every picture is painted and its pixels and the table
// are compared, so a hand edit or a stale picture fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

#include "atlas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/art.hpp"
#include "model/png_decode.hpp"
#include "platform/files.hpp"
#include "platform/picture_header.hpp"
#include "platform/temp_dir.hpp"  // tests/platform

namespace cranklet::field {
namespace {

// Gives the RGBA pixels of a file, or nullopt when reading or decoding fails, so a caller can't
// tell a missing picture from a broken one. The name's ending picks the decoder: .webp goes to the
// WebP one, and any other name is read as PNG.
std::optional<RgbaPicture> decode(const std::string& path) {
  const auto bytes = files::read(path);
  if (!bytes) return std::nullopt;
  // The length test comes first because size() - 5 is unsigned: on a shorter path it would wrap
  // round and compare would throw.
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".webp") == 0) {
    auto image = artgen::decode_webp(bytes.data);
    if (!image) return std::nullopt;
    return RgbaPicture{image->width, image->height, std::move(image->rgba)};
  }
  return png::decode_rgba(bytes.data);
}

TEST(Artgen, RemakesTheCommittedPicturesAndRegionTable) {
  // Painted in memory: the PNG files are lossless, so their pixels are the
  // painted ones, and encoding the large pages again would only cost time.
  const std::vector<artgen::Picture> all = artgen::pictures();
  // Kept for all pictures, in the order of their descriptions, because the region table is built
  // from both lists at the end.
  std::vector<artgen::Painted> painted;
  for (const artgen::Picture& picture : all) {
    painted.push_back(artgen::paint(picture));
    // This reference points into the vector and holds only until the next push_back, so it must
    // not outlive this pass of the loop.
    const gfx::Image& made = painted.back().image;
    const auto committed = decode(art_path(picture.file));
    ASSERT_TRUE(committed) << picture.file << " is missing or broken; run cranklet-artgen";
    ASSERT_EQ(made.width, committed->width) << picture.file;
    ASSERT_EQ(made.height, committed->height) << picture.file;
    // The loop below indexes both buffers by the painted one's length, so unequal lengths have to
    // stop the test here.
    ASSERT_EQ(made.rgba.size(), committed->rgba.size()) << picture.file;
    // Differing bytes are counted, not asserted one by one, so a repainted picture gives a single
    // message and the remaining pictures are still compared.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < made.rgba.size(); ++i) differing += made.rgba[i] != committed->rgba[i];
    EXPECT_EQ(differing, 0u) << picture.file << " differs from what cranklet-artgen makes";
  }
  const auto committed = files::read(art_path("src/field/art_regions.hpp"));
  ASSERT_TRUE(committed);
  // The header is compared as text, so even a change of spacing in it fails.
  EXPECT_EQ(artgen::region_table(all, painted), committed.data);
}

TEST(Artgen, CommittedRegionsHaveARepeatedEdgeGutter) {
  struct Sheet {
    std::string_view file;
    std::span<const ArtRegion> regions;
  };
  const Sheet sheets[] = {{art::GARAGE_OBSTACLES, art::GARAGE_OBSTACLES_REGIONS},
                          {art::GARAGE_MOUNTS, art::GARAGE_MOUNTS_REGIONS},
                          {art::GARAGE_CONTROLS, art::GARAGE_CONTROLS_REGIONS},
                          {art::GARAGE_DISPENSER, art::GARAGE_DISPENSER_REGIONS}};
  for (const Sheet& sheet : sheets) {
    const auto picture = decode(art_path(sheet.file));
    ASSERT_TRUE(picture) << sheet.file;
    auto at = [&picture](int x, int y) {
      // Rows lie one after another at four bytes a pixel: in a picture 10 wide, (2, 1) starts at
      // byte (1 * 10 + 2) * 4 = 48. The coordinates are not checked here; the caller must keep
      // them inside the picture.
      const std::uint8_t* p = &picture->rgba[(std::size_t(y) * picture->width + x) * 4];
      return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    for (const ArtRegion& region : sheet.regions) {
      // x1 and y1 are the last pixels inside the region, not one past it: x 4 with width 10 gives
      // x1 = 13.
      const int x0 = int(region.rect.x), y0 = int(region.rect.y), x1 = x0 + int(region.rect.w) - 1,
                y1 = y0 + int(region.rect.h) - 1;
      // These four checks must precede the loops, which read up to GUTTER pixels outside the
      // region on each side.
      ASSERT_GE(x0, artgen::GUTTER);
      ASSERT_GE(y0, artgen::GUTTER);
      ASSERT_LT(x1 + artgen::GUTTER, picture->width);
      ASSERT_LT(y1 + artgen::GUTTER, picture->height);
      for (int g = 1; g <= artgen::GUTTER; ++g) {
        for (int y = y0; y <= y1; ++y) {
          ASSERT_EQ(at(x0 - g, y), at(x0, y)) << region.name;
          ASSERT_EQ(at(x1 + g, y), at(x1, y)) << region.name;
        }
        // The rows above and below run g pixels past both sides to take in the diagonal corners.
        // Clamping picks the nearest column of the region: with x0 = 4, the pixel at x = 2 must
        // equal the one at x = 4.
        for (int x = x0 - g; x <= x1 + g; ++x) {
          const int sx = std::clamp(x, x0, x1);
          ASSERT_EQ(at(x, y0 - g), at(sx, y0)) << region.name;
          ASSERT_EQ(at(x, y1 + g), at(sx, y1)) << region.name;
        }
      }
    }
  }
}

// The file forms keep every pixel, the colour under transparent ones too,
// and the same pixels always make the same bytes (the committed files stay
// put when nothing was repainted).
TEST(Artgen, FileFormsAreLosslessAndRepeatable) {
  gfx::Image opaque = gfx::Image::filled(37, 23, gfx::Color::rgb(0x3b3430));
  for (int y = 0; y < opaque.height; ++y) {
    // The size keeps each channel within its byte: x * 7 reaches 252 and y * 11 reaches 242. The
    // pixel at (10, 3) gets red 70, green 33 and blue 9.
    for (int x = 0; x < opaque.width; ++x) opaque.set_pixel(x, y, gfx::Color::rgb(std::uint32_t(x * 7 << 16 | y * 11 << 8 | (x ^ y))));
  }
  gfx::Image clear = opaque;
  // Only alpha bytes change, so transparent pixels keep a colour that an encoder could lose.
  // Pixels 0, 5, 10 and so on get alpha 0; pixel 1 has i = 7 and gets 91. An odd i times 13 is
  // never a multiple of 256, so the others stay above 0.
  for (std::size_t i = 3; i < clear.rgba.size(); i += 4) clear.rgba[i] = std::uint8_t((i / 4) % 5 == 0 ? 0 : (i * 13) % 256);

  for (const gfx::Image* image : {&opaque, &clear}) {
    const std::string png_bytes = artgen::encode_png(*image);
    ASSERT_FALSE(png_bytes.empty());
    // Byte 25 follows the 8-byte signature, the chunk's length and type, width, height and bit
    // depth. 2 means RGB and 6 means RGBA.
    EXPECT_EQ(png_bytes[25], image == &opaque ? 2 : 6) << "colour type";
    EXPECT_EQ(artgen::encode_png(*image), png_bytes);
    const auto from_png = png::decode_rgba(png_bytes);
    ASSERT_TRUE(from_png);
    EXPECT_EQ(from_png->rgba, image->rgba);

    const std::string webp_bytes = artgen::encode_webp(*image);
    ASSERT_FALSE(webp_bytes.empty());
    EXPECT_EQ(artgen::encode_webp(*image), webp_bytes);
    const auto from_webp = artgen::decode_webp(webp_bytes);
    ASSERT_TRUE(from_webp);
    EXPECT_EQ(from_webp->width, image->width);
    EXPECT_EQ(from_webp->rgba, image->rgba);
  }
  // Either form names a shown size that differs from the stored one, and the
  // canvas hands that size out.
  cranklet::testing::TempDir dir;
  for (const char* name : {"named.png", "named.webp"}) {
    SCOPED_TRACE(name);
    const bool webp = std::string_view(name).ends_with(".webp");
    const std::string bytes = webp ? artgen::encode_webp(opaque, 74, 46) : artgen::encode_png(opaque, 74, 46);
    const auto header = webp ? picture_header::of_webp(bytes) : picture_header::of_png(bytes);
    ASSERT_TRUE(header);
    // Naming twice the size leaves the stored width alone; only the shown size changes.
    EXPECT_EQ(header->width, 37);
    EXPECT_EQ(header->shown_width, 74);
    EXPECT_EQ(header->shown_height, 46);
    const std::string path = dir.path() + "/" + name;
    ASSERT_TRUE(files::write_atomic(path, bytes));
    auto canvas = gfx::HeadlessCanvas::create(8, 8);
    ASSERT_TRUE(canvas);
    const gfx::Picture picture = canvas->load_picture(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.width, 74);
    EXPECT_EQ(picture.height, 46);
    if (webp) {
      const auto back = artgen::decode_webp(bytes);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->rgba, opaque.rgba);
    }
  }
  // With no size named, the shown size falls back to the stored one.
  const auto plain = picture_header::of_webp(artgen::encode_webp(clear));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->shown_width, 37);
  EXPECT_EQ(plain->shown_height, 23);
  EXPECT_TRUE(artgen::encode_png(gfx::Image{}).empty());
  EXPECT_FALSE(artgen::decode_webp("RIFF\x10\0\0\0WEBPVP8L"));
  EXPECT_FALSE(artgen::decode_webp(artgen::encode_png(opaque)));
}

TEST(Artgen, SpritesKeepTheirModelsProportions) {
  struct Case {
    std::string_view name;
    float w, h;
  };
  const Case cases[] = {{"wrench", 90, 28},         {"hammer", 86, 46},      {"screwdriver", 100, 20},
                        {"saw", 112, 42},           {"crate_long", 204, 90}, {"crate_open", 120, 142},
                        {"crate_long_open", 204, 142}};
  for (const Case& c : cases) {
    const ArtRegion* r = find_region(art::GARAGE_OBSTACLES_REGIONS, c.name);
    ASSERT_TRUE(r) << c.name;
    // Only the ratio counts, so a wrench painted at 180 x 56 passes for 90 x 28.
    EXPECT_FLOAT_EQ(r->rect.w / r->rect.h, c.w / c.h) << c.name;
  }
  const Case brackets[] = {{"angle", 371, 317}, {"upright", 195, 361}, {"bar", 449, 137},
                           {"shelf", 475, 246}, {"axle", 417, 304},    {"clamp", 465, 173}};
  for (const Case& c : brackets) {
    const ArtRegion* r = find_region(art::GARAGE_MOUNTS_REGIONS, c.name);
    ASSERT_TRUE(r) << c.name;
    // Brackets are held to their exact size in pixels, so repainting one at another scale fails
    // even if its proportions stay.
    EXPECT_EQ(r->rect.w, c.w);
    EXPECT_EQ(r->rect.h, c.h);
  }
  // These regions are taken by position, so reordering the table breaks the checks. The float
  // literal matters too: 42 / 26 in integers would be 1.
  EXPECT_FLOAT_EQ(art::GARAGE_CONTROLS_REGIONS[0].rect.w / art::GARAGE_CONTROLS_REGIONS[0].rect.h, 42.0f / 26);
  EXPECT_FLOAT_EQ(art::GARAGE_CONTROLS_REGIONS[2].rect.w / art::GARAGE_CONTROLS_REGIONS[2].rect.h, 40.0f / 34);
  EXPECT_FLOAT_EQ(art::GARAGE_DISPENSER_REGIONS[0].rect.w / art::GARAGE_DISPENSER_REGIONS[0].rect.h, 64.0f / 54);
}

}  // namespace
}  // namespace cranklet::field
