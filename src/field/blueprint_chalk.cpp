/*
 * Draws the machine's parts as hand-drawn chalk: dark filled shapes with slightly wavering
 * outlines, plus a few strokes in a material's or state's colour. The part painters build on
 * _outline, _line, _ring and _screw, whose strokes all end in _stroke; there trail cuts the path
 * into short wobbling steps and one polyline goes to the canvas. Coordinates are local to the
 * frame the caller has set, and mount alone composes a further frame of its own. Later shapes
 * cover earlier ones, so the order of calls inside a painter is its layering.
 */
#include "field/blueprint_chalk.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "field/board_part_art.hpp"
#include "field/funnel_art.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "simulation/brake_net.hpp"
#include "simulation/funnel.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using Chalk = BlueprintChalk;

// One scratch trail per thread: a frame of strokes allocates nothing once
// the buffer has grown.
std::vector<Vec2>& scratch() {
  // Each stroke on the thread refills this buffer, so its contents last only until the next one.
  // It must never be the input of a stroke as well, because trail clears it before reading the
  // points.
  thread_local std::vector<Vec2> points;
  return points;
}

// A missing key, a value that is not a string and an empty string all give the fallback. The
// result is a copy, so it does not depend on the part's data staying unchanged.
std::string setting_text(const PartRecord& part, std::string_view key, std::string_view fallback) {
  const Json* v = part.setting(key);
  if (v && v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
  return std::string(fallback);
}

}  // namespace

// The first matching swatch wins, and an id without a swatch gets OTHER, so callers need not check
// a material before asking.
Color BlueprintInks::accent(std::string_view material) {
  for (const Swatch& s : SWATCHES) {
    if (s.material == material) return s.color;
  }
  return OTHER;
}

// ---- primitives --------------------------------------------------------

void BlueprintChalk::trail(std::span<const Vec2> points, bool closed, std::vector<Vec2>& out) {
  out.clear();
  if (points.empty()) return;
  out.push_back(points[0]);
  // A closed path of 4 points has 4 segments, the last wrapping round to point 0, so its trail
  // ends where it began; an open one has 3.
  const std::size_t segments = closed ? points.size() : points.size() - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const Vec2 a = points[s];
    const Vec2 b = points[(s + 1) % points.size()];
    const Vec2 d = b - a;
    const float length = d.length();
    // An infinite or NaN length cannot become a step count, since converting it to int is
    // undefined, so such a segment adds no points.
    if (!std::isfinite(length)) continue;
    // A segment 2.5 steps long gives n = 3, with inner points at 1/3 and 2/3 of the way. A zero
    // length gives n = 1, so the loop below does not run and only b is added.
    const int n = std::max(1, int(std::ceil(length / STROKE_STEP)));
    const Vec2 u = d.normalized();
    const Vec2 normal{u.y, -u.x};
    for (int j = 1; j < n; ++j) {
      // Only inner points move, by at most WOBBLE to either side, so corners stay exact and
      // neighbouring segments meet. The phase comes from the start point and the step number, not
      // from time or chance, so a shape that keeps its coordinates is drawn the same in each
      // frame.
      const float wobble = WOBBLE * std::sin(0.17f * a.x + 0.23f * a.y + 2.17f * float(j));
      out.push_back(gfx::lerp(a, b, float(j) / float(n)) + normal * wobble);
    }
    out.push_back(b);
  }
}

void BlueprintChalk::_stroke(Canvas& canvas, std::span<const Vec2> points, Color color, float width, bool closed) {
  if (points.size() < 2) return;
  std::vector<Vec2>& t = scratch();
  trail(points, closed, t);
  // The closed flag has done its work in trail, which already brought the path back to its first
  // point, so it is not passed on here.
  canvas.draw_polyline(t, color, width, false, true);
}

void BlueprintChalk::_line(Canvas& canvas, Vec2 from, Vec2 to, Color color, float width) {
  const std::array<Vec2, 2> pts{from, to};
  _stroke(canvas, pts, color, width);
}

int BlueprintChalk::ring_vertices(float radius) {
  // About two vertices per unit of radius: 10.1 gives 22, while 2.8 gives 6 and is raised to 10.
  // The upper limit of 32 is also the size of the point array in _ring, so the two must change
  // together.
  return std::clamp(int(std::ceil(2.1f * radius)), 10, 32);
}

void BlueprintChalk::_ring(Canvas& canvas, Vec2 centre, float radius, Color color, float width) {
  const int k = ring_vertices(radius);
  std::array<Vec2, 32> pts{};
  // Vertices stray from the true circle by at most 5% of the radius, capped at 0.32 from radius
  // 6.4 upwards. Radius 2.8 may stray 0.14, and 14.5 only 0.32 instead of 0.725.
  const float ripple = std::min(0.05f * radius, 0.32f);
  for (int i = 0; i < k; ++i) {
    const float a = 2 * PI * float(i) / float(k);
    const float r = radius + std::sin(2.38f * float(i)) * ripple;
    pts[std::size_t(i)] = centre + Vec2{std::cos(a), std::sin(a)} * r;
  }
  _stroke(canvas, std::span<const Vec2>(pts.data(), std::size_t(k)), color, width, true);
}

