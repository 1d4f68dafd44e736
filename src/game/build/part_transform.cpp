/*
 * Turns the movement of two points into a part's new angle, size step and position. The
 * constructor records the starting midpoint and span and measures what one size step adds to the
 * footprint. Each update() works from the starting record, not the previous result, so rounding
 * does not build up. A guide restricts the change to the angle or size it names and rules out
 * moving. Only a candidate that differs from the last accepted one and passes the check is
 * returned and remembered.
 */
#include "game/build/part_transform.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/catalog.hpp"

namespace cranklet {

using geometry::Vec2;

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

double along(Vec2 footprint, Vec2 axis) { return std::abs(footprint.x * axis.x) + std::abs(footprint.y * axis.y); }

int step_of(const PartRecord& part) { return int(json::int_or(part.data, "size_step", 0)); }
double angle_of(const PartRecord& part) { return json::number_or(part.data, "angle", 0.0); }
double cell_of(const PartRecord& part, const char* key) { return json::number_or(part.data, key, 0.0); }

// std::clamp needs lo <= hi; a goal below the start gives the bounds the
// other way round.
template <class T>
T clamp_between(T value, T a, T b) {
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

double snap(double cells) { return std::round(cells / BuildPlacement::GRID) * BuildPlacement::GRID; }

}  // namespace

// Maps to -180 up to but not including 180: 190 gives -170, and 180 gives -180.
double PartTransform::wrap_degrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double w = std::fmod(degrees + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

bool PartTransform::same(const PartRecord& a, const PartRecord& b) {
  return angle_of(a) == angle_of(b) && step_of(a) == step_of(b) && cell_of(a, "x") == cell_of(b, "x") &&
         cell_of(a, "y") == cell_of(b, "y");
}

PartTransform::PartTransform(const PartRecord& part, const PartRecord& start, Vec2 first, Vec2 second, double scale,
                             Guide guide)
    : _original(part), _base(start), _last_valid(start), _guide(guide), _origin((first + second) * 0.5),
      _span(second - first), _scale(scale) {
  _usable = finite(first) && finite(second) && std::isfinite(scale) && scale > 0;
  const ResizeRule rule = Catalog::resize_rule(_base);
  if (rule.empty() || rule.min == rule.max) return;
  _min_step = std::min(rule.min, rule.max);
  _max_step = std::max(rule.min, rule.max);
  const Vec2 axis = rule.axis.length_squared() > 0 ? rule.axis : Vec2{1.0, 0.0};
  _size = along(Catalog::footprint(_base), axis);
  const int step = step_of(_base);
  // Measures a neighbouring step: the one above when the part is at rule.min, otherwise the one
  // below.
  const PartRecord sample = Catalog::resized(_base, step == rule.min ? rule.min + 1 : step - 1);
  _size_per_step = std::abs(along(Catalog::footprint(sample), axis) - _size);
  // A rule whose steps do not change the size cannot be pinched.
  _resizable = std::isfinite(_size_per_step) && _size_per_step > 0;
}

std::optional<PartRecord> PartTransform::update(Vec2 first, Vec2 second, const BuildPlacement::Check& fits) {
  if (!_usable || !finite(first) || !finite(second)) return std::nullopt;
  const Vec2 travel = (first + second) * 0.5 - _origin;
  const Vec2 span = second - first;
  if (!_started) {
    // Half the span change puts a pinch on the same footing as a drag: two points each moving 10
    // apart change the span by 20 and count as 10.
    const double moved = std::max(travel.length(), 0.5 * (span - _span).length()) * _scale;
    if (moved < START_TRAVEL) return std::nullopt;
    _started = true;
  }
  PartRecord candidate = _base;

  // Points that began too close together give no reliable direction, so the reference span is
  // replaced until it is long enough.
  if (_span.length() * _scale < MIN_SPAN) _span = span;
  const bool valid = _span.length() * _scale >= MIN_SPAN && span.length() * _scale >= MIN_SPAN;

  if (_guide.empty() || _guide.angle) {
    // While the points are too close, the last accepted angle is held instead of jumping.
    double angle = angle_of(_last_valid);
    if (valid) {
      const double change = std::atan2(_span.cross(span), _span.dot(span)) * 180.0 / std::numbers::pi;
      const double base = angle_of(_base);
      if (!_guide.angle) {
        // Only the change is rounded: 12.5 degrees turned by 30.4 becomes 42.5.
        angle = base + std::round(change);
      } else {
        // The shorter way to the goal: from 170 to -170 is 20 degrees, so a turn of 27 stops at 20
        // and one of -5 at 0.
        const double remaining = wrap_degrees(*_guide.angle - base);
        const double turned = clamp_between(change, 0.0, remaining);
        angle = std::abs(turned - remaining) < 1e-9 ? *_guide.angle : base + std::round(turned);
      }
    }
    candidate.data["angle"] = wrap_degrees(angle);
  }

  if (_resizable && (_guide.empty() || _guide.size_step)) {
    int step = step_of(_last_valid);
    if (valid) {
      const double ratio = span.length() / _span.length();
      // With a size of 2 and 0.5 per step, spreading to 1.5 times the span adds 2 steps.
      const double change = std::round(_size * (ratio - 1.0) / _size_per_step);
      const int base = step_of(_base);
      // Bounded before the cast, since converting a double outside int's range is undefined.
      step = std::isfinite(change) ? int(std::clamp(base + change, -1e6, 1e6)) : base;
      if (_guide.size_step) step = clamp_between(step, base, *_guide.size_step);
    }
    step = std::clamp(step, _min_step, _max_step);
    if (step != step_of(candidate)) candidate = Catalog::resized(candidate, step);
  }

  // Less than one scaled unit of travel leaves the position alone, so a mere turn does not snap an
  // off-grid part.
  if (_guide.empty() && travel.length() * _scale >= 1.0) {
    const double bx = cell_of(_base, "x"), by = cell_of(_base, "y");
    // Added to the candidate's own x, so that a shift made by resizing is kept.
    candidate.data["x"] = cell_of(candidate, "x") + (snap(bx + travel.x / Catalog::CELL) - bx);
    candidate.data["y"] = cell_of(candidate, "y") + (snap(by + travel.y / Catalog::CELL) - by);
  }

  // A rejected candidate leaves _last_valid as it was; an empty check accepts everything.
  if (same(candidate, _last_valid) || (fits && !fits(candidate))) return std::nullopt;
  _last_valid = candidate;
  return candidate;
}

}  // namespace cranklet
