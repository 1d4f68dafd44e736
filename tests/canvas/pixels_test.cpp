// Pixel tests of the SDL canvas, drawn headless with the software renderer
// into a surface. Each fixture is small and checks the pixels that show the
// fault: a wrong fill, a missing gap, a clip that leaks, a picture in the
// wrong place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "canvas/canvas.hpp"
#include "canvas/fonts.hpp"
#include "canvas/sdl_canvas.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/base64.hpp"
#include "platform/png_encode.hpp"

namespace cranklet::gfx {
namespace {

const Color kRed = Color::hex("#ff0000");
const Color kGreen = Color::hex("#00ff00");
const Color kBlue = Color::hex("#0000ff");
const Color kYellow = Color::hex("#ffff00");

bool near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

std::string describe(Color c) { return c.to_hex(); }

// A 20 x 20 picture of four 10 x 10 cells: red, green / blue, yellow.
Image quadrants() {
  Image img = Image::filled(20, 20, kRed);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (x >= 10 && y < 10) img.set_pixel(x, y, kGreen);
      if (x < 10 && y >= 10) img.set_pixel(x, y, kBlue);
      if (x >= 10 && y >= 10) img.set_pixel(x, y, kYellow);
    }
  }
  return img;
}

// The bounding box of the pixels that differ from the background.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  bool empty() const { return count == 0; }
  int width() const { return right - left + 1; }
};

Box ink(const Image& img, Color background) {
  Box b;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (near(img.pixel(x, y), background, 0.1f)) continue;
      ++b.count;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

class Pixels : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = HeadlessCanvas::create(64, 64);
    ASSERT_TRUE(canvas);
    canvas->begin_frame(colors::black);
  }
  Color at(int x, int y) { return canvas->snapshot().pixel(x, y); }
  std::unique_ptr<HeadlessCanvas> canvas;
};

TEST_F(Pixels, ConcavePolygonCoversItsInsideOnly) {
  // An L: the notch at the top right must stay empty.
  std::vector<Vec2> l = {{8, 8}, {56, 8}, {56, 24}, {24, 24}, {24, 56}, {8, 56}};
  for (bool antialiased : {false, true}) {
    canvas->set_smooth_edges(antialiased);
    canvas->begin_frame(colors::black);
    ASSERT_TRUE(canvas->draw_polygon(l, kRed, antialiased));
    Image img = canvas->snapshot();
    struct Probe {
      int x, y;
      bool inside;
    };
    const Probe probes[] = {{10, 10, true}, {50, 15, true}, {15, 50, true}, {20, 30, true},
                            {40, 40, false}, {30, 30, false}, {50, 50, false}, {4, 4, false}, {60, 15, false}};
    for (const auto& p : probes) {
      EXPECT_TRUE(near(img.pixel(p.x, p.y), p.inside ? kRed : colors::black))
          << "aa " << antialiased << " at " << p.x << "," << p.y << ": " << describe(img.pixel(p.x, p.y));
    }
  }
}

TEST_F(Pixels, SelfIntersectingPolygonIsRefusedAndDrawsNothing) {
  std::vector<Vec2> bow = {{8, 8}, {56, 56}, {56, 8}, {8, 56}};
  EXPECT_FALSE(canvas->draw_polygon(bow, kRed));
  std::vector<Color> cols(4, kRed);
  EXPECT_FALSE(canvas->draw_colored_polygon(bow, cols));
  std::vector<Vec2> tri = {{8, 8}, {56, 8}, {8, 56}};
  EXPECT_FALSE(canvas->draw_colored_polygon(tri, cols));  // colour count does not match
  EXPECT_TRUE(ink(canvas->snapshot(), colors::black).empty());
}

