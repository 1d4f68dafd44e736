/*
 * Draws the brackets that appear to hold a part to the field. draw_mount drops kinds that attached
 * refuses, reads the part's position, angle, footprint and scale from Catalog, and picks bracket
 * kinds, offsets and sizes in the part's own frame. Its place helper turns each offset into the
 * field frame and hands it to _sprite, which calls the style's painter or draws an atlas sprite
 * over its shadow. The styles are constant tables, so nothing changes between calls.
 */
#include "field/board_mounts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "model/catalog.hpp"
#include "model/guide_rails.hpp"

namespace cranklet::field {

// The paint hook is left empty, which is what sends _sprite down the atlas path for this style.
const MountStyle BoardMounts::GARAGE{GARAGE_ATLAS, art::GARAGE_MOUNTS_REGIONS, Color{0.37f, 0.19f, 0.12f, 0.36f},
                                     Vec2{3.5f, 5.1f}, Color::rgb(0xfff1b9), {}};

// Defined after GARAGE in this file, so it is made from the finished style.
const std::map<std::string, MountStyle, std::less<>> BoardMounts::THEMES{{"garage", GARAGE}};

// An unknown key gets the garage style. The fallback lookup is dereferenced unchecked, so THEMES
// must keep its "garage" entry. The reference points into the static map and needs no owner.
const MountStyle& BoardMounts::for_theme(std::string_view key) {
  auto it = THEMES.find(key);
  return it != THEMES.end() ? it->second : THEMES.find("garage")->second;
}

// A kind needs both an entry here and a branch in draw_mount to get brackets, unless it is an
// asset part. Keep the array size equal to the list: a larger size would pad it with empty names,
// which would then match an empty kind.
bool BoardMounts::attached(std::string_view kind) {
  static constexpr std::array<std::string_view, 14> KINDS{"start", "finish", "ramp", "short_ramp", "gap_ramp",
                                                          "curved_ramp", "spring", "seesaw", "axe", "fan", "gate",
                                                          "material_gate", "cargo_dispenser", "ball_cradle"};
  return std::find(KINDS.begin(), KINDS.end(), kind) != KINDS.end();
}

void BoardMounts::_sprite(Canvas& canvas, const MountStyle& style, std::string_view kind, Vec2 at, float angle,
                          Vec2 size) {
  // A painter replaces the shadow as well as the sprite, so it must draw its own if it wants one.
  if (style.paint) {
    style.paint(canvas, kind, at, angle, size);
    return;
  }
  const ArtRegion* region = find_region(style.regions, kind);
  if (!region) return;
  const gfx::Picture atlas = art_picture(canvas, style.atlas);
  // Centred on the origin, so the frames below turn the bracket about its middle.
  const Rect dest{-size.x / 2, -size.y / 2, size.x, size.y};
  // The shadow falls the same way whatever the bracket's turn.
  canvas.push();
  canvas.apply(gfx::Transform::frame(at + style.shadow_offset, angle));
  canvas.draw_picture_region(atlas, region->rect, dest, style.shadow);
  canvas.pop();
  canvas.push();
  canvas.apply(gfx::Transform::frame(at, angle));
  canvas.draw_picture_region(atlas, region->rect, dest);
  canvas.pop();
}

void BoardMounts::draw_mount(Canvas& canvas, const PartRecord& part, const MountStyle& style) {
  const std::string kind = part.kind();
  if (!attached(kind)) return;
  const Vec2 p = to_gfx(Catalog::position(part));
  const float a = float(Catalog::angle_radians(part));
  const Vec2 fp = to_gfx(Catalog::footprint(part));
  const float w = fp.x, h = fp.y;
  // Brackets follow the part's scale only between 0.7 and 1.4: a part at scale 2 gets them at 1.4,
  // while w and h stay as the footprint gives them.
  const float s = std::clamp(float(Catalog::visual_scale(part)), 0.7f, 1.4f);
  // Offsets are in the part's frame: with a at a quarter turn, {0, 10} lands at p + {-10, 0}. The
  // extra turn rotates only the bracket, not its offset.
  auto place = [&](std::string_view bracket, Vec2 offset, Vec2 size, float turn = 0) {
    const float c = std::cos(a), sn = std::sin(a);
    const Vec2 at = p + Vec2{offset.x * c - offset.y * sn, offset.x * sn + offset.y * c};
    _sprite(canvas, style, bracket, at, a + turn, size);
  };

  // Asset parts skip the per-kind layout and use one upright at their "mount" anchor. The NaN
  // fallback marks a missing anchor, since zero would be a valid position.
  if (Catalog::asset(part)) {
    const geometry::Vec2 mount = Catalog::anchor(part, "mount", {NAN, NAN});
    if (!std::isnan(mount.x)) place("upright", to_gfx(mount), Vec2{16, 30} * s);
    return;
  }
  if (kind == "ramp" || kind == "short_ramp") {
    // With w = 160 and s = 1 this is ceil(132 / 52) = 3 brackets, at x = -63, 0 and 63. A single
    // bracket is centred, which also avoids dividing by n - 1 = 0.
    const int n = std::max(1, int(std::ceil((w - 28 * s) / (52 * s))));
    const float inset = std::min(17 * s, w / 4);
    for (int k = 0; k < n; ++k) {
      const float x = n == 1 ? 0.0f : gfx::lerp(-w / 2 + inset, w / 2 - inset, float(k) / float(n - 1));
      place("angle", {x, h / 2 + 9 * s}, Vec2{30, 25.6f} * s);
    }
  } else if (kind == "gap_ramp") {
    for (const RailStrip& strip : GuideRails::strips(part, Catalog::footprint(part))) {
      if (strip.outside.size() < 2) continue;
      const Vec2 first = to_gfx(strip.outside.front()), last = to_gfx(strip.outside.back());
      const float d = (last - first).length();
      // For s = 1, a strip 100 long gets 2 brackets of width min(27, 50 - 7) = 27. One 25 long
      // gets a single bracket of width 18, narrow enough to become an upright.
      const int m = std::max(1, int(std::floor(d / (36 * s))));
      const float b = std::min(27 * s, d / float(m) - 7);
      // A piece too short to carry a bracket gets none.
      if (!(b > 0)) continue;
      for (int k = 0; k < m; ++k) {
        const Vec2 at = gfx::lerp(first, last, (float(k) + 0.5f) / float(m)) + Vec2{0, 8 * s};
        place(b > 20 ? "angle" : "upright", at, {b, 22 * s});
      }
    }
  } else if (kind == "curved_ramp") {
    const auto strips = GuideRails::strips(part, Catalog::footprint(part));
    // The same index is used on both edges below, so they must have equal, non-zero lengths.
    if (strips.empty() || strips[0].inside.empty() || strips[0].outside.size() != strips[0].inside.size()) return;
    const RailStrip& strip = strips[0];
    const double last = double(strip.inside.size() - 1);
    for (double f : {0.27, 0.76}) {
      // With 21 points, last is 20 and the brackets sit at indices 5 and 15.
      const std::size_t i = std::size_t(std::lround(last * f));
      const Vec2 inner = to_gfx(strip.inside[i]), outer = to_gfx(strip.outside[i]);
      const Vec2 normal = (outer - inner).normalized();
      if (normal == Vec2{}) continue;
      // Turns the bracket's +y axis onto the outward normal; a normal of {0, 1} needs no turn.
      const float turn = std::atan2(normal.y, normal.x) - std::numbers::pi_v<float> / 2;
      place("angle", outer + normal * (8 * s), Vec2{26, 22} * s, turn);
    }
  } else if (kind == "spring") {
    place("shelf", {0, h * 9.5f / 27 + 15 * s}, Vec2{60, 31} * s);
  } else if (kind == "cargo_dispenser") {
    // This bracket and the ball cradle's have fixed sizes and offsets that ignore s.
    place("bar", {0, -16}, {77, 17});
  } else if (kind == "ball_cradle") {
    place("shelf", {0, 15}, {55, 22});
  } else if (kind == "start") {
    place("upright", Vec2{-22, 4} * s, Vec2{18, 40} * s);
  } else if (kind == "finish") {
    place("bar", Vec2{0, 14} * s, Vec2{72, 22} * s);
  } else if (kind == "gate" || kind == "fan") {
    for (float side : {-1.0f, 1.0f}) {
      // The quarter turn stands the clamp's long side upright against the part's side edge. With w
      // = 60 and s = 1 the centres are at x = -31.5 and 31.5.
      place("clamp", {side * (w / 2 + 1.5f * s), 10 * s}, Vec2{28, 10.5f} * s, std::numbers::pi_v<float> / 2);
    }
  } else if (kind == "material_gate") {
    for (float side : {-1.0f, 1.0f}) place("clamp", {6 * s, side * (h / 2 + 3 * s)}, Vec2{30, 11.2f} * s);
  } else if (kind == "seesaw" || kind == "axe") {
    place("axle", to_gfx(Catalog::axle_offset(part)), Vec2{42, 30.5f} * s);
  }
}

}  // namespace cranklet::field
