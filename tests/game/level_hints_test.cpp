// Choosing the characters' hints for a level, the portrait cut and the card.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/sdl_canvas.hpp"
#include "game/level_hints.hpp"
#include "model/character_names.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"

namespace cranklet {
namespace {

namespace fs = std::filesystem;

PartRecord part(const char* kind, const char* scope) { return PartRecord(Json{{"type", kind}, {"scope", scope}}); }

LevelDocument level(std::vector<std::string> introduce, std::vector<PartRecord> parts, Json dialogue = nullptr) {
  LevelDocument doc;
  if (!introduce.empty()) doc.data["campaign"] = {{"budget", 5}, {"introduce", introduce}};
  doc.parts = std::move(parts);
  if (!dialogue.is_null()) doc.data["dialogue"] = std::move(dialogue);
  return doc;
}

std::string text_of(const LevelHintSet& set, std::string_view actor) {
  for (const auto& [a, t] : set)
    if (a == actor) return t;
  return {};
}

const HintText& mechanism(std::string_view kind) {
  for (const HintText& h : LevelHints::MECHANISM)
    if (h.key == kind) return h;
  throw std::runtime_error("no hint");
}

TEST(LevelHints, TablesAreWhole) {
  std::vector<std::string_view> turkish;
  for (const auto& row : LevelHints::TURKISH) turkish.push_back(row.tr.empty() ? "" : row.key);
  for (const auto& table : {std::span<const HintText>(LevelHints::SIMPLE), std::span<const HintText>(LevelHints::MECHANISM)}) {
    for (const HintText& h : table) {
      EXPECT_FALSE(h.ru.empty() || h.en.empty()) << h.key;
      EXPECT_NE(std::find(turkish.begin(), turkish.end(), h.key), turkish.end()) << h.key;
      for (std::string_view t : {h.ru, h.en}) EXPECT_EQ(t.find('{'), std::string_view::npos) << h.key;
    }
  }
  EXPECT_NE(std::find(turkish.begin(), turkish.end(), "wired_chain"), turkish.end());
}

TEST(LevelHints, EmptyLevelHasNoHints) {
  EXPECT_TRUE(LevelHints::for_level(LevelDocument{}, "ru").empty());
  // Fixed parts do not count.
  EXPECT_TRUE(LevelHints::for_level(level({}, {part("ramp", "level"), part("spring", "level")}), "en").empty());
}

TEST(LevelHints, KindsInOrderAndEntriesInOrder) {
  const auto set = LevelHints::for_level(
      level({"spring"}, {part("domino", "level"), part("ramp", "test"), part("fan", "player"), part("gate", "test")}),
      "en");
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0].first, "vasya");
  EXPECT_EQ(set[1].first, "musya");
  EXPECT_EQ(set[0].second, LevelHints::SIMPLE[0].en);  // ramp: the first kind with a mentor hint
  EXPECT_EQ(set[1].second, std::string(mechanism("spring").en) + " " + std::string(mechanism("fan").en));
  const auto ru = LevelHints::for_level(level({"spring"}, {part("fan", "player")}), "ru_RU");
  EXPECT_EQ(text_of(ru, "musya"), std::string(mechanism("spring").ru) + " " + std::string(mechanism("fan").ru));
  EXPECT_EQ(text_of(ru, "vasya"), "");
}

TEST(LevelHints, LevelLines) {
  const LevelDocument none = level({}, {});
  EXPECT_EQ(text_of(LevelHints::for_level(none, "en", 11), "vasya"), LevelHints::LEVEL_LINES[0].en);
  EXPECT_EQ(text_of(LevelHints::for_level(none, "ru", 15), "vasya"), LevelHints::LEVEL_LINES[2].ru);
  EXPECT_TRUE(LevelHints::for_level(none, "tr", 11).empty());  // no Turkish level lines
  const LevelDocument ramp = level({}, {part("ramp", "test")});
  const std::string turkish = LevelHints::for_level(ramp, "tr_TR", 11)[0].second;
  EXPECT_EQ(turkish, LevelHints::TURKISH[0].tr);
  EXPECT_EQ(text_of(LevelHints::for_level(ramp, "en", 12), "vasya"), LevelHints::LEVEL_LINES[1].en);
  EXPECT_EQ(text_of(LevelHints::for_level(ramp, "en", 13), "vasya"), LevelHints::SIMPLE[0].en);
}