TEST_F(Pixels, PerVertexColoursBlendAcrossTheFace) {
  std::vector<Vec2> quad = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  std::vector<Color> cols = {kRed, kRed, kBlue, kBlue};
  ASSERT_TRUE(canvas->draw_colored_polygon(quad, cols, false));
  Image img = canvas->snapshot();
  EXPECT_GT(img.pixel(32, 2).r, 0.9f);
  EXPECT_GT(img.pixel(32, 61).b, 0.9f);
  Color mid = img.pixel(32, 32);
  EXPECT_NEAR(mid.r, 0.5f, 0.1f);
  EXPECT_NEAR(mid.b, 0.5f, 0.1f);
}

TEST_F(Pixels, DashedLineLeavesItsGaps) {
  // Dashes of 8 and gaps of 8 from x = 0: ink over 0-8, 16-24, ..., none over 8-16, ...
  std::vector<Vec2> path = {{0, 20}, {40, 20}, {40, 60}};  // the pattern runs on around the corner
  canvas->draw_dashed_polyline(path, colors::white, 3, 8, 8);
  Image img = canvas->snapshot();
  for (int x : {4, 20, 36}) EXPECT_GT(img.pixel(x, 20).r, 0.8f) << x;
  for (int x : {12, 28}) EXPECT_LT(img.pixel(x, 20).r, 0.1f) << x;
  // The first leg ends with a dash (32-40); down the second leg, at y = 20 +
  // distance - 40: gap 40-48, dash 48-56, gap 56-64, dash 64-72.
  EXPECT_LT(img.pixel(40, 24).r, 0.1f);
  EXPECT_GT(img.pixel(40, 32).r, 0.8f);
  EXPECT_LT(img.pixel(40, 40).r, 0.1f);
  EXPECT_GT(img.pixel(40, 48).r, 0.8f);
}

TEST_F(Pixels, ClipRectangleClipsAndPopRestores) {
  canvas->push();
  canvas->translate({10, 10});
  canvas->clip({0, 0, 20, 20});  // pixels 10..30
  canvas->draw_rect({-10, -10, 64, 64}, kGreen);
  canvas->push();
  canvas->clip({10, 10, 40, 40});  // nested: 20..30
  canvas->draw_rect({-10, -10, 64, 64}, kRed);
  canvas->pop();
  canvas->pop();
  canvas->draw_rect({50, 50, 10, 10}, kBlue);  // unclipped again
  Image img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(12, 12), kGreen));
  EXPECT_TRUE(near(img.pixel(25, 25), kRed));
  EXPECT_TRUE(near(img.pixel(5, 5), colors::black));
  EXPECT_TRUE(near(img.pixel(35, 15), colors::black));
  EXPECT_TRUE(near(img.pixel(15, 35), colors::black));
  EXPECT_TRUE(near(img.pixel(55, 55), kBlue));
}

TEST_F(Pixels, RotatedTexturedRegionLandsWhereTheTransformSays) {
  Picture pic = canvas->create_picture(quadrants());
  ASSERT_TRUE(pic);
  // The green cell (10..20, 0..10), drawn 20 x 10 at the origin of a frame at
  // (40, 10) turned a quarter (+x toward +y): it covers x 30..40, y 10..30.
  canvas->set_transform(Transform::frame({40, 10}, float(M_PI / 2)));
  canvas->draw_picture_region(pic, {10, 0, 10, 10}, {0, 0, 20, 10});
  canvas->reset_transform();
  Image img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(35, 20), kGreen, 0.1f)) << describe(img.pixel(35, 20));
  EXPECT_TRUE(near(img.pixel(35, 12), kGreen, 0.1f));
  EXPECT_TRUE(near(img.pixel(35, 28), kGreen, 0.1f));
  EXPECT_TRUE(near(img.pixel(45, 20), colors::black));
  EXPECT_TRUE(near(img.pixel(35, 35), colors::black));
  // No neighbouring cell bleeds in at the region's edges.
  Box box = ink(img, colors::black);
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      Color c = img.pixel(x, y);
      EXPECT_LT(c.r, 0.2f) << x << "," << y;
      EXPECT_LT(c.b, 0.2f) << x << "," << y;
    }
  }
}

