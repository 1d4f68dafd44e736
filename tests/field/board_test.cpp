// The board's part half on a recording canvas: which painter draws which
// kind, the sprite slicing rules, run states, outlines and padlocks, the
// custom sprite bands, and the faults it must not have (endless tiling, NaN
// texture columns, unknown bases, sprites that do not decode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/blueprint_chalk.hpp"
#include "field/board.hpp"
#include "field/guide_rail_art.hpp"
#include "field/parts_scene.hpp"
#include "painter_fixture.hpp"
#include "platform/base64.hpp"
#include "platform/png_encode.hpp"
#include "simulation/run.hpp"

namespace cranklet::field {
namespace {

using namespace testing;
using gfx::Transform;

// Picture regions drawn from the parts atlas, with their size on the field.
struct Slice {
  // Source is measured in picture pixels, dest in drawing units, so dest.w / source.w is the
  // stretch along the strip.
  gfx::Rect source;
  gfx::Rect dest;   // in the command's own frame
  // Measured after the command's transform, so a part's resize scale is included, which dest.w
  // alone would miss.
  float field_w = 0;
  float centre_x = 0;  // field x of the destination's centre
};

std::vector<Slice> slices(const RecordingCanvas& canvas) {
  std::vector<Slice> out;
  for (const DrawCommand& c : canvas.of_kind(DrawKind::picture_region)) {
    // Sending both top corners through the transform and taking their distance gives the right
    // width for turned and mirrored parts too.
    const Vec2 a = c.transform.apply({c.rect.x, c.rect.y}), b = c.transform.apply({c.rect.right(), c.rect.y});
    out.push_back({c.source, c.rect, (b - a).length(), c.transform.apply(c.rect.center()).x});
  }
  return out;
}

// One flat colour is enough, because the tests that use it look at rectangles and command kinds,
// not at the picture's content.
std::string sprite_png(int w, int h) {
  gfx::Image img = gfx::Image::filled(w, h, Color{0.2f, 0.6f, 0.4f, 1});
  return base64::encode(png::encode(img.rgba, img.width, img.height, 4));
}

// Gives a part its own sprite through a definition whose base is the part's own kind. The part is
// taken by value, so the caller's record keeps its old spec. A scale of 100 leaves the asset at
// its stated size.
PartRecord with_asset(PartRecord p, Json asset, double scale = 100) {
  Json def = Json{{"id", "def"}, {"base", p.kind()}, {"scale", scale}};
  def["asset"] = std::move(asset);
  p.spec = std::make_shared<const Json>(def);
  return p;
}

TEST(BoardSprites, PlankCapsKeepTheirWidthAndTheLastTileIsCut) {
  RecordingCanvas canvas;
  Board board;
  // A ramp at 120 %: caps 70 px of an 80 px tall plank over 14 units.
  board._part(canvas, scaled(part("ramp", 0, 0), 120));
  auto all = slices(canvas);
  std::vector<Slice> caps;
  for (const Slice& s : all) {
    // A slice counts as a cap when its source is exactly PLANK_CAP wide, so the test depends on no
    // middle tile having that width.
    if (std::fabs(s.source.w - Board::PLANK_CAP) < 1e-3f) caps.push_back(s);
  }
  ASSERT_EQ(caps.size(), 4u);  // shadow and plank, two ends each
  // The plank picture is 80 px tall and drawn 14 units high, a factor of 0.175. A cap is therefore
  // 70 * 0.175 * 1.2 = 14.7 units at 120 %.
  for (const Slice& s : caps) EXPECT_NEAR(s.field_w, 70 * (14.0f / 80) * 1.2f, 1e-3f);

  // Middle tiles: each shows texture in proportion to its length, so the
  // last, cut one is never squeezed.
  canvas.clear_commands();
  // Worked through: the caps take 2 * 12.25 units and leave 175.5. A whole middle tile is (342 -
  // 140) * 0.175 = 35.35 units, so four fit and the fifth is cut to about 34.1 units, or 195 px of
  // texture.
  Board::_segmented(canvas, "plank", {-100, -7, 200, 14}, 70, 70, gfx::colors::white);
  const float f = 14.0f / 80;
  int cut = 0;
  float covered = 0;
  for (const Slice& s : slices(canvas)) {
    // The ratio must hold for caps and tiles alike. Cutting dest without cutting source by the
    // same share would squeeze the wood grain.
    EXPECT_NEAR(s.dest.w / s.source.w, f, 1e-4f);
    if (s.source.w < 342 - 140 - 1e-3f && s.source.w != 70) ++cut;
    if (s.source.w != 70) covered += s.dest.w;
  }
  EXPECT_EQ(cut, 1);
  // The middle has to fill 200 - 24.5 = 175.5 units, neither leaving a gap before the right cap
  // nor running under it.
  EXPECT_NEAR(covered, 200 - 2 * 70 * f, 0.02f);
}

TEST(BoardSprites, LeverHubStaysCentredWhenResized) {
  for (int step : {-1, 0, 2}) {
    RecordingCanvas canvas;
    Board board;
    PartRecord lever = Catalog::resized(part("seesaw", 0, 0), step);
    // Set after the resize, so the hub is expected at 0 whatever x the resized record carries.
    lever.data["x"] = 0.0;
    board._part(canvas, lever);
    int hubs = 0;
    for (const Slice& s : slices(canvas)) {
      if (std::fabs(s.source.w - Board::LEVER_HUB) < 1e-3f) {
        ++hubs;
        EXPECT_NEAR(s.dest.center().x, 0, 1e-3f) << step;
      }
    }
    // Without this count the centre check above could be skipped altogether when no slice has the
    // hub's width.
    EXPECT_EQ(hubs, 1) << step;
  }
}

TEST(BoardSprites, FittedSpritesRestOnTheBottomAndTheAxeSplits) {
  RecordingCanvas canvas;
  // The box runs from y -50 to -10 and its height is the limit here: the sprite takes all 40
  // units, keeps its proportions and is centred in x.
  Board::_sprite(canvas, "weight", {-50, -50, 100, 40});
  auto s = slices(canvas);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].dest.bottom(), -10, 1e-4f);
  EXPECT_NEAR(s[0].dest.center().x, 0, 1e-4f);
  EXPECT_NEAR(s[0].dest.h, 40, 1e-4f);