TEST(LevelHints, WiredChain) {
  const auto chain = LevelHints::for_level(
      level({}, {part("pressure_switch", "test"), part("cargo_dispenser", "test"), part("seesaw", "test")}), "en");
  EXPECT_EQ(text_of(chain, "musya"), std::string(LevelHints::WIRED_CHAIN.second) + " " + std::string(mechanism("seesaw").en));
  const auto alone =
      LevelHints::for_level(level({}, {part("cargo_dispenser", "player"), part("pressure_switch", "test")}), "en");
  EXPECT_EQ(text_of(alone, "musya"), LevelHints::WIRED_CHAIN.second);
  const auto tr = LevelHints::for_level(level({}, {part("cargo_dispenser", "test"), part("pressure_switch", "test")}), "tr");
  EXPECT_EQ(text_of(tr, "musya"), LevelHints::TURKISH[27].tr);
}

TEST(LevelHints, DialogueOverrides) {
  const Json dialogue = {{"default_language", "ru"},
                         {"steps",
                          {{"hint_musya", {{"ru", "Смотри на {mentor}!"}}},
                           {"hint_vasya", {{"en", "Own line for {murka}."}, {"pt", "Linha"}}}}}};
  const LevelDocument doc = level({"gate"}, {part("ramp", "test")}, dialogue);
  const auto en = LevelHints::for_level(doc, "en_GB", 11);
  EXPECT_EQ(text_of(en, "vasya"), "Own line for Tilly.");
  EXPECT_EQ(text_of(en, "musya"), "Смотри на Vicky!");  // only the default language has it
  const auto pt = LevelHints::for_level(doc, "pt_BR");
  EXPECT_EQ(text_of(pt, "vasya"), "Linha");
  // "zh" reads the English column.
  const auto zh = LevelHints::for_level(level({"gate"}, {part("ramp", "test")}), "zh");
  EXPECT_EQ(text_of(zh, "vasya"), LevelHints::SIMPLE[0].en);
  EXPECT_EQ(LevelHints::name_for("musya", "zh"), "小栗");
  EXPECT_EQ(LevelHints::name_for("anyone", "ru"), "Вася");
  EXPECT_EQ(LevelHints::name_for("musya", "tr"), "Duman");
}

TEST(LevelHints, CoverKeepsTheAspectInsideTheFace) {
  const gfx::Vec2 art{1100, 850};
  const gfx::Rect tall = LevelHints::cover(LevelHints::CAT_FACE, art, {53, 70});
  EXPECT_NEAR(tall.w / tall.h, 53.0f / 70.0f, 1e-4f);
  EXPECT_FLOAT_EQ(tall.h, 829);
  EXPECT_NEAR(tall.x + tall.w / 2, 183 + 908 / 2.0f, 1e-3f);
  const gfx::Rect wide = LevelHints::cover(LevelHints::MENTOR_FACE, art, {200, 50});
  EXPECT_FLOAT_EQ(wide.w, 884);
  EXPECT_NEAR(wide.y + wide.h / 2, 18 + 810 / 2.0f, 1e-3f);
  // A picture smaller than the region: held within the picture.
  const gfx::Rect small = LevelHints::cover(LevelHints::CAT_FACE, {400, 300}, {10, 10});
  EXPECT_LE(small.right(), 400);
  EXPECT_LE(small.bottom(), 300);
}

