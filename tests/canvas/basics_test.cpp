// Colours, transforms, the design view, triangulation and the recording
// canvas: the parts of the drawing layer that need no pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/canvas.hpp"
#include "canvas/recording_canvas.hpp"

namespace cranklet::gfx {
namespace {

TEST(Color, ParsesBothForms) {
  struct Case {
    const char* text;
    std::optional<std::array<std::uint8_t, 4>> bytes;
  };
  const Case cases[] = {
      {"#38241d", std::array<std::uint8_t, 4>{0x38, 0x24, 0x1d, 255}},
      {"38241D", std::array<std::uint8_t, 4>{0x38, 0x24, 0x1d, 255}},
      {"#ff000080", std::array<std::uint8_t, 4>{255, 0, 0, 0x80}},
      {"#fff", std::nullopt},
      {"#ff00zz", std::nullopt},
      {"", std::nullopt},
      {"#ff0000800", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = Color::parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.bytes.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->to_bytes(), *c.bytes) << c.text;
    }
  }
  EXPECT_EQ(Color::hex("#a44931").to_hex(), "#a44931");
  EXPECT_EQ(Color::hex("#a4493180").to_hex(), "#a4493180");
  EXPECT_EQ(Color::hex("nonsense"), (Color{1, 0, 1, 1}));
}

TEST(Color, TintDarkenLightenBlend) {
  Color c{0.5f, 0.2f, 1.0f, 0.5f};
  Color t = c.tinted({0.5f, 1, 1, 0.5f});
  EXPECT_FLOAT_EQ(t.r, 0.25f);
  EXPECT_FLOAT_EQ(t.a, 0.25f);  // a tint also fades
  Color d = c.darkened(0.5f);
  EXPECT_FLOAT_EQ(d.r, 0.25f);
  EXPECT_FLOAT_EQ(d.b, 0.5f);
  EXPECT_FLOAT_EQ(d.a, 0.5f);  // alpha untouched
  Color l = c.lightened(0.5f);
  EXPECT_FLOAT_EQ(l.r, 0.75f);
  EXPECT_FLOAT_EQ(l.g, 0.6f);
  EXPECT_FLOAT_EQ(l.b, 1.0f);
  EXPECT_FLOAT_EQ(l.a, 0.5f);
  Color b = c.blended({0, 0, 0, 1}, 0.5f);
  EXPECT_FLOAT_EQ(b.a, 0.75f);  // blending moves alpha too
  // Rec. 709 on the stored components: rust is dark, teal is light enough.
  EXPECT_LT(Color::hex("#a44931").luminance(), 0.36f);
  EXPECT_GT(Color::hex("#438477").luminance(), 0.36f);
}

TEST(Transform, ComposesAndInverts) {
  Transform t = Transform::frame({10, 20}, float(M_PI / 2), 2);
  Vec2 p = t.apply({1, 0});
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 22, 1e-5);  // +x turns toward +y (clockwise on screen)
  auto inv = t.inverse();
  ASSERT_TRUE(inv);
  Vec2 back = inv->apply(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  EXPECT_NEAR(t.scale_factor(), 2, 1e-5);
  EXPECT_NEAR(t.rotation_angle(), M_PI / 2, 1e-5);
  EXPECT_FALSE(Transform::scaling(Vec2{0, 1}).inverse());
}

TEST(DesignView, FitsTheColumnAndExpands) {
  // A wide window: the column fills the height and the view grows sideways.
  DesignView wide = DesignView::fit({480, 920}, {1920, 1840});
  EXPECT_FLOAT_EQ(wide.scale, 2);
  EXPECT_FLOAT_EQ(wide.size.x, 960);
  EXPECT_FLOAT_EQ(wide.size.y, 920);
  // A tall phone screen: the column fills the width and the view grows down.
  DesignView tall = DesignView::fit({480, 920}, {1080, 2400});
  EXPECT_FLOAT_EQ(tall.scale, 2.25f);
  EXPECT_FLOAT_EQ(tall.size.x, 480);
  EXPECT_NEAR(tall.size.y, 2400 / 2.25f, 1e-3);
  // High DPI: a window of 540 x 1200 points drawn at 1080 x 2400 pixels.
  Vec2 d = tall.to_design({270, 600}, {540, 1200});
  EXPECT_NEAR(d.x, 240, 1e-3);
  EXPECT_NEAR(d.y, 2400 / 2.25f / 2, 1e-3);
}

TEST(DesignView, ScalesToFitAndCoversTheWholeWindow) {
  struct Case {
    float w, h, scale, visible_w, visible_h;
  } cases[] = {
      {480, 920, 1, 480, 920},      // the design size itself
      {960, 1840, 2, 480, 920},     // exactly twice
      {1920, 1080, 1080.0f / 920, 1920 / (1080.0f / 920), 920},  // landscape: wider view
      {480, 1200, 1, 480, 1200},    // tall phone: taller view
      {240, 920, 0.5f, 480, 1840},  // narrow window: half scale, taller view
      {1000, 920, 1, 1000, 920},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto v = DesignView::fit({480, 920}, {c.w, c.h});
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_NEAR(v.size.x, c.visible_w, 1e-3);
    EXPECT_NEAR(v.size.y, c.visible_h, 1e-3);
    // No bars: the visible area times the scale is the drawable.
    EXPECT_NEAR(v.size.x * v.scale, c.w, 1e-2);
    EXPECT_NEAR(v.size.y * v.scale, c.h, 1e-2);
    // Window points and design units map both ways, also at 2x density.
    const Vec2 points{c.w / 2, c.h / 2};
    const Vec2 back = v.to_window(v.to_design({100.5f, 33}, points), points);
    EXPECT_NEAR(back.x, 100.5f, 1e-3);
    EXPECT_NEAR(back.y, 33, 1e-3);
  }
  for (Vec2 bad : {Vec2{0, 0}, Vec2{-5, 100}, Vec2{100, 0}}) {
    const auto v = DesignView::fit({480, 920}, bad);
    EXPECT_EQ(v.scale, 1);
    EXPECT_EQ(v.size, (Vec2{480, 920}));
  }
}

TEST(Triangulate, ConcaveOutlinesAndRefusals) {
  // An L shape (concave) in both windings.
  std::vector<Vec2> l = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  for (bool reversed : {false, true}) {
    std::vector<Vec2> pts = l;
    if (reversed) std::reverse(pts.begin(), pts.end());
    auto tri = triangulate(pts);
    ASSERT_EQ(tri.size(), 12u);
    double area = 0;
    for (std::size_t i = 0; i < tri.size(); i += 3) {
      Vec2 a = pts[tri[i]], b = pts[tri[i + 1]], c = pts[tri[i + 2]];
      area += std::fabs(Vec2::cross(b - a, c - a)) / 2;
    }
    EXPECT_NEAR(area, 300, 1e-3);
  }
  // A bow tie crosses itself; a line has no area; two points are no polygon.
  std::vector<Vec2> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_TRUE(self_intersecting(bow));
  EXPECT_TRUE(triangulate(bow).empty());
  std::vector<Vec2> flat = {{0, 0}, {5, 0}, {10, 0}};
  EXPECT_TRUE(triangulate(flat).empty());
  std::vector<Vec2> two = {{0, 0}, {5, 5}};
  EXPECT_TRUE(triangulate(two).empty());
  // A repeated closing point and collinear points along an edge are fine.
  std::vector<Vec2> closed = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(triangulate(closed).size(), 9u);
}

TEST(RecordingCanvas, RecordsCallsWithTheirTransformAndClip) {
  RecordingCanvas rec;
  Canvas& c = rec;
  c.begin_frame(colors::black);
  c.push();
  c.translate({100, 50});
  c.rotate(float(M_PI));
  c.clip({-10, -10, 20, 20});
  c.draw_line({0, 0}, {10, 0}, Color::hex("#ff0000"), 2);
  std::vector<Vec2> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_FALSE(c.draw_polygon(bow, colors::white));
  c.pop();
  c.draw_text("Привет", {5, 6}, Font::of(20), colors::white);

  auto lines = rec.of_kind(DrawKind::line);
  ASSERT_EQ(lines.size(), 1u);
  auto world = lines[0].world_points();
  EXPECT_NEAR(world[1].x, 90, 1e-4);
  EXPECT_NEAR(world[1].y, 50, 1e-4);
  EXPECT_EQ(lines[0].width, 2);
  ASSERT_TRUE(lines[0].clip);
  EXPECT_NEAR(lines[0].clip->x, 90, 1e-4);
  EXPECT_NEAR(lines[0].clip->w, 20, 1e-4);
  auto polys = rec.of_kind(DrawKind::polygon);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_FALSE(polys[0].accepted);
  auto texts = rec.of_kind(DrawKind::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FALSE(texts[0].clip);  // pop restored the clip
  EXPECT_EQ(texts[0].transform, Transform::identity());
  EXPECT_GT(texts[0].rect.w, 0);
}

}  // namespace
}  // namespace cranklet::gfx