  canvas.clear_commands();
  Board::_draw_axe(canvas, 100, gfx::colors::white);
  s = slices(canvas);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].source.w, Board::AXE_SPLIT, 1e-4f);
  EXPECT_NEAR(s[1].source.w, 157, 1e-4f);
  // The right slice keeps its proportions at 32 / 175 units per pixel, about 28.7 units. The left
  // slice takes the rest of the 100 units, so it runs from -50 to about 21.3, and a longer axe
  // stretches only there.
  EXPECT_NEAR(s[1].dest.w, 157 * 32.0f / 175, 1e-3f);
  EXPECT_NEAR(s[1].dest.right(), 50, 1e-4f);
  EXPECT_NEAR(s[0].dest.x, -50, 1e-4f);
  EXPECT_NEAR(s[0].dest.right(), s[1].dest.x, 1e-4f);
}

// Tiling never hangs: a factor of 0 or less draws nothing, a huge strip
// stops at the tile cap, a strip narrower than its caps has no middle.
TEST(BoardSprites, TilingAlwaysEnds) {
  RecordingCanvas canvas;
  const gfx::Rect plank{2, 2, 342, 80};
  Board::_repeat_strip(canvas, plank, 0, 100, 0, 0, gfx::colors::white);
  Board::_repeat_strip(canvas, plank, 0, 100, 0, -1, gfx::colors::white);
  // NaN needs its own case because every comparison with it is false: a guard written as "factor
  // <= 0" would let it into the loop.
  Board::_repeat_strip(canvas, plank, 0, 100, 0, std::nanf(""), gfx::colors::white);
  // A strip of height 0 leads to the same place through _segmented, since the factor comes from
  // height over picture height.
  Board::_segmented(canvas, "plank", {0, 0, 100, 0}, 70, 70, gfx::colors::white);
  EXPECT_EQ(canvas.commands().size(), 0u);
  // A tile is 342 * 0.001 = 0.342 units here, so filling the strip would take billions of draws.
  // The cap on tiles has to end the loop first.
  Board::_repeat_strip(canvas, plank, 0, 1e9f, 0, 0.001f, gfx::colors::white);
  EXPECT_EQ(canvas.commands().size(), std::size_t(Board::MAX_TILES));
  canvas.clear_commands();
  // Each cap is 12.25 units wide, so two need 24.5 and only 10 are there. The middle's length is
  // negative and must give no tile.
  Board::_segmented(canvas, "plank", {0, 0, 10, 14}, 70, 70, gfx::colors::white);
  EXPECT_EQ(canvas.commands().size(), 2u);  // the caps, overlapping
}

