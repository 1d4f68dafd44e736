/*
 * Builds each rigged part from layered shapes, and every colour passes through the caller's tint.
 * Later strokes cover earlier ones, so the order of the calls is part of each drawing. Sizes come
 * from the footprint, measured against a design 52 by 20 for the cradle, 184 wide for the balance
 * and 27 high for the spring; the ball scales with its radius, and the rope has fixed widths. Only
 * the balance pushes transforms, while the others draw straight into the caller's.
 */
#include "field/rigging_art.hpp"

#include <algorithm>
#include <cmath>

#include "model/catalog.hpp"

namespace cranklet::field {

namespace {

// The polygon filled in its colour, then its outline in ink.
void outlined(Canvas& canvas, std::span<const Vec2> points, Color fill, Color tint, float width) {
  // The fill goes first, so that it does not cover the half of the outline lying inside the edge.
  canvas.draw_polygon(points, fill.tinted(tint));
  canvas.draw_polyline(points, RiggingArt::INK.tinted(tint), width, true);
}

Vec2 scaled(Vec2 p, Vec2 s) { return {p.x * s.x, p.y * s.y}; }

}  // namespace

void RiggingArt::bolt(Canvas& canvas, Vec2 at, float r, Color tint) {
  canvas.draw_circle(at, r, INK.tinted(tint));
  canvas.draw_circle(at, 0.73f * r, STEEL.tinted(tint));
  // The slot is never thinner than 0.9, so small bolts still show it; the limit takes over below r
  // = 3.75.
  canvas.draw_line(at + Vec2{-0.35f, -0.3f} * r, at + Vec2{0.35f, 0.3f} * r, INK.tinted(tint), std::max(0.9f, 0.24f * r));
}

void RiggingArt::draw_ball(Canvas& canvas, float r, Color tint) {
  auto c = [tint](std::uint32_t rgb) { return Color::rgb(rgb).tinted(tint); };
  canvas.draw_circle({0, 0}, r, INK.tinted(tint));
  canvas.draw_circle({0, 0}, 0.88f * r, c(0x195e65));
  canvas.draw_circle(Vec2{-0.12f, -0.14f} * r, 0.72f * r, c(0x298780));
  canvas.draw_arc({0, 0}, 0.7f * r, 0.36f, 1.85f, c(0x114b56), 0.17f * r, 16);
  canvas.draw_arc({0, 0}, 0.66f * r, 3.37f, 4.42f, c(0x96d7b9), 0.12f * r, 12);
  canvas.draw_circle(Vec2{-0.42f, -0.46f} * r, 0.11f * r, IVORY.tinted(tint));
  for (Vec2 h : {Vec2{0.12f, -0.43f}, Vec2{0.44f, -0.32f}, Vec2{0.22f, -0.12f}}) {
    // The light disc sits lower, so only a thin edge of it shows under the hole. With r = 15 it
    // reaches 2.55 below the hole's centre against 1.73 for the dark disc, and above the centre it
    // is hidden.
    canvas.draw_circle(h * r + Vec2{0, 0.04f * r}, 0.13f * r, c(0x67b4a3));
    canvas.draw_circle(h * r, 0.115f * r, c(0x172e34));
  }
}

void RiggingArt::draw_cradle(Canvas& canvas, Vec2 footprint, Color tint) {
  // The axes scale separately, but line widths and bolt radii follow s.x alone, which keeps bolts
  // round. A footprint of 104 by 20 gives s = (2, 1) and puts the left bolt at (-40, 4) with
  // radius 6.6.
  const Vec2 s{footprint.x / 52, footprint.y / 20};
  std::array<Vec2, 8> shell{Vec2{-26, -3}, Vec2{-19, -3}, Vec2{-12, 1}, Vec2{12, 1},
                            Vec2{19, -3},  Vec2{26, -3},  Vec2{26, 10}, Vec2{-26, 10}};
  for (Vec2& p : shell) p = scaled(p, s);
  outlined(canvas, shell, Color::rgb(0xc98042), tint, 2.6f * s.x);
  canvas.draw_line(scaled({-10, 5}, s), scaled({10, 5}, s), Color::rgb(0xf6bc70).tinted(tint), 2 * s.x);
  bolt(canvas, scaled({-20, 4}, s), 3.3f * s.x, tint);
  bolt(canvas, scaled({20, 4}, s), 3.3f * s.x, tint);
}

void RiggingArt::draw_balance(Canvas& canvas, const PartRecord& part, Vec2 footprint, Color tint,
                              std::optional<BodyPose> beam, std::span<const BodyPose> cups) {
  // Width alone sets the size, and footprint.y is not read. Body poses are already in field units,
  // so k scales the shapes but not the given positions.
  const float k = footprint.x / 184;
  const Vec2 p = to_gfx(Catalog::position(part));
  const float a = float(Catalog::angle_radians(part));
  const BodyPose beam_pose = beam.value_or(BodyPose{p, a});

  // The stand keeps the placed pose.
  canvas.push();
  canvas.apply(gfx::Transform::frame(p, a, k));
  static constexpr std::array<Vec2, 8> COLUMN{Vec2{-8, 0},   Vec2{8, 0},    Vec2{17, 57},  Vec2{26, 57},
                                              Vec2{26, 65},  Vec2{-26, 65}, Vec2{-26, 57}, Vec2{-17, 57}};
  outlined(canvas, COLUMN, DARK_STEEL, tint, 2.6f);
  canvas.draw_line({-3, 7}, {-9, 54}, STEEL.tinted(tint), 2.7f);
  bolt(canvas, {-15, 61}, 3, tint);
  bolt(canvas, {15, 61}, 3, tint);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 from{12 * side, 48}, stop{42 * side, 30};
    canvas.draw_line(from, stop, INK.tinted(tint), 6);
    canvas.draw_line(from, stop, DARK_STEEL.tinted(tint), 3.1f);
    bolt(canvas, stop, 5, tint);
  }
  canvas.pop();

