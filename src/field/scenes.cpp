/*
 * Turns a scene name into a finished picture. draw_scene tries the guide scenes first, then its
 * own names, and wraps its own in begin_frame and end_frame, so the sheet functions expect an open
 * frame. The painters sheet stacks its helpers at fixed heights on a page of 480 by 920, and they
 * call the art painters directly with hand-picked values, without a Board or a run. Painters that
 * draw around the origin mostly go through at, which sets a frame and restores it; those that read
 * a position from a part record get a translated canvas.
 */
#include "field/scenes.hpp"
#include "field/parts_scene.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "canvas/effects.hpp"
#include "field/board_mounts.hpp"
#include "field/board_part_art.hpp"
#include "field/funnel_art.hpp"
#include "field/guide_scenes.hpp"
#include "field/mechanism_art.hpp"
#include "field/rigging_art.hpp"
#include "field/surface_art.hpp"
#include "field/wire_art.hpp"
#include "model/catalog.hpp"
#include "model/surface_options.hpp"

namespace cranklet::field {

namespace {

using gfx::Font;
using gfx::Transform;

constexpr Color LABEL = Color::rgb(0x392b24);
constexpr Color BLUEPRINT_LABEL = Color::rgb(0xdbe8f5);

// at.x is the middle of the text, while at.y goes to draw_text unchanged. The default colour is
// dark, so the blueprint sheet passes BLUEPRINT_LABEL.
void label(Canvas& canvas, std::string_view text, Vec2 at, Color color = LABEL) {
  const Font font = Font::of(9);
  canvas.draw_text(text, {at.x - canvas.measure_text(text, font).width / 2, at.y}, font, color);
}

// Draws f in a frame at `at` (design units), scaled.
void at(Canvas& canvas, Vec2 where, float scale, const std::function<void()>& f) {
  // The push and pop also undo what f does to the transform, which mounts relies on for its
  // dispenser. f runs before this returns, so lambdas may capture locals by reference.
  canvas.push();
  canvas.apply(Transform::frame(where, 0, scale));
  f();
  canvas.pop();
}

// The id is the kind followed by 1, and the given settings overwrite the catalogue's one by one.
// cells is in catalogue position units, which to_gfx turns into canvas units.
PartRecord part(std::string_view kind, Vec2 cells, double angle = 0, Json settings = Json::object()) {
  PartRecord p = Catalog::entry(std::string(kind) + "1", kind, {cells.x, cells.y}, angle);
  for (auto it = settings.begin(); it != settings.end(); ++it) p.data["settings"][it.key()] = it.value();
  return p;
}

void cargo_rows(Canvas& canvas, float y) {
  const auto& materials = SurfaceOptions::MATERIAL_IDS;
  const std::array<std::string_view, 3> kinds{"ball", "cube", "star"};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    for (std::size_t m = 0; m < materials.size(); ++m) {
      const Vec2 c{32 + 50.0f * float(m), y + 26.0f * float(k) * 1.2f};
      at(canvas, c, 1.0f, [&] { BoardPartArt::moving_shape(canvas, kinds[k], materials[m]); });
    }
  }
  for (std::size_t m = 0; m < materials.size(); ++m) label(canvas, materials[m], {32 + 50.0f * float(m), y + 72});
}

void small_parts(Canvas& canvas, float y) {
  at(canvas, {30, y}, 1, [&] { BoardPartArt::form(canvas, "any", {0, 0}, 1, Color::rgb(0x4b9e91)); });
  label(canvas, "any", {30, y + 14});
  at(canvas, {66, y}, 1, [&] { BoardPartArt::moving_shape(canvas, "cube", "wood", 1, Color{1, 0.6f, 0.6f, 1}); });
  label(canvas, "tinted", {66, y + 14});
  at(canvas, {100, y}, 1, [&] { BoardPartArt::domino(canvas, {12, 30}); });
  at(canvas, {130, y}, 1, [&] { RiggingArt::draw_ball(canvas, 15); });
  at(canvas, {176, y + 4}, 1, [&] { RiggingArt::draw_cradle(canvas, {52, 20}); });
  at(canvas, {176, y - 14}, 0.62f, [&] { BoardPartArt::moving_shape(canvas, "ball", "metal"); });
  label(canvas, "cradle", {176, y + 18});
  // Candles: plain lit and out, electric lit and out, and the spark.
  const std::array<std::pair<bool, bool>, 4> candles{{{false, true}, {false, false}, {true, true}, {true, false}}};
  // In each pair the first value means electric and the second lit, and they are passed on in that
  // order. The 0.3 step gives each candle a different first argument.
  for (std::size_t i = 0; i < candles.size(); ++i) {
    at(canvas, {228 + 36.0f * float(i), y + 4}, 1,
       [&] { BoardPartArt::candle(canvas, 0.3f * float(i), gfx::colors::white, candles[i].first, candles[i].second); });
  }
  at(canvas, {372, y + 4}, 1, [&] {
    BoardPartArt::candle(canvas, 0, gfx::colors::white, true, false);
    BoardPartArt::candle_spark(canvas, 0.08f);
  });
  label(canvas, "candles, spark", {300, y + 18});
  at(canvas, {428, y}, 1, [&] { BoardPartArt::fan_rotor(canvas, 0.4f); });
  label(canvas, "rotor", {428, y + 18});
}

void obstacles(Canvas& canvas, float y) {
  struct Model {
    const char* id;
    Vec2 size;
    Vec2 where;
  };
  const std::array<Model, 7> models{{{"wrench", {90, 28}, {55, y}},
                                     {"hammer", {86, 46}, {150, y}},
                                     {"screwdriver", {100, 20}, {250, y}},
                                     {"saw", {112, 42}, {375, y}},
                                     {"crate_long", {204, 68}, {80, y + 62}},
                                     {"crate_open", {120, 142}, {225, y + 62}},
                                     {"crate_long_open", {204, 142}, {380, y + 62}}}};
  for (const Model& m : models) {
    // Models over 150 wide or 60 high are halved, the others drawn at 0.85. crate_open, 120 by
    // 142, becomes 60 by 71. The label uses the same k, here 35.5 + 2 below the centre, so it
    // stays just under the drawn shape.
    const float k = m.size.x > 150 || m.size.y > 60 ? 0.5f : 0.85f;
    at(canvas, m.where, k, [&] { BoardPartArt::obstacle(canvas, m.id, m.size); });
    label(canvas, m.id, m.where + Vec2{0, m.size.y * k / 2 + 2});
  }
}

void effects(Canvas& canvas, float y) {
  const std::array<float, 4> ages{0, 0.08f, 0.16f, 0.3f};
  for (std::size_t i = 0; i < ages.size(); ++i) {
    const Vec2 c{30 + 44.0f * float(i), y};
    // spring_burst, rope_heat and embers take their point as an argument and need no frame, unlike
    // inlet_launch, which goes through at. The ages are fixed, so the picture shows chosen moments
    // without a clock.
    BoardPartArt::spring_burst(canvas, c, ages[i]);
  }
  label(canvas, "burst 0 .. 0.3 s", {96, y + 14});
  for (std::size_t i = 0; i < 3; ++i) {
    at(canvas, {214 + 40.0f * float(i), y - 10}, 1, [&] { BoardPartArt::inlet_launch(canvas, 0.06f * float(i)); });
  }
  label(canvas, "launch", {254, y + 14});
  for (std::size_t i = 0; i < 3; ++i) BoardPartArt::rope_heat(canvas, {330 + 16.0f * float(i), y}, 0.5f * float(i));
  label(canvas, "heat", {346, y + 14});
  BoardPartArt::embers(canvas, {410, y + 6}, 0.12f);
  BoardPartArt::embers(canvas, {450, y + 6}, 0.3f);
  label(canvas, "embers", {430, y + 14});
}

void funnels(Canvas& canvas, float y) {
  // The arrays are paired by index and not combined: ball with metal, cube with cork, star with
  // ice. The loop counts forms only, so both must keep the same length.
  const std::array<const char*, 4> forms{"ball", "cube", "star", "any"};
  const std::array<const char*, 4> materials{"metal", "cork", "ice", "any"};
  for (std::size_t i = 0; i < forms.size(); ++i) {
    PartRecord f = part("finish", {0, 0}, 0, Json{{"form", forms[i]}, {"material", materials[i]}, {"count", 1}});
    const Vec2 c{44 + 76.0f * float(i), y};
    at(canvas, c, 1, [&] { FunnelArt::draw_rim(canvas, f); });
    label(canvas, std::string(forms[i]) + " / " + materials[i], c + Vec2{0, 14});
  }
  // A funnel with its count plate, the front layer alone beside it.
  PartRecord counted = part("finish", {8.6f, 0}, 0, Json{{"form", "star"}, {"material", "glass"}, {"count", 12}});
  // draw_rim paints around the origin, whereas draw_count takes its place from the record. The rim
  // is therefore framed at the record's position, and one translation moves both; shifting just
  // one would part the plate from its funnel.
  canvas.push();
  canvas.translate({0, y + 12});
  at(canvas, to_gfx(Catalog::position(counted)), 1, [&] { FunnelArt::draw_rim(canvas, counted); });
  FunnelArt::draw_count(canvas, counted);
  canvas.pop();
  PartRecord front = part("finish", {0, 0}, 0, Json{{"form", "cube"}, {"material", "rubber"}});
  at(canvas, {44, y + 52}, 1, [&] { FunnelArt::draw_rim(canvas, front, true); });
  label(canvas, "front only", {44, y + 66});
  PartRecord box = part("start", {0, 0}, 0, Json{{"form", "star"}, {"material", "stone"}});
  at(canvas, {130, y + 48}, 1, [&] { StartBoxArt::draw(canvas, box); });
  at(canvas, {200, y + 48}, 1, [&] { StartBoxArt::draw(canvas, box, gfx::colors::white, true); });
  label(canvas, "start box, flap", {165, y + 72});
  PartRecord plain = part("start", {0, 0});
  plain.data["settings"].erase("material");
  at(canvas, {270, y + 48}, 1, [&] { StartBoxArt::draw(canvas, plain, Color{0.85f, 0.9f, 1, 1}); });
}

void rigging(Canvas& canvas, float y) {
  at(canvas, {36, y}, 1, [&] { RiggingArt::draw_spring(canvas, {40, 27}, 0); });
  at(canvas, {84, y}, 1, [&] { RiggingArt::draw_spring(canvas, {40, 27}, 6); });
  label(canvas, "spring 0, 6", {60, y + 22});
  PartRecord balance = part("balance_scale", {0, 0});
  canvas.push();
  // The balance reads its place from the record, here (0, 0), so the translation alone decides
  // where it appears.
  canvas.translate({190, y - 26});
  RiggingArt::draw_balance(canvas, balance, {110, 79});
  canvas.pop();
  canvas.push();
  canvas.translate({330, y - 26});
  // These poses count from the translated origin and have to suit the tilted beam. With width 110
  // and angle -0.22 the hinges are near (-38.5, 8.6) and (38.5, -8.6). The cups hang 23 to 25
  // units lower, close to the resting 42 * 110 / 184 = 25.
  const std::array<BodyPose, 2> cups{BodyPose{{-38, 32}, 0.2f}, BodyPose{{40, 16}, -0.1f}};
  RiggingArt::draw_balance(canvas, balance, {110, 79}, gfx::colors::white, BodyPose{{0, 0}, -0.22f}, cups);
  canvas.pop();
  label(canvas, "balance at rest, in a run", {260, y + 36});
  const std::array<Vec2, 3> rope{Vec2{400, y - 30}, Vec2{428, y + 4}, Vec2{462, y - 24}};
  RiggingArt::draw_rope(canvas, rope, gfx::colors::white, false, true);
  const std::array<Vec2, 3> broken{Vec2{400, y + 16}, Vec2{430, y + 40}, Vec2{462, y + 20}};
  RiggingArt::draw_rope(canvas, broken, gfx::colors::white, true, false);
  label(canvas, "rope, broken", {430, y + 44});
}

void mounts(Canvas& canvas, float y) {
  const MountStyle& style = BoardMounts::GARAGE;
  canvas.push();
  canvas.translate({0, y});
  PartRecord ramp = part("ramp", {1.9f, 0.1f}, 8);
  // A mount belongs behind its part, so it is drawn before it, here and for the parts below.
  BoardMounts::draw_mount(canvas, ramp, style);
  canvas.push();
  canvas.apply(Transform::frame(to_gfx(Catalog::position(ramp)), float(Catalog::angle_radians(ramp))));
  const Vec2 fp = to_gfx(Catalog::footprint(ramp));
  canvas.draw_rect({-fp.x / 2, -fp.y / 2, fp.x, fp.y}, Color::rgb(0xd9a35b));
  canvas.draw_rect_outline({-fp.x / 2, -fp.y / 2, fp.x, fp.y}, BoardPartArt::INK, 1.5f);
  // The top side of the ramp in its own tilted frame, so the coating leans with it. The points run
  // from left to right as long as half the width is more than 20.
  const std::array<Vec2, 4> edge{Vec2{-fp.x / 2, -fp.y / 2}, Vec2{-10, -fp.y / 2}, Vec2{20, -fp.y / 2}, Vec2{fp.x / 2, -fp.y / 2}};
  SurfaceArt::draw_coating(canvas, edge, gfx::colors::white, "carpet");
  canvas.pop();
  PartRecord spring = part("spring", {4.4f, 0.1f});
  BoardMounts::draw_mount(canvas, spring, style);
  at(canvas, to_gfx(Catalog::position(spring)), 1, [&] { RiggingArt::draw_spring(canvas, to_gfx(Catalog::footprint(spring)), 0); });
  PartRecord dispenser = part("cargo_dispenser", {6.0f, 0.1f});
  BoardMounts::draw_mount(canvas, dispenser, style);
  at(canvas, to_gfx(Catalog::position(dispenser)), 1, [&] {
    DispenserArt::draw_housing(canvas, false);
    // The offset comes before the scale and so stays in full-size units; only the star shrinks to
    // 0.62.
    canvas.translate(to_gfx(geometry::Vec2{-0.5, -8.0}));
    canvas.scale(0.62f);
    BoardPartArt::moving_shape(canvas, "star", "glass");
  });
  at(canvas, to_gfx(Catalog::position(dispenser)) + Vec2{70, 0}, 1, [&] { DispenserArt::draw_housing(canvas, true); });
  label(canvas, "housing, spent", to_gfx(Catalog::position(dispenser)) + Vec2{35, 32});
  PartRecord seesaw = part("seesaw", {2.0f, 1.3f}, -6);
  // The seesaw and the gate are not painted themselves, which leaves their brackets uncovered.
  BoardMounts::draw_mount(canvas, seesaw, style);
  PartRecord gate = part("gate", {5.0f, 1.4f});
  BoardMounts::draw_mount(canvas, gate, style);
  PartRecord cradle = part("ball_cradle", {7.6f, 1.3f});
  BoardMounts::draw_mount(canvas, cradle, style);
  at(canvas, to_gfx(Catalog::position(cradle)), 1, [&] { RiggingArt::draw_cradle(canvas, to_gfx(Catalog::footprint(cradle))); });
  label(canvas, "brackets: angle, shelf, bar, axle, clamps", {240, 100});
  canvas.pop();
}

void electric(Canvas& canvas, float y) {
  at(canvas, {36, y}, 1, [&] { ElectricArt::draw_switch(canvas, false); });
  at(canvas, {86, y}, 1, [&] { ElectricArt::draw_switch(canvas, true); });
  label(canvas, "switch off, on", {61, y + 20});
  // Each row holds the two numbers handed to draw_timer. The first and third rows are equal, so
  // the last argument, true for i == 2 only, is what sets the fired timer apart.
  const std::array<std::array<float, 2>, 3> timers{{{3, -1}, {3, 1.2f}, {3, -1}}};
  for (std::size_t i = 0; i < timers.size(); ++i) {
    at(canvas, {140 + 44.0f * float(i), y - 2}, 1,
       [&] { ElectricArt::draw_timer(canvas, int(timers[i][0]), timers[i][1], i == 2); });
  }
  label(canvas, "timer 3, 1.2 s left, fired", {184, y + 20});
  // The three wires share no ends, so none continues another. Colours are looked up by id, and an
  // id used below has to occur in this list.
  const Json wires = Json::array({Json{{"from", "a"}, {"to", "b"}}, Json{{"from", "c"}, {"to", "d"}},
                                  Json{{"from", "e"}, {"to", "f"}}});
  const auto colors = WireArt::circuit_colors(wires);
  WireArt::paint(canvas, {260, y - 14}, {360, y - 14}, colors.at("a"));
  WireArt::paint(canvas, {260, y + 6}, {360, y + 2}, colors.at("c"), true, 0.4f);
  WireArt::paint(canvas, {400, y - 20}, {410, y + 16}, colors.at("e"), false, 0.8f);
  label(canvas, "wire, selected with pulse, upright", {330, y + 20});
}

void surfaces(Canvas& canvas, float y) {
  const auto& materials = SurfaceOptions::MATERIAL_IDS;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const Rect r{12 + 51.0f * float(i), y, 44, 20};
    // The result of material_color is dereferenced directly, so each id in MATERIAL_IDS needs a
    // colour. Swatches are 51 apart: the ninth ends at 464, and a tenth would run past 480.
    canvas.draw_rect(r, material_color(materials[i])->lightened(0.1f));
    SurfaceArt::draw_pattern(canvas, r, materials[i]);
  }
  const std::array<const char*, 3> coatings{"oil", "sand", "carpet"};
  for (std::size_t i = 0; i < coatings.size(); ++i) {
    const float x = 20 + 120.0f * float(i);
    // The edge rises and falls by 6 to 8 units, so the coating is shown following corners and not
    // just a straight line.
    const std::array<Vec2, 4> edge{Vec2{x, y + 46}, Vec2{x + 30, y + 40}, Vec2{x + 60, y + 46}, Vec2{x + 90, y + 38}};
    SurfaceArt::draw_coating(canvas, edge, gfx::colors::white, coatings[i]);
    label(canvas, coatings[i], {x + 45, y + 52});
  }
  SurfaceArt::draw_modifier_icon(canvas, {380, y + 30, 36, 30}, "sand");
  SurfaceArt::draw_modifier_icon(canvas, {424, y + 30, 36, 30}, "carpet");
  at(canvas, {70, y + 84}, 1, [&] { NetArt::paint(canvas, 128, 0); });
  at(canvas, {210, y + 84}, 1, [&] { NetArt::paint(canvas, 128, 9); });
  label(canvas, "net at rest, hit", {140, y + 104});
}

}  // namespace