TEST(BoardSprites, CustomSpriteCapsKeepTheirLengthAndTheMiddleRepeats) {
  const Json asset{{"png", sprite_png(40, 10)},
                   {"size", Json::array({100, 20})},
                   {"collision", Json{{"mode", "box"}}},
                   {"resize", Json{{"mode", "x"}, {"step", 25}, {"min", 0}, {"max", 4}, {"cap_a", 20}, {"cap_b", 30}}}};
  PartRecord sign = with_asset(part("ramp", 0, 0), asset);
  sign.data["x"] = 0.0;
  sign.data["y"] = 0.0;
  // Four steps of 25 % add the natural length once more: 100 units become 200. The footprint is
  // checked first, because the band sums below rest on that length.
  PartRecord longer = Catalog::resized(sign, 4);
  longer.data["x"] = 0.0;
  ASSERT_NEAR(Catalog::footprint(longer).x, 2 * Catalog::footprint(sign).x, 1e-6);
  auto gfx_canvas = gfx::HeadlessCanvas::create(8, 8);
  ASSERT_TRUE(gfx_canvas);
  // The headless canvas decodes; a recording canvas sees the same calls.
  RecordingCanvas canvas;
  Board board;
  board._part(canvas, longer);
  auto bands = canvas.of_kind(DrawKind::picture_region);
  ASSERT_GE(bands.size(), 4u);
  float first = 1e9f, last = -1e9f;
  const DrawCommand* head = nullptr;
  const DrawCommand* tail = nullptr;
  // The end bands are found by position, not by draw order, so the painter may send caps and
  // middle in any order.
  for (const DrawCommand& c : bands) {
    if (c.rect.x < first) first = c.rect.x, head = &c;
    if (c.rect.right() > last) last = c.rect.right(), tail = &c;
  }
  EXPECT_NEAR(head->rect.w, 20, 1e-3f);  // 100 x 20 %
  EXPECT_NEAR(tail->rect.w, 30, 1e-3f);  // 100 x 30 %
  EXPECT_NEAR(head->source.w, 40 * 0.2f, 1e-3f);
  EXPECT_NEAR(tail->source.w, 40 * 0.3f, 1e-3f);
  // The middle (50 units long by nature) repeats to fill 200 - 50 units.
  float middle = 0;
  for (const DrawCommand& c : bands) {
    if (&c != head && &c != tail) {
      middle += c.rect.w;
      // Half of the 40 px picture covers 50 units, so the middle must show 0.4 px per unit, in a
      // cut tile as well as in a whole one.
      EXPECT_NEAR(c.source.w / c.rect.w, 40 * 0.5f / 50, 1e-4f);
    }
  }
  // Three natural lengths of 50 fill the gap between the caps. A sum catches overlaps and gaps
  // that the ratio check would miss.
  EXPECT_NEAR(middle, 150, 0.02f);
}

// A sprite that does not decode is asked for every frame but decoded and
// reported once; its emblem, coating, guides and padlock still show.
TEST(BoardSprites, BrokenSpriteKeepsItsExtras) {
  auto canvas = gfx::HeadlessCanvas::create(64, 64);
  ASSERT_TRUE(canvas);
  std::vector<std::string> reports;
  canvas->set_reporter([&](const std::string& m) { reports.push_back(m); });
  // The text is valid base64 but not a PNG, so it is the image decoding that fails.
  const Json asset{{"png", base64::encode("not a png at all")}, {"size", Json::array({60, 30})},
                   {"collision", Json{{"mode", "box"}}}, {"anchors", Json{{"hook", Json::array({0.5, 0.5})}}}};
  PartRecord spring = with_asset(part("spring", 0, 0), asset);
  // A part with scope "level" seen in player view gets the padlock, which must not depend on the
  // sprite having loaded.
  spring.data["scope"] = "level";
  spring.data["surface_modifier"] = "sand";
  Board board;
  board.player_view = true;
  board.selected = spring.id();
  for (int frame = 0; frame < 3; ++frame) {
    canvas->begin_frame(Color{0, 0, 0, 1});
    board._part(*canvas, spring);
    canvas->end_frame();
  }
  // Three frames on one canvas give one report, so the failure has to be remembered between
  // frames.
  EXPECT_EQ(reports.size(), 1u);
  RecordingCanvas rec;
  board._part(rec, spring);
  EXPECT_EQ(count(rec, DrawKind::picture), 0u);
  EXPECT_GE(count(rec, DrawKind::arc), 1u);              // the padlock's shackle
  EXPECT_GE(count(rec, DrawKind::circle), 2u);           // the anchor
  EXPECT_GE(count(rec, DrawKind::polyline), 1u);         // the guides
}

