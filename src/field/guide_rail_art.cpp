/*
 * Draws guide rails and material gates from flat shapes and strips of atlas picture. A rail's
 * geometry comes from GuideRails as strips, pairs of point lines; blending between the two lines
 * of a pair gives the wood face, its edges and its end caps, while a spiral also gets a floor and
 * a stop bar. A gate looks up a palette by material name and uses it for both the curtain and the
 * sample. Shapes are laid down back to front, so the order of the draw calls decides what stays
 * visible.
 */
#include "field/guide_rail_art.hpp"

#include <cmath>
#include <vector>

#include "model/guide_rails.hpp"

namespace cranklet::field {

namespace {

// Point i of the line a fraction of the way from inside to outside.
void across(const std::vector<Vec2>& inside, const std::vector<Vec2>& outside, float f, std::vector<Vec2>& out) {
  // The size comes from inside alone, so outside must have at least as many points; callers
  // compare the sizes first.
  out.resize(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) out[i] = gfx::lerp(inside[i], outside[i], f);
}

void strip_points(const Polygon& from, std::vector<Vec2>& out) {
  out.clear();
  for (const auto& p : from) out.push_back(to_gfx(p));
}

void end_cap(Canvas& canvas, Vec2 upper, Vec2 lower, Vec2 toward, Color tint) {
  // toward is the neighbouring point of the strip, so the 4.1 unit band runs inward from either
  // end.
  const Vec2 band = (toward - upper).normalized() * 4.1f;
  const std::array<Vec2, 4> quad{upper, upper + band, lower + band, lower};
  canvas.draw_polygon(quad, Color::rgb(0xa95a2f).tinted(tint));
  canvas.draw_line(upper + band, lower + band, Color::rgb(0xffd58d).tinted(tint), 1.15f);
  canvas.draw_line(upper, lower, GuideRailArt::INK.tinted(tint), 1.6f);
}

}  // namespace

void GuideRailArt::wood_band(Canvas& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower, Color color) {
  if (upper.size() < 2 || upper.size() != lower.size()) return;
  float total = 0;
  for (std::size_t i = 1; i < upper.size(); ++i) total += (upper[i] - upper[i - 1]).length();
  // A strip of no length has no columns to show (they would be NaN).
  if (!(total > 1e-4f) || !std::isfinite(total)) return;
  const gfx::Picture wood = art_picture(canvas, ATLAS);
  float along = 0;
  for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
    const float step = (upper[i + 1] - upper[i]).length();
    // The picture's width is shared out by length, not by point count, so the grain keeps an even
    // pace: segments of 30 and 10 give quads over x 78 to 234 and 234 to 286.
    const float c0 = WOOD.x + WOOD.w * along / total;
    along += step;
    const float c1 = WOOD.x + WOOD.w * along / total;
    // Repeated points give a column of no width, which is skipped; along has already moved on, so
    // the next quad still starts where the last one ended.
    if (!(c1 - c0 > 1e-4f)) continue;
    canvas.draw_picture_quad(wood, {c0, WOOD.y, c1 - c0, WOOD.h}, {upper[i], upper[i + 1], lower[i + 1], lower[i]}, color);
  }
}

