/*
 * Builds the walls of three fixed rail kinds and their catalog rows. Bend and spiral walls are
 * computed once, on first use, at a native size; strips() scales a copy to the size asked for and
 * mirrors it for a left turn, while the gap ramp is worked out on each call. A strip's inside and
 * outside points run the same way and pair by index, which outline() and regions() rely on to form
 * polygons. Coordinates are part-local with y downward, and the part's angle is not applied.
 */
#include "model/guide_rails.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "model/locale_choice.hpp"
#include "platform/portable_math.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

std::vector<std::string> ids(const auto& list) { return {list.begin(), list.end()}; }

// A built wall path: inside and outside points and the bounding size.
struct BendPath {
  RailStrip strip;
  Vec2 size;
};

// Traces a centre line that drops 16 units, turns toward +x about (radius, 0) and runs 18 units on
// along the end tangent. On the arc each normal points at the centre of the turn, so the inside
// has radius - 7 and the outside radius + 7. The quarter bend's 18 steps give 21 point pairs.
BendPath build_bend(double radius, double sweep_degrees, int steps) {
  const double sweep = sweep_degrees * std::numbers::pi / 180.0;
  std::vector<Vec2> centre, normal;
  centre.push_back({0.0, -16.0});
  normal.push_back({1.0, 0.0});
  for (int i = 0; i <= steps; ++i) {
    const double theta = sweep * i / steps;
    centre.push_back({radius * (1.0 - portable::cos(theta)), radius * portable::sin(theta)});
    normal.push_back({portable::cos(theta), -portable::sin(theta)});
  }
  centre.push_back(centre.back() + Vec2{portable::sin(sweep), portable::cos(sweep)} * 18.0);
  normal.push_back(normal.back());

  BendPath path;
  for (std::size_t i = 0; i < centre.size(); ++i) {
    path.strip.inside.push_back(centre[i] + normal[i] * 7.0);
    path.strip.outside.push_back(centre[i] - normal[i] * 7.0);
  }
  Vec2 lo = path.strip.inside.front(), hi = lo;
  for (const auto* side : {&path.strip.inside, &path.strip.outside}) {
    for (const auto& p : *side) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  // Centring the bounding box on the origin lets strips() stretch and mirror the wall by plain
  // factors and still fill the requested size. The quarter bend spans -7 to 82 by -16 to 71, so
  // its size is 89 by 87.
  const Vec2 mid = (lo + hi) * 0.5;
  for (auto* side : {&path.strip.inside, &path.strip.outside}) {
    for (auto& p : *side) p -= mid;
  }
  path.size = hi - lo;
  return path;
}

// Both walls take their points from the same centre line at the same index and height, left wall
// first, so the midpoint of two paired inside points lies on the centre line.
std::array<RailStrip, 2> build_spiral() {
  const std::vector<Vec2> centre = geometry::catmull_rom_path(GuideRails::SPIRAL_STATIONS, 5);
  const int n = static_cast<int>(centre.size());
  std::array<RailStrip, 2> walls;
  for (int w = 0; w < 2; ++w) {
    const double side = w == 0 ? -1.0 : 1.0;
    for (int i = 0; i < n; ++i) {
      const Vec2 tangent = (centre[std::min(i + 1, n - 1)] - centre[std::max(i - 1, 0)]).normalized();
      // The channel descends all the way; a level or rising tangent would
      // only widen it, so it is held at the widest clearance.
      const double clearance = tangent.y > 1e-9 ? std::min(34.0, 20.0 / tangent.y) : 34.0;
      // The offset is horizontal, so the true gap to the wall is about clearance times tangent.y.
      // Dividing 20 by tangent.y holds that gap at 20: a tangent.y of 0.8 gives 25. Below about
      // 0.59 the cap of 34 applies and the gap narrows, to 17 at 0.5.
      walls[w].inside.push_back(centre[i] + Vec2{side * clearance, 0.0});
      walls[w].outside.push_back(centre[i] + Vec2{side * (clearance + 7.0), 0.0});
    }
  }
  return walls;
}

struct BuiltPaths {
  BendPath gentle = build_bend(104.0, 35.0, 7);
  BendPath quarter = build_bend(64.0, 90.0, 18);
  std::array<RailStrip, 2> spiral = build_spiral();
};

const BuiltPaths& built() {
  static const BuiltPaths paths;
  return paths;
}

const BendPath& bend(std::string_view profile) {
  return profile == "quarter_bend" ? built().quarter : built().gentle;
}

std::string setting_text(const PartRecord& part, std::string_view key, std::string_view fallback) {
  const Json* value = part.setting(key);
  auto text = value ? json::as_string(*value) : std::nullopt;
  return text ? *text : std::string(fallback);
}

bool mirrored(const PartRecord& part) { return setting_text(part, "bend_direction", "right_bend") == "left_bend"; }

// Works on a copy because the built paths are shared. A negative x factor mirrors the strip
// without reordering its points, which reverses the winding of its outline.
RailStrip scaled(const RailStrip& strip, Vec2 factor) {
  RailStrip out;
  for (const auto& p : strip.inside) out.inside.push_back({p.x * factor.x, p.y * factor.y});
  for (const auto& p : strip.outside) out.outside.push_back({p.x * factor.x, p.y * factor.y});
  return out;
}

std::vector<RailStrip> spiral_walls(bool mirror, Vec2 size) {
  Vec2 factor{size.x / GuideRails::SPIRAL_SIZE.x, size.y / GuideRails::SPIRAL_SIZE.y};
  if (mirror) factor.x = -factor.x;
  return {scaled(built().spiral[0], factor), scaled(built().spiral[1], factor)};
}

double definition_scale(const PartRecord& part) {
  return part.definition() ? json::number_or(*part.definition(), "scale", 100.0) / 100.0 : 1.0;
}

const std::vector<std::pair<std::string_view, TextVariants>>& texts() {
  static const std::vector<std::pair<std::string_view, TextVariants>> table = {
      {"gap_ramp", {"Жёлоб с проёмом", "Drop ramp", "Açıklıklı oluk"}},
      {"curved_ramp", {"Изогнутый жёлоб", "Curved ramp", "Kavisli oluk"}},
      {"spiral_ramp", {"Спиральный жёлоб", "Spiral ramp", "Spiral oluk"}},
      {"gap_position", {"Положение проёма", "Opening position", "Açıklığın konumu"}},
      {"bend_profile", {"Профиль изгиба", "Bend profile", "Kavis biçimi"}},
      {"bend_direction", {"Направление", "Turn direction", "Dönüş yönü"}},
      {"gap_1", {"1 · К левому краю", "1 · Far left", "1 · En sol"}},
      {"gap_2", {"2 · Левее центра", "2 · Left of centre", "2 · Ortanın solu"}},
      {"gap_3", {"3 · По центру", "3 · Centre", "3 · Ortada"}},
      {"gap_4", {"4 · Правее центра", "4 · Right of centre", "4 · Ortanın sağı"}},
      {"gap_5", {"5 · К правому краю", "5 · Far right", "5 · En sağ"}},
      {"gentle_bend", {"Пологий 35°", "Gentle 35°", "Yumuşak 35°"}},
      {"quarter_bend", {"Крутой 90°", "Tight 90°", "Keskin 90°"}},
      {"left_bend", {"Налево", "Left", "Sola"}},
      {"right_bend", {"Направо", "Right", "Sağa"}},
  };
  return table;
}

}  // namespace

