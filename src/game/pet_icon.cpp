/*
 * Draws one of four small pictures out of discs, polygons and lines, chosen by the kind string
 * given at construction. Coordinates are written on the grid and go through one scale and offset,
 * so a shape keeps its proportions at any size.
 */
#include "game/pet_icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/canvas.hpp"

namespace cranklet {

namespace {
constexpr gfx::Color INK = gfx::Color::rgb(0x38241d);
constexpr gfx::Color FUR = gfx::Color::rgb(0x7a4a32);
constexpr gfx::Color PAD = gfx::Color::rgb(0xe7a27b);
constexpr gfx::Color KIBBLE = gfx::Color::rgb(0xb7763c);
constexpr gfx::Color FISH = gfx::Color::rgb(0x6f9fb4);
constexpr gfx::Color MEAT = gfx::Color::rgb(0xb9473b);
constexpr gfx::Color FAT = gfx::Color::rgb(0xf3d0b5);
}  // namespace

PetIcon::PetIcon(std::string kind) : _kind(std::move(kind)) { mouse_filter = ui::MouseFilter::ignore; }

PetIcon* PetIcon::place(ui::Control& parent, const ui::Rect& rect, std::string_view kind) {
  auto* icon = parent.add<PetIcon>(std::string(kind));
  icon->set_rect(rect);
  return icon;
}

void PetIcon::draw(gfx::Canvas& canvas) {
  // For an 80 x 48 control k is 1.2 and the offset (16, 0): the 48 wide drawing is centred in the
  // width.
  const float k = std::min(size().x, size().y) / GRID;
  // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
  if (!(k > 0)) return;
  const gfx::Vec2 o{(size().x - GRID * k) / 2, (size().y - GRID * k) / 2};
  const auto at = [&](float x, float y) { return gfx::Vec2{o.x + x * k, o.y + y * k}; };
  const auto disc = [&](float x, float y, float r, gfx::Color c) { canvas.draw_circle(at(x, y), r * k, tinted(c)); };
  if (_kind == "pets") {
    disc(20, 27, 10, FUR);
    disc(20, 27.5f, 7, PAD);
    const std::array<std::array<float, 2>, 4> toes{{{8, 16}, {15, 9}, {25, 9}, {32, 16}}};
    for (const auto& t : toes) {
      disc(t[0], t[1], 5, FUR);
      disc(t[0], t[1], 3.2f, PAD);
    }
  } else if (_kind == "pet_crunch") {
    for (const auto& c : std::array<std::array<float, 2>, 3>{{{13, 25}, {27, 25}, {20, 13}}}) {
      // The larger dark disc goes first; the part left uncovered by the next one forms a 1.5 wide
      // outline.
      disc(c[0], c[1], 7.5f, INK);
      disc(c[0], c[1], 6, KIBBLE);
      disc(c[0] - 2, c[1] - 2, 1.6f, FAT);
    }
  } else if (_kind == "pet_fish") {
    // The tail is drawn before the body, whose right end at x = 32 covers the tail's tip at 30 and
    // hides the joint.
    std::array<gfx::Vec2, 3> tail{at(30, 20), at(38, 12), at(38, 28)};
    canvas.draw_polygon(tail, tinted(FISH.darkened(0.2f)));
    std::array<gfx::Vec2, 16> body;
    for (std::size_t i = 0; i < body.size(); ++i) {
      const float a = float(i) / body.size() * 6.2831853f;
      body[i] = at(18 + 14 * std::cos(a), 20 + 8 * std::sin(a));
    }
    canvas.draw_polygon(body, tinted(FISH));
    // Line width is not mapped by at, so it is multiplied by k here to stay in proportion.
    canvas.draw_line(at(12, 14), at(12, 26), tinted(INK), 1.5f * k);
    disc(8, 18, 1.8f, INK);
  } else if (_kind == "pet_bites") {
    for (const auto& c : std::array<std::array<float, 2>, 2>{{{14, 22}, {27, 17}}}) {
      disc(c[0], c[1], 8.5f, INK);
      disc(c[0], c[1], 7, MEAT);
      disc(c[0] + 3, c[1] - 3, 2.2f, FAT);
    }
  }
}

}  // namespace cranklet