void GuideRailArt::draw(Canvas& canvas, const PartRecord& part, Vec2 bounds, Color tint, Color highlight) {
  const geometry::Vec2 size{bounds.x, bounds.y};
  const auto strips = GuideRails::strips(part, size);
  const bool spiral = part.kind() == GuideRails::SPIRAL;
  std::vector<Vec2> inside, outside, a, b, c;
  if (spiral && strips.size() >= 2 && strips[0].inside.size() == strips[1].inside.size() &&
      strips[0].inside.size() >= 2) {
    std::vector<Vec2> left, right;
    strip_points(strips[0].inside, left);
    strip_points(strips[1].inside, right);
    std::vector<Vec2> channel(left);
    // Walking the second wall backwards closes the outline as a loop; in forward order its sides
    // would cross.
    channel.insert(channel.end(), right.rbegin(), right.rend());
    canvas.draw_polygon(channel, Color::rgb(0x96623e).tinted(tint));
    across(left, right, 0.09f, a);
    across(left, right, 0.91f, b);
    wood_band(canvas, a, b, Color::rgb(0xe4b785).tinted(tint));
    canvas.draw_polyline(a, Color::rgba(0x512b1e70).tinted(tint), 2.1f);
    canvas.draw_polyline(b, Color::rgb(0xffe3ac).tinted(tint), 1.3f);
    for (std::size_t i : {std::size_t(9), std::size_t(38)}) {
      // A chevron needs a following point for its direction, so a line of 39 points or fewer loses
      // the second one.
      if (i + 1 >= left.size()) continue;
      const Vec2 m = (left[i] + right[i]) / 2, next = (left[i + 1] + right[i + 1]) / 2;
      const Vec2 u = (next - m).normalized();
      const Vec2 n{-u.y, u.x};
      // An arm reaches 11% of the channel width to either side: 4.4 units in a channel 40 wide,
      // with the tip the same distance ahead.
      const float s = 0.11f * (right[i] - left[i]).length();
      const std::array<Vec2, 3> chevron{m - n * s, m + u * s, m + n * s};
      canvas.draw_polyline(chevron, Color::rgb(0x66391f).tinted(tint), 3.1f);
      canvas.draw_polyline(chevron, Color::rgb(0xffdf9b).tinted(tint), 1.6f);
    }
  }
  for (const RailStrip& strip : strips) {
    if (strip.inside.size() < 2 || strip.inside.size() != strip.outside.size()) continue;
    strip_points(strip.inside, inside);
    strip_points(strip.outside, outside);
    std::vector<Vec2> wall(inside);
    wall.insert(wall.end(), outside.rbegin(), outside.rend());
    // The whole strip is filled with ink first and the wood covers 15% to 82% of it, so the border
    // is what remains: on a strip 20 wide, 3 units inside and 3.6 outside.
    canvas.draw_polygon(wall, INK.tinted(tint));
    across(inside, outside, 0.15f, a);
    across(inside, outside, 0.82f, b);
    across(inside, outside, 0.90f, c);
    wood_band(canvas, a, b, tint);
    canvas.draw_polyline(a, highlight.tinted(tint), 1.35f);
    canvas.draw_polyline(c, Color::rgb(0xa05d32).tinted(tint), 1.25f);
    const std::size_t n = a.size();
    end_cap(canvas, a[0], b[0], a[1], tint);
    end_cap(canvas, a[n - 1], b[n - 1], a[n - 2], tint);
  }
  if (spiral) {
    std::vector<Vec2> stop;
    for (const auto& p : GuideRails::spiral_stop(part, size)) stop.push_back(to_gfx(p));
    // Corners 0 to 1 and 3 to 2 are taken as opposite edges; the two dots sit 13% in from the ends
    // of the line midway between them.
    if (stop.size() == 4) {
      canvas.draw_polygon(stop, Color::rgb(0xb87e46).tinted(tint));
      canvas.draw_line(stop[0], stop[1], Color::rgb(0xffe5a4).tinted(tint), 1.5f);
      canvas.draw_line(stop[3], stop[2], INK.tinted(tint), 1.3f);
      const Vec2 from = (stop[0] + stop[3]) / 2, to = (stop[1] + stop[2]) / 2;
      for (float f : {0.13f, 0.87f}) canvas.draw_circle(gfx::lerp(from, to, f), 2, INK.tinted(tint));
    }
  }
}

// ---- material gate ---------------------------------------------------------

Color MaterialGateArt::material_color(std::string_view material) {
  // Table colours win over the shared field colours, and an unknown name ends up with the first
  // entry, wood.
  for (const Palette& p : COLORS) {
    if (p.material == material) return p.fill;
  }
  const Color* c = field::material_color(material);
  return c ? *c : COLORS[0].fill;
}

MaterialGateArt::Palette MaterialGateArt::palette(std::string_view material) {
  for (const Palette& p : COLORS) {
    if (p.material == material) return p;
  }
  const Color c = material_color(material);
  // The result keeps a view of the caller's string, not a copy, so it must not outlive that
  // string.
  return {material, c, c.darkened(0.36f), c.lightened(0.68f)};
}

void MaterialGateArt::draw(Canvas& canvas, std::string_view material, Color tint) {
  // The bars span -31 to -22 and 22 to 31, so the curtain's 44 units fill the opening between them
  // exactly.
  for (float top : {-31.0f, 22.0f}) {
    canvas.draw_rect({-32, top, 64, 9}, INK.tinted(tint));
    canvas.draw_rect({-30, top + 1.5f, 60, 5.5f}, Color::rgb(0xa3562d).tinted(tint));
    canvas.draw_line({-30, top + 2.2f}, {30, top + 2.2f}, Color::rgb(0xfbc16e).tinted(tint), 1.5f);
  }
  const gfx::Picture hood = art_picture(canvas, HOOD);
  if (const ArtRegion* r = find_region(art::MATERIAL_GATE_HOOD_REGIONS, "hood")) {
    canvas.draw_picture_region(hood, r->rect, {-33, -41, 66, 19.6f}, tint);
  }
  const Color g = palette(material).light;
  canvas.draw_rect({-5, -22, 10, 44}, g.with_alpha(0.11f).tinted(tint));
  canvas.draw_line({0, -22}, {0, 22}, g.with_alpha(0.52f).tinted(tint), 1.7f);
  for (float y : {-22.0f, 22.0f}) canvas.draw_line({-4, y}, {4, y}, g.tinted(tint), 2.0f);
  // The socket comes last because it overlaps the hood, whose picture reaches down to y -21.4.
  draw_sample(canvas, material, tint);
}