TEST_F(Pixels, PictureModulateAndRenderTarget) {
  Picture target = canvas->create_target(16, 16);
  ASSERT_TRUE(target);
  ASSERT_TRUE(canvas->begin_target(target));
  EXPECT_EQ(canvas->size(), (Vec2{16, 16}));
  canvas->draw_rect({0, 0, 8, 16}, colors::white);
  canvas->end_target();
  EXPECT_EQ(canvas->size(), (Vec2{64, 64}));
  // Drawn as a picture, scaled up and tinted red: left half red, right half
  // transparent (black shows).
  canvas->draw_picture(target, {0, 0, 32, 32}, kRed);
  Image img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(4, 16), kRed, 0.1f)) << describe(img.pixel(4, 16));
  EXPECT_TRUE(near(img.pixel(26, 16), colors::black, 0.1f)) << describe(img.pixel(26, 16));
  EXPECT_TRUE(near(img.pixel(40, 40), colors::black));
  canvas->release(target);
  EXPECT_FALSE(canvas->begin_target(target));
}

TEST_F(Pixels, CircularMaskLeavesTheCornersTransparent) {
  canvas->begin_frame(colors::transparent);
  Picture pic = canvas->create_picture(Image::filled(32, 32, kYellow));
  canvas->draw_picture_circle(pic, pic.bounds(), {0, 0, 64, 64});
  Image img = canvas->snapshot();
  for (auto [x, y] : {std::pair{1, 1}, {62, 1}, {1, 62}, {62, 62}, {8, 8}}) {
    EXPECT_EQ(img.pixel(x, y).a, 0) << x << "," << y;
  }
  EXPECT_TRUE(near(img.pixel(32, 32), kYellow));
  EXPECT_TRUE(near(img.pixel(32, 3), kYellow, 0.1f));  // inside the circle near its top
  // The soft edge runs from 0.485 to 0.5 of the size: the outermost pixel
  // row of the circle is partly covered.
  EXPECT_GT(img.pixel(32, 0).a, 0.1f);
  EXPECT_LT(img.pixel(32, 0).a, 0.9f);
}

TEST_F(Pixels, CyrillicAndTurkishTextDrawGlyphsOfTheMeasuredWidth) {
  if (!canvas->fonts().available()) GTEST_SKIP() << "DejaVu Sans not installed";
  canvas = HeadlessCanvas::create(320, 48);
  const char* texts[] = {"Съешь же ещё этих мягких", "Çağrı İşığı ğüşöç ıİ", "Ёжик ЩЪЫ"};
  for (const char* text : texts) {
    for (Font font : {Font::of(20), Font::bold_of(20), Font{20, false, true}}) {
      canvas->begin_frame(colors::black);
      canvas->draw_text(text, {4, 8}, font, colors::white);
      Image img = canvas->snapshot();
      Box box = ink(img, colors::black);
      ASSERT_FALSE(box.empty()) << text;
      TextMetrics m = canvas->measure_text(text, font);
      EXPECT_GT(m.width, 100);
      // Ink spans the advance width within the side bearings.
      EXPECT_NEAR(box.width(), m.width, 4) << text << " bold " << font.bold << " italic " << font.italic;
      EXPECT_GE(box.top, 8);
      EXPECT_LE(box.bottom, 8 + int(m.height) + 1);
    }
  }
  // Every glyph draws: no glyph is the font's empty box, so each character
  // alone leaves ink.
  for (const char* ch : {"Ç", "ğ", "İ", "ı", "ş", "Ö", "ü", "Ж", "ё", "Щ", "ъ"}) {
    canvas->begin_frame(colors::black);
    canvas->draw_text(ch, {4, 8}, Font::of(20), colors::white);
    EXPECT_GT(ink(canvas->snapshot(), colors::black).count, 5) << ch;
  }
}