void BlueprintChalk::_outline(Canvas& canvas, std::span<const Vec2> points, float width) {
  // The fill goes first, as it would otherwise paint over the inner half of the chalk line. It
  // also covers whatever was drawn beneath, which makes overlapping pieces read as solid.
  canvas.draw_polygon(points, DARK);
  _stroke(canvas, points, CHALK, width, true);
}

void BlueprintChalk::_screw(Canvas& canvas, Vec2 centre, float radius) {
  _ring(canvas, centre, radius, FAINT, 1.25f);
  // The slot reaches about 0.61 of the radius from the centre, so its ends stay inside the ring.
  const Vec2 d = Vec2{0.5f, 0.35f} * radius;
  _line(canvas, centre - d, centre + d, CHALK, 1.0f);
}

std::array<Vec2, 4> BlueprintChalk::_rect(const Rect& r) {
  return {Vec2{r.x, r.y}, Vec2{r.right(), r.y}, Vec2{r.right(), r.bottom()}, Vec2{r.x, r.bottom()}};
}

std::vector<Vec2> BlueprintChalk::_scaled(std::span<const Vec2> points, float factor) {
  std::vector<Vec2> out(points.begin(), points.end());
  for (Vec2& p : out) p = p * factor;
  return out;
}

// Draws the mark for one kind of cargo round c; a kind other than cube, star or any comes out as
// the ball. Coordinates scale with s, but most line widths have a floor to keep small icons
// legible: at s = 0.44 the cube's outline would be 0.968 wide and is held at 1.1. The accent is
// not used for "any", which shows a small ring beside a small square.
void BlueprintChalk::_cargo(Canvas& canvas, Vec2 c, std::string_view kind, float s, Color accent) {
  if (kind == "cube") {
    const float half = 18.8f * s / 2;
    const auto square = _rect({c.x - half, c.y - half, 2 * half, 2 * half});
    _outline(canvas, square, std::max(1.1f, 2.2f * s));
    const std::array<Vec2, 3> mark{c + Vec2{-4, 5} * s, c + Vec2{5, 5} * s, c + Vec2{5, -5} * s};
    _stroke(canvas, mark, accent, std::max(1.0f, 1.55f * s));
  } else if (kind == "star") {
    std::array<Vec2, 10> star{};
    for (int i = 0; i < 10; ++i) {
      const float a = 2 * PI * float(i) / 10 - PI / 2;  // from straight up
      // Even points are the five tips at radius 11.5, odd ones the notches at radius 6.
      star[std::size_t(i)] = c + Vec2{std::cos(a), std::sin(a)} * ((i % 2 == 0 ? 11.5f : 6.0f) * s);
    }
    _outline(canvas, star, std::max(1.1f, 2.05f * s));
    canvas.draw_circle(c, std::max(1.0f, 1.8f * s), accent);
  } else if (kind == "any") {
    _ring(canvas, c + Vec2{-6, 0} * s, 3 * s, CHALK, 1.1f);
    const auto square = _rect({c.x + 2 * s, c.y - 3 * s, 6 * s, 6 * s});
    _stroke(canvas, square, CHALK, 1.1f, true);
  } else {
    canvas.draw_circle(c, 9.6f * s, DARK);
    _ring(canvas, c, 10.1f * s, CHALK, std::max(1.2f, 2.25f * s));
    canvas.draw_arc(c, 5.8f * s, PI + 0.16f, 1.49f * PI, accent, std::max(1.0f, 1.65f * s), 9);
  }
}

// ---- cargo, brackets and the field parts -------------------------------

void BlueprintChalk::moving_shape(Canvas& canvas, std::string_view kind, std::string_view material, float scale) {
  _cargo(canvas, {0, 0}, kind, scale, BlueprintInks::accent(material));
}

