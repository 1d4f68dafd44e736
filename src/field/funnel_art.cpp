/*
 * Turns a part's settings into flat polygons for the funnel rim, the cargo emblem, the count plate
 * and the start box. Form and material are read from the PartRecord on each call, the form picks
 * an outline and the material a shell colour, and the canvas calls then paint from back to front.
 * Nothing is kept between calls. Both draw_rim and StartBoxArt::draw have a front_only pass that
 * repaints just the near pieces, so whatever a caller paints between the full pass and the front
 * pass ends up inside the mouth or under the flap.
 */
#include "field/funnel_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "field/surface_art.hpp"
#include "model/catalog.hpp"
#include "simulation/funnel.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A value that isn't a string counts as missing. The view borrows the text stored in the setting,
// so it must not be kept past a change to the part; the fallbacks passed here are literals and
// live on.
std::string_view setting_text(const PartRecord& part, std::string_view key, std::string_view fallback) {
  const Json* value = part.setting(key);
  if (value && value->is_string()) return value->get_ref<const std::string&>();
  return fallback;
}

void outlined(Canvas& canvas, std::span<const Vec2> points, Color fill, Color ink, float width) {
  canvas.draw_polygon(points, fill);
  canvas.draw_polyline(points, ink, width, true);
}

// Writes the shifted points into the caller's buffer and returns a span over it, so the buffer
// must outlive the draw call and a second call on it overwrites the first result. Points beyond N
// are dropped without notice, which is why each buffer is sized to the table or outline it
// receives.
template <std::size_t N>
std::span<const Vec2> moved(std::array<Vec2, N>& buffer, std::span<const Vec2> points, Vec2 by) {
  const std::size_t n = std::min(N, points.size());
  for (std::size_t i = 0; i < n; ++i) buffer[i] = points[i] + by;
  return {buffer.data(), n};
}

// The plate of the emblem in the given fill; the material's pattern on it
// when the material is in the table.
void emblem(Canvas& canvas, Vec2 at, std::string_view form, std::string_view material, Color fill, float scale,
            Color tint) {
  // The plate is 26 by 16 at scale 1 and centred on `at`; at the start box's 0.76 it is 19.76 by
  // 12.16. The ink rectangle goes down first and shows as a border once the fill covers its
  // middle.
  const Rect plate{at.x - 13 * scale, at.y - 8 * scale, 26 * scale, 16 * scale};
  canvas.draw_rect(plate.grown(2 * scale), FunnelArt::INK.tinted(tint));
  canvas.draw_rect(plate, fill.lightened(0.28f).tinted(tint));
  if (material_color(material)) SurfaceArt::draw_pattern(canvas, plate.grown(-1), material, tint);
  if (form == "any") {
    canvas.draw_circle(at + Vec2{-7, 0} * scale, 2.8f * scale, FunnelArt::INK);
    canvas.draw_rect({at.x - 2.5f * scale, at.y - 2.5f * scale, 5 * scale, 5 * scale}, FunnelArt::INK);
    const auto star = FunnelArt::mouth_outline("star", at + Vec2{7, 0} * scale, Vec2{3.8f, 3.8f} * scale);
    canvas.draw_polygon(star.span(), FunnelArt::INK);
  } else {
    const auto mark = FunnelArt::mouth_outline(form, at, Vec2{5.2f, 5.2f} * scale);
    outlined(canvas, mark.span(), Color::rgb(0xfff1cd).tinted(tint), FunnelArt::INK, 1.4f);
  }
}

// A material without a colour in the table gets ENAMEL, so callers need no case of their own for
// it.
Color shell_color(std::string_view material) {
  const Color* c = material_color(material);
  return c ? *c : FunnelArt::ENAMEL;
}

}  // namespace

