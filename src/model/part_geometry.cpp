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
#include "simulation/shapes/rigging_definition.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

int size_step(const PartRecord& part) { return static_cast<int>(json::int_or(part.data, "size_step", 0)); }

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

std::string resize_mode(const Json* asset) {
  if (!asset) return "";
  const Json* resize = json::find(*asset, "resize");
  return resize ? json::string_or(*resize, "mode", "") : "";
}

double cap(const Json* asset, std::string_view key) {
  const Json* resize = asset ? json::find(*asset, "resize") : nullptr;
  return resize ? json::number_or(*resize, key, 0.0) / 100.0 : 0.0;
}

bool inside_open(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y; }
bool inside_closed(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

}  // namespace

Vec2 Catalog::position(const PartRecord& part) {
  return Vec2{json::number_or(part.data, "x", 0.0), json::number_or(part.data, "y", 0.0)} * CELL;
}

Vec2 Catalog::world_size(const Json& level) {
  return Vec2{static_cast<double>(FIELD_WIDTH), json::number_or(level, "height", MIN_FIELD_HEIGHT)} * CELL;
}

double Catalog::visual_scale(const PartRecord& part) {
  const auto* def = part.definition();
  return def ? json::number_or(*def, "scale", 100.0) / 100.0 : 1.0;
}

const Json* Catalog::asset(const PartRecord& part) {
  const auto* def = part.definition();
  if (!def) return nullptr;
  const Json* a = json::find(*def, "asset");
  return a && a->is_object() ? a : nullptr;
}

double Catalog::angle_radians(const PartRecord& part) {
  return json::number_or(part.data, "angle", 0.0) * std::numbers::pi / 180.0;
}

ResizeRule Catalog::resize_rule(const PartRecord& part) {
  const std::string kind = part.kind();
  if (const Json* a = asset(part)) {
    const Json* resize = json::find(*a, "resize");
    if (!resize) return {};
    const std::string mode = json::string_or(*resize, "mode", "fixed");
    const double step = json::number_or(*resize, "step", 0.0) / 100.0;
    const int min = static_cast<int>(json::int_or(*resize, "min", 0));
    const int max = static_cast<int>(json::int_or(*resize, "max", 0));
    if (mode == "uniform") return {"uniform", step, min, max};
    if (mode == "x" || mode == "y") {
      const Vec2 nominal = nominal_size(part);
      ResizeRule rule{"strip", (mode == "x" ? nominal.x : nominal.y) * step, min, max};
      rule.axis = mode == "x" ? Vec2{1.0, 0.0} : Vec2{0.0, 1.0};
      const auto* spec = kind_spec(kind);
      rule.fixed_center = spec && spec->body == "hinged";
      return rule;
    }
    return {};
  }
  if (kind == "obstacle" && setting_string(part, "model", ObstacleModels::DEFAULT) == "partition") {
    return {"strip", 24.0, -4, 4};
  }
  for (const auto& [k, rule] : resize_rows()) {
    if (k == kind) return rule;
  }
  return {};
}

Vec2 Catalog::nominal_size(const PartRecord& part) {
  const std::string kind = part.kind();
  if (kind == GuideRails::CURVE) return GuideRails::curve_size(setting_string(part, "bend_profile", "gentle_bend"));
  if (kind == "boat") return {setting_number(part, "tray_length", 4.0) * CELL, TRAY_DEPTH};
  const Json* a = asset(part);
  if (kind == "obstacle" && !a) {
    if (const auto* model = ObstacleModels::find(setting_string(part, "model", ObstacleModels::DEFAULT))) {
      return model->size;
    }
  }
  if (a) {
    const Json* size = json::find(*a, "size");
    if (auto s = size ? sprite_point(*size) : std::nullopt) return *s;
  }
  const auto* spec = kind_spec(kind);
  return spec ? spec->size : Vec2{};
}

double Catalog::uniform_scale(const PartRecord& part) {
  const ResizeRule rule = resize_rule(part);
  const double scale = visual_scale(part);
  if (rule.kind == "uniform") return scale * (1.0 + size_step(part) * rule.step);
  return scale;
}

Vec2 Catalog::footprint(const PartRecord& part) {
  const ResizeRule rule = resize_rule(part);
  Vec2 size = nominal_size(part);
  if (rule.kind == "strip" || rule.kind == "handle") size += rule.axis * (size_step(part) * rule.step);
  return size * uniform_scale(part);
}