void BlueprintChalk::mount(Canvas& canvas, std::string_view kind, Vec2 at, float angle, Vec2 size) {
  // Composed onto the caller's field frame (the camera's on a board) and
  // restored after, as the other field-point painters do.
  canvas.push();
  canvas.apply(gfx::Transform::frame(at, angle));
  const Vec2 h = size / 2;
  if (kind == "angle") {
    // Corners are fractions of the half size, so the bracket stretches with its size while line
    // widths and the screw stay fixed.
    const std::array<Vec2, 6> pts{Vec2{-h.x, -h.y},        Vec2{h.x, -h.y},          Vec2{0.68f * h.x, -0.34f * h.y},
                                  Vec2{0.08f * h.x, -0.34f * h.y}, Vec2{-0.46f * h.x, h.y}, Vec2{-h.x, h.y}};
    _outline(canvas, pts, 1.5f);
    _screw(canvas, {-0.51f * h.x, 0.51f * h.y}, 2.45f);
  } else if (kind == "axle") {
    const std::array<Vec2, 4> pts{Vec2{-h.x, h.y}, Vec2{-0.52f * h.x, -0.76f * h.y}, Vec2{0.53f * h.x, -0.76f * h.y},
                                  Vec2{h.x, h.y}};
    _outline(canvas, pts, 1.8f);
    // The pivot grows with the bracket's height and stops at radius 5.2, reached at a height of
    // about 18.6.
    _screw(canvas, {0, 0.06f * h.y}, std::min(0.56f * h.y, 5.2f));
  } else {
    // Any other kind becomes a plain plate at 89% of the size, with two screws along its longer
    // side. At 100 by 40 they sit at x = 30.5 and -30.5; equal sides count as wide.
    const Vec2 s = size * 0.89f;
    _outline(canvas, _rect({-s.x / 2, -s.y / 2, s.x, s.y}), 1.5f);
    const Vec2 off = size.x >= size.y ? Vec2{0.61f * h.x, 0} : Vec2{0, 0.58f * h.y};
    _screw(canvas, off, 2.3f);
    _screw(canvas, -off, 2.3f);
  }
  canvas.pop();
}

// The overhang is the last piece of the full drawing and the only piece with front_only, so a
// caller can paint the box, then something inside it, then the overhang again on top.
void BlueprintChalk::start_box(Canvas& canvas, const PartRecord& part, bool front_only) {
  if (!front_only) {
    const auto shell = StartBoxArt::shell();
    _outline(canvas, shell, 2.25f);
    const auto lid = StartBoxArt::lid();
    _stroke(canvas, lid, CHALK, 1.75f, true);
    const auto opening = StartBoxArt::opening();
    _outline(canvas, opening, 2.2f);
    for (const auto& s : StartBoxArt::scratches()) _stroke(canvas, s, FAINT, 1.25f);
    for (const auto& c : StartBoxArt::chips()) _stroke(canvas, c, CHALK, 1.2f, true);
    for (int i = 0; i < 3; ++i) {
      const Vec2 from{-19.0f + 6.0f * float(i), -13};
      _line(canvas, from, from + Vec2{3.1f, -4.1f}, FAINT, 1.15f);
    }
    _screw(canvas, {-21.6f, -2.3f}, 2.75f);
    _screw(canvas, {21.6f, -2.3f}, 2.75f);
    _cargo(canvas, {0, -1.4f}, setting_text(part, "form", "ball"), 0.51f,
           BlueprintInks::accent(setting_text(part, "material", "wood")));
  }
  const auto overhang = StartBoxArt::overhang();
  _outline(canvas, overhang, 1.6f);
}

void BlueprintChalk::funnel(Canvas& canvas, const PartRecord& part, bool front_only) {
  // The mouth is divided by the visual scale, for a frame that applies that scale: a half width of
  // 40 at scale 2 is drawn as 20 units. The floor keeps a zero or negative scale from dividing by
  // zero or mirroring the part.
  const float scale = float(std::max(1e-6, Catalog::visual_scale(part)));
  const Vec2 m = to_gfx(Funnel::mouth(part)) / scale;
  const Vec2 c{0, m.y};
  const std::string form = setting_text(part, "form", "any");
  const auto ring = FunnelArt::mouth_outline(form, c, {m.x + 2, 7.6f});
  if (front_only) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
      // Keeps the edges whose midpoint is level with the centre or below it, the near half of the
      // rim, to be laid over cargo in the mouth. Wobble depends on each edge's own start point, so
      // these lines fall exactly on the same edges of the full ring.
      if ((a.y + b.y) / 2 >= c.y) _line(canvas, a, b, CHALK, 2.8f);
    }
    return;
  }
  const float base = m.y + 20;
  const std::array<Vec2, 6> body{c - Vec2{m.x, 0}, c + Vec2{m.x, 0}, c + Vec2{0.78f * m.x, 9}, Vec2{16, base},
                                 Vec2{-16, base}, c + Vec2{-0.78f * m.x, 9}};
  // The body's straight top edge runs across the middle of the mouth; the ring comes next so that
  // its fill covers that line.
  _outline(canvas, body, 2.25f);
  _outline(canvas, ring.span(), 2.3f);
  const auto inner = FunnelArt::mouth_outline(form, c, {m.x - 4.5f, 4.0f});
  _stroke(canvas, inner.span(), FAINT, 1.35f, true);
  const Vec2 f{-0.62f * m.x, m.y - 7.6f};
  _line(canvas, f, f + Vec2{0.6f, -29}, CHALK, 1.9f);
  const std::array<Vec2, 7> pennant{f + Vec2{0.8f, -27}, f + Vec2{9, -28},  f + Vec2{20, -23.4f}, f + Vec2{27, -24},
                                    f + Vec2{22, -13},   f + Vec2{14, -13}, f + Vec2{1, -18}};
  _outline(canvas, pennant, 1.65f);
  for (int i = 0; i < 3; ++i) {
    const Vec2 from = f + Vec2{3.6f + 6.4f * float(i), -24 + 1.55f * float(i)};
    _line(canvas, from, from + Vec2{3.15f, 4.0f}, CHALK, 2.45f);
  }
  _cargo(canvas, {0, base - 7.2f}, form, 0.44f, BlueprintInks::accent(setting_text(part, "material", "any")));
}

