/*
 * Colours wired circuits, draws the sagging wires and paints the switch and timer faces.
 * circuit_colors gives every id in a connected group the same palette entry, paint strokes the
 * path that curve computes, and terminal finds where a part's socket lies after scaling and
 * rotation. No state is kept between calls.
 */
#include "field/wire_art.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "model/catalog.hpp"
#include "simulation/cargo_dispenser.hpp"

namespace cranklet::field {

// The build stops if the first three atlas regions change name or order.
static_assert(art::GARAGE_CONTROLS_REGIONS[0].name == "switch_off");
static_assert(art::GARAGE_CONTROLS_REGIONS[1].name == "switch_on");
static_assert(art::GARAGE_CONTROLS_REGIONS[2].name == "timer");

// 32-bit FNV-1a, whose result does not vary between runs or platforms as std::hash may. Reading
// unsigned chars keeps bytes above 127 from being sign-extended.
std::uint32_t WireArt::hash(std::string_view id) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : id) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::map<std::string, Color, std::less<>> WireArt::circuit_colors(const Json& connections) {
  std::map<std::string, std::vector<std::string>, std::less<>> neighbours;
  if (connections.is_array()) {
    for (const Json& wire : connections) {
      const Json* from = json::find(wire, "from");
      const Json* to = json::find(wire, "to");
      if (!from || !to || !from->is_string() || !to->is_string()) continue;
      const std::string a = from->get<std::string>(), b = to->get<std::string>();
      // Stored both ways, so a fill can start at either end and every id it reaches has an entry
      // of its own for the lookup below.
      neighbours[a].push_back(b);
      neighbours[b].push_back(a);
    }
  }
  std::map<std::string, Color, std::less<>> colors;
  std::array<bool, 8> taken{};
  // The map walks the ids in ascending byte order.
  for (const auto& [id, unused] : neighbours) {
    if (colors.contains(id)) continue;
    const std::uint32_t preferred = hash(id) % 8;
    std::uint32_t slot = preferred;
    // Tries the following slots in a circle: with 6 and 7 taken, a preference for 6 ends at 0.
    // Once all eight are taken, the preferred slot is shared.
    for (std::uint32_t step = 0; step < 8; ++step) {
      const std::uint32_t candidate = (preferred + step) % 8;
      if (!taken[candidate]) {
        slot = candidate;
        break;
      }
    }
    taken[slot] = true;
    std::vector<std::string> stack{id};
    while (!stack.empty()) {
      std::string next = std::move(stack.back());
      stack.pop_back();
      // An id can be stacked by several neighbours before it is coloured; this check drops the
      // repeats and ends loops in the wiring.
      if (colors.contains(next)) continue;
      colors.emplace(next, PALETTE[slot]);
      for (const std::string& n : neighbours.find(next)->second) {
        if (!colors.contains(n)) stack.push_back(n);
      }
    }
  }
  return colors;
}

WirePath WireArt::curve(Vec2 start, Vec2 finish) {
  WirePath path;
  const Vec2 span = finish - start;
  const float length = span.length();
  // Also avoids dividing by a zero length below; NaN lands here too.
  if (!(length > 1e-4f)) {
    path.points[0] = start;
    path.points[1] = finish;
    path.count = 2;
    return path;
  }
  const float across = std::abs(span.x) / length;
  const float slack = std::clamp(0.19f * length, 2.0f, 33.0f);
  // A level wire hangs straight down by the full slack; an upright one bows sideways by 0.48 of it
  // and down by 0.15.
  const Vec2 sag = Vec2{0.48f * (1 - across), gfx::lerp(0.15f, 1.0f, across)} * slack;
  const int steps = std::clamp(int(std::ceil(length / 12)), 10, 30);
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    // The factor is 0 at both ends and 1 at t 0.5, so the wire meets its terminals exactly.
    path.points[std::size_t(i)] = gfx::lerp(start, finish, t) + sag * (4 * t * (1 - t));
  }
  path.count = std::size_t(steps) + 1;
  return path;
}

