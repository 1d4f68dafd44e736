// The game screen's own pictures. The menu's mentor in developer mode: the
// neutral portrait, same frame, with a pencil tucked behind her ear (where
// the menu counts the taps that unlock the mode) and a cog badge on her
// overalls. The splash: the game's cog and crank on a dark green disc.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double LINE = 7;
const Rgba PENCIL = Rgba::hex(0xf2b33d);
const Rgba PENCIL_DARK = Rgba::hex(0xc98a22);
const Rgba ERASER = Rgba::hex(0xe88a9a);
const Rgba FERRULE = Rgba::hex(0xbfc5c9);
const Rgba WOOD_TIP = Rgba::hex(0xf3d3a3);
const Rgba BRASS = Rgba::hex(0xffc052);
const Rgba BRASS_DARK = Rgba::hex(0xc9862f);
const Rgba GREEN = Rgba::hex(0x2b3a2f);
const Rgba GREEN_LIGHT = Rgba::hex(0x3f5a45);
const Rgba CREAM = Rgba::hex(0xfff0c8);

void inked(const Pen& pen, const Shape& s, const Shade& fill, double line = LINE) { pen.outlined(s, fill, INK, line); }

Shape cog(V c, double outer, double inner, int teeth, double turn = 0) {
  Shape s = circle(c, inner);
  for (int i = 0; i < teeth; ++i) {
    const double a = turn + i * 2 * M_PI / teeth;
    // Each tooth reaches well into the wheel, so the two read as one piece.
    const double from = inner * 0.7;
    s = unite(s, turned_rect(c + V{std::cos(a), std::sin(a)} * ((outer + from) / 2), {(outer - from) / 2, outer * 0.16}, a,
                             outer * 0.04));
  }
  return s;
}

void developer_picture(const Pen& pen) {
  paint_mentor(pen, "");
  // The pencil behind the ear, its length along the hair's edge.
  const V a{800, 470}, b{955, 360};
  const V along = (b - a) * (1.0 / std::hypot(b.x - a.x, b.y - a.y));
  const V across{-along.y, along.x};
  const double r = 22;
  inked(pen, polygon({a + across * r, a - across * r, a - along * 46}), solid(WOOD_TIP));
  pen.fill(polygon({a - along * 30 + across * 7, a - along * 30 - across * 7, a - along * 46}), INK);
  inked(pen, polygon({a + across * r, b + across * r, b - across * r, a - across * r}),
        linear(a + across * r, PENCIL, a - across * r, PENCIL_DARK));
  pen.fill(capsule(a + along * 12, b - along * 8, 4), CREAM.alpha(0.55));
  const V f = b + along * 26;
  inked(pen, polygon({b + across * r, f + across * r, f - across * r, b - across * r}), solid(FERRULE));
  inked(pen, capsule(f, f + along * 22, r), solid(ERASER));
  // The cog badge on the bib of the overalls.
  const V c{598, 770};
  inked(pen, cog(c, 44, 32, 8), linear(c + V{0, -44}, BRASS, c + V{0, 44}, BRASS_DARK), 6);
  inked(pen, circle(c, 13), solid(GREEN_LIGHT), 5);
}

void splash_picture(const Pen& pen) {
  const V c{360, 360};
  pen.fill(circle(c, 352), GREEN);
  pen.fill(band(circle(c, 330), 10), GREEN_LIGHT);
  inked(pen, cog(c, 210, 160, 12, 0.13), linear(c + V{0, -210}, BRASS, c + V{0, 210}, BRASS_DARK), 10);
  inked(pen, circle(c, 74), solid(GREEN_LIGHT), 10);
  // The crank: an arm from the hub and its handle.
  const V hub = c, grip = c + V{150, 118};
  inked(pen, capsule(hub, grip, 28), linear(hub, CREAM, grip, Rgba::hex(0xd9c9a0)), 9);
  inked(pen, circle(hub, 38), solid(Rgba::hex(0xbca586)), 8);
  inked(pen, capsule(grip, grip + V{44, 58}, 30), linear(grip, Rgba::hex(0xce8040), grip + V{44, 58}, Rgba::hex(0xa44931)),
        9);
}

const Rgba SKIN = Rgba::hex(0xf3c29c);
const Rgba SLEEVE = Rgba::hex(0x438477);

// One pose of the victory sheet in a 512-unit cell: the mentor's bust with
// both hands cupped under the grip point, where the cargo rides.
void victory_pose(const Pen& cell, int pose) {
  static const char* faces[] = {"happy", "happy", "explain", "happy"};
  const double zoom = 512.0 / 1068;
  paint_mentor(cell.sub(0, 52, 512, 828 * zoom, zoom), faces[pose]);
  const double gx[] = {0.685, 0.679, 0.69, 0.685}, gy[] = {0.747, 0.748, 0.737, 0.685 + 0.062};
  const V grip{gx[pose] * 512, gy[pose] * 512};
  // The kick lifts one elbow, then the other.
  const double lift_left = pose == 1 ? 26 : 0, lift_right = pose == 2 ? 26 : 0;
  const V left_shoulder{150, 452}, right_shoulder{372, 452};
  const V left_hand = grip + V{-30, 22 - lift_left * 0.3}, right_hand = grip + V{30, 22 - lift_right * 0.3};
  inked(cell, capsule(left_shoulder, left_hand + V{-6, 4}, 22), solid(SLEEVE), 6);
  inked(cell, capsule(right_shoulder + V{0, -lift_right}, right_hand + V{6, 4}, 22), solid(SLEEVE), 6);
  for (V hand : {left_hand, right_hand}) inked(cell, ellipse(hand, {26, 20}), solid(SKIN), 6);
}

void victory_picture(const Pen& pen) {
  for (int pose = 0; pose < 4; ++pose) victory_pose(pen.sub((pose % 2) * 512.0, (pose / 2) * 512.0, 512, 512, 1), pose);
}

}  // namespace

Picture victory_mentor() {
  Picture p;
  p.file = "art/victory-mentor.png";
  p.symbol = "VICTORY_MENTOR";
  p.comment = "The victory sheet: the mentor's four poses, two across and two down, hands under the cargo's grip.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"victory", 1024, 1024, 1, victory_picture}};
  p.marks = {{"pose0", 0, 0, 512, 512}, {"pose1", 512, 0, 512, 512}, {"pose2", 0, 512, 512, 512}, {"pose3", 512, 512, 512, 512}};
  return p;
}

Picture mentor_menu_developer() {
  Picture p;
  p.file = "art/mentor-menu-developer.png";
  p.symbol = "MENTOR_MENU_DEVELOPER";
  p.comment = "The menu's mentor in developer mode, in the neutral portrait's frame.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"mentor", 1068, 828, 1, developer_picture}};
  p.marks = {{"face", 224, 25, 748, 748}};
  return p;
}

Picture splash() {
  Picture p;
  p.file = "art/splash.png";
  p.symbol = "SPLASH";
  p.comment = "The splash shown before the game's first screen, centred on its colour.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"splash", 720, 720, 1, splash_picture}};
  p.marks = {{"picture", 0, 0, 720, 720}};
  return p;
}

}  // namespace cranklet::artgen
