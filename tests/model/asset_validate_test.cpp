/*
 * Tests the validator for user-made part assets: picture, size, collision outline, rope and cargo
 * anchors, and resize rules. Most tests are tables: run_cases starts from a valid asset, applies
 * one edit, validates, and compares the exact error text or expects success. Since the base is
 * valid, the edit alone decides the verdict. Further tests look at the cleaned value that
 * validation returns, at the order in which rules apply, and at verdicts that are remembered
 * between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/asset_png_fixture.hpp"
#include "model/part_asset.hpp"
#include "platform/base64.hpp"

namespace cranklet {
namespace {

// The messages are compared as whole strings, so a case shows not just that an asset was refused
// but which rule refused it. Changing a text in the validator means changing it here too.
const char* const kPng = "Нужен корректный PNG до 256 КБ и 2048 × 2048.";
const char* const kSize = "Задайте ширину и высоту детали.";
const char* const kSizeRange = "Ширина и высота должны быть от 8 до 320 единиц.";
const char* const kShape = "Выберите форму коллизии.";
const char* const kCount = "Контур должен содержать от 3 до 16 точек.";
const char* const kOnSprite = "Точки коллизии должны находиться на спрайте.";
const char* const kConvex = "Контур должен быть выпуклым, с точками по порядку.";
const char* const kBox = "Перерисуйте прямоугольник двумя противоположными углами.";
const char* const kAnchors = "Некорректный список креплений.";
const char* const kAnchorPoint = "Точка крепления должна находиться на спрайте.";
const char* const kMode = "Выберите режим изменения размера.";
const char* const kWhole = "Параметры изменения размера должны быть целыми.";
const char* const kStep = "Шаг должен быть от 5 до 40%, а диапазон ступеней от −3 до +5.";
const char* const kCaps = "Оставьте хотя бы 20% спрайта между краями.";
const char* const kSmallest = "Уменьшите шаг или выберите менее низкую минимальную ступень.";

// The 64 × 32 size gives the two axes different lengths, and the result must pass validation as it
// stands, because the case tables below edit copies of it.
Json base_asset() { return PartAsset::default_for(testing::png_text(), 64, 32); }

// Points are fractions of the sprite, from 0 to 1 on both axes, and keep the order given; the
// validator judges that order as well as the positions.
Json polygon(std::initializer_list<std::pair<double, double>> pts, const char* mode = "polygon") {
  Json points = Json::array();
  for (auto [u, v] : pts) points.push_back(Json::array({u, v}));
  return Json{{"mode", mode}, {"points", points}};
}

// Takes integers only. Cases that need a fraction, a text or an absent key edit the default asset
// directly instead.
Json resize(const char* mode, int step, int min, int max, int cap_a, int cap_b) {
  return Json{{"mode", mode}, {"step", step}, {"min", min}, {"max", max}, {"cap_a", cap_a}, {"cap_b", cap_b}};
}

// Points of a regular pentagon; `order` picks which corner comes next.
Json pentagon(int order) {
  Json points = Json::array();
  for (int i = 0; i < 5; ++i) {
    // Starts at the top corner, as v grows downwards. Order 1 walks the corners in turn; order 2
    // visits 0, 2, 4, 1, 3 and draws a five-pointed star. The star turns the same way at each
    // corner, so a check of turn directions alone would take it for convex.
    const double a = -M_PI / 2 + 2 * M_PI * ((i * order) % 5) / 5;
    points.push_back(Json::array({0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a)}));
  }
  return Json{{"mode", "polygon"}, {"points", points}};
}

// One table row: a label for failure output, the edit that breaks or changes the asset, and the
// expected message.
struct Case {
  const char* what;
  std::function<void(Json&)> edit;
  const char* error;  // nullptr: accepted
};

// Each row gets a fresh asset, so no edit carries over to the next. The checks are EXPECT, so one
// failing row does not hide the results of the rest.
void run_cases(const std::vector<Case>& cases, bool can_collide) {
  for (const Case& c : cases) {
    Json raw = base_asset();
    c.edit(raw);
    const ValidationResult r = PartAsset::validate(raw, can_collide);
    if (c.error == nullptr) {
      EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
    } else {
      EXPECT_FALSE(r.ok) << c.what;
      EXPECT_EQ(r.error, c.error) << c.what;
    }
  }
}

// An asset fresh from the editor must come through cleaning without any change, or saving and
// loading it would alter it.
TEST(AssetValidate, DefaultAssetPassesUnchanged) {
  const Json raw = base_asset();
  const ValidationResult r = PartAsset::validate(raw, true);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value, raw);
  EXPECT_EQ(r.value["collision"]["points"], Json::parse("[[0,0],[1,0],[1,1],[0,1]]"));
  EXPECT_EQ(r.value["resize"], Json::parse(R"({"mode":"fixed","step":20,"min":-1,"max":3,"cap_a":20,"cap_b":20})"));
}

// A size that is not an array of two gets kSize, while a pair with a bad number or a text in it
// gets kSizeRange. Both ends count as valid: 8 and 320 pass, 7.99 and 321 do not.
TEST(AssetValidate, PictureAndSize) {
  run_cases(
      {
          {"not an object", [](Json& a) { a = Json::array(); }, kPng},
          {"no png", [](Json& a) { a.erase("png"); }, kPng},
          {"png not a string", [](Json& a) { a["png"] = 5; }, kPng},
          {"png not a picture", [](Json& a) { a["png"] = "AAAA"; }, kPng},
          {"oversized header",
           [](Json& a) {
             // The picture itself is small and just its header claims a width of 2049, one over
             // the limit.
             a["png"] = base64::encode(testing::with_header_size(testing::make_png(4, 3), 2049, 3));
           },
           kPng},
          {"no size", [](Json& a) { a.erase("size"); }, kSize},
          {"size of one", [](Json& a) { a["size"] = Json::array({10}); }, kSize},
          {"size of three", [](Json& a) { a["size"] = Json::array({10, 10, 10}); }, kSize},
          {"size object", [](Json& a) { a["size"] = Json{{"w", 10}}; }, kSize},
          {"size [8, 321]", [](Json& a) { a["size"] = Json::array({8, 321}); }, kSizeRange},
          {"size [7.99, 10]", [](Json& a) { a["size"] = Json::array({7.99, 10}); }, kSizeRange},
          {"size text", [](Json& a) { a["size"] = Json::array({"10", 10}); }, kSizeRange},
          {"size [8, 320]", [](Json& a) { a["size"] = Json::array({8, 320}); }, nullptr},
      },
      true);
  Json raw = base_asset();
  raw["size"] = Json::array({8.5, 320});
  const ValidationResult r = PartAsset::validate(raw, true);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["size"][0].get<double>(), 8.5);
  // Fractional sizes are allowed and must not be rounded to whole units on the way through.
  EXPECT_TRUE(r.value["size"][0].is_number_float());
}

// Shape, point count, point position and convexity each have their own message. Triangles pass in
// both winding directions, but three points in a line or a repeated point fail, as the outline
// does not turn there. A box is stricter: four points from the top-left corner, then top-right,
// bottom-right and bottom-left. The same rectangle started from another corner is refused, and so
// is a rhombus, whose sides are not parallel to the axes.
TEST(AssetValidate, CollisionOutline) {
  run_cases(
      {
          {"collision missing", [](Json& a) { a.erase("collision"); }, kShape},
          {"collision not an object", [](Json& a) { a["collision"] = "box"; }, kShape},
          {"mode none on a colliding base", [](Json& a) { a["collision"]["mode"] = "none"; }, kShape},
          {"mode circle", [](Json& a) { a["collision"]["mode"] = "circle"; }, kShape},
          {"two points", [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 1}}); }, kCount},
          {"seventeen points",
           [](Json& a) {
             Json pts = Json::array();
             for (int i = 0; i < 17; ++i) {
               // The points lie on a circle that just fits the sprite, so they are convex and in
               // range. Being one over the limit of 16 is the only thing wrong.
               const double t = 2 * M_PI * i / 17;
               pts.push_back(Json::array({0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t)}));
             }
             a["collision"] = Json{{"mode", "polygon"}, {"points", pts}};
           },
           kCount},
          {"sixteen points",
           [](Json& a) {
             Json pts = Json::array();
             for (int i = 0; i < 16; ++i) {
               // The same circle with exactly 16 points, the largest count that passes.
               const double t = 2 * M_PI * i / 16;
               pts.push_back(Json::array({0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t)}));
             }
             a["collision"] = Json{{"mode", "polygon"}, {"points", pts}};
           },
           nullptr},
          {"point off the sprite", [](Json& a) { a["collision"] = polygon({{0, 0}, {1.01, 0}, {0.5, 1}}); }, kOnSprite},
          {"point of three numbers",
           [](Json& a) { a["collision"]["points"][1] = Json::array({1, 0, 0}); },
           kOnSprite},
          {"point as text", [](Json& a) { a["collision"]["points"][1] = "1,0"; }, kOnSprite},
          {"triangle", [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 0}, {0.5, 1}}); }, nullptr},
          {"triangle counter-clockwise", [](Json& a) { a["collision"] = polygon({{0, 0}, {0.5, 1}, {1, 0}}); },
           nullptr},
          {"three points in a line",
           [](Json& a) { a["collision"] = polygon({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}); }, kConvex},
          {"repeated point", [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 0}, {1, 0}, {0, 1}}); }, kConvex},
          {"concave", [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 0}, {0.5, 0.3}, {1, 1}, {0, 1}}); },
           kConvex},
          {"convex pentagon", [](Json& a) { a["collision"] = pentagon(1); }, nullptr},
          {"pentagram", [](Json& a) { a["collision"] = pentagon(2); }, kConvex},
          {"box from bottom-right", [](Json& a) { a["collision"] = polygon({{1, 1}, {0, 1}, {0, 0}, {1, 0}}, "box"); },
           kBox},
          {"box from top-left clockwise",
           [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "box"); }, nullptr},
          {"inner box", [](Json& a) { a["collision"] = polygon({{0.2, 0.1}, {0.8, 0.1}, {0.8, 0.9}, {0.2, 0.9}}, "box"); },
           nullptr},
          {"box of a triangle", [](Json& a) { a["collision"] = polygon({{0, 0}, {1, 0}, {1, 1}}, "box"); }, kBox},
          {"box that is a rhombus",
           [](Json& a) { a["collision"] = polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}, "box"); }, kBox},
      },
      true);
}

// For a base that cannot collide the outline is not examined at all. Null, a text, a good triangle
// and a two-point outline end up as the same empty "none" entry, so leftovers of an earlier choice
// cannot make the asset invalid.
TEST(AssetValidate, NonCollidingBaseKeepsNoOutline) {
  for (const Json& collision : {Json(nullptr), Json("junk"), polygon({{0, 0}, {0.5, 1}, {1, 0}}),
                                polygon({{0, 0}, {1, 1}})}) {
    Json raw = base_asset();
    raw["collision"] = collision;
    const ValidationResult r = PartAsset::validate(raw, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value["collision"], Json::parse(R"({"mode":"none","points":[]})"));
  }
}

// Anchors may be left out, but if present they must be an object; an empty array is refused. An
// unknown role and a bad point share one message.
TEST(AssetValidate, Anchors) {
  run_cases(
      {
          {"anchors missing", [](Json& a) { a.erase("anchors"); }, nullptr},
          {"anchors array", [](Json& a) { a["anchors"] = Json::array(); }, kAnchors},
          {"every role",
           [](Json& a) {
             // Several anchors may sit on the same spot, as all roles do here.
             for (const auto& role : PartAsset::ROLES) a["anchors"][std::string(role.id)] = Json::array({0.5, 0.5});
           },
           nullptr},
          {"unknown role", [](Json& a) { a["anchors"]["wheel"] = Json::array({0.5, 0.5}); }, kAnchorPoint},
          {"point off the sprite", [](Json& a) { a["anchors"]["pivot"] = Json::array({0.5, -0.1}); }, kAnchorPoint},
          {"point not a pair", [](Json& a) { a["anchors"]["hook"] = 0.5; }, kAnchorPoint},
      },
      true);
  Json raw = base_asset();
  raw["anchors"] = Json{{"hook", Json::array({0.25, 1})}};
  // An unknown key at the top level is dropped without an error, unlike an unknown anchor role,
  // which is refused.
  raw["extra"] = true;
  const ValidationResult r = PartAsset::validate(raw, true);
  ASSERT_TRUE(r.ok) << r.error;
  // The point [0.25, 1] lies on the lower edge, and edges count as part of the sprite.
  EXPECT_EQ(r.value["anchors"], Json::parse(R"({"hook":[0.25,1]})"));
  EXPECT_FALSE(r.value.contains("extra"));

  // One cleaned form whatever order the anchors were written in.
  raw["anchors"] = Json{{"outlet", Json::array({1, 1})}, {"pivot", Json::array({0, 0})}};
  const ValidationResult ordered = PartAsset::validate(raw, true);
  ASSERT_TRUE(ordered.ok) << ordered.error;
  // The outlet was written first, yet pivot comes out first: the cleaned anchors follow a fixed
  // order, not that of the input.
  EXPECT_EQ(ordered.value["anchors"].begin().key(), "pivot");
}

// The smallest scale is 100 + step * min per cent. Step 25 at min -3 leaves 25, which passes with
// caps of 10 and 10 but not with 10 and 11. Step 40 at min -2 leaves 20, too small for x and
// uniform, yet accepted for fixed, which does not resize. Fixed still has its numbers checked: the
// step and range rows edit a fixed asset. Caps of 40 and 40 leave the required 20% between them;
// 40 and 41 leave 19.
TEST(AssetValidate, ResizeRules) {
  run_cases(
      {
          {"resize missing", [](Json& a) { a.erase("resize"); }, kMode},
          {"resize mode unknown", [](Json& a) { a["resize"]["mode"] = "z"; }, kMode},
          {"x with step 40 from -2", [](Json& a) { a["resize"] = resize("x", 40, -2, 2, 10, 10); }, kSmallest},
          {"x with step 40 from -1", [](Json& a) { a["resize"] = resize("x", 40, -1, 2, 10, 10); }, nullptr},
          {"y at its smallest exactly", [](Json& a) { a["resize"] = resize("y", 25, -3, 0, 10, 10); }, nullptr},
          {"y one under", [](Json& a) { a["resize"] = resize("y", 25, -3, 0, 10, 11); }, kSmallest},
          {"uniform down to 25", [](Json& a) { a["resize"] = resize("uniform", 25, -3, 0, 0, 0); }, nullptr},
          {"uniform down to 20", [](Json& a) { a["resize"] = resize("uniform", 40, -2, 0, 0, 0); }, kSmallest},
          {"fixed at 20", [](Json& a) { a["resize"] = resize("fixed", 40, -2, 0, 0, 0); }, nullptr},
          {"step missing", [](Json& a) { a["resize"].erase("step"); }, kWhole},
          {"cap_b missing", [](Json& a) { a["resize"].erase("cap_b"); }, kWhole},
          {"step fractional", [](Json& a) { a["resize"]["step"] = 20.5; }, kWhole},
          {"step as text", [](Json& a) { a["resize"]["step"] = "20"; }, kWhole},
          {"min -101", [](Json& a) { a["resize"]["min"] = -101; }, kWhole},
          {"whole float accepted", [](Json& a) { a["resize"]["step"] = 20.0; }, nullptr},
          {"step 4", [](Json& a) { a["resize"]["step"] = 4; }, kStep},
          {"step 41", [](Json& a) { a["resize"]["step"] = 41; }, kStep},
          {"min -4", [](Json& a) { a["resize"]["min"] = -4; }, kStep},
          {"min 1", [](Json& a) { a["resize"]["min"] = 1; }, kStep},
          {"max 6", [](Json& a) { a["resize"]["max"] = 6; }, kStep},
          {"max -1", [](Json& a) { a["resize"]["max"] = -1; }, kStep},
          {"caps 40 and 41", [](Json& a) { a["resize"] = resize("x", 10, 0, 2, 40, 41); }, kCaps},
          {"caps 40 and 40", [](Json& a) { a["resize"] = resize("x", 10, 0, 2, 40, 40); }, nullptr},
          {"negative cap on fixed", [](Json& a) { a["resize"] = resize("fixed", 10, 0, 2, -1, 0); }, kCaps},
      },
      true);
  Json raw = base_asset();
  raw["resize"]["step"] = 30.0;
  const ValidationResult r = PartAsset::validate(raw, true);
  ASSERT_TRUE(r.ok) << r.error;
  // A whole float such as 30.0 is accepted but stored as an integer, so two spellings of the same
  // step give the same cleaned asset.
  EXPECT_TRUE(r.value["resize"]["step"].is_number_integer());
  EXPECT_EQ(r.value["resize"]["step"], 30);
}

// Three parts are broken at once, and the reported error moves on as they are put right: size
// comes before collision, collision before resize. With can_collide false the bad collision is
// passed over and the resize error appears. The user sees one message at a time, in a stable
// order.
TEST(AssetValidate, FirstFailingRuleWins) {
  Json raw = base_asset();
  raw["size"] = Json::array({1, 1});
  raw["collision"] = "junk";
  raw["resize"] = nullptr;
  EXPECT_EQ(PartAsset::validate(raw, true).error, kSizeRange);
  raw["size"] = Json::array({10, 10});
  EXPECT_EQ(PartAsset::validate(raw, true).error, kShape);
  EXPECT_EQ(PartAsset::validate(raw, false).error, kMode);
}

TEST(AssetValidate, VerdictIsRememberedByText) {
  // The same texts validated again give the same answers (from the cache).
  const std::string good = testing::png_text(6, 5);
  // Valid base64 of a PNG cut off after 40 bytes, so the text decodes but the picture does not.
  const std::string bad = base64::encode(testing::make_png(6, 5).substr(0, 40));
  // The first round has to work the answers out; later rounds may take them from memory. Good and
  // bad alternate, so a verdict stored under the wrong text would be noticed.
  for (int round = 0; round < 3; ++round) {
    Json raw = base_asset();
    raw["png"] = good;
    EXPECT_TRUE(PartAsset::validate(raw, true).ok);
    raw["png"] = bad;
    EXPECT_EQ(PartAsset::validate(raw, true).error, kPng);
  }
  // Many different pictures: the bounded cache forgets old ones and still
  // answers correctly for every text.
  for (int i = 1; i <= 300; ++i) {
    Json raw = base_asset();
    // The remainder and the quotient by 40 give a different width and height for each i, up to 21
    // × 8 at i = 300, so no two texts in this loop are equal.
    raw["png"] = testing::png_text(i % 40 + 1, i / 40 + 1);
    EXPECT_TRUE(PartAsset::validate(raw, true).ok) << i;
  }
  Json raw = base_asset();
  // Asked again after 300 other pictures: whether its verdict was kept or dropped meanwhile, the
  // answer must still be a refusal.
  raw["png"] = bad;
  EXPECT_FALSE(PartAsset::validate(raw, true).ok);
}

// The corners may be any two opposite ones. From (0.8, 0.1) and (0.2, 0.9) the smaller and larger
// coordinates are sorted out, and the points come back from the top-left in the order that box
// mode demands, so a box drawn in any direction validates.
TEST(AssetHelpers, BoxPointsAndLabels) {
  const auto box = PartAsset::box_points({0.8, 0.1}, {0.2, 0.9});
  EXPECT_EQ(box[0], (SpritePoint{0.2, 0.1}));
  EXPECT_EQ(box[1], (SpritePoint{0.8, 0.1}));
  EXPECT_EQ(box[2], (SpritePoint{0.8, 0.9}));
  EXPECT_EQ(box[3], (SpritePoint{0.2, 0.9}));
  EXPECT_EQ(PartAsset::box_points_json({1, 1}, {0, 0}), Json::parse("[[0,0],[1,0],[1,1],[0,1]]"));

  // A region suffix does not matter: en_GB reads as English. Languages other than English get the
  // Russian label, as Turkish does here.
  EXPECT_EQ(PartAsset::role_label("outlet", "en_GB"), "Cargo outlet");
  EXPECT_EQ(PartAsset::role_label("outlet", "en"), "Cargo outlet");
  EXPECT_EQ(PartAsset::role_label("outlet", "ru"), "Выход груза");
  EXPECT_EQ(PartAsset::role_label("outlet", "tr"), "Выход груза");
  // This role has no English label, so English falls back to the Russian one instead of showing an
  // empty string.
  EXPECT_EQ(PartAsset::role_label("hook", "en"), "Зацеп верёвки");
  EXPECT_EQ(PartAsset::role_label("snap_b", "ru"), "Стык B");
  EXPECT_EQ(PartAsset::mode_label("y"), "Секциями по высоте");

  const ValidationResult e = PartAsset::error("сбой");
  // A failed result writes just ok and error; the key passed in does not appear, since there is no
  // value to put under it.
  EXPECT_EQ(e.to_json("asset"), Json::parse(R"({"ok":false,"error":"сбой"})"));
}

}  // namespace
}  // namespace cranklet