TEST_F(Pixels, ShapedTextCacheStaysBounded) {
  if (!canvas->fonts().available()) GTEST_SKIP() << "DejaVu Sans not installed";
  for (int i = 0; i < 2000; ++i) {
    canvas->draw_text("строка " + std::to_string(i), {0, 0}, Font::of(12), colors::white);
  }
  EXPECT_LE(canvas->cached_texts(), 768u);
  EXPECT_GT(canvas->cached_texts(), 100u);
  // Text drawn after evictions still shows.
  canvas->begin_frame(colors::black);
  canvas->draw_text("строка 5", {2, 2}, Font::of(12), colors::white);
  EXPECT_FALSE(ink(canvas->snapshot(), colors::black).empty());
}

TEST_F(Pixels, StyleBoxDrawsBorderCentreAndShadow) {
  StyleBox style;
  style.background = kYellow;
  style.border = kBlue;
  style.set_border(3);
  style.set_radius(6);
  style.shadow = Color{0, 0, 0, 1};
  style.shadow_size = 2;
  style.shadow_offset = {0, 4};
  Image img;
  for (bool smooth : {false, true}) {
    canvas->set_smooth_edges(smooth);
    canvas->begin_frame(colors::white);
    canvas->draw_style_box({8, 8, 40, 30}, style);
    img = canvas->snapshot();
    EXPECT_TRUE(near(img.pixel(28, 23), kYellow)) << smooth;  // centre
    EXPECT_TRUE(near(img.pixel(28, 9), kBlue)) << smooth;     // top border
    EXPECT_TRUE(near(img.pixel(9, 23), kBlue)) << smooth;     // left border
    // The rounded corner leaves the very corner pixel uncovered.
    EXPECT_TRUE(near(img.pixel(8, 8), colors::white, 0.15f)) << smooth << describe(img.pixel(8, 8));
    EXPECT_LT(img.pixel(28, 40).r, 0.9f) << smooth;  // shadow below
    EXPECT_TRUE(near(img.pixel(28, 46), colors::white)) << smooth;
  }
  // A transparent centre shows what lies beneath.
  style.background = colors::transparent;
  style.shadow = colors::transparent;
  canvas->begin_frame(kRed);
  canvas->draw_style_box({8, 8, 40, 30}, style);
  img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(28, 23), kRed));
  EXPECT_TRUE(near(img.pixel(28, 9), kBlue));
}

TEST_F(Pixels, CirclesArcsAndLines) {
  canvas->set_smooth_edges(true);
  canvas->draw_circle({32, 32}, 10, kRed);
  canvas->draw_arc({32, 32}, 20, 0, float(M_PI), kGreen, 2);  // lower half: +y is down
  canvas->draw_line({0, 2}, {64, 2}, kBlue, 2);
  Image img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(32, 32), kRed));
  EXPECT_TRUE(near(img.pixel(32, 44), colors::black));
  EXPECT_GT(img.pixel(32, 52).g, 0.6f);
  EXPECT_LT(img.pixel(32, 12).g, 0.1f);
  EXPECT_GT(img.pixel(30, 2).b, 0.6f);
}

TEST_F(Pixels, HardLinesOfEveryWidthKeepTheirWidth) {
  // Thin hard-edged lines must not vanish or thin out between pixels,
  // whatever their slope and position.
  canvas->set_smooth_edges(false);
  for (float width : {1.f, 2.f, 3.f}) {
    for (float y0 : {20.f, 20.25f, 20.5f}) {
      canvas->begin_frame(colors::black);
      canvas->draw_line({0, y0}, {64, y0 + 12}, colors::white, width, false);  // shallow slope
      canvas->draw_line({50 + y0 - 20, 0}, {44 + y0 - 20, 64}, colors::white, width, false);  // steep
      Image img = canvas->snapshot();
      int rows = 0, cols = 0;
      for (int y = 0; y < 40; ++y) rows += img.pixel(20, y).r > 0.5f;
      for (int x = 30; x < 64; ++x) cols += img.pixel(x, 50).r > 0.5f;
      EXPECT_EQ(rows, int(width)) << width << " at " << y0;
      EXPECT_EQ(cols, int(width)) << width << " at " << y0;
    }
  }
}