// The first four names each need a branch in draw_scene. That function also accepts
// "parts-garage", which draws the same as "parts" and is not listed here.
std::vector<std::string> scene_names() {
  std::vector<std::string> names{"painters", "painters-blueprint", "parts", "parts-blueprint"};
  for (auto& n : guide_scene_names()) names.push_back(n);
  return names;
}

// The numbers are reference heights, not top edges: rigging at 532 starts its rope at 502 and puts
// its last label at 576. Moving a band means checking how far its neighbours reach. The border
// comes last and lies over the bands.
void draw_painters_sheet(Canvas& canvas) {
  canvas.draw_rect({0, 0, 480, 920}, Color::rgb(0xe9dcc0));
  cargo_rows(canvas, 30);
  small_parts(canvas, 132);
  obstacles(canvas, 186);
  effects(canvas, 330);
  funnels(canvas, 386);
  rigging(canvas, 532);
  mounts(canvas, 606);
  electric(canvas, 742);
  surfaces(canvas, 778);
  BorderArt::paint(canvas, {480, 920});
}

void draw_blueprint_sheet(Canvas& canvas) {
  gfx::BlueprintSheet sheet;
  sheet.window_size = {480, 920};
  sheet.sheet_size = {480, 920};
  gfx::draw_blueprint_sheet(canvas, {0, 0, 480, 920}, sheet);
  // What keeps its garage drawing on the blueprint: wires, ropes, dominoes,
  // cradles, balances and bowling balls.
  at(canvas, {60, 80}, 1.6f, [&] { BoardPartArt::domino(canvas, {12, 30}); });
  at(canvas, {140, 80}, 1.6f, [&] { RiggingArt::draw_ball(canvas, 15); });
  at(canvas, {240, 84}, 1.6f, [&] { RiggingArt::draw_cradle(canvas, {52, 20}); });
  label(canvas, "domino, bowling ball, cradle", {160, 120}, BLUEPRINT_LABEL);
  PartRecord balance = part("balance_scale", {0, 0});
  canvas.push();
  canvas.translate({130, 190});
  // Width 184 gives the balance a scale of 1, so the poses below are in its design units. At angle
  // -0.2 the hinges are near (-64.7, 13.1) and (64.7, -13.1), and the cups hang about 43 and 41
  // units below them.
  RiggingArt::draw_balance(canvas, balance, {184, 132});
  canvas.pop();
  canvas.push();
  canvas.translate({350, 190});
  const std::array<BodyPose, 2> cups{BodyPose{{-62, 56}, 0.15f}, BodyPose{{66, 28}, -0.1f}};
  RiggingArt::draw_balance(canvas, balance, {184, 132}, gfx::colors::white, BodyPose{{0, 0}, -0.2f}, cups);
  canvas.pop();
  label(canvas, "balance at rest, in a run", {240, 300}, BLUEPRINT_LABEL);
  const std::array<Vec2, 3> rope{Vec2{60, 360}, Vec2{130, 420}, Vec2{200, 370}};
  RiggingArt::draw_rope(canvas, rope, gfx::colors::white, false, true);
  const std::array<Vec2, 3> loose{Vec2{260, 360}, Vec2{330, 410}, Vec2{420, 370}};
  RiggingArt::draw_rope(canvas, loose);
  const std::array<Vec2, 3> broken{Vec2{60, 460}, Vec2{130, 500}, Vec2{200, 460}};
  RiggingArt::draw_rope(canvas, broken, gfx::colors::white, true, true);
  label(canvas, "ropes: fixed, tied, broken", {240, 512}, BLUEPRINT_LABEL);
  // The first two wires form a chain through the timer, and its colours are fetched by the source
  // of each wire; the other two stand alone.
  const Json wires = Json::array({Json{{"from", "switch"}, {"to", "timer"}}, Json{{"from", "timer"}, {"to", "fan"}},
                                  Json{{"from", "s2"}, {"to", "candle"}}, Json{{"from", "s3"}, {"to", "dispenser"}}});
  const auto colors = WireArt::circuit_colors(wires);
  WireArt::paint(canvas, {50, 580}, {200, 580}, colors.at("switch"));
  WireArt::paint(canvas, {230, 580}, {330, 640}, colors.at("timer"), true, 0.5f);
  WireArt::paint(canvas, {50, 660}, {180, 640}, colors.at("s2"), true);
  WireArt::paint(canvas, {400, 560}, {400, 700}, colors.at("s3"), false, 0.25f);
  label(canvas, "wires: a chain, selected, pulsing, upright", {240, 720}, BLUEPRINT_LABEL);
}

// Returns false for an unknown name, and in that case no frame has been opened by the branches
// here.
bool draw_scene(Canvas& canvas, std::string_view name) {
  // A guide scene counts as complete when this returns true, so the begin_frame and end_frame
  // calls below do not apply to it.
  if (draw_guide_scene(canvas, name)) return true;
  if (name == "painters") {
    canvas.begin_frame(Color::rgb(0xe9dcc0));
    draw_painters_sheet(canvas);
  } else if (name == "painters-blueprint") {
    canvas.begin_frame(gfx::kBlueprintMargin);
    draw_blueprint_sheet(canvas);
  } else if (name == "parts" || name == "parts-garage" || name == "parts-blueprint") {
    // The frame starts in the margin colour for both themes; draw_parts_sheet then covers its 480
    // by 920 area to suit the theme.
    canvas.begin_frame(gfx::kBlueprintMargin);
    draw_parts_sheet(canvas, name == "parts-blueprint" ? "blueprint" : "garage");
  } else {
    return false;
  }
  canvas.end_frame();
  return true;
}

}  // namespace cranklet::field
