// The widget kit: captions by step and angle, caption colours, texts that
// shrink with the real fonts, the icon of every part kind and definition,
// the icon atlas cells, screws, the pointer, and buttons, borders, avatars
// and regions checked in pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/garage_ui.hpp"
#include "field/painter_fixture.hpp"
#include "field/wire_art.hpp"
#include "model/catalog.hpp"
#include "model/mentor_portraits.hpp"
#include "platform/base64.hpp"
#include "ui/tree.hpp"
#include "platform/files.hpp"
#include <filesystem>
#include <unistd.h>

namespace cranklet::field {
namespace {

using testing::near;

// The game screen as the captions see it: the key comes back unchanged.
struct EchoScreen {
  // Keys are kept in the order of asking, so a test can tell one lookup from several.
  std::vector<std::string> asked;
  std::string say(const std::string& key) {
    asked.push_back(key);
    return key;
  }
};

// Out-of-range steps are pinned to the nearest end of the list instead of failing. The flag picks
// the list: true for lengths, false for part sizes, and each list has its own ends.
TEST(GarageUi, SizeCaptionsByStepClampToTheirLists) {
  struct Case {
    int step;
    bool length;
    std::string_view key;
  };
  // Values past an end repeat its caption: lengths -7 and -2 both read shortest, 4 and 7 both read
  // plus four. The size list stops earlier at the top, where 2, 3 and 9 all read big.
  const Case cases[] = {{-7, true, "length_shortest"},   {-2, true, "length_shortest"}, {-1, true, "length_short"},
                        {0, true, "length_base"},        {1, true, "length_plus_one"},  {2, true, "length_plus_two"},
                        {3, true, "length_plus_three"},  {4, true, "length_plus_four"}, {7, true, "length_plus_four"},
                        {-3, false, "part_size_mini"},   {-1, false, "part_size_small"}, {0, false, "part_size_standard"},
                        {1, false, "part_size_large"},   {2, false, "part_size_big"},   {3, false, "part_size_big"},
                        {9, false, "part_size_big"}};
  for (const Case& c : cases) {
    EchoScreen screen;
    EXPECT_EQ(GarageUi::size_caption(screen, c.step, c.length), c.key) << c.step << " " << c.length;
    // The whole list is compared, so a caption that looked up a second key, or the right key
    // twice, would fail even with the right answer.
    EXPECT_EQ(screen.asked, std::vector<std::string>{std::string(c.key)});
  }
}

// Any angle is brought into one turn before it is named, so whole turns drop out: 360 and -720 are
// flat, -200 is the same as 160 and reads inverted, -300 is the same as 60 and reads steep right.
TEST(GarageUi, TurnCaptionsWrapTheAngleAndNameIt) {
  struct Case {
    double degrees;
    std::string_view key;
  };
  // Ordinary comparisons with NaN are false and an infinity cannot be wrapped into a turn, so
  // these inputs need an answer of their own.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The rows sit on the borders between names. 45 is still a plain right turn while -45.5 is
  // already steep; 90.0004 still counts as upright while 90.01 is inverted; 270 wraps to -90 and
  // is upright again.
  const Case cases[] = {{0, "turn_flat"},           {0.000005, "turn_flat"},        {360, "turn_flat"},
                        {-720, "turn_flat"},        {45, "turn_right"},             {-45, "turn_left"},
                        {10, "turn_right"},         {-45.5, "turn_steep_left"},     {60, "turn_steep_right"},
                        {90, "turn_upright"},       {-90, "turn_upright"},          {90.0004, "turn_upright"},
                        {270, "turn_upright"},      {90.01, "turn_inverted"},       {180, "turn_inverted"},
                        {-180, "turn_inverted"},    {135, "turn_inverted"},         {-200, "turn_inverted"},     {-300, "turn_steep_right"},
                        // Not a number: flat, not a right turn.
                        {nan, "turn_flat"},         {inf, "turn_flat"},             {-inf, "turn_flat"}};
  for (const Case& c : cases) {
    EchoScreen screen;
    EXPECT_EQ(GarageUi::turn_caption(screen, c.degrees), c.key) << c.degrees;
  }
  // The tolerance grows with the numbers compared. At 90 a gap of 0.0008 passes and 0.002 does
  // not; at 0 the limit is far tighter, with 0.000009 passing and 0.00002 failing. The upright and
  // flat rows above sit close to these limits.
  EXPECT_TRUE(approximately_equal(90, 90.0008));
  EXPECT_FALSE(approximately_equal(90, 90.002));
  EXPECT_TRUE(approximately_equal(0, 0.000009));
  EXPECT_FALSE(approximately_equal(0, 0.00002));
}

// A caption is one of two colours, picked from the face alone. Of these faces INK and RUST take
// the cream caption and the other six take ink, so a change to a palette colour or to the
// threshold may flip a row here.
TEST(GarageUi, CaptionInkFollowsTheFaceLuminance) {
  struct Case {
    Color face;
    Color caption;
  };
  const Case cases[] = {{GarageUi::INK, GarageUi::CREAM},   {GarageUi::PAPER, GarageUi::INK}, {GarageUi::CREAM, GarageUi::INK},
                        {GarageUi::GOLD, GarageUi::INK},    {GarageUi::TEAL, GarageUi::INK},  {GarageUi::WOOD, GarageUi::INK},
                        {GarageUi::RUST, GarageUi::CREAM},  {GarageUi::MUTED, GarageUi::INK}};
  for (const Case& c : cases) EXPECT_EQ(GarageUi::caption_color(c.face), c.caption) << c.face.to_hex();
}

TEST(GarageUi, StyleIsTheFramedBox) {
  // Without a third argument the box is raised and carries a shadow; the flat variant below has to
  // ask for it with false.
  const gfx::StyleBox raised = GarageUi::style(GarageUi::GOLD, 13);
  EXPECT_EQ(raised.background, GarageUi::GOLD);
  EXPECT_EQ(raised.border, GarageUi::INK);
  EXPECT_EQ(raised.border_width, (std::array<float, 4>{3, 3, 3, 3}));
  EXPECT_EQ(raised.corner_radius, (std::array<float, 4>{13, 13, 13, 13}));
  EXPECT_EQ(raised.corner_detail, 8);
  EXPECT_FLOAT_EQ(raised.anti_aliasing, 0.8f);
  EXPECT_EQ(raised.shadow, GarageUi::SHADOW);
  EXPECT_EQ(raised.shadow_size, 2);
  EXPECT_EQ(raised.shadow_offset, (Vec2{0, 4}));
  const gfx::StyleBox flat = GarageUi::style(GarageUi::GOLD, 13, false);
  // Both the size and the alpha are zero in a flat box, so neither value alone can bring a shadow
  // back.
  EXPECT_EQ(flat.shadow_size, 0);
  EXPECT_EQ(flat.shadow.a, 0);
}

TEST(GarageUi, TextsShrinkToTheirFloorThenClip) {
  // The floor is not a fixed share of the size: 20 may drop to 15, 13 only to 11, and 10 may not
  // shrink at all.
  EXPECT_EQ(GarageUi::shrink_floor(20), 15);
  EXPECT_EQ(GarageUi::shrink_floor(13), 11);
  EXPECT_EQ(GarageUi::shrink_floor(10), 10);
  struct Language {
    const char* code;
    std::string fits, long_text;
  };
  const Language languages[] = {
      {"ru", "Гараж", "Поставь пружину под самый край полки, чтобы шарик долетел до воронки и не упал"},
      {"en", "Garage", "Put the spring right under the edge of the shelf so the ball reaches the funnel and never drops"},
      {"tr", "Garaj", "Yayı rafın tam kenarının altına koy ki top huniye ulaşsın ve hiç düşmesin diye uğraş"}};
  // Each language runs through the same boxes, because glyph widths and wrapping differ between
  // Cyrillic, plain Latin and the Turkish letters.
  for (const Language& lang : languages) {
    ui::UiTree tree;
    // A short caption keeps its size.
    ui::Label* fits = GarageUi::text(tree.root(), {0, 0, 300, 60}, lang.fits);
    EXPECT_EQ(fits->shown_font_size(), 20) << lang.code;
    // A caption laid over a button or panel must let the pointer through to what lies beneath it.
    EXPECT_EQ(fits->mouse_filter, ui::MouseFilter::ignore);
    EXPECT_TRUE(fits->clip_contents && fits->wrap());
    EXPECT_EQ(fits->v_align, ui::VAlign::center);
    // A caption of many lines in a box of two: down to the floor, then cut.
    for (float size : {20.0f, 13.0f, 10.0f}) {
      // The box height follows the starting size, three units short of two full line heights, so
      // each of the three sizes begins with the same shortage of room.
      const float two_lines = 2 * ui::line_height(gfx::Font::of(size)) - 3;
      ui::Label* label = GarageUi::text(tree.root(), {0, 0, 160, two_lines}, lang.long_text, size, GarageUi::INK, true);
      EXPECT_EQ(label->shown_font_size(), GarageUi::shrink_floor(size)) << lang.code << " " << size;
      // Fewer visible lines than wrapped lines means the text was cut at the floor. At size 10 the
      // floor is 10 itself, so there the cut does all the work.
      EXPECT_LT(label->visible_lines(), int(label->lines().size())) << lang.code << " " << size;
      EXPECT_EQ(label->h_align, ui::HAlign::center);
    }
    // Three lines in a box of two at 20: down to 15, where two still show, the third cut.
    ui::Label* cut = GarageUi::text(tree.root(), {0, 0, 300, 2 * ui::line_height(gfx::Font::of(20)) - 3},
                                    lang.code == std::string("ru") ? "Пружина\nподбросит\nшарик" : "One\ntwo\nthree");
    // Line breaks in the text fix the count at three, so a smaller font cannot save a line. With
    // line height roughly proportional to size, three lines at 15 need about 2.25 lines of size
    // 20, more than the box has.
    EXPECT_EQ(cut->shown_font_size(), 15) << lang.code;
    EXPECT_EQ(cut->lines().size(), 3u) << lang.code;
    EXPECT_EQ(cut->visible_lines(), 2) << lang.code;
    // Three lines at 20 in a box of two: it shrinks until they fit, at 15 at most.
    const std::string three = lang.code == std::string("ru") ? "Пружина\nподбросит\nшарик" : "One\ntwo\nthree";
    // The height is worked out from three lines at the floor size, less five units, so 20 is too
    // large and the result must land from 15 up to just under 20.
    const float box = 3 * ui::line_height(gfx::Font::of(15)) - 6 + 1;
    ui::Label* label = GarageUi::text(tree.root(), {0, 0, 300, box}, three);
    EXPECT_LT(label->shown_font_size(), 20) << lang.code;
    EXPECT_GE(label->shown_font_size(), 15) << lang.code;
  }
}

// ---- icons ------------------------------------------------------------------

template <class T>
T* as(ui::Control* c) {
  // A control of another class gives null, so one call serves as both the type check and the cast.
  // Assert the result before using its fields.
  return dynamic_cast<T*>(c);
}

// The table is used twice: first to prove that it covers the catalog, then to build the icon of
// each row in a fresh tree and check its class, source and placement.
TEST(GarageUi, PartIconOfEveryCatalogKind) {
  struct Row {
    std::string_view kind;
    std::string_view shows;  // a drawn icon's class or the picture's sprite name
  };
  // The last row is a made-up kind: it must still get an icon, the same weight picture that a
  // start part shows.
  const Row rows[] = {{"start", "weight"},           {"finish", "finish"},         {"obstacle", "obstacle"},
                      {"ramp", "plank"},             {"short_ramp", "plank"},       {"gap_ramp", "rail"},
                      {"curved_ramp", "rail"},       {"spiral_ramp", "rail"},      {"domino", "domino"},
                      {"bumper", "cargo"},           {"spring", "spring"},         {"seesaw", "seesaw"},
                      {"gate", "gate"},              {"material_gate", "hood"},    {"cargo_dispenser", "housing"},
                      {"brake_net", "cargo"},        {"bowling_ball", "cargo"},    {"ball_cradle", "cargo"},
                      {"balance_scale", "cargo"},    {"fan", "fan"},               {"boat", "boat"},
                      {"pressure_switch", "pressure_switch"}, {"timer", "timer"},  {"weight", "weight"},
                      {"axe", "axe"},                {"rope", "cargo"},            {"candle", "cargo"},
                      {"electric_candle", "cargo"},  {"ball", "cargo"},            {"cube", "cargo"},
                      {"star", "cargo"},             {"bolt", "bolt"},             {"made_up", "weight"}};
  // Each match adds one, so a catalog kind without a row leaves the sum too low and a doubled row
  // pushes it too high. When a kind is added to the catalog, add its row above.
  std::size_t covered = 0;
  for (const PartKindSpec& spec : Catalog::parts()) {
    for (const Row& r : rows) covered += r.kind == spec.kind;
  }
  EXPECT_EQ(covered, Catalog::parts().size()) << "a catalog kind has no row here";
  for (const Row& r : rows) {
    ui::UiTree tree;
    ui::Control* icon = GarageUi::part_icon(tree.root(), {10, 20, 64, 48}, r.kind);
    ASSERT_TRUE(icon) << r.kind;
    // The icon is attached straight to the given parent and keeps the exact rectangle, so a caller
    // can place it without knowing which class came back.
    EXPECT_EQ(icon->parent(), &tree.root());
    EXPECT_EQ(icon->rect(), (Rect{10, 20, 64, 48})) << r.kind;
    EXPECT_EQ(icon->mouse_filter, ui::MouseFilter::ignore) << r.kind;
    // One rail class and one cargo class serve many kinds, so the class alone proves little; the
    // kind stored in the icon decides what it draws and is compared too.
    if (r.shows == "rail") {
      ASSERT_TRUE(as<GuideRailIcon>(icon)) << r.kind;
      EXPECT_EQ(as<GuideRailIcon>(icon)->kind, r.kind);
    } else if (r.shows == "cargo") {
      ASSERT_TRUE(as<CargoIcon>(icon)) << r.kind;
      EXPECT_EQ(as<CargoIcon>(icon)->kind, r.kind);
    } else if (r.shows == "hood") {
      // The gate hood is identified by its file path, not by a sprite name as in the branch below.
      ASSERT_TRUE(as<ui::PictureRect>(icon));
      EXPECT_EQ(as<ui::PictureRect>(icon)->source.path, art_path(GarageUi::GATE_HOOD));
    } else {
      ASSERT_TRUE(as<ui::PictureRect>(icon)) << r.kind;
      const ui::PictureSource& s = as<ui::PictureRect>(icon)->source;
      EXPECT_EQ(s.name, r.shows) << r.kind;
      // An icon must not fill its box by cropping, as the avatar does with this flag on; a cropped
      // part would be hard to recognise.
      EXPECT_FALSE(as<ui::PictureRect>(icon)->covered) << r.kind;
      ASSERT_TRUE(s.region) << r.kind;
    }
  }
  ui::UiTree tree;
  // The name check in the loop would pass with a wrong rectangle, so for the bolt and the timer
  // the exact region is compared as well.
  auto* bolt = as<ui::PictureRect>(GarageUi::part_icon(tree.root(), {0, 0, 40, 40}, "bolt"));
  EXPECT_EQ(bolt->source.path, art_path(GarageUi::BOLT));
  EXPECT_EQ(*bolt->source.region, GarageUi::BOLT_REGION);
  auto* timer = as<ui::PictureRect>(GarageUi::part_icon(tree.root(), {0, 0, 40, 40}, "timer"));
  EXPECT_EQ(*timer->source.region, ElectricArt::TIMER);
}

// Three resource names have their own icon: two pictograms and the bolt picture. Other kinds,
// unknown ones included, fall through to the coin and never to a null icon.
TEST(GarageUi, ResourceIconsAndPictograms) {
  ui::UiTree tree;
  EXPECT_EQ(as<Pictogram>(GarageUi::resource_icon(tree.root(), {0, 0, 30, 30}, "build_points"))->kind, "build_points");
  EXPECT_EQ(as<Pictogram>(GarageUi::resource_icon(tree.root(), {0, 0, 30, 30}, "base_limit"))->kind, "base_limit");
  EXPECT_EQ(as<ui::PictureRect>(GarageUi::resource_icon(tree.root(), {0, 0, 30, 30}, "bolt"))->source.name, "bolt");
  for (std::string_view kind : {"coin", "", "anything"}) {
    EXPECT_TRUE(as<CoinIcon>(GarageUi::resource_icon(tree.root(), {0, 0, 30, 30}, kind))) << kind;
  }
}

// The picture goes through a real file because the writer takes a path. Calls share one file name
// and overwrite it, which does no harm since the returned text holds its own copy of the bytes.
std::string png_text(int w, int h) {
  gfx::Image image = gfx::Image::filled(w, h, Color::rgb(0x3366cc));
  const std::string path = ::testing::TempDir() + "kit-sprite.png";
  EXPECT_TRUE(gfx::save_png(image, path));
  const auto bytes = files::read(path);
  return base64::encode(bytes.data);
}

// Builds the smallest custom part: an id, the catalog kind it is based on, its settings and, only
// when a sprite text is given, an asset with that sprite. The stated 40 by 40 does not depend on
// the size of the encoded picture.
Json definition(std::string_view base, std::string png, Json settings = Json::object()) {
  Json d = Json::object();
  d["id"] = "custom";
  d["base"] = base;
  d["settings"] = std::move(settings);
  if (!png.empty()) {
    Json asset = Json::object();
    asset["png"] = std::move(png);
    asset["width"] = 40;
    asset["height"] = 40;
    d["asset"] = asset;
  }
  return d;
}

// A custom part shows its own sprite when that decodes; otherwise it shows the icon of its base
// kind, and for an obstacle the picture of the model named in its settings.
TEST(GarageUi, DefinitionIconsFallBackFromTheirSprite) {
  gfx::RecordingCanvas canvas;
  // An empty reporter swallows the messages that the broken sprites may cause, so expected
  // failures do not clutter the test output.
  canvas.set_reporter([](const std::string&) {});
  const std::string good = png_text(8, 8);
  // The text is valid base64 and starts like a PNG, so it gets past the early checks and fails
  // only when the picture itself is decoded.
  const std::string broken = base64::encode("\x89PNG not really");
  struct Case {
    std::string_view base;
    std::string png;
    Json settings;
    bool sprite_shows;
    std::string_view fallback;  // name of the icon shown otherwise
  };
  // The model name overrules the base kind: the same obstacle shows the hammer with this setting
  // and the obstacle picture without it.
  Json hammer = Json::object();
  hammer["model"] = "hammer";
  const Case cases[] = {
      {"ramp", good, Json::object(), true, "plank"},
      {"ramp", broken, Json::object(), false, "plank"},
      {"obstacle", broken, hammer, false, "hammer"},
      {"obstacle", "", hammer, false, "hammer"},
      {"obstacle", "", Json::object(), false, "obstacle"},  // the crate model
      {"ball", "", Json::object(), false, "cargo"},
  };
  for (const Case& c : cases) {
    ui::UiTree tree;
    const Json def = definition(c.base, c.png, c.settings);
    ui::Control* icon = GarageUi::part_definition_icon(tree.root(), {0, 0, 48, 48}, def);
    ASSERT_TRUE(icon);
    // Drawing comes before the checks, because the fallback's visibility is read only after the
    // canvas has been handed the sprite.
    canvas.begin_frame(gfx::colors::white);
    tree.draw(canvas);
    auto* picture = as<ui::PictureRect>(icon);
    ui::Control* shown = icon;
    // Two shapes of result are possible: a picture that carries the sprite with the fallback icon
    // inside it, or the plain icon itself when there was no sprite. Afterwards the variable points
    // at the icon the player sees in either case.
    if (picture && !picture->source.sprite.empty()) {
      EXPECT_EQ(picture->source.sprite, c.png);
      ASSERT_TRUE(picture->fallback());
      EXPECT_EQ(picture->fallback()->visible(), !c.sprite_shows) << c.base;
      // With the sprite showing and the fallback hidden, there is no replacement icon left to
      // compare.
      if (c.sprite_shows) continue;
      shown = picture->fallback();
    }
    // A good sprite has already left the loop. Getting here with one means that the icon was built
    // without it.
    EXPECT_FALSE(c.sprite_shows) << c.base;
    if (c.fallback == "cargo") {
      EXPECT_TRUE(as<CargoIcon>(shown));
    } else {
      ASSERT_TRUE(as<ui::PictureRect>(shown));
      EXPECT_EQ(as<ui::PictureRect>(shown)->source.name, c.fallback) << c.base;
    }
  }
}

// The atlas is three cells wide and filled row by row in the order of the names. Reordering the
// names without the picture would give keys the wrong drawings.
TEST(GarageUi, IconCellsFollowTheKeyOrder) {
  for (std::size_t i = 0; i < GarageUi::ICON_NAMES.size(); ++i) {
    const auto cell = GarageUi::icon_cell(GarageUi::ICON_NAMES[i]);
    ASSERT_TRUE(cell);
    // The remainder gives the column and whole division the row. Index 7 is column 1, row 2, so
    // its cell starts at 418, 836, which is the dice cell checked at the end.
    EXPECT_EQ(*cell, (Rect{418.0f * (i % 3), 418.0f * (i / 3), 418, 418})) << GarageUi::ICON_NAMES[i];
  }
  // A key outside the nine is an empty picture, never a cell at -1.
  EXPECT_FALSE(GarageUi::icon_cell("settings"));
  ui::UiTree tree;
  // An unknown key still returns a control, so callers need no null check; only its source is
  // empty.
  ui::PictureRect* none = GarageUi::icon(tree.root(), {0, 0, 40, 40}, "settings");
  EXPECT_TRUE(none->source.empty());
  gfx::RecordingCanvas canvas;
  canvas.begin_frame(gfx::colors::white);
  tree.draw(canvas);
  // Both kinds of picture command are looked for, since an empty source must draw neither a cut
  // region nor a whole picture.
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture_region).empty());
  EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture).empty());
  EXPECT_EQ(GarageUi::icon(tree.root(), {0, 0, 40, 40}, "dice")->source.region, (Rect{418, 836, 418, 418}));
}