// ---- machine parts -----------------------------------------------------

void BlueprintChalk::beam(Canvas& canvas, Vec2 size, std::string_view material) {
  const Vec2 h = size / 2;
  // The corner cut is a quarter of the beam's height, up to 4: a height of 12 cuts 3, and from 16
  // upwards the cut stays at 4.
  const float b = std::min(0.5f * h.y, 4.0f);
  const std::array<Vec2, 8> octagon{Vec2{-h.x + b, -h.y}, Vec2{h.x - b, -h.y}, Vec2{h.x, -h.y + b}, Vec2{h.x, h.y - b},
                                    Vec2{h.x - b, h.y},   Vec2{-h.x + b, h.y}, Vec2{-h.x, h.y - b}, Vec2{-h.x, -h.y + b}};
  _outline(canvas, octagon, 2.65f);
  _line(canvas, {-h.x + 6, h.y - 3.2f}, {h.x - 6, h.y - 3.2f}, FAINT, 1.1f);
  const float r = std::min(2.65f, 0.46f * h.y);
  // Screws, hatching and the accent mark keep fixed distances from the ends, so a longer beam
  // gains bare length between them and its details are not stretched.
  _screw(canvas, {-(h.x - 8), -0.7f}, r);
  _screw(canvas, {h.x - 8, -0.7f}, r);
  for (int i = 0; i < 3; ++i) {
    const Vec2 from{h.x - 31 - 5.6f * float(i), h.y - 4};
    _line(canvas, from, from + Vec2{3.7f, -3.6f}, FAINT, 1.15f);
  }
  _line(canvas, {-h.x + 15, -1}, {-h.x + 24, -1}, BlueprintInks::accent(material), 2.25f);
}

void BlueprintChalk::lever(Canvas& canvas, Vec2 size, Vec2 axle, std::string_view material) {
  // The beam must come first, because the axle's dark disc clears the beam's lines from under the
  // pivot.
  beam(canvas, size, material);
  canvas.draw_circle(axle, 4.3f, DARK);
  _ring(canvas, axle, 4.3f, CHALK, 1.8f);
  _line(canvas, axle - Vec2{1.65f, 1.2f}, axle + Vec2{1.65f, 1.2f}, CHALK, 1.25f);
}

void BlueprintChalk::rails(Canvas& canvas, const PartRecord& part, Vec2 size) {
  const geometry::Vec2 at{size.x, size.y};
  std::vector<Vec2> inside, outside;
  for (const RailStrip& strip : GuideRails::strips(part, at)) {
    // End caps and ties pair the two edges by index, so a strip whose edges differ in length, or
    // have fewer than two points, is skipped.
    if (strip.inside.size() < 2 || strip.inside.size() != strip.outside.size()) continue;
    inside.clear();
    outside.clear();
    for (const auto& p : strip.inside) inside.push_back(to_gfx(p));
    for (const auto& p : strip.outside) outside.push_back(to_gfx(p));
    const std::size_t n = inside.size();
    _stroke(canvas, inside, CHALK, 2.4f);
    _stroke(canvas, outside, CHALK, 1.8f);
    _line(canvas, inside[0], outside[0], CHALK);
    _line(canvas, inside[n - 1], outside[n - 1], CHALK);
    if (n == 2) {
      // A straight strip has no inner points to tie, so four fixed fractions are used. The outer
      // end lies 0.025 further along, which gives each tie a slight slant.
      for (float f : {0.11f, 0.23f, 0.78f, 0.88f}) {
        _line(canvas, gfx::lerp(inside[0], inside[1], f), gfx::lerp(outside[0], outside[1], f + 0.025f), FAINT, 1.25f);
      }
    } else {
      // On a bend every sixth point is tied to the outer point before it, again for a slant. With
      // 17 points that means 4 and 10; the bound leaves out 16, where the end cap already is.
      for (std::size_t i = 4; i < n - 1; i += 6) _line(canvas, inside[i], outside[i - 1], FAINT, 1.25f);
    }
    const std::string material = json::string_or(part.data, "material", "wood");
    // The material mark crosses the strip's first end between 18% and 82% of its width, so it
    // stays clear of both edge lines.
    _line(canvas, gfx::lerp(inside[0], outside[0], 0.18f), gfx::lerp(inside[0], outside[0], 0.82f),
          BlueprintInks::accent(material), 2.7f);
  }
  if (part.kind() == GuideRails::SPIRAL) {
    std::vector<Vec2> stop;
    for (const auto& p : GuideRails::spiral_stop(part, at)) stop.push_back(to_gfx(p));
    if (stop.size() >= 3) _outline(canvas, stop, 1.55f);
  }
}

