// The committed pictures under art/ and their region table are what the
// generator makes: it is run into a temporary folder and every pixel and
// the table are compared, so a hand edit or a stale picture fails here.
#include <gtest/gtest.h>

#include <filesystem>

#include "atlas.hpp"
#include "field/art.hpp"
#include "model/png_decode.hpp"
#include "platform/files.hpp"

namespace cranklet::field {
namespace {

std::optional<RgbaPicture> decode(const std::string& path) {
  const auto bytes = files::read(path);
  if (!bytes) return std::nullopt;
  return png::decode_rgba(bytes.data);
}

TEST(Artgen, RemakesTheCommittedPicturesAndRegionTable) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path() / ("cranklet-artgen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(temp);
  std::string error;
  ASSERT_TRUE(artgen::write_all(temp.string(), &error)) << error;
  for (const artgen::Picture& picture : artgen::pictures()) {
    const auto made = decode((temp / picture.file).string());
    const auto committed = decode(art_path(picture.file));
    ASSERT_TRUE(made) << picture.file;
    ASSERT_TRUE(committed) << picture.file << " is missing or broken; run cranklet-artgen";
    ASSERT_EQ(made->width, committed->width) << picture.file;
    ASSERT_EQ(made->height, committed->height) << picture.file;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < made->rgba.size(); ++i) differing += made->rgba[i] != committed->rgba[i];
    EXPECT_EQ(differing, 0u) << picture.file << " differs from what cranklet-artgen makes";
  }
  const auto table = files::read((temp / "src/field/art_regions.hpp").string());
  const auto committed = files::read(art_path("src/field/art_regions.hpp"));
  ASSERT_TRUE(table && committed);
  EXPECT_EQ(table.data, committed.data);
  std::filesystem::remove_all(temp);
}

TEST(Artgen, RegionsHaveTheirSizesAndARepeatedEdgeGutter) {
  for (const artgen::Picture& picture : artgen::pictures()) {
    if (picture.whole) continue;  // one sprite filling its file, no gutter
    const artgen::Painted painted = artgen::paint(picture);
    ASSERT_EQ(painted.regions.size(), picture.sprites.size());
    for (std::size_t i = 0; i < painted.regions.size(); ++i) {
      const artgen::Region& r = painted.regions[i];
      EXPECT_EQ(r.width, picture.sprites[i].width);
      EXPECT_EQ(r.height, picture.sprites[i].height);
      ASSERT_GE(r.x, artgen::GUTTER);
      ASSERT_GE(r.y, artgen::GUTTER);
      // The gutter repeats the edge: left of the region equals its first column.
      for (int y = r.y; y < r.y + r.height; y += 7) {
        for (int g = 1; g <= artgen::GUTTER; ++g) {
          EXPECT_EQ(painted.image.pixel(r.x - g, y), painted.image.pixel(r.x, y)) << r.name;
          EXPECT_EQ(painted.image.pixel(r.x + r.width - 1 + g, y), painted.image.pixel(r.x + r.width - 1, y)) << r.name;
        }
      }
    }
  }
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
    EXPECT_FLOAT_EQ(r->rect.w / r->rect.h, c.w / c.h) << c.name;
  }
  const Case brackets[] = {{"angle", 371, 317}, {"upright", 195, 361}, {"bar", 449, 137},
                           {"shelf", 475, 246}, {"axle", 417, 304},    {"clamp", 465, 173}};
  for (const Case& c : brackets) {
    const ArtRegion* r = find_region(art::GARAGE_MOUNTS_REGIONS, c.name);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->rect.w, c.w);
    EXPECT_EQ(r->rect.h, c.h);
  }
  EXPECT_FLOAT_EQ(art::GARAGE_CONTROLS_REGIONS[0].rect.w / art::GARAGE_CONTROLS_REGIONS[0].rect.h, 42.0f / 26);
  EXPECT_FLOAT_EQ(art::GARAGE_CONTROLS_REGIONS[2].rect.w / art::GARAGE_CONTROLS_REGIONS[2].rect.h, 40.0f / 34);
  EXPECT_FLOAT_EQ(art::GARAGE_DISPENSER_REGIONS[0].rect.w / art::GARAGE_DISPENSER_REGIONS[0].rect.h, 64.0f / 54);
}

}  // namespace
}  // namespace cranklet::field