TEST(BoardParts, GateMadeCubeReplacesABallSprite) {
  const Json asset{{"png", sprite_png(8, 8)}, {"size", Json::array({21, 21})}, {"collision", Json{{"mode", "box"}}}};
  PartRecord ball = with_asset(part("ball", 0, 0), asset);
  cranklet::Run run;
  Board board;
  board.run = &run;
  RecordingCanvas canvas;
  board._part(canvas, ball);
  EXPECT_EQ(count(canvas, DrawKind::picture), 1u);  // its own sprite
  // A form set by the run takes precedence over the part's own sprite, even though the record and
  // its asset have not changed.
  run.forms.set(ball.id(), "cube");
  canvas.clear_commands();
  board._part(canvas, ball);
  EXPECT_EQ(count(canvas, DrawKind::picture), 0u);
  // The three kinds are added up so the cube may be built from any of them; what counts is that
  // something replaces the sprite.
  EXPECT_GE(count(canvas, DrawKind::polygon) + count(canvas, DrawKind::rect) + count(canvas, DrawKind::rounded_rect), 1u);
  // Received or broken parts are not drawn at all.
  run.received.set(ball.id(), true);
  canvas.clear_commands();
  board._part(canvas, ball);
  EXPECT_EQ(canvas.commands().size(), 0u);
}

// Launch streaks, spring bursts and candle sparks add to a drawing while
// their run state or effect is live, and never on the ghost.
TEST(BoardParts, LiveEffectsShowOnThePartNotOnItsGhost) {
  struct Case {
    const char* kind;
    std::function<void(cranklet::Run&, Board&, const PartRecord&)> live;
  };
  const Case cases[] = {
      {"start", [](cranklet::Run& r, Board&, const PartRecord&) { r.running = true, r.elapsed = 0.1; }},
      {"spring", [](cranklet::Run&, Board& b, const PartRecord& p) { b.spring_bursts[p.id()] = {0.05f, 3}; }},
      {"electric_candle",
       [](cranklet::Run& r, Board&, const PartRecord& p) {
         // Lit at 0.95 and seen at 1.0, the spark is 0.05 s old, well inside its 0.24 s window.
         r.elapsed = 1.0;
         r.candle_ignitions.set(p.id(), 0.95);
       }},
  };
  for (const Case& c : cases) {
    cranklet::Run run;
    Board board;
    board.run = &run;
    const PartRecord p = part(c.kind, 0, 0);
    RecordingCanvas still, live, ghost;
    // This has to be drawn before the case's lambda runs, because all three drawings share one run
    // and one board.
    board._part(still, p);
    c.live(run, board, p);
    board._part(live, p);
    board._part(ghost, p, true);
    EXPECT_GT(live.commands().size(), still.commands().size()) << c.kind;
    if (std::string_view(c.kind) != "electric_candle") {
      EXPECT_LT(ghost.commands().size(), live.commands().size()) << c.kind;
    }
  }
}

