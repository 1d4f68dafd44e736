#pragma once
// The electric side of a machine: circuit colours, the sagging path of a
// wire, the wire itself, the switch and timer sprites, and where a part's
// terminals are. `terminal` and `curve` are the one definition of where
// terminals and wires lie, for drawing and for the build screens' hit tests.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "field/art.hpp"
#include "json/json.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

// A wire's path: 11 to 31 points, or the two ends when they coincide.
struct WirePath {
  std::array<Vec2, 31> points{};
  std::size_t count = 0;
  std::span<const Vec2> span() const { return {points.data(), count}; }
  std::size_t size() const { return count; }
  Vec2 operator[](std::size_t i) const { return points[i]; }
};

struct WireArt {
  static constexpr std::array<Color, 8> PALETTE{Color::rgb(0xce5447), Color::rgb(0x23847d), Color::rgb(0xd49620),
                                                Color::rgb(0x8057a6), Color::rgb(0x3666ad), Color::rgb(0xbb602b),
                                                Color::rgb(0x63883e), Color::rgb(0xad517e)};
  static constexpr Color INK = Color::rgb(0x37241e);
  static constexpr Color SHADOW{0.31f, 0.17f, 0.09f, 0.26f};

  // FNV-1a over the id's UTF-8 bytes: the same on every run and platform.
  static std::uint32_t hash(std::string_view id);
  // connections: the level's list of {"from", "to"}. Every id a wire names
  // gets its circuit's colour; entries that are not such records are skipped.
  static std::map<std::string, Color, std::less<>> circuit_colors(const Json& connections);
  static WirePath curve(Vec2 start, Vec2 finish);
  // Field coordinates; nothing when start and finish coincide.
  static void paint(Canvas& canvas, Vec2 start, Vec2 finish, Color color, bool selected = false, float pulse = -1);
};

struct ElectricArt {
  static constexpr std::string_view ATLAS = art::GARAGE_CONTROLS;
  static constexpr Rect SWITCH_OFF = art::GARAGE_CONTROLS_REGIONS[0].rect;
  static constexpr Rect SWITCH_ON = art::GARAGE_CONTROLS_REGIONS[1].rect;
  static constexpr Rect TIMER = art::GARAGE_CONTROLS_REGIONS[2].rect;
  static constexpr Rect SWITCH_ART{-21, -10, 42, 26};
  static constexpr Rect TIMER_ART{-20, -17, 40, 34};

  static Rect icon(std::string_view kind);
  // Field position of the part's outgoing (true) or incoming terminal, from
  // its placed pose.
  static Vec2 terminal(const PartRecord& part, bool outgoing);
  static void draw_switch(Canvas& canvas, bool pressed, Color tint = gfx::colors::white);
  // remaining: seconds left while counting, negative otherwise.
  static void draw_timer(Canvas& canvas, int delay, float remaining, bool fired, Color tint = gfx::colors::white);
  // The number the timer shows.
  static int timer_number(int delay, float remaining, bool fired);
};

}  // namespace cranklet::field