TEST(HeadlessScale, DesignUnitsAreScaledToPixels) {
  auto canvas = HeadlessCanvas::create(64, 64, 2);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->size(), (Vec2{32, 32}));
  canvas->begin_frame(colors::black);
  canvas->draw_rect({10, 10, 5, 5}, kRed);
  canvas->clip({0, 0, 12, 32});
  canvas->draw_rect({0, 20, 32, 5}, kGreen);
  Image img = canvas->snapshot();
  EXPECT_TRUE(near(img.pixel(21, 21), kRed));
  EXPECT_TRUE(near(img.pixel(29, 29), kRed));
  EXPECT_TRUE(near(img.pixel(31, 31), colors::black));
  EXPECT_TRUE(near(img.pixel(22, 45), kGreen));
  EXPECT_TRUE(near(img.pixel(26, 45), colors::black));
}

TEST(Pictures, MissingAndBrokenPicturesDrawNothingAndAreReportedOnce) {
  auto canvas = HeadlessCanvas::create(16, 16);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  EXPECT_FALSE(canvas->load_picture("/nonexistent/picture.png"));
  EXPECT_FALSE(canvas->load_picture("/nonexistent/picture.png"));
  std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(canvas->load_picture_bytes("junk-key", junk));
  EXPECT_FALSE(canvas->load_picture_bytes("junk-key", junk));
  EXPECT_EQ(reports.size(), 2u);
  canvas->begin_frame(colors::black);
  canvas->draw_picture(Picture{}, {0, 0, 16, 16});
  EXPECT_TRUE(ink(canvas->snapshot(), colors::black).empty());
}

TEST(Pictures, OptionalPicturesAreQuietWhenAbsentAndPathsAreBelowTheDataRoot) {
  auto canvas = HeadlessCanvas::create(16, 16);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  // A pet's sprite the art does not hold yet: nothing drawn, nothing said.
  EXPECT_FALSE(canvas->load_optional_picture("art/pets/not-drawn-yet.png"));
  EXPECT_FALSE(canvas->load_optional_picture("art/pets/not-drawn-yet.png"));
  EXPECT_TRUE(reports.empty());
  // A required one is reported once, by its path below the data root.
  EXPECT_FALSE(canvas->load_picture("art/required-but-missing.png"));
  EXPECT_FALSE(canvas->load_picture("art/required-but-missing.png"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "picture not loaded: " + cranklet::data::path("art/required-but-missing.png"));
  // An optional picture that exists but does not decode is still reported.
  const std::string broken = (std::filesystem::temp_directory_path() / "cranklet-broken-optional.png").string();
  ASSERT_TRUE(cranklet::files::write_atomic(broken, "not a picture"));
  EXPECT_FALSE(canvas->load_optional_picture(broken));
  EXPECT_EQ(reports.size(), 2u);
  std::filesystem::remove(broken);
}

TEST(Pictures, FileAndMemoryLoadsAreCachedAndGreyscaleIsMadeOnce) {
  auto canvas = HeadlessCanvas::create(32, 32);
  ASSERT_TRUE(canvas);
  // Write a picture, then read it both ways.
  std::string path = (std::filesystem::temp_directory_path() / "cranklet-canvas-test.png").string();
  ASSERT_TRUE(save_png(quadrants(), path));
  Picture a = canvas->load_picture(path);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.width, 20);
  EXPECT_EQ(canvas->load_picture(path), a);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<std::uint8_t> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::filesystem::remove(path);
  Picture b = canvas->load_picture_bytes("sprite-text", bytes);
  ASSERT_TRUE(b);
  EXPECT_EQ(canvas->load_picture_bytes("sprite-text", bytes), b);
  EXPECT_NE(a, b);

  Picture grey = canvas->greyscale(b);
  ASSERT_TRUE(grey);
  EXPECT_EQ(canvas->greyscale(b), grey);
  canvas->begin_frame(colors::black);
  canvas->draw_picture(grey, {0, 0, 20, 20});
  Image img = canvas->snapshot();
  // Red: luminance 0.299 * 0.75 + 0.16 = 0.384, alpha 0.75 over black.
  Color red_cell = img.pixel(5, 5);
  EXPECT_NEAR(red_cell.r, 0.384f * 0.75f, 0.03f);
  EXPECT_NEAR(red_cell.g, red_cell.r, 0.01f);
  EXPECT_NEAR(red_cell.b, red_cell.r, 0.01f);
}

