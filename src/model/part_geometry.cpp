// The placed-part half of the catalog: everything that turns a part record
// into positions and shapes on the field.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/boat_liquids.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "platform/geometry.hpp"
#include "kinds/rigging_definition.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

// A record without a stored step counts as step 0, its nominal size. The value is taken as stored;
// resized() is what clamps it to the rule's range.
int size_step(const PartRecord& part) { return static_cast<int>(json::int_or(part.data, "size_step", 0)); }

// The fallback also covers a stored value of the wrong type, so callers get a usable string
// whatever the record holds.
std::string setting_string(const PartRecord& part, std::string_view key, std::string_view fallback) {
  const Json* v = part.setting(key);
  auto text = v ? json::as_string(*v) : std::nullopt;
  return text ? *text : std::string(fallback);
}

double setting_number(const PartRecord& part, std::string_view key, double fallback) {
  const Json* v = part.setting(key);
  auto n = v ? json::as_number(*v) : std::nullopt;
  return n ? *n : fallback;
}

// A sprite point [u, v] of the asset, or nothing.
std::optional<Vec2> sprite_point(const Json& value) {
  // Exactly two numbers are required, but their range is not checked here. nominal_for() relies on
  // that to read an asset's "size", whose values are units and not fractions.
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto u = json::as_number(value[0]), v = json::as_number(value[1]);
  if (!u || !v) return std::nullopt;
  return Vec2{*u, *v};
}

const Json* asset_anchor(const Json* asset, std::string_view role) {
  if (!asset) return nullptr;
  const Json* anchors = json::find(*asset, "anchors");
  return anchors ? json::find(*anchors, role) : nullptr;
}

// An empty string means there is no asset or no resize rule; SpriteMap then scales the sprite as a
// whole.
std::string resize_mode(const Json* asset) {
  if (!asset) return "";
  const Json* resize = json::find(*asset, "resize");
  return resize ? json::string_or(*resize, "mode", "") : "";
}

// Caps are stored as percentages of the sprite's length: 20 becomes 0.2. A missing cap is 0, which
// leaves that end to stretch with the middle.
double cap(const Json* asset, std::string_view key) {
  const Json* resize = asset ? json::find(*asset, "resize") : nullptr;
  return resize ? json::number_or(*resize, key, 0.0) / 100.0 : 0.0;
}

// Half-open in fact: the low edges count as inside and the high edges do not. With hi.x at 640, x
// = 640 fails here and passes inside_closed().
bool inside_open(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y; }
bool inside_closed(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

}  // namespace

// Records store x and y in cells; everything returned from here on is in field units, so code that
// writes a position back must divide by CELL, as resized() does.
Vec2 Catalog::position(const PartRecord& part) {
  return Vec2{json::number_or(part.data, "x", 0.0), json::number_or(part.data, "y", 0.0)} * CELL;
}

Vec2 Catalog::world_size(const Json& level) {
  return Vec2{static_cast<double>(FIELD_WIDTH), json::number_or(level, "height", MIN_FIELD_HEIGHT)} * CELL;
}

// Stored as a percentage: 150 gives 1.5. A part without a definition is drawn at 1.0.
double Catalog::visual_scale(const PartRecord& part) {
  const auto* def = part.definition();
  return def ? json::number_or(*def, "scale", 100.0) / 100.0 : 1.0;
}

// An "asset" that is not an object counts as absent, so the helpers above can look up keys in the
// result after a null check alone.
const Json* Catalog::asset(const PartRecord& part) {
  const auto* def = part.definition();
  if (!def) return nullptr;
  const Json* a = json::find(*def, "asset");
  return a && a->is_object() ? a : nullptr;
}

double Catalog::angle_radians(const PartRecord& part) {
  return json::number_or(part.data, "angle", 0.0) * std::numbers::pi / 180.0;
}