// Any form other than "cube" and "star" falls through to the ellipse, so "ball", "any" and unknown
// names look alike. For one form the number and order of points do not depend on `half`; draw_rim
// relies on this when it joins point i of the outer ring to point i of the inner one. The
// ellipse's 36 points fill the Outline's capacity exactly.
FunnelArt::Outline FunnelArt::mouth_outline(std::string_view form, Vec2 center, Vec2 half) {
  Outline out;
  if (form == "cube") {
    static constexpr std::array<Vec2, 8> CHAMFER{Vec2{1, 0.55f},   Vec2{0.82f, 1},   Vec2{-0.82f, 1}, Vec2{-1, 0.55f},
                                                 Vec2{-1, -0.55f}, Vec2{-0.82f, -1}, Vec2{0.82f, -1}, Vec2{1, -0.55f}};
    for (Vec2 f : CHAMFER) out.push(center + Vec2{f.x * half.x, f.y * half.y});
  } else if (form == "star") {
    for (int i = 0; i < 10; ++i) {
      const float angle = float(i) * PI / 5;
      // Tips and notches alternate every 36 degrees, starting with a tip on the right. With half
      // {20, 8}, point 0 is (20, 0) from the centre and point 1, drawn in to 0.6, is about (9.7,
      // 2.8).
      const float k = i % 2 == 0 ? 1.0f : 0.6f;
      out.push(center + Vec2{std::cos(angle) * half.x * k, std::sin(angle) * half.y * k});
    }
  } else {
    for (int i = 0; i < 36; ++i) {
      const float angle = float(i) * PI / 18;
      out.push(center + Vec2{std::cos(angle) * half.x, std::sin(angle) * half.y});
    }
  }
  return out;
}

// y grows downwards, so a positive difference means nearer the viewer. On the rim's ellipse, 8
// high from the centre, the edge from 0 to 10 degrees has its midpoint at about 0.7 and is
// skipped, while the next one, at about 2.1, is drawn.
bool FunnelArt::front_edge(Vec2 a, Vec2 b, float centre_y) { return (a.y + b.y) / 2 - centre_y >= 1.0f; }

// Both passes paint the hull, rivets and emblem; they differ in the ring. The full pass lays the
// whole ring and the dark opening on top, the front pass adds just the ring's near edges and
// leaves the opening alone, so it doesn't blot out what was drawn inside.
void FunnelArt::draw_rim(Canvas& canvas, const PartRecord& part, bool front_only) {
  const std::string_view form = setting_text(part, "form", "ball");
  const std::string_view material = setting_text(part, "material", "any");
  const Color shell = shell_color(material);
  const double scale = Catalog::visual_scale(part);
  // The mouth is divided by the visual scale to get back to unscaled art units: a half width of 60
  // at scale 1.5 is drawn as 40. A scale of zero or less is replaced by 1 to keep the division
  // finite.
  const Vec2 mouth = to_gfx(Funnel::mouth(part) / (scale > 0 ? scale : 1.0));
  const Vec2 centre{0, mouth.y};
  // The ring reaches 2 outside the mouth's half width and 4 inside it, so a half width of 40 gives
  // 42 and 36. The half heights 8 and 4.6 are fixed, which keeps the ring equally flat for every
  // mouth width.
  const Outline outer = mouth_outline(form, centre, {mouth.x + 2, 8});
  const Outline inner = mouth_outline(form, centre, {mouth.x - 4, 4.6f});

  const float h = mouth.x, y0 = mouth.y;
  // The top follows the mouth's width but the bottom is fixed at 17 to each side. With h = 40 the
  // sides go 40, 33.2, 17; the taper needs h above about 20.5, where 0.83 * h equals 17.
  const std::array<Vec2, 6> hull{Vec2{-h, y0 + 2},         Vec2{h, y0 + 2},   Vec2{0.83f * h, y0 + 10},
                                 Vec2{17, y0 + 20},        Vec2{-17, y0 + 20}, Vec2{-0.83f * h, y0 + 10}};
  outlined(canvas, hull, shell, INK, 1.4f);
  // The shaded facet repeats the hull's four right-hand corners, so a change to those corners has
  // to be made in both arrays.
  const std::array<Vec2, 5> facet{Vec2{h, y0 + 2}, Vec2{0.83f * h, y0 + 10}, Vec2{17, y0 + 20}, Vec2{-13, y0 + 19},
                                  Vec2{0.48f * h, y0 + 7}};
  canvas.draw_polygon(facet, shell.darkened(0.33f).with_alpha(0.77f));
  canvas.draw_line({-0.83f * h + 3, y0 + 10}, {-15, y0 + 17}, shell.lightened(0.52f), 1.7f);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 rivet{side * (h - 7), y0 + 8.5f};
    canvas.draw_circle(rivet, 2.55f, INK);
    canvas.draw_circle(rivet + Vec2{-0.3f, -0.45f}, 1.6f, Color::rgb(0xfce5a5));
  }
  emblem(canvas, {0, y0 + 13}, form, material, shell, 1.0f, gfx::colors::white);

  if (!front_only) {
    std::array<Vec2, 36> buffer;
    // A darker copy 3.5 lower goes first and gives the ring its thickness; the lit ring and the
    // opening then cover all but its lower lip.
    outlined(canvas, moved(buffer, outer.span(), {0, 3.5f}), shell.darkened(0.3f), INK, 1.4f);
    outlined(canvas, outer.span(), shell.lightened(0.2f), INK, 1.4f);
    outlined(canvas, inner.span(), OPENING, INK, 1.4f);
    return;
  }
  // The near part of the ring is built from one quad per edge, because filling the whole outer
  // outline would cover the opening. The index wraps at the end since the outline does not repeat
  // its first point.
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const std::size_t j = (i + 1) % outer.size();
    if (!front_edge(outer[i], outer[j], centre.y)) continue;
    const std::array<Vec2, 4> quad{outer[i], outer[j], inner[j], inner[i]};
    canvas.draw_polygon(quad, shell.lightened(0.2f));
    canvas.draw_line(outer[i], outer[j], INK, 1.5f);
  }
}