  const gfx::Transform beam_frame = gfx::Transform::frame(beam_pose.position, beam_pose.angle, k);
  canvas.push();
  canvas.apply(beam_frame);
  static constexpr std::array<Vec2, 4> BEAM{Vec2{-69.5f, -4}, Vec2{69.5f, -4}, Vec2{69.5f, 4}, Vec2{-69.5f, 4}};
  outlined(canvas, BEAM, Color::rgb(0xd79747), tint, 2.6f);
  canvas.draw_line({-60, -1.5f}, {60, -1.5f}, Color::rgb(0xfbd086).tinted(tint), 1.2f);
  bolt(canvas, {0, 0}, 5.8f, tint);
  canvas.pop();

  static constexpr std::array<Vec2, 10> PAN{Vec2{-24, -11}, Vec2{-21, -11}, Vec2{-14, -0.8f}, Vec2{14, -0.8f},
                                            Vec2{21, -11},  Vec2{24, -11},  Vec2{24, 0},      Vec2{21, 5},
                                            Vec2{-21, 5},   Vec2{-24, 0}};
  for (int i = 0; i < 2; ++i) {
    const float arm = i == 0 ? -66.0f : 66.0f;
    // The hinge turns with the beam. With k = 1 and a level beam at the origin the hinges are
    // (-66, 0) and (66, 0), and a cup without a pose hangs 42 lower, at (-66, 42) or (66, 42).
    const Vec2 hinge = beam_frame.apply({arm, 0});
    const BodyPose cup = std::size_t(i) < cups.size() ? cups[std::size_t(i)] : BodyPose{hinge + Vec2{0, 42 * k}, 0};
    const gfx::Transform cup_frame = gfx::Transform::frame(cup.position, cup.angle, k);
    // Each cord joins the beam's frame to the cup's, so it is drawn outside both with computed
    // ends. That is why its widths are multiplied by k here.
    for (float side : {-22.5f, 22.5f}) {
      const Vec2 rim = cup_frame.apply({side, -11});
      canvas.draw_line(hinge, rim, INK.tinted(tint), 2.8f * k);
      canvas.draw_line(hinge, rim, GOLD.tinted(tint), 1.1f * k);
    }
    bolt(canvas, hinge, 3.6f * k, tint);
    canvas.push();
    canvas.apply(cup_frame);
    outlined(canvas, PAN, TEAL, tint, 2.2f);
    canvas.draw_line({-17, 2}, {17, 2}, Color::rgb(0x92c6a3).tinted(tint), 1.1f);
    canvas.pop();
  }
}