// Over carried cargo the hull's near side is drawn again: one textured fan
// of seven points cut from the boat picture, mirrored for a left tray.
TEST(BoardParts, BoatRimIsOneTexturedMeshOverItsCargo) {
  for (const char* direction : {"right", "left"}) {
    cranklet::Run run;
    PartRecord boat = part("boat", 4, 8, 0, Json{{"tray_direction", direction}});
    physics::BodyDef def;
    def.position = Catalog::body_position(boat);
    // The rim needs a real body in the run's world, found through the part's id. Without that
    // entry the boat would have no place in the run to be drawn at.
    const physics::BodyId body = run.world().create_body(def);
    run.bodies.set(boat.id(), body);
    Board board;
    board.run = &run;
    RecordingCanvas canvas;
    board._draw_boat_rim(canvas, boat);
    EXPECT_EQ(canvas.commands().size(), 0u);  // nothing aboard
    BoatState state;
    state.body = body;
    state.cargo = "ball";
    // The cargo is written straight into the waterway's state, so the rim can be tested without
    // stepping a simulation until a ball lands aboard.
    run.waterway._boats.set(boat.id(), state);
    board._draw_boat_rim(canvas, boat);
    auto meshes = canvas.of_kind(DrawKind::mesh);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].vertices.size(), 7u);
    // A fan over n points has n - 2 triangles: 7 points give 5 triangles and 15 indices.
    EXPECT_EQ(meshes[0].indices.size(), 15u);
    const gfx::Rect r = Board::region("boat")->rect;
    const float w = float(meshes[0].picture.width), h = float(meshes[0].picture.height);
    // Texture coordinates run from 0 to 1 and are multiplied back to pixels below. With a picture
    // size of 0 those products would say nothing.
    ASSERT_GT(w, 0);
    for (const gfx::Vertex& v : meshes[0].vertices) {
      EXPECT_GE(v.uv.x * w + 0.01f, r.x);
      EXPECT_LE(v.uv.x * w - 0.01f, r.right());
      // The points must stay in the lower 40 % of the boat's region. Higher ones would paint other
      // parts of the picture over the cargo.
      EXPECT_GE(v.uv.y * h + 0.01f, r.y + 0.6f * r.h);
      EXPECT_LE(v.uv.y * h - 0.01f, r.bottom());
    }
    // A mirrored transform has a negative determinant, so the left tray reuses the same cut of the
    // picture, flipped.
    EXPECT_EQ(meshes[0].transform.determinant() < 0, std::string_view(direction) == "left") << direction;
    // The blueprint draws the hull alone, no sails.
    board.theme = "blueprint";
    canvas.clear_commands();
    board._draw_boat_rim(canvas, boat);
    EXPECT_EQ(count(canvas, DrawKind::polygon), 1u);
  }
}

// On the touch screens a selected rope shows its span under it and no knob;
// elsewhere the knob is drawn (not for the ghost rope itself).
TEST(BoardParts, RopeSpanSelectionAndKnob) {
  PartRecord rope = part("rope", 5, 5);
  // Knobs are told from other circles by their width of 7, and spans from other lines by a width
  // of 9. Changing either size in the painter means changing it here too.
  auto knobs = [](const RecordingCanvas& c) {
    int n = 0;
    for (const DrawCommand& d : c.of_kind(DrawKind::circle)) n += std::fabs(d.width - 7) < 1e-4f ? 1 : 0;
    return n;
  };
  auto spans = [](const RecordingCanvas& c) {
    int n = 0;
    for (const DrawCommand& d : c.of_kind(DrawKind::polyline)) n += std::fabs(d.width - 9) < 1e-4f ? 1 : 0;
    return n;
  };
  Board board;
  board.selected = rope.id();
  RecordingCanvas mouse;
  board._rope(mouse, rope);
  EXPECT_EQ(knobs(mouse), 1);
  EXPECT_EQ(spans(mouse), 0);
  board.player_view = true;
  // Both settings matter: player view with mouse handles switched off is what replaces the knob by
  // the span.
  board.mouse_handles = false;
  RecordingCanvas touch;
  board._rope(touch, rope);
  EXPECT_EQ(knobs(touch), 0);
  EXPECT_EQ(spans(touch), 1);
  Board workshop;
  // A rope that is the board's draft counts as the ghost. A new board is used so that the
  // selection and touch settings above play no part.
  workshop.draft = rope;
  RecordingCanvas ghost;
  workshop._rope(ghost, rope);
  EXPECT_EQ(knobs(ghost), 0);
  EXPECT_TRUE(all_finite(ghost));
}

TEST(BoardParts, FanAtRestShowsNoConeAndARedLamp) {
  // The fan is selected in both passes, so rpm is all that differs. The cone depends on the set
  // speed, but the lamp stays red at 3 rpm too because no run is attached.
  for (int rpm : {0, 3}) {
    RecordingCanvas canvas;
    Board board;
    PartRecord fan = part("fan", 0, 0, 0, Json{{"rpm", rpm}});
    board.selected = fan.id();
    board._part(canvas, fan);
    bool cone = false, red = false;
    // The cone is recognised as a polygon of exactly four points, so no other part of the fan may
    // be drawn as one.
    for (const DrawCommand& c : canvas.of_kind(DrawKind::polygon)) cone = cone || c.points.size() == 4;
    for (const DrawCommand& c : canvas.of_kind(DrawKind::circle)) red = red || near(c.colors[0], Board::LAMP_OFF);
    EXPECT_EQ(cone, rpm > 0);
    EXPECT_TRUE(red);
  }
}