namespace {

// The size a part is drawn at before its resize step. `kind` and `a` are the
// part's, read once by the caller.
Vec2 nominal_for(const PartRecord& part, const std::string& kind, const Json* a) {
  // The order of these cases matters. A curve and a boat take their size from settings even when
  // they have an asset, an obstacle's model counts only without one, and the kind's own size comes
  // last. An unknown kind gets a zero size.
  if (kind == GuideRails::CURVE) return GuideRails::curve_size(setting_string(part, "bend_profile", "gentle_bend"));
  if (kind == "boat") return {setting_number(part, "tray_length", 4.0) * Catalog::CELL, Catalog::TRAY_DEPTH};
  if (kind == "obstacle" && !a) {
    if (const auto* model = ObstacleModels::find(setting_string(part, "model", ObstacleModels::DEFAULT))) {
      return model->size;
    }
  }
  if (a) {
    const Json* size = json::find(*a, "size");
    if (auto s = size ? sprite_point(*size) : std::nullopt) return *s;
  }
  const auto* spec = Catalog::kind_spec(kind);
  return spec ? spec->size : Vec2{};
}

// The part's resize rule; `nominal` is asked for only by a sprite resized
// along one axis, whose step is a share of its nominal length.
template <typename Nominal>
ResizeRule rule_for(const PartRecord& part, const std::string& kind, const Json* a, Nominal&& nominal) {
  // An asset replaces the kind's own rule completely: without "resize", or with the mode "fixed",
  // the part gets an empty rule instead of falling through to the rows below.
  if (a) {
    const Json* resize = json::find(*a, "resize");
    if (!resize) return {};
    const std::string mode = json::string_or(*resize, "mode", "fixed");
    const double step = json::number_or(*resize, "step", 0.0) / 100.0;
    const int min = static_cast<int>(json::int_or(*resize, "min", 0));
    const int max = static_cast<int>(json::int_or(*resize, "max", 0));
    if (mode == "uniform") return {"uniform", step, min, max};
    if (mode == "x" || mode == "y") {
      const Vec2 size = nominal();
      // The percentage becomes units here: a step of 25 on a sprite 80 units long adds 20 units
      // per size step, before the visual scale.
      ResizeRule rule{"strip", (mode == "x" ? size.x : size.y) * step, min, max};
      rule.axis = mode == "x" ? Vec2{1.0, 0.0} : Vec2{0.0, 1.0};
      const auto* spec = Catalog::kind_spec(kind);
      rule.fixed_center = spec && spec->body == "hinged";
      return rule;
    }
    return {};
  }
  if (kind == "obstacle" && setting_string(part, "model", ObstacleModels::DEFAULT) == "partition") {
    return {"strip", 24.0, -4, 4};
  }
  for (const auto& [k, rule] : Catalog::resize_rows()) {
    if (k == kind) return rule;
  }
  return {};
}

double uniform_for(const ResizeRule& rule, double scale, int step) {
  if (rule.kind == "uniform") return scale * (1.0 + step * rule.step);
  return scale;
}

// Everything the size of a placed part depends on, read from its record
// once. The geometry below asks for several of these per point; reading
// them again each time walked the same JSON keys over and over.
struct Sizing {
  const Json* asset = nullptr;
  Vec2 nominal;
  ResizeRule rule;
  double scale = 1.0;  // the definition's visual scale
  Vec2 footprint;
};

Sizing sizing(const PartRecord& part) {
  Sizing s;
  const std::string kind = part.kind();
  s.asset = Catalog::asset(part);
  s.nominal = nominal_for(part, kind, s.asset);
  // The lambda reads s.nominal, so the line above has to run first.
  s.rule = rule_for(part, kind, s.asset, [&] { return s.nominal; });
  s.scale = Catalog::visual_scale(part);
  const int step = size_step(part);
  Vec2 size = s.nominal;
  // Length is added before scaling. A nominal 80 x 20 with 20 units per step along x is 120 x 20
  // at step 2, and at scale 1.5 its footprint is 180 x 30.
  if (s.rule.kind == "strip" || s.rule.kind == "handle") size += s.rule.axis * (step * s.rule.step);
  s.footprint = size * uniform_for(s.rule, s.scale, step);
  return s;
}

// Maps sprite points (u, v in 0..1) into part-local units. A sprite resized
// along one axis keeps its end caps at their drawn length and stretches the
// middle.
struct SpriteMap {
  Vec2 size;            // the footprint
  int along = -1;       // 0: resized along x, 1: along y, -1: scaled as a whole
  double length = 0.0;  // the nominal length along that axis at the visual scale
  double ca = 0.0, cb = 0.0;