void BlueprintChalk::spring(Canvas& canvas, Vec2 size, float travel) {
  const float s = size.y / 27;
  // Only the top moves with travel, and the base stays put. For a height of 27, s is 1: at rest
  // the coil runs from -12 to 5, and a travel of 5 squeezes it to -7 to 5. Travel is not
  // multiplied by s, so it must come in the same units as size.
  const float top = -13 * s + travel, bottom = 6 * s;
  std::array<Vec2, 33> coil{};
  for (int i = 0; i <= 32; ++i) {
    const float u = float(i) / 32;
    // Two full sine waves over the height, starting and ending on the centre line.
    coil[std::size_t(i)] = {0.27f * size.x * std::sin(4 * PI * u), gfx::lerp(top + s, bottom - s, u)};
  }
  _stroke(canvas, coil, CHALK, 2.6f * s);
  // The coil stops 1 s short of each plate's centre line, well within the plates' half heights of
  // 3 s and 2.8 s, so drawing them afterwards hides the ends of the wire.
  _outline(canvas, _rect({-0.48f * size.x, bottom - 3 * s, 0.96f * size.x, 6 * s}), 1.65f * s);
  _outline(canvas, _rect({-0.46f * size.x, top - 2.8f * s, 0.92f * size.x, 5.6f * s}), 2.05f * s);
  _screw(canvas, {-0.36f * size.x, bottom}, 2 * s);
  _screw(canvas, {0.36f * size.x, bottom}, 2 * s);
}

void BlueprintChalk::brake_net(Canvas& canvas, float width, float deflection) {
  // The floor keeps the net 16 units wide even when the width hardly exceeds its anchors.
  const float half = std::max(8.0f, width / 2 - float(BrakeNet::ANCHOR_WIDTH));
  const float sag = float(BrakeNet::REST_SAG) + deflection;
  std::array<Vec2, 9> upper{}, lower{};
  for (int i = 0; i <= 8; ++i) {
    const float a = 2 * float(i) / 8 - 1;
    // A parabola pinned at both ends: a runs from -1 to 1, so the middle hangs by the full sag and
    // the quarter points by 0.75 of it. Deflection therefore deepens the net without moving its
    // fixings.
    upper[std::size_t(i)] = {half * a, sag * (1 - a * a)};
    // The lower cord hangs 1 below the upper at the ends and 11 in the middle.
    lower[std::size_t(i)] = upper[std::size_t(i)] + Vec2{0, 10 * std::sin(PI * float(i) / 8) + 1};
  }
  for (std::size_t i = 0; i < 8; ++i) {
    // Two crossing diagonals per cell make the mesh; the cords and screws come later and cover its
    // ends.
    _line(canvas, upper[i], lower[i + 1], FAINT, 1.6f);
    _line(canvas, lower[i], upper[i + 1], FAINT, 1.6f);
  }
  _stroke(canvas, upper, CHALK, 2.35f);
  _stroke(canvas, lower, CHALK, 2.15f);
  _screw(canvas, upper[0], 3.5f);
  _screw(canvas, upper[8], 3.5f);
}

void BlueprintChalk::fan(Canvas& canvas, bool spinning, float phase) {
  const std::array<Vec2, 8> housing{Vec2{-20, -12}, Vec2{-13, -20}, Vec2{12, -20}, Vec2{21, -12},
                                    Vec2{21, 12},   Vec2{13, 20},   Vec2{-12, 20}, Vec2{-20, 12}};
  _outline(canvas, housing, 2.0f);
  _ring(canvas, {0, 0}, 14.5f, CHALK, 2.0f);
  static constexpr std::array<Vec2, 6> BLADE{Vec2{1.2f, -1.3f}, Vec2{5.0f, -7.7f}, Vec2{10.4f, -8.2f},
                                             Vec2{12.1f, -4.0f}, Vec2{10.2f, 0.9f}, Vec2{5.0f, 2.5f}};
  for (int k = 0; k < 4; ++k) {
    // One blade shape is turned by quarter turns. The phase is in radians and counts whether or
    // not spinning is set, since that flag only picks the lamp's colour; for movement the caller
    // has to advance the phase.
    const gfx::Transform turn = gfx::Transform::rotation(phase + float(k) * PI / 2);
    std::array<Vec2, 6> blade{};
    for (std::size_t i = 0; i < BLADE.size(); ++i) blade[i] = turn.apply(BLADE[i]);
    _stroke(canvas, blade, CHALK, 1.35f, true);
  }
  _ring(canvas, {0, 0}, 2.8f, CHALK, 1.65f);
  _screw(canvas, {13, -13}, 2.2f);
  _screw(canvas, {13, 13}, 2.2f);
  canvas.draw_circle({-13, 13}, 2.35f, spinning ? GREEN : Color::rgb(0xd7a4a0));
}