TEST(BoardParts, BlueprintTimerShowsItsDelayBeforeTheRun) {
  RecordingCanvas canvas;
  Board board;
  board.theme = "blueprint";
  // With no run attached the number can only come from the part's own delay, and a whole number is
  // written without decimals.
  board._part(canvas, part("timer", 0, 0, 0, Json{{"delay", 7}}));
  auto texts = canvas.of_kind(DrawKind::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "7");
  EXPECT_TRUE(near(texts[0].colors[0], BlueprintChalk::CHALK));
  canvas.clear_commands();
  BlueprintChalk::timer(canvas, 0, true);
  EXPECT_TRUE(near(canvas.of_kind(DrawKind::text)[0].colors[0], BlueprintChalk::GREEN));
}

TEST(BoardParts, PadlocksOnlyOnFixedMachinePartsInPlayerView) {
  struct Case {
    const char* kind;
    bool player_view;
    const char* scope;
    bool lock;
  };
  // A padlock needs three things together: player view, scope "level" and a kind that is not
  // start, finish or obstacle. The rows change one of these at a time from the first.
  const Case cases[] = {{"spring", true, "level", true},   {"seesaw", true, "level", true},
                        {"spring", false, "level", false}, {"spring", true, "player", false},
                        {"start", true, "level", false},   {"finish", true, "level", false},
                        {"obstacle", true, "level", false}};
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    Board board;
    board.player_view = c.player_view;
    PartRecord p = part(c.kind, 0, 0);
    p.data["scope"] = c.scope;
    board._part(canvas, p);
    bool shackle = false;
    for (const DrawCommand& d : canvas.of_kind(DrawKind::arc)) {
      // Parts may draw arcs of their own, so the shackle is picked out by its width and its ink
      // colour together.
      shackle = shackle || (std::fabs(d.rect.w - 6.2f) < 1e-4f && near(d.colors[0], Board::INK));
    }
    EXPECT_EQ(shackle, c.lock) << c.kind << " " << c.scope;
  }
}

TEST(BoardParts, UnknownBaseDrawsOnlyItsOutline) {
  PartRecord odd = part("ramp", 0, 0);
  // The type is changed after the record has been built as a ramp, which leaves valid fields
  // behind a kind the board has no painter for.
  odd.data["type"] = "hovercraft";
  RecordingCanvas canvas;
  Board board;
  board._part(canvas, odd);
  for (const DrawCommand& c : canvas.commands()) EXPECT_EQ(c.kind, DrawKind::rect_outline);
  EXPECT_TRUE(all_finite(canvas));
}

TEST(BoardParts, EveryKindDrawsFiniteInBothThemesAndRestoresTheTransform) {
  for (const char* theme : {"garage", "blueprint"}) {
    for (const PartKindSpec& spec : Catalog::parts()) {
      RecordingCanvas canvas;
      // Starting from a shifted transform catches a painter that resets to identity instead of
      // restoring what it was given; from identity the two would look the same.
      canvas.translate({10, 20});
      Board board;
      board.theme = theme;
      // The 30 degree turn makes painters apply a real rotation, so a missing restore shows up in
      // the comparison below.
      PartRecord p = part(spec.kind, 3, 4, 30);
      board.selected = p.id();
      board._part(canvas, p);
      board._part(canvas, p, true);
      board._handles(canvas, p);
      // The tray and the rope have painters of their own besides _part, so they are called here to
      // come under the same checks.
      if (spec.kind == "boat") board._draw_tray(canvas, p);
      if (spec.kind == "rope") board._rope(canvas, p);
      EXPECT_TRUE(all_finite(canvas)) << theme << " " << spec.kind;
      EXPECT_EQ(canvas.transform(), Transform::translation({10, 20})) << theme << " " << spec.kind;
      EXPECT_GT(canvas.commands().size(), 0u) << theme << " " << spec.kind;
    }
  }
}

TEST(BoardParts, ResizeHandlesTurnRedWhileAnInvalidResizeRuns) {
  RecordingCanvas canvas;
  Board board;
  PartRecord lever = part("seesaw", 0, 0);
  board._handles(canvas, lever);
  const std::size_t handles = Catalog::resize_handles(lever).size();
  ASSERT_GT(handles, 0u);
  // Each handle is two circles, one over the other, which is why the colour check below reads
  // index 1, the second circle of the first handle.
  EXPECT_EQ(count(canvas, DrawKind::circle), 2 * handles);
  board.resizing = true;
  board.valid_draft = false;
  canvas.clear_commands();
  board._handles(canvas, lever);
  EXPECT_TRUE(near(canvas.of_kind(DrawKind::circle)[1].colors[0], Board::OUTLINE_INVALID));
}

