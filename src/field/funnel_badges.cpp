/*
 * Gives each start box and finish funnel a labelled plate, placed where it hides little of the
 * field, and paints it. `layout` first gathers all parts into a Scene of throats, silhouettes and
 * obstacles, then scores a grid of candidate spots per badge and settles the first two badges as a
 * pair. The drawing methods do no placing: they read the rect and size that `layout` stored, so it
 * has to run before them. Text is measured through the shared fonts, which lets the layout work
 * without a canvas. Several distances in `layout` and `draw_plate` depend on each other and must
 * change together.
 */
#include "field/funnel_badges.hpp"

#include "field/funnel_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "canvas/fonts.hpp"
#include "model/catalog.hpp"
#include "model/locale_choice.hpp"
#include "simulation/funnel.hpp"

namespace cranklet::field {

namespace {

constexpr TextVariants DROPS{"Выдаёт", "Drops", "Bırakır"};
constexpr TextVariants NEEDS{"Ждёт", "Needs", "İster"};
constexpr Color ANY_FILL = Color::rgb(0xefb252);

Rect from_geometry(const geometry::Rect& r) {
  return {float(r.position.x), float(r.position.y), float(r.size.x), float(r.size.y)};
}

// The field bounds of a part-local rectangle turned and moved by the basis.
Rect mapped(const physics::Transform& basis, const Rect& local) {
  // All four corners are needed because a turned rectangle's extremes can fall on any of them. A
  // 40 by 20 rectangle turned by 45 degrees gets a box of about 42.4 by 42.4.
  const std::array<geometry::Vec2, 4> corners{geometry::Vec2{local.x, local.y}, geometry::Vec2{local.right(), local.y},
                                              geometry::Vec2{local.right(), local.bottom()},
                                              geometry::Vec2{local.x, local.bottom()}};
  // The box starts inside out, so the first corner sets all four sides. `l` has to be declared
  // first, as the other three are initialised from it.
  double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
  for (const auto& c : corners) {
    const geometry::Vec2 p = basis.apply(c);
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return {float(l), float(t), float(r - l), float(b - t)};
}

double overlap_area(const Rect& a, const Rect& b) {
  const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  // Both sides are tested before multiplying: rectangles apart on both axes, say by 3 and 4, would
  // otherwise yield a false area of 12.
  return w > 0 && h > 0 ? w * h : 0;
}

// Rectangles that only touch do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// A point inside the rectangle comes back unchanged, so its distance is zero. The inner max keeps
// the clamp's bounds in order for a negative size.
Vec2 nearest_point(const Rect& r, Vec2 p) {
  return {std::clamp(p.x, r.x, std::max(r.x, r.right())), std::clamp(p.y, r.y, std::max(r.y, r.bottom()))};
}

// Rounds halves away from zero.
float whole(float v) { return std::round(v); }

}  // namespace

float FunnelBadges::text_width(std::string_view text, float size) {
  return gfx::Fonts::shared()->width(text, font(size));
}

// Part-local and not yet turned; callers pass it through `mapped`. A part with a catalog asset
// uses its footprint centred on the origin, others the stock art rectangle, whose position is
// scaled along with its size so that it grows about the part's origin.
Rect FunnelBadges::art_rect(const PartRecord& part) {
  if (Catalog::asset(part)) {
    const geometry::Vec2 f = Catalog::footprint(part);
    return {float(-f.x / 2), float(-f.y / 2), float(f.x), float(f.y)};
  }
  const double scale = Catalog::visual_scale(part);
  const geometry::Rect stock = part.kind() == "start" ? Funnel::START_BOX_ART : Funnel::FINISH_ART;
  Rect r = from_geometry(stock);
  return {float(r.x * scale), float(r.y * scale), float(r.w * scale), float(r.h * scale)};
}

// Distance and covered area are added into one number, lower being better. Covering 10 square
// units costs 5000 on a throat, 100 on a silhouette and 0.26 on an ordinary part, so a plate will
// rather lie on a part than travel far, but gives way to a throat almost at any distance. The area
// is taken from the grown rectangle, so a near miss costs something too.
double FunnelBadges::Scene::cost(const FunnelBadge& badge, const Rect& c) const {
  const Rect s = c.grown(3);
  double total = (badge.anchor - nearest_point(c, badge.anchor)).length() + 0.2 * (badge.anchor - c.center()).length();
  for (const Rect& t : throats) total += 500 * overlap_area(s, t);
  for (const Rect& t : silhouettes) total += 10 * overlap_area(s, t);
  for (const Rect& t : obstacles) total += 0.026 * overlap_area(s, t);
  return total;
}

std::vector<FunnelBadges::Scene::Candidate> FunnelBadges::Scene::candidates(const FunnelBadge& badge) const {
  const Rect bounds{INSET, INSET, extent.x - 2 * INSET, extent.y - 2 * INSET};
  // The furthest top-left corner at which the plate still ends within the bounds.
  const Vec2 last{bounds.right() - badge.size.x, bounds.bottom() - badge.size.y};
  const Rect& art = badge.body;
  const float w = badge.size.x;
  // The first five columns relate to the part: left of its art, right of it, centred on the
  // anchor, and flush with either side. The other seven divide the field evenly from the left
  // bound to `last.x`, so there are spots to fall back on when the surroundings are crowded.
  std::array<float, 12> columns{art.x - w - 8, art.right() + 8, badge.anchor.x - w / 2, art.x, art.right() - w};
  for (int i = 0; i < 7; ++i) columns[5 + i] = bounds.x + (last.x - bounds.x) * (i / 6.f);
  // Built like the columns, with twelve even steps, for at most 12 * 17 = 204 candidates. HEIGHT
  // stands in for the badge's own height, which `layout` sets to the same value.
  std::array<float, 17> rows{art.y - HEIGHT - 8, art.bottom() + 8, badge.anchor.y - HEIGHT / 2, art.y,
                             art.bottom() - HEIGHT};
  for (int i = 0; i < 12; ++i) rows[5 + i] = bounds.y + (last.y - bounds.y) * (i / 11.f);
  // A plate wider or taller than the field has an empty range: it keeps to
  // the bounds' left or top.
  auto hold = [](float v, float lo, float hi) { return hi < lo ? lo : std::clamp(v, lo, hi); };
  std::vector<Candidate> out;
  out.reserve(columns.size() * rows.size());
  for (float row : rows) {
    for (float column : columns) {
      const Rect r{whole(hold(column, bounds.x, last.x)), whole(hold(row, bounds.y, last.y)), badge.size.x,
                   badge.size.y};
      // Clamping and rounding make many spots coincide, and whole coordinates let them be compared
      // exactly. The first of equal spots is kept.
      const bool seen = std::any_of(out.begin(), out.end(),
                                    [&](const Candidate& c) { return c.rect.x == r.x && c.rect.y == r.y; });
      if (!seen) out.push_back({r, cost(badge, r)});
    }
  }
  // `layout` depends on this ascending order, both for taking the front as the cheapest and for
  // ending its pair search early. The stable sort leaves ties in the order they were generated, so
  // equal input gives an equal layout.
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  return out;
}

// Works in two passes, because a badge's cost depends on every part: no candidates may be scored
// until the scene is complete. The result lists starts before finishes, each in the order of
// `parts`, and is empty when there are neither.
std::vector<FunnelBadge> FunnelBadges::layout(const std::vector<PartRecord>& parts, std::string_view language,
                                              std::string_view legacy_material, Vec2 extent) {
  Scene scene;
  scene.extent = extent;
  std::vector<FunnelBadge> starts, finishes;
  for (const PartRecord& part : parts) {
    const std::string kind = part.kind();
    const physics::Transform basis = Funnel::basis(part);
    if (kind != "start" && kind != "finish") {
      const geometry::Vec2 f = Catalog::footprint(part);
      scene.obstacles.push_back(mapped(basis, {float(-f.x / 2), float(-f.y / 2), float(f.x), float(f.y)}).grown(3));
      continue;
    }
    const bool inlet = kind == "start";
    FunnelBadge badge;
    badge.id = part.id();
    badge.inlet = inlet;
    badge.anchor = to_gfx(basis.origin);
    badge.body = mapped(basis, art_rect(part)).grown(5);
    // The badge's own art joins the shared list, so a plate avoids the part it names as well as
    // the other funnels.
    scene.silhouettes.push_back(badge.body);
    // The count plate drawn beside the funnel is protected like the art, so a badge doesn't settle
    // on it cheaply.
    const Rect plate = FunnelArt::count_plate(part, extent);
    if (!plate.empty()) scene.silhouettes.push_back(plate.grown(2));
    if (inlet) {
      const geometry::Vec2 outlet = Funnel::outlet(part);
      // The outlet's throat runs from 7 above the outlet to 27 below it, 16 to each side. It is
      // laid out in part space before mapping, so it turns with the box.
      scene.throats.push_back(mapped(basis, {float(outlet.x - 16), float(outlet.y - 7), 32, 34}));
    } else {
      const geometry::Vec2 mouth = Funnel::mouth(part);
      const float w = float(mouth.x) + 18;
      // The mouth's throat runs from 27 above the mouth to 16 below it. A half width of 40 gives w
      // = 58 and a zone 116 wide.
      scene.throats.push_back(mapped(basis, {-w, float(mouth.y) - 27, 2 * w, 43}));
    }
    badge.title = LocaleChoice::text(inlet ? DROPS : NEEDS, language);
    badge.shape = json::string_or(part.settings(), "form", "any");
    badge.shape_name = Catalog::option_label("form", badge.shape, language);
    // A start box without a material takes `legacy_material`, a funnel takes "any".
    badge.material = json::string_or(part.settings(), "material", inlet ? std::string(legacy_material) : "any");
    badge.material_name = Catalog::option_label("material", badge.material, language);
    if (!inlet) {
      const int n = FunnelArt::count(part);
      if (n > 1) badge.count = "×" + std::to_string(n);
    }
    // Mirrors the offsets in draw_plate, where the title starts at 57 and the pill ends 18 before
    // the right edge. For title width T and count width C the plate is at least 97 + T + C wide;
    // the title then ends at 57 + T and the pill starts at 67 + T or later, leaving a gap of 10.
    float title_width = 78 + text_width(badge.title, HEADER_SIZE);
    if (!badge.count.empty()) title_width += text_width(badge.count, HEADER_SIZE) + 19;
    const float names =
        std::max(text_width(badge.shape_name, BODY_SIZE), text_width(badge.material_name, BODY_SIZE)) + 29;
    badge.size = {std::ceil(std::max(title_width, names)), HEIGHT};
    (inlet ? starts : finishes).push_back(std::move(badge));
  }
  std::vector<FunnelBadge> badges = std::move(starts);
  for (auto& f : finishes) badges.push_back(std::move(f));
  if (badges.empty()) return badges;

  // Every badge stands on its own cheapest candidate; the first two then
  // look for the cheapest pair at least 5 apart.
  std::vector<std::vector<Scene::Candidate>> lists;
  for (FunnelBadge& b : badges) {
    lists.push_back(scene.candidates(b));
    // This spot also remains the answer if the pair search below finds no two candidates far
    // enough apart.
    if (!lists.back().empty()) b.rect = lists.back().front().rect;
  }
  if (badges.size() < 2 || lists[0].empty() || lists[1].empty()) return badges;
  const auto& left = lists[0];
  const auto& right = lists[1];
  double best = std::numeric_limits<double>::infinity();
  for (const auto& l : left) {
    // Both lists ascend, so once this candidate fails with the cheapest partner, all later ones
    // fail too. Say the left costs are 10, 14, 30 and the right 8, 20. If 10 and 8 collide but 10
    // and 20 don't, best is 30; 14 with 8, if apart, lowers it to 22; 30 + 8 then ends the search.
    if (l.cost + right.front().cost >= best) break;
    // Growing one of the two is enough for the gap, and a distance of exactly 5 passes because
    // touching is no overlap.
    const Rect apart = l.rect.grown(5);
    for (const auto& r : right) {
      if (l.cost + r.cost >= best) break;
      if (!overlaps(apart, r.rect)) {
        badges[0].rect = l.rect;
        badges[1].rect = r.rect;
        best = l.cost + r.cost;
        // Later partners for this left candidate can't cost less than the one just found.
        break;
      }
    }
  }
  return badges;
}

// Joins the part's anchor to the closest point of its plate; when the anchor lies under the plate
// both points are the same and the line has no length.
void FunnelBadges::draw_bracket(Canvas& canvas, const FunnelBadge& badge) {
  const Vec2 to = nearest_point(badge.rect, badge.anchor);
  canvas.draw_line(badge.anchor, to, Color::rgb(0x6c4b33), 6);
  canvas.draw_line(badge.anchor - Vec2{0, 1}, to - Vec2{0, 1}, Color::rgb(0xd29556), 2);
}

namespace {

void ball(Canvas& canvas, Vec2 p, float r, Color fill) {
  canvas.draw_circle(p, r + 2, FunnelBadges::INK);
  canvas.draw_circle(p, r, fill);
  canvas.draw_circle(p - Vec2{0.34f, 0.4f} * r, 0.24f * r, Color::rgb(0xfff1bf));
}

void cube(Canvas& canvas, Vec2 p, float half, Color fill) {
  const Rect sq{p.x - half, p.y - half, 2 * half, 2 * half};
  canvas.draw_rect(sq, fill);
  canvas.draw_rect_outline(sq, FunnelBadges::INK, 3);
  const Vec2 tl{sq.x, sq.y}, tr{sq.right(), sq.y}, br{sq.right(), sq.bottom()};
  // These insets do not scale with the cube: at half 8 the highlight is 16 - 10 = 6 long, and at
  // half 5 nothing would be left of it.
  canvas.draw_line(tl + Vec2{5, 5}, tr + Vec2{-5, 5}, fill.lightened(0.64f), 2.5f);
  canvas.draw_line(br - Vec2{4, 5}, tr + Vec2{-4, 9}, fill.darkened(0.32f), 2.0f);
}

void star(Canvas& canvas, Vec2 p, float r, Color fill) {
  std::array<Vec2, 10> pts{};
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is a tip pointing up as y grows downwards. Notches lie at 0.51
    // of the radius, so r = 20 gives 10.2.
    const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    const float rr = i % 2 == 0 ? r : 0.51f * r;
    pts[i] = p + Vec2{std::cos(a), std::sin(a)} * rr;
  }
  canvas.draw_polygon(pts, fill);
  canvas.draw_polyline(pts, FunnelBadges::INK, 2.7f, true);
}

// The text's ascent-to-descent box centred on the line y.
void centred_text(Canvas& canvas, std::string_view text, float x, float y, float size) {
  const gfx::Font f = FunnelBadges::font(size);
  const float baseline = y + (canvas.ascent(f) - canvas.descent(f)) / 2;
  canvas.draw_text(text, {x, baseline}, f, FunnelBadges::INK, gfx::TextOrigin::baseline);
}

}  // namespace

// A shape other than the three known ones shows all three together in fixed colours, and `fill` is
// then ignored.
void FunnelBadges::draw_symbol(Canvas& canvas, std::string_view shape, Vec2 at, Color fill, float scale) {
  if (shape == "ball") {
    ball(canvas, at, 17 * scale, fill);
  } else if (shape == "cube") {
    cube(canvas, at, 16 * scale, fill);
  } else if (shape == "star") {
    star(canvas, at, 20 * scale, fill);
  } else {
    ball(canvas, at + Vec2{-9, -6} * scale, 8 * scale, Color::rgb(0xe69850));
    cube(canvas, at + Vec2{9, -5} * scale, 8 * scale, Color::rgb(0x87b0a3));
    star(canvas, at + Vec2{1, 8} * scale, 10 * scale, Color::rgb(0xffc14d));
  }
}

void FunnelBadges::draw_plate(Canvas& canvas, const FunnelBadge& badge, Color band_override) {
  const Rect& r = badge.rect;
  const float l = r.x, t = r.y, rr = r.right(), b = r.bottom();
  // The plate's outline with its corners cut by 9, shifted by `d`; the shadow and the face share
  // it, so they can't drift apart in shape.
  auto outline = [&](Vec2 d) {
    return std::array<Vec2, 8>{Vec2{l, t + 9} + d,  Vec2{l + 9, t} + d,  Vec2{rr - 9, t} + d, Vec2{rr, t + 9} + d,
                               Vec2{rr, b - 9} + d, Vec2{rr - 9, b} + d, Vec2{l + 9, b} + d,  Vec2{l, b - 9} + d};
  };
  canvas.draw_polygon(outline({2, 5}), Color::rgba(0x55312173));
  const auto face = outline({0, 0});
  canvas.draw_polygon(face, badge.inlet ? START_PLATE : FINISH_PLATE);
  // An override with zero alpha means none was given, and the badge's kind picks the band.
  const Color band = band_override.a > 0 ? band_override : (badge.inlet ? START_BAND : FINISH_BAND);
  const std::array<Vec2, 6> header{Vec2{l + 1, t + 9},  Vec2{l + 9, t + 1},  Vec2{rr - 9, t + 1},
                                   Vec2{rr - 1, t + 9}, Vec2{rr - 1, t + 48}, Vec2{l + 1, t + 48}};
  canvas.draw_polygon(header, band);
  // Follows the band so that the ink border covers the band's outer edge.
  canvas.draw_polyline(face, INK, 3.8f, true);
  canvas.draw_line({l + 4, t + 48}, {rr - 4, t + 48}, Color::rgb(0x8a6446), 2.1f);

  Color fill = ANY_FILL;
  if (const Color* c = material_color(badge.material)) fill = *c;
  if (badge.shape == "any" || (badge.shape != "ball" && badge.shape != "cube" && badge.shape != "star")) {
    draw_symbol(canvas, "any", {l + 30, t + 24}, fill);
  } else {
    draw_symbol(canvas, badge.shape, {l + 30, t + 24}, fill);
  }
  // The title shares the line t + 24, the middle of the 48 high band, with the symbol and with the
  // pill, whose centre is at 8 + 16.
  centred_text(canvas, badge.title, l + 57, t + 24, HEADER_SIZE);
  if (!badge.count.empty()) {
    // Has to use the same text and font size as `layout` did, or the reserved width no longer fits
    // the pill.
    const float cw = text_width(badge.count, HEADER_SIZE);
    const Rect pill{rr - cw - 30, t + 8, cw + 12, 32};
    canvas.draw_rect(pill, Color::rgb(0xfff1c3));
    canvas.draw_rect_outline(pill, Color::rgb(0x8a6446), 1.7f);
    centred_text(canvas, badge.count, pill.x + 6, pill.y + 16, HEADER_SIZE);
  }
  centred_text(canvas, badge.shape_name, l + 12, t + 66, BODY_SIZE);
  centred_text(canvas, badge.material_name, l + 12, t + 100, BODY_SIZE);
  for (Vec2 c : {Vec2{rr - 10, t + 12}, Vec2{rr - 9, b - 10}}) {
    canvas.draw_circle(c, 4.6f, INK);
    canvas.draw_circle(c, 3.2f, Color::rgb(0xbd9164));
    canvas.draw_line(c + Vec2{-1.7f, -1.2f}, c + Vec2{1.7f, 1.2f}, INK, 1.2f);
  }
}

}  // namespace cranklet::field