  explicit SpriteMap(const Sizing& s) : size(s.footprint) {
    const std::string mode = resize_mode(s.asset);
    if (mode != "x" && mode != "y") return;
    along = mode == "x" ? 0 : 1;
    // Built from the nominal size and not the footprint, so that the size step leaves the caps'
    // length unchanged.
    length = (along == 0 ? s.nominal.x : s.nominal.y) * s.scale;
    ca = cap(s.asset, "cap_a");
    cb = cap(s.asset, "cap_b");
  }

  Vec2 operator()(Vec2 uv) const {
    Vec2 local{(uv.x - 0.5) * size.x, (uv.y - 0.5) * size.y};
    if (along < 0) return local;
    const double c = along == 0 ? uv.x : uv.y;
    const double reach = along == 0 ? size.x : size.y;
    double at;
    // Distances run from the low edge at first. Take length 100, both caps 0.2 and a footprint of
    // 160: 0.1 lands at 10, 0.9 at 160 - 10 = 150, and 0.5 at 20 + 0.5 * 120 = 80. The middle
    // branch needs ca < c < 1 - cb, so its divisor is above zero.
    if (c <= ca) {
      at = c * length;
    } else if (c >= 1.0 - cb) {
      at = reach - (1.0 - c) * length;
    } else {
      at = ca * length + (c - ca) / (1.0 - ca - cb) * (reach - (ca + cb) * length);
    }
    // Moves the origin from the low edge to the part's centre; in the example above, 10, 80 and
    // 150 become -70, 0 and 70.
    at -= reach / 2.0;
    (along == 0 ? local.x : local.y) = at;
    return local;
  }
};

}  // namespace

ResizeRule Catalog::resize_rule(const PartRecord& part) {
  const std::string kind = part.kind();
  const Json* a = asset(part);
  return rule_for(part, kind, a, [&] { return nominal_for(part, kind, a); });
}

Vec2 Catalog::nominal_size(const PartRecord& part) { return nominal_for(part, part.kind(), asset(part)); }

// Includes the size step only under a uniform rule; otherwise it equals visual_scale().
double Catalog::uniform_scale(const PartRecord& part) {
  return uniform_for(resize_rule(part), visual_scale(part), size_step(part));
}

Vec2 Catalog::footprint(const PartRecord& part) { return sizing(part).footprint; }

double Catalog::cargo_scale(const PartRecord& part) {
  return RiggingDefinition::form_scale(part.kind(), footprint(part), uniform_scale(part));
}

// Returns a changed copy and shifts its centre so that a chosen point stays put on the field: the
// axle of a hinged body, or one end of a strip. With any other fixed_end a strip grows about its
// centre.
PartRecord Catalog::resized(const PartRecord& part, int step, int fixed_end) {
  PartRecord copy = part;
  const ResizeRule rule = resize_rule(part);
  if (rule.empty()) return copy;
  // The inner max keeps std::clamp's bounds in order; an inverted range settles on rule.min.
  copy.data["size_step"] = std::clamp(step, rule.min, std::max(rule.min, rule.max));

  Vec2 move{};
  const auto* spec = kind_spec(part.kind());
  if (spec && spec->body == "hinged") {
    // Moving the centre by the axle's change cancels it: if the axle goes from -46 to -56 in local
    // units, the part moves by +10.
    move = axle_offset(part) - axle_offset(copy);
  } else if (rule.kind == "strip" && (fixed_end == 1 || fixed_end == -1)) {
    // With fixed_end 1 the end on the negative side of the axis stays. Growing from 100 to 120
    // moves the centre by +10, so that end is at 10 - 60 = -50 as before; -1 mirrors this.
    const double change = (footprint(copy) - footprint(part)).dot(rule.axis);
    move = rule.axis * (change / 2.0 * fixed_end);
  }
  // The move is in the part's own frame and in units, while x and y are field cells, hence the
  // turn and the division.
  const Vec2 shift = move.rotated(angle_radians(part)) / CELL;
  copy.data["x"] = json::number_or(part.data, "x", 0.0) + shift.x;
  copy.data["y"] = json::number_or(part.data, "y", 0.0) + shift.y;
  return copy;
}