TEST(Pictures, SpritesDecodeOncePerBase64Text) {
  auto canvas = HeadlessCanvas::create(16, 16);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  std::string path = (std::filesystem::temp_directory_path() / "cranklet-canvas-sprite.png").string();
  ASSERT_TRUE(save_png(quadrants(), path));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::string bytes(4096, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::filesystem::remove(path);
  std::string text = base64::encode(bytes);
  Picture sprite = canvas->load_sprite(text);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite.width, 20);
  EXPECT_EQ(canvas->load_sprite(text), sprite);
  // Not strict base64 (white space inside); base64 of something not a PNG;
  // a PNG header that claims a picture far too large to decode.
  std::string huge = bytes.substr(0, 33);
  huge[16] = huge[17] = huge[20] = huge[21] = char(0x7f);
  for (const std::string& bad : {text.substr(0, 8) + " " + text.substr(8), base64::encode("GIF89a not a png"),
                                 base64::encode(huge)}) {
    EXPECT_FALSE(canvas->load_sprite(bad));
    EXPECT_FALSE(canvas->load_sprite(bad));
  }
  EXPECT_EQ(reports.size(), 3u);
}

TEST(Pictures, GreyLookOfAnImage) {
  Image img = Image::filled(1, 1, Color{1, 1, 1, 1});
  Color g = img.greyscale().pixel(0, 0);
  EXPECT_NEAR(g.r, 0.91f, 0.01f);
  EXPECT_NEAR(g.a, 0.75f, 0.01f);
}

// The workshop makes a new sprite text on every edit; the cache keeps the
// recent ones only, and an evicted one decodes again when asked for.
TEST(Pictures, SpriteCacheStaysWithinItsBound) {
  auto canvas = HeadlessCanvas::create(16, 16);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  auto sprite_text = [](int edit) {
    Image img = Image::filled(64, 64, Color{1, 1, 1, 1});
    img.set_pixel(edit % 64, edit / 64, Color{1, 0, 0, 1});
    return base64::encode(png::encode(img.rgba, img.width, img.height, 4));
  };
  const std::string first = sprite_text(0);
  Picture first_picture = canvas->load_sprite(first);
  ASSERT_TRUE(first_picture);
  ASSERT_TRUE(canvas->greyscale(first_picture));
  for (int edit = 1; edit < 300; ++edit) {
    ASSERT_TRUE(canvas->load_sprite(sprite_text(edit)));
    const auto use = canvas->sprite_cache_use();
    ASSERT_LE(use.count, Canvas::SPRITE_CACHE_COUNT);
    ASSERT_LE(use.bytes, Canvas::SPRITE_CACHE_BYTES);
  }
  EXPECT_EQ(canvas->sprite_cache_use().count, Canvas::SPRITE_CACHE_COUNT);
  // Long evicted, the first text decodes again, to a picture of its own.
  Picture again = canvas->load_sprite(first);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.width, 64);
  EXPECT_EQ(canvas->load_sprite(first), again);
  // A text that does not decode is remembered (reported once) like any other.
  EXPECT_FALSE(canvas->load_sprite("not base64 !"));
  EXPECT_FALSE(canvas->load_sprite("not base64 !"));
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace cranklet::gfx