void MaterialGateArt::draw_sample(Canvas& canvas, std::string_view material, Color tint) {
  const Vec2 o = SAMPLE;
  canvas.draw_circle(o, 8.7f, INK.tinted(tint));
  canvas.draw_circle(o, 7.2f, Color::rgb(0xddaa67).tinted(tint));
  canvas.draw_circle(o, 6.2f, Color::rgb(0x4a3024).tinted(tint));
  const Palette p = palette(material);
  const Color fill = p.fill.tinted(tint), dark = p.dark.tinted(tint), light = p.light.tinted(tint);
  // Points are offsets from the socket's centre; the farthest corner in the shapes below is 5.72
  // units out, inside the 6.2 disc.
  auto poly = [&](std::initializer_list<Vec2> pts, Color color) {
    std::vector<Vec2> v;
    for (Vec2 q : pts) v.push_back(o + q);
    canvas.draw_polygon(v, color);
  };
  auto line = [&](Vec2 a, Vec2 b, Color color, float w) { canvas.draw_line(o + a, o + b, color, w); };
  // A name with no branch here leaves the dark socket empty, although palette() still gives it
  // colours.
  if (material == "wood") {
    canvas.draw_circle(o, 4.7f, fill);
    canvas.draw_arc(o + Vec2{1.5f, 0.8f}, 3.1f, 0.9f, 4.1f, dark, 1.1f, 12);
    line({-2.4f, -2.4f}, {0.4f, -3.0f}, light, 1.1f);
  } else if (material == "stone") {
    poly({{-4.9f, 1.4f}, {-2.7f, -3.8f}, {1.4f, -4.5f}, {4.6f, -0.6f}, {3.4f, 3.7f}, {-2.6f, 4.4f}}, fill);
    line({-2.5f, -1.8f}, {1.6f, -2.8f}, light, 1.2f);
    line({0.8f, 1.3f}, {3.2f, 2.9f}, dark, 1.25f);
  } else if (material == "metal") {
    poly({{-5, 2.6f}, {-2.5f, -3.5f}, {4, -3.5f}, {5, 2.6f}}, fill);
    line({-1.7f, -2.2f}, {2.3f, -2.2f}, light, 1.2f);
    line({-3.7f, 2}, {4.3f, 2}, dark, 1.1f);
  } else if (material == "rubber") {
    poly({{-4.6f, -2.9f}, {-3.1f, -4.2f}, {2.7f, -4.2f}, {4.7f, -2.9f}, {4.7f, 2.8f}, {2.7f, 4.1f}, {-4.6f, 3.4f}}, fill);
    for (float x : {-2.7f, 0.0f, 2.7f}) line({x - 1.1f, 2.4f}, {x + 1.1f, -2.5f}, light, 1.1f);
  } else if (material == "cork") {
    canvas.draw_circle(o, 4.6f, fill);
    for (Vec2 d : {Vec2{-2, -1}, Vec2{1, -2}, Vec2{2, 1}, Vec2{-1, 2}}) canvas.draw_circle(o + d, 0.85f, dark);
  } else if (material == "glass") {
    poly({{-4, -3}, {4, -3}, {3, 4}, {-3, 4}}, fill);
    line({-2.5f, -1.5f}, {2, -1.5f}, light, 1.0f);
  } else if (material == "ceramic") {
    canvas.draw_circle(o, 4.6f, fill);
    canvas.draw_arc(o, 3.0f, 0.2f, 2.85f, dark, 1.1f, 10);
  } else if (material == "ice") {
    poly({{-4, -2}, {0, -5}, {5, -1}, {2, 4}, {-3, 4}}, fill);
    line({-1, -3}, {0, 2}, light, 1.2f);
  } else if (material == "natural_rubber") {
    // A rolled sheet of raw latex: a soft lump with a curl and a sheen.
    poly({{-4.8f, 1.0f}, {-3.6f, -3.2f}, {0.2f, -4.6f}, {4.0f, -3.0f}, {4.9f, 1.2f}, {2.6f, 4.2f}, {-2.4f, 4.3f}}, fill);
    canvas.draw_arc(o + Vec2{0.4f, 0.2f}, 2.3f, 3.6f, 8.4f, dark, 1.1f, 12);
    line({-2.9f, -2.0f}, {-0.6f, -3.3f}, light, 1.1f);
  }
}

}  // namespace cranklet::field