namespace cranklet::gfx {
namespace {

TEST(Text, WrapsAtWordsAndBreaksLongWords) {
  RecordingCanvas rec;
  Font f = Font::of(18);
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;  // empty: only the general rules are checked
  };
  const Case cases[] = {
      {"", 100, {""}},
      {"короткий", 1000, {"короткий"}},
      {"one\ntwo", 1000, {"one", "two"}},
      {"Проверь, что шарик попадёт в воронку, прежде чем запускать.", 150, {}},
      {"Çok uzunbirkelimeolmadançizgiyisığdıramayız", 120, {}},
  };
  for (const auto& c : cases) {
    auto lines = rec.wrap_text(c.text, f, c.width);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines) << c.text;
      continue;
    }
    ASSERT_GT(lines.size(), 1u) << c.text;
    std::string joined;
    for (const auto& line : lines) {
      EXPECT_LE(rec.measure_text(line, f).width, c.width) << line;
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ') << line;
      joined += line;
    }
    // Nothing but the breaking spaces is lost.
    std::string expected;
    for (const char* p = c.text; *p; ++p) {
      if (*p != ' ') expected += *p;
    }
    std::string got;
    for (char ch : joined) {
      if (ch != ' ') got += ch;
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(Text, MeasuresLinesAndStyles) {
  RecordingCanvas rec;
  Font f = Font::of(20);
  TextMetrics one = rec.measure_text("Уровень", f);
  TextMetrics two = rec.measure_text("Уровень\nУровень", f);
  EXPECT_GT(one.width, 40);
  EXPECT_EQ(two.lines, 2);
  EXPECT_FLOAT_EQ(two.width, one.width);
  EXPECT_FLOAT_EQ(two.height, 2 * one.line_height);
  EXPECT_GT(one.ascent, 0);
  EXPECT_LT(one.ascent, one.line_height);
  // Bold is wider; a larger size is wider in proportion.
  EXPECT_GT(rec.measure_text("Уровень", Font::bold_of(20)).width, one.width);
  EXPECT_NEAR(rec.measure_text("Уровень", Font::of(40)).width / one.width, 2, 0.1);
}

}  // namespace
}  // namespace cranklet::gfx
