#pragma once
// Small helpers for reading back what a painter drew on a recording canvas.
#include <cmath>
#include <memory>
#include <vector>

#include "canvas/recording_canvas.hpp"
#include "json/json.hpp"
#include "model/catalog.hpp"

namespace cranklet::field::testing {

using gfx::Color;
using gfx::DrawCommand;
using gfx::DrawKind;
using gfx::RecordingCanvas;
using gfx::Vec2;

inline bool near(Vec2 a, Vec2 b, float tol = 1e-3f) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }
inline bool near(Color a, Color b, float tol = 1e-3f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

// Every recorded point, width and radius is a number.
inline bool all_finite(const RecordingCanvas& canvas) {
  for (const DrawCommand& c : canvas.commands()) {
    if (!std::isfinite(c.width)) return false;
    for (Vec2 p : c.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    for (Vec2 p : c.world_points()) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  }
  return true;
}

inline std::size_t count(const RecordingCanvas& canvas, DrawKind kind) { return canvas.of_kind(kind).size(); }

// A placed part at a cell position; settings are merged over the defaults.
inline PartRecord part(std::string_view kind, double x = 5, double y = 8, double angle = 0, Json settings = Json::object()) {
  PartRecord p = Catalog::entry(std::string(kind) + "1", kind, {x, y}, angle);
  for (auto it = settings.begin(); it != settings.end(); ++it) p.data["settings"][it.key()] = it.value();
  return p;
}

// The part made from a definition at that scale (percent).
inline PartRecord scaled(PartRecord p, double percent) {
  Json def = Json::object();
  def["id"] = "def";
  def["base"] = p.kind();
  def["scale"] = percent;
  p.spec = std::make_shared<const Json>(def);
  return p;
}

}  // namespace cranklet::field::testing