// ---- guide rails and the material gate --------------------------------------

TEST(GuideRails, LeftBendIsTheMirrorOfTheRightBend) {
  PartRecord right = part("spiral_ramp", 0, 0, 0, Json{{"bend_direction", "right_bend"}});
  PartRecord left = part("spiral_ramp", 0, 0, 0, Json{{"bend_direction", "left_bend"}});
  // One footprint serves both bends, so any difference between the drawings comes from the bend
  // direction alone.
  const Vec2 size = to_gfx(Catalog::footprint(right));
  RecordingCanvas a, b;
  GuideRailArt::draw(a, right, size, gfx::colors::white, Color::rgb(0xfff1b9));
  GuideRailArt::draw(b, left, size, gfx::colors::white, Color::rgb(0xfff1b9));
  auto chevrons = [](const RecordingCanvas& c) {
    std::vector<DrawCommand> out;
    for (const DrawCommand& d : c.of_kind(DrawKind::polyline)) {
      // The chevrons are the only polylines this test wants, and their stroke width of 3.1 is what
      // sets them apart from the rail's other lines.
      if (std::fabs(d.width - 3.1f) < 1e-4f) out.push_back(d);
    }
    return out;
  };
  auto ra = chevrons(a), lb = chevrons(b);
  ASSERT_EQ(ra.size(), 2u);
  ASSERT_EQ(lb.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      // The mirrored strips give the same chevron reflected in x (its sides
      // swap, so point k meets point 2 - k).
      EXPECT_TRUE(near(ra[i].points[k], Vec2{-lb[i].points[2 - k].x, lb[i].points[2 - k].y}, 1e-3f));
    }
  }
}

TEST(GuideRails, EachGapPieceCarriesTheWholeWoodStrip) {
  RecordingCanvas canvas;
  PartRecord gap = part("gap_ramp", 0, 0);
  GuideRailArt::draw(canvas, gap, to_gfx(Catalog::footprint(gap)), gfx::colors::white, Color::rgb(0xfff1b9));
  auto quads = canvas.of_kind(DrawKind::picture_quad);
  ASSERT_EQ(quads.size(), 2u);
  // Each of the two pieces maps the full width of the wood strip. Sharing one strip across the gap
  // would give each piece only a part of it.
  for (const DrawCommand& q : quads) {
    EXPECT_NEAR(q.source.x, GuideRailArt::WOOD.x, 1e-3f);
    EXPECT_NEAR(q.source.w, GuideRailArt::WOOD.w, 1e-3f);
  }
  // A band of no length is skipped, not drawn with NaN columns.
  canvas.clear_commands();
  // Both ends are the same point, so the band's length is 0 and dividing a distance by it would
  // give NaN texture columns.
  const std::array<Vec2, 2> dot{Vec2{5, 5}, Vec2{5, 5}};
  GuideRailArt::wood_band(canvas, dot, dot, gfx::colors::white);
  EXPECT_EQ(canvas.commands().size(), 0u);
}

TEST(MaterialGate, PaletteAndHalfTransparentTint) {
  // Stone has a gate colour of its own, while cork falls through to the shared material colour.
  // Ice shows that the light shade is derived from that base colour.
  EXPECT_TRUE(near(MaterialGateArt::material_color("stone"), Color::rgb(0x899fbc)));
  EXPECT_TRUE(near(MaterialGateArt::material_color("cork"), *material_color("cork")));
  EXPECT_TRUE(near(MaterialGateArt::palette("ice").light, material_color("ice")->lightened(0.68f)));
  RecordingCanvas canvas;
  const Color half{1, 1, 1, 0.5f};
  MaterialGateArt::draw(canvas, "wood", half);
  auto hood = canvas.of_kind(DrawKind::picture_region);
  ASSERT_EQ(hood.size(), 1u);
  EXPECT_NEAR(hood[0].colors[0].a, 0.5f, 1e-4f);
  // The tint's alpha is an upper limit for every command: painters may fade further, but nothing
  // may stay more solid than the tint.
  for (const DrawCommand& c : canvas.commands()) EXPECT_LE(c.colors[0].a, 0.5f + 1e-4f);
}

// ---- pixels -------------------------------------------------------------------