const PartKindSpec& GuideRails::gap_spec() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(GAP);
    r.name = "Жёлоб с проёмом";
    r.group = "machine";
    r.body = "fixed";
    r.size = GAP_SIZE;
    r.points = 5;
    r.settings = {choice_setting("gap_position", "Положение проёма", "", ids(GAP_POSITIONS), "gap_3")};
    return r;
  }();
  return row;
}

const PartKindSpec& GuideRails::curve_spec() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(CURVE);
    r.name = "Изогнутый жёлоб";
    r.group = "machine";
    r.body = "fixed";
    // One row serves both profiles, so this size matches neither exactly: the gentle bend measures
    // about 42 by 94 and the quarter bend 89 by 87, as curve_size reports.
    r.size = {48.0, 96.0};
    r.points = 5;
    r.settings = {choice_setting("bend_profile", "Профиль изгиба", "", ids(PROFILES), "gentle_bend"),
                  choice_setting("bend_direction", "Направление", "", ids(DIRECTIONS), "right_bend")};
    return r;
  }();
  return row;
}

const PartKindSpec& GuideRails::spiral_spec() {
  static const PartKindSpec row = [] {
    PartKindSpec r;
    r.kind = std::string(SPIRAL);
    r.name = "Спиральный жёлоб";
    r.group = "machine";
    r.body = "fixed";
    r.size = SPIRAL_SIZE;
    r.points = 7;
    r.settings = {choice_setting("bend_direction", "Направление", "", ids(DIRECTIONS), "right_bend")};
    return r;
  }();
  return row;
}