void BlueprintChalk::tray(Canvas& canvas, const Rect& box, Color liquid) {
  const float left = box.x + 1, right = box.right() - 1, top = box.y + 1.2f, bottom = box.bottom() - 1;
  // The surface sits at the catalog's fixed height, not at a fraction of the box, so a box of
  // another height does not shift it.
  const float waterline = float(Catalog::WATERLINE_Y);
  const std::array<Vec2, 4> open{Vec2{left, top}, Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}};
  _stroke(canvas, open, CHALK, 2.45f);
  _line(canvas, {left - 2, top}, {left + 5, top}, CHALK);
  _line(canvas, {right - 5, top}, {right + 2, top}, CHALK);
  // One wave step per 10 units of width, but at least 8: a width of 120 gives 12 steps and 13
  // points, a width of 50 gives 8 steps.
  const int n = std::max(8, int(std::ceil(box.w / 10)));
  // A buffer of its own, because _stroke fills scratch() while it is still reading these points.
  thread_local std::vector<Vec2> points;
  points.clear();
  for (int i = 0; i <= n; ++i) {
    points.push_back({gfx::lerp(left + 3, right - 3, float(i) / float(n)), waterline + 1.1f * std::sin(1.67f * float(i))});
  }
  _stroke(canvas, points, Color::rgb(0xcee0e7), 1.6f);
  for (int i = 0; i < 5; ++i) {
    const Vec2 c{gfx::lerp(left, right, (float(i) + 0.5f) / 5), waterline + 11 - 4.6f * float(i % 2)};
    const std::array<Vec2, 3> ripple{c - Vec2{5, 0}, c + Vec2{0, 1}, c + Vec2{5, -0.3f}};
    // Only the fourth ripple hints at the liquid's colour, with about a third of its lightened
    // shade mixed into the chalk.
    const Color color = i == 3 ? gfx::lerp(CHALK, liquid.lightened(0.5f), 0.32f) : FAINT;
    _stroke(canvas, ripple, color, 1.45f);
  }
}

void BlueprintChalk::boat(Canvas& canvas, float k, std::string_view material, bool rim_only) {
  // With rim_only the sails and mast are left out, so the hull can be laid again over whatever was
  // drawn in the boat. The factor k scales positions but not line widths.
  if (!rim_only) {
    const std::array<Vec2, 3> rear{Vec2{-1.5f, -32} * k, Vec2{-17.5f, -5.2f} * k, Vec2{-1.5f, -7.1f} * k};
    _outline(canvas, rear, 2.05f);
    const std::array<Vec2, 3> front{Vec2{2.4f, -27} * k, Vec2{18.6f, -7.1f} * k, Vec2{2.4f, -7.1f} * k};
    _outline(canvas, front, 2.0f);
    _line(canvas, Vec2{0.5f, -34} * k, Vec2{0.5f, 4.8f} * k, CHALK, 1.85f);
    _line(canvas, Vec2{-8, -12} * k, Vec2{-4.2f, -17} * k, FAINT, 1.15f);
    _line(canvas, Vec2{-13.2f, -10.4f} * k, Vec2{-8.4f, -17.1f} * k, FAINT, 1.15f);
  }
  std::array<Vec2, 9> hull{Vec2{-21, -2.2f}, Vec2{-17.1f, 7.3f}, Vec2{-11.4f, 10}, Vec2{12.7f, 10},   Vec2{17.8f, 7.3f},
                           Vec2{21, -2.5f},  Vec2{12.5f, 0.1f},  Vec2{0, 1.3f},    Vec2{-13.1f, 0.6f}};
  for (Vec2& p : hull) p = p * k;
  _outline(canvas, hull, 2.15f);
  _line(canvas, Vec2{-10.9f, 5.2f} * k, Vec2{11.8f, 5.2f} * k, FAINT, 1.1f);
  _line(canvas, Vec2{11.8f, 5.2f} * k, Vec2{16.3f, 3.1f} * k, BlueprintInks::accent(material), 1.85f);
}

void BlueprintChalk::gate(Canvas& canvas, std::string_view source, std::string_view target) {
  const std::array<Vec2, 14> arch{Vec2{-27, 23}, Vec2{-28, -14}, Vec2{-20, -27}, Vec2{-7, -31}, Vec2{9, -31},
                                  Vec2{23, -24}, Vec2{28, -12},  Vec2{27, 23},   Vec2{17, 23},  Vec2{16, -7},
                                  Vec2{11, -12}, Vec2{-11, -12}, Vec2{-16, -7},  Vec2{-17, 23}};
  _outline(canvas, arch, 2.15f);
  _screw(canvas, {-22, 14}, 2.4f);
  _screw(canvas, {22, 14}, 2.4f);
  // The accent argument carries no material here: the source is marked in faint ink and the target
  // in chalk, to either side of the arrow.
  _cargo(canvas, {-13, -20.5f}, source, 0.34f, FAINT);
  _cargo(canvas, {13, -20.5f}, target, 0.34f, CHALK);
  const std::array<Vec2, 3> arrow{Vec2{-5, -20.5f}, Vec2{4, -20.5f}, Vec2{1, -23.4f}};
  // The shaft and the upper barb are one stroke through the tip at (4, -20.5); the lower barb
  // starts again from that tip.
  _stroke(canvas, arrow, CHALK, 1.65f);
  _line(canvas, {4, -20.5f}, {1, -17.6f}, CHALK, 1.65f);
}