TEST(BoardPixels, LongRampCapsMatchTheShortOnesColumnForColumn) {
  auto canvas = gfx::HeadlessCanvas::create(240, 40);
  ASSERT_TRUE(canvas);
  canvas->begin_frame(Color{0, 0, 0, 0});
  Board::_segmented(*canvas, "plank", {10, 5, 80, 14}, 70, 70, gfx::colors::white);
  Board::_segmented(*canvas, "plank", {10, 22, 200, 14}, 70, 70, gfx::colors::white);
  canvas->end_frame();
  // The cap is 12.25 px wide. Cutting that to 12 leaves out the column where cap and middle meet,
  // which may differ between the two lengths.
  const int cap = int(70 * 14.0f / 80);  // 12 px
  for (int x = 10; x < 10 + cap; ++x) {
    for (int dy = 1; dy < 13; dy += 3) EXPECT_EQ(canvas->pixel(x, 5 + dy), canvas->pixel(x, 22 + dy)) << x;
  }
  // The right caps are compared inwards from the last columns: the planks end at x 90 and 210, so
  // their last pixels are 89 and 209.
  for (int x = 0; x < cap; ++x) {
    for (int dy = 1; dy < 13; dy += 3) EXPECT_EQ(canvas->pixel(89 - x, 5 + dy), canvas->pixel(209 - x, 22 + dy)) << x;
  }
}

TEST(BoardPixels, HalfTransparentTintFadesTheHoodToo) {
  auto canvas = gfx::HeadlessCanvas::create(160, 120);
  ASSERT_TRUE(canvas);
  canvas->begin_frame(Color{1, 1, 1, 1});
  // The first gate's shift has to be undone before the second, or the second would land at x 160,
  // outside the canvas.
  canvas->push();
  canvas->translate({40, 60});
  MaterialGateArt::draw(*canvas, "wood", gfx::colors::white);
  canvas->pop();
  canvas->translate({120, 60});
  MaterialGateArt::draw(*canvas, "wood", Color{1, 1, 1, 0.5f});
  canvas->end_frame();
  // Points on the hood above the upper bar (one layer there): half way
  // between the full colour and the white behind.
  for (Vec2 at : {Vec2{-20, -36}, Vec2{-27, -34}, Vec2{14, -37}}) {
    const Color full = canvas->pixel(int(40 + at.x), int(60 + at.y));
    const Color faded = canvas->pixel(int(120 + at.x), int(60 + at.y));
    // Makes sure the sample really lies on the hood. On bare white both gates would read 1 and the
    // fade check would pass without testing anything.
    ASSERT_LT(full.r + full.g + full.b, 2.7f) << at.x << "," << at.y;
    for (float Color::*ch : {&Color::r, &Color::g, &Color::b}) {
      // Over white, half alpha gives (full + 1) / 2: a channel of 0.4 becomes 0.7.
      EXPECT_NEAR(faded.*ch, (full.*ch + 1) / 2, 0.04f) << at.x << "," << at.y;
    }
  }
}

TEST(BoardPixels, ChalkPartsHideTheSheet) {
  auto canvas = gfx::HeadlessCanvas::create(120, 120);
  ASSERT_TRUE(canvas);
  const Color sheet = Color::rgb(0x1c3552);
  canvas->begin_frame(sheet);
  canvas->translate({60, 60});
  BlueprintChalk::crate(*canvas, {80, 60});
  canvas->end_frame();
  // Inside the crate, away from its strokes: the dark fill, not the sheet.
  const Color inside = canvas->pixel(60 - 25, 60 + 18);
  EXPECT_TRUE(near(inside, BlueprintChalk::DARK, 0.02f)) << inside.to_hex();
  EXPECT_TRUE(near(canvas->pixel(3, 3), sheet, 0.02f));
}

TEST(BoardPixels, PartsSheetsAreWritten) {
  for (const char* theme : {"garage", "blueprint"}) {
    auto canvas = gfx::HeadlessCanvas::create(960, 1840, 2);
    ASSERT_TRUE(canvas);
    canvas->set_smooth_edges(true);
    std::vector<std::string> reports;
    canvas->set_reporter([&reports](const std::string& m) { reports.push_back(m); });
    canvas->begin_frame(Color::rgb(0x808080));
    draw_parts_sheet(*canvas, theme);
    canvas->end_frame();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The sheets go to the working directory as parts-garage.png and parts-blueprint.png for
    // viewing by eye. The test checks that they draw without reports and can be saved, not how
    // they look.
    ASSERT_TRUE(canvas->save_png(std::string("parts-") + theme + ".png"));
  }
}

}  // namespace
}  // namespace cranklet::field
