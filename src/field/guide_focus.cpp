#include "field/guide_focus.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/tree.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

Vec2 turned(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Rect bounds_of(std::span<const Vec2> points) {
  if (points.empty()) return {};
  float l = points[0].x, r = l, t = points[0].y, b = t;
  for (Vec2 p : points) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return {l, t, r - l, b - t};
}

Rect transformed_bounds(const gfx::Transform& m, const Rect& r) {
  const std::array<Vec2, 4> q{m.apply({r.x, r.y}), m.apply({r.right(), r.y}), m.apply({r.right(), r.bottom()}),
                              m.apply({r.x, r.bottom()})};
  return bounds_of(q);
}

// Rectangles that only touch do not meet.
bool meets(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

Rect shrunk(const Rect& r, float d) { return r.grown(-d); }

}  // namespace

// ---- GuideStroke ------------------------------------------------------------------

float GuideStroke::bracket_size(const Rect& rect) { return std::min(12.f, 0.38f * std::min(rect.w, rect.h)); }

void GuideStroke::outline(Canvas& canvas, const Rect& rect, bool blueprint, float width, float strength) {
  const std::array<Vec2, 4> corners{Vec2{rect.x, rect.y}, Vec2{rect.right(), rect.y}, Vec2{rect.right(), rect.bottom()},
                                    Vec2{rect.x, rect.bottom()}};
  const float bracket = bracket_size(rect);
  const Color dark = edge(blueprint).with_alpha(0.78f * strength);
  const Color bright = light(blueprint).with_alpha(strength);
  for (int i = 0; i < 4; ++i) {
    const Vec2 c = corners[i];
    const Vec2 prev = corners[(i + 3) % 4];
    const Vec2 next = corners[(i + 1) % 4];
    const Vec2 from = c + (prev - c).normalized() * bracket;
    const Vec2 to = c + (next - c).normalized() * bracket;
    std::array<Vec2, 7> curve{};
    for (int k = 0; k < 7; ++k) {
      const float t = k / 6.f;
      curve[k] = from * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + to * (t * t);
    }
    canvas.draw_polyline(curve, dark, width + 1.9f);
    canvas.draw_polyline(curve, bright, width);

    const Vec2 along = (next - c).normalized();
    const Vec2 across{-along.y, along.x};
    const float clean = (next - c).length() - 2 * bracket;
    const int dashes = clean > 3 ? int(std::floor((clean - 3) / 14)) : 0;
    if (dashes <= 0) continue;
    const float pitch = clean / dashes;
    const Vec2 start = c + along * bracket;
    for (int d = 0; d < dashes; ++d) {
      const int q = (i + d) % 3;
      const float half = std::min(6.5f + 0.85f * q, 0.31f * pitch);
      const Vec2 mid = start + along * (pitch * (d + 0.5f));
      const Vec2 a = mid - along * half;
      const Vec2 b = mid + along * half + across * (0.45f * (q - 1));
      canvas.draw_line(a, b, dark, width + 1.5f);
      canvas.draw_line(a, b, bright, width * (0.81f + 0.05f * q));
    }
  }
}

// ---- GuideGesture -----------------------------------------------------------------

GuideTracks GuideGesture::tracks(Vec2 start, const Rect& field, float slope, float turn, float spreading) {
  const Rect safe = shrunk(field, 13);
  const Vec2 dir{std::cos(slope), std::sin(slope)};
  for (float length : {54.f, 42.f, 34.f}) {
    for (float side : {1.f, -1.f}) {
      const Vec2 span = dir * (length * side);
      const Vec2 centre = start + span / 2;
      GuideTracks out(2);
      for (int i = 0; i <= SAMPLES; ++i) {
        const float p = float(i) / SAMPLES;
        const Vec2 arm = turned(span / 2, turn * p) * (1 + (spreading - 1) * p);
        out[0].push_back(centre - arm);
        out[1].push_back(centre + arm);
      }
      if (inside(bounds(out), safe)) return out;
    }
  }
  return {};
}

Rect GuideGesture::bounds(const GuideTracks& tracks) {
  std::vector<Vec2> all;
  for (const auto& t : tracks) all.insert(all.end(), t.begin(), t.end());
  return bounds_of(all);
}

void GuideGesture::draw(Canvas& canvas, const GuideTracks& tracks, float elapsed, bool blueprint) {
  const float phase = std::fmod(std::max(0.f, elapsed), PERIOD) / PERIOD;
  const float progress = gfx::smoothstep(0.34f, 0.77f, phase);
  const float fade = 1 - gfx::smoothstep(0.85f, 1, phase);
  const Color edge = GuideStroke::edge(blueprint);
  const Color light = GuideStroke::light(blueprint);
  for (std::size_t k = 0; k < tracks.size() && k < 2; ++k) {
    const auto& track = tracks[k];
    if (track.size() < 2) continue;
    const float opacity =
        (k == 0 ? gfx::smoothstep(0.03f, 0.13f, phase) : gfx::smoothstep(0.18f, 0.30f, phase)) * fade;
    if (!(opacity > 0)) continue;
    const float alpha = 0.86f * opacity;
    canvas.draw_polyline(track, edge.with_alpha(alpha), 4.2f);
    canvas.draw_polyline(track, light.with_alpha(alpha), 1.9f);
    const Vec2 tip = track.back();
    const Vec2 back = (track[track.size() - 2] - tip).normalized();
    for (float s : {0.55f, -0.55f}) {
      const Vec2 end = tip + turned(back, s) * 8;
      canvas.draw_line(tip, end, edge.with_alpha(alpha), 4.8f);
    }
    for (float s : {0.55f, -0.55f}) {
      const Vec2 end = tip + turned(back, s) * 8;
      canvas.draw_line(tip, end, light.with_alpha(alpha), 2.1f);
    }
    const float at = progress * float(track.size() - 1);
    const std::size_t i = std::min(track.size() - 2, std::size_t(at));
    const Vec2 finger = gfx::lerp(track[i], track[i + 1], at - float(i));
    const float r = k == 0 ? 8.f : 7.f;
    canvas.draw_circle(finger + Vec2{1, 2}, r + 1.8f, edge.with_alpha(0.54f * opacity));
    canvas.draw_circle(finger, r + 1.3f, edge.with_alpha(opacity));
    const Color fill = k == 0 ? Color::rgb(blueprint ? 0x87d6f4 : 0xffc75b) : light;
    canvas.draw_circle(finger, r, fill.with_alpha(opacity));
    canvas.draw_circle(finger + Vec2{-2.2f, -2.6f}, 2.2f, gfx::colors::white.with_alpha(0.76f * opacity));
  }
}

// ---- GuideFocus -------------------------------------------------------------------

GuideFocus::GuideFocus() {
  mouse_filter = ui::MouseFilter::ignore;
  z_index = 100;
  set_fill_parent(true);
  hide();
}

void GuideFocus::aim(const Rect& target, bool show_outline, bool blueprint) {
  _update(target, show_outline, blueprint, {});
}

void GuideFocus::aim_transform(const Rect& target, const Rect& field, float slope, float turn, float spreading,
                               bool blueprint) {
  GuideTracks tracks = GuideGesture::tracks(target.center(), field, slope, turn, spreading);
  if (!tracks.empty()) {
    const Rect room = GuideGesture::bounds(tracks).grown(12);
    if (meets(room, protected_area) || !_on_screen(room)) tracks.clear();
  }
  _update(target, false, blueprint, std::move(tracks));
}

void GuideFocus::_update(const Rect& target, bool outline, bool blueprint, GuideTracks tracks) {
  if (target == _target && outline == _outline && blueprint == _blueprint && tracks == _tracks) return;
  if (!(target == _target) || tracks != _tracks) elapsed = 0;
  _target = target;
  _outline = outline;
  _blueprint = blueprint;
  _tracks = std::move(tracks);
  wants_process = aimed();
  set_visible(aimed());
}

void GuideFocus::process(float dt) {
  if (aimed()) elapsed += dt;
}

bool GuideFocus::_on_screen(const Rect& local) const {
  const ui::Control* root = this;
  while (root->parent()) root = root->parent();
  const Rect visible = shrunk({0, 0, root->size().x, root->size().y}, 2);
  // The pointer's coordinates are its parent's: it sits at its origin.
  const gfx::Transform to_screen = parent() ? parent()->global_transform() : global_transform();
  return inside(transformed_bounds(to_screen, local), visible);
}

bool GuideFocus::_placement(Placement& out) const {
  const Rect& t = _target;
  const std::array<Placement, 4> sides{
      Placement{{t.x + 0.73f * t.w, t.y + 4}, 0, {}},
      Placement{{t.right() - 4, t.y + t.h / 2}, PI / 2, {}},
      Placement{{t.x + 0.65f * t.w, t.bottom() - 4}, PI, {}},
      Placement{{t.x + 4, t.y + t.h / 2}, -PI / 2, {}},
  };
  const std::array<int, 4> order = t.w > 210 ? std::array<int, 4>{1, 0, 2, 3} : std::array<int, 4>{0, 1, 2, 3};
  for (int i : order) {
    Placement p = sides[i];
    p.swept = transformed_bounds(gfx::Transform::frame(p.at, p.angle), HAND_TRAVEL);
    if (!meets(p.swept, protected_area) && _on_screen(p.swept)) {
      out = p;
      return true;
    }
  }
  return false;
}

Json GuideFocus::hand_placement() const {
  Placement p;
  if (!aimed() || !_placement(p)) return Json::object();
  return Json{{"at", {p.at.x, p.at.y}}, {"angle", p.angle}, {"swept", {p.swept.x, p.swept.y, p.swept.w, p.swept.h}}};
}

void GuideFocus::draw(Canvas& canvas) {
  if (!aimed()) return;
  if (!_tracks.empty()) {
    GuideGesture::draw(canvas, _tracks, elapsed, _blueprint);
    return;
  }
  const float phase = std::fmod(std::max(0.f, elapsed), TAP_PERIOD) / TAP_PERIOD;
  const float tap = gfx::smoothstep(0.17f, 0.44f, phase) * (1 - gfx::smoothstep(0.52f, 0.71f, phase));
  const float enter = gfx::smoothstep(0, 0.24f, elapsed);
  if (_outline) GuideStroke::outline(canvas, _target.grown(4), _blueprint, 2.6f, 0.87f + 0.13f * tap);

  Placement p;
  if (!_placement(p)) return;
  const Color edge = tinted(GuideStroke::edge(_blueprint));
  const Color light = tinted(GuideStroke::light(_blueprint));
  const float wave = (phase - 0.44f) / 0.29f;
  if (wave >= 0 && wave < 1) {
    const float r = 4 + 10 * wave;
    canvas.draw_circle_outline(p.at, r, edge.faded(0.64f * (1 - wave)), 3.5f);
    canvas.draw_circle_outline(p.at, r, light.faded(1 - wave), 1.8f);
  }

  const float hover = 11 * (1 - tap) + 10 * (1 - enter);
  const Vec2 pointing = turned({0, 1}, p.angle);
  const Vec2 tip = p.at - pointing * hover;
  constexpr float DEG = PI / 180;
  const float tilt = 7 * DEG * std::sin(2 * PI * phase) * (1 - tap) - 19 * DEG * (1 - enter);
  const float scale = HAND_SCALE * (0.77f + 0.23f * enter);
  const gfx::Picture hand = art_picture(canvas, POINTER);
  if (!hand) return;
  canvas.push();
  canvas.apply(gfx::Transform::frame(tip, p.angle + tilt, scale));
  canvas.draw_picture_region(hand, HAND_REGION, {-HAND_TIP.x, -HAND_TIP.y, HAND_REGION.w, HAND_REGION.h},
                             tinted(gfx::colors::white).faded(enter));
  canvas.pop();
}

}  // namespace cranklet::field
