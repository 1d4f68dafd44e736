/*
 * Pins the geometry of parts with worked numbers, then sweeps general rules over the whole
 * catalogue. Small helpers build a record from a kind, some overrides and an optional sprite
 * definition, and the first tests ask Catalog, ObstacleModels and RiggingDefinition for the sizes,
 * handles, anchors and outlines of single parts. The later tests loop over the list from
 * every_kind_and_step and check properties instead, such as convex regions and joints that stay on
 * their part. A record's position is in cells of 48 units, while sizes and offsets are in units
 * from the part's centre, with y growing downwards. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "model/overlap.hpp"
#include "model/vec_expect.hpp"
#include "kinds/rigging_definition.hpp"

namespace cranklet {
namespace {

using geometry::Vec2;

using test::expect_near;

// The part stands at cell (5, 8), which is (240, 384) in units, with angle 0 unless overridden.
// Overrides are written as given, with no clamping, so a test can also place a part outside the
// field.
PartRecord part(std::string_view kind, Json extra = Json::object(), DefinitionRef def = nullptr) {
  PartRecord p = Catalog::entry("p", kind, {5, 8}, 0.0, std::move(def));
  for (auto& [key, value] : extra.items()) {
    if (key == "settings") {
      // Settings are merged key by key, because replacing the whole object would drop any the
      // entry already holds.
      for (auto& [s, v] : value.items()) p.data["settings"][s] = v;
    } else {
      p.data[key] = value;
    }
  }
  return p;
}

// At scale 100 the sprite's size is the part's size in units, so 80 x 20 stays 80 x 20.
DefinitionRef sprite_definition(std::string_view base, Json asset, double scale = 100) {
  return std::make_shared<const Json>(
      Json{{"id", "custom"}, {"base", base}, {"title", "Своя"}, {"scale", scale}, {"asset", std::move(asset)}});
}

// Points are fractions of the sprite, from (0, 0) at the top left to (1, 1). The resize step is a
// percentage: 20 means 16 units along the 80 side, 4 along the 20 side, or a factor of 0.2 in
// uniform mode.
Json sprite(std::string_view mode, Json anchors = Json::object(), Json collision = nullptr) {
  // Null stands for the full box, so a test that wants no outline has to pass mode "none" itself.
  if (collision.is_null()) collision = {{"mode", "box"}, {"points", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}};
  return {{"png", "x"},
          {"size", {80, 20}},
          {"collision", collision},
          {"anchors", anchors},
          {"resize", {{"mode", mode}, {"step", 20}, {"min", -1}, {"max", 5}, {"cap_a", 20}, {"cap_b", 20}}}};
}

TEST(PartGeometry, FootprintsFollowSizeSteps) {
  struct Case {
    const char* kind;
    Json extra;
    // Expected footprint in units. A strip grows by a fixed length: the ramp is 168 long and gains
    // 24 a step, so step -2 gives 120 and step 4 gives 264. A uniform part has both sides
    // multiplied by 1 + 0.2 a step, so the domino at step 2 is 1.4 times its base size. The boat's
    // width follows its tray, 2 cells x 48 = 96.
    double w, h;
  } cases[] = {
      {"ramp", {{"size_step", -2}}, 120, 14},
      {"ramp", {{"size_step", 4}}, 264, 14},
      {"short_ramp", {{"size_step", 1}}, 120, 14},
      {"obstacle", {{"size_step", -4}, {"settings", {{"model", "partition"}}}}, 240, 16},
      {"obstacle", {{"size_step", 4}, {"settings", {{"model", "partition"}}}}, 432, 16},
      {"obstacle", {{"size_step", 1}, {"settings", {{"model", "hammer"}}}}, 86 * 1.2, 46 * 1.2},
      {"domino", {{"size_step", 2}}, 15.4, 50.4},
      {"axe", {{"size_step", 2}}, 124, 17},
      {"seesaw", {{"size_step", -1}}, 92, 12},
      {"boat", {{"settings", {{"tray_length", 2}}}}, 96, 45},
      {"curved_ramp", {{"settings", {{"bend_profile", "quarter_bend"}}}}, 89, 87},
      {"bumper", {{"size_step", 3}}, 42, 24},  // no rule: steps change nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.extra.dump());
    const Vec2 size = Catalog::footprint(part(c.kind, c.extra));
    EXPECT_NEAR(size.x, c.w, 1e-9);
    EXPECT_NEAR(size.y, c.h, 1e-9);
  }
  EXPECT_NEAR(Catalog::uniform_scale(part("domino", {{"size_step", 2}})), 1.4, 1e-12);
  // A strip's steps are unscaled units: at scale 150 a ramp grows 36 a step.
  auto big = std::make_shared<const Json>(Json{{"id", "big"}, {"base", "ramp"}, {"scale", 150}});
  EXPECT_NEAR(Catalog::footprint(part("ramp", {{"size_step", 1}}, big)).x - Catalog::footprint(part("ramp", {}, big)).x,
              36.0, 1e-9);
  EXPECT_NEAR(Catalog::cargo_scale(part("bowling_ball")), 30.0 / 21.0, 1e-12);
  EXPECT_NEAR(Catalog::cargo_scale(part("ball", {{"size_step", 1}})), 1.2, 1e-12);
}

TEST(PartGeometry, ResizeRules) {
  EXPECT_TRUE(Catalog::resize_rule(part("bumper")).empty());
  // The rule depends on the model as well as the kind: a partition is resized in steps from -4,
  // while an obstacle with no model named here scales uniformly.
  EXPECT_EQ(Catalog::resize_rule(part("obstacle", {{"settings", {{"model", "partition"}}}})).min, -4);
  EXPECT_EQ(Catalog::resize_rule(part("obstacle")).kind, "uniform");
  EXPECT_TRUE(Catalog::resize_rule(part("seesaw")).fixed_center);

  // The sprite's resize block takes over from the kind's own rule: this axe now grows along y,
  // though a plain one grows along its length.
  auto strip = Catalog::resize_rule(part("axe", {}, sprite_definition("axe", sprite("y"))));
  EXPECT_EQ(strip.kind, "strip");
  EXPECT_EQ(strip.axis, (Vec2{0, 1}));
  EXPECT_NEAR(strip.step, 20 * 0.2, 1e-12);
  EXPECT_TRUE(strip.fixed_center);
  auto uniform = Catalog::resize_rule(part("ramp", {}, sprite_definition("ramp", sprite("uniform"))));
  EXPECT_EQ(uniform.kind, "uniform");
  EXPECT_NEAR(uniform.step, 0.2, 1e-12);
  // A "fixed" sprite takes away the rule that a plain ramp has.
  EXPECT_TRUE(Catalog::resize_rule(part("ramp", {}, sprite_definition("ramp", sprite("fixed")))).empty());
  EXPECT_EQ(Catalog::nominal_size(part("ramp", {}, sprite_definition("ramp", sprite("fixed")))), (Vec2{80, 20}));
}

TEST(PartGeometry, ResizedKeepsTheRightPointInPlace) {
  // An axe keeps its axle at the same world point; its centre moves 24 units
  // away from the axle along its length.
  auto axe = part("axe", {{"angle", 30}});
  // Two steps add 48 units of length. The axle sits a fixed distance from its end, so the centre
  // has to move by half the growth, 24, to hold the axle still.
  auto longer = Catalog::resized(axe, 2);
  EXPECT_EQ(longer.data["size_step"], 2);
  // The axle offset comes in the part's own frame, so it is turned by the part's angle before the
  // position is added.
  auto world_axle = [](const PartRecord& p) {
    return Catalog::position(p) + Catalog::axle_offset(p).rotated(Catalog::angle_radians(p));
  };
  expect_near(world_axle(longer), world_axle(axe));
  const Vec2 along = Vec2{1, 0}.rotated(Catalog::angle_radians(axe));
  expect_near(Catalog::position(longer) - Catalog::position(axe), along * 24.0);

  // A ramp resized with its positive end named keeps its negative end.
  auto ramp = part("ramp", {{"angle", -45}});
  // One step adds 24 units, all at the named end, so the centre moves 12 towards it and the other
  // end stays where it was.
  auto grown = Catalog::resized(ramp, 1, +1);
  const Vec2 axis = Vec2{1, 0}.rotated(Catalog::angle_radians(ramp));
  expect_near(Catalog::position(grown) - Catalog::position(ramp), axis * 12.0);
  expect_near(Catalog::position(grown) - axis * (Catalog::footprint(grown).x / 2),
              Catalog::position(ramp) - axis * (Catalog::footprint(ramp).x / 2));
  auto other_end = Catalog::resized(ramp, 1, -1);
  expect_near(Catalog::position(other_end) - Catalog::position(ramp), axis * -12.0);
  // Without a named end the centre stays; steps are clamped into the rule.
  auto centred = Catalog::resized(ramp, 9);
  // Step 9 is past the ramp's limit and is stored as 4, the same step the 264 footprint above was
  // measured at.
  EXPECT_EQ(centred.data["size_step"], 4);
  expect_near(Catalog::position(centred), Catalog::position(ramp));
  // A seesaw grows about its centre.
  expect_near(Catalog::position(Catalog::resized(part("seesaw"), 3, 1)), Catalog::position(part("seesaw")));

  // A kind without a rule comes back unchanged, definition and all.
  auto def = std::make_shared<const Json>(Json{{"id", "b"}, {"base", "bumper"}});
  auto bumper = part("bumper", {{"size_step", 0}}, def);
  auto same = Catalog::resized(bumper, 3, 1);
  EXPECT_EQ(same, bumper);
  // Compares pointers, not contents: the result must share the very same definition object.
  EXPECT_EQ(same.spec.get(), def.get());
}

TEST(PartGeometry, ResizeHandles) {
  EXPECT_TRUE(Catalog::resize_handles(part("bumper")).empty());
  auto handles = Catalog::resize_handles(part("ramp"));
  ASSERT_EQ(handles.size(), 2u);
  // Handles sit 6 units beyond the ends, 84 + 6 = 90, and the positive end comes first. The order
  // matters to code that picks a handle by index.
  expect_near(handles[0], {90, 0});
  expect_near(handles[1], {-90, 0});
  expect_near(Catalog::resize_handles(part("axe"))[0], {44, 0});
  expect_near(Catalog::resize_handles(part("ball"))[0], {14.5, 14.5});
}

TEST(PartGeometry, BoatHullOffset) {
  auto boat = part("boat", {{"settings", {{"tray_length", 2}, {"boat_position", -70}}}});
  EXPECT_EQ(Catalog::nominal_size(boat), (Vec2{96, 45}));
  // The hull's x grows with boat_position: -70 gives -18.2, or 0.26 units for each point. The -6
  // is its height with the default material and liquid.
  expect_near(Catalog::boat_start_offset(boat), {-18.2, -6});
  auto left = boat;
  left.data["settings"]["tray_direction"] = "left";
  EXPECT_EQ(Catalog::boat_direction(left), -1.0);
  expect_near(Catalog::boat_start_offset(left), {18.2, -6});

  boat.data["angle"] = 90;
  // The offset turns with the part: (-18.2, -6) turned by 90 degrees becomes (6, -18.2).
  expect_near(Catalog::body_position(boat), Catalog::position(boat) + Vec2{6, -18.2});
  EXPECT_EQ(Catalog::body_position(part("ramp")), Catalog::position(part("ramp")));

  // A metal hull sits deeper in oil; cork rides higher in syrup.
  auto metal = part("boat", {{"material", "metal"}, {"settings", {{"liquid", "oil"}, {"boat_position", 0}}}});
  // The depth follows the ratio of the two densities: 1.85 / 0.88 is about 2.10, and 1.10 x 4.5
  // lowers the hull by about 4.96, from -6 to about -1.04.
  EXPECT_NEAR(Catalog::boat_start_offset(metal).y, -6 + (1.85 / 0.88 - 1) * 4.5, 1e-9);
  auto cork = part("boat", {{"material", "cork"}, {"settings", {{"liquid", "syrup"}, {"boat_position", 0}}}});
  // By the same formula -9.6 matches a ratio of 0.2, since (0.2 - 1) x 4.5 = -3.6.
  expect_near(Catalog::boat_start_offset(cork), {0, -9.6});
}

TEST(PartGeometry, InFieldEdges) {
  // A ramp whose footprint touches the right edge exactly is inside.
  auto ramp = part("ramp", {{"x", (480 - 84) / 48.0}, {"y", 2}});
  // The ramp is 84 to each side of its centre, so its right end is at 480 exactly and the edge
  // counts as inside.
  EXPECT_TRUE(Catalog::in_field(ramp));
  ramp.data["x"] = (480 - 83.9) / 48.0;
  EXPECT_FALSE(Catalog::in_field(ramp));
  // The end is now at 480.1, and the second argument is the overhang that is still accepted.
  EXPECT_TRUE(Catalog::in_field(ramp, 0.1));

  // A guide rail whose outline touches it is outside.
  auto rail = part("gap_ramp", {{"x", (480 - 96) / 48.0}, {"y", 2}});
  // Its outline reaches 96 from the centre, so here it also ends at 480, yet unlike the ramp it
  // needs a real gap; half a unit is enough below.
  EXPECT_FALSE(Catalog::in_field(rail));
  rail.data["x"] = (480 - 96.5) / 48.0;
  EXPECT_TRUE(Catalog::in_field(rail));

  // A candle's flame tip must stay in the field too.
  auto candle = part("candle", {{"y", 11 / 48.0}});
  EXPECT_FALSE(Catalog::in_field(candle));  // footprint top at 0, flame tip at -16
  candle.data["y"] = 27.0 / 48.0;          // tip at 0 exactly
  // The tip is 27 units above the centre, 16 more than the top of the footprint, so the tip
  // decides how high a candle can stand.
  EXPECT_TRUE(Catalog::in_field(candle));
  candle.data["y"] = 26.9 / 48.0;
  EXPECT_FALSE(Catalog::in_field(candle));

  // A boat needs its sail art inside.
  auto boat = part("boat", {{"y", 23 / 48.0}});
  // A footprint 45 high would have its top at 0.5 here and fit; the sail above it does not.
  EXPECT_FALSE(Catalog::in_field(boat));
  boat.data["y"] = 2;
  EXPECT_TRUE(Catalog::in_field(boat));

  // Taller fields reach further down.
  auto low = part("ramp", {{"y", 20}});
  // Cell 20 is 960 units down: below a field of 16 cells, which ends at 768, and inside one of 24,
  // which ends at 1152.
  EXPECT_FALSE(Catalog::in_field(low, 0.1, Catalog::world_size(Json{{"height", 16}})));
  EXPECT_TRUE(Catalog::in_field(low, 0.1, Catalog::world_size(Json{{"height", 24}})));
  EXPECT_EQ(Catalog::world_size(Json::object()), (Vec2{480, 768}));
}

TEST(PartGeometry, SpritePointsSliceAlongTheResizeAxis) {
  auto def = sprite_definition("ramp", sprite("x", {{"snap_a", {0, 0.5}}, {"hook", {0.5, 0}}}));
  auto stretched = part("ramp", {{"size_step", 5}}, def);  // 80 + 5 x 16 = 160, twice the length
  EXPECT_NEAR(Catalog::footprint(stretched).x, 160, 1e-9);
  // The end slices keep their length. The point 0.1 is 8 units from the end of the 80 long sprite
  // and still 8 from the end at 160, where plain stretching would make it 16.
  EXPECT_NEAR(Catalog::asset_point(stretched, {0.1, 0.5}).x, -80 + 8, 1e-9);
  EXPECT_NEAR(Catalog::asset_point(stretched, {0.5, 0.5}).x, 0, 1e-9);
  EXPECT_NEAR(Catalog::asset_point(stretched, {0.9, 0.5}).x, 80 - 8, 1e-9);
  EXPECT_NEAR(Catalog::asset_point(stretched, {0.5, 0.0}).y, -10, 1e-9);
  expect_near(Catalog::anchor(stretched, "hook"), {0, -10});
  // The sprite has no blade, so the caller's fallback comes back untouched.
  expect_near(Catalog::anchor(stretched, "blade", {3, 4}), {3, 4});

  // Snap ends: the sprite's snap_a replaces the default, snap_b stays.
  auto snaps = Catalog::snap_offsets(stretched);
  ASSERT_EQ(snaps.size(), 2u);
  expect_near(snaps[0], {-80, 0});
  // The default end follows the stretched length, half of 160, not the plain ramp's 84.
  expect_near(snaps[1], {80, 0});
  auto turned = part("ramp", {{"angle", 90}});
  auto turned_snaps = Catalog::snap_offsets(turned);
  // Snap offsets come back already turned by the part's angle, unlike axle offsets; callers only
  // add the position.
  expect_near(turned_snaps[0], {0, -84});
  expect_near(turned_snaps[1], {0, 84});
  EXPECT_TRUE(Catalog::snap_offsets(part("bumper")).empty());
  auto spiral_snaps = Catalog::snap_offsets(part("spiral_ramp"));
  expect_near(spiral_snaps[0], {-42, -92});
  expect_near(spiral_snaps[1], {39, 92});

  // The collision outline follows the slices and stays convex.
  auto outline = Catalog::collision_polygon(stretched);
  EXPECT_EQ(outline.size(), 4u);
  EXPECT_TRUE(geometry::is_convex(outline));
  EXPECT_NEAR(geometry::area(outline), 160 * 20, 1e-6);
  auto none = sprite_definition("ramp", sprite("x", {}, Json{{"mode", "none"}, {"points", Json::array()}}));
  // An empty polygon means no outline from a sprite, either because its mode is "none" or, as in
  // the next check, because the part has no sprite.
  EXPECT_TRUE(Catalog::collision_polygon(part("ramp", {}, none)).empty());
  EXPECT_TRUE(Catalog::collision_polygon(part("ramp")).empty());
}

TEST(PartGeometry, Axles) {
  expect_near(Catalog::axle_offset(part("axe")), {-34.2, 0});
  expect_near(Catalog::axle_offset(part("seesaw")), {0, 0});
  auto pivoted = part("axe", {}, sprite_definition("axe", sprite("fixed", {{"pivot", {0.25, 0.5}}})));
  // The sprite's pivot replaces the kind's own axle: 0.25 x 80 - 40 = -20.
  expect_near(Catalog::axle_offset(pivoted), {-20, 0});
  auto hook_part = part("weight", {{"angle", 90}}, sprite_definition("weight", sprite("fixed", {{"hook", {0.5, 0}}})));
  // The hook is 10 above the centre, and a turn of 90 degrees carries it to 10 on the right.
  expect_near(Catalog::world_anchor(hook_part, "hook"), Catalog::position(hook_part) + Vec2{10, 0});
}

TEST(PartGeometry, ObstacleOutlinesAndRegions) {
  auto box = ObstacleModels::outline("crate_open", {120, 142});
  EXPECT_EQ(box, (Polygon{{-60, -71}, {60, -71}, {60, 71}, {-60, 71}}));
  EXPECT_EQ(ObstacleModels::regions("crate_open", {120, 142}).size(), 1u);
  // An unknown model still gives one region, so a part with such a name does not lose its body.
  EXPECT_EQ(ObstacleModels::regions("unknown", {10, 20}).size(), 1u);
  EXPECT_EQ(ObstacleModels::label("saw", "en"), "Saw");
  for (const auto& model : ObstacleModels::MODELS) {
    SCOPED_TRACE(std::string(model.id));
    // The last scale stretches the two sides differently, so the cutting is also tried on a
    // distorted outline.
    for (Vec2 scale : {Vec2{1, 1}, Vec2{0.8, 0.8}, Vec2{1.4, 1.4}, Vec2{2, 0.5}}) {
      const Vec2 size{model.size.x * scale.x, model.size.y * scale.y};
      const auto outline = ObstacleModels::outline(model.id, size);
      const auto pieces = ObstacleModels::regions(model.id, size);
      double covered = 0;
      for (const auto& piece : pieces) {
        EXPECT_TRUE(geometry::is_convex(piece));
        EXPECT_LE(piece.size(), 8u);
        covered += geometry::area(piece);
      }
      // The pieces must add up to the outline's area, so a lost piece or one counted twice shows
      // up. The tolerance grows with the area, since the models differ in size.
      EXPECT_NEAR(covered, geometry::area(outline), 1e-6 * geometry::area(outline));
      EXPECT_EQ(ObstacleModels::shapes(model.id, size).size(), pieces.size());
      // Deterministic: the same outline gives the same pieces in the same order.
      EXPECT_EQ(ObstacleModels::regions(model.id, size), pieces);
    }
  }
  // The hammer's outline is not convex, so one piece could not cover it.
  EXPECT_GT(ObstacleModels::regions("hammer", {86, 46}).size(), 1u);
}

TEST(PartGeometry, RiggedRegions) {
  auto cradle = RiggingDefinition::regions("ball_cradle", {104, 20});
  ASSERT_EQ(cradle.size(), 3u);
  expect_near(cradle[0][0], {-52, -3});
  // A kind without rigging gives an empty list, whatever its size.
  EXPECT_TRUE(RiggingDefinition::regions("seesaw", {1, 1}).empty());

  // The pans hang straight down whatever the beam's angle.
  const Basis tilted = Basis::rotation(0.5, {100, 200});
  auto regions = RiggingDefinition::balance_regions(tilted, {184, 132});
  ASSERT_EQ(regions.size(), 7u);
  const auto cups = RiggingDefinition::cup_regions(1.0);
  // The beam's end turns with the beam, but the drop of 42 is added after the turn, so it stays
  // vertical.
  const Vec2 right_hang = tilted.apply({66, 0}) + Vec2{0, 42};
  for (std::size_t i = 0; i < 3; ++i) {
    // Regions 4 to 6 are the right pan's three pieces, in the order of cup_regions and only
    // shifted, never turned.
    for (std::size_t k = 0; k < cups[i].size(); ++k) expect_near(regions[4 + i][k], cups[i][k] + right_hang);
  }
  EXPECT_EQ(RiggingDefinition::beam_rect(2.0).size, (Vec2{278, 16}));
}

// Every kind at every size step it allows, standing somewhere in a tall field.
std::vector<PartRecord> every_kind_and_step() {
  std::vector<PartRecord> out;
  for (const auto& row : Catalog::parts()) {
    auto base = part(row.kind, {{"angle", 35}, {"x", 5}, {"y", 10}});
    const auto rule = Catalog::resize_rule(base);
    for (int step = rule.min; step <= rule.max; ++step) out.push_back(Catalog::resized(base, step));
    if (row.kind == "obstacle") {
      for (const auto& model : ObstacleModels::MODELS) {
        auto o = base;
        // The model is set before the rule is read, because models differ in their rules and the
        // base record's limits may not fit.
        o.data["settings"]["model"] = model.id;
        const auto r = Catalog::resize_rule(o);
        for (int step = r.min; step <= r.max; ++step) out.push_back(Catalog::resized(o, step));
      }
    }
    if (row.kind == "boat") {
      // Tray length and hull position are settings, not size steps, so the loop over steps above
      // would miss them. This adds 7 x 4 = 28 boats.
      for (int length = 2; length <= 8; ++length) {
        for (int position : {-100, -70, 0, 100}) {
          auto b = base;
          b.data["settings"]["tray_length"] = length;
          b.data["settings"]["boat_position"] = position;
          out.push_back(b);
        }
      }
    }
  }
  return out;
}

TEST(PartGeometry, EveryRegionOfEveryKindIsConvexAndSmallEnough) {
  for (const auto& p : every_kind_and_step()) {
    SCOPED_TRACE(p.data.dump());
    const auto regions = PartOverlap::_world_regions(p);
    // A part with no region could never be found to overlap anything.
    EXPECT_FALSE(regions.empty());
    for (const auto& region : regions) {
      // The tolerance absorbs the rounding left by turning the parts by 35 degrees.
      EXPECT_TRUE(geometry::is_convex(region, 1e-9));
      // The bowling ball's 20-sided outline serves the overlap test only; the
      // run gives it a circle.
      if (p.kind() != "bowling_ball") {
        EXPECT_LE(region.size(), geometry::MAX_PIECE_VERTICES);
      }
    }
  }
}

TEST(PartGeometry, AnchorsLieOnTheirPart) {
  // Snap ends and axles lie inside or on the part's turned footprint, so a
  // part inside the field never has a joint outside it.
  for (const auto& p : every_kind_and_step()) {
    SCOPED_TRACE(p.data.dump());
    const Vec2 half = Catalog::footprint(p) * 0.5;
    const double angle = Catalog::angle_radians(p);
    // Takes an offset that is already turned and turns it back, so it can be compared with the
    // upright footprint.
    auto on_part = [&](Vec2 turned) {
      const Vec2 local = turned.rotated(-angle);
      return std::abs(local.x) <= half.x + 1e-9 && std::abs(local.y) <= half.y + 1e-9;
    };
    for (auto s : Catalog::snap_offsets(p)) EXPECT_TRUE(on_part(s));
    // The axle offset is not turned yet, so it is turned here to suit on_part; without this it
    // would be turned back once too often.
    EXPECT_TRUE(on_part(Catalog::axle_offset(p).rotated(angle)));
    for (auto h : Catalog::resize_handles(p)) EXPECT_GT(std::abs(h.x) + std::abs(h.y), 0.0);
  }
  // Sprite points of every corner stay on the footprint at every step and mode.
  for (std::string_view mode : {"fixed", "uniform", "x", "y"}) {
    // At a scale other than 100 a size that missed the scaling differs from one that had it.
    auto def = sprite_definition("weight", sprite(mode), 125);
    auto base = part("weight", {}, def);
    const auto rule = Catalog::resize_rule(base);
    for (int step = rule.min; step <= rule.max; ++step) {
      auto p = Catalog::resized(base, step);
      const Vec2 half = Catalog::footprint(p) * 0.5;
      for (Vec2 uv : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}, Vec2{0.2, 0.8}, Vec2{0.5, 0.5}}) {
        const Vec2 at = Catalog::asset_point(p, uv);
        EXPECT_LE(std::abs(at.x), half.x + 1e-9) << mode << " " << step;
        EXPECT_LE(std::abs(at.y), half.y + 1e-9) << mode << " " << step;
      }
    }
  }
}

TEST(PartGeometry, PlacedPartsStayInsideTheWorldWhenInField) {
  const Vec2 world = Catalog::world_size(Json{{"height", 96}});
  for (auto p : every_kind_and_step()) {
    // Cell 40 is 1920 units down in a world of 4608, so only the left and right edges are near.
    p.data["y"] = 40;
    SCOPED_TRACE(p.data.dump());
    // The checks below hold only for a part in the field, so a part outside it ends the test here.
    ASSERT_TRUE(Catalog::in_field(p, 0.0, world));
    for (auto s : Catalog::snap_offsets(p)) {
      const Vec2 at = Catalog::position(p) + s;
      EXPECT_TRUE(at.x >= 0 && at.x <= world.x && at.y >= 0 && at.y <= world.y);
    }
    // Parts are asked for roles they may not have, so the fallback point has to lie in the world
    // too.
    for (std::string_view role : {"pivot", "hook", "snap_a", "snap_b", "blade", "mount", "outlet"}) {
      const Vec2 at = Catalog::world_anchor(p, role);
      EXPECT_TRUE(at.x >= 0 && at.x <= world.x && at.y >= 0 && at.y <= world.y);
    }
  }
}

TEST(PartGeometry, TurningByAFullCircleChangesNothing) {
  for (const auto& p : every_kind_and_step()) {
    SCOPED_TRACE(p.data.dump());
    auto turned = p;
    turned.data["angle"] = json::number_or(p.data, "angle", 0) + 360.0;
    const auto a = PartOverlap::_world_regions(p), b = PartOverlap::_world_regions(turned);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].size(), b[i].size());
      // Corners are compared by index, so their order must not depend on the angle. The values may
      // differ slightly, as the sine and cosine of 35 and 395 degrees are rounded separately.
      for (std::size_t k = 0; k < a[i].size(); ++k) expect_near(a[i][k], b[i][k], 1e-9);
    }
    expect_near(Catalog::body_position(p), Catalog::body_position(turned), 1e-9);
    const auto sa = Catalog::snap_offsets(p), sb = Catalog::snap_offsets(turned);
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i) expect_near(sa[i], sb[i], 1e-9);
    // Either answer is fine in the default field, as long as both agree.
    EXPECT_EQ(Catalog::in_field(p), Catalog::in_field(turned));
    // A part lying on its own copy must count as overlapping, unless its kind is not solid.
    EXPECT_TRUE(PartOverlap::intersects(p, turned) || !Catalog::solid(p.kind()));
  }
}

}  // namespace
}  // namespace cranklet