void WireArt::paint(Canvas& canvas, Vec2 start, Vec2 finish, Color color, bool selected, float pulse) {
  if (start == finish) return;
  const WirePath path = curve(start, finish);
  const std::span<const Vec2> points = path.span();
  const float w = selected ? 7.0f : 5.6f;
  // Holds curve's maximum of 30 steps plus one point; raise both together.
  std::array<Vec2, 31> moved;
  // Each call overwrites the same buffer, so a returned span must be drawn before the next call.
  auto shifted = [&](Vec2 by) {
    for (std::size_t i = 0; i < points.size(); ++i) moved[i] = points[i] + by;
    return std::span<const Vec2>(moved.data(), points.size());
  };
  canvas.draw_polyline(shifted({1.4f, 2.4f}), SHADOW, w + 1.2f);
  if (selected) canvas.draw_polyline(points, color.lightened(0.48f), w + 2.4f);
  canvas.draw_polyline(points, INK, w);
  canvas.draw_polyline(points, color, w - 2.6f);
  canvas.draw_polyline(shifted({0, -0.55f}), color.lightened(0.43f), 0.85f);
  // A value outside 0 to 1 shows no bead. With 11 points, 0.25 gives f 2.5, halfway between points
  // 2 and 3.
  if (pulse >= 0 && pulse <= 1) {
    const float f = pulse * float(points.size() - 1);
    const std::size_t lo = std::size_t(std::floor(f)), hi = std::size_t(std::ceil(f));
    const Vec2 at = gfx::lerp(points[lo], points[hi], f - float(lo));
    canvas.draw_circle(at, 3.4f, INK);
    canvas.draw_circle(at, 2.3f, Color::rgb(0xffedaf));
  }
}

Rect ElectricArt::icon(std::string_view kind) { return kind == "pressure_switch" ? SWITCH_OFF : TIMER; }

Vec2 ElectricArt::terminal(const PartRecord& part, bool outgoing) {
  const geometry::Vec2 p = Catalog::position(part);
  const double a = Catalog::angle_radians(part);
  const std::string kind = part.kind();
  // A dispenser has one socket, whichever side is asked for.
  if (kind == CargoDispenser::KIND) return to_gfx(CargoDispenser::input_terminal(p, a));
  if (kind == Catalog::ELECTRIC_CANDLE) return to_gfx(p + (Catalog::CANDLE_SOCKET * Catalog::visual_scale(part)).rotated(a));
  const geometry::Vec2 size = Catalog::footprint(part);
  const double side = outgoing ? 1.0 : -1.0;
  // For a 100 x 50 part the sockets are at {44, 12} and {-44, 12} before rotation.
  return to_gfx(p + geometry::Vec2{side * 0.44 * size.x, 0.24 * size.y}.rotated(a));
}

void ElectricArt::draw_switch(Canvas& canvas, bool pressed, Color tint) {
  canvas.draw_picture_region(art_picture(canvas, ATLAS), pressed ? SWITCH_ON : SWITCH_OFF, SWITCH_ART, tint);
}

int ElectricArt::timer_number(int delay, float remaining, bool fired) {
  // A running countdown wins over fired and rounds up, so 2.1 shows 3.
  if (remaining >= 0) return int(std::ceil(remaining));
  if (fired) return 0;
  return delay;
}

void ElectricArt::draw_timer(Canvas& canvas, int delay, float remaining, bool fired, Color tint) {
  canvas.draw_picture_region(art_picture(canvas, ATLAS), TIMER, TIMER_ART, tint);
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, timer_number(delay, remaining, fired)).ptr;
  // to_chars writes no terminator, so the length comes from its end pointer.
  const std::string_view text(digits, std::size_t(end - digits));
  const gfx::Font font = gfx::Font::of(11);
  const float width = canvas.measure_text(text, font).width;
  canvas.draw_text(text, {-width / 2, 10.2f}, font, fired ? Color::rgb(0x235b3e) : Color::rgb(0x493122),
                   gfx::TextOrigin::baseline);
}

}  // namespace cranklet::field