// The two kinds share a default form but not a default material: without one, a start box shows
// wood and any other part shows "any".
void FunnelArt::draw_emblem(Canvas& canvas, Vec2 at, const PartRecord& part, float scale, Color tint) {
  const bool start = part.kind() == "start";
  const std::string_view form = setting_text(part, "form", "ball");
  const std::string_view material = setting_text(part, "material", start ? "wood" : "any");
  emblem(canvas, at, form, material, shell_color(material), scale, tint);
}

int FunnelArt::count(const PartRecord& part) {
  const Json* value = part.setting("count");
  if (!value || !value->is_number()) return 1;
  const double n = value->get<double>();
  // Written as a negation so that NaN also ends up as 1. Fractions are cut, so 2.9 gives 2, and
  // the cap on the next line comes before the cast because a double beyond the range of int must
  // not be converted.
  if (!(n > 1)) return 1;
  return n > 1e6 ? 1000000 : int(n);
}

Rect FunnelArt::count_plate(const PartRecord& part, Vec2 extent) {
  if (part.kind() != "finish") return {};
  const int n = count(part);
  if (n <= 1) return {};
  const physics::Transform basis = Funnel::basis(part);
  const double h = Funnel::mouth(part).x;
  // Both spots are 15 beyond the mouth's edge and 34 above the part's origin, taken through the
  // basis, so they turn with the funnel while the plate itself stays upright.
  const Vec2 right = to_gfx(basis.apply({h + 15, -34}));
  const Vec2 left = to_gfx(basis.apply({-h - 15, -34}));
  const Vec2 size{n > 9 ? 41.0f : 33.0f, 23};
  const Rect allowed{5, 5, extent.x - 10, extent.y - 10};
  auto inside = [&allowed, size](Vec2 c) {
    return c.x - size.x / 2 >= allowed.x && c.y - size.y / 2 >= allowed.y && c.x + size.x / 2 <= allowed.right() &&
           c.y + size.y / 2 <= allowed.bottom();
  };
  // The left spot is taken without a test of its own; the clamps below bring it into the field if
  // needed. In a 480 wide field the limit is 475: with the right centre at x = 455 a 33 wide plate
  // ends at 471.5 and stays, but a 41 wide one would end at 475.5 and goes left.
  const Vec2 centre = inside(right) ? right : left;
  Rect plate{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not permit. A plate larger than the allowed area then rests at its left or top.
  plate.x = std::clamp(plate.x, allowed.x, std::max(allowed.x, allowed.right() - size.x));
  plate.y = std::clamp(plate.y, allowed.y, std::max(allowed.y, allowed.bottom() - size.y));
  return plate;
}

void FunnelArt::draw_count(Canvas& canvas, const PartRecord& part, Vec2 extent) {
  const Rect plate = count_plate(part, extent);
  if (plate.empty()) return;
  const Vec2 centre = plate.center();
  const Vec2 root = to_gfx(Funnel::basis(part).apply({0, -28}));
  // The stalk runs to the plate's centre, so it has to be drawn before the plate, which hides its
  // end.
  canvas.draw_line(root, centre, INK, 4.5f);
  canvas.draw_line(root - Vec2{0, 1}, centre - Vec2{0, 1}, Color::rgb(0xd1954d), 2.0f);
  canvas.draw_rect({plate.x + 2, plate.y + 3, plate.w, plate.h}, Color::rgba(0x55312173));
  canvas.draw_rect(plate, INK);
  canvas.draw_rect(plate.grown(-1.4f), Color::rgb(0xfff0c2));
  char text[24];
  // count() stops at 1000000, so the sign's two bytes, seven digits and the terminator take 10 of
  // the 24 bytes. A negative result from snprintf becomes an empty label instead of a huge length.
  const int n = std::snprintf(text, sizeof text, "\xc3\x97%d", count(part));
  const std::string_view label(text, std::size_t(std::max(0, n)));
  const gfx::Font font = gfx::Font::of(19);
  const float width = canvas.measure_text(label, font).width;
  // With ascent 18 and descent 5 the baseline lies 6.5 below the centre, so the text box reaches
  // 11.5 to either side of it.
  const float baseline = centre.y + (canvas.ascent(font) - canvas.descent(font)) / 2;
  canvas.draw_text(label, {centre.x - width / 2, baseline}, font, INK, gfx::TextOrigin::baseline);
}

// ---- Start box ----

namespace {

// The opening, the torn edge and the flap's top are stored relative to this point and move with
// it; the shell, lid, scratches and chips are box-local and stay put.
constexpr Vec2 OUTLET{0, 17};
constexpr std::array<Vec2, 8> SHELL{Vec2{-28, -13}, Vec2{-22, -20}, Vec2{20, -20}, Vec2{28, -13},
                                    Vec2{28, 18},   Vec2{24, 20},   Vec2{-24, 20}, Vec2{-28, 17}};
// The first four corners are those of SHELL, so the lid's rim lies exactly on the box's upper
// outline.
constexpr std::array<Vec2, 6> LID{Vec2{-28, -13}, Vec2{-22, -20}, Vec2{20, -20},
                                  Vec2{28, -13},  Vec2{20, -9},   Vec2{-20, -9}};
// Relative to the outlet: the upper edge left to right, the lower edge back.
constexpr std::array<Vec2, 26> OPENING{
    Vec2{-21.3f, -2.0f}, Vec2{-19.0f, -4.6f}, Vec2{-16.4f, -3.6f}, Vec2{-13.9f, -6.8f}, Vec2{-11.2f, -5.4f},
    Vec2{-8.3f, -8.1f},  Vec2{-5.6f, -6.6f},  Vec2{-2.7f, -8.6f},  Vec2{0.3f, -7.2f},   Vec2{2.9f, -9.0f},
    Vec2{5.8f, -6.9f},   Vec2{8.6f, -8.3f},   Vec2{11.5f, -5.6f},  Vec2{14.4f, -7.0f},  Vec2{17.6f, -4.3f},
    Vec2{21.3f, -2.2f},  Vec2{20.1f, 1.4f},   Vec2{16.2f, 3.1f},   Vec2{12.9f, 0.9f},   Vec2{8.4f, 2.6f},
    Vec2{4.1f, 0.6f},    Vec2{0.2f, 3.0f},    Vec2{-4.6f, 1.0f},   Vec2{-9.3f, 3.1f},   Vec2{-13.8f, 0.8f},
    Vec2{-18.4f, 2.7f}};
// Runs right to left, against FLAP_TOP, so that appending it to FLAP_TOP closes the flap's outline
// without crossing itself.
constexpr std::array<Vec2, 12> TORN{Vec2{17.2f, -3.9f}, Vec2{14.1f, -7.6f}, Vec2{11.0f, -4.4f}, Vec2{7.9f, -8.3f},
                                    Vec2{4.6f, -5.0f},  Vec2{1.5f, -7.9f},  Vec2{-1.7f, -4.2f}, Vec2{-4.9f, -7.4f},
                                    Vec2{-8.1f, -3.8f}, Vec2{-11.3f, -6.9f}, Vec2{-14.6f, -1.7f}, Vec2{-17.8f, -3.5f}};
constexpr std::array<Vec2, 10> FLAP_TOP{Vec2{-19.7f, -5.8f}, Vec2{-15.3f, -8.4f}, Vec2{-10.9f, -9.6f},
                                        Vec2{-6.5f, -9.8f},  Vec2{-2.2f, -9.5f},  Vec2{2.2f, -9.7f},
                                        Vec2{6.5f, -9.8f},   Vec2{10.9f, -9.4f},  Vec2{15.3f, -8.2f},
                                        Vec2{19.7f, -5.6f}};
constexpr std::array<std::array<Vec2, 3>, 4> SCRATCHES{{{Vec2{-26, 5}, Vec2{-24, 7.5f}, Vec2{-22.5f, 8}},
                                                       {Vec2{-25, 10}, Vec2{-22, 12}, Vec2{-20, 13}},
                                                       {Vec2{21.9f, 4.2f}, Vec2{23.5f, 6}, Vec2{25, 7}},
                                                       {Vec2{22.5f, 11}, Vec2{24, 13.5f}, Vec2{24.6f, 14.8f}}}};
constexpr std::array<std::array<Vec2, 3>, 3> CHIPS{{{Vec2{-21, 12}, Vec2{-18.6f, 12.8f}, Vec2{-20.2f, 14.4f}},
                                                   {Vec2{19, 9}, Vec2{21.4f, 9.8f}, Vec2{19.8f, 11.2f}},
                                                   {Vec2{19.2f, 16.2f}, Vec2{21.6f, 17}, Vec2{20, 18.4f}}}};

// Unlike `moved`, the result owns its points and may be kept.
template <std::size_t N>
std::vector<Vec2> list(const std::array<Vec2, N>& points, Vec2 by = {}) {
  std::vector<Vec2> out;
  out.reserve(N);
  for (Vec2 p : points) out.push_back(p + by);
  return out;
}

}  // namespace

std::vector<Vec2> StartBoxArt::shell() { return list(SHELL); }
std::vector<Vec2> StartBoxArt::lid() { return list(LID); }
std::vector<Vec2> StartBoxArt::opening() { return list(OPENING, OUTLET); }
std::vector<Vec2> StartBoxArt::torn_edge() { return list(TORN, OUTLET); }
// The same outline that draw assembles in its `flap` array; a change to the order here belongs
// there too.
std::vector<Vec2> StartBoxArt::overhang() {
  std::vector<Vec2> out = list(FLAP_TOP, OUTLET);
  for (Vec2 p : TORN) out.push_back(p + OUTLET);
  return out;
}
std::vector<std::vector<Vec2>> StartBoxArt::scratches() {
  std::vector<std::vector<Vec2>> out;
  for (const auto& s : SCRATCHES) out.push_back(list(s));
  return out;
}
std::vector<std::vector<Vec2>> StartBoxArt::chips() {
  std::vector<std::vector<Vec2>> out;
  for (const auto& c : CHIPS) out.push_back(list(c));
  return out;
}

void StartBoxArt::draw(Canvas& canvas, const PartRecord& part, Color tint, bool front_only) {
  // Applies the tint to fill and outline alike, so callers pass untinted colours.
  auto panel = [&canvas, tint](std::span<const Vec2> points, Color fill) {
    canvas.draw_polygon(points, fill.tinted(tint));
    canvas.draw_polyline(points, INK.tinted(tint), 1.55f, true);
  };
  if (!front_only) {
    panel(SHELL, OAK);
    panel(LID, TOP);
    canvas.draw_line({-25, -8}, {-25, 13}, Color::rgb(0xf4c379).tinted(tint), 1.6f);
    canvas.draw_line({25, -8}, {25, 15}, Color::rgb(0x9c5a35).tinted(tint), 2.6f);
    std::array<Vec2, 26> hole;
    panel(moved(hole, OPENING, OUTLET), Color::rgb(0x211b20));
    for (const auto& s : SCRATCHES) canvas.draw_polyline(s, Color::rgb(0x805036).tinted(tint), 1.35f);
    for (const auto& c : CHIPS) canvas.draw_polygon(c, Color::rgb(0xf5bf79).tinted(tint));
    // At this scale the plate reaches down to about y = 4.6, clear of the flap, whose highest
    // point is 17 - 9.8 = 7.2.
    FunnelArt::draw_emblem(canvas, {0, -1.5f}, part, 0.76f, tint);
    for (float side : {-1.0f, 1.0f}) {
      const Vec2 c{side * 21.6f, -2.3f};
      canvas.draw_circle(c, 3.05f, INK.tinted(tint));
      canvas.draw_circle(c, 2.1f, Color::rgb(0xf0cb82).tinted(tint));
      canvas.draw_line(c + Vec2{-1.3f, 0.6f}, c + Vec2{1.3f, -0.6f}, INK.tinted(tint), 0.95f);
    }
  }
  // Holds the 10 points of FLAP_TOP and the 12 of TORN; a point added to either table needs a
  // larger array, as the loops write by table size.
  std::array<Vec2, 22> flap;
  for (std::size_t i = 0; i < FLAP_TOP.size(); ++i) flap[i] = FLAP_TOP[i] + OUTLET;
  for (std::size_t i = 0; i < TORN.size(); ++i) flap[FLAP_TOP.size() + i] = TORN[i] + OUTLET;
  panel(flap, Color::rgb(0xaa6438));
  std::array<Vec2, 12> torn;
  // Drawn last, because the flap's ink outline also runs along the torn edge and would cover this
  // light line.
  canvas.draw_polyline(moved(torn, TORN, OUTLET), Color::rgb(0xedb36c).tinted(tint), 1.45f);
}

}  // namespace cranklet::field