double Catalog::cargo_scale(const PartRecord& part) {
  return RiggingDefinition::form_scale(part.kind(), footprint(part), uniform_scale(part));
}

PartRecord Catalog::resized(const PartRecord& part, int step, int fixed_end) {
  PartRecord copy = part;
  const ResizeRule rule = resize_rule(part);
  if (rule.empty()) return copy;
  copy.data["size_step"] = std::clamp(step, rule.min, std::max(rule.min, rule.max));

  Vec2 move{};
  const auto* spec = kind_spec(part.kind());
  if (spec && spec->body == "hinged") {
    move = axle_offset(part) - axle_offset(copy);
  } else if (rule.kind == "strip" && (fixed_end == 1 || fixed_end == -1)) {
    const double change = (footprint(copy) - footprint(part)).dot(rule.axis);
    move = rule.axis * (change / 2.0 * fixed_end);
  }
  const Vec2 shift = move.rotated(angle_radians(part)) / CELL;
  copy.data["x"] = json::number_or(part.data, "x", 0.0) + shift.x;
  copy.data["y"] = json::number_or(part.data, "y", 0.0) + shift.y;
  return copy;
}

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

Vec2 Catalog::asset_point(const PartRecord& part, Vec2 uv) {
  const Vec2 size = footprint(part);
  const Json* a = asset(part);
  const std::string mode = resize_mode(a);
  Vec2 local{(uv.x - 0.5) * size.x, (uv.y - 0.5) * size.y};
  if (mode != "x" && mode != "y") return local;

  const bool along_x = mode == "x";
  const double c = along_x ? uv.x : uv.y;
  const double length = (along_x ? nominal_size(part).x : nominal_size(part).y) * visual_scale(part);
  const double reach = along_x ? size.x : size.y;
  const double ca = cap(a, "cap_a"), cb = cap(a, "cap_b");
  double at;
  if (c <= ca) {
    at = c * length;
  } else if (c >= 1.0 - cb) {
    at = reach - (1.0 - c) * length;
  } else {
    at = ca * length + (c - ca) / (1.0 - ca - cb) * (reach - (ca + cb) * length);
  }
  at -= reach / 2.0;
  (along_x ? local.x : local.y) = at;
  return local;
}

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
  Polygon out;
  for (const auto& p : *points) {
    if (auto uv = sprite_point(p)) out.push_back(asset_point(part, *uv));
  }
  const std::string mode = resize_mode(a);
  if (mode == "x" || mode == "y") out = geometry::convex_hull(out);
  return out;
}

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
      local = {(s.inside.front() + s.outside.front()) * 0.5, (s.inside.back() + s.outside.back()) * 0.5};
    }
  } else if (kind == "ramp" || kind == "short_ramp" || kind == GuideRails::GAP) {
    const double half = footprint(part).x / 2.0;
    local = {anchor(part, "snap_a", {-half, 0.0}), anchor(part, "snap_b", {half, 0.0})};
  } else {
    const Json* a = asset(part);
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
  const double along =
      (nominal_size(part).x / 2.0 - 22.0) * boat_direction(part) * setting_number(part, "boat_position", -70.0) / 100.0;
  const std::string hull = json::string_or(part.data, "material", "wood");
  const SurfaceOption* material = SurfaceOptions::find_material(hull);
  if (!material) material = SurfaceOptions::find_material("wood");
  const double liquid = BoatLiquids::spec(setting_string(part, "liquid", BoatLiquids::DEFAULT)).density;
  const double draft = WATERLINE_Y + BoatLiquids::draft_offset(material->density, liquid);
  return Vec2{along, draft} * visual_scale(part);
}

Vec2 Catalog::body_position(const PartRecord& part) {
  const Vec2 at = position(part);
  if (part.kind() != "boat") return at;
  return at + boat_start_offset(part).rotated(angle_radians(part));
}

bool Catalog::in_field(const PartRecord& part, double margin, Vec2 extent) {
  const Vec2 lo{-margin, -margin}, hi = extent + Vec2{margin, margin};
  const std::string kind = part.kind();
  const Vec2 at = position(part);
  const double angle = angle_radians(part);
  const Vec2 size = footprint(part);
  auto placed = [&](Vec2 local) { return at + local.rotated(angle); };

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
    if (!inside_closed(placed(corner), lo, hi)) return false;
  }
  return true;
}

}  // namespace cranklet