bool GuideRails::contains(std::string_view kind) { return kind == GAP || kind == CURVE || kind == SPIRAL; }

std::string GuideRails::label(std::string_view key, std::string_view language, std::string_view fallback) {
  for (const auto& [k, variants] : texts()) {
    if (k == key) return LocaleChoice::text(variants, language);
  }
  return std::string(fallback);
}

double GuideRails::gap_fraction(std::string_view position) {
  for (std::size_t i = 0; i < GAP_POSITIONS.size(); ++i) {
    // The third position is the middle and each step moves the gap by 8.5% of the width, so the
    // first gives 0.33 and the fifth 0.67.
    if (GAP_POSITIONS[i] == position) return 0.5 + 0.085 * (static_cast<double>(i) - 2.0);
  }
  return 0.5;
}

Vec2 GuideRails::curve_size(std::string_view profile) { return bend(profile).size; }

std::vector<RailStrip> GuideRails::strips(const PartRecord& part, Vec2 size) {
  const std::string kind = part.kind();
  if (kind == GAP) {
    // c is the gap's offset from the centre: a width of 200 at fraction 0.33 gives -34. GAP_WIDTH
    // does not scale with the size, so more than half of it must fit between c and either end, or
    // a strip's ends cross.
    const double c = size.x * (gap_fraction(setting_text(part, "gap_position", "gap_3")) - 0.5);
    const double half_w = size.x / 2.0, half_h = size.y / 2.0, half_gap = GAP_WIDTH / 2.0;
    auto strip = [&](double from, double to) {
      return RailStrip{{{from, -half_h}, {to, -half_h}}, {{from, half_h}, {to, half_h}}};
    };
    return {strip(-half_w, c - half_gap), strip(c + half_gap, half_w)};
  }
  if (kind == CURVE) {
    const BendPath& path = bend(setting_text(part, "bend_profile", "gentle_bend"));
    Vec2 factor{size.x / path.size.x, size.y / path.size.y};
    if (mirrored(part)) factor.x = -factor.x;
    return {scaled(path.strip, factor)};
  }
  if (kind == SPIRAL) return spiral_walls(mirrored(part), size);
  return {};
}

// Takes its size from the definition's scale, not from a caller, and leaves out the part's angle.
std::array<Vec2, 2> GuideRails::spiral_openings(const PartRecord& part) {
  const auto walls = spiral_walls(mirrored(part), SPIRAL_SIZE * definition_scale(part));
  return {(walls[0].inside.front() + walls[1].inside.front()) * 0.5,
          (walls[0].inside.back() + walls[1].inside.back()) * 0.5};
}

Polygon GuideRails::spiral_stop(const PartRecord& part, Vec2 size) {
  const auto walls = spiral_walls(mirrored(part), size);
  // Both points share a height, so t is vertical and the stop is a level bar across the channel,
  // 4.6 high at native size. Index 20 counts points of the sampled centre line, so changing the
  // stations or the sampling moves the bar.
  const Vec2 a = walls[0].inside[20], b = walls[1].inside[20];
  const Vec2 t = (a - b).perpendicular().normalized() * (2.3 * size.y / SPIRAL_SIZE.y);
  return {a - t, b - t, b + t, a + t};
}

Polygon GuideRails::outline(const RailStrip& strip) {
  Polygon out = strip.inside;
  // The outside is appended backward so the polygon runs round the wall without crossing itself.
  out.insert(out.end(), strip.outside.rbegin(), strip.outside.rend());
  return out;
}

std::vector<Polygon> GuideRails::regions(const RailStrip& strip) {
  std::vector<Polygon> out;
  const std::size_t n = std::min(strip.inside.size(), strip.outside.size());
  // Testing i + 1 < n keeps an empty strip from underflowing; 21 pairs give 20 quads.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    out.push_back({strip.inside[i], strip.inside[i + 1], strip.outside[i + 1], strip.outside[i]});
  }
  return out;
}

std::vector<CollisionShape> GuideRails::shapes(const PartRecord& part, Vec2 size) {
  // Gap strips are rectangles, while bend and spiral outlines are concave, so those go out as
  // closed chains.
  const auto kind = part.kind() == GAP ? CollisionShape::Kind::convex_polygon : CollisionShape::Kind::closed_chain;
  std::vector<CollisionShape> out;
  for (const auto& strip : strips(part, size)) out.push_back({kind, outline(strip)});
  return out;
}

}  // namespace cranklet