// The rectangle's corners are the screw centres. Each screw adds two children, the head and then
// its slot, so the slot is painted over the head.
TEST(GarageUi, ScrewsGoCornerByCornerWithTheirSlots) {
  ui::UiTree tree;
  GarageUi::screws(tree.root(), {20, 30, 100, 50});
  ASSERT_EQ(tree.root().child_count(), 8u);
  // Left before right, top before bottom. The child indexes below rely on this order: screw i has
  // its head at 2i and its slot at 2i + 1.
  const Vec2 corners[] = {{20, 30}, {120, 30}, {20, 80}, {120, 80}};
  for (int i = 0; i < 4; ++i) {
    auto* head = as<ui::Panel>(tree.root().child(2 * i));
    auto* slot = as<KitRule>(tree.root().child(2 * i + 1));
    ASSERT_TRUE(head && slot);
    // The head is 8 units wide and centred on its corner, so the last one, at 120, 80, starts at
    // 116, 76.
    EXPECT_EQ(head->rect(), (Rect{corners[i].x - 4, corners[i].y - 4, 8, 8}));
    EXPECT_EQ(head->style.background, GarageUi::SCREW);
    EXPECT_EQ(head->style.border_width, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(head->style.corner_radius[0], 5);
    EXPECT_EQ(head->style.shadow_size, 0);
    // The slot's ends are stored relative to its own position, so both are added before comparing.
    // For the first screw the line runs from 18, 29 to 22, 31, a slight slant through the centre.
    EXPECT_TRUE(near(slot->position() + slot->from, corners[i] - Vec2{2, 1}));
    EXPECT_TRUE(near(slot->position() + slot->to, corners[i] + Vec2{2, 1}));
    EXPECT_EQ(slot->color, GarageUi::INK);
    EXPECT_EQ(slot->width, 1);
  }
}

// The kit's pointer comes with the mentor's copy area already protected. An empty target is
// allowed and means waiting: the control exists but stays hidden until it is aimed.
TEST(GarageUi, FocusKeepsOffTheMentorsLinesAndWaitsWhenIdle) {
  ui::UiTree tree;
  GuideFocus* aimed = GarageUi::focus(tree.root(), {40, 300, 80, 40});
  EXPECT_EQ(aimed->protected_area, GarageUi::MENTOR_COPY);
  EXPECT_TRUE(aimed->aimed());
  EXPECT_TRUE(aimed->visible());
  EXPECT_EQ(aimed->mouse_filter, ui::MouseFilter::ignore);
  GuideFocus* idle = GarageUi::focus(tree.root(), {});
  EXPECT_FALSE(idle->aimed());
  EXPECT_FALSE(idle->visible());
  idle->aim({10, 10, 20, 20});
  EXPECT_TRUE(idle->visible());
}

// All the state styles are derived from the one face colour, so a caller passes only that. The
// pressed and disabled faces lose their shadow, which makes them look sunk or flat.
TEST(GarageUi, ButtonsGetFiveStylesAndTheirCaptions) {
  ui::UiTree tree;
  int presses = 0;
  ui::Button* b = GarageUi::button(tree.root(), {10, 10, 120, 44}, "Собрать машину из всех деталей гаража",
                                   [&] { ++presses; }, GarageUi::RUST);
  EXPECT_EQ(b->style_normal.background, GarageUi::RUST);
  EXPECT_EQ(b->style_hover.background, GarageUi::RUST.lightened(0.14f));
  EXPECT_EQ(b->style_pressed.background, GarageUi::RUST.darkened(0.14f));
  EXPECT_EQ(b->style_pressed.shadow_size, 0);
  EXPECT_EQ(b->style_disabled.background, GarageUi::RUST.blended(GarageUi::MUTED, 0.66f));
  EXPECT_EQ(b->style_disabled.shadow_size, 0);
  EXPECT_EQ(b->style_focus.border, GarageUi::CREAM);
  // The focus style is a border without a middle, so it can lie over any other state and leave
  // that state's face visible.
  EXPECT_FALSE(b->style_focus.draw_center);
  EXPECT_EQ(b->text_color, GarageUi::CREAM);
  EXPECT_EQ(b->text_disabled, GarageUi::INK.lightened(0.13f));
  EXPECT_TRUE(b->pointing_cursor);
  EXPECT_EQ(b->font().size, 19);
  EXPECT_EQ(b->rect(), (Rect{10, 10, 120, 44}));
  // The caption is too long for 120 units. Only the shown text is shortened with an ellipsis; the
  // stored text stays whole.
  EXPECT_NE(b->shown_text(), b->text());
  EXPECT_NE(b->shown_text().find("…"), std::string::npos);
  // A press and a release over the button together count as one action.
  tree.feed(ui::InputEvent::mouse_press({50, 30}));
  tree.feed(ui::InputEvent::mouse_release({50, 30}));
  EXPECT_EQ(presses, 1);
  // An empty action: shown, pressable, does nothing.
  ui::Button* idle = GarageUi::button(tree.root(), {10, 100, 120, 44}, "Ok", nullptr);
  tree.feed(ui::InputEvent::mouse_press({50, 120}));
  tree.feed(ui::InputEvent::mouse_release({50, 120}));
  // The count staying at one also shows that the second button's click did not reach the first.
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(idle->text_color, GarageUi::INK);
}

// ---- pixels -----------------------------------------------------------------

bool close(Color a, Color b, float tol = 0.03f) { return near(a, b, tol); }

// Each state is reached through real input or the disabled switch, not by choosing a style, so the
// check covers both the choice of style and its drawing.
TEST(GarageUiPixels, ButtonFacesInTheirFiveStates) {
  auto canvas = gfx::HeadlessCanvas::create(200, 80);
  ASSERT_TRUE(canvas);
  struct State {
    const char* name;
    std::function<void(ui::UiTree&, ui::Button&)> enter;
    Color face;
  };
  const Color c = GarageUi::TEAL;
  const State states[] = {
      {"normal", [](ui::UiTree&, ui::Button&) {}, c},
      {"hover", [](ui::UiTree& t, ui::Button&) { t.feed(ui::InputEvent::mouse_move({100, 40})); }, c.lightened(0.14f)},
      {"pressed",
       [](ui::UiTree& t, ui::Button&) {
         // The pointer is moved onto the button before the press, as a real mouse would do it, so
         // the button is hovered first.
         t.feed(ui::InputEvent::mouse_move({100, 40}));
         t.feed(ui::InputEvent::mouse_press({100, 40}));
       },
       c.darkened(0.14f)},
      {"disabled", [](ui::UiTree&, ui::Button& b) { b.set_disabled(true); }, c.blended(GarageUi::MUTED, 0.66f)},
      {"focus", [](ui::UiTree& t, ui::Button&) { t.feed(ui::InputEvent::key_press(ui::Key::tab)); }, c},
  };
  for (const State& s : states) {
    // A new tree for each state keeps hover, press and focus from leaking into the next one; only
    // the canvas is shared, and each frame starts from white.
    ui::UiTree tree{{200, 80}};
    ui::Button* b = GarageUi::button(tree.root(), {20, 10, 160, 56}, "", nullptr, c);
    s.enter(tree, *b);
    canvas->begin_frame(gfx::colors::white);
    tree.draw(*canvas);
    // The face inside the border, over white (the disabled face is partly transparent).
    const Color expected = s.face.a < 1 ? gfx::colors::white.blended(s.face.with_alpha(1), s.face.a) : s.face;
    // Row 38 is the middle of the button, 10 + 56 / 2, and column 40 is 20 units in from the left,
    // well clear of the border.
    EXPECT_TRUE(close(canvas->pixel(40, 38), expected)) << s.name << " " << canvas->pixel(40, 38).to_hex();
    // The 3-unit ink border on the straight edge.
    // The 3-unit border on the straight edge: ink, cream over it with the focus.
    const Color border = std::string(s.name) == "focus" ? GarageUi::CREAM : GarageUi::INK;
    // The top border covers rows 10 to 12 and the left one columns 20 to 22. Row 11 and column 21
    // are the middle pixels, farthest from the smoothed edges.
    EXPECT_TRUE(close(canvas->pixel(100, 11), border, 0.05f)) << s.name << " " << canvas->pixel(100, 11).to_hex();
    EXPECT_TRUE(close(canvas->pixel(21, 38), border, 0.05f)) << s.name;
  }
}

TEST(GarageUiPixels, PanelsHaveThreeUnitInkBordersRoundTheirCorners) {
  auto canvas = gfx::HeadlessCanvas::create(200, 200);
  ui::UiTree tree{{200, 200}};
  GarageUi::panel(tree.root(), {20, 20, 160, 160}, GarageUi::PAPER, 16);
  canvas->begin_frame(gfx::colors::white);
  tree.draw(*canvas);
  // Along the diagonal of the top-left corner: white outside, ink for about
  // three units across the rounded edge, then paper.
  const float d = 16 - 16 / std::sqrt(2.0f);  // the arc's depth from the corner on the diagonal
  // For radius 16 the depth is about 4.69, so the curve crosses the diagonal near 24.69 and edge
  // is 24. The inner curve, of radius 13, crosses it near 26.81. Pixel 22 is therefore outside, 25
  // lies in the ink and 28 in the paper.
  const int edge = int(20 + d);
  EXPECT_TRUE(close(canvas->pixel(edge - 2, edge - 2), gfx::colors::white, 0.05f));
  EXPECT_TRUE(close(canvas->pixel(edge + 1, edge + 1), GarageUi::INK, 0.06f)) << canvas->pixel(edge + 1, edge + 1).to_hex();
  EXPECT_TRUE(close(canvas->pixel(edge + 4, edge + 4), GarageUi::PAPER, 0.06f)) << canvas->pixel(edge + 4, edge + 4).to_hex();
  // These rows are clear of the rounded corners. Columns 20 and 23, where the border begins and
  // the paper takes over, are left unchecked.
  for (int y : {60, 100, 140}) {
    EXPECT_TRUE(close(canvas->pixel(21, y), GarageUi::INK, 0.05f));
    EXPECT_TRUE(close(canvas->pixel(22, y), GarageUi::INK, 0.05f));
    EXPECT_TRUE(close(canvas->pixel(24, y), GarageUi::PAPER, 0.05f));
  }
}

// Points the portrait lookup at a temporary folder, so that a test can supply its own mentor
// picture. The locator is shared by the whole process, so the root must be put back after each
// test.
class PortraitRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = ::testing::TempDir() + "kit-portraits-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder + "/art");
    PortraitLocator::instance().set_root(folder);
  }
  void TearDown() override {
    // The root is restored before the folder goes, so the locator never points at a deleted
    // directory.
    PortraitLocator::instance().set_root(CRANKLET_SOURCE_ROOT);
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

// The box is wider than it is high, so the square face region is scaled to the full width of 100
// and cropped to 60 in height. Red anywhere in the box would mean that the cut went outside the
// face square.
TEST_F(PortraitRoot, AvatarCoversItsBoxWithTheFaceSquare) {
  // A portrait whose face square is green and everything else red.
  gfx::Image portrait = gfx::Image::filled(1068, 828, Color{1, 0, 0, 1});
  for (int y = 25; y < 25 + 748; ++y)
    for (int x = 224; x < 224 + 748; ++x) portrait.set_pixel(x, y, Color{0, 0.8f, 0, 1});
  ASSERT_TRUE(gfx::save_png(portrait, folder + "/art/mentor.png"));
  auto canvas = gfx::HeadlessCanvas::create(120, 80);
  ui::UiTree tree{{120, 80}};
  ui::PictureRect* avatar = GarageUi::avatar(tree.root(), {10, 10, 100, 60});
  EXPECT_TRUE(avatar->covered);
  canvas->begin_frame(gfx::colors::white);
  tree.draw(*canvas);
  // The four corner pixels and one near the middle: the box ends at 110 and 70, so 109 and 69 are
  // its last column and row.
  for (Vec2 p : {Vec2{10, 10}, Vec2{109, 10}, Vec2{10, 69}, Vec2{109, 69}, Vec2{60, 40}})
    EXPECT_TRUE(close(canvas->pixel(int(p.x), int(p.y)), Color{0, 0.8f, 0, 1}, 0.05f)) << p.x << "," << p.y;
  // Cropping must also hold on the outside: five units left of the box nothing is painted.
  EXPECT_TRUE(close(canvas->pixel(5, 40), gfx::colors::white));
}

TEST_F(PortraitRoot, ASmallerReplacedPortraitIsCutNotOverread) {
  // 300 x 200: the avatar square reaches far past it; only the picture's own
  // pixels are drawn, fitted into what is left of the square.
  ASSERT_TRUE(gfx::save_png(gfx::Image::filled(300, 200, Color{0, 0, 1, 1}), folder + "/art/mentor.png"));
  gfx::RecordingCanvas canvas;
  ui::UiTree tree{{200, 200}};
  GarageUi::avatar(tree.root(), {0, 0, 50, 50});
  canvas.begin_frame(gfx::colors::white);
  tree.draw(canvas);
  const auto drawn = canvas.of_kind(gfx::DrawKind::picture_region);
  // Exactly one picture command, so the remaining pixels are not tiled or drawn a second time.
  ASSERT_EQ(drawn.size(), 1u);
  const Rect source = drawn[0].source;
  // The face square starts at 224, 25 and would reach 972, 773. In a 300 by 200 picture at most 76
  // by 175 pixels of it remain, and the source rectangle must stay inside them.
  EXPECT_GE(source.x, 224);
  EXPECT_GE(source.y, 25);
  EXPECT_LE(source.right(), 300);
  EXPECT_LE(source.bottom(), 200);
}

}  // namespace
}  // namespace cranklet::field