// Offsets are local and unrotated, a few units outside the footprint. A strip returns its positive
// end first.
std::vector<Vec2> Catalog::resize_handles(const PartRecord& part) {
  const ResizeRule rule = resize_rule(part);
  const Vec2 half = footprint(part) * 0.5;
  if (rule.kind == "uniform") return {{half.x + 4.0, half.y + 4.0}};
  if (rule.kind == "handle") return {{half.x + 6.0, 0.0}};
  if (rule.kind == "strip") {
    const double reach = std::abs(half.dot(rule.axis)) + 6.0;
    return {rule.axis * reach, rule.axis * -reach};
  }
  return {};
}

// Reads the whole sizing again on each call; to map many points, build one SpriteMap as
// collision_polygon() does.
Vec2 Catalog::asset_point(const PartRecord& part, Vec2 uv) { return SpriteMap(sizing(part))(uv); }

// The fallback is already in local units and is returned without mapping. It also applies to a
// malformed anchor.
Vec2 Catalog::anchor(const PartRecord& part, std::string_view role, Vec2 fallback) {
  const Json* point = asset_anchor(asset(part), role);
  if (auto uv = point ? sprite_point(*point) : std::nullopt) return asset_point(part, *uv);
  return fallback;
}

Vec2 Catalog::world_anchor(const PartRecord& part, std::string_view role) {
  return body_position(part) + anchor(part, role).rotated(angle_radians(part));
}

Vec2 Catalog::axle_offset(const PartRecord& part) {
  if (const Json* pivot = asset_anchor(asset(part), "pivot")) {
    if (auto uv = sprite_point(*pivot)) return asset_point(part, *uv);
  }
  if (part.kind() == "axe") return {-footprint(part).x / 2.0 + 3.8 * visual_scale(part), 0.0};
  return {};
}

Polygon Catalog::collision_polygon(const PartRecord& part) {
  const Json* a = asset(part);
  if (!a) return {};
  const Json* collision = json::find(*a, "collision");
  if (!collision || json::string_or(*collision, "mode", "none") == "none") return {};
  const Json* points = json::find(*collision, "points");
  if (!points || !points->is_array()) return {};
  const SpriteMap map{sizing(part)};
  Polygon out;
  out.reserve(points->size());
  for (const auto& p : *points) {
    if (auto uv = sprite_point(p)) out.push_back(map(*uv));
  }
  // Stretching only the middle can dent a convex outline. With caps of 0.2, length 100 and
  // footprint 160, a corner at u = 0.8 lands at 140, which is 0.875 of the new length, and may now
  // lie inside its neighbours' line. The hull restores convexity.
  if (map.along >= 0) out = geometry::convex_hull(out);
  return out;
}

// Results are turned by the part's angle but relative to its position, which the caller has to
// add.
std::vector<Vec2> Catalog::snap_offsets(const PartRecord& part) {
  const std::string kind = part.kind();
  const double angle = angle_radians(part);
  std::vector<Vec2> local;
  if (kind == GuideRails::SPIRAL) {
    const auto openings = GuideRails::spiral_openings(part);
    local = {openings[0], openings[1]};
  } else if (kind == GuideRails::CURVE) {
    const auto strips = GuideRails::strips(part, footprint(part));
    if (!strips.empty() && !strips[0].inside.empty()) {
      const auto& s = strips[0];
      // Each snap point is the midpoint between the two walls at one end of the curve's strip.
      local = {(s.inside.front() + s.outside.front()) * 0.5, (s.inside.back() + s.outside.back()) * 0.5};
    }
  } else if (kind == "ramp" || kind == "short_ramp" || kind == GuideRails::GAP) {
    const double half = footprint(part).x / 2.0;
    local = {anchor(part, "snap_a", {-half, 0.0}), anchor(part, "snap_b", {half, 0.0})};
  } else {
    const Json* a = asset(part);
    // There is no default here: the result holds zero, one or two points, and a lone "snap_b"
    // comes first.
    for (std::string_view role : {"snap_a", "snap_b"}) {
      const Json* point = asset_anchor(a, role);
      if (point && sprite_point(*point)) local.push_back(anchor(part, role));
    }
  }
  for (auto& p : local) p = p.rotated(angle);
  return local;
}

