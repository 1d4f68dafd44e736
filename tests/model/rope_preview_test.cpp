/*
 * Checks where a rope's ends attach to other parts and how the rope hangs between them. Single
 * hooks come first, then whole previews that find both parts through a lookup by id, then the span
 * geometry on bare points. Part positions are scaled by 48, so {2, 2} becomes {96, 96}, and y
 * grows downward, so sag adds to y.
 */
#include "model/rope_preview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "model/catalog.hpp"
#include "model/vec_expect.hpp"
#include "kinds/rope_geometry.hpp"

namespace cranklet {
namespace {

using geometry::Vec2;

using test::expect_near;

struct Layout {
  std::map<std::string, PartRecord, std::less<>> parts;
  // The returned function captures this and hands out pointers into the map, so the Layout must
  // stay alive and in place while the lookup is used.
  RopePreview::PartLookup lookup() const {
    return [this](std::string_view id) -> const PartRecord* {
      auto it = parts.find(id);
      return it == parts.end() ? nullptr : &it->second;
    };
  }
};

TEST(RopePreview, HooksByKindStoredPointAndAnchor) {
  const auto rope = Catalog::entry("r", "rope", {1, 1});
  const auto seesaw = Catalog::entry("s", "seesaw", {5, 5});
  expect_near(RopePreview::local_hook(rope, "hook_to", &seesaw), {116 * 0.5 - 4, 0});
  const auto balance = Catalog::entry("b", "balance_scale", {5, 5});
  expect_near(RopePreview::local_hook(rope, "hook_to", &balance), {66, 0});
  const auto weight = Catalog::entry("w", "weight", {5, 5});
  expect_near(RopePreview::local_hook(rope, "hook_to", &weight), {0, 0});
  expect_near(RopePreview::local_hook(rope, "hook_to", nullptr), {0, 0});

  // A stored point wins over the hook of the part's kind, but only under its own key: hook_from
  // still falls back to 54.
  auto stored = rope;
  stored.data["hook_to"] = Json::array({3, -7});
  expect_near(RopePreview::local_hook(stored, "hook_to", &seesaw), {3, -7});
  expect_near(RopePreview::local_hook(stored, "hook_from", &seesaw), {54, 0});

  // An anchor is a fraction of the size, measured here from the centre: (0.5 - 0.5) * 20 = 0 and
  // (0 - 0.5) * 40 = -20.
  auto def = std::make_shared<const Json>(
      Json{{"id", "hooked"},
           {"base", "weight"},
           {"scale", 100},
           {"asset", {{"size", {20, 40}}, {"anchors", {{"hook", {0.5, 0}}}}, {"resize", {{"mode", "fixed"}}}}}});
  const auto custom = Catalog::entry("c", "weight", {5, 5}, 0, def);
  expect_near(RopePreview::local_hook(rope, "hook_to", &custom), {0, -20});
}

TEST(RopePreview, SpanBetweenTheEnds) {
  Layout layout;
  layout.parts["s"] = Catalog::entry("s", "seesaw", {3, 4}, 90);
  layout.parts["w"] = Catalog::entry("w", "weight", {6, 4});
  auto rope = Catalog::entry("r", "rope", {1, 1});
  rope.data["attach_from"] = "s";
  rope.data["attach"] = "w";
  rope.data["length"] = 200;
  const auto points = RopePreview::preview(rope, layout.lookup());
  expect_near(points[0], Vec2{144, 192} + Vec2{0, 54});  // the hook turned with the seesaw
  expect_near(points[2], {288, 192});

  // Without a source the rope hangs from its own position; without a target
  // it ends where it starts.
  auto loose = Catalog::entry("r2", "rope", {2, 2});
  loose.data["attach"] = "missing";
  const auto alone = RopePreview::preview(loose, layout.lookup());
  expect_near(alone[0], {96, 96});
  expect_near(alone[2], {96, 96});
  const auto no_lookup = RopePreview::preview(loose, nullptr);
  expect_near(no_lookup[1], {96, 96});
}

TEST(RopePreview, SagOfASlackRope) {
  // A horizontal chord sags by sqrt(L^2 - d^2) / 2, a vertical one by L / 2;
  // a taut rope not at all.
  auto flat = RopeGeometry::span({0, 0}, {60, 0}, 100);
  // sqrt(100^2 - 60^2) / 2 = 40 below the chord's middle at x = 30.
  expect_near(flat[1], {30, 40});
  auto upright = RopeGeometry::span({0, 0}, {0, 60}, 100);
  expect_near(upright[1], {0, 80});
  auto taut = RopeGeometry::span({0, 0}, {60, 80}, 100);
  expect_near(taut[1], {30, 40});
  auto same_point = RopeGeometry::span({5, 5}, {5, 5}, 40);
  // Coinciding ends hang straight down by half the length: 5 + 40 / 2 = 25.
  expect_near(same_point[1], {5, 25});
  auto nothing = RopeGeometry::span({5, 5}, {5, 5}, 0);
  expect_near(nothing[1], {5, 5});
  // A tiny chord must not produce NaN or infinity.
  for (const auto& p : RopeGeometry::span({0, 0}, {1e-4, 1e-4}, 1e-3)) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
}  // namespace cranklet