void BlueprintChalk::material_gate(Canvas& canvas, std::string_view material) {
  // Comes to 9, so the two bars span -31 to -22 and 22 to 31. They leave an opening of 44, and the
  // dashed line stops 2 short of each bar.
  const float wall = 62.0f / 2 - 22;
  for (float top : {-31.0f, 22.0f}) {
    _outline(canvas, _rect({-32, top, 64, wall}), 1.9f);
    _screw(canvas, {-26, top + 0.51f * wall}, 2.2f);
    _screw(canvas, {26, top + 0.51f * wall}, 2.2f);
  }
  const Color ink = BlueprintInks::accent(material);
  const std::array<Vec2, 2> line{Vec2{0, -20}, Vec2{0, 20}};
  canvas.draw_dashed_polyline(line, ink, 2.25f, 5, 5, false, true);
  _cargo(canvas, {0, -31.5f}, "cube", 0.63f, ink);
}

void BlueprintChalk::pressure_switch(Canvas& canvas, bool pressed) {
  _outline(canvas, _rect({-18, 0, 36, 12}), 2.05f);
  _screw(canvas, {-12, 6}, 2.15f);
  _screw(canvas, {12, 6}, 2.15f);
  // The cap's centre height. Released, the cap spans -12.5 to -7.5; pressed, -6.5 to -1.5, still
  // clear of the body's top at 0. The posts end at the same height, so they shorten with it.
  const float cap = pressed ? -4.0f : -10.0f;
  _line(canvas, {-8, 0}, {-8, cap}, FAINT, 1.5f);
  _line(canvas, {8, 0}, {8, cap}, FAINT, 1.5f);
  _outline(canvas, _rect({-17, cap - 2.5f, 34, 5}), 2.1f);
  canvas.draw_circle({0, 6}, 2.3f, pressed ? GREEN : FAINT);
}

void BlueprintChalk::timer(Canvas& canvas, int seconds, bool fired) {
  _outline(canvas, _rect({-18, -15, 36, 30}), 2.25f);
  _screw(canvas, {-12.5f, 8.5f}, 2);
  _screw(canvas, {12.5f, 8.5f}, 2);
  _ring(canvas, {0, -5}, 6.4f, CHALK, 1.4f);
  const std::array<Vec2, 3> hand{Vec2{0, -8.5f}, Vec2{0, -4.6f}, Vec2{2.7f, -3.1f}};
  _stroke(canvas, hand, CHALK, 1.2f);
  const std::string text = std::to_string(seconds);
  const gfx::Font font = gfx::Font::of(10);
  // Half the measured width is taken off to the left, so one digit and several are centred alike.
  const float w = canvas.measure_text(text, font).width;
  canvas.draw_text(text, {-w / 2, 11.5f}, font, fired ? GREEN : CHALK, gfx::TextOrigin::baseline);
}

void BlueprintChalk::candle(Canvas& canvas, float time, bool electric, bool lit) {
  // Half the base's width. The electric base is 28 wide to carry the box at its left end, which
  // starts at x = -14.
  const float w = electric ? 14.0f : 9.0f;
  _outline(canvas, _rect({-w, 5, 2 * w, 6}), 1.7f);
  if (electric) {
    _outline(canvas, _rect({-14, -7, 9, 15}), 1.5f);
    const std::array<Vec2, 3> wire{Vec2{-11, -5}, Vec2{-9, -9}, Vec2{-3.5f, -13}};
    _stroke(canvas, wire, FAINT, 1.5f);
    _ring(canvas, to_gfx(Catalog::CANDLE_SOCKET), 2.4f, CHALK, 1.3f);
  }
  // Drawn after the box and wire, since the candle's left edge at -6 overlaps the box, which ends
  // at -5.
  _outline(canvas, _rect({-6, -11, 12, 17}), 1.6f);
  _line(canvas, {-3, -8}, {-3, 3}, FAINT, 1.1f);
  _line(canvas, {0, -11}, {0, -15}, CHALK, 1.5f);
  if (lit) {
    // Time shapes nothing but the flame, so an unlit candle looks the same at any moment.
    const auto flame = BoardPartArt::candle_flame(time);
    _stroke(canvas, flame, Color::rgb(0xffdda0), 1.9f, true);
    _line(canvas, {0, -15}, {0.8f, -20}, Color::rgb(0xfff2d8), 1.4f);
  }
}