// travel lowers the cap in the caller's units and is not scaled by s. At a height of 27, s is 1:
// travel 6 moves the cap from -13 to -7 over a base fixed at 6. Beyond 15.6 * s the coil's top
// would pass its bottom.
void RiggingArt::draw_spring(Canvas& canvas, Vec2 footprint, float travel, Color tint) {
  const float w = footprint.x, s = footprint.y / 27;
  const float top = -13 * s + travel, base = 6 * s;
  std::array<Vec2, 37> coil;
  for (int i = 0; i <= 36; ++i) {
    const float u = float(i) / 36;
    // A helix seen from the side. Its ends stop inside the cap and the plate, which are painted
    // later and hide them: at rest with s = 1 the coil spans -11.5 to 4.1, the cap ends at -10.5
    // and the plate begins at 2.4.
    const float angle = 2 * 3.14159265f * 2.15f * u + 0.4f;
    coil[std::size_t(i)] = {0.28f * w * std::sin(angle), gfx::lerp(top + 1.5f * s, base - 1.9f * s, u)};
  }
  canvas.draw_polyline(coil, INK.tinted(tint), 4.4f * s);
  canvas.draw_polyline(coil, STEEL.tinted(tint), 2.65f * s);
  std::array<Vec2, 37> shine;
  for (std::size_t i = 0; i < coil.size(); ++i) shine[i] = coil[i] + Vec2{-0.35f, -0.55f} * s;
  canvas.draw_polyline(shine, IVORY.tinted(tint), 0.8f * s);

  const float x0 = -0.49f * w, y0 = base - 3.6f * s, pw = 0.98f * w, ph = 7.2f * s;
  const std::array<Vec2, 4> plate{Vec2{x0, y0}, Vec2{x0 + pw, y0}, Vec2{x0 + pw, y0 + ph}, Vec2{x0, y0 + ph}};
  outlined(canvas, plate, Color::rgb(0x8b7b69), tint, 1.7f * s);
  canvas.draw_line({-0.41f * w, base - 2.5f * s}, {0.41f * w, base - 2.5f * s}, IVORY.tinted(tint), s);

  const float t = 0.465f * w;
  const std::array<Vec2, 8> cap{Vec2{-t, top - s},          Vec2{-0.86f * t, top - 2.5f * s}, Vec2{0.86f * t, top - 2.5f * s},
                                Vec2{t, top - s},           Vec2{t, top + 1.25f * s},         Vec2{0.9f * t, top + 2.5f * s},
                                Vec2{-0.9f * t, top + 2.5f * s}, Vec2{-t, top + 1.25f * s}};
  outlined(canvas, cap, Color::rgb(0xdf4b34), tint, 1.8f * s);
  canvas.draw_line({-0.84f * t, top - 0.45f * s}, {0.84f * t, top - 0.45f * s}, Color::rgb(0xffad76).tinted(tint), 1.15f * s);
  bolt(canvas, {-0.36f * w, base}, 2.6f * s, tint);
  bolt(canvas, {0.36f * w, base}, 2.6f * s, tint);
}

void RiggingArt::draw_rope(Canvas& canvas, std::span<const Vec2> points, Color tint, bool broken, bool fixed_start) {
  if (points.size() < 3) return;
  auto line = [&canvas, tint](std::span<const Vec2> pts) {
    canvas.draw_polyline(pts, INK.tinted(tint), 4.9f);
    canvas.draw_polyline(pts, Color::rgb(0xd6ab6a).tinted(tint), 2.5f);
  };
  if (!broken) {
    line(points);
  } else {
    const Vec2 sag = points[1];
    // Each stub goes 5 units toward the sag point and 8 straight down. From (60, 460) with the sag
    // at (130, 500) it ends near (64.3, 470.5).
    for (Vec2 end : {points[0], points[2]}) {
      // An end lying on the sag point has no direction toward it: its stub
      // just hangs.
      const std::array<Vec2, 2> stub{end, end + (sag - end).normalized() * 5 + Vec2{0, 8}};
      line(stub);
    }
  }
  if (fixed_start) {
    bolt(canvas, points[0], 6.8f, tint);
  } else {
    canvas.draw_circle(points[0], 2.8f, GOLD.tinted(tint));
  }
  canvas.draw_circle(points[2], 2.8f, GOLD.tinted(tint));
}

}  // namespace cranklet::field
