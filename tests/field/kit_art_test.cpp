// The kit's whole pictures: each has the size the screens count on, every
// region it lists lies inside it, the kit's own rectangles are those
// regions, and the pose pictures share their neutral picture's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "atlas.hpp"
#include "field/art.hpp"
#include "field/garage_ui.hpp"
#include "model/png_decode.hpp"
#include "platform/files.hpp"
#include "platform/picture_header.hpp"

namespace cranklet::field {
namespace {

// Each committed picture decoded once for all the tests here.
const std::optional<RgbaPicture>& committed(std::string_view file) {
  // The map lives as long as the process and its entries do not move, so returned references stay
  // valid while other pictures are added. The transparent comparator lets a string view be looked
  // up without building a string.
  static std::map<std::string, std::optional<RgbaPicture>, std::less<>> decoded;
  auto it = decoded.find(file);
  if (it == decoded.end()) {
    const auto bytes = files::read(art_path(file));
    // The decoder is chosen by file extension alone; any name not ending in .webp is treated as
    // PNG.
    const bool webp = file.size() > 5 && file.substr(file.size() - 5) == ".webp";
    std::optional<RgbaPicture> picture;
    if (bytes && webp) {
      if (auto image = artgen::decode_webp(bytes.data)) picture = RgbaPicture{image->width, image->height, image->rgba};
    } else if (bytes) {
      picture = png::decode_rgba(bytes.data);
    }
    // A picture stored at its painted size is looked at as it is shown:
    // enlarged to the size it names, pixel by pixel.
    const auto header = !bytes ? std::nullopt : webp ? picture_header::of_webp(bytes.data) : picture_header::of_png(bytes.data);
    // The header may name a larger size than the stored pixels. Regions and size checks are in
    // shown units, so without this step they would be compared with the wrong dimensions.
    if (picture && header && (header->shown_width != picture->width || header->shown_height != picture->height)) {
      RgbaPicture shown{header->shown_width, header->shown_height, {}};
      // Four bytes a pixel. The product is widened before multiplying so that it is not computed
      // in int.
      shown.rgba.resize(std::size_t(shown.width) * shown.height * 4);
      for (int y = 0; y < shown.height; ++y) {
        // Nearest pixel, rounded down: with 100 stored rows shown as 200, row 199 reads row 99, so
        // the index never passes the last stored row.
        const int sy = y * picture->height / shown.height;
        for (int x = 0; x < shown.width; ++x) {
          const int sx = x * picture->width / shown.width;
          std::copy_n(&picture->rgba[(std::size_t(sy) * picture->width + sx) * 4], 4,
                      &shown.rgba[(std::size_t(y) * shown.width + x) * 4]);
        }
      }
      picture = std::move(shown);
    }
    // A missing or undecodable picture is stored as empty too, so it is not read again and each
    // test that asks for it sees the same absence.
    it = decoded.emplace(std::string(file), std::move(picture)).first;
  }
  return it->second;
}

TEST(KitArt, EveryRegionFitsItsPicture) {
  for (const artgen::Picture& picture : artgen::pictures()) {
    // Only whole pictures are checked; the others are passed over.
    if (!picture.whole) continue;
    ASSERT_EQ(picture.sprites.size(), 1u) << picture.file;
    const auto image = committed(picture.file);
    ASSERT_TRUE(image) << picture.file << " is missing; run cranklet-artgen";
    EXPECT_EQ(image->width, picture.sprites[0].width) << picture.file;
    EXPECT_EQ(image->height, picture.sprites[0].height) << picture.file;
    for (const artgen::Region& r : picture.marks) {
      // Touching the right or bottom edge is allowed: a region that starts at 0 and is as wide as
      // the picture still fits.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= image->width && r.y + r.height <= image->height)
          << picture.file << " " << r.name;
    }
  }
}

TEST(KitArt, SizesAndFramesTheScreensCountOn) {
  struct Case {
    std::string_view file;
    int min_width, min_height;
  };
  // These are lower bounds, so a larger picture passes. The icon atlas is held to an exact size
  // further down, because its cells are found by multiplication.
  const Case cases[] = {{"art/game-icons.png", 1254, 1254}, {"art/bolt.png", 1260, 1260},
                        {"art/journey.png", 960, 1840},     {"art/workbench.png", 960, 1840},
                        {"art/mentor.png", 1068, 828},      {"art/murka.png", 1091, 844}};
  for (const Case& c : cases) {
    const auto image = committed(c.file);
    ASSERT_TRUE(image) << c.file;
    EXPECT_GE(image->width, c.min_width) << c.file;
    EXPECT_GE(image->height, c.min_height) << c.file;
  }
  const auto icons = committed(GarageUi::ICONS);
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->width, 3 * GarageUi::ICON_CELL);
  EXPECT_EQ(icons->height, 3 * GarageUi::ICON_CELL);
  // Poses share the neutral picture's frame, so the same regions cut them.
  for (std::string_view pose : {"crying", "explain", "thinking", "happy", "oops"}) {
    const auto image = committed("art/mentor-" + std::string(pose) + ".png");
    ASSERT_TRUE(image) << pose;
    // The neutral picture can be dereferenced here because the loop above has already asserted
    // that it loads.
    EXPECT_EQ(image->width, committed("art/mentor.png")->width) << pose;
    EXPECT_EQ(image->height, committed("art/mentor.png")->height) << pose;
  }
  const auto explain = committed("art/murka-explain.png");
  ASSERT_TRUE(explain);
  EXPECT_EQ(explain->width, committed("art/murka.png")->width);
  EXPECT_EQ(explain->height, committed("art/murka.png")->height);
}

// The generated tables are matched by position, so their order matters as much as their numbers.
// Adding a region in front of another shifts the indexes used here.
TEST(KitArt, TheKitsRectanglesAreTheGeneratedRegions) {
  for (std::size_t i = 0; i < GarageUi::ICON_NAMES.size(); ++i) {
    EXPECT_EQ(art::GAME_ICONS_REGIONS[i].name, GarageUi::ICON_NAMES[i]);
    EXPECT_EQ(art::GAME_ICONS_REGIONS[i].rect, *GarageUi::icon_cell(GarageUi::ICON_NAMES[i]));
  }
  EXPECT_EQ(art::BOLT_REGIONS[0].rect, GarageUi::BOLT_REGION);
  EXPECT_EQ(art::MENTOR_REGIONS[0].rect, GarageUi::MENTOR_AVATAR_REGION);
  EXPECT_EQ(art::MENTOR_REGIONS[1].rect, (Rect{184, 18, 884, 810}));  // the level hints' cut
  EXPECT_EQ(art::MURKA_REGIONS[0].rect, (Rect{183, 15, 908, 829}));
  EXPECT_EQ(art::MURKA_REGIONS[1].rect, (Rect{275, 14, 672, 672}));
  EXPECT_EQ(art::MURKA_REGIONS[2].rect, (Rect{318, 16, 640, 640}));
  EXPECT_EQ(art::GAME_ICONS, GarageUi::ICONS);
  EXPECT_EQ(art::BOLT, GarageUi::BOLT);
  EXPECT_EQ(art::MENTOR, GarageUi::MENTOR);
  EXPECT_EQ(art::JOURNEY, GarageUi::MAP);
  EXPECT_EQ(art::WORKBENCH, GarageUi::GARAGE);
}

TEST(KitArt, TheFaceAndTheBoltFillTheirRegions) {
  // Opaque paint reaches toward every side of the face square and of the
  // bolt's region, and nothing of the bolt lies outside its region.
  auto opaque = [](const RgbaPicture& p, int x, int y) { return p.rgba[(std::size_t(y) * p.width + x) * 4 + 3] > 128; };
  // The opacity helper reads the alpha byte and has no bounds check, so the points passed to it
  // must lie inside the picture.
  const auto mentor = committed(GarageUi::MENTOR);
  ASSERT_TRUE(mentor);
  const Rect face = GarageUi::MENTOR_AVATAR_REGION;
  EXPECT_TRUE(opaque(*mentor, int(face.center().x), int(face.center().y)));
  // Points at a fifth and four fifths of the width, and one just below the top edge, show that the
  // head fills the square and is not a small figure in its middle.
  EXPECT_TRUE(opaque(*mentor, int(face.x + face.w * 0.2), int(face.center().y)));
  EXPECT_TRUE(opaque(*mentor, int(face.x + face.w * 0.8), int(face.center().y)));
  EXPECT_TRUE(opaque(*mentor, int(face.center().x), int(face.y + face.h * 0.05)));
  const auto bolt = committed(GarageUi::BOLT);
  ASSERT_TRUE(bolt);
  const Rect r = GarageUi::BOLT_REGION;
  int outside = 0;
  // Every third pixel in each direction is enough to find stray paint, at a ninth of the work. The
  // limit of 200 is stricter than the helper's 128, so faint soft edges outside the region are not
  // counted.
  for (int y = 0; y < bolt->height; y += 3) {
    for (int x = 0; x < bolt->width; x += 3) {
      if (!r.contains({float(x), float(y)}) && bolt->rgba[(std::size_t(y) * bolt->width + x) * 4 + 3] > 200) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
  // The bolt must also reach near both ends of its region; a rectangle far too tall would pass the
  // outside count but fail here.
  EXPECT_TRUE(opaque(*bolt, int(r.center().x), int(r.y + r.h * 0.1)));
  EXPECT_TRUE(opaque(*bolt, int(r.center().x), int(r.y + r.h * 0.9)));
}

}  // namespace
}  // namespace cranklet::field