double Catalog::boat_direction(const PartRecord& part) {
  return setting_string(part, "tray_direction", "right") == "left" ? -1.0 : 1.0;
}

Vec2 Catalog::boat_start_offset(const PartRecord& part) {
  // The position is a percentage of half the tray less 22 units. For a tray 200 long, the default
  // -70 gives 78 * -0.7 = -54.6, or +54.6 when facing left. The nominal size is used because the
  // scale is applied once, at the end.
  const double along =
      (nominal_size(part).x / 2.0 - 22.0) * boat_direction(part) * setting_number(part, "boat_position", -70.0) / 100.0;
  const std::string hull = json::string_or(part.data, "material", "wood");
  const SurfaceOption* material = SurfaceOptions::find_material(hull);
  // An unknown material floats as wood does, since a density is needed below.
  if (!material) material = SurfaceOptions::find_material("wood");
  const double liquid = BoatLiquids::spec(setting_string(part, "liquid", BoatLiquids::DEFAULT)).density;
  const double draft = WATERLINE_Y + BoatLiquids::draft_offset(material->density, liquid);
  return Vec2{along, draft} * visual_scale(part);
}

// For a boat, the record's position is that of the tray and the hull sits at an offset in it; for
// other kinds the two are the same.
Vec2 Catalog::body_position(const PartRecord& part) {
  const Vec2 at = position(part);
  if (part.kind() != "boat") return at;
  return at + boat_start_offset(part).rotated(angle_radians(part));
}

// Tests the part's real shape where the footprint box would misjudge it. A positive margin lets
// parts stick out of the extent by that much.
bool Catalog::in_field(const PartRecord& part, double margin, Vec2 extent) {
  const Vec2 lo{-margin, -margin}, hi = extent + Vec2{margin, margin};
  const std::string kind = part.kind();
  const Vec2 at = position(part);
  const double angle = angle_radians(part);
  const Vec2 size = footprint(part);
  auto placed = [&](Vec2 local) { return at + local.rotated(angle); };

  // Balances and guide rails are judged by their own outlines alone and return before the
  // footprint test.
  if (kind == RiggingDefinition::BALANCE) {
    for (const auto& region : RiggingDefinition::balance_regions(Basis::rotation(angle, at), size)) {
      for (auto p : region) {
        if (!inside_open(p, lo, hi)) return false;
      }
    }
    return true;
  }
  if (GuideRails::contains(kind)) {
    for (const auto& strip : GuideRails::strips(part, size)) {
      for (auto p : GuideRails::outline(strip)) {
        if (!inside_open(placed(p), lo, hi)) return false;
      }
    }
    return true;
  }
  // The hull and, below, a point 9 units above a candle's flame are checked in addition to the
  // footprint, because they can reach beyond it.
  if (kind == "boat") {
    const double s = visual_scale(part);
    const Vec2 offset = boat_start_offset(part);
    const Vec2 o = BOAT_ART.position, e = BOAT_ART.position + BOAT_ART.size;
    for (Vec2 corner : {o, Vec2{e.x, o.y}, e, Vec2{o.x, e.y}}) {
      if (!inside_open(placed(corner * s + offset), lo, hi)) return false;
    }
  }
  if (kind == "candle" || kind == ELECTRIC_CANDLE) {
    if (!inside_open(placed((CANDLE_FLAME + Vec2{0.0, -9.0}) * visual_scale(part)), lo, hi)) return false;
  }
  const Vec2 h = size * 0.5;
  for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
    // Closed bounds, so a part lying flush with the right or bottom edge still fits.
    if (!inside_closed(placed(corner), lo, hi)) return false;
  }
  return true;
}

}  // namespace cranklet
