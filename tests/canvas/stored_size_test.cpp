// A picture stored at its painted size and shown at the size its file names:
// the canvas hands out the shown size, draws it whole or by regions in the
// shown size's pixels (filtering never reaching into a neighbouring cell),
// and its greyscale keeps that size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "canvas/sdl_canvas.hpp"
#include "platform/files.hpp"
#include "platform/picture_header.hpp"
#include "platform/png_encode.hpp"

namespace cranklet::gfx {
namespace {

const Color kRed = Color::hex("#ff0000");
const Color kGreen = Color::hex("#00ff00");
const Color kBlue = Color::hex("#0000ff");
const Color kYellow = Color::hex("#ffff00");

bool near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Four 8 x 8 cells (red, green / blue, yellow) in a 16 x 16 file that names
// 64 x 48 as its shown size; the chunk goes after the header, as written.
std::string stored_small_png() {
  Image img = Image::filled(16, 16, kRed);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x >= 8 && y < 8) img.set_pixel(x, y, kGreen);
      if (x < 8 && y >= 8) img.set_pixel(x, y, kBlue);
      if (x >= 8 && y >= 8) img.set_pixel(x, y, kYellow);
    }
  }
  std::string png = png::encode(img.rgba, 16, 16, 4);
  return png.insert(33, picture_header::shown_size_chunk(64, 48));
}

TEST(StoredSize, ShownSizeRegionsAndGreyscale) {
  const std::string path = (std::filesystem::temp_directory_path() / "cranklet-stored-small.png").string();
  ASSERT_TRUE(files::write_atomic(path, stored_small_png()));
  auto canvas = HeadlessCanvas::create(64, 48);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  const Picture picture = canvas->load_picture(path);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 48);

  // Whole, at the shown size: each cell fills its quarter.
  canvas->begin_frame(colors::black);
  canvas->draw_picture(picture, {0, 0, 64, 48});
  Image shot = canvas->snapshot();
  EXPECT_TRUE(near(shot.pixel(8, 6), kRed)) << shot.pixel(8, 6).to_hex();
  EXPECT_TRUE(near(shot.pixel(56, 6), kGreen));
  EXPECT_TRUE(near(shot.pixel(8, 42), kBlue));
  EXPECT_TRUE(near(shot.pixel(56, 42), kYellow));

  // The green cell alone, by its rectangle in shown pixels, enlarged over the
  // whole window: its edges stay green, never tinted by red or yellow.
  canvas->begin_frame(colors::black);
  canvas->draw_picture_region(picture, {32, 0, 32, 24}, {0, 0, 64, 48});
  shot = canvas->snapshot();
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}}) {
    EXPECT_TRUE(near(shot.pixel(x, y), kGreen)) << x << "," << y << " " << shot.pixel(x, y).to_hex();
  }

  const Picture grey = canvas->greyscale(picture);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey.width, 64);
  EXPECT_EQ(grey.height, 48);
  EXPECT_TRUE(reports.empty());
  std::filesystem::remove(path);
}

TEST(StoredSize, HeaderReading) {
  const std::string small = stored_small_png();
  const auto named = picture_header::of_png(small);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->width, 16);
  EXPECT_EQ(named->shown_width, 64);
  EXPECT_EQ(named->shown_height, 48);

  const std::string plain = png::encode(Image::filled(5, 3, kRed).rgba, 5, 3, 4);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int shown_width;
  };
  std::string after_data = plain;
  // After the image data the chunk is not read: a size must come first.
  after_data.insert(after_data.size() - 12, picture_header::shown_size_chunk(50, 30));
  std::string zero = small;
  zero.replace(33 + 8, 8, std::string(8, '\0'));
  std::string cut = small.substr(0, 33 + 10);  // the chunk cut short
  const Case cases[] = {
      {"plain", plain, true, 5},
      {"after the data", after_data, true, 5},
      {"zero size", zero, true, 16},
      {"cut short", cut, true, 16},
      {"not a PNG", "GIF89a" + std::string(40, '\0'), false, 0},
      {"too short", plain.substr(0, 20), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = picture_header::of_png(c.bytes);
    ASSERT_EQ(size.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(size->shown_width, c.shown_width);
    }
  }
  EXPECT_FALSE(picture_header::of_file("/nonexistent/cranklet.png"));
}

}  // namespace
}  // namespace cranklet::gfx