void BlueprintChalk::dispenser(Canvas& canvas, bool released) {
  const std::array<Vec2, 10> housing{Vec2{-26, -23}, Vec2{24, -23}, Vec2{29, -15},  Vec2{28, 10},  Vec2{17, 11},
                                     Vec2{15, 23},   Vec2{-16, 23}, Vec2{-18, 11}, Vec2{-28, 9}, Vec2{-29, -14}};
  _outline(canvas, housing, 2.15f);
  _ring(canvas, {-0.5f, -8}, 12, CHALK, 1.5f);
  _line(canvas, {-12, 17}, {12, 17}, FAINT, 1.6f);
  _screw(canvas, {-21, -16}, 2.1f);
  _screw(canvas, {21, -16}, 2.1f);
  if (released) {
    // The chevron fits between the ring's lower edge at y = 4 and the slot line at 17.
    const std::array<Vec2, 3> chevron{Vec2{-4, 7}, Vec2{0, 12}, Vec2{4, 7}};
    _stroke(canvas, chevron, GREEN, 1.85f);
  }
}

void BlueprintChalk::crate(Canvas& canvas, Vec2 size, bool opened) {
  const Vec2 h = size / 2;
  _outline(canvas, _rect({-h.x, -h.y, size.x, size.y}), 2.3f);
  // The inner frame is inset by a fixed 5 on each side, so the size must exceed 10 both ways for
  // it to keep its shape.
  _stroke(canvas, _rect({-h.x + 5, -h.y + 5, size.x - 10, size.y - 10}), FAINT, 1.25f, true);
  if (opened) {
    // The bands follow the crate's height: at 100 they lie at y = -8 and 23. Screws and the small
    // box under the lower band keep their size.
    const float y1 = -0.08f * size.y, y2 = 0.23f * size.y;
    _line(canvas, {-h.x, y1}, {h.x, y1}, CHALK, 2.7f);
    _line(canvas, {-h.x, y2}, {h.x, y2}, CHALK, 2.1f);
    _screw(canvas, {-0.69f * h.x, y1}, 3.2f);
    _screw(canvas, {0.69f * h.x, y1}, 3.2f);
    _stroke(canvas, _rect({-11, y2, 22, 13}), FAINT, 1.6f, true);
    for (float x : {-0.55f * h.x, 0.0f, 0.55f * h.x}) _line(canvas, {x - 3, y2 - 6}, {x + 2, y1 + 6}, FAINT, 2.8f);
  } else {
    _line(canvas, {-h.x + 5, h.y - 6}, {h.x - 5, -h.y + 6}, CHALK, 2.3f);
    _line(canvas, {-h.x + 19, h.y - 6}, {h.x - 5, -h.y + 14}, FAINT, 1.6f);
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) _screw(canvas, {sx * (h.x - 10), sy * (h.y - 10)}, 2.65f);
    }
  }
}

void BlueprintChalk::tool(Canvas& canvas, std::string_view model, Vec2 size) {
  std::vector<Vec2> outline;
  for (const auto& p : ObstacleModels::outline(model, {size.x, size.y})) outline.push_back(to_gfx(p));
  if (outline.size() >= 3) _outline(canvas, outline, 2.55f);
  const ObstacleModel* row = ObstacleModels::find(model);
  // A model without a table row has no stock size to scale its details by, so it gets at most the
  // outline.
  if (!row) return;
  // Details below are written in the model's stock units and stretched per axis. At twice the
  // stock width k.x is 2, and a mark at x = -23 lands at -46.
  const Vec2 k{size.x / float(row->size.x), size.y / float(row->size.y)};
  auto at = [k](float x, float y) { return Vec2{x * k.x, y * k.y}; };
  if (model == "wrench") {
    _line(canvas, at(-23, 0), at(28, 0), FAINT, 1.8f);
    // The radius follows the height alone, so the hole stays round when the tool is stretched
    // lengthwise.
    _ring(canvas, at(36, 0), 3.85f * k.y, CHALK, 1.5f);
  } else if (model == "hammer") {
    _line(canvas, at(-36, 2), at(15, 2), FAINT, 1.8f);
    _line(canvas, at(22, -15), at(36, -15), FAINT, 1.8f);
  } else if (model == "screwdriver") {
    for (int i = 0; i < 3; ++i) {
      const Vec2 from = at(-41 + 6.4f * float(i), -5);
      _line(canvas, from, from + at(5, 10), FAINT, 1.45f);
    }
  } else if (model == "saw") {
    _ring(canvas, at(-42, -3), 6.4f * k.y, CHALK, 1.65f);
    for (int i = 0; i < 8; ++i) {
      // The marks climb along the slanting edge, from (-25, 14) for the first to about (38, 3.8)
      // for the eighth.
      const Vec2 from = at(-25 + 9 * float(i), 14 - 1.46f * float(i));
      _line(canvas, from, from + at(3, -4.1f), FAINT, 1.5f);
    }
  }
}

}  // namespace cranklet::field