// A portrait art folder with two drawn fixture faces, made once for the
// suite.
class HintPictures : public ::testing::Test {
 protected:
  static constexpr gfx::Color kOutside = gfx::Color::rgb(0x2040ff);

  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("cranklet-hints-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "art");
    face(std::string(StoryData::MURKA_NEUTRAL), LevelHints::CAT_FACE, gfx::Color::rgb(0x8a8f99), true);
    face(std::string(MentorPortraits::NEUTRAL), LevelHints::MENTOR_FACE, gfx::Color::rgb(0xf1c7a0), false);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override {
    previous_ = PortraitLocator::instance().root();
    PortraitLocator::instance().set_root(root_.string());
  }
  void TearDown() override { PortraitLocator::instance().set_root(previous_); }

  // A flat picture whose face region holds a round face on a warm ground.
  static void face(const std::string& name, gfx::Rect region, gfx::Color skin, bool ears) {
    gfx::Image img = gfx::Image::filled(1100, 850, kOutside);
    const float cx = region.x + region.w / 2, cy = region.y + region.h / 2, r = region.h * 0.36f;
    for (int y = int(region.y); y < int(region.bottom()); ++y) {
      for (int x = int(region.x); x < int(region.right()); ++x) {
        const float dx = x - cx, dy = y - cy;
        gfx::Color c = gfx::Color::rgb(0xffe2b0);
        if (dx * dx + dy * dy < r * r) c = skin;
        if (ears && std::abs(dx) > r * 0.35f && std::abs(dx) < r * 0.9f && dy < -r * 0.55f && dy > -r * 1.25f &&
            -dy > 1.6f * (std::abs(dx) - r * 0.35f))
          c = skin;
        for (float ex : {-0.38f, 0.38f}) {
          const float ddx = dx - ex * r, ddy = dy + 0.12f * r;
          if (ddx * ddx + ddy * ddy < (r * 0.11f) * (r * 0.11f)) c = gfx::Color::rgb(0x38241d);
        }
        if (std::abs(dx) < r * 0.3f && std::abs(dy - 0.35f * r) < r * 0.03f) c = gfx::Color::rgb(0x8a3a2a);
        img.set_pixel(x, y, c);
      }
    }
    ASSERT_TRUE(gfx::save_png(img, (root_ / name).string()));
  }
  static inline fs::path root_;
  std::string previous_;
};

bool near(gfx::Color a, gfx::Color b, float tolerance = 0.06f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(HintPictures, PortraitShowsOnlyTheFace) {
  for (const char* actor : {"musya", "vasya"}) {
    auto canvas = gfx::HeadlessCanvas::create(120, 120);
    canvas->begin_frame(gfx::colors::white);
    const gfx::Picture p = LevelHints::portrait(*canvas, {10, 10, 53, 70}, actor);
    ASSERT_TRUE(p) << actor;
    EXPECT_EQ(p.width, 1100);
    const gfx::Image shot = canvas->snapshot();
    int outside = 0;
    for (int y = 10; y < 80; ++y)
      for (int x = 10; x < 63; ++x) outside += near(shot.pixel(x, y), kOutside) ? 1 : 0;
    EXPECT_EQ(outside, 0) << actor;
    EXPECT_TRUE(near(shot.pixel(5, 5), gfx::colors::white)) << actor;  // nothing outside the area
    EXPECT_TRUE(near(shot.pixel(70, 40), gfx::colors::white)) << actor;
  }
}

TEST_F(HintPictures, MissingArtDrawsNothing) {
  PortraitLocator::instance().set_root((root_ / "art").string());  // holds no "art/" folder of its own
  auto canvas = gfx::HeadlessCanvas::create(80, 80);
  canvas->begin_frame(gfx::colors::white);
  EXPECT_FALSE(LevelHints::portrait(*canvas, {0, 0, 53, 70}, "musya"));
  EXPECT_TRUE(near(canvas->pixel(20, 20), gfx::colors::white));
}

// The card in the sizes the two screens open it at, in every language,
// written out as pictures.
TEST_F(HintPictures, CardsInTheirSizes) {
  const fs::path dir = CRANKLET_GAME_PAGES_DIR;
  fs::create_directories(dir);
  const LevelDocument doc =
      level({"spring"}, {part("ramp", "test"), part("pressure_switch", "test"), part("cargo_dispenser", "test")});
  const gfx::Vec2 sizes[] = {{440, 86}, {270, 96}};
  for (const char* language : {"ru", "en", "tr"}) {
    const LevelHintSet hints = LevelHints::for_level(doc, language);
    ASSERT_EQ(hints.size(), 2u);
    for (const gfx::Vec2 size : sizes) {
      const float scale = 2;
      const float pad = 12;
      const float w = size.x + 2 * pad;
      const float h = 2 * (size.y + pad) + pad;
      auto canvas = gfx::HeadlessCanvas::create(int(w * scale), int(h * scale), scale);
      const gfx::Color ground = gfx::Color::rgb(0x6e8f86);
      canvas->begin_frame(ground);
      float y = pad;
      for (const auto& [actor, text] : hints) {
        LevelHints::card(*canvas, {pad, y, size.x, size.y}, actor, text, language);
        y += size.y + pad;
      }
      const gfx::Image shot = canvas->snapshot();
      // Paper inside, the ground outside the rounded corner and below the card.
      EXPECT_TRUE(near(shot.pixel(int((pad + size.x - 20) * scale), int((pad + size.y - 6) * scale)),
                       gfx::Color::rgb(0xf9dca6)));
      EXPECT_TRUE(near(shot.pixel(int((pad + 1) * scale), int((pad + 1) * scale)), ground, 0.12f));
      // Ink of the name and of the text lies inside the text column.
      int ink = 0;
      for (int yy = int((pad + 4) * scale); yy < int((pad + size.y - 4) * scale); ++yy)
        for (int xx = int((pad + 67) * scale); xx < int((pad + size.x - 11) * scale); ++xx)
          ink += near(shot.pixel(xx, yy), gfx::Color::rgb(0x38241d), 0.2f) ? 1 : 0;
      EXPECT_GT(ink, 200) << language;
      const std::string name = std::string("hint-card-") + language + "-" + std::to_string(int(size.x)) + "x" +
                               std::to_string(int(size.y)) + ".png";
      EXPECT_TRUE(canvas->save_png((dir / name).string())) << name;
    }
  }
}

}  // namespace
}  // namespace cranklet
